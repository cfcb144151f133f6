/*
 * Works out, before a bill is written, whether copies or returns of the period would go at no
 * amount. For rates it reads the product rates and the Sunday setting first, and when one is unset
 * it replays billAgentRow over the agents' copies, so its days are picked by the same code as the
 * bill's own. For returns it reads the period's rows and puts each to returnValuedAtNothing. Both
 * checks hand back data that the two text functions turn into a message; the statements here only
 * read.
 */
#include "billing/core/BillRates.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include "billing/core/BillRun.h"
#include "common/core/Calendar.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

namespace {

// Null, unreadable, zero and negative values count as not set: "0.000" parses but fails the last
// test. Reading through the text lets one helper serve both the product's column and the setting.
bool rateIsSet(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return false;
  bool ok = false;
  const Money rate = Money::parse(v.toString().trimmed(), &ok);
  return ok && rate > Money();
}

// The sale lines the run would write for `product`, by the run's own day rules; each line's
// mark tells the Sunday rate from the product's.
QVector<BillRunLine> saleLines(Db& db, const BillRequest& req, const BillRules& rules, const QString& product) {
  // The rows built here carry no rate or commission, so the amounts billAgentRow works out from
  // them mean nothing: use the dates, copies and marks of the result, not its money.
  const QString& schema = req.schema;
  QVariantList p{req.unit, product};
  QString where = "d.unit_code = ? AND d.agent_product_code = ?";
  if (rules.stallAgentsOnly) where += " AND m.agent_stall = 1";
  if (rules.unfrozenAgentsOnly) where += " AND d.agent_freeze = ''";
  if (req.singleAgent()) {
    where += " AND d.agent_code = ? AND d.agent_serialno = ?";
    p << req.agentCode << req.agentSerial;
  }
  QSqlQuery q = db.query("SELECT d.agent_code, d.agent_p_disable, pm.product_amend, pm.product_weekday FROM " +
                             qualified(schema, "circ_agdetails") + " d JOIN " + qualified(schema, "circ_agmaster") +
                             " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno JOIN " +
                             qualified(schema, "productmaster") + " pm ON pm.product_code = d.agent_product_code WHERE " +
                             where,
                         p);
  QVector<AgentRow> rows;
  while (q.next()) {
    AgentRow a;
    a.agentCode = q.value(0).toString();
    a.product = product;
    // A null flag is read as 1, and billAgentRow writes sale lines only where both flags are 0, so
    // an account with a null flag yields none.
    a.productDisabled = q.value(1).isNull() ? 1 : q.value(1).toInt();
    a.productAmend = q.value(2).isNull() ? 1 : q.value(2).toInt();
    a.weekday = q.value(3).toInt();
    // Without account terms the flags just read are dropped: each account is then enabled and
    // billed as a product of every day, not of one weekday.
    if (!rules.accountTerms) a.productDisabled = a.productAmend = a.weekday = 0;
    rows << a;
  }
  if (rows.isEmpty()) return {};

  // Holidays and listed dates are the same for each account, so they are read once and copied into
  // each row's inputs. With its rule off a set stays empty; an empty holiday set skips no day.
  RowInputs common;
  if (rules.skipPrintHolidays)
    common.holidays = HolidayCalendar::load(db, req.from, req.to, req.unit,
                                            rules.workingProductHolidays ? req.workingProduct : product, schema)
                          .holidays();
  if (rules.listedBillDates) {
    QSqlQuery d = db.query("SELECT bill_date FROM " + qualified(schema, "circ_monthlybilldate") +
                               " WHERE product_code = ? AND bill_date BETWEEN ? AND ?",
                           {product, req.from, req.to});
    while (d.next()) common.billDates.insert(d.value(0).toDate());
  }
  // Both ends count: 1 to 31 March is 30 days apart and gives 31 slots. Slot 0 is req.from, the
  // indexing billAgentRow expects.
  const int days = int(req.from.daysTo(req.to)) + 1;
  const QStringList billedTypes = rules.billedCopyTypes(product);
  // By the agent as the server tells codes apart: lines stored under its code in another case or
  // with a trailing blank are its copies, as the run bills them.
  QHash<QString, QVector<int>> copies;
  for (const LineDays& l :
       copiesOverRange(db, {schema, req.unit, product, true, req.singleAgent() ? req.agentCode : QString()}, req.from,
                       req.to)) {
    if (!billedTypes.contains(l.line.copyType)) continue;
    // Several copy types of one agent add up in the day's slot: 20 of one type and 5 of another
    // become 25.
    QVector<int>& c = copies[codeKey(l.line.agentCode)];
    if (c.isEmpty()) c = QVector<int>(days, 0);
    for (int i = 0; i < days && i < l.copies.size(); ++i) c[i] += l.copies[i];
  }

  RunConstants run;
  run.from = req.from;
  run.to = req.to;
  run.workingProduct = req.workingProduct;
  run.firstDayOfWeek = req.firstDayOfWeek;
  QVector<BillRunLine> out;
  // billAgentRow needs a counter by reference for its line numbers; here the numbers are thrown
  // away.
  int counter = 0;
  for (const AgentRow& a : rows) {
    RowInputs in = common;
    in.billedCopies = copies.value(codeKey(a.agentCode));
    if (in.billedCopies.isEmpty()) continue;
    // Other kinds can come back as well, such as the opening line of rules with zeroOpeningLine,
    // hence the test of the kind.
    for (const BillRunLine& l : billAgentRow(rules, run, a, in, counter).lines)
      if (l.kind == BillKind::Sale && l.copies > 0) out << l;
  }
  return out;
}

}  // namespace

