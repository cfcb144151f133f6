/*
 * Finds row markers that leak out of a report, first on screen and then in its exported workbook.
 * The screen pass makes each sheet current in turn and reads the panes' unhidden columns; the
 * export pass writes the book to a temporary file and reads it back. That file is compared both
 * ways: from the sheet's markers to the written cells, and from the written cells to the hidden
 * columns.
 */
#include "support/SheetMarkers.h"

#include <QRegularExpression>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>

#include "common/core/ReportSheet.h"
#include "common/core/WorkbookWriter.h"
#include "common/ui/ReportSheetModel.h"
#include "common/ui/ReportSheetView.h"
#include "support/WorkbookReadBack.h"

namespace circ::test {

// The match is exact and case-sensitive: "det" counts, "DET" or "det " does not.
bool isRowMarker(const QString& text) {
  // The markers no report shows as a value of its own.
  static const QSet<QString> markers{"det",   "gtot",   "stot", "endtot", "subtot", "edname",
                                     "catname", "gap",  "opbal", "rcpt",  "sth",    "BLD"};
  return markers.contains(text);
}

namespace {

// "K12" as (12, 11).
std::pair<int, int> cellOf(const QString& ref) {
  // A reference that does not match, such as "k12", leaves both captures empty and gives (0, 0).
  static const QRegularExpression re(QStringLiteral("^([A-Z]+)([0-9]+)$"));
  const QRegularExpressionMatch m = re.match(ref);
  int col = 0;
  // Letters are digits of base 26 running from 1 to 26: "AB" gives 1 * 26 + 2 = 28.
  for (QChar ch : m.captured(1)) col = col * 26 + (ch.unicode() - 'A' + 1);
  return {m.captured(2).toInt(), col};
}

// (12, 11) as "K12".
QString refOf(int r, int c) {
  QString letters;
  // No letter stands for zero, hence the c - 1: 28 gives B, then 27 / 26 = 1 gives A, so "AB"; 26
  // gives Z and stops.
  for (; c > 0; c = (c - 1) / 26) letters.prepend(QChar('A' + (c - 1) % 26));
  return letters + QString::number(r);
}

struct Marker {
  int row, col;
  QString text;
};

// Every cell of sheet `i` that holds a row marker, a block of rows too.
QList<Marker> markersOf(const ReportSheet& book, int i) {
  QList<Marker> out;
  const ReportSheet::SheetData& s = book.sheetData(i);
  const auto take = [&](int r, int c, const ReportSheet::Cell& cell) {
    if (cell.kind == ReportSheet::CellKind::Text && isRowMarker(cell.text)) out.append({r, c, cell.text});
  };
  // The stored cells count from 0, while markers carry sheet positions from 1.
  for (size_t r = 0; r < s.cells.size(); ++r)
    for (size_t c = 0; c < s.cells[r].size(); ++c) take(int(r + 1), int(c + 1), s.cells[r][c]);
  // Block rows are already numbered as sheet rows, from blockFirst on, so they need no shift.
  if (s.block)
    for (int r = s.blockFirst; r < s.blockFirst + s.blockRows; ++r)
      for (int c = 1; c <= s.block->columnCount(); ++c) take(r, c, s.blockCell(r, c));
  return out;
}

}  // namespace

QStringList markerFaults(ReportSheetView& view) {
  QStringList out;
  ReportSheet& sheet = view.sheet();
  const ReportSheet& book = sheet;
  const int current = sheet.currentSheet();
  for (int i = 0; i < sheet.sheetCount(); ++i) {
    sheet.setCurrentSheet(i);
    // The panes are read only after this sync, once the sheet to check is current.
    view.sync();
    // What the window's view shows: every pane's columns that are not hidden.
    for (auto pane : {ReportSheetView::Corner, ReportSheetView::Top, ReportSheetView::Left, ReportSheetView::Main}) {
      const QTableView* v = view.pane(pane);
      const auto* m = static_cast<const ReportSheetModel*>(v->model());
      for (int mc = 0; mc < m->columnCount(); ++mc) {
        if (v->isColumnHidden(mc)) continue;
        for (int mr = 0; mr < m->rowCount(); ++mr) {
          const QString t = m->data(m->index(mr, mc)).toString();
          if (isRowMarker(t))
            out << QStringLiteral("sheet %1, shown %2,%3: %4").arg(i).arg(m->sheetRow(mr)).arg(m->sheetColumn(mc)).arg(t);
        }
      }
    }
  }
  // The caller gets its view back on the sheet it had current.
  sheet.setCurrentSheet(current);
  view.sync();
  // What the export writes, read back from the file: every marker where the sheet holds it, in a
  // column the workbook hides.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("book.xlsx"));
  const QString error = writeXlsx(book, file);
  // Faults found on screen are kept ahead of the failure, as there is no file to compare.
  if (!error.isEmpty()) return out << QStringLiteral("export failed: ") + error;
  for (int i = 0; i < book.sheetCount(); ++i) {
    const ReadSheet written = readBack(file, i + 1);
    for (const Marker& m : markersOf(book, i)) {
      // A cell missing from the file reads as an empty string, so it differs from any marker and
      // is reported as "".
      const QString got = written.values.value(refOf(m.row, m.col));
      if (got != m.text)
        out << QStringLiteral("sheet %1, exported %2,%3 as \"%4\": %5").arg(i).arg(m.row).arg(m.col).arg(got, m.text);
    }
    // Going by the file's own cells also catches a marker written where the sheet holds none.
    for (auto it = written.values.constBegin(); it != written.values.constEnd(); ++it)
      if (isRowMarker(it.value())) {
        const auto [r, c] = cellOf(it.key());
        if (!written.columnHidden(c))
          out << QStringLiteral("sheet %1, exported in a shown column %2,%3: %4").arg(i).arg(r).arg(c).arg(it.value());
      }
  }
  return out;
}

// When this is 0, an empty markerFaults proves nothing about hiding, as there was no marker to
// hide.
int markersKept(const ReportSheet& book) {
  int n = 0;
  for (int i = 0; i < book.sheetCount(); ++i) n += int(markersOf(book, i).size());
  return n;
}

}  // namespace circ::test
