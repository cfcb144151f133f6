#include <gtest/gtest.h>

#include "AmendmentFixture.h"
#include "common/core/ClosedDates.h"
#include "copies/core/AmendmentAutomation.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

const CopyLine kOwn{"A1", "S1", "CP00000001", "DEFA1", ""};
const CopyLine kSubscriber{"A1", "S1", "CP00000001", "SUB01", ""};
const CopyLine kScheme{"A2", "S2", "CP00000002", "SUB09", "SCH7"};  // a line kept under its record's key

TEST(AutomationRules, FiguresOfEachRule) {
  struct Case {
    AutomationRule rule;
    int n, current;
    RuleFigures expected;
  };
  const std::vector<Case> cases = {
      {AutomationRule::LessN, 8, 5, {0, 5, 0}},    {AutomationRule::LessN, 8, 12, {0, 8, 4}},
      {AutomationRule::Exactly, 8, 5, {3, 0, 8}},  {AutomationRule::Exactly, 8, 12, {0, 4, 8}},
      {AutomationRule::Exactly, 8, 8, {0, 0, 8}},  {AutomationRule::AddN, 0, 5, {0, 0, 5}},
      {AutomationRule::AddN, 2, 5, {2, 0, 7}},     {AutomationRule::LessN, 3, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RuleFigures f = applyRule(c.rule, c.n, c.current);
    EXPECT_EQ((QList<int>{f.plus, f.minus, f.total}), (QList<int>{c.expected.plus, c.expected.minus, c.expected.total}))
        << int(c.rule) << " n " << c.n << " on " << c.current;
  }
  const RuleFigures custom = applyRule(AutomationRule::Custom, 0, 5, 1, 3);
  EXPECT_EQ((QList<int>{custom.plus, custom.minus, custom.total}), (QList<int>{1, 3, 3}));
}

class Automation : public test::AmendmentFixture {
 protected:
  void SetUp() override {
    AmendmentFixture::SetUp();
    post(kOwn, dec(1), 5, 0);
    post(kSubscriber, dec(1), 12, 0);
    post(kScheme, dec(1), 1, 0);
    db().exec("INSERT INTO circ_pauseprofile (unit_code, profile_id, profile_name) VALUES ('U01', 'PR1', 'Monsoon')");
  }
  static QList<AutomationRow> chosen(const QList<CopyLine>& lines) {
    QList<AutomationRow> out;
    for (const CopyLine& l : lines) out << AutomationRow{l, l.subCode};
    return out;
  }
  // Every row of the history keeps previous + plus - minus = total.
  void expectRowsBalance() {
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment WHERE amendment_previous_copies + amendment_plus"
                          " - amendment_minus <> amendment_total")
                  .toInt(),
              0);
  }
  int rowCount() { return db().scalar("SELECT COUNT(*) FROM amendment").toInt(); }
};

TEST_F(Automation, GeneratedRowsKeepTheirLinesAndPostAllOrNothing) {
  QList<AutomationRow> rows =
      generateRows(db(), chosen({kOwn, kSubscriber, kScheme}), AutomationRule::Exactly, 8, workingCopiesScope());
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ((QList<int>{rows[0].current, rows[0].plus, rows[0].minus, rows[0].total}), (QList<int>{5, 3, 0, 8}));
  EXPECT_EQ((QList<int>{rows[1].current, rows[1].plus, rows[1].minus, rows[1].total}), (QList<int>{12, 0, 4, 8}));
  // The scheme line is read under its own key.
  EXPECT_EQ(rows[2].current, 1);
  EXPECT_EQ(rows[2].line.schemeCode, "SCH7");

  // Another workstation changes the subscriber line: nothing of the run is posted.
  post(kSubscriber, dec(2), 1, 0);
  const int before = rowCount();
  PostingOutcome out = postRows(db(), rows, dec(11), workingCopiesScope());
  EXPECT_FALSE(out.posted);
  EXPECT_EQ(out.staleRows, QList<int>{1});
  EXPECT_EQ(rowCount(), before);
  EXPECT_EQ(running(kOwn), 5);

  // A closed day posts nothing either.
  rows[1].flag = 1;  // left out
  ClosedDates(FinalizeType::Amend, WorkingYear::current()).close(ctx().userIdNumber(), dec(11));
  out = postRows(db(), rows, dec(11), workingCopiesScope());
  EXPECT_TRUE(out.dateClosed);
  EXPECT_EQ(rowCount(), before);

  out = postRows(db(), rows, dec(12), workingCopiesScope());
  EXPECT_TRUE(out.posted);
  EXPECT_EQ(running(kOwn), 8);
  EXPECT_EQ(running(kSubscriber), 13);
  EXPECT_EQ(running(kScheme), 8);
  EXPECT_EQ(rowCount(), before + 2);
  expectRowsBalance();
}

