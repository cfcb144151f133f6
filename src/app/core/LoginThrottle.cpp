#include "app/core/LoginThrottle.h"

#include <algorithm>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {
constexpr int kFirstWaitSeconds = 5;
constexpr int kLongestWaitSeconds = 900;

QString table(const QString& masterDb) { return qualified(masterDb, "login_failures"); }

// The wait after the row's failures and one more, in SQL over the row's own count (`failures`
// standing for the count before the wrong password).
QString waitAfterOneMoreSql() {
  return QStringLiteral("LEAST(%1, %2 << LEAST(GREATEST(failures + 1 - %3, 0), 10))")
      .arg(kLongestWaitSeconds)
      .arg(kFirstWaitSeconds)
      .arg(kFreePasswordTries);
}
}  // namespace

int secondsBeforeNextTry(int failures) {
  if (failures < kFreePasswordTries) return 0;
  const int doublings = std::min(failures - kFreePasswordTries, 10);
  return std::min(kLongestWaitSeconds, kFirstWaitSeconds << doublings);
}

PasswordTry claimPasswordTry(Db& db, const QString& masterDb, int userId) {
  // The server's clock, which every workstation shares.
  const auto state = [&] {
    return db.rows("SELECT failures, TIMESTAMPDIFF(MICROSECOND, NOW(6), next_try) FROM " + table(masterDb) +
                       " WHERE user_id = ?",
                   {userId});
  };
  QList<QVariantList> row = state();
  if (row.isEmpty()) return {};
  if (row[0][0].toInt() < kFreePasswordTries) return {true, 0, true};
  const auto waiting = [](const QVariantList& r) { return !r[1].isNull() && r[1].toLongLong() > 0; };
  if (!waiting(row[0])) {
    // The slot is this try's when no other workstation took it since.
    if (db.exec("UPDATE " + table(masterDb) + " SET next_try = NOW(6) + INTERVAL " + waitAfterOneMoreSql() +
                    " SECOND WHERE user_id = ? AND failures >= ? AND (next_try IS NULL OR next_try <= NOW(6))",
                {userId, kFreePasswordTries}) == 1)
      return {true, 0, true};
    row = state();
    if (row.isEmpty() || !waiting(row[0])) return {true, 0, !row.isEmpty()};
  }
  return {false, std::max<qint64>(1, row[0][1].toLongLong() / 1000), true};
}

WrongPassword recordWrongPassword(Db& db, const QString& masterDb, int userId) {
  static_assert(kFreePasswordTries > 1, "the first wrong password waits for nothing");
  // next_try is set from the count before this failure, before the count moves on.
  db.exec("INSERT INTO " + table(masterDb) +
              " (user_id, failures, next_try) VALUES (?, 1, NULL) ON DUPLICATE KEY UPDATE "
              "next_try = IF(failures + 1 >= ?, NOW(6) + INTERVAL " + waitAfterOneMoreSql() + " SECOND, NULL), "
              "failures = failures + 1",
          {userId, kFreePasswordTries});
  const QList<QVariantList> row =
      db.rows("SELECT failures, GREATEST(0, CEILING(TIMESTAMPDIFF(MICROSECOND, NOW(6), next_try) / 1000000)) FROM " +
                  table(masterDb) + " WHERE user_id = ?",
              {userId});
  if (row.isEmpty()) return {1, 0};
  return {row[0][0].toInt(), row[0][1].toInt()};
}

void forgetWrongPasswords(Db& db, const QString& masterDb, int userId) {
  db.exec("DELETE FROM " + table(masterDb) + " WHERE user_id = ?", {userId});
}

}  // namespace circ
