// Changes recorded for a chosen day: typed per line, stored one row per line, and transferred
// on their day once, and once more after the line is changed again.
#include <gtest/gtest.h>

#include <QPointer>
#include <QKeyEvent>
#include <QApplication>
#include <QThread>
#include <QCalendarWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <memory>

#include "HeldListing.h"
#include "StagedFixture.h"
#include "common/core/ShownRecord.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"
#include "common/ui/frmListView.h"
#include "copies/core/DatedChangeStore.h"
#include "copies/ui/frmAutoAmendment.h"
#include "copies/ui/frmDatedChange.h"
#include "copies/ui/frmDatedChangeTransfer.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

QStringList headings(const QTableWidget* g) {
  QStringList out;
  for (int c = 0; c < g->columnCount(); ++c) out << g->horizontalHeaderItem(c)->text();
  return out;
}

QList<int> widths(const QTableWidget* g) {
  QList<int> out;
  for (int c = 0; c < g->columnCount(); ++c) out << g->columnWidth(c);
  return out;
}

QList<int> pixels(const QList<int>& twipsOf) {
  QList<int> out;
  for (int t : twipsOf) out << twips(t);
  return out;
}

class DatedChangeTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    post({"A1", "S1", "CP00000001", "DEFA1", ""}, dec(1), 5, 0);
    post({"A1", "S1", "CP00000001", "SUB01", ""}, dec(1), 5, 0);
  }
  void store(const QVector<DatedChange>& changes) {
    SpecificDateStore(workingCopiesScope())
        .save(db(), changes, QVector<int>(changes.size(), 2), SpecificDateStore(workingCopiesScope()).load(db()));
  }
  QStringList stored() {
    return test::storedValues(db(), "SELECT CONCAT_WS('|', amendment_agent_code, amendment_sub_code, amendment_copies,"
                                    " amendment_date, amendment_transfer_flag) FROM spec_amendment ORDER BY 1");
  }
  QStringList listed(frmSpecAmendConfirmation& w) {
    QStringList out;
    for (int r = 0; r < w.GrAmend->rows(); ++r)
      out << QStringList(test::gridRow(w.GrAmend->model(), r).mid(1, 6)).join("|");
    return out;
  }
  // One line entered and added as a clerk does: A1's subscriber line, 3 copies less from 11 December.
  static void addOneLine(frmSpecificDateAmendment& w) {
    w.TxAgentCode->setText("A1");
    test::onNextModal([](QWidget* lv) { QTest::keyClick(static_cast<frmListView*>(lv)->txtSearch, Qt::Key_Return); });
    QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
    w.PlaceEditor(1, 3);
    w.TxMove->setText("-3");
    QTest::keyClick(w.TxMove, Qt::Key_Return);
    w.DtMove->setDate(dec(11));
    QTest::keyClick(w.DtMove, Qt::Key_Return);
    w.CmAdd->click();
  }
};

}  // namespace

TEST_F(DatedChangeTest, EntryStoresOneRowPerLine) {
  frmSpecificDateAmendment w;
  w.TxAgentCode->setText("A1");
  test::onNextModal([](QWidget* lv) { QTest::keyClick(static_cast<frmListView*>(lv)->txtSearch, Qt::Key_Return); });
  QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
  auto type = [&](int line, const QString& text) {
    w.PlaceEditor(line, 3);
    w.TxMove->setText(text);
    QTest::keyClick(w.TxMove, Qt::Key_Return);
  };
  type(1, "-3");
  EXPECT_EQ(w.editColumn(), 4);  // a typed change opens the day
  w.DtMove->setDate(dec(11));
  QTest::keyClick(w.DtMove, Qt::Key_Return);
  EXPECT_EQ(w.GrSubscriber->item(1, 4)->text(), "11-12-2012");
  // A day set, then the change cleared: carried with 0 copies.
  type(0, "2");
  w.DtMove->setDate(dec(12));
  QTest::keyClick(w.DtMove, Qt::Key_Return);
  type(0, "");
  EXPECT_EQ(w.editLine(), 1);  // a blank change moves down instead of opening the day
  // On a line without a sub code a change opens the day as on any line; it adds nothing.
  type(2, "4");
  EXPECT_EQ(w.editLine(), 2);
  EXPECT_EQ(w.editColumn(), 4);
  EXPECT_EQ(w.pendingCount(), 0);
  type(2, "");
  w.CmAdd->click();
  ASSERT_EQ(w.pendingCount(), 2);
  EXPECT_EQ(w.GrUpdate->item(1, 5)->text(), "-3");
  EXPECT_TRUE(w.GrUpdate->item(1, 5)->font().bold());
  w.CmNew->click();
  EXPECT_EQ(stored(), (QStringList{"A1|DEFA1|0|2012-12-12|0", "A1|SUB01|-3|2012-12-11|0"}));
  EXPECT_EQ(w.GrUpdate->item(1, 6)->text(), "11-Dec-2012");
  EXPECT_EQ(w.mark(0), 0);
  w.CmNew->click();  // New: the next save stores only what is added after it
  w.CmNew->click();
  EXPECT_EQ(stored().size(), 2);
}

