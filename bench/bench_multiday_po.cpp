// Times the multi-day print order on a generated unit: 5,000 agents with about three copy lines
// each, a year of amendments (about 200,000 rows, one in twenty of them automatic), placed in
// editions, routes, areas and promoters. The report over 31 and over 257 days, with every copy
// type, with the automatic amendments counted and left out as each window leaves them out; then
// what Show and Export do with the longest one: both sheets laid out and filled, and the
// despatch sheet written as an .xlsx workbook, beside the same cells by libxlsxwriter alone.
// Built in schemas of its own that are dropped at the end. The copies of every rule (and with
// the bonus where the automatic rows count) and the despatch Grand Total are checked against the
// copy spans and the amendments read plainly.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_multiday_po --server-info /tmp/bench-server.ini [--agents 5000,20000] [--rows agents x 40]
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include <QDir>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "PlainCopies.h"
#include "PlainWorkbook.h"
#include "common/core/WorkbookWriter.h"
#include "printorder/core/MultiDayPrintOrder.h"
#include "printorder/core/MultiDaySheets.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;

namespace {

using bench::kDays;
using bench::plainCopies;
using bench::plainCopiesWithBonus;

qint64 copiesOf(const MultiDayReport& r) {
  qint64 n = 0;
  for (const MultiDayAgent& a : r.agents)
    for (const auto& c : a.copies) n += c.value_or(0);
  return n;
}

// The despatch sheet's cells by libxlsxwriter alone, each row to its file as the export writes
// them, one look for every cell and no widths: what writing them costs the library itself.
QString plainWrite(const ReportSheet& sheet, const QString& path) {
  bench::PlainWorkbook w(path, true);
  qint64 cells = 0;
  for (int r = 1; r <= sheet.rowCount(); ++r)
    for (int c = 1; c <= sheet.columnCount(); ++c) {
      if (sheet.isEmpty(r, c)) continue;
      ++cells;
      if (sheet.isNumber(r, c))
        worksheet_write_number(w.sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), sheet.number(r, c), w.look);
      else
        worksheet_write_string(w.sheet, lxw_row_t(r - 1), lxw_col_t(c - 1), sheet.text(r, c).toUtf8().constData(),
                               w.look);
    }
  const QString failed = w.close();
  return failed.isEmpty() ? QString("%1 cells, %2 bytes").arg(cells).arg(QFileInfo(path).size()) : failed;
}

const char* ruleName(AutoAmendments a) {
  switch (a) {
    case AutoAmendments::Counted: return "automatic rows counted";
    case AutoAmendments::LeftOutBesideDefaultLines: return "automatic rows left out (multi-day)";
    case AutoAmendments::AgentsFromOtherRows: return "automatic rows choose no agent (scheme-wise)";
  }
  return "";
}

