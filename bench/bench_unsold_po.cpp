// Times the print orders that read returns on a generated unit: 5,000 agents with about three
// copy lines each and a year of amendments (bench/CopiesGenerator.h), with a return row for four
// agents in five on each day of the year. The unsold print order over 31 and over 257 days
// (the reading, then the blocks of both sheets); then, with the unit's copies made those of the
// monthly periodical "QL" billed every month, the periodicals print order over the year and the
// unit-wise print order over the year. The returns each reads are checked against plain sums of
// the return rows. Then the return reports of a month, as their windows build them (the lines
// read and written into the laid-out sheet): the billed returns and the daily returns by
// promoter and by area group, their lines, dates and totals, and the sheet's lines one by one,
// checked against plain readings of the return rows; the sheet's writing alone is timed too, and
// what the program holds once the report's window closed is printed. Built in schemas of its own
// that are dropped at the end.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_unsold_po --server-info /tmp/bench-server.ini [--agents 5000,20000] [--rows 200000]
//       [--runs 3] [--reuse SCHEMA] [--only returns|saves]
// --only returns times the return reports alone, --only saves the returns' writes alone.
// --reuse reads the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1) instead of
// generating one, so that two builds of the readings can be timed over the same rows.
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include <QHash>
#include <limits>
#include <memory>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "PlainCopies.h"
#include "common/core/DbBulk.h"
#include "common/core/FreedMemory.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/SchemaLoader.h"
#include "copies/core/ReturnReports.h"
#include "copies/core/ReturnStore.h"
#include "copies/core/ReturnValuation.h"
#include "printorder/core/MultiDayPrintOrder.h"
#include "printorder/core/MultiDaySheets.h"
#include "printorder/core/PeriodicalsPrintOrder.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;

