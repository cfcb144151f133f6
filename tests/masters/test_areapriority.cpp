#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QKeyEvent>
#include <QApplication>
#include <QThread>
#include <QPointer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "common/core/BuildStop.h"
#include "common/core/Db.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "common/core/PriorityStore.h"
#include "common/core/ShownRecord.h"
#include "masters/core/AreaPriority.h"
#include "masters/ui/frmAreaPriority.h"
#include "support/DbTest.h"
#include "support/HeldRow.h"
#include "support/LongBuild.h"

using namespace circ;

namespace {

QString text(const QTableWidget* g, int row, int column) {
  const QTableWidgetItem* i = g->item(row, column);
  return i ? i->text() : QString();
}

QStringList listed(const QTableWidget* g, int column) {
  QStringList out;
  for (int r = 0; r < g->rowCount() && !text(g, r, PriorityReorderForm::ColName).isEmpty(); ++r)
    out << text(g, r, column);
  return out;
}
QStringList names(const QTableWidget* g) { return listed(g, PriorityReorderForm::ColName); }
QStringList priorities(const QTableWidget* g) { return listed(g, PriorityReorderForm::ColPriority); }

}  // namespace

class AreaPriorityWindow : public test::DbTest {
 protected:
  void area(const QString& code, const QString& name, const QVariant& priority, const QString& unit = "U01",
            const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_priority) "
              "VALUES (?, ?, ?, ?, ?)",
              {code, name, unit, product, priority});
  }
  // n areas "Area 0001" ... of the working unit and product, all with priority 0.
  void areas(int n) {
    if (n <= 0) return;
    db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_priority) "
              "SELECT CONCAT('A', LPAD(seq, 4, '0')), CONCAT('Area ', LPAD(seq, 4, '0')), 'U01', 'ZAV', 0 "
              "FROM seq_1_to_" + QString::number(n));
  }
  QString storedPriority(const QString& code, const QString& unit = "U01", const QString& product = "ZAV") {
    const QVariant v = db().scalar("SELECT area_priority FROM circ_area WHERE area_code = ? AND "
                                   "area_master_unit = ? AND area_product_code = ?",
                                   {code, unit, product});
    return v.isNull() ? QString("null") : v.toString();
  }
  void select(frmAreaPriority& w, int row) { w.GrPriority->setCurrentCell(row, PriorityReorderForm::ColName); }
};

TEST_F(AreaPriorityWindow, ListsTheUnitsAndProductsAreasInPriorityOrder) {
  EXPECT_TRUE(WindowRegistry::has("frmAreaPriority"));
  area("A1", "North", 2);
  area("A2", "South", 1);
  area("A3", "East", QVariant());
  area("A4", "West", 3);
  area("A1", "Elsewhere", 0, "U02");
  area("A2", "Evening", 0, "U01", "BRV");
  frmAreaPriority w;
  w.show();
  EXPECT_EQ(w.objectName(), "frmAreaPriority");
  EXPECT_TRUE(w.windowTitle().isEmpty());
  EXPECT_EQ(w.findChild<QLabel*>("LbHeading")->text(), "Area Priority");
  EXPECT_EQ(w.findChild<QPushButton*>("CmReset")->text(), "Reset Area Priority");
  EXPECT_EQ(names(w.GrPriority), (QStringList{"East", "South", "North", "West"}));
  EXPECT_EQ(priorities(w.GrPriority), (QStringList{"", "1", "2", "3"}));
  EXPECT_EQ(listed(w.GrPriority, PriorityReorderForm::ColCode), (QStringList{"A3", "A2", "A1", "A4"}));
  EXPECT_TRUE(w.GrPriority->isColumnHidden(PriorityReorderForm::ColCode));
  EXPECT_EQ(w.GrPriority->rowCount(), 22);
  EXPECT_TRUE(w.TxPriority->text().isEmpty());
}

