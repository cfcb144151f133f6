#include <gtest/gtest.h>

#include <QPointer>
#include <QApplication>
#include <QKeyEvent>
#include <QThread>

#include "AmendmentFixture.h"
#include "common/core/Audit.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "copies/core/AmendmentDeletion.h"
#include "copies/ui/frmDeleteAmendment.h"
#include "support/LongBuild.h"
#include "common/ui/WorkerRun.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

const CopyLine kA1{"A1", "S1", "CP00000001", "DEFA1", ""};
const CopyLine kA2{"A2", "S2", "CP00000001", "DEFA2", ""};

class AmendmentDeletion : public test::AmendmentFixture {
 protected:
  void SetUp() override {
    AmendmentFixture::SetUp();
    post(kA1, dec(10), 10, 0);                                      // AM000001
    post(kA1, dec(11), 2, 0);                                       // AM000002: 10 -> 12
    post(kA2, dec(11), 5, 0);                                       // AM000003
    post({"A1", "S1", "CP00000001", "SUB01", ""}, dec(11), 1, 0);  // AM000004: a subscriber line
    post({"A1", "S1", "CP00000005", "DEFA1", ""}, dec(11), 1, 0);  // AM000005: another copy type
    // The same agent code in another unit.
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
              " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U02', 'S9', 'A1', 'ZAV', 'CP00000001',"
              " 'DEFA1', '', 40)");
  }
  QStringList listed(const QString& agent = {}) {
    QStringList out;
    for (const QVariantList& r : dayOwnSaleAmendments(db(), WorkingYear::current(), dec(11), agent)) {
      QStringList cells;
      for (const QVariant& v : r) cells << v.toString();
      out << cells.join("|");
    }
    return out;
  }
  static QStringList readings(const std::vector<LineCopies>& lines) {
    QStringList out;
    for (const LineCopies& l : lines)
      out << l.line.agentCode + "|" + l.line.copyType + "|" + l.line.subCode + "|" + l.amendmentCode + "|" +
                 QString::number(l.copies);
    return out;
  }
  // The row as the deletion list shows it now (its code alone when the list has it no more).
  ShownRecord asListed(const QString& code, const QDate& day) {
    for (const QVariantList& r : dayOwnSaleAmendments(db(), WorkingYear::current(), day, {}))
      if (r.value(0).toString() == code) return listedOwnSaleAmendment(r, day, workingCopiesScope());
    return listedOwnSaleAmendment({code}, day, workingCopiesScope());
  }
  int otherUnit() {
    return db().scalar("SELECT agent_current_copy FROM circ_ag_copy WHERE unit_code = 'U02'").toInt();
  }
};

TEST_F(AmendmentDeletion, OwnSaleRowsOfTheDayByAgent) {
  EXPECT_EQ(listed(), (QStringList{"AM000002|A1|Ravi Stores|10|2|0|12", "AM000003|A2|Mini Agency|0|5|0|5"}));
  EXPECT_EQ(listed(" A2 "), QStringList{"AM000003|A2|Mini Agency|0|5|0|5"});
}

TEST_F(AmendmentDeletion, LatestAndEarlierRowsAndAStaleCode) {
  struct Case {
    const char* name;
    std::function<void()> before;
    QString code;
    QDate day;
    DeleteOutcome outcome;
    int running;  // the line's copies afterwards
  };
  const std::vector<Case> cases = {
      // The latest row: the line goes back to the row before it.
      {"latest", [] {}, "AM000002", dec(11), DeleteOutcome::Deleted, 10},
      // An earlier row while a later one remains: the later row's total holds.
      {"earlier", [&] { post(kA1, dec(12), 3, 0); }, "AM000001", dec(10), DeleteOutcome::Deleted, 13},
      // Already gone (another workstation), or not of that day: nothing changes.
      {"gone", [] {}, "AM000001", dec(10), DeleteOutcome::NotFound, 13},
      {"other day", [] {}, "AM000006", dec(11), DeleteOutcome::NotFound, 13},
      // Not an own-sale row of the default line.
      {"subscriber line", [] {}, "AM000004", dec(11), DeleteOutcome::NotFound, 13},
      // The last row of the line: no amendment remains, the line holds 0.
      {"last row", [] {}, "AM000006", dec(12), DeleteOutcome::Deleted, 0},
  };
  for (const Case& c : cases) {
    c.before();
    EXPECT_EQ(deleteOwnSaleAmendment(db(), c.code, c.day, asListed(c.code, c.day), workingCopiesScope()), c.outcome)
        << c.name;
    EXPECT_EQ(running(kA1), c.running) << c.name;
    // The readings of copies follow the history that remains.
    EXPECT_EQ(readings(copiesOnDate(db(), workingCopiesScope(), dec(31))),
              readings(copiesOnDateFromHistory(db(), workingCopiesScope(), dec(31))))
        << c.name;
  }
  EXPECT_EQ(running(kA2), 5);
  EXPECT_EQ(otherUnit(), 40);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), 3);
}

