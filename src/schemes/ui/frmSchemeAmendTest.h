#pragma once
// The amendment test of a unit's scheme enrolments: each enrolment with its subscriber's agent
// and the copies of its own copy line there; a line that is missing or holds other than one
// copy marks the row bold dark red. It only reads.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/ReportForm.h"
#include "schemes/core/SchemeFollowUp.h"

namespace circ {

class ReportSheetView;

class frmSchemeAmendTest : public ReportForm {
  Q_OBJECT
 public:
  frmSchemeAmendTest();

  QLineEdit *TxUnitCode, *TxUnitName, *TxSchemeNo;
  QRadioButton *OpActive, *OpInactive;
  QPushButton *CmTest, *CmAgCopy;
  ReportSheetView* FBTest;

  // The list's last row: the last enrolment's, or the header's when none is listed.
  int rowCounter() const;
  static constexpr quint32 kWrongColour = 0xC00000;  // red 192

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}  // "Test Agent Copy" has no action
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  // Writes the enrolments tested into the sheet from row 2, the wrong ones marked.
  void listTest(const QList<SchemeCopyTestRow>& rows);
};

}  // namespace circ
