// The bonus agents and interest on security lists over a small billed period: which lines are
// listed, their order and grand total, the checks before a build, and the printouts.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <functional>
#include <QDir>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "pay/core/CreditedAgents.h"
#include "pay/ui/CreditedListForms.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::test;

namespace {

// July 2019 in unit U01, product ZAV. Bonus lines: K1 5% 120.50 and K2 7.5% 80 (listed, K2
// first), K3 flagged account, K4 without an edition, a line without a percentage, a line of
// June: none listed. Interest: K1 12.5 and K2 30 (INSEC), a BILL line and another unit's: not.
class CreditedListTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    setDefaultContext();
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Unit One')");
    db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
              " VALUES ('E1', 'City', 'U01', 'ZAV')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)"
              " VALUES ('U01', 'P1', 'Promoter One', 'ZAV')");
    for (const char* k : {"K1", "K2", "K3", "K4"}) {
      const QString code = k, serial = "S" + code.mid(1);
      db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'Town')",
                {serial, "Agent " + code});
      db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
                " agent_edition_code, agent_promoter_code, agent_use_flag) VALUES ('U01', ?, ?, 'ZAV', ?, 'P1', ?)",
                {serial, code, code == "K4" ? "" : "E1", code == "K3" ? 1 : 0});
    }
    bonus("K1", "S1", "2019-07-31", "5", "120.50");
    bonus("K2", "S2", "2019-07-31", "7.5", "80");
    bonus("K3", "S3", "2019-07-31", "5", "10");
    bonus("K4", "S4", "2019-07-31", "5", "10");
    bonus("K1", "S1", "2019-07-31", "0", "10");
    bonus("K1", "S1", "2019-06-30", "5", "10");
    line("U01", "K1", "INSEC", "12.5");
    line("U01", "K2", "INSEC", "30");
    line("U01", "K1", "BILL", "99");
    line("U02", "K1", "INSEC", "99");
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
              " ('DOZ', 'ZAV', 'BILL', '2019-07-31', '01-Jul-2019 To 31-Jul-2019')");
  }
  int n_ = 0;
  void bonus(const QString& agent, const QString& serial, const QString& day, const QString& per, const QString& amt) {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_agent_serialno, je_journal_code, je_bonus_per, je_credit_amt) VALUES ('U01', ?, 'ZAV', ?, ?, ?,"
              " 'JE00031', ?, ?)",
              {QString("J%1").arg(++n_), day, agent, serial, per, amt});
  }
  void line(const QString& unit, const QString& agent, const QString& kind, const QString& credit) {
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_credit_amount) VALUES (?, 'ZAV', '2019-07-31', ?, ?, ?)",
              {unit, agent, kind, credit});
  }
  static QStringList rows(const ReportSheet& s, int last) {
    QStringList out;
    for (int r = 5; r <= last; ++r) {
      QStringList cells;
      for (int c = CreditedCol::Serial; c <= CreditedCol::Edition; ++c) cells << s.text(r, c);
      out << cells.join('|').remove(QRegularExpression("\\|+$")) + " #" + s.text(r, CreditedCol::Marker);
    }
    return out;
  }
  void expectPrinted(const QString& file) {
    waitForSpoolers();
    const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
    const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/pay/data/" + file);
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  }
  template <class W>
  QPointer<W> open(const char* name) {
    QPointer<W> w = qobject_cast<W*>(WindowRegistry::create(name));
    w->show();
    w->TxPeriod->setText("01-Jul-2019 To 31-Jul-2019");
    w->DTFrom->setDate(QDate(2019, 7, 1));
    w->DTTo->setDate(QDate(2019, 7, 31));
    return w;
  }
};

}  // namespace

