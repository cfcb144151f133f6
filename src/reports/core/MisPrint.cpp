#include "reports/core/MisPrint.h"

#include <QHash>

#include "common/core/NumberFormat.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"

namespace circ {

namespace {

const QString kL = QStringLiteral("L");
const QString kR = QStringLiteral("R");

QString cellText(const ReportSheet& s, int row, int column) {
  return column <= s.columnCount() ? s.text(row, column) : QString();
}

// A figure field: a cell that shows a number with exactly two decimals (a number cell's own value,
// not the whole number a "#,##" sheet shows), any other text unchanged.
QString figure(const ReportSheet& s, int row, int column) {
  const QString shown = cellText(s, row, column);
  if (shown.trimmed().isEmpty()) return shown;
  if (s.isNumber(row, column)) return fixedDecimals(s.number(row, column), 2);
  double v = 0;
  return parseTypedNumber(shown.trimmed(), &v) ? fixedDecimals(v, 2) : shown;
}

double cellNumber(const ReportSheet& s, int row, int column) {
  return column <= s.columnCount() && s.isNumber(row, column) ? s.number(row, column) : 0.0;
}

// The five fields of a row for the set `pass`; `figures` formats the figure columns.
QString tbLine(const ReportSheet& s, int row, int pass, bool figures) {
  const int c = kMisFirstFigureColumn + 3 * pass;
  const auto f = [&](int column) { return figures ? figure(s, row, column) : cellText(s, row, column); };
  return PadText(cellText(s, row, 1), 10, kL) + ' ' + PadText(cellText(s, row, 2), 21, kL) + ' ' +
         PadText(cellText(s, row, c), 21, kL) + ' ' + PadText(f(c + 1), 12, kR) + ' ' + PadText(f(c + 2), 12, kR);
}

QString rpsLine(const ReportSheet& s, int row, int pass, bool figures) {
  const int c = kMisFirstFigureColumn + 3 * pass;
  const auto f = [&](int column) { return figures ? figure(s, row, column) : cellText(s, row, column); };
  return PadText(cellText(s, row, 1), 5, kL) + ' ' + PadText(cellText(s, row, 2), 38, kL) + PadText(f(c), 12, kR) +
         PadText(f(c + 1), 12, kR) + PadText(f(c + 2), 12, kR);
}

}  // namespace

int misFigureSets(const ReportSheet& sheet) {
  const int figures = sheet.columnCount() - kMisFirstFigureColumn + 1;
  return std::max(1, (figures + 2) / 3);
}

PrnOutcome printMisSheet(const ReportSheet& sheet, const MisPrintRows& rows, MisPrintForm form) {
  const bool tb = form == MisPrintForm::PageTotals;
  QHash<int, RowKind> kinds;
  for (const MisPrintRow& r : rows) kinds.insert(r.row, r.kind);

  PrnFrame f;
  f.fileName = tb ? QStringLiteral("tb") : QStringLiteral("rps");
  f.firstBodyRow = rows.isEmpty() ? 5 : rows.first().row;
  f.passes = misFigureSets(sheet);
  // Rows outside the report's own end the body.
  f.kindOf = [&kinds](int r) -> std::optional<RowKind> {
    if (!kinds.contains(r)) return std::nullopt;
    return kinds.value(r);
  };
  const PrnPageHeader titles = standardPageHeader(sheet, 4, {}, true);
  f.headerOf = [&](int pass) {
    PrnPageHeader h = titles;
    h.columnLine = PrnMarker::DoubleStrikeOn + (tb ? tbLine(sheet, 4, pass, false) : rpsLine(sheet, 4, pass, false)) +
                   PrnMarker::DoubleStrikeOff;
    return h;
  };
  // The running totals of the detail lines' columns 4 and 5, carried over the pages of a set.
  double total4 = 0, total5 = 0;
  f.beginPass = [&](int) { total4 = total5 = 0; };
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    const RowKind kind = *row.kind;
    const QString line = tb ? tbLine(sheet, row.row, row.pass, true) : rpsLine(sheet, row.row, row.pass, true);
    switch (kind) {
      case RowKind::Blank: out.emptyLine(); break;
      case RowKind::GrandTotal: {
        out.dashLine();
        const int c = kMisFirstFigureColumn + 3 * row.pass;
        const QString text =
            tb ? line
               : PadText(cellText(sheet, row.row, 1), 44, kL) + PadText(figure(sheet, row.row, c), 12, kR) +
                     PadText(figure(sheet, row.row, c + 1), 12, kR) + PadText(figure(sheet, row.row, c + 2), 12, kR);
        out.line(PrnMarker::DoubleStrikeOn + text + PrnMarker::DoubleStrikeOff);
        break;
      }
      case RowKind::SubTotal: out.line(PrnMarker::DoubleStrikeOn + line + PrnMarker::DoubleStrikeOff); break;
      case RowKind::Detail: {
        out.line(line);
        const int c = kMisFirstFigureColumn + 3 * row.pass;
        total4 += cellNumber(sheet, row.row, c + 1);
        total5 += cellNumber(sheet, row.row, c + 2);
        break;
      }
      case RowKind::GroupHeading: out.line(line); break;
    }
  };
  if (tb) {
    f.countAfterHeader = 6;
    f.breakLine = 59;
    const auto footer = [](PrnReport& out, int count, double t4, double t5) {
      QStringList totals;
      if (t4 != 0 && t5 != 0)
        totals << PrnMarker::DoubleStrikeOn + PadText(QStringLiteral("Page Total"), 10, kL) + ' ' + QString(21, ' ') +
                      ' ' + QString(21, ' ') + ' ' + PadText(fixedDecimals(t4, 2), 12, kR) + ' ' +
                      PadText(fixedDecimals(t5, 2), 12, kR) + PrnMarker::DoubleStrikeOff
               << QString(PrnReport::kLineWidth, '-');
      footerWithTotals(out, count, totals);
    };
    f.footer = [&](PrnReport& out, int count) { footer(out, count, total4, total5); };
    f.lastFooter = [&](PrnReport& out, int count) { footer(out, count, 0, 0); };
  } else {
    f.countAfterHeader = 5;
    f.breakLine = 0;
    f.lastLine = 72;
  }
  return printSheet(sheet, f);
}

}  // namespace circ
