/*
 * Sums dishonour journals in one grouped query and lays the result on a month axis. The rows read
 * comes back with hold one key and one month each; onAxis folds them into one row per key, with a
 * cell for each axis month. The condition built by journalsWhere serves both the sums and the
 * agent selection, so the two agree on which journals count. Bound values are collected in one
 * list while the SQL text grows, so the order of the calls must follow the order of the
 * placeholders.
 */
#include "accounts/core/DishonourMonths.h"

#include "accounts/core/AgentCollections.h"
#include "accounts/core/AgentReceiptSums.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

namespace {

// The journals of the request: journal head, units, dates and the cancel rule on alias `j`.
QString journalsWhere(const DishonourRequest& r, QVariantList& p) {
  QStringList where{"j.je_journal_code = ?"};
  p << kDishonourJournal;
  if (!r.units.isEmpty()) where << boundInList("j.unit_code", r.units, p);
  if (r.to.isValid()) {
    where << "j.je_date BETWEEN ? AND ?";
    p << r.from << r.to;
  } else {
    where << "j.je_date >= ?";
    p << r.from;
  }
  if (!r.keepCancelled) where << "j.je_cancel_flag = 0";
  return where.join(" AND ");
}

}  // namespace

int DishonourRow::monthsAboveZero() const {
  int n = 0;
  // An absent month is skipped before its amount is compared: months of 0, absent and 50 give 1.
  for (const std::optional<Money>& m : months)
    if (m && *m > Money()) ++n;
  return n;
}

std::vector<DishonourMonth> DishonourMonths::read(const DishonourRequest& r) const {
  QStringList keys;
  for (DishonourKey k : r.by) {
    switch (k) {
      case DishonourKey::Unit: keys << "j.unit_code"; break;
      case DishonourKey::AgentCode: keys << "j.je_agent_code"; break;
      case DishonourKey::AgentSerial: keys << "j.je_agent_serialno"; break;
    }
  }
  keys << MonthAxis::yearMonthSql("j.je_date");
  QVariantList p;
  // The join text stands before the WHERE in the statement, so its values must enter p before
  // journalsWhere adds its own.
  const QString join = r.agents.join("j.je_agent_code", "j.je_agent_serialno", p, "j.unit_code");
  const QString where = journalsWhere(r, p);
  QStringList positions;
  // Groups by column position: with Unit and AgentSerial asked for there are three leading
  // columns, giving GROUP BY 1, 2, 3.
  for (int i = 1; i <= keys.size(); ++i) positions << QString::number(i);
  const QString sql = "SELECT " + keys.join(", ") +
                      ", SUM(j.je_debit_amt), COUNT(*), COUNT(DISTINCT j.je_date) FROM " +
                      qualified(r.schema, "circ_journalentry") + " j" + join + " WHERE " + where + " GROUP BY " +
                      positions.join(", ");
  std::vector<DishonourMonth> out;
  BulkReader q(db_, sql, p);
  // The offset of the columns after the keys. With two keys the month is column 2, the sum 3, the
  // journal count 4 and the date count 5.
  const int n = int(r.by.size());
  while (q.next()) {
    DishonourMonth m;
    for (int i = 0; i < n; ++i) m.key << q.text(i);
    m.yearMonth = q.toInt(n);
    m.amount = Money::fromVariant(q.value(n + 1));
    m.journals = q.toInt(n + 2);
    m.dates = q.toInt(n + 3);
    out.push_back(std::move(m));
  }
  return out;
}

QHash<QString, DishonourRow> DishonourMonths::onAxis(const DishonourRequest& r, const MonthAxis& axis) const {
  QHash<QString, DishonourRow> out;
  for (const DishonourMonth& m : read(r)) {
    const int k = axis.indexOfYearMonth(m.yearMonth);
    // Skipped before the row is looked up, so a key whose months all lie off the axis gets no row.
    if (k < 0) continue;
    DishonourRow& row = out[joinedKey(m.key)];
    if (row.months.empty()) row.months.resize(size_t(axis.count()));
    std::optional<Money>& cell = row.months[size_t(k)];
    // The cell is set even when the sum is zero, which keeps "journals of zero" apart from "no
    // journal".
    if (!cell) {
      cell = Money();
      ++row.monthsWithJournal;
    }
    *cell += m.amount;
    row.total += m.amount;
    // Distinct dates can be added across months because a date belongs to one month only.
    row.dates += m.dates;
  }
  return out;
}

AgentSelection agentsWithDishonours(const DishonourRequest& r) {
  AgentSelection sel;
  QVariantList p;
  const QString where = journalsWhere(r, p);
  sel.rows.sql = "SELECT DISTINCT j.unit_code, j.je_agent_code AS agent_code, j.je_agent_serialno AS agent_serialno FROM " +
                 qualified(r.schema, "circ_journalentry") + " j WHERE " + where;
  sel.rows.params = p;
  // With no unit or several units listed, an agent must be matched together with its unit; with
  // exactly one, the rows all carry that unit already.
  sel.sameUnit = r.units.size() != 1;
  return sel;
}

}  // namespace circ
