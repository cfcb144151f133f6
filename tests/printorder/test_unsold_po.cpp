#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

#include "BlockAgainstCells.h"
#include "SheetChecks.h"
#include "UnsoldFixture.h"
#include "app/core/MainMenuTable.h"
#include "common/core/Config.h"
#include "common/core/WorkbookWriter.h"
#include "common/core/ParallelReads.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "printorder/core/MultiDayPrintOrder.h"
#include "printorder/core/MultiDayRules.h"
#include "printorder/core/MultiDaySheets.h"
#include "printorder/ui/MultiDayDates.h"
#include "printorder/ui/frmrptSevenDayUnsoldPrintOrderII.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;
using circ::test::cells;
using circ::test::dec12;
using circ::test::expectSameSheet;
using circ::test::UnsoldTest;

namespace {

QList<QDate> days(std::initializer_list<int> ds) {
  QList<QDate> out;
  for (int d : ds) out << dec12(d);
  return out;
}

QString cellText(const std::optional<int>& c) { return c ? QString::number(*c) : QStringLiteral("-"); }

// Each agent as "code copies per date / returns per date", "-" for an empty cell.
QStringList lines(const MultiDayReport& r) {
  QStringList out;
  for (const MultiDayAgent& a : r.agents) {
    QStringList parts{a.code};
    for (const auto& c : a.copies) parts << cellText(c);
    parts << "/";
    for (const auto& c : a.returns) parts << cellText(c);
    out << parts.join(' ');
  }
  return out;
}

MultiDayRequest unsoldRequest(const QList<QDate>& dates, MultiDayCategory category = MultiDayCategory::None) {
  const MultiDayRules rules = MultiDayRules::of(MultiDayKind::Unsold);
  MultiDayRequest q = MultiDayRequest::of(WorkingYear::current(), WorkSession::current());
  q.category = category;
  q.dates = dates;
  q.lastDate = dates.back();
  q.returns = rules.returns;
  q.disabledLeftOut = rules.disabledLeftOut;
  q.masterAreaRequired = rules.masterAreaRequired;
  q.areaByCode = rules.areaByCode;
  return q;
}

// The sheets' spec of an unsold request over its dates, titled from `from` to `to`.
MultiDaySheetSpec unsoldSpec(const MultiDayRequest& q, const QDate& from, const QDate& to) {
  MultiDaySheetSpec spec;
  spec.titleNames = workingTitleNames();
  spec.rules = MultiDayRules::of(MultiDayKind::Unsold);
  spec.category = q.category;
  spec.dates = q.dates;
  spec.from = from;
  spec.to = to;
  return spec;
}

QStringList rowsOf(const ReportSheet& s, int from, int to, int cols) {
  QStringList out;
  for (int r = from; r <= to; ++r) out << cells(s, r, cols).join('|');
  return out;
}

}  // namespace

TEST(MultiDayRules, WholePercentRoundsHalvesAwayFromZeroAndRefusesNoCopies) {
  struct Case {
    qint64 part, whole;
    std::optional<int> pct;
  } cases[] = {{1, 8, 13}, {3, 8, 38}, {1, 3, 33}, {2, 3, 67}, {7, 100, 7}, {3, 22, 14}, {2, 57, 4},
               {0, 5, 0},  {5, 0, std::nullopt}, {0, 0, std::nullopt}, {-1, 8, -13}, {12, 8, 150}};
  for (const Case& c : cases) EXPECT_EQ(sharePercent(c.part, c.whole), c.pct) << c.part << "/" << c.whole;
}

// The reading: copies per agent and date over every copy type, the returns of each date summed
// per agent (two rows of M1 on the 4th), a holiday, automatic amendments counted, and returns
// only where the agent had a counted line by that date.
TEST_F(UnsoldTest, CopiesAndReturnsByAgentAndDate) {
  MultiDayRequest q = unsoldRequest(days({3, 4, 5, 6, 7}));
  q.byKind = true;
  const MultiDayReport r = computeMultiDayPrintOrder(db(), q);
  EXPECT_EQ(lines(r), (QStringList{"M1 22 22 - 28 28 / - 3 - 2 -", "M10 4 4 - 4 4 / - - - - -",
                                   "M2 28 28 - 29 29 / 4 - - - -", "M3 7 7 - 7 7 / - - - - -",
                                   "M4 - - - 3 3 / - - - - -", "M5 0 0 - 0 0 / - - - 2 -",
                                   "M6 5 5 - 5 5 / - - - - -", "M8 6 6 - 6 6 / - - - - -"}));
  // M1 by class on the 3rd and the 6th: sale 11 + 5, then 13 + 9; scheme 4; free 2.
  const MultiDayAgent& m1 = r.agents.front();
  EXPECT_EQ(m1.sale, (QVector<int>{16, 16, 0, 22, 22}));
  EXPECT_EQ(m1.scheme, (QVector<int>{4, 4, 0, 4, 4}));
  EXPECT_EQ(m1.free, (QVector<int>{2, 2, 0, 2, 2}));
  EXPECT_EQ(m1.sponsored, (QVector<int>{0, 0, 0, 0, 0}));
  EXPECT_FALSE(m1.stall);
  EXPECT_TRUE(r.agents[3].stall);  // M3

  // A disabled agent and one whose area has no master area are left out.
  db().exec("UPDATE circ_agdetails SET agent_disabled = 1 WHERE agent_code = 'M10'");
  db().exec("UPDATE circ_agdetails SET agent_area_code = 'AR9' WHERE agent_code = 'M6'");
  QStringList codes;
  for (const MultiDayAgent& a : computeMultiDayPrintOrder(db(), q).agents) codes << a.code;
  EXPECT_EQ(codes, (QStringList{"M1", "M2", "M3", "M4", "M5", "M8"}));
}

