#pragma once
// Closed days and periods (circ_finalize) per unit, product and entry type: the last closed
// date of a type, whether a day is still open, the next open day, and the closing of a day.
#include <QDate>
#include <QString>
#include <functional>
#include <utility>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// The entry types of circ_finalize.
namespace FinalizeType {
inline const QString Amend = QStringLiteral("AMEND");
inline const QString WeekDayAmend = QStringLiteral("WAMEND");
inline const QString Journal = QStringLiteral("JOUR");
inline const QString Receipt = QStringLiteral("RCPT");
inline const QString PostDatedCheque = QStringLiteral("PDC");
inline const QString Bill = QStringLiteral("BILL");
inline const QString Proforma = QStringLiteral("PI");
inline const QString SalaryCommission = QStringLiteral("SAL");
}  // namespace FinalizeType

inline const QString kDateFinalizedMessage = QStringLiteral("This Date is already finalized.   ");

// Days a proposal passes over (no-print days, office holidays).
using SkipDay = std::function<bool(const QDate&)>;

class ClosedDates {
 public:
  // The closings of `type` in the unit and product of `year` (its circulation schema).
  ClosedDates(QString type, const WorkingYear& year);
  ClosedDates(QString type, QString unit, QString product, QString schema);

  // LastClosedDate: the greatest closed day; invalid when nothing is closed.
  QDate last() const;
  // The same read on `db`. Inside a save's transaction it reads the type's row of closing_gate
  // under a shared lock, which a closing of this type waits for (and which waits for a closing not
  // yet committed): the save either commits before the closing is written, or it sees the closing
  // and is refused. A run that closes and then reads the entries (the bill run) therefore never
  // misses one; and as the saves queue behind a waiting closing, a stream of saves never holds a
  // closing off for longer than the saves already under way take.
  QDate last(Db& db) const;
  // Open: after the last closed day (every day is open when nothing is closed).
  bool isOpen(const QDate& day) const;
  bool isOpen(Db& db, const QDate& day) const;
  // The day to propose: `step` days after the last closed day (after `whenNoneClosed` when
  // nothing is closed), moved on past the days `skip` names.
  QDate nextOpen(const QDate& whenNoneClosed, int step = 1, const SkipDay& skip = {}) const;
  // `day` plus `step` days, moved on past the days `skip` names.
  static QDate advance(const QDate& day, int step, const SkipDay& skip);
  // A closing row of exactly this day exists.
  bool hasClosing(const QDate& day) const;

  enum class Close { Closed, AlreadyClosed };
  // Writes the closing row of `day` unless one exists (one statement, so two workstations
  // closing at once do not both write; run again when the server ends it as a deadlock). It
  // first takes the type's row of closing_gate: it waits for the saves that have read this type's
  // closings and not yet committed, and the saves that come after wait for it. `period` only for "BILL", "PI" and "SAL" rows.
  // `writtenOn` is the row's created_date: today unless given (the bill runs, the proforma
  // run and the special-commission save give their period's last day); `user` (a user id) its
  // created_by.
  Close close(int user, const QDate& day, const QString& period = {}, const QDate& writtenOn = {}) const;
  // The same over a given connection (inside a run's own transaction).
  Close close(Db& db, int user, const QDate& day, const QString& period = {}, const QDate& writtenOn = {}) const;

  // The period picker of the bill ("BILL") and proforma ("PI") reports: the closed periods of
  // the unit and product in the lookup window titled "Billing Periods", 3000 wide: the closing
  // date ("dd-MMM-yyyy", hidden) and the period's text.
  LookupRequest periodsLookup() const;
  // The same lookup over the closings of every unit of the product: one row per closing date,
  // with the period text of one of its rows.
  ClosedDates ofAllUnits() const {
    ClosedDates c = *this;
    c.allUnits_ = true;
    return c;
  }

  const QString& type() const { return type_; }

 private:
  QString type_, unit_, product_, schema_;
  bool allUnits_ = false;
};

// The first and last day of a period written "dd-MMM-yyyy To dd-MMM-yyyy"; invalid dates when
// the text is not of that form.
std::pair<QDate, QDate> parseEntryPeriod(const QString& period);
// The period text of a closing row.
QString entryPeriodText(const QDate& from, const QDate& to);

}  // namespace circ
