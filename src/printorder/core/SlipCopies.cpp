#include "printorder/core/SlipCopies.h"

#include <QSqlQuery>

#include "common/core/ColumnPrint.h"
#include "common/core/DateFormat.h"
#include "common/core/NamedColumns.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "printorder/core/PrintOrderRangeSheets.h"

namespace circ {

std::vector<SlipCopiesRow> computeSlipCopies(Db& db, const QDate& slipDay, const WorkingYear& year) {
  const WorkingYear& c = year;
  // Each piece of the day's spans summed per agent on its own: a large unit's spans of the day,
  // gathered whole into one temporary table, outgrow the server's memory for it.
  QString pieces;
  QVariantList pieceParams;
  for (const SqlPart& b : copySpanRangesSql(CopiesScope{c.finDb, c.unit, c.product, false, {}}, {c.unit}, slipDay,
                                            slipDay, QStringLiteral("sp"))) {
    if (!pieces.isEmpty()) pieces += QStringLiteral(" UNION ALL ");
    pieces += "SELECT sp.agent_code, SUM(sp.copies) AS copies FROM " + qualified(c.finDb, "copy_span") + " sp JOIN " +
              qualified(c.finDb, "copytypemaster") + " t ON t.copy_code = sp.copy_type AND t.copy_type IN (0, 1, 2)" +
              " WHERE " + b.sql + " GROUP BY sp.agent_code";
    pieceParams << b.params;
  }
  QVariantList params{c.unit};
  params << pieceParams << c.unit << c.product;
  // The slip sums per agent beside the copies of its lines of the three classes on the day. The
  // lines are read in their key's order and summed as they come, the agent's copies looked up
  // beside them: no temporary table of every agent's name and sums is made.
  const QString sql =
      "SELECT g.agent_code, MAX(m.agent_name), SUM(g.agent_current_copy), COALESCE(MAX(x.copies), 0) FROM " +
      qualified(c.finDb, "circ_ag_copy") + " g STRAIGHT_JOIN " + qualified(c.finDb, "circ_agmaster") +
      " m ON m.agent_slno = g.agent_serialno AND m.unit_code = ? LEFT JOIN (SELECT u.agent_code, SUM(u.copies) AS copies"
      " FROM (" + pieces + ") u GROUP BY u.agent_code) x ON x.agent_code = g.agent_code"
      " WHERE g.unit_code = ? AND g.agent_product_code = ? AND g.agent_current_copy > 0"
      " GROUP BY g.agent_code ORDER BY g.agent_code";
  std::vector<SlipCopiesRow> out;
  QSqlQuery q = db.query(sql, params);
  enum Field { Code, Name, Slip, Copies };
  while (q.next())
    out.push_back({q.value(Code).toString(), q.value(Name).toString(), q.value(Slip).toInt(), q.value(Copies).toInt()});
  return out;
}

const ReportLayout& slipCopiesLayout() {
  namespace C = SlipCol;
  static const ReportLayout layout(ReportLayout::Form::Standard,
                                   namedColumns({
                                       {C::Code, {.caption = "Code", .width = 2100, .printWidth = 10}},
                                       {C::Name, {.caption = "Name & Location", .width = 10000, .printWidth = 30}},
                                       {C::Slip, {"Slip", 2500, true, {}, {}, false, 10, "R"}},
                                       {C::Copies, {"Copies", 2500, true, {}, {}, false, 10, "R"}},
                                       {C::Difference, {"Differrence", 2500, true, {}, {}, false, 10, "R"}},
                                   }),
                                   ReportLayout::kNoMarkerColumn);
  return layout;
}

void layOutSlipCopies(ReportSheet& sheet, const QString& unitName) {
  slipCopiesLayout().apply(sheet, {kCompanySheetTitle, unitName, QString()});
}

int fillSlipCopies(ReportSheet& s, const std::vector<SlipCopiesRow>& rows, const QDate& today) {
  namespace C = SlipCol;
  const ReportLayout& l = slipCopiesLayout();
  l.setTitle(s, "Slip Copies on " + shortDate(today));
  int r = l.headerRow();
  int total = 0;
  s.raiseRowCount(r + int(rows.size()) + 1);
  SheetFont agent;
  agent.name = QStringLiteral("Arial");
  agent.size = 8;
  SheetFont mismatch = agent;
  mismatch.bold = true;
  mismatch.colour = kSlipMismatch;
  for (const SlipCopiesRow& row : rows) {
    ++r;
    s.setText(r, C::Code, row.agentCode);
    s.setText(r, C::Name, row.agentName);
    s.setNumber(r, C::Slip, row.slip);
    s.setNumber(r, C::Copies, row.copies);
    s.setNumber(r, C::Difference, row.difference());
    total += row.difference();
    l.alignNumberColumns(s, r, r);
    s.setFont({r, C::Code, r, C::Count}, row.difference() != 0 ? mismatch : agent);
  }
  if (r > 12) s.setTopRow(r - 12);
  ++r;
  s.setText(r, C::Name, QStringLiteral("Total"));
  s.setNumber(r, C::Difference, total);
  SheetFont totalFont = agent;
  totalFont.size = 10;
  totalFont.bold = true;
  totalFont.italic = true;
  s.setFont({r, C::Code, r, C::Count}, totalFont);
  l.alignNumberColumns(s, r, r);
  return r;
}

PrnFrame slipCopiesPrintout(const ReportSheet& s, int lastRow) {
  const ReportLayout& layout = slipCopiesLayout();
  PrnFrame f = tablePrintout(s, layout, {.fileName = "odr", .breakLine = 64});
  // Every row down to the report's last is printed, the last in the total's form.
  f.byRowKind = false;
  f.kindOf = [lastRow](int row) -> std::optional<RowKind> {
    if (row > lastRow) return std::nullopt;
    return RowKind::Detail;
  };
  f.writeRow = [&s, detail = printFields(layout.columns()), body = f.writeRow, lastRow](PrnReport& out, PrnRow& row) {
    if (row.row == lastRow)
      printTotalForm(out, s, row.row, detail);
    else
      body(out, row);
  };
  return f;
}

}  // namespace circ