// The two staged entry windows head their line list and their pending list each in its own way.
TEST_F(DatedChangeTest, EntryListsHeadedPerWindow) {
  const QStringList days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  struct Case {
    std::function<StagedEntryForm*()> open;
    QStringList lines, pendingList;
    QList<int> lineTwips, pendingTwips;
  } cases[] = {
      {[] { return new frmSpecificDateAmendment; },
       {"Sl No", "Sub Code", "Sub Name & Address", "Copies", "Date"},
       {"Sl No", "Ag Code", "Ag Sl No", "Sub Code", "Sub Name & Address", "Copy", "Date", "Flag"},
       {500, 1550, 6950, 750, 1500},
       {500, 800, 1400, 1400, 5100, 1000, 1000, 500}},
      {[] { return new frmAutoAmendment; },
       QStringList{"Sl No", "Sub Code", "Sub Name & Address"} + days + QStringList{"W.E.F"},
       QStringList{"Sl No", "Ag Code", "Ag Sl No", "Sub Code", "Sub Name & Address"} + days +
           QStringList{"W.E.F", "Flag"},
       {500, 1350, 4400, 500, 500, 500, 500, 500, 500, 500, 1400},
       {500, 800, 1200, 1400, 3400, 400, 400, 400, 400, 400, 400, 400, 1000, 500}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<StagedEntryForm> w(c.open());
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(headings(w->GrSubscriber), c.lines);
    EXPECT_EQ(headings(w->GrUpdate), c.pendingList);
    EXPECT_EQ(widths(w->GrSubscriber), pixels(c.lineTwips));
    EXPECT_EQ(widths(w->GrUpdate), pixels(c.pendingTwips));
  }
}

TEST_F(DatedChangeTest, TransferredOnItsDayOnceAndAgainAfterAnUpdate) {
  store({{"A1", "S1", "SUB01", {}, 3, dec(11)},
         {"A1", "S1", "DEFA1", {}, -7, dec(11)},
         {"A2", "S2", "SUB09", {}, 0, dec(11)},
         {"A2", "S2", "DEFA2", {}, 1, dec(12)}});
  {
    frmSpecAmendConfirmation w;
    EXPECT_EQ(w.DtAmend->date(), dec(11));
    EXPECT_EQ(w.LbDate->text(), "Tuesday");
    EXPECT_EQ(listed(w), (QStringList{"A1|DEFA1|DEFAULT|SALE||7", "A1|SUB01|Thomas|SALE|3|", "A2|SUB09|Varghese|SALE||0"}));
    w.CmUpdate->click();
    EXPECT_EQ(plat().lastText(), "Temporary Amendments Transferred.  ");
    w.DtAmend->setDate(dec(12));
    EXPECT_EQ(listed(w), QStringList{"A2|DEFA2|DEFAULT|SALE|1|"});
  }
  EXPECT_EQ(amendments(dec(11)), (QStringList{"AM000003|A1|SUB01||2012-12-11|5|3|0|8|1",
                                              "AM000004|A2|SUB09||2012-12-11|0|0|0|0|1"}));
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 5);  // below 0: passed over

  // Opened again on the date: the change passed over is listed again, the others are not.
  frmSpecAmendConfirmation again;
  EXPECT_EQ(listed(again), QStringList{"A1|DEFA1|DEFAULT|SALE||7"});

  // The line changed again waits for its transfer once more; the change passed over is
  // passed over again while its line has too few copies.
  SpecificDateStore(workingCopiesScope())
      .save(db(), {{"A1", "S1", "SUB01", {}, 2, dec(11)}}, {1}, SpecificDateStore(workingCopiesScope()).load(db()));
  again.Show();
  EXPECT_EQ(listed(again), (QStringList{"A1|DEFA1|DEFAULT|SALE||7", "A1|SUB01|Thomas|SALE|2|"}));
  again.CmUpdate->click();
  EXPECT_EQ(copiesOf("A1", "SUB01", "CP00000001"), 10);
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 5);
  EXPECT_EQ(stored(), (QStringList{"A1|DEFA1|-7|2012-12-11|0", "A1|SUB01|2|2012-12-11|1", "A2|DEFA2|1|2012-12-12|0",
                                   "A2|SUB09|0|2012-12-11|1"}));
}

