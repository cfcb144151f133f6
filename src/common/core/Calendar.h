#pragma once
// Month arithmetic and the holiday tests. A print holiday (IsHoliday) is a day the product is
// not printed; an office holiday (IsHolidayAffRec) a day the office does not work. The evening
// paper "BRV" also rests every Sunday, in both tests.
#include <QDate>
#include <QSet>
#include <QString>

namespace circ {

class Db;
struct WorkingYear;

QDate FirstDayOfMonth(const QDate& d);

// The holidays of one unit and product over a range of days, read in one query; runs over many
// days (bills, print orders, salary charts) ask this instead of a query per day.
class HolidayCalendar {
 public:
  // The holidays of `unit` and `product` in the circulation schema `schema`, over `db`.
  static HolidayCalendar load(Db& db, const QDate& from, const QDate& to, const QString& unit,
                              const QString& product, const QString& schema);
  // Those of the unit and product of `year`, in its schema, over the shared connection.
  static HolidayCalendar load(const WorkingYear& year, const QDate& from, const QDate& to);

  bool isHoliday(const QDate& d) const;        // not printed that day
  bool isHolidayAffRec(const QDate& d) const;  // office closed that day
  // The days of the range for which the test is true.
  QSet<QDate> holidays() const;
  // The days of the range with a row "no paper that day" (holiday_aff_rec 0) of the product,
  // without the evening paper's Sundays: the days without the paper that some reports count.
  const QSet<QDate>& printHolidayRows() const { return printRows_; }

  QDate from() const { return from_; }
  QDate to() const { return to_; }

 private:
  QSet<QDate> daysWhere(bool (HolidayCalendar::*test)(const QDate&) const) const;
  bool covers(const QDate& d) const { return d.isValid() && d >= from_ && d <= to_; }
  QDate from_, to_;
  QString unit_, product_, schema_;
  QSet<QDate> printRows_;   // rows with holiday_aff_rec 0
  QSet<QDate> officeRows_;  // rows with holiday_aff_rec 1
  QSet<QDate> anyRows_;     // every row, whatever its holiday_aff_rec
};

// One day of the unit and product of `year`.
bool IsHoliday(const WorkingYear& year, const QDate& day);
bool IsHolidayAffRec(const WorkingYear& year, const QDate& day);
// IsHoliday against the older year's schema named by the installation (previous-year figures).
bool IsHolidayOldYear(const WorkingYear& year, const QDate& day);

}  // namespace circ
