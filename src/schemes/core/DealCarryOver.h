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

#include <QDate>
#include <QString>
#include <QStringList>

#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

QString carryOverSchema();
QDate carryOverDate();

// The older year's deals of the working unit with a counted line (copies above 0 and, with
// `search`, an agent name or client name containing it or an agent code matching it), as the
// deal list shows them.
QList<QVariantList> olderDealListRows(Db& db, const QString& search, const WorkingYear& year);

struct CarryOverResult {
  QStringList carried;
  QStringList alreadyThere;  // in the working year already: left as they are
  QStringList failed;        // with nothing of them written
  bool refused = false;      // the run did not start
};
// What a carry-over works in, made on the window's thread and handed to the run.
struct DealCarryOverScope {
  QString unit;
  QString schema;  // the working year's circulation schema
  QString older;   // the older year's
  QDate day;       // the carry-over date
  CopiesScope copies;
  bool startUpYear = true;  // the working year is the one chosen at start-up
  // The year's unit and schema, its copies as the session's user reads them.
  static DealCarryOverScope of(const WorkingYear& year, const WorkSession& session);
};
// Carries the deals named by `serials`. Refused (nothing done, the year message shown) outside
// the year chosen at start-up, whose series the amendment codes come from.
CarryOverResult carryOverDeals(Db& db, const QStringList& serials, const DealCarryOverScope& scope);
// Those of `serials` the working year holds now, in the order given.
QStringList dealsInYear(Db& db, const QStringList& serials, const DealCarryOverScope& scope);
// The message that ends a run: "Completed", with the deals that were not carried.
QString carryOverReport(const CarryOverResult& r);

}  // namespace circ
