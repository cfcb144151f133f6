// The week-day entry window: an agent's lines typed cell by cell, carried into the
// consolidation list by their codes, stored in one save that never stores a line twice.
#include <gtest/gtest.h>

#include "StagedFixture.h"
#include "common/core/ShownRecord.h"
#include "common/ui/frmListView.h"
#include "copies/ui/frmAutoAmendment.h"
#include "support/LongBuild.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class WeekDayEntryTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_agent_code) VALUES"
              " ('U01', 'SUB05', 'Mathew', 'Lake View', 'XA1')");
    WeekDayLine stored;
    stored.agentCode = "A1";
    stored.agentSerial = "S1";
    stored.subCode = "SUB01";
    stored.days[2] = 2;
    stored.from = dec(1);
    WeekDayStore(workingCopiesScope())
        .save(db(), {stored}, {LineMark::New}, WeekDayStore(workingCopiesScope()).load(db()));
    w = std::make_unique<frmAutoAmendment>();
  }
  void TearDown() override {
    w.reset();
    StagedFixture::TearDown();
  }
  void chooseAgent(const QString& code) {
    w->TxAgentCode->setText(code);
    test::onNextModal([](QWidget* lv) { QTest::keyClick(static_cast<frmListView*>(lv)->txtSearch, Qt::Key_Return); });
    QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
  }
  // Types into a value cell and confirms with Enter.
  void type(int line, int column, const QString& text) {
    w->PlaceEditor(line, column);
    w->TxMove->setText(text);
    QTest::keyClick(w->TxMove, Qt::Key_Return);
  }
  void pickDate(int line, const QDate& d) {
    w->PlaceEditor(line, 10);
    w->DtMove->setDate(d);
    QTest::keyClick(w->DtMove, Qt::Key_Return);
  }
  QString subCell(int line, int column) {
    const QTableWidgetItem* i = w->GrSubscriber->item(line, column);
    return i ? i->text() : QString();
  }
  QStringList pending() {
    QStringList out;
    for (int r = 0; r < w->pendingCount(); ++r) {
      const PendingLine l = w->pendingLine(r);
      QStringList v;
      for (int x : l.values) v << QString::number(x);
      out << l.agentCode + "|" + l.subCode + "|" + v.join(",") + "|" + l.date.toString(Qt::ISODate) + "|" +
                 QString::number(w->mark(r));
    }
    return out;
  }
  QStringList stored() {
    return test::storedValues(db(), "SELECT CONCAT_WS('|', amendment_agent_code, amendment_agent_slno,"
                                    " amendment_sub_code, CONCAT_WS(',', amendment_sun, amendment_mon, amendment_tue,"
                                    " amendment_wed, amendment_thu, amendment_fri, amendment_sat), amendment_from_date,"
                                    " amendment_copy_type) FROM auto_amendment ORDER BY amendment_sub_code");
  }
  std::unique_ptr<frmAutoAmendment> w;
};

}  // namespace

