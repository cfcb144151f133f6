#include "common/core/ClosedDates.h"

#include <QMutex>
#include <QSet>
#include <algorithm>

#include "common/core/Audit.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

ClosedDates::ClosedDates(QString type, const WorkingYear& year)
    : ClosedDates(std::move(type), year.unit, year.product, year.finDb) {}

ClosedDates::ClosedDates(QString type, QString unit, QString product, QString schema)
    : type_(std::move(type)), unit_(std::move(unit)), product_(std::move(product)), schema_(std::move(schema)) {}

QDate ClosedDates::last() const { return last(Db::shared()); }

namespace {
const QString kKey = QStringLiteral(" WHERE unit_code = ? AND product_code = ? AND entry_type = ?");

// The rows of closing_gate this process has seen committed (a row is never removed). A locking
// read of a row not yet made would lock the gap where it goes, and the first saves of a type, each
// making the row in that gap, would deadlock: a row not known is looked for plainly first and made.
// A row this save made is not known until a later save finds it: the save may yet roll back.
QMutex g_gatesLock;
QSet<QString> g_gates;
}  // namespace

QDate ClosedDates::last(Db& db) const {
  const QString t = qualified(schema_, "circ_finalize");
  const QVariantList key{unit_, product_, type_};
  if (!db.inTransaction()) return db.scalar("SELECT MAX(entry_date) FROM " + t + kKey, key).toDate();
  // Inside a save: the type's row of closing_gate, read under a shared lock, which a closing of the
  // type updates. A closing under way is waited for and then seen (its day is in the row, and a
  // locking read reads what was committed); a closing that comes after waits for this save to end.
  // The closed days themselves are read plainly: no lock on circ_finalize holds a closing off.
  const QString gates = qualified(schema_, "closing_gate");
  const QString sql = "SELECT last_date, (SELECT MAX(entry_date) FROM " + t + kKey + ") FROM " + gates + kKey +
                      " LOCK IN SHARE MODE";
  const QString known = schema_ + '|' + unit_ + '|' + product_ + '|' + type_;
  bool seen = false;
  {
    QMutexLocker g(&g_gatesLock);
    seen = g_gates.contains(known);
  }
  // The first save of a type never closed makes its row; a save making it at the same time waits
  // for this one.
  bool made = false;
  const auto makeRow = [&] {
    db.exec("INSERT IGNORE INTO " + gates + " (unit_code, product_code, entry_type) VALUES (?, ?, ?)", key);
    made = true;
  };
  if (!seen && !db.scalar("SELECT 1 FROM " + gates + kKey, key).isValid()) makeRow();
  QList<QVariantList> r = db.rows(sql, key + key);
  if (r.isEmpty() && seen) {
    // The row went after this process saw it (a schema set back to what its scripts make): it is
    // made again as by a first save, rather than read by the older locking of the closed days,
    // which deadlocks with a closing.
    makeRow();
    r = db.rows(sql, key + key);
  }
  QMutexLocker g(&g_gatesLock);
  if (r.isEmpty()) {
    // Still none (removed again meanwhile): the closed days are read under lock, as they were
    // before the rows, and the row is made again by the next save that looks for it.
    g_gates.remove(known);
    g.unlock();
    return db.scalar("SELECT entry_date FROM " + t + kKey + " ORDER BY entry_date DESC LIMIT 1 LOCK IN SHARE MODE", key)
        .toDate();
  }
  if (!made) g_gates.insert(known);
  g.unlock();
  const QDate gate = r[0][0].toDate(), closed = r[0][1].toDate();
  return !gate.isValid() ? closed : !closed.isValid() ? gate : std::max(gate, closed);
}

bool ClosedDates::isOpen(const QDate& day) const { return isOpen(Db::shared(), day); }

bool ClosedDates::isOpen(Db& db, const QDate& day) const {
  const QDate l = last(db);
  return !l.isValid() || day > l;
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

ClosedDates::Close ClosedDates::close(int user, const QDate& day, const QString& period, const QDate& writtenOn) const {
  return close(Db::shared(), user, day, period, writtenOn);
}

ClosedDates::Close ClosedDates::close(Db& db, int user, const QDate& day, const QString& period,
                                      const QDate& writtenOn) const {
  const QString t = qualified(schema_, "circ_finalize");
  Stamp st = stamp(user);
  if (writtenOn.isValid()) st.date = sqlDate(writtenOn);
  int n = 0;
  Transaction::run(db, [&](Transaction& tx) {
    // The type's row first: this waits for the saves that read it and are under way, and the
    // saves after queue behind it.
    db.exec("INSERT INTO " + qualified(schema_, "closing_gate") +
                " (unit_code, product_code, entry_type, last_date) VALUES (?, ?, ?, ?)"
                " ON DUPLICATE KEY UPDATE last_date = GREATEST(COALESCE(last_date, VALUES(last_date)), VALUES(last_date))",
            {unit_, product_, type_, day});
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
