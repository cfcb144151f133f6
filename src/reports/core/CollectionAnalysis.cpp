/*
 * Builds the collection analysis chart, one row of money figures per agent in groups with totals,
 * in a live and an older form that differ in columns, arithmetic and filters. read() fetches
 * balances, journals and receipts into tables by agent code, then runs through the ordered agent
 * list, lets collectionFigures() work out each agent's row and gathers the rows in groups_.
 * write() turns groups_ into sheet rows below the header that setSheet() lays, so read() has to
 * run before it. A figure that is missing from a row's map leaves its cell empty, which is not the
 * same as a stored zero. The free functions at the end give the date up to which receipts count,
 * and the titles.
 */
#include "reports/core/CollectionAnalysis.h"

#include <QLocale>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"

namespace circ {

namespace {

namespace C = CollectionCol;

// Rounds to whole units in the default mode of Money::rounded.
Money whole(Money m) { return m.rounded(0); }
Money atLeastZero(Money m) { return m < Money() ? Money() : m; }

// The C locale keeps the month names in English whatever the user's settings are.
QString dayText(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

const Rgb kDarkRed = 0x800000;
const Rgb kRed = 0xC00000;

}  // namespace

// Rows 4 and 5, the widths and the figures of columns 1 to 25 (the live form uses the first 22,
// with its own captions in 5, 21 and 22 and its own widths in 18 to 22), and the fields of "os.prn".
const QList<ReportColumn>& collectionColumns() {
  // Built once and handed out by reference, so a caller that wants other captions or widths
  // changes a copy, as layoutOf() does.
  static const QList<ReportColumn> c = namedColumns({
      {C::Serial, {.caption = "Sl No", .width = 1200, .caption2 = "", .printWidth = 8}},
      {C::Code, {.caption = "Code", .width = 1700, .caption2 = "", .printWidth = 10}},
      {C::Name, {.caption = "Name", .width = 4000, .caption2 = "", .printWidth = 23}},
      {C::Place, {"Place", 5000, false, ""}},
      {C::Opening, {.caption = "Opening", .width = 2000, .number = true, .caption2 = "Balance", .printWidth = 10, .printAlign = "R"}},
      {C::Arrear, {.caption = "Arrear", .width = 2000, .number = true, .caption2 = "", .printWidth = 10, .printAlign = "R"}},
      {C::CurrentBill, {.caption = "Current", .width = 2000, .number = true, .caption2 = "Bill", .printWidth = 10, .printAlign = "R"}},
      {C::JournalDebit, {"Journals", 2000, true, "Debit"}},
      {C::JournalCredit, {"", 2000, true, "Credit"}},
      {C::JournalTotal, {"", 2000, true, "Total"}},
      {C::Dishonoured, {.caption = "Dis.", .width = 2000, .number = true, .caption2 = "Cheque", .printWidth = 8, .printAlign = "R"}},
      {C::ActualCollectable, {"Actual", 2000, true, "Colble"}},
      {C::CurrentCollectable, {"Curr", 2000, true, "Colble"}},
      {C::Cash, {"Receipt", 2000, true, "Cash"}},
      {C::Cheque, {"", 2000, true, "Cheque"}},
      {C::ReceiptTotal, {.caption = "Receipt", .width = 2000, .number = true, .caption2 = "Total", .printWidth = 9, .printAlign = "R"}},
      {C::TotalCollection, {"Total", 0, true, "Colln"}},
      {C::NetBalance, {.caption = "Net", .width = 2500, .number = true, .caption2 = "Bal", .printWidth = 8, .printAlign = "R"}},
      {C::CurrentBalance, {"Cur.", 2500, true, "Bal."}},
      {C::SecurityBalance, {.caption = "Sec.", .width = 2500, .number = true, .caption2 = "Bal.", .printWidth = 10, .printAlign = "R"}},
      {C::AverageCopies, {"Avg", 2000, true, "Copy"}},
      {C::Marker, {"", 0, false, ""}},
      {C::Character, {"", 1500, false, "Char."}},
      {C::Promoter, {"", 4000, false, "Promoter"}},
      {C::Inspector, {"", 4000, false, "Inspector"}},
  });
  return c;
}

namespace {

// Takes the leading columns of the shared list and adapts them to the form. Columns count from 1
// and the list from 0, hence the "- 1" at each index.
ReportLayout layoutOf(CollectionVariant v, bool actualColumn) {
  const bool live = v == CollectionVariant::Live;
  const int n = live ? CollectionAnalysis::kLiveColumns : CollectionAnalysis::kOlderColumns;
  QList<ReportColumn> cols = collectionColumns().first(n);
  if (live) {
    cols[C::LiveLedger - 1].caption = QStringLiteral("Ledger");
    cols[C::NetBalance - 1].width = 2000;
    cols[C::CurrentBalance - 1].width = cols[C::SecurityBalance - 1].width = ReportSheet::kDefaultColumnWidth;
    // Replacing the whole entry, not just the caption, also drops the second caption line and the
    // number style that this position has in the older form.
    cols[C::LivePromoter - 1] = {QStringLiteral("Promoter"), 0, false};
    cols[C::Marker - 1] = {QStringLiteral("Flag"), 0, false};
  } else if (!actualColumn) {
    // Width 0 hides the column but keeps its place, so the column numbers after it stay valid and
    // its figures can still be written.
    cols[C::ActualCollectable - 1].width = 0;
  }
  return ReportLayout(ReportLayout::Form::Standard, cols, CollectionAnalysis::kMarkerColumn);
}

}  // namespace

// Works out one agent's cells, keyed by column number. put() stores a value even when it is zero,
// while putNonZero() leaves the cell out; write() passes on just the entries that are there. The
// two forms share no arithmetic: the live one keeps fractions and returns early, the older one
// rounds its inputs first.
QHash<int, Money> collectionFigures(CollectionVariant v, const AgentFacts& f, int periodDays) {
  QHash<int, Money> c;
  const auto put = [&c](int col, Money m) { c[col] = m; };
  const auto putNonZero = [&c](int col, Money m) {
    if (!m.isZero()) c[col] = m;
  };
  if (v == CollectionVariant::Live) {
    const Money ledger = f.closingBal, bill = f.currBill;
    put(C::LiveLedger, ledger);
    // The arrear is the part of the ledger balance that the current bill does not explain: a
    // ledger of 1000 with a bill of 600 gives 400. With a bill equal to or above the ledger the
    // cell stays empty.
    if (bill < ledger) put(C::Arrear, ledger - bill);
    put(C::CurrentBill, bill);
    const JournalSums others = f.journals.others();
    // The three journal cells appear together or not at all, so a debit and a credit that cancel
    // out still show, with a total of 0.
    if (!others.debit.isZero() || !others.credit.isZero()) {
      put(C::JournalDebit, others.debit);
      put(C::JournalCredit, others.credit);
      put(C::JournalTotal, others.net());
    }
    const Money dis = f.journals.dishonoured.debit;
    putNonZero(C::Dishonoured, dis);
    // Dishonoured cheques are owed again, so they are added to what can be collected. With a
    // ledger of 1000, a bill of 600, net journals of -100 and 200 dishonoured, the actual
    // collectable is 1100 and the current one min(700, 1100) = 700. Receipts of 800 then leave a
    // net balance of 300 and a current balance of 0.
    const Money actual = atLeastZero(ledger + others.net() + dis);
    const Money current = std::min(bill + others.net() + dis, actual);
    put(C::ActualCollectable, actual);
    put(C::CurrentCollectable, current);
    const Money received = f.cash + f.other;
    putNonZero(C::Cash, f.cash);
    putNonZero(C::Cheque, f.other);
    // Tests the two parts and not their sum, so amounts that cancel out still show a total of 0.
    if (!f.cash.isZero() || !f.other.isZero()) put(C::ReceiptTotal, received);
    put(C::NetBalance, atLeastZero(actual - received));
    put(C::CurrentBalance, atLeastZero(current - received));
    put(C::SecurityBalance, f.secBal);
    return c;
  }
  // The older form works in whole numbers from the start.
  const Money c5 = whole(f.totalOs), c7 = whole(f.currBill);
  put(C::Opening, c5);
  // The unrounded amounts decide whether there is an arrear, the rounded ones give its value. An
  // opening of 100.6 against a bill of 100.4 therefore shows 101 - 100 = 1.
  put(C::Arrear, f.totalOs - f.currBill > Money() ? c5 - c7 : Money());
  put(C::CurrentBill, c7);
  // Here the journals come from the `all` sums, and the dishonoured amount is shown for
  // information: it enters no other figure of this form.
  const Money debit = whole(f.journals.all.debit), credit = whole(f.journals.all.credit);
  putNonZero(C::JournalDebit, debit);
  putNonZero(C::JournalCredit, credit);
  const Money c10 = debit - credit;
  put(C::JournalTotal, c10);
  putNonZero(C::Dishonoured, whole(f.journals.dishonoured.debit));
  // The smaller of bill and opening balance, or 0 when the opening balance is negative: 500 and
  // 300 give 300, while an opening of -50 gives 0.
  const Money c12 = c5 < Money() ? Money() : (c7 < c5 ? c7 : c5);
  put(C::ActualCollectable, c12);
  // A sum of 0 or less leaves the cell empty.
  if (c12 + c10 > Money()) put(C::CurrentCollectable, c12 + c10);
  const Money cash = whole(f.cash), other = whole(f.other);
  putNonZero(C::Cash, cash);
  putNonZero(C::Cheque, other);
  const Money c16 = cash + other;
  put(C::ReceiptTotal, c16);
  put(C::TotalCollection, atLeastZero(c16 - c10));
  // What remains of the opening balance (x) and of the current bill (y) after journals and
  // receipts. With c5 = 500, c7 = 300, c10 = -50 and c16 = 200, x is 250 and y is 50, shown as net
  // and current balance. When the bill is not below a non-negative opening balance, x serves for
  // both, so that the current balance cannot exceed the net one.
  const Money x = c5 + c10 - c16, y = c7 + c10 - c16;
  if (c7 < c5) {
    put(C::NetBalance, atLeastZero(x));
    put(C::CurrentBalance, atLeastZero(y));
  } else if (c5 >= Money()) {
    put(C::NetBalance, atLeastZero(x));
    put(C::CurrentBalance, atLeastZero(x));
  } else {
    put(C::NetBalance, Money());  // the current balance stays empty
  }
  put(C::SecurityBalance, whole(f.secBal));
  qint64 avg = 0;
  // Rounds to the nearest whole copy in integers, halves upwards: 75 copies over 30 days give (150
  // + 30) / 60 = 3, and 44 copies give 118 / 60 = 1. The test for positive values keeps the
  // division away from zero days and leaves the average at 0.
  if (f.lastdayCopy > 0 && periodDays > 0) avg = (2 * f.lastdayCopy + periodDays) / (2 * qint64(periodDays));
  // Money counts in thousandths here, so an average of 3 copies is passed as 3000.
  put(C::AverageCopies, Money::fromThousandths(avg * 1000));
  return c;
}

// The live form is grouped by promoter whatever category the caller asked for, because its query
// order and its group keys in read() are built on the promoter code. A category code given with it
// is thus matched as a promoter code.
CollectionAnalysis::CollectionAnalysis(Db& db, CollectionAnalysisInput in) : db_(db), in_(std::move(in)) {
  if (in_.variant == CollectionVariant::Live) in_.category = CollectionCategory::Promoter;
}

// Counts the rows that read() kept. Agents dropped by the live thresholds are not in it, and an
// empty group adds 0.
int CollectionAnalysis::agentCount() const {
  int n = 0;
  for (const CollectionGroup& g : groups_) n += int(g.rows.size());
  return n;
}

// Builds the agent list and appends its values to `p` in the order of the question marks, so a new
// condition must add its text and its value at the same point. read() takes the seven selected
// columns by position. The joins are inner ones: an agent without a master or promoter row, or
// without an edition row when grouped by edition, is not listed.
QString CollectionAnalysis::agentsSql(QVariantList& p) const {
  const auto t = [this](const char* table) { return qualified(in_.schema, QString::fromLatin1(table)); };
  const bool live = in_.variant == CollectionVariant::Live;
  QString sql = QStringLiteral(
      "SELECT d.agent_code AS agent_code, m.agent_name AS agent_name, m.agent_location AS agent_location,"
      " m.agent_char AS agent_char, d.agent_promoter_code AS promoter_code, p.promoter_name AS promoter_name, ");
  sql += in_.category == CollectionCategory::Edition ? QStringLiteral("e.edition_name") : QStringLiteral("p.promoter_name");
  sql += QStringLiteral(" AS category_name FROM ");
  if (live) {
    // The agents of the period's outstanding rows of the product.
    sql += t("circ_outstanding") + " s JOIN " + t("circ_agdetails") +
           " d ON d.unit_code = s.unit_code AND d.agent_product_code = s.product_code"
           " AND d.agent_code = s.os_agent_code AND d.agent_use_flag = 0";
  } else {
    sql += t("circ_agdetails") + " d";
  }
  sql += " JOIN " + t("circ_agmaster") + " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno";
  sql += " JOIN " + t("fieldpromoter") +
         " p ON p.unit_code = d.unit_code AND p.promoter_code = d.agent_promoter_code"
         " AND p.promoter_product_code = d.agent_product_code";
  if (in_.category == CollectionCategory::Edition)
    sql += " JOIN " + t("circ_edition") +
           " e ON e.edition_code = d.agent_route AND e.edition_master_edition = d.unit_code"
           " AND e.edition_product_code = d.agent_product_code";
  if (live) {
    sql += " WHERE s.unit_code = ? AND s.os_from_date = ? AND s.os_to_date = ? AND s.product_code = ?";
    p << in_.unit << in_.from << in_.to << in_.product;
  } else {
    sql += " WHERE d.unit_code = ? AND d.agent_product_code = ?";
    p << in_.unit << in_.product;
    // The live form has this condition in its join already; in the older one the caller can let
    // flagged agents in.
    if (!in_.flaggedAgents) sql += " AND d.agent_use_flag = 0";
  }
  if (!in_.categoryCode.isEmpty()) {
    switch (in_.category) {
      case CollectionCategory::Promoter: sql += " AND d.agent_promoter_code = ?"; break;
      case CollectionCategory::Inspector: sql += " AND p.promoter_ins_code = ?"; break;
      case CollectionCategory::Edition: sql += " AND d.agent_route = ?"; break;
      case CollectionCategory::None: break;
    }
    // Category None adds no placeholder above, so it must not add a value either, or the later
    // values would shift.
    if (in_.category != CollectionCategory::None) p << in_.categoryCode;
  }
  // If both switches are set, inactiveOnly wins; with neither, agents of both states are listed.
  if (in_.inactiveOnly) sql += " AND d.agent_disabled = 1";
  else if (in_.activeOnly) sql += " AND d.agent_disabled = 0";
  // The older form compares its thresholds with the stored outstanding row of the period, limits
  // included, and one row has to meet both. As soon as either is set, an agent without such a row
  // drops out. The live form applies its thresholds in read(), to the computed balances.
  if (!live && (in_.net || in_.current)) {
    sql += " AND EXISTS (SELECT 1 FROM " + t("circ_outstanding") +
           " o WHERE o.unit_code = d.unit_code AND o.os_agent_code = d.agent_code"
           " AND o.os_from_date = ? AND o.os_to_date = ?";
    p << in_.from << in_.to;
    if (in_.net) {
      sql += " AND o.os_total_os >= ?";
      p << in_.net->toVariant();
    }
    if (in_.current) {
      sql += " AND o.os_curr_bill >= ?";
      p << in_.current->toVariant();
    }
    sql += ")";
  }
  // The order is needed by read(), which opens a new group when the key changes and spots a
  // repeated agent by the row before it. Without it one group would be split into several.
  if (live) sql += " ORDER BY d.agent_promoter_code, d.agent_code";
  else if (in_.category != CollectionCategory::None) sql += " ORDER BY category_name, d.agent_code";
  else sql += " ORDER BY d.agent_code";
  return sql;
}

AgentSelection CollectionAnalysis::selection() const {
  // The unit's agents of the product, narrowed by the panel's code and state: an index range the
  // measures join cheaply. The chart's own rows (promoter rows, thresholds) come from the agent
  // reading, and the figures of an agent outside them are left out when they are joined by code.
  QVariantList p{in_.unit, in_.product};
  QString sql = "SELECT d.agent_code FROM " + qualified(in_.schema, "circ_agdetails") + " d";
  // The inspector's code stands on the promoter's row, so this one filter needs the join; the
  // other filters use the agent's own columns.
  if (in_.category == CollectionCategory::Inspector && !in_.categoryCode.isEmpty())
    sql += " JOIN " + qualified(in_.schema, "fieldpromoter") +
           " p ON p.unit_code = d.unit_code AND p.promoter_code = d.agent_promoter_code"
           " AND p.promoter_product_code = d.agent_product_code";
  sql += " WHERE d.unit_code = ? AND d.agent_product_code = ?";
  if (!in_.categoryCode.isEmpty()) {
    switch (in_.category) {
      case CollectionCategory::Promoter: sql += " AND d.agent_promoter_code = ?"; break;
      case CollectionCategory::Inspector: sql += " AND p.promoter_ins_code = ?"; break;
      case CollectionCategory::Edition: sql += " AND d.agent_route = ?"; break;
      case CollectionCategory::None: break;
    }
    if (in_.category != CollectionCategory::None) p << in_.categoryCode;
  }
  if (in_.inactiveOnly) sql += " AND d.agent_disabled = 1";
  else if (in_.activeOnly) sql += " AND d.agent_disabled = 0";
  return AgentSelection{{sql, p}};
}

// Loads the figures of all selected agents first and then joins them to the agent list in memory
// by code, instead of querying per agent. Earlier groups are dropped first, so it can run again on
// the same object.
void CollectionAnalysis::read() {
  groups_.clear();
  const bool live = in_.variant == CollectionVariant::Live;

  CollectionsScope scope{in_.schema, {}, in_.unit, {in_.product}, selection()};
  AgentCollections ac(db_, scope);
  // Balances belong to the period itself, journals and receipts to the time after it: for a period
  // ending on 31 March they are read from 1 April up to the till date.
  const QDate after = in_.to.addDays(1);
  // The live chart counts only entries with use flag 0 and live journals; the older one every
  // journal, and receipts of either flag in the second data view.
  const auto balances = ac.periodBalances(in_.from, in_.to, !live);
  JournalOptions jo;
  jo.liveOnly = live;
  jo.countFlaggedRows = !live;
  const auto journals = ac.journalsWithDishonours(after, in_.till, jo);
  CollectionOptions co;
  co.postDatedCheques = false;
  co.countFlaggedRows = !live && in_.flaggedAgents;
  // The first amount of the pair is pay type 0, shown as cash; the second gathers the other pay
  // types, shown as cheque. Amounts are added up because an agent can have several sums.
  QHash<QString, std::pair<Money, Money>> receipts;
  for (const CollectionSum& s : ac.collections(after, in_.till, co)) {
    auto& r = receipts[s.agent];
    (s.payType == 0 ? r.first : r.second) += s.amount;
  }

  // Both end days count: 1 to 31 March is 30 days apart and gives 31.
  const int days = int(in_.from.daysTo(in_.to)) + 1;
  // An unset threshold becomes 0, and the tests below take 0 or less as no filter.
  const Money net = in_.net.value_or(Money()), current = in_.current.value_or(Money());
  QVariantList p;
  BulkReader q(db_, agentsSql(p), p);
  QString lastCode;
  bool first = true;
  while (q.next()) {
    CollectionRow row;
    row.code = q.text(0);
    if (!first && row.code == lastCode) continue;  // one row per agent
    row.name = q.text(1);
    row.place = q.text(2);
    row.character = q.text(3);
    row.promoterCode = q.text(4);
    row.promoterName = q.text(5);
    const QString category = q.text(6);
    QString key, name;
    // The live form groups by promoter code, so two promoters of the same name stay apart. The
    // older form groups by the name itself, so equal names share a group. With category None the
    // key stays empty and all agents fall into one group.
    if (live) {
      key = row.promoterCode;
      name = row.promoterName;
    } else if (in_.category != CollectionCategory::None) {
      key = name = category;
    }
    // Testing `first` before back() matters, as the list is still empty then. The group is opened
    // before the live thresholds are tested, so it can end up without rows.
    if (first || groups_.back().key != key) groups_.push_back({key, name, {}});
    first = false;
    // Remembered before the thresholds are tested, so that a further row of an agent just filtered
    // out is skipped too.
    lastCode = row.code;

    AgentFacts f;
    // An agent without a balance entry stays in the list with the default values of AgentFacts.
    if (const auto b = balances.constFind(row.code); b != balances.constEnd()) {
      f.totalOs = b->totalOs;
      f.closingBal = b->closingBal;
      f.currBill = b->currBill;
      f.secBal = b->secBal;
      f.lastdayCopy = b->lastdayCopy;
    }
    f.journals = journals.value(row.code);
    if (const auto r = receipts.constFind(row.code); r != receipts.constEnd()) {
      f.cash = r->first;
      f.other = r->second;
    }
    row.figures = collectionFigures(in_.variant, f, days);
    if (live) {
      // A balance equal to the threshold is dropped here: with 500 set, 500 goes and 501 stays.
      if (net > Money() && row.figures.value(C::NetBalance) <= net) continue;
      if (current > Money() && row.figures.value(C::CurrentBalance) <= current) continue;
    }
    groups_.back().rows.push_back(std::move(row));
  }
}

// Prepares an empty sheet: titles, both header rows, widths, alignment and frozen panes. It clears
// everything, so it has to come before write(), which leaves the rows above kFirstRow as they are.
void CollectionAnalysis::setSheet(ReportSheet& sheet, CollectionVariant v, const CollectionSheetTitles& t) {
  const ReportLayout layout = layoutOf(v, t.actualColumn);
  const int n = layout.columnCount();
  sheet.clearAll();
  layout.apply(sheet, {QStringLiteral("ZQ - ") + t.productName, t.unitName, t.title});
  sheet.setRowHeight(1, 500);
  for (int c = 1; c <= n; ++c) sheet.setText(5, c, layout.columns()[c - 1].caption2);
  const SheetRange header{4, 1, 5, n};
  sheet.setFont(header, arial8(true));
  sheet.setFill(header, 0xC0C0C0);
  sheet.setCellBorders(header);
  sheet.setAlignment({4, C::Serial, 5, C::Place}, HAlign::Left, VAlign::Centre);
  sheet.setAlignment({4, C::Opening, 5, C::CurrentBill}, HAlign::Right, VAlign::Centre);
  sheet.setAlignment({4, C::JournalDebit, 5, C::ReceiptTotal}, HAlign::CentreAcross, VAlign::Centre);
  sheet.setAlignment({4, C::TotalCollection, 5, C::SecurityBalance}, HAlign::Right, VAlign::Centre);
  sheet.setFrozenRows(5);
  // Keeps serial, code, name and place in view while the figures are scrolled sideways.
  sheet.setFrozenColumns(C::Place);
  sheet.setTopRow(1);
  sheet.setActiveCell(1, 1);
}

// Hands the rows of the last read() to GroupedSheet, which places headings, details and totals,
// and then adds the formats of the form. The returned result gives the row kinds and the last row;
// a live chart without groups reports a last row just above kFirstRow.
GroupedResult CollectionAnalysis::write(ReportSheet& sheet) const {
  const bool live = in_.variant == CollectionVariant::Live;
  const int n = live ? kLiveColumns : kOlderColumns;
  GroupedSheetOptions o;
  GroupLevel level;
  level.headingFont = arial8(true, kDarkRed);
  level.totalFont = arial8(true, kDarkRed);
  level.emptyName.clear();
  level.blankRowsAfterTotal = 1;
  if (live) {
    level.headingMarker = QString();
    level.totalMarker = QStringLiteral("st");
    level.blankRowsBeforeTotal = 1;
    o.detailMarker = QStringLiteral("r");
    o.blankMarker = QString();
    o.grandMarker = QStringLiteral("gt");
    o.grandFont = arial8(true, kDarkRed);
    o.serialAsText = true;
    o.totals.insert(C::LiveLedger, TotalRule::SumPositive);
    // Runs over consecutive column numbers, so a column put in between would be totalled as well.
    for (int c = C::Arrear; c <= C::SecurityBalance; ++c) o.totals.insert(c, TotalRule::Sum);
  } else {
    // No agent, no category heading: only the zero totals.
    level.heading = in_.category != CollectionCategory::None && !groups_.empty();
    level.headingMarker = QStringLiteral("pname");
    level.totalMarker = QStringLiteral("SubTotal");
    // A group's total follows its last agent straight away, but the chart's last total stands
    // after a spacer.
    level.blankRowsBeforeTotal = 0;
    level.blankRowsBeforeLastTotal = 1;
    o.detailMarker = QStringLiteral("x");
    o.blankMarker = QStringLiteral("x");
    o.grandMarker = QStringLiteral("GTot");
    o.grandFont = arial8(true, kRed);
    for (int c = C::Opening; c <= C::AverageCopies; ++c) o.totals.insert(c, TotalRule::Sum);
    // The total collection of a total row is that row's receipts less its journals.
    o.derive = [](TotalBlock& b) {
      // Adding up the agents' own values would give another result, since each is cut off at 0.
      // Receipts of 100 and 200 with journals of 150 and 0 give 0 + 200 = 200 by rows, but 300 -
      // 150 = 150 here.
      GroupedLine& l = b.lines[0];
      l.numbers[C::TotalCollection] = atLeastZero(l.numbers.value(C::ReceiptTotal) - l.numbers.value(C::JournalTotal));
    };
  }
  o.levels = {level};
  o.serialColumn = C::Serial;

  GroupedSheet g(o);
  // An older chart without agents still ends with its zero sub total and grand total.
  if (!live && groups_.empty()) g.addEmptyGroup({QString()}, {QString()});
  for (const CollectionGroup& grp : groups_) {
    // Happens in the live form when the thresholds removed all agents of a promoter; the group is
    // still passed on. In the older form a group gets a row as soon as it is opened.
    if (grp.rows.empty()) {
      g.addEmptyGroup({grp.key}, {grp.name});
      continue;
    }
    for (const CollectionRow& r : grp.rows) {
      GroupedItem& it = g.add({grp.key}, {grp.name});
      it.text(C::Code, r.code).text(C::Name, r.name).text(C::Place, r.place);
      for (auto c = r.figures.begin(); c != r.figures.end(); ++c) it.number(c.key(), c.value());
      if (live) {
        it.text(C::LivePromoter, r.promoterCode);
      } else {
        it.text(C::Character, r.character).text(C::Promoter, r.promoterName).text(C::Inspector, QString());
      }
    }
  }
  const ReportLayout layout = layoutOf(in_.variant, true);
  // Removes the rows of an earlier run, which a shorter chart would otherwise leave standing below
  // its end.
  sheet.clearFromRow(kFirstRow);
  const GroupedResult out = groups_.empty() && live ? GroupedResult{{}, kFirstRow, kFirstRow - 1, {}}
                                                   : g.write(sheet, layout, kFirstRow);
  // With nothing written, the ranges below would end above their first row.
  if (out.lastRow < kFirstRow) return out;
  if (!live) {
    // Whole numbers with thousands separators (a zero shows empty), and the coloured bands of the
    // journal, receipt and current balance columns on every row but the totals, a run at a time.
    sheet.setNumberFormat({kFirstRow, C::Opening, out.lastRow, C::Character}, QStringLiteral("#,##"));
    const auto band = [&sheet](int r1, int r2) {
      // The run is empty where two total rows follow each other or a total is the last row.
      if (r2 < r1) return;
      sheet.setFill({r1, C::JournalDebit, r2, C::JournalTotal}, 0xC0C0FF);
      sheet.setFill({r1, C::Cash, r2, C::TotalCollection}, 0xC0FFFF);
      sheet.setFill({r1, C::CurrentBalance, r2, C::CurrentBalance}, 0x80FF80);
      sheet.setFont({r1, C::NetBalance, r2, C::CurrentBalance}, arial8(true));  // the net and current balances in bold
    };
    // Colours the stretches between total rows. With totals in rows 10, 12 and 13, the bands cover
    // the rows up to 9 and then row 11; the runs after 12 and 13 are empty.
    int runStart = kFirstRow;
    for (const GroupedRow& r : out.rows) {
      if (r.kind != GroupedRowKind::Total && r.kind != GroupedRowKind::GrandTotal) continue;
      band(runStart, r.row - 1);
      runStart = r.row + 1;
    }
    band(runStart, out.lastRow);
    // Scrolls to the end of a long chart: with the last row at 40, row 28 comes to the top.
    if (out.lastRow > 12) sheet.setTopRow(out.lastRow - 12);
    // The sheet ends six empty rows below the grand total.
    sheet.setRowCount(out.lastRow + 6);
  }
  sheet.setOutline({kFirstRow, C::Opening, out.lastRow, n});
  return out;
}

// Products other than "ZAV" get seven days after the period's end. For "ZAV" it is today, but no
// later than the end of the following month: for a period in March, 10 April stays 10 April, while
// 5 June gives 30 April.
QDate collectionTillDate(const QString& product, const QDate& periodEnd, const QDate& today) {
  if (product != QLatin1String("ZAV")) return periodEnd.addDays(7);
  const QDate monthEnd(periodEnd.year(), periodEnd.month(), periodEnd.daysInMonth());
  const QDate b = monthEnd.addMonths(1);
  // The day is set to the month's length again because addMonths keeps the day number: 30 April
  // becomes 30 May, and this moves it to 31 May.
  return today < b ? today : QDate(b.year(), b.month(), b.daysInMonth());
}

// Caps a chosen date at the last day of the month after the period's month; earlier dates pass
// unchanged, even those before the period's end. Counting from the first of the month avoids short
// months: a period ending on 31 January gives 1 February and then that month's last day.
QDate boundedTillDate(const QDate& periodEnd, const QDate& till) {
  const QDate next = QDate(periodEnd.year(), periodEnd.month(), 1).addMonths(1);
  const QDate limit(next.year(), next.month(), next.daysInMonth());
  return till > limit ? limit : till;
}

// Empty parts are left out together with their separators, and the till date appears only along
// with a period.
QString CollectionAnalysis::liveTitle(const QString& category, const QString& period, const QDate& till) {
  QString t = QStringLiteral("Collection Analysis Chart");
  if (!category.isEmpty()) t += " | " + category + "wise";
  if (!period.isEmpty()) t += " | " + period + " | upto " + dayText(till);
  return t;
}

QString CollectionAnalysis::olderTitle(const QString& category, bool categoryChosen, const QString& code,
                                       const QString& categoryName, const QDate& periodEnd, const QDate& till) {
  const QLocale c = QLocale::c();
  // With a category the title names the month of the day after the period, without one the month
  // of its last day: a period ending on 31 March reads April in the first case and March in the
  // second.
  const QString month = categoryChosen ? c.toString(periodEnd.addDays(1), QStringLiteral("MMMM"))
                                       : c.toString(periodEnd, QStringLiteral("MMMM"));
  const QString head = (categoryChosen ? category + "wise " : QString()) + "Outstanding Report of " + month;
  // A chosen code puts the trimmed category name in brackets and uses "upto"; without a code the
  // wording depends on whether a category was chosen.
  if (!code.isEmpty()) return head + " upto " + dayText(till) + " [" + categoryName.trimmed() + "]";
  return head + (categoryChosen ? " as on " : " upto ") + dayText(till);
}

}  // namespace circ
