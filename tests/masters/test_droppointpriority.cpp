// The dropping point priority window: the route tree, the route's numbering base and the
// save of a route's priorities.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "masters/ui/frmDroppingPointPriority.h"
#include "MastersFixture.h"
#include "support/LongBuild.h"
#include "common/core/ShownRecord.h"

using namespace circ;

namespace {

class DropPointPriority : public test::MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    db().exec("INSERT INTO circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code) VALUES "
              "('U01', 'V01', 'West', 'ZAV'), ('U01', 'V02', 'East', 'ZAV'), ('U01', 'V03', 'North', 'ZAV'), "
              "('U01', 'V04', 'Evening', 'BRV'), ('U02', 'V05', 'Coast', 'ZAV')");
    // Route V03 (North, the second by name) has four points; the others are out of its scope.
    db().exec("INSERT INTO circ_droppingpoint (unit_code, drop_code, drop_name, drop_vehicle, drop_product_code, "
              "drop_priority) VALUES ('U01', 'D1', 'Church', 'V03', 'ZAV', 2), ('U01', 'D2', 'Bridge', 'V03', 'ZAV', 1), "
              "('U01', 'D3', 'School', 'V03', 'ZAV', 2), ('U01', 'D4', 'Market', 'V03', 'ZAV', 4.5), "
              "('U01', 'D5', 'Depot', 'V01', 'ZAV', 1), ('U01', 'D6', 'Evening stop', 'V03', 'BRV', 1), "
              "('U02', 'D7', 'Other unit', 'V03', 'ZAV', 1)");
  }
  static QString cell(const frmDroppingPointPriority& w, int row, int column) {
    const QTableWidgetItem* i = w.GrPriority->item(row, column);
    return i ? i->text() : QString();
  }
  static QStringList column(const frmDroppingPointPriority& w, int c) {
    QStringList out;
    for (const PriorityRow& r : w.listedRows())
      out << (c == PriorityReorderForm::ColName ? r.name : c == PriorityReorderForm::ColCode ? r.code : r.priority);
    return out;
  }
  // Clicks the route node at `place` (from 1) of the tree.
  static void choose(frmDroppingPointPriority& w, int place) {
    w.TvDropPoint_Click(w.TvDropPoint->topLevelItem(0)->child(place - 1));
  }
  static void move(frmDroppingPointPriority& w, int row, QPushButton* button) {
    w.GrPriority->setCurrentCell(row, PriorityReorderForm::ColName);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QStringList storedPriorities() {
    return stored("SELECT drop_code, drop_priority FROM circ_droppingpoint ORDER BY unit_code, drop_product_code, "
                  "drop_code");
  }
};

}  // namespace

TEST_F(DropPointPriority, ARouteChosenInTheTreeListsItsPointsWithItsBase) {
  frmDroppingPointPriority w;
  w.show();
  EXPECT_EQ(w.objectName(), "frmDroppingPointPriority");
  EXPECT_TRUE(w.windowTitle().isEmpty());
  EXPECT_EQ(w.LbHeading->text(), "Dropping Point Priority");
  EXPECT_EQ(w.CmReset->text(), "Reset Dropping Point Priority");
  // The root and the unit's routes of the product, by name.
  ASSERT_EQ(w.TvDropPoint->topLevelItemCount(), 1);
  QTreeWidgetItem* root = w.TvDropPoint->topLevelItem(0);
  EXPECT_EQ(root->text(0), "ROUTE");
  EXPECT_EQ(root->data(0, frmDroppingPointPriority::KeyRole).toString(), "R");
  QStringList routes, keys;
  for (int i = 0; i < root->childCount(); ++i) {
    routes << root->child(i)->text(0);
    keys << root->child(i)->data(0, frmDroppingPointPriority::KeyRole).toString();
  }
  EXPECT_EQ(routes, (QStringList{"East", "North", "West"}));
  EXPECT_EQ(keys, (QStringList{"V02", "V03", "V01"}));
  // Nothing is listed until a route is chosen; the root chooses none.
  EXPECT_TRUE(w.listedRows().isEmpty());
  w.TvDropPoint_Click(root);
  EXPECT_TRUE(w.TxPriority->text().isEmpty());
  EXPECT_TRUE(w.listedRows().isEmpty());

  choose(w, 2);
  EXPECT_EQ(w.TxPriority->text(), "2.00000");
  EXPECT_EQ(w.TxVehicleCode->text(), "V03");
  EXPECT_EQ(w.TxVehicleName->text(), "North");
  EXPECT_EQ(column(w, PriorityReorderForm::ColName), (QStringList{"Bridge", "Church", "School", "Market"}));
  EXPECT_EQ(column(w, PriorityReorderForm::ColPriority), (QStringList{"1.00000", "2.00000", "2.00000", "4.50000"}));
  EXPECT_EQ(w.GrPriority->rowCount(), 22);
  choose(w, 3);
  EXPECT_EQ(w.TxPriority->text(), "3.00000");
  EXPECT_EQ(column(w, PriorityReorderForm::ColCode), QStringList{"D5"});
}

