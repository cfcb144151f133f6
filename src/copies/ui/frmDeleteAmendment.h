#pragma once
// Taking back own-sale amendments of a day: the list (F5 fills it again) and Delete of the
// current row.
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace circ {

class ReportSheetView;

class frmDeleteAmendment : public QWidget {
  Q_OBJECT
 public:
  frmDeleteAmendment();

  void ListDayAmendments();
  void CmDelete_Click();

  QLineEdit* TxAgentCode;
  QDateEdit* DtDate;
  ReportSheetView* FBook;
  QPushButton* CmDelete;
  QPushButton* CmClose;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool centred_ = false;
};

}  // namespace circ
