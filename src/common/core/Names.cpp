#include "common/core/Names.h"

#include <QDateTime>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {
QString missingRowText(const QString& firstLine) { return firstLine + "\r\n" + "Contact System Administrator.   "; }

QString nameOrMessage(const QString& sql, const QString& code, const QString& firstLine) {
  const QVariant v = Db::shared().scalar(sql, {code});
  if (!v.isValid()) {
    info(missingRowText(firstLine));
    return {};
  }
  return v.toString();
}

const QString kUnitMasterLine = QStringLiteral("Error in Unit Master!!!.   ");
}  // namespace

QString unitMasterErrorText() { return missingRowText(kUnitMasterLine); }

QString UnitName(const WorkingYear& year, const QString& unitCode) {
  return nameOrMessage("SELECT unit_name FROM " + qualified(year.masterDb, "unitmaster") + " WHERE unit_code = ?",
                       unitCode, kUnitMasterLine);
}

QString ProductName(const QString& productCode) {
  return nameOrMessage("SELECT product_name FROM productmaster WHERE product_code = ?", productCode,
                       "Error in Product Master!!!.   ");
}

QString UserGroupName(const WorkingYear& year, const QString& groupCode) {
  return nameOrMessage("SELECT user_group_name FROM " + qualified(year.masterDb, "usergroups") +
                           " WHERE user_group_code = ?",
                       groupCode, "Error in User Group Setup!!!.   ");
}

QString AccountHeadName(const QString& accountCode, bool secondView) {
  const QString column = secondView ? "ac_new_name" : "ac_name";
  return nameOrMessage("SELECT " + column + " FROM accountheads WHERE ac_code = ?", accountCode,
                       "Error in Account Head Master!!!.   ");
}

QString UserNameById(const QString& userId, const QString& masterDb) {
  const QVariant v =
      Db::shared().scalar("SELECT user_name FROM " + qualified(masterDb, "userdetails") + " WHERE user_id = ?", {userId});
  return v.isValid() ? v.toString() : QString();
}

QString ScalarQuery(const QString& sql, const QVariantList& params) {
  QSqlQuery q = Db::shared().query(sql, params);
  if (!q.next()) return {};
  const QVariant v = q.value(0);
  if (v.isNull()) return "0";
  switch (v.typeId()) {
    case QMetaType::QDate: return shortDate(v.toDate());
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (dt.time() == QTime(0, 0)) return shortDate(dt.date());
      return shortDate(dt.date()) + " " + dt.time().toString("HH:mm:ss");
    }
    default: return v.toString();
  }
}

QString SettingValue(const WorkingYear& year, const QString& key) {
  const QVariant v =
      Db::shared().scalar("SELECT set_val FROM " + qualified(year.finDb, "settings") + " WHERE set_key = ?", {key});
  return v.isValid() ? v.toString() : QString();
}

Money AgentTBAmount(const WorkingYear& year, const QString& agentCode, const QDate& periodStart,
                    const QDate& periodEnd) {
  // One row per product is possible; the first by product code counts, so the answer is stable.
  QSqlQuery q = Db::shared().query(
      "SELECT tb_debit_amount, tb_credit_amount FROM " + qualified(year.finDb, "circ_trialbalance") +
          " WHERE tb_agent_code = ? AND tb_from_date = ? AND tb_to_date = ? AND unit_code = ?"
          " ORDER BY tb_product_code LIMIT 1",
      {agentCode, sqlDate(periodStart), sqlDate(periodEnd), year.unit});
  if (!q.next()) return {};
  return Money::fromVariant(q.value(0)) + Money::fromVariant(q.value(1));
}

Money AgentTBAmount(const WorkingYear& year, const QString& agentCode, const QDate& periodStart,
                    const QDate& periodEnd, const QString& productCode) {
  QSqlQuery q = Db::shared().query(
      "SELECT tb_debit_amount, tb_credit_amount FROM " + qualified(year.finDb, "circ_trialbalance") +
          " WHERE tb_agent_code = ? AND tb_from_date = ? AND tb_to_date = ? AND unit_code = ? AND tb_product_code = ?"
          " LIMIT 1",
      {agentCode, sqlDate(periodStart), sqlDate(periodEnd), year.unit, productCode});
  if (!q.next()) return {};
  return Money::fromVariant(q.value(0)) + Money::fromVariant(q.value(1));
}

}  // namespace circ
