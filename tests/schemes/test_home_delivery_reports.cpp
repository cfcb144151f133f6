// The home-delivery reports on a hand-computed unit: schools, copies and deal amounts of the
// period, receipts of the period's agents within the period, product and not cancelled, split
// over the agents' deals by their copies; the sheets with their markers; cb.prn across a page
// break against the expected file.
#include <gtest/gtest.h>

#include <QFile>

#include "DealFixture.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "support/PrnLines.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "schemes/core/HomeDeliveryReports.h"
#include "schemes/ui/DeliveryReports.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class DeliveryReportTest : public DealFixture {
 protected:
  void SetUp() override {
    DealFixture::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES"
              " ('U01', 'UNIT ONE', 2), ('U02', 'UNIT TWO', 1)");
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('BRV', 'EVENING')");
  }
  void dealRow(const QString& unit, const QString& serial, const QString& client, const char* amount, const QDate& date) {
    db().exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_client_name, yq_address, yq_can_name, yq_pdt_code,"
              " yq_deal_amt, yq_date) VALUES (?, ?, ?, 'ROAD', 'CANVASSER', 'BRV', ?, ?)",
              {unit, serial, client, amount, date});
  }
  void lineRow(const QString& unit, const QString& serial, const QString& agent, int copies, const QDate& start) {
    db().exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_copies,"
              " etrans_start_date) VALUES (?, ?, ?, ?, ?)",
              {unit, serial, agent, copies, start});
  }
  void receipt(const QString& unit, const QString& agent, int payType, const char* amount, const QDate& day,
               const QString& product = "BRV", int cancelled = 0) {
    static int n = 0;
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_pay_type,"
              " rec_total, rec_cancel_flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, product, day, QString("R%1").arg(++n), agent, payType, amount, cancelled});
  }
  // The period is 1 to 31 Dec; D1 and D2 share agent A1 with 5 copies each in the period.
  void handComputedUnit() {
    dealRow("U01", "D1", "ONE", "1000", dec(5));
    dealRow("U01", "D2", "TWO", "500", QDate(2012, 11, 5));
    dealRow("U02", "D3", "THREE", "300", dec(6));
    lineRow("U01", "D1", "A1", 5, dec(3));
    lineRow("U01", "D1", "A2", 3, dec(4));
    lineRow("U01", "D1", "A1", 2, QDate(2012, 11, 30));  // before the period
    lineRow("U01", "D2", "A1", 5, dec(31));
    lineRow("U02", "D3", "A1", 4, dec(10));
    receipt("U01", "A1", 0, "100", dec(2));
    receipt("U01", "A1", 2, "50", dec(31));
    receipt("U01", "A1", 0, "70", QDate(2012, 11, 30));           // outside the period
    receipt("U01", "A1", 1, "999", dec(2), "BRV", 1);             // cancelled
    receipt("U01", "A1", 0, "30", dec(2), "ZAV");                  // another product
    receipt("U01", "A2", 1, "30", dec(9));
    receipt("U01", "A2", 3, "20", dec(9));
    receipt("U02", "A1", 1, "40", dec(9));
  }
  static QString figures(const DeliveryFigures& f) {
    const auto opt = [](const std::optional<Money>& m) { return m ? m->toString() : QString("-"); };
    return QStringList{QString::number(f.count), QString::number(f.copies), f.dealAmount.toString(), opt(f.cash),
                       opt(f.cheque), f.balance().toString()}
        .join('|');
  }
  // The deals and units of the working year, as the window reads them.
  QList<DeliveryDealRow> dealRows(const QString& unit, const QDate& from, const QDate& to) {
    return deliveryDealRows(db(), unit, from, to, WorkingYear::current());
  }
  QList<DeliveryUnitRow> unitRows(const QDate& from, const QDate& to) {
    return deliveryUnitRows(db(), from, to, WorkingYear::current());
  }
};

