#include "accounts/core/ReceiptList.h"

#include <QSqlQuery>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

QString ReceiptList::payTypeText(int payType) {
  switch (payType) {
    case 0: return QStringLiteral("Cash");
    case 1: return QStringLiteral("Cheque");
    case 2: return QStringLiteral("DD");
    case 3: return QStringLiteral("CARD");
    default: return {};
  }
}

bool ReceiptList::mayCancel(const QString& userId) {
  return Config::permits(QStringLiteral("ReceiptCancelUsers"), {QStringLiteral("1")}, userId);
}

QVector<ReceiptListRow> ReceiptList::day(Db& db, const QDate& day, bool consolidated) {
  const QString f = ident(ctx().FinDb);
  const QString unit = ctx().UnitCode, product = ctx().ProductCode;
  const bool second = ctx().UserTypeFlag;
  const QString agents =
      " JOIN " + f + ".circ_agmaster a ON a.agent_slno = r.rec_agent_serialno AND a.unit_code = ?"
      " JOIN " + f + ".circ_agdetails d ON d.agent_serialno = a.agent_slno AND d.agent_product_code = ?"
      "  AND d.unit_code = ?";
  QString sql;
  if (consolidated) {
    // Second-view users see every line of a receipt; the others one row per receipt of use flag 0.
    const QString line = second ? "r.rec_no, r.rec_pay_type, r.rec_sales_security, r.rec_remarks"
                                : "MIN(r.rec_no), MIN(r.rec_pay_type), MIN(r.rec_sales_security), MIN(r.rec_remarks)";
    sql = "SELECT m.rec_code, MIN(m.rec_agent_code), MIN(a.agent_name), " + line +
          ", MIN(m.rec_total), MIN(m.rec_tmp_rec_no), m.rec_code"
          " FROM " + f + ".circ_receiptmaster m"
          " JOIN " + f + ".circ_receipt r ON r.rec_master_no = m.rec_code AND r.unit_code = m.unit_code" + agents +
          " WHERE m.unit_code = ? AND r.rec_date = ? AND r.rec_product_code = ? AND m.rec_cancel_flag = 0" +
          (second ? QString(" GROUP BY m.rec_code, r.rec_product_code, r.rec_no")
                  : QString(" AND m.rec_use_flag = 0 GROUP BY m.rec_code")) +
          " ORDER BY m.rec_code";
  } else {
    sql = QString("SELECT ") + (second ? "r.x_rec_no" : "r.rec_no") +
          ", r.rec_agent_code, a.agent_name, r.rec_no, r.rec_pay_type, r.rec_sales_security, r.rec_remarks,"
          " r.rec_total, r.rec_tmp_rec_no, r.rec_master_no"
          " FROM " + f + ".circ_receipt r" + agents +
          " WHERE r.unit_code = ? AND r.rec_date = ? AND r.rec_product_code = ? AND r.rec_cancel_flag = 0" +
          (second ? QString() : QString(" AND r.rec_use_flag = 0")) + " ORDER BY r.rec_no";
  }
  QSqlQuery q = db.query(sql, {unit, product, unit, unit, day, product});
  QVector<ReceiptListRow> out;
  while (q.next()) {
    ReceiptListRow row;
    row.number = q.value(0).toString();
    row.agentCode = q.value(1).toString();
    row.agentName = q.value(2).toString();
    row.lineNo = q.value(3).toString();
    row.payType = q.value(4).isNull() ? -1 : q.value(4).toInt();
    row.security = q.value(5).toInt() != 0;
    row.remarks = q.value(6).toString();
    row.amount = q.value(7).isNull() ? Money() : Money::fromVariant(q.value(7));
    row.leaf = q.value(8).toString();
    row.masterNo = q.value(9).toString();
    out << row;
  }
  return out;
}

}  // namespace circ
