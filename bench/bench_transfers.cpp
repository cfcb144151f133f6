// Times the staged-amendment work on a unit of 5,000 agents: the week-day transfer of one
// Sunday (5,000 lines in one transaction), the list of 20,000 pending scheduled rows and the
// week-day consolidation of 15,000 stored rows.
#include "BenchSupport.h"
#include "copies/core/StagedTransfer.h"
#include "copies/core/WeekDayStore.h"

using namespace circ;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    bench::BenchDatabase base(bench::serverInfoPath(app.arguments()));
    Db& db = base.db();
    // The subscribers and the staged rows grow with the agents.
    const int kAgents = bench::argValue(app.arguments(), "--agents", 5000), kSubscribers = 2 * kAgents,
              kStaged = 4 * kAgents;
    const QDate sunday(2012, 12, 16);
    auto agent = [](int i) { return QString("C%1").arg(i, 5, 10, QChar('0')); };
    auto serial = [](int i) { return QString("AG%1").arg(i, 5, 10, QChar('0')); };
    auto sub = [](int i) { return QString("S%1").arg(i, 6, 10, QChar('0')); };

    QElapsedTimer fill;
    fill.start();
    db.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM000001')");
    bench::insertRows(db, "INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location)", 4, kAgents,
                      [&](int i) { return QVariantList{"U01", serial(i), QString("AGENT %1").arg(i), "PLACE"}; });
    bench::insertRows(db, "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)", 4,
                      kAgents, [&](int i) { return QVariantList{"U01", serial(i), agent(i), "ZAV"}; });
    bench::insertRows(db,
                      "INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_agent_code,"
                      " sub_agent_serialno)",
                      6, kSubscribers, [&](int i) {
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
                        const bool own = i < kAgents;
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
                        const int s = i % kSubscribers;
                        return QVariantList{"U01", QString("T%1").arg(i, 7, 10, QChar('0')), "ZAV", agent(s % kAgents),
                                            serial(s % kAgents), sub(s), "CP00000005", QString::number(i),
                                            QDate(2012, 12, 1 + i % 10), 1, 0, 1, 0, 2};
                      });
    db.exec("ANALYZE TABLE circ_agmaster, circ_agdetails, circ_subscribermaster, circ_ag_copy, auto_amendment,"
            " temp_amendment");
    std::printf("generated %d agents, %d subscribers, %d week-day rows, %d staged rows in %.0f ms\n", kAgents,
                kSubscribers, kAgents + kSubscribers, kStaged, fill.nsecsElapsed() / 1e6);

    const CopiesScope scope = CopiesScope::current();
    qsizetype listed = 0;
    const bench::Timing staged = bench::timeRuns(5, [&] { listed = pendingScheduledRows(db, scope, QDate(2012, 12, 31)).size(); });
    std::printf("staged list, %lld pending rows: min %.1f ms, median %.1f ms, max %.1f ms\n",
                static_cast<long long>(listed), staged.min, staged.median, staged.max);

    const bench::Timing consolidation = bench::timeRuns(5, [&] { listed = WeekDayStore(scope).load(db).size(); });
    std::printf("week-day consolidation, %lld rows: min %.1f ms, median %.1f ms, max %.1f ms\n",
                static_cast<long long>(listed), consolidation.min, consolidation.median, consolidation.max);

    // One Sunday, once: the transfer closes the date.
    QElapsedTimer t;
    t.start();
    QVector<StagedRow> rows;
    for (const ListedStagedRow& l : WeekDayStore(scope).rowsFor(db, sunday)) rows << l.row;
    const double listing = t.nsecsElapsed() / 1e6;
    const StagedTransferResult r = transferStaged(db, StagedSource::WeekDay, sunday, rows, scope);
    std::printf("week-day transfer of %lld lines (%d posted, %d skipped): listed in %.0f ms, transferred in %.0f ms\n",
                static_cast<long long>(rows.size()), r.count(RowOutcome::Posted), r.count(RowOutcome::Skipped), listing,
                t.nsecsElapsed() / 1e6 - listing);
    return 0;
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
    return 1;
  }
}
