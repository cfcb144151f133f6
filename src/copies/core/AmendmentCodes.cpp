#include "copies/core/AmendmentCodes.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"

namespace circ {

QStringList takeAmendmentCodes(Db& db, const QString& table, const QString& unit, const QString& product,
                               const QString& series, int count) {
  QStringList codes = takeCodeBlock(db, series, count);
  QSet<QString> taken;
  for (int from = 0; from < codes.size(); from += 500) {
    const QStringList part = codes.mid(from, 500);
    QVariantList p{unit, product};
    for (const QString& c : part) p << c;
    QSqlQuery q = db.query("SELECT amendment_code FROM " + table + " WHERE unit_code = ? AND amendment_product_code = ?"
                           " AND amendment_code IN (" + QString("?, ").repeated(int(part.size())).chopped(2) + ")",
                           p);
    while (q.next()) taken.insert(q.value(0).toString());
  }
  if (taken.isEmpty()) return codes;
  codes.erase(std::remove_if(codes.begin(), codes.end(), [&](const QString& c) { return taken.contains(c); }),
              codes.end());
  while (codes.size() < count)
    codes << takeNextCode(db, series, [&](const QString& c) {
      return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code = ?",
                       {unit, product, c})
          .isValid();
    });
  return codes;
}

}  // namespace circ
