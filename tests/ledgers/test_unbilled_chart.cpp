// The unbilled chart of the weekly product over May 2012 (Saturdays 5, 12, 19 and 26; the 12th a
// holiday): hand-computed rows for agents with commission by percentage and by amount, an
// amendment dated on the holiday, returns valued at the return rates, journals netting to 0 and
// none, receipts of the ordinary view only, the opening balance of the latest earlier bill, a
// collectable amount of 0 or less; the agent choice; the window's defaults, Show and Export.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/Platform.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/CopyPosting.h"
#include "ledgers/core/UnbilledChart.h"
#include "ledgers/ui/UnbilledChartForm.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate may(int d) { return QDate(2012, 5, d); }

class UnbilledChartTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ctx().ProductCode = "WKLY";
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_group, product_ret_amt, product_sal_ret_amt) VALUES ('WKLY', 'Weekly', 0, 5, 0, 0, 3, 4),"
              " ('ZAV', 'Daily', 1, 4, 0, 0, 2, 3)");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('WKLY_AMD_U01', 'WA000001')");
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec)"
              " VALUES ('U01', 'WKLY', '2012-05-12', 0)");
    //        code  comm  per disabled shown
    agent("W1", "20", 1, 0, 1);
    agent("W2", "1.20", 0, 0, 1);
    agent("W3", "20", 1, 1, 1);  // disabled
    agent("W4", "20", 1, 0, 0);  // not shown in the chart
    agent("W5", "20", 1, 0, 1);
    for (const char* a : {"W1", "W2", "W3", "W4", "W5"}) post(a, QDate(2012, 4, 1), 10, 0);
    post("W5", may(12), 5, 0);  // on the holiday: 15 from the 13th on
    post("W2", may(27), 0, 10); // after the last Saturday

    // W1's bills: an older one, and the latest before May whose second-view line stays out; the
    // May lines are the period's own.
    bill("W1", "B1", QDate(2012, 3, 31), "OPBAL", "500", "0", 0);
    bill("W1", "B2", QDate(2012, 4, 1), "OPBAL", "100", "0", 0);
    bill("W1", "B2", QDate(2012, 4, 28), "BILL", "50", "0", 0);
    bill("W1", "B2", QDate(2012, 4, 29), "RCPT", "0", "30", 0);
    bill("W1", "B2", QDate(2012, 4, 30), "JOUR", "999", "0", 1);
    bill("W1", "B3", may(5), "OPBAL", "777", "0", 0);

    // W2 returns 4 copies of a sale of 10 with a margin of 2: 4 at the return rate 3.
    returned("RT1", "W2", 4, 10, 2, 0);
    returned("RT2", "W2", 6, 10, 2, 1);  // cancelled

    // W1's journals net to 0; W5's take 200 off.
    journal("J1", "W1", "10", "0");
    journal("J2", "W1", "0", "10");
    journal("J3", "W5", "0", "200");

    // Receipts: only sales receipts of the ordinary view that are not cancelled count.
    receipt("R1", "W1", "50", 0, 0, 0);
    receipt("R2", "W1", "70", 1, 0, 0);
    receipt("R3", "W1", "20", 0, 1, 0);
    receipt("R4", "W1", "30", 0, 0, 1);
    receipt("R5", "W5", "25", 0, 0, 0);
  }
  void agent(const QString& code, const QString& comm, int percent, int disabled, int shown) {
    const QString serial = "S" + code;
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, ?)",
              {serial, "Agent " + code, code == "W2" ? QStringLiteral("") : QStringLiteral("Pala")});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
              " agent_comm_per, agent_disabled, agent_show_target) VALUES ('U01', ?, ?, 'WKLY', ?, ?, ?, ?)",
              {serial, code, comm, percent, disabled, shown});
  }
  void post(const QString& agent, const QDate& d, int plus, int minus) {
    CopyChange c;
    c.line = {agent, "S" + agent, "CP00000001", "DEF" + agent, {}};
    c.date = d;
    c.plus = plus;
    c.minus = minus;
    postCopyChange(db(), c, workingCopiesScope());
  }
  void bill(const QString& agent, const QString& no, const QDate& d, const QString& kind, const QString& debit,
            const QString& credit, int useFlag) {
    db().exec("INSERT INTO wkly_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code,"
              " bill_debit_amount, bill_credit_amount, bill_use_flag, bill_pdt_code)"
              " VALUES ('U01', 'WKLY', ?, ?, ?, ?, ?, ?, ?, 'WKLY')",
              {no, d, agent, kind, debit, credit, useFlag});
  }
  void returned(const QString& code, const QString& agent, int copies, int sale, int margin, int cancelled) {
    db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_agent_serialno, return_agent_code,"
              " return_product_code, return_copies, return_sale_copy, return_margin, return_cancel_flag)"
              " VALUES ('U01', ?, '2012-05-15', ?, ?, 'WKLY', ?, ?, ?, ?)",
              {code, "S" + agent, agent, copies, sale, margin, cancelled});
  }
  void journal(const QString& code, const QString& agent, const QString& debit, const QString& credit) {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_journal_code, je_voucher_no, je_debit_amt, je_credit_amt) VALUES"
              " ('U01', ?, 'WKLY', '2012-05-20', ?, 'JE00020', 'V1', ?, ?)",
              {code, agent, debit, credit});
  }
  void receipt(const QString& no, const QString& agent, const QString& total, int security, int cancelled,
               int useFlag) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total,"
              " rec_sales_security, rec_cancel_flag, rec_use_flag) VALUES ('U01', 'WKLY', '2012-05-21', ?, ?, ?, ?, ?, ?)",
              {no, agent, total, security, cancelled, useFlag});
  }
  UnbilledRequest request(bool active = true, bool inactive = false) {
    return {circDb, "U01", "WKLY", may(1), may(31), active, inactive};
  }
  static QString text(const UnbilledRow& r) {
    auto opt = [](const std::optional<Money>& m) { return m ? m->toString(2) : QString("-"); };
    return QStringList{r.code,
                       r.nameText,
                       QString::number(r.billDays),
                       r.opening.toString(2),
                       QString::number(r.copies),
                       r.amount.toString(2),
                       r.hasReturns ? QString::number(r.returnCopies) : "-",
                       r.hasReturns ? r.returnValue.toString(2) : "-",
                       opt(r.adjustment),
                       opt(r.collectable),
                       opt(r.receipts),
                       r.balance.toString(2)}
        .join('|');
  }
};

