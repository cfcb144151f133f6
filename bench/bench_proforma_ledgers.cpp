// Times the proforma invoices and Individual Ledger 2 over a 5,000-agent unit: a year of daily
// bill lines with their monthly receipts and journals (BillLinesYear.h), and a year of weekly
// proforma invoices (an opening line, a sale line a day and a receipt a week for every agent).
// It times the bulk proforma sheet of one week for the whole unit (to the sheet's row guard, as
// the window builds it), the printed file of that sheet, and one agent's Individual Ledger 2 over
// the year. The invoices' and the ledger's debits and credits are checked against plain sums of
// the lines.
// Usage:
//   build/bench/bench_proforma_ledgers [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <QDir>
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "LedgerSides.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/LedgerBillPrint.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/core/ProformaLedgers.h"

using namespace circ;
using bench::generateYear;
using bench::report;

namespace {

// A year of weekly invoices from Monday 2 April 2012, receipts and journals of the books, and the
// monthly bill closings.
void generateProformaYear(Db& db, int agents) {
  db.exec("UPDATE productmaster SET product_proforma = 1 WHERE product_code = 'WKLY'");
  db.exec("UPDATE circ_agdetails SET agent_show_target = 1");
  const QString both = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                       QString::number(agents) + "), d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k < 363) ";
  const QString day = "DATE_ADD('2012-04-02', INTERVAL k DAY)";
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))";
  const QString cols = "(unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code, bill_copies,"
                       " bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_type, bill_pdt_code, bill_slno,"
                       " bill_rec_no, bill_chq_DD) ";
  const QString billNo = "CONCAT('PI', LPAD(i, 5, '0'), FLOOR(k / 7))";
  db.exec("INSERT INTO wkly_proforma " + cols + both + "SELECT 'U01', 'WKLY', " + billNo + ", " + day + ", " + agent +
          ", 'BILL', 2 + MOD(i, 3), 4, (2 + MOD(i, 3)) * 4, 0, 1, 'WKLY', 2, '', '' FROM n, d");
  db.exec("INSERT INTO wkly_proforma " + cols + both + "SELECT 'U01', 'WKLY', " + billNo + ", " + day + ", " + agent +
          ", 'OPBAL', 0, 0, 60, 0, 0, 'WKLY', 1, '', '' FROM n, d WHERE MOD(k, 7) = 0");
  db.exec("INSERT INTO wkly_proforma " + cols + both + "SELECT 'U01', 'WKLY', " + billNo + ", " + day + ", " + agent +
          ", 'RCPT', 0, 0, 0, 50, 2, 'WKLY', 3, CONCAT('R', k), '' FROM n, d WHERE MOD(k, 7) = 5");
  const QString months = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                         QString::number(agents) + "), m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11) ";
  const QString month = "DATE_ADD('2012-04-15', INTERVAL k MONTH)";
  db.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_master_no, rec_agent_code,"
          " rec_total, rec_cancel_flag) " + months + "SELECT 'U01', 'ZAV', " + month + ", CONCAT('R', i, '-', k),"
          " CONCAT('M', i, '-', k), " + agent + ", 1200, 0 FROM n, m");
  db.exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code, je_journal_code,"
          " je_voucher_no, je_debit_amt, je_credit_amt) " + months + "SELECT 'U01', CONCAT('J', i, '-', k), 'ZAV', " +
          month + ", " + agent + ", 'JE00005', CONCAT('V', k), 25, 0 FROM n, m");
  db.exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
          " WITH RECURSIVE m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11)"
          " SELECT 'U01', 'ZAV', 'BILL', LAST_DAY(DATE_ADD('2012-04-01', INTERVAL k MONTH)),"
          " CONCAT(DATE_FORMAT(DATE_ADD('2012-04-01', INTERVAL k MONTH), '%d-%b-%Y'), ' To ',"
          " DATE_FORMAT(LAST_DAY(DATE_ADD('2012-04-01', INTERVAL k MONTH)), '%d-%b-%Y')) FROM m");
}

// The debits and credits of the invoices' detail rows: the bulk sheet writes a receipt's amount
// as text and an empty side as "-".
bench::Sides invoiceSides(const std::vector<LedgerRow>& rows) {
  auto amount = [](const LedgerCell& c) {
    if (c.kind == LedgerCell::Number || c.kind == LedgerCell::Formula) return c.value;
    return c.kind == LedgerCell::Text && c.text.trimmed() != QLatin1String("-") ? Money::parse(c.text) : Money();
  };
  bench::Sides s;
  for (const LedgerRow& r : rows)
    if (r.style == LedgerRowStyle::Detail) s = {s.debit + amount(r.cells[3]), s.credit + amount(r.cells[4])};
  return s;
}

