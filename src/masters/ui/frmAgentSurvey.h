#pragma once
// One agent survey: the agent's copies by kind on the next open amendment day, the amendments
// of a period, the survey type, the agent's and the department's responses, and the comments
// of others. Opened from the survey list, which hands a survey over in SelectedCode. The keys
// named on its buttons are labels only.
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "common/ui/EntryForm.h"
#include "masters/core/SurveyStore.h"

namespace circ {

class ReportSheetView;

// The comment history's columns in grid order; the captions stand in row 1, the comments from row 2.
namespace SurveyHistoryCol {
enum : int { Date = 1, Comment, CreatedBy, Count = CreatedBy };
}  // namespace SurveyHistoryCol

class frmAgentSurvey : public EntryForm {
  Q_OBJECT
 public:
  frmAgentSurvey();

  QLabel* LbCode;
  QDateEdit* DtSurvey;
  QLineEdit *TxAgentCode, *TxAgentName, *TxPhone;
  QLabel* LbSerialNo;
  QTabWidget* SSTab1;
  QLineEdit *TxSurveyType, *TxSurveyTypeName, *TxAgentResponse;
  QRadioButton *OpYes, *OpNo;
  QDateEdit *DtDateFrom, *DtDateTo;
  QLabel *LbPlus, *lbMinus;
  QLabel *LbSale, *LbScheme, *LbFree, *LbBillFree, *LbOthSale, *LbSubSales, *LbTotal, *LbSlip;
  QLineEdit *TxQrxResponse, *TxOtherComment;
  ReportSheetView* FbHistory;
  QPushButton* CmSave;
  QLabel* LbUser;
  QDateEdit* DtFrom;

  // A list's View: the survey of that unit and number shown in the survey window (opened when
  // needed), in view mode.
  static void ShowSurvey(const QString& unit, const QString& number);
  // The unit of the survey shown (the working unit's for a new one).
  const QString& surveyUnit() const { return unit_; }

  void SaveSurveyComment();
  // The agent lookup's result taken, then the agent's copy figures worked out.
  void agentChosen();

 protected:
  void ClearFields() override;
  void saveNew(Db& db) override;
  // The survey as the boxes hold it, which a new survey's save stores and the rules judge.
  SurveyRecord typedSurvey() const;
  int saveEdit(Db& db) override;
  // The survey's row, whose responses an edit rewrites.
  QList<ShownRecord::Part> shownParts() const override;
  bool loadRecord(const QString& key) override;
  void rememberLoaded() override {}
  void modeChanged(bool entry) override;
  void clearExtraState() override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  QList<QLabel*> figureLabels() const;
  void showFigures(int sale, int scheme, int free, int billFree, int otherSale, int subSales, int total, int slip);
  void plusMinus();
  void layOutHistory();
  void showHistory(bool splitLong);
  QString responseToStore() const;
  // The responses as loaded or saved: the edit's save stores over these only.
  QString storedQrx_;
  QString storedAgent_;
  QString qrxShownPrefix_;
  int qrxLimit_ = 32767;  // the stored response's room
  QString unit_;
};

}  // namespace circ