TEST_F(DropPointPriority, MovedPointsTakeThePrioritiesOfTheirPlaces) {
  frmDroppingPointPriority w;
  w.show();
  choose(w, 2);
  // Market up twice: it passes School and Church, which each go one place down.
  move(w, 3, w.CmUp);
  move(w, 2, w.CmUp);
  EXPECT_EQ(column(w, PriorityReorderForm::ColName), (QStringList{"Bridge", "Market", "Church", "School"}));
  EXPECT_EQ(column(w, PriorityReorderForm::ColPriority), (QStringList{"1.00000", "2.00000", "2.00000", "4.50000"}));
  EXPECT_EQ(w.GrPriority->currentRow(), 1);
  // Enter in the route box reads the list again: the moves are dropped, the base stays.
  w.TxPriority->setText("9.00000");
  QTest::keyClick(w.TxVehicleCode, Qt::Key_Return);
  EXPECT_EQ(column(w, PriorityReorderForm::ColName), (QStringList{"Bridge", "Church", "School", "Market"}));
  EXPECT_EQ(w.TxPriority->text(), "9.00000");

  move(w, 3, w.CmUp);
  move(w, 2, w.CmUp);
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(w.PBar->value(), 4);
  // Only the route's points of the unit and product change.
  EXPECT_EQ(storedPriorities(), (QStringList{"D6", "1.00000", "D1", "2.00000", "D2", "1.00000", "D3", "4.50000",
                                             "D4", "2.00000", "D5", "1.00000", "D7", "1.00000"}));
  // Choosing the route again sets the progress back.
  choose(w, 2);
  EXPECT_EQ(w.PBar->value(), 0);
}

TEST_F(DropPointPriority, ResetNumbersThePointsFromTheRoutesBase) {
  frmDroppingPointPriority w;
  w.show();
  choose(w, 2);
  struct Case {
    QString base;  // empty: the route's own
    QStringList first, second;
  } cases[] = {
      {"", {"2.00001", "2.00002", "2.00003", "2.00004"}, {"2.00005", "2.00006", "2.00007", "2.00008"}},
      {"7.00100", {"7.00101", "7.00102", "7.00103", "7.00104"}, {"7.00105", "7.00106", "7.00107", "7.00108"}},
      {" ", {"1", "2", "3", "4"}, {"5", "6", "7", "8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base.toStdString());
    choose(w, 2);
    if (!c.base.isEmpty()) w.TxPriority->setText(c.base);
    QTest::mouseClick(w.CmReset, Qt::LeftButton);
    EXPECT_EQ(column(w, PriorityReorderForm::ColPriority), c.first);
    QTest::mouseClick(w.CmReset, Qt::LeftButton);
    EXPECT_EQ(column(w, PriorityReorderForm::ColPriority), c.second);
    EXPECT_EQ(w.TxPriority->text(), c.second.last());
  }
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  EXPECT_EQ(stored("SELECT drop_code, drop_priority FROM circ_droppingpoint WHERE unit_code = 'U01' AND drop_vehicle = "
                   "'V03' AND drop_product_code = 'ZAV' ORDER BY drop_priority"),
            (QStringList{"D2", "5.00000", "D1", "6.00000", "D3", "7.00000", "D4", "8.00000"}));
}

// The priorities of a route are saved together: a failure keeps every earlier one.
TEST_F(DropPointPriority, AFailedSaveKeepsThePrioritiesAsTheyWere) {
  db().exec("INSERT INTO circ_droppingpoint (unit_code, drop_code, drop_name, drop_vehicle, drop_product_code, "
            "drop_priority) SELECT 'U01', CONCAT('P', LPAD(seq, 3, '0')), CONCAT('Stop ', LPAD(seq, 3, '0')), "
            "'V02', 'ZAV', 0 FROM seq_1_to_300");
  db().exec("ALTER TABLE circ_droppingpoint ADD CONSTRAINT below_1_003 CHECK (drop_vehicle <> 'V02' OR drop_priority < 1.003)");
  frmDroppingPointPriority w;
  w.show();
  choose(w, 1);
  ASSERT_EQ(w.listedRows().size(), 300);
  QTest::mouseClick(w.CmReset, Qt::LeftButton);
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("below_1_003")) << plat().lastText().toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_droppingpoint WHERE drop_vehicle = 'V02' AND drop_priority <> 0")
                .toInt(),
            0);
  EXPECT_EQ(cell(w, 299, PriorityReorderForm::ColPriority), "1.00300");  // the list is kept
}

