// A new site's first bills as its agents and its books receive them, through the windows alone on
// an installation as the set-up tool writes it: the month's Sundays on the daily group's bill and
// on every ledger, a deleted month billed again with its books, returns credited from the first
// bill, the evening paper's detailed ledger as billed, Generate Bill's product ticks, caption and
// last message, and a month whose run failed billed by running it again.
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTableWidget>

#include "FirstMonthFixture.h"
#include "common/core/PrnReport.h"
#include "support/PrnLines.h"
#include "accounts/ui/frmCircPDC.h"
#include "accounts/ui/frmCircReceipt.h"
#include "accounts/ui/frmTransferPDC.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmProductList.h"
#include "billing/core/BillPostings.h"
#include "billing/ui/frmGenerateBill.h"
#include "common/core/ClosedDates.h"
#include "common/ui/ReportForm.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "copies/ui/frmReturns.h"
#include "masters/ui/frmAmendReason.h"

using namespace circ;
using namespace circ::test;

namespace {

// The ledger sheets' hidden column of row marks.
constexpr int kMarkColumn = 7;

// A posting step of the daily paper refused for a period that holds none of its bill lines.
QString noDailyBill(const QString& what) {
  return "Bill not yet generated for this period of ZAV: its " + what + " is left as it was.   ";
}

// What an agent's bill or ledger shows: the sale rows summed (the daily group's bill: copies,
// gross, commission, net) and the balance due (a credit below 0).
struct Shown {
  double copies = 0, gross = 0, commission = 0, net = 0, due = 0;
  QStringList products;  // the sale rows' products, in order
};

QString paise(double v) { return QString::number(v, 'f', 2); }

class FirstBills : public FirstMonthSite {
 protected:
  void TearDown() override {
    // The product choice opens the main window.
    delete frmMain::instance();
    FirstMonthSite::TearDown();
  }