// The server cuts a date's list of returns at the room it has, within any entry: each reading is
// refused, or, with room enough, gives every return.
TEST_F(UnsoldTest, AListOfReturnsTheServerCutsShortIsRefusedNeverReadAsFewer) {
  // The last entry of the 4th's list is a listed agent's, of copies written in three digits.
  returned("X7", "M8", "T8", 4, 123);
  MultiDayRequest q = unsoldRequest(days({3, 4, 5, 6, 7}));
  const QStringList whole = lines(computeMultiDayPrintOrder(db(), q));
  int refused = 0;
  for (qint64 room = 4; room <= 60; ++room) {
    SCOPED_TRACE(room);
    q.packedListBytes = room;
    try {
      EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), whole);
    } catch (const DbError& e) {
      EXPECT_TRUE(e.text().contains("came incomplete")) << e.text().toStdString();
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, 57);
}

// Dates that fill most of their range read the returns as the range, a few spread dates as a
// list: any choice of the week's dates (the holiday among them or at either end, one date, dates
// days apart) shows each agent's copies and returns of a date as the whole week shows them.
TEST_F(UnsoldTest, AnyChoiceOfDatesShowsEachDateAsTheWholeRange) {
  const QList<int> week{3, 4, 5, 6, 7};
  const MultiDayReport whole = computeMultiDayPrintOrder(db(), unsoldRequest(days({3, 4, 5, 6, 7})));
  for (const std::initializer_list<int> chosen : {std::initializer_list<int>{3, 7}, {4}, {5}, {3, 4, 6}, {4, 7},
                                                  {5, 6}, {3, 5, 7}, {6, 7}}) {
    const MultiDayReport part = computeMultiDayPrintOrder(db(), unsoldRequest(days(chosen)));
    QStringList expected;
    for (const MultiDayAgent& a : whole.agents) {
      QStringList cells{a.code};
      for (const int d : chosen) cells << cellText(a.copies[week.indexOf(d)]);
      cells << "/";
      for (const int d : chosen) cells << cellText(a.returns[week.indexOf(d)]);
      expected << cells.join(' ');
    }
    // An agent listed for the last date of the part only is listed there alone.
    QStringList got = lines(part);
    for (const QString& line : expected) {
      const QString code = line.section(' ', 0, 0);
      if (!std::any_of(part.agents.begin(), part.agents.end(), [&](const MultiDayAgent& a) { return a.code == code; }))
        expected.removeOne(line);
    }
    EXPECT_EQ(got, expected) << QList<int>(chosen).size() << " dates from " << *chosen.begin();
  }
}

// A large unit is read in stretches of agents at once: cut into stretches of one agent and
// more, the copies by class and the returns of every agent are those of the single reading,
// with automatic amendments counted, left out and worked out from the other rows.
TEST_F(UnsoldTest, StretchesOfAgentsReadTheSameAsOneReading) {
  ASSERT_FALSE(agentStretchBounds(db(), ctx().FinDb, "U01", ctx().ProductCode, kPooledReadConnections + 1, 1).isEmpty());
  const AutoAmendments kinds[] = {AutoAmendments::Counted, AutoAmendments::LeftOutBesideDefaultLines,
                                  AutoAmendments::AgentsFromOtherRows};
  for (const AutoAmendments kind : kinds) {
    MultiDayRequest q = unsoldRequest(days({3, 4, 5, 6, 7}), MultiDayCategory::Promoter);
    q.byKind = true;
    q.autoAmendments = kind;
    const MultiDayReport one = computeMultiDayPrintOrder(db(), q);
    for (const int perStretch : {1, 3}) {
      q.agentsPerStretch = perStretch;
      q.daysForStretches = 0;
      const MultiDayReport cut = computeMultiDayPrintOrder(db(), q);
      EXPECT_EQ(lines(cut), lines(one)) << int(kind) << " " << perStretch;
      ASSERT_EQ(cut.agents.size(), one.agents.size());
      for (size_t i = 0; i < one.agents.size(); ++i) {
        const MultiDayAgent &a = cut.agents[i], &b = one.agents[i];
        EXPECT_EQ(a.groupCode, b.groupCode) << a.code.toStdString();
        EXPECT_EQ(a.sale, b.sale) << a.code.toStdString();
        EXPECT_EQ(a.scheme, b.scheme) << a.code.toStdString();
        EXPECT_EQ(a.free, b.free) << a.code.toStdString();
        EXPECT_EQ(a.sponsored, b.sponsored) << a.code.toStdString();
      }
    }
  }
}

// Returns entered under an agent's code written otherwise (another case, a trailing blank) are
// the agent's as the server compares codes, beside those under its own code (M4's of the 4th,
// not shown), read whole and in stretches of agents; rows of several agents and dates interleave
// as the index gives them.
TEST_F(UnsoldTest, ReturnsUnderACodeWrittenOtherwiseCountForItsAgent) {
  returned("X1", "m3 ", "T3", 7, 6);
  returned("X2", "M8", "T8", 7, 1);
  returned("X3", "m3", "T3", 6, 2);
  returned("X4", "M8", "T8", 6, 3);
  returned("X5", "m4", "T4", 7, 5);
  MultiDayRequest q = unsoldRequest(days({3, 4, 5, 6, 7}));
  const QStringList expected{"M1 22 22 - 28 28 / - 3 - 2 -", "M10 4 4 - 4 4 / - - - - -",
                             "M2 28 28 - 29 29 / 4 - - - -", "M3 7 7 - 7 7 / - - - 2 6",
                             "M4 - - - 3 3 / - - - - 5",     "M5 0 0 - 0 0 / - - - 2 -",
                             "M6 5 5 - 5 5 / - - - - -",     "M8 6 6 - 6 6 / - - - 3 1"};
  EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), expected);
  for (const int perStretch : {1, 2}) {
    q.agentsPerStretch = perStretch;
    q.daysForStretches = 0;
    EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), expected) << perStretch;
  }
}

