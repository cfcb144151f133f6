// Times the staged-amendment work on a unit of N agents (5,000 and 20,000 unless told): the
// week-day transfer of one Sunday (a line an agent in one transaction), the list of four pending
// scheduled rows an agent and the week-day consolidation of three stored rows an agent. The rows
// listed and the lines posted are checked against plain counts.
#include "BenchSupport.h"
#include "copies/core/StagedTransfer.h"
#include "copies/core/WeekDayStore.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

// Fills a fresh schema with one unit, U01, whose tables agree on agent, serial and subscriber
// codes, then times three operations over it. The two readings come first, five runs each, since
// repeating them leaves the rows as they were. The transfer writes, so it comes last and runs
// once. Each count is compared with one known from the fill or read back by SQL, and all three
// operations share one CopiesScope.
void run(const QStringList& args, int kAgents) {
  {
    // db is a reference obtained from base, so base has to be declared first and outlive every use
    // of it in this block.
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    // The subscribers and the staged rows grow with the agents.
    const int kSubscribers = 2 * kAgents, kStaged = 4 * kAgents;
    // This date has to be a Sunday no earlier than the 1 December from-date of the week-day rows,
    // because only their Sunday column holds the agents' changes.
    const QDate sunday(2012, 12, 16);
    auto agent = [](int i) { return QString("C%1").arg(i, 5, 10, QChar('0')); };
    auto serial = [](int i) { return QString("AG%1").arg(i, 5, 10, QChar('0')); };
    auto sub = [](int i) { return QString("S%1").arg(i, 6, 10, QChar('0')); };

    QElapsedTimer fill;
    fill.start();
    db.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM000001')");
    // The number after the statement equals both the columns named and the values each lambda
    // returns; adding a column means changing all three.
    bench::insertRows(db, "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location)", 4, kAgents,
                      [&](int i) { return QVariantList{"U01", serial(i), QString("AGENT %1").arg(i), "PLACE"}; });
    bench::insertRows(db, "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)", 4,
                      kAgents, [&](int i) { return QVariantList{"U01", serial(i), agent(i), "ZAV"}; });
    bench::insertRows(db,
                      "INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_agent_code,"
                      " sub_agent_serialno)",
                      6, kSubscribers, [&](int i) {
                        // The modulo gives each agent two subscribers: with 5,000 agents, S000003
                        // and S005003 both belong to C00003.
                        return QVariantList{"U01", sub(i), QString("READER %1").arg(i), "ROAD", agent(i % kAgents),
                                            serial(i % kAgents)};
                      });
    // Each agent's own line runs at 10 copies.
    bench::insertRows(db,
                      "INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code,"
                      " agent_copy_type, agent_sub_code, agent_scheme_code, agent_current_copy)",
                      8, kAgents, [&](int i) {
                        return QVariantList{"U01", serial(i), agent(i), "ZAV", "CP00000001", defaultSubCode(agent(i)), "",
                                            10};
                      });
    // Week-day rows: every agent's own line changes on Sundays; the subscribers' lines on Mondays.
    bench::insertRows(db,
                      "INSERT INTO auto_amendment (unit_code, amendment_code, amendment_product_code,"
                      " amendment_agent_code, amendment_agent_slno, amendment_sub_code, amendment_sun, amendment_mon,"
                      " amendment_from_date)",
                      9, kAgents + kSubscribers, [&](int i) {
                        // The first kAgents rows are the agents' own lines, the rest the
                        // subscribers'. Odd agents gain 2 on Sunday and even ones lose 1, so lines
                        // of 10 copies would go to 12 or 9.
                        const bool own = i < kAgents;
                        // This repeats the subscriber table's pairing: with 5,000 agents, i =
                        // 12003 is subscriber S007003, and 7003 % 5000 gives its agent, C02003.
                        const int a = own ? i : (i - kAgents) % kAgents;
                        return QVariantList{"U01", i + 1, "ZAV", agent(a), serial(a),
                                            own ? defaultSubCode(agent(a)) : sub(i - kAgents), own ? (i % 2 ? 2 : -1) : 0,
                                            own ? 0 : 1, QDate(2012, 12, 1)};
                      });
    bench::insertRows(db,
                      "INSERT INTO temp_amendment (unit_code, amendment_code, amendment_product_code,"
                      " amendment_agent_code, amendment_agent_serialno, amendment_sub_code, amendment_copy_type,"
                      " amendment_scheme_code, amendment_date, amendment_previous_copies, amendment_plus,"
                      " amendment_minus, amendment_total, amendment_transfer_flag)",
                      14, kStaged, [&](int i) {
                        // There are twice as many staged rows as subscribers, so each subscriber
                        // gets two and each agent four. With 5,000 agents, rows 3 and 10003 both
                        // fall to S000003 on 4 December; the scheme code, taken from i, still
                        // tells them apart.
                        const int s = i % kSubscribers;
                        return QVariantList{"U01", QString("T%1").arg(i, 7, 10, QChar('0')), "ZAV", agent(s % kAgents),
                                            serial(s % kAgents), sub(s), "CP00000005", QString::number(i),
                                            QDate(2012, 12, 1 + i % 10), 1, 0, 1, 0, 2};
                      });
    // Refreshes the index statistics after the bulk inserts, so that the server does not plan the
    // timed queries from outdated row estimates.
    db.exec("ANALYZE TABLE circ_agmaster, circ_agdetails, circ_subscribermaster, circ_ag_copy, auto_amendment,"
            " temp_amendment");
    std::printf("generated %d agents, %d subscribers, %d week-day rows, %d staged rows in %.0f ms\n", kAgents,
                kSubscribers, kAgents + kSubscribers, kStaged, fill.nsecsElapsed() / 1e6);

    const CopiesScope scope = workingCopiesScope();
    qsizetype listed = 0;
    // The staged dates run from 1 to 10 December, so a limit of 31 December leaves none out and
    // the count can be compared with kStaged.
    const bench::Timing staged = bench::timeRuns(5, [&] { listed = pendingScheduledRows(db, scope, QDate(2012, 12, 31)).size(); });
    bench::printFigure("staged list of the pending rows", staged, QString("%1 rows").arg(listed));
    bench::check("staged list: every pending row", qint64(listed), qint64(kStaged));

    // listed is reused here, which works because the staged count has already been printed and
    // checked.
    const bench::Timing consolidation = bench::timeRuns(5, [&] { listed = WeekDayStore(scope).load(db).size(); });
    bench::printFigure("week-day consolidation", consolidation, QString("%1 rows").arg(listed));
    bench::check("week-day consolidation: every stored row", qint64(listed), qint64(kAgents + kSubscribers));

    // One Sunday, once: the transfer closes the date.
    bench::resetPeakMemory();
    QElapsedTimer t;
    t.start();
    QVector<StagedRow> rows;
    for (const ListedStagedRow& l : WeekDayStore(scope).rowsFor(db, sunday)) rows << l.row;
    // The timer keeps running after this reading, so ms below covers listing and transfer
    // together.
    const double listing = t.nsecsElapsed() / 1e6;
    const StagedTransferResult r = transferStaged(db, StagedSource::WeekDay, sunday, rows, scope);
    const double ms = t.nsecsElapsed() / 1e6;
    // With a single run, the same time fills all three time fields. The peak counts from the reset
    // above, so it includes the listing.
    bench::printFigure("week-day transfer of one Sunday", {ms, ms, ms, bench::peakKb()},
                       QString("%1 lines (%2 posted, %3 skipped), listed in %4 ms")
                           .arg(rows.size())
                           .arg(r.count(RowOutcome::Posted))
                           .arg(r.count(RowOutcome::Skipped))
                           .arg(listing, 0, 'f', 0));
    // The fill puts nothing into amendment, so the rows found for this Sunday come from the
    // transfer. Skipped lines are printed but not checked.
    bench::check("week-day transfer: the lines posted are amendments of the Sunday", qint64(r.count(RowOutcome::Posted)),
                 db.scalar("SELECT COUNT(*) FROM amendment WHERE amendment_date = ?", {sunday}).toLongLong());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The application object must exist before arguments() is called, and it outlives the lambda
  // that refers to it.
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
