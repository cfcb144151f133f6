#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <optional>

#include "common/core/Counts.h"
#include "common/core/NumberSeries.h"
#include "CopyChanges.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"
#include "support/ServerInfo.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

const CopyLine kOwn{"A1", "S1", "CP00000001", "DEFA1", ""};
const CopyLine kSubscriber{"A1", "S1", "CP00000001", "SUB01", ""};
const CopyLine kOtherAgent{"A0", "S0", "CP00000001", "DEFA0", ""};

QDate dec(int d) { return QDate(2012, 12, d); }

class CopyPostingTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO numbersetup VALUES ('ZAV_AMD_U01', 'AM000001')");
  }
  CopyChange change(const CopyLine& l, const QDate& d, int plus, int minus) { return test::copyChange(l, d, plus, minus); }
  int running(const CopyLine& l) { return runningCopies(db(), workingCopiesScope(), l); }
  // The line's day as the amendment window shows it before its change.
  ShownRecord shown(const CopyChange& c) { return shownDayRow(db(), c.line, c.date, workingCopiesScope()); }
  ConnectParams workstation(bool cluster) { return test::workstationParams(circDb, cluster); }
  int lineRows() { return db().scalar("SELECT COUNT(*) FROM circ_ag_copy").toInt(); }
  int amendmentRows() { return db().scalar("SELECT COUNT(*) FROM amendment").toInt(); }
  QString series() { return db().scalar("SELECT no_value FROM numbersetup").toString(); }
  // code, previous, plus, minus, total, use flag, auto flag, reason, date
  QStringList row(const QString& code) {
    QSqlQuery q = db().query(
        "SELECT amendment_previous_copies, amendment_plus, amendment_minus, amendment_total, amendment_use_flag,"
        " amendment_auto_flag, amendment_reason, amendment_date, amendment_agent_serialno, created_by"
        " FROM amendment WHERE amendment_code = ?",
        {code});
    if (!q.next()) return {};
    QStringList out;
    for (int i = 0; i < 10; ++i) out << q.value(i).toString();
    return out;
  }
};

}  // namespace

TEST_F(CopyPostingTest, FirstChangeOfALineWritesTheRowAndTheLine) {
  CopyChange c = change(kOwn, dec(11), 5, 0);
  c.reason = "R01";
  const PostedChange r = postCopyChange(db(), c, workingCopiesScope());
  EXPECT_EQ(r.kind, PostedChange::Inserted);
  EXPECT_EQ(r.code, "AM000001");
  EXPECT_EQ(r.previous, 0);
  EXPECT_EQ(r.total, 5);
  EXPECT_EQ(row("AM000001"), (QStringList{"0", "5", "0", "5", "0", "0", "R01", "2012-12-11", "S1", "1"}));
  EXPECT_EQ(series(), "AM000002");
  EXPECT_EQ(running(kOwn), 5);
  EXPECT_EQ(db().scalar("SELECT CONCAT(agent_serialno, '|', agent_scheme_code, '|', agent_code) FROM circ_ag_copy")
                .toString(),
            "S1||A1");
}

// The poster's own differences: a new row per change, or the day's row rewritten and withdrawn.
TEST_F(CopyPostingTest, SameDayChangesByRule) {
  postCopyChange(db(), change(kOwn, dec(11), 10, 0), workingCopiesScope());  // AM000001: 0 -> 10

  // Another writer: every change is a row of its own, built on the running copies.
  CopyChange transfer = change(kOwn, dec(12), 3, 0);
  transfer.autoFlag = true;
  PostedChange r = postCopyChange(db(), transfer, workingCopiesScope());
  EXPECT_EQ(r.code, "AM000002");
  EXPECT_EQ(row("AM000002").mid(0, 6), (QStringList{"10", "3", "0", "13", "0", "1"}));
  r = postCopyChange(db(), transfer, workingCopiesScope());
  EXPECT_EQ(r.code, "AM000003");
  EXPECT_EQ(r.previous, 13);
  EXPECT_EQ(running(kOwn), 16);

  // The amendment window: the day's row is rewritten with its own previous copies, no new code.
  CopyChange window = change(kOwn, dec(13), 4, 0);
  window.sameDay = SameDayRule::RewriteDayRow;
  window.shownDay = shown(window);
  r = postCopyChange(db(), window, workingCopiesScope());
  EXPECT_EQ(r.kind, PostedChange::Inserted);
  EXPECT_EQ(r.code, "AM000004");
  window.plus = 0;
  window.minus = 6;
  window.shownDay = shown(window);
  r = postCopyChange(db(), window, workingCopiesScope());
  EXPECT_EQ(r.kind, PostedChange::Rewritten);
  EXPECT_EQ(r.code, "AM000004");
  EXPECT_EQ(row("AM000004").mid(0, 4), (QStringList{"16", "0", "6", "10"}));
  EXPECT_EQ(series(), "AM000005");
  EXPECT_EQ(running(kOwn), 10);

  // Plus 0 and minus 0 withdraw the day's change: the line goes back to that row's previous copies.
  window.minus = 0;
  window.shownDay = shown(window);
  r = postCopyChange(db(), window, workingCopiesScope());
  EXPECT_EQ(r.kind, PostedChange::Withdrawn);
  EXPECT_TRUE(row("AM000004").isEmpty());
  EXPECT_EQ(running(kOwn), 16);
  EXPECT_EQ(amendmentRows(), 3);
  EXPECT_EQ(series(), "AM000005");
}