// A unit read in stretches of agents reads its returns in stretches of days at once: cut into one
// stretch and more (a date each, two dates on either side of the holiday, the holiday inside a
// stretch read as its range, dates read as a list, a date picked twice), every agent's returns of
// every date are those of the single reading, with rows of two agents on either side of a
// stretch's first and last date, a code written otherwise and a code no agent holds.
TEST_F(UnsoldTest, StretchesOfDaysReadTheReturnsAsOneReading) {
  returned("X1", "m3 ", "T3", 7, 6);
  returned("X2", "M8", "T8", 3, 1);
  returned("X3", "M3", "T3", 3, 2);
  returned("X4", "M8", "T8", 7, 3);
  returned("X5", "Z9", "T9", 6, 4);
  returned("X6", "M2", "T2", 6, 8);
  for (const std::initializer_list<int> chosen :
       {std::initializer_list<int>{3, 4, 5, 6, 7}, {3, 4, 6, 7}, {3, 7}, {4, 5, 6}, {3, 6, 7}, {3, 4, 4, 6}}) {
    MultiDayRequest q = unsoldRequest(days(chosen));
    const QStringList one = lines(computeMultiDayPrintOrder(db(), q));
    for (const int dayStretches : {1, 2, 3, 20})
      for (const int perStretch : {1, 3}) {
        q.agentsPerStretch = perStretch;
        q.daysForStretches = 0;
        q.returnDayStretches = dayStretches;
        EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), one)
            << QList<int>(chosen).size() << " dates from " << *chosen.begin() << ", " << dayStretches << " stretches of days, "
            << perStretch << " agents a stretch";
      }
  }
  // The whole week as figured by hand, in stretches.
  MultiDayRequest q = unsoldRequest(days({3, 4, 5, 6, 7}));
  q.agentsPerStretch = 1;
  q.daysForStretches = 0;
  q.returnDayStretches = 3;
  EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)),
            (QStringList{"M1 22 22 - 28 28 / - 3 - 2 -", "M10 4 4 - 4 4 / - - - - -", "M2 28 28 - 29 29 / 4 - - 8 -",
                         "M3 7 7 - 7 7 / 2 - - - 6", "M4 - - - 3 3 / - - - - -", "M5 0 0 - 0 0 / - - - 2 -",
                         "M6 5 5 - 5 5 / - - - - -", "M8 6 6 - 6 6 / 1 - - - 3"}));
}

namespace {

// Each report agent's copies and returns of every date as read plainly, a statement over the
// whole range: a date's copies the spans in force that day of the copy types the master knows
// (none on a holiday), its returns the return rows of its issue under the agent's code as the
// server compares codes, shown only where it shows copies. Listed: the agents kept by the
// unsold order's conditions with a span in force on some day of the range.
QStringList plainLines(Db& db, const QList<QDate>& dates) {
  const QDate from = dates.front(), to = dates.back();
  QMap<QString, QMap<QDate, std::pair<std::optional<int>, std::optional<int>>>> byAgent;
  QSet<QString> listed;
  QSqlQuery r = db.query(
      "WITH RECURSIVE days (day) AS (SELECT CAST(? AS DATE) UNION ALL SELECT day + INTERVAL 1 DAY FROM days WHERE day < ?)"
      " SELECT d.agent_code, days.day, (SELECT SUM(s.copies) FROM copy_span s JOIN copytypemaster t"
      " ON t.copy_code = s.copy_type WHERE s.unit_code = d.unit_code AND s.product_code = d.agent_product_code"
      " AND s.all_rows = 0 AND s.agent_code = d.agent_code AND s.agent_serialno = d.agent_serialno"
      " AND s.from_day <= days.day AND s.to_day > days.day),"
      " (SELECT SUM(x.return_copies) FROM circ_return x WHERE x.unit_code = d.unit_code"
      " AND x.return_product_code = d.agent_product_code AND x.return_agent_code = d.agent_code"
      " AND x.return_entry_date = days.day),"
      " EXISTS (SELECT 1 FROM holiday_master h WHERE h.unit_code = d.unit_code AND h.product_code = d.agent_product_code"
      " AND h.holiday_date = days.day)"
      " FROM circ_agdetails d JOIN days WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV'"
      " AND d.agent_use_flag = 0 AND d.agent_disabled = 0 AND EXISTS (SELECT 1 FROM circ_area ar JOIN circ_area_master am"
      " ON am.master_code = ar.area_master_area WHERE ar.area_master_unit = d.unit_code"
      " AND ar.area_product_code = d.agent_product_code AND ar.area_code = d.agent_area_code)",
      {from, to});
  while (r.next()) {
    const QString code = r.value(0).toString();
    const QDate day = r.value(1).toDate();
    if (r.value(2).isNull()) continue;
    listed.insert(code);
    if (r.value(4).toInt() != 0) continue;
    auto& cell = byAgent[code][day];
    cell.first = r.value(2).toInt();
    if (!r.value(3).isNull()) cell.second = r.value(3).toInt();
  }
  QStringList out;
  for (const QString& code : listed) {
    QStringList parts{code};
    for (const QDate& d : dates) parts << cellText(byAgent.value(code).value(d).first);
    parts << "/";
    for (const QDate& d : dates) parts << cellText(byAgent.value(code).value(d).second);
    out << parts.join(' ');
  }
  out.sort();
  return out;
}

}  // namespace

