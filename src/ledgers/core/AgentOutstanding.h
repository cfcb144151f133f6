#pragma once
// What the unit's agents owe after the bill runs, read from the outstanding rows that bill
// generation writes: the agewise debtors (opening, bills, collections and the closing balance
// aged into three buckets) and the outstanding of one billing period per agent. Each report is
// one grouped query over the ticked products, every value bound.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/core/Money.h"

namespace circ {

class Db;

// The closing balance split by age; a bucket left empty shows as an empty cell.
struct AgeBuckets {
  std::optional<Money> recent, previous, oldest;
};

// Covers the closing balance first by the bills of the period, then by the bills of the three
// months before it (`previousQuarter`); what is left is the oldest part, and a credit balance
// goes whole into the oldest bucket.
AgeBuckets ageBalance(Money opening, Money bills, Money collections, Money previousQuarter);

// The unit, the working product, the ticked products and the billing period of a report.
struct OutstandingScope {
  QString schema, unit, product;
  QStringList products;  // ticked product codes
  QDate from, to;
};

struct AgewiseRequest : OutstandingScope {
  QDate till;
};

struct AgewiseAgent {
  QString code, name;  // name: "agent_name,  agent_location"
  Money opening, bills, collections, previousQuarter;
  Money closing() const { return opening + bills - collections; }
  // All of opening, bills, collections and closing zero: the agent gets no row.
  bool idle() const { return opening.isZero() && bills.isZero() && collections.isZero() && closing().isZero(); }
};

// Every agent of the working product in the unit (use flag 0), by code, idle ones included.
std::vector<AgewiseAgent> readAgewise(Db& db, const AgewiseRequest& r);

struct OutstandingRequest : OutstandingScope {
  bool active = false, inactive = false;  // both or neither: every agent
  bool userTypeFlag = false;              // sees agents whose use flag is set
};

struct OutstandingAgent {
  QString code, name;
  std::optional<Money> shortAmount;  // only positive short amounts count; none: empty
  Money security, ledger, bill;
  qint64 copies = 0;
  bool idle() const {
    return (!shortAmount || shortAmount->isZero()) && security.isZero() && ledger.isZero() && bill.isZero() &&
           copies == 0;
  }
};

// The period's outstanding per agent over the ticked products, all-zero agents left out.
std::vector<OutstandingAgent> readOutstanding(Db& db, const OutstandingRequest& r);

// Joins the outstanding rows `o` to the units the user may see: `u` the unit master row, the
// user's id bound at the `?`.
QString userUnitsJoin(const QString& masterSchema);

// "?, ?, ?" for a list of bound values.
QString placeholders(int n);

}  // namespace circ
