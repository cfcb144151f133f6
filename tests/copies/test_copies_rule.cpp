#include <gtest/gtest.h>

#include <QSqlQuery>
#include <array>
#include <map>

#include "copies/core/CopiesOnDate.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

// One agent's lines (A1: own sale, a subscriber, billable free) and a second agent's scheme line.
enum LineId { L1, L2, L3, L4, kLines };
const CopyLine kLine[kLines] = {
    {"A1", "S1", "CP00000001", "DEFA1", ""},
    {"A1", "S1", "CP00000001", "SUB01", ""},
    {"A1", "S1", "CP00000003", "DEFA1", ""},
    {"A2", "S2", "CP00000021", "DEFA2", "SCH1"},
};

struct Row {
  QString unit, product, code;
  LineId line;
  QDate date;
  int total;
  int useFlag;
};

QDate dec(int d) { return QDate(2012, 12, d); }

// Codes give the order of posting; dates the day from which a total holds.
const std::vector<Row> kHistory = {
    {"U01", "ZAV", "AM0001", L1, dec(1), 10, 0},
    {"U01", "ZAV", "AM0002", L2, dec(2), 3, 0},
    {"U01", "ZAV", "AM0003", L1, dec(5), 12, 0},
    {"U01", "ZAV", "AM0004", L1, dec(5), 15, 0},  // the same line changed again on the same day
    {"U01", "ZAV", "AM0005", L2, dec(6), 5, 1},   // entered by a user who holds the flag
    {"U01", "ZAV", "AM0006", L3, dec(7), 9, 0},   // dated later, but posted before AM0007
    {"U01", "ZAV", "AM0007", L3, dec(4), 4, 0},
    {"U01", "ZAV", "AM0008", L1, dec(8), 0, 0},   // the line set to nothing
    {"U01", "ZAV", "AM0009", L4, dec(3), 2, 0},
    {"U01", "ZAV", "AM0011", L1, dec(9), 20, 1},
    {"U02", "ZAV", "AM0010", L1, dec(1), 99, 0},  // another unit
    {"U01", "BRV", "AM0012", L1, dec(1), 77, 0},  // another product
};

void insertHistory(Db& db, const std::vector<Row>& rows) {
  QString sql =
      "INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
      " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code, amendment_date,"
      " amendment_total, amendment_use_flag) VALUES ";
  QVariantList p;
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const CopyLine& l = kLine[r.line];
    sql += (i ? ", " : "") + QString("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    p << r.unit << r.code << r.product << l.agentCode << l.agentSerialNo << l.copyType << l.subCode << l.schemeCode
      << r.date << r.total << r.useFlag;
  }
  db.exec(sql, p);
}

int lineIndex(const CopyLine& l) {
  for (int i = 0; i < kLines; ++i)
    if (kLine[i].agentCode == l.agentCode && kLine[i].copyType == l.copyType && kLine[i].subCode == l.subCode &&
        kLine[i].schemeCode == l.schemeCode)
      return i;
  return -1;
}

constexpr int kNone = -1;  // the line has no row on or before the day

// Per line: the copies, or kNone.
std::array<int, kLines> onDate(Db& db, const CopiesScope& s, const QDate& d) {
  std::array<int, kLines> out;
  out.fill(kNone);
  for (const LineCopies& c : copiesOnDate(db, s, d)) {
    const int i = lineIndex(c.line);
    EXPECT_GE(i, 0) << c.line.agentCode.toStdString() << " " << c.line.subCode.toStdString();
    if (i < 0) continue;
    EXPECT_EQ(out[i], kNone) << "a line listed twice";
    EXPECT_EQ(c.line.agentSerialNo, kLine[i].agentSerialNo);
    out[i] = c.copies;
  }
  return out;
}

class CopiesRule : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    insertHistory(db(), kHistory);
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
    rebuildCopySpans(db(), circDb, "U02", "ZAV");
    rebuildCopySpans(db(), circDb, "U01", "BRV");
  }
  CopiesScope scope(bool flagged) {
    CopiesScope s = workingCopiesScope();
    s.countFlaggedRows = flagged;
    return s;
  }
};

}  // namespace

