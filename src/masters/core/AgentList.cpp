/*
 * Lists the agents that have a line for the working product: one query gathers the rows, and a
 * report sheet shows them. Filter clauses and their bound values are appended to the query side by
 * side, so the text and the value list must grow in the same order. The sheet is made in two
 * steps: the layout writes the heads and their formats in row 1, then the fill writes the rows
 * below and formats just those. Column positions come from AgentListCol in both steps, and the
 * caption applies the same active/inactive rule as the query.
 */
#include "masters/core/AgentList.h"

#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/WorkingContext.h"
#include "masters/core/SqlValues.h"

namespace circ {

namespace {
// With both boxes ticked, or neither, this and onlyInactive are both false: no status clause is
// added and the caption says [ALL].
bool onlyActive(const AgentListFilter& f) { return f.active && !f.inactive; }
bool onlyInactive(const AgentListFilter& f) { return f.inactive && !f.active; }
}  // namespace

// The details are an inner join, so an agent without a line for the working product is left out.
// Promoter, area and copies are left joins on subqueries grouped by code: a missing match keeps
// the agent with an empty name or 0 copies, and several matches cannot repeat its row.
QList<AgentListRow> agentList(Db& db, const AgentListFilter& f, const WorkingYear& y, const WorkSession& session) {
  const auto yearTable = [&y](const char* table) { return qualified(y.finDb, table); };
  // Names are looked up within the working unit, one per code, so every line gives one row.
  QString sql =
      "SELECT d.agent_code, m.agent_name, m.agent_location, m.agent_add1, m.agent_add2, m.agent_add3, m.agent_phone,"
      " m.agent_slno, f.promoter_name, COALESCE(cp.copies, 0), d.agent_comm_per, d.agent_comm, m.agent_stall,"
      " a.area_name, d.agent_sec_contr_per, d.agent_sec_contr FROM " +
      yearTable("circ_agmaster") + " m JOIN " + yearTable("circ_agdetails") +
      " d ON d.unit_code = m.unit_code AND d.agent_serialno = m.agent_slno AND d.agent_product_code = ?"
      " LEFT JOIN (SELECT promoter_code, MIN(promoter_name) AS promoter_name FROM " +
      yearTable("fieldpromoter") +
      " WHERE unit_code = ? GROUP BY promoter_code) f ON f.promoter_code = d.agent_promoter_code"
      " LEFT JOIN (SELECT area_code, MIN(area_name) AS area_name FROM " +
      yearTable("circ_area") +
      " WHERE area_master_unit = ? GROUP BY area_code) a ON a.area_code = d.agent_area_code"
      " LEFT JOIN (SELECT agent_code, SUM(agent_current_copy) AS copies FROM " +
      yearTable("circ_ag_copy") +
      " WHERE unit_code = ? AND agent_product_code = ? GROUP BY agent_code) cp ON cp.agent_code = d.agent_code"
      " WHERE m.unit_code = ? AND COALESCE(d.agent_freeze, '') = ''";
  // One value for each ? above, in text order: product for the details join, unit for promoters,
  // unit for areas, unit and product for copies, unit for the outer WHERE. A new ? in the base
  // query needs its value at the same place here; the filters below append at the end.
  QVariantList p{y.product, y.unit, y.unit, y.unit, y.product, y.unit};
  // Two marks, two values. The code is searched with the text as typed, the serial with it
  // trimmed: " 12" looks for " 12" in the code but for "12" in the serial. The parentheses keep
  // the OR from undoing the unit and freeze conditions before it.
  if (!f.code.isEmpty()) {
    sql += " AND (d.agent_code LIKE ? OR m.agent_slno LIKE ?)";
    p << "%" + likeLiteral(f.code) + "%"
      << "%" + likeLiteral(f.code.trimmed()) + "%";
  }
  // The wildcard stands at the end only, so the text must begin the name: "Ra" finds "Rajan" but
  // not "Kumar Raj".
  if (!f.name.isEmpty()) {
    sql += " AND m.agent_name LIKE ?";
    p << likeLiteral(f.name) + "%";
  }
  if (!f.location.isEmpty()) {
    sql += " AND m.agent_location LIKE ?";
    p << likeLiteral(f.location) + "%";
  }
  // At most one of this clause and the next is added, as the two helpers exclude each other.
  if (onlyInactive(f)) sql += " AND d.agent_disabled = 1";
  if (onlyActive(f)) sql += " AND d.agent_disabled = 0";
  if (f.salary) sql += " AND d.agent_sal_agent = 1";
  if (f.stall) sql += " AND m.agent_stall = 1";
  // Tests whether a type was chosen, not its value: type 0 is a real choice and still filters.
  if (f.saleType) {
    sql += " AND m.agent_sale_type = ?";
    p << *f.saleType;
  }
  // Without the session's flag, lines whose agent_use_flag is other than 0 stay out of the list.
  if (!session.userTypeFlag) sql += " AND d.agent_use_flag = 0";
  // The order also settles the serial numbers, which are given as the rows are read.
  sql += " ORDER BY d.agent_code";

  QList<AgentListRow> rows;
  // Thousands of agents of 16 values each: read in blocks, not value by value.
  BulkReader q(db, sql, p);
  // The select list's fields, in its order.
  enum Field {
    // Positions count from 0, so Code is 0 and SecurityContribution 15. A field put into the
    // middle of the select list must be put at the same place here, or each later value lands in
    // the wrong member.
    Code, Name, Location, Address1, Address2, Address3, Phone, Serial, Promoter, Copies, CommissionIsPercent,
    Commission, Stall, Area, SecurityIsPercent, SecurityContribution
  };
  while (q.next()) {
    AgentListRow r;
    // Taken before the row is appended, so the first row gets 1.
    r.slNo = rows.size() + 1;
    r.agentCode = q.value(Code).toString();
    r.name = q.value(Name).toString();
    r.location = q.value(Location).toString();
    r.address1 = q.value(Address1).toString();
    r.address2 = q.value(Address2).toString();
    r.address3 = q.value(Address3).toString();
    r.phone = q.value(Phone).toString();
    r.serial = q.value(Serial).toString();
    r.promoterName = q.value(Promoter).toString();
    r.copies = intOf(q.value(Copies));
    // Just the value 1 means percent; a null or another number reads as an amount. The stall and
    // security flags are read the same way.
    r.commissionPercent = q.value(CommissionIsPercent).toInt() == 1;
    r.commission = Money::fromVariant(q.value(Commission));
    r.stall = q.value(Stall).toInt() == 1;
    r.areaName = q.value(Area).toString();
    r.securityPercent = q.value(SecurityIsPercent).toInt() == 1;
    r.securityContribution = Money::fromVariant(q.value(SecurityContribution));
    rows << r;
  }
  return rows;
}

// Only the status boxes show in the caption; the code, name, location and other filters leave no
// mark beyond the row count handed in.
QString agentListCaption(const AgentListFilter& f, int rows) {
  QString status = "[ALL]   ";
  if (onlyActive(f)) status = "[Active]   ";
  if (onlyInactive(f)) status = "[Disabled]  ";
  return "Agent List      " + status + "[" + QString::number(rows) + "   Agents]";
}

namespace {
namespace C = AgentListCol;
// Sheet columns count from 1, so this one number, 18, is both how many there are and the last
// one's position.
constexpr int kColumns = C::Count;
constexpr int kHeaderRow = 1;
// Copies to security contribution: figures, set right.
constexpr int kFirstFigureColumn = C::Copies;
constexpr int kAreaColumn = C::Area;

QString yesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }
}  // namespace

