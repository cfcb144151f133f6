// Times the home-delivery reports over a generated unit: N agents (5,000 and 20,000 unless told),
// four deal lines an agent spread over a year in deals of five lines, and twelve receipts an
// agent. The deal lines' copies, and the receipts split over the deals, are checked against plain
// sums, and every row's figures against the shares worked out by the server in one statement.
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

// Receipts shown rounded to the cent per row against the plain sum: within half a cent a row, and
// a millionth of the amount for the server's shares worked to four decimals (over thousands of
// deals their roundings nearly cancel). A receipt, an agent or a share lost is far more.
void checkReceipts(const QString& what, double cash, double cheque, qsizetype rows, std::pair<double, double> plain) {
  auto near = [rows](double shown, double expected) {
    return std::abs(shown - expected) <= 0.005 * double(rows) + 1e-6 * std::abs(expected) + 1e-6;
  };
  bench::Figures::run().checked(what, near(cash, plain.first) && near(cheque, plain.second),
                                QString("cash %1 / cheque %2 against %3 / %4")
                                    .arg(cash, 0, 'f', 2).arg(cheque, 0, 'f', 2)
                                    .arg(plain.first, 0, 'f', 2).arg(plain.second, 0, 'f', 2));
}

// The report's rows as the server works them out in one statement: the lines of the period, each
// agent's receipts grouped once, its share of them in each of its deals by its copies there (or
// evenly), summed by deal (`unit` given) or by unit. A row: key, lines, copies, deal amount, cash
// and cheque (to the cent, "-" without a receipt of the kind).
QStringList serverRows(Db& db, const QString& master, const QString& unit, const QDate& from, const QDate& to) {
  const QString ofUnit = unit.isEmpty() ? QString() : " AND t.unit_code = ?";
  const QString lines =
      "SELECT t.unit_code, t.etrans_yq_slno AS slno, t.etrans_agent_code AS ag, IFNULL(t.etrans_copies, 0) AS cp"
      " FROM circ_yqtrans t JOIN circ_yq d ON d.yq_slno = t.etrans_yq_slno AND d.unit_code = t.unit_code"
      " JOIN " + master + ".unitmaster u ON u.unit_code = t.unit_code WHERE t.etrans_start_date BETWEEN ? AND ?" + ofUnit;
  const QString shares =
      "SELECT da.unit_code, da.slno, SUM(r.cash * IF(da.tot > 0, da.cp / da.tot, 1 / da.n)) AS cash,"
      " SUM(r.chq * IF(da.tot > 0, da.cp / da.tot, 1 / da.n)) AS chq, MAX(r.ncash) AS ncash, MAX(r.nchq) AS nchq"
      " FROM (SELECT unit_code, slno, ag, cp, SUM(cp) OVER (PARTITION BY unit_code, ag) AS tot,"
      " COUNT(*) OVER (PARTITION BY unit_code, ag) AS n FROM (SELECT unit_code, slno, ag, SUM(cp) AS cp FROM (" +
      lines + ") l1 GROUP BY unit_code, slno, ag) x) da JOIN (SELECT unit_code, rec_agent_code AS ag,"
      " SUM(IF(rec_pay_type IN (0, 2), rec_total, 0)) AS cash, SUM(IF(rec_pay_type IN (0, 2), 0, rec_total)) AS chq,"
      " SUM(rec_pay_type IN (0, 2)) AS ncash, SUM(rec_pay_type NOT IN (0, 2)) AS nchq FROM circ_receipt"
      " WHERE rec_date BETWEEN ? AND ? AND rec_product_code = 'BRV' AND rec_cancel_flag = 0"
      " GROUP BY unit_code, rec_agent_code) r ON r.unit_code = da.unit_code AND r.ag = da.ag"
      " GROUP BY da.unit_code, da.slno";
  QVariantList lp{from, to};
  if (!unit.isEmpty()) lp << unit;
  const QVariantList sp = lp + QVariantList{from, to};
  // Each agent's receipts grouped once, not again for each of its deal lines.
  const QString sql = QString("SET STATEMENT optimizer_switch = 'split_materialized=off' FOR ") +
      (unit.isEmpty()
          ? "SELECT l.unit_code, COUNT(*), SUM(l.cp), MAX(a.amt), MAX(r.cash), MAX(r.ncash), MAX(r.chq), MAX(r.nchq)"
            " FROM (" + lines + ") l JOIN " + master + ".unitmaster u ON u.unit_code = l.unit_code LEFT JOIN (SELECT unit_code,"
            " SUM(yq_deal_amt) AS amt FROM circ_yq WHERE yq_date BETWEEN ? AND ? GROUP BY unit_code) a"
            " ON a.unit_code = l.unit_code LEFT JOIN (SELECT unit_code, SUM(cash) AS cash, MAX(ncash) AS ncash,"
            " SUM(chq) AS chq, MAX(nchq) AS nchq FROM (" + shares + ") r0 GROUP BY unit_code) r"
            " ON r.unit_code = l.unit_code GROUP BY l.unit_code, u.unit_priority ORDER BY u.unit_priority"
          : "SELECT l.slno, COUNT(*), SUM(l.cp), MAX(d.yq_deal_amt), MAX(r.cash), MAX(r.ncash), MAX(r.chq),"
            " MAX(r.nchq) FROM (" + lines + ") l JOIN circ_yq d ON d.yq_slno = l.slno AND d.unit_code = l.unit_code"
            " LEFT JOIN (" + shares + ") r ON r.unit_code = l.unit_code AND r.slno = l.slno"
            " GROUP BY l.unit_code, l.slno ORDER BY l.unit_code, l.slno");
  const QVariantList params = unit.isEmpty() ? lp + QVariantList{from, to} + sp : lp + sp;
  const auto money = [](const QVariant& amount, const QVariant& count) {
    return count.isNull() || count.toInt() == 0 ? QString("-") : QString::number(amount.toDouble(), 'f', 2);
  };
  QStringList out;
  for (const QVariantList& r : db.rows(sql, params))
    out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), Money::fromVariant(r[3]).toString(),
                       money(r[4], r[5]), money(r[6], r[7])}
               .join('|');
  return out;
}