// Over the ends of a month and of the year (Dec 28 to Jan 3, with a holiday on Jan 2), each date's
// copies and returns are those read plainly, whole and in stretches of agents and of days, for
// the whole range and for dates picked apart: returns under a code in another case or with a
// trailing blank, two rows of one agent's issue, a day nobody returned anything, copies changed
// on the last of December and on the first of January, and rows that must not show (another
// product, a code no agent holds, the holiday, days outside the range).
TEST_F(UnsoldTest, AcrossMonthAndYearEndsEachDateReadsAsThePlainSums) {
  auto changed = [&](const QString& code, const QString& agent, const QString& serial, const QDate& day, int total) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code,"
              " amendment_date, amendment_total, amendment_auto_flag, amendment_use_flag)"
              " VALUES ('U01', ?, 'ZAV', ?, ?, 'CP00000001', ?, '', ?, ?, 0, 0)",
              {code, agent, serial, "DEF" + agent, day, total});
    rebuildLineSpans(db(), {circDb, "U01", "ZAV", false, {}}, {agent, serial, "CP00000001", "DEF" + agent, ""});
  };
  auto returnedOn = [&](const QString& code, const QString& agent, const QDate& issue, int copies,
                        const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
              " return_agent_code, return_product_code, return_copies) VALUES ('U01', ?, ?, ?, '', ?, ?, ?)",
              {code, issue.addDays(2), issue, agent, product, copies});
  };
  const QDate jan(2013, 1, 1);
  changed("AM040", "M2", "T2", dec12(31), 30);
  changed("AM041", "M4", "T4", jan, 5);
  holiday(jan.addDays(1));
  returnedOn("Y1", "m8", dec12(28), 5);
  returnedOn("Y2", "M4", dec12(29), 1);
  returnedOn("Y3", "m1 ", dec12(31), 2);
  returnedOn("Y4", "M1", jan, 3);
  returnedOn("Y5", "M1 ", jan, 1);
  returnedOn("Y6", "Z9", jan, 6);
  returnedOn("Y7", "M1", jan, 8, "WKLY");
  returnedOn("Y8", "M3", jan.addDays(1), 7);
  returnedOn("Y9", "M2", jan.addDays(2), 4);
  returnedOn("Y10", "M5", QDate(2012, 11, 30), 9);
  returnedOn("Y11", "M5", jan.addDays(3), 9);

  QList<QDate> range;
  for (QDate d = dec12(28); d <= jan.addDays(2); d = d.addDays(1)) range << d;
  // The plain reading shows what the fixture says: the first of January's two rows of M1 and
  // its row of the last of December under a code written otherwise, M2's new copies.
  const QStringList plain = plainLines(db(), range);
  EXPECT_TRUE(plain.contains("M1 28 28 28 28 28 - 28 / - - - 2 4 - -")) << plain.join("\n").toStdString();
  EXPECT_TRUE(plain.contains("M2 29 29 29 34 34 - 34 / - - - - - - 4")) << plain.join("\n").toStdString();
  for (const QList<QDate>& dates :
       {range, QList<QDate>{dec12(31), jan, jan.addDays(2)}, QList<QDate>{dec12(28), jan.addDays(2)},
        QList<QDate>{dec12(30), jan}}) {
    const QStringList expected = plainLines(db(), dates);
    MultiDayRequest q = unsoldRequest(dates, MultiDayCategory::Promoter);
    QStringList whole = lines(computeMultiDayPrintOrder(db(), q));
    whole.sort();
    EXPECT_EQ(whole, expected) << dates.size() << " dates from " << dates.front().toString().toStdString();
    for (const int dayStretches : {1, 3, 20}) {
      q.agentsPerStretch = 1;
      q.daysForStretches = 0;
      q.returnDayStretches = dayStretches;
      QStringList cut = lines(computeMultiDayPrintOrder(db(), q));
      cut.sort();
      EXPECT_EQ(cut, expected) << dates.size() << " dates from " << dates.front().toString().toStdString() << ", "
                               << dayStretches << " stretches of days";
    }
  }
}

// Each date's returns travel as one list of the agents' codes and copies: codes holding the
// list's own marks or letters of more than one byte, a return of no copies and one of seven
// digits are read as entered, whole and in stretches of agents and of days.
TEST_F(UnsoldTest, ReturnsOfAnyCodeAndCopiesReadAsEntered) {
  const QString marks = "A:1,", leading = "9:Z", wide = QString::fromUtf8("M\u00dc1");
  agent(marks, "T21", "COLON", "KOCHI", "P1", "E1", "AR1", "V1", "", "");
  agent(leading, "T22", "DIGIT", "KOCHI", "P1", "E1", "AR1", "V1", "", "");
  agent(wide, "T23", "WIDE", "KOCHI", "P1", "E1", "AR1", "V1", "", "");
  amend("AM031", marks, "T21", "CP00000001", "DEF21", "", 1, 3);
  amend("AM032", leading, "T22", "CP00000001", "DEF22", "", 1, 2);
  amend("AM033", wide, "T23", "CP00000001", "DEF23", "", 1, 1);
  returned("X1", marks, "T21", 3, 0);
  returned("X2", marks, "T21", 4, 1234567);
  returned("X3", leading, "T22", 4, 5);
  returned("X4", leading, "T22", 7, 10);
  returned("X5", wide, "T23", 6, 7);
  returned("X6", wide, "T23", 6, 1);
  returned("X7", "A:1", "T21", 6, 4);  // no agent's code: not shown
  MultiDayRequest q = unsoldRequest(days({3, 4, 5, 6, 7}));
  const QStringList theirs{"9:Z 2 2 - 2 2 / - 5 - - 10", "A:1, 3 3 - 3 3 / 0 1234567 - - -",
                           wide + " 1 1 - 1 1 / - - - 8 -"};
  auto ofTheirs = [&](const MultiDayReport& r) {
    QStringList out;
    for (const QString& l : lines(r))
      if (l.startsWith("9:Z ") || l.startsWith("A:1, ") || l.startsWith(wide + " ")) out << l;
    return out;
  };
  const MultiDayReport whole = computeMultiDayPrintOrder(db(), q);
  EXPECT_EQ(ofTheirs(whole), theirs);
  // The unit's own agents keep their returns beside them.
  EXPECT_TRUE(lines(whole).contains("M1 22 22 - 28 28 / - 3 - 2 -")) << lines(whole).join("\n").toStdString();
  for (const int dayStretches : {1, 3}) {
    q.agentsPerStretch = 1;
    q.daysForStretches = 0;
    q.returnDayStretches = dayStretches;
    EXPECT_EQ(ofTheirs(computeMultiDayPrintOrder(db(), q)), theirs) << dayStretches;
  }
}