TEST_F(CreditedListTest, BonusAgentsListedByPercentageWithTheirTotal) {
  QPointer<frmrptBonusAgents> w = open<frmrptBonusAgents>("frmrptBonusAgents");
  EXPECT_EQ(w->windowTitle(), "Bonus Agents");
  EXPECT_EQ(w->TxUnitCode->text(), "U01");
  w->CmShow->click();
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Bonus Agents Report from 01-Jul-2019 to 31-Jul-2019");
  EXPECT_EQ(rows(s, w->rowCounter()),
            (QStringList{"1|U01|K2|Agent K2, Town|7.50|80.00|Promoter One|City #det",
                         "2|U01|K1|Agent K1, Town|5.00|120.50|Promoter One|City #det", " #det",
                         "Grand Total|||||200.50 #gtot"}));
  w->CmPrint->click();
  expectPrinted("bonus_agents.prn");
  // Checks before a build: a name without a unit code, reversed dates, no period.
  w->TxUnitCode->clear();  // empties the name too: Show does nothing
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{});
  w->TxUnitName->setText("Unit One");
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"select a unit"});
  w->TxUnitCode->setText("U01");
  w->TxUnitName->setText("Unit One");
  w->DTFrom->setDate(QDate(2019, 8, 1));
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"To date must be greater than From Date.   "});
  EXPECT_EQ(w->rowCounter(), 4);
  plat().clear();
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
}

TEST_F(CreditedListTest, InterestOnSecurityOfTheDailyBills) {
  QPointer<frmrptINSECAgents> w = open<frmrptINSECAgents>("frmrptINSECAgents");
  EXPECT_EQ(w->windowTitle(), "Interest On Security");
  w->DTFrom->setDate(QDate(2019, 7, 31));
  w->CmShow->click();
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Interest on Security Report on 31-Jul-2019");
  QStringList got = rows(s, w->rowCounter());
  std::sort(got.begin(), got.begin() + 2);  // the server's order
  EXPECT_EQ(got, (QStringList{"1|U01|K1|Agent K1, Town|12.50 #det", "2|U01|K2|Agent K2, Town|30.00 #det", " #det",
                              "Grand Total||||42.50 #gtot"}));
  w->CmPrint->click();
  waitForSpoolers();
  const QList<QByteArray> printed = prnLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
  ASSERT_EQ(printed.size(), 72);
  EXPECT_EQ(printed[4], "\\C\\DSl No     Unit Code Agent CodeAgent Name & Location    Amount  \\d\\c");
  EXPECT_TRUE(printed[6].endsWith("Agent K1, Town           12.5    \\c") ||
              printed[7].endsWith("Agent K1, Town           12.5    \\c"));
  EXPECT_EQ(printed[10], "\\C\\DGrand Total" + QByteArray(19 + 10 + 25, ' ') + "42.5    \\d\\c");
  // No period chosen: refused.
  w->TxPeriod->clear();
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Billing Period.   "});
}

// Both lists are read on a worker: the sheet keeps its headings until the lines are laid, and a
// stopped read lays nothing.
TEST_F(CreditedListTest, TheListsAreReadOnAWorker) {
  QPointer<frmrptBonusAgents> bonus = open<frmrptBonusAgents>("frmrptBonusAgents");
  plat().awaitWork = false;
  bonus->CmShow->click();
  ASSERT_TRUE(bonus->isBuilding());
  EXPECT_EQ(bonus->rowCounter(), 4);
  bonus->waitForBuild();
  EXPECT_EQ(rows(bonus->FBook->sheet(), bonus->rowCounter()),
            (QStringList{"1|U01|K2|Agent K2, Town|7.50|80.00|Promoter One|City #det",
                         "2|U01|K1|Agent K1, Town|5.00|120.50|Promoter One|City #det", " #det",
                         "Grand Total|||||200.50 #gtot"}));
  bonus->CmShow->click();
  ASSERT_TRUE(bonus->isBuilding());
  bonus->cancelBuild();
  bonus->waitForBuild();
  EXPECT_EQ(bonus->rowCounter(), 4);
  EXPECT_TRUE(bonus->FBook->sheet().isEmpty(5, CreditedCol::Serial));
  bonus->close();

  QPointer<frmrptINSECAgents> w = open<frmrptINSECAgents>("frmrptINSECAgents");
  w->DTFrom->setDate(QDate(2019, 7, 31));
  plat().clear();
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  w->waitForBuild();
  EXPECT_TRUE(plat().texts().isEmpty());
  QStringList got = rows(w->FBook->sheet(), w->rowCounter());
  std::sort(got.begin(), got.begin() + 2);  // the server's order
  EXPECT_EQ(got, (QStringList{"1|U01|K1|Agent K1, Town|12.50 #det", "2|U01|K2|Agent K2, Town|30.00 #det", " #det",
                              "Grand Total||||42.50 #gtot"}));
}