// The save waits for the list rows another workstation holds while the window repaints; Cancel,
// Esc or closing the window stop it with nothing stored (the lines keep their marks, or the
// window closes once stopped); left alone it stores once the rows are free.
TEST_F(DatedChangeTest, ASaveWaitingForAnotherWorkstationKeepsTheWindowLiveAndAStopStoresNothing) {
  plat().awaitWork = false;
  auto addLine = [](frmSpecificDateAmendment* w) {
    w->TxAgentCode->setText("A1");
    test::onNextModal([](QWidget* lv) { QTest::keyClick(static_cast<frmListView*>(lv)->txtSearch, Qt::Key_Return); });
    QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
    w->PlaceEditor(1, 3);
    w->TxMove->setText("-3");
    QTest::keyClick(w->TxMove, Qt::Key_Return);
    w->DtMove->setDate(dec(11));
    QTest::keyClick(w->DtMove, Qt::Key_Return);
    w->CmAdd->click();
  };
  for (const test::Stop stop : test::kStops) {
    SCOPED_TRACE(test::name(stop));
    QPointer<frmSpecificDateAmendment> w = new frmSpecificDateAmendment;
    w->show();
    addLine(w);
    ASSERT_EQ(w->pendingCount(), 1);
    test::SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT * FROM spec_amendment FOR UPDATE");
    plat().clear();
    w->CmNew->click();
    ASSERT_TRUE(w->isSaving());
    ASSERT_NE(other.waitingStatement("%spec_amendment%"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w->isSaving());
    EXPECT_TRUE(w->PbSave->isVisible());
    EXPECT_TRUE(w->CmCancel->isEnabled());
    EXPECT_FALSE(w->CmNew->isEnabled());
    test::stopBy(stop, w->CmCancel, w->TxAgentCode, w);
    w->waitForSave();
    other.holder.exec("ROLLBACK");
    EXPECT_FALSE(w->isSaving());
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(w->isVisible(), stop != test::Stop::CloseWindow);
    if (stop != test::Stop::CloseWindow) {
      EXPECT_EQ(w->pendingCount(), 1);
      EXPECT_EQ(w->mark(0), 2);
      EXPECT_TRUE(w->CmNew->isEnabled());
    }
    delete w;
  }
  // Left alone, it stores once the rows are free.
  QPointer<frmSpecificDateAmendment> w = new frmSpecificDateAmendment;
  w->show();
  addLine(w);
  test::SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM spec_amendment FOR UPDATE");
  w->CmNew->click();
  ASSERT_NE(other.waitingStatement("%spec_amendment%"), 0);
  other.holder.exec("ROLLBACK");
  w->waitForSave();
  EXPECT_EQ(stored(), QStringList{"A1|SUB01|-3|2012-12-11|0"});
  EXPECT_EQ(w->mark(0), 0);
  delete w;
}

// A save leaves the keyboard on the button that saved, as the save on the window's thread did:
// the buttons that waited while the save worked take it back, and the next key there starts a
// new entry as before.
TEST_F(DatedChangeTest, TheKeyboardStaysOnTheSaveButtonOnceTheSaveHasEnded) {
  frmSpecificDateAmendment w;
  w.show();
  addOneLine(w);
  ASSERT_EQ(w.pendingCount(), 1);
  w.CmNew->setFocus();
  ASSERT_EQ(w.focusWidget(), w.CmNew);
  QTest::keyClick(w.CmNew, Qt::Key_Space);
  EXPECT_FALSE(w.isSaving());
  EXPECT_EQ(stored(), QStringList{"A1|SUB01|-3|2012-12-11|0"});
  EXPECT_TRUE(w.CmNew->isEnabled());
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(w.focusWidget(), w.CmNew);
}

// A stop that comes once the save has stored (Cancel or Esc before its end reaches the window)
// says the lines stay stored; the list shows them stored and the window leaves its entry, as
// after a save that ended well.
TEST_F(DatedChangeTest, AStopOnceTheSaveHasStoredSaysItStaysStored) {
  for (const test::Stop stop : {test::Stop::EscKey, test::Stop::CancelButton}) {
    SCOPED_TRACE(test::name(stop));
    db().exec("DELETE FROM spec_amendment");
    frmSpecificDateAmendment w;
    w.show();
    addOneLine(w);
    ASSERT_EQ(w.pendingCount(), 1);
    plat().awaitWork = false;
    plat().clear();
    w.CmNew->click();
    ASSERT_TRUE(w.isSaving());
    // The save's end waits for the window's events, which are not handled here.
    for (int i = 0; i < 1000 && stored().isEmpty(); ++i) QThread::msleep(10);
    ASSERT_EQ(stored(), QStringList{"A1|SUB01|-3|2012-12-11|0"});
    ASSERT_TRUE(w.isSaving());
    if (stop == test::Stop::EscKey) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(w.TxAgentCode, &esc);
    } else {
      w.CmCancel->click();
    }
    w.waitForSave();
    plat().awaitWork = true;
    EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
    EXPECT_EQ(w.mark(0), 0);
    EXPECT_EQ(w.CmNew->text(), "New - F2");
    EXPECT_TRUE(w.CmNew->isEnabled());
  }
}