TEST_F(DeliveryReportTest, FiguresOfThePeriodWithReceiptsSplitOverTheDeals) {
  handComputedUnit();
  QStringList deals;
  for (const DeliveryDealRow& r : dealRows("U01", dec(1), dec(31)))
    deals << r.serial + "|" + figures(r.f);
  EXPECT_EQ(deals, (QStringList{"D1|2|8|1000.00|75.00|50.00|875.00", "D2|1|5|500.00|75.00|-|425.00"}));
  QStringList units;
  for (const DeliveryUnitRow& r : unitRows(dec(1), dec(31))) units << r.unit + "|" + figures(r.f);
  EXPECT_EQ(units, (QStringList{"U02|1|4|300.00|-|40.00|260.00", "U01|3|13|1000.00|150.00|50.00|800.00"}));
  // One day: only the line starting on it, with all of A1's receipts of that day.
  deals.clear();
  for (const DeliveryDealRow& r : dealRows("U01", dec(31), dec(31))) deals << r.serial + "|" + figures(r.f);
  EXPECT_EQ(deals, QStringList{"D2|1|5|500.00|50.00|-|450.00"});
}

// An agent whose lines of the period hold no copies shares its receipts evenly among its deals
// of its own unit: the same agent code's line in another unit is another agent's.
TEST_F(DeliveryReportTest, AnAgentWithoutCopiesSharesItsReceiptsEvenlyOverItsDealsInItsUnit) {
  dealRow("U01", "D1", "ONE", "1000", dec(5));
  dealRow("U01", "D2", "TWO", "500", dec(6));
  dealRow("U02", "D3", "THREE", "300", dec(6));
  lineRow("U01", "D1", "Z1", 0, dec(3));
  lineRow("U01", "D2", "Z1", 0, dec(4));
  lineRow("U02", "D3", "Z1", 0, dec(5));
  receipt("U01", "Z1", 0, "90", dec(9));
  QStringList deals;
  for (const DeliveryDealRow& r : dealRows("U01", dec(1), dec(31))) deals << r.serial + "|" + figures(r.f);
  EXPECT_EQ(deals, (QStringList{"D1|1|0|1000.00|45.00|-|955.00", "D2|1|0|500.00|45.00|-|455.00"}));
  QStringList units;
  for (const DeliveryUnitRow& r : unitRows(dec(1), dec(31))) units << r.unit + "|" + figures(r.f);
  EXPECT_EQ(units, (QStringList{"U02|1|0|300.00|-|-|300.00", "U01|2|0|1500.00|90.00|-|1410.00"}));
}

// The shares keep the figures the report always showed: each agent's share worked to nine
// decimals and cut, kept to six decimals before it is added, a sum rounded to the cent through its
// double. G1, G2 and G3 share 0.01 each over DZ, DA and DB (0.003333 a deal), G4 0.03 over DZ and
// DC (0.015 each): DZ holds 0.024999 (worked exactly 0.025, shown 0.03), DC shows 0.01 (0.015 lies
// just below the half cent as a double).
TEST_F(DeliveryReportTest, SharesAreWorkedAndRoundedAsTheReportAlwaysDid) {
  for (const char* d : {"DA", "DB", "DC", "DZ"}) dealRow("U01", d, QString("CLIENT ") + d, "10", dec(5));
  const std::vector<std::pair<const char*, QStringList>> agents{
      {"G1", {"DZ", "DA", "DB"}}, {"G2", {"DZ", "DA", "DB"}}, {"G3", {"DZ", "DA", "DB"}}, {"G4", {"DZ", "DC"}}};
  for (const auto& [agent, deals] : agents) {
    for (const QString& d : deals) lineRow("U01", d, agent, 1, dec(5));
    receipt("U01", agent, 0, agent == QString("G4") ? "0.03" : "0.01", dec(6));
  }
  QStringList deals;
  for (const DeliveryDealRow& r : dealRows("U01", dec(1), dec(31))) deals << r.serial + "|" + figures(r.f);
  EXPECT_EQ(deals, (QStringList{"DA|3|3|10.00|0.01|-|9.99", "DB|3|3|10.00|0.01|-|9.99", "DC|1|1|10.00|0.01|-|9.99",
                                "DZ|4|4|10.00|0.02|-|9.98"}));
  QStringList units;
  for (const DeliveryUnitRow& r : unitRows(dec(1), dec(31))) units << r.unit + "|" + figures(r.f);
  EXPECT_EQ(units, QStringList{"U01|11|11|40.00|0.06|-|39.94"});
}