TEST_F(CopiesRule, CopiesOfEveryLineOnADay) {
  struct Case {
    QDate day;
    bool flagged;
    std::array<int, kLines> copies;  // L1 own sale, L2 subscriber, L3 free, L4 other agent
  } cases[] = {
      {QDate(2012, 11, 30), false, {kNone, kNone, kNone, kNone}},  // before any amendment
      {dec(1), false, {10, kNone, kNone, kNone}},
      {dec(2), false, {10, 3, kNone, kNone}},
      {dec(3), true, {10, 3, kNone, 2}},
      {dec(4), false, {10, 3, 4, 2}},
      {dec(5), false, {15, 3, 4, 2}},   // twice on one day: the greater code
      {dec(6), false, {15, 3, 4, 2}},   // the flagged row is not counted
      {dec(6), true, {15, 5, 4, 2}},    // ... unless the reader holds the flag
      {dec(7), false, {15, 3, 4, 2}},   // a later-dated row with a smaller code changes nothing
      {dec(8), false, {0, 3, 4, 2}},    // a line set to 0 is still a line
      {dec(9), false, {0, 3, 4, 2}},
      {dec(9), true, {20, 5, 4, 2}},
      {dec(31), true, {20, 5, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString() + (c.flagged ? " flagged" : ""));
    EXPECT_EQ(onDate(db(), scope(c.flagged), c.day), c.copies);
  }
}

TEST_F(CopiesRule, ScopeOfOneAgentAndOtherUnitsAndProducts) {
  CopiesScope s = scope(false);
  s.agentCode = "A2";
  EXPECT_EQ(onDate(db(), s, dec(10)), (std::array<int, kLines>{kNone, kNone, kNone, 2}));
  s = scope(false);
  s.unit = "U02";
  EXPECT_EQ(onDate(db(), s, dec(10)), (std::array<int, kLines>{99, kNone, kNone, kNone}));
  s = scope(false);
  s.product = "BRV";
  EXPECT_EQ(onDate(db(), s, dec(10)), (std::array<int, kLines>{77, kNone, kNone, kNone}));
  // The working context decides the flag: a user who holds it sees flagged rows.
  ctx().UserTypeFlag = true;
  EXPECT_EQ(onDate(db(), workingCopiesScope(), dec(9))[L1], 20);
  EXPECT_EQ(onDate(db(), CopiesScope::unflaggedOnly(WorkingYear::current()), dec(9))[L1], 0);
}

// The range reading agrees with the single-day reading on every day, in both flag modes,
// as spans (copiesOverRange) and as one row per line and day (copiesByDaySql).
TEST_F(CopiesRule, RangeAgreesWithTheSingleDayReadingDayByDay) {
  for (const bool flagged : {false, true}) {
    for (const auto& [from, to] : {std::pair{QDate(2012, 11, 28), dec(12)}, std::pair{dec(5), dec(6)},
                                   std::pair{dec(9), dec(9)}}) {
      SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + (flagged ? " flagged" : ""));
      const CopiesScope s = scope(flagged);
      const std::vector<LineDays> range = copiesOverRange(db(), s, from, to);

      std::map<std::pair<int, QDate>, int> byDay;
      const SqlPart p = copiesByDaySql(s, from, to);
      QSqlQuery q = db().query(p.sql, p.params);
      while (q.next()) {
        const CopyLine l{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString()};
        EXPECT_TRUE(byDay.emplace(std::pair{lineIndex(l), q.value(5).toDate()}, q.value(6).toInt()).second);
        EXPECT_EQ(l.agentSerialNo, kLine[lineIndex(l)].agentSerialNo);
      }

      size_t rows = 0;
      for (QDate d = from; d <= to; d = d.addDays(1)) {
        const std::array<int, kLines> expected = onDate(db(), s, d);
        std::array<int, kLines> fromRange, fromDays;
        fromRange.fill(kNone);
        fromDays.fill(kNone);
        const int i = int(from.daysTo(d));
        for (const LineDays& ld : range)
          if (ld.hasRowOn(i)) fromRange[lineIndex(ld.line)] = ld.copies[i];
        for (int l = 0; l < kLines; ++l) {
          auto it = byDay.find({l, d});
          if (it != byDay.end()) {
            fromDays[l] = it->second;
            ++rows;
          }
        }
        EXPECT_EQ(fromRange, expected) << d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(fromDays, expected) << d.toString(Qt::ISODate).toStdString();
      }
      EXPECT_EQ(rows, byDay.size());  // no row outside the range
    }
  }
}

TEST_F(CopiesRule, ReadersEmbedTheReadingInTheirOwnQuery) {
  // A print order sums the copies of the day by agent, leaving out lines at 0.
  const SqlPart p = copiesOnDateSql(scope(false), dec(8));
  QSqlQuery q = db().query("SELECT a.agent_code, SUM(a.copies) FROM (" + p.sql +
                               ") a WHERE a.copies <> 0 GROUP BY a.agent_code ORDER BY a.agent_code",
                           p.params);
  QStringList got;
  while (q.next()) got << q.value(0).toString() + "=" + q.value(1).toString();
  EXPECT_EQ(got, (QStringList{"A1=7", "A2=2"}));
}
