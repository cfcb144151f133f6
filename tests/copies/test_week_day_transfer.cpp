// Standing week-day changes: stored one row per line, listed for the date whose week day they
// change, posted on the line's running copies, and the date closed with its "WAMEND" row in
// the same transaction.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HeldListing.h"
#include "StagedFixture.h"
#include "common/core/NumberSeries.h"
#include "copies/core/WeekDayStore.h"
#include "copies/ui/frmAutoAmendConfirmation.h"
#include "common/ui/TransferForm.h"
#include "support/LimitedUser.h"
#include "support/LongBuild.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }
const QDate kTuesday = dec(11);

WeekDayLine line(const QString& agent, const QString& serial, const QString& sub, int tue, const QDate& from,
                 int sun = 0) {
  WeekDayLine l;
  l.agentCode = agent;
  l.agentSerial = serial;
  l.subCode = sub;
  l.days[0] = sun;
  l.days[2] = tue;
  l.from = from;
  return l;
}

class WeekDayTransferTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    post({"A1", "S1", "CP00000001", defaultSubCode("A1"), ""}, dec(1), 5, 0);
    post({"A1", "S1", "CP00000001", "SUB01", ""}, dec(1), 5, 0);
    QVector<WeekDayLine> lines{line("A1", "S1", defaultSubCode("A1"), 3, dec(1)),  // plus 3 on 5
                               line("A1", "S1", "SUB01", -7, dec(1)),                // minus 7 on 5: skipped
                               line("A2", "S2", "SUB09", 4, dec(11)),                // no copy line yet
                               line("A2", "S2", defaultSubCode("A2"), -2, dec(1)),   // below 0 on none
                               line("A2", "S2", "SUB77", 6, dec(12)),                // from a later day
                               line("A1", "S1", "SUB02", 0, dec(1), 2)};             // Sundays only
    WeekDayStore(workingCopiesScope())
        .save(db(), lines, QVector<LineMark>(lines.size(), LineMark::New),
              WeekDayStore(workingCopiesScope()).load(db()));
  }
  QStringList closings() {
    return test::storedValues(db(), "SELECT CONCAT(entry_type, ' ', entry_date) FROM circ_finalize ORDER BY entry_date");
  }
  QVector<StagedRow> rowsOn(const QDate& d) {
    QVector<StagedRow> out;
    for (const ListedStagedRow& l : WeekDayStore(workingCopiesScope()).rowsFor(db(), d)) out << l.row;
    return out;
  }
};

}  // namespace

TEST_F(WeekDayTransferTest, StoredOncePerLineAndListedForTheirWeekDay) {
  WeekDayStore store{workingCopiesScope()};
  // A line saved again, as new or changed, rewrites its row.
  WeekDayLine again = line("A1", "S1", "SUB01", -1, dec(2));
  store.save(db(), {again, again}, {LineMark::New, LineMark::Changed}, store.load(db()));
  QStringList stored;
  for (const WeekDayLine& l : store.load(db()))
    stored << l.agentCode + "|" + l.subCode + "|" + l.name + "|" + QString::number(l.days[2]) + "|" +
                  l.from.toString(Qt::ISODate);
  EXPECT_EQ(stored, (QStringList{"A1|DEFA1|DEFAULT|3|2012-12-01", "A1|SUB01|Thomas,Market Road,,|-1|2012-12-02",
                                 "A1|SUB02|DEFAULT|0|2012-12-01", "A2|DEFA2|DEFAULT|-2|2012-12-01",
                                 "A2|SUB09|Varghese,Hill Road,,|4|2012-12-11", "A2|SUB77|DEFAULT|6|2012-12-12"}));

  struct Case {
    QDate day;
    QStringList rows;  // agent|sub|plus|minus
  } cases[] = {
      {kTuesday, {"A1|DEFA1|3|0", "A1|SUB01|0|1", "A2|SUB09|4|0", "A2|DEFA2|0|2"}},
      {dec(4), {"A1|DEFA1|3|0", "A1|SUB01|0|1", "A2|DEFA2|0|2"}},
      {dec(16), {"A1|SUB02|2|0"}},
      {dec(17), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
    QStringList got;
    for (const StagedRow& r : rowsOn(c.day))
      got << r.line.agentCode + "|" + r.line.subCode + "|" + QString::number(r.plus) + "|" + QString::number(r.minus);
    got.sort();
    QStringList want = c.rows;
    want.sort();
    EXPECT_EQ(got, want);
  }
}

TEST_F(WeekDayTransferTest, PostsOnRunningCopiesAndClosesTheDate) {
  const StagedTransferResult r =
      transferStaged(db(), StagedSource::WeekDay, kTuesday, rowsOn(kTuesday), workingCopiesScope());
  EXPECT_EQ(r.status, StagedTransferResult::Done);
  EXPECT_EQ(amendments(kTuesday), (QStringList{"AM000003|A1|DEFA1||2012-12-11|5|3|0|8|1",
                                       "AM000004|A2|SUB09||2012-12-11|0|4|0|4|1"}));
  // The agent's own line is the line the amendment window changes.
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 8);
  EXPECT_EQ(copiesOf("A1", "SUB01", "CP00000001"), 5);
  EXPECT_EQ(copiesOf("A2", "SUB09", "CP00000001"), 4);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_ag_copy WHERE agent_sub_code = 'DEFA2'").toInt(), 0);
  EXPECT_EQ(closings(), QStringList{"WAMEND 2012-12-11"});

  // The date once more: refused, nothing posted twice.
  EXPECT_EQ(transferStaged(db(), StagedSource::WeekDay, kTuesday, rowsOn(kTuesday), workingCopiesScope()).status,
            StagedTransferResult::WeekDayAlreadyTransferred);
  EXPECT_EQ(amendments(kTuesday).size(), 2);
}