// Lines chosen under their codes in another case or with a trailing blank are the lines kept
// under the codes the server takes for the same: their running copies are generated on.
TEST_F(Automation, LinesGivenInAnotherCaseOrWithATrailingBlankFindTheirRunningCopies) {
  const QList<AutomationRow> rows = generateRows(db(),
                                                 chosen({{"a1 ", "s1", "cp00000001", "DEFA1 ", ""},
                                                         {"A1", "S1 ", "CP00000001", "sub01", ""},
                                                         {"a2", "S2", "CP00000002", "SUB09", "sch7 "}}),
                                                 AutomationRule::AddN, 1, workingCopiesScope());
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ((QList<int>{rows[0].current, rows[1].current, rows[2].current}), (QList<int>{5, 12, 1}));
  EXPECT_EQ((QList<int>{rows[0].total, rows[1].total, rows[2].total}), (QList<int>{6, 13, 2}));
  const PostingOutcome out = postRows(db(), rows, dec(11), workingCopiesScope());
  EXPECT_TRUE(out.posted);
  EXPECT_EQ((QList<int>{running(kOwn), running(kSubscriber), running(kScheme)}), (QList<int>{6, 13, 2}));
  expectRowsBalance();
}

TEST_F(Automation, PauseAndRestartALineOfFiveGeneratedWithAddTwo) {
  QList<AutomationRow> rows =
      generateRows(db(), chosen({kOwn, kSubscriber}), AutomationRule::AddN, 2, workingCopiesScope());
  rows[1].flag = 1;  // the subscriber line is left out
  PauseOutcome paused = pauseRows(db(), rows, "PR1", dec(11), workingCopiesScope());
  ASSERT_FALSE(paused.alreadyPaused);
  ASSERT_TRUE(paused.posting.posted);
  EXPECT_EQ(running(kOwn), 0);
  EXPECT_EQ(running(kSubscriber), 12);
  EXPECT_EQ(test::storedValues(db(), "SELECT CONCAT_WS('|', amendment_code, amendment_previous_copies, amendment_plus,"
                                     " amendment_minus, amendment_total, amendment_sub_code) FROM temp_amendment"),
            QStringList{"1|5|2|0|7|DEFA1"});
  // Every row shown is rewritten to zero, the left-out one too.
  EXPECT_EQ((QList<int>{rows[1].plus, rows[1].minus, rows[1].total}), (QList<int>{0, 12, 0}));

  // A paused profile is not paused again.
  QList<AutomationRow> again =
      generateRows(db(), chosen({kSubscriber}), AutomationRule::AddN, 1, workingCopiesScope());
  const int before = rowCount();
  EXPECT_TRUE(pauseRows(db(), again, "PR1", dec(11), workingCopiesScope()).alreadyPaused);
  EXPECT_EQ(rowCount(), before);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM temp_amendment").toInt(), 1);

  // Meanwhile the paused line took one copy: the restart still brings it to 7.
  post(kOwn, dec(12), 1, 0);
  RestartOutcome restarted = restartProfile(db(), "PR1", dec(13), workingCopiesScope());
  EXPECT_EQ(restarted.restored, 1);
  EXPECT_EQ(running(kOwn), 7);
  EXPECT_EQ(test::storedValues(db(), "SELECT CONCAT_WS('|', amendment_previous_copies, amendment_plus, amendment_minus,"
                                     " amendment_total) FROM amendment WHERE amendment_sub_code = 'DEFA1'"
                                     " ORDER BY amendment_code"),
            (QStringList{"0|5|0|5", "5|0|5|0", "0|1|0|1", "1|6|0|7"}));
  expectRowsBalance();
  EXPECT_EQ(db().scalar("SELECT amendment_transfer_flag FROM temp_amendment").toInt(), 1);
  // Nothing left to restart; the profile may be paused again.
  EXPECT_EQ(restartProfile(db(), "PR1", dec(13), workingCopiesScope()).restored, 0);
  EXPECT_FALSE(pauseRows(db(), again, "PR1", dec(13), workingCopiesScope()).alreadyPaused);
}

