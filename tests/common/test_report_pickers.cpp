// The report windows' pickers: the unit box, the agent box and the billing-period box with their
// F1 lookups, on real boxes of a window of their own; and the rule that sets a period's dates.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include "common/core/DateFormat.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CodeColumns.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"
#include "support/DbTest.h"
#include "support/LookupAnswer.h"

using namespace circ;
using test::onNextModal;
using test::pressF1;
using test::ShownLookup;

namespace {

using Step = PeriodRule::Step;

// ---- the period rule

QDate d(int y, int m, int day) { return QDate(y, m, day); }

TEST(PeriodRule, FiveStepsOverMonthsOfThirtyAndThirtyOneDaysAndFebruary) {
  struct Case {
    const char* what;
    ClosedPeriod period;
    QDate end, monthStart, week, thirtyDay, periodStart;
  };
  const std::vector<Case> cases = {
      {"a 30-day month", {d(2012, 4, 30), "01-Apr-2012 To 30-Apr-2012"},
       d(2012, 4, 30), d(2012, 4, 1), d(2012, 4, 24), d(2012, 4, 1), d(2012, 4, 1)},
      {"a 31-day month", {d(2012, 5, 31), "01-May-2012 To 31-May-2012"},
       d(2012, 5, 31), d(2012, 5, 1), d(2012, 5, 25), d(2012, 5, 1), d(2012, 5, 1)},
      {"February of a leap year", {d(2012, 2, 29), "01-Feb-2012 To 29-Feb-2012"},
       d(2012, 2, 29), d(2012, 2, 1), d(2012, 2, 23), d(2012, 1, 30), d(2012, 2, 1)},
      {"February's last week", {d(2013, 2, 28), "22-Feb-2013 To 28-Feb-2013"},
       d(2013, 2, 28), d(2013, 2, 1), d(2013, 2, 22), d(2013, 1, 29), d(2013, 2, 22)},
      {"a week across a month end, closed on a 30th", {d(2012, 6, 30), "24-Jun-2012 To 30-Jun-2012"},
       d(2012, 6, 30), d(2012, 6, 1), d(2012, 6, 24), d(2012, 6, 1), d(2012, 6, 24)},
      {"a week closed mid-month", {d(2012, 5, 13), "07-May-2012 To 13-May-2012"},
       d(2012, 5, 13), d(2012, 5, 1), d(2012, 5, 7), d(2012, 4, 13), d(2012, 5, 7)},
      {"a week across a year end", {d(2013, 1, 3), "28-Dec-2012 To 03-Jan-2013"},
       d(2013, 1, 3), d(2013, 1, 1), d(2012, 12, 28), d(2012, 12, 4), d(2012, 12, 28)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PeriodRule::stepDate(Step::EndDate, c.period), c.end);
    EXPECT_EQ(PeriodRule::stepDate(Step::MonthStart, c.period), c.monthStart);
    EXPECT_EQ(PeriodRule::stepDate(Step::Week, c.period), c.week);
    EXPECT_EQ(PeriodRule::stepDate(Step::ThirtyDay, c.period), c.thirtyDay);
    EXPECT_EQ(PeriodRule::stepDate(Step::PeriodStart, c.period), c.periodStart);
    // A rule: To by the end-date step, From by its own step.
    for (Step from : {Step::MonthStart, Step::Week, Step::ThirtyDay, Step::PeriodStart}) {
      const PeriodDates got = PeriodRule(from).dates(c.period, d(2014, 1, 1));
      EXPECT_EQ(got.from, PeriodRule::stepDate(from, c.period));
      EXPECT_EQ(got.to, c.end);
      EXPECT_TRUE(got.closed);
    }
  }
  // Nothing to step from: no closing date, a text without a leading date.
  EXPECT_FALSE(PeriodRule::stepDate(Step::ThirtyDay, {QDate(), "01-May-2012 To 31-May-2012"}).isValid());
  EXPECT_FALSE(PeriodRule::stepDate(Step::PeriodStart, {d(2012, 5, 31), "May 2012"}).isValid());
}

// The ledgers' rule: the daily papers' periods from the first of the closing month, the weekly
// evening paper's from the period's own first day; a period without a closing date runs from
// its text's first day to today.
TEST(PeriodRule, ByProduct) {
  const QDate today(2012, 12, 10);
  struct P {
    ClosedPeriod period;
    QString product;
    QDate from, to;
    bool closed;
  };
  for (const P& p : std::vector<P>{
           {{d(2012, 5, 31), "01-May-2012 To 31-May-2012"}, "ZAV", d(2012, 5, 1), d(2012, 5, 31), true},
           {{d(2012, 5, 13), "07-May-2012 To 13-May-2012"}, "BRV", d(2012, 5, 7), d(2012, 5, 13), true},
           {{d(2012, 5, 13), "07-May-2012 To 13-May-2012"}, "ZAV", d(2012, 5, 1), d(2012, 5, 13), true},
           {{QDate(), "07-May-2012 To 13-May-2012"}, "ZAV", d(2012, 5, 7), today, false}}) {
    SCOPED_TRACE(p.period.text.toStdString() + " " + p.product.toStdString());
    const PeriodDates got = PeriodRule::forProduct(p.product).dates(p.period, today);
    EXPECT_EQ(got.from, p.from);
    EXPECT_EQ(got.to, p.to);
    EXPECT_EQ(got.closed, p.closed);
  }
}

// ---- the pickers on a window of their own

class ReportPickers : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    for (const auto& [code, name, priority, access] :
         std::vector<std::tuple<QString, QString, int, bool>>{{"U01", "Unit One", 2, true},
                                                              {"U02", "Unit Two", 1, true},
                                                              {"U03", "Unit Three", 0, false}}) {
      db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
                    " (unit_code, unit_name, unit_priority) VALUES (?, ?, ?)",
                {code, name, priority});
      if (access)
        db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {code});
    }
    window.setObjectName("frmPickerTest");
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* w : {static_cast<QWidget*>(code), static_cast<QWidget*>(name), static_cast<QWidget*>(from),
                       static_cast<QWidget*>(to), static_cast<QWidget*>(label)})
      layout->addWidget(w);
    for (QDateEdit* e : {from, to}) e->setDisplayFormat("dd-MMM-yyyy");
    window.show();
  }

  // Agents: code, name, unit, product, disabled, billing and use flags.
  void agent(const QString& code, const QString& name, const QString& unit = "U01", const QString& product = "ZAV",
             int disabled = 0, int pDisable = 0, int useFlag = 0) {
    const QString slno = "S" + code;
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES (?, ?, ?, 'Pala')",
              {unit, slno, name});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled,"
              " agent_p_disable, agent_use_flag) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {unit, slno, code, product, disabled, pDisable, useFlag});
  }
  void closing(const QString& unit, const QString& date, const QVariant& period, const QString& type = "BILL") {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
              " VALUES (?, 'ZAV', ?, ?, ?)",
              {unit, type, date, period});
  }
  // SELECT statements this connection has run so far.
  int selects() {
    QSqlQuery q = db().query("SHOW SESSION STATUS LIKE 'Com_select'");
    return q.next() ? q.value(1).toInt() : -1;
  }
  QStringList codes(const LookupRequest& r) {
    QStringList out;
    QSqlQuery q = db().query(r.sql, r.params);
    while (q.next()) out << q.value(0).toString();
    return out;
  }

  QWidget window;
  QLineEdit* code = new QLineEdit(&window);
  QLineEdit* name = new QLineEdit(&window);
  QDateEdit* from = new QDateEdit(QDate(2000, 1, 1), &window);
  QDateEdit* to = new QDateEdit(QDate(2000, 1, 1), &window);
  QLabel* label = new QLabel(&window);
};

