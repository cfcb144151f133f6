// Times the ledgers over a generated year of bill lines of a 5,000-agent unit (about two million
// lines): one agent's individual ledger over the year, a month's circulation ledger of the unit
// up to the sheet's row guard, and the printed bills of that sheet; a month's periodicals bills of
// the whole unit (daily and weekly lines as two periodicals) and their 72-line printed bills.
// Prints its figures and ends non-zero when the bills' figures disagree with a plain reading.
// Usage:
//   build/bench/bench_ledgers [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <QDir>
#include <cstdio>
#include <limits>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "LedgerSides.h"
#include "PrintedBills.h"
#include "common/core/Names.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/BillPagePrint.h"
#include "ledgers/core/LedgerBillPrint.h"
#include "ledgers/core/LedgerReader.h"
#include "ledgers/core/LedgerSheet.h"

using namespace circ;
using bench::generateYear;
using bench::detailSides;
using bench::plainSides;
using bench::report;
using bench::Sides;

namespace {

void run(const QStringList& args, int agents) {
  const int runs = bench::argValue(args, "--runs", 5);
  {
    bench::BenchDatabase bdb(bench::serverInfoPath(args));
    Db& db = bdb.db();
    QElapsedTimer fill;
    fill.start();
    generateYear(db, agents);
    const qlonglong lines = db.scalar("SELECT (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM wkly_billdetails)").toLongLong();
    std::printf("generated %lld bill lines in %.1f s\n\n", lines, fill.nsecsElapsed() / 1e9);

    LedgerRequest r;
    r.schema = bdb.circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.products = {"WKLY", "ZAV"};
    LedgerOptions o;
    o.productCode = "ZAV";
    o.security = true;
    o.accountHeadName = [](const QString& code) { return code; };

    report("one agent's individual ledger over the year", runs, [&] {
      LedgerRequest one = r;
      one.from = QDate(2012, 4, 1);
      one.to = QDate(2013, 3, 31);
      one.agent = QString("A%1").arg(std::max(agents / 2, 1), 5, 10, QChar('0'));
      one.securityTable = "zav_billdetails";
      LedgerOptions io = o;
      io.variant = LedgerVariant::Individual;
      io.from = one.from;
      LedgerBuilder b(io);
      readIndividualLedger(db, one, b, [](const QString& a, const QDate& f, const QDate& t) { return AgentTBAmount(a, f, t); });
      return QString("%1 rows").arg(b.rows().size());
    });
    ReportSheet sheet;
    report("a month's circulation ledger of the unit, to the guard", runs, [&] {
      LedgerRequest month = r;
      month.from = QDate(2012, 5, 1);
      month.to = QDate(2012, 5, 31);
      o.from = month.from;
      LedgerBuilder b(o);
      QElapsedTimer t;
      t.start();
      const LedgerOutcome out = readLedger(db, month, b);
      const qint64 read = t.elapsed();
      SetSheet(sheet, "Daily", "Unit", "Tarvessa Ledger From ", month.from, month.to);
      writeLedgerRows(sheet, b.rows());
      return QString("%1 rows (read %2 ms), stopped at %3")
          .arg(b.rows().size())
          .arg(read)
          .arg(out.stopped ? out.stopAgent.code : "-");
    });
    report("the printed bills of that sheet", runs, [&] {
      PrnReport out("bll_bench");
      writeLedgerBills(sheet, out);
      return QString("%1 lines").arg(out.linesWritten());
    });
    ReportSheet bills;
    Sides periodicalSides;
    report("a month's periodicals bills of the whole unit", runs, [&] {
      LedgerRequest month = r;
      month.from = QDate(2012, 5, 1);
      month.to = QDate(2012, 5, 31);
      month.periodicals = true;
      month.allAgents = true;
      LedgerOptions po = o;
      po.variant = LedgerVariant::Periodicals;
      po.from = month.from;
      po.periodText = "01-May-2012 To 31-May-2012";
      po.rowGuard = std::numeric_limits<int>::max();  // the whole unit, past the sheet's guard
      LedgerBuilder b(po);
      // As the window lays them: each block's bills go on the sheet's rows while the next are read.
      LedgerRowsWriter sheetRows;
      Sides sides;
      const auto take = [&](LedgerBuilder& built) {
        const Sides more = detailSides(built.rows());
        sides = {sides.debit + more.debit, sides.credit + more.credit};
        sheetRows.add(built.takeRows());
      };
      month.billsBuilt = take;
      QElapsedTimer t;
      t.start();
      readLedger(db, month, b);
      const qint64 read = t.elapsed();
      take(b);
      periodicalSides = sides;
      SetSheet(bills, "Daily", "Unit", "Tarvessa Ledger From ", month.from, month.to);
      sheetRows.lay(bills);
      return QString("%1 rows (read %2 ms)").arg(b.rowCounter() - LedgerBuilder::kFirstRow + 1).arg(read);
    });
    bench::check("periodicals bills: the month's debits and credits", periodicalSides,
                 plainSides(db, QDate(2012, 5, 1), QDate(2012, 5, 31)));
    report("the printed 72-line bills of that sheet", runs, [&] {
      PrnReport out("bll_bench_periodicals");
      writeBillPages(bills, out);
      return QString("%1 lines").arg(out.linesWritten());
    });
    {
      // Once more outside the timed runs, so that no figure holds the lines checked.
      PrnReport out("bll_bench_periodicals");
      writeBillPages(bills, out);
      bench::check("periodicals printed bills: per agent the bill amount, totals and balance due",
                   bench::printedBills(out.lines()), bench::plainPrintedBills(db, QDate(2012, 5, 1), QDate(2012, 5, 31), false));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
