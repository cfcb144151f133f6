/*
 * Works out what each selected agent owes and has paid around a billing period, and lays the
 * result out on a sheet. CollectionTarget::build runs the selection, derives collectable, arrear
 * and security, then builds the short from the previous period, dishonours and receipts before it
 * caps the target; the collection month's receipts and the shortfalls come after that. TargetRules
 * switches single steps of both the build and the writer by variant. TargetColumns numbers the
 * columns from the target dates and is shared by headings, rows and summary, so the sheet must be
 * headed for the same dates as the report written into it.
 */
#include "reports/core/CollectionTarget.h"

#include <QHash>
#include <QLocale>

#include "accounts/core/AgentCollections.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/core/ReportLayout.h"
#include "common/core/SqlPart.h"

namespace circ {

namespace {

Money whole(Money m) { return m.rounded(0); }

// round(n / d) in whole units, halves away from zero, where n is in thousandths.
Money wholeOfRatio(__int128 nThousandths, __int128 d) {
  // A zero divisor gives 0 instead of a division error, which percentOf relies on.
  if (d == 0) return Money();
  if (d < 0) {
    nThousandths = -nThousandths;
    d = -d;
  }
  // The divisor is scaled by 1000 to match the thousandths, and half of it is added to the
  // magnitude before the division truncates. With n = 2500 and d = 1 this is (2500 + 500) / 1000 =
  // 3; the sign is put back afterwards, so -2500 gives -3. The 128-bit type leaves room for
  // products of two amounts in thousandths.
  const __int128 unit = d * 1000;
  const __int128 a = nThousandths < 0 ? -nThousandths : nThousandths;
  const __int128 q = (a + unit / 2) / unit;
  return Money::fromThousandths(qint64(nThousandths < 0 ? -q : q) * 1000);
}

// The codes X0001 to X0015, used when the setting names no list.
const QStringList& defaultExcluded() {
  static const QStringList list = [] {
    QStringList l;
    for (int i = 1; i <= 15; ++i) l << QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'));
    return l;
  }();
  return list;
}

// The backslash has to be doubled first; done last, it would also double the ones just put before
// % and _. The text A_1 becomes A\_1 and matches only a real underscore.
QString likeEscaped(QString s) {
  s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  s.replace(QLatin1Char('%'), QStringLiteral("\\%"));
  s.replace(QLatin1Char('_'), QStringLiteral("\\_"));
  return s;
}

// The C locale keeps the month names English on any system, as in "Mar - 24".
QString monthLabel(const QDate& d) {
  const QLocale c = QLocale::c();
  return c.toString(d, QStringLiteral("MMM")) + QStringLiteral(" - ") + c.toString(d, QStringLiteral("yy"));
}

}  // namespace

// Live is the struct's defaults as they stand, and the other variants set only what differs. A
// changed default therefore changes Live and also every variant that does not set that rule
// itself.
TargetRules TargetRules::of(TargetVariant v) {
  TargetRules r;
  switch (v) {
    case TargetVariant::Live: break;
    case TargetVariant::II:
      r.collectable = Collectable::BillLessOtherCredit;
      r.carried = Carried::TwoCases;
      r.cardAsCash = false;
      r.singlePercent = SinglePercent::TargetPositive;
      r.saleTypeSets = false;
      r.stallFlag = false;
      r.groupOfUnit = false;
      r.fourCategories = false;
      break;
    case TargetVariant::Backup:
      r.collectable = Collectable::NetUncut;
      r.carried = Carried::TotalInCase4;
      r.cardAsCash = false;
      r.singlePercent = SinglePercent::TargetNonZero;
      r.saleTypeSets = false;
      r.stallFlag = false;
      r.groupOfUnit = false;
      r.fourCategories = false;
      break;
    case TargetVariant::Short:
      r.markEveryPositiveNet = true;
      r.collectionMonth = false;
      r.sheetTotals = false;
      break;
  }
  return r;
}

// The rate is a number or a fraction. "1454/6" is kept as numerator 1454 and divisor 6, so nothing
// is rounded before the security short is worked out. A text that does not parse, or a divisor of
// 0 or less, leaves the rate already held; a plain number gets the divisor 1.
void TargetParams::loadSettings() {
  excludedAgents = Config::listValue(QStringLiteral("target/excluded_agents"), defaultExcluded());
  const QString rate = Config::value(QStringLiteral("target/security_per_copy"), QStringLiteral("1454/6")).trimmed();
  const int slash = rate.indexOf(QLatin1Char('/'));
  bool ok = false;
  const Money num = Money::parse(slash < 0 ? rate : rate.left(slash).trimmed(), &ok);
  qint64 den = 1;
  bool denOk = true;
  if (slash >= 0) den = rate.mid(slash + 1).trimmed().toLongLong(&denOk);
  if (ok && denOk && den > 0) {
    securityPerCopyNum = num;
    securityPerCopyDen = den;
  }
}

// Bill cycle 0 takes the seven days before `from`, so the 8th gives the 1st to the 7th. Any other
// cycle takes the whole calendar month that holds the day before `from`.
std::pair<QDate, QDate> previousBillPeriod(const QDate& from, int billCycle) {
  const QDate d0 = from.addDays(-1);
  if (billCycle == 0) return {from.addDays(-7), d0};
  const QDate first(d0.year(), d0.month(), 1);
  return {first, first.addDays(first.daysInMonth() - 1)};
}

// Counts changes of month and ignores the days: 31 January to 1 February is 1, November to the
// following February is 12 + 2 - 11 = 3. Negative when `b` lies in an earlier month.
int monthBoundaries(const QDate& a, const QDate& b) { return (b.year() - a.year()) * 12 + b.month() - a.month(); }

// The factor 100 makes the percentage, the 1000 brings the numerator to the scale wholeOfRatio
// expects. 45 of 60 gives 75; a denominator of 0 gives 0.
Money percentOf(Money num, Money den) {
  return wholeOfRatio(__int128(num.thousandths()) * 100 * 1000, den.thousandths());
}

// From April to June there are two month columns, for April and May, and the column of their sum
// follows at kFirstMonthShort + 2. The list below is the order on the sheet: each member takes the
// next number, so an entry put in shifts all those after it.
TargetColumns::TargetColumns(const QDate& from, const QDate& to) {
  months = std::max(0, monthBoundaries(from, to));
  int c = kFirstMonthShort + months;
  for (int TargetColumns::*column : {&TargetColumns::nmShort, &TargetColumns::clBal, &TargetColumns::arrear,
                                     &TargetColumns::shortAmt, &TargetColumns::bill, &TargetColumns::collectable,
                                     &TargetColumns::target, &TargetColumns::disChq, &TargetColumns::cash,
                                     &TargetColumns::chq, &TargetColumns::pdChq, &TargetColumns::collNet,
                                     &TargetColumns::percent, &TargetColumns::spacer1, &TargetColumns::currShort,
                                     &TargetColumns::targetShort, &TargetColumns::arrearShort,
                                     &TargetColumns::secShort, &TargetColumns::spacer2, &TargetColumns::security,
                                     &TargetColumns::charCol, &TargetColumns::copy})
    this->*column = c++;
}

namespace {

using C = TargetColumns;

// The agent's columns, laid before the target dates are checked.
const QList<NamedColumn>& agentColumns() {
  static const QList<NamedColumn> c = {
      {C::Serial, {.caption = "Sl No", .width = 1100}},
      {C::Code, {.caption = "Code", .width = 1600}},
      {C::NameLocation, {.caption = "Agent Name  ", .width = 7000, .caption2 = "Location"}},
      {C::RowMark, {.width = 0}},
  };
  return c;
}

// The report's columns in sheet order, headed for the target dates ending `to`: the agent's, the
// short of each month between the dates, then the figures; the category's name last, out of
// sight. Columns not yet worked out from the dates are the agent's alone.
QList<ReportColumn> targetColumns(const TargetColumns& k, const QDate& to) {
  // Copies the agent's columns, as the shared static list must not grow.
  QList<NamedColumn> cols = agentColumns();
  if (k.nmShort == 0) return namedColumns(cols);
  // From the first month's short on every column is a figure, summed unless a spacer.
  const auto figure = [](const QString& top, const QString& sub, int width = 2000, bool summed = true) {
    return ReportColumn{.caption = top, .width = width, .number = true, .caption2 = sub, .summed = summed};
  };
  const QString shortText = QStringLiteral("Short");
  // Starts as many months back as there are month columns; `to` in June with two months heads
  // April and May. addMonths may shorten the day at a month's end, but never skips a month, and
  // the label uses only month and year.
  QDate month = to.addMonths(-k.months);
  for (int col = C::kFirstMonthShort; col < k.nmShort; ++col, month = month.addMonths(1))
    cols << NamedColumn{col, figure(monthLabel(month), shortText)};
  // The top row names the billing month, the collection month or the months between.
  const QString billing = monthLabel(to), collection = monthLabel(to.addMonths(1));
  cols << NamedColumn{k.nmShort, figure(QString::number(k.months) + " M", shortText)}
       << NamedColumn{k.clBal, figure(billing, "Cl. Bal")} << NamedColumn{k.arrear, figure(billing, "Arrear")}
       << NamedColumn{k.shortAmt, figure(billing, shortText)} << NamedColumn{k.bill, figure(billing, "Bill")}
       << NamedColumn{k.collectable, figure(collection, "Collectable", 2500)}
       << NamedColumn{k.target, figure(collection, "Target")} << NamedColumn{k.disChq, figure(collection, "Dis Chq")}
       << NamedColumn{k.cash, figure(collection, "Cash")} << NamedColumn{k.chq, figure(collection, "Chq")}
       << NamedColumn{k.pdChq, figure(collection, "Pd Chq.")} << NamedColumn{k.collNet, figure(collection, "Coll.Net")}
       << NamedColumn{k.percent, figure("%", {})} << NamedColumn{k.spacer1, figure({}, {}, 140, false)}
       << NamedColumn{k.currShort, figure("Curr.", shortText)} << NamedColumn{k.targetShort, figure("Target", shortText)}
       << NamedColumn{k.arrearShort, figure("Arrear", shortText)} << NamedColumn{k.secShort, figure("Sec.", shortText)}
       << NamedColumn{k.spacer2, figure({}, {}, 140, false)} << NamedColumn{k.security, figure(billing, "Security")}
       << NamedColumn{k.charCol, figure("Char", {})}
       << NamedColumn{k.copy, figure(QLocale::c().toString(to, "dd-MM-yy"), "Copy")}
       << NamedColumn{k.categoryName(), figure({}, {}, 0, false)};
  return namedColumns(cols);
}

}  // namespace

// The date only feeds the captions, which are not looked at here, so an invalid one will do. The
// numbers returned are 1-based sheet columns, and they include the % and the character column,
// since both are declared as summed.
std::vector<int> TargetColumns::summed() const {
  std::vector<int> out;
  const QList<ReportColumn> cols = targetColumns(*this, QDate());
  for (int c = 1; c <= cols.size(); ++c)
    if (cols[c - 1].summed) out.push_back(c);
  return out;
}

std::vector<int> TargetColumns::inSummary() const {
  // Each group's sums but the %, which the summary works out from its own sums, and the
  // character; the months' shorts only when there are any.
  std::vector<int> out;
  // With no month between the dates the column of the months' sum still exists on the sheet but is
  // left out of the summary.
  for (int c : summed())
    if (c != percent && c != charCol && (months > 0 || c != nmShort)) out.push_back(c);
  return out;
}

// Needs the final target and all receipts of the collection month, with empty cells counting as 0.
// Collectable 500, target 800, balance 900, cash 300, cheques 200 and dishonoured 50 give a net of
// 450, 56 percent, and shorts of 50, 350 and 450. A variant without a collection month never comes
// here, so its arrear may stay negative.
void completeTargetRow(TargetAgent& a) {
  if (a.arrear < Money()) a.arrear = Money();
  a.collNet = whole(a.cash.value_or(Money()) + a.chq.value_or(Money()) + a.pdChq.value_or(Money()) -
                    a.disChq.value_or(Money()));
  a.percent = a.target > Money() ? percentOf(a.collNet, a.target) : Money();
  // The net turns negative when more was dishonoured than received; the percentage then shows 0,
  // while the net keeps its sign.
  if (a.percent < Money()) a.percent = Money();
  auto floor0 = [](Money m) { return m < Money() ? Money() : m; };
  a.currShort = floor0(whole(a.collectable - a.collNet));
  a.targetShort = floor0(whole(a.target - a.collNet));
  a.arrearShort = floor0(whole(a.clBal - a.collNet));
}

// A marked row is kept even when all its figures are 0. An empty optional counts like 0.
bool isZeroTargetRow(const TargetAgent& a) {
  if (a.rowMark) return false;
  const Money z;
  for (Money m : {a.clBal, a.arrear, a.bill, a.collectable, a.target, a.collNet, a.percent, a.currShort,
                  a.targetShort, a.arrearShort, a.secShort, a.security, a.copy})
    if (m != z) return false;
  for (const auto& o : {a.shortAmt, a.disChq, a.cash, a.chq, a.pdChq, a.spacer1})
    if (o && *o != z) return false;
  return true;
}

// Limits are inclusive. For arrears an upper limit of 0 means no upper limit: from 100 to 0 lets
// an arrear short of 150 pass, whereas the kinds that reach the last line compare with both limits
// as they are.
bool passesShortFilter(const TargetAgent& a, const ShortRange& f) {
  const Money z, F = f.from, T = f.to;
  Money v;
  switch (f.kind) {
    case ShortKind::None:
    case ShortKind::OldArrear: return true;  // no column holds an old arrear: nothing is filtered
    case ShortKind::Prev: v = a.shortAmt.value_or(z); break;
    case ShortKind::Current: v = a.currShort; break;
    case ShortKind::NM: v = z; break;  // no step fills the month columns of an agent row
    case ShortKind::Arrear:
      v = a.arrearShort;
      if (T > z) return F <= v && v <= T;
      if (T == z) return v >= F;
      return true;
    case ShortKind::Target:
      v = a.targetShort;
      if (T > z) return v <= T;
      if (F > z) return v >= F;
      return true;
  }
  return F <= v && v <= T;
}

// The rules are read from p_ because `params` has been moved from by then; this needs p_ to be
// declared before r_ in the class.
CollectionTarget::CollectionTarget(Db& db, TargetParams params)
    : db_(db), p_(std::move(params)), r_(TargetRules::of(p_.variant)) {}

// Returns the query and appends its bound values to `p`. The placeholders are matched by position,
// so each piece of text and its values must be added in the same order.
QString CollectionTarget::selectionSql(QVariantList& p) const {
  const auto t = [&](const char* table) { return qualified(p_.schema, QString::fromLatin1(table)); };
  TargetCategory cat = p_.category;
  // These variants know only promoter and edition, and treat the other two categories as promoter.
  if (!r_.fourCategories && (cat == TargetCategory::TerritoryOfficer || cat == TargetCategory::Area))
    cat = TargetCategory::Promoter;
  QString catCode = QStringLiteral("d.agent_promoter_code"), catName = QStringLiteral("fp.promoter_name");
  QString catJoin;
  // The category join is put together first but stands after the outstanding subquery in the text,
  // so its values wait here until their turn.
  QVariantList jp;
  switch (cat) {
    // A report without a category joins the promoters as well. It is an inner join, so an agent
    // whose promoter is not listed in the unit does not appear in either case.
    case TargetCategory::None:
    case TargetCategory::Promoter:
      catJoin = " JOIN " + t("fieldpromoter") + " fp ON fp.promoter_code = d.agent_promoter_code AND fp.unit_code = ?";
      jp << p_.unit;
      break;
    case TargetCategory::Edition:
      catCode = QStringLiteral("d.agent_edition_code");
      catName = QStringLiteral("e.edition_name");
      catJoin = " JOIN " + t("circ_edition") +
                " e ON e.edition_code = d.agent_edition_code AND e.edition_master_edition = ?"
                " AND e.edition_product_code = ?";
      jp << p_.unit << p_.product;
      break;
    case TargetCategory::TerritoryOfficer:
      // The officer is reached through the promoter, so an agent needs a promoter in this unit and
      // that promoter an officer in it.
      catCode = QStringLiteral("fp.promoter_ins_code");
      catName = QStringLiteral("fi.ins_name");
      catJoin = " JOIN " + t("fieldpromoter") +
                " fp ON fp.promoter_code = d.agent_promoter_code AND fp.unit_code = ? JOIN " + t("fieldinspector") +
                " fi ON fi.ins_code = fp.promoter_ins_code AND fi.unit_code = ?";
      jp << p_.unit << p_.unit;
      break;
    case TargetCategory::Area:
      // An area code is kept per product: the working product's row, so no agent counts twice.
      catCode = QStringLiteral("d.agent_area_code");
      catName = QStringLiteral("ar.area_name");
      catJoin = " JOIN " + t("circ_area") +
                " ar ON ar.area_code = d.agent_area_code AND ar.area_master_unit = ? AND ar.area_product_code = ?"
                " JOIN " + t("circ_area_master") + " am ON am.master_code = ar.area_master_area";
      jp << p_.unit << p_.product;
      break;
  }
  // The period's outstanding is summed per agent first (a range of the period index), then the
  // agents of the unit and product are joined to it one to one.
  QString sql = "SELECT d.agent_code, m.agent_name, m.agent_location, m.agent_char, " + catCode + ", " + catName +
                ", o.copies, o.bill, o.sec, o.total, o.oth, o.debit, o.credit, o.ret FROM (SELECT os_agent_code,"
                " SUM(os_lastday_copy) AS copies, SUM(os_curr_bill) AS bill, SUM(os_sec_bal) AS sec, SUM(os_total_os)"
                " AS total, SUM(os_oth_credit) AS oth, SUM(os_debit) AS debit, SUM(os_credit) AS credit,"
                " SUM(os_ret_amt) AS ret FROM " + t("circ_outstanding") +
                " WHERE unit_code = ? AND os_from_date BETWEEN ? AND ? AND os_to_date <= ? AND ";
  // These four values belong to the placeholders in front of the product list, whose values
  // boundInList adds next. An outstanding row counts when it starts within the period and does not
  // end after it.
  p << p_.unit << p_.billFrom << p_.billTo << p_.billTo;
  sql += boundInList("product_code", p_.products, p);
  sql += " GROUP BY os_agent_code) o JOIN " + t("circ_agdetails") +
         " d ON d.agent_code = o.os_agent_code AND d.unit_code = ? AND d.agent_product_code = ? JOIN " +
         t("circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code";
  // The outstanding is summed over all `products`, but the agent's own details come from the
  // single working product, which keeps it to one row per agent.
  p << p_.unit << p_.product;
  sql += catJoin;
  p << jp;
  // Gives the optional conditions below something to follow, so each can begin with AND.
  sql += " WHERE 1 = 1";
  if (!p_.categoryCode.isEmpty() && p_.category != TargetCategory::None) {
    // Indexed with the category's enum number, so the order here is tied to the enum. Each column
    // belongs to a table joined only for its own category. Areas are filtered by their master
    // area, although the rows carry the area's own code.
    static const char* kMember[] = {"d.agent_promoter_code", "d.agent_edition_code", "fp.promoter_ins_code",
                                    "ar.area_master_area"};
    sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(kMember[int(cat)]));
    p << p_.categoryCode;
  }
  if (!p_.charFilter.isEmpty()) {
    if (p_.charEquals) {
      sql += " AND m.agent_char = ?";
      p << p_.charFilter;
    } else {
      // The wildcards are added in SQL around an escaped value, so a % or _ typed by the user is
      // looked for as a character.
      sql += " AND m.agent_char LIKE CONCAT('%', ?, '%')";
      p << likeEscaped(p_.charFilter);
    }
  }
  // This text and the next leave out the AND so they can also be negated. Whoever uses one must
  // add its values as well: unit and product for this one, the unit for the other.
  const QString sponsor = " d.agent_code IN (SELECT s.spons_agent_code FROM " + t("circ_sponsor") +
                          " s WHERE s.unit_code = ? AND s.spons_pdt_code = ?)";
  const QString solvanti =
      " d.agent_code IN (SELECT y.etrans_agent_code FROM " + t("circ_yqtrans") + " y WHERE y.unit_code = ?)";
  // A chosen group takes the place of the sale type conditions and of the excluded agents: its
  // members are listed even when they are on that list.
  if (!p_.groupCode.isEmpty()) {
    sql += " AND EXISTS (SELECT 1 FROM " + t("agentgroupdetails") +
           " g WHERE g.agdet_agent_code = d.agent_code AND g.agdet_group_code = ?";
    p << p_.groupCode;
    if (r_.groupOfUnit) {
      sql += " AND g.unit_code = ? AND g.agdet_pdt_code = ?";
      p << p_.unit << p_.product;
    }
    sql += ")";
  } else {
    // Sale type 1 goes with `solvanti` and 2 with `sponsor`; both together take either type, and
    // neither takes type 0 alone.
    if (r_.saleTypeSets) {
      if (p_.solvanti && p_.sponsor) sql += " AND m.agent_sale_type IN (1, 2)";
      else if (p_.solvanti) sql += " AND m.agent_sale_type = 1";
      else if (p_.sponsor) sql += " AND m.agent_sale_type = 2";
      else sql += " AND m.agent_sale_type = 0";
    } else {
      if (p_.sponsor) {
        sql += " AND" + sponsor;
        p << p_.unit << p_.product;
      }
      // With only `sponsor` set the other list is not consulted. With neither set its agents are
      // shut out, and with both set an agent has to be in both lists.
      if (p_.solvanti || !p_.sponsor) {
        sql += p_.solvanti ? " AND" + solvanti : " AND NOT" + solvanti;
        p << p_.unit;
      }
    }
    if (!p_.excludedAgents.isEmpty()) sql += " AND NOT " + boundInList("d.agent_code", p_.excludedAgents, p);
  }
  // Both set or both clear means no restriction.
  if (p_.active != p_.inactive) sql += p_.active ? " AND d.agent_disabled = 0" : " AND d.agent_disabled = 1";
  if (!p_.userTypeFlag) sql += " AND d.agent_use_flag = 0";
  if (p_.flag == TargetFlag::AvoidFlagged || p_.flag == TargetFlag::Flagged) {
    // The value can only be 0 or 1 and is written into the text, so it adds nothing to the bound
    // values. The stall rule also narrows the report to sale type 0.
    const int v = p_.flag == TargetFlag::Flagged ? 1 : 0;
    sql += r_.stallFlag ? QStringLiteral(" AND m.agent_stall = %1 AND m.agent_sale_type = 0").arg(v)
                        : QStringLiteral(" AND d.agent_show_target = %1").arg(v);
  }
  // build and writeTargetReport both take a category's agents as one unbroken run, which this
  // order provides.
  sql += p_.category != TargetCategory::None ? " ORDER BY " + catName + ", d.agent_code" : " ORDER BY d.agent_code";
  return sql;
}

// The steps build on each other: selection, billing figures, short, target, collection month,
// shortfalls, and the filter last. Agents without a figure in a window simply keep their cell
// empty.
TargetReport CollectionTarget::build() const {
  TargetReport rep;
  rep.params = p_;
  rep.cols = TargetColumns(p_.targetFrom, p_.targetTo);

  QVariantList sp;
  const QString selSql = selectionSql(sp);
  std::vector<TargetAgent> agents;
  QHash<QString, size_t> byCode;  // upper-case agent code: codes compare as the collation does
  {
    BulkReader q(db_, selSql, sp);
    QString group;
    while (q.next()) {
      TargetAgent a;
      // The positions follow the select list in selectionSql; a column added there moves the
      // numbers here.
      a.code = q.text(0);
      a.name = q.text(1);
      a.location = q.text(2);
      a.character = q.text(3);
      a.categoryCode = q.text(4);
      a.categoryNull = q.value(5).isNull();
      a.categoryName = q.text(5);
      a.copy = Money::fromVariant(q.value(6));
      a.currBill = Money::fromVariant(q.value(7));
      a.secBal = Money::fromVariant(q.value(8));
      a.totalOs = Money::fromVariant(q.value(9));
      a.othCredit = Money::fromVariant(q.value(10));
      a.debit = Money::fromVariant(q.value(11));
      a.credit = Money::fromVariant(q.value(12));
      a.retAmt = Money::fromVariant(q.value(13));
      // A missing category name never starts a category.
      if (!a.categoryNull) group = a.categoryName;
      // An agent without a category name stays in the category before it, or in an empty one at
      // the top of the report.
      a.group = group;
      if (p_.category != TargetCategory::None && (rep.groups.isEmpty() || rep.groups.back() != group))
        rep.groups << group;
      // An index and not an address, since the vector may move its elements while it grows. It is
      // taken before the push, so it is the new row's own place.
      byCode.insert(a.code.toUpper(), agents.size());
      agents.push_back(std::move(a));
    }
  }
  // Counted before the filter, so it also includes the agents taken out later.
  rep.selected = int(agents.size());

  // The figures of the billing period.
  for (TargetAgent& a : agents) {
    a.clBal = whole(a.totalOs);
    Money c;
    if (r_.collectable == TargetRules::Collectable::BillLessOtherCredit) {
      // The bill less other credits, but no more than is still owed: bill 1000 and other credit
      // 100 give 900, or 600 when the total is only 600.
      const Money n = a.currBill - a.othCredit;
      if (n > a.totalOs) c = a.totalOs > Money() ? whole(a.totalOs) : Money();
      else c = whole(n);
    } else if (a.currBill - a.credit + a.debit > a.totalOs) {
      // Reached when the bill less credits plus debits exceeds the balance, so part of it is
      // already paid. Bill 1000, credit 200 and total 700 compare 800 with 700, and the
      // collectable is 700; a balance of 0 or less gives 0.
      c = a.totalOs > Money() ? whole(a.totalOs) : Money();
    } else {
      // The balance covers the bill. With total 900, bill 1000, other credit 150 and returns 50
      // the collectable is 800. This sum takes other credits and returns where the test above took
      // all credits, so it can still exceed the balance; only NetCut trims it then.
      c = whole(a.currBill - a.othCredit + a.debit - a.retAmt);
      if (r_.collectable == TargetRules::Collectable::NetCut && a.totalOs < c) c = whole(a.totalOs);
    }
    a.collectable = c < Money() ? Money() : c;
    // What the balance holds beyond the collectable: 900 less 800 leaves 100. It may be negative
    // until completeTargetRow cuts it.
    a.arrear = a.clBal - a.collectable;
    a.security = whole(a.secBal);
    a.bill = whole(a.currBill);
    // Required security = copies × rate; the short is what the balance lacks of it.
    const __int128 required = __int128(a.copy.thousandths()) * p_.securityPerCopyNum.thousandths() / 1000;
    const __int128 have = __int128(a.secBal.thousandths()) * p_.securityPerCopyDen;
    a.secShort = required > have ? wholeOfRatio(required - have, p_.securityPerCopyDen) : Money();
  }

  CollectionsScope scope;
  scope.schema = p_.schema;
  scope.pdcSchema = p_.pdcSchema;
  scope.unit = p_.unit;
  scope.products = p_.products;
  // Gives null for agents outside the selection, which the unit-wide readings below do return. The
  // addresses stay valid only while `agents` neither grows nor is swapped.
  auto rowOf = [&](const QString& code) -> TargetAgent* {
    const auto it = byCode.constFind(code.toUpper());
    return it == byCode.constEnd() ? nullptr : &agents[*it];
  };
  if (!agents.empty()) {
    // The unit's figures of each window, one grouped query apiece; the report's agents take theirs
    // by code (the selection's ordered join would be re-run by every measure).
    AgentCollections ac(db_, scope);

    // A: the short left from the previous billing period.
    const auto [prevFrom, prevTo] = previousBillPeriod(p_.billFrom, p_.billCycle);
    const auto prev = ac.outstanding(prevFrom, prevTo);
    for (auto it = prev.begin(); it != prev.end(); ++it) {
      TargetAgent* a = rowOf(it.key());
      if (!a) continue;
      const OutstandingFigures& f = it.value();
      const Money zero, tot = f.totalOs;
      if (r_.carried == TargetRules::Carried::TwoCases) {
        // Nothing is carried over for an agent who owes nothing now.
        if (a->clBal <= zero) continue;
        const Money net = f.currBill - f.othCredit;
        // The smaller of previous net bill and previous total is carried. A bill of 1000 less 100
        // other credit against a total of 1500 carries 900; against a total of 600 it carries 600
        // and marks the row.
        if (tot > net) {
          a->shortAmt = a->shortAmt.value_or(zero) + whole(net);
        } else {
          a->shortAmt = a->shortAmt.value_or(zero) + whole(tot);
          a->rowMark = true;
          a->spacer1 = whole(f.currBill);
        }
        continue;
      }
      // The order of the branches below matters. Take a balance of 900 now and a previous net `x`
      // of 400: a previous total of 900 gives 0, 700 gives 400, 300 gives 300 with a mark, and -50
      // leaves the short empty but still marks the row.
      const Money x = f.currBill - f.othCredit + f.debit - f.retAmt;
      // Tested first, so a previous total equal to the present balance carries nothing, whatever
      // the previous bill was.
      if (whole(tot) == a->clBal) {
        a->shortAmt = zero;
      } else if (a->clBal > zero && x > zero && tot > x) {
        a->shortAmt = whole(x);
        if (r_.markEveryPositiveNet) {
          a->rowMark = true;
          a->spacer1 = whole(f.currBill);
        }
      } else if (a->clBal > zero && x > zero) {
        if (tot > zero) a->shortAmt = whole(tot);
        a->rowMark = true;
        // On marked rows the narrow spacer column holds the previous period's bill.
        a->spacer1 = whole(f.currBill);
      } else if (a->clBal > zero && tot > zero) {
        // Here the previous net was 0 or less but something was still owed. The variants differ in
        // what they carry: the whole total, or the bill less other credit.
        a->shortAmt = r_.carried == TargetRules::Carried::TotalInCase4 ? whole(tot) : whole(f.currBill - f.othCredit);
      }
    }
    // B: cheques dishonoured in the billing period, its first day included.
    const auto dis = ac.dishonours(p_.billFrom, p_.billTo);
    for (auto it = dis.begin(); it != dis.end(); ++it) {
      TargetAgent* a = rowOf(it.key());
      // The same condition as for receipts below: without a positive closing balance the short is
      // left alone.
      if (!a || it->debit <= Money() || a->clBal <= Money()) continue;
      a->shortAmt = whole(a->shortAmt.value_or(Money()) + whole(it->debit));
    }
    // C: every receipt of the billing period lowers the short, security receipts included.
    CollectionOptions billing;
    // Post-dated cheques are left out because they count in the collection month, under their own
    // column.
    billing.postDatedCheques = false;
    billing.salesOnly = false;
    billing.countFlaggedRows = true;
    for (const CollectionSum& s : ac.collections(p_.billFrom, p_.billTo, billing)) {
      TargetAgent* a = rowOf(s.agent);
      if (!a || a->clBal <= Money()) continue;
      // May take the short below 0, or start a negative one where nothing was carried; the cut to
      // 0 follows once all receipts are in.
      a->shortAmt = whole(a->shortAmt.value_or(Money()) - whole(s.amount));
    }
    // D: the target.
    for (TargetAgent& a : agents) {
      if (a.shortAmt && *a.shortAmt < Money()) a.shortAmt = Money();
      // Short 300 plus collectable 800 would be 1100, but with a closing balance of 900 the target
      // is 900. It never asks for more than is owed, and a balance of 0 or less makes it 0.
      a.target = whole(a.shortAmt.value_or(Money()) + a.collectable);
      if (a.clBal < a.target) a.target = a.clBal > Money() ? a.clBal : Money();
    }
  }
  if (!agents.empty() && r_.collectionMonth) {
    // The collection month: dishonours, then receipts and post-dated cheques by kind.
    CollectionsScope monthScope = scope;
    // The receipts after the billing period may be kept in another schema. When that one is read
    // and no schema for post-dated cheques is given, those are looked for in the billing schema.
    if (!p_.collectionSchema.isEmpty()) {
      monthScope.schema = p_.collectionSchema;
      if (monthScope.pdcSchema.isEmpty()) monthScope.pdcSchema = p_.schema;
    }
    AgentCollections acMonth(db_, monthScope);
    // The collection window opens the day after the target period, so no receipt falls into both.
    const QDate after = p_.targetTo.addDays(1);
    const auto disT = acMonth.dishonours(after, p_.targetUpto);
    for (auto it = disT.begin(); it != disT.end(); ++it) {
      TargetAgent* a = rowOf(it.key());
      if (a && it->debit > Money()) a->disChq = whole(it->debit);
    }
    CollectionOptions month;
    month.countFlaggedRows = true;
    for (const CollectionSum& s : acMonth.collections(after, p_.targetUpto, month)) {
      TargetAgent* a = rowOf(s.agent);
      if (!a) continue;
      std::optional<Money>* cell = nullptr;
      // The source goes first, so a post-dated cheque is filed as such whatever its pay type.
      // Types 0 and 2 are cash, 1 a cheque, 3 goes to cash or to the post-dated column by variant,
      // and other types are not counted.
      if (s.source == CollectionSource::PostDatedCheque) cell = &a->pdChq;
      else if (s.payType == 0 || s.payType == 2) cell = &a->cash;
      else if (s.payType == 1) cell = &a->chq;
      else if (s.payType == 3) cell = r_.cardAsCash ? &a->cash : &a->pdChq;
      // A cell stays empty until its first amount arrives, so the sheet can tell nothing received
      // from a sum of 0.
      if (cell) *cell = cell->value_or(Money()) + whole(s.amount);
    }
  }
  if (r_.collectionMonth)
    for (TargetAgent& a : agents) completeTargetRow(a);

  // The short range is applied only together with the zero filter; without `avoidZero` it has no
  // effect. This has to stay the last step, as the indexes in byCode no longer fit once rows are
  // gone. `groups` keeps the names of categories that lose all their agents.
  if (p_.avoidZero) {
    std::vector<TargetAgent> kept;
    kept.reserve(agents.size());
    for (TargetAgent& a : agents)
      if (!isZeroTargetRow(a) && passesShortFilter(a, p_.filter)) kept.push_back(std::move(a));
    rep.removed = int(agents.size() - kept.size());
    agents.swap(kept);
  }
  rep.agents = std::move(agents);
  return rep;
}

namespace {

constexpr Rgb kBlueHeading = 0x0000C0;
constexpr Rgb kPurple = 0x800080;

ReportLayout targetLayout(const TargetColumns& c, const QDate& to) {
  return ReportLayout(ReportLayout::Form::Standard, targetColumns(c, to), c.rowKind());
}

}  // namespace

// Returns false when the dates are reversed. The sheet then already shows the titles and the
// agent's headings, with ten shaded columns and no period line, and `out` is left untouched.
bool drawTargetHeadings(ReportSheet& sheet, const QDate& from, const QDate& to, const QString& productTitle,
                        const QString& unitTitle, TargetColumns* out) {
  const QLocale c = QLocale::c();
  sheet.clearAll();
  sheet.setMarkerColumn(0);
  sheet.setColumnCount(10);
  sheet.setShowHeadingsAndGrid(false);
  sheet.setRowHeight(1, 500);
  sheet.setText(1, 1, QStringLiteral("ZQ - ") + productTitle);
  sheet.setFont(SheetRange::cell(1, 1), ReportFonts::title(1));
  sheet.setText(2, 1, unitTitle);
  sheet.setFont(SheetRange::cell(2, 1), ReportFonts::title(2));
  if (from < to)
    sheet.setText(3, 1,
                  QStringLiteral("Target Report From ") + c.toString(from, "MMM") + " '" + c.toString(from, "yy") +
                      " To " + c.toString(to, "MMM") + " '" + c.toString(to, "yy"));
  else if (from == to)
    sheet.setText(3, 1, QStringLiteral("Target Report Of ") + c.toString(from, "MMMM"));
  sheet.setFont(SheetRange::cell(3, 1), ReportFonts::title(3));
  sheet.setFrozenRows(5);
  sheet.setFrozenColumns(4);
  // The agent's columns stand before the dates are checked; the rest follow them.
  const auto head = [&sheet](int col, const ReportColumn& look) {
    sheet.setColumnWidth(col, look.width);
    if (!look.caption.isEmpty()) sheet.setText(4, col, look.caption);
    if (!look.caption2.isEmpty()) sheet.setText(5, col, look.caption2);
  };
  for (const NamedColumn& a : agentColumns()) head(a.column, a.look);
  // Formats both heading rows up to `last`. It runs once for the ten starting columns and again
  // when the real width is known.
  auto band = [&](int last) {
    const SheetRange r{4, 1, 5, last};
    sheet.setFont(r, ReportFonts::header());
    sheet.setCellBorders(r);
    sheet.setFill(r, SheetColor::LightGrey);
  };
  band(10);
  if (from > to) {
    info(QStringLiteral("From Date Cannot be Greater than To Date.   "));
    return false;
  }
  const TargetColumns k(from, to);
  // The rows' markers ("det", "catname", "gap") beyond the last column are the report's own.
  sheet.setMarkerColumn(k.rowKind());
  // The sheet has only ten columns until now, so this must come before the figure columns are
  // headed.
  sheet.setColumnCount(k.lastColumn());
  const QList<ReportColumn> cols = targetColumns(k, to);
  // Column numbers start at 1 and the list at 0, hence the step back by one.
  for (int col = TargetColumns::kFirstMonthShort; col <= k.lastColumn(); ++col) head(col, cols[col - 1]);
  band(k.lastColumn());
  sheet.setAlignment({4, 4, 5, k.lastColumn()}, HAlign::Right, VAlign::Centre);
  sheet.setActiveCell(1, 1);
  if (out) *out = k;
  return true;
}

// Four shapes come out of these flags: no totals at all, categories with a total and a closing
// summary, one chosen category with its sub total only, or a plain list with one sub total. The
// return value is the last row written, the summary included.
int writeTargetReport(ReportSheet& sheet, const TargetReport& r) {
  const TargetColumns& k = r.cols;
  const TargetParams& p = r.params;
  const TargetRules rules = TargetRules::of(p.variant);
  const bool single = !p.categoryCode.isEmpty();
  const bool grouped = r.grouped();
  const bool totals = rules.sheetTotals;
  const bool summary = grouped && !single && totals;
  const ReportLayout layout = targetLayout(k, p.targetTo);

  GroupedSheetOptions o;
  o.captionColumn = TargetColumns::Code;
  o.serialColumn = TargetColumns::Serial;
  // Renumbered rows carry numbers, the target's first numbering texts.
  o.serialAsText = totals && !p.avoidZero;
  o.detailMarker = QStringLiteral("det");
  o.detailFont = arial8(false, SheetColor::Black);
  o.blankMarker = QStringLiteral("gap");
  // In a grouped or single-category report the % is summed too, and that sum stays on totals for
  // which `derive` finds no reason to work it out anew.
  if (totals)
    for (int c : k.summed())
      if (c != k.percent || grouped || single) o.totals[c] = TotalRule::Sum;
  if (grouped) {
    GroupLevel lv;
    lv.headingColumn = TargetColumns::Code;
    lv.headingMarker = QStringLiteral("catname");
    lv.headingFont = arial8(true, kBlueHeading);
    lv.emptyName = QString();
    lv.totalMarkerIsName = true;
    lv.totalFont = arial8(true, SheetColor::Maroon);
    lv.blankRowsAfterTotal = 1;
    lv.blankAfterLastTotal = false;
    lv.totalAfterLast = totals;
    o.levels = {lv};
  }
  if (!totals) {
    o.grandTotal = false;
  } else if (summary) {
    o.grandCaption = QStringLiteral("Total");
    o.grandMarker = QStringLiteral("TOTAL");
    o.grandFont = arial8(true, SheetColor::Black);
    // Agents were removed, so one empty row is set before the total; the pass after the write
    // recognises it and treats it as plain.
    o.blankRowsBeforeGrand = r.removed > 0 ? 1 : 0;
  } else if (grouped) {
    // The chosen category's own total already covers the whole report.
    o.grandTotal = false;
  } else {
    o.grandCaption = QStringLiteral("Sub Total");
    o.grandMarker = QString();
    o.grandFont = arial8(true, SheetColor::Maroon);
  }
  // A total's percentage comes from the summed amounts, not from the rows' percentages. 50 of 100
  // and 300 of 300 make 350 of 400, which is 88 and not 150. The function refers to locals of this
  // one, so `g` must not outlive the call.
  if (totals) o.derive = [&](TotalBlock& b) {
    GroupedLine& l = b.lines[0];
    const Money target = l.numbers.value(k.target), net = l.numbers.value(k.collNet);
    bool recompute = target > Money();
    if (single) {
      switch (rules.singlePercent) {
        // A category with nothing collected keeps the summed percentage in this case.
        case TargetRules::SinglePercent::BothNonZero: recompute = !net.isZero() && !target.isZero(); break;
        case TargetRules::SinglePercent::TargetNonZero: recompute = !target.isZero(); break;
        case TargetRules::SinglePercent::TargetPositive: break;
      }
    }
    if (recompute) l.numbers[k.percent] = percentOf(net, target);
  };

  GroupedSheet g(o);
  auto add = [&](const TargetAgent& a) {
    GroupedItem& it =
        g.add(grouped ? QStringList{a.group} : QStringList{}, grouped ? QStringList{a.group} : QStringList{});
    const QString nameLoc = a.name + QStringLiteral(", ") + a.location;
    it.text(TargetColumns::Code, a.code).text(TargetColumns::NameLocation, nameLoc).text(k.charCol, a.character).text(k.categoryName(), a.categoryName);
    // A mark is the number 1, which is 1000 in thousandths.
    if (a.rowMark) it.number(k.rowMark, Money::fromThousandths(1000));
    it.number(k.clBal, a.clBal).number(k.arrear, a.arrear).number(k.bill, a.bill).number(k.collectable, a.collectable);
    it.number(k.target, a.target);
    // Without a collection month these figures were never worked out, so their cells stay blank
    // and do not show 0.
    if (rules.collectionMonth) {
      it.number(k.collNet, a.collNet).number(k.percent, a.percent);
      it.number(k.currShort, a.currShort).number(k.targetShort, a.targetShort).number(k.arrearShort, a.arrearShort);
    }
    it.number(k.secShort, a.secShort).number(k.security, a.security).number(k.copy, a.copy);
    // Only values that are present are written, which keeps an empty cell apart from a real 0.
    const std::pair<int, const std::optional<Money>*> opt[] = {{k.shortAmt, &a.shortAmt}, {k.disChq, &a.disChq},
                                                                {k.cash, &a.cash},         {k.chq, &a.chq},
                                                                {k.pdChq, &a.pdChq},       {k.spacer1, &a.spacer1}};
    for (const auto& [col, v] : opt)
      if (*v) it.number(col, **v);
  };
  if (grouped && !totals) {
    // Only agent rows are filtered out: a category left without agents keeps its rows.
    size_t i = 0;
    // Walks categories and agents side by side, which works because both are in the order of the
    // selection. A category whose agents were all filtered out finds none at `i` and is added
    // empty.
    for (const QString& group : r.groups) {
      const size_t first = i;
      for (; i < r.agents.size() && r.agents[i].group == group; ++i) add(r.agents[i]);
      if (i == first) g.addEmptyGroup({group}, {group});
    }
    for (; i < r.agents.size(); ++i) add(r.agents[i]);
  } else {
    // Categories come from the agents alone here, so one that lost all its agents gets no heading
    // and no total.
    for (const TargetAgent& a : r.agents) add(a);
  }
  // Row 6 is the first one under the five frozen heading rows.
  const GroupedResult out = g.write(sheet, layout, 6);
  for (const GroupedRow& row : out.rows) {
    if (row.kind == GroupedRowKind::Total || row.kind == GroupedRowKind::GrandTotal)
      sheet.setCellBorders({row.row, 1, row.row, k.lastColumn()});
    // The row left where agents were removed is plain, not a gap between categories.
    const bool plain = row.kind == GroupedRowKind::Blank && row.row + 1 == out.lastRow && summary;
    // The target is worked out on every row: 0 on category headings and the gaps between
    // categories, and on the short sheet's totals, which are not summed.
    const bool spacer = row.kind == GroupedRowKind::Heading || (row.kind == GroupedRowKind::Blank && !plain);
    if (spacer || (!totals && row.kind != GroupedRowKind::Detail)) sheet.setNumber(row.row, k.target, 0);
    if (plain) sheet.clearCell(row.row, k.rowKind());
  }
  // Row 5 is the last heading row, so even an empty report does not end above it.
  int last = std::max(out.lastRow, 5);
  // Where the filters removed agents, the report without a total row ends on the empty row below
  // its closing sub total.
  int end = last + (!summary && r.removed > 0 ? 1 : 0);
  // Without a summary and with nothing removed, a report ending on row 40 shows down to row 41 and
  // gets 43 rows.
  int shown = end + 1;
  int bound = end + 3;
  if (!totals) {
    // The labelled sheet ends five rows below the rows it built, the removed ones included, and
    // shows its first free row.
    shown = last + 1;
    bound = last + r.removed + 5;
  }
  if (summary) {
    // Leaves one empty row between the report's total and the summary.
    const int head = last + 2;
    sheet.setText(head, TargetColumns::Code, QStringLiteral("SUMMARY"));
    sheet.setFont({head, 1, head, k.rowKind()}, arial8(true, kPurple));
    sheet.setCellBorders({head, 1, head, k.rowKind()});
    int row = head;
    // The same totals as in the body, so the two cannot differ. A level below 0 is the grand total
    // and becomes the TOTAL line.
    std::vector<TotalBlock> blocks = g.totals();
    for (const TotalBlock& b : blocks) {
      ++row;
      const bool total = b.level < 0;
      sheet.setFont({row, 1, row, k.rowKind()}, arial8(total, total ? SheetColor::Maroon : SheetColor::Black));
      if (total) sheet.setCellBorders({row, 1, row, k.rowKind()});
      sheet.setText(row, TargetColumns::Code, total ? QStringLiteral("TOTAL") : b.name);
      const GroupedLine& l = b.lines[0];
      for (int c : k.inSummary()) sheet.setNumber(row, c, l.numbers.value(c).toDouble());
      const Money target = l.numbers.value(k.target);
      // The percentage is not among the summary columns and is worked out from the line's own
      // sums; without a positive target the cell stays blank.
      if (target > Money()) sheet.setNumber(row, k.percent, percentOf(l.numbers.value(k.collNet), target).toDouble());
      layout.alignNumberColumns(sheet, row, row);
    }
    // The summary replaces the row limits set above, so the sheet ends three rows below its last
    // line.
    last = shown = row;
    bound = row + 3;
  }
  sheet.setRowCount(bound);
  // Brings the end of the report into view: a last shown row of 40 puts row 25 at the top, and a
  // short report starts at its first body row.
  sheet.setTopRow(shown > 15 ? shown - 15 : 6);
  sheet.setActiveCell(1, 1);
  return last;
}

}  // namespace circ
