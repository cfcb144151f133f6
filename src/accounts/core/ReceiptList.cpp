/*
 * Builds the query for a day's receipt list and reads single stored receipts back, scoped by the
 * year's unit and, except for the lines of one receipt, its product. The list query is handed back
 * as text with its parameters and is not run here, while the two free functions run theirs on the
 * connection given. Marks are positional, so the parameters must follow the order in which the SQL
 * pieces are joined. Nothing here writes or locks.
 */
#include "accounts/core/ReceiptList.h"

#include <QSqlQuery>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"

namespace circ {

bool ReceiptList::mayCancel(const QString& userId) {
  return Config::permits(QStringLiteral("ReceiptCancelUsers"), {QStringLiteral("1")}, userId);
}

// Both shapes share the one parameter list at the end, so each must keep its marks in the same
// order: three in the agent joins, then unit, day and product in the WHERE. The agent joins are
// inner ones: a line whose agent has no details row for the product is not listed.
ReceiptList::Query ReceiptList::query(const WorkingYear& year, bool second, const QDate& day, bool consolidated) {
  const QString f = ident(year.finDb);
  const QString unit = year.unit, product = year.product;
  const QString agents =
      " JOIN " + f + ".circ_agmaster a ON a.agent_slno = r.rec_agent_serialno AND a.unit_code = ?"
      " JOIN " + f + ".circ_agdetails d ON d.agent_serialno = a.agent_slno AND d.agent_product_code = ?"
      "  AND d.unit_code = ?";
  const auto texts = [](const QString& payType, const QString& security) {
    return ", CASE " + payType + " WHEN 0 THEN 'Cash' WHEN 1 THEN 'Cheque' WHEN 2 THEN 'DD' WHEN 3 THEN 'CARD'"
           " ELSE '' END AS type_text, CASE WHEN " + security + " = 0 THEN 'Sales' ELSE 'Security' END AS mode";
  };
  QString sql;
  if (consolidated) {
    // Second-view users see every line of a receipt; the others one row per receipt of use flag 0.
    const bool one = !second;
    // A receipt may hold several lines of the product, so grouping by its code needs the other
    // columns reduced to one value: r.rec_no becomes MIN(r.rec_no). Without grouping the column
    // stands as it is. The amount is the voucher's own rec_total, which may also cover lines of
    // other products.
    const auto col = [one](const QString& c) { return one ? "MIN(" + c + ")" : c; };
    sql = "SELECT m.rec_code AS number, " + col("m.rec_agent_code") + " AS agent_code, " + col("a.agent_name") +
          " AS agent_name" + texts(col("r.rec_pay_type"), col("r.rec_sales_security")) + ", " + col("m.rec_total") +
          " AS amount, IFNULL(" + col("r.rec_remarks") + ", '') AS remarks, " + col("r.rec_no") + " AS line_no, " +
          col("m.rec_tmp_rec_no") + " AS leaf, m.rec_code AS master_no, " + col("r.rec_pay_type") + " AS pay_type, " +
          col("r.rec_sales_security") + " AS security"
          " FROM " + f + ".circ_receiptmaster m"
          " JOIN " + f + ".circ_receipt r ON r.rec_master_no = m.rec_code AND r.unit_code = m.unit_code" + agents +
          " WHERE m.unit_code = ? AND r.rec_date = ? AND r.rec_product_code = ? AND m.rec_cancel_flag = 0" +
          (one ? QString(" AND m.rec_use_flag = 0 GROUP BY m.rec_code") : QString()) + " ORDER BY m.rec_code, r.rec_no";
  } else {
    // The number shown differs by view, but line_no carries rec_no for both, so a row can be
    // traced to its line whichever number is displayed.
    sql = QString("SELECT ") + (second ? "r.x_rec_no" : "r.rec_no") +
          " AS number, r.rec_agent_code AS agent_code, a.agent_name AS agent_name" +
          texts("r.rec_pay_type", "r.rec_sales_security") +
          ", r.rec_total AS amount, IFNULL(r.rec_remarks, '') AS remarks, r.rec_no AS line_no, r.rec_tmp_rec_no AS leaf,"
          " r.rec_master_no AS master_no, r.rec_pay_type AS pay_type, r.rec_sales_security AS security"
          " FROM " + f + ".circ_receipt r" + agents +
          " WHERE r.unit_code = ? AND r.rec_date = ? AND r.rec_product_code = ? AND r.rec_cancel_flag = 0" +
          (second ? QString() : QString(" AND r.rec_use_flag = 0")) + " ORDER BY r.rec_no";
  }
  return {sql, {unit, product, unit, unit, day, product}};
}

QSqlRecord storedReceiptLine(Db& db, const WorkingYear& year, const QString& key, bool byCode, bool bySecondNo) {
  const QString f = ident(year.finDb);
  QString where;
  // With both flags set, byCode wins. The first two forms hold a second mark for the product,
  // which is why it is added to the parameters once more for them.
  if (byCode) where = "r.rec_master_no = ? AND r.rec_product_code = ?";
  else if (bySecondNo) where = "r.x_rec_no = ? AND r.rec_product_code = ?";
  else where = "r.rec_master_no = ?";
  QVariantList params{year.unit, year.unit, year.product, year.unit, key};
  if (byCode || bySecondNo) params << year.product;
  params << year.product;
  // By receipt code alone, lines of several products can match: the comparison in ORDER BY gives 1
  // for the year's product and 0 for the others, so DESC puts that line on top for LIMIT 1. Bank
  // and promoter are left joins, so a cash line without either still comes back.
  return firstRecord(db, {"SELECT r.*, a.agent_name, a.agent_location, b.bank_name, b.bank_location, p.promoter_name"
          " FROM " + f + ".circ_receipt r"
          " JOIN " + f + ".circ_agmaster a ON a.agent_slno = r.rec_agent_serialno AND a.unit_code = ?"
          " JOIN " + f + ".circ_agdetails d ON d.agent_serialno = r.rec_agent_serialno AND d.unit_code = ?"
          "  AND d.agent_product_code = ?"
          " LEFT JOIN " + qualified(year.masterDb, "bankmaster") + " b ON b.bank_code = r.rec_bank_code"
          " LEFT JOIN " + f + ".fieldpromoter p ON p.promoter_code = r.rec_promoter_code AND p.unit_code = r.unit_code"
          " WHERE r.unit_code = ? AND " + where +
          " ORDER BY r.rec_product_code = ? DESC, r.x_rec_no LIMIT 1",
          params});
}

// The cancel flag is not tested, so the lines of a cancelled receipt are returned as well.
QList<QSqlRecord> receiptLines(Db& db, const WorkingYear& year, const QString& receiptCode, const QString& agentCode) {
  const QString f = ident(year.finDb);
  return allRecords(db, {"SELECT r.rec_product_code, p.product_name, r.rec_total FROM " + f + ".circ_receipt r"
          " JOIN " + f + ".productmaster p ON p.product_code = r.rec_product_code"
          " WHERE r.rec_master_no = ? AND r.rec_agent_code = ? AND r.unit_code = ? ORDER BY r.x_rec_no",
          {receiptCode, agentCode, year.unit}});
}

}  // namespace circ