TEST_F(ReportPickers, UnitPickerListsTheUsersUnitsAndEmptiesOnDelete) {
  auto* units = new UnitPicker(code, name);
  units->showWorkingUnit();
  EXPECT_EQ(code->text(), "U01");
  EXPECT_EQ(name->text(), "Test Unit");
  EXPECT_EQ(units->userUnits(), (QStringList{"U02", "U01"}));

  const ShownLookup shown = pressF1(code, "Unit Two");
  EXPECT_EQ(shown.title, "Unit Help");
  EXPECT_EQ(shown.width, twips(4000));
  EXPECT_EQ(shown.headers.mid(0, 2), (QStringList{"Unit Code", "Unit Name"}));
  EXPECT_EQ(shown.widths[0], 0);
  EXPECT_EQ(shown.rows, (QStringList{"U02", "U01"}));
  EXPECT_EQ(code->text(), "U02");
  EXPECT_EQ(name->text(), "Unit Two");

  // A code typed by hand has no name; Delete empties both boxes.
  test::retype(code, "U0");
  EXPECT_EQ(name->text(), "");
  name->setText("kept?");
  QTest::keyClick(code, Qt::Key_Delete);
  EXPECT_EQ(code->text(), "");
  EXPECT_EQ(name->text(), "");

  // The lookup closed with its close box empties both boxes.
  units->showWorkingUnit();
  pressF1(code, "");
  EXPECT_EQ(code->text(), "");
  EXPECT_EQ(name->text(), "");
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(ReportPickers, UnitPickerOfAWindowWithItsOwnCaptionLeavesDeleteToTheBox) {
  new UnitPicker(code, name, {.caption = "Units", .nameHeader = "Unit", .deleteEmpties = false});
  const ShownLookup shown = pressF1(code, "Unit One");
  EXPECT_EQ(shown.title, "Units");
  EXPECT_EQ(shown.headers.mid(0, 2), (QStringList{"Unit Code", "Unit"}));
  EXPECT_EQ(code->text(), "U01");
  code->setCursorPosition(0);
  QTest::keyClick(code, Qt::Key_Delete);
  EXPECT_EQ(code->text(), "01");
}

// A report runs only for one of the user's units: any other code is refused from the list read
// when the window was made, before the report (or anything else) queries the server.
TEST_F(ReportPickers, UnitPickerRefusesAUnitOutsideTheUsersUnitsWithoutQuerying) {
  auto* units = new UnitPicker(code, name);
  struct Case {
    QString typed;
    bool emptyMeansAll;
    std::optional<QString> unit;
    QStringList messages;
  };
  const std::vector<Case> cases = {
      {"U02", false, "U02", {}},
      {"U03", false, std::nullopt, {UnitPicker::kNotYourUnit}},  // a unit of the company, not the user's
      {"U09", false, std::nullopt, {UnitPicker::kNotYourUnit}},  // no unit at all
      {"u01", false, "U01", {}},                                 // the listed code, typed in lower case
      {"", true, "", {}},                                        // all the user's units
      {"", false, std::nullopt, {"Please Select The Unit Code.   "}},
  };
  // What reading the counter itself adds.
  const int first = selects();
  const int own = selects() - first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    plat().clear();
    code->setText(c.typed);
    name->setFocus();
    const int before = selects();
    EXPECT_EQ(units->reportUnit(c.emptyMeansAll, "Please Select The Unit Code.   "), c.unit);
    EXPECT_EQ(selects() - before, own);
    EXPECT_EQ(plat().texts(), c.messages);
    if (!c.unit) {
      EXPECT_EQ(window.focusWidget(), code);
    }
  }
}

