#pragma once
// The evening paper's Onam bonus: a quarter of the security contribution each agent was charged
// in the evening paper's bills over a range, beside the agent's outstanding of a billing period,
// for the enabled agents whose closing balance stays within a limit and, when asked, whose
// last-day copies reach a number. One reading of the outstanding rows, one grouped reading of
// the contributions.
#include <QDate>
#include <QList>
#include <QString>

#include "common/core/Money.h"

namespace circ {

class Db;

struct BrvOnamBonusRequest {
  QString schema, unit, product;
  QDate from, to;          // outstanding periods wholly inside
  int copies = 0;          // above 0: last-day copies at least this
  Money closingAtMost;     // closing balance at most this
  QDate scFrom, scTo;      // the contribution lines' dates
  bool countFlaggedRows = false;  // agents with a use flag too (a user with the flag)
};

struct BrvOnamBonusRow {
  QString agentCode, agentName;  // name: agent_name "," agent_location
  qint64 lastDayCopies = 0, retCopies = 0, saleCopies = 0;
  Money opBal, prevBill, receipt, retAmt, saleAmt, debit, credit, totalOs, closing, contribution;
  double bonus = 0;  // a quarter of the contribution, unrounded
  // Columns 3 to 15 all zero.
  bool allZero() const;
};

class BrvOnamBonus {
 public:
  // The rows as listed: an all-zero row is left out unless it would be the first.
  static QList<BrvOnamBonusRow> compute(Db& db, const BrvOnamBonusRequest& r);
};

}  // namespace circ