// A staged-list window deleted while its save waits for a row another workstation holds (deleted
// itself, or with the window that owns it) stops the save: once the window is gone the save's
// transaction has ended, and with the row let go the tables hold none of the save (its first
// line, written before the wait, rolled back with it), the stored rows as before, nothing said.
// So does a window deleted the moment its save starts, before the worker has run anything.
TEST_F(DatedChangeTest, AWindowDeletedWhileItsSaveWaitsStoresNoneOfIt) {
  plat().awaitWork = false;
  enum class Way { Itself, WithItsOwner, AsItsSaveStarts };
  WeekDayLine weekDay;
  weekDay.agentCode = "A1";
  weekDay.agentSerial = "S1";
  weekDay.days[2] = 2;
  weekDay.from = dec(1);
  WeekDayLine ownLine = weekDay, subLine = weekDay;
  ownLine.subCode = "DEFA1";
  subLine.subCode = "SUB01";
  WeekDayStore(workingCopiesScope())
      .save(db(), {ownLine, subLine}, {LineMark::New, LineMark::New}, WeekDayStore(workingCopiesScope()).load(db()));
  store({{"A1", "S1", "DEFA1", "", 1, dec(5)}, {"A1", "S1", "SUB01", "", 4, dec(6)}});
  struct Case {
    const char* name;
    std::function<StagedEntryForm*()> open;
    int dateColumn;
    QString table, rows, heldRow;
  } cases[] = {
      {"specific date", [] { return new frmSpecificDateAmendment; }, 4, "spec_amendment",
       "SELECT CONCAT_WS('|', amendment_sub_code, amendment_copies, amendment_date, amendment_transfer_flag)"
       " FROM spec_amendment ORDER BY amendment_sub_code",
       "SELECT * FROM spec_amendment WHERE unit_code = 'U01' AND amendment_product_code = 'ZAV'"
       " AND amendment_agent_code = 'A1' AND amendment_sub_code = 'SUB01' FOR UPDATE"},
      {"week day", [] { return new frmAutoAmendment; }, 10, "auto_amendment",
       "SELECT CONCAT_WS('|', amendment_sub_code, amendment_sun, amendment_tue, amendment_from_date)"
       " FROM auto_amendment ORDER BY amendment_sub_code",
       "SELECT * FROM auto_amendment WHERE unit_code = 'U01' AND amendment_product_code = 'ZAV'"
       " AND amendment_agent_code = 'A1' AND amendment_agent_slno = 'S1' AND amendment_sub_code = 'SUB01'"
       " FOR UPDATE"},
  };
  for (const Case& c : cases) {
    for (const Way way : {Way::Itself, Way::WithItsOwner, Way::AsItsSaveStarts}) {
      const bool withParent = way == Way::WithItsOwner;
      SCOPED_TRACE(std::string(c.name) + (way == Way::Itself         ? ", deleted itself"
                                          : way == Way::WithItsOwner ? ", deleted with its owner"
                                                                     : ", deleted as its save starts"));
      const QStringList before = test::storedValues(db(), c.rows);
      ASSERT_EQ(before.size(), 2);
      auto* owner = withParent ? new QWidget : nullptr;
      StagedEntryForm* w = c.open();
      if (owner) w->setParent(owner, Qt::Window);
      w->show();
      ASSERT_EQ(w->pendingCount(), 2);
      w->TxAgentCode->setText("A1");
      test::onNextModal([](QWidget* lv) { QTest::keyClick(static_cast<frmListView*>(lv)->txtSearch, Qt::Key_Return); });
      QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
      for (int line : {0, 1}) {
        w->PlaceEditor(line, 3);
        w->TxMove->setText(QString::number(line + 7));
        QTest::keyClick(w->TxMove, Qt::Key_Return);
        w->PlaceEditor(line, c.dateColumn);
        w->DtMove->setDate(dec(20 + line));
        QTest::keyClick(w->DtMove, Qt::Key_Return);
      }
      w->CmAdd->click();
      ASSERT_EQ(w->pendingCount(), 2);
      ASSERT_EQ(w->mark(0), 1);
      ASSERT_EQ(w->mark(1), 1);
      if (way == Way::AsItsSaveStarts) {
        // Gone before the worker has its connection: the work it then runs is still whole.
        plat().clear();
        w->CmNew->click();
        ASSERT_TRUE(w->isSaving());
        delete w;
        EXPECT_EQ(test::storedValues(db(), c.rows), before);
        EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
        continue;
      }
      test::SecondWorkstation other(suffix, circDb);
      other.holder.exec("START TRANSACTION");
      ASSERT_EQ(other.holder.rows(c.heldRow).size(), 1);
      plat().clear();
      w->CmNew->click();
      ASSERT_TRUE(w->isSaving());
      // This schema's statement: other tests' saves may wait on the same server meanwhile.
      const int saving = other.waitingStatement("%`" + circDb + "`.`" + c.table + "`%");
      ASSERT_NE(saving, 0);
      // The save waits on its second line while it locks the lines it writes to compare them with
      // the list, before it writes any: nothing of it is there, even uncommitted.
      db().exec("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
      const QStringList written = test::storedValues(db(), c.rows);
      db().exec("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ");
      ASSERT_EQ(written.size(), 2);
      EXPECT_EQ(written, before);
      if (owner)
        delete owner;
      else
        delete w;
      // Stopped by the deletion, not left waiting: its transaction has ended while the row is still
      // held, nothing stored.
      EXPECT_EQ(other.holder.scalar("SELECT COUNT(*) FROM information_schema.innodb_trx WHERE trx_mysql_thread_id = ?",
                                    {saving}).toInt(), 0);
      db().exec("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
      EXPECT_EQ(test::storedValues(db(), c.rows), before);
      db().exec("SET SESSION TRANSACTION ISOLATION LEVEL REPEATABLE READ");
      other.holder.exec("ROLLBACK");
      QTest::qWait(100);
      EXPECT_EQ(test::storedValues(db(), c.rows), before);
      EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    }
  }
}

// Another date lists its own rows on the worker. A listing stopped (Cancel, Esc) while a second
// workstation holds the rows keeps the grid's rows, and the date goes back to theirs with its week
// day: a transfer then posts the rows on the date they were listed for, none on the other.
TEST_F(DatedChangeTest, AStoppedListingOfAnotherDateKeepsTheListedDateAndTransfersOnIt) {
  store({{"A1", "S1", "SUB01", {}, 3, dec(11)}, {"A2", "S2", "DEFA2", {}, 1, dec(12)}});
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const test::Stop stop : {test::Stop::EscKey, test::Stop::CancelButton}) {
    SCOPED_TRACE(test::name(stop));
    frmSpecAmendConfirmation w;
    w.show();
    ASSERT_EQ(w.DtAmend->date(), dec(11));
    ASSERT_EQ(listed(w), QStringList{"A1|SUB01|Thomas|SALE|3|"});
    plat().clear();
    plat().awaitWork = false;
    {
      test::HeldTable held(circDb, "spec_amendment", QString("listed_%1").arg(int(stop)));
      w.DtAmend->setDate(dec(12));
      ASSERT_TRUE(w.busy());
      EXPECT_TRUE(test::HeldTable::liveWhile([&] { return w.busy(); }));
      test::stopBy(stop, w.CmCancel, &w, &w);
      for (int i = 0; i < 50 && w.busy(); ++i) QTest::qWait(10);
      ASSERT_FALSE(w.busy());
    }
    plat().awaitWork = true;
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(w.DtAmend->date(), dec(11));
    EXPECT_EQ(w.LbDate->text(), "Tuesday");
    EXPECT_EQ(listed(w), QStringList{"A1|SUB01|Thomas|SALE|3|"});
    if (stop != test::Stop::CancelButton) continue;
    w.CmUpdate->click();
    EXPECT_EQ(plat().lastText(), "Temporary Amendments Transferred.  ");
    EXPECT_TRUE(amendments(dec(12)).isEmpty()) << amendments(dec(12)).join(' ').toStdString();
    EXPECT_EQ(amendments(dec(11)), QStringList{"AM000003|A1|SUB01||2012-12-11|5|3|0|8|1"});
  }
}

// The date typed over in its box lists its rows as the clerk goes: the keyboard stays in the box
// after each listing, so that the next key changes the date again.
TEST_F(DatedChangeTest, TheKeyboardStaysInTheDateBoxWhileItsDatesAreListed) {
  store({{"A1", "S1", "SUB01", {}, 3, dec(11)}, {"A2", "S2", "DEFA2", {}, 1, dec(12)}});
  frmSpecAmendConfirmation w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.DtAmend->setFocus();
  w.DtAmend->setCurrentSection(QDateTimeEdit::DaySection);
  QTest::keyClick(w.DtAmend, Qt::Key_Up);
  EXPECT_EQ(w.DtAmend->date(), dec(12));
  EXPECT_EQ(listed(w), QStringList{"A2|DEFA2|DEFAULT|SALE|1|"});
  ASSERT_EQ(QApplication::focusWidget(), w.DtAmend);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(w.DtAmend->date(), dec(11));
  EXPECT_EQ(listed(w), QStringList{"A1|SUB01|Thomas|SALE|3|"});
}

// While a date lists its rows on the worker, the buttons that act on the rows about to go are
// disabled, Cancel on: a click changes nothing. Once the listing has ended, was stopped or failed
// they are as they were, Transfer still off after a transfer.
TEST_F(DatedChangeTest, WhileADateListsTheButtonsThatActOnItsRowsAreDisabled) {
  using End = test::ListingEnd;
  const struct Case {
    const char* name;
    End end;
    bool transferredFirst;
  } cases[] = {{"listed", End::Listed, false},
               {"stopped", End::Stopped, false},
               {"failed", End::Failed, false},
               {"listed after a transfer", End::Listed, true}};
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM spec_amendment");
    store({{"A1", "S1", "SUB01", {}, 3, dec(11)}, {"A2", "S2", "DEFA2", {}, 1, dec(12)}});
    frmSpecAmendConfirmation w;
    w.show();
    ASSERT_EQ(listed(w), QStringList{"A1|SUB01|Thomas|SALE|3|"});
    if (c.transferredFirst) {
      w.CmUpdate->click();
      ASSERT_EQ(plat().lastText(), "Temporary Amendments Transferred.  ");
    }
    const QList<QPushButton*> buttons{w.CmSelectAll, w.DeSelectAll_, w.CmShow, w.CmUpdate};
    QList<bool> before;
    for (QPushButton* b : buttons) before << b->isEnabled();
    EXPECT_EQ(before.last(), !c.transferredFirst);
    const QStringList posted = amendments(dec(11));
    plat().clear();
    plat().awaitWork = false;
    test::SecondWorkstation other(QString("listing_%1").arg(int(&c - cases)), circDb);
    test::HeldTable held(circDb, "spec_amendment", QString("listing_%1").arg(int(&c - cases)));
    w.DtAmend->setDate(dec(12));
    ASSERT_TRUE(w.busy());
    EXPECT_TRUE(w.CmCancel->isEnabled());
    for (QPushButton* b : buttons) {
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
      QTest::mouseClick(b, Qt::LeftButton);
    }
    ASSERT_TRUE(w.busy());
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    test::endHeldListing(plat(), w, c.end, other, held, circDb, "spec_amendment");
    if (HasFatalFailure()) return;
    EXPECT_EQ(plat().texts().size(), c.end == End::Failed ? 1 : 0) << plat().texts().join('|').toStdString();
    EXPECT_EQ(listed(w), c.end == End::Listed ? QStringList{"A2|DEFA2|DEFAULT|SALE|1|"}
                                              : QStringList{"A1|SUB01|Thomas|SALE|3|"});
    for (int i = 0; i < buttons.size(); ++i)
      EXPECT_EQ(buttons[i]->isEnabled(), before[i]) << buttons[i]->objectName().toStdString();
    EXPECT_FALSE(w.CmCancel->isEnabled());
    EXPECT_EQ(amendments(dec(11)), posted);
    EXPECT_TRUE(amendments(dec(12)).isEmpty());
  }
}