// A restart takes all its lines' locks before the series: while another workstation holds one of
// them, it waits there without holding the series that workstation posts with next.
TEST_F(Automation, RestartWaitsForItsLinesBeforeTakingTheSeries) {
  QList<AutomationRow> rows =
      generateRows(db(), chosen({kOwn, kSubscriber}), AutomationRule::AddN, 1, workingCopiesScope());
  ASSERT_TRUE(pauseRows(db(), rows, "PR1", dec(11), workingCopiesScope()).posting.posted);
  EXPECT_TRUE(
      seriesFreeWhileLineHeld(kSubscriber, [&] { restartProfile(db(), "PR1", dec(12), workingCopiesScope()); }));
}

// A save the server ends on a lock wait (another workstation holds a line it posts on) is run
// again from its start once the line is free, and stored once.
TEST_F(Automation, SavesThatWaitedInVainForALineRunAgainAndStoreOnce) {
  const QList<AutomationRow> rows = generateRows(db(), chosen({kOwn}), AutomationRule::AddN, 2, workingCopiesScope());
  const int before = rowCount();
  PostingOutcome posted;
  EXPECT_GE(runsAgainPastHeldLine(kOwn, [&] { posted = postRows(db(), rows, dec(11), workingCopiesScope()); }), 1);
  EXPECT_TRUE(posted.posted);
  EXPECT_EQ(running(kOwn), 7);
  EXPECT_EQ(rowCount(), before + 1);

  QList<AutomationRow> paused = generateRows(db(), rows, AutomationRule::AddN, 1, workingCopiesScope());
  PauseOutcome pause;
  EXPECT_GE(
      runsAgainPastHeldLine(kOwn, [&] { pause = pauseRows(db(), paused, "PR1", dec(12), workingCopiesScope()); }), 1);
  EXPECT_TRUE(pause.posting.posted);
  EXPECT_EQ(running(kOwn), 0);
  EXPECT_EQ(rowCount(), before + 2);
  EXPECT_EQ(test::storedValues(db(), "SELECT CONCAT_WS('|', amendment_previous_copies, amendment_plus,"
                                     " amendment_minus, amendment_total) FROM temp_amendment"),
            QStringList{"7|1|0|8"});
  EXPECT_EQ((QList<int>{paused[0].plus, paused[0].minus, paused[0].total}), (QList<int>{0, 7, 0}));

  RestartOutcome restart;
  EXPECT_GE(
      runsAgainPastHeldLine(kOwn, [&] { restart = restartProfile(db(), "PR1", dec(13), workingCopiesScope()); }), 1);
  EXPECT_EQ(restart.restored, 1);
  EXPECT_EQ(running(kOwn), 8);
  EXPECT_EQ(rowCount(), before + 3);
  EXPECT_EQ(db().scalar("SELECT amendment_transfer_flag FROM temp_amendment").toInt(), 1);
  expectRowsBalance();
}

}  // namespace