// A second workstation transfers the same date while the first holds the date's closing and
// standing rows: it waits, then is told the date was transferred; nothing is posted twice.
TEST_F(WeekDayTransferTest, TheSameDateTransferredOnTwoWorkstationsAtOncePostsOnce) {
  const QVector<StagedRow> rows = rowsOn(kTuesday);
  const CopiesScope scope = workingCopiesScope();
  const QString schema = circDb, tag = suffix;
  std::atomic_int id{0};
  std::atomic_bool finished{false};
  StagedTransferResult second;
  std::unique_ptr<std::thread> other;
  const StagedTransferResult first = transferStaged(db(), StagedSource::WeekDay, kTuesday, rows, scope, [&](int) {
    if (other) return;
    other = std::make_unique<std::thread>([&] {
      Db d("second_" + tag);
      test::connectTo(d, schema);
      id = d.scalar("SELECT CONNECTION_ID()").toInt();
      second = transferStaged(d, StagedSource::WeekDay, kTuesday, rows, scope);
      finished = true;
    });
    while (id == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Db watcher("watcher_" + suffix);
    test::connectTo(watcher, circDb);
    EXPECT_TRUE(test::waitsForLock(watcher, id, [&] { return finished.load(); }));
  });
  ASSERT_TRUE(other);
  other->join();
  EXPECT_EQ(first.status, StagedTransferResult::Done);
  EXPECT_EQ(second.status, StagedTransferResult::WeekDayAlreadyTransferred);
  EXPECT_EQ(second.count(RowOutcome::Posted), 0);
  EXPECT_EQ(amendments(kTuesday).size(), 2);
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 8);
  EXPECT_EQ(closings(), QStringList{"WAMEND 2012-12-11"});
}

TEST_F(WeekDayTransferTest, FailedOrRefusedTransferLeavesNoAmendmentAndNoClosing) {
  closeAmendDay(kTuesday);
  EXPECT_EQ(transferStaged(db(), StagedSource::WeekDay, kTuesday, rowsOn(kTuesday), workingCopiesScope()).status,
            StagedTransferResult::DateFinalized);
  db().exec("DELETE FROM circ_finalize");
  db().exec("DELETE FROM numbersetup WHERE no_id = 'ZAV_AMD_U01'");
  EXPECT_THROW(transferStaged(db(), StagedSource::WeekDay, kTuesday, rowsOn(kTuesday), workingCopiesScope()),
               NumberSeriesMissing);
  EXPECT_TRUE(amendments(kTuesday).isEmpty());
  EXPECT_TRUE(closings().isEmpty());
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 5);
}

TEST_F(WeekDayTransferTest, WindowTransfersTheMarkedLinesOnce) {
  {
    frmAutoAmendConfirmation w;
    EXPECT_EQ(w.DtAmend->date(), kTuesday);
    EXPECT_EQ(w.LbDate->text(), "Tuesday");
    ASSERT_EQ(w.GrAmend->rows(), 4);
    EXPECT_EQ(test::gridRow(w.GrAmend->model(), 1),
              (QStringList{"", "A1", "SUB01", "Thomas", "SALE", "", "7", "S1", "CP00000001", "0"}));
    w.GrAmend->flip(3);  // A2 SUB09 left out
    w.CmUpdate->click();
    EXPECT_EQ(plat().lastText(), "Temporary Amendments Transferred.  ");
    EXPECT_EQ(w.windowTitle(), " Entries Updated and Finalized");
    EXPECT_FALSE(w.CmUpdate->isEnabled());
    QStringList marks;
    for (int r = 0; r < w.GrAmend->rows(); ++r) marks << QString::number(w.GrAmend->flag(r));
    EXPECT_EQ(marks, (QStringList{"2", "0", "0", "1"}));  // the skipped lines keep their mark
    // Another date picked lists its own lines.
    w.DtAmend->setDate(dec(16));
    EXPECT_EQ(w.LbDate->text(), "Sunday");
    EXPECT_EQ(w.GrAmend->rows(), 1);
  }
  EXPECT_EQ(amendments(kTuesday), QStringList{"AM000003|A1|DEFA1||2012-12-11|5|3|0|8|1"});
  EXPECT_EQ(closings(), QStringList{"WAMEND 2012-12-11"});

  plat().clear();
  frmAutoAmendConfirmation again;
  EXPECT_EQ(plat().lastText(), "Week Day Amendments For This Date already Updated.   ");
  EXPECT_EQ(again.GrAmend->rows(), 0);
  // A closed date picked after opening is refused at the transfer.
  again.DtAmend->setDate(dec(12));
  again.DtAmend->setDate(kTuesday);
  ASSERT_EQ(again.GrAmend->rows(), 4);
  again.CmUpdate->click();
  EXPECT_EQ(plat().lastText(), "Week Day Amendments For This Date already Updated.   ");
  EXPECT_TRUE(again.CmUpdate->isEnabled());
  EXPECT_EQ(amendments(kTuesday).size(), 1);
}

