/*
 * Lists a unit's agents who had a cheque dishonoured in a date range, with their balances,
 * dishonours per month and payments, on a detail sheet, a summary sheet and a printout.
 * buildDishonourReport picks the agents with one query, merges dishonours and collections into
 * them by agent code, and completeDishonourRow derives the balances. The sheets need a fixed order
 * of calls: setDishonourSheets lays them out, writeDishonourReport fills them and returns the last
 * row, and printDishonourReport reads the detail sheet's cells back up to that row. Layout and
 * rows both take their column numbers from DishonourColumns, so both must be given the same dates.
 * The other functions serve the choice of period and category.
 */
#include "reports/core/DishonourReport.h"

#include <QLocale>

#include "accounts/core/AgentCollections.h"
#include "accounts/core/DishonourMonths.h"
#include "common/core/BuildStop.h"
#include "common/core/Calendar.h"
#include "common/core/ColumnPrint.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/GroupedSheet.h"
#include "common/core/NamedColumns.h"
#include "common/core/NumberFormat.h"
#include "common/core/PrnText.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "reports/core/CollectionTarget.h"

namespace circ {

namespace {

// The C locale keeps month names in English whatever locale the user runs, in titles and messages
// alike.
QString c(const QDate& d, const QString& format) { return QLocale::c().toString(d, format); }
QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

namespace C = DishonourCol;
constexpr Rgb kHighlightRed = 0xC00000;
constexpr Rgb kGrandBlue = 0x0000C0;

SheetFont arialBold(Rgb colour) {
  SheetFont f = ReportFonts::header();
  f.colour = colour;
  return f;
}
SheetFont arialRegular() {
  SheetFont f = ReportFonts::header();
  f.bold = false;
  return f;
}

// The category's group key, its name, and the filter column of the older agent rows.
struct CategoryColumns {
  QString key, name;
};
// The key is a column of the alias "d", which both the agent subquery and the main query give to
// circ_agentdetails, so the same text serves as a filter in one and a sort key in the other. For
// None both strings are empty, and callers test the key to leave out the filter or the category
// sort.
CategoryColumns categoryColumns(DishonourCategory c) {
  switch (c) {
    case DishonourCategory::Promoter: return {"d.agent_promoter_code", "p.promoter_name"};
    case DishonourCategory::Inspector: return {"d.agent_inspector_code", "i.ins_name"};
    case DishonourCategory::Edition: return {"d.agent_route", "e.edition_name"};
    case DishonourCategory::None: break;
  }
  return {};
}

// The live dishonours of the range whose agents have their older rows in the unit and product
// group, within the category's code: one row per agent serial and code.
SqlPart dishonouredAgents(const DishonourParams& p) {
  // DISTINCT folds an agent's several dishonours into one row. The result is used twice: embedded
  // as a subquery of the main query and handed to the later readers as their agent selection, so
  // they all work on the same agents.
  SqlPart s;
  s.sql = "SELECT DISTINCT j.je_agent_serialno AS agent_serialno, j.je_agent_code AS agent_code FROM " +
          qualified(p.schema, "circ_journalentry") + " j JOIN " + qualified(p.schema, "circ_agentdetails") +
          " d ON d.agent_serialno = j.je_agent_serialno AND d.unit_code = ? AND d.agent_scheme_code = ? JOIN " +
          qualified(p.schema, "circ_agentmaster") +
          " m ON m.agent_serialno = d.agent_serialno AND m.unit_code = ?"
          " WHERE j.je_journal_code = ? AND j.unit_code = ? AND j.je_date BETWEEN ? AND ? AND j.je_cancel_flag = 0";
  // The values follow the question marks from left to right: the two of the details join, the one
  // of the master join, then journal code, unit and the two dates. A condition added to the text
  // needs its value at the same place here.
  s.params = {p.unit, p.productGroup, p.unit, kDishonourJournal, p.unit, p.from, p.to};
  const CategoryColumns cat = categoryColumns(p.category);
  // The code narrows the agents only when a category is chosen as well. It is added last, so its
  // value goes at the end of the list.
  if (!cat.key.isEmpty() && !p.categoryCode.isEmpty()) {
    s.sql += " AND " + cat.key + " = ?";
    s.params << p.categoryCode;
  }
  return s;
}

}  // namespace

// The match is exact and case-sensitive; other text, the empty one included, means no category.
DishonourCategory dishonourCategoryOf(const QString& text) {
  if (text == QLatin1String("Promoter")) return DishonourCategory::Promoter;
  if (text == QLatin1String("Inspector")) return DishonourCategory::Inspector;
  if (text == QLatin1String("Edition")) return DishonourCategory::Edition;
  return DishonourCategory::None;
}

DishonourColumns DishonourColumns::of(const QDate& from, const QDate& to) {
  // The month columns sit in the middle of the sheet, so the columns after them move with the
  // length of the period.
  DishonourColumns c;
  c.months = MonthAxis(from, to);
  c.boundaries = MonthAxis::monthsBetween(from, to);
  return c;
}

// Works from the ledger balance, the current collectable and the three payment cells, where an
// empty cell counts as 0. Example: ledger 900, collectable 1000, cash 300, cheque 200, post-dated
// 100. Paid is 500, so the net balance is 400 and the current balance 500, cut to 400; the
// percentage is 400 of 1000 = 40; then both balances drop by 100 to 300. The balances are set
// afresh from the inputs, so a second call gives the same row.
void completeDishonourRow(DishonourAgent& a) {
  const Money paid = a.cash.value_or(Money()) + a.cheque.value_or(Money());
  a.netBal = a.ledgerBal - paid;
  a.currBal = a.curColl - paid;
  // The current balance may not exceed what the agent owes in all; the cut has to come before the
  // percentage, which is taken from the lowered figure.
  if (a.currBal > a.netBal) a.currBal = a.netBal;
  // The share still unpaid is taken before the post-dated cheques lower the balances.
  a.percent = a.currBal > Money() && a.curColl > Money() ? a.currBal.mulDiv(100000, a.curColl.thousandths()) : Money();
  const Money pdc = a.pdc.value_or(Money());
  a.netBal -= pdc;
  a.currBal -= pdc;
}

DishonourReport buildDishonourReport(Db& db, const DishonourParams& p, const std::atomic_bool* stop) {
  DishonourReport r;
  r.params = p;
  r.cols = DishonourColumns::of(p.from, p.to);
  // Copies and outstanding come from the month before the To date's month, whatever the From date.
  // A To date of 15 May gives 1 April.
  const QDate monthBefore = firstOfMonth(p.to).addMonths(-1);
  // The working days of the month whose copies "Avg Copy" divides: the month before the To month,
  // less its days with a row "no paper" of the product (the evening paper's Sundays not added).
  const HolidayCalendar holidays =
      HolidayCalendar::load(db, monthBefore, monthBefore.addMonths(1).addDays(-1), p.holidayUnit, p.product, p.schema);
  // With 30 days in April and two "no paper" rows this gives 28.
  r.workingDays = monthBefore.daysInMonth() - int(holidays.printHolidayRows().size());

  const SqlPart agents = dishonouredAgents(p);
  const CategoryColumns cat = categoryColumns(p.category);
  // Puts the year's schema in front of a table name.
  const auto table = [&](const char* t) { return qualified(p.schema, QString::fromLatin1(t)); };
  QVariantList params;
  // One row per agent: his older rows, the names of his groups and last month's outstanding.
  QString sql =
      "SELECT a.agent_code, a.agent_serialno, m.agent_name, d.agent_promoter_code, d.agent_inspector_code, d.agent_route,"
      " COALESCE(p.promoter_name, ''), COALESCE(i.ins_name, ''), COALESCE(e.edition_name, ''),"
      " o.os_ledger_bal, o.os_sec_bal, o.os_bill_amt, o.os_copy"
      " FROM (" + agents.sql + ") a JOIN " + table("circ_agentdetails") +
      " d ON d.agent_serialno = a.agent_serialno AND d.unit_code = ? AND d.agent_scheme_code = ? JOIN " +
      table("circ_agentmaster") + " m ON m.agent_serialno = d.agent_serialno AND m.unit_code = ?"
      " LEFT JOIN " + table("fieldpromoter") + " p ON p.promoter_code = d.agent_promoter_code AND p.unit_code = ?"
      " LEFT JOIN " + table("fieldinspector") + " i ON i.ins_code = d.agent_inspector_code AND i.unit_code = ?"
      " LEFT JOIN " + table("circ_edition") +
      " e ON e.edition_code = d.agent_route AND e.edition_master_edition = ? AND e.edition_product_code = ?"
      " LEFT JOIN " + table("circ_dlyoutstanding") +
      " o ON o.os_agent_code = a.agent_code AND o.unit_code = ? AND o.os_from_date = ?";
  // One value for each question mark in the order of the text: first those of the embedded agent
  // query, then the joins from details to outstanding. The edition join takes the unit as its
  // master edition. The outstanding is matched on a period starting on the first of the month
  // before.
  params << agents.params << p.unit << p.productGroup << p.unit << p.unit << p.unit << p.unit << p.product << p.unit
         << monthBefore;
  // Sorting by category first brings the agents of one category together. The agent code must stay
  // the last sort key, because the check for repeated codes below looks only at the row before.
  sql += cat.key.isEmpty() ? QStringLiteral(" ORDER BY a.agent_code") : " ORDER BY " + cat.key + ", a.agent_code";
  {
    // The inner block destroys the reader before the queries that follow use the same connection.
    BulkReader q(db, sql, params);
    while (q.next()) {
      // An agent code met twice (two serials) keeps its first row, as one row per agent shows.
      if (!r.agents.empty() && r.agents.back().code == q.text(0)) continue;
      DishonourAgent a;
      a.code = q.text(0);
      a.serial = q.text(1);
      a.name = q.text(2);
      a.promoterName = q.text(6);
      a.inspectorName = q.text(7);
      a.editionName = q.text(8);
      // Grouping goes by the code, the name is only shown, so two promoters of the same name stay
      // apart. Without a category every agent gets the unit as its group, which gives the summary
      // sheet a single line for the unit.
      switch (p.category) {
        case DishonourCategory::Promoter: a.groupKey = q.text(3); a.groupName = a.promoterName; break;
        case DishonourCategory::Inspector: a.groupKey = q.text(4); a.groupName = a.inspectorName; break;
        case DishonourCategory::Edition: a.groupKey = q.text(5); a.groupName = a.editionName; break;
        case DishonourCategory::None: a.groupKey = p.unit; a.groupName = p.unitName; break;
      }
      a.ledgerBal = Money::fromVariant(q.value(9));
      a.secBal = Money::fromVariant(q.value(10));
      a.curColl = Money::fromVariant(q.value(11)).rounded(2);
      // Without working days the average stays unset and its cell is not written; the test also
      // prevents a division by zero.
      if (r.workingDays > 0) a.avgCopy = roundedQuotient(q.integer(12), r.workingDays, Rounding::HalfAwayFromZero);
      r.agents.push_back(std::move(a));
    }
  }
  // With no agents the dishonour and collection queries are skipped. The dates, columns and
  // working days are already filled in, and writeDishonourReport handles the empty list.
  if (r.agents.empty()) return r;

  AgentSelection selection;
  selection.rows = agents;
  // Agents are matched by serial in these readers, while their results are looked up by agent code
  // further down.
  selection.match = AgentSelection::Match::Serial;

  // The stop flag is looked at before each of the slower reads, not within the loops of this
  // function.
  stopIfAsked(stop);
  DishonourRequest dis;
  dis.schema = p.schema;
  dis.units = {p.unit};
  dis.from = p.from;
  dis.to = p.to;
  dis.by = {DishonourKey::AgentCode};
  dis.agents = selection;
  const QHash<QString, DishonourRow> months = DishonourMonths(db).onAxis(dis, r.cols.months);

  // The collections of the To date's month and the cheques given from that month on.
  CollectionsScope scope;
  scope.schema = p.schema;
  scope.unit = p.unit;
  scope.products = {p.product};
  scope.agents = selection;
  const AgentCollections collections(db, scope);
  const QDate collectionFrom = firstOfMonth(p.to);
  // Two reads with different date ranges: receipts from the first of the To month up to the To
  // date, post-dated cheques from the same day without an end, since they may fall due far ahead.
  // Each option set switches the other source off, so nothing is counted in both.
  CollectionOptions receiptsOnly;
  receiptsOnly.postDatedCheques = false;
  receiptsOnly.salesOnly = false;
  receiptsOnly.countFlaggedRows = true;
  CollectionOptions chequesOnly;
  chequesOnly.receipts = false;
  chequesOnly.countFlaggedRows = true;
  stopIfAsked(stop);
  std::vector<CollectionSum> sums = collections.collections(collectionFrom, p.to, receiptsOnly);
  stopIfAsked(stop);
  for (CollectionSum& s : collections.collections(collectionFrom, QDate(9999, 12, 31), chequesOnly))
    sums.push_back(std::move(s));
  // The optionals tell "nothing received" from a sum of 0: an unset one leaves its cell on the
  // sheet unwritten.
  struct Paid {
    std::optional<Money> cash, cheque, pdc;
  };
  QHash<QString, Paid> paid;
  for (const CollectionSum& s : sums) {
    std::optional<Money>* cell = nullptr;
    // The source is tested before the pay type, so a post-dated cheque lands in its own column
    // whatever its pay type. A pay type other than 0, 1 and 2 leaves the pointer null and its
    // amount goes to none of the columns. The pointer leads into the hash and is used before the
    // next insertion, which could move the entries.
    if (s.source == CollectionSource::PostDatedCheque) cell = &paid[s.agent].pdc;
    else if (s.payType == 0 || s.payType == 2) cell = &paid[s.agent].cash;  // cash and demand drafts
    else if (s.payType == 1) cell = &paid[s.agent].cheque;
    if (cell) *cell = cell->value_or(Money()) + s.amount;
  }

  for (DishonourAgent& a : r.agents) {
    const auto m = months.constFind(a.code);
    if (m != months.constEnd()) {
      a.months = m->months;
      a.count = m->dates;
    } else {
      // An agent without an entry still gets one empty slot per month column.
      a.months.resize(size_t(r.cols.count()));
    }
    const auto pd = paid.constFind(a.code);
    if (pd != paid.constEnd()) {
      a.cash = pd->cash;
      a.cheque = pd->cheque;
      a.pdc = pd->pdc;
    }
    // Has to follow the assignment of cash, cheque and post-dated sums, from which it computes.
    completeDishonourRow(a);
    // A threshold of 0 or less switches highlighting off; with 3, an agent is marked from a count
    // of 3 on.
    a.highlighted = p.threshold > 0 && a.count >= p.threshold;
  }
  return r;
}

// Gives an invalid date when the unit has no rows, since MAX over none is NULL;
// dishonourDefaultPeriod takes that as "use today".
QDate latestDailyOutstanding(Db& db, const QString& schema, const QString& unit) {
  const QVariant v = db.scalar("SELECT MAX(os_to_date) FROM " + qualified(schema, "circ_dlyoutstanding") + " WHERE unit_code = ?",
                               {unit});
  return v.isNull() ? QDate() : v.toDate();
}

std::pair<QDate, QDate> dishonourDefaultPeriod(const QDate& latest, const QDate& today) {
  // Without generated outstanding the window offers the six months up to today.
  const QDate to = latest.isValid() ? latest.addMonths(1) : today;
  return {firstOfMonth(to.addMonths(-6)), to};
}

QDate latestAllowedTo(const QDate& latest) {
  // The last day of the month after the latest outstanding: 31 March allows up to 30 April. This
  // fits buildDishonourReport, which reads the outstanding of the month before the To date. An
  // invalid date gives an invalid result.
  const QDate next = firstOfMonth(latest).addMonths(1);
  return QDate(next.year(), next.month(), next.daysInMonth());
}

QString outstandingNotGeneratedText(const QDate& from, const QDate& allowedTo) {
  return QStringLiteral("Outstanding of ") + c(from, QStringLiteral("MMMM")) +
         QStringLiteral(" Not yet Generated.  Please Pick a date less than or equal to") +
         c(allowedTo, QStringLiteral("dd-MMM-yyyy"));
}

// Builds the pick list for a category's code, or nothing when there is no category to pick from.
std::optional<LookupRequest> dishonourCategoryLookup(DishonourCategory category, const QString& schema,
                                                     const QString& unit, const QString& product) {
  struct Source {
    const char *table, *code, *name, *unitColumn, *productColumn, *caption, *codeHeader, *nameHeader;
  };
  // Table and column names cannot be bound as parameters, so they come from these fixed literals;
  // the unit and product are bound values. Editions carry the unit in edition_master_edition, as
  // in the report's own join.
  Source s{};
  switch (category) {
    case DishonourCategory::Promoter:
      s = {"fieldpromoter", "promoter_code", "promoter_name", "unit_code", "promoter_product_code", "Field Promoter",
           "Promoter Code", "Promoter Name"};
      break;
    case DishonourCategory::Inspector:
      s = {"fieldinspector", "ins_code", "ins_name", "unit_code", "ins_product_code", "Field Inspector",
           "Inspector Code", "Inspector Name"};
      break;
    case DishonourCategory::Edition:
      s = {"circ_edition", "edition_code", "edition_name", "edition_master_edition", "edition_product_code", "Edition",
           "Edition Code", "Edition Name"};
      break;
    case DishonourCategory::None: return std::nullopt;
  }
  LookupRequest r;
  r.sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? ORDER BY %2")
              .arg(QLatin1String(s.code), QLatin1String(s.name), qualified(schema, QLatin1String(s.table)),
                   QLatin1String(s.unitColumn), QLatin1String(s.productColumn));
  r.params = {unit, product};
  r.displayFields = 2;
  r.title = QLatin1String(s.caption);
  r.formWidth = 4000;
  // The code column has width 0 and the name column takes the form's full 4000, yet the code stays
  // in the result as its first field.
  r.columns = {{0, QLatin1String(s.codeHeader)}, {4000, QLatin1String(s.nameHeader)}};
  return r;
}

// ---- the sheets

namespace {

// The detail sheet's fixed columns and how its printout shows them: the inspector's cell passes
// through "0.00" there (printDishonourReport).
const QList<ReportColumn>& detailLeadColumns() {
  namespace D = DishonourCol;
  // Used by the sheet layout and by the printout, so a caption changed here changes in both.
  static const QList<ReportColumn> c = namedColumns({
      {D::Serial, {.caption = "SNo", .width = 1000, .printWidth = 10}},
      {D::Unit, {.caption = "Unit", .width = 1500, .printWidth = 10}},
      {D::Code, {.caption = "Ag.Code", .width = 2000, .printWidth = 10}},
      {D::Name, {.caption = "Agent Name & Location", .width = 6500, .printWidth = 25}},
      {D::Promoter, {.caption = "Promoter", .width = 4000, .printWidth = 8}},
      {D::Inspector, {.caption = "Inspector", .width = 4000, .printWidth = 12, .printAlign = "R"}},
      {D::Edition, {.caption = "Edition", .width = 4000, .printWidth = 20}},
      {D::LedgerBal, {.caption = "Ledger Bal", .width = 2000, .number = true, .printWidth = 10}},
      {D::SecBal, {.caption = "Sec Bal", .width = 2000, .number = true, .printWidth = 10}},
      {D::AvgCopy, {.caption = "Avg Copy", .width = 2000, .number = true, .printWidth = 12}},
      {D::CurColl, {.caption = "Cur Coll", .width = 2000, .number = true}},
  });
  return c;
}

// Appends the months and the closing figures to the fixed columns. Their order must agree with the
// numbers DishonourColumns gives out, because rows are written by number and not by caption.
ReportLayout detailLayout(const DishonourColumns& cols, const QString& /*unused*/ = {}) {
  QList<ReportColumn> columns = detailLeadColumns();
  for (int k = 0; k < cols.count(); ++k) columns << ReportColumn{cols.months.header(k, "MMM''yy"), 2000, true};
  columns << ReportColumn{"Cnt", 1000, true} << ReportColumn{"Cash", 2000, true} << ReportColumn{"Cheque", 2000, true}
          << ReportColumn{"PDC", 2000, true} << ReportColumn{"Net Bal", 2000, true}
          << ReportColumn{"Curr Bal", 2000, true} << ReportColumn{"%", 3200, true};
  return ReportLayout(ReportLayout::Form::Standard, columns, ReportLayout::kNoMarkerColumn);
}

// Holds the same figures in the same order as the detail sheet, from Ledger Bal to %, but only a
// serial and a name in front. That equal order lets writeDishonourReport move the figures over by
// one constant shift. Without a category the name column is headed "Unit Code".
ReportLayout summaryLayout(const DishonourColumns& cols, const QString& categoryText) {
  QList<ReportColumn> columns{{"Sl No", 1600},
                              {categoryText.isEmpty() ? QStringLiteral("Unit Code") : categoryText, 6500},
                              {"Ledger Bal", 2500, true},
                              {"Sec Bal", 2500, true},
                              {"Avg Copy", 2000, true},
                              {"Cur Coll", ReportSheet::kDefaultColumnWidth, true}};
  for (int k = 0; k < cols.count(); ++k) columns << ReportColumn{cols.months.header(k, "MMM''yy"), 2000, true};
  columns << ReportColumn{"Cnt", 1000, true} << ReportColumn{"Cash", 2000, true} << ReportColumn{"Cheque", 2000, true}
          << ReportColumn{"PDC", 2000, true} << ReportColumn{"Net Bal", 2000, true}
          << ReportColumn{"Cur Bal", 2000, true} << ReportColumn{"%", 1500, true};
  return ReportLayout(ReportLayout::Form::Compact, columns, ReportLayout::kNoMarkerColumn);
}

// The header row's style of both sheets: right-aligned "0.00" from the first figure column.
void styleHeaderRow(ReportSheet& s, int row, int firstFigure, int last) {
  const SheetRange all{row, 1, row, last};
  s.setFont(all, ReportFonts::header());
  s.setCellBorders(all);
  s.setFill(all, SheetColor::LightGrey);
  s.setAlignment({row, 1, row, firstFigure - 1}, HAlign::Left, VAlign::Centre);
  s.setAlignment({row, firstFigure, row, last}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({row, firstFigure, row, last}, QStringLiteral("0.00"));
}

}  // namespace

// Prepares both sheets before any row is written. The dates in the shape must be those of the
// report written afterwards, or the month headings and the figures beneath them part ways.
void setDishonourSheets(ReportSheet& detail, ReportSheet& summary, const DishonourSheetShape& shape) {
  const DishonourColumns cols = DishonourColumns::of(shape.from, shape.to);
  const ReportLayout d = detailLayout(cols);
  // Row 4 holds the headings and the body starts at row 5, the row where the printout starts too.
  detail.clearFromRow(5);
  d.apply(detail, {QStringLiteral("ZQ - ") + shape.productName, shape.unitName,
                   QStringLiteral("Dishonour Cheque Summary Report")});
  styleHeaderRow(detail, 4, C::LedgerBal, cols.last());
  detail.setTopRow(1);
  detail.setActiveCell(1, 1);

  const ReportLayout s = summaryLayout(cols, shape.categoryText);
  summary.clearAll();
  summary.setColumnCount(s.columnCount());
  summary.setShowHeadingsAndGrid(false);
  for (int col = 1; col <= s.columnCount(); ++col) {
    // Sheet columns count from 1, the layout's list from 0.
    summary.setText(1, col, s.columns()[col - 1].caption);
    summary.setColumnWidth(col, s.columns()[col - 1].width);
  }
  styleHeaderRow(summary, 1, 6, s.columnCount());
}

QString dishonourReportTitle(const QDate& from, const QDate& to) {
  if (from == to) return QStringLiteral("Journal Entry Report on ") + c(from, QStringLiteral("dd-MMM-yyyy"));
  return QStringLiteral("Journal Entry Report from ") + c(from, QStringLiteral("dd-MMM-yyyy")) + QStringLiteral(" to ") +
         c(to, QStringLiteral("dd-MMM-yyyy"));
}

// Fills sheets laid out by setDishonourSheets; it clears no rows itself. The returned row is the
// one printDishonourReport needs as its last.
int writeDishonourReport(ReportSheet& detail, ReportSheet& summary, const DishonourReport& r) {
  const DishonourColumns& cols = r.cols;
  const int last = cols.last();
  detail.setText(3, 1, dishonourReportTitle(r.params.from, r.params.to));
  if (r.agents.empty()) {
    // No agents: only the title is written. The result 4 is the heading row, so a printout finds
    // no body row, and 19 is the same 15 spare rows that a filled sheet gets.
    detail.setRowCount(19);
    return 4;
  }
  const bool grouped = r.params.category != DishonourCategory::None;
  GroupedSheetOptions o;
  GroupLevel level;
  // Headings appear only with a category; the level itself stays without one, since the summary
  // draws its lines from it.
  level.heading = grouped;
  level.headingColumn = C::Serial;
  level.headingFont = arialBold(SheetColor::Maroon);
  // The query turns a missing promoter, inspector or edition into an empty name, which is shown
  // under this text instead of its code.
  level.emptyName = QStringLiteral("No Name");
  level.keyWhenNoName = false;
  level.totalCaption = QStringLiteral("Sub Total");
  level.totalFont = arialBold(SheetColor::Navy);
  level.summaryFont = arialRegular();
  o.levels = {level};
  // Sums every figure column up to, but not including, the percentage: adding percentages would
  // mean nothing, so the callback below works it out from the sums.
  for (int col = C::LedgerBal; col < cols.percent(); ++col) o.totals.insert(col, TotalRule::Sum);
  o.captionColumn = C::Unit;
  o.serialColumn = C::Serial;
  o.serialPerGroup = true;
  o.detailFont = arialRegular();
  o.grandFont = arialBold(kGrandBlue);
  o.blankRowsBeforeGrand = 1;
  o.summaryBlankRowsBeforeGrand = 0;
  o.summarySerialColumn = C::SummarySerial;
  o.summarySerialAsText = true;
  o.summaryNameColumn = C::SummaryName;
  o.summaryNumberShift = DishonourColumns::kSummaryShift;
  const int pct = cols.percent(), curr = cols.currBal();
  // Rounding comes before the percentage, so that a whole-figure row agrees with the figures it
  // shows. Example: 1.60 of 2.40 gives 67 on a Sub Total, but on a grand total both become 2 and
  // the result is 100. With no positive collectable it is 0, which avoids dividing by zero.
  // Summary blocks are read by the detail sheet's column numbers as well.
  o.derive = [pct, curr](TotalBlock& b) {
    auto& n = b.lines[0].numbers;
    // The sheets show whole figures on the summary and grand total rows; a Sub Total of the
    // detail sheet keeps its sums as they are. Every "%" is worked out from its own row.
    const bool whole = b.summary || b.level < 0;
    if (whole)
      for (auto it = n.begin(); it != n.end(); ++it) it.value() = it.value().rounded(0);
    const Money coll = n.value(C::CurColl);
    n[pct] = coll > Money() ? percentOf(n.value(curr), coll) : Money();
    // The grand total of the detail sheet shows the number of agents in the serial column.
    if (b.level < 0 && !b.summary) b.lines[0].texts[C::Serial] = QString::number(b.items);
  };
  GroupedSheet g(o);
  // Adds exactly one item per agent in the report's order. The formatting loop below uses the item
  // number as an index into the agents, so skipping one here would highlight the wrong rows.
  for (const DishonourAgent& a : r.agents) {
    GroupedItem& it = g.add({a.groupKey}, {a.groupName});
    it.text(C::Unit, r.params.unit).text(C::Code, a.code).text(C::Name, a.name).text(C::Promoter, a.promoterName);
    it.text(C::Inspector, a.inspectorName).text(C::Edition, a.editionName);
    it.number(C::LedgerBal, a.ledgerBal).number(C::SecBal, a.secBal).number(C::CurColl, a.curColl);
    if (a.avgCopy) it.count(C::AvgCopy, *a.avgCopy);
    // The second bound guards against an agent whose month list is shorter than the columns;
    // months without a dishonour stay blank.
    for (int k = 0; k < cols.count() && k < int(a.months.size()); ++k)
      if (a.months[size_t(k)]) it.number(C::FirstMonth + k, *a.months[size_t(k)]);
    it.count(cols.cnt(), a.count);
    if (a.cash) it.number(cols.cash(), *a.cash);
    if (a.cheque) it.number(cols.cheque(), *a.cheque);
    if (a.pdc) it.number(cols.pdc(), *a.pdc);
    it.number(cols.netBal(), a.netBal).number(curr, a.currBal).number(pct, a.percent);
  }
  const ReportLayout d = detailLayout(cols);
  const GroupedResult body = g.write(detail, d);
  for (const GroupedRow& row : body.rows) {
    const SheetRange all{row.row, 1, row.row, last};
    const SheetRange figures{row.row, C::LedgerBal, row.row, last};
    switch (row.kind) {
      case GroupedRowKind::Detail: {
        const DishonourAgent& a = r.agents[size_t(row.item)];
        if (a.highlighted) detail.setFont(all, arialBold(kHighlightRed));
        detail.setAlignment({row.row, 1, row.row, C::LedgerBal - 1}, HAlign::Left, VAlign::Centre);
        detail.setNumberFormat(figures, QStringLiteral("#,##"));
        // Avg Copy lies within the range formatted just before, so its own format has to be set
        // afterwards.
        detail.setNumberFormat(SheetRange::cell(row.row, C::AvgCopy), QStringLiteral("0"));
        break;
      }
      case GroupedRowKind::Heading:
        detail.setAlignment(all, HAlign::Left, VAlign::Centre);
        break;
      case GroupedRowKind::Total:
      case GroupedRowKind::GrandTotal:
        detail.setCellBorders(all);
        detail.setAlignment({row.row, 1, row.row, C::LedgerBal - 1}, HAlign::Left, VAlign::Centre);
        detail.setNumberFormat(figures, QStringLiteral("#,##"));
        break;
      case GroupedRowKind::Blank: break;
    }
  }

  const ReportLayout s = summaryLayout(cols, QString());
  // Starts at row 2, below the heading row that setDishonourSheets put on row 1.
  const GroupedResult sums = g.writeSummary(summary, s, 2);
  const int summaryLast = cols.summaryLast();
  for (const GroupedRow& row : sums.rows) {
    const SheetRange all{row.row, 1, row.row, summaryLast};
    summary.setNumberFormat({row.row, 3, row.row, summaryLast}, QStringLiteral("#,##"));
    summary.setAlignment({row.row, 3, row.row, summaryLast}, HAlign::Right, VAlign::Centre);
    summary.setAlignment({row.row, 1, row.row, 2}, HAlign::Left, VAlign::Centre);
    if (row.kind == GroupedRowKind::GrandTotal) {
      summary.setFont(all, arialBold(SheetColor::Black));
      summary.setCellBorders(all);
    }
  }

  const int detailRow = body.lastRow;
  // Scrolls a long report to its end so that the totals are in view: a last row of 40 puts row 28
  // at the top.
  if (detailRow > 15) detail.setTopRow(detailRow - 12);
  detail.setRowCount(detailRow + 15);
  return detailRow;
}

PrnOutcome printDishonourReport(const ReportSheet& detail, int lastRow) {
  // The inspector's field passes the cell through "0.00"; a text that reads as no number stays.
  const QList<PrnField> printed = printFields(detailLeadColumns());
  // Joins the printed fields of one sheet row, each padded to its width, with a blank between
  // them. An inspector cell holding "7" prints as "7.00". The sheet is held by reference and must
  // live until printing ends, while the field list is copied.
  const auto fields = [&detail, printed](int row, int lastWider) {
    QStringList out;
    for (const PrnField& p : printed) {
      QString text = detail.text(row, p.column);
      double v = 0;
      if (p.column == DishonourCol::Inspector && parseTypedNumber(text, &v)) text = formatSheetNumber(v, QStringLiteral("0.00"));
      out << PadText(text, p.width + (p.column == printed.last().column ? lastWider : 0), p.align);
    }
    return out.join(' ');
  };
  PrnFrame f;
  f.fileName = QStringLiteral("rpt");
  f.header = standardPageHeader(detail, 4, {}, true);
  // The last caption runs three characters past its field.
  f.header.columnLine = "\\C\\D"_prn + fields(4, 3) + "\\d\\c"_prn;
  // Every row down to the report's last is printed.
  f.kindOf = [lastRow](int row) -> std::optional<RowKind> {
    if (row > lastRow) return std::nullopt;
    return RowKind::Detail;
  };
  f.firstBodyRow = 5;
  f.breakLine = 62;
  f.writeRow = [fields](PrnReport& out, PrnRow& row) {
    out.line("\\C"_prn + fields(row.row, 0) + "\\c"_prn);
  };
  return printSheet(detail, f);
}

}  // namespace circ
