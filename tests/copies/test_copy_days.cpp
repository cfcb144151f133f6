#include <gtest/gtest.h>

#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <functional>

#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "copies/core/AgentStretches.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/CopyDays.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

struct Amend {
  QString code, agent, serial, type, sub;
  QDate date;
  int total;
  int useFlag = 0;
};

void store(Db& db, const QString& product, const std::vector<Amend>& rows) {
  for (const Amend& a : rows)
    db.exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
            " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code, amendment_date,"
            " amendment_total, amendment_use_flag) VALUES ('U01', ?, ?, ?, ?, ?, ?, '', ?, ?, ?)",
            {a.code, product, a.agent, a.serial, a.type, a.sub, a.date, a.total, a.useFlag});
}

QDate dec(int d) { return QDate(2012, 12, d); }
const QString kOwn = "CP00000001", kFree = "CP00000003";

// December 1-10 of unit U01, daily product. A print holiday on the 5th, an office holiday on the
// 7th (the paper is printed), an evening-paper holiday on the 3rd.
//   A1 (S1, promoter P1, area group M1): own line 10 from November, 12 from the 5th (dated on the
//      holiday), 20 from the 9th entered for the second view; a subscriber's 3 from the 3rd; 2 free.
//   A2 (S2, promoter P2, no area row): 5 from the 8th, then a back-dated 4 from the 4th posted
//      later (a greater code), which wins from the 4th on.
class CopyDaysTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    store(db(), "ZAV",
          {{"AM0001", "A1", "S1", kOwn, "DEFA1", QDate(2012, 11, 20), 10},
           {"AM0002", "A1", "S1", kOwn, "SUB01", dec(3), 3},
           {"AM0003", "A1", "S1", kOwn, "DEFA1", dec(5), 12},
           {"AM0004", "A1", "S1", kFree, "DEFA1", QDate(2012, 11, 1), 2},
           {"AM0005", "A2", "S2", kOwn, "DEFA2", dec(8), 5},
           {"AM0006", "A2", "S2", kOwn, "DEFA2", dec(4), 4},
           {"AM0008", "A1", "S1", kOwn, "DEFA1", dec(9), 20, 1}});
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
              " ('U01', 'ZAV', '2012-12-05', 0), ('U01', 'ZAV', '2012-12-07', 1), ('U01', 'BRV', '2012-12-03', 0)");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code, agent_area_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'P1', 'AR1'),"
              " ('U01', 'S2', 'A2', 'ZAV', 'P2', 'AR9'), ('U01', 'S1', 'A1', 'BRV', 'P7', '')");
    db().exec("INSERT INTO circ_area (area_code, area_master_unit, area_product_code, area_master_area) VALUES"
              " ('AR1', 'U01', 'ZAV', 'M1')");
  }
  CopyDaysRequest request() const {
    CopyDaysRequest r;
    r.scope = CopiesScope::unflaggedOnly(WorkingYear::current());
    r.from = dec(1);
    r.to = dec(10);
    r.copyTypes = {kOwn};
    return r;
  }
  // key: "copyDays days" (and "| split days" when split)
  QMap<QString, QString> figures(const CopyDaysRequest& r) {
    QMap<QString, QString> out;
    const auto f = CopyDays::read(db(), r);
    for (auto it = f.begin(); it != f.end(); ++it) {
      QString s = QString("%1 %2").arg(it.value().copyDays).arg(it.value().daysWithCopies);
      if (r.splitFrom.isValid())
        s += QString(" | %1 %2").arg(it.value().copyDaysFromSplit).arg(it.value().daysWithCopiesFromSplit);
      out[it.key()] = s;
    }
    return out;
  }
};

}  // namespace