QString shownRow(const QString& key, const DeliveryFigures& f) {
  const auto money = [](const std::optional<Money>& m) { return m ? m->toString() : QString("-"); };
  return QStringList{key, QString::number(f.count), QString::number(f.copies), f.dealAmount.toString(),
                     money(f.cash), money(f.cheque)}
      .join('|');
}

// The report's rows against the server's: every figure of every row alike.
void checkRows(const QString& what, const QStringList& shown, const QStringList& server) {
  qsizetype differ = std::abs(shown.size() - server.size()), first = -1;
  for (qsizetype i = 0; i < std::min(shown.size(), server.size()); ++i)
    if (shown[i] != server[i]) {
      ++differ;
      if (first < 0) first = i;
    }
  bench::Figures::run().checked(
      what, differ == 0,
      differ == 0 ? QString("%1 rows").arg(shown.size())
                  : QString("%1 of %2 rows differ%3").arg(differ).arg(server.size())
                        .arg(first < 0 ? QString() : QString(", first: %1 against %2").arg(shown[first], server[first])));
}

void run(const QStringList& args, int kAgents) {
  {
    bench::GeneratedBench base(args, kAgents);
    Db& db = base.db();
    Db& gen = base.gen;
    ctx().ProductCode = "BRV";
    const int kDeals = kAgents * 4 / 5, kLines = kAgents * 4, kReceipts = kAgents * 12;
    const QDate first(2012, 4, 1);
    gen.exec("INSERT INTO productmaster (product_code, product_name) VALUES ('BRV', 'EVENING')");
    gen.exec("INSERT INTO " + base.masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES"
             " ('U01', 'UNIT ONE', 1), ('U02', 'UNIT TWO', 2)");
    bench::insertRows(gen,
                      "INSERT INTO circ_yq (unit_code, yq_slno, yq_client_name, yq_address, yq_can_name, yq_pdt_code,"
                      " yq_deal_amt, yq_date)",
                      8, kDeals, [&](int i) {
                        return QVariantList{i % 10 == 0 ? "U02" : "U01", QString("YQ%1").arg(i, 6, 10, QChar('0')),
                                            QString("CLIENT %1").arg(i), "ROAD", "CANVASSER", "BRV", 1000 + i % 500,
                                            first.addDays(i % 365)};
                      });
    bench::insertRows(gen,
                      "INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_copies,"
                      " etrans_start_date, etrans_agent_serialno)",
                      6, kLines, [&](int i) {
                        const int deal = i % kDeals;
                        return QVariantList{deal % 10 == 0 ? "U02" : "U01", QString("YQ%1").arg(deal, 6, 10, QChar('0')),
                                            QString("A%1").arg(i % kAgents, 5, 10, QChar('0')), 1 + i % 30,
                                            first.addDays((i * 7) % 365), QString("S%1").arg(i % kAgents)};
                      });
    // The agents of the evening product, each in the unit its lines and receipts are of.
    bench::insertRows(gen, "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)", 4,
                      kAgents, [&](int a) {
                        return QVariantList{a % 10 == 0 ? "U02" : "U01", QString("S%1").arg(a),
                                            QString("A%1").arg(a, 5, 10, QChar('0')), "BRV"};
                      });
    bench::insertRows(gen,
                      "INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
                      " rec_pay_type, rec_total, rec_cancel_flag)",
                      8, kReceipts, [&](int i) {
                        return QVariantList{i % 10 == 0 ? "U02" : "U01", i % 7 == 0 ? "ZAV" : "BRV",
                                            first.addDays(i % 365), QString("R%1").arg(i),
                                            QString("A%1").arg(i % kAgents, 5, 10, QChar('0')), i % 4, 100 + i % 900,
                                            i % 50 == 0 ? 1 : 0};
                      });
    gen.exec("ANALYZE TABLE circ_yq, circ_yqtrans, circ_receipt, circ_agdetails");
    std::printf("generated %d deals, %d lines, %d receipts of %d agents in %.1f s\n", kDeals, kLines, kReceipts,
                kAgents, base.generationSeconds());

    const QDate last = first.addDays(364);
    const WorkingYear year = WorkingYear::current();  // as the window hands it in
    qsizetype rows = 0;
    bench::Timing t = bench::timeRuns(5, [&] { rows = deliveryDealRows(db, "U01", first, last, year).size(); });
    bench::printFigure("detail report, a year of unit U01", t, QString("%1 deals").arg(rows));
    qint64 dealCopies = 0;
    double dealCash = 0, dealCheque = 0;
    QStringList shown;
    for (const DeliveryDealRow& d : deliveryDealRows(db, "U01", first, last, year)) {
      shown << shownRow(d.serial, d.f);
      dealCopies += d.f.copies;
      dealCash += d.f.cash.value_or(Money()).toDouble();
      dealCheque += d.f.cheque.value_or(Money()).toDouble();
    }
    checkRows("detail report: every deal's figures as the server shares them out", shown,
              serverRows(gen, base.masterDb, "U01", first, last));
    checkReceipts("detail report: the receipts split over unit U01's deals", dealCash, dealCheque, rows,
                  plainReceipts(gen, "U01", first, last));
    bench::check("detail report: the copies of unit U01's lines started in the year", dealCopies,
                 gen.scalar("SELECT SUM(etrans_copies) FROM circ_yqtrans WHERE unit_code = 'U01'"
                            " AND etrans_start_date BETWEEN ? AND ?",
                            {first, last})
                     .toLongLong());
    t = bench::timeRuns(5, [&] {
      ReportSheet sheet;
      writeDeliveryDeals(sheet, ctx().ProductCode, "UNIT ONE", first, last,
                         deliveryDealRows(db, "U01", first, last, year));
    });
    bench::printFigure("detail report into its sheet", t);
    t = bench::timeRuns(5, [&] { rows = deliveryUnitRows(db, first, last, year).size(); });
    bench::printFigure("summary report, a year", t, QString("%1 units").arg(rows));
    qint64 copies = 0;
    double unitCash = 0, unitCheque = 0;
    shown.clear();
    for (const DeliveryUnitRow& u : deliveryUnitRows(db, first, last, year)) {
      shown << shownRow(u.unit, u.f);
      copies += u.f.copies;
      unitCash += u.f.cash.value_or(Money()).toDouble();
      unitCheque += u.f.cheque.value_or(Money()).toDouble();
    }
    checkRows("summary report: every unit's figures as the server shares them out", shown,
              serverRows(gen, base.masterDb, QString(), first, last));
    checkReceipts("summary report: the receipts of every unit's deals", unitCash, unitCheque, rows,
                  plainReceipts(gen, QString(), first, last));
    bench::check("summary report: the copies of the lines started in the year", copies,
                 gen.scalar("SELECT SUM(etrans_copies) FROM circ_yqtrans WHERE etrans_start_date BETWEEN ? AND ?",
                            {first, last})
                     .toLongLong());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