// Products are tried in the request's order and the first with a missing rate ends the search, so
// the day returned is that product's earliest, not the earliest of all products. An empty
// selection or a reversed period gives none.
std::optional<MissingRate> missingBillRate(Db& db, const BillRequest& req, const BillRules& rules) {
  if (req.products.isEmpty() || !req.from.isValid() || req.to < req.from) return std::nullopt;
  QVariantList p;
  for (const QString& product : req.products) p << product;
  QSqlQuery q = db.query("SELECT product_code, product_name, product_rate FROM " +
                             qualified(req.schema, "productmaster") + " WHERE product_code IN (" +
                             QStringList(p.size(), QStringLiteral("?")).join(", ") + ")",
                         p);
  QHash<QString, QString> names;
  QHash<QString, bool> rateSet;
  while (q.next()) {
    names.insert(q.value(0).toString(), q.value(1).toString());
    rateSet.insert(q.value(0).toString(), rateIsSet(q.value(2)));
  }
  // Where Sundays are not billed the setting is not even read and counts as set, so its absence
  // cannot cause a refusal.
  const bool sundaySet =
      !rules.billSundays ||
      rateIsSet(db.scalar("SELECT set_val FROM " + qualified(req.schema, "settings") + " WHERE set_key = ?",
                          {QStringLiteral("SUNDAYDAILY")}));
  for (const QString& product : req.products) {
    const bool daily = rules.isDaily(product);
    // A product without an entry counts as set: saleLines joins the same table and would have no
    // line to show for it.
    const bool ownSet = rateSet.value(product, true);
    // Leaves before the costly reading of copies when no line of this product could meet a missing
    // rate.
    if (ownSet && (sundaySet || !daily)) continue;
    std::optional<MissingRate> first;
    for (const BillRunLine& l : saleLines(db, req, rules, product)) {
      // The mark decides, not the day of the week: a daily product billed on one weekday keeps its
      // own mark and rate even on a Sunday. With the own rate set and the Sunday setting missing,
      // a Monday line is passed over and a Sunday-marked one is reported.
      const bool atSundayRate = daily && l.pdtCode == rules.sundayMark;
      if (atSundayRate ? sundaySet : ownSet) continue;
      // Lines come account by account and, within one, from the last day back, so the earliest day
      // has to be found by comparing.
      if (!first || l.date < first->day) first = MissingRate{product, names.value(product, product), l.date, atSundayRate};
    }
    if (first) return first;
  }
  return std::nullopt;
}