TEST_F(CopyDaysTest, CopyDaysOfAHandComputedPeriod) {
  // Counted days: 1-4 and 6-10 (the 5th is a print holiday). A1's own copies on them:
  // 10 10 13 13 | 15 15 15 15 15 (the 12 dated the 5th holds from the 6th) = 121 over 9 days.
  // A2: 0 0 0 4 | 4 4 4 4 4 = 24 over 6 days. A1's free copies: 2 × 9 = 18.
  struct Case {
    const char* what;
    std::function<void(CopyDaysRequest&)> set;
    QMap<QString, QString> expected;
  } cases[] = {
      {"own copies per agent", {}, {{"A1", "121 9"}, {"A2", "24 6"}}},
      {"own and free copies", [](auto& r) { r.copyTypes = {kOwn, kFree}; }, {{"A1", "139 9"}, {"A2", "24 6"}}},
      {"every copy type", [](auto& r) { r.copyTypes.clear(); }, {{"A1", "139 9"}, {"A2", "24 6"}}},
      {"the free copies alone", [](auto& r) { r.copyTypes = {kFree}; }, {{"A1", "18 9"}}},
      {"A1 capped at 12 copies a day", [](auto& r) { r.dailyCap = {{"A1", 12}}; }, {{"A1", "104 9"}, {"A2", "24 6"}}},
      {"a cap above the copies changes nothing", [](auto& r) { r.dailyCap = {{"A1", 40}, {"A2", 4}}; },
       {{"A1", "121 9"}, {"A2", "24 6"}}},
      {"a cap of none", [](auto& r) { r.dailyCap = {{"A2", 0}}; }, {{"A1", "121 9"}, {"A2", "0 0"}}},
      {"holidays counted (the holiday's own amendment holds on it)", [](auto& r) { r.skipHolidays = false; },
       {{"A1", "136 10"}, {"A2", "28 7"}}},
      {"the evening paper's holidays: Sundays 2 and 9, and the 3rd", [](auto& r) { r.holidayProduct = "BRV"; },
       {{"A1", "98 7"}, {"A2", "24 6"}}},
      {"given days: Saturdays 1 and 8", [](auto& r) { r.days = {dec(1), dec(8)}; }, {{"A1", "25 2"}, {"A2", "4 1"}}},
      {"a given day that is a holiday adds nothing", [](auto& r) { r.days = {dec(5), dec(6)}; },
       {{"A1", "15 1"}, {"A2", "4 1"}}},
      {"the second view's row counts for its users",
       [](auto& r) { r.scope.countFlaggedRows = true; }, {{"A1", "137 9"}, {"A2", "24 6"}}},
      {"split from the 6th", [](auto& r) { r.splitFrom = dec(6); }, {{"A1", "121 9 | 75 5"}, {"A2", "24 6 | 20 5"}}},
      {"split before the period: all of it", [](auto& r) { r.splitFrom = dec(1).addDays(-3); },
       {{"A1", "121 9 | 121 9"}, {"A2", "24 6 | 24 6"}}},
      {"the unit's total", [](auto& r) { r.group = CopyDaysGroup::Unit; }, {{"U01", "145 9"}}},
      {"per promoter", [](auto& r) { r.group = CopyDaysGroup::Promoter; }, {{"P1", "121 9"}, {"P2", "24 6"}}},
      {"per promoter of the agents' evening-paper rows",
       [](auto& r) { r.group = CopyDaysGroup::Promoter; r.agentProduct = "BRV"; }, {{"P7", "121 9"}, {"", "24 6"}}},
      {"per area group: an agent without one under none", [](auto& r) { r.group = CopyDaysGroup::AreaGroup; },
       {{"M1", "121 9"}, {"", "24 6"}}},
      {"capped agents summed for the unit", [](auto& r) { r.group = CopyDaysGroup::Unit; r.dailyCap = {{"A1", 12}}; },
       {{"U01", "128 9"}}},
      {"per agent and copy type", [](auto& r) { r.copyTypes.clear(); r.byCopyType = true; },
       {{"A1\x1f" + kOwn, "121 9"}, {"A1\x1f" + kFree, "18 9"}, {"A2\x1f" + kOwn, "24 6"}}},
      {"per promoter and copy type, capped per copy type",
       [](auto& r) {
         r.copyTypes.clear();
         r.byCopyType = true;
         r.group = CopyDaysGroup::Promoter;
         r.dailyCap = {{"A1", 12}};
       },
       {{"P1\x1f" + kOwn, "104 9"}, {"P1\x1f" + kFree, "18 9"}, {"P2\x1f" + kOwn, "24 6"}}},
      {"one agent's scope", [](auto& r) { r.scope.agentCode = "A2"; }, {{"A2", "24 6"}}},
      {"agents chosen by code",
       [this](auto& r) {
         r.agents.rows = {"SELECT agent_code FROM " + qualified(circDb, "circ_agdetails") +
                              " WHERE unit_code = 'U01' AND agent_product_code = 'ZAV' AND agent_promoter_code = ?",
                          {"P2"}};
       },
       {{"A2", "24 6"}}},
      {"agents chosen by serial, keyed by the selection's code",
       [](auto& r) {
         r.agents = {{"SELECT 'S1' AS agent_serialno, 'X1' AS agent_code", {}}, AgentSelection::Match::Serial};
       },
       {{"X1", "121 9"}}},
      {"a period before every copy", [](auto& r) { r.from = QDate(2012, 10, 1); r.to = QDate(2012, 10, 31); },
       {}},
      {"To before From", [](auto& r) { r.to = dec(1).addDays(-1); }, {}},
  };
  for (const Case& c : cases) {
    CopyDaysRequest r = request();
    if (c.set) c.set(r);
    EXPECT_EQ(figures(r), c.expected) << c.what;
  }
}