// The blocks by promoter over the 3rd, 4th and 6th, figured by hand: the first group (no
// promoter) has its own heading and summary block; sub totals and the Grand Total sum their
// agents; each "%" is the block's own returns over its own copies; Diff the last date less the
// first (the agent "%" rows none).
TEST_F(UnsoldTest, BlocksSubTotalsGrandTotalAndDiff) {
  const MultiDayRequest q = unsoldRequest(days({3, 4, 6}), MultiDayCategory::Promoter);
  const MultiDayReport report = computeMultiDayPrintOrder(db(), q);
  const MultiDaySheetSpec spec = unsoldSpec(q, dec12(3), dec12(6));
  ReportSheet d, s;
  layOutMultiDaySheets(d, s, spec);
  EXPECT_EQ(cells(d, 4, 8), (QStringList{"Sl.No", "Code", "Agent Name & Location", "Promoter", "", "Edition", "",
                                         "03-12-12"}));
  EXPECT_EQ(d.text(4, 11), "Diff");
  const MultiDaySheets out = fillMultiDayBlocks(d, s, report, spec, "CITY UNIT");
  EXPECT_EQ(d.text(3, 1), "Unsold Print Order 03-Dec-2012 To 06-Dec-2012");
  EXPECT_EQ(rowsOf(d, 5, 44, 11),
            (QStringList{
                "(none)||||||||||",
                "1|M3|MANI, KALADY|||CITY|S|7|7|7|0",
                "||||||U||||0",
                "||||||%||||",
                "2|M8|JOSE, CHALAKUDY|||CITY|S|6|6|6|0",
                "||||||U||||0",
                "||||||%||||",
                "SubTotal||||||S|13|13|13|0",
                "||||||U|0|0|0|0",
                "||||||%|0|0|0|0",
                "ANIL||||||||||",
                "3|M1|RAMAN, KOCHI|ANIL||CITY|S|22|22|28|6",
                "||||||U||3|2|2",
                "||||||%||14|7|",
                "4|M2|GOPI, ALUVA|ANIL||RURAL|S|28|28|29|1",
                "||||||U|4|||-4",
                "||||||%|14|||",
                "SubTotal||||||S|50|50|57|7",
                "||||||U|4|3|2|-2",
                "||||||%|8|6|4|-4",
                "BINU||||||||||",
                "5|M10|AUTO OWN, EDAPPALLY|BINU||CITY|S|4|4|4|0",
                "||||||U||||0",
                "||||||%||||",
                "6|M4|SHAJI, ANGAMALY|BINU||RURAL|S|||3|3",
                "||||||U||||0",
                "||||||%||||",
                "7|M5|ZERO, PIRAVOM|BINU||CITY|S||||0",
                "||||||U|||2|2",
                "||||||%|||0|",
                "8|M6|FROZEN, THRISSUR|BINU||CITY|S|5|5|5|0",
                "||||||U||||0",
                "||||||%||||",
                "SubTotal||||||S|9|9|12|3",
                "||||||U|0|0|2|2",
                "||||||%|0|0|17|17",
                "||||||||||",
                "Grand Total||||||S|72|72|82|10",
                "||||||U|4|3|4|0",
                "||||||%|6|4|5|-1"}));
  EXPECT_EQ(d.rowCount(), 44);
  EXPECT_EQ(out.rowCounter, 45);
  EXPECT_EQ(s.text(3, 1), "Promoterwise Monthly Sales Confirmation Summary");
  EXPECT_EQ(rowsOf(s, 5, 16, 11),
            (QStringList{"1|(none)|||||S|13|13|13|0", "||||||U|0|0|0|0", "||||||%|0|0|0|0",
                         "2|ANIL|||||S|50|50|57|7", "||||||U|4|3|2|-2", "||||||%|8|6|4|-4",
                         "3|BINU|||||S|9|9|12|3", "||||||U|0|0|2|2", "||||||%|0|0|17|17",
                         "Grand Total||||||S|72|72|82|10", "||||||U|4|3|4|0", "||||||%|6|4|5|-1"}));
  // Colours: "U" rows dark red, "%" rows blue; totals bold.
  EXPECT_EQ(d.style(17, 9).font.colour, Rgb(0x800000));
  EXPECT_EQ(d.style(18, 9).font.colour, Rgb(0x0000FF));
  EXPECT_TRUE(d.style(23, 9).font.bold);
  EXPECT_FALSE(d.style(17, 9).font.bold);
  EXPECT_FALSE(s.style(8, 8).font.bold);  // a summary category block
  EXPECT_TRUE(s.style(14, 8).font.bold);  // the summary's Grand Total
}

// No category: the agents end with one SubTotal block and the summary holds the Grand Total
// alone; no agent at all: the Grand Total in row 8.
TEST_F(UnsoldTest, NoCategoryAndAnEmptyReport) {
  MultiDayRequest q = unsoldRequest(days({6}));
  q.agentGroup = "G1";  // M1 and M4
  MultiDaySheetSpec spec;
  spec.titleNames = workingTitleNames();
  spec.rules = MultiDayRules::of(MultiDayKind::Unsold);
  spec.dates = q.dates;
  spec.from = spec.to = dec12(6);
  ReportSheet d, s;
  layOutMultiDaySheets(d, s, spec);
  fillMultiDayBlocks(d, s, computeMultiDayPrintOrder(db(), q), spec, "CITY UNIT");
  EXPECT_EQ(rowsOf(d, 5, 18, 9),
            (QStringList{"1|M1|RAMAN, KOCHI|ANIL||CITY|S|28|0", "||||||U|2|0", "||||||%|7|",
                         "2|M4|SHAJI, ANGAMALY|BINU||RURAL|S|3|0", "||||||U||0", "||||||%||",
                         "SubTotal||||||S|31|0", "||||||U|2|0", "||||||%|6|0", "||||||||",
                         "Grand Total||||||S|31|0", "||||||U|2|0", "||||||%|6|0", "||||||||"}));
  EXPECT_EQ(rowsOf(s, 5, 7, 9), (QStringList{"Grand Total||||||S|31|0", "||||||U|2|0", "||||||%|6|0"}));

  q.agentGroup = "G2";  // no members
  layOutMultiDaySheets(d, s, spec);
  const MultiDaySheets out = fillMultiDayBlocks(d, s, computeMultiDayPrintOrder(db(), q), spec, "CITY UNIT");
  EXPECT_EQ(rowsOf(d, 5, 10, 9),
            (QStringList{"||||||||", "||||||||", "||||||||", "Grand Total||||||S|0|0", "||||||U|0|0", "||||||%||0"}));
  EXPECT_EQ(s.text(5, 1), "Grand Total");
  EXPECT_EQ(out.rowCounter, 11);
}

