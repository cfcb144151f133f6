#pragma once
// The subscriber list: the working unit's subscribers found by a text, in a sheet (F5 or Enter
// in the search box fills it), opened in the subscriber window (double click, View), a new
// one begun there (New), and the sheet exported.
#include <QLineEdit>

#include "common/ui/ReportForm.h"

namespace circ {

class ReportSheetView;

// The list's columns in sheet order; the captions stand in row 1, the subscribers from row 2.
namespace SubscriberListCol {
enum : int {
  Serial = 1, Code, Name, AgentCode, AgentName, Address1, Address2, Address3, Phone, Email,
  Count = Email
};
}  // namespace SubscriberListCol

class frmSubcriberList : public ReportForm {
  Q_OBJECT
 public:
  frmSubcriberList();

  QLineEdit* TxSearch;
  ReportSheetView* FbSubscriber;
  QPushButton* CmNew;
  QPushButton* CmView;

  // The last filled sheet row: 0 before the first fill, 1 when only the headers are filled.
  // The list's last row: the last subscriber's, or the header's when none is listed.
  int rowCounter() const;
  // Opens the subscriber of the sheet row in the subscriber window.
  void viewRow(int row);
  void CmNew_Click();

 protected:
  void FormLoad() override;
  void ShowReport() override;
  // Writes the subscribers read into the sheet, from row 2.
  void listSubscribers(const QList<QStringList>& rows);
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
};

}  // namespace circ
