// Times the special commission chart on the bench unit (5,000 agents, a year of amendments with
// their spans; 1,000 of them salaried with margin copies), with a month's receipts, returns and
// journals and the month's bill lines: the chart of a month and its save; and the Onam bonus over
// a bonus year of monthly bills, receipts and journals of every agent. The charts' agents and the
// bonuses of the listed agents are checked against plain readings.
// Last, the interest on security list of a month of daily bill lines (a sale line a day, weekly
// receipts and returns, and the month-end interest lines), against a plain reading of its lines.
// Usage:
//   build/bench/bench_pay [--server-info FILE] [--agents 5000,20000] [--runs 5] [--reuse SCHEMA]
// --reuse reads the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1) instead of
// generating one.
#include <QSqlQuery>
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "common/core/Config.h"
#include "pay/core/BrvOnamBonus.h"
#include "pay/core/CreditedAgents.h"
#include "pay/core/OnamBonus.h"
#include "pay/core/SalaryCommissionChart.h"
#include "pay/core/SalaryCommissionStore.h"

using namespace circ;
using bench::report;

namespace {

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    const QDate from(2012, 10, 1), to(2012, 10, 31);
    const QString reused = bench::reusedSchema(args, db, gen, false);
    const QString schema = reused.isEmpty() ? bdb.circDb : reused;
    const bool generating = reused.isEmpty();
    const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
    const QString agent = "CONCAT('A', LPAD(i, 5, '0'))";
    if (generating) {
      bench::generate(gen, bdb.circDb, agents, agents * 40);
      bench::generateBillInputs(gen, bdb.circDb, agents, from, to);
      gen.exec("UPDATE productmaster SET product_comm_rate = 0.5");
      // Every fifth agent is salaried, with margin copies of 2 to 11.
      gen.exec("UPDATE circ_agdetails SET agent_sal_agent = 1, agent_margin_copies = 2 + MOD(CAST(SUBSTR(agent_code, 2)"
               " AS UNSIGNED), 10) WHERE MOD(CAST(SUBSTR(agent_code, 2) AS UNSIGNED), 5) = 0");
      gen.exec("SET SESSION max_recursive_iterations = 1000000");
      // September's bill (the opening balance) and October's, four lines each.
      for (const char* day : {"2012-09-30", "2012-10-31"})
        for (const char* kind : {"OPBAL", "BILL", "RTN", "RCPT"})
          gen.exec(QString("INSERT INTO zav_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code,"
                           " bill_ac_code, bill_copies, bill_debit_amount, bill_credit_amount) " + n +
                           "SELECT 'U01', 'ZAV', CONCAT('%1', i), '%1', " + agent +
                           ", '%2', MOD(i, 30), IF('%2' IN ('OPBAL', 'BILL'), 100 + MOD(i, 900), 0),"
                           " IF('%2' IN ('OPBAL', 'BILL'), 0, 10 + MOD(i, 90)) FROM n")
                       .arg(day, kind));
      gen.exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
               " VALUES ('U01', 'ZAV', 'BILL', '2012-10-15', '16-Sep-2012 To 15-Oct-2012')");
      for (const char* t : {"zav_billdetails", "circ_agdetails", "circ_return", "circ_receipt", "circ_journalentry"})
        db.query(QStringLiteral("ANALYZE TABLE ") + t);
    }
    std::printf("%lld salaried agents, %lld amendments\n\n",
                db.scalar("SELECT COUNT(*) FROM circ_agdetails WHERE agent_sal_agent = 1").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM amendment").toLongLong());

    const SalaryCommissionRequest req{schema, "U01", "ZAV", from, to, true, true, ChartVariant::Main};
    SalaryCommissionChart chart;
    report("special commission chart of a month", runs, [&] {
      chart = SalaryCommissionChart::compute(db, req);
      qint64 copies = 0;
      for (const SalaryCommissionRow& r : chart.rows) copies += r.commCopies;
      return QString("%1 agents, %2 commission copies").arg(chart.rows.size()).arg(copies);
    });
    bench::check("special commission chart: the salaried agents", qint64(chart.rows.size()),
                 db.scalar("SELECT COUNT(*) FROM circ_agdetails WHERE agent_sal_agent = 1").toLongLong());
    // The opening balances: the balance lines of each salaried agent's latest bill before the
    // month (its greatest bill number of that day), read plainly line by line.
    {
      Money shown, shownWhole;
      for (const SalaryCommissionRow& r : chart.rows) {
        shown += r.opBal;
        shownWhole += r.opBal < Money() ? Money() - r.opBal : r.opBal;
      }
      const QList<QVariantList> plain = db.rows(
          "SELECT COALESCE(SUM(b), 0), COALESCE(SUM(ABS(b)), 0) FROM (SELECT ROUND(SUM(l.bill_debit_amount) -"
          " SUM(l.bill_credit_amount), 2) AS b FROM zav_billdetails l JOIN circ_agdetails d ON d.unit_code = 'U01'"
          " AND d.agent_product_code = 'ZAV' AND d.agent_code = l.bill_agent_code AND d.agent_sal_agent = 1"
          " AND d.agent_freeze = '' WHERE l.unit_code = 'U01' AND l.product_code = 'ZAV' AND l.bill_date < ?"
          " AND l.bill_use_flag = 0 AND l.bill_ac_code IN ('OPBAL', 'BILL', 'RCPT', 'SC', 'TFS', 'RTN', 'JOUR', 'TTS')"
          " AND l.bill_no = (SELECT MAX(x.bill_no) FROM zav_billdetails x WHERE x.unit_code = 'U01'"
          " AND x.product_code = 'ZAV' AND x.bill_agent_code = l.bill_agent_code AND x.bill_date = (SELECT"
          " MAX(z.bill_date) FROM zav_billdetails z WHERE z.unit_code = 'U01' AND z.product_code = 'ZAV'"
          " AND z.bill_agent_code = l.bill_agent_code AND z.bill_date < ?)) GROUP BY l.bill_agent_code) t",
          {from, from});
      bench::check("special commission chart: the opening balances", shown, Money::fromVariant(plain[0][0]));
      bench::check("special commission chart: the opening balances, each taken whole", shownWhole,
                   Money::fromVariant(plain[0][1]));
      // The month's bill lines of sale as billed.
      Money sale;
      qint64 saleCopies = 0;
      for (const SalaryCommissionRow& r : chart.rows) {
        sale += r.saleAmt;
        saleCopies += r.saleCopies;
      }
      const QList<QVariantList> billed = db.rows(
          "SELECT COALESCE(SUM(l.bill_debit_amount), 0), COALESCE(SUM(l.bill_copies), 0) FROM zav_billdetails l"
          " WHERE l.unit_code = 'U01' AND l.product_code = 'ZAV' AND l.bill_ac_code = 'BILL' AND l.bill_date BETWEEN ? AND ?"
          " AND l.bill_agent_code IN (SELECT agent_code FROM circ_agdetails WHERE unit_code = 'U01'"
          " AND agent_product_code = 'ZAV' AND agent_sal_agent = 1 AND agent_freeze = '')",
          {from, to});
      bench::check("special commission chart: the month's sale", sale, Money::fromVariant(billed[0][0]));
      bench::check("special commission chart: the month's sale copies", saleCopies, billed[0][1].toLongLong());
    }
    qsizetype backupRows = 0;
    report("backup chart of a month", runs, [&] {
      SalaryCommissionRequest b = req;
      b.variant = ChartVariant::Backup;
      return QString("%1 agents").arg(backupRows = SalaryCommissionChart::compute(db, b).rows.size());
    });
    bench::check("backup chart: the salaried agents", qint64(backupRows),
                 db.scalar("SELECT COUNT(*) FROM circ_agdetails WHERE agent_sal_agent = 1").toLongLong());
    report("save of the chart (its rows and the closing)", runs, [&] {
      // Each run saves the period anew: the earlier run's rows and closing go first (timed too).
      db.exec("DELETE FROM circ_spl_comm");
      db.exec("DELETE FROM circ_finalize WHERE entry_type = 'SAL'");
      // The closing's gate row remembers the last closed day: it goes too, or the next save is
      // refused as already saved and stores nothing.
      db.exec("DELETE FROM closing_gate WHERE entry_type = 'SAL'");
      SalaryCommissionStore::save(db, chart, 1, QDateTime::currentDateTime());
      return QString("%1 rows").arg(db.scalar("SELECT COUNT(*) FROM circ_spl_comm").toLongLong());
    });
    // A row for every agent of the chart billed on some day of the period: one never billed earns
    // nothing and is not stored.
    qint64 billed = 0;
    for (const SalaryCommissionRow& r : chart.rows) billed += r.billDays > 0;
    bench::check("save of the chart: a row an agent of the chart billed in the period",
                 db.scalar("SELECT COUNT(*) FROM circ_spl_comm").toLongLong(), billed);

    // The Onam bonus over the bench year: a monthly bill, two receipts and a journal per agent and
    // month, a dishonoured cheque for every 7th agent, and the trial balance of the last month but one.
    for (const auto& [key, value] : {std::pair{"year_from", "2012-04-01"}, {"year_to", "2013-03-31"},
                                     {"balance_from", "2013-02-01"}, {"balance_to", "2013-02-28"},
                                     {"settlement_from", "2013-03-01"}, {"settlement_to", "2013-03-31"}})
      Config::setValue(QString("onam_bonus/") + key, value);
    const QString months = "m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11) ";
    const QString nm = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), ")
                           .arg(agents) + months;
    if (generating) {
      gen.exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
               " bill_debit_amount) " + nm + "SELECT 'U01', 'ZAV', DATE_ADD('2012-04-20', INTERVAL k MONTH), " + agent +
               ", 'BILL', 300 + MOD(i, 200) FROM n, m");
      gen.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total,"
               " rec_use_flag) " + nm + "SELECT 'U01', 'ZAV', DATE_ADD('2012-04-05', INTERVAL k MONTH), CONCAT('ON', i, '-',"
               " k), " + agent + ", 250 + MOD(i, 100), IF(MOD(i, 53) = 0, 1, 0) FROM n, m");
      gen.exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
               " je_journal_code, je_debit_amt, je_chq_no) " + nm + "SELECT 'U01', CONCAT('JON', i, '-', k), 'ZAV',"
               " DATE_ADD('2012-04-25', INTERVAL k MONTH), " + agent + ", IF(MOD(i, 7) = 0 AND k < 5, 'JE00011',"
               " 'JE00040'), 20, CONCAT('C', k) FROM n, m");
      gen.exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno,"
               " tb_debit_amount, tb_from_date, tb_to_date) " + n + "SELECT 'U01', 'ZAV', " + agent +
               ", CONCAT('S', LPAD(i, 5, '0')), MOD(i, 40), '2013-02-01', '2013-02-28' FROM n");
      // The band counts current sale copies of 10 to 24: give most agents copies in it.
      gen.exec("UPDATE circ_ag_copy SET agent_current_copy = 10 + MOD(CAST(SUBSTR(agent_code, 2) AS UNSIGNED), 12)"
               " WHERE agent_copy_type = 'CP00000001'");
      for (const char* t : {"zav_billdetails", "circ_receipt", "circ_journalentry", "circ_trialbalance", "circ_ag_copy"})
        db.query(QStringLiteral("ANALYZE TABLE ") + t);
    }
    OnamBonusRequest onam;
    onam.schema = onam.defaultSchema = schema;
    onam.unit = "U01";
    onam.product = "ZAV";
    onam.roundOff = Money::parse("50");
    QList<OnamBonusRow> onamRows;
    report("Onam bonus over a year (agents of 10 to 24 copies)", runs, [&] {
      const QList<OnamBonusRow> rows = onamRows = OnamBonus::compute(db, onam);
      Money total;
      for (const OnamBonusRow& r : rows) total += r.bonus;
      return QString("%1 agents, bonus %2").arg(rows.size()).arg(total.toString(2));
    });
    // The listed agents' receipts of the year less their dishonoured cheques, and one per cent
    // of each, read plainly.
    {
      QStringList listed;
      Money amount, bonus;
      for (const OnamBonusRow& r : onamRows) {
        listed << "'" + r.agentCode + "'";
        amount += r.amount;
        bonus += r.bonus;
      }
      const QString codes = listed.isEmpty() ? "NULL" : listed.join(", ");
      const QList<QVariantList> plain = db.rows(
          "SELECT COALESCE(SUM(a), 0), COALESCE(SUM(ROUND(a / 100, 2)), 0) FROM (SELECT r.agent, r.received -"
          " COALESCE((SELECT SUM(je_debit_amt) FROM circ_journalentry WHERE unit_code = 'U01' AND je_product_code = 'ZAV'"
          " AND je_journal_code = 'JE00011' AND je_cancel_flag = 0 AND je_agent_code = r.agent"
          " AND je_date BETWEEN '2012-04-01' AND '2013-03-31'), 0) AS a FROM (SELECT rec_agent_code AS agent,"
          " SUM(rec_total) AS received FROM circ_receipt WHERE unit_code = 'U01' AND rec_use_flag = 0 AND rec_cancel_flag = 0"
          " AND rec_sales_security = 0"
          " AND rec_date BETWEEN '2012-04-01' AND '2013-03-31' AND rec_agent_code IN (" + codes +
          ") GROUP BY rec_agent_code) r) t");
      bench::check("Onam bonus: the listed agents' receipts less dishonoured cheques", amount,
                   Money::fromVariant(plain[0][0]));
      bench::check("Onam bonus: one per cent of each", bonus, Money::fromVariant(plain[0][1]));
    }

    // The evening paper's bonus: an outstanding row of the period and four contribution lines a
    // month for every agent.
    if (generating) {
      gen.exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
               " os_lastday_copy, os_op_bal, os_receipt, os_sale_copy, os_sale_amt, os_closing_bal) " + n +
               "SELECT 'U01', 'ZAV', " + agent + ", '2013-03-01', '2013-03-31', MOD(i, 30), 500, 200, MOD(i, 30) * 31,"
               " MOD(i, 30) * 120, MOD(i, 900) FROM n");
      gen.exec("INSERT INTO brv_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
               " bill_debit_amount) " + nm + "SELECT 'U01', 'BRV', DATE_ADD('2012-04-07', INTERVAL k * 30 + MOD(i, 4) * 7"
               " DAY), " + agent + ", 'SC', 10 + MOD(i, 20) FROM n, m");
      db.query("ANALYZE TABLE circ_outstanding");
      db.query("ANALYZE TABLE brv_billdetails");
    }
    const BrvOnamBonusRequest brv{schema, "U01", "ZAV", QDate(2013, 3, 1), QDate(2013, 3, 31), 0,
                                  Money::parse("500"), QDate(2012, 4, 1), QDate(2013, 3, 31)};
    QList<BrvOnamBonusRow> brvRows;
    report("evening-paper Onam bonus of a period", runs, [&] {
      const QList<BrvOnamBonusRow> rows = brvRows = BrvOnamBonus::compute(db, brv);
      double bonus = 0;
      for (const BrvOnamBonusRow& r : rows) bonus += r.bonus;
      return QString("%1 agents, bonus %2").arg(rows.size()).arg(bonus, 0, 'f', 2);
    });
    // A quarter of the listed agents' contribution lines of the year, read plainly.
    {
      QStringList listed;
      double bonus = 0;
      for (const BrvOnamBonusRow& r : brvRows) {
        listed << "'" + r.agentCode + "'";
        bonus += r.bonus;
      }
      const Money contribution = bench::plainMoney(
          db, "SELECT COALESCE(SUM(bill_debit_amount), 0) FROM brv_billdetails WHERE unit_code = 'U01'"
              " AND bill_ac_code = 'SC' AND bill_date BETWEEN '2012-04-01' AND '2013-03-31' AND bill_agent_code IN (" +
                  (listed.isEmpty() ? "NULL" : listed.join(", ")) + ")");
      bench::checkAmount("evening-paper Onam bonus: a quarter of the contributions", bonus,
                         Money::fromVariant(contribution.toDouble() / 4));
    }

    // The interest on security list of April 2013, after the bonus year: a month of daily bill
    // lines (a sale line a day, weekly receipts and returns) under the month-end interest lines of
    // three agents in four. Around them: lines the day before and after the month, a second line
    // in mid-month, codes in small letters or with a trailing blank, codes of no account, and
    // another unit's lines.
    const QDate insecFrom(2013, 4, 1), insecTo(2013, 4, 30);
    if (generating) {
      for (int day = 1; day <= 30; ++day) {
        const bool weekly = day % 7 == 0;
        gen.exec(QString("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
                         " bill_copies, bill_debit_amount, bill_credit_amount) " + n +
                         "SELECT 'U01', 'ZAV', '2013-04-%1', " + agent + ", k.kind, MOD(i, 30), IF(k.kind = 'BILL',"
                         " 100 + MOD(i, 900), 0), IF(k.kind = 'BILL', 0, 10 + MOD(i, 90)) FROM n JOIN (SELECT 'BILL' AS"
                         " kind UNION ALL SELECT 'RCPT' FROM DUAL WHERE %2 UNION ALL SELECT 'RTN' FROM DUAL WHERE %2) k")
                     .arg(day, 2, 10, QChar('0'))
                     .arg(weekly ? 1 : 0));
      }
      const QString interest = "5 + MOD(i, 37) + MOD(i, 8) * 0.125";
      const QString insert = "INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code,"
                             " bill_ac_code, bill_credit_amount) " + n;
      gen.exec(insert + "SELECT 'U01', 'ZAV', '2013-04-30', CASE WHEN MOD(i, 211) = 0 THEN LOWER(" + agent +
               ") WHEN MOD(i, 307) = 0 THEN CONCAT(" + agent + ", ' ') ELSE " + agent + " END, 'INSEC', " + interest +
               " FROM n WHERE MOD(i, 4) <> 0");
      gen.exec(insert + "SELECT 'U01', 'ZAV', '2013-04-15', " + agent + ", 'INSEC', 7.5 FROM n WHERE MOD(i, 97) = 0");
      gen.exec(insert + "SELECT 'U01', 'ZAV', d.day, " + agent + ", 'INSEC', 99 FROM n JOIN (SELECT DATE '2013-03-31'"
               " AS day UNION ALL SELECT DATE '2013-05-01') d WHERE MOD(i, 50) = 0");
      gen.exec(insert + "SELECT 'U01', 'ZAV', '2013-04-30', CONCAT('X', LPAD(i, 5, '0')), 'INSEC', 11 FROM n"
               " WHERE MOD(i, 200) = 0");
      gen.exec(insert + "SELECT 'U02', 'ZAV', '2013-04-30', " + agent + ", 'INSEC', 13 FROM n WHERE MOD(i, 13) = 0");
      db.query("ANALYZE TABLE zav_billdetails");
    }
    const CreditedRequest insec{schema, "U01", "ZAV", insecFrom, insecTo};
    // A line as compared: its fields, and its agent's code as the server orders it.
    const auto shownLine = [](const CreditedLine& l) {
      return QStringList{l.unit, l.agentCode, l.agentName, l.amount.toString(3)}.join('|');
    };
    const auto orderKey = [](const QString& code) { return code.toUpper().trimmed(); };
    // The same lines read as a range of days with the index left to the server's choice: what
    // binding the days and naming the index save.
    const QString chosenPlan =
        "SELECT b.unit_code, b.bill_agent_code, m.agent_name, m.agent_location, b.bill_credit_amount FROM " +
        qualified(schema, "zav_billdetails") + " b JOIN " + qualified(schema, "circ_agdetails") +
        " d ON d.agent_code = b.bill_agent_code AND d.unit_code = ? AND d.agent_product_code = ? JOIN " +
        qualified(schema, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?"
        " WHERE b.bill_ac_code = 'INSEC' AND b.unit_code = ? AND b.bill_date BETWEEN ? AND ?"
        " ORDER BY b.bill_agent_code, b.bill_date";
    const QVariantList chosenParams{insec.unit, insec.product, insec.unit, insec.unit, insec.from, insec.to};
    QList<CreditedLine> insecLines;
    {
      // The two alternate, a run each in turn, so that both meet the same load.
      std::vector<double> listed, chosen;
      qint64 chosenRows = 0;
      bench::resetPeakMemory();
      const qint64 before = bench::residentKb();
      for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        insecLines = interestOnSecurityLines(db, insec);
        listed.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        QSqlQuery q = db.query(chosenPlan, chosenParams);
        for (chosenRows = 0; q.next();) ++chosenRows;
        chosen.push_back(t.nsecsElapsed() / 1e6);
      }
      const qint64 peak = bench::peakKb();
      for (auto* ms : {&listed, &chosen}) std::sort(ms->begin(), ms->end());
      const auto timing = [&](const std::vector<double>& ms) {
        return bench::Timing{ms.front(), ms[ms.size() / 2], ms.back(), peak, bench::residentKb(), before};
      };
      Money total;
      for (const CreditedLine& l : insecLines) total += l.amount;
      bench::printFigure("interest on security list of a month", timing(listed),
                         QString("%1 lines, %2").arg(insecLines.size()).arg(total.toString(2)));
      bench::printFigure("  the same lines as a range, the server's index", timing(chosen),
                         QString("%1 lines").arg(chosenRows));
    }
    // Read plainly: the month's interest lines by neither date index, every field compared, and
    // the list's order of agents.
    {
      QSqlQuery q = db.query(
          "SELECT b.unit_code, b.bill_agent_code, CONCAT(m.agent_name, ', ', m.agent_location), b.bill_credit_amount"
          " FROM zav_billdetails b IGNORE INDEX (ix_date_kind, ix_postings, ix_audit) JOIN circ_agdetails d"
          " ON d.agent_code = b.bill_agent_code AND d.unit_code = 'U01' AND d.agent_product_code = 'ZAV'"
          " JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01'"
          " WHERE b.unit_code = 'U01' AND b.bill_ac_code = 'INSEC' AND b.bill_date >= ? AND b.bill_date < ?"
          " ORDER BY b.bill_agent_code",
          {insecFrom, insecTo.addDays(1)});
      QStringList plain, plainOrder, shown, shownOrder;
      while (q.next()) {
        plain << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             Money::fromVariant(q.value(3)).toString(3)}
                     .join('|');
        plainOrder << orderKey(q.value(1).toString());
      }
      for (const CreditedLine& l : insecLines) {
        shown << shownLine(l);
        shownOrder << orderKey(l.agentCode);
      }
      std::sort(plain.begin(), plain.end());
      std::sort(shown.begin(), shown.end());
      bench::check("interest on security list: its lines", shown.join('\n'), plain.join('\n'));
      bench::check("interest on security list: the lines' count", qint64(shown.size()), qint64(plain.size()));
      bench::check("interest on security list: the order of agents", shownOrder.join(','), plainOrder.join(','));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