// The despatch body stands as a block of rows: under every category, for one date and for a
// range with a holiday, for a group of agents and for none, both sheets read, look and end as
// the same report written cell by cell, and the block's sheet exports the same cells.
TEST_F(UnsoldTest, TheBlockOfRowsReadsAsTheCellsItStandsFor) {
  struct Case {
    QList<QDate> dates;
    MultiDayCategory category;
    QString group;
  } cases[] = {{days({3, 4, 6}), MultiDayCategory::Promoter, ""},
               {days({3, 4, 5, 6, 7}), MultiDayCategory::Edition, ""},
               {days({3, 4, 5, 6, 7}), MultiDayCategory::Area, ""},
               {days({6}), MultiDayCategory::None, "G1"},
               {days({4, 6}), MultiDayCategory::None, ""},
               {days({3, 6}), MultiDayCategory::Promoter, "G2"},
               {days({5}), MultiDayCategory::Promoter, ""}};
  for (const Case& c : cases) {
    MultiDayRequest q = unsoldRequest(c.dates, c.category);
    q.agentGroup = c.group;
    const MultiDayReport report = computeMultiDayPrintOrder(db(), q);
    for (const bool lnh : {false, true}) {
      MultiDaySheetSpec spec = unsoldSpec(q, c.dates.front(), c.dates.back());
      spec.lnhColumn = lnh;
      ReportSheet bd, bs, cd, cs;
      layOutMultiDaySheets(bd, bs, spec);
      layOutMultiDaySheets(cd, cs, spec);
      const MultiDaySheets block = fillMultiDayBlocks(bd, bs, report, spec, "CITY UNIT");
      const MultiDaySheets cell = fillMultiDayBlockCells(cd, cs, report, spec, "CITY UNIT");
      const std::string what = QString("%1 dates, category %2, group '%3', lnh %4")
                                   .arg(c.dates.size()).arg(int(c.category)).arg(c.group).arg(lnh).toStdString();
      ASSERT_NE(bd.rows(), nullptr) << what;
      EXPECT_EQ(block.rowCounter, cell.rowCounter) << what;
      EXPECT_EQ(block.despatch.firstRow, cell.despatch.firstRow) << what;
      EXPECT_EQ(block.despatch.lastRow, cell.despatch.lastRow) << what;
      expectSameSheet(bd, cd, what + ", despatch");
      expectSameSheet(bs, cs, what + ", summary");
    }
  }
  // The block's sheet goes out to the workbook as the cells it reads as.
  const MultiDayRequest q = unsoldRequest(days({3, 4, 5, 6}), MultiDayCategory::Promoter);
  const MultiDaySheetSpec spec = unsoldSpec(q, dec12(3), dec12(6));
  ReportSheet d, s;
  layOutMultiDaySheets(d, s, spec);
  fillMultiDayBlocks(d, s, computeMultiDayPrintOrder(db(), q), spec, "CITY UNIT");
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("unsold.xlsx");
  ASSERT_EQ(writeXlsx(d, file), QString());
  circ::test::expectWorkbookHolds(file, d);
}

// Figures a reading rarely gives, as a report made by hand: returns on a date without copies and
// on a date of none, negative and zero copies, a holiday, an empty name and one written in other
// than ASCII, an agent without a group before and after one with a group. The block reads as the
// cells in both windows' bodies, the share of every date and the Diff included.
TEST_F(UnsoldTest, TheBlockOfRowsReadsAsTheCellsForEdgeFigures) {
  using Cells = DayCells;
  const std::optional<int> none;
  MultiDayReport r;
  r.dates = days({3, 4, 5, 6});
  r.holidays = {false, false, true, false};
  struct Agent {
    QString code, name, group;
    Cells copies, returns;
  } agents[] = {{"A1", "ÄGENT Ü", "", {5, 0, none, 7}, {1, 2, none, none}},
                {"A2", "", "", {none, 3, none, -2}, {4, none, none, 0}},
                {"B1", "PLAIN", "P1", {10, 12, none, 9}, {0, 13, none, 2}},
                {"B2", "NO RETURNS", "P1", {1, 1, none, 1}, {}},
                {"C1", "LAST", "", {0, 0, none, 0}, {none, none, none, none}}};
  for (const Agent& a : agents) {
    MultiDayAgent m;
    m.code = a.code;
    m.name = a.name;
    m.location = a.name.isEmpty() ? QString() : QStringLiteral("TOWN");
    m.promoterName = a.group.isEmpty() ? QString() : QStringLiteral("PROMOTER ") + a.group;
    m.editionName = QStringLiteral("CITY");
    m.character = a.code.startsWith('B') ? QStringLiteral("L") : QString();
    m.groupCode = a.group;
    m.groupName = m.promoterName;
    m.copies = a.copies;
    m.returns = a.returns;
    r.agents.push_back(std::move(m));
  }
  for (const MultiDayCategory category : {MultiDayCategory::None, MultiDayCategory::Promoter})
    for (const bool lnh : {false, true}) {
      r.category = category;
      const std::string what = QString("category %1, lnh %2").arg(int(category)).arg(lnh).toStdString();
      for (const MultiDayKind kind : {MultiDayKind::Unsold, MultiDayKind::Newer}) {
        const bool unsold = kind == MultiDayKind::Unsold;
        const std::string which = what + (unsold ? ", unsold" : ", multi-day");
        MultiDaySheetSpec spec;
        spec.titleNames = workingTitleNames();
        spec.rules = MultiDayRules::of(kind);
        spec.category = category;
        spec.dates = r.dates;
        spec.lnhColumn = lnh;
        spec.from = dec12(3);
        spec.to = dec12(6);
        if (unsold)
          test::expectBlocksAsCells(r, spec, fillMultiDayBlocks, fillMultiDayBlockCells, {}, which);
        else
          test::expectBlocksAsCells(r, spec, fillMultiDaySheets, fillMultiDaySheetCells, {true, false}, which);
      }
    }
}