  // A working unit from the set-up tool, chosen in Tools > Change Unit, with the masters an agent
  // of `product` needs.
  void workingUnit(const QString& product = "Daily") {
    ASSERT_NO_FATAL_FAILURE(workInUnit("BRN", "Branch Office"));
    enterMasters(product);
  }
  // Tools > Change Product: the product named `name`.
  void workIn(const QString& name) {
    auto* w = new frmProductList;
    const auto found = w->LvProducts->findItems(name, Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    w->LvProducts->setCurrentItem(found.value(0));
    plat.answer(true);
    w->choose(false);
    shown();
  }
  // The site's Sunday rate of 7.50, as the README sets it.
  void sundayRate() {
    db->exec("UPDATE settings SET set_val = '7.50' WHERE set_key = 'SUNDAYDAILY'");
    db->exec("UPDATE productmaster SET product_rate = 7.50 WHERE product_code = 'SUN'");
  }
  static int sundaysOf(const QDate& from, const QDate& to) {
    int n = 0;
    for (QDate d = from; d <= to; d = d.addDays(1)) n += d.dayOfWeek() == Qt::Sunday;
    return n;
  }

  // Generate Bill over the month from `from`, `tick` choosing the steps (and products), every
  // question answered yes: the messages shown, and the captions the window took meanwhile.
  QStringList generate(const QDate& from, const std::function<void(frmGenerateBill&)>& tick,
                       QStringList* captions = nullptr) {
    std::unique_ptr<frmGenerateBill> w(new frmGenerateBill);
    activate(w.get());
    w->DTFrom->setDate(from);
    tick(*w);
    QSignalSpy titles(w.get(), &QWidget::windowTitleChanged);
    plat.answer(true);
    w->CmGenerate->click();
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
    EXPECT_FALSE(w->isBusy());
    if (captions) {
      for (const QList<QVariant>& t : titles) *captions << t.value(0).toString();
      *captions << w->windowTitle();
    }
    return shown();
  }
  // Every step the daily's Generate posts a bill with.
  static void allSteps(frmGenerateBill& w) {
    for (QCheckBox* b : {w.ChBill, w.ChOs, w.ChTrialBalance, w.ChControl, w.ChAccTB}) b->setChecked(true);
  }
  static QStringList billedAndPosted() {
    return {"Are you sure you want to Generate the bill.?", "Control Generated!", "Bill Generation Completed.  "};
  }
  // Delete Bill of the month from `from` (the window's caption after it in `caption`).
  void deleteBill(const QDate& from, QString* caption = nullptr) {
    std::unique_ptr<frmGenerateBill> w(new frmGenerateBill);
    activate(w.get());
    w->DTFrom->setDate(from);
    w->CmDelete->click();
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
    EXPECT_EQ(shown(), QStringList{}) << "Delete Bill";
    if (caption) *caption = w->windowTitle();
  }

  // A ledger window opened by its name as the menu opens it, its first billing period chosen,
  // the agent typed in `agent` when given, and Show.
  std::unique_ptr<QWidget> showLedger(const QString& name, const QString& agent = {}, bool detailed = false) {
    std::unique_ptr<QWidget> w(WindowRegistry::create(name));
    EXPECT_NE(w, nullptr);
    if (!w) return w;
    activate(w.get());
    pick(w->findChild<QLineEdit*>("TxPeriod"), "");
    if (!agent.isEmpty()) pick(w->findChild<QLineEdit*>("TxAgentCode"), agent);
    if (detailed) w->findChild<QCheckBox*>("ChDetailed")->setChecked(true);
    w->findChild<QPushButton*>("CmShow")->click();
    return w;
  }
  // Each agent's bill or ledger on a ledger sheet, by agent code.
  static QMap<QString, Shown> bills(QWidget* w) {
    QMap<QString, Shown> out;
    const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
    QString agent;
    for (int r = 5; r <= s.rowCount(); ++r) {
      if (s.text(r, 1) == "Agent ") agent = s.text(r, 2).section(" - ", 0, 0);
      if (agent.isEmpty()) continue;
      Shown& b = out[agent];
      const QString mark = s.rawText(r, kMarkColumn);
      if (mark == "ss" && !s.text(r, 1).trimmed().isEmpty() && s.text(r, 1) != "SECURITY") {
        b.products << s.text(r, 1).trimmed();
        b.copies += s.number(r, 2);
        b.gross += s.number(r, 4);
        b.commission += s.number(r, 5);
        b.net += s.number(r, 6);
      }
      if (s.text(r, 2) == "Balance Due") b.due = s.number(r, 4) - s.number(r, 5);
    }
    return out;
  }
  static QMap<QString, QString> dues(const QMap<QString, Shown>& bills) {
    QMap<QString, QString> out;
    for (auto it = bills.cbegin(); it != bills.cend(); ++it) out.insert(it.key(), paise(it->due));
    return out;
  }

  // Three agents of the daily in the working unit, their copies from the 1st of November and
  // their commissions: A001 20 copies at 25 %, A002 15 at 20 %, A003 10 at 30 %.
  void threeDailyAgents() {
    const struct {
      const char *code, *name, *commission;
      int copies;
    } agents[] = {{"A001", "Asha Agency", "25", 20}, {"A002", "Bindu Stores", "20", 15}, {"A003", "Chandra News", "30", 10}};
    for (const auto& a : agents)
      enterAgent(false, a.code, a.name, "Daily", [&](frmAgentMaster& w) { retype(w.TxCommission, a.commission); });
    for (const auto& a : agents) giveCopies(a.copies, day(11, 1), a.name);
  }
  // What the month's bill of those agents holds, worked by hand from the daily's 6.00 and the
  // Sunday rate of 7.50: each weekday's and each Sunday's net amount (the rate less the agent's
  // commission, times the copies) and gross one.
  struct Hand {
    int copies;
    double weekdayNet, sundayNet, weekdayGross, sundayGross;
  };
  static QMap<QString, Hand> byHand() {
    return {{"A001", {20, 90.00, 112.50, 120.00, 150.00}},
            {"A002", {15, 72.00, 90.00, 90.00, 112.50}},
            {"A003", {10, 42.00, 52.50, 60.00, 75.00}}};
  }
  static QDate novemberEnd() { return day(11, 30); }
  // The window the main window's menu item opens, its menus and item followed by their captions.
  QWidget* fromMenu(const QStringList& path) {
    frmMain* m = frmMain::ensure();
    activate(m);
    QList<QAction*> actions = m->menuBar()->actions();
    QAction* item = nullptr;
    for (const QString& caption : path) {
      item = nullptr;
      for (QAction* a : actions)
        if (a->isVisible() && a->text().replace("&&", "&") == caption) item = a;
      if (!item) {
        ADD_FAILURE() << "no menu item " << caption.toStdString() << " in " << path.join(" > ").toStdString();
        return nullptr;
      }
      if (item->menu()) actions = item->menu()->actions();
    }
    item->trigger();
    QMdiSubWindow* sub = m->mdi()->currentSubWindow();
    return sub ? sub->widget() : nullptr;
  }
  // The window a list's New - F2 opened inside the main window.
  QWidget* newFrom(QWidget* list, const char* window) {
    if (!list) return nullptr;
    QTest::keyClick(list, Qt::Key_F2);
    activate(frmMain::ensure());
    return frmMain::ensure()->openForm(window);
  }
  // F1 in a box of a window inside the main window, the row typing `search` finds taken; the main
  // window active again, as it is when the lookup closes on a screen.
  void lookUp(QLineEdit* box, const QString& search) {
    ASSERT_NE(box, nullptr);
    pick(box, search);
    activate(frmMain::ensure());
  }
  void closeAll() {
    frmMain::ensure()->mdi()->closeAllSubWindows();
    QCoreApplication::processEvents();
  }

  // A new installation at the site's Sunday rate, its working unit and the three agents.
  void threeAgentsFromNovember() {
    plat.setNow(QDateTime(day(11, 1), QTime(10, 0)));
    ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
    sundayRate();
    ASSERT_NO_FATAL_FAILURE(workingUnit());
    threeDailyAgents();
  }
};

}  // namespace

// The bill the clerk prints for each agent, and the three ledgers, hold the month's Sundays: the
// daily group's bill shows the agent's copies, gross, commission and net of every day, the
// Sundays as "SUNDAY", and each window's Balance Due is the month's net.
TEST_F(FirstBills, TheMonthsBillAndLedgersShowItsSundays) {
  ASSERT_NO_FATAL_FAILURE(threeAgentsFromNovember());
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  EXPECT_EQ(generate(day(11, 1), allSteps), billedAndPosted());

  const int sundays = sundaysOf(day(11, 1), novemberEnd()), weekdays = novemberEnd().day() - sundays;
  QMap<QString, QString> expectedDues;
  {
    const std::unique_ptr<QWidget> w = showLedger("frmLedgerIINew");
    EXPECT_EQ(shown(), QStringList{}) << "daily group bill";
    const QMap<QString, Shown> shownBills = bills(w.get());
    const QMap<QString, Hand> hand = byHand();
    EXPECT_EQ(shownBills.keys(), hand.keys());
    for (auto it = hand.cbegin(); it != hand.cend(); ++it) {
      SCOPED_TRACE(it.key().toStdString());
      const Shown& b = shownBills.value(it.key());
      const double gross = weekdays * it->weekdayGross + sundays * it->sundayGross;
      const double net = weekdays * it->weekdayNet + sundays * it->sundayNet;
      EXPECT_EQ(b.products, (QStringList{"Daily", "SUNDAY"}));
      EXPECT_EQ(b.copies, it->copies * (weekdays + sundays));
      EXPECT_EQ(paise(b.gross), paise(gross));
      EXPECT_EQ(paise(b.commission), paise(gross - net));
      EXPECT_EQ(paise(b.net), paise(net));
      EXPECT_EQ(paise(b.due), paise(net));
      expectedDues.insert(it.key(), paise(net));
    }
  }
  // The month's lines and the outstanding say the same.
  EXPECT_EQ(column(*db, "SELECT CONCAT(os_agent_code, ' ', ROUND(os_total_os, 2)) FROM circ_outstanding ORDER BY 1"),
            (QStringList{"A001 " + expectedDues["A001"], "A002 " + expectedDues["A002"],
                         "A003 " + expectedDues["A003"]}));
  for (const char* ledger : {"frmLedgerII", "frmLedgerIIIAud"}) {
    const std::unique_ptr<QWidget> w = showLedger(ledger);
    shown();
    EXPECT_EQ(dues(bills(w.get())), expectedDues) << ledger;
  }
  for (const QString& name : {QString("Asha"), QString("Bindu"), QString("Chandra")}) {
    const std::unique_ptr<QWidget> w = showLedger("frmIndividualLedger", name);
    EXPECT_EQ(shown(), QStringList{}) << name.toStdString();
    const QMap<QString, QString> one = dues(bills(w.get()));
    ASSERT_EQ(one.size(), 1) << name.toStdString();
    EXPECT_EQ(one.first(), expectedDues.value(one.firstKey())) << name.toStdString();
  }
}

// The agents' terms of the new site's first month: A001 20 copies at 25 %, A002 15 at 27 % and A003
// 28 at 30 %, five copies fewer from Monday the 23rd to Wednesday the 25th. Worked by hand at the
// daily's 6.00 and the Sunday rate of 7.50 (25 weekdays, 5 Sundays), each a line's rate less its
// commission to three decimals: A001 600 copies, 3750.00, 937.50, 2812.50; A002 450 copies,
// 2812.50, 759.375, 2053.125 (1642.50 of weekdays at 4.380 and 410.625 of Sundays at 5.475);
// A003 825 copies, 5160.00, 1548.00, 3612.00 (2877.00 of weekdays at 4.200, 735.00 of Sundays at
// 5.250). The daily group's bill shows and prints each to the paisa, half a paisa up, the Sundays
// on a line of their own, and its Balance Due is the outstanding the receipt window shows.
TEST_F(FirstBills, TheFirstMonthsDailyGroupBillAsWorkedByHand) {
  plat.setNow(QDateTime(day(11, 1), QTime(10, 0)));
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  sundayRate();
  ASSERT_NO_FATAL_FAILURE(workingUnit());
  const struct {
    const char *code, *name, *commission;
    int copies;
  } agents[] = {{"A001", "Asha Agency", "25", 20}, {"A002", "Bindu Stores", "27", 15}, {"A003", "Chandra News", "30", 28}};
  for (const auto& a : agents)
    enterAgent(false, a.code, a.name, "Daily", [&](frmAgentMaster& w) { retype(w.TxCommission, a.commission); });
  for (const auto& a : agents) giveCopies(a.copies, day(11, 1), a.name);
  giveCopies(-5, day(11, 23), "Chandra");
  giveCopies(5, day(11, 26), "Chandra");
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  EXPECT_EQ(generate(day(11, 1), allSteps), billedAndPosted());

  const std::unique_ptr<QWidget> w = showLedger("frmLedgerIINew");
  EXPECT_EQ(shown(), QStringList{});
  const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
  // Per agent: copies, gross, commission and net of its sale rows as shown, and its Balance Due.
  QMap<QString, QStringList> seen;
  QString agent;
  std::map<QString, std::array<double, 4>> sums;
  for (int r = 5; r <= s.rowCount(); ++r) {
    if (s.text(r, 1) == "Agent ") agent = s.text(r, 2);
    if (agent.isEmpty()) continue;
    if (s.rawText(r, kMarkColumn) == "ss" && !s.text(r, 1).trimmed().isEmpty() && s.text(r, 1) != "SECURITY") {
      seen[agent] << s.text(r, 1).trimmed() + " " + s.text(r, 3);
      std::array<double, 4>& t = sums[agent];
      for (int c : {2, 4, 5, 6}) t[size_t(c == 2 ? 0 : c - 3)] += s.number(r, c);
    }
    if (s.text(r, 2) == "Balance Due") seen[agent] << "due " + s.text(r, 4) + "/" + s.text(r, 5);
  }
  for (const auto& [a, t] : sums)
    seen[a] << QString::number(t[0]) + " " + paise(t[1]) + " " + QString::number(t[2], 'f', 3) + " " +
                   QString::number(t[3], 'f', 3);
  EXPECT_EQ(seen.value("A001"), (QStringList{"Daily 6.00", "SUNDAY 7.50", "due 2812.50/", "600 3750.00 937.500 2812.500"}));
  EXPECT_EQ(seen.value("A002"), (QStringList{"Daily 6.00", "SUNDAY 7.50", "due 2053.13/", "450 2812.50 759.375 2053.125"}));
  EXPECT_EQ(seen.value("A003"),
            (QStringList{"Daily 6.00", "SUNDAY 7.50", "due 3612.00/", "825 5160.00 1548.000 3612.000"}));
  EXPECT_EQ(column(*db, "SELECT CONCAT(os_agent_code, ' ', os_total_os) FROM circ_outstanding ORDER BY 1"),
            (QStringList{"A001 2812.500", "A002 2053.125", "A003 3612.000"}));

  // The bills as the agents receive them: Print - F7, one page per agent, each sale line as the
  // sheet shows it (the Sundays on their own line), the bill amount and the Balance Due.
  const QString spooled = tmp.filePath("spooled");
  ASSERT_TRUE(QDir().mkpath(spooled));
  ASSERT_TRUE(Config::setValue("print/spooler", "cp -t \"" + spooled + "\""));
  const QDir folder(Config::dataFolder());
  const QStringList before = folder.entryList({"bll*.prn"});
  QPushButton* print = w->findChild<QPushButton*>("CmPrint");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text(), "Print - F7");
  print->click();
  waitForSpoolers();
  EXPECT_EQ(shown(), QStringList{}) << "print";
  QStringList printed = folder.entryList({"bll*.prn"});
  for (const QString& f : before) printed.removeAll(f);
  ASSERT_EQ(printed.size(), 1);
  EXPECT_EQ(QDir(spooled).entryList({"bll*.prn"}), printed);
  const QList<QByteArray> page = prnLines(folder.filePath(printed.front()));
  ASSERT_EQ(page.size(), 3 * 72);
  // Per agent: each sale line's product, copies, rate, gross, commission and net; their sums; the
  // bill amount and the Balance Due the page prints.
  const QRegularExpression head("^ {15}(A\\d{3}) "), sale("^ {5}(\\S.{17}) (.{10}) {6}(.{9}) (.{9}) (.{9}) (.{10})$");
  QMap<QString, QStringList> onPaper;
  std::map<QString, std::array<double, 4>> paperSums;
  QString onPage;
  for (qsizetype i = 0; i < page.size(); ++i) {
    const QString l = QString::fromLatin1(page[i]);
    if (const auto m = head.match(l); m.hasMatch()) onPage = m.captured(1);
    if (onPage.isEmpty()) continue;
    if (const auto m = sale.match(l); m.hasMatch() && m.captured(1).trimmed() != "SECURITY") {
      QStringList cells;
      for (int c = 1; c <= 6; ++c) cells << m.captured(c).trimmed();
      onPaper[onPage] << cells.join(' ');
      std::array<double, 4>& t = paperSums[onPage];
      for (int c = 0; c < 4; ++c) t[size_t(c)] += cells[c == 0 ? 1 : c + 2].toDouble();
    } else if (l.startsWith('.') && l.size() == 80) {
      onPaper[onPage] << "amount " + l.mid(1).trimmed();
    } else if (l.startsWith(QString(11, ' ') + ".")) {
      onPaper[onPage] << "due " + l.mid(12).simplified();
    }
  }
  for (const auto& [a, t] : paperSums)
    onPaper[a] << QString::number(t[0]) + " " + paise(t[1]) + " " + paise(t[2]) + " " + paise(t[3]);
  EXPECT_EQ(onPaper.value("A001"), (QStringList{"Daily 500 6.00 3000.00 750.00 2250.00", "SUNDAY 100 7.50 750.00 187.50 562.50",
                                                "amount 2812.5", "due 2812.50", "600 3750.00 937.50 2812.50"}));
  EXPECT_EQ(onPaper.value("A002"), (QStringList{"Daily 375 6.00 2250.00 607.50 1642.50", "SUNDAY 75 7.50 562.50 151.88 410.63",
                                                "amount 2053.125", "due 2053.13", "450 2812.50 759.38 2053.13"}));
  EXPECT_EQ(onPaper.value("A003"), (QStringList{"Daily 685 6.00 4110.00 1233.00 2877.00", "SUNDAY 140 7.50 1050.00 315.00 735.00",
                                                "amount 3612", "due 3612.00", "825 5160.00 1548.00 3612.00"}));