// The interest lines of any period are those a plain reading of the lines finds, in the order of
// their agents: a day, a month, periods over a month's and a year's end, a leap February, a
// period of no lines and one longer than the days bound one by one. Around them: codes in small
// letters or with a trailing blank, two lines of one agent on one day, a code of no account, an
// agent of no account in the product, another unit's and another kind's lines.
TEST_F(CreditedListTest, InterestLinesOfAnyPeriodAreThoseOfAPlainReading) {
  const auto insec = [&](const QString& unit, const QString& agent, const QString& day, const QString& credit) {
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_credit_amount) VALUES (?, 'ZAV', ?, ?, 'INSEC', ?)",
              {unit, day, agent, credit});
  };
  insec("U01", "k2", "2019-07-31", "4.125");
  insec("U01", "K3 ", "2019-08-31", "-2.5");
  insec("U01", "K4", "2019-09-01", "6");
  insec("U01", "K1", "2019-12-31", "12.5");
  insec("U01", "K1", "2019-12-31", "3");
  insec("U01", "K2", "2020-01-01", "0.001");
  insec("U01", "K4", "2020-02-29", "8.75");
  insec("U01", "Z9", "2019-12-31", "50");
  insec("U02", "K2", "2020-01-01", "60");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U01', 'S8', 'K8', 'BRV')");
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', 'S8', 'Agent K8', 'Town')");
  insec("U01", "K8", "2019-12-31", "70");
  line("U01", "K4", "SC", "9");
  // A line as compared, and the code as the server orders codes.
  const auto key = [](const QString& code) { return code.toUpper().trimmed(); };
  for (const auto& [from, to] : std::initializer_list<std::pair<QDate, QDate>>{
           {QDate(2019, 7, 31), QDate(2019, 7, 31)},
           {QDate(2019, 7, 1), QDate(2019, 7, 31)},
           {QDate(2019, 8, 15), QDate(2019, 9, 14)},
           {QDate(2019, 12, 16), QDate(2020, 1, 15)},
           {QDate(2020, 2, 1), QDate(2020, 2, 29)},
           {QDate(2018, 1, 1), QDate(2018, 1, 31)},
           {QDate(2019, 7, 1), QDate(2020, 3, 31)}}) {
    SCOPED_TRACE(from.toString("yyyy-MM-dd").toStdString() + " " + to.toString("yyyy-MM-dd").toStdString());
    QStringList got, gotOrder, plain, plainOrder;
    for (const CreditedLine& l : interestOnSecurityLines(db(), {ctx().FinDb, "U01", "ZAV", from, to})) {
      got << QStringList{l.unit, l.agentCode, l.agentName, l.amount.toString(3)}.join('|');
      gotOrder << key(l.agentCode);
    }
    QSqlQuery q = db().query(
        "SELECT b.unit_code, b.bill_agent_code, CONCAT(m.agent_name, ', ', m.agent_location), b.bill_credit_amount"
        " FROM zav_billdetails b IGNORE INDEX (ix_date_kind) JOIN circ_agdetails d ON d.agent_code = b.bill_agent_code"
        " AND d.unit_code = 'U01' AND d.agent_product_code = 'ZAV' JOIN circ_agmaster m"
        " ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01'"
        " WHERE b.unit_code = 'U01' AND b.bill_ac_code = 'INSEC' AND b.bill_date >= ? AND b.bill_date < ?"
        " ORDER BY b.bill_agent_code",
        {from, to.addDays(1)});
    while (q.next()) {
      plain << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           Money::fromVariant(q.value(3)).toString(3)}
                   .join('|');
      plainOrder << key(q.value(1).toString());
    }
    EXPECT_EQ(gotOrder, plainOrder);
    std::sort(got.begin(), got.end());
    std::sort(plain.begin(), plain.end());
    EXPECT_EQ(got, plain);
  }
  // The fixture reaches what it is meant to: the year's end period lists both of K1's lines of a
  // day and K8 not, the long period every line of an account in the product.
  EXPECT_EQ(interestOnSecurityLines(db(), {ctx().FinDb, "U01", "ZAV", QDate(2019, 12, 16), QDate(2020, 1, 15)}).size(), 3);
  EXPECT_EQ(interestOnSecurityLines(db(), {ctx().FinDb, "U01", "ZAV", QDate(2019, 7, 1), QDate(2020, 3, 31)}).size(), 9);
}