QStringList productsOfUnvaluedReturns(Db& db, const BillRequest& req, const BillRules& rules) {
  if (req.products.isEmpty() || !req.from.isValid() || req.to < req.from) return {};
  const QString& schema = req.schema;
  const QString marks = QStringList(req.products.size(), QStringLiteral("?")).join(", ");
  QVariantList products;
  for (const QString& p : req.products) products << p;
  RunConstants run;
  QHash<QString, ReturnRates> own;
  QHash<QString, QString> names;
  {
    QVariantList p = products;
    // The rates product is read even when it is not ticked, because returnRatesOf may value other
    // products' returns at its amounts. If it is ticked too, IN still gives its row once.
    p << rules.ratesProduct;
    QSqlQuery q = db.query("SELECT product_code, product_name, product_ret_amt, product_sal_ret_amt,"
                           " product_old_ret_amt, product_old_sal_ret_amt, product_rate_date FROM " +
                               qualified(schema, "productmaster") + " WHERE product_code IN (" + marks + ", ?)",
                           p);
    while (q.next()) {
      // Codes as the server tells them apart (a return may name its product otherwise).
      const QString code = q.value(0).toString().toUpper();
      names.insert(code, q.value(1).toString());
      own.insert(code, {Money::fromVariant(q.value(2)), Money::fromVariant(q.value(3))});
      if (code == rules.ratesProduct.toUpper()) {
        run.currentReturnRates = own.value(code);
        run.oldReturnRates = {Money::fromVariant(q.value(4)), Money::fromVariant(q.value(5))};
        run.rateDate = q.value(6).toDate();
      }
    }
  }
  // The returns of the agents the run bills, as it reads them.
  QVariantList p{req.unit};
  // Values are bound by position: unit, products, period, then the agent code added below. A new
  // condition with a mark must keep its value in the same order as the text.
  p << products << req.from << req.to;
  // The period is matched on return_date, while return_entry_date is fetched for choosing between
  // the old and the current amounts.
  QString sql = "SELECT r.return_product_code, r.return_copies, r.return_sale_copy, r.return_margin,"
                " r.return_entry_date FROM " + qualified(schema, "circ_return") +
                " r WHERE r.unit_code = ? AND r.return_product_code IN (" + marks +
                ") AND r.return_date BETWEEN ? AND ? AND r.return_cancel_flag = 0 AND r.return_copies > 0";
  if (req.singleAgent()) {
    sql += " AND r.return_agent_code = ?";
    p << req.agentCode;
  }
  // EXISTS keeps one row per return however many accounts match, and leaves out returns of agents
  // whose account for that product the rules do not bill.
  sql += " AND EXISTS (SELECT 1 FROM " + qualified(schema, "circ_agdetails") + " d JOIN " +
         qualified(schema, "circ_agmaster") +
         " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE d.unit_code = r.unit_code"
         " AND d.agent_code = r.return_agent_code AND d.agent_product_code = r.return_product_code" +
         QString(rules.stallAgentsOnly ? " AND m.agent_stall = 1" : "") +
         QString(rules.unfrozenAgentsOnly ? " AND d.agent_freeze = ''" : "") + ")";
  QSet<QString> unvalued;
  QSqlQuery q = db.query(sql, p);
  while (q.next()) {
    const ReturnRow rt{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toDate()};
    const QString product = q.value(0).toString().toUpper();
    if (returnValuedAtNothing(rules, run, own.value(product), rt)) unvalued.insert(product);
  }
  // Walking the request instead of the set gives the names in ticked order; a product without a
  // name row appears under its code.
  QStringList out;
  for (const QString& product : req.products)
    if (unvalued.contains(product.toUpper())) out << names.value(product.toUpper(), product);
  return out;
}

QString unvaluedReturnsText(const QStringList& productNames) {
  return (productNames.size() == 1
              ? QStringLiteral("The Return Amount of %1 is not set: its returned copies cannot be credited.   ")
              : QStringLiteral("The Return Amounts of %1 are not set: their returned copies cannot be credited.   "))
             .arg(productNames.join(", ")) +
         QStringLiteral("\r\nNothing was billed.   ");
}

QString missingRateText(const MissingRate& m) {
  const QString rate = m.sundayRate ? QStringLiteral("The Sunday Rate (setting SUNDAYDAILY) of ")
                                    : QStringLiteral("The Rate of ");
  return rate + m.productName + " is not set: its copies of " + shortDate(m.day) +
         " cannot be billed.   \r\nNothing was billed.   ";
}

}  // namespace circ