TEST_F(AreaPriorityWindow, TheListGrowsTwoRowsAtATime) {
  struct Case {
    int areas, rows;
  } cases[] = {{0, 22}, {22, 22}, {23, 24}, {24, 24}, {25, 26}};
  for (const Case& c : cases) {
    db().exec("DELETE FROM circ_area");
    areas(c.areas);
    frmAreaPriority w;
    EXPECT_EQ(w.GrPriority->rowCount(), c.rows) << c.areas;
    EXPECT_EQ(names(w.GrPriority).size(), c.areas);
  }
}

TEST_F(AreaPriorityWindow, UpAndDownMoveTheAreasWhileThePrioritiesStay) {
  area("A", "Alpha", 1);
  area("B", "Beta", 2);
  area("C", "Gamma", 3);
  struct Case {
    int row;
    bool up;
    QStringList order;
    int current;
  } cases[] = {
      {0, true, {"Alpha", "Beta", "Gamma"}, 0},   // first area up: nothing
      {2, false, {"Alpha", "Beta", "Gamma"}, 2},  // last area down: nothing
      {5, true, {"Alpha", "Beta", "Gamma"}, 5},   // an empty row: nothing
      {3, true, {"Alpha", "Beta", "Gamma"}, 3},
      {0, false, {"Beta", "Alpha", "Gamma"}, 1},
      {2, true, {"Alpha", "Gamma", "Beta"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    frmAreaPriority w;
    w.show();
    select(w, c.row);
    QTest::mouseClick(c.up ? w.CmUp : w.CmDown, Qt::LeftButton);
    EXPECT_EQ(names(w.GrPriority), c.order);
    EXPECT_EQ(priorities(w.GrPriority), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(w.GrPriority->currentRow(), c.current);
  }
}

TEST_F(AreaPriorityWindow, DownOnTheLastAreaInTheListsLastRowDoesNothing) {
  areas(22);
  frmAreaPriority w;
  w.show();
  select(w, 21);
  QTest::mouseClick(w.CmDown, Qt::LeftButton);
  EXPECT_EQ(w.GrPriority->rowCount(), 22);
  EXPECT_EQ(text(w.GrPriority, 21, PriorityReorderForm::ColName), "Area 0022");
  select(w, 21);
  QTest::mouseClick(w.CmUp, Qt::LeftButton);
  EXPECT_EQ(text(w.GrPriority, 20, PriorityReorderForm::ColName), "Area 0022");
}

TEST_F(AreaPriorityWindow, ResetNumbersTheListOnFromTheStartBox) {
  area("A", "Alpha", 7);
  area("B", "Beta", 7);
  area("C", "Gamma", 9);
  struct Case {
    QString start;
    QStringList first, second;
    QString left;
  } cases[] = {
      {"", {"1", "2", "3"}, {"4", "5", "6"}, "6"},
      {"0", {"1", "2", "3"}, {"4", "5", "6"}, "6"},
      {"00", {"01", "02", "03"}, {"04", "05", "06"}, "06"},
      {"9", {"10", "11", "12"}, {"13", "14", "15"}, "15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.toStdString());
    frmAreaPriority w;
    w.show();
    // Equal priorities stay equal through moves of other rows.
    select(w, 2);
    QTest::mouseClick(w.CmUp, Qt::LeftButton);
    EXPECT_EQ(priorities(w.GrPriority), (QStringList{"7", "7", "9"}));
    w.TxPriority->setText(c.start);
    QTest::mouseClick(w.CmReset, Qt::LeftButton);
    EXPECT_EQ(priorities(w.GrPriority), c.first);
    QTest::mouseClick(w.CmReset, Qt::LeftButton);
    EXPECT_EQ(priorities(w.GrPriority), c.second);
    EXPECT_EQ(w.TxPriority->text(), c.left);
  }
  EXPECT_EQ(storedPriority("A"), "7");  // Reset alone writes nothing
}

TEST_F(AreaPriorityWindow, SaveStoresTheListedPrioritiesOfTheUnitAndProductOnly) {
  area("A", "Alpha", 1);
  area("B", "Beta", 2);
  area("C", "Gamma", QVariant());
  area("A", "Other unit", 50, "U02");
  area("B", "Other product", 60, "U01", "BRV");
  frmAreaPriority w;
  w.show();
  select(w, 1);  // Alpha (priority 1) down below Beta
  QTest::mouseClick(w.CmDown, Qt::LeftButton);
  db().exec("DELETE FROM circ_area WHERE area_code = 'C' AND area_master_unit = 'U01'");  // gone meanwhile
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  EXPECT_EQ(storedPriority("B"), "1");
  EXPECT_EQ(storedPriority("A"), "2");
  EXPECT_EQ(storedPriority("A", "U02"), "50");
  EXPECT_EQ(storedPriority("B", "U01", "BRV"), "60");
  EXPECT_EQ(w.PBar->value(), 3);
  EXPECT_EQ(w.PBar->maximum(), 3);
  EXPECT_TRUE(plat().messages.empty());

  // An empty priority is stored as none.
  db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_priority) "
            "VALUES ('D', 'Delta', 'U01', 'ZAV', NULL)");
  frmAreaPriority again;
  select(again, 0);  // Delta, without a priority, first
  QTest::mouseClick(again.CmDown, Qt::LeftButton);
  QTest::mouseClick(again.CmSave, Qt::LeftButton);
  EXPECT_EQ(storedPriority("B"), "null");
  EXPECT_EQ(storedPriority("D"), "1");
}

// Save writes in batches; a failure in the last one leaves every priority as it was.
TEST_F(AreaPriorityWindow, AFailedSaveKeepsTheEarlierPriorities) {
  areas(600);
  db().exec("ALTER TABLE circ_area ADD CONSTRAINT below_600 CHECK (area_priority IS NULL OR area_priority < 600)");
  frmAreaPriority w;
  w.show();
  QTest::mouseClick(w.CmReset, Qt::LeftButton);
  EXPECT_EQ(text(w.GrPriority, 599, PriorityReorderForm::ColPriority), "600");
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("below_600")) << plat().lastText().toStdString();
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_area WHERE area_priority <> 0").toInt(), 0);
  EXPECT_EQ(w.PBar->value(), 0);
  EXPECT_EQ(text(w.GrPriority, 0, PriorityReorderForm::ColPriority), "1");  // the list stays as it was

  db().exec("ALTER TABLE circ_area DROP CONSTRAINT below_600");
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  EXPECT_EQ(db().scalar("SELECT SUM(area_priority) FROM circ_area").toInt(), 600 * 601 / 2);
}

// Another workstation holds an area of the last batch until the save has waited for it in vain:
// the save is run again and stored whole, its changes counted once and its progress reported
// again from the first row, never past the list.
TEST_F(AreaPriorityWindow, ASaveThatWaitedInVainForAnAreaIsRunAgainAndCountedOnce) {
  areas(600);
  QList<PriorityRow> rows;
  for (int i = 1; i <= 600; ++i)
    rows.append({QString("Area %1").arg(i, 4, 10, QChar('0')), QString::number(i), QString("A%1").arg(i, 4, 10, QChar('0'))});
  int changed = -1;
  QList<int> reported;
  ShownRecord shown;
  PriorityStore::load(db(), areaPriorityTarget(WorkingYear::current()), &shown);
  EXPECT_GE(test::runsAgainPastHeldRow(db(), circDb, "area_holder_" + suffix,
                                       "SELECT area_code FROM circ_area WHERE area_code = 'A0550' FOR UPDATE", {},
                                       [&] {
                                         changed =
                                             PriorityStore::save(db(), areaPriorityTarget(WorkingYear::current()), rows,
                                                                 shown, [&](int done) { reported << done; });
                                       }),
            1);
  EXPECT_EQ(changed, 600);
  ASSERT_FALSE(reported.isEmpty());
  EXPECT_EQ(reported.last(), 600);
  EXPECT_EQ(*std::max_element(reported.begin(), reported.end()), 600);
  EXPECT_EQ(reported.mid(reported.size() - 3), (QList<int>{250, 500, 600}));
  EXPECT_EQ(db().scalar("SELECT SUM(area_priority = CAST(SUBSTRING(area_code, 2) AS UNSIGNED)) FROM circ_area").toInt(),
            600);
}

TEST_F(AreaPriorityWindow, APriorityThatIsNotANumberIsNotSaved) {
  area("A", "Alpha", 1);
  area("B", "Beta", 2);
  frmAreaPriority w;
  w.show();
  w.TxPriority->setText("A");
  QTest::mouseClick(w.CmReset, Qt::LeftButton);
  EXPECT_EQ(priorities(w.GrPriority), (QStringList{"A1", "A2"}));
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{"The Priority of Alpha Is Not a Number.   "});
  EXPECT_EQ(storedPriority("A"), "1");
  EXPECT_EQ(storedPriority("B"), "2");
}

