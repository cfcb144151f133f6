#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSqlQuery>
#include <map>
#include <optional>
#include <tuple>

#include "copies/core/CopiesOnDate.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

// Three agents with several lines each: own sale line, subscribers, a scheme line.
const std::vector<CopyLine> kLines = {
    {"A1", "S1", "CP00000001", "DEFA1", ""},   {"A1", "S1", "CP00000001", "SUB01", ""},
    {"A1", "S1", "CP00000003", "DEFA1", ""},   {"A2", "S2", "CP00000001", "DEFA2", ""},
    {"A2", "S2", "CP00000021", "DEFA2", "SC1"}, {"A3", "S3", "CP00000005", "SUB07", ""},
    {"A3", "S3", "CP00000005", "sub05", ""},  // before SUB07 whatever the case
};

using LineKey = std::tuple<QString, QString, QString, QString>;
LineKey keyOf(const CopyLine& l) { return {l.agentCode, l.copyType, l.subCode, l.schemeCode}; }

struct StoredRow {
  QString code;
  LineKey line;
  QDate date;
  int total;
  int useFlag;
};

// What a line has on a day by the rule, read straight off the rows: the total of the greatest
// code dated on or before the day among the rows the reader counts.
struct RuleCopies {
  QString code;
  int copies;
  bool operator==(const RuleCopies&) const = default;
};
std::map<LineKey, RuleCopies> byRule(const std::vector<StoredRow>& rows, const QDate& day, bool flagged) {
  std::map<LineKey, RuleCopies> out;
  for (const StoredRow& r : rows) {
    if (r.date > day || (!flagged && r.useFlag != 0)) continue;
    auto it = out.find(r.line);
    if (it == out.end() || it->second.code < r.code) out[r.line] = {r.code, r.total};
  }
  return out;
}

std::map<LineKey, RuleCopies> bySpans(Db& db, const CopiesScope& s, const QDate& day) {
  std::map<LineKey, RuleCopies> out;
  for (const LineCopies& c : copiesOnDate(db, s, day)) {
    const bool fresh = out.emplace(keyOf(c.line), RuleCopies{c.amendmentCode, c.copies}).second;
    EXPECT_TRUE(fresh) << "a line read twice";
  }
  return out;
}

class CopySpans : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO numbersetup VALUES ('ZAV_AMD_U01', 'AM000001')");
  }

  std::vector<StoredRow> storedRows() {
    std::vector<StoredRow> out;
    QSqlQuery q = db().query(
        "SELECT amendment_code, amendment_agent_code, amendment_copy_type, amendment_sub_code, amendment_scheme_code,"
        " amendment_date, amendment_total, amendment_use_flag FROM amendment WHERE unit_code = 'U01'"
        " AND amendment_product_code = 'ZAV'");
    while (q.next())
      out.push_back({q.value(0).toString(),
                     {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()},
                     q.value(5).toDate(), q.value(6).toInt(), q.value(7).toInt()});
    return out;
  }

  QStringList spanTable() {
    QSqlQuery q = db().query("SELECT * FROM copy_span ORDER BY unit_code, product_code, all_rows, agent_code,"
                             " copy_type, sub_code, scheme_code, from_day");
    QStringList out;
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < 12; ++i) cells << q.value(i).toString();
      out << cells.join('|');
    }
    return out;
  }

  // Every reading agrees with the rule on every day from before the first row to after the last.
  void expectReadingsFollowTheRule(const QDate& first, const QDate& last) {
    const std::vector<StoredRow> rows = storedRows();
    const QDate from = first.addDays(-3), to = last.addDays(3);
    for (const bool flagged : {false, true}) {
      CopiesScope s = workingCopiesScope();
      s.countFlaggedRows = flagged;
      // The whole history, most of it, and a few days inside one month.
      const std::vector<std::pair<QDate, QDate>> ranges = {{from, to}, {first.addDays(9), to},
                                                           {first.addDays(20), first.addDays(30)}};
      std::vector<std::vector<LineDays>> read;
      for (const auto& [a, b] : ranges) read.push_back(copiesOverRange(db(), s, a, b));
      for (QDate d = from; d <= to; d = d.addDays(1)) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString() + (flagged ? " all rows" : " unflagged rows"));
        const std::map<LineKey, RuleCopies> expected = byRule(rows, d, flagged);
        ASSERT_EQ(bySpans(db(), s, d), expected);
        // Lines come in the order the server gives their codes.
        std::vector<LineKey> order, serverOrder;
        for (const LineCopies& c : copiesOnDate(db(), s, d)) order.push_back(keyOf(c.line));
        const SqlPart p = copiesOnDateSql(s, d);
        QSqlQuery q = db().query("SELECT * FROM (" + p.sql + ") a ORDER BY agent_code, copy_type, sub_code, scheme_code",
                                 p.params);
        while (q.next())
          serverOrder.push_back({q.value(0).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()});
        EXPECT_EQ(order, serverOrder);
        std::map<LineKey, int> wanted;
        for (const auto& [k, v] : expected) wanted[k] = v.copies;
        for (size_t r = 0; r < ranges.size(); ++r) {
          if (d < ranges[r].first || d > ranges[r].second) continue;
          const int i = int(ranges[r].first.daysTo(d));
          std::map<LineKey, int> fromRange;
          for (const LineDays& l : read[r])
            if (l.hasRowOn(i)) fromRange[keyOf(l.line)] = l.copies[i];
          EXPECT_EQ(fromRange, wanted) << "range " << r;
        }
      }
    }
  }
};

}  // namespace

