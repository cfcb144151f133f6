#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>

#include "RangeFixture.h"
#include "common/ui/WindowHelpers.h"
#include "SheetChecks.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "printorder/core/AgentPrintOrder.h"
#include "printorder/core/AgentPrintOrderSheets.h"
#include "printorder/ui/frmAgentPO.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "support/WidgetTest.h"

using namespace circ;
using circ::test::cells;
using circ::test::dec;
using circ::test::RangeTest;

namespace {

// The range fixture's unit U01 with slips, billed free copies of a sale class, the records
// behind the lists and a history of A1's amendments by two users.
class AgentPrintOrderTest : public RangeTest {
 protected:
  // The agent's amendment history as the window reads it, in the working year and session.
  AgentAmendmentReport amendments(const QString& agent, const QString& serial, const QDate& from, const QDate& to) {
    return agentAmendmentReport(db(), WorkingYear::current(), WorkSession::current(), agent, serial, from, to);
  }
  void SetUp() override {
    RangeTest::SetUp();
    addSlips();
    Db& d = db();
    amend("U01", "AM13", "ZAV", "A1", "S1", "CP00000003", "DEFA1", "", 1, 4);
    slip("A1", "S1", "CP00000003", "DEFA1", 4);
    d.exec("INSERT INTO " + qualified(masterDb, "userdetails") +
           " (user_id, user_name) VALUES (1, 'admin'), (2, 'CLERK') ON DUPLICATE KEY UPDATE user_name = VALUES(user_name)");
    d.exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_agent_code) VALUES"
           " ('U01', 'SUB1', 'SUBSCRIBER ONE', 'MG ROAD', 'A1'), ('U01', 'SUB2', 'SUBSCRIBER TWO', 'PARK LANE', 'A1'),"
           " ('U01', 'SUB3', 'NOT A1S', 'HILL', 'A2'), ('U02', 'SUB4', 'ELSEWHERE', '', 'A1')");
  }

  // A1's history: a row dated the 10th, changes on the 11th and 12th, a flagged one, one
  // after the range, one by an unknown user (an earlier code, so it holds on no day), and a
  // flagged row before the range.
  void addHistory() {
    history("AN01", "CP00000001", "DEFA1", 10, 2, 0, 22, 0, 2);
    history("AN02", "CP00000001", "SUB1", 11, 0, 1, 4, 0, 1);
    history("AN03", "CP00000001", "DEFA1", 12, 3, 0, 25, 0, 2);
    history("AN04", "CP00000001", "DEFA1", 12, 9, 0, 34, 1, 1);
    history("AN05", "CP00000001", "DEFA1", 13, 1, 0, 26, 0, 1);
    history("AN00", "CP00000001", "SUB1", 11, 5, 0, 9, 0, 99);
    history("AN07", "CP00000005", "DEFA1", 9, 5, 0, 7, 1, 1);
  }
  void history(const QString& code, const QString& type, const QString& sub, int day, int plus, int minus, int total,
               int useFlag, int user) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_date, amendment_plus,"
              " amendment_minus, amendment_total, amendment_use_flag, created_by)"
              " VALUES ('U01', ?, 'ZAV', 'A1', 'S1', ?, ?, ?, ?, ?, ?, ?, ?)",
              {code, type, sub, dec(day), plus, minus, total, useFlag, user});
    rebuildLineSpans(db(), {circDb, "U01", "ZAV", false, {}}, {"A1", "S1", type, sub, ""});
  }

  void addRecords() {
    Db& d = db();
    d.exec("INSERT INTO circ_schememaster (sch_code, sch_name) VALUES ('SCA', 'SCHEME A'), ('SCB', 'SCHEME B')");
    // slno, scheme, subscriber, product, from, to, status
    const char* schemes[] = {"(1, 'U01', 'SCA', 'SUB1', 'ZAV', '2012-12-01', '2012-12-31', 0)",
                             "(2, 'U01', 'SCB', 'SUB2', 'ZAV', '2012-11-01', '2012-11-30', 0)",  // past its end
                             "(3, 'U01', 'SCA', 'SUB1', 'ZAV', '2012-12-01', '2012-12-31', 1)",  // closed
                             "(4, 'U01', 'SCA', 'SUB1', 'ZAV', '2012-12-11', '2012-12-31', 0)",  // later
                             "(5, 'U01', 'SCA', 'SUB3', 'ZAV', '2012-12-01', '2012-12-31', 0)",  // A2's
                             "(6, 'U01', 'SCA', 'SUB1', 'BRV', '2012-12-01', '2012-12-31', 0)"};
    for (const char* s : schemes)
      d.exec(QString("INSERT INTO circ_schemedet (sch_slno, unit_code, sch_code, sch_sub_code, sch_pdt_code,"
                     " sch_from_date, sch_to_date, sch_status) VALUES ") + s);
    // slno, subscriber, copies, start, bill, disabled
    const char* frees[] = {"(1, 'SUB1', 2, '2012-12-01', 1, 0)", "(2, 'SUB1', 0, '2012-12-01', 1, 0)",
                           "(3, 'SUB2', 3, '2012-12-01', 0, 0)", "(4, 'SUB2', 0, '2012-12-01', 0, 0)",
                           "(5, 'SUB2', 5, '2012-12-01', 0, 1)", "(6, 'SUB2', 5, '2012-12-11', 0, 0)"};
    for (const char* f : frees)
      d.exec(QString("INSERT INTO circ_freedet (free_slno, free_sub_code, free_copies, free_start_date, free_bill,"
                     " free_disabled, unit_code, free_agent_code, free_pdt_code, free_end_date) VALUES ") +
             QString(f).chopped(1) + ", 'U01', 'A1', 'ZAV', '2013-01-31')");
    slip("A1", "S1", "CP00000005", "SUB2", 1);      // a plain free line
    slip("A1", "S1", "CP00000001", "SUB3", 2);      // a subscriber of another agent
    slip("A1", "S1", "CP00000001", "SUB2", 0);      // no copies
    // code, subscriber, copies, status, start, crm, product
    const char* orders[] = {"('J1', 'SUB1', 2, 0, 1, 0, 'ZAV')", "('J2', 'SUB2', 3, 0, 0, 3, 'ZAV')",
                            "('J3', 'SUB1', 4, 0, 0, 0, 'ZAV')", "('J4', 'SUB1', 5, 0, 1, 3, 'ZAV')",
                            "('J5', 'SUB1', 6, 1, 1, 0, 'ZAV')", "('J6', 'SUB1', 0, 0, 1, 0, 'ZAV')",
                            "('J7', 'SUB1', 7, 0, 1, 0, 'BRV')"};
    for (const char* o : orders)
      d.exec(QString("INSERT INTO circ_jx (jx_code, jx_sub_code, jx_copies, jx_status, jx_start_flag, jx_crm_flag,"
                     " jx_pdt_code, unit_code, jx_agent_code, jx_copy_type) VALUES ") +
             QString(o).chopped(1) + ", 'U01', 'A1', 'CP00000053')");
  }
};