// The date's rows listed as the window opens, stopped while a second workstation holds them: the
// bar says so, and a click on the transfer date lists them again.
TEST_F(DatedChangeTest, AStoppedFirstListingSaysSoAndTheDateListsAgain) {
  store({{"A1", "S1", "SUB01", {}, 3, dec(11)}, {"A2", "S2", "DEFA2", {}, 1, dec(12)}});
  db().exec("SET SESSION lock_wait_timeout = 5");
  test::expectStoppedFirstListingSaysSoAndListsAgain<frmSpecAmendConfirmation>(plat(), circDb, "spec_amendment", 1);
}

// After a stopped first listing, a press on the date box's arrow lists the box's date: the box
// waits for those rows, so the calendar it would open cannot put another date in it meanwhile,
// and the rows listed are always the date's in the box (a transfer posts them on that date).
TEST_F(DatedChangeTest, APressOnTheArrowAfterAStoppedListingListsTheDateInTheBox) {
  store({{"A1", "S1", "SUB01", {}, 3, dec(11)}, {"A2", "S2", "DEFA2", {}, 1, dec(12)}});
  db().exec("SET SESSION lock_wait_timeout = 5");
  plat().awaitWork = false;
  std::unique_ptr<frmSpecAmendConfirmation> w;
  {
    test::HeldTable held(circDb, "spec_amendment", "arrow_first");
    w = std::make_unique<frmSpecAmendConfirmation>();
    w->show();
    ASSERT_TRUE(w->busy());
    w->CmCancel->click();
    w->waitForTransfer();
  }
  ASSERT_EQ(w->GrAmend->rows(), 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  const QDate date = w->DtAmend->date();
  const QDate other = date.addDays(date == dec(11) ? 1 : -1);
  QDateEdit* box = w->DtAmend;
  QStyleOptionComboBox opt;
  opt.initFrom(box);
  opt.editable = true;
  opt.subControls = QStyle::SC_All;
  const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
  {
    test::HeldTable held(circDb, "spec_amendment", "arrow_again");
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    ASSERT_TRUE(w->busy()) << "the press lists the date in the box";
    QCalendarWidget* calendar = box->calendarWidget();
    EXPECT_FALSE(calendar->isVisible()) << "a calendar over a box that waits";
    // A date picked meanwhile, were the calendar open, would not be the listed rows' date.
    if (calendar->isVisible()) emit calendar->clicked(other);
  }
  w->waitForTransfer();
  plat().awaitWork = true;
  EXPECT_EQ(w->DtAmend->date(), date);
  EXPECT_EQ(listed(*w), date == dec(11) ? QStringList{"A1|SUB01|Thomas|SALE|3|"}
                                        : QStringList{"A2|DEFA2|DEFAULT|SALE|1|"});
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
}

// Closing the window while a click on the transfer date lists a stopped first listing again
// stops that listing and closes it, saying nothing and posting nothing.
TEST_F(DatedChangeTest, ClosingWhileTheDateListsAStoppedListingAgainClosesIt) {
  store({{"A1", "S1", "SUB01", {}, 3, dec(11)}, {"A2", "S2", "DEFA2", {}, 1, dec(12)}});
  db().exec("SET SESSION lock_wait_timeout = 5");
  const int amendments = db().scalar("SELECT COUNT(*) FROM amendment").toInt();
  plat().clear();
  plat().awaitWork = false;
  test::HeldTable held(circDb, "spec_amendment", "close_again");
  auto* w = new frmSpecAmendConfirmation;
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<frmSpecAmendConfirmation> alive(w);
  w->show();
  ASSERT_TRUE(w->busy());
  w->CmCancel->click();
  w->waitForTransfer();
  ASSERT_FALSE(w->busy());
  ASSERT_EQ(w->GrAmend->rows(), 0);
  test::clickDate(*w);
  ASSERT_TRUE(w->busy()) << "listed again";
  test::stopBy(test::Stop::CloseWindow, w->CmCancel, w, w);
  for (int i = 0; i < 100 && alive; ++i) QTest::qWait(10);
  EXPECT_TRUE(alive.isNull()) << "closed once stopped";
  plat().awaitWork = true;
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), amendments);
  if (alive) delete w;
}

