/*
 * Base of windows that show a list as a sheet: headings in row 1, records from row 2. setColumns
 * lays out the sheet and must come before rows are written, since the writers take column count
 * and number format from columns_. ShowReport reads the records and writeRows replaces the whole
 * list; a record newly saved in the detail window is added singly by appendRow. The active cell
 * links the two: writeRows leaves it on the last row, and appendRow searches no further than that
 * for a free row.
 */
#include "common/ui/SheetListForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "common/core/ReportSheet.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

ReportForm::Buttons reportButtons(const SheetListForm::ListButtons& l) {
  ReportForm::Buttons b;
  b.show = l.show;
  b.exportText = l.exportText;
  b.close = l.close;
  b.functionKeys = false;  // the list's own keys below
  return b;
}

// A button of the declared set; one without a caption stays out of sight.
QPushButton* listButton(const QString& caption, const char* name) {
  auto* b = named(new QPushButton(caption), name);
  b->setVisible(!caption.isEmpty());
  return b;
}

}  // namespace

SheetListForm::ListButtons SheetListForm::filledByKeys() {
  ListButtons b;
  // An empty caption hides the button; the constructor tests for it.
  b.show.clear();
  b.exportText = QStringLiteral("Excel - F11");
  return b;
}

SheetListForm::ListButtons SheetListForm::newAndExcel() {
  ListButtons b = filledByKeys();
  b.view.clear();
  b.remove.clear();
  return b;
}

SheetListForm::SheetListForm(const QString& caption, const QString& heading)
    : SheetListForm(caption, heading, ListButtons{}) {}

SheetListForm::SheetListForm(const QString& caption, const QString& heading, const ListButtons& buttons)
    : ReportForm(caption, reportButtons(buttons)) {
  CmPrint->hide();
  CmShow->setVisible(!buttons.show.isEmpty());
  CmExport->setObjectName("CmExcel");
  CmNew = listButton(buttons.newText, "CmNew");
  CmView = listButton(buttons.view, "CmView");
  Command2 = listButton(buttons.remove, "Command2");
  auto* row = new QHBoxLayout;
  for (QPushButton* b : {CmNew, CmView, Command2}) row->addWidget(b);
  params->addLayout(row, 50, 0, 1, -1);
  LbHeading = headingLabel(heading, this);
  FBook = named(new ReportSheetView(this), "FBook");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LbHeading);
  layout->addWidget(FrParams);
  layout->addWidget(FBook, 1);
  resize(twips(15000), twips(9000));

  connect(CmNew, &QPushButton::clicked, this, &SheetListForm::CmNew_Click);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int r, int) {
    // Row 1 holds the headings and opens nothing.
    if (r >= 2) openRow(r);
  });
}

void SheetListForm::setColumns(const QList<Column>& columns) {
  columns_ = columns;
  ReportSheet& s = FBook->sheet();
  const int n = int(columns.size());
  s.setColumnCount(n);
  s.setRowCount(2);
  s.setShowHeadingsAndGrid(false);
  for (int c = 1; c <= n; ++c) {
    s.setColumnWidth(c, columns[c - 1].width);
    s.setText(1, c, columns[c - 1].header);
    if (rightAligned(columns[c - 1])) s.setAlignment({1, c, 1, c}, HAlign::Right, VAlign::Centre);
  }
  const SheetRange header = SheetRange::row(1, 1, n);
  s.setFont(header, arial8(true));
  s.setCellBorders(header);
  s.setFill(header, SheetColor::LightGrey);
}

void SheetListForm::setDetail(const QString& windowName) {
  detail_ = windowName;
  // Call once per form: each call adds a connection, and all of them compare with the current
  // detail_, so a second call would append a saved record twice.
  connect(&EntryForm::announcer(), &EntryAnnouncer::recordSaved, this,
          [this](EntryForm* form, const QString& window, bool edited) {
            if (window == detail_ && !edited) appendRow(form->listRow());
          });
}

void SheetListForm::formatRows(int from, int to) {
  // An empty list arrives here as rows 2 to 1 and formats nothing.
  if (to < from) return;
  ReportSheet& s = FBook->sheet();
  s.setFont({from, 1, to, int(columns_.size())}, arial8(false));
  alignNumberColumns(from, to);
}

