/*
 * Reads the financial years and moves the session to another unit or year by writing into the
 * WorkingContext it is given. applyYearSwitch must run before the two text functions, since they
 * word whatever dates the context holds at that moment. Database failures pass through to the
 * caller.
 */
#include "app/core/Switching.h"

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

QList<QStringList> financialYearRows() {
  // Callers pick cells by position: 0 unit, 1 period, 2 from, 3 to, 4 default flag.
  QSqlQuery q = Db::shared().query(
      "SELECT unit_code, ac_period, ac_from_date, ac_to_date, ac_default FROM ac_fin_year ORDER BY ac_from_date");
  QList<QStringList> out;
  while (q.next())
    out.append({q.value(0).toString(), q.value(1).toString(), shortDate(q.value(2).toDate()),
                shortDate(q.value(3).toDate()), q.value(4).toString()});
  return out;
}

void applyUnitSwitch(WorkingContext& c, const QString& unitCode, const QString& unitName) {
  c.UnitCode = unitCode;
  c.CurrentUnitName = unitName;
}

bool applyYearSwitch(WorkingContext& c, const QDate& from, const QDate& to) {
  c.FinFrom = from;
  c.FinTo = to;
  QSqlQuery q = Db::shared().query(
      "SELECT ac_period, ac_db_name, ac_default FROM ac_fin_year WHERE ac_from_date = ? AND ac_to_date = ?",
      {sqlDate(from), sqlDate(to)});
  bool found = false;
  // Rows that share the dates: the last one read wins.
  while (q.next()) {
    found = true;
    c.FinPeriod = q.value(0).toString();
    c.FinDb = q.value(1).toString();
    // A null or non-numeric flag reads as 0 and gives false.
    c.FinDefault = q.value(2).toInt() != 0;
  }
  return found;
}

namespace {
QString yearText(const WorkingContext& c) {
  // The years 1 April 2024 to 31 March 2025 read "[Financial Year 01-Apr-2024 - 31-Mar-2025]".
  return "[Financial Year " + shortDate(c.FinFrom) + " - " + shortDate(c.FinTo) + "]";
}
}  // namespace

QString yearPanelText(const WorkingContext& c) {
  return "Brondeval Circulation   " + QString(4, ' ') + c.CurrentUnitName + "  [User : " + c.CurrentUserName + " ]" +
         QString(5, ' ') + yearText(c);
}

QString yearWindowTitle(const WorkingContext& c) {
  return "Brondeval Circulation    " + QString(4, ' ') + c.CurrentUnitName + QString(12, ' ') + "[User : " +
         c.CurrentUserName + " ]" + QString(5, ' ') + yearText(c);
}

}  // namespace circ