TEST_F(CopyPostingTest, UseFlagLinesStagedFiguresAndSkips) {
  // A user who holds the flag posts rows of flag 1 and never rewrites a row of flag 0.
  CopyChange window = change(kOwn, dec(11), 2, 0);
  window.sameDay = SameDayRule::RewriteDayRow;
  window.shownDay = shown(window);
  postCopyChange(db(), window, workingCopiesScope());
  ctx().UserTypeFlag = true;
  window.plus = 1;
  window.shownDay = shown(window);
  const PostedChange flagged = postCopyChange(db(), window, workingCopiesScope());
  EXPECT_EQ(flagged.kind, PostedChange::Inserted);
  EXPECT_EQ(row(flagged.code).mid(0, 5), (QStringList{"2", "1", "0", "3", "1"}));
  ctx().UserTypeFlag = false;

  // The default line and a subscriber line of one agent and copy type are two lines.
  postCopyChange(db(), change(kSubscriber, dec(11), 1, 0), workingCopiesScope());
  EXPECT_EQ(running(kSubscriber), 1);
  EXPECT_EQ(running(kOwn), 3);
  EXPECT_EQ(lineRows(), 2);

  // Staged figures are posted as they stand and set the line to the staged total.
  CopyChange staged = change(kSubscriber, dec(12), 0, 1);
  staged.staged = StagedFigures{7, 0};
  PostedChange r = postCopyChange(db(), staged, workingCopiesScope());
  EXPECT_EQ(row(r.code).mid(0, 4), (QStringList{"7", "0", "1", "0"}));
  EXPECT_EQ(running(kSubscriber), 0);

  // A change that would leave fewer than 0 copies is skipped when the poster asks so.
  const int rows = amendmentRows();
  const QString next = series();
  CopyChange skip = change(kSubscriber, dec(12), 0, 1);
  skip.skipBelowZero = true;
  EXPECT_EQ(postCopyChange(db(), skip, workingCopiesScope()).kind, PostedChange::Skipped);
  const CopyLine fresh{"A9", "S9", "CP00000001", "DEFA9", ""};
  skip.line = fresh;
  EXPECT_EQ(postCopyChange(db(), skip, workingCopiesScope()).kind, PostedChange::Skipped);
  EXPECT_EQ(amendmentRows(), rows);
  EXPECT_EQ(series(), next);
  EXPECT_EQ(lineRows(), 2);  // no line left behind for the new agent
}

