#pragma once
// Taking back own-sale amendments of a day: the list (F5 fills it again) and Delete of the
// current row. The deletion runs on a worker (WorkerRun): the agent's line another workstation
// is posting to is waited for while the window repaints, a bar moving; Cancel or Esc stop it
// with nothing deleted, and closing the window stops it and closes once it has stopped.
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace circ {

class ReportSheetView;
class RunStop;
class WorkerRun;

class frmDeleteAmendment : public QWidget {
  Q_OBJECT
 public:
  frmDeleteAmendment();

  void ListDayAmendments();
  void CmDelete_Click();
  bool isDeleting() const;
  // Waits, handling events, until the deletion has ended and its outcome is on the window.
  void waitForDelete();

  QLineEdit* TxAgentCode;
  QDateEdit* DtDate;
  ReportSheetView* FBook;
  QPushButton* CmDelete;
  QPushButton* CmClose;
  // Shown while a deletion works: the bar, and the button that stops it.
  QProgressBar* PbDelete;
  QPushButton* CmCancel;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void deleting(bool on);
  bool centred_ = false;
  // The rows the sheet lists (from its second row on) and their day: a deletion compares its row.
  QList<QVariantList> listed_;
  QDate listedDay_;
  WorkerRun* run_;
  RunStop* stop_;
};

}  // namespace circ
