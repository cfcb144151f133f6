/*
 * Sums an agent's copies in the database and sorts them into the figures that reports use.
 * agentCopyFigures reads the running copies first, then the day's lines by copy type, and adds the
 * caller's bonus to each separately; amendmentPlusMinus stands apart and sums posted changes over
 * a period.
 */
#include "copies/core/AgentCopyFigures.h"
#include "copies/core/AmendmentList.h"

#include "common/core/Calendar.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

QDate NextOpenAmendmentDate(const WorkingYear& year) { return nextOpenAmendmentDate(year, year.unit); }

CopyFigures agentCopyFigures(Db& db, const WorkingYear& year, const QString& agentCode, const QDate& day,
                             const BonusRule& bonus) {
  CopyFigures f;
  if (agentCode.trimmed().isEmpty()) return f;
  const CopiesScope scope{year.finDb, year.unit, year.product, false, agentCode.trimmed()};
  const QString types = qualified(year.finDb, "copytypemaster");

  // Running copies: all lines, and those of the sale types (own sale and the types the copy
  // type master marks as other sales) for the bonus.
  QSqlQuery r = db.query(
      "SELECT COALESCE(SUM(a.agent_current_copy), 0), COALESCE(SUM(CASE WHEN a.agent_copy_type = ? OR t.copy_other_sale = 1 "
      "THEN a.agent_current_copy ELSE 0 END), 0) FROM " + qualified(year.finDb, "circ_ag_copy") + " a LEFT JOIN " + types +
          " t ON t.copy_code = a.agent_copy_type WHERE a.unit_code = ? AND a.agent_product_code = ? AND a.agent_code = ?",
      {kOwnSaleType, year.unit, year.product, scope.agentCode});
  // The left join keeps running lines whose type is not in the copy type master; they count in the
  // first sum, but in the bonus sum only if of the own-sale type.
  if (r.next()) {
    f.slip = r.value(0).toInt();
    if (bonus.earnedBy(r.value(1).toInt())) ++f.slip;
  }

  // Every line of the agent code counts by its rows of use flag 0, whatever the account.
  const SqlPart lines = copiesOnDateSql(scope, day);
  QSqlQuery q = db.query("SELECT l.copy_type, l.sub_code, l.copies, t.copy_type FROM (" + lines.sql + ") l JOIN " +
                             types + " t ON t.copy_code = l.copy_type WHERE l.copies <> 0",
                         lines.params);
  while (q.next()) {
    const QString type = q.value(0).toString();
    const int copies = q.value(2).toInt();
    // The type's group in the master picks the figure: 0 sale, 1 scheme, 2 free. Lines of another
    // group are counted nowhere, so total() leaves them out.
    switch (q.value(3).toInt()) {
      case 0:
        // Within the own-sale type the sub code decides: one that starts with "DEF" is the agent's
        // own line, any other a subscriber's.
        if (type == kOwnSaleType) (q.value(1).toString().startsWith("DEF") ? f.ownSale : f.subscriberSales) += copies;
        else if (type == kBillableFreeType) f.billableFree += copies;
        else f.otherSale += copies;
        break;
      case 1:
        f.scheme += copies;
        break;
      case 2:
        f.free += copies;
        break;
      default:
        break;
    }
  }
  // One copy at most, however far the threshold is passed. At threshold 25 with 10 own, 8 other
  // and 9 subscriber copies, 27 earns it; with subscriberSalesCount off only 18 count and it does
  // not.
  if (bonus.earnedBy(bonus.subscriberSalesCount ? f.sale() : f.ownSale + f.otherSale)) ++f.free;
  return f;
}

PlusMinus amendmentPlusMinus(Db& db, const WorkingYear& year, const QString& agentCode, const QString& agentSerialNo,
                             const QDate& from, const QDate& to) {
  // The serial number narrows this to one account of the agent code, unlike agentCopyFigures,
  // which takes them all. With no matching rows the sums come back as 0, not null.
  QSqlQuery q = db.query("SELECT COALESCE(SUM(amendment_plus), 0), COALESCE(SUM(amendment_minus), 0) FROM " +
                             qualified(year.finDb, "amendment") +
                             " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
                             " AND amendment_agent_serialno = ? AND amendment_date BETWEEN ? AND ?"
                             " AND amendment_auto_flag = 0",
                         {year.unit, year.product, agentCode, agentSerialNo, from, to});
  PlusMinus pm;
  if (q.next()) pm = {q.value(0).toInt(), q.value(1).toInt()};
  return pm;
}

}  // namespace circ