// Columns of width 0 keep their place and are still filled, so the positions after them hold. The
// widths are also read back by fillAgentListSheet, which takes the area's as its minimum.
QList<ReportColumn> agentListColumns() {
  return namedColumns({{C::Serial, {.caption = "Sl No", .width = 1200}},
                       {C::Code, {.caption = "Code", .width = 2000}},
                       {C::Name, {.caption = "Agent Name", .width = 6000}},
                       {C::Location, {.caption = "Location", .width = 6000}},
                       {C::Address1, {.caption = "Address 1", .width = 6000}},
                       {C::Address2, {.caption = "Address 2", .width = 6000}},
                       {C::Address3, {.caption = "Address 3", .width = 0}},
                       {C::Phone, {.caption = "Phone", .width = 4000}},
                       {C::ListedCode, {.caption = "Agent Serial No", .width = 0}},
                       {C::AgentSerial, {.caption = "", .width = 0}},
                       {C::Promoter, {.caption = "Promoter", .width = 5000}},
                       {C::Copies, {.caption = "Copy", .width = 1200}},
                       {C::CommissionInPercent, {.caption = "Comm in %", .width = 2500}},
                       {C::Commission, {.caption = "Comm", .width = 2000}},
                       {C::Stall, {.caption = "Stall", .width = 2000}},
                       {C::Area, {.caption = "Area", .width = 2000}},
                       {C::SecurityInPercent, {.caption = "SEC in %", .width = 2000}},
                       {C::SecurityContribution, {.caption = "Sec %", .width = 2000}}});
}

