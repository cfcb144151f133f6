#include "ledgers/core/ProformaLedgers.h"

#include <QSqlQuery>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

LedgerOutcome BuildProformaInvoices(Db& db, LedgerRequest request, LedgerBuilder& builder) {
  request.proforma = true;
  request.agent.clear();
  return readLedger(db, request, builder);
}

LedgerOutcome BuildIndividualProforma(
    Db& db, LedgerRequest request, LedgerBuilder& builder,
    const std::function<Money(const QString&, const QDate&, const QDate&)>& openingAmount) {
  request.proforma = true;
  request.securityTable.clear();  // the statement from the books has no security deposit
  return readIndividualLedger(db, request, builder, openingAmount);
}

namespace {

QString billTable(const Ledger2Request& r, const QString& product) {
  return qualified(r.schema, product.toLower() + "_billdetails");
}

QString placeholders(qsizetype n) {
  QStringList q;
  for (qsizetype i = 0; i < n; ++i) q << QStringLiteral("?");
  return q.join(',');
}

Money amount(const BulkReader& q, int column) { return q.isNull(column) ? Money() : Money::parse(q.text(column)); }

// "dd-MMM-yyyy To dd-MMM-yyyy": the first and the last eleven characters.
std::pair<QDate, QDate> periodOf(const QString& text) {
  return {parseShortDate(text.left(11)), parseShortDate(text.right(11))};
}

// The sum of the amounts (`a`) of the branches, read in one query. UNION ALL: two equal lines
// are two amounts.
Money sumOf(Db& db, const QStringList& selects, const QVariantList& params) {
  QSqlQuery q = db.query("SELECT COALESCE(SUM(a), 0) FROM (" + selects.join(" UNION ALL ") + ") u", params);
  return q.next() ? Money::fromVariant(q.value(0)) : Money();
}

struct Closings {
  QHash<QString, std::pair<QDate, QDate>> opening;  // last closed on or before From
  QHash<QString, QDate> lastEnd;                    // last day any closed period of the product holds
};

// Every bill closing of the taken products in one read, newest first.
Closings readClosings(Db& db, const Ledger2Request& r) {
  Closings c;
  QVariantList params{r.unit};
  for (const QString& p : r.products) params << p;
  BulkReader q(db,
               "SELECT product_code, entry_date, entry_period FROM " + qualified(r.schema, "circ_finalize") +
                   " WHERE unit_code = ? AND entry_type = 'BILL' AND product_code IN (" +
                   placeholders(r.products.size()) + ") ORDER BY product_code, entry_date DESC",
               params);
  while (q.next()) {
    const QString product = q.text(0);
    const QDate closed = q.date(1);
    const std::pair<QDate, QDate> period = periodOf(q.text(2));
    if (!c.lastEnd.contains(product)) c.lastEnd.insert(product, period.second.isValid() ? period.second : closed);
    if (closed <= r.from && !c.opening.contains(product)) c.opening.insert(product, period);
  }
  for (const QString& p : r.products) {
    auto it = c.opening.find(p);
    if (it == c.opening.end() || !it->first.isValid() || !it->second.isValid())
      c.opening.insert(p, p == QLatin1String("BRV") ? kFirstBrvBillPeriod : kFirstBillPeriod);
  }
  return c;
}

// The agent's balance before From: each product's opening line of its period and its lines up to
// the day before From (UNION ALL: equal lines are two amounts), then the receipts and journals
// dated after the product's last closed period that no bill holds yet.
Money readOpening(Db& db, const Ledger2Request& r, const Closings& c) {
  const QDate dayBefore = r.from.addDays(-1);
  QStringList selects;
  QVariantList params;
  for (const QString& p : r.products) {
    const auto& [start, end] = c.opening.value(p);
    selects << "SELECT bill_debit_amount - bill_credit_amount AS a FROM " + billTable(r, p) +
                   " WHERE bill_agent_code = ? AND unit_code = ? AND ((bill_ac_code = 'OPBAL' AND bill_date = ?)"
                   " OR (bill_ac_code IN ('TFS','RCPT','BILL','JOUR','SC','TTS','RTN') AND bill_date BETWEEN ? AND ?))";
    params << r.agent << r.unit << start << start << dayBefore;
  }
  QStringList receiptSpans, journalSpans;
  QVariantList receiptParams, journalParams;
  for (const QString& p : r.products) {
    const QDate after = c.lastEnd.contains(p) ? c.lastEnd.value(p) : c.opening.value(p).second;
    receiptSpans << "(rec_product_code = ? AND rec_date > ?)";
    receiptParams << p << after;
    journalSpans << "(je_product_code = ? AND je_date > ?)";
    journalParams << p << after;
  }
  selects << "SELECT -rec_total FROM " + qualified(r.schema, "circ_receipt") +
                 " WHERE rec_agent_code = ? AND unit_code = ? AND rec_cancel_flag = 0 AND rec_date < ? AND (" +
                 receiptSpans.join(" OR ") + ")";
  params << r.agent << r.unit << r.from << receiptParams;
  selects << "SELECT je_debit_amt - je_credit_amt FROM " + qualified(r.schema, "circ_journalentry") +
                 " WHERE je_agent_code = ? AND unit_code = ? AND je_cancel_flag = 0 AND je_date < ? AND (" +
                 journalSpans.join(" OR ") + ")";
  params << r.agent << r.unit << r.from << journalParams;
  return sumOf(db, selects, params);
}

// The lines of the range from the four sources, by date and then sale, receipt, return, journal,
// security contribution.
std::vector<LedgerBuilder::StatementLine> readStatement(Db& db, const Ledger2Request& r) {
  QStringList selects;
  QVariantList params;
  for (const QString& p : r.products) {
    const QString where =
        " WHERE b.bill_agent_code = ? AND b.unit_code = ? AND b.bill_date BETWEEN ? AND ? AND b.bill_ac_code = 'BILL'";
    const QString join = " b JOIN " + qualified(r.schema, "productmaster") + " pm ON pm.product_code = b.bill_pdt_code";
    if (r.detailed)
      selects << "SELECT b.bill_date AS led_date, CONCAT(pm.product_name, ' - ', b.bill_copies, ' Copies @ Rs. ',"
                 " b.bill_ratepercopy, '/-') AS led_desc, b.bill_debit_amount AS led_debit, 0 AS led_credit,"
                 " 1 AS led_priority FROM " +
                     billTable(r, p) + join + where;
    else
      selects << "SELECT MAX(b.bill_date) AS led_date, CONCAT(MAX(pm.product_name), ' - ', SUM(b.bill_copies),"
                 " ' Copies @ Rs. ', MAX(b.bill_ratepercopy), '/-') AS led_desc, SUM(b.bill_debit_amount) AS led_debit,"
                 " 0 AS led_credit, 1 AS led_priority FROM " +
                     billTable(r, p) + join + where +
                     " GROUP BY YEAR(b.bill_date), MONTH(b.bill_date), b.bill_pdt_code";
    params << r.agent << r.unit << r.from << r.to;
    selects << "SELECT bill_date, IF(bill_ac_code = 'SC', 'Security Contribution',"
               " CONCAT('Forwarding Charges - ', bill_copies, ' Copies')), bill_debit_amount, bill_credit_amount,"
               " IF(bill_ac_code = 'SC', 5, 3) FROM " +
                   billTable(r, p) +
                   " WHERE bill_agent_code = ? AND unit_code = ? AND bill_date BETWEEN ? AND ?"
                   " AND bill_ac_code IN ('RTN','SC')";
    params << r.agent << r.unit << r.from << r.to;
  }
  const QString list = placeholders(r.products.size());
  // One line per receipt, its lines of the taken products added up.
  selects << "SELECT MAX(rec_date), IF(MAX(rec_pay_type) = 1, CONCAT('RCPT - [', rec_master_no,"
             " '] - [ Chq/DD No : ', MAX(rec_chq_no), ']'), CONCAT('RCPT - [', rec_master_no, ']')), 0,"
             " SUM(rec_total), 2 FROM " +
                 qualified(r.schema, "circ_receipt") +
                 " WHERE rec_agent_code = ? AND unit_code = ? AND rec_product_code IN (" + list +
                 ") AND rec_date BETWEEN ? AND ? AND rec_cancel_flag = 0 GROUP BY rec_master_no";
  params << r.agent << r.unit;
  for (const QString& p : r.products) params << p;
  params << r.from << r.to;
  selects << "SELECT j.je_date, CONCAT(h.ac_name, ' - [', j.je_voucher_no, ']'), j.je_debit_amt, j.je_credit_amt, 4"
             " FROM " +
                 qualified(r.schema, "circ_journalentry") + " j JOIN " + qualified(r.schema, "accountheads") +
                 " h ON h.ac_code = j.je_journal_code WHERE j.je_agent_code = ? AND j.unit_code = ?"
                 " AND j.je_product_code IN (" + list + ") AND j.je_date BETWEEN ? AND ? AND j.je_cancel_flag = 0";
  params << r.agent << r.unit;
  for (const QString& p : r.products) params << p;
  params << r.from << r.to;
  // UNION ALL: two equal lines are two amounts of the statement. The description orders lines of
  // one date and kind, so a statement reads the same every time.
  BulkReader q(db, selects.join(" UNION ALL ") + " ORDER BY led_date, led_priority, led_desc", params);
  std::vector<LedgerBuilder::StatementLine> lines;
  while (q.next()) lines.push_back({q.date(0), q.text(1), amount(q, 2), amount(q, 3)});
  return lines;
}

// The codes of the range's sale lines whose product the master lacks: the statement's join to the
// products would leave those lines out.
QStringList productsMissing(Db& db, const Ledger2Request& r) {
  QStringList selects;
  QVariantList params;
  for (const QString& p : r.products) {
    selects << "SELECT b.bill_pdt_code FROM " + billTable(r, p) + " b LEFT JOIN " + qualified(r.schema, "productmaster") +
                   " pm ON pm.product_code = b.bill_pdt_code WHERE b.bill_agent_code = ? AND b.unit_code = ?"
                   " AND b.bill_date BETWEEN ? AND ? AND b.bill_ac_code = 'BILL' AND pm.product_code IS NULL";
    params << r.agent << r.unit << r.from << r.to;
  }
  QStringList codes;
  for (QSqlQuery q = db.query(selects.join(" UNION ") + " ORDER BY 1", params); q.next();)
    codes << q.value(0).toString();
  return codes;
}

const QString kSecurityKinds = QStringLiteral("('SC','TFS','TTS','SRCPT','INSEC')");

// The security deposit before From: the opening line at the end of each product's period and the
// movements from the period's start to the day before From.
Money readSecurityOpening(Db& db, const Ledger2Request& r, const Closings& c) {
  QStringList selects;
  QVariantList params;
  for (const QString& p : r.products) {
    const auto& [start, end] = c.opening.value(p);
    selects << "SELECT CASE bill_ac_code WHEN 'SOPBAL' THEN bill_debit_amount - bill_credit_amount"
               " WHEN 'TFS' THEN -(bill_debit_amount + bill_credit_amount)"
               " ELSE bill_debit_amount + bill_credit_amount END AS a FROM " +
                   billTable(r, p) +
                   " WHERE bill_agent_code = ? AND unit_code = ? AND ((bill_ac_code = 'SOPBAL' AND bill_date = ?)"
                   " OR (bill_ac_code IN " + kSecurityKinds + " AND bill_date BETWEEN ? AND ?))";
    params << r.agent << r.unit << end << start << r.from.addDays(-1);
  }
  return sumOf(db, selects, params);
}

std::vector<LedgerBuilder::SecurityLine> readSecurityLines(Db& db, const Ledger2Request& r) {
  QStringList selects;
  QVariantList params;
  for (const QString& p : r.products) {
    selects << "SELECT bill_date, bill_ac_code, bill_debit_amount + bill_credit_amount FROM " + billTable(r, p) +
                   " WHERE bill_agent_code = ? AND unit_code = ? AND bill_date BETWEEN ? AND ?"
                   " AND bill_ac_code IN " + kSecurityKinds;
    params << r.agent << r.unit << r.from << r.to;
  }
  BulkReader q(db, selects.join(" UNION ALL ") + " ORDER BY bill_date, bill_ac_code", params);
  std::vector<LedgerBuilder::SecurityLine> lines;
  while (q.next()) lines.push_back({q.date(0), q.text(1), amount(q, 2)});
  return lines;
}

}  // namespace