// Another workstation saves a priority of the route's points after the list was read here: Save
// writes nothing, says so and lists the route as stored. A change to another route's point or
// another product's does not stand in the way.
TEST_F(DropPointPriority, ASaveAfterTheRoutesPrioritiesChangedElsewhereIsRefused) {
  frmDroppingPointPriority w;
  w.show();
  choose(w, 2);  // North: Bridge 1, Church 2, School 2, Market 4.5
  move(w, 3, w.CmUp);  // Market before School
  test::SecondWorkstation other(suffix, circDb);
  other.holder.exec("UPDATE circ_droppingpoint SET drop_priority = 1.00002 WHERE drop_code = 'D1' AND unit_code = 'U01'");
  const QStringList theirs = storedPriorities();
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
  EXPECT_EQ(storedPriorities(), theirs);
  EXPECT_EQ(column(w, PriorityReorderForm::ColName), (QStringList{"Bridge", "Church", "School", "Market"}));
  EXPECT_EQ(column(w, PriorityReorderForm::ColPriority), (QStringList{"1.00000", "1.00002", "2.00000", "4.50000"}));

  // Points of another route, of the evening paper and of another unit are not the list's.
  plat().clear();
  other.holder.exec("UPDATE circ_droppingpoint SET drop_priority = 7 WHERE drop_code IN ('D5', 'D6', 'D7')");
  move(w, 3, w.CmUp);
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_EQ(stored("SELECT drop_code, drop_priority FROM circ_droppingpoint WHERE drop_code IN ('D3', 'D4') ORDER BY drop_code"),
            (QStringList{"D3", "4.50000", "D4", "2.00000"}));
}

// The route a save works on stays listed while it works: another route chosen in the tree, or
// Enter in the route box, reads no other list over it (the bar and the end of the save would
// stand beside another route's points); once the save has stopped they list as before.
TEST_F(DropPointPriority, TheRouteStaysListedWhileASaveWorks) {
  frmDroppingPointPriority w;
  w.show();
  choose(w, 2);  // North
  move(w, 0, w.CmDown);
  const QStringList listed = column(w, PriorityReorderForm::ColCode);
  ASSERT_EQ(listed.size(), 4);
  plat().awaitWork = false;
  test::SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM circ_droppingpoint WHERE unit_code = 'U01' AND drop_vehicle = 'V03' FOR UPDATE");
  plat().clear();
  QTest::mouseClick(w.CmSave, Qt::LeftButton);
  ASSERT_TRUE(w.isSaving());
  ASSERT_NE(other.waitingStatement("SELECT%circ_droppingpoint%FOR UPDATE"), 0);
  choose(w, 3);  // West
  EXPECT_EQ(w.TxVehicleCode->text(), "V03");
  EXPECT_EQ(column(w, PriorityReorderForm::ColCode), listed);
  QTest::keyClick(w.TxVehicleCode, Qt::Key_Return);
  EXPECT_EQ(column(w, PriorityReorderForm::ColCode), listed);
  QTest::keyClick(w.GrPriority, Qt::Key_Escape);
  w.waitForSave();
  other.holder.exec("ROLLBACK");
  plat().awaitWork = true;
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  choose(w, 3);
  EXPECT_EQ(w.TxVehicleCode->text(), "V01");
  EXPECT_EQ(column(w, PriorityReorderForm::ColCode), QStringList{"D5"});
}
