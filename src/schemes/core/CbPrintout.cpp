#include "schemes/core/CbPrintout.h"

#include <memory>

#include "common/core/NumberFormat.h"
#include "common/core/PrnText.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"

namespace circ {

PrnFrame cbPrintout(const ReportSheet& sheet, const CbColumns& named, const CbPrintRules& rules) {
  const auto& l = named.leading;
  const auto& t = named.trailing;
  const int cash = named.cash;
  const int cheque = named.cheque;
  const QList<PrnField> columns{{l[0], 14, "L", 0}, {l[1], 14, "L", 1}, {l[2], 9, "L", 1},
                                {l[3], 8, "L", 1},  {l[4], 10, "L", 1}, {cash, 12, "R", 1},
                                {cheque, 12, "R", 1}, {t[0], 12, "R", 1}, {t[1], 12, "R", 1}};
  constexpr int kLeading = 5;
  // The amounts print with two decimals; text cells as they stand.
  const auto rowText = [&sheet, columns, rules](int row) {
    QString out;
    for (int i = 0; i < columns.size(); ++i) {
      const PrnField& f = columns[i];
      QString v = sheet.text(row, f.column);
      if (sheet.isNumber(row, f.column)) {
        if (i >= kLeading) v = fixedDecimals(sheet.number(row, f.column), 2);
        else if (!rules.shownNumbers) v = QString::number(sheet.number(row, f.column), 'g', 15);
      }
      out += QString(f.gap, ' ') + PadText(v, f.width, f.align);
    }
    return out;
  };
  PrnFrame fr;
  fr.fileName = "cb";
  fr.header = standardPageHeader(sheet, 4, columns, true);
  fr.header.columnLine = "\\C\\D"_prn + PrnReport::fields(sheet, 4, columns) + "\\d\\c"_prn;
  fr.byRowKind = true;
  fr.breakLine = 59;
  auto totals = std::make_shared<std::pair<double, double>>(0, 0);
  fr.writeRow = [&sheet, rowText, totals, rules, cash, cheque](PrnReport& out, PrnRow& row) {
    const bool total = row.kind == RowKind::GrandTotal;
    if (total) {
      out.dashLine();
      out.line("\\C\\D"_prn + rowText(row.row) + "\\c\\d"_prn);
    } else {
      out.line("\\C"_prn + rowText(row.row) + "\\c"_prn);
    }
    if (total && !rules.runningTotals) return;
    totals->first += sheet.number(row.row, cash);
    totals->second += sheet.number(row.row, cheque);
  };
  const auto footer = [totals, rules](PrnReport& out, int count, bool last) {
    const bool shown = rules.runningTotals ? !last && totals->first != 0 && totals->second != 0 : true;
    QStringList lines;
    if (shown)
      lines << "\\C\\D"_prn + PadText("Page Total", 14, "L") + QString(1 + 14 + 1 + 9 + 1 + 8 + 1 + 10, ' ') + " " +
                   PadText(fixedDecimals(totals->first, 2), 12, "R") + " " +
                   PadText(fixedDecimals(totals->second, 2), 12, "R") + QString(1 + 12 + 1 + 12, ' ') + "\\d\\c"_prn
            << QString(PrnReport::kLineWidth, '-');
    footerWithTotals(out, count, lines);
    if (!rules.runningTotals) *totals = {0, 0};
  };
  fr.footer = [footer](PrnReport& out, int count) { footer(out, count, false); };
  fr.lastFooter = [footer](PrnReport& out, int count) { footer(out, count, true); };
  return fr;
}

}  // namespace circ
