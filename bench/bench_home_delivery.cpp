// Times the home-delivery reports over a generated unit: N agents (5,000 and 20,000 unless told),
// four deal lines an agent spread over a year in deals of five lines, and twelve receipts an
// agent. The deal lines' copies, and the receipts split over the deals, are checked against plain
// sums.
#include "BenchSupport.h"
#include "common/core/ReportSheet.h"
#include "schemes/core/HomeDeliveryReports.h"

using namespace circ;

namespace {

// The cash and cheque receipts of the year of the agents with lines started in it (of `unit`, or
// of every unit), read plainly: split over an agent's deals they add up to the agent's receipts.
std::pair<double, double> plainReceipts(Db& db, const QString& unit, const QDate& from, const QDate& to) {
  const QString ofUnit = unit.isEmpty() ? QString() : " AND r.unit_code = ?";
  const QString linesOfUnit = unit.isEmpty() ? QString() : " AND t.unit_code = ?";
  QVariantList params{from, to};
  if (!unit.isEmpty()) params << unit;
  params << from << to;
  if (!unit.isEmpty()) params << unit;
  const QList<QVariantList> r = db.rows(
      "SELECT SUM(IF(r.rec_pay_type IN (0, 2), r.rec_total, 0)), SUM(IF(r.rec_pay_type IN (0, 2), 0, r.rec_total))"
      " FROM circ_receipt r WHERE r.rec_date BETWEEN ? AND ? AND r.rec_product_code = 'BRV' AND r.rec_cancel_flag = 0" +
          ofUnit + " AND (r.unit_code, r.rec_agent_code) IN (SELECT t.unit_code, t.etrans_agent_code FROM circ_yqtrans t"
          " JOIN circ_yq d ON d.yq_slno = t.etrans_yq_slno AND d.unit_code = t.unit_code"
          " WHERE t.etrans_start_date BETWEEN ? AND ?" + linesOfUnit + ")",
      params);
  return {r[0][0].toDouble(), r[0][1].toDouble()};
}

// Receipts shown rounded to the cent per row against the plain sum: within half a cent a row.
void checkReceipts(const QString& what, double cash, double cheque, qsizetype rows, std::pair<double, double> plain) {
  const double slack = 0.005 * double(rows) + 1e-6;
  bench::Figures::run().checked(what, std::abs(cash - plain.first) <= slack && std::abs(cheque - plain.second) <= slack,
                                QString("cash %1 / cheque %2 against %3 / %4")
                                    .arg(cash, 0, 'f', 2).arg(cheque, 0, 'f', 2)
                                    .arg(plain.first, 0, 'f', 2).arg(plain.second, 0, 'f', 2));
}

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
    double dealCash = 0, dealCheque = 0;
    for (const DeliveryDealRow& d : deliveryDealRows(db, "U01", first, last)) {
      dealCopies += d.f.copies;
      dealCash += d.f.cash.value_or(Money()).toDouble();
      dealCheque += d.f.cheque.value_or(Money()).toDouble();
    }
    checkReceipts("detail report: the receipts split over unit U01's deals", dealCash, dealCheque, rows,
                  plainReceipts(db, "U01", first, last));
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
    double unitCash = 0, unitCheque = 0;
    for (const DeliveryUnitRow& u : deliveryUnitRows(db, first, last)) {
      copies += u.f.copies;
      unitCash += u.f.cash.value_or(Money()).toDouble();
      unitCheque += u.f.cheque.value_or(Money()).toDouble();
    }
    checkReceipts("summary report: the receipts of every unit's deals", unitCash, unitCheque, rows,
                  plainReceipts(db, QString(), first, last));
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