void run(const QStringList& args, int agents) {
  {
    // Generated and checked on the connection that waits: at 20,000 agents a generating statement
    // (or a plain reading) on a busy server outlasts the program's 60-second time-out.
    bench::GeneratedBench bdb(args, agents);
    const int runs = bdb.runs;
    Db& db = bdb.db();
    Db& gen = bdb.gen;
    generateYear(gen, agents);
    generateProformaYear(gen, agents);
    const qlonglong lines = gen.scalar("SELECT (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM"
                                       " wkly_proforma)").toLongLong();
    std::printf("generated %lld bill and proforma lines in %.1f s\n\n", lines, bdb.generationSeconds());

    LedgerOptions o;
    o.variant = LedgerVariant::ProformaBulk;
    o.productCode = "ZAV";
    o.accountHeadName = [](const QString& code) { return code; };
    ReportSheet sheet;
    LedgerRequest week;
    week.schema = bdb.circDb;
    week.unit = "U01";
    week.product = "ZAV";
    week.products = {"WKLY"};
    week.from = QDate(2012, 5, 7);
    week.to = QDate(2012, 5, 13);
    std::vector<LedgerRow> invoices;
    LedgerOutcome invoiced;
    report("a week's proforma invoices of the unit, to the guard", runs, [&] {
      LedgerBuilder b(o);
      invoiced = BuildProformaInvoices(db, week, b);
      SetSheet(sheet, "PERIODICALS", "Unit", "Proforma Invoice From ", week.from, week.to);
      writeLedgerRows(sheet, b.rows());
      invoices = b.rows();
      return QString("%1 rows, stopped at %2").arg(b.rows().size()).arg(invoiced.stopped ? invoiced.stopAgent.code : "-");
    });
    // The week's invoice lines but the security ones, of the agents before the one the guard
    // stopped at, read plainly.
    {
      const QList<QVariantList> r =
          gen.rows(QString("SELECT SUM(IF(bill_type = 9, 0, bill_debit_amount)), SUM(IF(bill_type = 9, 0, bill_credit_amount))"
                           " FROM wkly_proforma WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?%1")
                       .arg(invoiced.stopped ? " AND bill_agent_code < ?" : ""),
                   invoiced.stopped ? QVariantList{week.from, week.to, invoiced.stopAgent.code}
                                    : QVariantList{week.from, week.to});
      bench::check("the week's proforma invoices: debits and credits", invoiceSides(invoices),
                   bench::Sides{Money::fromVariant(r[0][0]), Money::fromVariant(r[0][1])});
    }
    report("the printed invoices of that sheet", runs, [&] {
      PrnReport out("bll_bench");
      writeLedgerBills(sheet, out, LedgerWalk::ToEmptyMarker);
      return QString("%1 lines").arg(out.linesWritten());
    });
    std::vector<LedgerRow> ledger2;
    report("one agent's Individual Ledger 2 over the year", runs, [&] {
      Ledger2Request r;
      r.schema = bdb.circDb;
      r.unit = "U01";
      r.product = "ZAV";
      r.products = {"WKLY", "ZAV"};
      r.from = QDate(2012, 4, 1);
      r.to = QDate(2013, 3, 31);
      r.agent = QString("A%1").arg(std::max(agents / 2, 1), 5, 10, QChar('0'));
      r.detailed = true;
      r.security = true;
      LedgerOptions lo;
      lo.variant = LedgerVariant::Ledger2;
      LedgerBuilder b(lo);
      BuildIndividualLedger2(db, r, b);
      ledger2 = b.rows();
      return QString("%1 rows").arg(b.rows().size());
    });
    // The agent's lines of the year in both products' tables but its opening balances, read plainly.
    bench::Sides plain;
    for (const char* t : {"zav_billdetails", "wkly_billdetails"}) {
      const QList<QVariantList> r =
          gen.rows(QString("SELECT SUM(IF(bill_type IN (0, 9), 0, bill_debit_amount)), SUM(bill_credit_amount) FROM %1"
                          " WHERE unit_code = 'U01' AND bill_agent_code = ? AND bill_date BETWEEN '2012-04-01' AND '2013-03-31'")
                      .arg(t),
                  {QString("A%1").arg(std::max(agents / 2, 1), 5, 10, QChar('0'))});
      plain = {plain.debit + Money::fromVariant(r[0][0]), plain.credit + Money::fromVariant(r[0][1])};
    }
    bench::check("Individual Ledger 2: the agent's debits and credits", bench::detailSides(ledger2), plain);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
