/*
 * Builds the frame that prints a report sheet as cb.prn with cash and cheque totals at the page
 * foot. The row writer adds rows into a shared pair; the footer prints that pair and, without
 * running totals, clears it for the next page. The frame keeps a reference to the sheet, so the
 * sheet must outlive it, while columns and rules are copied.
 */
#include "schemes/core/CbPrintout.h"

#include <memory>

#include "common/core/ColumnPrint.h"
#include "common/core/NumberFormat.h"
#include "common/core/PrnText.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"

namespace circ {

PrnFrame cbPrintout(const ReportSheet& sheet, const QList<ReportColumn>& columns, const CbPrintRules& rules) {
  const QList<PrnField> fields = printFields(columns, 1);
  const int cash = rules.cash;
  const int cheque = rules.cheque;
  PrnFrame fr;
  fr.fileName = "cb";
  fr.header = standardPageHeader(sheet, 4, fields, true);
  fr.header.columnLine = "\\C\\D"_prn + PrnReport::fields(sheet, 4, fields) + "\\d\\c"_prn;
  fr.byRowKind = true;
  fr.breakLine = 59;
  // On the heap because the row writer and both footers run after this function has returned and
  // must see the same sums.
  auto totals = std::make_shared<std::pair<double, double>>(0, 0);
  fr.writeRow = [&sheet, columns, totals, rules, cash, cheque](PrnReport& out, PrnRow& row) {
    const QString text = printedRow(sheet, row.row, columns, {.between = " "});
    const bool total = row.kind == RowKind::GrandTotal;
    if (total) {
      out.dashLine();
      out.line("\\C\\D"_prn + text + "\\c\\d"_prn);
    } else {
      out.line("\\C"_prn + text + "\\c"_prn);
    }
    // Without running totals the grand total row would be counted on top of the rows it sums: rows
    // of 100 and 50 would make a page total of 300 instead of 150.
    if (total && !rules.runningTotals) return;
    totals->first += sheet.number(row.row, cash);
    totals->second += sheet.number(row.row, cheque);
  };
  // The caption in the first field, the totals in the cash and cheque fields.
  const auto totalLine = [fields, cash, cheque](double cashTotal, double chequeTotal) {
    return textsLine(fields, {{fields.first().column, QStringLiteral("Page Total")},
                              {cash, fixedDecimals(cashTotal, 2)},
                              {cheque, fixedDecimals(chequeTotal, 2)}});
  };
  const auto footer = [totals, rules, totalLine](PrnReport& out, int count, bool last) {
    const bool shown = rules.runningTotals ? !last && totals->first != 0 && totals->second != 0 : true;
    QStringList lines;
    if (shown)
      lines << "\\C\\D"_prn + totalLine(totals->first, totals->second) + "\\d\\c"_prn
            << QString(PrnReport::kLineWidth, '-');
    footerWithTotals(out, count, lines);
    if (!rules.runningTotals) *totals = {0, 0};
  };
  fr.footer = [footer](PrnReport& out, int count) { footer(out, count, false); };
  fr.lastFooter = [footer](PrnReport& out, int count) { footer(out, count, true); };
  return fr;
}

}  // namespace circ