// A second workstation holds the amendment series, so the window's transfer waits for it while
// the window's timer keeps firing: Cancel, Esc or closing the window stop it with nothing
// stored, the rows listed again to be transferred; and a transfer the server refuses a
// connection of its own says so and stores nothing.
TEST_F(WeekDayTransferTest, AStoppedOrRefusedWindowTransferStoresNothing) {
  plat().awaitWork = false;
  const auto nothingStored = [&] {
    EXPECT_TRUE(amendments(kTuesday).isEmpty());
    EXPECT_TRUE(closings().isEmpty());
    EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 5);
  };
  for (const test::Stop stop : test::kStops) {
    SCOPED_TRACE(test::name(stop));
    test::SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT no_id FROM numbersetup FOR UPDATE");
    plat().clear();
    frmAutoAmendConfirmation w;
    w.show();
    w.waitForTransfer();  // the opening's listing, read on the worker
    ASSERT_EQ(w.GrAmend->rows(), 4);
    w.CmUpdate->click();
    ASSERT_TRUE(w.busy());
    ASSERT_NE(other.waitingStatement("%numbersetup%FOR UPDATE%"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w.busy());
    EXPECT_TRUE(w.CmCancel->isEnabled());
    test::stopBy(stop, w.CmCancel, w.GrAmend, &w);
    w.waitForTransfer();
    EXPECT_FALSE(w.busy());
    EXPECT_EQ(plat().texts(), QStringList{kTransferStopped});
    EXPECT_EQ(w.isVisible(), stop != test::Stop::CloseWindow);
    if (stop != test::Stop::CloseWindow) EXPECT_EQ(w.GrAmend->rows(), 4);
    other.holder.exec("ROLLBACK");
    nothingStored();
  }
  // The workstation's user may hold one connection: the transfer's own is refused.
  const test::LimitedUser user(admin(), "lim_" + suffix, 1);
  Db limited("limited_" + suffix);
  limited.open(user.params(circDb));
  {
    // Listed as any workstation lists them (the listing reads on a connection of its own too).
    frmAutoAmendConfirmation w;
    w.show();
    w.waitForTransfer();
    ASSERT_EQ(w.GrAmend->rows(), 4);
    Db::setShared(&limited);
    plat().clear();
    w.CmUpdate->click();
    w.waitForTransfer();
    ASSERT_EQ(plat().texts().size(), 1);
    EXPECT_TRUE(plat().texts()[0].startsWith("A connection of its own to the server, which this work needs, could not "
                                             "be opened, so nothing was done."))
        << plat().texts()[0].toStdString();
    EXPECT_TRUE(plat().texts()[0].contains("The server refused the connection"));
  }
  Db::setShared(&db());
  limited.close();
  nothingStored();
}

// The date's lines listed while a second workstation holds them: Show, Select All and Transfer
// are off while they are read and back as they were however the listing ends.
TEST_F(WeekDayTransferTest, WhileTheDateListsTheButtonsThatActOnItsLinesAreDisabled) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const test::ListingEnd end : {test::ListingEnd::Listed, test::ListingEnd::Stopped, test::ListingEnd::Failed}) {
    frmAutoAmendConfirmation w;
    w.show();
    w.waitForTransfer();
    ASSERT_EQ(w.GrAmend->rows(), 4);
    test::expectButtonsHeldWhileListing(plat(), w, circDb, "auto_amendment", end);
  }
}

// The lines listed as the window opens, stopped while a second workstation holds them: the bar
// says so, and a click on the transfer date lists them again.
TEST_F(WeekDayTransferTest, AStoppedFirstListingSaysSoAndTheDateListsAgain) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  const int amendments = db().scalar("SELECT COUNT(*) FROM amendment").toInt();
  test::expectStoppedFirstListingSaysSoAndListsAgain<frmAutoAmendConfirmation>(plat(), circDb, "auto_amendment", 4);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), amendments) << "Transfer over nothing listed";
}