// The list's rule is the save's own: the first row whose priority is not a number of the list's
// kind is refused with the window's message, and a save of such a list writes nothing.
TEST_F(AreaPriorityWindow, AListWithAPriorityThatIsNotANumberIsRefusedByItsSaveWritingNothing) {
  const struct {
    QStringList priorities;
    PriorityNumber number;
    int row;  // -1: taken
  } cases[] = {
      {{"1", "2", ""}, PriorityNumber::Whole, -1},
      {{" 3 ", "-2", "+7"}, PriorityNumber::Whole, -1},
      {{"1", "x", "y"}, PriorityNumber::Whole, 1},
      {{"1.5", "2"}, PriorityNumber::Whole, 0},
      {{"1.5", ".25", "3."}, PriorityNumber::Decimal, -1},
      {{"1", "2", "1e3"}, PriorityNumber::Decimal, 2},
  };
  const QStringList names{"Alpha", "Beta", "Gamma"};
  for (const auto& c : cases) {
    QList<PriorityRow> rows;
    for (int r = 0; r < c.priorities.size(); ++r) rows.append({names[r], c.priorities[r], QString(QChar('A' + r))});
    const PriorityStore::PriorityRefusal refusal = PriorityStore::checkPriorities(rows, c.number);
    EXPECT_EQ(refusal.row, c.row) << c.priorities.join("|").toStdString();
    if (c.row >= 0) EXPECT_EQ(refusal.message, "The Priority of " + names[c.row] + " Is Not a Number.   ");
  }

  area("A", "Alpha", 1);
  area("B", "Beta", 2);
  ShownRecord shown;
  PriorityStore::load(db(), areaPriorityTarget(WorkingYear::current()), &shown);
  int row = -1;
  try {
    PriorityStore::save(db(), areaPriorityTarget(WorkingYear::current()), {{"Beta", "1", "B"}, {"Alpha", "2x", "A"}},
                        shown);
  } catch (const PriorityStore::PrioritiesRefused& r) {
    row = r.refusal.row;
  }
  EXPECT_EQ(row, 1);
  EXPECT_EQ(storedPriority("A"), "1");
  EXPECT_EQ(storedPriority("B"), "2");
}