  // The receipt window's outstanding of each agent, chosen with F1 and Enter, is its Balance Due.
  for (const auto& [name, due] : {std::pair{"Asha", "2812.50"}, {"Bindu", "2053.13"}, {"Chandra", "3612.00"}}) {
    SCOPED_TRACE(name);
    frmCircReceipt r;
    activate(&r);
    r.CmNew_Click();
    pick(r.TxAgentCode, name);
    QTest::keyClick(r.TxAgentCode, Qt::Key_Return);
    EXPECT_EQ(shown(), QStringList{});
    EXPECT_EQ(r.GrCal->text(0, 1), "Daily");
    EXPECT_EQ(r.GrCal->text(0, 3), due);
    EXPECT_EQ(r.TxLedgerBal->text(), due);
  }
  // The ledgers' Balance Due, as shown.
  const auto dueShown = [](QWidget* ledger) {
    const ReportSheet& l = ledger->findChild<ReportSheetView*>("FBook")->sheet();
    QStringList out;
    for (int r = 5; r <= l.rowCount(); ++r)
      if (l.text(r, 2) == "Balance Due") out << l.text(r, 4) + "/" + l.text(r, 5);
    return out;
  };
  for (const char* ledger : {"frmLedgerII", "frmLedgerIIIAud"}) {
    const std::unique_ptr<QWidget> l = showLedger(ledger);
    shown();
    EXPECT_EQ(dueShown(l.get()), (QStringList{"2812.50/", "2053.13/", "3612.00/"})) << ledger;
  }
  QStringList individual;
  for (const QString& name : {QString("Asha"), QString("Bindu"), QString("Chandra")}) {
    const std::unique_ptr<QWidget> l = showLedger("frmIndividualLedger", name);
    EXPECT_EQ(shown(), QStringList{}) << name.toStdString();
    individual << dueShown(l.get());
  }
  EXPECT_EQ(individual, (QStringList{"2812.50/", "2053.13/", "3612.00/"}));
}

// Delete Bill takes the month back so that it can be billed again: Generate with only the
// postings ticked then keeps the books as they are (each step refused, nothing of the period
// rewritten from a month without its bill), and Generate with every step bills it again, its
// lines, outstanding and both trial balances as the first run's. Generate over a billed month
// says that nothing was generated.
TEST_F(FirstBills, ADeletedMonthIsBilledAgainWithItsBooks) {
  ASSERT_NO_FATAL_FAILURE(threeAgentsFromNovember());
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  // The daily's accounts posting names its deletion, then its posting, of the product; the
  // window's own caption comes back when the run ends.
  QStringList captions;
  ASSERT_EQ(generate(day(11, 1), allSteps, &captions), billedAndPosted());
  const qsizetype deleting = captions.indexOf("Deleting  TB of ZAV");
  EXPECT_GE(deleting, 0) << captions.join(" | ").toStdString();
  EXPECT_GT(captions.indexOf("Generating TB of ZAV"), deleting) << captions.join(" | ").toStdString();
  EXPECT_EQ(captions.last(), "Generate Bill");

  const QVariantList period{day(11, 1), novemberEnd()};
  const auto lines = [&] {
    return column(*db, "SELECT CONCAT_WS(' ', bill_agent_code, bill_date, bill_ac_code, bill_copies, bill_ratepercopy,"
                       " bill_debit_amount, bill_credit_amount, bill_pdt_code) FROM zav_billdetails"
                       " WHERE unit_code = 'BRN' AND bill_date BETWEEN ? AND ? ORDER BY bill_agent_code, bill_date,"
                       " bill_ac_code",
                  period);
  };
  const auto books = [&] {
    return column(*db, "SELECT CONCAT_WS(' ', os_agent_code, os_op_bal, os_curr_bill, os_receipt, os_total_os,"
                       " os_closing_bal, os_sale_copy) FROM circ_outstanding WHERE unit_code = 'BRN' AND"
                       " os_from_date = ? AND os_to_date = ? ORDER BY 1",
                  period) +
           column(*db, "SELECT CONCAT_WS(' ', tb_agent_code, tb_debit_amount, tb_credit_amount) FROM"
                       " circ_trialbalance WHERE unit_code = 'BRN' AND tb_from_date = ? AND tb_to_date = ? ORDER BY 1",
                  period) +
           column(*db, "SELECT CONCAT_WS(' ', tb_date, tb_ac_code, tb_debit_amt, tb_credit_amt, tb_from_ledger) FROM " +
                           qualified(ctx().AccDb, "acc_trialbalance") +
                           " WHERE unit_code = 'BRN' AND tb_date BETWEEN ? AND ? ORDER BY 1",
                  period);
  };
  const QStringList firstLines = lines(), firstBooks = books();
  ASSERT_EQ(firstLines.size(), 3 * 30);
  ASSERT_GT(firstBooks.size(), 6);

  // The month billed already: refused, and the end says that nothing was generated.
  EXPECT_EQ(generate(day(11, 1), [](frmGenerateBill& w) { w.ChBill->setChecked(true); }),
            (QStringList{"Are you sure you want to Generate the bill.?", "Bill For This Period Already Generated.  ",
                         "Bill Generation Ended.   \r\nDone: nothing.   \r\nNot done: Generate Bill.   "}));
  // The daily group's bills are shown, not generated: no message.
  showLedger("frmLedgerIINew");
  EXPECT_EQ(shown(), QStringList{});

  QString afterDeletion;
  deleteBill(day(11, 1), &afterDeletion);
  EXPECT_EQ(afterDeletion, "Generate Bill");
  EXPECT_EQ(lines(), QStringList{});
  EXPECT_EQ(generate(day(11, 1),
                     [](frmGenerateBill& w) {
                       for (QCheckBox* b : {w.ChOs, w.ChTrialBalance, w.ChControl, w.ChAccTB}) b->setChecked(true);
                     }),
            (QStringList{noDailyBill("outstanding"), noDailyBill("trial balance"),
                         noDailyBill("control account"),
                         noDailyBill("accounting trial balance"),
                         "Bill Generation Ended.   \r\nDone: nothing.   \r\nNot done: Generate Outstanding, Trial Balance,"
                         " Control Account, Generate Accounting Trial Balance.   "}));
  EXPECT_EQ(books(), firstBooks);

  EXPECT_EQ(generate(day(11, 1), allSteps), billedAndPosted());
  EXPECT_EQ(lines(), firstLines);
  EXPECT_EQ(books(), firstBooks);
  // Billed once: one closing of the month, under bill numbers that follow the first run's.
  EXPECT_EQ(column(*db, "SELECT COUNT(*) FROM circ_finalize WHERE unit_code = 'BRN' AND product_code = 'ZAV'"
                        " AND entry_type = 'BILL'"),
            QStringList{"1"});
  EXPECT_EQ(column(*db, "SELECT COUNT(DISTINCT bill_no) FROM zav_billdetails WHERE unit_code = 'BRN'"), QStringList{"3"});
}