Ledger2Outcome BuildIndividualLedger2(Db& db, const Ledger2Request& r, LedgerBuilder& builder) {
  Ledger2Outcome out;
  QSqlQuery aq = db.query("SELECT d.agent_code, m.agent_name, m.agent_location FROM " +
                              qualified(r.schema, "circ_agdetails") + " d JOIN " +
                              qualified(r.schema, "circ_agmaster") +
                              " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
                              " WHERE d.agent_product_code = ? AND d.unit_code = ? AND d.agent_code = ? LIMIT 1",
                          {r.product, r.unit, r.agent});
  if (r.agent.isEmpty() || !aq.next()) {
    out.noAgent = true;
    return out;
  }
  if (r.products.isEmpty()) {
    out.noProducts = true;
    return out;
  }
  LedgerAgent agent{aq.value(0).toString(), aq.value(1).toString(), aq.value(2).toString(), {}, {}};
  agent.code = r.agent;  // as typed, as every query reads it
  out.missingProducts = productsMissing(db, r);
  if (!out.missingProducts.isEmpty()) return out;
  const Closings closings = readClosings(db, r);
  out.periods = closings.opening;
  out.opening = readOpening(db, r, closings);
  builder.ledger2(agent, r.nameText, r.from, out.opening, readStatement(db, r));
  if (r.security) {
    out.securityOpening = readSecurityOpening(db, r, closings);
    builder.ledger2Security(r.from, out.securityOpening, readSecurityLines(db, r));
  }
  return out;
}

}  // namespace circ