// A Save that changes no stored priority is not shown as done: it says nothing was saved.
TEST_F(AreaPriorityWindow, ASaveThatChangesNothingSaysSo) {
  const QString nothing =
      "Nothing was saved: the priorities in the list are those already stored. Enter a start number and press "
      "\"Reset Area Priority\" to number the list.   ";
  struct Case {
    const char* what;
    QVariant first, second;  // the stored priorities
    const char* start;       // the start box at Reset; nullptr: no Reset
    QString message;
    int bar;
    const char* storedFirst;
  } cases[] = {
      {"no priorities, no start number", QVariant(), QVariant(), nullptr, nothing, 0, "null"},
      {"priorities kept as stored", 4, 9, nullptr, nothing, 0, "4"},
      {"a Reset that gives the stored numbers", 1, 2, "0", nothing, 0, "1"},
      {"a Reset from a start number", QVariant(), QVariant(), "", "", 2, "1"},
      {"one priority changed", 1, 3, "0", "", 2, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("DELETE FROM circ_area");
    area("A", "Alpha", c.first);
    area("B", "Beta", c.second);
    frmAreaPriority w;
    w.show();
    if (c.start) {
      w.TxPriority->setText(c.start);
      QTest::mouseClick(w.CmReset, Qt::LeftButton);
    }
    plat().clear();
    QTest::mouseClick(w.CmSave, Qt::LeftButton);
    EXPECT_EQ(plat().lastText(), c.message);
    if (!plat().messages.empty()) {
      EXPECT_EQ(plat().messages[0].icon, Icon::Information);
    }
    EXPECT_EQ(w.PBar->value(), c.bar);
    EXPECT_EQ(storedPriority("A"), c.storedFirst);
  }
  EXPECT_EQ(storedPriority("B"), "2");
}

TEST_F(AreaPriorityWindow, WithoutAreasNothingHappens) {
  area("A", "Alpha", 1, "U02");
  frmAreaPriority w;
  w.show();
  w.TxPriority->setText("5");
  select(w, 0);
  for (QPushButton* b : {w.CmUp, w.CmDown, w.CmReset, w.CmSave}) QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(names(w.GrPriority).isEmpty());
  EXPECT_EQ(w.TxPriority->text(), "5");
  EXPECT_EQ(storedPriority("A", "U02"), "1");
  EXPECT_TRUE(plat().messages.empty());
}

// A save waits for an area row another workstation holds while the window repaints, its bar set
// for the listed rows; Cancel, Esc or closing the window stop it with nothing stored (closing it
// once stopped); left alone it stores once the row is free.
TEST_F(AreaPriorityWindow, ASaveWaitingForAnotherWorkstationKeepsTheWindowLiveAndAStopStoresNothing) {
  area("A", "Alpha", 1);
  area("B", "Beta", 2);
  plat().awaitWork = false;
  auto moved = [&](frmAreaPriority* w) {
    w->show();
    select(*w, 0);  // Alpha down below Beta
    QTest::mouseClick(w->CmDown, Qt::LeftButton);
  };
  for (const test::Stop stop : test::kStops) {
    SCOPED_TRACE(test::name(stop));
    QPointer<frmAreaPriority> w = new frmAreaPriority;
    moved(w);
    test::SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT * FROM circ_area WHERE area_code = 'B' FOR UPDATE");
    plat().clear();
    QTest::mouseClick(w->CmSave, Qt::LeftButton);
    ASSERT_TRUE(w->isSaving());
    ASSERT_NE(other.waitingStatement("SELECT%circ_area%FOR UPDATE"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w->isSaving());
    EXPECT_EQ(w->PBar->maximum(), 2);
    EXPECT_TRUE(w->CmCancel->isEnabled());
    EXPECT_FALSE(w->CmSave->isEnabled());
    test::stopBy(stop, w->CmCancel, w->GrPriority, w);
    w->waitForSave();
    other.holder.exec("ROLLBACK");
    EXPECT_FALSE(w->isSaving());
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(storedPriority("A"), "1");
    EXPECT_EQ(storedPriority("B"), "2");
    EXPECT_EQ(w->isVisible(), stop != test::Stop::CloseWindow);
    if (stop != test::Stop::CloseWindow) EXPECT_TRUE(w->CmSave->isEnabled());
    delete w;
  }
  QPointer<frmAreaPriority> w = new frmAreaPriority;
  moved(w);
  test::SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM circ_area WHERE area_code = 'B' FOR UPDATE");
  QTest::mouseClick(w->CmSave, Qt::LeftButton);
  ASSERT_NE(other.waitingStatement("SELECT%circ_area%FOR UPDATE"), 0);
  other.holder.exec("ROLLBACK");
  w->waitForSave();
  EXPECT_EQ(storedPriority("B"), "1");
  EXPECT_EQ(storedPriority("A"), "2");
  EXPECT_EQ(w->PBar->value(), 2);
  delete w;
}

// Another workstation saves a priority of an area the list shows, after the list was read here:
// before the save or while it waits for the areas. Save writes nothing, says so and shows the
// list as stored, which then saves, and saves again after its own save. An area added or removed
// elsewhere is not the list's: its save goes ahead over the listed areas still stored.
TEST_F(AreaPriorityWindow, ASaveAfterPrioritiesChangedElsewhereIsRefusedAndShowsTheListAfresh) {
  const struct {
    const char* what;
    QString change;
    bool whileSaveWaits;
    bool refused;
    QStringList names;   // the list once the save has ended
    QStringList stored;  // code=priority of the unit's areas then
  } cases[] = {
      {"East moved first", "UPDATE circ_area SET area_priority = 0 WHERE area_code = 'A3'", false, true,
       {"East", "North", "South"}, {"A1=1", "A2=2", "A3=0"}},
      {"East moved first while the save waits", "UPDATE circ_area SET area_priority = 0 WHERE area_code = 'A3'", true,
       true, {"East", "North", "South"}, {"A1=1", "A2=2", "A3=0"}},
      {"an area added while the save waits",
       "INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_priority)"
       " VALUES ('A4', 'West', 'U01', 'ZAV', 4)",
       true, false, {"South", "North", "East"}, {"A1=2", "A2=1", "A3=3", "A4=4"}},
      {"an area removed", "DELETE FROM circ_area WHERE area_code = 'A3'", false, false, {"South", "North", "East"},
       {"A1=2", "A2=1"}},
  };
  plat().awaitWork = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("DELETE FROM circ_area");
    area("A1", "North", 1);
    area("A2", "South", 2);
    area("A3", "East", 3);
    frmAreaPriority w;
    w.show();
    select(w, 0);  // North below South
    QTest::mouseClick(w.CmDown, Qt::LeftButton);
    ASSERT_EQ(names(w.GrPriority), (QStringList{"South", "North", "East"}));
    test::SecondWorkstation other(suffix, circDb);
    plat().clear();
    EXPECT_TRUE(other.changeAroundSave(c.change, c.whileSaveWaits, "SELECT%circ_area%FOR UPDATE",
                                       [&] { QTest::mouseClick(w.CmSave, Qt::LeftButton); }));
    w.waitForSave();
    EXPECT_EQ(plat().texts(), c.refused ? QStringList{kChangedElsewhere} : QStringList{});
    QStringList stored;
    for (const QString& code : {"A1", "A2", "A3", "A4"})
      if (const QString p = storedPriority(code); p != "null") stored << code + "=" + p;
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(names(w.GrPriority), c.names);
    if (!c.refused) continue;
    EXPECT_EQ(w.PBar->value(), 0);

    // The list as stored now saves, and saves again after its own save.
    for (int round = 0; round < 2; ++round) {
      plat().clear();
      select(w, 0);
      QTest::mouseClick(w.CmDown, Qt::LeftButton);
      QTest::mouseClick(w.CmSave, Qt::LeftButton);
      w.waitForSave();
      EXPECT_EQ(plat().texts(), QStringList{}) << round;
      for (const PriorityRow& r : w.listedRows()) EXPECT_EQ(storedPriority(r.code), r.priority) << r.name.toStdString();
    }
  }
}

// A save leaves the keyboard where it was when Save was pressed, as the save on the window's
// thread did: the button that waited while the save worked takes it back, so Enter or Space
// there goes on as before.
TEST_F(AreaPriorityWindow, TheKeyboardStaysOnSaveOnceTheSaveHasEnded) {
  area("A", "Alpha", 1);
  area("B", "Beta", 2);
  frmAreaPriority w;
  w.show();
  select(w, 0);
  QTest::mouseClick(w.CmDown, Qt::LeftButton);
  w.CmSave->setFocus();
  ASSERT_EQ(w.focusWidget(), w.CmSave);
  QTest::keyClick(w.CmSave, Qt::Key_Space);
  EXPECT_FALSE(w.isSaving());
  EXPECT_EQ(storedPriority("B"), "1");
  EXPECT_EQ(storedPriority("A"), "2");
  EXPECT_TRUE(w.CmSave->isEnabled());
  EXPECT_EQ(w.focusWidget(), w.CmSave);
}

// A save whose connection is lost while it waits for another workstation's row says the failure
// and stores nothing; a second Save once the row is free stores the list.
TEST_F(AreaPriorityWindow, ASaveThatLosesItsConnectionSaysSoAndASecondSaveStores) {
  area("A", "Alpha", 1);
  area("B", "Beta", 2);
  frmAreaPriority w;
  w.show();
  select(w, 0);
  QTest::mouseClick(w.CmDown, Qt::LeftButton);
  plat().awaitWork = false;
  {
    test::SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT * FROM circ_area WHERE area_code = 'B' FOR UPDATE");
    plat().clear();
    QTest::mouseClick(w.CmSave, Qt::LeftButton);
    // This test's own save (the server runs other tests' saves beside it).
    const int saving = other.waitingStatement("SELECT%" + circDb + "%circ_area%FOR UPDATE");
    ASSERT_NE(saving, 0);
    other.holder.exec("KILL CONNECTION " + QString::number(saving));
    w.waitForSave();
    other.holder.exec("ROLLBACK");
  }
  plat().awaitWork = true;
  EXPECT_EQ(plat().texts().size(), 1) << plat().texts().join('|').toStdString();
  EXPECT_EQ(storedPriority("A"), "1");
  EXPECT_EQ(storedPriority("B"), "2");
  EXPECT_EQ(w.PBar->value(), 0);
  ASSERT_TRUE(w.CmSave->isEnabled());
  plat().clear();
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(storedPriority("B"), "1");
  EXPECT_EQ(storedPriority("A"), "2");
}

// A stop that comes once the save has stored (Cancel or Esc before its end reaches the window)
// says the list stays stored, the bar showing the rows written, Save there again.
TEST_F(AreaPriorityWindow, AStopOnceTheSaveHasStoredSaysItStaysStored) {
  for (const test::Stop stop : {test::Stop::CancelButton, test::Stop::EscKey}) {
    SCOPED_TRACE(test::name(stop));
    db().exec("DELETE FROM circ_area");
    area("A", "Alpha", 1);
    area("B", "Beta", 2);
    frmAreaPriority w;
    w.show();
    select(w, 0);
    QTest::mouseClick(w.CmDown, Qt::LeftButton);
    plat().awaitWork = false;
    plat().clear();
    QTest::mouseClick(w.CmSave, Qt::LeftButton);
    ASSERT_TRUE(w.isSaving());
    // The save's end waits for the window's events, which are not handled here.
    for (int i = 0; i < 1000 && storedPriority("A") != "2"; ++i) QThread::msleep(10);
    ASSERT_EQ(storedPriority("A"), "2");
    ASSERT_TRUE(w.isSaving());
    if (stop == test::Stop::EscKey) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(w.GrPriority, &esc);
    } else {
      w.CmCancel->click();
    }
    w.waitForSave();
    plat().awaitWork = true;
    EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
    EXPECT_EQ(storedPriority("B"), "1");
    EXPECT_EQ(w.PBar->value(), 2);
    EXPECT_TRUE(w.CmSave->isEnabled());
    EXPECT_FALSE(w.CmCancel->isVisible());
  }
}

// A stop that comes while the save commits leaves the commit to read back what it stored: the
// statements it runs then are not given up, the commit counts as stored, and the statements after
// it stop. Given up there, the window would say nothing of a save the server had stored.
TEST_F(AreaPriorityWindow, AStopDuringTheCommitLetsItReadBackWhatItStored) {
  area("A", "Alpha", 1);
  BuildControl control;
  Db own("area_priority_commit_stop");
  own.openLike(db());
  control.attach(own);
  {
    const BuildControl::CommitGuard commit(&control, true);
    control.cancel(nullptr);
    EXPECT_TRUE(control.stopped());
    // The commit's reading back of its outcome.
    EXPECT_NO_THROW(EXPECT_EQ(own.scalar("SELECT area_priority FROM circ_area WHERE area_code = 'A'").toString(), "1"));
  }
  EXPECT_EQ(control.commitsDone(), 1);
  EXPECT_THROW(own.scalar("SELECT 1"), BuildCancelled);
  control.detach(own);
}