// "slip sale scheme free billable-free other-sale subscriber-sales = total".
QString figures(const CopyFigures& f) {
  return QString("%1 %2 %3 %4 %5 %6 %7 = %8")
      .arg(f.slip).arg(f.ownSale).arg(f.scheme).arg(f.free).arg(f.billableFree).arg(f.otherSale).arg(f.subscriberSales)
      .arg(f.total());
}

}  // namespace

// A1 has own sale 20, a subscriber's 5 (together the threshold of 25), scheme 3, free 2 and
// billed free 4, which does not count towards the bonus; its slip's sale types hold 25 too.
TEST_F(AgentPrintOrderTest, FiguresByKindWithTheProductsBonus) {
  struct Case {
    QString agent;
    int threshold;
    int day;
    QString expected;
  } cases[] = {
      {"A1", 25, 10, "35 20 3 3 4 0 5 = 35"},
      {"A1", 26, 10, "34 20 3 2 4 0 5 = 34"},   // one short: neither bonus
      {"A1", 0, 10, "34 20 3 2 4 0 5 = 34"},
      {"A1", 25, 0, "35 0 0 0 0 0 0 = 0"},      // before every amendment; the slip is today's
      {"A2", 25, 11, "54 24 30 0 0 0 0 = 54"},
      {"A2", 25, 12, "54 25 30 1 0 0 0 = 56"},  // reaches the threshold on the 12th
      {"A3", 25, 10, "0 0 0 0 0 7 0 = 7"},      // sponsored copies are another sale type
      {"A4", 25, 10, "39 0 0 30 0 0 0 = 30"},   // the class-3 line only on the slip
      {"A6", 25, 10, "6 0 0 0 0 0 0 = 0"},      // a flagged row never counts
      {"", 25, 10, "0 0 0 0 0 0 0 = 0"},
  };
  for (const Case& c : cases) {
    db().exec("UPDATE productmaster SET product_bonus_copy = ? WHERE product_code = 'ZAV'", {c.threshold});
    const QDate day = c.day ? dec(c.day) : QDate(2012, 11, 30);
    EXPECT_EQ(figures(agentPrintOrderFigures(db(), WorkingYear::current(), c.agent, day)), c.expected)
        << c.agent.toStdString() << " " << c.threshold << " " << c.day;
  }
  ctx().UserTypeFlag = true;  // the second view changes nothing here
  EXPECT_EQ(figures(agentPrintOrderFigures(db(), WorkingYear::current(), "A6", dec(10))), "6 0 0 0 0 0 0 = 0");
}