// Both rows in one transaction: a failure at any step leaves no amendment, no line and no
// series change.
TEST_F(CopyPostingTest, AFailureWritesNothing) {
  postCopyChange(db(), change(kOwn, dec(11), 4, 0), workingCopiesScope());
  const QString next = series();

  // The amendment row fails after the line was locked and made.
  CopyChange bad = change({"A2", "S2", "CP00000001", "DEFA2", ""}, dec(11), 3, 0);
  bad.reason = QString(40, 'X');  // longer than the column
  EXPECT_THROW(postCopyChange(db(), bad, workingCopiesScope()), DbError);
  // The line update fails after the amendment row was written.
  CopyChange badLine = change(kOwn, dec(12), 3, 0);
  badLine.line.agentSerialNo = QString(40, '9');
  EXPECT_THROW(postCopyChange(db(), badLine, workingCopiesScope()), DbError);
  EXPECT_EQ(amendmentRows(), 1);
  EXPECT_EQ(lineRows(), 1);
  EXPECT_EQ(running(kOwn), 4);
  EXPECT_EQ(series(), next);

  // No series: the number-setup message, nothing written.
  db().exec("DELETE FROM numbersetup");
  EXPECT_THROW(
      postCopyChange(db(), change({"A3", "S3", "CP00000001", "DEFA3", ""}, dec(11), 1, 0), workingCopiesScope()),
      NumberSeriesMissing);
  EXPECT_EQ(plat().lastText(), "Error in Number Setup!!!.   \r\nContact System Administrator.   ");
  EXPECT_EQ(amendmentRows(), 1);
  EXPECT_EQ(lineRows(), 1);

  // Posting inside a caller's transaction: nothing stays when the caller does not commit.
  db().exec("INSERT INTO numbersetup VALUES ('ZAV_AMD_U01', 'AM000100')");
  {
    Transaction t(db());
    postCopyChangeIn(db(), change(kOwn, dec(12), 1, 0), workingCopiesScope());
    postCopyChangeIn(db(), change(kSubscriber, dec(12), 1, 0), workingCopiesScope());
  }
  EXPECT_EQ(amendmentRows(), 1);
  EXPECT_EQ(lineRows(), 1);
  EXPECT_EQ(series(), "AM000100");
}

// Two workstations adding copies to one line at once: no change is lost, and each row's
// previous copies are the total of the row posted before it.
TEST_F(CopyPostingTest, ConcurrentPostsToOneLineLoseNothing) {
  const QStringList errors = onWorkstations(2, [&](Db& conn, int) {
    for (int i = 0; i < 15; ++i) postCopyChange(conn, change(kOwn, dec(11 + i % 3), 1, 0), workingCopiesScope());
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(running(kOwn), 30);
  QSqlQuery q = db().query("SELECT amendment_previous_copies, amendment_total FROM amendment ORDER BY amendment_code");
  int expectedPrevious = 0;
  while (q.next()) {
    EXPECT_EQ(q.value(0).toInt(), expectedPrevious);
    EXPECT_EQ(q.value(1).toInt(), expectedPrevious + 1);
    expectedPrevious = q.value(1).toInt();
  }
  EXPECT_EQ(expectedPrevious, 30);
}

// Copies are added only while the line's total stays within what its column holds: a change
// that would leave it fails the save, and nothing of it is stored.
TEST_F(CopyPostingTest, AChangeBeyondTheColumnRangeFailsTheSave) {
  postCopyChange(db(), change(kOwn, dec(11), 2147483647, 0), workingCopiesScope());
  struct Case {
    int plus, minus;
  };
  for (const Case& c : {Case{5, 0}, Case{2147483647, 0}}) {
    try {
      Transaction t(db());
      postCopyChange(db(), change(kOwn, dec(12), c.plus, c.minus), workingCopiesScope());
      t.commit();
      ADD_FAILURE() << "stored " << c.plus;
    } catch (const DbError& e) {
      EXPECT_EQ(e.text(), kCountTooLarge);
    }
    EXPECT_EQ(running(kOwn), 2147483647);
    EXPECT_EQ(amendmentRows(), 1);
    EXPECT_EQ(series(), "AM000002");
  }
}

// A posting passes over a code of its series that a row holds already: the series' next code is
// looked for with the line's rows, and looked for again when the caller's transaction had read
// before another workstation moved the series on (what it read then is not the series as locked).
// The same on a connection that knows other nodes of a cluster, which takes its code last.
TEST_F(CopyPostingTest, ACodeStoredAlreadyIsPassedOver) {
  Db cluster("cluster_" + suffix);
  cluster.open(workstation(true));
  Db other("other_" + suffix);
  test::connectTo(other, circDb);
  for (Db* poster : {&db(), &cluster}) {
    SCOPED_TRACE(poster == &cluster ? "cluster" : "one server");
    for (const char* t : {"amendment", "circ_ag_copy", "copy_span"}) db().exec(QString("DELETE FROM ") + t);
    db().exec("UPDATE numbersetup SET no_value = 'AM000001'");
    Db& mine = *poster;
    postCopyChange(mine, change(kOwn, dec(11), 1, 0), workingCopiesScope());
    // The series set back to a code a row holds.
    db().exec("UPDATE numbersetup SET no_value = 'AM000001'");
    EXPECT_EQ(postCopyChange(mine, change(kOwn, dec(12), 1, 0), workingCopiesScope()).code, "AM000002");
    EXPECT_EQ(series(), "AM000003");

    // A row holds AM000004 while the series still gives AM000003.
    db().exec("UPDATE numbersetup SET no_value = 'AM000004'");
    EXPECT_EQ(postCopyChange(mine, change(kSubscriber, dec(12), 1, 0), workingCopiesScope()).code, "AM000004");
    db().exec("UPDATE numbersetup SET no_value = 'AM000003'");
    Transaction t(mine);
    EXPECT_EQ(mine.scalar("SELECT COUNT(*) FROM amendment").toInt(), 3);
    // Another workstation takes AM000003 after this transaction's first reading.
    EXPECT_EQ(postCopyChange(other, change(kSubscriber, dec(13), 1, 0), workingCopiesScope()).code, "AM000003");
    const PostedChange r = postCopyChangeIn(mine, change(kOwn, dec(14), 1, 0), workingCopiesScope());
    t.commit();
    EXPECT_EQ(r.code, "AM000005");
    EXPECT_EQ(series(), "AM000006");
    EXPECT_EQ(running(kOwn), 3);
    EXPECT_EQ(amendmentRows(), 5);
    // Every span names a row of its line.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM copy_span s LEFT JOIN amendment a ON a.amendment_code = s.amendment_code"
                          " AND a.amendment_sub_code = s.sub_code WHERE a.amendment_code IS NULL")
                  .toInt(),
              0);
  }
}

