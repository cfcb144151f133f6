#pragma once
// Saving a special commission chart: the rows of the agents with bill days and the closing of
// the salary period ("SAL"), in one transaction, from the computed rows. A period that already
// has a closing of the unit and product is refused, so a second save never writes a second set.
#include <QDateTime>
#include <QString>

#include "pay/core/SalaryCommissionChart.h"

namespace circ {

class Db;

inline const QString kSalaryPeriodSavedMessage =
    QStringLiteral("The special commission of this period is already saved.   ");

class SalaryCommissionStore {
 public:
  enum class Result { Saved, AlreadySaved };
  // `userId` as created_by; `at` the time of the save.
  static Result save(Db& db, const SalaryCommissionChart& chart, int userId, const QDateTime& at);
  // The last saved salary period's To date of the unit and product; invalid when none.
  static QDate lastSaved(Db& db, const QString& schema, const QString& unit, const QString& product);
};

}  // namespace circ
