/*
 * Runs pause, restart, change of scheme, disable and repost on stored enrolments and compares what
 * each leaves in the database, as rows joined into text. An enrolment is made through the fixture,
 * the closed date in circ_finalize decides whether its start is posted at once or only staged, and
 * the action then gets the entry as shownEntry read it. Amendments hold posted changes, staged
 * rows the pending or transferred ones, and lines the running copies, so most tests check these
 * together with the status. Cases within a test share one database, so loops put back the closed
 * date, context or tables that an earlier case altered.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SchemeFixture.h"
#include "common/core/Audit.h"
#include "copies/core/CopyPosting.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeChangeTest : public SchemeFixture {
 protected:
  // Distinct and sorted, so the result tells which copy types have spans, not how many spans there
  // are. A type left behind by a move would show up as a second entry.
  QStringList spans(const QString& serial) {
    return rows("SELECT DISTINCT copy_type FROM copy_span WHERE scheme_code = ? ORDER BY copy_type", {serial});
  }
  // What the transfer of staged rows does with a subscription's pending start: the amendment
  // through the posting, the staged row marked transferred.
  void transferStart(const QString& serial, const QDate& day) {
    CopyChange c;
    // These are the agent, serial, copy type and subscriber of an SCA enrolment, so the helper
    // does not fit an enrolment under another scheme.
    c.line = CopyLine{"A1", "S1", "CP00000100", "SUB1", serial};
    c.date = day;
    c.plus = 1;
    // The product is set by hand because the working product may be another one, while the copies
    // run under ZAV.
    CopiesScope s = workingCopiesScope();
    s.product = "ZAV";
    postCopyChange(db(), c, s);
    // The date in the condition limits the mark to the start; the stop staged for the end date
    // stays pending.
    db().exec("UPDATE temp_amendment SET amendment_transfer_flag = 3 WHERE amendment_scheme_code = ?"
              " AND amendment_date = ?",
              {serial, day});
  }
  bool restart(const ShownRecord& shown, const QString& serial, const QString& remarks) {
    return restartSubscription(db(), WorkingYear::current(), WorkSession::current(), shown, serial, remarks);
  }
};

// Product, date, two minus and plus pairs, then copy type. A 1 in the second and fourth fields
// adds a copy; kMinus has them in the first and third and takes it off. Staged rows carry the
// transfer flag before the copy type: 2 while pending, 3 once transferred.
const char* kStart = "ZAV|2012-12-11|0|1|0|1|CP00000100";
const char* kMinus = "ZAV|2012-12-12|1|0|1|0|CP00000100";

// One enrolment to pause, with the rows expected to remain afterwards.
struct PauseCase {
  const char* name;
  QDate from;
  bool transferred;  // enrolled with nothing closed, its start since transferred
  QStringList amendments;
  QStringList staged;
};

TEST_F(SchemeChangeTest, PauseStopsTheCopiesFromTheDayAfterTheFirstOpenDay) {
  // With days closed up to 10 December, 11 December is the first open day, so a running copy stops
  // on the 12th. A start on the 20th is still staged, and the pause removes it together with its
  // stop, leaving no rows. A transferred start keeps its staged row with flag 3.
  const QList<PauseCase> cases{
      {"started", dec(11), false, {kStart, kMinus}, {}},
      {"not started", dec(20), false, {}, {}},
      {"started by the transfer", dec(11), true, {kStart, kMinus}, {"ZAV|2012-12-11|0|1|0|1|3|CP00000100"}},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the closed date of the case before would remain, and the third case needs to
    // enrol with nothing closed so that its start is staged.
    db().exec("DELETE FROM circ_finalize");
    if (!c.transferred) closeUpTo(dec(10));
    const QString serial = enrol("SCA", c.from);
    if (c.transferred) {
      transferStart(serial, c.from);
      // Closed only after the transfer, which brings this case to the same first open day as the
      // others.
      closeUpTo(dec(10));
    }
    ASSERT_TRUE(pauseSubscription(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                  shownEntry(serial), serial, "  ON LEAVE "));
    EXPECT_EQ(plat().lastText(), kSchemePausedMessage);
    EXPECT_EQ(amendments(serial), c.amendments);
    EXPECT_EQ(staged(serial), c.staged);
    // The line is gone altogether, unlike the line of zero copies that a repost leaves at a closed
    // end.
    EXPECT_EQ(lines(serial), QStringList{});
    // The reason is stored trimmed, behind the paused status 1.
    EXPECT_EQ(status(serial), "1|ON LEAVE");
  }
}

// setUp spoils one condition; reason is what the user would have typed.
struct RefusedAction {
  const char* name;
  std::function<void()> setUp;
  QString reason;
  QString message;
};

TEST_F(SchemeChangeTest, RefusedPausesWriteNothing) {
  const QString serial = enrol("SCA", dec(11));
  const QStringList before = amendments(serial) + staged(serial) + lines(serial);
  const QList<RefusedAction> cases{
      {"older year", [] { ctx().FinDefault = false; }, "X", kYearClosedMessage},
      {"no right", [] { ctx().UserId = "9"; }, "X", kNotPermittedMessage},
      {"blank reason", [] {}, "   ", kPauseReasonMessage},
      {"already paused", [&] { db().exec("UPDATE circ_schemedet SET sch_status = 1"); }, "X", kAlreadyPausedMessage},
  };
  for (const RefusedAction& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: context and status go back to a state in which a pause is allowed, then
    // setUp breaks one thing. Otherwise the older year of the first case would still refuse the
    // later ones.
    setDefaultContext();
    ctx().ProductCode = "BRV";
    db().exec("UPDATE circ_schemedet SET sch_status = 0");
    c.setUp();
    // The entry is read after setUp, so a status changed there counts as shown and the refusal
    // comes from the rule under test.
    EXPECT_FALSE(pauseSubscription(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                   shownEntry(serial), serial, c.reason));
    EXPECT_EQ(plat().lastText(), c.message);
    EXPECT_EQ(amendments(serial) + staged(serial) + lines(serial), before);
  }
}

struct RestartCase {
  const char* name;
  QDate from;
  QStringList amendments;
  QStringList staged;
  QStringList lines;
};

TEST_F(SchemeChangeTest, RestartBringsThePausedCopiesBack) {
  // A started enrolment gets a plus on 12 December, the very day of its minus, and its stop of 11
  // January is staged again. One not yet started has no amendments; its start and stop both return
  // as pending rows.
  const QList<RestartCase> cases{
      {"started", dec(11), {kStart, kMinus, "ZAV|2012-12-12|0|1|0|1|CP00000100"},
       {"ZAV|2013-01-11|1|0|1|0|2|CP00000100"}, {"ZAV|CP00000100|1"}},
      {"not started", dec(20), {},
       {"ZAV|2012-12-20|0|1|0|1|2|CP00000100", "ZAV|2013-01-20|1|0|1|0|2|CP00000100"}, {}},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString serial = enrol("SCA", c.from);
    ASSERT_TRUE(pauseSubscription(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                  shownEntry(serial), serial, "AWAY"));
    ASSERT_TRUE(restart(shownEntry(serial), serial, " BACK "));
    EXPECT_EQ(plat().lastText(), kSchemeRestartedMessage);
    EXPECT_EQ(amendments(serial), c.amendments);
    EXPECT_EQ(staged(serial), c.staged);
    EXPECT_EQ(lines(serial), c.lines);
    EXPECT_EQ(status(serial), "0|BACK");
    // A live enrolment is not restarted twice.
    EXPECT_FALSE(restart(shownEntry(serial), serial, "AGAIN"));
    // A second plus would show here even if the call had returned false.
    EXPECT_EQ(amendments(serial), c.amendments);
  }
}

TEST_F(SchemeChangeTest, AnExpiredEnrolmentIsNotRestarted) {
  // Saved directly, since the end date has to be brought forward to 15 December first.
  Enrolment e = enrolment("SCA", dec(11));
  e.to = dec(15);
  const EnrolResult r = saveEnrolment(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, e);
  ASSERT_TRUE(pauseSubscription(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                shownEntry(r.serial), r.serial, "AWAY"));
  const QStringList before = amendments(r.serial) + staged(r.serial);
  // Closed after the pause, while the enrolment was still running. The first open day is now 21
  // December, past the end date, so no day is left to restart on.
  closeUpTo(dec(20));
  EXPECT_FALSE(restart(shownEntry(r.serial), r.serial, "BACK"));
  EXPECT_EQ(plat().lastText(), kAlreadyExpiredMessage);
  EXPECT_EQ(amendments(r.serial) + staged(r.serial), before);
  EXPECT_EQ(status(r.serial), "1|AWAY");
}

// The whole line moves: rows, running copies, spans and the pending stop at the new end date.
TEST_F(SchemeChangeTest, ChangeOfSchemeMovesTheLineToTheNewCopyType) {
  const QString serial = enrol("SCA", dec(11));
  ASSERT_TRUE(changeSubscriptionScheme(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                       shownEntry(serial), serial, "SCB"));
  EXPECT_EQ(plat().lastText(), kSchemeChangedMessage);
  // The start keeps its date and only its copy type changes; no minus and plus pair is written for
  // the move.
  EXPECT_EQ(amendments(serial), QStringList{"ZAV|2012-12-11|0|1|0|1|CP00000101"});
  // The end moves from 11 January to 11 June 2013, six months after the start, and the pending
  // stop has to agree with the sch_to_date checked below.
  EXPECT_EQ(staged(serial), QStringList{"ZAV|2013-06-11|1|0|1|0|2|CP00000101"});
  EXPECT_EQ(lines(serial), QStringList{"ZAV|CP00000101|1"});
  EXPECT_EQ(spans(serial), QStringList{"CP00000101"});
  EXPECT_EQ(rows("SELECT CONCAT(sch_code, '|', sch_to_date) FROM circ_schemedet WHERE sch_slno = ?", {serial}),
            QStringList{"SCB|2013-06-11"});

  // Without the right nothing happens and nothing is said.
  plat().clear();
  ctx().UserId = "9";
  EXPECT_FALSE(changeSubscriptionScheme(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                        shownEntry(serial), serial, "SCA"));
  // Unlike a pause without the right, which shows kNotPermittedMessage.
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(lines(serial), QStringList{"ZAV|CP00000101|1"});
}

TEST_F(SchemeChangeTest, DisableOnlyWithoutCopiesAndAfterConfirmation) {
  const QString serial = enrol("SCA", dec(11));
  auto cancelled = [&] {
    return db().scalar("SELECT sch_cancel_flag FROM circ_schemedet WHERE sch_slno = ?", {serial}).toInt();
  };
  ctx().ProductCode = "ZAV";  // the copies checked are those of the working product
  EXPECT_FALSE(disableSubscription(db(), WorkingYear::current(), ctx().FinDefault, shownEntry(serial), serial));
  EXPECT_EQ(plat().lastText(), kHasCopiesMessage);
  // The pause runs under BRV yet stops the ZAV copies: the next disable, under ZAV, gets as far as
  // its question.
  ctx().ProductCode = "BRV";
  ASSERT_TRUE(pauseSubscription(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                shownEntry(serial), serial, "AWAY"));
  ctx().ProductCode = "ZAV";
  // The reply is set before the call because the question is asked inside it.
  plat().answer(false);
  EXPECT_FALSE(disableSubscription(db(), WorkingYear::current(), ctx().FinDefault, shownEntry(serial), serial));
  EXPECT_EQ(cancelled(), 0);
  plat().answer(true);
  EXPECT_TRUE(disableSubscription(db(), WorkingYear::current(), ctx().FinDefault, shownEntry(serial), serial));
  // The question is still the last text, so success adds no message of its own.
  EXPECT_EQ(plat().lastText(), kDisableQuestion);
  EXPECT_EQ(cancelled(), 1);
}

}  // namespace

namespace {

struct RepostCase {
  const char* name;
  QDate from;
  QDate closeTo;  // the closed date moved on before the repost (invalid: left)
  QStringList amendments;
  QStringList staged;
  QStringList lines;
  const char* status;
};

// Repost repairs what the transfer of staged rows did not do, and a second run adds nothing.
TEST_F(SchemeChangeTest, RepostRepairsTheCopiesAgainstTheClosedDate) {
  // In the first case the start of the 20th is overtaken by closing to the 25th: repost posts it
  // and marks the staged row 3. In the last the stop of 11 January lies before the closed 15th, so
  // the minus is posted, the line falls to 0 and the status becomes 1.
  const QList<RepostCase> cases{
      {"start closed without its amendment", dec(20), dec(25),
       {"ZAV|2012-12-20|0|1|0|1|CP00000100"},
       {"ZAV|2012-12-20|0|1|0|1|3|CP00000100", "ZAV|2013-01-20|1|0|1|0|2|CP00000100"},
       {"ZAV|CP00000100|1"}, "0|"},
      {"start still open", dec(20), QDate(),
       {},
       {"ZAV|2012-12-20|0|1|0|1|2|CP00000100", "ZAV|2013-01-20|1|0|1|0|2|CP00000100"},
       {}, "0|"},
      {"end closed", dec(11), QDate(2013, 1, 15),
       {kStart, "ZAV|2013-01-11|1|0|1|0|CP00000100"},
       {"ZAV|2013-01-11|1|0|1|0|3|CP00000100"},
       {"ZAV|CP00000100|0"}, "1|"},
  };
  for (const RepostCase& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_finalize");
    closeUpTo(dec(10));
    const QString serial = enrol("SCA", c.from);
    // Moving the closed date after enrolling, with no transfer in between, is what leaves a staged
    // row overdue.
    if (c.closeTo.isValid()) closeUpTo(c.closeTo);
    for (int run = 0; run < 2; ++run) {
      ASSERT_TRUE(repostSubscription(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                     shownEntry(serial), serial));
      EXPECT_EQ(plat().lastText(), kRepostCompletedMessage);
      EXPECT_EQ(amendments(serial), c.amendments) << run;
      EXPECT_EQ(staged(serial), c.staged) << run;
      EXPECT_EQ(lines(serial), c.lines) << run;
      EXPECT_EQ(status(serial), c.status) << run;
    }
  }
  // Users without the right: nothing happens, nothing is said.
  db().exec("DELETE FROM circ_finalize");
  closeUpTo(dec(10));
  const QString serial = enrol("SCA", dec(20));
  // Leaves an overdue start, so a repost that ignored the missing right would write an amendment.
  closeUpTo(dec(25));
  plat().clear();
  ctx().UserId = "5";
  EXPECT_FALSE(repostSubscription(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                  shownEntry(serial), serial));
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(amendments(serial), QStringList{});
}

}  // namespace

// Every action on a stored enrolment goes only over the enrolment as the window showed it: one
// whose row another workstation changed after it was shown (its remark) is refused, with nothing
// written to the row or its copies; the same action over the enrolment as now shown goes through.
TEST_F(SchemeChangeTest, AnActionOverAnEnrolmentChangedElsewhereSinceItWasShownWritesNothing) {
  const struct {
    const char* name;
    bool paused;  // the enrolment paused before it is shown
    std::function<bool(Db&, const ShownRecord&, const QString&)> act;
  } cases[] = {
      {"a pause", false,
       [](Db& db, const ShownRecord& s, const QString& serial) {
         return pauseSubscription(db, WorkingYear::current(), WorkSession::current(), ctx().FinDefault, s, serial,
                                  "AWAY");
       }},
      {"a restart", true,
       [](Db& db, const ShownRecord& s, const QString& serial) {
         return restartSubscription(db, WorkingYear::current(), WorkSession::current(), s, serial, "BACK");
       }},
      {"a change of scheme", false,
       [](Db& db, const ShownRecord& s, const QString& serial) {
         return changeSubscriptionScheme(db, WorkingYear::current(), WorkSession::current(), ctx().FinDefault, s,
                                         serial, "SCB");
       }},
      {"the canvasser", false,
       [](Db& db, const ShownRecord& s, const QString& serial) {
         return setSubscriptionCanvasser(db, WorkingYear::current(), s, serial, 1, "C9", "NEW NAME");
       }},
      {"the address slip", false,
       [](Db& db, const ShownRecord& s, const QString& serial) {
         // This call gives no result to pass on, so the comparison of stored rows at the end is
         // what proves it worked.
         setAddressSlip(db, WorkingYear::current(), s, serial, true);
         return true;
       }},
      {"an edit", false,
       [](Db& db, const ShownRecord& s, const QString& serial) {
         EnrolmentEdit e;
         e.regNo = "R9";
         e.canName = "EDITED";
         e.remarks = "MINE";
         bool saved = false;
         try {
           // The edit is saved inside a transaction of the caller's, and its ChangedElsewhere is
           // turned into ShownEntryChanged so that one expectation serves every case.
           Transaction::run(db, [&](Transaction& t) {
             saved = saveEnrolmentEdit(db, WorkingYear::current(), s, serial, e);
             t.commit();
           });
         } catch (const ChangedElsewhere&) {
           throw ShownEntryChanged{};
         }
         return saved;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* t : {"circ_schemedet", "amendment", "temp_amendment", "circ_ag_copy", "copy_span"})
      db().exec(QString("DELETE FROM ") + t);
    // The number counter goes back along with the emptied tables, so each case draws its serial
    // from the same starting value.
    db().exec("UPDATE numbersetup SET no_value = 'SDU0100000001' WHERE no_id = 'SD_U01'");
    const QString serial = enrol("SCA", dec(11));
    if (c.paused)
      ASSERT_TRUE(pauseSubscription(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault,
                                    shownEntry(serial), serial, "AWAY"));
    // Covers the columns these actions write, plus staged rows and amendments. CONCAT_WS skips
    // nulls, so a column that gains a value still changes the text.
    const auto stored = [&] {
      return rows("SELECT CONCAT_WS('|', sch_status, sch_code, sch_to_date, sch_can_flag, sch_can_name, sch_slip,"
                  " sch_reg_no, sch_remarks) FROM circ_schemedet WHERE sch_slno = ?",
                  {serial}) +
             staged(serial) + amendments(serial);
    };
    const ShownRecord shown = shownEntry(serial);
    {
      // A second connection plays the other workstation. It must write after shown was read, or
      // the entry would already include its remark.
      Db other("other_" + suffix);
      connectTo(other, circDb);
      other.exec("UPDATE circ_schemedet SET sch_remarks = 'THEIRS' WHERE sch_slno = ?", {serial});
    }
    const QStringList theirs = stored();
    plat().clear();
    EXPECT_THROW(c.act(db(), shown, serial), ShownEntryChanged);
    EXPECT_EQ(plat().texts(), QStringList{});
    EXPECT_EQ(stored(), theirs);
    // Shown afresh, the action goes through.
    EXPECT_TRUE(c.act(db(), shownEntry(serial), serial));
    // Guards against an action that reports success but changes nothing.
    EXPECT_NE(stored(), theirs);
  }
}