// Returns credit from a new site's first bill: set-up writes each product's return amounts (the
// rate less the agent master's default commission), the set-up tool sets a site's own, and a bill
// that would credit returns at an amount not set is refused naming the product.
TEST_F(FirstBills, ReturnsAreCreditedAtTheAmountsSetUpWrites) {
  plat.setNow(QDateTime(day(11, 1), QTime(10, 0)));
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  EXPECT_EQ(column(*db, "SELECT CONCAT_WS(' ', product_code, product_rate, product_ret_amt, product_sal_ret_amt)"
                        " FROM productmaster WHERE product_code <> 'SUN' ORDER BY 1"),
            (QStringList{"BRV 4.000 1.30 1.30", "WKLY 15.000 11.25 11.25", "ZAV 6.000 4.38 4.38"}));
  ASSERT_NO_FATAL_FAILURE(workingUnit());
  enterAgent(false, "A001", "Asha Agency", "Daily", [](frmAgentMaster& w) { retype(w.TxCommission, "25"); });
  giveCopies(20, day(11, 1), "Asha");
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  const auto billOnly = [](frmGenerateBill& w) { w.ChBill->setChecked(true); };
  ASSERT_EQ(generate(day(11, 1), billOnly),
            (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  // Five copies of November's last day returned in December, and December billed.
  {
    frmReturns w;
    activate(&w);
    w.CmNew_Click();
    pick(w.TxAgentCode, "Asha");
    w.DTEntry->setDate(novemberEnd());
    w.TxCopies->setFocus();
    QTest::keyClicks(w.TxCopies, "5");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << "return";
  }
  const auto credited = [&] {
    return column(*db, "SELECT CONCAT(bill_copies, ' ', bill_credit_amount) FROM zav_billdetails WHERE"
                       " bill_ac_code = 'RTN'");
  };
  const auto billAgain = [&] {
    deleteBill(day(12, 1));
    return generate(day(12, 1), billOnly);
  };
  plat.setNow(QDateTime(day(1, 2), QTime(10, 0)));
  EXPECT_EQ(generate(day(12, 1), billOnly),
            (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  EXPECT_EQ(credited(), QStringList{"5 21.900"});

  // The site's own amounts.
  QString out;
  EXPECT_EQ(runSetUpTool({"--return-amounts", "ZAV", "4.505"}, &out), 2);
  EXPECT_TRUE(out.contains("up to two decimals")) << out.toStdString();
  EXPECT_EQ(runSetUpTool({"--return-amounts", "NOPE", "4.50"}, &out), 2);
  EXPECT_TRUE(out.contains("No product has the code NOPE")) << out.toStdString();
  ASSERT_EQ(runSetUpTool({"--return-amounts", "ZAV", "4.50"}, &out), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("credited at 4.50 and 4.50")) << out.toStdString();
  EXPECT_EQ(billAgain(), (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  EXPECT_EQ(credited(), QStringList{"5 22.500"});

  // Amounts not set: the month is not billed, and the product is named.
  ASSERT_EQ(runSetUpTool({"--return-amounts", "ZAV", "0"}, &out), 0) << out.toStdString();
  EXPECT_EQ(billAgain(),
            (QStringList{"Are you sure you want to Generate the bill.?",
                         "The Return Amount of Daily is not set: its returned copies cannot be credited.   \r\n"
                         "Nothing was billed.   ",
                         "Bill Generation Ended.   \r\nDone: nothing.   \r\nNot done: Generate Bill.   "}));
  EXPECT_EQ(column(*db, "SELECT COUNT(*) FROM zav_billdetails WHERE bill_date >= ?", {day(12, 1)}), QStringList{"0"});
}

// A month whose run failed while writing its bills (the server refusing every line, as a full
// disk does) keeps its entries closed and holds no bill: the postings ticked after it keep the
// books, an amendment dated in the month is refused, and once the fault is gone the month is
// billed by running it again, nothing doubled and nothing slipped in.
TEST_F(FirstBills, AMonthWhoseRunFailedIsBilledByRunningItAgain) {
  ASSERT_NO_FATAL_FAILURE(threeAgentsFromNovember());
  enterNew<frmAmendReason>("amendment reason", [](frmAmendReason& w) { retype(w.TxName, "New Agency"); });
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  const QString series = "SELECT no_value FROM numbersetup WHERE no_id IN ('BL_BRN', 'BL_ZAV_BRN') ORDER BY no_id";
  const QStringList unused = column(*db, series);
  db->exec("CREATE TRIGGER full_lines BEFORE INSERT ON zav_billdetails FOR EACH ROW"
           " SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = 1114, MESSAGE_TEXT = 'The table ''zav_billdetails'' is full'");
  const QStringList failed = generate(day(11, 1), allSteps);
  ASSERT_EQ(failed.size(), 7) << failed.join(" | ").toStdString();
  EXPECT_EQ(failed.first(), "Are you sure you want to Generate the bill.?");
  // The server's refusal in the program's words, and below them what the run left closed.
  EXPECT_EQ(failed[1].toStdString(),
            (kServerTableFull + kServerSaid + "The table 'zav_billdetails' is full\r\n\r\n"
             "No bill of the period was stored. Before it wrote the bills the run closed the receipts, amendments and "
             "journals dated up to 30-Nov-" + QString::number(novemberEnd().year()) + ", and that closing stays: no "
             "such entry dated in the period can be added now. Once the fault is mended, Generate the bill of this "
             "period again: it bills the month, each entry once.")
                .toStdString());
  EXPECT_EQ(failed.mid(2), (QStringList{noDailyBill("outstanding"), noDailyBill("trial balance"),
                                       noDailyBill("control account"),
                                       noDailyBill("accounting trial balance"),
                                       "Bill Generation Ended.   \r\nDone: nothing.   \r\nNot done: Generate Bill, Generate"
                                       " Outstanding, Trial Balance, Control Account, Generate Accounting Trial Balance.   "}));
  const QString closings = "SELECT CONCAT(entry_type, ' ', entry_date) FROM circ_finalize WHERE unit_code = 'BRN'"
                           " AND product_code = 'ZAV' ORDER BY 1";
  const QString end = novemberEnd().toString(Qt::ISODate);
  EXPECT_EQ(column(*db, closings), (QStringList{"AMEND " + end, "JOUR " + end, "RCPT " + end}));
  EXPECT_EQ(column(*db, "SELECT (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM circ_outstanding) +"
                        " (SELECT COUNT(*) FROM circ_trialbalance) + (SELECT COUNT(*) FROM circ_journalentry)"),
            QStringList{"0"});
  EXPECT_EQ(column(*db, series), unused);
  // Nothing slips into the month meanwhile.
  EXPECT_EQ(giveBilledFree(day(11, 15), "Asha"), QStringList{kDateFinalizedMessage});

  // The fault gone, the month billed again: the hand figures, each line once, closed once.
  db->exec("DROP TRIGGER full_lines");
  EXPECT_EQ(generate(day(11, 1), allSteps), billedAndPosted());
  const int sundays = sundaysOf(day(11, 1), novemberEnd()), weekdays = novemberEnd().day() - sundays;
  QStringList expected;
  for (auto [agent, h] : byHand().asKeyValueRange())
    expected << agent + " " + QString::number(weekdays + sundays) + " " + QString::number(h.copies * (weekdays + sundays)) +
                    " " + paise(weekdays * h.weekdayNet + sundays * h.sundayNet);
  EXPECT_EQ(column(*db, "SELECT CONCAT_WS(' ', bill_agent_code, COUNT(*), SUM(bill_copies), ROUND(SUM(bill_debit_amount), 2))"
                        " FROM zav_billdetails WHERE bill_ac_code = 'BILL' GROUP BY bill_agent_code ORDER BY 1"),
            expected);
  EXPECT_EQ(column(*db, "SELECT COUNT(*) FROM zav_billdetails WHERE bill_ac_code = 'BILL' AND bill_pdt_code = 'SUN'"),
            QStringList{QString::number(3 * sundays)});
  EXPECT_EQ(column(*db, closings), (QStringList{"AMEND " + end, "BILL " + end, "JOUR " + end, "RCPT " + end}));
  QStringList dues;
  for (const QString& d : expected) dues << d.section(' ', 0, 0) + " " + d.section(' ', 3, 3);
  EXPECT_EQ(column(*db, "SELECT CONCAT(os_agent_code, ' ', ROUND(os_total_os, 2)) FROM circ_outstanding ORDER BY 1"), dues);
  EXPECT_EQ(column(*db, "SELECT CONCAT(tb_agent_code, ' ', ROUND(tb_debit_amount - tb_credit_amount, 2)) FROM"
                        " circ_trialbalance ORDER BY 1"),
            dues);
}

// After a month's run failed (its entries closed, no bill), a second workstation saves a receipt and
// an amendment: dated in the month each is refused, dated after it each is stored. The month billed
// again holds neither; the next month bills both.
TEST_F(FirstBills, WhatASecondWorkstationSavesAfterAFailedRunGoesToTheNextMonth) {
  ASSERT_NO_FATAL_FAILURE(threeAgentsFromNovember());
  enterNew<frmAmendReason>("amendment reason", [](frmAmendReason& w) { retype(w.TxName, "New Agency"); });
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  db->exec("CREATE TRIGGER full_lines BEFORE INSERT ON zav_billdetails FOR EACH ROW"
           " SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = 1114, MESSAGE_TEXT = 'The table ''zav_billdetails'' is full'");
  const QStringList failed = generate(day(11, 1), allSteps);
  ASSERT_EQ(failed.size(), 7) << failed.join(" | ").toStdString();
  EXPECT_EQ(failed[1], kServerTableFull + kServerSaid + "The table 'zav_billdetails' is full\r\n\r\n" +
                           kClosedSourcesStay.arg("30-Nov-" + QString::number(novemberEnd().year())));
  db->exec("DROP TRIGGER full_lines");

  {
    Db second("second_workstation");
    second.openLike(*db);
    Db::setShared(&second);
    const auto receipt = [&](const QDate& date) {
      frmCircReceipt w;
      activate(&w);
      w.CmNew_Click();
      w.DtReceipt->setDate(date);
      pick(w.TxAgentCode, "Asha");
      QTest::keyClick(w.TxAgentCode, Qt::Key_Return);
      typeAmount(w, "100");
      QTest::keyClick(&w, Qt::Key_F5);
      return shown();
    };
    EXPECT_EQ(receipt(novemberEnd()), QStringList{kDateFinalizedMessage});
    EXPECT_EQ(receipt(day(12, 2)), QStringList{});
    EXPECT_EQ(giveBilledFree(day(11, 20), "Asha"), QStringList{kDateFinalizedMessage});
    EXPECT_EQ(giveBilledFree(day(12, 2), "Asha"), QStringList{});
    Db::setShared(db.get());
  }
  EXPECT_EQ(column(*db, "SELECT CONCAT(rec_date, ' ', rec_total) FROM circ_receipt"),
            QStringList{day(12, 2).toString(Qt::ISODate) + " 100.00"});

  EXPECT_EQ(generate(day(11, 1), allSteps), billedAndPosted());
  const int sundays = sundaysOf(day(11, 1), novemberEnd()), weekdays = novemberEnd().day() - sundays;
  QStringList dues;
  for (auto [agent, h] : byHand().asKeyValueRange())
    dues << agent + " " + paise(weekdays * h.weekdayNet + sundays * h.sundayNet);
  EXPECT_EQ(column(*db, "SELECT CONCAT(bill_agent_code, ' ', ROUND(SUM(bill_debit_amount) - SUM(bill_credit_amount), 2))"
                        " FROM zav_billdetails GROUP BY bill_agent_code ORDER BY 1"),
            dues);
  EXPECT_EQ(column(*db, "SELECT CONCAT(os_agent_code, ' ', ROUND(os_total_os, 2)) FROM circ_outstanding ORDER BY 1"), dues);

  // December: the receipt credited, the two billed free copies billed from the 2nd.
  plat.setNow(QDateTime(day(1, 2), QTime(10, 0)));
  EXPECT_EQ(generate(day(12, 1), allSteps), billedAndPosted());
  EXPECT_EQ(column(*db, "SELECT CONCAT(bill_agent_code, ' ', bill_ac_code, ' ', bill_date, ' ', bill_credit_amount)"
                        " FROM zav_billdetails WHERE bill_ac_code = 'RCPT'"),
            QStringList{"A001 RCPT " + day(12, 2).toString(Qt::ISODate) + " 100.000"});
  EXPECT_EQ(column(*db, "SELECT SUM(bill_copies) FROM zav_billdetails WHERE bill_agent_code = 'A001'"
                        " AND bill_ac_code = 'BILL' AND bill_date BETWEEN ? AND ?",
                   {day(12, 1), day(12, 31)}),
            QStringList{QString::number(20 * 31 + 2 * 30)});
}

// The evening paper's month. Generate Bill opens with the working product alone ticked: the
// evening run bills every ticked product under the evening paper's rules, so the daily agent
// ticked beside the evening ones gets no Sunday line at all (its copies of a Sunday unbilled).
// A click on a product's tick flips it. The evening accounts posting leaves the caption as it
// is, and the caption is the window's own after the run. The agents' detailed ledger shows each
// day as billed and agrees with the plain one to the paisa: a commission in per cent, one of an
// amount a copy, and a salaried agent's margin copies at the rate less his contribution.
TEST_F(FirstBills, TheEveningPapersMonthIsBilledAndItsLedgerDetailedAsBilled) {
  plat.setNow(QDateTime(day(11, 1), QTime(10, 0)));
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  sundayRate();
  ASSERT_NO_FATAL_FAILURE(workingUnit());
  enterAgent(false, "A001", "Asha Agency", "Daily", [](frmAgentMaster& w) { retype(w.TxCommission, "25"); });
  giveCopies(20, day(11, 1), "Asha");

  ASSERT_NO_FATAL_FAILURE(workIn("Brivo"));
  ASSERT_EQ(ctx().ProductCode, "BRV");
  // The evening paper's own masters (the lookups of its agents' lines offer only those).
  const SiteMasters evening{"Harbour", "Evening Run", "E02", "Evening Edition", "Jetty", "Meera", "FP02", "Bala"};
  enterMasters("Brivo", evening);
  enterAgent(false, "E001", "Devi Stores", "Brivo", [](frmAgentMaster& w) {
    w.ChCommission->setChecked(true);
    retype(w.TxCommission, "25");
  }, evening);
  enterAgent(false, "E002", "Eapen Agency", "Brivo", [](frmAgentMaster& w) {
    w.ChCommission->setChecked(false);
    retype(w.TxCommission, "1.2");
  }, evening);
  enterAgent(false, "E003", "Fathima News", "Brivo", [](frmAgentMaster& w) {
    w.ChCommission->setChecked(true);
    retype(w.TxCommission, "20");
    w.ChSalary->setChecked(true);
    retype(w.TxMargin, "5");
    w.ChSecPer->setChecked(false);
    retype(w.TxSecurityDeposit, "0.5");
  }, evening);
  giveCopies(8, day(11, 1), "Devi");
  giveCopies(12, day(11, 1), "Eapen");
  giveCopies(8, day(11, 1), "Fathima");
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));

  // Both products ticked (the daily by a click on its tick): the daily agent under the evening
  // rules.
  const QDate from = day(11, 1);
  const int sundays = sundaysOf(from, novemberEnd()), days = novemberEnd().day() - sundays;
  QStringList captions;
  EXPECT_EQ(generate(from,
                     [](frmGenerateBill& w) {
                       EXPECT_EQ(w.Products->tickedProducts(), QStringList{"BRV"});
                       for (int k = 1; k <= 2; ++k)
                         if (w.GrProduct->item(k - 1, 0) && w.GrProduct->item(k - 1, 0)->text() == "ZAV")
                           QTest::mouseClick(w.Products->ImgStatus[k], Qt::LeftButton);
                       EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"BRV", "ZAV"}));
                       w.ChBill->setChecked(true);
                     }),
            (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  EXPECT_EQ(column(*db, "SELECT CONCAT_WS(' ', COUNT(*), SUM(bill_pdt_code = 'SUN'), SUM(bill_debit_amount))"
                        " FROM zav_billdetails WHERE bill_agent_code = 'A001' AND bill_ac_code = 'BILL'"),
            QStringList{QString::number(days) + " 0 " + QString::number(days * 90) + ".000"});
  {
    std::unique_ptr<frmGenerateBill> w(new frmGenerateBill);
    activate(w.get());
    w->DTFrom->setDate(from);
    for (int k = 1; k <= 2; ++k)
      if (w->GrProduct->item(k - 1, 0) && w->GrProduct->item(k - 1, 0)->text() == "ZAV")
        QTest::mouseClick(w->Products->ImgStatus[k], Qt::LeftButton);
    w->CmDelete->click();
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
    EXPECT_EQ(shown(), QStringList{}) << "Delete Bill";
    EXPECT_EQ(w->windowTitle(), "Generate Bill");
  }
  EXPECT_EQ(column(*db, "SELECT (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM brv_billdetails)"),
            QStringList{"0"});

  // The evening paper alone, as the window opens, with its accounts posting.
  EXPECT_EQ(generate(from,
                     [](frmGenerateBill& w) {
                       for (QCheckBox* b : {w.ChBill, w.ChOs, w.ChTrialBalance, w.ChAccTB}) b->setChecked(true);
                     },
                     &captions),
            (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  EXPECT_TRUE(captions.filter("TB of").isEmpty()) << captions.join(" | ").toStdString();
  EXPECT_EQ(captions.last(), "Generate Bill");
  EXPECT_EQ(column(*db, "SELECT COUNT(*) FROM zav_billdetails"), QStringList{"0"});
  // Each day's amount worked by hand: 8 at 4.00 less 25 %, 12 at 4.00 less 1.20, 5 margin
  // copies at 4.00 less 0.50 and 3 at 4.00 less 20 %.
  const QMap<QString, double> perDay{{"E001", 24.00}, {"E002", 33.60}, {"E003", 27.10}};
  const QMap<QString, QString> rate{{"E001", "3.000"}, {"E002", "2.800"}, {"E003", "3.200"}};
  for (auto [agent, amount] : perDay.asKeyValueRange()) {
    SCOPED_TRACE(agent.toStdString());
    const QString due = paise(days * amount);
    EXPECT_EQ(column(*db, "SELECT CONCAT(COUNT(*), ' ', ROUND(SUM(bill_debit_amount), 2)) FROM brv_billdetails"
                          " WHERE bill_agent_code = ? AND bill_ac_code = 'BILL'",
                     {agent}),
              QStringList{QString::number(days) + " " + due});
    const QString name = agent == "E001" ? "Devi" : agent == "E002" ? "Eapen" : "Fathima";
    for (const bool detailed : {false, true}) {
      std::unique_ptr<QWidget> w(WindowRegistry::create("frmIndividualLedgerBRV"));
      ASSERT_NE(w, nullptr);
      activate(w.get());
      pick(w->findChild<QLineEdit*>("TxPeriod"), "");
      pick(w->findChild<QLineEdit*>("TxAgentCode"), name);
      w->findChild<QCheckBox*>("ChDetailed")->setChecked(detailed);
      w->findChild<QPushButton*>("CmShow")->click();
      EXPECT_EQ(shown(), QStringList{}) << detailed;
      const QMap<QString, QString> one = dues(bills(w.get()));
      EXPECT_EQ(one.value(agent), due) << detailed;
      // Each day at the rate it was billed at.
      const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
      int sale = 0;
      for (int r = 5; r <= s.rowCount(); ++r)
        if (s.text(r, 2).startsWith("Brivo")) {
          ++sale;
          EXPECT_EQ(s.text(r, 2).section(" - ", 1).trimmed(), rate.value(agent)) << detailed << " row " << r;
        }
      EXPECT_EQ(sale, detailed ? days : 1) << detailed;
    }
  }
}

namespace {

// An agent's statement on a ledger sheet as the clerk reads it: the sale rows summed by product
// ("Daily 540 2430.00"), the other rows ("RCPT - [...] 2000.00"), the Total row's debit and
// credit, the Balance Due and the count of dated sale rows.
struct Statement {
  QStringList sales, others;
  QString total, due;
  int datedSales = 0;
};

QMap<QString, Statement> statements(QWidget* w) {
  QMap<QString, Statement> out;
  const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
  QString agent;
  QMap<QString, QPair<double, double>> sums;
  QStringList products;
  const auto close = [&] {
    for (const QString& p : products)
      out[agent].sales << p + " " + QString::number(sums[p].first) + " " + paise(sums[p].second);
    products.clear();
    sums.clear();
  };
  for (int r = 5; r <= s.rowCount(); ++r) {
    const QString first = s.text(r, 1).trimmed(), description = s.text(r, 2).trimmed();
    if (first == "Agent") {
      if (!agent.isEmpty()) close();
      agent = description.section(" - ", 0, 0).trimmed();
      continue;
    }
    if (agent.isEmpty()) continue;
    Statement& st = out[agent];
    const QString product = description.section(" - ", 0, 0).trimmed().section(' ', 0, 0);
    if (product == "Daily" || product == "SUNDAY") {
      if (!products.contains(product)) products << product;
      // Individual Ledger 2 names the copies in the description.
      const double copies = s.text(r, 3).trimmed().isEmpty() ? description.section(" - ", 1).section(' ', 0, 0).toDouble()
                                                              : s.number(r, 3);
      sums[product].first += copies;
      sums[product].second += s.number(r, 4);
      if (!first.isEmpty()) ++st.datedSales;
    } else if (first == "Total") {
      st.total = paise(s.number(r, 4)) + " / " + paise(s.number(r, 5));
    } else if (description == "Balance Due" && st.due.isEmpty()) {
      st.due = paise(s.number(r, 4) - s.number(r, 5));
    } else if (description.startsWith("RCPT") || description.startsWith("Forwarding") ||
               description == "Opening Balance") {
      if (st.due.isEmpty())
        st.others << description + " " + (description == "Opening Balance" ? s.text(r, 4) : s.text(r, 5));
    }
  }
  if (!agent.isEmpty()) close();
  return out;
}

// The figures of a sheet headed on rows 4 and 5, a row for each text in `keyColumn` from row 6 on:
// the cells under each wanted heading, a column named by both of its lines, the upper line running
// on over the empty ones to its right ("Receipt" over "Cash" and "Cheque").
QMap<QString, QStringList> headedRows(const ReportSheet& s, int keyColumn, const QStringList& wanted) {
  QMap<QString, int> columns;
  QString upper;
  for (int c = 1; c <= s.columnCount(); ++c) {
    if (!s.text(4, c).trimmed().isEmpty()) upper = s.text(4, c).trimmed();
    const QString heading = (upper + " " + s.text(5, c).trimmed()).trimmed();
    // A heading names its first column: the blank spacer after "%" carries "%" on.
    if (!columns.contains(heading)) columns.insert(heading, c);
  }
  QMap<QString, QStringList> out;
  for (int r = 6; r <= s.rowCount(); ++r) {
    const QString key = s.text(r, keyColumn).trimmed();
    if (key.isEmpty()) continue;
    QStringList& cells = out[key];
    for (const QString& heading : wanted)
      cells << (columns.contains(heading) ? s.text(r, columns[heading]) : "no column");
  }
  return out;
}

}  // namespace

// November and December of a working unit with two agents, as the README's "First steps" has a
// new clerk do them, every window opened from its menu: the copies by specific-date changes and
// their transfer, a one-day fair, a festival, each month billed with every posting step, a return
// credited at the amount set-up writes, a draft and a post-dated cheque and its transfer, the
// ledgers plain and detailed, Individual Ledger 2 and the MIS collection reports, each figure as
// the README prints it and as the books hold it.
TEST_F(FirstBills, TheReadmesFirstMonthsAsAClerkDoesThem) {
  plat.setNow(QDateTime(day(11, 1), QTime(10, 0)));
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  QString out;
  ASSERT_EQ(runSetUpTool({"--add-unit", "BRN", "Branch Office"}, &out), 0) << out.toStdString();
  {
    QWidget* w = fromMenu({"Tools", "Change Unit"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->findChild<QPushButton*>("CmSwitch")->text(), "Switch");
    chooseUnit(w, "BRN");
    EXPECT_EQ(shown(), QStringList{"Do you want to change the unit... "});
    ASSERT_EQ(ctx().UnitCode, "BRN");
    closeAll();
  }
  enterMasters();
  enterAgent(false, "A001", "Asha Agency", "Daily", [](frmAgentMaster& w) {
    retype(w.TxCommission, "25");
    w.CbSaleType->setCurrentIndex(w.CbSaleType->findText("Sale"));
  });
  QString defaultCommission;
  enterAgent(false, "A002", "Bindu Stores", "Daily", [&](frmAgentMaster& w) {
    defaultCommission = w.TxCommission->text();
    w.CbSaleType->setCurrentIndex(w.CbSaleType->findText("Sale"));
  });
  EXPECT_EQ(defaultCommission, "27");

  // Specific-date changes: both agents' copies from the 1st in one save, then the day's transfer.
  struct Change {
    const char* agent;
    int copies;
    QDate date;
  };
  const auto dated = [&](std::initializer_list<Change> changes) {
    auto* w = qobject_cast<frmSpecificDateAmendment*>(fromMenu({"Transactions", "Amendments", "Specific Date Amendment"}));
    EXPECT_NE(w, nullptr);
    if (!w) return QStringList{"no window"};
    EXPECT_EQ(w->windowTitle(), "Specific Date Amendments");
    EXPECT_EQ(w->CmNew->text(), "Save - F5");
    EXPECT_EQ(w->CmAdd->text(), "Add To List F6 ");
    for (const Change& c : changes) {
      w->TxAgentCode->setFocus();
      QTest::keyClick(w->TxAgentCode, Qt::Key_Delete);
      lookUp(w->TxAgentCode, c.agent);
      QTest::keyClick(w->TxAgentCode, Qt::Key_Return);
      EXPECT_TRUE(w->TxMove->hasFocus()) << "Enter goes to Copies";
      QTest::keyClicks(w->TxMove, QString::number(c.copies));
      QTest::keyClick(w->TxMove, Qt::Key_Return);
      EXPECT_TRUE(w->DtMove->hasFocus()) << "Enter goes to the date";
      w->DtMove->setDate(c.date);
      QTest::keyClick(w->DtMove, Qt::Key_Return);
      QTest::keyClick(w, Qt::Key_F6);
    }
    QTest::keyClick(w, Qt::Key_F5);
    closeAll();
    return shown();
  };
  const auto transfer = [&](const QDate& date) {
    QWidget* w = fromMenu({"Transactions", "Amendments", "Transfer Specific Date Amendments"});
    EXPECT_NE(w, nullptr);
    if (!w) return QStringList{"no window"};
    auto* transferButton = w->findChild<QPushButton*>("CmUpdate");
    EXPECT_EQ(transferButton->text(), "Transfer Amendments");
    w->findChild<QDateEdit*>("DtAmend")->setDate(date);
    transferButton->click();
    closeAll();
    return shown();
  };
  const QStringList transferred{"Temporary Amendments Transferred.  "};
  EXPECT_EQ(dated({{"Asha", 20, day(11, 1)}, {"Bindu", 15, day(11, 1)}}), QStringList{});
  EXPECT_EQ(transfer(day(11, 1)), transferred);
  // The fair on Saturday the 14th: ten more that day only. A copy line keeps one change until its
  // transfer, so the 14th is transferred before the 15th's change is typed.
  plat.setNow(QDateTime(day(11, 12), QTime(10, 0)));
  EXPECT_EQ(dated({{"Asha", 10, day(11, 14)}}), QStringList{});
  EXPECT_EQ(transfer(day(11, 14)), transferred);
  EXPECT_EQ(dated({{"Asha", -10, day(11, 15)}}), QStringList{});
  // The line's one change, its day and copies replaced.
  EXPECT_EQ(column(*db, "SELECT CONCAT_WS(' ', amendment_date, amendment_copies) FROM spec_amendment"
                        " WHERE amendment_agent_code = 'A001'"),
            QStringList{day(11, 15).toString(Qt::ISODate) + " -10"});
  EXPECT_EQ(transfer(day(11, 15)), transferred);

  // A month billed from the head office with every posting step.
  const auto bill = [&](const QDate& from, const QString& period) {
    auto* w = qobject_cast<frmGenerateBill*>(fromMenu({"Administrative Tools", "Generate Bill"}));
    EXPECT_NE(w, nullptr);
    if (!w) return QStringList{"no window"};
    EXPECT_EQ(w->CmGenerate->text(), "Generate -F5");
    w->DTFrom->setDate(from);
    EXPECT_EQ(w->TxPeriod->text(), period);
    for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChControl, w->ChAccTB}) b->setChecked(true);
    EXPECT_EQ(QStringList({w->ChBill->text(), w->ChOs->text(), w->ChTrialBalance->text(), w->ChControl->text(),
                           w->ChAccTB->text()}),
              (QStringList{"Generate Bill", "Generate Outstanding", "Trial Balance", "Control Account",
                           "Generate Accounting Trial Balance"}));
    plat.answer(true);
    QTest::keyClick(w, Qt::Key_F5);
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
    closeAll();
    return shown();
  };
  // A ledger from Reports > Billing Reports: its billing period chosen with F1, the agent with F1
  // when given, Detailed as told, F5.
  const auto ledger = [&](const QString& item, const QString& period, const QString& agent, bool detailed) {
    QMap<QString, Statement> read;
    QWidget* w = fromMenu({"Reports", "Billing Reports", item});
    EXPECT_NE(w, nullptr);
    if (!w) return read;
    lookUp(w->findChild<QLineEdit*>("TxPeriod"), period);
    if (!agent.isEmpty()) lookUp(w->findChild<QLineEdit*>("TxAgentCode"), agent);
    auto* box = w->findChild<QCheckBox*>("ChDetailed");
    EXPECT_EQ(box->text(), "Detailed");
    box->setChecked(detailed);
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << item.toStdString();
    read = statements(w);
    closeAll();
    return read;
  };

  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  const auto shortDay = [](const QDate& d) { return d.toString("dd-MMM-yyyy"); };
  EXPECT_EQ(bill(day(11, 1), shortDay(day(11, 1)) + " To " + shortDay(novemberEnd())), billedAndPosted());
  // The copies of each day, summed on the weekdays' and the Sundays' rows, at the agent's rate
  // (set-up's Sunday rate is the daily's own 6.00): in 2026 Asha's November is "Daily 510 2295.00"
  // and "SUNDAY 100 450.00", Bindu's "Daily 375 1642.50" and "SUNDAY 75 328.50".
  const auto split = [](const QDate& from, const QDate& to, const std::function<int(const QDate&)>& copies,
                        double rate) {
    int weekdays = 0, sundays = 0;
    for (QDate d = from; d <= to; d = d.addDays(1)) (d.dayOfWeek() == Qt::Sunday ? sundays : weekdays) += copies(d);
    return QStringList{"Daily " + QString::number(weekdays) + " " + paise(weekdays * rate),
                       "SUNDAY " + QString::number(sundays) + " " + paise(sundays * rate)};
  };
  const auto asha = [&](const QDate& d) { return d == day(11, 14) ? 30 : 20; };
  const auto bindu = [&](const QDate& d) { return d >= day(12, 24) && d <= day(12, 26) ? 20 : 15; };
  const QMap<QString, QStringList> november{{"A001", split(day(11, 1), novemberEnd(), asha, 4.5)},
                                            {"A002", split(day(11, 1), novemberEnd(), bindu, 4.38)}};
  const QMap<QString, QString> novemberDue{{"A001", "2745.00"}, {"A002", "1971.00"}};
  for (const auto& [code, name] : {std::pair{"A001", "Asha"}, {"A002", "Bindu"}}) {
    const Statement st = ledger("Individual Ledger", "01-Nov", name, false).value(code);
    EXPECT_EQ(st.sales, november.value(code)) << code;
    EXPECT_EQ(st.due, novemberDue.value(code)) << code;
  }
  EXPECT_EQ(column(*db, "SELECT CONCAT(os_agent_code, ' ', ROUND(os_total_os, 2)) FROM circ_outstanding ORDER BY 1"),
            (QStringList{"A001 2745.00", "A002 1971.00"}));

  // December's festival: Bindu five more from the 24th to the 26th.
  EXPECT_EQ(dated({{"Bindu", 5, day(12, 24)}}), QStringList{});
  EXPECT_EQ(transfer(day(12, 24)), transferred);
  EXPECT_EQ(dated({{"Bindu", -5, day(12, 27)}}), QStringList{});
  EXPECT_EQ(transfer(day(12, 27)), transferred);

  // Five of Asha's copies of the 30th returned.
  {
    auto* w = qobject_cast<frmReturns*>(newFrom(fromMenu({"Transactions", "Amendments", "Returns"}), "frmReturns"));
    ASSERT_NE(w, nullptr);
    lookUp(w->TxAgentCode, "Asha");
    w->DTEntry->setDate(novemberEnd());
    EXPECT_EQ(w->LbCurrentCopy->text(), "20");
    w->TxCopies->setFocus();
    QTest::keyClicks(w->TxCopies, "5");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << "return";
    closeAll();
  }
  // Asha pays 2,000.00 by draft: the receipt is dated the 1st, the first day whose receipts are
  // not closed, and shows the outstanding.
  {
    auto* w = qobject_cast<frmCircReceipt*>(newFrom(fromMenu({"Transactions", "Accounts", "Receipts"}), "frmCircReceipt"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DtReceipt->date(), day(12, 1));
    lookUp(w->TxAgentCode, "Asha");
    QTest::keyClick(w->TxAgentCode, Qt::Key_Return);
    EXPECT_EQ(w->GrCal->text(0, 3), "2745.00");
    EXPECT_EQ(w->TxLedgerBal->text(), "2745.00");
    w->CbPayType->setCurrentIndex(w->CbPayType->findText("DD"));
    ASSERT_EQ(w->CbPayType->currentText(), "DD");
    lookUp(w->TxBankCode, "DEMO");
    retype(w->TxChqNo, "DD4455");
    typeAmount(*w, "2000");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << "draft";
    closeAll();
  }
  // Bindu's cheque of the 20th, entered before its day.
  {
    auto* w = qobject_cast<frmCircPDC*>(newFrom(fromMenu({"Transactions", "Accounts", "Post Dated Cheques"}), "frmCircPDC"));
    ASSERT_NE(w, nullptr);
    w->DtReceipt->setDate(day(12, 20));
    lookUp(w->TxAgentCode, "Bindu");
    QTest::keyClick(w->TxAgentCode, Qt::Key_Return);
    EXPECT_EQ(w->GrPDC->text(0, 3), "1971.00");
    EXPECT_EQ(w->CbPayType->currentText(), "Cheque");
    lookUp(w->TxBankCode, "DEMO");
    EXPECT_EQ(w->CbChequeType->itemText(0), "Local ");
    w->CbChequeType->setCurrentIndex(0);
    retype(w->TxChqNo, "445566");
    w->TxAmount->setFocus();
    w->TxAmount->selectAll();
    QTest::keyClicks(w->TxAmount, "2250");
    QTest::keyClick(w->TxAmount, Qt::Key_Return);
    QTest::keyClicks(w->GrPDC->editor(), "2250");
    QTest::keyClick(w->GrPDC->editor(), Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << "post-dated cheque";
    closeAll();
  }
  // On its day the cheque becomes a receipt, dated the first open day too.
  plat.setNow(QDateTime(day(12, 20), QTime(10, 0)));
  {
    auto* w = qobject_cast<frmTransferPDC*>(fromMenu({"Transactions", "Accounts", "Transfer PD Cheques"}));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DtReceipt->date(), day(12, 20));
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(QStringList({w->gridModel()->text(0, 2), w->gridModel()->text(0, 5), w->TxSales->text()}),
              (QStringList{"A002", "2250.00", "2250.00"}));
    w->grid()->setCurrentRow(0);
    plat.answer(true);
    QTest::keyClick(w, Qt::Key_F3);
    const QStringList said = shown();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0], "Are you sure you want to transfer this Cheque ?");
    EXPECT_EQ(said[1], "Transferred: receipt RCZAVBRN000002 of 1 line, dated " + shortDay(day(12, 1)) + ".   ");
    closeAll();
  }
  EXPECT_EQ(column(*db, "SELECT CONCAT_WS(' ', rec_agent_code, rec_date, rec_pay_type, rec_total) FROM circ_receipt"
                        " ORDER BY 1"),
            (QStringList{"A001 " + day(12, 1).toString(Qt::ISODate) + " 2 2000.00",
                         "A002 " + day(12, 1).toString(Qt::ISODate) + " 1 2250.00"}));

  plat.setNow(QDateTime(day(1, 2), QTime(10, 0)));
  EXPECT_EQ(bill(day(12, 1), shortDay(day(12, 1)) + " To " + shortDay(day(12, 31))), billedAndPosted());
  // December: Asha 620 copies at 4.500 less the return of 5 at 4.38; Bindu 480 at 4.380 (15 more
  // over the festival) less the cheque. In 2026 "Daily 540 2430.00", "SUNDAY 80 360.00" and
  // "Daily 420 1839.60", "SUNDAY 60 262.80".
  const QMap<QString, QStringList> decemberSales{{"A001", split(day(12, 1), day(12, 31), asha, 4.5)},
                                                 {"A002", split(day(12, 1), day(12, 31), bindu, 4.38)}};
  const QMap<QString, QString> due{{"A001", "3513.10"}, {"A002", "1823.40"}};
  const QMap<QString, QString> totals{{"A001", "5535.00 / 2021.90"}, {"A002", "4073.40 / 2250.00"}};
  EXPECT_EQ(column(*db, "SELECT CONCAT(os_agent_code, ' ', ROUND(os_total_os, 2)) FROM circ_outstanding"
                        " WHERE os_from_date = ? ORDER BY 1",
                   {day(12, 1)}),
            (QStringList{"A001 " + due["A001"], "A002 " + due["A002"]}));
  for (const auto& [code, name] : {std::pair{"A001", "Asha"}, {"A002", "Bindu"}}) {
    SCOPED_TRACE(code);
    const Statement plain = ledger("Individual Ledger", "01-Dec", name, false).value(code);
    EXPECT_EQ(plain.sales, decemberSales.value(code));
    EXPECT_EQ(plain.total, totals.value(code));
    EXPECT_EQ(plain.due, due.value(code));
    EXPECT_EQ(plain.others.value(0), "Opening Balance " + novemberDue.value(code));
    // Detailed: a row a day, the same sums.
    const Statement detailed = ledger("Individual Ledger", "01-Dec", name, true).value(code);
    EXPECT_EQ(detailed.datedSales, 31);
    EXPECT_EQ(detailed.sales, plain.sales);
    EXPECT_EQ(detailed.total, plain.total);
    EXPECT_EQ(detailed.due, plain.due);
  }
  const Statement ashas = ledger("Individual Ledger", "01-Dec", "Asha", false).value("A001");
  EXPECT_EQ(ashas.others, (QStringList{"Opening Balance 2745.00", "RCPT - [RLZAVBRN000001] - [ Chq/DD No : DD4455] 2000.00",
                                       "Forwarding Charges - [ZAV]  5 Copies 21.90"}));
  EXPECT_EQ(ledger("Individual Ledger", "01-Dec", "Bindu", false).value("A002").others,
            (QStringList{"Opening Balance 1971.00", "RCPT - [RLZAVBRN000002] - [ Chq/DD No : 445566] 2250.00"}));
  // Every agent's ledger, in the office's and in the audit's window.
  for (const char* item : {"Circulation Ledger", "Circulation Ledger Aud"}) {
    SCOPED_TRACE(item);
    const QMap<QString, Statement> plain = ledger(item, "01-Dec", {}, false);
    EXPECT_EQ(plain.keys(), (QStringList{"A001", "A002"}));
    for (const QString& code : plain.keys()) {
      EXPECT_EQ(plain[code].sales, decemberSales.value(code)) << code.toStdString();
      EXPECT_EQ(plain[code].total, totals.value(code)) << code.toStdString();
      EXPECT_EQ(plain[code].due, due.value(code)) << code.toStdString();
    }
    const QMap<QString, Statement> detailed = ledger(item, "01-Dec", {}, true);
    for (const QString& code : plain.keys()) {
      EXPECT_EQ(detailed.value(code).datedSales, 31) << code.toStdString();
      EXPECT_EQ(detailed.value(code).sales, plain[code].sales) << code.toStdString();
      EXPECT_EQ(detailed.value(code).total, plain[code].total) << code.toStdString();
      EXPECT_EQ(detailed.value(code).due, plain[code].due) << code.toStdString();
    }
  }
  // Individual Ledger 2: one agent over any dates, here both months.
  {
    QWidget* w = fromMenu({"Reports", "Billing Reports", "Indivudual Ledger 2"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Individual Ledger 2");
    w->findChild<QDateEdit*>("DTFrom")->setDate(day(11, 1));
    w->findChild<QDateEdit*>("DTTo")->setDate(day(12, 31));
    lookUp(w->findChild<QLineEdit*>("TxAgentCode"), "Asha");
    QTest::keyClick(w, Qt::Key_F5);
    const QStringList said = shown();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("Time taken to Finish Job - ")) << said[0].toStdString();
    const Statement st = statements(w).value("A001");
    // A row a month and product, dated its last day: in 2026 "SUNDAY 180 810.00", "Daily 1050 4725.00".
    QStringList sales = st.sales;
    sales.sort();
    const QStringList both = split(day(11, 1), day(12, 31), asha, 4.5);
    EXPECT_EQ(sales, (QStringList{both[0], both[1]}));
    EXPECT_EQ(st.total, "5535.00 / 2021.90");
    EXPECT_EQ(st.due, due["A001"]);
    closeAll();
  }
  // The collection summary: December's draft (counted as cash) and cheque, the months' average.
  {
    QWidget* w = fromMenu({"MIS Reports", "Collection Analysis Summary"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "MIS - Collection Analysis Summary Report");
    w->findChild<QDateEdit*>("DtFrom")->setDate(day(11, 1));
    w->findChild<QDateEdit*>("DtTo")->setDate(day(12, 1));
    EXPECT_EQ(w->findChild<QLineEdit*>("TxFrom")->text(), "1");
    retype(w->findChild<QLineEdit*>("TxTo"), "31");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{});
    const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
    QStringList rows;
    for (int r = 4; r <= s.rowCount(); ++r)
      if (s.text(r, 2) == "Branch Office" || s.text(r, 1) == "Sl.No")
        rows << QStringList{s.text(r, 3), s.text(r, 4), s.text(r, 5), s.text(r, 6)}.join('|');
    EXPECT_EQ(rows, (QStringList{day(11, 1).toString("MMM yyyy") + "|" + day(12, 1).toString("MMM yyyy") + "|Avg|%",
                                 "|2,000|1,000|100", "|2,250|1,125|100", "|4,250|2,125|100"}));
    closeAll();
  }
  // The captions a window shows, as the README quotes them.
  const auto captions = [](QWidget* w) {
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
      if (l->isVisibleTo(w)) out << l->text();
    return out;
  };
  const auto show = [&](QWidget* w) {
    QTest::keyClick(w, Qt::Key_F5);
    qobject_cast<ReportForm*>(w)->waitForBuild();
    return shown();
  };
  // What November's bills brought in by the end of December, an agent a row.
  {
    QWidget* w = fromMenu({"MIS Reports", "Collection Target"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Collection Target");
    for (const char* caption : {"Billing Period", "Short Period  From", "Up To"})
      EXPECT_TRUE(captions(w).contains(caption)) << caption;
    lookUp(w->findChild<QLineEdit*>("TxPeriod"), "01-Nov");
    EXPECT_EQ(w->findChild<QDateEdit*>("DtTargetUpto")->date(), day(12, 31));
    w->findChild<QDateEdit*>("DtTargetFrom")->setDate(day(11, 1));
    EXPECT_EQ(w->findChild<QPushButton*>("CmShow")->text(), "Show - F5");
    EXPECT_EQ(show(w), QStringList{});
    const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
    const QStringList wanted{"Nov - 26 Cl. Bal", "Nov - 26 Bill", "Dec - 26 Target", "Dec - 26 Cash", "Dec - 26 Chq",
                             "Dec - 26 Coll.Net", "%", "Curr. Short", "Target Short", "Arrear Short", "Sec. Short"};
    EXPECT_EQ(headedRows(s, 2, wanted),
              (QMap<QString, QStringList>{
                  {"A001", {"2745", "2745", "2745", "2000", "", "2000", "73", "745", "745", "745", "4847"}},
                  {"A002", {"1971", "1971", "1971", "", "2250", "2250", "114", "0", "0", "0", "3635"}},
                  {"Sub Total", {"4716", "4716", "4716", "2000", "2250", "4250", "90", "745", "745", "745", "8482"}}}));
    closeAll();
  }
  // The same month by promoter, its receipts up to a till date: here only cash is "Cash".
  {
    QWidget* w = fromMenu({"MIS Reports", "Collection Analysis Chart"});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Collection Analysis Chart");
    for (const char* caption : {"Billing Period", "Till Date"}) EXPECT_TRUE(captions(w).contains(caption)) << caption;
    lookUp(w->findChild<QLineEdit*>("TxPeriod"), "01-Nov");
    w->findChild<QDateEdit*>("DTDate")->setDate(day(12, 31));
    const QStringList said = show(w);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("Time taken to Finish Job - ")) << said[0].toStdString();
    const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
    EXPECT_EQ(s.text(6, 1), "Anil");
    const QStringList wanted{"Ledger Balance", "Current Bill", "Receipt Cash", "Receipt Cheque", "Receipt Total",
                             "Net Bal"};
    const QMap<QString, QStringList> rows = headedRows(s, 2, wanted), totals = headedRows(s, 1, wanted);
    EXPECT_EQ(rows.value("A001"), (QStringList{"2745", "2745", "", "2000", "2000", "745"}));
    EXPECT_EQ(rows.value("A002"), (QStringList{"1971", "1971", "", "2250", "2250", "0"}));
    EXPECT_EQ(totals.value("Grand Total"), (QStringList{"4716", "4716", "0", "4250", "4250", "745"}));
    closeAll();
  }
  // December's receipts of every unit: the branch's draft and cheque as the daily's sales.
  for (const auto& [item, sales] : {std::pair{"Collection Monitor", "4,250"}, {"Collection Monitor II", "4250.00"}}) {
    SCOPED_TRACE(item);
    QWidget* w = fromMenu({"MIS Reports", item});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), item);
    for (const char* caption : {"From", "To"}) EXPECT_TRUE(captions(w).contains(caption)) << caption;
    w->findChild<QDateEdit*>("DtFrom")->setDate(day(12, 1));
    w->findChild<QDateEdit*>("DtTo")->setDate(day(12, 31));
    EXPECT_EQ(show(w), QStringList{});
    const ReportSheet& s = w->findChild<ReportSheetView*>("FBook")->sheet();
    QStringList read;
    for (int r = 4; r <= s.rowCount(); ++r)
      if (s.text(r, 2) == "Description" || s.text(r, 2) == "SALES DAILY" || s.text(r, 2) == "Total")
        read << QStringList{s.text(r, 2), s.text(r, 3), s.text(r, 4), s.text(r, 5)}.join('|');
    EXPECT_EQ(read, (QStringList{"Description|DOZ|BRN|Total", QString("SALES DAILY||%1|%1").arg(sales),
                                 QString("Total||%1|%1").arg(sales)}));
    closeAll();
  }
}

// The office's ledgers detailed, a row a billed day, agree with the plain ones and the books to the
// paisa: each day at the rate the bill line was billed at, the commission in per cent or as an
// amount a copy, and no security contribution a product that bills none never billed.
TEST_F(FirstBills, TheCirculationLedgersDetailedShowEachDayAsBilled) {
  ASSERT_NO_FATAL_FAILURE(threeAgentsFromNovember());
  enterAgent(false, "A004", "Devi News", "Daily", [](frmAgentMaster& w) {
    w.ChCommission->setChecked(false);
    retype(w.TxCommission, "1.20");
  });
  giveCopies(12, day(11, 1), "Devi");
  EXPECT_EQ(column(*db, "SELECT CONCAT_WS(' ', agent_code, agent_comm_per, agent_sec_contr > 0) FROM circ_agdetails"
                        " ORDER BY 1"),
            (QStringList{"A001 1 1", "A002 1 1", "A003 1 1", "A004 0 1"}));
  plat.setNow(QDateTime(day(12, 2), QTime(10, 0)));
  EXPECT_EQ(generate(day(11, 1), allSteps), billedAndPosted());
  // The rates the lines were billed at: the daily's 6.00 and the site's Sunday 7.50 less 25 %, 20 %,
  // 30 % and 1.20 a copy (a Sunday's commission always in per cent).
  QMap<QString, QSet<QString>> rates;
  for (const QString& l : column(*db, "SELECT DISTINCT CONCAT(bill_agent_code, ' ', bill_ratepercopy) FROM zav_billdetails"
                                      " WHERE bill_ac_code = 'BILL'"))
    rates[l.section(' ', 0, 0)] << l.section(' ', 1);
  EXPECT_EQ(rates.value("A001"), (QSet<QString>{"4.500", "5.625"}));
  EXPECT_EQ(rates.value("A004"), (QSet<QString>{"4.800", "7.410"}));
  const QStringList dues = column(*db, "SELECT CONCAT(os_agent_code, ' ', ROUND(os_total_os, 2)) FROM circ_outstanding"
                                       " ORDER BY 1");
  ASSERT_EQ(dues.size(), 4);
  for (const char* name : {"frmLedgerII", "frmLedgerIIIAud"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<QWidget> plainWindow = showLedger(name), detailedWindow = showLedger(name, {}, true);
    EXPECT_EQ(shown(), QStringList{});
    const QMap<QString, Statement> plain = statements(plainWindow.get()), detailed = statements(detailedWindow.get());
    QStringList shownDues;
    for (const QString& code : plain.keys()) {
      SCOPED_TRACE(code.toStdString());
      shownDues << code + " " + detailed.value(code).due;
      EXPECT_EQ(detailed.value(code).datedSales, 30);
      EXPECT_EQ(detailed.value(code).sales, plain[code].sales);
      EXPECT_EQ(detailed.value(code).total, plain[code].total);
      EXPECT_EQ(detailed.value(code).due, plain[code].due);
    }
    EXPECT_EQ(shownDues, dues);
    // Each day's rate is its line's.
    const ReportSheet& s = detailedWindow->findChild<ReportSheetView*>("FBook")->sheet();
    QString agent;
    QMap<QString, QSet<QString>> seen;
    for (int r = 5; r <= s.rowCount(); ++r) {
      if (s.text(r, 1) == "Agent ") agent = s.text(r, 2).section(" - ", 0, 0);
      const QString d = s.text(r, 2);
      if (d.startsWith("Daily") || d.startsWith("SUNDAY")) seen[agent] << d.section(" - ", 1).trimmed();
    }
    EXPECT_EQ(seen, rates);
  }
}
