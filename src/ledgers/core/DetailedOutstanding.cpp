/*
 * Reads outstanding rows agent by agent, lays them out as a sheet grouped by promoter or area, and
 * prints that sheet. The query's sort order matters to the writer, which finds the end of a group
 * by comparing neighbouring rows. Printing works from the finished sheet alone: it takes captions
 * and figures from the cells and tells headings, sub-totals and the grand total apart by row kind.
 * One column layout serves the headings, the totals and the print, so a column is changed in one
 * place.
 */
#include "ledgers/core/DetailedOutstanding.h"

#include "common/core/ColumnPrint.h"
#include "common/core/LongWork.h"
#include "common/core/NamedColumns.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/GroupedSheet.h"
#include "common/core/NumberFormat.h"
#include "common/core/PrnText.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "ledgers/core/OutstandingSheets.h"

namespace circ {

namespace {
namespace C = DetailedCol;
const QString kDet = QStringLiteral("det");

// The sheet's columns: two heading rows (the copies' lower one the period's end), widths,
// formats, totals and how each prints.
ReportLayout detailedLayout(const QDate& to = {}) {
  // A null date formats to an empty string. The writer and the printer ask for the layout without
  // a date, and only the heading set-up passes the period's end, which then shows as 31-01-25
  // under "Copy".
  const QString day = to.toString(QStringLiteral("dd-MM-yy"));
  constexpr PrintAs W = PrintAs::Whole, T = PrintAs::TwoDecimals;
  return ReportLayout(ReportLayout::Form::TwoRowHeads,
                      namedColumns({
                          {C::Code, {.caption = "Code", .width = 1750, .printWidth = 8}},
                          {C::Name, {.caption = "Agent Name", .width = 8000, .printWidth = 22}},
                          {C::Copies, {"Copy", 2000, true, day, "0", true, 8, "R", W}},
                          {C::Opening, {"Op. ", 2500, true, "Bal.", "0.00", true, 12, "R", T}},
                          {C::PreviousBill, {"Prev", 2500, true, "Bill", "0.00", true, 8, "R", T}},
                          {C::Receipt, {"Recpt", 2500, true, {}, "0.00", true, 8, "R", T}},
                          {C::ReturnCopies, {"Ret.", 2500, true, "Copy", "0", true, 6, "R", W}},
                          {C::ReturnAmount, {"Ret.", 2500, true, "Amt.", "0.00", true, 10, "R", T}},
                          // The last sub-total prints its sale copies as an amount.
                          {C::SaleCopies, {"Sale", 2500, true, "Copy", "0", true, 10, "R", W}},
                          {C::Sale, {"Amount", 2500, true, {}, "0.00", true, 10, "R", T}},
                          {C::Debit, {"Debit", 2500, true, "Adj", "0.00", true}},
                          {C::Credit, {"Credit", 2500, true, "Adj", "0.00", true}},
                          {C::TotalOutstanding, {"Total", 2500, true, "O/S", "0.00", true, 10, "R", T}},
                          {C::Closing, {"Cl.", 2500, true, "Bal.", "0.00", true, 10, "R", T}},
                          {C::SecurityBalance, {"Sec.", 2500, true, "Bal.", "0.00", true, 10, "R", T}},
                          {C::Marker, {{}, 0, true, {}, "0.00"}},
                          {C::Short, {"SHORT.", 2500, true, "", "0.00", true}},
                          {C::Security, {"Sec.", 2500, true, "", "0.00"}},
                          {C::SecurityContribution, {"Sec Contr.", 2500, true, "", "0.00", true}},
                      }),
                      kDetailedMarkerColumn);
}
}  // namespace

// The first column picked is the code that readDetailedOutstanding() compares when the request is
// narrowed. For promoters it is the promoter's own code, for areas the code of an area group. Any
// category other than Promoter gets the area list, which binds no parameters.
LookupRequest detailedGroupLookup(DetailedCategory category, const QString& schema, const QString& unit,
                                  const QString& product) {
  LookupRequest r;
  if (category == DetailedCategory::Promoter) {
    r.sql = "SELECT promoter_code, promoter_name FROM " + qualified(schema, "fieldpromoter") +
            " WHERE unit_code = ? AND promoter_name <> '' AND promoter_product_code = ? ORDER BY promoter_name";
    r.params = {unit, product};
    r.title = QStringLiteral("Field Promoter");
    r.columns = {{0, QStringLiteral("Promoter Code")}, {4000, QStringLiteral("Promoter Name")}};
  } else {
    r.sql = "SELECT master_code, master_area FROM " + qualified(schema, "circ_area_master") + " ORDER BY master_code";
    r.title = QStringLiteral("Area Group");
    r.columns = {{0, QStringLiteral("Code")}, {4000, QStringLiteral("Group Name")}};
  }
  r.formWidth = 4000;
  return r;
}

// Returns one row per outstanding record whose period lies wholly between the two dates. Nothing
// is summed here, so an agent with two such periods in the range comes out twice. The SQL and its
// parameter list grow side by side, and each added condition must append its value at the same
// moment.
std::vector<DetailedRow> readDetailedOutstanding(Db& db, const DetailedOutstandingRequest& r) {
  const QString& s = r.schema;
  QString groupColumns, groupJoin, order = "d.agent_code";
  // Values stand in the order of the question marks: product and unit for the agent details, unit
  // for the agent master, then the group join's unit, then the WHERE values. The join's value is
  // kept apart until its place is reached.
  QVariantList p{r.product, r.unit, r.unit};
  QVariantList joinParams;
  if (r.category == DetailedCategory::Promoter) {
    groupColumns = ", d.agent_promoter_code, f.promoter_name";
    // An inner join, so agents whose promoter code has no row in the unit are left out of this
    // report.
    groupJoin = " JOIN " + qualified(s, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = ?";
    joinParams << r.unit;
    // The code follows the priority so that two promoters of equal priority do not mix their
    // agents. The writer needs each group's rows side by side.
    order = "f.promoter_priority, d.agent_promoter_code, d.agent_code";
  } else if (r.category == DetailedCategory::Area) {
    groupColumns = ", d.agent_area_code, ar.area_name";
    // The area of the agent's own product: an area code kept for several products lists its
    // agents once.
    groupJoin = " JOIN " + qualified(s, "circ_area") +
                " ar ON ar.area_code = d.agent_area_code AND ar.area_master_unit = ? AND ar.area_product_code = d.agent_product_code";
    joinParams << r.unit;
    order = "d.agent_area_code, d.agent_code";
  } else {
    // Two empty columns keep the field positions the same for all categories, so GroupCode and
    // GroupName can be read without a check.
    groupColumns = ", '', ''";
  }
  QString sql = "SELECT o.os_agent_code, m.agent_name, m.agent_location, o.os_lastday_copy, o.os_op_bal, o.os_prev_bill,"
                " o.os_receipt, o.os_ret_copy, o.os_ret_amt, o.os_sale_copy, o.os_sale_amt, o.os_debit, o.os_credit,"
                " o.os_closing_bal, o.os_sec_bal, o.os_sec, o.os_sec_contr" + groupColumns + " FROM " +
                qualified(s, "circ_outstanding") + " o JOIN " + qualified(s, "circ_agdetails") +
                " d ON d.agent_code = o.os_agent_code AND d.agent_product_code = ? AND d.unit_code = ? JOIN " +
                qualified(s, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?" + groupJoin +
                " WHERE o.unit_code = ? AND o.os_from_date >= ? AND o.os_to_date <= ? AND o.product_code = ?";
  p << joinParams << r.unit << r.from << r.to << r.product;
  if (r.narrowed && r.category == DetailedCategory::Promoter) {
    sql += " AND d.agent_promoter_code = ?";
    p << r.groupCode.trimmed();
  } else if (r.narrowed && r.category == DetailedCategory::Area) {
    // Narrowing compares the area's group, while the rows are grouped by the area itself. One
    // chosen group can therefore give several headings, one for each of its areas.
    sql += " AND ar.area_master_area = ?";
    p << r.groupCode.trimmed();
  }
  // Both ticked or neither ticked means no filter. Active alone asks for agent_disabled = 0,
  // inactive alone for 1.
  const bool oneStatus = r.active != r.inactive;
  if (oneStatus) {
    sql += " AND d.agent_disabled = ?";
    p << (r.active ? 0 : 1);
  }
  // Works like the status above: the filter applies only when exactly one of the two is ticked.
  if (r.stall != r.agent) {
    sql += " AND m.agent_stall = ?";
    p << (r.stall ? 1 : 0);
  }
  // Agents entered with the use flag stay hidden from users without the flag.
  if (!r.seesFlagged) sql += " AND d.agent_use_flag = 0";
  sql += " ORDER BY " + order;
  std::vector<DetailedRow> out;
  BulkReader q(db, sql, p);
  // The select list's fields, in its order.
  enum Field {
    AgentCode, AgentName, Location, Copies, Opening, PreviousBill, Receipt, ReturnCopies, ReturnAmount, SaleCopies,
    Sale, Debit, Credit, Closing, SecurityBalance, Security, SecurityContribution, GroupCode, GroupName
  };
  while (q.next()) {
    DetailedRow d;
    d.agentCode = q.text(AgentCode);
    d.name = q.text(AgentName) + "," + q.text(Location);
    d.copies = q.integer(Copies);
    d.opening = Money::fromVariant(q.value(Opening));
    d.previousBill = Money::fromVariant(q.value(PreviousBill));
    d.receipt = Money::fromVariant(q.value(Receipt));
    d.returnCopies = q.integer(ReturnCopies);
    d.returnAmount = Money::fromVariant(q.value(ReturnAmount));
    d.saleCopies = q.integer(SaleCopies);
    d.sale = Money::fromVariant(q.value(Sale));
    d.debit = Money::fromVariant(q.value(Debit));
    d.credit = Money::fromVariant(q.value(Credit));
    d.closing = Money::fromVariant(q.value(Closing));
    d.securityBalance = Money::fromVariant(q.value(SecurityBalance));
    d.security = Money::fromVariant(q.value(Security));
    d.securityContribution = Money::fromVariant(q.value(SecurityContribution));
    d.groupCode = q.text(GroupCode);
    d.groupName = q.text(GroupName);
    out.push_back(std::move(d));
  }
  return out;
}

QString detailedTitle(DetailedCategory category, const QString& code, const QString& name) {
  if (code.isEmpty()) return QStringLiteral("Promoter Wise Outstanding Report ");
  return (category == DetailedCategory::Promoter ? QStringLiteral("Promoter Wise Outstanding Report ")
                                                 : QStringLiteral("Area Wise Outstanding Report ")) +
         "[" + name.trimmed() + "]";
}

// The title rows come out as product, unit and report title, in that order. The end date is part
// of the Copies heading, so a changed period needs this call again even when the rows stay.
void setDetailedSheet(ReportSheet& sheet, const QString& productName, const QString& unitName, const QString& title,
                      const QDate& to, bool keepRows) {
  const ReportLayout layout = detailedLayout(to);
  const QStringList titles{"ZQ - " + productName, unitName, title};
  if (keepRows) layout.relay(sheet, titles);
  else layout.apply(sheet, titles);
}

// Replaces everything from the first data row down and returns the row of the last formula line.
// The rows must arrive sorted by group, as readDetailedOutstanding() returns them.
int writeDetailedOutstanding(ReportSheet& sheet, const std::vector<DetailedRow>& rows, bool grouped) {
  const int first = kOutstandingFirstRow;
  sheet.clearFromRow(first);
  GroupedSheetOptions o;
  GroupLevel level;
  // A heading comes with a group's first row: an empty report has none.
  level.heading = grouped && !rows.empty();
  level.headingMarker = QStringLiteral("pname");
  level.totalCaption = QStringLiteral("Sub Total");
  level.totalMarker = QStringLiteral("subtot");
  level.lastTotalMarker = QStringLiteral("endtot");
  level.totalFont = arial8(true, SheetColor::Maroon);
  level.blankRowsBeforeTotal = 1;
  level.blankRowsAfterTotal = 1;
  o.levels = {level};
  const ReportLayout layout = detailedLayout();
  o.takeColumns(layout.columns());
  o.detailMarker = kDet;
  o.blankMarker = kDet;
  o.grandMarker = QString();
  o.grandFont = arial8(true, SheetColor::Maroon);
  GroupedSheet g(o);
  // A report without rows still closes with its zero sub-total.
  if (rows.empty()) g.addEmptyGroup({QString()}, {QString()});
  for (size_t i = 0; i < rows.size(); ++i) {
    const DetailedRow& r = rows[i];
    // Without grouping all rows share one empty key, so the whole report is a single group that
    // has no heading but still closes with a sub-total.
    const QString key = grouped ? r.groupCode : QString();
    GroupedItem& it = g.add({key}, {grouped ? r.groupCode + " - " + r.groupName : QString()});
    it.text(C::Code, r.agentCode).text(C::Name, r.name);
    it.count(C::Copies, r.copies).number(C::Opening, r.opening).number(C::PreviousBill, r.previousBill);
    it.number(C::Receipt, r.receipt).count(C::ReturnCopies, r.returnCopies).number(C::ReturnAmount, r.returnAmount);
    it.count(C::SaleCopies, r.saleCopies).number(C::Sale, r.sale).number(C::Debit, r.debit).number(C::Credit, r.credit);
    it.number(C::TotalOutstanding, r.totalOutstanding()).number(C::Closing, r.closing);
    it.number(C::SecurityBalance, r.securityBalance).number(C::Short, r.shortAmount()).number(C::Security, r.security);
    it.number(C::SecurityContribution, r.securityContribution);
    // An all-zero row gives way to the next of its group (it still counts in the sums); the
    // last of a group has none to give way to and stands in the place of the blank row before
    // the total. The first row of an ungrouped report stays.
    bool zero = r.copies == 0 && r.returnCopies == 0 && r.saleCopies == 0;
    // Short, Security and SecurityContribution are not part of this test; a row with figures in
    // those columns alone can still count as all-zero.
    for (Money m : {r.opening, r.previousBill, r.receipt, r.returnAmount, r.sale, r.debit, r.credit,
                    r.totalOutstanding(), r.closing, r.securityBalance})
      zero = zero && m.isZero();
    // Looks one row ahead; the size check comes first, so the last row never reads past the end.
    const bool lastOfGroup = i + 1 == rows.size() || (grouped && rows[i + 1].groupCode != r.groupCode);
    // In a group of three zero rows, the first two are only summed and the third takes the place
    // of the blank row before the sub-total. In an ungrouped report row 0 is exempt, so it is
    // written even when it is zero.
    if (zero && (grouped || i > 0)) (lastOfGroup ? it.inPlaceOfBlank : it.summedOnly) = true;
  }
  const GroupedResult written = g.write(sheet, layout, first);
  // The final sub-total ten rows below the top of the view.
  for (auto it = written.rows.rbegin(); it != written.rows.rend(); ++it)
    if (it->kind == GroupedRowKind::Total) {
      // A sub-total on row 40 puts row 30 at the top of the view. Up to row 15 the view is left
      // alone.
      if (it->row > 15) sheet.setTopRow(it->row - 10);
      break;
    }
  int row = written.lastRow + 2;  // one empty row after the grand total
  const SheetFont maroon = arial8(true, SheetColor::Maroon);
  for (const QString& line : {QStringLiteral("Formula"),
                              QStringLiteral("Collectable = (Previous Bill - Current Return + Debit Adjustment - Credit "
                                             "Adjustment) "),
                              QStringLiteral("Short = Collectable - Collection")}) {
    sheet.setText(row, C::Code, line);
    sheet.setFont(SheetRange::row(row, 1, C::Count), maroon);
    ++row;
  }
  // The loop has already stepped past the last formula line, hence row - 1. With the grand total
  // on row 50 the lines fill rows 52 to 54, and 54 is marked and returned.
  sheet.setText(row - 1, kDetailedMarkerColumn, QStringLiteral("endtot"));
  return row - 1;
}

namespace {
// The printed fields of a row; a total's caption spans the code and name columns.
QString fields(const ReportSheet& s, const QList<ReportColumn>& columns, int row, bool total, bool lastTotal,
               bool heading) {
  if (heading) return printedCaptions(s, row, columns);
  if (!total) return printedRow(s, row, columns);
  // The caption gets the joint print width of code and name, so the figures after it line up with
  // those of the detail rows.
  QString out = PadText(s.text(row, C::Code), printedWidth(columns, C::Code, C::Name), "L");
  for (int c = C::Name + 1; c <= columns.size(); ++c) {
    // Sheet columns count from 1 and the list from 0, so the layout must hold its columns in sheet
    // order without gaps.
    const ReportColumn& look = columns[c - 1];
    if (look.printWidth <= 0) continue;
    const PrintAs as = lastTotal && c == C::SaleCopies ? PrintAs::TwoDecimals : look.printAs;
    out += PadText(printedCell(s, row, c, as), look.printWidth, look.printAlign);
  }
  return out;
}
}  // namespace

// Builds the print lines without sending them anywhere. A sub-total other than the last closes its
// page with the signature and starts a new one, so each group begins on a fresh page.
QStringList detailedPrintLines(const ReportSheet& sheet) {
  const ReportLayout layout = detailedLayout();
  const QList<ReportColumn>& columns = layout.columns();
  PrnPages pages(sheet);
  constexpr int kPageLines = 71;
  auto header = [&] {
    pages.titles();
    pages.lines << "\\D\\C"_prn + fields(sheet, columns, 4, false, false, true) + "\\d\\c"_prn;
    pages.lines << "\\D\\C"_prn + fields(sheet, columns, 5, false, false, true) + "\\d\\c"_prn;
    pages.dashes();
    // Set outright rather than added to, which also starts the count afresh for each page.
    pages.count = 7;
  };
  auto footer = [&] {
    pages.signature(kPageLines);
  };
  // The report's last sub-total ends the printout's body without a page of its own after it.
  int lastTotal = 0;
  for (int r = kOutstandingFirstRow; r <= sheet.rowCount(); ++r)
    if (sheet.rowKind(r) == RowKind::SubTotal) lastTotal = r;
  header();
  for (int r = kOutstandingFirstRow; r <= sheet.rowCount(); ++r) {
    // Checked only before a row is printed. A sub-total that starts at 61 lines adds three and
    // reaches 64, still inside the 71 lines the footer is given.
    if (pages.count >= 62) {
      footer();
      header();
    }
    const std::optional<RowKind> kind = sheet.rowKind(r);
    // The grand total ends the body, so neither it nor the formula lines below it are printed. A
    // row without a kind ends it as well, so rows between groups must carry one.
    if (!kind || *kind == RowKind::GrandTotal) break;
    if (*kind == RowKind::SubTotal) {
      pages.dashes();
      pages.lines << "\\C"_prn + fields(sheet, columns, r, true, r == lastTotal, false) + "\\c"_prn;
      pages.dashes();
      // Counts the two dashed lines and the total between them.
      pages.count += 3;
      if (r != lastTotal) {
        footer();
        header();
      }
    } else if (*kind == RowKind::GroupHeading) {
      pages.lines << "\\E"_prn + PadText(sheet.text(r, C::Code), 35, "L") + "\\e"_prn;
      ++pages.count;
    } else {
      pages.lines << "\\C"_prn + fields(sheet, columns, r, false, false, false) + "\\c"_prn;
      ++pages.count;
    }
  }
  footer();
  return pages.lines;
}

bool printDetailedOutstanding(const ReportSheet& sheet) {
  PrnPages pages(sheet);
  // The lines come from a separate PrnPages inside detailedPrintLines(); this one only takes them
  // over and prints them.
  pages.lines = madeAsLongWork([&] { return detailedPrintLines(sheet); });
  return pages.print(QStringLiteral("os"));
}

}  // namespace circ