// The interest lines come in the order of their agents and, within an agent, of their days, as
// the plain reading orders them (lines of one agent's day in any order among themselves), over
// periods bound day by day, one of exactly as many days as are bound so and one a day longer.
TEST_F(CreditedListTest, InterestLinesComeInTheOrderOfTheirAgentsAndDays) {
  const auto insec = [&](const QString& agent, const QString& day, const QString& credit) {
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_credit_amount) VALUES ('U01', 'ZAV', ?, ?, 'INSEC', ?)",
              {day, agent, credit});
  };
  // Written out of the order of their days, an agent's lines in two spellings.
  insec("K1", "2019-12-31", "12.5");
  insec("k1", "2019-08-01", "2");
  insec("K1 ", "2019-11-30", "1");
  insec("K1", "2019-12-31", "3");
  insec("K2", "2019-11-28", "5.25");
  insec("k2", "2019-07-02", "5.5");
  insec("K2", "2019-11-27", "5");
  const QDate from(2019, 7, 2);
  for (const QDate& to : {from.addDays(149), from.addDays(150), QDate(2019, 12, 31)}) {
    SCOPED_TRACE(to.toString(Qt::ISODate).toStdString());
    QSqlQuery q = db().query(
        "SELECT UPPER(TRIM(b.bill_agent_code)), b.bill_date, b.bill_credit_amount FROM zav_billdetails b"
        " IGNORE INDEX (ix_date_kind) JOIN circ_agdetails d ON d.agent_code = b.bill_agent_code AND d.unit_code = 'U01'"
        " AND d.agent_product_code = 'ZAV' JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01'"
        " WHERE b.unit_code = 'U01' AND b.bill_ac_code = 'INSEC' AND b.bill_date >= ? AND b.bill_date < ?"
        " ORDER BY 1, 2",
        {from, to.addDays(1)});
    // The plain lines (agent, day, amount), then the lines shown: each agent's day a group,
    // sorted within, the groups in the plain reading's order.
    QList<std::pair<QString, QString>> plainLines;
    while (q.next())
      plainLines.append({q.value(0).toString() + " " + q.value(1).toDate().toString(Qt::ISODate),
                         q.value(0).toString() + "|" + Money::fromVariant(q.value(2)).toString(3)});
    const QList<CreditedLine> lines = interestOnSecurityLines(db(), {ctx().FinDb, "U01", "ZAV", from, to});
    ASSERT_EQ(lines.size(), plainLines.size());
    const auto grouped = [&](const std::function<QString(qsizetype)>& text) {
      QList<QStringList> out;
      for (qsizetype i = 0; i < plainLines.size(); ++i) {
        if (i == 0 || plainLines[i].first != plainLines[i - 1].first) out.append(QStringList());
        out.back() << text(i);
      }
      for (QStringList& g : out) g.sort();
      return out;
    };
    const QList<QStringList> expected = grouped([&](qsizetype i) { return plainLines[i].second; });
    const QList<QStringList> got = grouped(
        [&](qsizetype i) { return lines[i].agentCode.toUpper().trimmed() + "|" + lines[i].amount.toString(3); });
    EXPECT_EQ(got, expected);
  }
  EXPECT_EQ(interestOnSecurityLines(db(), {ctx().FinDb, "U01", "ZAV", from, QDate(2019, 12, 31)}).size(), 9);
}


