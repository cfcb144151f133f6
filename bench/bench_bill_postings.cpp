// Times the four postings of a billed month of a 5,000-agent unit (the bill run's month of
// bench_bill_run): outstanding, circulation trial balance, control account and the daily
// product's accounts posting with the outside system's sales. What each posting stored is
// checked against plain sums of the month's bill lines.
// Usage:
//   build/bench/bench_bill_postings [--server-info FILE] [--agents 5000,20000] [--rows agents x 40] [--plans]
#include <cstdio>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "billing/core/BillPostings.h"
#include "common/core/ClosedDates.h"

using namespace circ;

namespace {

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  const QDate from(2013, 1, 1), to(2013, 1, 31);
  QStringList extra;
  {
    bench::GeneratedBench bdb(args, agents, 1);
    Db& db = bdb.db();
    Db& gen = bdb.gen;
    const QString tag = bdb.circDb.mid(3);
    const QString accounts = "ba_" + tag, dailyBill = "bd_" + tag;
    extra = {accounts, dailyBill};
    try {
      loadSchema(db, CIRC_DB_DIR, "accounts", accounts);
      loadSchema(db, CIRC_DB_DIR, "dailybill", dailyBill);
      bench::generate(gen, bdb.circDb, agents, rows);
      bench::generateBillInputs(gen, bdb.circDb, agents, from, to);
      gen.exec("INSERT INTO " + qualified(bdb.masterDb, "ac_fin_year") + " (ac_db_name, ac_from_date) VALUES (?, ?)",
              {accounts, QDate(2012, 4, 1)});
      gen.exec("INSERT INTO " + qualified(accounts, "acc_accountheads") +
              " (ac_comp_code, ac_code, ac_mod_code, ac_tag, ac_product_code) VALUES ('ZQ', 'S', 'CIRC', 'BILL', 'ZAV'),"
              " ('ZQ', 'L', 'CIRC', 'LED', 'ZAV'), ('ZQ', 'C', 'CIRC', 'SEC', 'ZAV'), ('ZQ', 'I', 'CIRC', 'INSEC', 'ZAV')");
      // The outside system's lines: a sale a day for each of a thousand of its agents.
      bench::insertRows(gen, "INSERT INTO " + qualified(dailyBill, "qrx_zav_bill") +
                                " (unit_code, pdt_code, bill_date, bill_ac_code, bill_debit_amt)",
                        5, 31 * 1000, [&](int i) {
                          return QVariantList{"U01", "ZAV", from.addDays(i % 31), "BILL", 3.75 * (1 + i % 7)};
                        });

      BillRequest req = BillRequest::fromContext(ctx());
      req.from = from;
      req.to = to;
      req.periodText = entryPeriodText(from, to);
      req.products = {"ZAV"};
      {
        BillRun run(db, req);
        if (const BillRefusal no = run.check()) throw BillRunError(no.text);
        run.finalizeSources();
        const BillRunResult r = run.run();
        std::printf("bill run: %d agents, %d lines\n\n", r.agents, r.lines);
      }
      // --plans: the server's plan of the outstanding's month of lines (the first stretch of
      // agents), as it would choose it and with the postings' index named, right after the bill
      // run and again once the table's statistics are counted afresh (after the timings).
      const bool plans = args.contains("--plans");
      const auto printPlans = [&](const char* when) {
        const QString table = qualified(bdb.circDb, "zav_billdetails");
        const QString details = qualified(bdb.circDb, "circ_agdetails");
        const QString bound =
            db.scalar("SELECT agent_code FROM " + details + " WHERE unit_code = 'U01' AND agent_product_code = 'ZAV'"
                      " ORDER BY agent_code LIMIT 1 OFFSET " + QString::number(BillPostings::kAgentsPerStretch))
                .toString();
        for (const QString& lines : {table, table + " FORCE INDEX (ix_postings_pdt)"}) {
          // The outstanding's (and the control account's) groups, and the accounts posting's day sums.
          struct Statement {
            const char* name;
            QString sql;
            QVariantList params;
          };
          const Statement statements[] = {
              {"groups", periodGroups(lines, false, " AND bill_agent_code < ?"), {"U01", from, to, bound}},
              {"day sums",
               "SELECT bill_ac_code, bill_date, SUM(bill_debit_amount), SUM(bill_credit_amount) FROM " + lines +
                   " WHERE unit_code = ? AND bill_use_flag = 0 AND bill_date BETWEEN ? AND ?"
                   " AND bill_ac_code IN ('BILL', 'SC', 'INSEC') GROUP BY bill_ac_code, bill_date"
                   " ORDER BY bill_date, bill_ac_code",
               {"U01", from, to}}};
          for (const Statement& st : statements)
            for (const QVariantList& r : db.rows("EXPLAIN " + st.sql, st.params))
              std::printf("plan of the %s %s%s: %s key %s (%s bytes), %s rows, %s\n", st.name, when,
                          lines == table ? "" : ", named", qPrintable(r.value(3).toString()),
                          qPrintable(r.value(5).toString()), qPrintable(r.value(6).toString()),
                          qPrintable(r.value(8).toString()), qPrintable(r.value(9).toString()));
        }
      };
      if (plans) printPlans("after the bill run");
      Db outside("bench_dailybill");
      outside.open(bench::serverParams(bench::serverInfoPath(args), dailyBill));
      BillPostings postings(db, req);
      bench::Timing all;
      auto step = [&](const char* name, auto fn) {
        PostingOutcome o;
        const bench::Timing t = bench::timeRuns(1, [&] { o = fn(); });
        all.median += t.median;
        all.min += t.min;
        all.peakKb = std::max(all.peakKb, t.peakKb);
        bench::printFigure(name, t, QString("%1 rows%2").arg(o.rows).arg(o.refusal ? "  refused: " + o.refusal.text : ""));
        // A refused posting stored nothing: its figure times no work, and the size has failed.
        if (o.refusal) bench::Figures::run().failed(QString("%1 refused: %2").arg(name, o.refusal.text));
      };
      step("outstanding", [&] { return postings.GenerateOutstanding(); });
      step("circulation trial balance", [&] { return postings.GenerateTrialBalance(); });
      step("control account", [&] { return postings.GenerateControlAccount(); });
      step("accounts trial balance (daily)", [&] { return postings.GenerateAccountsTrialBalanceDaily(outside); });
      bench::printFigure("all four", all);
      if (plans) {
        db.rows("ANALYZE TABLE " + qualified(bdb.circDb, "zav_billdetails"));
        printPlans("counted afresh");
      }
      // The outstanding the postings stored against the month's bill lines read plainly.
      const QString lines = " FROM " + qualified(bdb.circDb, "zav_billdetails") +
                            " WHERE unit_code = 'U01' AND bill_date BETWEEN '2013-01-01' AND '2013-01-31'";
      const auto stored = [&](const char* column) {
        return bench::plainMoney(gen, QString("SELECT SUM(%1) FROM ").arg(column) +
                                         qualified(bdb.circDb, "circ_outstanding") + " WHERE os_from_date = '2013-01-01'");
      };
      bench::check("outstanding: the month's bills and contributions", stored("os_curr_bill"),
                   bench::plainMoney(gen, "SELECT SUM(bill_debit_amount)" + lines + " AND bill_ac_code IN ('BILL', 'SC')"));
      bench::check("outstanding: the month's receipts", stored("os_receipt"),
                   bench::plainMoney(gen, "SELECT SUM(bill_credit_amount)" + lines + " AND bill_ac_code = 'RCPT'"));
      // The circulation trial balance holds each agent's outstanding of the month, debit or credit.
      bench::check("circulation trial balance: the month's balances",
                   bench::plainMoney(gen, "SELECT SUM(tb_debit_amount) - SUM(tb_credit_amount) FROM " +
                                             qualified(bdb.circDb, "circ_trialbalance") +
                                             " WHERE unit_code = 'U01' AND tb_from_date = '2013-01-01'"),
                   bench::plainMoney(gen, "SELECT SUM(ROUND(os_total_os, 2)) FROM " +
                                             qualified(bdb.circDb, "circ_outstanding") +
                                             " WHERE unit_code = 'U01' AND os_from_date = '2013-01-01'"));
      // The control account's heads of the daily, both views together, against the month's bill
      // lines of the daily's agents: the sale values, the receipts and the copies sold.
      const QString agentLines = lines + " AND bill_agent_code IN (SELECT d.agent_code FROM " +
                                 qualified(bdb.circDb, "circ_agdetails") + " d JOIN " +
                                 qualified(bdb.circDb, "circ_agmaster") +
                                 " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
                                 " WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV')";
      const auto control = [&](const QString& head, const char* side) {
        return bench::plainMoney(gen, QString("SELECT SUM(%1) FROM ").arg(side) + qualified(bdb.circDb, "circ_control") +
                                         " WHERE unit_code = 'U01' AND control_pdt_code = 'ZAV'"
                                         " AND control_from_date = '2013-01-01' AND control_head = ?",
                                     {head});
      };
      // The sale values as the agents' bills show them: each bill's debit and credit to the cent.
      bench::check("control account: the sale values",
                   control("Sale Values(ZAV)", "control_credit_amt") - control("Sale Values(ZAV)", "control_debit_amt"),
                   bench::plainMoney(gen, "SELECT SUM(t) FROM (SELECT ROUND(SUM(bill_debit_amount), 2)"
                                         " - ROUND(SUM(bill_credit_amount), 2) t" + agentLines +
                                             " AND bill_ac_code = 'BILL' GROUP BY bill_agent_code, bill_rec_no) b"));
      bench::check("control account: the receipts", control("Receipts(ZAV)", "control_debit_amt"),
                   bench::plainMoney(gen, "SELECT SUM(bill_credit_amount) - SUM(bill_debit_amount)" + agentLines +
                                             " AND bill_ac_code = 'RCPT'"));
      bench::check("control account: the copies sold", control("Sale Copies ZAV", "control_credit_amt"),
                   bench::plainMoney(gen, "SELECT SUM(bill_copies)" + agentLines));
      // The accounts trial balance of the month: each day's sales and contributions of the
      // normal view credited to their heads, and the outside system's sales.
      const auto posted = [&](const char* tag) {
        return bench::plainMoney(gen, "SELECT SUM(tb_credit_amt) FROM " + qualified(accounts, "acc_trialbalance") +
                                         " WHERE unit_code = 'U01' AND tb_comp_code = 'ZQ' AND tb_product_code = 'ZAV'"
                                         " AND tb_date BETWEEN '2013-01-01' AND '2013-01-31' AND tb_from_ledger = ?"
                                         " AND tb_ac_code <> 'L'",
                                     {tag});
      };
      bench::check("accounts trial balance: the sales", posted("DBILL"),
                   bench::plainMoney(gen, "SELECT SUM(bill_debit_amount)" + lines +
                                             " AND bill_use_flag = 0 AND bill_ac_code = 'BILL'"));
      bench::check("accounts trial balance: the security contributions", posted("SEC"),
                   bench::plainMoney(gen, "SELECT SUM(bill_debit_amount)" + lines +
                                             " AND bill_use_flag = 0 AND bill_ac_code = 'SC'"));
      bench::check("accounts trial balance: the outside system's sales", posted("NDBILL"),
                   bench::plainMoney(outside, "SELECT SUM(bill_debit_amt) FROM qrx_zav_bill WHERE unit_code = 'U01'"
                                              " AND pdt_code = 'ZAV' AND bill_ac_code = 'BILL'"
                                              " AND bill_date BETWEEN '2013-01-01' AND '2013-01-31'"));
    } catch (...) {
      for (const QString& s : extra) db.exec("DROP DATABASE IF EXISTS " + ident(s));
      throw;
    }
    for (const QString& s : extra) db.exec("DROP DATABASE IF EXISTS " + ident(s));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A refused run (BillRunError) ends its size as a failure with its text.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
