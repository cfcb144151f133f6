// The Onam bonus of the daily product over a small bonus year worked by hand: the copy band, the
// billed months, the dishonoured cheques, the dues after the settlement month, the amount and
// its one per cent, and the window's sheet, export refusal and printout.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "pay/core/OnamBonus.h"
#include "pay/ui/BonusForms.h"
#include "support/DbTest.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::test;

namespace {

//   agent copies billed months          cheques  dues (June balance, July settled)   result
//   B1    12     12                     2        none                                1234.56 -> 12.35
//   B2    12     11                     3 (+1 of another product, 10 subtracted)     490.00 -> 4.90
//   B3    12     10                                                                  excluded (a)
//   B4    12     12, one at 0                                                        excluded (a)
//   B5    12     12                     4                                            excluded (b)
//   B6    30     12                                                                  only when typed
//   B7     9     12                                                                  out of the band
//   B8    15     12                              100 - (90 - 0) = 10                 excluded at 10.00
//   B9    20     12                              50 - (60 - 10) = 0                  always kept: 60 -> 0.60
class OnamBonusTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    setDefaultContext();
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
    struct A {
      const char* code;
      int copies, months;
      bool zeroMonth;
    };
    for (const A& a : {A{"B1", 12, 12, false}, A{"B2", 12, 11, false}, A{"B3", 12, 10, false}, A{"B4", 12, 12, true},
                       A{"B5", 12, 12, false}, A{"B6", 30, 12, false}, A{"B7", 9, 12, false}, A{"B8", 15, 12, false},
                       A{"B9", 7, 12, false}}) {
      addAgent(a.code, "S" + QString(a.code).mid(1), a.copies, a.months, a.zeroMonth);
    }
    // B9 counts 20 copies over two sale types.
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
              " agent_current_copy) VALUES ('U01', 'S9', 'B9', 'ZAV', 'CP00000053', 13)");
    receipt("B1", QDate(2018, 9, 1), "1234.56");
    receipt("B1", QDate(2018, 9, 2), "100", 1);     // flagged
    receipt("B1", QDate(2018, 9, 3), "50", 0, 1);   // security
    receipt("B1", QDate(2018, 9, 4), "70", 0, 0, 1);  // cancelled
    receipt("B1", QDate(2018, 7, 31), "99");        // before the year
    receipt("B2", QDate(2019, 1, 5), "500");
    cheque("B1", "C1", "ZAV", "0");
    cheque("B1", "C2", "ZAV", "0");
    for (const char* no : {"C1", "C2", "C3", "C3"}) cheque("B2", no, "ZAV", "0");
    cheque("B2", "C4", "WKLY", "10");
    for (const char* no : {"C1", "C2", "C3", "C4"}) cheque("B5", no, "ZAV", "0");
    balance("B8", "S8", "100");
    receipt("B8", QDate(2019, 7, 10), "90", 1);  // any receipt settles
    balance("B9", "S9", "50");
    receipt("B9", QDate(2019, 7, 10), "60");
    journal("B9", "JE00040", QDate(2019, 7, 20), "10");
  }
  // An agent of the daily product with its sale copies and its monthly bills of the bonus year
  // (300 each; the fourth at 0 when told).
  void addAgent(const QString& code, const QString& serial, int copies, int months, bool zeroMonth = false) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', ?, ?)",
              {serial, "Agent " + code});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
              " VALUES ('U01', ?, ?, 'ZAV')",
              {serial, code});
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
              " agent_current_copy) VALUES ('U01', ?, ?, 'ZAV', 'CP00000001', ?)",
              {serial, code, copies});
    for (int m = 0; m < months; ++m)
      db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
                " bill_debit_amount) VALUES ('U01', 'ZAV', ?, ?, 'BILL', ?)",
                {QDate(2018, 8, 15).addMonths(m), code, zeroMonth && m == 3 ? "0" : "300"});
  }
  int n_ = 0;
  void receipt(const QString& agent, const QDate& d, const QString& total, int flagged = 0, int security = 0,
               int cancelled = 0) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total,"
              " rec_use_flag, rec_sales_security, rec_cancel_flag) VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?, ?)",
              {d, QString("R%1").arg(++n_), agent, total, flagged, security, cancelled});
  }
  void journal(const QString& agent, const QString& head, const QDate& d, const QString& debit,
               const QString& chq = "", const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_journal_code, je_debit_amt, je_chq_no) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?)",
              {QString("J%1").arg(++n_), product, d, agent, head, debit, chq});
  }
  void cheque(const QString& agent, const QString& no, const QString& product, const QString& debit) {
    journal(agent, "JE00011", QDate(2018, 11, 1), debit, no, product);
  }
  void balance(const QString& agent, const QString& serial, const QString& debit) {
    db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_serialno, tb_agent_code,"
              " tb_debit_amount, tb_from_date, tb_to_date) VALUES ('U01', 'ZAV', ?, ?, ?, '2019-06-01', '2019-06-30')",
              {serial, agent, debit});
  }
  QStringList bonus(const QString& agent, const QString& roundOff) {
    OnamBonusRequest r;
    r.schema = r.defaultSchema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.agentCode = agent;
    r.roundOff = Money::parse(roundOff);
    QStringList out;
    for (const OnamBonusRow& x : OnamBonus::compute(db(), r))
      out << x.agentCode + " " + x.amount.toString(2) + " " + x.bonus.toString(2);
    return out;
  }
};

}  // namespace