TEST_F(CopyDaysTest, BillDaysCountFromTheFirstDayWithCopies) {
  // A2 has copies from the 4th: 6 counted days from there (the 5th is a holiday).
  const auto f = CopyDays::read(db(), request());
  EXPECT_EQ(f["A2"].daysFromFirstCopies, 6);
  EXPECT_EQ(f["A1"].daysFromFirstCopies, 9);
  // A line set to nothing mid-period: the later days still count from the first.
  store(db(), "ZAV", {{"AM0009", "A2", "S2", kOwn, "DEFA2", dec(9), 0}});
  rebuildCopySpans(db(), circDb, "U01", "ZAV");
  const auto g = CopyDays::read(db(), request());
  EXPECT_EQ(g["A2"].copyDays, 16);
  EXPECT_EQ(g["A2"].daysWithCopies, 4);
  EXPECT_EQ(g["A2"].daysFromFirstCopies, 6);
}

// Random histories against the rule read day by day from the amendment history itself.
TEST_F(CopyDaysTest, AgreesWithADayByDayReadingOnRandomData) {
  db().exec("DELETE FROM amendment");
  db().exec("DELETE FROM holiday_master");
  QRandomGenerator rnd(20121201);
  const QStringList agents{"A1", "A2", "A3", "A4", "A5", "A6"};
  const QStringList types{kOwn, kFree, "CP00000021"};
  const QDate start(2012, 11, 15), from(2012, 12, 1), to(2012, 12, 31);
  std::vector<Amend> rows;
  for (int i = 0; i < 160; ++i) {
    const int a = int(rnd.bounded(agents.size()));
    Amend m;
    m.code = QString("AM%1").arg(1000 + i);  // posting order; dates are random, so many are back-dated
    m.agent = agents[a];
    m.serial = "S" + QString::number(a + 1);
    m.type = types[int(rnd.bounded(types.size()))];
    m.sub = rnd.bounded(3) == 0 ? "SUB" + QString::number(a) : "DEF" + m.agent;
    m.date = start.addDays(rnd.bounded(50));
    m.total = int(rnd.bounded(25));
    m.useFlag = rnd.bounded(6) == 0 ? 1 : 0;
    rows.push_back(m);
  }
  store(db(), "ZAV", rows);
  rebuildCopySpans(db(), circDb, "U01", "ZAV");
  QSet<QDate> printHolidays;
  for (int i = 0; i < 6; ++i) {
    const QDate d = from.addDays(rnd.bounded(31));
    const int aff = i < 4 ? 0 : 1;
    db().exec("INSERT IGNORE INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec)"
              " VALUES ('U01', 'ZAV', ?, ?)",
              {d, aff});
  }
  const HolidayCalendar cal = HolidayCalendar::load(db(), from, to, "U01", "ZAV", circDb);
  for (int i = 0; i <= 30; ++i)
    if (cal.isHoliday(from.addDays(i))) printHolidays.insert(from.addDays(i));
  // Some amendments fall on a print holiday (holiday-dated changes).
  int holidayDated = 0;
  for (const Amend& m : rows) holidayDated += printHolidays.contains(m.date) ? 1 : 0;
  ASSERT_GT(holidayDated, 0);

  for (int round = 0; round < 4; ++round) {
    CopyDaysRequest r;
    r.scope = CopiesScope::unflaggedOnly(WorkingYear::current());
    r.scope.countFlaggedRows = round % 2 == 1;
    r.from = from;
    r.to = to;
    r.copyTypes = round < 2 ? QStringList{kOwn} : QStringList{kOwn, "CP00000021"};
    if (round >= 2)
      for (int i = 0; i <= 30; ++i)
        if (rnd.bounded(3) == 0) r.days << from.addDays(i);
    for (const QString& a : agents)
      if (rnd.bounded(2) == 0) r.dailyCap.insert(a, int(rnd.bounded(30)));
    r.splitFrom = from.addDays(rnd.bounded(31));

    // Day by day: every line's copies from the history, summed per agent, capped, on counted days.
    QHash<QString, CopyDaysFigures> expected;
    for (int i = 0; i <= 30; ++i) {
      const QDate d = from.addDays(i);
      if (printHolidays.contains(d)) continue;
      if (!r.days.isEmpty() && !r.days.contains(d)) continue;
      QHash<QString, int> day;
      for (const LineCopies& c : copiesOnDateFromHistory(db(), r.scope, d))
        if (r.copyTypes.contains(c.line.copyType)) day[c.line.agentCode] += c.copies;
      for (auto it = day.begin(); it != day.end(); ++it) {
        const int capped = r.dailyCap.contains(it.key()) ? qMin(it.value(), r.dailyCap[it.key()]) : it.value();
        CopyDaysFigures& f = expected[it.key()];
        f.copyDays += capped;
        f.daysWithCopies += capped != 0;
        if (d >= r.splitFrom) {
          f.copyDaysFromSplit += capped;
          f.daysWithCopiesFromSplit += capped != 0;
        }
      }
    }
    const QHash<QString, CopyDaysFigures> got = CopyDays::read(db(), r);
    qint64 unitTotal = 0;
    for (const QString& a : agents) {
      const CopyDaysFigures e = expected.value(a), g = got.value(a);
      EXPECT_EQ(g.copyDays, e.copyDays) << "round " << round << " " << a.toStdString();
      EXPECT_EQ(g.daysWithCopies, e.daysWithCopies) << "round " << round << " " << a.toStdString();
      EXPECT_EQ(g.copyDaysFromSplit, e.copyDaysFromSplit) << "round " << round << " " << a.toStdString();
      EXPECT_EQ(g.daysWithCopiesFromSplit, e.daysWithCopiesFromSplit) << "round " << round << " " << a.toStdString();
      unitTotal += e.copyDays;
    }
    ASSERT_GT(unitTotal, 0) << "round " << round;
    r.group = CopyDaysGroup::Unit;
    EXPECT_EQ(CopyDays::read(db(), r).value("U01").copyDays, unitTotal) << "round " << round;
  }
}