// The agents of the window's unit and the working product whose code begins with the typed text,
// taken literally; every agent whatever its flags.
TEST_F(ReportPickers, AgentPickerMatchesTheTypedCodeLiterallyInTheWindowsUnit) {
  agent("A1", "One");
  agent("A%1", "Percent");
  agent("A_2", "Underscore");
  agent("AB3", "Bee");
  agent("AX", "Disabled", "U01", "ZAV", 1, 1, 1);
  agent("BA1", "Contains A1 not at the start");
  agent("A\\5", "Backslash");
  agent("A7", "Other product", "U01", "BRV");
  agent("A8", "Other unit", "U02");
  QString unit = "U01";
  auto* agents = new AgentPicker(code, label, {.unit = [&unit] { return unit; }});
  struct Case {
    QString unit, typed, codes;
  };
  for (const Case& c : std::vector<Case>{{"U01", "", "A%1,A1,AB3,AX,A\\5,A_2,BA1"},
                                         {"U01", "A", "A%1,A1,AB3,AX,A\\5,A_2"},
                                         {"U01", "A%", "A%1"},
                                         {"U01", "A_", "A_2"},
                                         {"U01", "A\\", "A\\5"},
                                         {"U01", "A1", "A1"},
                                         {"U01", "a1", "A1"},
                                         {"U01", "Z", ""},
                                         {"U02", "A", "A8"}}) {
    SCOPED_TRACE((c.unit + " " + c.typed).toStdString());
    unit = c.unit;
    code->setText(c.typed);
    QStringList got = codes(agents->request());
    EXPECT_EQ(got.join(','), c.codes);
  }

  // F1: "Agents" with code and name; the boxes take the answer.
  unit = "U01";
  test::retype(code, "A_");
  const ShownLookup shown = pressF1(code, "Under");
  EXPECT_EQ(shown.title, "Agents");
  EXPECT_EQ(shown.width, twips(5000));
  EXPECT_EQ(shown.headers.mid(0, 2), (QStringList{"Agent Code", "Agent Name"}));
  // 1000 twips, or wider where the agents' codes need it.
  frmListView plain;
  EXPECT_EQ(shown.widths[0], std::max(twips(1000), codeColumnWidth(plain.GrHelp)));
  EXPECT_EQ(shown.rows, QStringList{"A_2"});
  EXPECT_EQ(code->text(), "A_2");
  EXPECT_EQ(label->text(), "Underscore");
  // A change of the code empties the name; no match leaves both empty.
  test::retype(code, "Q");
  EXPECT_EQ(label->text(), "");
  label->setText("old");
  QTest::keyClick(code, Qt::Key_F1);
  EXPECT_EQ(code->text(), "");
  EXPECT_EQ(label->text(), "");
}