TEST(OnamBonusRules, DuesTestAndOnePerCent) {
  struct C {
    const char *left, *roundOff;
    bool excluded;
  };
  for (const C& c : {C{"0", "0", false}, C{"0.004", "0", true}, C{"-5", "0", false}, C{"9.99", "10", false},
                     C{"10", "10", true}, C{"0.005", "0.01", false}, C{"0.015", "0.02", true}})
    EXPECT_EQ(duesExclude(Money::parse(c.left), Money::parse(c.roundOff)), c.excluded) << c.left << " " << c.roundOff;
  EXPECT_EQ(onePerCent(Money::parse("1234.56")).toString(2), "12.35");
  EXPECT_EQ(onePerCent(Money::parse("1.49")).toString(2), "0.01");
  EXPECT_EQ(onePerCent(Money::parse("0.50")).toString(2), "0.01");
  EXPECT_EQ(onePerCent(Money::parse("-150")).toString(2), "-1.50");
}

TEST_F(OnamBonusTest, TheBandsTestsAndAmounts) {
  EXPECT_EQ(bonus("", "10.00"), (QStringList{"B1 1234.56 12.35", "B2 490.00 4.90", "B9 60.00 0.60"}));
  // Just above B8's dues it qualifies.
  EXPECT_EQ(bonus("", "10.01"), (QStringList{"B1 1234.56 12.35", "B2 490.00 4.90", "B8 0.00 0.00", "B9 60.00 0.60"}));
  // A typed agent needs 25 copies or more.
  EXPECT_EQ(bonus("B6", "0"), QStringList{"B6 0.00 0.00"});
  EXPECT_EQ(bonus(" B6 ", "0"), QStringList{"B6 0.00 0.00"});
  EXPECT_EQ(bonus("B1", "10"), QStringList{});
}

TEST_F(OnamBonusTest, WindowShowsExportsAndPrints) {
  addAgent("BZ", "SZ", 12, 10);  // the band's last agent, examined and excluded (10 months)
  QPointer<frmrptAnnualBonus> w = qobject_cast<frmrptAnnualBonus*>(WindowRegistry::create("frmrptAnnualBonus"));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Onam Bonus");
  EXPECT_EQ(w->TxRound->text(), "0.00");
  plat().clear();
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  w->TxRound->setValue(Money::parse("10"));
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Over"});
  EXPECT_EQ(plat().messages.back().icon, Icon::None);  // a plain OK box
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Onam Bonus Report  [ 10.00] Rs. Round Off");
  EXPECT_EQ(s.text(5, BonusCol::Code), "B1");
  EXPECT_EQ(s.number(6, BonusCol::Bonus), 4.9);
  EXPECT_EQ(w->rowCounter(), 9);
  EXPECT_DOUBLE_EQ(s.number(9, BonusCol::Amount), 1784.56);
  EXPECT_DOUBLE_EQ(s.number(9, BonusCol::Bonus), 17.85);
  // The bonus, the last column, is no marker column: it shows and goes out with the export.
  EXPECT_FALSE(s.isMarkerColumn(BonusCol::Bonus));
  EXPECT_EQ(s.shownColumnCount(), BonusCol::Bonus);
  // The caption names the last agent examined, listed or not.
  EXPECT_EQ(w->windowTitle(), "Onam Bonus - [BZ]");
  w->CmPrint->click();
  waitForSpoolers();
  const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("os.prn"));
  const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/pay/data/onam_bonus.prn");
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

