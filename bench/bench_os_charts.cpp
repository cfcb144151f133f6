// Times the 257-day charts over a unit of N agents (5,000 and 20,000 unless told) with four
// other-sales orders and sixty amendments an agent over a year: the copies drop chart (by unit and
// by region), the orders drop chart and the sales copy chart, each built and written to its sheet.
// The copies dropped and the orders each chart counts are checked against plain sums of the
// minus amendments and counts of the orders. Then the list behind the copies drop chart's Total
// (every minus amendment of the range), its amendments and copies checked the same way and each
// of its rows against the amendments read plainly, joined and ordered by the server.
//   build/bench/bench_os_charts --server-info FILE [--agents 5000,20000] [--reuse bc_SCHEMA]
// --reuse reads the circulation schema (and its master schema) an earlier run kept
// (CIRC_BENCH_KEEP=1) instead of generating them, so that two builds can be timed on the same rows.
#include "OtherSalesOrdersData.h"
#include "common/core/DbBulk.h"
#include "common/core/ListBlock.h"
#include "common/core/ReportSheet.h"
#include "othersales/core/ChartDrill.h"
#include "othersales/core/ChartSheet.h"
#include "othersales/core/DropDetails.h"
#include "othersales/core/OtherSalesCharts.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;

namespace {

void run(const QStringList& args, int kAgents) {
  {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    const int kOrders = bench::argValue(args, "--orders", kAgents * 4);
    const int kAmendments = bench::argValue(args, "--amendments", kAgents * 60);
    const QDate yearStart(2012, 4, 1);
    ctx().CurrentUnitName = "Bench Unit";
    QElapsedTimer fill;
    fill.start();
    const qsizetype reuseAt = args.indexOf("--reuse");
    const QString reused = reuseAt >= 0 && reuseAt + 1 < args.size() ? args[reuseAt + 1] : QString();
    QString masterDb = base.masterDb;
    const QStringList& types = bench::kOrderSaleTypes;
    if (!reused.isEmpty()) {
      if (!isSafeIdentifier(reused) || !reused.startsWith("bc_")) throw DbError("not a kept schema: " + reused);
      masterDb = "bm_" + reused.mid(3);
      db.exec("USE " + ident(reused));
      ctx().FinDb = ctx().FinDb2 = reused;
      ctx().MasterDb = masterDb;
    } else {
    db.exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
    db.exec("INSERT INTO " + qualified(base.masterDb, "unitmaster") +
            " (unit_code, unit_name, unit_priority) VALUES ('U01', 'Kottayam', 1), ('U02', 'Pala', 2)");
    bench::insertRows(db, "INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)",
                      4, 20, [](int i) { return QVariantList{QString("E%1").arg(i), QString("EDITION %1").arg(i), "U01", "ZAV"}; });
    bench::insertOrderAgents(db, kAgents);
    bench::insertRows(db,
                      "INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
                      " amendment_copy_type, amendment_date, amendment_previous_copies, amendment_plus,"
                      " amendment_minus, amendment_total, amendment_auto_flag)",
                      11, kAmendments, [&](int i) {
                        const bool minus = i % 2 == 0;
                        return QVariantList{"U01", QString("AM%1").arg(i, 7, 10, QChar('0')), "ZAV",
                                            bench::benchAgentCode(i % kAgents), types[i % types.size()],
                                            yearStart.addDays(i % 365), 5, minus ? 0 : 1, minus ? 1 + i % 3 : 0,
                                            minus ? 4 - i % 3 : 6, i % 7 == 0 ? 1 : 0};
                      });
    bench::insertOtherSalesOrders(db, kOrders, kAgents, kOrders, yearStart);
    std::printf("fixture: %d orders, %d amendments, %d agents in %.1f s\n", kOrders, kAmendments, kAgents,
                fill.elapsed() / 1000.0);
    }

    ChartSelection s;
    s.from = yearStart;
    s.to = yearStart.addDays(256);
    s.units = {{"U01", "Kottayam"}, {"U02", "Pala"}};
    for (const QString& t : types) s.saleTypes.append({t, t});
    s.year = WorkingYear::current();

    auto report = [](const char* what, const bench::Timing& t) { bench::printFigure(what, t); };
    bench::check("copies drop figures: the copies the minus amendments took", pureSaleDrops(db, s).grandTotal(),
                 db.scalar("SELECT SUM(amendment_minus) FROM amendment WHERE amendment_product_code = 'ZAV'"
                           " AND amendment_date BETWEEN ? AND ?",
                           {s.from, s.to})
                     .toLongLong());
    report("copies drop figures alone, by unit", bench::timeRuns(5, [&] { pureSaleDrops(db, s); }));
    // What each chart wrote from, as its last run read it.
    std::optional<DayFigures> drops, regionDrops, droppedOrders, regionOrders;
    QHash<QString, StatusCounts> statuses;
    report("copies drop chart, by unit (257 days)", bench::timeRuns(5, [&] {
             ReportSheet sheet;
             ChartSheet chart(sheet, dropChartColumns(ChartGrouping::Unit, 5500));
             chart.prepare(s.from, s.to, workingTitleNames(), "t");
             writeDropChart(chart, drops.emplace(pureSaleDrops(db, s)), "t");
           }));
    ChartSelection region = s;
    region.grouping = ChartGrouping::Region;
    region.units = {{"U01", "Kottayam"}};
    report("copies drop chart, by region (257 days)", bench::timeRuns(5, [&] {
             ReportSheet sheet;
             ChartSheet chart(sheet, dropChartColumns(ChartGrouping::Region, 5500));
             chart.prepare(s.from, s.to, workingTitleNames(), "t");
             writeDropChart(chart, regionDrops.emplace(pureSaleDrops(db, region)), "t");
           }));
    report("orders drop chart, by unit (257 days)", bench::timeRuns(5, [&] {
             ReportSheet sheet;
             ChartSheet chart(sheet, dropChartColumns(ChartGrouping::Unit, 2000));
             chart.prepare(s.from, s.to, workingTitleNames(), "t");
             writeDropChart(chart, droppedOrders.emplace(droppedOrderCounts(db, s)), "t");
           }));
    report("sales copy chart, by region (257 days)", bench::timeRuns(5, [&] {
             ReportSheet sheet;
             ChartSheet chart(sheet, salesChartColumns(ChartGrouping::Region));
             chart.prepare(s.from, s.to, workingTitleNames(), "t");
             writeSalesChart(chart, regionOrders.emplace(orderDayCounts(db, region)),
                             statuses = orderStatusCounts(db, region), "t", false);
           }));
    // The same figures read plainly: minus copies of the amendments, and orders of the range by
    // the canvassing day, neither cancelled nor withdrawn, of the ticked sale types.
    const QString orders = "SELECT COUNT(*) FROM circ_jx WHERE jx_pdt_code = 'ZAV' AND jx_cancel_flag = 0"
                           " AND jx_copy_type IN ('" + types.join("', '") + "') AND jx_can_date >= ? AND jx_can_date < ?";
    const QVariantList range{s.from, s.to.addDays(1)};
    bench::check("copies drop chart, by unit: copies dropped", drops->grandTotal(),
                 db.scalar("SELECT SUM(amendment_minus) FROM amendment WHERE amendment_product_code = 'ZAV'"
                           " AND amendment_date BETWEEN ? AND ?", {s.from, s.to}).toLongLong());
    bench::check("copies drop chart, by region: copies dropped", regionDrops->grandTotal(),
                 db.scalar("SELECT SUM(amendment_minus) FROM amendment WHERE unit_code = 'U01'"
                           " AND amendment_product_code = 'ZAV' AND amendment_date BETWEEN ? AND ?", {s.from, s.to})
                     .toLongLong());
    bench::check("orders drop chart, by unit: orders started and now without copies", droppedOrders->grandTotal(),
                 db.scalar(orders + " AND unit_code IN ('U01', 'U02') AND jx_crm_flag = 1"
                                    " AND COALESCE(jx_start_flag, 0) = 1 AND jx_copies = 0", range).toLongLong());
    bench::check("sales copy chart, by region: orders", regionOrders->grandTotal(),
                 db.scalar(orders + " AND unit_code = 'U01' AND jx_crm_flag <> 3", range).toLongLong());
    qint64 classed = 0;
    for (const StatusCounts& c : statuses) classed += c.total();
    bench::check("sales copy chart, by region: orders of the six status classes", classed,
                 db.scalar(orders + " AND unit_code = 'U01' AND jx_crm_flag IN (0, 1, 2, 4)", range).toLongLong());

    // The list behind the copies drop chart's Total by unit, as its window reads it: straight
    // into a block of sheet rows. The block of the run before goes first, as a Show again drops
    // the list it showed before reading.
    DrillFilter total;
    total.from = s.from;
    total.to = s.to;
    total.units = s.unitCodes();
    total.copyTypes = s.saleTypeCodes();
    total.label = "Total";
    const DropListLooks looks{std::vector<CellStyle>(14), std::vector<CellStyle>(14)};
    std::shared_ptr<ListBlock> listed;
    report("copies drop chart's list behind its Total, by unit (257 days)", bench::timeRuns(3, [&] {
             listed.reset();
             listed = droppedCopiesBlock(db, total, looks, s.year);
           }));
    constexpr int kDetail = 1;  // the block's second kind of row, after the group headings
    qint64 listedRows = 0, listedCopies = 0;
    for (int r = 0; r < listed->rowCount(); ++r) {
      if (listed->rowKind(r) != kDetail) continue;
      ++listedRows;
      listedCopies += qint64(listed->cell(r, 7).number);
    }
    const QString minusOfTheRange =
        " FROM amendment a JOIN " + qualified(masterDb, "unitmaster") + " u ON u.unit_code = a.unit_code"
        " JOIN copytypemaster t ON t.copy_code = a.amendment_copy_type WHERE a.unit_code IN ('U01', 'U02')"
        " AND a.amendment_product_code = 'ZAV' AND a.amendment_minus > 0 AND a.amendment_date BETWEEN ? AND ?"
        " AND a.amendment_copy_type IN ('" + types.join("', '") + "')";
    bench::check("copies drop chart's list behind its Total: amendments", listedRows,
                 db.scalar("SELECT COUNT(*)" + minusOfTheRange, {s.from, s.to}).toLongLong());
    bench::check("copies drop chart's list behind its Total: copies", listedCopies,
                 db.scalar("SELECT SUM(a.amendment_minus)" + minusOfTheRange, {s.from, s.to}).toLongLong());
    // Every row of the list against the plain reading: its accounts and names joined per
    // amendment and ordered by the server, a heading where the unit changes, the serials counted.
    {
      BulkReader q(db,
                   "SELECT u.unit_code, u.unit_name, t.copy_name, a.amendment_agent_code, m.agent_name,"
                   " m.agent_location, m.agent_phone, a.amendment_minus, a.amendment_sub_code, s.sub_name,"
                   " s.sub_add1, s.sub_phone, a.unit_code, e.edition_name, f.promoter_name" + minusOfTheRange.section(" WHERE ", 0, 0) +
                       " LEFT JOIN circ_subscribermaster s ON s.unit_code = a.unit_code AND s.sub_code = a.amendment_sub_code"
                       " LEFT JOIN circ_agdetails d ON d.unit_code = a.unit_code AND d.agent_code = a.amendment_agent_code"
                       " AND d.agent_product_code = 'ZAV' LEFT JOIN fieldpromoter f ON f.unit_code = a.unit_code"
                       " AND f.promoter_code = d.agent_promoter_code AND f.promoter_product_code = 'ZAV'"
                       " LEFT JOIN circ_edition e ON e.edition_code = d.agent_edition_code AND e.edition_product_code = 'ZAV'"
                       " AND e.edition_master_edition IN ('U01', 'U02') LEFT JOIN circ_agmaster m ON m.unit_code = a.unit_code"
                       " AND m.agent_slno = d.agent_serialno WHERE " + minusOfTheRange.section(" WHERE ", 1) +
                       " ORDER BY u.unit_priority, a.amendment_agent_code, a.amendment_code, a.unit_code",
                   {s.from, s.to});
      qint64 differ = 0;
      QString firstDiffering;
      int row = 0, serial = 0;
      QString previous;
      const auto expect = [&](int column, const QString& text) {
        const ListBlock::Cell c = row < listed->rowCount() ? listed->cell(row, column) : ListBlock::Cell{};
        const bool same = c.kind == ReportSheet::CellKind::Text ? c.text == text : text.isEmpty();
        if (same) return;
        ++differ;
        if (firstDiffering.isEmpty())
          firstDiffering = QString("row %1 column %2: '%3' against '%4'").arg(row + 1).arg(column).arg(c.text, text);
      };
      while (q.next()) {
        if (serial == 0 || q.text(0) != previous) {
          expect(1, q.text(1));
          for (int c = 2; c <= 14; ++c) expect(c, {});
          ++row;
        }
        previous = q.text(0);
        expect(1, QString::number(++serial));
        for (int c = 2; c <= 6; ++c) expect(c, q.text(c));
        const ListBlock::Cell copies = row < listed->rowCount() ? listed->cell(row, 7) : ListBlock::Cell{};
        if (copies.kind != ReportSheet::CellKind::Number || copies.number != double(q.integer(7))) ++differ;
        for (int c = 8; c <= 14; ++c) expect(c, q.text(c));
        ++row;
      }
      if (row != listed->rowCount()) ++differ;
      bench::check("copies drop chart's list behind its Total: its rows, texts and order as the plain reading's" +
                       (firstDiffering.isEmpty() ? QString() : " (first: " + firstDiffering + ")"),
                   differ, qint64(0));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
