#include "common/core/ClosedDates.h"

#include "common/core/Audit.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

ClosedDates::ClosedDates(QString type)
    : ClosedDates(std::move(type), ctx().UnitCode, ctx().ProductCode, ctx().FinDb) {}

ClosedDates::ClosedDates(QString type, QString unit, QString product, QString schema)
    : type_(std::move(type)), unit_(std::move(unit)), product_(std::move(product)), schema_(std::move(schema)) {}

QDate ClosedDates::last() const { return last(Db::shared()); }

QDate ClosedDates::last(Db& db) const {
  const QString t = qualified(schema_, "circ_finalize");
  const QVariantList key{unit_, product_, type_};
  if (!db.inTransaction())
    return db.scalar("SELECT MAX(entry_date) FROM " + t + " WHERE unit_code = ? AND product_code = ? AND entry_type = ?",
                     key)
        .toDate();
  // The descending read locks the last closing and the gap after it, where a new closing of
  // this type goes.
  return db.scalar("SELECT entry_date FROM " + t +
                       " WHERE unit_code = ? AND product_code = ? AND entry_type = ?"
                       " ORDER BY entry_date DESC LIMIT 1 LOCK IN SHARE MODE",
                   key)
      .toDate();
}

bool ClosedDates::isOpen(const QDate& day) const { return isOpen(Db::shared(), day); }

bool ClosedDates::isOpen(Db& db, const QDate& day) const {
  const QDate l = last(db);
  return !l.isValid() || day > l;
}

bool ClosedDates::checkOpen(const QDate& day, const QString& refusal) const {
  if (isOpen(day)) return true;
  critical(refusal);
  return false;
}

QDate ClosedDates::advance(const QDate& day, int step, const SkipDay& skip) {
  QDate d = day.addDays(step);
  // A year of skipped days means the calendar is wrong; stop rather than loop.
  for (int i = 0; skip && i < 366 && skip(d); ++i) d = d.addDays(1);
  return d;
}

QDate ClosedDates::nextOpen(const QDate& whenNoneClosed, int step, const SkipDay& skip) const {
  const QDate l = last();
  return advance(l.isValid() ? l : whenNoneClosed, step, skip);
}

bool ClosedDates::hasClosing(const QDate& day) const {
  return Db::shared()
      .scalar("SELECT 1 FROM " + qualified(schema_, "circ_finalize") +
                  " WHERE unit_code = ? AND product_code = ? AND entry_type = ? AND entry_date = ? LIMIT 1",
              {unit_, product_, type_, day})
      .isValid();
}

ClosedDates::Close ClosedDates::close(const QDate& day, const QString& period, const QDate& writtenOn) const {
  return close(Db::shared(), day, period, writtenOn);
}

ClosedDates::Close ClosedDates::close(Db& db, const QDate& day, const QString& period, const QDate& writtenOn) const {
  const QString t = qualified(schema_, "circ_finalize");
  Stamp st = stamp();
  if (writtenOn.isValid()) st.date = sqlDate(writtenOn);
  int n = 0;
  Transaction::run(db, [&](Transaction& tx) {
    n = db.exec(
      "INSERT INTO " + t +
          " (unit_code, product_code, entry_type, entry_date, entry_period, created_by, created_date, created_time)"
          " SELECT ?, ?, ?, ?, ?, ?, ?, ? FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM " + t +
          " WHERE unit_code = ? AND product_code = ? AND entry_type = ? AND entry_date = ?)",
      {unit_, product_, type_, day, period.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(period),
       st.by, st.date, st.time, unit_, product_, type_, day});
    tx.commit();
  });
  return n > 0 ? Close::Closed : Close::AlreadyClosed;
}

LookupRequest ClosedDates::periodsLookup() const {
  LookupRequest r;
  if (allUnits_) {
    r.sql = "SELECT DATE_FORMAT(entry_date, '%d-%b-%Y'), MIN(entry_period) FROM " + qualified(schema_, "circ_finalize") +
            " WHERE product_code = ? AND entry_type = ? GROUP BY entry_date ORDER BY entry_date";
    r.params = {product_, type_};
  } else {
    r.sql = "SELECT DATE_FORMAT(entry_date, '%d-%b-%Y'), entry_period FROM " + qualified(schema_, "circ_finalize") +
            " WHERE unit_code = ? AND product_code = ? AND entry_type = ? ORDER BY entry_date";
    r.params = {unit_, product_, type_};
  }
  r.displayFields = 2;
  r.title = QStringLiteral("Billing Periods");
  r.formWidth = 3000;
  // The closing date travels hidden; the periods' texts are what the user reads.
  r.columns = {{0, QStringLiteral("Entry Date")}, {3000, QStringLiteral("Billing Periods")}};
  return r;
}

std::pair<QDate, QDate> parseEntryPeriod(const QString& period) {
  const QStringList parts = period.split(QStringLiteral(" To "));
  if (parts.size() != 2) return {};
  return {parseShortDate(parts[0]), parseShortDate(parts[1])};
}

QString entryPeriodText(const QDate& from, const QDate& to) { return shortDate(from) + " To " + shortDate(to); }

}  // namespace circ