// The line takes the copies and the serial number of its latest change, whether the posting adds
// the copies as it locks the line (a row of its own) or writes the line after its row.
TEST_F(CopyPostingTest, TheLineTakesTheTotalAndSerialNumberOfItsLatestChange) {
  struct Case {
    SameDayRule rule;
    CopyLine line;
  };
  for (const Case& c : {Case{SameDayRule::NewRow, kOwn}, Case{SameDayRule::RewriteDayRow, {"A5", "S5", "CP00000001", "DEFA5", ""}}}) {
    SCOPED_TRACE(c.rule == SameDayRule::NewRow ? "a row of its own" : "the day's row rewritten");
    CopyChange first = change(c.line, dec(11), 3, 0);
    first.sameDay = c.rule;
    if (c.rule == SameDayRule::RewriteDayRow) first.shownDay = shown(first);
    postCopyChange(db(), first, workingCopiesScope());
    CopyChange second = change(c.line, dec(12), 2, 1);
    second.sameDay = c.rule;
    second.line.agentSerialNo = "S9";
    if (c.rule == SameDayRule::RewriteDayRow) second.shownDay = shown(second);
    const PostedChange r = postCopyChange(db(), second, workingCopiesScope());
    EXPECT_EQ(r.previous, 3);
    EXPECT_EQ(r.total, 4);
    EXPECT_EQ(running(c.line), 4);
    EXPECT_EQ(db().scalar("SELECT agent_serialno FROM circ_ag_copy WHERE agent_code = ?", {c.line.agentCode}).toString(), "S9");
    EXPECT_EQ(row(r.code).mid(0, 4), (QStringList{"3", "2", "1", "4"}));
  }
}