TEST_F(UnbilledChartTest, RowsOfTheWeeklyProduct) {
  const UnbilledChart c = readUnbilledChart(db(), request());
  ASSERT_TRUE(c.refusal.isEmpty());
  QStringList rows;
  for (const UnbilledRow& r : c.rows) rows << text(r);
  EXPECT_EQ(rows, (QStringList{
                      // 10 copies on three printed Saturdays at 5 less 20%: 30 × 4 = 120; opening
                      // 100 + 50 − 30 of bill B2; journals 0.00; receipts 50 of the ordinary view.
                      "W1|Agent W1,Pala|4|120.00|30|120.00|-|-|0.00|240.00|50.00|190.00",
                      // 1.20 a copy off: 30 × 3.80 = 114; returns 4 × 3 = 12.
                      "W2|Agent W2,|4|0.00|30|114.00|4|12.00|-|102.00|-|102.00",
                      // The holiday's amendment counts from the 13th: 10 + 15 + 15 copies; the
                      // journals leave nothing collectable.
                      "W5|Agent W5,Pala|4|0.00|40|160.00|-|-|-200.00|-|25.00|-25.00",
                  }));
}

// Which earlier bill opens an agent: the one with a line on the latest day before the period (the
// greatest number among that day's bills), not the greatest number nor a bill's line inside the
// period; only its lines before the period count.
TEST_F(UnbilledChartTest, OpeningOfTheLatestBillBeforeThePeriod) {
  struct Line {
    const char* no;
    QDate day;
    const char* debit;
    const char* credit;
  };
  struct Case {
    const char* agent;
    std::vector<Line> lines;
    const char* opening;
  };
  const std::vector<Case> cases{
      // The latest day wins over the greater number.
      {"W6", {{"B9", QDate(2012, 4, 20), "900", "0"}, {"B5", QDate(2012, 4, 28), "55", "0"}}, "55.00"},
      // Two bills on the latest day: the greater number, with its earlier line too.
      {"W7",
       {{"B5", QDate(2012, 4, 28), "40", "0"}, {"B6", QDate(2012, 4, 28), "60", "0"}, {"B6", QDate(2012, 4, 10), "0", "10"}},
       "50.00"},
      // A bill's line inside the period does not make it the latest before it.
      {"W8", {{"B4", QDate(2012, 4, 20), "70", "0"}, {"B4", may(5), "1000", "0"}, {"B3", QDate(2012, 4, 27), "30", "0"}},
       "30.00"},
      // The latest bill's lines inside the period stay out of its opening.
      {"W9", {{"B7", QDate(2012, 4, 29), "80", "0"}, {"B7", may(3), "500", "0"}}, "80.00"},
      // Only lines inside the period or after it: no opening.
      {"W10", {{"B8", may(2), "45", "0"}, {"B8", QDate(2012, 6, 2), "5", "0"}}, "0.00"},
  };
  for (const Case& c : cases) {
    agent(c.agent, "20", 1, 0, 1);
    for (const Line& l : c.lines) bill(c.agent, l.no, l.day, "BILL", l.debit, l.credit, 0);
  }
  // Another product's line in the same table on the latest day changes nothing.
  db().exec("INSERT INTO wkly_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code,"
            " bill_debit_amount) VALUES ('U01', 'ZAV', 'B99', '2012-04-30', 'W6', 'BILL', 9)");
  QHash<QString, QString> opening;
  for (const UnbilledRow& r : readUnbilledChart(db(), request()).rows) opening.insert(r.code, r.opening.toString(2));
  for (const Case& c : cases) EXPECT_EQ(opening.value(c.agent), c.opening) << c.agent;
  EXPECT_EQ(opening.value("W1"), "120.00");
}