TEST_F(AgentPrintOrderTest, EachListShowsTheRecordsBehindItsKind) {
  addRecords();
  auto rows = [this](AgentDetailList list, bool sorted) {
    QStringList out;
    for (const AgentDetailRow& r : agentDetailList(db(), list, " A1 ", dec(10), WorkingYear::current()))
      out << r.cells.join("|") + (r.copiesAsNumber ? " #" : "");
    if (sorted) out.sort();
    return out;
  };
  EXPECT_EQ(rows(AgentDetailList::Scheme, false),
            QStringList({"1|SCHEME A|SUB1|SUBSCRIBER ONE||01-Dec-2012|31-Dec-2012",
                         "2|SCHEME B|SUB2|SUBSCRIBER TWO||01-Nov-2012|30-Nov-2012"}));
  EXPECT_EQ(rows(AgentDetailList::PureSale, true),
            QStringList({"|DEFAULT SALE|DEFA1|DEFAULT|||", "|DEFAULT SALE|DEFA1|DEFAULT|||",
                         "|DEFAULT SALE|DEFA1|DEFAULT|||"}));
  EXPECT_EQ(rows(AgentDetailList::BillableFree, true),
            QStringList({"1|BILLABLE FREE|SUB1|SUBSCRIBER ONE|2|01-Dec-2012|31-Jan-2013 #"}));
  // Entries first, then the plain free lines.
  QStringList free = rows(AgentDetailList::Free, false);
  ASSERT_EQ(free.size(), 3);
  EXPECT_EQ(free.last(), "|FREE|SUB2|SUBSCRIBER TWO|1||");
  free.removeLast();
  free.sort();
  EXPECT_EQ(free, QStringList({"3|FREE|SUB2|SUBSCRIBER TWO|3|01-Dec-2012|31-Jan-2013",
                               "4|FREE|SUB2|SUBSCRIBER TWO|0|01-Dec-2012|31-Jan-2013"}));
  EXPECT_EQ(rows(AgentDetailList::SubscriberSales, true), QStringList({"|SUBSCRIBER SALES|SUB1|SUBSCRIBER ONE|||"}));
  EXPECT_EQ(rows(AgentDetailList::OtherSale, true),
            QStringList({"J1|OTHER SALES 53|SUB1|SUBSCRIBER ONE, MG ROAD|2|| #",
                         "J2|OTHER SALES 53|SUB2|SUBSCRIBER TWO, PARK LANE|3|| #",
                         "J4|OTHER SALES 53|SUB1|SUBSCRIBER ONE, MG ROAD|5|| #"}));
  // Another agent's code finds none of them.
  EXPECT_TRUE(agentDetailList(db(), AgentDetailList::Scheme, "A2", dec(10), WorkingYear::current()).size() == 1u);
  EXPECT_TRUE(agentDetailList(db(), AgentDetailList::OtherSale, "A2", dec(10), WorkingYear::current()).empty());
}

