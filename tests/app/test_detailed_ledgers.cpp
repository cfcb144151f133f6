// The agents' ledgers of a new site's first daily month, through the windows alone on an
// installation as the set-up tool writes it: each ledger window shows every day of the detailed
// statement as the bill line was priced (its own rate and amount, a commission in per cent, one
// of an amount a copy, a salaried agent's margin copies), the security contribution on a row of
// its own, so that the detailed and the plain statement agree with each other and with the bill.
#include <QRegularExpression>
#include <QTableWidget>
#include <algorithm>
#include <tuple>

#include "FirstMonthFixture.h"
#include "app/ui/frmMain.h"
#include "billing/ui/frmGenerateBill.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"

using namespace circ;
using namespace circ::test;

namespace {

QString paise(double v) { return QString::number(v, 'f', 2); }

// A sale row of a statement: its date (empty on a plain summary row), rate, copies and amount.
struct SaleRow {
  QString date, rate;
  int copies = 0;
  QString amount;
  bool operator==(const SaleRow&) const = default;
};
std::ostream& operator<<(std::ostream& os, const SaleRow& r) {
  return os << r.date.toStdString() << " " << r.rate.toStdString() << " x" << r.copies << " = "
            << r.amount.toStdString();
}

// What a ledger window shows of one agent: its sale rows, the Total row's two sides and the
// Balance Due (a credit below 0), to the paisa.
struct Statement {
  std::vector<SaleRow> sales;
  QString debit, credit, due;
  int contributionRows = 0;
};

class DetailedLedgers : public FirstMonthSite {
 protected:
  void TearDown() override {
    delete frmMain::instance();
    FirstMonthSite::TearDown();
  }

  // The site's Sunday rate and its security contributions switched on, as the README sets them.
  void siteTerms() {
    db->exec("UPDATE settings SET set_val = '7.50' WHERE set_key = 'SUNDAYDAILY'");
    db->exec("UPDATE productmaster SET product_rate = 7.50 WHERE product_code = 'SUN'");
    db->exec("UPDATE productmaster SET product_security = 1 WHERE product_code = 'ZAV'");
  }

  // Generate Bill over the month from `from` with every step ticked, each question answered yes.
  QStringList generate(const QDate& from) {
    std::unique_ptr<frmGenerateBill> w(new frmGenerateBill);
    activate(w.get());
    w->DTFrom->setDate(from);
    for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChControl, w->ChAccTB}) b->setChecked(true);
    plat.answer(true);
    w->CmGenerate->click();
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
    EXPECT_FALSE(w->isBusy());
    return shown();
  }

  // A ledger window as the menu opens it, Detailed ticked or not, the agent typing `agent`
  // finds (when given) and Show. The month's billing period, or (Individual Ledger 2) its dates.
  std::unique_ptr<QWidget> showLedger(const QString& name, bool detailed, const QString& agent, const QDate& from,
                                      const QDate& to) {
    std::unique_ptr<QWidget> w(WindowRegistry::create(name));
    EXPECT_NE(w, nullptr);
    if (!w) return w;
    activate(w.get());
    if (name == "frmIndividualLedger2") {
      w->findChild<QDateEdit*>("DTFrom")->setDate(from);
      w->findChild<QDateEdit*>("DTTo")->setDate(to);
    } else {
      pick(w->findChild<QLineEdit*>("TxPeriod"), "");
    }
    if (!agent.isEmpty()) pick(w->findChild<QLineEdit*>("TxAgentCode"), agent);
    w->findChild<QCheckBox*>("ChDetailed")->setChecked(detailed);
    w->findChild<QPushButton*>("CmShow")->click();
    return w;
  }

  // Each agent's statement on a ledger sheet, by agent code. A sale row names its product and rate
  // ("Daily                     - 4.800") or, in Individual Ledger 2, its copies and rate too
  // ("Daily - 8 Copies @ Rs. 4.800/-").
  static QMap<QString, Statement> statements(QWidget* w) {
    static const QRegularExpression ledger2Sale("^(Daily|SUNDAY) - (\\d+) Copies @ Rs\\. ([0-9.]+)/-$");
    static const QRegularExpression sale("^(Daily|SUNDAY) +- +([0-9.-]+) *$");
    QMap<QString, Statement> out;
    const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
    QString agent;
    for (int r = 5; r <= s.rowCount(); ++r) {
      if (s.text(r, 1).trimmed() == "Agent") agent = s.text(r, 2).section(" - ", 0, 0).trimmed();
      if (agent.isEmpty()) continue;
      Statement& st = out[agent];
      const QString description = s.text(r, 2);
      if (const auto m = ledger2Sale.match(description); m.hasMatch())
        st.sales.push_back({s.text(r, 1), m.captured(3), m.captured(2).toInt(), paise(s.number(r, 4))});
      else if (const auto m2 = sale.match(description); m2.hasMatch())
        st.sales.push_back({s.text(r, 1), m2.captured(2), s.text(r, 3).toInt(), paise(s.number(r, 4))});
      if (description == "Security Contribution") ++st.contributionRows;
      if (s.text(r, 1) == "Total") {
        st.debit = paise(s.number(r, 4));
        st.credit = paise(s.number(r, 5));
      }
      if (description == "Balance Due") st.due = paise(s.number(r, 4) - s.number(r, 5));
    }
    return out;
  }

  // The agent's sale lines of the month as the bill run wrote them, by date; `byRate`: summed by
  // product and rate, undated, as a plain statement shows them.
  std::vector<SaleRow> billed(const QString& agent, bool byRate) {
    const QString sql =
        byRate ? "SELECT '', bill_ratepercopy, SUM(bill_copies), ROUND(SUM(bill_debit_amount), 2) FROM zav_billdetails"
                 " WHERE bill_agent_code = ? AND bill_ac_code = 'BILL' GROUP BY bill_pdt_code, bill_ratepercopy"
               : "SELECT bill_date, bill_ratepercopy, bill_copies, ROUND(bill_debit_amount, 2) FROM zav_billdetails"
                 " WHERE bill_agent_code = ? AND bill_ac_code = 'BILL'";
    std::vector<SaleRow> out;
    for (const QVariantList& r : db->rows(sql, {agent}))
      out.push_back({byRate ? QString() : QLocale::c().toString(r[0].toDate(), "dd-MMM-yy"),
                     QString::number(r[1].toDouble(), 'f', 3), r[2].toInt(), paise(r[3].toDouble())});
    return sorted(out);
  }
  static std::vector<SaleRow> sorted(std::vector<SaleRow> rows) {
    std::sort(rows.begin(), rows.end(), [](const SaleRow& a, const SaleRow& b) {
      return std::tie(a.date, a.rate, a.copies) < std::tie(b.date, b.rate, b.copies);
    });
    return rows;
  }
};

}  // namespace

