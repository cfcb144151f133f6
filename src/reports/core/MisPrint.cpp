/*
 * Prints a sheet's body once per set of three figure columns by filling a PrnFrame with callbacks
 * and handing it to printSheet. The sheet's column count fixes the number of passes, and each pass
 * has its own line of five fields, which the captions, rows and page totals look up by pass
 * number. The current pass and two running totals are locals of printMisSheet that the callbacks
 * capture by reference, so the frame must not outlive that call.
 */
#include "reports/core/MisPrint.h"

#include <QHash>

#include "common/core/ColumnPrint.h"
#include "common/core/NumberFormat.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"

namespace circ {

namespace {

// The last set may reach past the sheet: with 7 columns the second set is 6, 7, 8, and column 8
// counts as 0 here. So does a cell that holds no number.
double cellNumber(const ReportSheet& s, int row, int column) {
  return column <= s.columnCount() && s.isNumber(row, column) ? s.number(row, column) : 0.0;
}

// The first column of the figure set `pass`.
int setColumn(int pass) { return kMisFirstFigureColumn + 3 * pass; }

}  // namespace

ReportColumn misFigureColumn(MisPrintForm form, int column, ReportColumn look) {
  // Columns 3, 6 and 9 give remainder 0 and open a set; column 7 gives 1.
  const bool firstOfSet = (column - kMisFirstFigureColumn) % 3 == 0;
  if (form == MisPrintForm::PageTotals && firstOfSet) {
    look.printWidth = 21;
    look.printAlign = QStringLiteral("L");
    look.printAs = PrintAs::Text;
  } else {
    look.printWidth = 12;
    look.printAlign = QStringLiteral("R");
    look.printAs = PrintAs::ShownValueTwoDecimals;
  }
  look.printGap = form == MisPrintForm::PageTotals ? 1 : 0;
  return look;
}

int misFigureSets(const ReportSheet& sheet) {
  const int figures = sheet.columnCount() - kMisFirstFigureColumn + 1;
  // Rounds up so that a part-filled set still prints: 8 columns hold 6 figures and give 2 sets, 9
  // columns hold 7 and give 3.
  return std::max(1, (figures + 2) / 3);
}

PrnOutcome printMisSheet(const ReportSheet& sheet, const QList<ReportColumn>& declared, const MisPrintRows& rows,
                         MisPrintForm form) {
  const bool tb = form == MisPrintForm::PageTotals;
  QHash<int, RowKind> kinds;
  for (const MisPrintRow& r : rows) kinds.insert(r.row, r.kind);
  const int sets = misFigureSets(sheet);
  // The declaration is filled up to the last set's third column, so that each set can name all its
  // fields: 2 sets need setColumn(2) - 1 = 8 columns.
  QList<ReportColumn> columns = declared;
  while (columns.size() < setColumn(sets) - 1) columns << misFigureColumn(form, int(columns.size()) + 1);
  // Each set's line: the leading fields, then the set's three.
  QList<QList<ReportColumn>> lines;
  for (int pass = 0; pass < sets; ++pass) {
    const int c = setColumn(pass);
    lines << printedOnly(columns, {{.column = 1}, {.column = 2}, {.column = c}, {.column = c + 1}, {.column = c + 2}});
  }
  // The grand total's caption over the leading fields (rps).
  const auto grandLine = [&](int pass) {
    const int c = setColumn(pass);
    // The caption takes the width of both leading fields and the gap after the second, so the
    // figures keep their places.
    return printedOnly(columns, {{.column = 1, .printWidth = printedWidth(lines[pass], 1, 2) + columns[1].printGap},
                                 {.column = c}, {.column = c + 1}, {.column = c + 2}});
  };

  PrnFrame f;
  f.fileName = tb ? QStringLiteral("tb") : QStringLiteral("rps");
  // The body starts at the first listed row, so the rows must come in sheet order.
  f.firstBodyRow = rows.isEmpty() ? 5 : rows.first().row;
  f.passes = sets;
  // Rows outside the report's own end the body.
  f.kindOf = [&kinds](int r) -> std::optional<RowKind> {
    // A row number left out between two listed rows would end the body there.
    if (!kinds.contains(r)) return std::nullopt;
    return kinds.value(r);
  };
  const PrnPageHeader titles = standardPageHeader(sheet, 4, {}, true);
  f.headerOf = [&](int pass) {
    PrnPageHeader h = titles;
    h.columnLine = PrnMarker::DoubleStrikeOn + printedCaptions(sheet, 4, lines[pass]) + PrnMarker::DoubleStrikeOff;
    return h;
  };
  // The running totals of the detail lines' second and third figures, carried over the pages of
  // a set.
  int pass = 0;
  double total2 = 0, total3 = 0;
  // The footer is not told its pass, so it is kept here. The totals restart with each set but not
  // with each page: details of 100 and then 50 on two pages print 100.00, then 150.00.
  f.beginPass = [&](int p) {
    pass = p;
    total2 = total3 = 0;
  };
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    const RowKind kind = *row.kind;
    const QString line = printedRow(sheet, row.row, lines[row.pass]);
    switch (kind) {
      case RowKind::Blank: out.emptyLine(); break;
      case RowKind::GrandTotal:
        out.dashLine();
        out.line(PrnMarker::DoubleStrikeOn + (tb ? line : printedRow(sheet, row.row, grandLine(row.pass))) +
                 PrnMarker::DoubleStrikeOff);
        break;
      case RowKind::SubTotal: out.line(PrnMarker::DoubleStrikeOn + line + PrnMarker::DoubleStrikeOff); break;
      case RowKind::Detail: {
        out.line(line);
        const int c = setColumn(row.pass);
        // Subtotals and the grand total are not added, as they would count the detail lines again.
        total2 += cellNumber(sheet, row.row, c + 1);
        total3 += cellNumber(sheet, row.row, c + 2);
        break;
      }
      case RowKind::GroupHeading: out.line(line); break;
    }
  };
  if (tb) {
    f.countAfterHeader = 6;
    f.breakLine = 59;
    const auto footer = [&](PrnReport& out, int count, double t2, double t3) {
      QStringList totals;
      const int c = setColumn(pass);
      if (t2 != 0 && t3 != 0)
        totals << PrnMarker::DoubleStrikeOn +
                      textsLine(printFields(lines[pass]), {{1, QStringLiteral("Page Total")},
                                                           {c + 1, fixedDecimals(t2, 2)},
                                                           {c + 2, fixedDecimals(t3, 2)}}) +
                      PrnMarker::DoubleStrikeOff
               << QString(PrnReport::kLineWidth, '-');
      footerWithTotals(out, count, totals);
    };
    f.footer = [&](PrnReport& out, int count) { footer(out, count, total2, total3); };
    // Zero totals fail the footer's test, so the last footer carries no "Page Total" line.
    f.lastFooter = [&](PrnReport& out, int count) { footer(out, count, 0, 0); };
  } else {
    f.countAfterHeader = 5;
    f.breakLine = 0;
    f.lastLine = 72;
  }
  return printSheet(sheet, f);
}

}  // namespace circ
