// Times the carry-over of a year from a generated older year of 5,000 agents (--agents N): the
// copy positions (the sale and subscriber free lines opened at the cut-over with their opening
// amendments and copy spans) and the closing balances (trial balance, outstanding, proforma
// outstanding, the opening proforma trial balance, the promoter analysis). Each run goes twice:
// the second finds everything there and writes nothing.
#include <QSqlQuery>

#include <algorithm>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "admin/core/YearTransfer.h"
#include "admin/ui/WorkingYearScope.h"
#include "common/core/Config.h"
#include "common/core/CopyTypes.h"
#include "common/core/DbBulk.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

// The older year's closing balances of every agent the generator made.
void generateBalances(Db& db, const QString& old, int agents) {
  auto code = [](int a) { return QString("A%1").arg(a, 5, 10, QChar('0')); };
  auto serial = [](int a) { return QString("S%1").arg(a, 5, 10, QChar('0')); };
  Transaction t(db);
  // August and July of the daily and the weekly, the evening paper's August.
  int n = 0;
  const QList<std::tuple<QString, QDate, QDate>> periods{{"ZAV", QDate(2012, 8, 1), QDate(2012, 8, 31)},
                                                         {"WKLY", QDate(2012, 8, 1), QDate(2012, 8, 31)},
                                                         {"BRV", QDate(2012, 8, 1), QDate(2012, 8, 31)},
                                                         {"ZAV", QDate(2012, 7, 1), QDate(2012, 7, 31)}};
  for (const auto& [product, from, to] : periods) {
    bench::insertRows(db,
                      "INSERT INTO " + qualified(old, "circ_trialbalance") +
                          " (unit_code, tb_product_code, tb_agent_serialno, tb_agent_code, tb_debit_amount,"
                          " tb_credit_amount, tb_from_date, tb_to_date)",
                      8, agents, [&](int i) {
                        return QVariantList{"U01", product, serial(i + 1), code(i + 1), (i % 7) * 13.25, (i % 5) * 2.5,
                                            from, to};
                      });
    n += agents;
  }
  for (const QDate& from : {QDate(2012, 7, 1), QDate(2012, 8, 1)})
    bench::insertRows(db,
                      "INSERT INTO " + qualified(old, "circ_outstanding") +
                          " (unit_code, product_code, os_agent_code, os_op_bal, os_curr_bill, os_receipt, os_closing_bal,"
                          " os_from_date, os_to_date)",
                      9, agents, [&](int i) {
                        return QVariantList{"U01", "ZAV", code(i + 1), i % 300, i % 900, i % 800, i % 400, from,
                                            from.addMonths(1).addDays(-1)};
                      });
  for (int week = 0; week < 3; ++week)
    bench::insertRows(db,
                      "INSERT INTO " + qualified(old, "circ_proforma_outstanding") +
                          " (unit_code, product_code, os_agent_code, os_op_bal, os_closing_bal, os_from_date, os_to_date)",
                      7, agents, [&](int i) {
                        const QDate from = QDate(2012, 8, 23).addDays(7 * week);
                        return QVariantList{"U01", "WKLY", code(i + 1), i % 90, i % 70, from, from.addDays(6)};
                      });
  bench::insertRows(db,
                    "INSERT INTO " + qualified(old, "circ_promoter_bill_analysis") +
                        " (unit_code, promoter_code, bill_product_code, bill_period, bill_start, bill_stop,"
                        " bill_sale_copies, bill_debit)",
                    8, 150, [&](int i) {
                      return QVariantList{"U01", QString("P%1").arg(i / 3), QStringList{"ZAV", "WKLY", "BRV"}[i % 3],
                                          "AUG 2012", QDate(2012, 8, 25), QDate(2012, 9, 24), i * 40, i * 1.5};
                    });
  t.commit();
  std::printf("older year: %d trial balance rows, %d outstanding rows, %d proforma outstanding rows\n", n, 2 * agents,
              3 * agents);
}