// As on the 10th A1 has own sale 22 (the row of the 10th counts), its subscriber's 5, scheme
// 3, free 2 and billed free 4 (a sale class here): 36, and sale 31 earns the bonus copy; the
// changes of the 11th and 12th follow.
TEST_F(AgentPrintOrderTest, AmendmentHistoryFromTheCopiesAsOnFrom) {
  addHistory();
  auto text = [](const AgentAmendmentReport& r) {
    QStringList out{QString::number(r.opening)};
    for (const AgentAmendmentRow& a : r.rows)
      out << QStringList({shortDate(a.date), a.subscriberName, a.copyName, QString::number(a.plus),
                          QString::number(a.minus), QString::number(a.runningTotal), a.schemeCode, a.subscriberCode,
                          a.userName})
                 .join("|");
    out << QString::number(r.closing);
    return out;
  };
  const QStringList changes{"11-Dec-2012|SUBSCRIBER ONE|SALE|0|1|36||SUB1|admin",
                            "12-Dec-2012|DEFAULT|SALE|3|0|39|||CLERK"};
  EXPECT_EQ(text(amendments("A1", "S1", dec(10), dec(12))), QStringList{"37"} + changes + QStringList{"39"});
  struct Case {
    int threshold;
    int opening;
  } cases[] = {{31, 37}, {32, 36}, {0, 36}};
  for (const Case& c : cases) {
    db().exec("UPDATE productmaster SET product_bonus_copy = ? WHERE product_code = 'ZAV'", {c.threshold});
    EXPECT_EQ(amendments("A1", "S1", dec(10), dec(12)).opening, c.opening) << c.threshold;
  }
  db().exec("UPDATE productmaster SET product_bonus_copy = 25 WHERE product_code = 'ZAV'");
  // The second view counts the flagged free row of the 9th in the opening figure only.
  ctx().UserTypeFlag = true;
  const AgentAmendmentReport flagged = amendments("A1", "S1", dec(10), dec(12));
  EXPECT_EQ(text(flagged), QStringList({"42", "11-Dec-2012|SUBSCRIBER ONE|SALE|0|1|41||SUB1|admin",
                                        "12-Dec-2012|DEFAULT|SALE|3|0|44|||CLERK", "44"}));
  ctx().UserTypeFlag = false;
  // Another serial number, an empty box or a reversed range list nothing.
  EXPECT_EQ(text(amendments("A1", "S9", dec(10), dec(12))), QStringList({"0", "0"}));
  EXPECT_EQ(text(amendments("", "", dec(10), dec(12))), QStringList({"0", "0"}));
  EXPECT_EQ(text(amendments("A1", "S1", dec(12), dec(10))), QStringList({"39", "39"}));
}

// ---- the window

namespace {

class AgentPrintOrderWindow : public AgentPrintOrderTest {
 protected:
  void TearDown() override {
    w.reset();
    AgentPrintOrderTest::TearDown();
  }
  frmAgentPO& open() {
    w = std::make_unique<frmAgentPO>();
    w->show();
    return *w;
  }
  // The lookup answered by typing the start of a name and Enter.
  void pickAgent(const QString& typed) {
    test::onNextModal([typed](QWidget* m) {
      auto* lv = qobject_cast<frmListView*>(m);
      ASSERT_NE(lv, nullptr);
      QTest::keyClicks(lv->txtSearch, typed);
      QTest::keyClick(lv->txtSearch, Qt::Key_Return);
    });
    QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
  }
  QStringList shownFigures() {
    QStringList out;
    for (QLabel* l : {w->LbSlip, w->LbSale, w->LbScheme, w->LbFree, w->LbBillFree, w->LbOthSale, w->LbSubSales, w->LbTotal})
      out << l->text();
    return out;
  }
  ReportSheet& detail() { return w->FBAmend->sheet(); }
  ReportSheet& history() { return w->FbPO->sheet(); }
  std::unique_ptr<frmAgentPO> w;
};

}  // namespace