// A period of several months is read in one stretch of the spans, a month in pieces: each span's
// days are cut to the period at both ends, so a long period's figures are its months' added up,
// whatever the spans' ends (a line's first row, a change mid-month, an open last span, a line set
// to nothing, lines of one agent of several copy types).
TEST_F(CopyDaysTest, APeriodOfMonthsAddsUpItsMonths) {
  store(db(), "ZAV",
        {{"AM0101", "A2", "S2", kFree, "DEFA2", QDate(2012, 10, 31), 7},
         {"AM0102", "A2", "S2", kFree, "DEFA2", QDate(2012, 11, 30), 0},
         {"AM0103", "A2", "S2", kFree, "DEFA2", QDate(2013, 1, 1), 9},
         {"AM0104", "A3", "S3", kOwn, "DEFA3", QDate(2013, 1, 31), 6}});
  rebuildCopySpans(db(), circDb, "U01", "ZAV");
  const QDate months[] = {QDate(2012, 10, 1), QDate(2012, 11, 1), QDate(2012, 12, 1), QDate(2013, 1, 1)};
  for (const bool byType : {false, true}) {
    CopyDaysRequest whole = request();
    whole.copyTypes.clear();
    whole.byCopyType = byType;
    whole.from = months[0];
    whole.to = QDate(2013, 1, 31);
    QHash<QString, std::pair<qint64, int>> added;
    for (const QDate& m : months) {
      CopyDaysRequest r = whole;
      r.from = m;
      r.to = m.addMonths(1).addDays(-1);
      const auto f = CopyDays::read(db(), r);
      for (auto it = f.begin(); it != f.end(); ++it) {
        added[it.key()].first += it.value().copyDays;
        added[it.key()].second += it.value().daysWithCopies;
      }
    }
    QHash<QString, std::pair<qint64, int>> read;
    const auto f = CopyDays::read(db(), whole);
    for (auto it = f.begin(); it != f.end(); ++it) read[it.key()] = {it.value().copyDays, it.value().daysWithCopies};
    EXPECT_EQ(read, added) << (byType ? "per copy type" : "per agent");
    // A3's line starts on the last day, A2's free copies stop for December.
    EXPECT_EQ(read.value(byType ? "A3\x1f" + kOwn : "A3"), std::make_pair(qint64(6), 1));
  }
  // By hand: A2's free copies, 7 on the 31st of October and 30 days of November but its 30th
  // (set to nothing), then 9 a day over January (no holiday outside December's 5th).
  CopyDaysRequest r = request();
  r.copyTypes = {kFree};
  r.scope.agentCode = "A2";
  r.from = months[0];
  r.to = QDate(2013, 1, 31);
  EXPECT_EQ(CopyDays::read(db(), r).value("A2").copyDays, 7 + 29 * 7 + 31 * 9);
}

