#pragma once
// The agent master: one agent of the working unit with its own details ("Agent Details") and
// its product lines ("Membership Details"). View mode shows a stored agent; New enters a new
// one, Edit changes the shown one. Lines go into the list with "Add To List "; an edited agent's
// header and the lines added or changed in the list are stored together at Save, so Cancel
// keeps nothing. Opened by the agent list, which hands the agent over in SelectedCode and
// calls CmCancel_Click (or CmNew_Click for a new agent).
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "common/ui/GridModel.h"
#include "masters/core/AgentLookups.h"
#include "masters/core/AgentRecord.h"
#include "masters/ui/AgentMasterLink.h"

class QKeyEvent;

namespace circ {

class frmAgentMaster : public QWidget, public AgentMasterLink {
  Q_OBJECT
 public:
  frmAgentMaster();

  // New - F2 (starts a new agent) / Save - F5 (stores the one entered).
  void CmNew_Click() override;
  void CmEdit_Click();
  // Shows the agent handed over in SelectedCode, if any, and leaves the entry.
  void CmCancel_Click() override;

  bool entryMode() const { return entry_; }
  // The window shows an agent read from storage or saved here.
  bool showsStoredAgent() const { return shown_.isTaken(); }
  bool editState() const { return editState_; }
  // The bank code kept with TxBank (the box shows the bank's name and location).
  QString bankCode() const { return bankCode_; }
  const QList<AgentLine>& lines() const { return lines_; }
  GridModel* gridModel() const { return model_; }

  QLabel* Label3;
  QTabWidget* SSTab;
  QPushButton* CmNew;
  QPushButton* CmEdit;
  QPushButton* CmCancel;
  QPushButton* CmClose;
  QPushButton* cmSmS;
  QLabel* TxStatus;
  // The window's own picture box: it holds no picture (the photo is drawn in Picture2), is
  // emptied for a new agent and enabled only in entry mode.
  QLabel* PicPhoto;

  // Agent Details
  QLabel* LbSerialNo;
  QLineEdit* TxAgentName;
  QLineEdit* TxLocation;
  QLineEdit* Txaddress1;
  QLineEdit* TxAddress2;
  QLineEdit* TxAddress3;
  QLineEdit* TxPhone;
  QDateEdit* DtDOB;
  QComboBox* CbAgentType;
  QComboBox* CbCharacter;
  QLineEdit* TxRegionCode;
  QLineEdit* TxRegionName;
  QCheckBox* ChExclusive;
  QCheckBox* ChMalayalam;
  QLineEdit* TxMalName;
  QLineEdit* TxMalLocation;
  QCheckBox* ChStall;
  QComboBox* CbSaleType;
  QLabel* Picture1;  // the photo at its own size (not shown)
  QLabel* Picture2;  // the photo drawn over the whole box
  QPushButton* CmUploadImage;

  // Membership Details
  QLineEdit* TxAgentCode;
  QLineEdit* TxProductCode;
  QLabel* LbProductName;
  QLineEdit* TxPromoterCode;
  QLabel* LbPromoterName;
  QLineEdit* TxEditionCode;
  QLineEdit* TxEditionName;
  QLineEdit* TxVehicleCode;
  QLineEdit* TxVehicleName;
  QLineEdit* TxDroppingPoint;
  QLineEdit* TxDropName;
  QLineEdit* TxAreaCode;
  QLineEdit* TxAreaName;
  QDateEdit* DtDOJ;
  QLineEdit* TxCommission;
  QCheckBox* ChCommission;
  QLineEdit* TxSecurityDeposit;
  QCheckBox* ChSecPer;
  QCheckBox* ChSalary;
  QLineEdit* TxMargin;
  QCheckBox* ChDisable;
  QDateEdit* DtDisabled;
  QLabel* LbCurrentCopy;
  QCheckBox* ChkBill;
  QCheckBox* ChkSlip;
  QCheckBox* ChBillBonus;
  QLineEdit* TxBank;
  QLineEdit* TxAccountNo;
  QPushButton* CmAppend;
  GridView* GrAgent;

 private:
  // "Agent Details" (frmAgentMasterDetails.cpp).
  void buildAgentDetails(QWidget* page);
  void wireDetailRules();
  void showPhoto(const QByteArray& bytes);
  void sendSms();
  void uploadImage();

  // "Membership Details" (frmAgentMasterLines.cpp): a line's boxes and the list of lines.
  void buildMembershipDetails(QWidget* page);
  void wireLineRules();
  void onDisableToggled(bool ticked);
  void showStatusOf(bool ticked);
  void appendLine();
  void selectLine(int row);
  void removeLine(int row);
  void fillGrid();

  void SetEntryMode(bool on);
  void ClearAgentFields();
  void applyDefaults();
  void ShowAgent(const QString& serial);
  void emptyWindow();
  void storeNewAgent();
  void storeEditedAgent();
  AgentRecord recordFromFields() const;

  void lookup(QWidget* box);
  // Runs a lookup; the chosen row's first three columns (empty when nothing was found).
  QStringList pick(const LookupQuery& q);

  bool onKey(QKeyEvent* e, QWidget* receiver);
  // Focuses a control by name, bringing its tab to the front.
  void focusControl(const QString& name);
  QWidget* fieldOf(QWidget* receiver) const;
  // Runs a handler in the window's error trap (database errors shown, the entry kept).
  void trap(const std::function<void()>& action);

  GridModel* model_ = nullptr;
  QList<AgentLine> lines_;
  QString bankCode_;
  QByteArray photo_;
  bool photoChanged_ = false;
  bool entry_ = false;
  bool editState_ = false;
  int changesMade_ = 0;  // lines appended so far: each line's place among the changes
  QString serialUnderEdit_;
  // The agent as stored when shown (or as this window saved it): an edit saves only while it is
  // so. Nothing while no stored agent is shown (an empty window, a cancelled New over a previewed
  // serial): Edit and Upload Image are then disabled, and its store refuses them.
  ShownRecord shown_;
  int billCycle_ = 0;
};

}  // namespace circ
