#pragma once
// The amendment window: one change of one copy line (the agent's own line or a subscriber's)
// for a date, posted with its reason; a stored amendment shown, and its day row edited.
#include <QDateEdit>
#include <optional>

#include "common/ui/EntryForm.h"
#include "copies/core/AmendmentEntry.h"

namespace circ {

class frmAmendments : public EntryForm {
  Q_OBJECT
 public:
  frmAmendments();

  // The callers' entry: the date, then the New/Save action as a click on CmNew would do.
  void SetForm(const QDate& date);
  QStringList listRow() const override;

  QLabel* LbPdt;
  QDateEdit* DtAmendments;
  QLabel* LbDate;
  QLabel* LbAmendmentCode;
  QLineEdit* TxCopyType;
  QLineEdit* TxCopyTypeName;
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QLabel* LbSerialNo;
  QLineEdit* TxLocation;
  QLineEdit* TxSubscriberCode;
  QLineEdit* TxSubscriberName;
  QLabel* LbPrevious;
  QLineEdit* TxPlus;
  QLineEdit* TxMinus;
  QLabel* LbCurrent;
  QLineEdit* TxReason;

 protected:
  void ClearFields() override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  void loadForEdit() override;
  void showAfresh() override;
  void clearExtraState() override;
  void modeChanged(bool entry) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void copyTypeLookup();
  void agentLookup();
  void subscriberLookup();
  void reasonLookup();
  void LineCopiesLookup(bool fromSubscriber);
  void showFigures(const LineFigures& f);
  void recompute();
  int plus() const;
  int minus() const;
  CopyLine shownLine() const;
  bool lineReady();
  bool checksPass();
  // A refusal of the checks of Save: its message and icon, the box set back to 0, the focus.
  void tellRefusal(const EntryRefusal& refusal);
  EntrySave entrySave() const;
  bool refusedSave(const EntrySaveResult& r);
  void afterPosted(const PostedChange& p);

  std::optional<bool> allowDefault_;  // the copy type's default-line flag, when known
  QString reasonId_;
  int subscriberCopies_ = 0;
  LineFigures seen_;  // what the window showed for seenLine_
  std::optional<CopyLine> seenLine_;
  std::optional<ShownAmendment> shown_;  // the stored amendment on view (Edit's row)
  bool filling_ = false;
};

}  // namespace circ