void SheetListForm::alignNumberColumns(int from, int to) {
  if (to < from) return;
  ReportSheet& s = FBook->sheet();
  const int n = int(columns_.size());
  for (int c = 1; c <= n; ++c) {
    if (rightAligned(columns_[c - 1])) s.setAlignment({from, c, to, c}, HAlign::Right, VAlign::Centre);
    else if (columns_[c - 1].leftNumber) s.setAlignment({from, c, to, c}, HAlign::Left, VAlign::Centre);
  }
}

void SheetListForm::ShowReport() {
  // The reader is fetched before the query starts and moved into it, so the query itself doesn't
  // touch the form. An empty reader lists no rows.
  RowsReader read = listReader();
  listWith([read = std::move(read)](Db& db) { return read ? read(db) : QList<QVariantList>{}; },
           [this](const QList<QVariantList>& rows) { return writeRows(rows); });
}

int SheetListForm::writeRows(const QList<QVariantList>& rows) {
  ReportSheet& s = FBook->sheet();
  const int n = int(columns_.size());
  // Starts on the heading row, so an empty list returns 1 and three records return 4.
  int last = 1;
  // Clears to the old last row, so a shorter list leaves nothing of a longer one below it.
  s.clearRange({2, 1, std::max(s.rowCount(), 2), n});
  for (const QVariantList& r : rows) {
    ++last;
    for (int c = 0; c < r.size() && c < n; ++c) {
      const QVariant& v = r[c];
      // A null stays an empty cell, even in a number column, instead of showing as 0.
      if (v.isNull()) continue;
      if (columns_[c].number) s.setNumber(last, c + 1, v.toDouble());
      else if (!v.toString().isEmpty()) s.setText(last, c + 1, v.toString());
    }
  }
  // Keeps at least one empty row under the list, where appendRow can write.
  s.setRowCount(std::max(last + 1, minimumRows_));
  formatRows(2, last);
  // The empty rows below the list too, down to the sheet's last row.
  alignNumberColumns(last + 1, s.rowCount());
  s.setActiveCell(s.rowCount(), n);
  return last;
}

void SheetListForm::appendRow(const QStringList& values) {
  ReportSheet& s = FBook->sheet();
  // Takes the first row whose first column is empty, down to the active row, else the row after
  // that. With three records and no larger minimum, the list ends at row 4 and the active cell is
  // on row 5, so the new record goes there and the active cell moves to row 6.
  int r = 1;
  const int limit = std::max(s.activeRow(), 1);
  while (r < limit && !s.text(r, 1).isEmpty()) ++r;
  if (!s.text(r, 1).isEmpty()) r = limit + 1;
  s.raiseRowCount(r + 1);
  for (int c = 0; c < values.size() && c < int(columns_.size()); ++c) {
    bool isNumber = false;
    // Text that doesn't parse as a number is kept as text, even in a number column.
    const double v = values[c].toDouble(&isNumber);
    if (columns_[c].number && isNumber) s.setNumber(r, c + 1, v);
    else s.setText(r, c + 1, values[c]);
  }
  formatRows(2, r);
  s.setActiveCell(r + 1, s.activeColumn());
  // Keeps the new row in sight with 17 rows above it: row 22 puts row 5 at the top.
  if (r > 21) s.setTopRow(r - 17);
}

void SheetListForm::ExportReport() {
  // The final 1 is the heading row: a rowCounter_ of 1 or less makes the export report no details
  // and write no file.
  SheetExport(FBook->sheet(), {exportName(), 4, rowCounter_, 1});
}

void SheetListForm::CmNew_Click() { newRecord(); }

bool SheetListForm::onKey(QKeyEvent* e, QWidget*) {
  switch (e->key()) {
    case Qt::Key_F2:
      return pressOr(CmNew, [this] { CmNew_Click(); });
    case Qt::Key_F5:
      return pressOr(CmShow, [this] { CmShow_Click(); });
    case Qt::Key_F7:
      // The button is pressed only if its caption names F7. With another key there, or if the
      // press isn't taken, the handler is called directly, so F7 exports either way.
      if (keyNamedIn(CmExport->text()) != Qt::Key_F7 || !pressButton(CmExport)) CmExport_Click();
      return true;
    case Qt::Key_F9:
      return pressOr(CmClose, [this] { close(); });
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_F3: pressButton(CmView); return true;
    case Qt::Key_F6: pressButton(Command2); return true;
    default: return false;
  }
}

}  // namespace circ