// The options keep the agent master's lookup as it was while the report form differs.
TEST_F(ReportPickers, AgentsLookupOptionsAndTheMastersDefaults) {
  agent("A1", "Anna");
  agent("A2", "Disabled", "U01", "ZAV", 1);
  agent("K9", "Kanna");
  agent("A3", "Other unit", "U02");
  const LookupQuery master = agentsLookup(WorkingYear::current(), "nna");
  EXPECT_EQ(codes(master.request()).join(','), "A1,K9");
  EXPECT_EQ(master.width, 8000);
  EXPECT_EQ(master.columns.size(), 5);
  AgentsLookupOptions o;
  o.skipDisabled = false;
  o.match = AgentMatch::CodeBegins;
  EXPECT_EQ(codes(agentsLookup(WorkingYear::current(), "A", o).request()).join(','), "A1,A2");
  o.unit = "U02";
  EXPECT_EQ(codes(agentsLookup(WorkingYear::current(), "A", o).request()).join(','), "A3");
  const LookupQuery located = agentsLookup(WorkingYear::current(), "", AgentsLookupOptions::report(std::nullopt, true));
  EXPECT_EQ(located.width, 9000);
  EXPECT_EQ(located.columns.size(), 4);
  EXPECT_EQ(located.columns[3].header, "Location");
  EXPECT_EQ(codes(located.request()).join(','), "A1,A2,K9");
}

