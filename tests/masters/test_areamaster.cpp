// The area master: areas of the working unit and product in the groups of circ_area_master.
#include <gtest/gtest.h>

#include "common/core/NumberSeries.h"
#include "masters/core/Lookups.h"
#include "masters/ui/frmAreaMaster.h"
#include "MastersFixture.h"

using namespace circ;
using test::retype;

namespace {

class AreaMaster : public test::MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AR000001', 'City'), "
              "('AR000002', 'Rural')");
    db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area, "
              "area_priority) VALUES "
              "('A0003', 'Market', 'U01', 'ZAV', 'AR000002', 4), ('A0001', 'Temple', 'U01', 'ZAV', 'AR000002', 2), "
              "('A0002', 'Beach', 'U01', 'ZAV', 'AR000001', 1), ('A0004', 'Orphan', 'U01', 'ZAV', 'AR000009', 3), "
              "('A0001', 'Harbour', 'U02', 'ZAV', 'AR000001', 1), ('A0001', 'Station', 'U01', 'BRV', 'AR000001', 1)");
    db().exec("INSERT INTO numbersetup VALUES ('AR_ZAV_U01', 'A0005')");
  }
  QStringList area(const QString& code, const QString& unit = "U01", const QString& product = "ZAV") {
    return stored("SELECT area_name, area_master_area, area_priority, created_by, modified_by FROM circ_area WHERE "
                  "area_code = ? AND area_master_unit = ? AND area_product_code = ?",
                  {code, unit, product});
  }
  // F1 in the group box, choosing the group whose name starts with `name`.
  static void pickGroup(frmAreaMaster& w, const QString& name) {
    w.TxRouteCode->setFocus();
    pickNext(name);
    QTest::keyClick(w.TxRouteCode, Qt::Key_F1);
  }
};

}  // namespace

TEST_F(AreaMaster, ListsTheUnitsAndProductsAreasOfKnownGroups) {
  frmAreaMaster w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Area  Master");
  EXPECT_EQ(w.LbHeading->text(), "Area Master");
  EXPECT_EQ(w.GrArea->objectName(), "GrArea");
  // By group, then code; the area of an unknown group is left out.
  ASSERT_EQ(w.gridModel()->recordCount(), 3);
  EXPECT_EQ(test::gridRow(w.gridModel(), 0), (QStringList{"", "A0002", "Beach", "U01", "City", "AR000001"}));
  EXPECT_EQ(w.gridModel()->text(1, 1), "A0001");
  EXPECT_EQ(w.gridModel()->text(2, 1), "A0003");
  EXPECT_TRUE(w.GrArea->isColumnHidden(3));

  const LookupRequest groups = areaGroupLookup(WorkingYear::current());
  EXPECT_EQ(groups.title, "Help");
  EXPECT_EQ(groups.formWidth, 4000);
  EXPECT_EQ(groups.columns[0].width, 0);
  EXPECT_EQ(groups.columns[0].header, "Master Area");
  EXPECT_EQ(groups.columns[1].header, "Area");
}

// No year test: a new area goes into the chosen year's table.
TEST_F(AreaMaster, NewAreaNeedsANameAndAPickedGroupAndANameFreeInTheUnitAndProduct) {
  ctx().FinDefault = false;
  frmAreaMaster w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(w.TxCode->text(), "A0005");
  EXPECT_EQ(w.focusWidget(), w.TxName);
  test::expectRefusals(&w, plat(), {
      {[] {}, "Please Enter the Area Name.   ", w.TxName},
      {[&] { retype(w.TxName, " market "); }, "Please Enter the Area.   ", w.TxRouteCode},
      {[&] { pickGroup(w, "rur"); }, "The Same Area Already Exists.   ", w.TxName},
      // The area of an unknown group still holds its name.
      {[&] { retype(w.TxName, "Orphan"); }, "The Same Area Already Exists.   ", w.TxName},
      // A code typed over the picked one loses the group's name.
      {[&] {
         retype(w.TxName, "Harbour");
         retype(w.TxRouteCode, "AR000001");
       },
       "Please Enter the Area.   ", w.TxRouteCode},
  });
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  pickGroup(w, "city");
  EXPECT_EQ(w.TxRouteCode->text(), "AR000001");
  EXPECT_EQ(w.TxRouteName->text(), "City");
  // Delete in the group code clears the group.
  QTest::keyClick(w.TxRouteCode, Qt::Key_Delete);
  EXPECT_EQ(w.TxRouteCode->text(), "");
  EXPECT_EQ(w.TxRouteName->text(), "");
  pickGroup(w, "city");
  plat().clear();
  // Harbour is another unit's area: free here. Enter from the name lands on Save.
  retype(w.TxName, "  Harbour ");
  QTest::keyClick(w.TxName, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.CmNew);
  QTest::keyClick(w.CmNew, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(area("A0005"), (QStringList{"Harbour", "AR000001", "NULL", "1", "NULL"}));
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AR_ZAV_U01"), "A0006");
  EXPECT_EQ(w.gridModel()->recordCount(), 4);
  EXPECT_EQ(w.gridModel()->text(1, 2), "Harbour");
}

TEST_F(AreaMaster, AChangedAreaIsTestedForItsNameThenForItsGroup) {
  frmAreaMaster w;
  w.show();
  w.GrArea->setCurrentRow(2);  // Market
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.TxCode->text(), "A0003");
  EXPECT_EQ(w.TxRouteCode->text(), "AR000002");
  EXPECT_EQ(w.TxRouteName->text(), "Rural");
  EXPECT_TRUE(w.TxCode->isReadOnly());
  struct Case {
    QString name;
    bool clearGroup;
    QString message;
    Icon icon;
  } cases[] = {
      {"Temple ", false, "Area Name Already Exists.   ", Icon::Information},
      {"Temple", true, "Area Name Already Exists.   ", Icon::Information},  // the name is tested first
      {"Market Road", true, "Please Select The Area.   ", Icon::Critical},
  };
  for (const Case& c : cases) {
    plat().clear();
    retype(w.TxName, c.name);
    if (c.clearGroup) QTest::keyClick(w.TxRouteCode, Qt::Key_Delete);
    QTest::keyClick(&w, Qt::Key_F5);
    ASSERT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(plat().messages[0].icon, c.icon);
    EXPECT_EQ(w.state(), MasterForm::State::EditEntry);
  }
  EXPECT_EQ(w.focusWidget(), w.TxRouteCode);
  pickGroup(w, "city");
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(area("A0003"), (QStringList{"Market Road", "AR000001", "4", "NULL", "1"}));
  // The row is rewritten where it stands; the same code of another unit or product is untouched.
  EXPECT_EQ(test::gridRow(w.gridModel(), 2), (QStringList{"", "A0003", "Market Road", "U01", "City", "AR000001"}));
  EXPECT_EQ(area("A0001", "U02"), (QStringList{"Harbour", "AR000001", "1", "NULL", "NULL"}));

  // The name an area already has is kept without a refusal.
  w.GrArea->setCurrentRow(1);
  QTest::keyClick(&w, Qt::Key_F3);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  // Esc does nothing here.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
}