// A deletion the server ends on a lock wait (another workstation holds the line) is run again
// from its start once the line is free: the row goes, once, and the line holds the row before.
TEST_F(AmendmentDeletion, ADeletionThatWaitedInVainForTheLineRunsAgain) {
  DeleteOutcome out = DeleteOutcome::NotFound;
  EXPECT_GE(runsAgainPastHeldLine(kA1,
                                  [&] {
                                    out = deleteOwnSaleAmendment(db(), "AM000002", dec(11),
                                                                 asListed("AM000002", dec(11)), workingCopiesScope());
                                  }),
            1);
  EXPECT_EQ(out, DeleteOutcome::Deleted);
  EXPECT_EQ(running(kA1), 10);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), 4);
  EXPECT_EQ(readings(copiesOnDate(db(), workingCopiesScope(), dec(31))),
            readings(copiesOnDateFromHistory(db(), workingCopiesScope(), dec(31))));
}

// The list's captions in row 1 with their widths, in Arial 8 bold.
TEST_F(AmendmentDeletion, TheWindowsListKeepsItsCaptionsAndWidths) {
  frmDeleteAmendment w;
  w.show();
  const ReportSheet& s = w.FBook->sheet();
  const QStringList captions{"Sl No", "Agent Code", "Name", "Prev", "Plus", "Min", "Total"};
  const QList<int> widths{3000, 2500, 9000, 2000, 2000, 2000, 2000};
  ASSERT_EQ(s.columnCount(), int(captions.size()));
  for (int c = 1; c <= s.columnCount(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(s.text(1, c), captions[c - 1]);
    EXPECT_EQ(s.columnWidth(c), widths[c - 1]);
    EXPECT_EQ(s.style(1, c).font, arial8(true));
  }
}

TEST_F(AmendmentDeletion, WindowDeletesTheCurrentRowForARightHolderOnly) {
  frmDeleteAmendment w;
  w.show();
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(w.DtDate->date(), dec(11));
  EXPECT_EQ(s.text(2, OwnSaleAmendmentCol::Code), "AM000002");
  EXPECT_EQ(s.text(3, OwnSaleAmendmentCol::Code), "AM000003");
  EXPECT_TRUE(s.text(4, OwnSaleAmendmentCol::Code).isEmpty());

  struct Case {
    const char* name;
    QString user;
    bool defaultYear;
    QStringList messages;
    int rows;
  };
  const std::vector<Case> cases = {
      {"older year", "1", false, {kYearClosedMessage}, 2},
      {"no right", "125", true, {}, 2},
      {"right", "1", true, {}, 1},
  };
  for (const Case& c : cases) {
    ctx().UserId = c.user;
    ctx().FinDefault = c.defaultYear;
    plat().clear();
    s.setActiveCell(2, 1);
    w.CmDelete_Click();
    EXPECT_EQ(plat().texts(), c.messages) << c.name;
    EXPECT_EQ(dayOwnSaleAmendments(db(), WorkingYear::current(), dec(11), {}).size(), c.rows) << c.name;
    EXPECT_TRUE(w.CmDelete->isEnabled()) << c.name;
  }
  EXPECT_EQ(s.text(2, OwnSaleAmendmentCol::Code), "AM000003");
  EXPECT_TRUE(s.text(3, OwnSaleAmendmentCol::Code).isEmpty());
  EXPECT_EQ(running(kA1), 10);

  // A stale sheet: the row was deleted elsewhere since the list was filled.
  deleteOwnSaleAmendment(db(), "AM000003", dec(11), asListed("AM000003", dec(11)), workingCopiesScope());
  plat().clear();
  s.setActiveCell(2, 1);
  w.CmDelete_Click();
  EXPECT_EQ(plat().texts(), QStringList{kAmendmentGoneMessage});
  EXPECT_TRUE(s.text(2, OwnSaleAmendmentCol::Code).isEmpty());
  // An empty row deletes nothing.
  plat().clear();
  w.CmDelete_Click();
  EXPECT_TRUE(plat().messages.empty());
}

// The deletion waits for the agent's line another workstation is posting to while the window
// repaints, its bar moving; Cancel, Esc or closing the window stop it with nothing deleted
// (closing it once stopped); left alone it deletes once the line is free and lists the day again.
TEST_F(AmendmentDeletion, ADeletionWaitingForAnotherWorkstationKeepsTheWindowLiveAndAStopDeletesNothing) {
  plat().awaitWork = false;
  const QString held = "SELECT * FROM circ_ag_copy WHERE unit_code = 'U01' AND agent_code = 'A1' FOR UPDATE";
  for (const test::Stop stop : test::kStops) {
    SCOPED_TRACE(test::name(stop));
    QPointer<frmDeleteAmendment> w = new frmDeleteAmendment;
    w->show();
    w->FBook->sheet().setActiveCell(2, 1);  // AM000002 of A1
    test::SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows(held);
    plat().clear();
    w->CmDelete_Click();
    ASSERT_TRUE(w->isDeleting());
    ASSERT_NE(other.waitingStatement("%circ_ag_copy%FOR UPDATE%"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w->isDeleting());
    EXPECT_TRUE(w->PbDelete->isVisible());
    EXPECT_TRUE(w->CmCancel->isEnabled());
    EXPECT_FALSE(w->CmDelete->isEnabled());
    test::stopBy(stop, w->CmCancel, w->FBook, w);
    w->waitForDelete();
    other.holder.exec("ROLLBACK");
    EXPECT_FALSE(w->isDeleting());
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(running(kA1), 12);
    EXPECT_EQ(w->isVisible(), stop != test::Stop::CloseWindow);
    if (stop != test::Stop::CloseWindow) EXPECT_TRUE(w->CmDelete->isEnabled());
    delete w;
  }
  QPointer<frmDeleteAmendment> w = new frmDeleteAmendment;
  w->show();
  w->FBook->sheet().setActiveCell(2, 1);
  test::SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows(held);
  w->CmDelete_Click();
  ASSERT_NE(other.waitingStatement("%circ_ag_copy%FOR UPDATE%"), 0);
  other.holder.exec("ROLLBACK");
  w->waitForDelete();
  EXPECT_EQ(listed(), QStringList{"AM000003|A2|Mini Agency|0|5|0|5"});
  EXPECT_EQ(running(kA1), 10);
  EXPECT_EQ(w->FBook->sheet().text(2, OwnSaleAmendmentCol::Code), "AM000003");
  delete w;
}

// A stop that comes once the deletion has stored (Cancel or Esc before its end reaches the
// window) says it stays stored; the day is listed again without the row.
TEST_F(AmendmentDeletion, AStopOnceTheDeletionHasStoredSaysItStaysStored) {
  for (const test::Stop stop : {test::Stop::CancelButton, test::Stop::EscKey}) {
    SCOPED_TRACE(test::name(stop));
    frmDeleteAmendment w;
    w.show();
    w.FBook->sheet().setActiveCell(2, 1);
    const QString code = w.FBook->sheet().text(2, OwnSaleAmendmentCol::Code);
    const qsizetype before = listed().size();
    ASSERT_GT(before, 0);
    plat().awaitWork = false;
    plat().clear();
    w.CmDelete_Click();
    ASSERT_TRUE(w.isDeleting());
    // The deletion's end waits for the window's events, which are not handled here.
    for (int i = 0; i < 1000 && listed().size() == before; ++i) QThread::msleep(10);
    ASSERT_EQ(listed().size(), before - 1);
    ASSERT_TRUE(w.isDeleting());
    if (stop == test::Stop::EscKey) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(w.FBook, &esc);
    } else {
      w.CmCancel->click();
    }
    w.waitForDelete();
    plat().awaitWork = true;
    EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
    EXPECT_NE(w.FBook->sheet().text(2, OwnSaleAmendmentCol::Code), code);
    EXPECT_TRUE(w.CmDelete->isEnabled());
  }
}

// A deletion that waits for the agent's line another workstation is posting to reads the row
// again under its lock: deleted there meanwhile, it deletes nothing and says the row is gone, the
// day listed again; a second Delete of the row still there deletes it.
TEST_F(AmendmentDeletion, ADeletionWaitingForAnotherWorkstationThatDeletedTheRowSaysItIsGone) {
  frmDeleteAmendment w;
  w.show();
  w.FBook->sheet().setActiveCell(2, 1);  // AM000002 of A1
  plat().awaitWork = false;
  test::SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM circ_ag_copy WHERE unit_code = 'U01' AND agent_code = 'A1' FOR UPDATE");
  other.holder.exec("DELETE FROM amendment WHERE amendment_code = 'AM000002'");
  plat().clear();
  w.CmDelete_Click();
  ASSERT_TRUE(w.isDeleting());
  ASSERT_NE(other.waitingStatement("%circ_ag_copy%FOR UPDATE%"), 0);
  other.holder.exec("COMMIT");
  w.waitForDelete();
  plat().awaitWork = true;
  EXPECT_EQ(plat().texts(), QStringList{kAmendmentGoneMessage});
  EXPECT_EQ(listed(), QStringList{"AM000003|A2|Mini Agency|0|5|0|5"});
  EXPECT_EQ(running(kA1), 12);
  EXPECT_TRUE(w.CmDelete->isEnabled());
  plat().clear();
  w.FBook->sheet().setActiveCell(2, 1);
  ASSERT_EQ(w.FBook->sheet().text(2, OwnSaleAmendmentCol::Code), "AM000003");
  w.CmDelete_Click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_TRUE(listed().isEmpty());
}

}  // namespace