// Three agents of the daily from the 1st of November at the daily's 6.00 and the Sunday rate of
// 7.50: A001 20 copies at 25 % with a contribution of 2 % of its bill, A002 12 copies at 1.35 a
// copy with a contribution of 0.20 a copy, A003 8 copies, salaried with a margin of 5 copies, at
// 20 % with a contribution of 2 % (of the copies above the margin). Worked by hand over the 25
// weekdays and 5 Sundays, a Sunday's commission in per cent of the Sunday rate: A001 25 × 90.00
// and 5 × 112.50, 56.25 contributed, 2868.75; A002 25 × 55.80 and 5 × 88.788 (12 at 7.50 less
// 0.101), 60.00 contributed, 1898.94; A003 25 × 44.40 (5 at 6.00, 3 at 4.80) and 5 × 48.00,
// 7.20 contributed, 1357.20. Individual Ledger, Circulation Ledger, its Aud variant and
// Individual Ledger 2, each plain and detailed: for each agent the same Total and Balance Due in
// both views, the bill's (its sale and contribution lines, and its outstanding); the detailed
// view one row per billed day at that day's billed rate, copies and amount; the contribution a row
// of its own, once.
TEST_F(DetailedLedgers, EveryLedgerShowsEachDayAsBilledDetailedOrPlain) {
  plat.setNow(QDateTime(day(11, 1), QTime(10, 0)));
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  siteTerms();
  ASSERT_NO_FATAL_FAILURE(workInUnit("BRN", "Branch Office"));
  enterMasters();
  const struct {
    const char *code, *name;
    int copies;
    std::function<void(frmAgentMaster&)> terms;
  } agents[] = {
      {"A001", "Asha Agency", 20,
       [](frmAgentMaster& w) {
         w.ChCommission->setChecked(true);
         retype(w.TxCommission, "25");
         w.ChSecPer->setChecked(true);
         retype(w.TxSecurityDeposit, "2");
       }},
      {"A002", "Bindu Stores", 12,
       [](frmAgentMaster& w) {
         w.ChCommission->setChecked(false);
         retype(w.TxCommission, "1.35");
         w.ChSecPer->setChecked(false);
         retype(w.TxSecurityDeposit, "0.2");
       }},
      {"A003", "Chandra News", 8,
       [](frmAgentMaster& w) {
         w.ChCommission->setChecked(true);
         retype(w.TxCommission, "20");
         w.ChSalary->setChecked(true);
         retype(w.TxMargin, "5");
         w.ChSecPer->setChecked(true);
         retype(w.TxSecurityDeposit, "2");
       }},
  };
  for (const auto& a : agents) enterAgent(false, a.code, a.name, "Daily", a.terms);
  for (const auto& a : agents) giveCopies(a.copies, day(11, 1), a.name);
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  EXPECT_EQ(generate(day(11, 1)),
            (QStringList{"Are you sure you want to Generate the bill.?", "Control Generated!",
                         "Bill Generation Completed.  "}));

  // The agents' terms as billed: three rates of a weekday (the percentage commissions and the
  // salaried margin priced apart), a contribution line each.
  EXPECT_EQ(column(*db, "SELECT CONCAT_WS(' ', bill_agent_code, bill_ratepercopy, ROUND(bill_debit_amount, 2))"
                        " FROM zav_billdetails WHERE bill_ac_code = 'BILL' AND bill_pdt_code = 'ZAV'"
                        " AND bill_date = ? ORDER BY 1",
                   {day(11, 2)}),
            (QStringList{"A001 4.500 90.00", "A002 4.650 55.80", "A003 4.800 44.40"}));
  EXPECT_EQ(column(*db, "SELECT bill_agent_code FROM zav_billdetails WHERE bill_ac_code = 'SC'"
                        " AND bill_debit_amount > 0 ORDER BY 1"),
            (QStringList{"A001", "A002", "A003"}));

  struct Bill {
    QString debit, due;
  };
  QMap<QString, Bill> bill;
  for (const QVariantList& r :
       db->rows("SELECT b.bill_agent_code, ROUND(SUM(b.bill_debit_amount), 2), ROUND(MAX(o.os_total_os), 2)"
                " FROM zav_billdetails b JOIN circ_outstanding o ON o.os_agent_code = b.bill_agent_code"
                " WHERE b.bill_ac_code IN ('BILL', 'SC') GROUP BY b.bill_agent_code"))
    bill.insert(r[0].toString(), {paise(r[1].toDouble()), paise(r[2].toDouble())});
  ASSERT_EQ(bill.keys(), (QStringList{"A001", "A002", "A003"}));
  // Nothing else is on the month's bill: what the sale and contribution lines debit is due.
  const QMap<QString, QString> byHand{{"A001", "2868.75"}, {"A002", "1898.94"}, {"A003", "1357.20"}};
  for (auto it = bill.cbegin(); it != bill.cend(); ++it) {
    EXPECT_EQ(it->debit, byHand.value(it.key())) << it.key().toStdString();
    EXPECT_EQ(it->due, byHand.value(it.key())) << it.key().toStdString();
  }

  const QDate from = day(11, 1), to = day(11, 30);
  for (const QString window : {"frmIndividualLedger", "frmLedgerII", "frmLedgerIIIAud", "frmIndividualLedger2"}) {
    const bool oneAgent = window.startsWith("frmIndividual");
    for (const auto& a : agents) {
      SCOPED_TRACE((window + " " + a.code).toStdString());
      const QString agent = a.code;
      Statement shownAs[2];
      for (const bool detailed : {false, true}) {
        const std::unique_ptr<QWidget> w =
            showLedger(window, detailed, oneAgent ? firstWord(a.name) : QString(), from, to);
        const QStringList messages = shown();
        if (window == "frmIndividualLedger2")
          EXPECT_TRUE(messages.size() == 1 && messages[0].startsWith("Time taken to Finish Job - "))
              << messages.join('|').toStdString();
        else
          EXPECT_EQ(messages, QStringList{}) << detailed;
        const QMap<QString, Statement> all = statements(w.get());
        if (oneAgent) EXPECT_EQ(all.keys(), QStringList{agent});
        else EXPECT_EQ(all.keys(), bill.keys());
        shownAs[detailed] = all.value(agent);
      }
      const Statement &plain = shownAs[0], &detailed = shownAs[1];
      const Bill& b = bill.value(agent);
      for (const Statement* st : {&plain, &detailed}) {
        const char* view = st == &plain ? "plain" : "detailed";
        EXPECT_EQ(st->debit.toStdString(), b.debit.toStdString()) << view;
        EXPECT_EQ(st->credit.toStdString(), "0.00") << view;
        EXPECT_EQ(st->due.toStdString(), b.due.toStdString()) << view;
      }
      EXPECT_EQ(plain.contributionRows, 1);
      EXPECT_EQ(detailed.contributionRows, 1);
      // Detailed: every billed day at its own rate, copies and amount; plain: the weekdays and
      // the Sundays on a row each.
      EXPECT_EQ(sorted(detailed.sales), billed(agent, false));
      std::vector<SaleRow> summed = plain.sales;
      for (SaleRow& r : summed) r.date.clear();  // Individual Ledger 2 dates its month's row
      EXPECT_EQ(sorted(summed), billed(agent, true));
    }
  }
}