// The server's own pace for what a member's first and second runs do, on the rows they wrote and
// read: each table's rows of the member written again by INSERT ... SELECT into an empty copy of
// the table (same keys), and the plain readings of the older year's lines and of this year's.
void positionFloors(Db& db, const QString& cur, const QString& old, const char* member, const QString& type,
                    const QString& lineFilter) {
  struct Written {
    const char* table;
    QString where;
  };
  const QList<Written> tables{{"circ_ag_copy", "agent_copy_type = ?" + lineFilter},
                              {"amendment", "amendment_copy_type = ?"},
                              {"copy_span", "copy_type = ?"}};
  double firstFloor = 0;
  for (const Written& w : tables) {
    const QString copy = qualified(cur, "bench_floor_copy");
    db.exec("DROP TABLE IF EXISTS " + copy);
    db.exec("CREATE TABLE " + copy + " LIKE " + qualified(cur, w.table));
    std::vector<double> ms;
    qint64 rows = 0;
    for (int i = 0; i < 3; ++i) {
      db.exec("TRUNCATE TABLE " + copy);
      QElapsedTimer t;
      t.start();
      Transaction tr(db);
      db.exec("INSERT INTO " + copy + " SELECT * FROM " + qualified(cur, w.table) + " WHERE " + w.where, {type});
      tr.commit();
      ms.push_back(t.nsecsElapsed() / 1e6);
      rows = db.scalar("SELECT COUNT(*) FROM " + copy).toLongLong();
    }
    db.exec("DROP TABLE " + copy);
    std::sort(ms.begin(), ms.end());
    firstFloor += ms[1];
    std::printf("  floor, %s: INSERT ... SELECT of its %lld %s rows  median %7.1f ms\n", member,
                static_cast<long long>(rows), w.table, ms[1]);
  }
  auto reading = [&](const QString& schema, const char* what, const QString& running) {
    std::vector<double> ms;
    qint64 rows = 0;
    for (int i = 0; i < 3; ++i) {
      QElapsedTimer t;
      t.start();
      BulkReader r(db,
                   "SELECT agent_product_code, agent_code, agent_serialno, agent_copy_type, agent_sub_code,"
                   " agent_scheme_code, agent_current_copy FROM " + qualified(schema, "circ_ag_copy") +
                       " WHERE unit_code = 'U01' AND agent_product_code = 'ZAV'" + running +
                       " AND agent_copy_type = ?" + lineFilter,
                   {type}, 2048);
      rows = 0;
      while (r.next()) ++rows;
      ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("  floor, %s: plain reading of %s's %lld lines  median %7.1f ms\n", member, what,
                static_cast<long long>(rows), ms[1]);
    return ms[1];
  };
  const double older = reading(old, "the older year", " AND agent_current_copy > 0");
  const double here = reading(cur, "this year", "");
  std::printf("  floor, %s, first run (older lines read, lines, rows and spans written): %.0f ms;"
              " second run (both years' lines read): %.0f ms\n",
              member, older + firstFloor, older + here);
}

void run(const QStringList& args, int agents) {
  {
    bench::GeneratedBench base(args, agents, 1);
    Db& db = base.db();
    Db& gen = base.gen;
    const QString old = base.extraSchema("circulation", "_old");
    Config::setValue("database/older_year_schema", old);
    gen.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM00000001'),"
             " ('T_ZAV_AMD_U01', 'TA00000001')");
    bench::generate(gen, old, agents, agents * 12);
    generateBalances(gen, old, agents);
    // This year's agents: the opening proforma trial balance takes its counter agents from them.
    bench::generateAgentPlaces(gen, base.circDb, agents);
    Config::setValue("YearTransfer/ProformaOpeningAgents",
                     [&] {
                       QStringList codes;
                       for (int a = 25; a <= agents; a += 25) codes << QString("A%1").arg(a, 5, 10, QChar('0'));
                       return codes.join(',');
                     }());
    std::printf("generated in %.1f s\n", base.generationSeconds());

    // Each transfer twice; the rows its first run reports transferred are counted plainly in the
    // table it writes, and the second run must find all of them there and write none.
    auto run = [&](const char* what, const QString& table, const std::function<TransferOutcome()>& fn) {
      const QString count = "SELECT COUNT(*) FROM " + qualified(base.circDb, table);
      const qint64 before = gen.scalar(count).toLongLong();
      qint64 stored = 0;
      for (const char* pass : {"first", "second"}) {
        const bool first = QByteArray(pass) == "first";
        TransferOutcome o;
        const bench::Timing t = bench::timeRuns(1, [&] { o = fn(); });
        bench::printFigure(QString("%1, %2 run").arg(what, pass), t,
                           QString("%1 transferred, %2 already there").arg(o.transferred).arg(o.alreadyThere));
        if (first) {
          stored = gen.scalar(count).toLongLong() - before;
          bench::check(QString("%1: rows transferred, counted in %2").arg(what, table), qint64(o.transferred), stored);
        } else {
          bench::check(QString("%1, second run: rows already there").arg(what), qint64(o.alreadyThere), stored);
          bench::check(QString("%1, second run: rows written").arg(what), qint64(o.transferred),
                       gen.scalar(count).toLongLong() - before - stored);
        }
      }
    };
    // The working year and its settings as a window hands them to every transfer.
    const YearScope transferScope = workingYearScope();
    QElapsedTimer positions;
    positions.start();
    run("copy positions, sale", "amendment",
        [&] { return transferCopyPositions(db, CopyPositions::Sale, {}, transferScope); });
    run("copy positions, subscriber free", "amendment",
        [&] { return transferCopyPositions(db, CopyPositions::SubscriberFree, {}, transferScope); });
    std::printf("copy positions, both members, both runs: %.0f ms\n", positions.nsecsElapsed() / 1e6);
    positionFloors(gen, base.circDb, old, "sale", CopyTypeCode::OwnSale, "");
    positionFloors(gen, base.circDb, old, "subscriber free", CopyTypeCode::UnbilledFree,
                   " AND agent_sub_code <> '' AND agent_sub_code NOT LIKE 'DEF%' AND agent_scheme_code = ''");
    run("closing trial balance", "circ_trialbalance",
        [&] { return transferClosingBalance(db, ClosingBalance::TrialBalance, {}, transferScope); });
    run("outstanding", "circ_outstanding",
        [&] { return transferClosingBalance(db, ClosingBalance::Outstanding, {}, transferScope); });
    run("proforma outstanding", "circ_proforma_outstanding",
        [&] { return transferClosingBalance(db, ClosingBalance::ProformaOutstanding, {}, transferScope); });
    run("opening proforma trial balance", "circ_proforma_trialbalance",
        [&] { return transferClosingBalance(db, ClosingBalance::ProformaOpening, {}, transferScope); });
    run("promoter analysis", "circ_promoter_bill_analysis",
        [&] { return transferClosingBalance(db, ClosingBalance::PromoterAnalysis, {}, transferScope); });

    // The copies of the new year's first day, as every reading reads them, against the older
    // year's running copies of the lines carried.
    const qint64 carried =
        gen.scalar("SELECT COALESCE(SUM(agent_current_copy), 0) FROM " + qualified(old, "circ_ag_copy") +
                  " WHERE unit_code = 'U01' AND agent_product_code = 'ZAV' AND agent_current_copy > 0 AND"
                  " (agent_copy_type = 'CP00000001' OR (agent_copy_type = 'CP00000005' AND agent_sub_code <> ''"
                  " AND agent_sub_code NOT LIKE 'DEF%' AND agent_scheme_code = ''))")
            .toLongLong();
    CopiesScope scope = workingCopiesScope();
    scope.countFlaggedRows = true;
    qint64 onCutOver = 0;
    for (const LineCopies& l : copiesOnDate(db, scope, QDate(2012, 9, 1))) onCutOver += l.copies;
    bench::check("copies on the cut-over day against the older year's running copies of the lines", onCutOver, carried);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
