#pragma once
// What the bill run credited to agents in a period, listed line by line: the bill bonuses (the
// bonus journal lines with a percentage) and the interest on security deposits ("INSEC" bill
// lines of the daily product). One query each.
#include <QDate>
#include <QList>
#include <QString>

#include "common/core/Money.h"

namespace circ {

class Db;

struct CreditedLine {
  QString unit, agentCode, agentName;  // name: agent_name ", " agent_location
  Money percent;                       // the bonus percentage (bonus lines only)
  Money amount;
  QString promoter, edition;           // bonus lines only
};

struct CreditedRequest {
  QString schema, unit, product;
  QDate from, to;
};

// Bonus journal lines (JE00031) with a percentage, of agents with an unflagged account in the
// product, under that account's promoter and edition; by unit, then the highest percentage.
QList<CreditedLine> bonusLines(Db& db, const CreditedRequest& r);
// "INSEC" lines of the daily product's bills, of agents with an account in the product; by agent,
// day, then the lines' row key.
QList<CreditedLine> interestOnSecurityLines(Db& db, const CreditedRequest& r);

}  // namespace circ