namespace {

void report(const char* what, const bench::Timing& t, const QString& detail) { bench::printFigure(what, t, detail); }

// Copies read plainly from the copy spans (a span holds from its first day up to the day before
// its end): those of every line of `product` on `day`, the rows of use flag 0.
qint64 plainCopies(Db& db, const QString& product, const QDate& day) {
  return db.scalar("SELECT IFNULL(SUM(s.copies), 0) FROM copy_span s JOIN circ_agdetails d ON d.unit_code = s.unit_code"
                   " AND d.agent_code = s.agent_code AND d.agent_product_code = s.product_code"
                   " WHERE s.unit_code = 'U01' AND s.product_code = ? AND s.all_rows = 0 AND d.agent_use_flag = 0"
                   " AND s.from_day <= ? AND s.to_day > ?",
                   {product, day, day})
      .toLongLong();
}

// The return reports of January as their windows build them: the product's rates, the lines read
// and written into the sheet laid out as Show leaves it. Each is checked against the return rows
// read plainly: its lines one by one (date, code, copies) in the report's order, the copies of
// each date, and the sheet's Grand Total of copies and amount.
void returnReports(Db& db, Db& gen, int runs) {
  const QDate from(2013, 1, 1), to(2013, 1, 31);
  // Rates of their own, so that the amounts are the rates' and not nothing.
  gen.exec("UPDATE productmaster SET product_ret_amt = 2.35, product_sal_ret_amt = 1.15 WHERE product_code = 'ZAV'");
  const ReturnRates rates = productReturnRates(db, WorkingYear::current());
  struct Plain {
    QList<ReturnReportLine> lines;
    QHash<QDate, qint64> copiesOfDate;
    qint64 copies = 0;
    Money amount;
  };
  // `dayColumn` the report's date, `groupJoin` the join that keeps a return and names its group,
  // `order` the report's order after the date.
  auto plainReading = [&](const QString& dayColumn, const QString& groupJoin, const QString& groupName,
                          const QString& order) {
    Plain p;
    BulkReader rows(gen,
                    "SELECT r." + dayColumn + ", " + groupName + ", r.return_agent_code, r.return_copies,"
                    " r.return_sale_copy, r.return_margin FROM circ_return r JOIN circ_agmaster m"
                    " ON m.unit_code = r.unit_code AND m.agent_slno = r.return_agent_serialno" + groupJoin +
                    " WHERE r.unit_code = 'U01' AND r.return_product_code = 'ZAV' AND r.return_cancel_flag = 0"
                    " AND r." + dayColumn + " BETWEEN ? AND ? ORDER BY r." + dayColumn + order,
                    {from, to});
    while (rows.next()) {
      ReturnReportLine l;
      l.day = rows.date(0);
      l.group = rows.text(1);
      l.agentCode = rows.text(2);
      l.copies = int(rows.integer(3));
      l.saleCopies = int(rows.integer(4));
      l.margin = int(rows.integer(5));
      p.copiesOfDate[l.day] += l.copies;
      p.copies += l.copies;
      p.amount += reportedReturnValue(l.copies, l.saleCopies, l.margin, rates);
      p.lines << l;
    }
    return p;
  };
  auto checkReport = [&](const QString& what, const QList<ReturnReportLine>& lines, const ReportSheet& sheet, int last,
                         const Plain& plain, bool byGroup) {
    qint64 differing = std::abs(qint64(lines.size()) - qint64(plain.lines.size()));
    for (qsizetype i = 0; i < std::min(lines.size(), plain.lines.size()); ++i) {
      const ReturnReportLine &a = lines[i], &b = plain.lines[i];
      if (a.day != b.day || a.agentCode != b.agentCode || a.copies != b.copies || (byGroup && a.group != b.group)) ++differing;
    }
    bench::check(what + ": lines differing from the plain reading's, in its order", differing, qint64(0));
    QHash<QDate, qint64> ofDate;
    for (const ReturnReportLine& l : lines) ofDate[l.day] += l.copies;
    bench::check(what + ": the copies of each date", ofDate == plain.copiesOfDate, true);
    // The sheet's lines as shown, one by one against the plain reading's (code and copies).
    qint64 shown = 0, shownDiffering = 0;
    for (int r = 5; r < last; ++r) {
      const QString code = sheet.text(r, ReturnCol::Code);
      if (code.isEmpty()) continue;
      const ReturnReportLine* p = shown < plain.lines.size() ? &plain.lines[shown] : nullptr;
      if (!p || p->agentCode != code || sheet.number(r, ReturnCol::ReturnCopies) != p->copies) ++shownDiffering;
      ++shown;
    }
    bench::check(what + ": the sheet's lines", shown, qint64(plain.lines.size()));
    bench::check(what + ": the sheet's lines differing from the plain reading's, in its order", shownDiffering, qint64(0));
    bench::check(what + ": the Grand Total's copies", sheet.text(last, ReturnCol::ReturnCopies).toLongLong(), plain.copies);
    bench::check(what + ": the Grand Total's amount", Money::parse(sheet.text(last, ReturnCol::ReturnAmount)), plain.amount);
  };
  const ReportLayout& layout = returnReportLayout();
  // What the program holds once the report's sheet and lines are gone, as its window's closing
  // leaves it, beside what it held before the report.
  auto closed = [](const QString& what, const bench::Timing& t, QList<ReturnReportLine>& lines,
                   std::unique_ptr<ReportSheet>& sheet) {
    lines = {};
    sheet.reset();
    releaseFreedMemory();
    std::printf("  %s, once its window closed: %lld MB held (before %lld)\n", qPrintable(what),
                static_cast<long long>(bench::residentKb() / 1024), static_cast<long long>(t.heldBeforeKb / 1024));
  };
  {
    BilledReturnFilter f{from, to, {}, {}};
    QList<ReturnReportLine> lines;
    std::unique_ptr<ReportSheet> sheet;
    int last = 0;
    const bench::Timing t = bench::timeRuns(runs, [&] {
      lines = {};
      sheet = std::make_unique<ReportSheet>();
      layout.apply(*sheet, workingTitles("Billed Return Report"));
      lines = billedReturnLines(db, f, WorkingYear::current());
      last = fillBilledReturns(*sheet, lines, productReturnRates(db, WorkingYear::current()));
    });
    report("billed return report, a month", t, QString("%1 lines, %2 rows").arg(lines.size()).arg(last));
    const bench::Timing written = bench::timeRuns(runs, [&] {
      sheet = std::make_unique<ReportSheet>();
      layout.apply(*sheet, workingTitles("Billed Return Report"));
      last = fillBilledReturns(*sheet, lines, rates);
    });
    report("  of it, the sheet alone", written, QString("%1 rows").arg(last));
    checkReport("billed return report", lines, *sheet, last,
                plainReading("return_date", "", "''", ", r.return_code"), false);
    closed("billed return report", t, lines, sheet);
  }
  for (const ReturnGrouping grouping : {ReturnGrouping::Promoter, ReturnGrouping::Area}) {
    const bool area = grouping == ReturnGrouping::Area;
    const QString what = area ? "daily return report by area group, a month" : "daily return report by promoter, a month";
    DailyReturnFilter f;
    f.from = from;
    f.to = to;
    f.grouping = grouping;
    QList<ReturnReportLine> lines;
    std::unique_ptr<ReportSheet> sheet;
    int last = 0;
    const bench::Timing t = bench::timeRuns(runs, [&] {
      lines = {};
      sheet = std::make_unique<ReportSheet>();
      layout.apply(*sheet, workingTitles("Daily Return Report"));
      lines = dailyReturnLines(db, f, WorkingYear::current());
      last = fillDailyReturns(*sheet, lines, productReturnRates(db, WorkingYear::current()));
    });
    report(qPrintable("  " + what), t, QString("%1 lines, %2 rows").arg(lines.size()).arg(last));
    const bench::Timing written = bench::timeRuns(runs, [&] {
      sheet = std::make_unique<ReportSheet>();
      layout.apply(*sheet, workingTitles("Daily Return Report"));
      last = fillDailyReturns(*sheet, lines, rates);
    });
    report("    of it, the sheet alone", written, QString("%1 rows").arg(last));
    // The agent's detail row of the product keeps the return; the group is the area's name, or the
    // promoter's (none when the agent has no promoter row).
    const QString detail = " JOIN circ_agdetails d ON d.unit_code = r.unit_code AND d.agent_serialno = m.agent_slno"
                           " AND d.agent_product_code = r.return_product_code";
    // The plain reading is gone before the window's closing is measured.
    checkReport(what, lines, *sheet, last,
                area ? plainReading("return_entry_date",
                                    detail + " JOIN circ_area g ON g.area_code = d.agent_area_code AND g.area_master_unit = r.unit_code",
                                    "g.area_name", ", g.area_name, r.return_agent_code, r.return_code")
                     : plainReading("return_entry_date",
                                    detail + " LEFT JOIN fieldpromoter p ON p.unit_code = r.unit_code"
                                             " AND p.promoter_code = d.agent_promoter_code",
                                    "COALESCE(p.promoter_name, '')", ", 2, r.return_agent_code, r.return_code"),
                true);
    closed(what, t, lines, sheet);
  }
}

// The returns' writes on the unit, each index of the table updated with them: returns saved as
// the return window saves them, a document a transaction, and a day's returns written at once
// (copied under other codes), both taken away again so that the unit's rows stay as generated.
void returnSaves(Db& db, Db& gen, const QString& y, int runs) {
  const QDate issue(2013, 3, 20);
  const int saves = 200;
  // The window takes a return dated after the last closed bill, of an issue day whose amendments
  // are closed: the month before is billed and the issue day closed while the saves run.
  const QString closings = qualified(y, "circ_finalize");
  const QString ours = " WHERE unit_code = 'U01' AND product_code = 'ZAV' AND ((entry_type = 'BILL' AND entry_date = ?)"
                       " OR (entry_type = 'AMEND' AND entry_date = ?))";
  const QVariantList closed{issue.addDays(-issue.day()), issue};
  gen.exec("INSERT INTO " + closings + " (unit_code, product_code, entry_type, entry_date) VALUES"
           " ('U01', 'ZAV', 'BILL', ?), ('U01', 'ZAV', 'AMEND', ?)", closed);
  const ReturnStore store(y, "U01", "ZAV", WorkSession::current());
  // Agents whose issue day has a copy left for each run's return (the window refuses more).
  std::vector<std::pair<QString, QString>> agents;  // serial and code
  {
    std::vector<std::pair<QString, QString>> listed;
    BulkReader a(gen,
                 "SELECT agent_serialno, agent_code FROM " + qualified(y, "circ_agdetails") +
                     " WHERE unit_code = 'U01' AND agent_product_code = 'ZAV' ORDER BY agent_code LIMIT " +
                     QString::number(saves * 10));
    while (a.next()) listed.emplace_back(a.text(0), a.text(1));
    for (const auto& agent : listed)
      if (int(agents.size()) < saves && store.availableCopies(gen, agent.second, issue) >= runs) agents.push_back(agent);
  }
  const qint64 before = gen.scalar("SELECT COUNT(*) FROM " + qualified(y, "circ_return")).toLongLong();
  // The unit's series of return codes (the generated codes are not of it).
  gen.exec("INSERT IGNORE INTO " + qualified(y, "numbersetup") + " (no_id, no_value) VALUES ('ZAV_RET_U01', 'RT000001')");
  QStringList codes;
  const bench::Timing saved = bench::timeRuns(runs, [&] {
    for (const auto& [serial, code] : agents) {
      ReturnDoc doc;
      doc.date = issue.addDays(1);
      doc.issueDate = issue;
      doc.agentSerial = serial;
      doc.agentCode = code;
      doc.copies = 1;
      store.insert(db, doc);
      codes << doc.code;
    }
  });
  report("returns saved as the window saves them", saved, QString("%1 a run").arg(agents.size()));
  for (const QString& c : codes)
    gen.exec("DELETE FROM " + qualified(y, "circ_return") + " WHERE unit_code = 'U01' AND return_code = ?", {c});
  gen.exec("DELETE FROM " + closings + ours, closed);
  // The day read along its index, named: right after rows of the table were written and taken
  // away, the server's statistics had it intersect the index with the primary key's every row of
  // the unit, a plan of ten times the write's cost.
  const bench::Timing written = bench::timeRuns(runs, [&] {
    gen.exec("INSERT INTO " + qualified(y, "circ_return") + " SELECT unit_code, CONCAT('W', return_code), return_date,"
             " return_entry_date, return_agent_serialno, return_agent_code, return_product_code, return_remarks,"
             " return_copies, return_margin, return_sale_copy, return_cancel_flag, return_masthead, return_temp_no,"
             " created_by, created_date, created_time, modified_by, modified_date, modified_time FROM " +
             qualified(y, "circ_return") + " FORCE INDEX (ix_entry_date) WHERE unit_code = 'U01'"
             " AND return_product_code = 'ZAV' AND return_entry_date = ?", {issue});
    gen.exec("DELETE FROM " + qualified(y, "circ_return") + " WHERE unit_code = 'U01' AND return_code LIKE 'W%'");
  });
  report("  a day's returns written at once and taken away", written,
         QString("%1 rows").arg(gen.scalar("SELECT COUNT(*) FROM " + qualified(y, "circ_return") +
                                           " WHERE unit_code = 'U01' AND return_product_code = 'ZAV' AND return_entry_date = ?",
                                           {issue}).toLongLong()));
  bench::check("returns saved and written: the unit's returns afterwards",
               gen.scalar("SELECT COUNT(*) FROM " + qualified(y, "circ_return")).toLongLong(), before);
}

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  {
    // Generated and checked on the connection that waits: at 20,000 agents a generating statement
    // (or a plain reading) on a busy server outlasts the program's 60-second time-out.
    bench::GeneratedBench base(args, agents, 3);
    Db& db = base.db();
    Db& gen = base.gen;
    const int runs = base.runs;
    const QString reused = bench::reusedSchema(args, db, gen, true);
    const QString y = reused.isEmpty() ? base.circDb : reused;
    if (!reused.isEmpty()) {
      // A unit kept by an earlier build is upgraded by this build's schema files, as an
      // installation is.
      QElapsedTimer upgrading;
      upgrading.start();
      const QStringList ran = loadSchema(gen, CIRC_DB_DIR, "circulation", reused);
      if (!ran.isEmpty())
        std::printf("upgraded by %s in %.1f s\n", qPrintable(ran.join(", ")), upgrading.nsecsElapsed() / 1e9);
    }
    if (reused.isEmpty()) {
      bench::generate(gen, y, agents, rows);
      bench::generateAgentPlaces(gen, y, agents);
      gen.exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'ZAVORA DAILY'), ('QL', 'QUILL')");
      // Four agents in five return a few copies of every day's issue; a statement per ten days.
      for (int from = 0; from < 365; from += 10)
        gen.exec("INSERT INTO " + qualified(y, "circ_return") +
                " (unit_code, return_code, return_date, return_entry_date, return_agent_serialno, return_agent_code,"
                " return_product_code, return_copies)"
                " WITH RECURSIVE days (n) AS (SELECT ? UNION ALL SELECT n + 1 FROM days WHERE n < LEAST(? + 9, 364))"
                " SELECT 'U01', CONCAT('R', d.n, '-', a.agent_code), DATE_ADD('2012-04-02', INTERVAL d.n DAY),"
                " DATE_ADD('2012-04-01', INTERVAL d.n DAY), a.agent_serialno, a.agent_code, 'ZAV', 1 + MOD(d.n, 3)"
                " FROM " + qualified(y, "circ_agdetails") + " a JOIN days d"
                " WHERE a.unit_code = 'U01' AND a.agent_product_code = 'ZAV' AND MOD(CRC32(a.agent_code) + d.n, 5) <> 0",
                {from, from});
    }
    ctx().CurrentUnitName = "UNIT ONE";
    // The plain sums over the days of a 20,000-agent unit take the server minutes: a kept schema
    // keeps them (its rows do not change), so that its runs read them once.
    const bool kept = !reused.isEmpty() || qEnvironmentVariable("CIRC_BENCH_KEEP") == "1";
    if (kept)
      gen.exec("CREATE TABLE IF NOT EXISTS " + qualified(y, "bench_plain_figures") +
               " (what VARCHAR(100) PRIMARY KEY, figure BIGINT NOT NULL)");
    auto plainOnce = [&](const QString& what, const auto& plain) -> qint64 {
      if (kept) {
        const QVariant stored =
            gen.scalar("SELECT figure FROM " + qualified(y, "bench_plain_figures") + " WHERE what = ?", {what});
        if (stored.isValid() && !stored.isNull()) return stored.toLongLong();
      }
      const qint64 figure = plain().toLongLong();
      if (kept)
        gen.exec("INSERT INTO " + qualified(y, "bench_plain_figures") + " (what, figure) VALUES (?, ?)", {what, figure});
      return figure;
    };
    std::printf("generated in %.1f s; %d return rows\n\n", base.generationSeconds(),
                gen.scalar("SELECT COUNT(*) FROM " + qualified(y, "circ_return")).toInt());

