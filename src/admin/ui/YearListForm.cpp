/*
 * Adds a transfer button and a progress row to a list window and ties its buttons to a
 * TransferRun. writeListed fills the sheet and listedColumn reads it back, so both rely on data
 * starting in row 2 with the code in column 2. Listing and transferring are both refused while a
 * run works.
 */
#include "admin/ui/YearListForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "admin/ui/TransferRun.h"
#include "common/core/ReportSheet.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"

namespace circ {

YearListForm::YearListForm(const QString& caption, const ListButtons& buttons, const QString& transferCaption,
                           const QString& transferName)
    : SheetListForm(caption, caption, buttons) {
  LbHeading->setObjectName("Label3");
  FBook->setObjectName("FbScheme");
  CmTransfer = named(new QPushButton(transferCaption), transferName);
  insertButton(1, CmTransfer);
  PBar = TransferRun::newBar(this);
  LbPercentage = TransferRun::newPercentage(this);
  CmCancel = TransferRun::newCancel(this);
  auto* progress = new QHBoxLayout;
  progress->addWidget(PBar, 1);
  progress->addWidget(LbPercentage);
  progress->addWidget(CmCancel);
  static_cast<QVBoxLayout*>(layout())->addLayout(progress);
  run = new TransferRun(this, PBar, LbPercentage);
  // CmCancel stays out of the guarded list, as it is enabled exactly while the others are
  // disabled.
  run->guard({CmShow, CmTransfer, CmExport, CmClose});
  run->cancelWith(CmCancel);
  FBook->sheet().setFrozenRows(1);
  connect(CmTransfer, &QPushButton::clicked, this, [this] {
    if (!busy()) transfer();
  });
}

bool YearListForm::busy() const { return run->busy(); }

QStringList YearListForm::listedColumn(int column) const {
  const ReportSheet& s = FBook->sheet();
  QStringList out;
  // The code column ends the loop whichever column is read, so lists taken from different columns
  // match index by index; an empty cell in the column read gives an empty text.
  for (int r = 2; r <= s.rowCount() && !s.text(r, kCodeColumn).trimmed().isEmpty(); ++r) out << s.text(r, column);
  return out;
}

int YearListForm::writeListed(const QList<QVariantList>& rows, int styledColumns, int numberColumn) {
  ReportSheet& s = FBook->sheet();
  const int n = s.columnCount();
  s.clearRange({2, 1, std::max(s.rowCount(), 2), n});
  int last = 1;
  for (const QVariantList& r : rows) {
    ++last;
    for (int c = 0; c < r.size() && c < n; ++c) {
      const QVariant& v = r[c];
      if (v.isNull()) continue;
      const bool number = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                          v.typeId() == QMetaType::Double;
      if (number) s.setNumber(last, c + 1, v.toDouble());
      else if (!v.toString().isEmpty()) s.setText(last, c + 1, v.toString());
    }
  }
  // One empty row stays below the data: three records fill rows 2 to 4 and the count becomes 5.
  // With no records `last` stays 1, the count is 2 and the styling is skipped.
  s.setRowCount(std::max(last + 1, 2));
  if (last >= 2) {
    s.setFont({2, 1, last, std::max(styledColumns, numberColumn)}, arial8(false));
    s.setAlignment({2, 1, last, styledColumns}, HAlign::Left, VAlign::Centre);
    // Set after the left alignment, so it wins when the number column lies within the styled ones.
    if (numberColumn > 0) {
      s.setAlignment({2, numberColumn, last, numberColumn}, HAlign::Right, VAlign::Centre);
      s.setNumberFormat({2, numberColumn, last, numberColumn}, "0.00");
    }
  }
  return last;
}

void YearListForm::ShowReport() {
  if (!busy()) SheetListForm::ShowReport();
}

bool YearListForm::onKey(QKeyEvent* e, QWidget*) {
  if (e->key() != Qt::Key_F5) return false;
  CmShow_Click();
  return true;
}

}  // namespace circ