// Lines tied within an agent's day (one agent, one day, its code in any spelling the server
// holds alike) come in the order of their stored row key, written here in the reverse of it,
// over a period bound day by day and one read as a range, and so the window lists them; the
// order of agents and days stays the plain reading's.
TEST_F(CreditedListTest, InterestLinesTiedWithinAnAgentsDayComeInTheOrderOfTheirRows) {
  // Row key, agent code as written, day, amount: written from the highest key down.
  struct Line {
    int key;
    const char* agent;
    const char* day;
    const char* credit;
  };
  const Line lines[] = {
      {9040, "K2", "2019-07-31", "2.25"}, {9039, "K1", "2019-07-31", "1.5"},  {9038, "k1", "2019-07-31", "3"},
      {9037, "K2", "2019-07-15", "4"},    {9036, "K1 ", "2019-07-31", "0.5"}, {9035, "K2", "2019-07-31", "6.75"},
      {9034, "K1", "2019-07-30", "8"},    {9033, "k2", "2019-07-31", "7"},    {9032, "K1", "2019-07-31", "9.125"},
      {9031, "K2", "2019-07-15", "5"},    {9030, "K1", "2019-07-31", "10"},   {9029, "k1 ", "2019-07-31", "11"},
      // Around them: an agent of no account, the days after the month's end and before its start.
      {9028, "Z9", "2019-07-31", "50"},   {9027, "K1", "2019-08-01", "12"},   {9026, "K2", "2019-06-30", "13"},
  };
  db().exec("DELETE FROM zav_billdetails");
  for (const Line& l : lines)
    db().exec("INSERT INTO zav_billdetails (row_id, unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_credit_amount) VALUES (?, 'U01', 'ZAV', ?, ?, 'INSEC', ?)",
              {l.key, l.day, l.agent, l.credit});
  // The plain reading: agents as the server orders their codes, days, then the row key.
  const auto plain = [&](const QDate& from, const QDate& to) {
    return test::storedValues(
        db(),
        "SELECT CONCAT(b.bill_agent_code, '|', b.bill_credit_amount) FROM zav_billdetails b"
        " IGNORE INDEX (ix_date_kind) JOIN circ_agdetails d ON d.agent_code = b.bill_agent_code AND d.unit_code = 'U01'"
        " AND d.agent_product_code = 'ZAV' JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01'"
        " WHERE b.unit_code = 'U01' AND b.bill_ac_code = 'INSEC' AND b.bill_date >= ? AND b.bill_date < ?"
        " ORDER BY UPPER(TRIM(b.bill_agent_code)), b.bill_date, b.row_id",
        {from, to.addDays(1)});
  };
  for (const auto& [from, to] : std::initializer_list<std::pair<QDate, QDate>>{
           {QDate(2019, 7, 1), QDate(2019, 7, 31)}, {QDate(2019, 1, 1), QDate(2019, 12, 31)}}) {
    SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " " + to.toString(Qt::ISODate).toStdString());
    QStringList got;
    for (const CreditedLine& l : interestOnSecurityLines(db(), {ctx().FinDb, "U01", "ZAV", from, to}))
      got << l.agentCode + "|" + l.amount.toString(3);
    EXPECT_EQ(got.join(", ").toStdString(), plain(from, to).join(", ").toStdString());
  }
  // What the plain reading gives, spelled out: each agent's day in the order of its rows' keys.
  EXPECT_EQ(plain(QDate(2019, 7, 31), QDate(2019, 7, 31)),
            (QStringList{"k1 |11.000", "K1|10.000", "K1|9.125", "K1 |0.500", "k1|3.000", "K1|1.500", "k2|7.000",
                         "K2|6.750", "K2|2.250"}));
  // The window lists them so.
  QPointer<frmrptINSECAgents> w = open<frmrptINSECAgents>("frmrptINSECAgents");
  w->DTFrom->setDate(QDate(2019, 7, 31));
  w->CmShow->click();
  QStringList shown;
  const ReportSheet& s = w->FBook->sheet();
  for (int r = 5; r < 5 + 9; ++r) shown << s.text(r, CreditedCol::AgentCode) + "|" + s.text(r, CreditedCol::Interest);
  EXPECT_EQ(shown.join(", ").toStdString(), QStringList({"k1 |11.00", "K1|10.00", "K1|9.13", "K1 |0.50", "k1|3.00", "K1|1.50", "k2|7.00",
                                "K2|6.75", "K2|2.25"}).join(", ").toStdString());
}
