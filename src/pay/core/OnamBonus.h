#pragma once
// The Onam bonus of the daily product's agents: one per cent of what an agent paid over the
// bonus year, less its dishonoured cheques, for the agents of a copy band billed in enough
// months with none at zero or below, with few dishonoured cheques, and whose dues after the
// settlement month stay below the round-off amount. Every test is one grouped query over all
// the candidates.
#include <QDate>
#include <QList>
#include <QString>

#include "common/core/Money.h"

namespace circ {

class Db;

// The bonus year and its dates; installation settings, the 2018-19 dates by default.
struct OnamBonusYear {
  QDate from{2018, 8, 1}, to{2019, 7, 31};                 // the bonus year
  QDate balanceFrom{2019, 6, 1}, balanceTo{2019, 6, 30};   // the trial-balance row of the dues
  QDate settleFrom{2019, 7, 1}, settleTo{2019, 7, 31};     // the settlement month
  static OnamBonusYear fromSettings();
};

struct OnamBonusRequest {
  QString schema;          // the year's circulation schema (bills, receipts, journal sums)
  QString defaultSchema;   // the agent tables, the dishonoured-cheque count and the trial balance
  QString unit, product;
  QString agentCode;       // empty: the agents of 10 to 24 copies; else this agent with 25 or more
  Money roundOff;
  OnamBonusYear year = OnamBonusYear::fromSettings();
};

struct OnamBonusRow {
  QString agentCode, agentName;
  Money amount;  // receipts less dishonoured cheques, to two decimals
  Money bonus;   // one per cent of the amount, to two decimals
};

// The dues test: excluded when Left, to two decimals with halves to even, is at least the
// round-off amount, except that a Left of exactly 0 never excludes.
bool duesExclude(const Money& left, const Money& roundOff);
// One per cent of an amount, to two decimals, halves away from zero.
Money onePerCent(const Money& amount);

class OnamBonus {
 public:
  // `lastExamined`, when given, takes the code of the band's last agent, listed or not.
  static QList<OnamBonusRow> compute(Db& db, const OnamBonusRequest& r, QString* lastExamined = nullptr);
};

}  // namespace circ
