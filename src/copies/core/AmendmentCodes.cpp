#include "copies/core/AmendmentCodes.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NumberSeries.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

QStringList takeAmendmentCodes(Db& db, const QString& table, const QString& unit, const QString& product,
                               const QString& seriesSchema, const QString& series, int count) {
  QStringList codes = takeCodeBlock(db, seriesSchema, series, count);
  if (codes.isEmpty()) return codes;
  // The block's codes follow one another: the stored codes among them are read as one range of
  // the key (a list of every code bound value by value cost more than the run's other readings).
  const auto [lo, hi] = std::minmax_element(codes.begin(), codes.end(), [](const QString& a, const QString& b) {
    return compareCodeText(a, b) < 0;
  });
  QSet<QString> ours;
  for (const QString& c : codes) ours.insert(codeKey(c));
  QSet<QString> taken;
  BulkReader q(db,
               "SELECT amendment_code FROM " + table +
                   " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code BETWEEN ? AND ?",
               {unit, product, *lo, *hi});
  while (q.next())
    if (const QString k = codeKey(q.text(0)); ours.contains(k)) taken.insert(k);
  if (taken.isEmpty()) return codes;
  codes.erase(std::remove_if(codes.begin(), codes.end(), [&](const QString& c) { return taken.contains(codeKey(c)); }),
              codes.end());
  while (codes.size() < count)
    codes << takeNextCode(db, seriesSchema, series, [&](const QString& c) {
      return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code = ?",
                       {unit, product, c})
          .isValid();
    });
  return codes;
}

}  // namespace circ