// On one server a posting takes its series with its line, before it writes anything; on a
// connection that knows other nodes of a cluster its row and spans go in first, under a code no
// series gives, and the series is locked only as the posting's last step. A second workstation
// holds the series meanwhile: the row is seen (uncommitted) only on the cluster connection. Either
// way the codes come out as the series gives them, the row's spans with it.
TEST_F(CopyPostingTest, OnAClusterTheSeriesIsTakenAsThePostingsLastStep) {
  enum class Other { Releases, StoresItsCode, MovesOn, StoresTheCodeLeavingTheSeries };
  struct Case {
    const char* name;
    bool cluster;
    Other other;
    QString code, series;
  };
  const Case cases[] = {
      {"one server, the series released as it was", false, Other::Releases, "AM000001", "AM000002"},
      {"one server, the other workstation stores the code", false, Other::StoresItsCode, "AM000002", "AM000003"},
      {"one server, the other workstation takes codes without rows", false, Other::MovesOn, "AM000004", "AM000005"},
      {"one server, a program stores the series' code leaving the series", false, Other::StoresTheCodeLeavingTheSeries,
       "AM000002", "AM000003"},
      {"cluster, the series released as it was", true, Other::Releases, "AM000001", "AM000002"},
      {"cluster, the other workstation stores the code", true, Other::StoresItsCode, "AM000002", "AM000003"},
      {"cluster, the other workstation takes codes without rows", true, Other::MovesOn, "AM000004", "AM000005"},
      // Stored after the posting's plain read of the series, found only by its last statement.
      {"cluster, a program stores the series' code leaving the series", true, Other::StoresTheCodeLeavingTheSeries,
       "AM000002", "AM000003"},
  };
  Db other("series_holder_" + suffix), watcher("uncommitted_" + suffix);
  test::connectTo(other, circDb);
  test::connectTo(watcher, circDb);
  watcher.exec("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    for (const char* t : {"amendment", "circ_ag_copy", "copy_span"}) db().exec(QString("DELETE FROM ") + t);
    db().exec("UPDATE numbersetup SET no_value = 'AM000001'");
    const ConnectParams p = workstation(c.cluster);
    std::optional<Transaction> held(std::in_place, other);
    // The other's line sorts before the poster's, whose reading of its own rows it leaves alone.
    if (c.other == Other::StoresItsCode)
      postCopyChangeIn(other, change(kOtherAgent, dec(11), 1, 0), workingCopiesScope());
    else if (c.other == Other::MovesOn) takeCodeBlock(other, ctx().FinDb2, "ZAV_AMD_U01", 3);
    else lockSeries(other, ctx().FinDb2, "ZAV_AMD_U01");
    if (c.other == Other::StoresTheCodeLeavingTheSeries)
      other.exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
                 " amendment_sub_code, amendment_copy_type, amendment_date, amendment_total)"
                 " VALUES ('U01', 'AM000001', 'ZAV', 'A0', 'DEFA0', 'CP00000001', '2012-12-11', 1)");

    // The poster's connection belongs to its own thread.
    std::atomic<int> posterId = 0;
    std::atomic<bool> done = false;
    bool cluster = !c.cluster;
    PostedChange posted;
    QString failed;
    QThread* worker = QThread::create([&] {
      try {
        Db poster("poster_" + suffix + QString::number(n));
        poster.open(p);
        cluster = poster.knowsOtherServers();
        posterId = poster.scalar("SELECT CONNECTION_ID()").toInt();
        posted = postCopyChange(poster, change(kOwn, dec(11), 1, 0), workingCopiesScope());
      } catch (const DbError& e) {
        failed = e.text();
      }
      done = true;
    });
    worker->start();
    while (posterId == 0 && !done) QThread::msleep(5);
    EXPECT_TRUE(test::waitsForLock(watcher, posterId, [&] { return done.load(); }));
    const QStringList seen = test::queryRows(
        watcher, "SELECT CONCAT(amendment_code LIKE 'AM%', '|', amendment_total) FROM amendment WHERE amendment_sub_code = 'DEFA1'");
    EXPECT_EQ(seen, c.cluster ? QStringList{"0|1"} : QStringList{});
    if (c.other != Other::Releases) held->commit();
    held.reset();
    worker->wait();
    delete worker;
    EXPECT_EQ(failed, "");
    EXPECT_EQ(cluster, c.cluster);
    EXPECT_EQ(posted.code, c.code);
    EXPECT_EQ(series(), c.series);
    EXPECT_EQ(test::queryRows(db(), "SELECT amendment_code, amendment_total FROM amendment WHERE amendment_sub_code = 'DEFA1'"),
              QStringList{c.code + "|1"});
    EXPECT_EQ(test::queryRows(db(), "SELECT DISTINCT amendment_code FROM copy_span WHERE sub_code = 'DEFA1'"),
              QStringList{c.code});
    EXPECT_EQ(running(kOwn), 1);
  }
}