// The agents' lines and their groups' sums are filled in a few pieces at once: for fewer agents
// than pieces, as many, one more and several times as many, in groups of uneven sizes that
// straddle the pieces' bounds, every agent's "S", "U" and "%" figures (each agent's own, so a
// line set from another agent's shows) and every total read as the report written cell by cell.
TEST_F(UnsoldTest, AgentsFilledInPiecesReadAsTheCellsWhateverTheirCount) {
  for (const int count : {1, 2, 4, 5, 6, 7, 11, 23}) {
    MultiDayReport r;
    r.dates = days({3, 4, 5, 6, 7});
    r.holidays = {false, false, true, false, false};
    for (int k = 0; k < count; ++k) {
      MultiDayAgent a;
      a.code = QString("A%1").arg(k, 2, 10, QChar('0'));
      a.name = "AGENT " + a.code;
      a.location = QStringLiteral("TOWN");
      // Groups of 1, 3, 5 ... agents.
      int group = 0;
      while ((group + 1) * (group + 1) <= k) ++group;
      a.groupCode = QString("P%1").arg(group);
      a.groupName = a.promoterName = "PROMOTER " + a.groupCode;
      a.editionName = QStringLiteral("CITY");
      a.copies = a.returns = DayCells(int(r.dates.size()));
      for (int d = 0; d < int(r.dates.size()); ++d) {
        if (r.holidays[d]) continue;
        if ((k + d) % 4 != 3) a.copies[d] = (k * 7 + d * 3) % 11 - 1;  // some none, 0 and -1
        if ((k + 2 * d) % 3 != 0) a.returns[d] = k + d;
      }
      r.agents.push_back(std::move(a));
    }
    for (const MultiDayCategory category : {MultiDayCategory::None, MultiDayCategory::Promoter}) {
      r.category = category;
      MultiDaySheetSpec spec;
      spec.titleNames = workingTitleNames();
      spec.rules = MultiDayRules::of(MultiDayKind::Unsold);
      spec.category = category;
      spec.dates = r.dates;
      spec.from = dec12(3);
      spec.to = dec12(7);
      test::expectBlocksAsCells(r, spec, fillMultiDayBlocks, fillMultiDayBlockCells, {},
                                QString("%1 agents, category %2").arg(count).arg(int(category)).toStdString());
    }
  }
}

// A Show on the sheets of an earlier, longer one: the sheets read as the same Show on fresh
// sheets, and nothing of the earlier rows stays held below the captions (the layout's number
// columns once made a styled cell of every date of every earlier row).
TEST_F(UnsoldTest, AShowOnTheSheetsOfALongerOneReadsAsOnFreshSheets) {
  const MultiDayRequest longer = unsoldRequest(days({3, 4, 5, 6, 7}), MultiDayCategory::Promoter);
  const MultiDaySheetSpec longerSpec = unsoldSpec(longer, dec12(3), dec12(7));
  struct Case {
    QList<QDate> dates;
    MultiDayCategory category;
    QString group;
  } cases[] = {{days({4, 6}), MultiDayCategory::None, ""},
               {days({3, 4, 5, 6, 7}), MultiDayCategory::Area, ""},
               {days({6}), MultiDayCategory::None, "G1"}};
  for (const Case& c : cases) {
    MultiDayRequest q = unsoldRequest(c.dates, c.category);
    q.agentGroup = c.group;
    const MultiDaySheetSpec spec = unsoldSpec(q, c.dates.front(), c.dates.back());
    const MultiDayReport report = computeMultiDayPrintOrder(db(), q);
    ReportSheet d, s, freshD, freshS;
    layOutMultiDaySheets(d, s, longerSpec);
    fillMultiDayBlocks(d, s, computeMultiDayPrintOrder(db(), longer), longerSpec, "CITY UNIT");
    ASSERT_GT(d.rowCount(), 20);
    layOutMultiDaySheets(d, s, spec);
    const std::string what = QString("%1 dates, category %2, group '%3'").arg(c.dates.size()).arg(int(c.category))
                                 .arg(c.group).toStdString();
    EXPECT_LE(d.sheetData(d.currentSheet()).cells.size(), 4u) << what << ": laid out";
    fillMultiDayBlocks(d, s, report, spec, "CITY UNIT");
    layOutMultiDaySheets(freshD, freshS, spec);
    fillMultiDayBlocks(freshD, freshS, report, spec, "CITY UNIT");
    EXPECT_LE(d.sheetData(d.currentSheet()).cells.size(), 4u) << what << ": filled";
    expectSameSheet(d, freshD, what + ", despatch");
    // The summary keeps where the earlier one was scrolled to; its cells are those of fresh sheets.
    ASSERT_EQ(s.rowCount(), freshS.rowCount()) << what;
    for (int r = 1; r <= freshS.rowCount(); ++r)
      EXPECT_EQ(cells(s, r, freshS.columnCount()), cells(freshS, r, freshS.columnCount())) << what << " summary row " << r;
  }
}

