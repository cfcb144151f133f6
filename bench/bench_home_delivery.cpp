// Times the home-delivery reports over a generated unit: N agents (5,000 and 20,000 unless told),
// four deal lines an agent spread over a year in deals of five lines, and twelve receipts an
// agent. The deal lines' copies are checked against a plain sum.
#include "BenchSupport.h"
#include "common/core/ReportSheet.h"
#include "schemes/core/HomeDeliveryReports.h"

using namespace circ;

namespace {

void run(const QStringList& args, int kAgents) {
  {
    bench::BenchDatabase base(bench::serverInfoPath(args));
    Db& db = base.db();
    ctx().ProductCode = "BRV";
    const int kDeals = kAgents * 4 / 5, kLines = kAgents * 4, kReceipts = kAgents * 12;
    const QDate first(2012, 4, 1);
    QElapsedTimer fill;
    fill.start();
    db.exec("INSERT INTO productmaster (product_code, product_name) VALUES ('BRV', 'EVENING')");
    db.exec("INSERT INTO " + base.masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES"
            " ('U01', 'UNIT ONE', 1), ('U02', 'UNIT TWO', 2)");
    bench::insertRows(db,
                      "INSERT INTO circ_yq (unit_code, yq_slno, yq_client_name, yq_address, yq_can_name, yq_pdt_code,"
                      " yq_deal_amt, yq_date)",
                      8, kDeals, [&](int i) {
                        return QVariantList{i % 10 == 0 ? "U02" : "U01", QString("YQ%1").arg(i, 6, 10, QChar('0')),
                                            QString("CLIENT %1").arg(i), "ROAD", "CANVASSER", "BRV", 1000 + i % 500,
                                            first.addDays(i % 365)};
                      });
    bench::insertRows(db,
                      "INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_copies,"
                      " etrans_start_date, etrans_agent_serialno)",
                      6, kLines, [&](int i) {
                        const int deal = i % kDeals;
                        return QVariantList{deal % 10 == 0 ? "U02" : "U01", QString("YQ%1").arg(deal, 6, 10, QChar('0')),
                                            QString("A%1").arg(i % kAgents, 5, 10, QChar('0')), 1 + i % 30,
                                            first.addDays((i * 7) % 365), QString("S%1").arg(i % kAgents)};
                      });
    bench::insertRows(db,
                      "INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
                      " rec_pay_type, rec_total, rec_cancel_flag)",
                      8, kReceipts, [&](int i) {
                        return QVariantList{i % 10 == 0 ? "U02" : "U01", i % 7 == 0 ? "ZAV" : "BRV",
                                            first.addDays(i % 365), QString("R%1").arg(i),
                                            QString("A%1").arg(i % kAgents, 5, 10, QChar('0')), i % 4, 100 + i % 900,
                                            i % 50 == 0 ? 1 : 0};
                      });
    db.exec("ANALYZE TABLE circ_yq, circ_yqtrans, circ_receipt");
    std::printf("generated %d deals, %d lines, %d receipts of %d agents in %.0f ms\n", kDeals, kLines, kReceipts,
                kAgents, fill.nsecsElapsed() / 1e6);

    const QDate last = first.addDays(364);
    qsizetype rows = 0;
    bench::Timing t = bench::timeRuns(5, [&] { rows = deliveryDealRows(db, "U01", first, last).size(); });
    bench::printFigure("detail report, a year of unit U01", t, QString("%1 deals").arg(rows));
    qint64 dealCopies = 0;
    for (const DeliveryDealRow& d : deliveryDealRows(db, "U01", first, last)) dealCopies += d.f.copies;
    bench::check("detail report: the copies of unit U01's lines started in the year", dealCopies,
                 db.scalar("SELECT SUM(etrans_copies) FROM circ_yqtrans WHERE unit_code = 'U01'"
                           " AND etrans_start_date BETWEEN ? AND ?",
                           {first, last})
                     .toLongLong());
    t = bench::timeRuns(5, [&] {
      ReportSheet sheet;
      writeDeliveryDeals(sheet, "UNIT ONE", first, last, deliveryDealRows(db, "U01", first, last));
    });
    bench::printFigure("detail report into its sheet", t);
    t = bench::timeRuns(5, [&] { rows = deliveryUnitRows(db, first, last).size(); });
    bench::printFigure("summary report, a year", t, QString("%1 units").arg(rows));
    qint64 copies = 0;
    for (const DeliveryUnitRow& u : deliveryUnitRows(db, first, last)) copies += u.f.copies;
    bench::check("summary report: the copies of the lines started in the year", copies,
                 db.scalar("SELECT SUM(etrans_copies) FROM circ_yqtrans WHERE etrans_start_date BETWEEN ? AND ?",
                           {first, last})
                     .toLongLong());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