// The row Delete takes is the row as listed: another workstation that holds the agent's line
// while it changes the row (or posts over it) and then lets go leaves the deletion waiting, and
// once the line is free the deletion finds the row otherwise than listed and deletes nothing,
// saying so and listing the day again; a row withdrawn meanwhile is gone, as before.
TEST_F(AmendmentDeletion, ARowChangedElsewhereWhileTheDeletionWaitsIsNotDeleted) {
  plat().awaitWork = false;
  struct Case {
    const char* name;
    QString theirs;  // run while they hold A1's line
    QString message;
    int rows;  // the day's own-sale rows afterwards
  };
  const std::vector<Case> cases = {
      {"its copies changed", "UPDATE amendment SET amendment_plus = 3, amendment_total = 13 WHERE amendment_code = 'AM000002'",
       kChangedElsewhere, 2},
      {"another agent's code", "UPDATE amendment SET amendment_agent_code = 'A9' WHERE amendment_code = 'AM000002'",
       kChangedElsewhere, 2},
      {"withdrawn", "DELETE FROM amendment WHERE amendment_code = 'AM000002'", kAmendmentGoneMessage, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<frmDeleteAmendment> w = new frmDeleteAmendment;
    w->show();
    w->FBook->sheet().setActiveCell(2, 1);  // AM000002 of A1, listed 10 + 2 = 12
    test::SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT * FROM circ_ag_copy WHERE unit_code = 'U01' AND agent_code = 'A1' FOR UPDATE");
    plat().clear();
    w->CmDelete_Click();
    ASSERT_NE(other.waitingStatement("%circ_ag_copy%FOR UPDATE%"), 0);
    other.holder.exec(c.theirs);
    const QStringList theirs = test::queryRows(other.holder, "SELECT * FROM amendment ORDER BY amendment_code");
    other.holder.exec("COMMIT");
    w->waitForDelete();
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(test::queryRows(db(), "SELECT * FROM amendment ORDER BY amendment_code"), theirs);
    EXPECT_EQ(listed().size(), c.rows);
    delete w;
    // The next case starts from the day as set up.
    db().exec("DELETE FROM amendment WHERE amendment_code = 'AM000002'");
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_scheme_code,"
              " amendment_date, amendment_previous_copies, amendment_plus, amendment_minus, amendment_total)"
              " VALUES ('U01', 'AM000002', 'ZAV', 'A1', 'S1', 'DEFA1', 'CP00000001', '', '2012-12-11', 10, 2, 0, 12)");
  }
}