TEST_F(AgentPrintOrderWindow, OpensOnTheAmendmentReportWithTheNextOpenDay) {
  std::unique_ptr<QWidget> made(WindowRegistry::create("frmAgentPO"));
  ASSERT_NE(qobject_cast<frmAgentPO*>(made.get()), nullptr);
  closeAmendments(11);
  holiday(12);
  frmAgentPO& f = open();
  EXPECT_EQ(f.windowTitle(), "Agent Print Order");
  EXPECT_EQ(f.SSTab1->currentIndex(), 1);
  EXPECT_EQ(f.SSTab1->tabText(0), "Agent Print Order");
  EXPECT_EQ(f.SSTab1->tabText(1), "Amendment Report");
  EXPECT_EQ(f.DtFrom->date(), dec(13));
  EXPECT_EQ(f.DtAmendFrom->date(), dec(10));
  EXPECT_EQ(f.DtAmendTo->date(), dec(10));
  EXPECT_EQ(cells(detail(), 1, AgentDetailCol::Count), QStringList({"Slno", "Scheme Code", "Scheme Name", "Sub Code", "Name", "Copies",
                                                "Start Date", "End Date", "Status"}));
  EXPECT_TRUE(detail().style(1, AgentDetailCol::Serial).font.bold);
  EXPECT_TRUE(detail().isEmpty(2, AgentDetailCol::Serial));
  for (QLabel* l : {f.LbSlip, f.LbSale, f.LbTotal}) EXPECT_EQ(l->text(), "");
  EXPECT_EQ(f.CmTest->text(), "Show");
  EXPECT_EQ(f.CmExcel->text(), "Excel");
}

TEST_F(AgentPrintOrderWindow, LookupShowListsAndSchemeDoubleClick) {
  addRecords();
  frmAgentPO& f = open();
  f.TxAgentCode->setFocus();
  pickAgent("AGENT A1");
  EXPECT_EQ(f.TxAgentCode->text(), "A1") << plat().texts().join("|").toStdString();
  EXPECT_EQ(f.TxAgentName->text(), "AGENT A1, PLACE");
  EXPECT_EQ(f.LbSerialNo->text(), "S1");
  EXPECT_TRUE(ctx().LookupResult1.isEmpty());
  f.DtFrom->setDate(dec(10));
  f.CmTest->click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed...."});
  EXPECT_EQ(shownFigures(), QStringList({"38", "20", "3", "3", "4", "0", "5", "35"}));

  // Billable free and subscriber sales fill the first tab without bringing it forward.
  QTest::mouseClick(f.LbBillFree, Qt::LeftButton);
  EXPECT_EQ(f.SSTab1->currentIndex(), 1);
  EXPECT_EQ(cells(detail(), 2, AgentDetailCol::EndDate), QStringList({"1", "1", "BILLABLE FREE", "SUB1", "SUBSCRIBER ONE", "2",
                                                "01-Dec-2012", "31-Jan-2013"}));
  EXPECT_TRUE(detail().isNumber(2, AgentDetailCol::Copies));
  QTest::mouseClick(f.LbScheme, Qt::LeftButton);
  EXPECT_EQ(f.SSTab1->currentIndex(), 0);
  EXPECT_EQ(f.detailMark(), "Scheme");
  EXPECT_EQ(cells(detail(), 3, AgentDetailCol::SchemeName), QStringList({"2", "2", "SCHEME B"}));
  EXPECT_TRUE(detail().isEmpty(4, AgentDetailCol::Serial));
  EXPECT_FALSE(detail().style(2, AgentDetailCol::Serial).font.bold);
  // The double click shows the entry in the scheme details window (which shows an entry with
  // its scheme's copy type and its subscriber's agent).
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
            " ('CP00000900', 'SCHEME A', 1, 'SCA'), ('CP00000901', 'SCHEME B', 1, 'SCB')");
  db().exec("UPDATE circ_subscribermaster SET sub_agent_serialno = 'S1' WHERE unit_code = 'U01'");
  emit f.FBAmend->cellDoubleClicked(2, 3);
  QWidget* entry = openWindowNamed("frmSchemeDetails");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->findChild<QLabel*>("LbSerialNo")->text(), detail().text(2, AgentDetailCol::SchemeCode));
  EXPECT_FALSE(detail().text(2, AgentDetailCol::SchemeCode).isEmpty());
  delete entry;
  // Another list clears the mark and the earlier rows.
  QTest::mouseClick(f.LbSale, Qt::LeftButton);
  EXPECT_EQ(f.detailMark(), "");
  EXPECT_EQ(cells(detail(), 2, AgentDetailCol::Name), QStringList({"1", "", "DEFAULT SALE", "DEFA1", "DEFAULT"}));
  EXPECT_TRUE(detail().isEmpty(5, AgentDetailCol::Serial));

  // Excel takes the sheet of the tab in front.
  plat().acceptSuggested = true;
  f.CmExcel->click();
  f.SSTab1->setCurrentIndex(1);
  f.CmExcel->click();
  ASSERT_EQ(plat().saveCalls.size(), 2u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "AMD U01 - Agent Print Order");
  const QString file = QDir(exportFolder()).filePath("AMD U01 - Agent Print Order.xlsx");
  test::expectWorkbookHolds(file, history());
}

