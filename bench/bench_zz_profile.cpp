/*
 * Times the reading of one unit's and product's copies on five days, in a schema that already
 * exists, against counting the same query's rows on the server.
 */
#include <QSqlQuery>
#include "BenchSupport.h"
#include "common/core/DbBulk.h"
#include "copies/core/CopiesOnDate.h"
using namespace circ;
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  bench::BenchDatabase base(bench::serverInfoPath(args));
  Db& db = base.db();
  // The schema must come last on the command line, after any options.
  const QString schema = args.last();
  const CopiesScope scope{schema, "U01", "ZAV", false, {}};
  for (const QDate day : {QDate(2012, 5, 15), QDate(2012, 8, 15), QDate(2012, 10, 15), QDate(2013, 1, 15), QDate(2013, 3, 25)}) {
    const SqlPart p = copiesOnDateSql(scope, day);
    auto t4 = bench::timeRuns(5, [&] { copiesOnDate(db, scope, day); });
    // Only the count crosses to the client here, so sending and reading the rows stay out of this
    // figure.
    auto t5 = bench::timeRuns(5, [&] { QSqlQuery q = db.query("SELECT COUNT(*) FROM (" + p.sql + ") x", p.params); q.next(); });
    std::printf("%s copiesOnDate %.1f  count-on-server %.1f\n", qPrintable(day.toString(Qt::ISODate)), t4.median, t5.median);
  }
}