void layOutAgentListSheet(ReportSheet& s) {
  const QList<ReportColumn> columns = agentListColumns();
  s.setColumnCount(int(columns.size()));
  s.setRowCount(kHeaderRow);
  writeColumnHeads(s, kHeaderRow, columns);
  const SheetRange header = SheetRange::row(kHeaderRow, C::Serial, kColumns);
  const SheetRange figures = SheetRange::row(kHeaderRow, kFirstFigureColumn, kColumns);
  s.setFont(header, ReportFonts::header());
  s.setCellBorders(header);
  s.setFill(header, SheetColor::LightGrey);
  // Follows the font of the whole header, as it changes part of the same cells: from Copies on,
  // the heads are not bold and stand right, like the figures below them.
  s.setBold(figures, false);
  s.setAlignment(figures, HAlign::Right, VAlign::Centre);
}

// Expects the heads to be laid out already. An empty list returns 1, the header row itself.
int fillAgentListSheet(ReportSheet& s, const QList<AgentListRow>& rows) {
  // Back to the heads alone, so that a refill does not start below the rows of an earlier list.
  s.setRowCount(kHeaderRow);
  int r = kHeaderRow;
  for (const AgentListRow& a : rows) {
    ++r;
    s.setNumber(r, C::Serial, a.slNo);
    s.setText(r, C::Code, a.agentCode);
    s.setText(r, C::Name, a.name);
    s.setText(r, C::Location, a.location);
    s.setText(r, C::Address1, a.address1);
    s.setText(r, C::Address2, a.address2);
    s.setText(r, C::Address3, a.address3);
    s.setText(r, C::Phone, a.phone);
    s.setText(r, C::ListedCode, a.agentCode);
    s.setText(r, C::AgentSerial, a.serial);
    s.setText(r, C::Promoter, a.promoterName);
    s.setNumber(r, C::Copies, a.copies);
    s.setText(r, C::CommissionInPercent, yesNo(a.commissionPercent));
    s.setNumber(r, C::Commission, a.commission.toDouble());
    s.setText(r, C::Stall, yesNo(a.stall));
    s.setText(r, C::Area, a.areaName);
    s.setText(r, C::SecurityInPercent, yesNo(a.securityPercent));
    s.setNumber(r, C::SecurityContribution, a.securityContribution.toDouble());
  }
  // Without rows the range would run backwards, from row 2 to row 1. With three agents r is 4 and
  // the body is rows 2 to 4.
  if (r > kHeaderRow) {
    const SheetRange body{kHeaderRow + 1, C::Serial, r, kColumns};
    s.setFont(body, ReportFonts::body(RowKind::Detail));
    s.setAlignment(body, HAlign::Left, VAlign::Centre);
    // Must come after the left alignment of the whole body, which covers these columns too.
    s.setHAlign({kHeaderRow + 1, kFirstFigureColumn, r, kColumns}, HAlign::Right);
    // Area names are longer than the column's width and the figures beside them stop their
    // text: the column grows to the longest name of the list.
    s.fitColumnWidths(kAreaColumn, kAreaColumn, kHeaderRow + 1, r);
    // The list counts from 0 and the sheet from 1, hence the - 1: column 16 is entry 15. The
    // declared width, 2000, is the least the column gets: a fit of 1500 is raised to it, a fit of
    // 3100 stays.
    const int declared = agentListColumns()[kAreaColumn - 1].width;
    if (s.columnWidth(kAreaColumn) < declared) s.setColumnWidth(kAreaColumn, declared);
  }
  return r;
}

}  // namespace circ
