// Times the lists of scheme enrolments over a unit of N agents (5,000 and 20,000 unless told) with
// ten enrolments and subscribers an agent (one in ten found only in the unit its serial names), 20
// schemes, events. Every enrolment listed is checked against a plain count.
#include "BenchSupport.h"
#include "BillLinesYear.h"
#include <QSqlQuery>

#include "common/core/ListBlock.h"
#include "common/core/ReportSheet.h"
#include "schemes/core/SchemeLists.h"

using namespace circ;

namespace {

// Fills a scratch database unless a kept one is reused, times the list under four filters, then
// times the whole list going into a sheet. The expected figures are queried from the same tables
// instead of being worked out from the arguments, so the checks also hold for a kept unit of
// another size. The tables must be filled and analysed before the first timing, and the sheet is
// read back only after its own timed runs.
void run(const QStringList& args, int kAgents) {
  {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    // Also the number of subscribers: enrolment i belongs to subscriber i, so raising it gives an
    // agent more subscribers, not a subscriber more enrolments.
    const int kEnrolments = bench::argValue(args, "--enrolments", kAgents * 10);
    constexpr int kSchemes = 20;
    QElapsedTimer fill;
    fill.start();
    // A kept unit read again (CIRC_BENCH_REUSE), so that two builds list the same enrolments.
    if (bench::reusedYear(db).isEmpty()) {
      // Subscribers 0, 10, 20 and so on are stored under U02, the others under U01. The
      // enrolments' serials use the same rule, so the two must change together.
      auto unitOf = [](int i) { return i % 10 == 0 ? QString("U02") : QString("U01"); };
      // Rows 2k and 2k+1 give both units an agent with the same serial and name but a different
      // place: AG00007 is at PLACE 14 in U01 and PLACE 15 in U02. The place is therefore what
      // shows an agent taken from the wrong unit.
      bench::insertRows(db, "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location)", 4,
                        kAgents * 2, [](int i) {
                          return QVariantList{i % 2 ? "U02" : "U01", QString("AG%1").arg(i / 2, 5, 10, QChar('0')),
                                              QString("AGENT %1").arg(i / 2), QString("PLACE %1").arg(i % 300)};
                        });
      bench::insertRows(db, "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)", 4,
                        kAgents * 2, [](int i) {
                          return QVariantList{i % 2 ? "U02" : "U01", QString("AG%1").arg(i / 2, 5, 10, QChar('0')),
                                              QString("C%1").arg(i / 2, 5, 10, QChar('0')), "ZAV"};
                        });
      bench::insertRows(db,
                        "INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_add3,"
                        " sub_phone, sub_agent_code, sub_agent_serialno)",
                        9, kEnrolments, [&](int i) {
                          // Subscribers go round the agents in turn: with 5,000 agents, subscriber
                          // 12345 gets C02345 and AG02345. The padding must match that of the
                          // agent rows, or the join finds nobody.
                          const QString agent = QString("%1").arg(i % kAgents, 5, 10, QChar('0'));
                          return QVariantList{unitOf(i), QString("SUB%1").arg(i, 6, 10, QChar('0')),
                                              QString("SUBSCRIBER %1").arg(i), "HOUSE", "STREET", "TOWN", "0481 000",
                                              "C" + agent, "AG" + agent};
                        });
      bench::insertRows(db, "INSERT INTO circ_schememaster (sch_code, sch_name, sch_tmp_name, unit_code, sch_pdt_code)",
                        5, kSchemes, [](int i) {
                          return QVariantList{QString("SC%1").arg(i), QString("SCHEME %1").arg(i),
                                              QString("SLIP %1").arg(i), "U01", "ZAV"};
                        });
      bench::insertRows(db, "INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code)", 3, kSchemes,
                        [](int i) { return QVariantList{"U01", QString("SC%1").arg(i), "ZAV"}; });
      bench::insertRows(db, "INSERT INTO circ_event (unit_code, event_code, event_name)", 3, 50, [](int i) {
        return QVariantList{"U01", QString("EV%1").arg(i), QString("EVENT %1").arg(i)};
      });
      const QDate start(2012, 4, 1);
      bench::insertRows(db,
                        "INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code,"
                        " sch_from_date, sch_to_date, sch_status, sch_slip, sch_event_code, sch_inc_paid)",
                        11, kEnrolments, [&](int i) {
                          // Starts run from 1 April 2012 to 31 March 2013 and then repeat, so the
                          // ends are spread over a year too. Enrolment 62 starts on 2 June 2012
                          // and ends on 1 June 2013, the first day the expiry filter takes.
                          const QDate from = start.addDays(i % 365);
                          // The unit column is U01 throughout, even where the serial names U02:
                          // enrolment 10 is SDU0200000010, and its subscriber is stored under U02
                          // alone. The flags repeat at intervals of 7, 4 and 3, so paused, slip
                          // and event enrolments overlap in varied ways.
                          return QVariantList{"U01",
                                              QString("SD%1%2").arg(unitOf(i)).arg(i, 8, 10, QChar('0')),
                                              QString("SC%1").arg(i % kSchemes),
                                              QString("SUB%1").arg(i, 6, 10, QChar('0')),
                                              "ZAV",
                                              from,
                                              from.addYears(1).addDays(-1),
                                              i % 7 == 0 ? 1 : 0,
                                              i % 4 == 0 ? 1 : 0,
                                              i % 3 == 0 ? QString("EV%1").arg(i % 50) : QString(""),
                                              i % 5 * 50};
                        });
      // Refreshes the optimiser's statistics after the bulk inserts; with stale ones it could
      // choose different join plans, and the timings would not compare from run to run.
      db.exec("ANALYZE TABLE circ_schemedet, circ_subscribermaster, circ_agmaster, circ_agdetails, circ_schememaster,"
              " circ_schemedetails, circ_event");
      std::printf("generated %d enrolments, %d subscribers, %d agents in %.0f ms\n", kEnrolments, kEnrolments,
                  kAgents * 2, fill.nsecsElapsed() / 1e6);
    }

    SchemeListFilter details, expiry, address, paused;
    details.year = expiry.year = address.year = paused.year = WorkingYear::current();
    expiry.byProductOfScheme = false;
    expiry.byEnd = true;
    expiry.endFrom = QDate(2013, 6, 1);
    expiry.endTo = QDate(2013, 6, 30);
    address.slipsOnly = true;
    paused.pausedAlone = true;
    // Holds a copy of the filter, so the four filters must be complete before the array is built;
    // a later change to one would not reach the timed runs.
    struct Run {
      const char* what;
      SchemeListFilter filter;
    } runs[] = {
        {"details, every enrolment", details},
        {"expiry, ending in one month", expiry},
        {"address, marked for slips", address},
        {"details, paused alone", paused},
    };
    for (const Run& r : runs) {
      // Set inside the timed call and printed after it, so the figure is the row count of the last
      // run.
      qsizetype rows = 0;
      const bench::Timing t = bench::timeRuns(5, [&] { rows = schemeListRows(db, r.filter).size(); });
      bench::printFigure(QString("scheme list, ") + r.what, t, QString("%1 rows").arg(rows));
    }
    // A join that drops an enrolment without a match lowers this count, and one that matches twice
    // raises it.
    bench::check("scheme list: every enrolment", qint64(schemeListRows(db, details).size()),
                 db.scalar("SELECT COUNT(*) FROM circ_schemedet").toLongLong());
    // Each filter's rows and the incentives paid, against the enrolments read plainly.
    const QString plainCount = "SELECT COUNT(*) FROM circ_schemedet WHERE ";
    // Both ends of the month count, as BETWEEN includes its bounds.
    bench::check("scheme list: enrolments ending in the month", qint64(schemeListRows(db, expiry).size()),
                 db.scalar(plainCount + "sch_to_date BETWEEN '2013-06-01' AND '2013-06-30'").toLongLong());
    bench::check("scheme list: enrolments marked for slips", qint64(schemeListRows(db, address).size()),
                 db.scalar(plainCount + "sch_slip = 1").toLongLong());
    bench::check("scheme list: paused enrolments", qint64(schemeListRows(db, paused).size()),
                 db.scalar(plainCount + "sch_status = 1").toLongLong());
    // Catches a wrong or misread amount that the row counts would miss. The generated incentives
    // are 0, 50, 100, 150 and 200 in turn, so 50,000 enrolments come to 5,000,000.
    Money paid;
    for (const SchemeListRow& r : schemeListRows(db, details)) paid += Money::fromVariant(r.incPaid);
    bench::check("scheme list: the incentives paid", paid, bench::plainMoney(db, "SELECT SUM(sch_inc_paid) FROM circ_schemedet"));
    // The whole unit into a 25-column sheet, as the details list shows it: its first row's looks
    // for every row, the rows as a block.
    auto cellsOf = [](const SchemeListRow& r, int n) {
      // Indexes here start at 0 and the sheet's columns at 1: v[13], the incentive, is column 14
      // when formatted and read back. Columns not set below stay empty strings.
      QVariantList v(25, QString());
      v[0] = QString::number(n);
      v[1] = r.serial;
      v[2] = r.nameAndAddress();
      v[3] = r.schemeName;
      v[6] = r.agentCode;
      v[7] = r.agentName + ", " + r.agentLocation;
      v[12] = r.subCode;
      v[13] = r.incPaid;
      v[24] = r.eventName;
      return v;
    };
    auto intoSheet = [&](ReportSheet& sheet) {
      sheet.setColumnCount(25);
      // Row 2 must have its font, alignment and number format before the block is built, since the
      // block takes its looks from that row.
      sheet.setFont(SheetRange::row(2, 1, 25), arial8(false));
      sheet.setAlignment(SheetRange::cell(2, 14), HAlign::Right, VAlign::Centre);
      sheet.setNumberFormat(SheetRange::cell(2, 14), "0.00");
      QList<SchemeListRow> rows = schemeListRows(db, details);
      auto block = schemeListBlock(rows, 25, sheet, 2, cellsOf);
      // Lets the list go once the block is built, so that its memory is not held while the sheet
      // takes the rows.
      rows = {};
      sheet.setRows(2, std::move(block));
    };
    // The query runs inside the timing, so the figure covers reading, building the block and
    // filling a new sheet.
    const bench::Timing whole = bench::timeRuns(3, [&] {
      ReportSheet sheet;
      intoSheet(sheet);
    });
    bench::printFigure("scheme list, every enrolment into the sheet", whole);
    {
      // The sheet against a plain reading of the enrolments, row by row in the serials' order:
      // serial, subscriber, scheme, incentive and event.
      ReportSheet sheet;
      intoSheet(sheet);
      // The left joins keep enrolments without a scheme or event. An event that is blank or not
      // found reads as empty, while one found with a null name reads as '0'. The order matters
      // because rows are compared by position: one missing from the sheet would put those after it
      // out of step.
      QSqlQuery q = db.query(
          "SELECT d.sch_slno, d.sch_inc_paid, d.sch_sub_code, m.sch_name,"
          " CASE WHEN d.sch_event_code = '' OR ev.event_code IS NULL THEN '' ELSE IFNULL(ev.event_name, '0') END"
          " FROM circ_schemedet d LEFT JOIN circ_schememaster m ON m.sch_code = d.sch_code"
          " LEFT JOIN circ_event ev ON ev.event_code = d.sch_event_code ORDER BY d.sch_slno, d.sch_row_id");
      qint64 agreeing = 0, read = 0;
      // Sheet rows start at 2, below the heading row. An enrolment agrees only if all five values
      // match; comparing the incentive as a double is exact here, as the generated ones are whole
      // numbers.
      for (int row = 2; q.next(); ++row, ++read)
        if (sheet.text(row, 2) == q.value(0).toString() && sheet.number(row, 14) == q.value(1).toDouble() &&
            sheet.text(row, 13) == q.value(2).toString() && sheet.text(row, 4) == q.value(3).toString() &&
            sheet.text(row, 25) == q.value(4).toString())
          ++agreeing;
      bench::check("scheme list: the sheet's serials, subscribers, schemes, incentives and events in order", agreeing,
                   read);
      // Each enrolment of a subscriber of the unit shows the agent's name and place.
      QSqlQuery agents = db.query(
          "SELECT d.sch_slno, CONCAT(IFNULL(a.agent_name, ''), ', ', IFNULL(a.agent_location, ''))"
          " FROM circ_schemedet d JOIN circ_subscribermaster s ON s.unit_code = 'U01' AND s.sub_code = d.sch_sub_code"
          " LEFT JOIN circ_agmaster a ON a.unit_code = 'U01' AND a.agent_slno = s.sub_agent_serialno");
      // Keyed by enrolment serial. The inner join on U01 leaves out subscribers stored under U02,
      // so 50,000 generated enrolments give 45,000 entries.
      QHash<QString, QString> agentOf;
      while (agents.next()) agentOf.insert(agents.value(0).toString(), agents.value(1).toString());
      qint64 agentsAgreeing = 0;
      for (int row = 2; row <= sheet.rowCount(); ++row) {
        const auto it = agentOf.constFind(sheet.text(row, 2));
        // Rows whose serial is not in the hash are passed over, not counted as wrong. A U01
        // subscriber's row that is missing or shows another place leaves the count below the
        // hash's size.
        if (it != agentOf.cend() && sheet.text(row, 8) == *it) ++agentsAgreeing;
      }
      bench::check("scheme list: the sheet's agents and places", agentsAgreeing, qint64(agentOf.size()));
      // Needed besides the check by position, which stops at the last enrolment read and would not
      // notice extra rows at the end of the sheet. The one taken off is the heading row.
      bench::check("scheme list: the sheet's rows", qint64(sheet.rowCount() - 1), read);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must exist before the arguments are read and outlive the runs, as Qt loads its database
  // drivers as plugins through the application object.
  QCoreApplication app(argc, argv);
  // What eachSize returns becomes the exit code of the program.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
