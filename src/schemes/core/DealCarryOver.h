#pragma once
// The carry-over of home-delivery deals from the older year (setting
// "database/older_year_schema") into the working year: each deal with all its lines, and each
// line's copies posted on the carry-over date (setting "schemes/carry_over_date") as a copy
// line of the working year. Every deal goes in a transaction of its own, so a deal that fails
// stays untouched in both years while the others go on.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

QString carryOverSchema();
QDate carryOverDate();

// The older year's deals of the working unit with a counted line (copies above 0 and, with
// `search`, an agent name or client name containing it or an agent code matching it), as the
// deal list shows them.
QList<QVariantList> olderDealListRows(Db& db, const QString& search, const WorkingYear& year = {});

struct CarryOverResult {
  QStringList carried;
  QStringList alreadyThere;  // in the working year already: left as they are
  QStringList failed;        // with nothing of them written
  bool refused = false;      // the run did not start
};
// Carries the deals named by `serials`. Refused (nothing done, the year message shown) outside
// the year chosen at start-up, whose series the amendment codes come from.
CarryOverResult carryOverDeals(Db& db, const QStringList& serials);
// The message that ends a run: "Completed", with the deals that were not carried.
QString carryOverReport(const CarryOverResult& r);

}  // namespace circ