TEST_F(WeekDayEntryTest, AddCarriesLinesByCodeAndSaveStoresEachOnce) {
  EXPECT_EQ(pending(), QStringList{"A1|SUB01|0,0,2,0,0,0,0|2012-12-01|0"});
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  chooseAgent("A1");
  EXPECT_EQ(w->LbSerialNo->text(), "S1");
  EXPECT_EQ(w->TxAgentName->text(), "Ravi Stores,Kottayam");
  // The agent's own line, then every subscriber whose agent code holds the agent's.
  EXPECT_EQ((QStringList{subCell(0, 1), subCell(0, 2), subCell(1, 1), subCell(2, 1), subCell(3, 1)}),
            (QStringList{"DEFA1", "DEFAULT", "SUB01", "SUB05", ""}));

  type(0, 3, "5x");
  EXPECT_EQ(w->editColumn(), 4);  // Enter walks to the next day
  for (int c = 4; c <= 9; ++c) QTest::keyClick(w->TxMove, Qt::Key_Return);
  EXPECT_EQ(w->editColumn(), 10);  // after Saturday, the W.E.F
  EXPECT_FALSE(w->DtMove->isHidden());
  w->DtMove->setDate(dec(16));
  QTest::keyClick(w->DtMove, Qt::Key_Return);
  EXPECT_EQ(subCell(0, 10), "16-12-2012");
  EXPECT_EQ(w->editLine(), 1);
  type(1, 4, "-3");
  EXPECT_TRUE(w->GrSubscriber->item(1, 4)->font().bold());
  pickDate(1, dec(17));
  type(2, 5, "4");  // no W.E.F: stops the Add at this line
  w->CmAdd->click();
  EXPECT_EQ(plat().lastText(), "Please Select Date.   ");
  EXPECT_EQ(w->editLine(), 2);
  EXPECT_EQ(w->editColumn(), 10);
  EXPECT_EQ(pending(), (QStringList{"A1|SUB01|0,-3,0,0,0,0,0|2012-12-17|1", "A1|DEFA1|5,0,0,0,0,0,0|2012-12-16|2"}));
  type(2, 5, "0");
  w->CmAdd->click();  // once more: the new line stays new, nothing appended
  EXPECT_EQ(pending(), (QStringList{"A1|SUB01|0,-3,0,0,0,0,0|2012-12-17|1", "A1|DEFA1|5,0,0,0,0,0,0|2012-12-16|2"}));

  w->CmNew->click();
  EXPECT_EQ(w->CmNew->text(), "New - F2");
  EXPECT_FALSE(w->GrSubscriber->isEnabled());
  EXPECT_FALSE(w->GrUpdate->isEnabled());
  EXPECT_EQ(stored(), (QStringList{"A1|S1|DEFA1|5,0,0,0,0,0,0|2012-12-16|CP00000001",
                                   "A1|S1|SUB01|0,-3,0,0,0,0,0|2012-12-17|CP00000001"}));
  EXPECT_EQ(pending(), (QStringList{"A1|DEFA1|5,0,0,0,0,0,0|2012-12-16|0", "A1|SUB01|0,-3,0,0,0,0,0|2012-12-17|0"}));

  // New, the same agent, a change of its own line, save: the stored row is rewritten.
  w->CmNew->click();
  chooseAgent("A1");
  type(0, 3, "6");
  pickDate(0, dec(16));
  w->CmAdd->click();
  EXPECT_EQ(pending().first(), "A1|DEFA1|6,0,0,0,0,0,0|2012-12-16|1");
  w->CmNew->click();
  EXPECT_EQ(stored(), (QStringList{"A1|S1|DEFA1|6,0,0,0,0,0,0|2012-12-16|CP00000001",
                                   "A1|S1|SUB01|0,-3,0,0,0,0,0|2012-12-17|CP00000001"}));
}