TEST_F(AgentPrintOrderWindow, AmendmentReportSheet) {
  addHistory();
  frmAgentPO& f = open();
  f.TxAgentCode->setFocus();
  pickAgent("AGENT A1");
  f.DtAmendFrom->setDate(dec(10));
  f.DtAmendTo->setDate(dec(12));
  f.CmShow1->click();
  EXPECT_TRUE(plat().messages.empty());
  const std::vector<QStringList> rows = {
      {"Agent", "A1", "", "", "", "", "", "", ""},
      {"Name", "AGENT A1, PLACE", "", "", "", "", "", "", ""},
      {"Amendment Report From 10-Dec-2012 to 12-Dec-2012", "", "", "", "", "", "", "", ""},
      {"DATE", "SUBSCRIBER", "COPY TYPE", "PLUS", "MINUS", "TOTAL", "Scheme No", "Subscriber", "User"},
      {"", "Copy As on 10-Dec-2012 = 37", "", "", "", "", "", "", ""},
      {"11-Dec-2012", "SUBSCRIBER ONE", "SALE", "0", "1", "36", "", "SUB1", "admin"},
      {"12-Dec-2012", "DEFAULT", "SALE", "3", "0", "39", "", "", "CLERK"},
      {"", "Copy As on 12-Dec-2012 = 39", "", "", "", "", "", "", ""},
  };
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(cells(history(), int(i) + 1, AmendmentCol::Count), rows[i]) << i + 1;
  EXPECT_EQ(history().rowCount(), 8);
  EXPECT_EQ(history().columnCount(), 9);
  EXPECT_TRUE(history().isNumber(6, AmendmentCol::Total));
  EXPECT_EQ(history().style(5, AmendmentCol::Subscriber).font.colour, kAmendmentFigureColour);
  EXPECT_EQ(history().style(8, AmendmentCol::Subscriber).font.colour, kAmendmentFigureColour);
  EXPECT_FALSE(history().style(6, AmendmentCol::Date).font.bold);
  EXPECT_EQ(history().columnWidth(2), 4000);

  // A range without changes: the opening and the closing row alone, nothing of the first Show.
  f.DtAmendFrom->setDate(dec(12));
  f.CmShow1->click();
  EXPECT_EQ(cells(history(), 5, AmendmentCol::Subscriber), QStringList({"", "Copy As on 12-Dec-2012 = 39"}));
  EXPECT_EQ(cells(history(), 6, AmendmentCol::Subscriber), QStringList({"", "Copy As on 12-Dec-2012 = 39"}));
  EXPECT_TRUE(history().isEmpty(7, AmendmentCol::Date));
  EXPECT_TRUE(history().isEmpty(8, AmendmentCol::Subscriber));
  EXPECT_EQ(history().rowCount(), 6);
}