// The copies with the automatic rows of subscriber lines left out, read plainly from the
// amendments: on each date, every line's row of the greatest code dated up to it among those
// the rule keeps. Taken a line's kept rows in order of date and code, the greatest code so far at
// the last row of a date holds from that date up to the next row's (the rows before it on the
// same date hold for no day), its total for each of those days.
qint64 plainCopiesLeavingOutAutomatic(Db& db, const QDate& from, const QDate& to) {
  // STRAIGHT_JOIN: the rows in force first, then each one's total by its code. Left to itself the
  // server looks up every amendment row of every agent in them instead, for a minute at 20,000.
  return db.scalar(bench::kRange + " SELECT STRAIGHT_JOIN IFNULL(SUM(m.amendment_total * " +
                       bench::workingDays("g.lo", "g.hi") + "), 0) FROM"
                       " (SELECT GREATEST(l.d, r.f) AS lo, LEAST(IFNULL(l.next_d, r.e), r.e) AS hi, l.code FROM"
                       " (SELECT amendment_date AS d, MAX(amendment_code) OVER (w ROWS UNBOUNDED PRECEDING) AS code,"
                       " LEAD(amendment_date) OVER w AS next_d FROM amendment JOIN range_ r ON amendment_date < r.e"
                       " WHERE unit_code = 'U01' AND amendment_product_code = 'ZAV' AND amendment_use_flag = 0"
                       " AND (amendment_auto_flag = 0 OR amendment_sub_code LIKE 'DEF%')"
                       " WINDOW w AS (PARTITION BY amendment_agent_code, amendment_copy_type, amendment_sub_code,"
                       " amendment_scheme_code ORDER BY amendment_date, amendment_code)) l JOIN range_ r"
                       " WHERE IFNULL(l.next_d, r.e) > r.f) g"
                       " JOIN amendment m ON m.unit_code = 'U01' AND m.amendment_product_code = 'ZAV' AND m.amendment_code = g.code"
                       " JOIN circ_agdetails a ON a.unit_code = 'U01' AND a.agent_code = m.amendment_agent_code"
                       " AND a.agent_product_code = 'ZAV' WHERE a.agent_use_flag = 0 AND g.lo < g.hi",
                   {from, to})
      .toLongLong();
}

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  {
    // Generated and checked on the connection that waits: at 20,000 agents a generating statement
    // (or a plain reading) on a busy server outlasts the program's 60-second time-out.
    bench::GeneratedBench base(args, agents);
    Db& db = base.db();
    Db& gen = base.gen;
    bench::generate(gen, base.circDb, agents, rows);
    bench::generateAgentPlaces(gen, base.circDb, agents);
    gen.exec("INSERT INTO productmaster (product_code, product_name, product_bonus_copy) VALUES ('ZAV', 'ZAVORA DAILY', 10)");
    // One row in twenty automatic; the spans count them as any other row.
    gen.exec("UPDATE amendment SET amendment_auto_flag = 1 WHERE MOD(CAST(SUBSTRING(amendment_code, 3) AS UNSIGNED), 20) = 0");
    gen.exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
             " ('U01', 'ZAV', '2012-08-15', 0), ('U01', 'ZAV', '2012-10-24', 0), ('U01', 'ZAV', '2013-01-26', 0)");
    ctx().CurrentUnitName = "UNIT ONE";
    std::printf("generated in %.1f s; %d automatic rows\n\n", base.generationSeconds(),
                gen.scalar("SELECT COUNT(*) FROM amendment WHERE amendment_auto_flag = 1").toInt());

    struct Span {
      const char* what;
      QDate from, to;
    } spans[] = {{"31 days", QDate(2013, 1, 1), QDate(2013, 1, 31)},
                 {"257 days", QDate(2012, 4, 1), QDate(2012, 4, 1).addDays(256)}};
    MultiDayReport longest;
    MultiDayRequest longestRequest;
    for (const Span& s : spans) {
      for (const AutoAmendments rule : {AutoAmendments::Counted, AutoAmendments::LeftOutBesideDefaultLines,
                                        AutoAmendments::AgentsFromOtherRows}) {
        MultiDayRequest q = MultiDayRequest::of(WorkingYear::current(), WorkSession::current());
        q.category = MultiDayCategory::Promoter;
        q.dates = rangeDates(s.from, s.to, false);
        q.lastDate = s.to;
        q.autoAmendments = rule;
        q.bonus = true;
        MultiDayReport r;
        const bench::Timing t = bench::timeRuns(5, [&] { r = computeMultiDayPrintOrder(db, q); });
        bench::printFigure(QString("%1, %2").arg(s.what, ruleName(rule)), t,
                           QString("%1 agents, %2 copies").arg(r.agents.size()).arg(copiesOf(r)));
        if (rule == AutoAmendments::Counted) {
          MultiDayRequest plain = q;
          plain.bonus = false;
          bench::check(QString("%1, automatic rows counted, no bonus: copies").arg(s.what),
                       copiesOf(computeMultiDayPrintOrder(db, plain)), plainCopies(gen, s.from, s.to));
          bench::check(QString("%1, automatic rows counted: copies with the bonus").arg(s.what), copiesOf(r),
                       plainCopiesWithBonus(gen, s.from, s.to));
          longest = r;
          longestRequest = q;
        } else {
          MultiDayRequest plain = q;
          plain.bonus = false;
          const bool leftOut = rule == AutoAmendments::LeftOutBesideDefaultLines;
          bench::check(QString("%1, %2, no bonus: copies").arg(s.what, ruleName(rule)),
                       copiesOf(computeMultiDayPrintOrder(db, plain)),
                       leftOut ? plainCopiesLeavingOutAutomatic(gen, s.from, s.to) : plainCopies(gen, s.from, s.to));
        }
      }
    }

    // Show: the report computed and both sheets laid out and filled; then the export.
    MultiDaySheetSpec spec;
    spec.titleNames = workingTitleNames();
    spec.rules = MultiDayRules::of(MultiDayKind::Newer);
    spec.category = MultiDayCategory::Promoter;
    spec.dates = longestRequest.dates;
    spec.lnhColumn = true;
    spec.from = spans[1].from;
    spec.to = spans[1].to;
    ReportSheet despatch, summary;
    MultiDaySheets written;
    // As Show does it: the earlier report goes and the sheets are laid out empty before the
    // reading, then laid out again and filled.
    const bench::Timing show = bench::timeRuns(3, [&] {
      longest = {};
      layOutMultiDaySheets(despatch, summary, spec);
      longest = computeMultiDayPrintOrder(db, longestRequest);
      layOutMultiDaySheets(despatch, summary, spec);
      written = fillMultiDaySheets(despatch, summary, longest, spec, "UNIT ONE");
    });
    bench::printFigure("show, 257 days: computed, both sheets laid out and filled", show,
                       QString("%1 x %2 despatch cells").arg(despatch.rowCount()).arg(despatch.columnCount()));
    const bench::Timing sheets = bench::timeRuns(3, [&] {
      layOutMultiDaySheets(despatch, summary, spec);
      written = fillMultiDaySheets(despatch, summary, longest, spec, "UNIT ONE");
    });
    bench::printFigure("sheets alone, 257 days", sheets);
    // The despatch sheet's Grand Total over the dates, the bonus copies included.
    double sheetCopies = 0;
    for (int c = spec.firstDateColumn(); c < spec.diffColumn(); ++c) {
      const double v = despatch.number(written.rowCounter - 1, c);
      if (std::isfinite(v)) sheetCopies += v;
    }
    const qint64 plainWithBonus = plainCopiesWithBonus(gen, spans[1].from, spans[1].to);
    bench::check("sheets, 257 days: the despatch Grand Total over the dates", qint64(std::llround(sheetCopies)),
                 plainWithBonus);
    // The agents' rows as the sheet shows them (a serial in column 1), over the dates.
    double agentCopies = 0;
    for (int r = written.despatch.firstRow; r < written.rowCounter - 1; ++r) {
      bool serial = false;
      despatch.text(r, MultiDayCol::Serial).toInt(&serial);
      if (!serial) continue;
      for (int c = spec.firstDateColumn(); c < spec.diffColumn(); ++c)
        if (despatch.isNumber(r, c)) agentCopies += despatch.number(r, c);
    }
    bench::check("sheets, 257 days: the despatch agents' rows over the dates", qint64(std::llround(agentCopies)),
                 plainWithBonus);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("multiday.xlsx");
    QString error;
    const bench::Timing xlsx = bench::timeRuns(3, [&] { error = writeXlsx(despatch, file); });
    bench::printFigure("export of the despatch sheet to .xlsx", xlsx,
                       QString("%1 bytes%2").arg(QFileInfo(file).size()).arg(error.isEmpty() ? "" : " " + error));
    // An export that failed wrote nothing to time.
    if (!error.isEmpty()) bench::Figures::run().failed("the despatch sheet's export: " + error);
    const QString floorFile = QDir(dir.path()).filePath("floor.xlsx");
    QString floor;
    const bench::Timing alone = bench::timeRuns(3, [&] { floor = plainWrite(despatch, floorFile); });
    bench::printFigure("the writer's floor: libxlsxwriter alone, the despatch cells", alone, floor);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