// A listed change another workstation changed, deleted or stored first after the list showed it:
// the save writes none of its lines, says so and lists the rows as stored now; saved afresh from
// that list, it stores.
TEST_F(DatedChangeTest, ASaveOverRowsChangedElsewhereSinceListedWritesNothing) {
  const QString listedRow = "INSERT INTO spec_amendment (unit_code, amendment_slno, amendment_product_code,"
                            " amendment_copy_type, amendment_agent_code, amendment_agent_slno, amendment_sub_code,"
                            " amendment_date, amendment_copies) VALUES ('U01', 1, 'ZAV', 'CP00000001', 'A1', 'S1',"
                            " 'SUB01', '2012-12-09', 2)";
  struct Case {
    const char* name;
    bool listed;  // A1's subscriber line is stored when the window lists
    QString theirs;
  };
  const std::vector<Case> cases = {
      {"its copies changed", true, "UPDATE spec_amendment SET amendment_copies = 6"},
      {"its day changed", true, "UPDATE spec_amendment SET amendment_date = '2012-12-10'"},
      {"deleted", true, "DELETE FROM spec_amendment"},
      {"stored first elsewhere", false, listedRow},
  };
  Db other("other_" + suffix);
  test::connectTo(other, circDb);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM spec_amendment");
    if (c.listed) db().exec(listedRow);
    frmSpecificDateAmendment w;
    w.show();
    ASSERT_EQ(w.pendingCount(), c.listed ? 1 : 0);
    addOneLine(w);
    ASSERT_EQ(w.pendingCount(), 1);
    other.exec(c.theirs);
    const QStringList theirs = stored();
    plat().clear();
    w.CmNew->click();
    EXPECT_EQ(plat().lastText(), kChangedElsewhere);
    EXPECT_EQ(stored(), theirs);
    EXPECT_EQ(w.pendingCount(), int(theirs.size()));
    // From the list as it stands now the same line is stored.
    w.CmNew->click();
    addOneLine(w);
    plat().clear();
    w.CmNew->click();
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(stored(), QStringList{"A1|SUB01|-3|2012-12-11|0"});
  }
}