// Random postings through the one writer: back-dated rows, rows of both use flags, same-day
// rewrites and withdrawals. The spans it keeps give the rule's copies day by day, and equal
// what a full rebuild from the history makes.
TEST_F(CopySpans, KeptByThePostingTheyFollowTheRuleDayByDay) {
  for (const quint32 seed : {11u, 2024u, 777u}) {
    SCOPED_TRACE(seed);
    db().exec("DELETE FROM amendment");
    db().exec("DELETE FROM circ_ag_copy");
    db().exec("DELETE FROM copy_span");
    QRandomGenerator rng(seed);
    const QDate first(2012, 11, 20);  // the history crosses two firsts of a month
    QDate last = first;
    for (int i = 0; i < 120; ++i) {
      ctx().UserTypeFlag = rng.bounded(5) == 0;
      CopyChange c;
      c.line = kLines[rng.bounded(int(kLines.size()))];
      // Mostly forward; about one in four back-dated before rows the line already has.
      c.date = first.addDays(rng.bounded(4) == 0 ? int(rng.bounded(15)) : int(rng.bounded(45)));
      last = qMax(last, c.date);
      c.sameDay = rng.bounded(2) ? SameDayRule::RewriteDayRow : SameDayRule::NewRow;
      const int delta = int(rng.bounded(9)) - 3;
      c.plus = qMax(delta, 0);
      c.minus = qMax(-delta, 0);
      c.skipBelowZero = true;
      // A rewrite of the day's row is posted on the day as the amendment window shows it.
      if (c.sameDay == SameDayRule::RewriteDayRow)
        c.shownDay = shownDayRow(db(), c.line, c.date, workingCopiesScope());
      postCopyChange(db(), c, workingCopiesScope());
    }
    ASSERT_GT(db().scalar("SELECT COUNT(*) FROM amendment WHERE amendment_use_flag = 1").toInt(), 0);
    expectReadingsFollowTheRule(first, last);
    const QStringList kept = spanTable();
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
    EXPECT_EQ(spanTable(), kept);
  }
}

// Postings at the edges of a line's spans, each followed by a look at every day and at what a
// rebuild from the history makes: before the first row, after the last, inside a span, on the
// first of a month, overriding rows dated after it, same-day rewrites and withdrawals of either
// use flag, and staged figures.
TEST_F(CopySpans, EachPostingWritesTheSpansARebuildWouldMake) {
  const CopyLine line = kLines[0], other = kLines[1];
  struct Step {
    const char* what;
    QDate date;
    int plus = 0, minus = 0;
    bool flagged = false;
    SameDayRule sameDay = SameDayRule::NewRow;
    std::optional<StagedFigures> staged = {};
  };
  const std::vector<Step> steps = {
      {"the line's first row", QDate(2012, 11, 20), 10},
      {"after the last row, in the same month", QDate(2012, 11, 26), 2},
      {"after the last row, two months on", QDate(2013, 1, 14), 0, 3},
      {"before the first row", QDate(2012, 11, 2), 4},
      {"inside a span that crosses a first of a month", QDate(2012, 12, 10), 1},
      {"on a first of a month", QDate(2013, 1, 1), 5},
      {"before rows it overrides, across two firsts of a month", QDate(2012, 11, 24), 0, 1},
      {"a flagged row inside the history", QDate(2012, 12, 20), 7, 0, true},
      {"a flagged rewrite of its own day", QDate(2012, 12, 20), 9, 0, true, SameDayRule::RewriteDayRow},
      {"an unflagged rewrite on that day takes a row of its own", QDate(2012, 12, 20), 1, 0, false,
       SameDayRule::RewriteDayRow},
      {"a rewrite of the first row's day", QDate(2012, 11, 2), 6, 0, false, SameDayRule::RewriteDayRow},
      {"a withdrawal of a day's change", QDate(2012, 12, 10), 0, 0, false, SameDayRule::RewriteDayRow},
      {"the flagged day withdrawn", QDate(2012, 12, 20), 0, 0, true, SameDayRule::RewriteDayRow},
      {"staged figures", QDate(2013, 2, 3), 2, 0, false, SameDayRule::NewRow, StagedFigures{30, 32}},
      {"a rewrite on a day without a row of its own", QDate(2013, 2, 28), 3, 0, false, SameDayRule::RewriteDayRow},
  };
  // A neighbouring line whose spans must stay as they are.
  CopyChange n;
  n.line = other;
  n.date = QDate(2012, 11, 22);
  n.plus = 3;
  postCopyChange(db(), n, workingCopiesScope());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ctx().UserTypeFlag = step.flagged;
    CopyChange c;
    c.line = line;
    c.date = step.date;
    c.plus = step.plus;
    c.minus = step.minus;
    c.sameDay = step.sameDay;
    c.staged = step.staged;
    if (c.sameDay == SameDayRule::RewriteDayRow) c.shownDay = shownDayRow(db(), c.line, c.date, workingCopiesScope());
    postCopyChange(db(), c, workingCopiesScope());
    const QStringList kept = spanTable();
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
    ASSERT_EQ(spanTable(), kept);
  }
  ctx().UserTypeFlag = false;
  ASSERT_EQ(db().scalar("SELECT COUNT(*) FROM amendment WHERE amendment_use_flag = 1").toInt(), 0);
  ASSERT_EQ(db().scalar("SELECT COUNT(*) FROM amendment WHERE amendment_date = '2012-12-20'").toInt(), 1);
  expectReadingsFollowTheRule(QDate(2012, 11, 2), QDate(2013, 2, 28));
}

