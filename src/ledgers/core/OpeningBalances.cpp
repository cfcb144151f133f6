#include "ledgers/core/OpeningBalances.h"

#include <QHash>
#include <algorithm>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

namespace {

// A range of at most this many days is bound day by day: the index of unit, day and line kind
// then yields the opening lines alone, where a range of days reads every line of the year.
constexpr qint64 kDaysBoundOneByOne = 1000;
// Days a statement binds: below the server's limit of values it looks up in the index one by one
// (eq_range_index_dive_limit, 200); past it the server guesses the lines from statistics and may
// read the whole table.
constexpr int kDaysPerStatement = 150;

}  // namespace

std::vector<OpeningBalance> readOpeningBalances(Db& db, const OpeningBalanceRequest& r) {
  // The lines summed per agent here, keyed as the server tells the codes apart: grouping them on
  // the server passes every line through a temporary table that a large unit's year outgrows.
  struct Sum {
    Money amount;
    qint64 lines = 0;
  };
  QHash<QString, Sum> sums;
  const qint64 days = r.from.isValid() && r.to.isValid() ? r.from.daysTo(r.to) + 1 : 0;
  // The range as the pieces of days each statement binds; a long range as one stretch of days.
  std::vector<std::pair<QDate, QDate>> pieces;
  if (days > 0 && days <= kDaysBoundOneByOne)
    for (QDate first = r.from; first <= r.to; first = first.addDays(kDaysPerStatement))
      pieces.push_back({first, std::min(r.to, first.addDays(kDaysPerStatement - 1))});
  for (const QString& p : r.products)
    for (size_t piece = 0; piece < std::max<size_t>(pieces.size(), 1); ++piece) {
      QVariantList params{p, r.unit};
      QString sql = "SELECT bill_agent_code, ROUND(bill_debit_amount, 2) - ROUND(bill_credit_amount, 2) FROM " +
                    qualified(r.schema, p.toLower() + "_billdetails") +
                    " WHERE bill_ac_code = 'OPBAL' AND bill_pdt_code = ? AND unit_code = ? AND ";
      if (!pieces.empty()) {
        QStringList marks;
        for (QDate day = pieces[piece].first; day <= pieces[piece].second; day = day.addDays(1)) {
          marks << QStringLiteral("?");
          params << day;
        }
        sql += "bill_date IN (" + marks.join(QLatin1Char(',')) + ")";
      } else {
        sql += QStringLiteral("bill_date BETWEEN ? AND ?");
        params << r.from << r.to;
      }
      if (!r.agent.isEmpty()) {
        sql += QStringLiteral(" AND bill_agent_code = ?");
        params << r.agent;
      }
      BulkReader q(db, sql, params, 4096);
      while (q.next()) {
        // A line without an agent meets none; one without an amount counts as a line of nothing.
        if (q.isNull(0)) continue;
        Sum& s = sums[codeKey(q.text(0))];
        if (!q.isNull(1)) s.amount += Money::parse(q.text(1));
        ++s.lines;
      }
    }
  QVariantList params{r.unit};
  QString sql = "SELECT d.agent_code FROM " + qualified(r.schema, "circ_agdetails") +
                " d WHERE d.unit_code = ? AND d.agent_product_code = 'ZAV' AND d.agent_use_flag = 0";
  if (!r.agent.isEmpty()) {
    sql += " AND d.agent_code = ?";
    params << r.agent;
  }
  sql += " ORDER BY d.agent_code";
  BulkReader q(db, sql, params);
  std::vector<OpeningBalance> out;
  while (q.next()) {
    OpeningBalance b{q.text(0), std::nullopt};
    const auto found = sums.constFind(codeKey(b.agent));
    if (found != sums.constEnd() && found->lines > 0) b.amount = found->amount;
    out.push_back(b);
  }
  return out;
}

void writeOpeningBalances(ReportSheet& s, const std::vector<OpeningBalance>& balances) {
  s.clearAll();
  int r = 0, lastWithAmount = 0;
  for (const OpeningBalance& b : balances) {
    s.setText(++r, 1, b.agent);
    if (!b.amount) continue;
    s.setNumber(r, 2, b.amount->toDouble());
    lastWithAmount = r;
  }
  if (lastWithAmount > 15) s.setTopRow(lastWithAmount - 14);
}

}  // namespace circ