TEST_F(UnbilledChartTest, AgentChoiceAndOtherProducts) {
  struct Case {
    bool active, inactive;
    QStringList codes;
  };
  for (const Case& c : std::vector<Case>{{true, false, {"W1", "W2", "W5"}},
                                         {false, true, {"W3"}},
                                         {true, true, {"W1", "W2", "W3", "W5"}},
                                         {false, false, {"W1", "W2", "W3", "W5"}}}) {
    QStringList codes;
    for (const UnbilledRow& r : readUnbilledChart(db(), request(c.active, c.inactive)).rows) codes << r.code;
    EXPECT_EQ(codes, c.codes) << c.active << c.inactive;
  }

  // From after To: no bill days or copies; the opening stands as collectable.
  UnbilledRequest backwards = request();
  backwards.from = may(31);
  backwards.to = may(1);
  const UnbilledRow w1 = readUnbilledChart(db(), backwards).rows.front();
  EXPECT_EQ(text(w1), "W1|Agent W1,Pala|0|777.00|0|0.00|-|-|-|777.00|-|777.00");
}

TEST_F(UnbilledChartTest, WindowDefaultsShowAndExport) {
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'WKLY', 'BILL', '2012-04-30', '01-Apr-2012 To 30-Apr-2012')");
  std::unique_ptr<QWidget> opened(WindowRegistry::create("frmrptUnbilledChart"));
  auto* w = qobject_cast<frmrptUnbilledChart*>(opened.get());
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Unbilled Chart");
  EXPECT_EQ(w->DTFrom->date(), may(1));
  EXPECT_EQ(w->DTTo->date(), today());
  EXPECT_TRUE(w->ChActive->isChecked());
  EXPECT_FALSE(w->ChInactive->isChecked());
  EXPECT_FALSE(w->CmPrint->isVisible());
  EXPECT_EQ(w->TxPeriod->text(), "01-May-2012 To " + today().toString("dd-MMM-yyyy"));
  plat().clear();
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});

  w->DTTo->setDate(may(31));
  EXPECT_EQ(w->TxPeriod->text(), "01-May-2012 To 31-May-2012");
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Unbilled Chart from 01-May-2012 To 31-May-2012");
  plat().clear();
  w->CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('\n').toStdString();
  EXPECT_EQ(s.text(3, 1), "Unbilled Chart From 01-May-2012 To 31-May-2012");
  EXPECT_EQ(s.text(4, UnbilledCol::Opening), "Op. ");
  EXPECT_EQ(s.text(5, UnbilledCol::ReturnCopies), "Ret Copy");
  EXPECT_EQ(w->rowCounter(), 8);
  EXPECT_EQ(s.text(6, UnbilledCol::Code), "W1");
  EXPECT_DOUBLE_EQ(s.number(6, UnbilledCol::Amount), 120.0);
  EXPECT_EQ(s.text(7, UnbilledCol::Adjustment), "");  // no journals
  EXPECT_EQ(s.text(8, UnbilledCol::Collectable), "");  // nothing collectable
  EXPECT_DOUBLE_EQ(s.number(8, UnbilledCol::Balance), -25.0);
  EXPECT_EQ(s.text(8, UnbilledCol::Serial), "SW5");

  // Only the inactive: the sheet is laid out again at the click; nobody disabled has a row.
  w->ChActive->click();
  w->ChInactive->click();
  EXPECT_TRUE(s.text(6, UnbilledCol::Code).isEmpty());
  db().exec("UPDATE circ_agdetails SET agent_disabled = 0");
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"No Records Found.   "});
  EXPECT_EQ(w->rowCounter(), 5);
}

// A unit and product without a closed bill open on tomorrow to today; Show then refuses the
// reversed period with its message, reads nothing and leaves nothing to export. A period of one
// day is shown.
TEST_F(UnbilledChartTest, AReversedPeriodIsRefusedBeforeAnythingIsRead) {
  std::unique_ptr<QWidget> opened(WindowRegistry::create("frmrptUnbilledChart"));
  auto* w = qobject_cast<frmrptUnbilledChart*>(opened.get());
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->DTFrom->date(), today().addDays(1));
  EXPECT_EQ(w->DTTo->date(), today());
  // The bill-line table is gone: a reading would say so.
  db().exec("RENAME TABLE wkly_billdetails TO wkly_billdetails_away");
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please check the dates.   "});
  EXPECT_EQ(w->focusWidget(), w->DTFrom);
  EXPECT_EQ(w->rowCounter(), 0);
  plat().clear();
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  db().exec("RENAME TABLE wkly_billdetails_away TO wkly_billdetails");
  w->DTFrom->setDate(today());
  plat().clear();
  w->CmShow->click();
  EXPECT_FALSE(plat().texts().contains("Please check the dates.   "));
  EXPECT_GE(w->rowCounter(), 5);
}

}  // namespace