// A large unit's receipts are read in stretches of agent codes: agents on either side of a bound,
// an agent whose receipts or lines are under its code in other letters, and an agent not set up
// for the product each count once, in their own deals only.
TEST_F(DeliveryReportTest, ReceiptsReadInStretchesOfAgentsCountEachAgentOnce) {
  // 4,000 agents of the product: two stretches, cut at A02000.
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
            " SELECT 'U01', CONCAT('S', i), CONCAT('A', LPAD(i, 5, '0')), 'BRV' FROM (SELECT a.d * 1000 + b.d * 100"
            " + c.d * 10 + e.d AS i FROM (SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3) a,"
            " (SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6"
            " UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) b, (SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3"
            " UNION SELECT 4 UNION SELECT 5 UNION SELECT 6 UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) c,"
            " (SELECT 0 d UNION SELECT 1 UNION SELECT 2 UNION SELECT 3 UNION SELECT 4 UNION SELECT 5 UNION SELECT 6"
            " UNION SELECT 7 UNION SELECT 8 UNION SELECT 9) e) n");
  const QStringList agents{"A01999", "A02000", "A02001", "X9"};  // X9: no details row
  for (int i = 0; i < agents.size(); ++i) {
    const QString d = QString("D%1").arg(i + 1);
    dealRow("U01", d, "CLIENT " + d, "100", dec(5));
    // A02001's line of D3 is under its code in small letters.
    lineRow("U01", d, i == 2 ? agents[i].toLower() : agents[i], 2, dec(5));
    lineRow("U01", "DX", agents[i], 2, dec(6));  // every agent's other deal, half its copies
  }
  dealRow("U01", "DX", "SHARED", "400", dec(5));
  receipt("U01", "A01999", 0, "10", dec(7));
  receipt("U01", "A02000", 0, "20", dec(7));
  receipt("U01", "a02000", 1, "40", dec(8));  // the same agent
  receipt("U01", "A02001", 0, "30", dec(7));
  receipt("U01", "X9", 1, "80", dec(7));
  QStringList deals;
  for (const DeliveryDealRow& r : dealRows("U01", dec(1), dec(31))) deals << r.serial + "|" + figures(r.f);
  EXPECT_EQ(deals, (QStringList{"D1|1|2|100.00|5.00|-|95.00", "D2|1|2|100.00|10.00|20.00|70.00",
                                "D3|1|2|100.00|15.00|-|85.00", "D4|1|2|100.00|-|40.00|60.00",
                                "DX|4|8|400.00|30.00|60.00|310.00"}));
  QStringList units;
  for (const DeliveryUnitRow& r : unitRows(dec(1), dec(31))) units << r.unit + "|" + figures(r.f);
  EXPECT_EQ(units, QStringList{"U01|8|16|800.00|60.00|120.00|620.00"});
}

TEST_F(DeliveryReportTest, TheSheetsCarryTheirRowsMarkersAndTotals) {
  handComputedUnit();
  auto* w = qobject_cast<frmrptMISYQDet*>(WindowRegistry::open("frmrptMISYQDet"));
  ASSERT_NE(w, nullptr);
  w->DtFrom->setDate(dec(1));
  w->DtTo->setDate(dec(31));
  w->CmShow_Click();
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(1, 1), "ZQ - EVENING");
  EXPECT_EQ(s.text(2, 1), "UNIT ONE");
  EXPECT_EQ(s.text(3, 1), "Solvanti Summary from 01-Dec-2012 to 31-Dec-2012");
  EXPECT_EQ(w->rowCounter(), 8);
  QStringList rows;
  for (int r = 5; r <= 8; ++r) {
    QStringList cells;
    for (int c = DeliveryCol::Serial; c <= DeliveryCol::Count; ++c) cells << s.text(r, c);
    rows << cells.join('|');
  }
  EXPECT_EQ(rows, (QStringList{"1|ONE, ROAD|2|8|1,000|75|50|875|CANVASSER|D1|det",
                               "2|TWO, ROAD|1|5|500|75||425|CANVASSER|D2|det", "||||||||||det",
                               "Grand Total||3|13|1,500|150|50|1,300|||gtot"}));
  // A refused period leaves the layout alone.
  w->DtFrom->setDate(dec(2));
  w->DtTo->setDate(dec(1));
  plat().clear();
  w->CmShow_Click();
  EXPECT_EQ(plat().texts(), QStringList{kDeliveryDatesMessage});
  EXPECT_EQ(w->rowCounter(), 4);
  EXPECT_TRUE(s.text(5, DeliveryCol::Marker).isEmpty());
  delete w;
}

