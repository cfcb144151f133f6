#include "ledgers/core/ProformaOutstandingRows.h"

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/SqlPart.h"

#include <QSet>

namespace circ {

namespace {

// The summed figures, in the order the rows are read.
const char* const kSums =
    " SUM(o.os_op_bal), SUM(o.os_prev_sale_copies), SUM(o.os_prev_bill), SUM(o.os_prev_short_amt),"
    " SUM(o.os_sale_copy), SUM(o.os_sale_amt), SUM(o.os_ret_copy), SUM(o.os_ret_amt), SUM(o.os_receipt),"
    " SUM(o.os_short_amt), SUM(o.os_collectable), SUM(o.os_closing_bal)";

}  // namespace

std::vector<ProformaOutstandingRow> readProformaOutstanding(Db& db, const ProformaOutstandingRequest& r) {
  std::vector<ProformaOutstandingRow> out;
  if (r.products.isEmpty()) return out;
  const bool perAgent = r.rows == ProformaRows::PerAgent;
  const bool monthly = r.rows == ProformaRows::PerAgentAndPeriod;
  const bool periodicals = r.rows == ProformaRows::PerPeriodAndPromoter;
  const bool area = r.category == ProformaCategory::Area && !periodicals;
  const bool promoters = !perAgent || r.category != ProformaCategory::None;

  QVariantList p;
  QString from = qualified(r.schema, "circ_proforma_outstanding") + " o JOIN " +
                 qualified(r.schema, "circ_agdetails") + " d ON d.agent_code = o.os_agent_code AND d.unit_code = ?";
  p << r.unit;
  if (monthly) {
    from += " AND d.agent_product_code = ?";
    p << r.product;
  } else {
    from += " AND d.agent_product_code = o.product_code";
  }
  if (!periodicals)
    from += " JOIN " + qualified(r.schema, "circ_agmaster") +
            " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code";
  if (area) {
    // The area row of the agent's own unit and product, so that an area code used by several
    // products does not count the agent once per product.
    from += " JOIN " + qualified(r.schema, "circ_area") +
            " ar ON ar.area_code = d.agent_area_code AND ar.area_master_unit = d.unit_code"
            " AND ar.area_product_code = d.agent_product_code"
            " JOIN " + qualified(r.schema, "circ_area_master") + " am ON am.master_code = ar.area_master_area";
  }
  if (promoters) {
    // The promoter row of the working unit: a code that another unit uses too would otherwise
    // count the agent once per unit.
    from += " JOIN " + qualified(r.schema, "fieldpromoter") +
            " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = d.unit_code";
  }

  QStringList where{"o.unit_code = ?"};
  p << r.unit;
  where << boundInList("o.product_code", r.products, p);
  where << "o.os_from_date BETWEEN ? AND ?";
  p << r.from << r.to;
  if (!monthly) {
    // A period lies inside From..To: it starts on or after From and ends on or before To. Both
    // of its days bounded on both sides, the indexes on either day read only those periods.
    where << "o.os_to_date BETWEEN ? AND ?";
    p << r.from << r.to;
  }
  if (r.code) {
    where << (area ? QStringLiteral("am.master_code = ?") : QStringLiteral("d.agent_promoter_code = ?"));
    p << *r.code;
  }
  if (!periodicals) {
    if (r.active != r.inactive) {
      where << "d.agent_disabled = ?";
      p << (r.active ? 0 : 1);
    }
    if (!r.userTypeFlag) where << "d.agent_use_flag = 0";
  }

  QString sql;
  if (periodicals) {
    sql = "SELECT '', '', '', o.os_from_date, MAX(o.os_to_date), d.agent_promoter_code, MAX(f.promoter_name),"
          " '', '', '', '',";
  } else {
    // By area the server would start from the few area rows and read the product's outstanding
    // once per area: the tables are read in the order they are joined, the period's rows first.
    sql = QString::fromLatin1(area ? "SELECT STRAIGHT_JOIN " : "SELECT ") +
          "o.os_agent_code, MAX(m.agent_name), MAX(m.agent_location), " +
          (monthly ? "o.os_from_date, MAX(o.os_to_date), " : "NULL, NULL, ") +
          (promoters ? "MAX(d.agent_promoter_code), MAX(f.promoter_name), " : "'', '', ") +
          (area ? "MAX(d.agent_area_code), MAX(ar.area_name), MAX(am.master_code), MAX(am.master_area),"
                : "'', '', '', '',");
  }
  sql += kSums + QStringLiteral(" FROM ") + from + " WHERE " + where.join(" AND ");
  if (periodicals) {
    sql += " GROUP BY o.os_from_date, d.agent_promoter_code ORDER BY o.os_from_date, d.agent_promoter_code";
  } else if (monthly) {
    sql += " GROUP BY o.os_agent_code, o.os_from_date ORDER BY ";
    sql += area ? "MAX(am.master_code), MAX(d.agent_promoter_code), o.os_agent_code, o.os_from_date"
                : "MAX(d.agent_promoter_code), o.os_agent_code, o.os_from_date";
  } else {
    sql += " GROUP BY o.os_agent_code ORDER BY ";
    switch (r.category) {
      case ProformaCategory::None: sql += "o.os_agent_code"; break;
      case ProformaCategory::Promoter:
        sql += "MAX(f.promoter_priority), MAX(d.agent_promoter_code), o.os_agent_code";
        break;
      case ProformaCategory::Area: sql += "MAX(d.agent_area_code), MAX(d.agent_promoter_code), o.os_agent_code"; break;
    }
  }

  BulkReader q(db, sql, p);
  while (q.next()) {
    ProformaOutstandingRow row;
    row.agent = q.text(0);
    row.name = q.text(1);
    row.location = q.text(2);
    row.from = q.date(3);
    row.to = q.date(4);
    row.promoterCode = q.text(5);
    row.promoterName = q.text(6);
    row.areaCode = q.text(7);
    row.areaName = q.text(8);
    row.areaGroupCode = q.text(9);
    row.areaGroupName = q.text(10);
    auto money = [&](int c) { return Money::fromVariant(q.value(c)); };
    row.opening = money(11);
    row.prevSaleCopies = q.integer(12);
    row.prevBill = money(13);
    row.prevShort = money(14);
    row.saleCopies = q.integer(15);
    row.saleAmount = money(16);
    row.returnCopies = q.integer(17);
    row.returnAmount = money(18);
    row.receipt = money(19);
    row.shortAmount = money(20);
    row.collectable = money(21);
    row.closing = money(22);
    out.push_back(std::move(row));
  }
  return out;
}

QHash<QString, Money> proformaReceipts(Db& db, const OutstandingScope& scope, const QDate& from, const QDate& to) {
  ReceiptSumsRequest r;
  r.schema = scope.schema;
  r.units = {scope.unit};
  r.from = from;
  r.to = to;
  r.products = scope.products;
  r.by = {ReceiptKey::Agent};
  r.security = SecurityReceipts::Both;
  r.countFlaggedRows = true;
  return AgentReceiptSums(db).sums(r);
}

QHash<QString, Money> proformaCollections(Db& db, const OutstandingScope& scope, const QDate& from, const QDate& to) {
  QHash<QString, Money> paid = proformaReceipts(db, scope, from, to);
  if (paid.isEmpty()) return paid;
  QSet<QString> owing;
  BulkReader q(db,
               "SELECT DISTINCT o.os_agent_code FROM " + qualified(scope.schema, "circ_proforma_outstanding") + " o JOIN " +
                   qualified(scope.schema, "circ_agdetails") +
                   " d ON d.agent_code = o.os_agent_code AND d.agent_product_code = o.product_code AND d.unit_code = ?"
                   " WHERE o.unit_code = ? AND o.product_code = ? AND o.os_from_date BETWEEN ? AND ?"
                   " AND o.os_to_date BETWEEN ? AND ?",
               {scope.unit, scope.unit, scope.product, scope.from, scope.to, scope.from, scope.to});
  while (q.next()) owing.insert(q.text(0));
  paid.removeIf([&](const QHash<QString, Money>::iterator it) { return !owing.contains(it.key()); });
  return paid;
}

}  // namespace circ