    const qsizetype at = args.indexOf("--only");
    const QString only = at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    if (only != "returns") returnSaves(db, gen, y, runs);
    if (only == "saves") return;
    returnReports(db, gen, runs);
    if (only == "returns") return;

    const MultiDayRules rules = MultiDayRules::of(MultiDayKind::Unsold);
    struct Span {
      const char* what;
      QDate from, to;
    } spans[] = {{"unsold print order, 31 days", QDate(2013, 1, 1), QDate(2013, 1, 31)},
                 {"unsold print order, 257 days", QDate(2012, 4, 1), QDate(2012, 4, 1).addDays(256)}};
    for (const Span& s : spans) {
      MultiDayRequest q = MultiDayRequest::of(WorkingYear::current(), WorkSession::current());
      q.category = MultiDayCategory::Promoter;
      q.dates = rangeDates(s.from, s.to, false);
      q.lastDate = s.to;
      q.returns = rules.returns;
      q.disabledLeftOut = rules.disabledLeftOut;
      q.masterAreaRequired = rules.masterAreaRequired;
      q.areaByCode = rules.areaByCode;
      MultiDaySheetSpec spec;
      spec.titleNames = workingTitleNames();
      spec.rules = rules;
      spec.category = q.category;
      spec.dates = q.dates;
      spec.from = s.from;
      spec.to = s.to;
      MultiDayReport r;
      ReportSheet despatch, summary;
      MultiDaySheets written;
      const bench::Timing reading = bench::timeRuns(runs, [&] { r = computeMultiDayPrintOrder(db, q); });
      qint64 back = 0;
      for (const MultiDayAgent& a : r.agents)
        for (const auto& c : a.returns) back += c.value_or(0);
      report(s.what, reading, QString("%1 agents, %2 returned").arg(r.agents.size()).arg(back));
      // The returns entered for each date by the report's agents (not disabled), read plainly.
      const qint64 plainBack =
          gen.scalar("SELECT SUM(r.return_copies) FROM circ_return r JOIN circ_agdetails d"
                     " ON d.agent_code = r.return_agent_code AND d.unit_code = r.unit_code"
                     " AND d.agent_product_code = r.return_product_code WHERE r.unit_code = 'U01'"
                     " AND r.return_product_code = 'ZAV' AND r.return_entry_date BETWEEN ? AND ?"
                     " AND d.agent_use_flag = 0" +
                         QString(rules.disabledLeftOut ? " AND d.agent_disabled = 0" : ""),
                     {s.from, s.to})
              .toLongLong();
      bench::check(QString("%1: copies returned").arg(s.what), back, plainBack);
      // Each date's returns, read plainly a date a group (a few hundred groups stay in the
      // server's memory): the reading's stretches of days must not move a return to another date.
      {
        QHash<QDate, qint64> plainByDate;
        BulkReader byDate(gen,
                          "SELECT r.return_entry_date, SUM(r.return_copies) FROM circ_return r JOIN circ_agdetails d"
                          " ON d.agent_code = r.return_agent_code AND d.unit_code = r.unit_code"
                          " AND d.agent_product_code = r.return_product_code WHERE r.unit_code = 'U01'"
                          " AND r.return_product_code = 'ZAV' AND r.return_entry_date BETWEEN ? AND ?"
                          " AND d.agent_use_flag = 0" +
                              QString(rules.disabledLeftOut ? " AND d.agent_disabled = 0" : "") +
                              " GROUP BY r.return_entry_date",
                          {s.from, s.to});
        while (byDate.next()) plainByDate.insert(byDate.date(0), byDate.integer(1));
        qint64 differing = 0;
        for (int i = 0; i < r.dates.size(); ++i) {
          qint64 shownOfDate = 0;
          for (const MultiDayAgent& a : r.agents) shownOfDate += a.returns[i].value_or(0);
          if (shownOfDate != plainByDate.value(r.dates[i])) ++differing;
        }
        bench::check(QString("%1: dates whose returns differ from the plain sums of the date").arg(s.what), differing,
                     qint64(0));
      }
      // The same reading as one statement of each kind on the window's connection (the reading
      // before a large unit was read in stretches), side by side; its figures must agree.
      {  // let go of it before the sheets are timed, so that their peak is their own
        MultiDayRequest single = q;
        single.agentsPerStretch = std::numeric_limits<int>::max() / 2;
        MultiDayReport one;
        const bench::Timing oneReading = bench::timeRuns(runs, [&] { one = computeMultiDayPrintOrder(db, single); });
        report("  the same as one reading", oneReading, QString("%1 agents").arg(one.agents.size()));
        qint64 copies = 0, oneCopies = 0, oneBack = 0;
        for (const MultiDayAgent& a : r.agents)
          for (const auto& c : a.copies) copies += c.value_or(0);
        for (const MultiDayAgent& a : one.agents) {
          for (const auto& c : a.copies) oneCopies += c.value_or(0);
          for (const auto& c : a.returns) oneBack += c.value_or(0);
        }
        bench::check(QString("%1: copies, in stretches and as one reading").arg(s.what), copies, oneCopies);
        bench::check(QString("%1: returns, in stretches and as one reading").arg(s.what), back, oneBack);
      }
      // As Show does it: the earlier report goes and the sheets are laid out empty before the
      // reading, then laid out again and filled.
      const bench::Timing show = bench::timeRuns(runs, [&] {
        r = {};
        layOutMultiDaySheets(despatch, summary, spec);
        r = computeMultiDayPrintOrder(db, q);
        layOutMultiDaySheets(despatch, summary, spec);
        written = fillMultiDayBlocks(despatch, summary, r, spec, "UNIT ONE");
      });
      report("  with both sheets laid out and filled", show, QString("%1 despatch rows").arg(despatch.rowCount()));
      // The despatch sheet as shown: its agents' "S" rows (a serial in column 1) and the "U" rows
      // under them over the dates, and its Grand Total's, against the copy spans and the return
      // rows read plainly.
      qint64 shownCopies = 0, shownBack = 0;
      const int firstDate = spec.firstDateColumn(), diff = spec.diffColumn();
      auto overDates = [&](int row) {
        double n = 0;
        for (int c = firstDate; c < diff; ++c)
          if (despatch.isNumber(row, c)) n += despatch.number(row, c);
        return qint64(std::llround(n));
      };
      for (int row = written.despatch.firstRow; row + 1 <= written.despatch.lastRow; ++row) {
        bool serial = false;
        despatch.text(row, MultiDayCol::Serial).toInt(&serial);
        if (!serial || despatch.text(row, MultiDayCol::Marks) != "S") continue;
        shownCopies += overDates(row);
        shownBack += overDates(row + 1);
      }
      // No line of the generated unit holds fewer than no copies (checked below), so each agent's
      // day of copies shows whenever it has any, and the plain sum needs no grouping by agent and
      // day (which at 20,000 agents the server groups for minutes on disk).
      const QString agentsOfTheReport =
          " FROM days JOIN copy_span s ON s.from_day <= days.d AND s.to_day > days.d JOIN circ_agdetails a"
          " ON a.unit_code = s.unit_code AND a.agent_code = s.agent_code AND a.agent_product_code = s.product_code"
          " WHERE s.unit_code = 'U01' AND s.product_code = 'ZAV' AND s.all_rows = 0 AND a.agent_use_flag = 0"
          " AND a.agent_disabled = 0 AND EXISTS (SELECT 1 FROM circ_area ar JOIN circ_area_master am"
          " ON am.master_code = ar.area_master_area WHERE ar.area_master_unit = a.unit_code"
          " AND ar.area_product_code = a.agent_product_code AND ar.area_code = a.agent_area_code)";
      bench::check(QString("%1: copy spans of fewer than no copies").arg(s.what),
                   plainOnce(QString("%1: spans below none").arg(s.what),
                             [&] {
                               return gen.scalar(bench::kDays + " SELECT COUNT(*)" + agentsOfTheReport + " AND s.copies < 0",
                                                 {s.from, s.to});
                             }),
                   qint64(0));
      const qint64 plainShown = plainOnce(QString("%1: copies shown").arg(s.what), [&] {
        return gen.scalar(bench::kDays + " SELECT IFNULL(SUM(s.copies), 0)" + agentsOfTheReport, {s.from, s.to});
      });
      bench::check(QString("%1, despatch sheet: the agents' copies over the dates").arg(s.what), shownCopies, plainShown);
      bench::check(QString("%1, despatch sheet: the agents' returns over the dates").arg(s.what), shownBack, plainBack);
      // Each agent's three lines against the report's agent of its place, date by date: the copies
      // where it took any, the returns where it returned any and their share, each cell empty
      // otherwise (a line set from another agent's figures differs even where the sums agree).
      {
        qint64 differing = 0;
        size_t next = 0;
        auto differs = [&](int row, int column, std::optional<int> expected) {
          if (!expected) return despatch.isNumber(row, column) || !despatch.text(row, column).isEmpty();
          return !despatch.isNumber(row, column) || std::llround(despatch.number(row, column)) != *expected;
        };
        for (int row = written.despatch.firstRow; row + 2 <= written.despatch.lastRow; ++row) {
          bool serial = false;
          despatch.text(row, MultiDayCol::Serial).toInt(&serial);
          if (!serial || despatch.text(row, MultiDayCol::Marks) != "S") continue;
          if (next >= r.agents.size()) {
            ++differing;
            continue;
          }
          const MultiDayAgent& a = r.agents[next++];
          bool same = despatch.text(row, MultiDayCol::Code) == a.code && despatch.text(row + 1, MultiDayCol::Marks) == "U" &&
                      despatch.text(row + 2, MultiDayCol::Marks) == "%";
          for (int d = 0; same && d < r.dates.size(); ++d) {
            const int copies = a.copies[d].value_or(0);
            const std::optional<int> back = a.returns.size() == r.dates.size() ? a.returns[d] : std::nullopt;
            same = !differs(row, firstDate + d, copies > 0 ? std::optional<int>(copies) : std::nullopt) &&
                   !differs(row + 1, firstDate + d, back) &&
                   !differs(row + 2, firstDate + d,
                            back ? std::optional<int>(sharePercent(*back, copies).value_or(0)) : std::nullopt);
          }
          if (!same) ++differing;
        }
        differing += qint64(r.agents.size() - std::min(next, r.agents.size()));
        bench::check(QString("%1, despatch sheet: agents whose lines differ from the report's agent").arg(s.what),
                     differing, qint64(0));
      }
      const int grand = written.despatch.lastRow - 2;
      bench::check(QString("%1, despatch sheet: the Grand Total's copies over the dates").arg(s.what), overDates(grand),
                   plainShown);
      bench::check(QString("%1, despatch sheet: the Grand Total's returns over the dates").arg(s.what),
                   overDates(grand + 1), plainBack);
    }