// A large unit's spans are read in stretches of agent codes at once: every agent counts once,
// those at the stretches' bounds and codes no agent row holds (below the first, between two,
// beyond the last) included, and agents on both sides of a bound that a selection keys alike are
// summed (and capped) as one.
TEST_F(CopyDaysTest, ALargeUnitsStretchesOfAgentsCountEveryAgentOnce) {
  db().exec("SET SESSION max_recursive_iterations = 100000");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) WITH RECURSIVE"
            " n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) SELECT 'U03', CONCAT('T', i),"
            " CONCAT('B', LPAD(i, 4, '0')), 'ZAV' FROM n");
  const QStringList bounds = agentStretchBounds(db(), circDb, "U03", "ZAV", 5, kAgentsPerStretch);
  ASSERT_GE(bounds.size(), 2);
  // One line an agent, from a day between mid-November and early December.
  db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
            " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code, amendment_date,"
            " amendment_total, amendment_use_flag) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
            " WHERE i < 6000) SELECT 'U03', CONCAT('AX', LPAD(i, 5, '0')), 'ZAV', CONCAT('B', LPAD(i, 4, '0')),"
            " CONCAT('T', i), 'CP00000001', CONCAT('DEFB', i), '', '2012-11-15' + INTERVAL MOD(i, 20) DAY,"
            " 1 + MOD(i, 9), 0 FROM n");
  const QString below = QString("B%1").arg(bounds[0].mid(1).toInt() - 1, 4, 10, QChar('0'));
  int no = 0;
  for (const QString& a : {QString("0LOW"), QString("B2500X"), QString("ZZZZ")})
    store(db(), "ZAV", {{QString("AY%1").arg(++no), a, "T" + a, kOwn, "DEF" + a, QDate(2012, 11, 1), 3}});
  // U03's rows go into the table the fixture's store writes for U01.
  db().exec("UPDATE amendment SET unit_code = 'U03' WHERE amendment_code LIKE 'AY%'");
  rebuildCopySpans(db(), circDb, "U03", "ZAV");

  for (const auto& [from, to] : {std::pair{dec(1), dec(31)}, std::pair{QDate(2012, 10, 1), QDate(2013, 1, 31)}}) {
    CopyDaysRequest r;
    r.scope = {circDb, "U03", "ZAV", false, {}};
    r.from = from;
    r.to = to;
    r.copyTypes = {kOwn};
    // Each agent's one row holds from its day to the period's end (U03 has no holidays).
    QHash<QString, qint64> expected;
    QSqlQuery q = db().query("SELECT amendment_agent_code, amendment_total * GREATEST(0, DATEDIFF(?,"
                             " GREATEST(amendment_date, ?)) + 1) FROM amendment WHERE unit_code = 'U03'",
                             {to, from});
    while (q.next()) expected.insert(q.value(0).toString(), q.value(1).toLongLong());
    ASSERT_EQ(expected.size(), 6003);
    QHash<QString, qint64> got;
    const auto f = CopyDays::read(db(), r);
    for (auto it = f.begin(); it != f.end(); ++it) got.insert(it.key(), it.value().copyDays);
    EXPECT_EQ(got, expected) << from.toString(Qt::ISODate).toStdString();

    // The agents either side of the first bound chosen by serial under one code, capped together.
    r.agents = {{"SELECT ? AS agent_serialno, 'X' AS agent_code UNION ALL SELECT ?, 'X'",
                 {"T" + QString::number(below.mid(1).toInt()), "T" + QString::number(bounds[0].mid(1).toInt())}},
                AgentSelection::Match::Serial};
    const qint64 both = expected.value(below) + expected.value(bounds[0]);
    EXPECT_EQ(CopyDays::read(db(), r).value("X").copyDays, both);
    const int dailyOfBoth = 1 + below.mid(1).toInt() % 9 + 1 + bounds[0].mid(1).toInt() % 9;
    r.dailyCap = {{"X", dailyOfBoth - 1}};
    const auto capped = CopyDays::read(db(), r).value("X");
    EXPECT_LT(capped.copyDays, both) << "the cap holds for the two agents' day together";
    EXPECT_GT(capped.copyDays, 0);
  }
}
