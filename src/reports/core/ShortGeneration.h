#pragma once
// The shorts of a shown shortfall report handed to the separate daily-bill system as its
// outstanding rows (`qrx_outstanding`): one row per listed agent whose short is above 0, for the
// report's unit, the working product and the month the target is for (the month after the billing
// period), under the installation's issue code. The agents' serials come from one join of the
// report's agent codes with the unit's agents; the rows go in as one bulk statement inside one
// transaction of the daily-bill connection, so a run writes all of them or none.
//
//   const ShortBatch b = shortBatch(report);              // from the shown report's rows
//   const bool replace = existingShorts(outside, b) > 0 && askYesNo(kReplaceShortsQuestion);
//   writeShorts(db, outside, b, replace);                  // DbError: nothing written
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "common/core/Money.h"

namespace circ {

class Db;
struct TargetReport;

inline const QString kReplaceShortsQuestion =
    QStringLiteral("Shorts of this unit and period are already in the daily-bill system. Replace them?");
inline const QString kNothingWrittenText = QStringLiteral("Nothing was written.");

struct ShortRow {
  QString agent;
  Money amount;
};

struct ShortBatch {
  QString unit, product, issueCode;
  QDate from, to;            // the month the target is for
  QString schema;            // the circulation year schema of the agents
  QString outsideSchema;     // the daily-bill schema; empty: Config::dailyBillSchema()
  std::vector<ShortRow> rows;  // the agents whose short is above 0, in report order
};

// The issue code the daily-bill system files the shorts under (setting "daily_bill/issue_code").
QString shortIssueCode();

// The batch of a built shortfall report: every agent row's short above 0 (headings, sub totals
// and gaps are no agent rows); the unit and product of the report, the month after its billing
// period.
ShortBatch shortBatch(const TargetReport& r);

// The rows of the batch's unit, product and month the daily-bill system holds already.
int existingShorts(Db& outside, const ShortBatch& b);

// Reads the serials on `db`, then in one transaction of `outside` removes the month's rows of the
// unit and product (when `replace`) and inserts the batch. Returns the rows written; throws
// DbError with nothing written. `step` hears what the run is doing.
int writeShorts(Db& db, Db& outside, const ShortBatch& b, bool replace,
                const std::function<void(const QString& step)>& step = {});

}  // namespace circ
