/*
 * Reads the holiday rows of one unit and product over a range of days in one query, sorts them
 * into sets by holiday_aff_rec, and answers the day tests from those sets. A valid day outside the
 * range is answered by a one-day calendar loaded for it. The free day tests at the end take the
 * same path with a range of one day, so each call with a valid day costs a query.
 */
#include "common/core/Calendar.h"

#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {
const QString kEveningPaper = QStringLiteral("BRV");
}

QDate FirstDayOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

HolidayCalendar HolidayCalendar::load(const WorkingYear& year, const QDate& from, const QDate& to) {
  return load(Db::shared(), from, to, year.unit, year.product, year.finDb);
}

HolidayCalendar HolidayCalendar::load(Db& db, const QDate& from, const QDate& to, const QString& unit,
                                      const QString& product, const QString& schema) {
  HolidayCalendar c;
  c.from_ = from;
  c.to_ = to;
  c.unit_ = unit;
  c.product_ = product;
  c.schema_ = schema;
  // The bounds are kept although no query runs: with `to` before `from` no day is covered, so a
  // later test of a valid day reads that day by itself.
  if (!from.isValid() || !to.isValid() || to < from) return c;
  QSqlQuery q = db.query("SELECT holiday_date, holiday_aff_rec FROM " + qualified(c.schema_, "holiday_master") +
                                       " WHERE unit_code = ? AND product_code = ? AND holiday_date BETWEEN ? AND ?",
                                   {c.unit_, c.product_, sqlDate(from), sqlDate(to)});
  while (q.next()) {
    const QDate d = q.value(0).toDate();
    const int aff = q.value(1).toInt();
    c.anyRows_.insert(d);
    // A NULL holiday_aff_rec reads as 0 and counts as a print row. A value other than 0 or 1 is
    // kept in anyRows_ alone.
    if (aff == 0) c.printRows_.insert(d);
    else if (aff == 1) c.officeRows_.insert(d);
  }
  return c;
}

bool HolidayCalendar::isHoliday(const QDate& d) const {
  if (!d.isValid()) return false;
  // A day outside the range loaded is read on its own, so the answer never depends on the range.
  if (!covers(d)) return load(Db::shared(), d, d, unit_, product_, schema_).isHoliday(d);
  if (product_ != kEveningPaper) return printRows_.contains(d);
  // The evening paper stops on any row of the day, office-only rows included, and on Sundays.
  return anyRows_.contains(d) || d.dayOfWeek() == Qt::Sunday;
}

bool HolidayCalendar::isHolidayAffRec(const QDate& d) const {
  if (!d.isValid()) return false;
  // The calendar loaded here covers d, so the nested call answers from its sets and goes no
  // deeper.
  if (!covers(d)) return load(Db::shared(), d, d, unit_, product_, schema_).isHolidayAffRec(d);
  if (officeRows_.contains(d)) return true;
  return product_ == kEveningPaper && d.dayOfWeek() == Qt::Sunday;
}

QSet<QDate> HolidayCalendar::daysWhere(bool (HolidayCalendar::*test)(const QDate&) const) const {
  QSet<QDate> out;
  if (!from_.isValid() || !to_.isValid()) return out;
  // Both ends are included, and every day tested lies in the range, so the loop runs no further
  // query.
  for (QDate d = from_; d <= to_; d = d.addDays(1))
    if ((this->*test)(d)) out.insert(d);
  return out;
}

QSet<QDate> HolidayCalendar::holidays() const { return daysWhere(&HolidayCalendar::isHoliday); }

bool IsHoliday(const WorkingYear& year, const QDate& day) {
  return HolidayCalendar::load(year, day, day).isHoliday(day);
}

bool IsHolidayAffRec(const WorkingYear& year, const QDate& day) {
  return HolidayCalendar::load(year, day, day).isHolidayAffRec(day);
}

bool IsHolidayOldYear(const WorkingYear& year, const QDate& day) {
  return HolidayCalendar::load(Db::shared(), day, day, year.unit, year.product, Config::olderYearSchema())
      .isHoliday(day);
}

}  // namespace circ
