#include "accounts/ui/AgentPaymentParts.h"

#include "common/core/DateFormat.h"
#include "common/core/Platform.h"

namespace circ {

QDate lastDishonour(const QString& agentCode, const QString& agentSerial) {
  const QVariant d = Db::shared().scalar(
      "SELECT je_date FROM " + qualified(ctx().FinDb, "circ_journalentry") +
          " WHERE je_agent_code = ? AND unit_code = ? AND je_agent_serialno = ? AND je_date > ?"
          " AND je_journal_code = 'JE00011' AND je_cancel_flag = 0 ORDER BY je_date DESC LIMIT 1",
      {agentCode, ctx().UnitCode, agentSerial.trimmed(), today().addDays(-210)});
  return d.isValid() && !d.isNull() ? d.toDate() : QDate();
}

void warnOfDishonour(const QString& agentCode, const QString& agentSerial) {
  const QDate d = lastDishonour(agentCode, agentSerial);
  if (d.isValid()) critical("Alert !!! Dishonoured Cheque.   " + shortDate(d));
}

QStringList freeLeaves(const QString& promoterCode) {
  // Books and leaves of this year, of last year, and this year's books with last year's leaves.
  QStringList parts;
  QVariantList params;
  const QString acc = ctx().AccDb, prev = ctx().AccPrevDb.isEmpty() ? ctx().AccDb : ctx().AccPrevDb;
  for (const auto& [books, leaves] : {std::pair{acc, acc}, {prev, prev}, {acc, prev}}) {
    parts << "SELECT t.rec_no FROM " + qualified(books, "acc_tmp_rec") + " b JOIN " +
                 qualified(leaves, "acc_tmp_rec_trans") +
                 " t ON b.tmp_book_no = t.temp_rec_no WHERE t.unit_code = ? AND b.promoter_code = ?"
                 " AND t.rec_util_flag = 0 AND t.rec_cancel_flag = 0 AND b.tmp_return_flag = 0";
    params << ctx().UnitCode << promoterCode.trimmed();
  }
  QSqlQuery q = Db::shared().query(parts.join(" UNION "), params);
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

LookupRequest promoterLookupRequest(const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT promoter_code, promoter_name FROM " + qualified(ctx().FinDb, "fieldpromoter") + " WHERE unit_code = ?";
  r.params = {ctx().UnitCode};
  const QString p = ctx().ProductCode;
  if (p != QLatin1String("ZAV") && p != QLatin1String("BRV")) r.sql += " AND promoter_product_code = 'ZAV'";
  const QString t = typed.trimmed();
  if (!t.isEmpty()) {
    r.sql += " AND promoter_name LIKE ?";
    r.params << "%" + likeLiteral(t) + "%";
  }
  r.sql += " ORDER BY promoter_name";
  r.displayFields = 2;
  r.title = "Field Promoter";
  r.formWidth = 6000;
  r.columns = {{0, "Promoter Code"}, {6000, "Promoter Name"}};
  return r;
}

}  // namespace circ