// History written past the posting (as loaded in bulk or by an older version) gets its spans
// from the rebuild, for the unit and product it names only.
TEST_F(CopySpans, RebuiltFromTheHistoryTheyFollowTheRuleDayByDay) {
  QRandomGenerator rng(4242);
  const QDate first(2013, 1, 5);
  QDate last = first;
  QString sql = "INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
                " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code,"
                " amendment_date, amendment_total, amendment_use_flag) VALUES ";
  QVariantList p;
  for (int i = 1; i <= 300; ++i) {
    const CopyLine& l = kLines[rng.bounded(int(kLines.size()))];
    // Codes in posting order, dates anywhere in the month: many rows are back-dated.
    const QDate d = first.addDays(int(rng.bounded(31)));
    last = qMax(last, d);
    sql += QString(i > 1 ? ", " : "") + "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const QString unit = i % 10 == 0 ? "U02" : "U01";
    p << unit << QString("AM%1").arg(i, 6, 10, QChar('0')) << "ZAV" << l.agentCode << l.agentSerialNo << l.copyType
      << l.subCode << l.schemeCode << d << int(rng.bounded(40)) << (rng.bounded(6) == 0 ? 1 : 0);
  }
  db().exec(sql, p);
  EXPECT_EQ(rebuildMissingCopySpans(db(), circDb), 2);  // U01 and U02
  EXPECT_EQ(rebuildMissingCopySpans(db(), circDb), 0);  // nothing is missing any more
  expectReadingsFollowTheRule(first, last);
  // A repair gives the same spans again.
  const QStringList built = spanTable();
  rebuildCopySpans(db(), circDb, "U01", "ZAV");
  EXPECT_EQ(spanTable(), built);
  // Built a few agents a statement, the same spans.
  for (const int agents : {1, 2}) {
    rebuildCopySpans(db(), circDb, "U01", "ZAV", agents);
    EXPECT_EQ(spanTable(), built) << agents << " agents a statement";
  }
}

// Workstations posting at once to the same and to neighbouring lines, back-dated or not:
// every posting keeps its line's spans, none is lost, none fails.
TEST_F(CopySpans, WorkstationsPostingAtOnceLeaveTheSpansOfTheirHistory) {
  const QDate first(2012, 11, 25);
  const QStringList errors = onWorkstations(4, [&](Db& conn, int n) {
    QRandomGenerator rng{quint32(n)};
    for (int i = 0; i < 20; ++i) {
      CopyChange c;
      c.line = kLines[rng.bounded(int(kLines.size()))];
      c.date = first.addDays(int(rng.bounded(20)));
      c.plus = 1 + int(rng.bounded(3));
      postCopyChange(conn, c, workingCopiesScope());
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), 80);
  expectReadingsFollowTheRule(first, first.addDays(19));
  const QStringList kept = spanTable();
  rebuildCopySpans(db(), circDb, "U01", "ZAV");
  EXPECT_EQ(spanTable(), kept);
}