// The report is read on a worker: the boxes stay shut and no message comes until it is laid;
// then "Over" and the boxes open again. A stopped read opens them too.
TEST_F(OnamBonusTest, TheReportIsReadOnAWorker) {
  addAgent("BZ", "SZ", 12, 10);
  QPointer<frmrptAnnualBonus> w = qobject_cast<frmrptAnnualBonus*>(WindowRegistry::create("frmrptAnnualBonus"));
  ASSERT_NE(w, nullptr);
  w->show();
  w->TxRound->setValue(Money::parse("10"));
  plat().awaitWork = false;
  plat().clear();
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  EXPECT_FALSE(w->TxAgentCode->isEnabled());
  EXPECT_FALSE(w->TxRound->isEnabled());
  EXPECT_TRUE(plat().texts().isEmpty());
  w->waitForBuild();
  EXPECT_EQ(plat().texts(), QStringList{"Over"});
  EXPECT_TRUE(w->TxAgentCode->isEnabled());
  EXPECT_TRUE(w->TxRound->isEnabled());
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(5, BonusCol::Code), "B1");
  EXPECT_EQ(w->rowCounter(), 9);
  EXPECT_DOUBLE_EQ(s.number(9, BonusCol::Bonus), 17.85);
  EXPECT_EQ(w->windowTitle(), "Onam Bonus - [BZ]");

  plat().clear();
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  w->cancelBuild();
  w->waitForBuild();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_TRUE(w->TxAgentCode->isEnabled());
  EXPECT_TRUE(w->TxAgentName->isEnabled());
  EXPECT_TRUE(w->TxRound->isEnabled());
}

// A page holds the six header lines and at most 56 agent lines; the totals block never splits
// and, after 56 agent lines, opens a page of its own. Every page is 72 lines, the last one
// ending with a blank line where the others have their dashes.
TEST_F(OnamBonusTest, PrintoutBreaksItsPagesAfterFiftySixAgentLines) {
  struct C {
    int listed;                     // agents on the printout (B1, B2, B9 and the added ones)
    QList<int> agentLinesPerPage;   // agent lines on each page
    int totalsPage;                 // the page that carries the totals block (1-based)
  };
  int added = 0;
  for (const C& c : {C{55, {55}, 1}, C{56, {56}, 2}, C{57, {56, 1}, 2}}) {
    // Agents qualifying with nothing paid: twelve positive months, no cheques, no dues.
    for (; added + 3 < c.listed; ++added) {
      const QString code = QString("M%1").arg(added + 1, 2, 10, QChar('0'));
      addAgent(code, "T" + code, 12, 12);
    }
    QPointer<frmrptAnnualBonus> w = qobject_cast<frmrptAnnualBonus*>(WindowRegistry::create("frmrptAnnualBonus"));
    ASSERT_NE(w, nullptr);
    w->show();
    w->TxRound->setValue(Money::parse("10"));
    w->CmShow->click();
    ASSERT_EQ(w->rowCounter(), 4 + c.listed + 2) << c.listed;
    w->CmPrint->click();
    waitForSpoolers();
    const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("os.prn"));
    const int pages = int(c.agentLinesPerPage.size()) + (c.totalsPage > c.agentLinesPerPage.size() ? 1 : 0);
    ASSERT_EQ(got.size(), 72 * pages) << c.listed;
    const QByteArray dashes(80, '-');
    for (int p = 0; p < pages; ++p) {
      const QList<QByteArray> page = got.mid(72 * p, 72);
      EXPECT_TRUE(page[0].startsWith("\\E\\DZQ - Daily")) << c.listed << " page " << p + 1;
      EXPECT_EQ(page[3], dashes);
      EXPECT_TRUE(page[4].startsWith("\\D\\CCode    Agent Name"));
      EXPECT_EQ(page[5], dashes);
      const int agents = p < c.agentLinesPerPage.size() ? c.agentLinesPerPage[p] : 0;
      for (int i = 0; i < agents; ++i)
        EXPECT_TRUE(page[6 + i].startsWith("\\C") && !page[6 + i].startsWith("\\C  "))
            << c.listed << " page " << p + 1 << " line " << 7 + i;
      int next = 6 + agents;
      const bool last = p == pages - 1;
      if (p + 1 == c.totalsPage) {
        EXPECT_EQ(page[next], dashes) << c.listed << " page " << p + 1;
        EXPECT_TRUE(page[next + 1].startsWith("\\C" + QByteArray(31, ' '))) << c.listed;
        EXPECT_EQ(page[next + 2], dashes);
        next += 3;
      }
      // The footer: dashes (a blank line on the last page), two blank lines, the signature.
      EXPECT_EQ(page[next], last ? QByteArray() : dashes) << c.listed << " page " << p + 1 << " line " << next + 1;
      EXPECT_EQ(page[next + 1], QByteArray());
      EXPECT_EQ(page[next + 2], QByteArray());
      EXPECT_EQ(page[next + 3], QByteArray("Vedaravizur Edavedi   ").rightJustified(80)) << c.listed;
      for (int i = next + 4; i < 72; ++i) EXPECT_EQ(page[i], QByteArray()) << c.listed << " line " << i + 1;
    }
    delete w;
  }
}
