/*
 * Lays out a list sheet and fills it from a drill filter. SetValues() keeps the filter and runs
 * ShowReport(), which resets the row counter, clears the old list and passes the derived class's
 * reader to buildAndLay(). The function the reader returns writes through group(), record() and
 * rows(), which all append below rowCounter_. That counter then sets the sheet's size and scroll
 * position and tells the export how far the list goes.
 */
#include "othersales/ui/DrillListForm.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/Names.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"

namespace circ {

DrillListForm::DrillListForm(const QString& caption, const QList<ReportColumn>& columns, int frozenColumns)
    : ReportForm(caption, [] {
        Buttons b;
        b.show = QStringLiteral("Show");
        b.functionKeys = false;
        return b;
      }()),
      columns_(columns),
      frozenColumns_(frozenColumns) {
  CmPrint->hide();
  // CmExcel and the base's CmExport are the same button, so hiding or disabling one affects both.
  CmExcel = CmExport;
  CmExcel->setObjectName("CmExcel");
  FbScheme = named(new ReportSheetView(this), "FbScheme");
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(FbScheme, 1);
  lay->addWidget(FrParams);
}

// Needs the finished object: openingTitle() is pure virtual here, so this layout cannot run from
// the constructor.
void DrillListForm::FormLoad() {
  ReportSheet& s = FbScheme->sheet();
  s.setColumnCount(int(columns_.size()));
  s.setRowCount(50);
  s.setRowHeight(1, 500);
  s.setShowHeadingsAndGrid(false);
  const QStringList titles{"ZQ - " + ProductName(ctx().ProductCode), "CORPORATE", openingTitle()};
  for (int r = 1; r <= kListTitleRow; ++r) {
    s.setText(r, 1, titles[r - 1]);
    s.setFont(SheetRange::cell(r, 1), ReportFonts::title(r));
  }
  s.setFrozenRows(kHeaderRow);
  s.setFrozenColumns(frozenColumns_);
  writeColumnHeads(s, kHeaderRow, columns_);
  const SheetRange header = SheetRange::row(kHeaderRow, 1, int(columns_.size()));
  s.setFont(header, arial8(true));
  s.setCellBorders(header);
  s.setFill(header, SheetColor::LightGrey);
}

void DrillListForm::SetValues(const DrillFilter& filter) {
  filter_ = filter;
  haveFilter_ = true;
  ShowReport();
}

void DrillListForm::ShowReport() {
  ReportSheet& s = FbScheme->sheet();
  // Too few columns means the layout is not there yet, as when a filter is handed over before the
  // form was loaded.
  if (s.columnCount() < columns_.size()) FormLoad();
  rowCounter_ = kHeaderRow;
  s.setText(kListTitleRow, 1, haveFilter_ ? listTitle(filter_) : openingTitle());
  // The max keeps the range from ending above its start: a sheet of 3 rows still clears row 5 to
  // row 5.
  s.clearRange({kHeaderRow + 1, 1, std::max(s.rowCount(), kHeaderRow + 1), int(columns_.size())});
  // Runs after the rows are written, since both values come from the final counter. Counter 30
  // gives 35 rows with row 22 on top; up to 12 the sheet stays at row 1.
  const auto listed = [this] {
    ReportSheet& sheet = FbScheme->sheet();
    sheet.setRowCount(rowCounter_ + 5);
    sheet.setTopRow(rowCounter_ <= 12 ? 1 : rowCounter_ - 8);
  };
  if (!haveFilter_) {
    listed();
    return;
  }
  // Read on a worker; the rows are written here once read.
  buildAndLay(reader(filter_), [listed](const Lay& lay) {
    lay();
    listed();
  });
}

void DrillListForm::group(const QString& name, double size) {
  ReportSheet& s = FbScheme->sheet();
  ++rowCounter_;
  s.setText(rowCounter_, 1, name);
  SheetFont f = arial8(true);
  f.size = size;
  s.setFont(SheetRange::row(rowCounter_, 1, int(columns_.size())), f);
}

// Column numbers count from 1 and values from 0, so 10 in numberColumns means values[9]. Empty
// values leave their cell unwritten, rather than showing 0 in a number column.
int DrillListForm::record(const QStringList& values, const QList<int>& numberColumns) {
  ReportSheet& s = FbScheme->sheet();
  const int r = ++rowCounter_;
  for (int c = 0; c < values.size(); ++c) {
    if (numberColumns.contains(c + 1) && !values[c].isEmpty())
      s.setNumber(r, c + 1, values[c].toDouble());
    else if (!values[c].isEmpty())
      s.setText(r, c + 1, values[c]);
  }
  const SheetRange row = SheetRange::row(r, 1, int(columns_.size()));
  s.setFont(row, arial8(false));
  s.setAlignment(row, HAlign::Left, VAlign::Centre);
  return r;
}

void DrillListForm::rows(std::shared_ptr<const SheetRows> block) {
  if (!block || block->rowCount() == 0) return;
  // Taken before the move below, which leaves block empty.
  const int n = block->rowCount();
  FbScheme->sheet().setRows(rowCounter_ + 1, std::move(block));
  rowCounter_ += n;
}

void DrillListForm::ExportReport() {
  ReportSheet& s = FbScheme->sheet();
  if (rowCounter_ <= kHeaderRow) {
    SheetExport(s, {"Other Sales Report", 4, rowCounter_, kHeaderRow});
    return;
  }
  // The file shows the grid and headings; the screen goes back to its plain look however the
  // export ends.
  s.setShowHeadingsAndGrid(true);
  SheetExport(s, {"Other Sales Report", 4, rowCounter_, kHeaderRow});
  s.setShowHeadingsAndGrid(false);
}

// The key goes through the button, so F5 does nothing while Show is disabled.
bool DrillListForm::onKey(QKeyEvent* e, QWidget*) {
  if (e->key() != Qt::Key_F5) return false;
  CmShow->click();
  return true;
}

}  // namespace circ