TEST_F(WeekDayEntryTest, CellsTakeWholeNumbersAndShiftDeleteRemovesOneLine) {
  chooseAgent("A1");
  struct Case {
    QString typed, shown;
  } cases[] = {{"05", "5"}, {"-3", "-3"}, {"abc", ""}, {"0", ""}, {"2.5", "2"}, {" 7 copies", "7"}};
  for (const Case& c : cases) {
    type(0, 3, c.typed);
    EXPECT_EQ(subCell(0, 3), c.shown) << c.typed.toStdString();
  }
  w->PlaceEditor(1, 3);
  QTest::keyClick(w->TxMove, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ((QStringList{subCell(0, 1), subCell(1, 1), subCell(2, 1)}), (QStringList{"DEFA1", "SUB05", ""}));
}

// Shift+Delete in the consolidation list takes the line off the list only and numbers the
// lines that remain.
TEST_F(WeekDayEntryTest, ShiftDeleteInTheConsolidationNumbersTheRest) {
  chooseAgent("A1");
  type(0, 3, "1");
  pickDate(0, dec(16));
  type(2, 3, "2");
  pickDate(2, dec(16));
  w->CmAdd->click();
  ASSERT_EQ(pending(), (QStringList{"A1|SUB01|0,0,2,0,0,0,0|2012-12-01|0", "A1|DEFA1|1,0,0,0,0,0,0|2012-12-16|2",
                                    "A1|SUB05|2,0,0,0,0,0,0|2012-12-16|2"}));
  w->GrUpdate->setFocus();
  w->GrUpdate->setCurrentCell(0, 1);
  QTest::keyClick(w->GrUpdate, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(pending(), (QStringList{"A1|DEFA1|1,0,0,0,0,0,0|2012-12-16|2", "A1|SUB05|2,0,0,0,0,0,0|2012-12-16|2"}));
  QStringList numbers;
  for (int r = 0; r < 3; ++r) numbers << (w->GrUpdate->item(r, 0) ? w->GrUpdate->item(r, 0)->text() : QString());
  EXPECT_EQ(numbers, (QStringList{"1", "2", ""}));
  EXPECT_GE(w->GrUpdate->rowCount(), 15);
  EXPECT_EQ(stored(), QStringList{"A1|S1|SUB01|0,0,2,0,0,0,0|2012-12-01|CP00000001"});
}

// Enter on Saturday of the first line without a sub code runs Add To List and opens no date;
// on a line with one it opens the W.E.F date.
TEST_F(WeekDayEntryTest, EnterOnSaturdayOfALineWithoutSubCodeAdds) {
  chooseAgent("A1");
  type(0, 3, "2");
  pickDate(0, dec(16));
  ASSERT_EQ(w->pendingCount(), 1);
  w->PlaceEditor(3, 9);  // the first line without a sub code
  QTest::keyClick(w->TxMove, Qt::Key_Return);
  EXPECT_EQ(pending(), (QStringList{"A1|SUB01|0,0,2,0,0,0,0|2012-12-01|0", "A1|DEFA1|2,0,0,0,0,0,0|2012-12-16|2"}));
  EXPECT_TRUE(w->TxMove->isHidden());
  EXPECT_TRUE(w->DtMove->isHidden());
  w->PlaceEditor(1, 9);
  QTest::keyClick(w->TxMove, Qt::Key_Return);
  EXPECT_EQ(w->editColumn(), 10);
  EXPECT_FALSE(w->DtMove->isHidden());
  EXPECT_EQ(w->pendingCount(), 2);
}

TEST_F(WeekDayEntryTest, RefusalsAndAFailedSaveWriteNothing) {
  w->CmAdd->click();
  EXPECT_EQ(plat().lastText(), "Please Select the agent.   ");
  EXPECT_EQ(w->pendingCount(), 1);

  chooseAgent("A1");
  type(0, 3, "1");
  pickDate(0, dec(16));
  type(1, 4, "150");
  pickDate(1, dec(16));
  w->CmAdd->click();
  // The second row fails: the first is not kept either, and the window keeps its lines.
  db().exec("ALTER TABLE auto_amendment ADD CONSTRAINT ck_mon CHECK (amendment_mon < 100)");
  w->CmNew->click();
  EXPECT_EQ(stored(), QStringList{"A1|S1|SUB01|0,0,2,0,0,0,0|2012-12-01|CP00000001"});
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  EXPECT_EQ(pending(), (QStringList{"A1|SUB01|0,150,0,0,0,0,0|2012-12-16|1", "A1|DEFA1|1,0,0,0,0,0,0|2012-12-16|2"}));

  ctx().FinDefault = false;
  for (QPushButton* b : {w->CmAdd, w->CmNew, w->CmDisable}) {
    plat().clear();
    b->click();
    EXPECT_EQ(plat().lastText(), "You Are Not Allowed to Modify the Data of this Financial Year.   ");
  }
  ctx().FinDefault = true;

  // Disable deletes the chosen stored row and drops every unsaved line.
  w->GrUpdate->setCurrentCell(0, 1);
  w->CmDisable->click();
  EXPECT_EQ(plat().lastText(), "Deleted");
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_EQ(w->pendingCount(), 0);
  w->CmNew->click();
  EXPECT_EQ(plat().lastText(), "No Data To Save.   ");
}

// Disable waits while a save works, as the rest of the entry does: it would delete a stored row
// on the window's own connection beside the save, and say "Deleted" while the save could still
// store that line again. Once the save has stopped it deletes as before.
TEST_F(WeekDayEntryTest, DisableWaitsWhileASaveWorks) {
  w->show();
  chooseAgent("A1");
  type(0, 3, "1");
  pickDate(0, dec(16));
  w->CmAdd->click();
  ASSERT_EQ(w->pendingCount(), 2);
  plat().awaitWork = false;
  test::SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM auto_amendment FOR UPDATE");
  plat().clear();
  w->CmNew->click();
  ASSERT_TRUE(w->isSaving());
  ASSERT_NE(other.waitingStatement("%auto_amendment%"), 0);
  EXPECT_FALSE(w->CmDisable->isEnabled());
  w->GrUpdate->setCurrentCell(0, 1);
  w->Disable();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  w->CmCancel->click();
  w->waitForSave();
  other.holder.exec("ROLLBACK");
  plat().awaitWork = true;
  EXPECT_FALSE(w->isSaving());
  EXPECT_EQ(stored(), QStringList{"A1|S1|SUB01|0,0,2,0,0,0,0|2012-12-01|CP00000001"});
  EXPECT_TRUE(w->CmDisable->isEnabled());
  w->GrUpdate->setCurrentCell(0, 1);
  test::onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
  w->CmDisable->click();
  EXPECT_EQ(plat().lastText(), "Deleted");
  EXPECT_TRUE(stored().isEmpty());
}

// Another workstation's work on the stored rows after the list showed them: a listed line changed,
// disabled or stored again elsewhere, or a new line's row stored elsewhere first. Save and Disable
// write nothing over it, say so, and show the list as stored now; with nothing changed elsewhere
// the same save stores.
TEST_F(WeekDayEntryTest, ASaveOrDisableOverRowsChangedElsewhereSinceListedWritesNothing) {
  struct Case {
    const char* name;
    QString theirs;
    bool disable;  // Disable the listed row, else change it and add the agent's own line, then Save
  };
  const std::vector<Case> cases = {
      {"the listed row changed, then Save", "UPDATE auto_amendment SET amendment_tue = 9", false},
      {"the listed row disabled, then Save", "DELETE FROM auto_amendment", false},
      {"the new line's row stored, then Save",
       "INSERT INTO auto_amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
       " amendment_copy_type, amendment_agent_slno, amendment_sub_code, amendment_sat, amendment_from_date)"
       " VALUES ('U01', 7, 'ZAV', 'A1', 'CP00000001', 'S1', 'DEFA1', 8, '2012-12-03')",
       false},
      {"the listed row changed, then Disable", "UPDATE auto_amendment SET amendment_from_date = '2012-12-04'", true},
      {"another day's copies given to the listed row, then Disable",
       "UPDATE auto_amendment SET amendment_tue = 2, amendment_wed = 1", true},
  };
  Db other("other_" + suffix);
  test::connectTo(other, circDb);
  plat().defaultAnswer = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM auto_amendment");
    WeekDayLine stored;
    stored.agentCode = "A1";
    stored.agentSerial = "S1";
    stored.subCode = "SUB01";
    stored.days[2] = 2;
    stored.from = dec(1);
    ASSERT_TRUE(WeekDayStore(workingCopiesScope())
                    .save(db(), {stored}, {LineMark::New}, WeekDayStore(workingCopiesScope()).load(db())));
    w = std::make_unique<frmAutoAmendment>();
    w->show();
    ASSERT_EQ(w->pendingCount(), 1);
    if (!c.disable) {
      chooseAgent("A1");
      type(0, 3, "5");  // the agent's own line, new
      pickDate(0, dec(16));
      type(1, 4, "-3");  // the listed line, changed
      pickDate(1, dec(17));
      w->CmAdd->click();
      ASSERT_EQ(w->pendingCount(), 2);
    } else {
      w->GrUpdate->setCurrentCell(0, 1);
    }
    other.exec(c.theirs);
    const QStringList theirs = this->stored();
    plat().clear();
    if (c.disable) w->CmDisable->click();
    else w->CmNew->click();
    EXPECT_EQ(plat().lastText(), kChangedElsewhere);
    EXPECT_EQ(this->stored(), theirs);
    // The list shows the rows as stored now, none of this window's unsaved lines.
    EXPECT_EQ(w->pendingCount(), int(theirs.size()));
  }
}
