#include <QDate>

#include "common/core/PrnText.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

const QString L = QStringLiteral("L");
const QString R = QStringLiteral("R");

// An amount field: a number under "0.00", any text as it stands, an empty cell empty.
QString amount(const ReportSheet& s, int row, int column, int width) {
  const QString text = s.isNumber(row, column) ? QString::number(s.number(row, column), 'f', 2) : s.text(row, column);
  return PadText(text, width, R);
}

QString cell(const ReportSheet& s, int row, int column, int width, const QString& align) {
  return PadText(s.text(row, column), width, align);
}

// A date of the list in its 10 places: "dd-MMM-yyyy" would lose the year's last digit there.
QString dateCell(const ReportSheet& s, int row, int column) {
  const QString text = s.text(row, column);
  const QDate d = QDate::fromString(text, QStringLiteral("dd-MMM-yyyy"));
  return PadText(d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : text, 10, L);
}

}  // namespace

PrnOutcome printCondensedList(const ReportSheet& s, const CondensedList& l) {
  const auto fields = [&](int r, const QList<PrnField>& layout) {
    QString text;
    for (const PrnField& c : layout)
      text += QString(c.gap, ' ') + (c.column == l.amountColumn          ? amount(s, r, c.column, c.width)
                                     : l.shortDateColumns.contains(c.column) ? dateCell(s, r, c.column)
                                                                             : cell(s, r, c.column, c.width, c.align));
    return text;
  };
  QList<PrnField> columns = l.columns;
  PrnFrame f;
  f.fileName = QStringLiteral("rpt");
  f.header = standardPageHeader(s, 4, columns, true);
  f.byRowKind = true;
  f.breakLine = 62;
  columns.last().width = l.lastDetailWidth;
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\E\\D\\C"_prn + fields(row.row, l.grandTotal) + "\\d\\e\\c"_prn);
      out.dashLine();
    } else if (row.kind == RowKind::SubTotal) {
      out.line("\\E\\D\\C"_prn + fields(row.row, l.subTotal) + " \\d\\e\\c"_prn);
    } else {
      out.line("\\C"_prn + fields(row.row, columns) + "\\c"_prn);
    }
  };
  return printSheet(s, f);
}

PrnOutcome printReceiptList(const ReportSheet& s) {
  // Receipt No, Date, Ag.Code, Agent Name, Pay Type, Amount, Bank, Chq/DD No, Chq.Date, Narration;
  // the header's narration is wider than the rows'.
  CondensedList l;
  l.columns = {{1, 15, L, 0}, {2, 10, L, 1}, {3, 8, L, 1},  {4, 22, L, 1}, {5, 8, L, 1},
               {6, 12, R, 1}, {7, 20, L, 1}, {8, 10, L, 1}, {9, 10, L, 1}, {10, 15, L, 1}};
  l.lastDetailWidth = 12;
  l.amountColumn = 6;
  l.shortDateColumns = {2, 9};
  l.grandTotal = {{1, 15, L, 0}, {6, 25, R, 0}};
  l.subTotal = {{3, 25, L, 0}, {6, 15, R, 1}};
  return printCondensedList(s, l);
}

PrnOutcome printReceiptSummary(const ReportSheet& s, int lastRow) {
  namespace C = SummaryCol;
  PrnFrame f;
  f.fileName = QStringLiteral("rps");
  f.header = standardPageHeader(s, 4, {}, false);
  f.header.titles[2] = {s.text(3, 1), PrnReport::kCondensedWidth, "\\D\\C"_prn, "\\d\\c"_prn};
  f.header.columnLine = "\\D"_prn + cell(s, 4, C::Serial, 5, L) + " " + cell(s, 4, C::Name, 38, L) +
                        cell(s, 4, C::Cash, 12, R) + cell(s, 4, C::Cheque, 12, R) + cell(s, 4, C::Total, 12, R) +
                        "\\d"_prn;
  if (lastRow > 0) {
    // Rows without a kind are ordinary lines; the walk ends at the last row the build wrote.
    f.kindOf = [&s, lastRow](int r) -> std::optional<RowKind> {
      if (r > lastRow) return std::nullopt;
      return s.rowKind(r).value_or(RowKind::Detail);
    };
  } else {
    f.byRowKind = true;
  }
  f.countAfterHeader = 5;
  f.lastLine = 72;
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    const int r = row.row;
    const QString amounts = amount(s, r, C::Cash, 12) + amount(s, r, C::Cheque, 12) + amount(s, r, C::Total, 12);
    if (row.kind == RowKind::SubTotal || row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\D"_prn + cell(s, r, C::Serial, 44, L) + amounts + "\\d"_prn);
    } else {
      out.line(cell(s, r, C::Serial, 5, L) + " " + cell(s, r, C::Name, 38, L) + amounts);
    }
  };
  return printSheet(s, f);
}

PrnOutcome printCollectionSummary(const ReportSheet& s) {
  namespace C = SummaryCol;
  const auto fields = [&s](int r, bool amounts) {
    const auto money = [&](int c) {
      return amounts ? (s.isEmpty(r, c) ? QString(12, ' ') : amount(s, r, c, 12)) : cell(s, r, c, 12, R);
    };
    return cell(s, r, C::Serial, 6, L) + " " + cell(s, r, C::Name, 34, L) + " " + money(C::Cash) + " " +
           money(C::Cheque) + " " + money(C::Total);
  };
  PrnFrame f;
  f.fileName = QStringLiteral("rpt");
  f.header = standardPageHeader(s, 4, {}, true);
  f.header.columnLine = "\\D"_prn + fields(4, false) + "\\d"_prn;
  f.byRowKind = true;
  f.breakLine = 62;
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    // Totals and headings print as blocks.
    if (row.kind == RowKind::SubTotal || row.kind == RowKind::GroupHeading) {
      out.dashLine();
      out.line("\\D"_prn + fields(row.row, true) + "\\d"_prn);
      out.dashLine();
    } else {
      out.line(fields(row.row, true));
    }
  };
  // Four empty lines, then empty lines to the page's end: no dash line, no signature.
  f.footer = [](PrnReport& out, int count) {
    for (int i = 0; i < 4; ++i) out.emptyLine();
    for (int n = count + 4; n < PrnReport::kPageLines; ++n) out.emptyLine();
  };
  return printSheet(s, f);
}

}  // namespace circ