// The spans a cluster connection's postings leave are those one server's leave, also where the
// code a posting takes sorts before a row of its line (a series set back): that row then outweighs
// it, on the same day and after.
TEST_F(CopyPostingTest, OnAClusterThePostingsLeaveTheSpansOfOneServer) {
  Db cluster("cluster_" + suffix);
  cluster.open(workstation(true));
  QStringList spans[2];
  for (int n = 0; n < 2; ++n) {
    Db& poster = n == 0 ? db() : cluster;
    for (const char* t : {"amendment", "circ_ag_copy", "copy_span"}) db().exec(QString("DELETE FROM ") + t);
    db().exec("UPDATE numbersetup SET no_value = 'AM000001'");
    postCopyChange(poster, change(kOwn, dec(10), 1, 0), workingCopiesScope());
    db().exec("UPDATE numbersetup SET no_value = 'AM000009'");
    postCopyChange(poster, change(kOwn, dec(20), 2, 0), workingCopiesScope());
    db().exec("UPDATE numbersetup SET no_value = 'AM000005'");
    EXPECT_EQ(postCopyChange(poster, change(kOwn, dec(20), 3, 0), workingCopiesScope()).code, "AM000005");
    postCopyChange(poster, change(kOwn, dec(25), 0, 1), workingCopiesScope());
    spans[n] = test::queryRows(db(), "SELECT all_rows, from_day, to_day, copies, amendment_code FROM copy_span"
                                     " ORDER BY all_rows, from_day");
  }
  EXPECT_FALSE(spans[0].isEmpty());
  EXPECT_EQ(spans[1], spans[0]);
}

// The amendment window's change of a line's day is posted only over the day as the window showed
// it: another workstation's change, withdrawal or posting of that day's row after it was shown,
// or its change of the line's copies when the day had no row, refuses the posting, writing
// nothing; so does a rewrite of the day's row that carries nothing shown.
TEST_F(CopyPostingTest, ARewriteOfTheDaysRowChangedElsewhereSinceItWasShownIsRefused) {
  struct Case {
    const char* name;
    bool dayRow;  // the day has the window's row when shown
    std::function<void(Db& other)> elsewhere;
    bool showNothing = false;
  };
  const std::vector<Case> cases = {
      {"the day's row changed", true,
       [](Db& o) {
         o.exec("UPDATE amendment SET amendment_plus = 7, amendment_total = 17 WHERE amendment_date = '2012-12-13'");
       }},
      {"the day's row withdrawn", true,
       [](Db& o) { o.exec("DELETE FROM amendment WHERE amendment_date = '2012-12-13'"); }},
      {"a row posted on the day", false,
       [](Db& o) {
         CopyChange c = test::copyChange(kOwn, dec(13), 2, 0);
         c.sameDay = SameDayRule::RewriteDayRow;
         postCopyChange(o, c, workingCopiesScope());
       }},
      {"the line's copies changed on another day", false,
       [](Db& o) { postCopyChange(o, test::copyChange(kOwn, dec(12), 1, 0), workingCopiesScope()); }},
      {"nothing shown", true, [](Db&) {}, true},
  };
  Db other("other_" + suffix);
  test::connectTo(other, circDb);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM amendment");
    db().exec("DELETE FROM circ_ag_copy");
    db().exec("DELETE FROM copy_span");
    postCopyChange(db(), change(kOwn, dec(11), 10, 0), workingCopiesScope());
    if (c.dayRow) {
      CopyChange first = change(kOwn, dec(13), 4, 0);
      first.sameDay = SameDayRule::RewriteDayRow;
      postCopyChange(db(), first, workingCopiesScope());
    }
    CopyChange window = change(kOwn, dec(13), 0, 3);
    window.sameDay = SameDayRule::RewriteDayRow;
    if (!c.showNothing) window.shownDay = shown(window);
    c.elsewhere(other);
    const QStringList theirs = test::queryRows(db(), "SELECT * FROM amendment ORDER BY amendment_code");
    const QStringList spans = test::queryRows(db(), "SELECT * FROM copy_span ORDER BY 1, 2, 3, 4, 5, 6, 7, 8");
    const int copies = running(kOwn);
    EXPECT_THROW(postCopyChange(db(), window, workingCopiesScope()), ChangedElsewhere);
    EXPECT_EQ(test::queryRows(db(), "SELECT * FROM amendment ORDER BY amendment_code"), theirs);
    EXPECT_EQ(test::queryRows(db(), "SELECT * FROM copy_span ORDER BY 1, 2, 3, 4, 5, 6, 7, 8"), spans);
    EXPECT_EQ(running(kOwn), copies);
    // Shown again as it stands, the same change is posted.
    window.shownDay = shown(window);
    EXPECT_NE(postCopyChange(db(), window, workingCopiesScope()).kind, PostedChange::Skipped);
  }
}
