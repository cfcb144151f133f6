#include "common/core/ColumnPrint.h"
#include "common/core/PrnText.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

PrnOutcome printCondensedList(const ReportSheet& s, const ReportLayout& layout, const CondensedList& totals) {
  PrnFrame f = tablePrintout(s, layout, {.fileName = "rpt", .condensed = true, .breakLine = 62, .gap = 1, .lastCaptionWider = 3});
  const QList<ReportColumn> grand = printedOnly(layout.columns(), totals.grandTotal);
  const QList<ReportColumn> sub = printedOnly(layout.columns(), totals.subTotal);
  f.writeRow = [&s, grand, sub, detail = f.writeRow](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\E\\D\\C"_prn + printedRow(s, row.row, grand) + "\\d\\e\\c"_prn);
      out.dashLine();
    } else if (row.kind == RowKind::SubTotal) {
      out.line("\\E\\D\\C"_prn + printedRow(s, row.row, sub, {.between = " "}) + " \\d\\e\\c"_prn);
    } else {
      detail(out, row);
    }
  };
  return printSheet(s, f);
}

PrnOutcome printReceiptListOn(const ReportSheet& s, const ReportLayout& layout) {
  namespace C = ReceiptCol;
  // The grand total's caption over the number's and the date's places, its amount beyond; a
  // pay type's total under the agent's code.
  return printCondensedList(s, layout,
                            {.grandTotal = {{.column = C::ReceiptNo, .printWidth = 15}, {.column = C::Amount, .printWidth = 25}},
                             .subTotal = {{.column = C::AgentCode, .printWidth = 25}, {.column = C::Amount, .printWidth = 15}}});
}

PrnOutcome printReceiptList(const ReportSheet& s) { return printReceiptListOn(s, receiptListLayout()); }

PrnOutcome printReceiptSummary(const ReportSheet& s, int lastRow) {
  namespace C = SummaryCol;
  const ReportLayout& layout = receiptSummaryLayout();
  PrnFrame f = tablePrintout(s, layout, {.fileName = "rps"});
  f.header.titles[2] = {s.text(3, 1), PrnReport::kCondensedWidth, "\\D\\C"_prn, "\\d\\c"_prn};
  if (lastRow > 0) {
    // Rows without a kind are ordinary lines; the walk ends at the last row the build wrote.
    f.kindOf = [&s, lastRow](int r) -> std::optional<RowKind> {
      if (r > lastRow) return std::nullopt;
      return s.rowKind(r).value_or(RowKind::Detail);
    };
  }
  f.countAfterHeader = 5;
  f.lastLine = 72;
  // A total's caption takes the serial's and the name's places.
  const QList<ReportColumn> total =
      printedOnly(layout.columns(), {{.column = C::Serial, .printWidth = 44}, {.column = C::Cash}, {.column = C::Cheque},
                                     {.column = C::Total}});
  f.writeRow = [&s, total, detail = f.writeRow](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::SubTotal || row.kind == RowKind::GrandTotal) {
      out.dashLine();
      out.line("\\D"_prn + printedRow(s, row.row, total) + "\\d"_prn);
    } else {
      detail(out, row);
    }
  };
  return printSheet(s, f);
}

PrnOutcome printCollectionSummary(const ReportSheet& s) {
  const ReportLayout& layout = collectionSummaryLayout();
  PrnFrame f = tablePrintout(s, layout, {.fileName = "rpt", .condensed = true, .breakLine = 62, .gap = 1});
  // The captions and the body print at the normal width under the condensed titles.
  const PrintedLine oneApart{.between = " "};
  f.header.columnLine = "\\D"_prn + printedCaptions(s, layout.headerRow(), layout.columns(), oneApart) + "\\d"_prn;
  f.writeRow = [&s, columns = layout.columns(), oneApart](PrnReport& out, PrnRow& row) {
    const QString fields = printedRow(s, row.row, columns, oneApart);
    // Totals and headings print as blocks.
    if (row.kind == RowKind::SubTotal || row.kind == RowKind::GroupHeading) {
      out.dashLine();
      out.line("\\D"_prn + fields + "\\d"_prn);
      out.dashLine();
    } else {
      out.line(fields);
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