namespace {

class UnsoldWindow : public UnsoldTest {
 protected:
  void TearDown() override {
    w.reset();
    UnsoldTest::TearDown();
  }
  frmrptSevenDayUnsoldPrintOrderII& open() {
    w = std::make_unique<frmrptSevenDayUnsoldPrintOrderII>();
    w->show();
    return *w;
  }
  std::unique_ptr<frmrptSevenDayUnsoldPrintOrderII> w;
};

}  // namespace

TEST_F(UnsoldWindow, OpensShowsByPromoterAndExportsTheVisibleTab) {
  auto& f = open();
  EXPECT_EQ(f.windowTitle(), "Multi Days Unsold  Print Order ");
  EXPECT_EQ(f.SSTab1->tabText(0), "Multiple Days Unsold Print Order");
  EXPECT_EQ(f.SSTab1->tabText(1), "Multiple Days Unsold Print Order Summary");
  QStringList categories;
  for (int i = 0; i < f.CbCategory->count(); ++i) categories << f.CbCategory->itemText(i);
  EXPECT_EQ(categories, (QStringList{"Promoter", "Edition", "Area"}));
  EXPECT_EQ(f.ChAuto, nullptr);
  EXPECT_EQ(f.ChZero, nullptr);
  ASSERT_NE(f.ChStall, nullptr);
  // The load's week: dates in columns 8 to 15, "Diff" in 16 on both sheets.
  EXPECT_EQ(f.FBook->sheet().text(4, 8), "03-12-12");
  EXPECT_EQ(f.FBook->sheet().text(4, 16), "Diff");
  EXPECT_EQ(f.FBookSummary->sheet().text(4, 16), "Diff");
  EXPECT_EQ(f.FBookSummary->sheet().text(3, 1), "Multi Days Print Order Summary");

  // Export before a report: nothing to export.
  f.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  plat().messages.clear();

  f.Dates->DTFrom->setDate(dec12(3));
  f.Dates->DTTo->setDate(dec12(6));
  f.CbCategory->setCurrentIndex(0);
  // A key in the unit box empties the category's code.
  f.TxCategoryCode->setText("P1");
  QTest::keyClick(f.TxUnitCode, Qt::Key_End);
  EXPECT_EQ(f.TxCategoryCode->text(), "");
  f.CbCharacter->setCurrentIndex(0);  // "LNH": every agent and the "LNH" column
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  const ReportSheet& d = f.FBook->sheet();
  EXPECT_EQ(cells(d, 4, 13).mid(6), (QStringList{"", "03-12-12", "04-12-12", "05-12-12", "06-12-12", "Diff", "LNH"}));
  // M1 under ANIL: the holiday's column empty, its letters in "LNH".
  EXPECT_EQ(cells(d, 16, 13), (QStringList{"3", "M1", "RAMAN, KOCHI", "ANIL", "", "CITY", "S", "22", "22", "", "28",
                                           "6", "LN"}));
  EXPECT_EQ(cells(d, 17, 12).mid(6), (QStringList{"U", "", "3", "", "2", "2"}));
  EXPECT_EQ(f.FBookSummary->sheet().text(3, 1), "Promoterwise Monthly Sales Confirmation Summary");
  // Row 2 names the working unit, whatever the unit box names.
  EXPECT_EQ(d.text(2, 1), ctx().CurrentUnitName);

  plat().acceptSuggested = true;
  f.CmExport->click();
  f.SSTab1->setCurrentIndex(1);
  f.CmExport->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  ASSERT_EQ(plat().saveCalls.size(), 2u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Multi Days Unsold  Print Order  U01 ");
  EXPECT_EQ(plat().saveCalls[1].suggested, "Multi Days Unsold  Print Order  [Summary] U01 ");
  circ::test::expectWorkbookHolds(QDir(exportFolder()).filePath("Multi Days Unsold  Print Order  [Summary] U01 .xlsx"),
                                  f.FBookSummary->sheet());
}

TEST_F(UnsoldWindow, RefusalsOfBadInput) {
  auto& f = open();
  struct Case {
    QDate from, to;
    bool pick;
    QString unit, message;
  } cases[] = {
      {dec12(3), dec12(3).addDays(257), false, "U01", "Report Limit Exceeded...,Please reduce the date difference.  "},
      {dec12(6), dec12(3), false, "U01", "Please check the dates.   "},
      {dec12(3), dec12(6), true, "U01", "Please Select Dates.   "},
      {dec12(3), dec12(6), false, "", "Please Select an Unit.   "},
  };
  for (const Case& c : cases) {
    plat().messages.clear();
    if (c.pick != f.Dates->pickMode()) (c.pick ? f.Dates->ChPickDate : f.Dates->ChkFromDate)->click();
    // To first: a To before From would be set to From.
    f.Dates->DTTo->setDate(c.to);
    f.Dates->DTFrom->setDate(c.from);
    f.TxUnitCode->setText(c.unit);
    f.CmShow->click();
    EXPECT_TRUE(plat().texts().contains(c.message))
        << c.message.toStdString() << ": " << plat().texts().join("|").toStdString();
    EXPECT_EQ(f.despatchRow(), 4);
    EXPECT_TRUE(f.FBook->sheet().isEmpty(5, 2));
  }
}

// The returns cannot be read: the error's text, the pointer back, and the next Show works.
TEST_F(UnsoldWindow, AFailingReadingIsShownAndTheWindowStaysUsable) {
  auto& f = open();
  f.Dates->DTTo->setDate(dec12(6));
  f.Dates->DTFrom->setDate(dec12(3));
  db().exec("RENAME TABLE circ_return TO circ_return_away");
  f.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].text.contains("circ_return")) << plat().messages[0].text.toStdString();
  EXPECT_FALSE(hourglassShown());
  EXPECT_EQ(f.despatchRow(), 4);
  db().exec("RENAME TABLE circ_return_away TO circ_return");
  plat().clear();
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_GT(f.despatchRow(), 4);
}