    // The unit's agents, copies and returns become also those of the monthly periodical "QL",
    // billed every month: the agents' detail rows, the copy spans and the returns of its bill
    // dates copied under the product. Rewriting each row's product in place rewrites its primary
    // key and every index, which at 20,000 agents outlasted the set-up; the periodicals' readings
    // read the spans and returns only, never the amendments.
    // A reused schema holds them already.
    if (gen.scalar("SELECT COUNT(*) FROM " + qualified(y, "circ_monthlybilldate") + " WHERE product_code = 'QL'").toInt() ==
        0) {
      gen.exec("INSERT INTO " + qualified(y, "circ_monthlybilldate") +
              " (product_code, bill_date) WITH RECURSIVE m (n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM m WHERE n < 11)"
              " SELECT 'QL', DATE_ADD('2012-04-05', INTERVAL n MONTH) FROM m");
      {
        QElapsedTimer copying;
        copying.start();
        gen.exec("CREATE TEMPORARY TABLE ql_agents AS SELECT * FROM " + qualified(y, "circ_agdetails") +
                 " WHERE unit_code = 'U01' AND agent_product_code = 'ZAV'");
        gen.exec("UPDATE ql_agents SET agent_product_code = 'QL', agent_show_target = MOD(CRC32(agent_code), 3) = 0");
        gen.exec("INSERT INTO " + qualified(y, "circ_agdetails") + " SELECT * FROM ql_agents");
        gen.exec("INSERT INTO " + qualified(y, "copy_span") +
                 " (unit_code, product_code, all_rows, agent_code, copy_type, sub_code, scheme_code, from_day, to_day,"
                 " agent_serialno, amendment_code, copies) SELECT unit_code, 'QL', all_rows, agent_code, copy_type, sub_code,"
                 " scheme_code, from_day, to_day, agent_serialno, amendment_code, copies FROM " + qualified(y, "copy_span") +
                 " WHERE unit_code = 'U01' AND product_code = 'ZAV'");
        gen.exec("CREATE TEMPORARY TABLE ql_returns AS SELECT * FROM " + qualified(y, "circ_return") +
                 " WHERE unit_code = 'U01' AND return_product_code = 'ZAV' AND return_entry_date IN"
                 " (SELECT bill_date FROM " + qualified(y, "circ_monthlybilldate") + " WHERE product_code = 'QL')");
        gen.exec("UPDATE ql_returns SET return_product_code = 'QL', return_code = CONCAT('Q', return_code)");
        gen.exec("INSERT INTO " + qualified(y, "circ_return") + " SELECT * FROM ql_returns");
        gen.exec("DROP TEMPORARY TABLE ql_agents, ql_returns");
        gen.exec("ANALYZE TABLE " + qualified(y, "circ_agdetails") + ", " + qualified(y, "copy_span") + ", " +
                 qualified(y, "circ_return"));
        std::printf("\nthe unit copied as \"QL\" in %.1f s\n", copying.nsecsElapsed() / 1e9);
      }
    }
    PeriodicalsRequest p;
    p.schema = y;
    p.product = "QL";
    p.units = {{"U01", "UNIT ONE"}};
    p.from = bench::kYearFrom;
    p.to = bench::kYearTo;
    std::vector<PeriodicalsDate> periodicals;
    const bench::Timing po = bench::timeRuns(runs, [&] { periodicals = computePeriodicalsPrintOrder(db, p); });
    report("periodicals print order, a year", po, QString("%1 dates").arg(periodicals.size()));
    qint64 shown = 0, plain = 0;
    for (const PeriodicalsDate& d : periodicals) {
      for (const PeriodicalsUnitRow& u : d.units) shown += u.totalCopies();
      plain += plainCopies(gen, "QL", d.date);
    }
    bench::check("periodicals print order: the copies of every date", shown, plain);
    std::vector<UnitWiseRow> unitWise;
    const bench::Timing uw = bench::timeRuns(runs, [&] {
      unitWise = computeUnitWisePrintOrder(db, y, "U01", "QL", bench::kYearFrom, bench::kYearTo);
    });
    report("unit-wise print order, a year", uw, QString("%1 rows").arg(unitWise.size()));
    qint64 unitReturns = 0;
    for (const UnitWiseRow& u : unitWise)
      if (u.date.isValid()) unitReturns += u.returns;
    // Every return entered for a bill date counts, whoever returned it.
    bench::check("unit-wise print order: the returns of every bill date", unitReturns,
                 gen.scalar("SELECT SUM(return_copies) FROM circ_return WHERE unit_code = 'U01' AND return_product_code = 'QL'"
                           " AND return_entry_date IN (SELECT bill_date FROM circ_monthlybilldate WHERE product_code = 'QL')")
                     .toLongLong());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
