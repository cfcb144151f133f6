/*
 * Turns a built shortfall report into a batch and stores that batch through a second database
 * connection. The batch carries what the later calls need, so the report is not consulted again
 * after shortBatch. The count in existingShorts and the delete in writeShorts match on the same
 * three columns, so the count shows what a replacing run would remove.
 */
#include "reports/core/ShortGeneration.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include "common/core/BulkInsert.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "reports/core/CollectionTarget.h"

namespace circ {

namespace {

const QString kTable = QStringLiteral("qrx_outstanding");

QString outsideSchema(const ShortBatch& b) {
  return b.outsideSchema.isEmpty() ? Config::dailyBillSchema() : b.outsideSchema;
}

// Agent code (upper case, as the collation compares) -> serial: the batch's product's row of the
// unit when the agent has one, else any of its rows; a serial left null reads "0".
QHash<QString, QString> serialsOf(Db& db, const ShortBatch& b) {
  QJsonArray codes;
  for (const ShortRow& r : b.rows) codes.append(r.agent);
  // The codes travel as one JSON parameter, so the statement keeps three placeholders however many
  // agents there are. The inner join gives no row for an agent the unit lacks, and the hash then
  // has no entry for it.
  BulkReader q(db,
               "SELECT d.agent_code, d.agent_serialno, d.agent_product_code = ? FROM JSON_TABLE(?, '$[*]' COLUMNS"
               " (code VARCHAR(20) PATH '$')) j JOIN " +
                   qualified(b.schema, "circ_agdetails") + " d ON d.agent_code = j.code AND d.unit_code = ?",
               {b.product, QString::fromUtf8(QJsonDocument(codes).toJson(QJsonDocument::Compact)), b.unit});
  QHash<QString, QString> serials;
  QHash<QString, bool> own;
  while (q.next()) {
    const QString code = q.text(0).toUpper();
    const bool ownProduct = q.toInt(2) == 1;
    // Rows come in no set order: a serial "12" from another product is overwritten when the
    // batch's product brings "7", and later rows leave "7" alone.
    if (serials.contains(code) && (own.value(code) || !ownProduct)) continue;
    serials.insert(code, q.value(1).isNull() ? QStringLiteral("0") : q.text(1));
    own.insert(code, ownProduct);
  }
  return serials;
}

}  // namespace

QString shortIssueCode() { return Config::value(QStringLiteral("daily_bill/issue_code"), QStringLiteral("IS000000001")); }

ShortBatch shortBatch(const TargetReport& r) {
  ShortBatch b;
  b.unit = r.params.unit;
  b.product = r.params.product;
  b.schema = r.params.schema;
  b.issueCode = shortIssueCode();
  // addMonths shortens the day where needed, so 31 January gives the end of February and never
  // skips into March.
  const QDate next = r.params.billTo.addMonths(1);
  b.from = QDate(next.year(), next.month(), 1);
  b.to = QDate(next.year(), next.month(), next.daysInMonth());
  for (const TargetAgent& a : r.agents)
    if (a.shortAmt && *a.shortAmt > Money()) b.rows.push_back({a.code, *a.shortAmt});
  return b;
}

// The issue code is not compared, so rows filed under a different one count too.
int existingShorts(Db& outside, const ShortBatch& b) {
  return outside
      .scalar("SELECT COUNT(*) FROM " + qualified(outsideSchema(b), kTable) +
                  " WHERE unit_code = ? AND pdt_code = ? AND os_from_date = ?",
              {b.unit, b.product, b.from})
      .toInt();
}

int writeShorts(Db& db, Db& outside, const ShortBatch& b, bool replace,
                const std::function<void(const QString&)>& step) {
  // An empty batch returns before the delete, so existing rows stay even when replace is set.
  if (b.rows.empty()) return 0;
  if (step) step(QStringLiteral("Serial numbers of %1 agents").arg(b.rows.size()));
  const QHash<QString, QString> serials = serialsOf(db, b);
  QList<QVariantList> rows;
  rows.reserve(qsizetype(b.rows.size()));
  // The lookup needs the same upper-casing as the keys in serialsOf; an agent not found there gets
  // a null string, not "0".
  for (const ShortRow& r : b.rows)
    rows.push_back({b.unit, b.product, b.issueCode, b.from, b.to, r.agent, serials.value(r.agent.toUpper()),
                    r.amount.toString(3)});
  if (step) step(QStringLiteral("Writing %1 shorts").arg(rows.size()));
  const QString schema = outsideSchema(b);
  // The delete must precede the insert, because the new rows match its condition too.
  Transaction::run(outside, [&](Transaction& t) {
    if (replace)
      outside.exec("DELETE FROM " + qualified(schema, kTable) + " WHERE unit_code = ? AND pdt_code = ? AND os_from_date = ?",
                   {b.unit, b.product, b.from});
    insertRows(outside, qualified(schema, kTable),
                   {"unit_code", "pdt_code", "issue_code", "os_from_date", "os_to_date", "os_agent_code", "os_agent_slno",
                    "os_short"},
                   rows);
    t.commit();
  });
  return int(rows.size());
}

}  // namespace circ
