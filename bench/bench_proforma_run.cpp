// Times a week's proforma of a 5,000-agent unit billing a weekly proforma product: the invoice
// run, the outstanding and trial balance, and the three analysis steps of the product (every
// promoter and area group) as the window runs them. The lines, postings and the rows the analyses store are checked against
// plain readings of the tables.
// Usage:
//   build/bench/bench_proforma_run [--server-info FILE] [--agents 5000,20000] [--rows agents x 40]
//                                  [--reuse SCHEMA]
// --reuse times the postings and the analysis steps again over the circulation schema a run kept
// (CIRC_BENCH_KEEP=1) after its week was billed and posted: a 20,000-agent unit takes many
// minutes to generate, and two builds can so be timed over the same rows one after the other.
// Each then stores the week's rows again, and they are checked against the rows the build that
// ran before left (row by row, every column and their order).
#include <QSqlQuery>
#include <cstdio>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "billing/core/BillRun.h"
#include "billing/core/ProformaAnalyses.h"
#include "billing/core/ProformaPostings.h"
#include "common/core/ClosedDates.h"
#include "common/core/Platform.h"

using namespace circ;

namespace {

// A fingerprint of the rows of `table` that `where` picks, every visible column in the order the
// rows were stored (by their row number where the table has one, else by every column): two
// builds that stored the same rows, byte for byte and in the same order, give the same.
QString storedRows(Db& db, const QString& schema, const QString& table, const QString& where,
                   const QVariantList& params) {
  QStringList columns;
  bool numbered = false;
  QSqlQuery c = db.query("SELECT column_name, extra FROM information_schema.columns WHERE table_schema = ?"
                         " AND table_name = ? ORDER BY ordinal_position",
                         {schema, table});
  while (c.next()) {
    if (c.value(1).toString().contains("INVISIBLE")) numbered = numbered || c.value(0).toString() == "row_id";
    else columns << "QUOTE(" + ident(c.value(0).toString()) + ")";
  }
  db.exec("SET SESSION group_concat_max_len = 1073741824");
  const QString row = "MD5(CONCAT_WS(',', " + columns.join(", ") + "))";
  const QString order = numbered ? QStringLiteral("row_id") : columns.join(", ");
  QSqlQuery q = db.query("SELECT COUNT(*), MD5(GROUP_CONCAT(" + row + " ORDER BY " + order + " SEPARATOR '')) FROM " +
                             qualified(schema, table) + " WHERE " + where,
                         params);
  return q.next() ? q.value(0).toString() + " rows " + q.value(1).toString() : QString();
}

// The proforma outstanding and trial balance over the run's week, in their order in the window,
// each timed; a refusal fails the benchmark.
std::pair<PostingOutcome, PostingOutcome> timePostings(Db& db, const BillRequest& req) {
  ProformaPostings postings(db, req);
  PostingOutcome os, tb;
  const bench::Timing osTiming = bench::timeRuns(1, [&] { os = postings.GenerateProformaOutstanding(); });
  bench::printFigure("proforma outstanding", osTiming, QString("%1 rows").arg(os.rows));
  const bench::Timing tbTiming = bench::timeRuns(1, [&] { tb = postings.GenerateProformaTrialBalance(); });
  bench::printFigure("proforma trial balance", tbTiming, QString("%1 rows").arg(tb.rows));
  for (const PostingOutcome* o : {&os, &tb})
    if (o->refusal) bench::Figures::run().failed("a proforma posting refused: " + o->refusal.text);
  return {os, tb};
}

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  const QString product = "WKLY";
  const QDate from(2013, 1, 7), to(2013, 1, 13);  // Monday to Sunday
  {
    // Generated on the connection that waits: at 20,000 agents a generating statement on a busy
    // server outlasts the program's 60-second time-out.
    bench::GeneratedBench bdb(args, agents);
    Db& db = bdb.db();
    const int reuseAt = args.indexOf("--reuse");
    const QString reused = reuseAt >= 0 && reuseAt + 1 < args.size() ? args[reuseAt + 1] : QString();
    if (!reused.isEmpty() && !isSafeIdentifier(reused)) throw DbError("not a schema name: " + reused);
    const QString s = reused.isEmpty() ? bdb.circDb : reused;
    // The analyses write the rows of a unit the master's unit list holds, and only of one: the
    // master is the run's own, a kept unit's too (else the steps over it would only delete).
    db.exec("INSERT IGNORE INTO " + qualified(bdb.masterDb, "unitmaster") + " (unit_code, unit_name) VALUES ('U01', 'Bench Unit')");
    if (reused.isEmpty()) {
      bench::generate(bdb.gen, s, agents, rows, product);
      bench::generateBillInputs(bdb.gen, s, agents, from, to, product);
      // Billed by proforma on Thursdays, its series, and the places the analyses group by.
      db.exec("UPDATE " + qualified(s, "productmaster") + " SET product_proforma = 1, product_bill_cycle = 0");
      db.exec("INSERT INTO " + qualified(s, "numbersetup") + " (no_id, no_value) VALUES ('PI_U01', 'PI000001')");
      db.exec("INSERT INTO " + qualified(s, "circ_monthlybilldate") + " (product_code, bill_date) VALUES (?, ?)",
              {product, from.addDays(3)});
      const int areas = 60, areaGroups = 10, promoters = 50;
      for (int i = 0; i < areaGroups; ++i)
        db.exec("INSERT INTO " + qualified(s, "circ_area_master") + " (master_code, master_area) VALUES (?, ?)",
                {QString("AG%1").arg(i), QString("AREA GROUP %1").arg(i)});
      for (int i = 0; i < areas; ++i)
        db.exec("INSERT INTO " + qualified(s, "circ_area") +
                    " (area_code, area_master_unit, area_product_code, area_master_area) VALUES (?, 'U01', ?, ?)",
                {QString("AR%1").arg(i), product, QString("AG%1").arg(i % areaGroups)});
      for (int i = 0; i < promoters; ++i)
        db.exec("INSERT INTO " + qualified(s, "fieldpromoter") + " (unit_code, promoter_code) VALUES ('U01', ?)",
                {QString("P%1").arg(i)});
      db.exec("UPDATE " + qualified(s, "circ_agdetails") +
                  " SET agent_area_code = CONCAT('AR', CAST(SUBSTRING(agent_code, 2) AS UNSIGNED) % ?),"
                  " agent_promoter_code = CONCAT('P', CAST(SUBSTRING(agent_code, 2) AS UNSIGNED) % ?)",
              {areas, promoters});
      std::printf("generated in %.1f s\n\n", bdb.generationSeconds());
    }

    BillRequest req = BillRequest::fromContext(ctx());
    req.schema = s;
    req.unit = "U01";
    req.from = from;
    req.to = to;
    req.periodText = entryPeriodText(from, to);
    req.products = {product};
    req.workingProduct = product;
    req.billCycle = 0;
    if (reused.isEmpty()) {
      BillRun run(db, req, BillRules::proforma());
      if (const BillRefusal no = run.check()) throw DbError("refused: " + no.text);
      run.finalizeSources();
      BillRunResult r;
      // Timed before the line is made: the run's counts are only known once it has run.
      const bench::Timing runTiming = bench::timeRuns(1, [&] { r = run.run(); });
      bench::printFigure("proforma run of a week", runTiming,
                         QString("%1 agents, %2 lines (read %3, compute %4, write %5 ms)")
                             .arg(r.agents)
                             .arg(r.lines)
                             .arg(r.readMs)
                             .arg(r.computeMs)
                             .arg(r.writeMs));
      const auto [os, tb] = timePostings(db, req);
      bench::check("proforma run: the week's lines", qint64(r.lines),
                   db.scalar("SELECT COUNT(*) FROM " + qualified(s, "wkly_proforma") + " WHERE bill_date BETWEEN ? AND ?",
                             {from, to})
                       .toLongLong());
      // The trial balance holds each agent's closing balance of the week, debit or credit.
      bench::check("proforma trial balance: the week's balances",
                   bench::plainMoney(db, "SELECT SUM(tb_debit_amount) - SUM(tb_credit_amount) FROM " +
                                             qualified(s, "circ_proforma_trialbalance") +
                                             " WHERE unit_code = 'U01' AND tb_from_date = ? AND tb_to_date = ?",
                                     {from, to}),
                   bench::plainMoney(db, "SELECT SUM(ROUND(os_closing_bal, 2)) FROM " +
                                             qualified(s, "circ_proforma_outstanding") +
                                             " WHERE unit_code = 'U01' AND os_from_date >= ? AND os_to_date <= ?",
                                     {from, to}));
      // Every agent billed gets its outstanding row.
      bench::check("proforma outstanding: a row an agent billed", qint64(os.rows),
                   db.scalar("SELECT COUNT(DISTINCT bill_agent_code) FROM " + qualified(s, "wkly_proforma") +
                             " WHERE bill_date BETWEEN ? AND ?",
                             {from, to})
                       .toLongLong());
    }
    // A kept unit's stored rows of the week, as the build that ran last stored them: each build
    // run again over them must store the same rows.
    const QVariantList ofUnitWeek{req.unit, product, from, to};
    const QString osWeek = "unit_code = ? AND product_code = ? AND os_from_date >= ? AND os_to_date <= ?";
    const QString tbWeek = "unit_code = ? AND tb_product_code = ? AND tb_from_date = ? AND tb_to_date = ?";
    const QString stepWeek = "unit_code = ? AND bill_product_code = ? AND bill_period = ?";
    const QVariantList ofStepWeek{req.unit, product, req.periodText};
    const char* stepTables[] = {"circ_area_proforma_analysis", "circ_unit_proforma_analysis",
                                "circ_promoter_proforma_analysis"};
    QHash<QString, QString> keptRows;
    if (!reused.isEmpty()) {
      keptRows["circ_proforma_outstanding"] = storedRows(db, s, "circ_proforma_outstanding", osWeek, ofUnitWeek);
      keptRows["circ_proforma_trialbalance"] = storedRows(db, s, "circ_proforma_trialbalance", tbWeek, ofUnitWeek);
      for (const char* t : stepTables) keptRows[t] = storedRows(db, s, t, stepWeek, ofStepWeek);
      // The postings again over the kept week's lines, in their order in the window.
      const auto [os, tb] = timePostings(db, req);
      bench::check("proforma outstanding: the kept week's rows stored again alike",
                   storedRows(db, s, "circ_proforma_outstanding", osWeek, ofUnitWeek),
                   keptRows["circ_proforma_outstanding"]);
      bench::check("proforma trial balance: the kept week's rows stored again alike",
                   storedRows(db, s, "circ_proforma_trialbalance", tbWeek, ofUnitWeek),
                   keptRows["circ_proforma_trialbalance"]);
    }
    // The analyses as the window runs them: area, unit and promoter steps one after another,
    // each on a connection of its own, sharing the run's readings.
    using Step = PostingOutcome (ProformaAnalyses::*)(const BillProgress&);
    const std::pair<const char*, Step> steps[] = {{"area groups", &ProformaAnalyses::areaSteps},
                                                  {"unit", &ProformaAnalyses::unitSteps},
                                                  {"promoters", &ProformaAnalyses::promoterSteps}};
    const auto readings = std::make_shared<MeasureReadings>();
    bench::Timing all;
    for (const auto& [name, step] : steps) {
      const bench::Timing one = bench::timeRuns(1, [&, step = step] {
        Db own("bench_step");
        own.openLike(db);
        ProformaAnalyses analyses(own, req, readings);
        (analyses.*step)({});
      });
      all = {all.min + one.min, all.median + one.median, all.max + one.max, std::max(all.peakKb, one.peakKb)};
      bench::printFigure(QString("  analysis step: %1").arg(name), one);
    }
    // The rows the steps stored for the week against plain readings: one unit row, a row for
    // each field promoter and each area group of the week's outstanding rows, and the bills of
    // the stall agents (whole rupees a row) in the unit's, the promoters' and the area groups' rows.
    {
      const QVariantList week{req.periodText};
      const QString stored = " WHERE unit_code = 'U01' AND bill_product_code = 'WKLY' AND bill_period = ?";
      const QString billed = " FROM " + qualified(s, "circ_proforma_outstanding") + " o JOIN " +
                             qualified(s, "circ_agdetails") + " d ON d.agent_code = o.os_agent_code"
                             " AND d.agent_product_code = 'WKLY' AND d.unit_code = 'U01'";
      const QString ofWeek = " WHERE o.unit_code = 'U01' AND o.product_code = 'WKLY' AND o.os_from_date >= '2013-01-07'"
                             " AND o.os_to_date <= '2013-01-13'";
      const QString stalls = " JOIN " + qualified(s, "circ_agmaster") +
                             " m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01' AND m.agent_stall = 1";
      const auto count = [&](const QString& sql, const QVariantList& p = {}) { return db.scalar(sql, p).toLongLong(); };
      bench::check("analysis steps: the unit's row",
                   count("SELECT COUNT(*) FROM " + qualified(s, "circ_unit_proforma_analysis") + stored, week), qint64(1));
      bench::check("analysis steps: a row a promoter",
                   count("SELECT COUNT(*) FROM " + qualified(s, "circ_promoter_proforma_analysis") + stored, week),
                   count("SELECT COUNT(DISTINCT d.agent_promoter_code)" + billed + " JOIN " +
                         qualified(s, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code" + ofWeek));
      bench::check("analysis steps: a row an area group",
                   count("SELECT COUNT(*) FROM " + qualified(s, "circ_area_proforma_analysis") + stored, week),
                   count("SELECT COUNT(*) FROM " + qualified(s, "circ_area_master")));
      const auto storedBills = [&](const char* table) {
        return bench::plainMoney(db, "SELECT SUM(bill_current_amount) FROM " + qualified(s, table) + stored, week);
      };
      // Each row's bill: its agents' sum, to whole rupees.
      const auto plainBills = [&](const QString& joins, const QString& group) {
        return bench::plainMoney(db, "SELECT SUM(b) FROM (SELECT ROUND(SUM(o.os_sale_amt)) b" + billed + stalls + joins +
                                         ofWeek + " GROUP BY " + group + ") x");
      };
      bench::check("analysis steps: the unit's bills", storedBills("circ_unit_proforma_analysis"),
                   plainBills("", "o.unit_code"));
      bench::check("analysis steps: the promoters' bills", storedBills("circ_promoter_proforma_analysis"),
                   plainBills(" JOIN " + qualified(s, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code",
                              "d.agent_promoter_code"));
      // Each area group's own-sale copies on the week's last day and on the day before the week:
      // the stall accounts' current copies less the changes after that day, of the accounts with
      // an area of the product.
      const auto plainCopies = [&](const QDate& day) {
        const QString areaOf = " JOIN " + qualified(s, "circ_area") +
                               " ar ON ar.area_code = d.agent_area_code AND ar.area_product_code = d.agent_product_code"
                               " AND ar.area_master_unit = 'U01'";
        QSqlQuery q = db.query(
            "SELECT g.master_code, IFNULL(cur.c, 0) - IFNULL(later.c, 0) FROM " + qualified(s, "circ_area_master") +
                " g LEFT JOIN (SELECT ar.area_master_area k, SUM(c.agent_current_copy) c FROM " +
                qualified(s, "circ_ag_copy") + " c JOIN " + qualified(s, "circ_agdetails") +
                " d ON d.agent_code = c.agent_code AND d.unit_code = 'U01' AND d.agent_product_code = 'WKLY'" + stalls +
                areaOf +
                " WHERE c.unit_code = 'U01' AND c.agent_product_code = 'WKLY' AND c.agent_copy_type = 'CP00000001'"
                " GROUP BY ar.area_master_area) cur ON cur.k = g.master_code"
                " LEFT JOIN (SELECT ar.area_master_area k, SUM(a.amendment_plus - a.amendment_minus) c FROM " +
                qualified(s, "amendment") + " a JOIN " + qualified(s, "circ_agdetails") +
                " d ON d.agent_serialno = a.amendment_agent_serialno AND d.unit_code = 'U01'"
                " AND d.agent_product_code = 'WKLY'" + areaOf +
                " WHERE a.unit_code = 'U01' AND a.amendment_product_code = 'WKLY' AND a.amendment_date > ?"
                " AND a.amendment_copy_type = 'CP00000001' GROUP BY ar.area_master_area) later ON later.k = g.master_code",
            {day});
        QHash<QString, Money> out;
        while (q.next()) out.insert(q.value(0).toString(), Money::fromVariant(q.value(1)));
        return out;
      };
      const QHash<QString, Money> onLastDay = plainCopies(to), dayBefore = plainCopies(from.addDays(-1));
      qint64 copiesAgree = 0;
      QSqlQuery storedCopies = db.query("SELECT area_code, bill_sale_copies, bill_previous_sale_copies FROM " +
                                            qualified(s, "circ_area_proforma_analysis") + stored,
                                        week);
      while (storedCopies.next()) {
        const QString area = storedCopies.value(0).toString();
        if (onLastDay.value(area) == Money::fromVariant(storedCopies.value(1)) &&
            dayBefore.value(area) == Money::fromVariant(storedCopies.value(2)))
          ++copiesAgree;
      }
      bench::check("analysis steps: the area groups' own-sale copies", copiesAgree, qint64(onLastDay.size()));
      bench::check("analysis steps: the area groups' bills", storedBills("circ_area_proforma_analysis"),
                   plainBills(" JOIN " + qualified(s, "circ_area") +
                                  " ar ON ar.area_code = d.agent_area_code AND ar.area_master_unit = 'U01'"
                                  " AND ar.area_product_code = 'WKLY'",
                              "ar.area_master_area"));
    }
    if (!reused.isEmpty())
      for (const char* t : stepTables)
        bench::check(QString("analysis steps: the kept week's rows of %1 stored again alike").arg(t),
                     storedRows(db, s, t, stepWeek, ofStepWeek), keptRows[t]);
    bench::printFigure("the three analysis steps together", all,
                       QString("%1 promoter rows")
                           .arg(db.scalar("SELECT COUNT(*) FROM " + qualified(s, "circ_promoter_proforma_analysis"))
                                    .toLongLong()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A refused run (BillRunError) ends its size as a failure with its text.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