// Both tabs' sheets keep their widths and fonts: the detail sheet's captions in ARIAL 8 bold and
// its records in ARIAL 8, the amendment report's title block and captions in Arial 8 bold and its
// changes in Arial 8.
TEST_F(AgentPrintOrderWindow, BothSheetsKeepTheirWidthsAndFonts) {
  addRecords();
  addHistory();
  frmAgentPO& f = open();
  f.TxAgentCode->setFocus();
  pickAgent("AGENT A1");
  f.DtFrom->setDate(dec(10));
  f.CmTest->click();
  QTest::mouseClick(f.LbBillFree, Qt::LeftButton);
  f.DtAmendFrom->setDate(dec(10));
  f.DtAmendTo->setDate(dec(12));
  f.CmShow1->click();
  const auto widths = [](const ReportSheet& s) {
    QList<int> out;
    for (int c = 1; c <= s.columnCount(); ++c) out << s.columnWidth(c);
    return out;
  };
  EXPECT_EQ(widths(detail()), QList<int>({1500, 3500, 5500, 3500, 7000, 3500, 3500, 3500, 3500}));
  EXPECT_EQ(widths(history()), QList<int>({3000, 4000, 4000, 1700, 1700, 1700, 3500, 3500, 3500}));
  SheetFont arialHead = arial8(true), arialBody = arial8(false);
  arialHead.name = arialBody.name = "ARIAL";
  struct Case {
    const char* what;
    const ReportSheet& sheet;
    int row;
    SheetFont font;
  } cases[] = {
      {"detail captions", detail(), 1, arialHead},
      {"detail record", detail(), 2, arialBody},
      {"agent", history(), 1, arial8(true)},
      {"title", history(), 3, arial8(true)},
      {"amendment captions", history(), 4, arial8(true)},
      {"copies as on From", history(), 5, arial8(true, kAmendmentFigureColour)},
      {"change", history(), 6, arial8(false)},
      {"copies as on To", history(), 8, arial8(true, kAmendmentFigureColour)},
  };
  for (const Case& c : cases)
    for (int col = 1; col <= AgentDetailCol::Count; ++col) {
      SCOPED_TRACE(std::string(c.what) + " column " + std::to_string(col));
      EXPECT_EQ(c.sheet.style(c.row, col).font, c.font);
      EXPECT_EQ(c.sheet.style(c.row, col).hAlign, HAlign::General);
    }
  EXPECT_EQ(history().frozenRows(), 0);
  EXPECT_EQ(detail().frozenRows(), 0);
}

namespace {

// A long list for the export: its rows from the 100th on are made only once the test lets them
// through (or 5 s after the first was asked, so that an export run on the window's thread ends too).
class HeldRows : public SheetRows {
 public:
  int rowCount() const override { return 50000; }
  int columnCount() const override { return 1; }
  Cell cell(int row, int) const override {
    if (row >= 100) {
      reached = true;
      QElapsedTimer waited;
      waited.start();
      while (!let && waited.elapsed() < 5000) QThread::msleep(1);
      let = true;
    }
    Cell c;
    c.kind = ReportSheet::CellKind::Number;
    c.number = row + 1;
    return c;
  }
  const std::vector<CellStyle>& styles() const override { return styles_; }
  mutable std::atomic_bool reached{false};
  mutable std::atomic_bool let{false};

 private:
  std::vector<CellStyle> styles_{CellStyle{}};
};

}  // namespace

