#pragma once
// One agent's copies on a day by kind, the agent's running ("slip") copies, and the plus and
// minus amendments over a period. The bonus copy rule is the caller's: the survey gives one
// free copy at 25 sale copies; the tally slip and the print order give their own.
#include <QDate>
#include <QString>

#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// The first day after the last closed "AMEND" day of the unit and product of `year` (tomorrow
// when none is closed), moved on past no-print days.
QDate NextOpenAmendmentDate(const WorkingYear& year);

// One extra copy when the sale copies reach `threshold` (no bonus when threshold <= 0).
struct BonusRule {
  int threshold = 0;
  // Off: only the own and other sale copies count towards it (the tally slip's rule).
  bool subscriberSalesCount = true;
  bool earnedBy(int saleCopies) const { return threshold > 0 && saleCopies >= threshold; }
};

struct CopyFigures {
  int ownSale = 0;          // the agent's own line of the own-sale type
  int subscriberSales = 0;  // the subscriber lines of the own-sale type
  int billableFree = 0;
  int otherSale = 0;  // every other type of the sale group
  int scheme = 0;
  int free = 0;  // the bonus copy included
  int slip = 0;  // running copies of every line, the bonus copy included
  int sale() const { return ownSale + otherSale + subscriberSales; }
  int total() const { return sale() + free + scheme + billableFree; }
};

inline const QString kOwnSaleType = QStringLiteral("CP00000001");
inline const QString kBillableFreeType = QStringLiteral("CP00000003");

// The agent of the unit and product of `year` on `day` (every line of the agent code, by its rows
// with use flag 0 only), and the running copies; an empty code gives zeros. Two queries.
CopyFigures agentCopyFigures(Db& db, const WorkingYear& year, const QString& agentCode, const QDate& day,
                             const BonusRule& bonus);

struct PlusMinus {
  int plus = 0, minus = 0;
};
// The agent's amendments from `from` to `to` (both included), those posted by transfers left out.
PlusMinus amendmentPlusMinus(Db& db, const WorkingYear& year, const QString& agentCode, const QString& agentSerialNo,
                             const QDate& from, const QDate& to);

}  // namespace circ