TEST_F(DeliveryReportTest, TheUnitBoxOffersTheUsersUnitsByPriority) {
  db().exec("INSERT INTO " + masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02')");
  auto* w = qobject_cast<frmrptMISYQDet*>(WindowRegistry::open("frmrptMISYQDet"));
  ASSERT_NE(w, nullptr);
  QStringList offered;
  onNextModal([&offered](QWidget* m) {
    auto* lv = static_cast<frmListView*>(m);
    for (int r = 0; r < lv->model()->recordCount(); ++r) offered << lv->model()->text(r, 1);
    QTest::keyClick(lv->txtSearch, Qt::Key_Return);
  });
  QTest::keyClick(w->TxUnitCode, Qt::Key_F1);
  EXPECT_EQ(offered, (QStringList{"U02", "U01"}));
  EXPECT_EQ(w->TxUnitCode->text(), "U02");
  EXPECT_EQ(w->TxUnitName->text(), "UNIT TWO");
  QTest::keyClick(w->TxUnitCode, Qt::Key_Delete);
  EXPECT_EQ(w->TxUnitName->text(), "");
  delete w;
}

TEST_F(DeliveryReportTest, ThePrintoutTotalsEachPageOnItsOwn) {
  // 56 deals of one line each: 54 rows fill page 1, the rest and the grand total go to page 2.
  for (int i = 1; i <= 56; ++i) {
    const QString serial = QString("D%1").arg(i, 2, 10, QChar('0'));
    const QString agent = QString("G%1").arg(i, 2, 10, QChar('0'));
    dealRow("U01", serial, "CLIENT " + serial, "100", dec(5));
    lineRow("U01", serial, agent, 1, dec(5));
    receipt("U01", agent, i % 2 ? 0 : 1, "10", dec(6));
  }
  ReportSheet s;
  const int g = writeDeliveryDeals(s, ctx().ProductCode, "UNIT ONE", dec(1), dec(31),
                                   dealRows("U01", dec(1), dec(31)));
  EXPECT_EQ(g, 62);
  ctx().ProductCode = "BRV";
  const PrnOutcome out = printSheet(s, deliveryPrintout(s));
  waitForSpoolers();
  EXPECT_TRUE(out.printed);
  expectPrintedAs(QDir(Config::dataFolder()).filePath("cb.prn"),
                  QString(CIRC_TEST_SOURCE_DIR) + "/schemes/data/cb_expected.prn", 2 * 72);
}

// Enter walks the parameters of both windows: From to To, To to Show, and the detail window's
// unit box to Show; no function key acts.
TEST_F(DeliveryReportTest, EnterWalksThePeriodAndTheUnitToShow) {
  for (const char* name : {"frmrptMISYQDet", "frmrptMISYQDetSummary"}) {
    SCOPED_TRACE(name);
    auto* w = qobject_cast<DeliveryReportForm*>(WindowRegistry::open(name));
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(enterIn(w->DtFrom), w->DtTo);
    EXPECT_EQ(enterIn(w->DtTo), w->CmShow);
    if (auto* detail = qobject_cast<frmrptMISYQDet*>(w)) {
      EXPECT_EQ(enterIn(detail->TxUnitCode), w->CmShow);
      // Columns 3 on stand to the right, the canvasser's name too.
      for (int c = DeliveryCol::Serial; c <= DeliveryCol::Canvasser; ++c)
        EXPECT_EQ(w->FBook->sheet().style(4, c).hAlign == HAlign::Right, c >= DeliveryCol::Schools) << c;
    }
    EXPECT_EQ(w->rowCounter(), 4) << "Enter shows nothing";
    delete w;
  }
}

}  // namespace