// The workbook is written on the window's worker: the window's timer keeps firing, the bar counts
// the rows, nothing that refills the sheet acts meanwhile; Cancel, Esc or closing the window stop
// the export, leaving no file and no word (closing waits for the stop, then closes).
TEST_F(AgentPrintOrderWindow, TheExportWritesOffTheWindowsThreadAndAStopLeavesNoFile) {
  enum class Stop { Cancel, Esc, Close };
  int ticks = 0;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start();
  plat().acceptSuggested = true;
  const QDir folder(exportFolder());
  for (const Stop stop : {Stop::Cancel, Stop::Esc, Stop::Close}) {
    SCOPED_TRACE(stop == Stop::Cancel ? "Cancel" : stop == Stop::Esc ? "Esc" : "closing");
    plat().clear();
    frmAgentPO& f = open();
    const auto rows = std::make_shared<HeldRows>();
    f.FBAmend->sheet().setRows(2, rows);
    f.SSTab1->setCurrentIndex(0);
    bool watched = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!rows->reached || watched) return;
      watched = true;
      const int before = ticks;
      while (ticks < before + 10) QTest::qWait(5);
      for (int i = 0; i < 200 && f.PbBuild->value() < 100; ++i) QTest::qWait(10);
      EXPECT_GE(f.PbBuild->value(), 100);
      EXPECT_EQ(f.PbBuild->maximum(), 50001);
      EXPECT_TRUE(f.PbBuild->isVisible());
      EXPECT_TRUE(f.CmCancel->isVisible());
      EXPECT_EQ(f.cursor().shape(), Qt::WaitCursor);
      for (QWidget* w : std::initializer_list<QWidget*>{f.Frame1, f.SSTab1, f.CmExcel}) EXPECT_FALSE(w->isEnabled());
      switch (stop) {
        case Stop::Cancel: f.CmCancel->click(); break;
        case Stop::Esc: QTest::keyClick(&f, Qt::Key_Escape); break;
        case Stop::Close:
          f.close();
          EXPECT_TRUE(f.isVisible());
          break;
      }
      rows->let = true;
    });
    poll.start();
    f.CmExcel->click();  // returns once the export has ended
    poll.stop();
    EXPECT_TRUE(watched);
    EXPECT_TRUE(folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("\n").toStdString();
    EXPECT_EQ(f.isVisible(), stop != Stop::Close);
    EXPECT_FALSE(f.PbBuild->isVisible());
    EXPECT_FALSE(f.CmCancel->isVisible());
    EXPECT_TRUE(f.Frame1->isEnabled());
    EXPECT_TRUE(f.CmExcel->isEnabled());
    EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
  }
}

// A detail list is read on the window's worker (the scheme list reads the unit's enrolments): while
// a second workstation holds the enrolments locked the window's timer keeps firing and the bar
// shows; Cancel, Esc or closing the window stops the reading, the sheet left cleared and no word.
// Let go, the same click fills the list.
TEST_F(AgentPrintOrderWindow, ADetailListReadsOffTheWindowsThreadAndAStopLeavesTheSheetCleared) {
  addRecords();
  plat().awaitWork = false;
  // Read on the window's thread, the wait would end in an error here rather than hang the test.
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const test::Stop stop : test::kStops) {
    SCOPED_TRACE(test::name(stop));
    frmAgentPO& f = open();
    f.TxAgentCode->setText("A1");
    f.DtFrom->setDate(dec(10));
    detail().setText(2, AgentDetailCol::Serial, "99");  // a list shown earlier
    plat().clear();
    test::HeldTable held(circDb, "circ_schemedet", "detail");
    QTest::mouseClick(f.LbScheme, Qt::LeftButton);
    ASSERT_TRUE(f.isReading());
    EXPECT_TRUE(detail().isEmpty(2, AgentDetailCol::Serial));
    EXPECT_TRUE(test::HeldTable::liveWhile([&] { return f.isReading(); }));
    EXPECT_TRUE(f.PbBuild->isVisible());
    EXPECT_FALSE(f.Frame1->isEnabled());
    switch (stop) {
      case test::Stop::CancelButton: f.CmCancel->click(); break;
      case test::Stop::EscKey: QTest::keyClick(&f, Qt::Key_Escape); break;
      case test::Stop::CloseWindow:
        f.close();
        EXPECT_TRUE(f.isVisible());
        break;
    }
    f.waitForReading();
    held.release();
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
    EXPECT_TRUE(detail().isEmpty(2, AgentDetailCol::Serial));
    EXPECT_EQ(f.isVisible(), stop != test::Stop::CloseWindow);
    EXPECT_FALSE(f.PbBuild->isVisible());
    EXPECT_TRUE(f.Frame1->isEnabled());
    if (stop != test::Stop::CloseWindow) {
      QTest::mouseClick(f.LbScheme, Qt::LeftButton);
      f.waitForReading();
      EXPECT_EQ(cells(detail(), 3, AgentDetailCol::SchemeName), QStringList({"2", "2", "SCHEME B"}));
      EXPECT_TRUE(plat().texts().isEmpty());
    }
  }
}