// A chosen period fills the box and the dates by the window's rule; the lookup lists the unit's
// closed periods, the closing date hidden.
TEST_F(ReportPickers, BillingPeriodPickerFillsTheDatesByTheRule) {
  closing("U01", "2012-04-30", "01-Apr-2012 To 30-Apr-2012");
  closing("U01", "2012-05-31", "01-May-2012 To 31-May-2012");
  closing("U01", "2012-06-30", QVariant(QMetaType::fromType<QString>()));  // no period text
  closing("U02", "2012-02-29", "01-Feb-2012 To 29-Feb-2012");
  closing("U01", "2012-03-31", "01-Mar-2012 To 31-Mar-2012", "PI");
  QString unit = "U01";
  auto* periods = new BillingPeriodPicker(
      code, from, to,
      {.closings = [&unit] { return ClosedDates(FinalizeType::Bill, unit, ctx().ProductCode, ctx().FinDb); },
       .rule = PeriodRule(Step::ThirtyDay)});
  QStringList events;
  QObject::connect(periods, &BillingPeriodPicker::chosen, [&](const ClosedPeriod& p, const PeriodDates& dates) {
    events << p.text + " " + shortDate(dates.from) + " " + shortDate(dates.to);
  });
  QObject::connect(periods, &BillingPeriodPicker::notChosen, [&] { events << "none"; });

  const ShownLookup shown = pressF1(code, "01-Apr");
  EXPECT_EQ(shown.title, "Billing Periods");
  EXPECT_EQ(shown.width, twips(3000));
  EXPECT_EQ(shown.headers.mid(0, 2), (QStringList{"Entry Date", "Billing Periods"}));
  EXPECT_EQ(shown.widths[0], 0);
  EXPECT_EQ(shown.rows, (QStringList{"30-Apr-2012", "31-May-2012", "30-Jun-2012"}));
  EXPECT_EQ(code->text(), "01-Apr-2012 To 30-Apr-2012");
  EXPECT_EQ(from->date(), d(2012, 4, 1));
  EXPECT_EQ(to->date(), d(2012, 4, 30));
  EXPECT_EQ(periods->closing(), d(2012, 4, 30));

  pressF1(code, "01-May");
  EXPECT_EQ(from->date(), d(2012, 5, 1));
  EXPECT_EQ(to->date(), d(2012, 5, 31));

  // Without a choice (the close box, or a row without a period text) nothing changes.
  pressF1(code, "");
  onNextModal([](QWidget* w) {
    auto* lv = qobject_cast<frmListView*>(w);
    lv->GrHelp->setCurrentRow(2);
    QTest::keyClick(lv->GrHelp, Qt::Key_Return);
  });
  QTest::keyClick(code, Qt::Key_F1);
  EXPECT_EQ(code->text(), "01-May-2012 To 31-May-2012");
  EXPECT_EQ(from->date(), d(2012, 5, 1));
  EXPECT_EQ(to->date(), d(2012, 5, 31));
  EXPECT_EQ(periods->closing(), d(2012, 5, 31));

  // The window's unit: February of a leap year, From 30 days before its closing.
  unit = "U02";
  pressF1(code, "01-Feb");
  EXPECT_EQ(from->date(), d(2012, 1, 30));
  EXPECT_EQ(to->date(), d(2012, 2, 29));

  // A unit without closed periods opens no lookup; nothing changes.
  unit = "U03";
  QTest::keyClick(code, Qt::Key_F1);
  EXPECT_EQ(code->text(), "01-Feb-2012 To 29-Feb-2012");
  EXPECT_EQ(events, (QStringList{"01-Apr-2012 To 30-Apr-2012 01-Apr-2012 30-Apr-2012",
                                 "01-May-2012 To 31-May-2012 01-May-2012 31-May-2012", "none", "none",
                                 "01-Feb-2012 To 29-Feb-2012 30-Jan-2012 29-Feb-2012", "none"}));
  EXPECT_TRUE(plat().messages.empty());
}

// A window whose From moves its To (to the month's end) still ends with the rule's To; the
// default lists the working unit's and product's bill periods.
TEST_F(ReportPickers, BillingPeriodPickerSetsFromBeforeTo) {
  closing("U01", "2012-05-13", "07-May-2012 To 13-May-2012");
  QObject::connect(from, &QDateEdit::dateChanged, to, [this](const QDate& f) {
    to->setDate(QDate(f.year(), f.month(), f.daysInMonth()));
  });
  new BillingPeriodPicker(code, from, to, {.rule = PeriodRule(Step::Week)});
  pressF1(code, "07-May");
  EXPECT_EQ(from->date(), d(2012, 5, 7));
  EXPECT_EQ(to->date(), d(2012, 5, 13));
  EXPECT_EQ(code->text(), "07-May-2012 To 13-May-2012");
}

}  // namespace
