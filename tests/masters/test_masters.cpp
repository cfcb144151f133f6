// What each reference master adds to the master-window behaviour.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "common/core/Audit.h"
#include "common/core/NumberSeries.h"
#include "common/ui/WindowRegistry.h"
#include "masters/ui/frmAccountHeadsMaster.h"
#include "masters/ui/frmAmendReason.h"
#include "masters/ui/frmAreaMaster.h"
#include "masters/ui/frmDistrict.h"
#include "masters/ui/frmDroppingPointMaster.h"
#include "masters/ui/frmPanchayath.h"
#include "masters/ui/frmProductMaster.h"
#include "masters/ui/frmThaluk.h"
#include "masters/ui/frmVehicleMaster.h"
#include "MastersFixture.h"

using namespace circ;
using test::enterWhole;
using test::retype;

namespace {
// Drives the reference-data windows with real key events against a database and checks what the
// user sees and what gets stored. A test seeds its tables, sets the unit, user or year in ctx()
// where it matters, opens the window, then presses F2 for a new record, F3 to edit, F5 to save and
// F8 to leave an entry. Results are read from the grid, from the rows that stored() returns and
// from the messages in plat(). Those messages pile up, so a test calls plat().clear() before it
// compares the list for its next step.
class Masters : public test::MastersTest {};
}  // namespace

TEST_F(Masters, WindowsAreRegisteredUnderTheirNames) {
  for (const char* n : {"frmAmendReason", "frmAccountHeadsMaster", "frmProductMaster", "frmDroppingPointMaster",
                        "frmThaluk", "frmPanchayath"}) {
    // The registry hands over a raw pointer, and the unique_ptr destroys each window before the
    // next one is created. ASSERT_NE ends the test at the first name that yields no window and
    // prints that name.
    std::unique_ptr<QWidget> w(WindowRegistry::create(n));
    ASSERT_NE(w, nullptr) << n;
  }
  frmAmendReason r;
  EXPECT_EQ(r.windowTitle(), "Amendment Reason");
  frmThaluk t;
  EXPECT_EQ(t.windowTitle(), "Thaluk Master");
  EXPECT_EQ(t.LbHeading->text(), "Thaluk");
}

// A master window's box takes no more characters than the column it is stored in holds, so a
// long text stops at the box instead of failing the save with the server's "Data too long"; a
// box that is only shown (the area group's name) keeps no such limit.
TEST_F(Masters, BoxesTakeNoMoreThanTheirColumnsHold) {
  struct Case {
    const char* window;
    const char* box;
    int length;
  };
  // Factories rather than ready windows, so each case below gets a fresh window even when several
  // share a name. The map is const and read with at(), which throws on a window name missing here
  // instead of adding an empty function.
  const std::map<std::string, std::function<QWidget*()>> windows{
      {"frmAmendReason", [] { return new frmAmendReason; }},
      {"frmAreaMaster", [] { return new frmAreaMaster; }},
      {"frmVehicleMaster", [] { return new frmVehicleMaster; }},
      {"frmProductMaster", [] { return new frmProductMaster; }},
      {"frmDistrict", [] { return new frmDistrict; }}};
  // 32767 is the length a QLineEdit has when nobody sets one, so TxRouteName stands for a box
  // without a limit of its own.
  for (const Case& c : std::vector<Case>{{"frmAmendReason", "TxName", 200},
                                         {"frmAreaMaster", "TxName", 100},
                                         {"frmAreaMaster", "TxRouteName", 32767},
                                         {"frmVehicleMaster", "TxName", 100},
                                         {"frmVehicleMaster", "TxVehicleNumber", 30},
                                         {"frmVehicleMaster", "TxVehicleType", 50},
                                         {"frmVehicleMaster", "TxMalVehicle", 150},
                                         {"frmProductMaster", "TxName", 100},
                                         {"frmProductMaster", "TxCode", 10},
                                         {"frmDistrict", "TxName", 100}}) {
    SCOPED_TRACE(std::string(c.window) + "." + c.box);
    std::unique_ptr<QWidget> w(windows.at(c.window)());
    w->show();
    // findChild matches on the object name, so a box must carry its member name as its object name
    // to be found.
    auto* box = w->findChild<QLineEdit*>(c.box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "");  // the window shows nothing of how its boxes were matched
    EXPECT_EQ(box->maxLength(), c.length);
    // Overfilling is tried on the limited boxes alone. For frmProductMaster.TxCode the limit is
    // 10: 50 characters are set and setText cuts them to 10.
    if (c.length < 32767) {
      box->setText(QString(c.length + 40, QChar('N')));
      EXPECT_EQ(box->text().size(), c.length);
    }
  }
}

TEST_F(Masters, AmendmentReasonsPerUnitInAnyYear) {
  // The number series holds the next code to hand out, so F2 below shows AR0004 without anything
  // being typed.
  db().exec("INSERT INTO numbersetup VALUES ('AMDR_DOZ', 'AR0004')");
  db().exec("INSERT INTO circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U02', 'AR0003', 'Shifted'), "
            "('U01', 'AR0001', 'Closed')");
  // An older year: no guard, the reason goes into that year's table.
  const QString older = extraSchema("circulation");
  // The schema name is built into the statement because this row belongs to the older year's
  // table. The alias x is there because MySQL requires a name for a derived table.
  db().exec("INSERT INTO " + older + ".circ_amd_reason (unit_code, reason_id, reason_name) SELECT * FROM "
            "(SELECT 'U01', 'AR0001', 'Closed') x");
  // The year is switched before the window is constructed, so that its first load already reads
  // the older schema.
  ctx().FinDb = older;
  ctx().FinDefault = false;
  frmAmendReason w;
  w.show();
  EXPECT_EQ(w.gridModel()->recordCount(), 1);  // the unit's own reasons only
  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(w.TxCode->text(), "AR0004");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please Enter the Reason.   "});
  plat().clear();
  retype(w.TxName, "Shifted");  // another unit's text is free here
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  // stored() returns the columns as one flat list. The product code ZAV was not typed in the
  // window, so the save itself has to add it to the row.
  EXPECT_EQ(stored("SELECT unit_code, reason_name, reason_pdt_code FROM " + older +
                   ".circ_amd_reason WHERE reason_id = 'AR0004'"),
            (QStringList{"U01", "Shifted", "ZAV"}));
  // Rows and columns count from zero and column 0 is blank, so this is the code in the second row,
  // after AR0001. It shows that the grid was refreshed by the save.
  EXPECT_EQ(w.gridModel()->text(1, 1), "AR0004");
  // Renaming onto another reason of the unit is refused.
  w.grid()->setCurrentRow(1);
  QTest::keyClick(&w, Qt::Key_F3);
  // Lower case on purpose: the stored reason is "Closed", and the duplicate test must ignore case
  // to refuse this.
  retype(w.TxName, "closed");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Reason Already Exists.   "});
  // Esc closes during an entry, without saving and without a question.
  plat().clear();
  // The key goes to the box being edited, not to the window, as it would for a user in the middle
  // of typing.
  QTest::keyClick(w.TxName, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(plat().messages.empty());
  // Ordered by id, the list is AR0001 then AR0004. "Shifted" in second place proves that the
  // pending text "closed" was dropped.
  EXPECT_EQ(stored("SELECT reason_name FROM " + older + ".circ_amd_reason ORDER BY reason_id"),
            (QStringList{"Closed", "Shifted"}));
}

TEST_F(Masters, AccountHeadRenameKeepsTheNameShownToTypedUsers) {
  // ac_name and ac_new_name start out equal, so the rename below shows which of the two a save
  // changes.
  db().exec("INSERT INTO accountheads (unit_code, ac_code, ac_name, ac_dr_cr, ac_new_name) VALUES "
            "('U01', 'JE00001', 'Rebate', 1, 'Rebate')");
  frmAccountHeadsMaster w;
  w.show();
  // No row is selected first: F3 takes the row that is current when the window opens, here the
  // sole account head.
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_TRUE(w.OpCredit->isChecked());
  retype(w.TxName, "Rebate Allowed");
  QTest::keyClick(&w, Qt::Key_F5);
  // There is no WHERE clause, so a save that inserted a second row instead of updating would
  // return six values and fail too.
  EXPECT_EQ(stored("SELECT ac_name, ac_dr_cr, ac_new_name FROM accountheads"),
            (QStringList{"Rebate Allowed", "1", "Rebate"}));
  // Esc does nothing here.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
}

TEST_F(Masters, ProductMaster) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active) VALUES "
            "('ZAV', 'Daily', 1, 0), ('BRV', 'Evening', 0, 1)");
  frmProductMaster w;
  w.show();
  EXPECT_EQ(w.gridModel()->recordCount(), 2);  // inactive products too, by code
  // ZAV is inserted first but BRV comes out on top, which shows the order by code. The last column
  // is the billing cycle, 0 for BRV, and not product_active, which is 1.
  EXPECT_EQ(test::gridRow(w.gridModel(), 0), (QStringList{"", "BRV", "Evening", "0"}));

  // Guards: maintainers only; the year is tested at New and Save, not at Edit.
  const QString notPermitted = "You are not permitted to perform this task.   ";
  // The user is read from ctx() at each key press, so changing it here takes effect in the window
  // that is already open.
  ctx().UserId = "5";
  for (Qt::Key k : {Qt::Key_F2, Qt::Key_F3}) QTest::keyClick(&w, k);
  EXPECT_EQ(plat().texts(), (QStringList{notPermitted, notPermitted}));
  EXPECT_EQ(w.state(), MasterForm::State::Browse);
  ctx().UserId = "1";
  ctx().FinDefault = false;
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F2);
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.TxName->text(), "Evening");
  QTest::keyClick(&w, Qt::Key_F5);
  // Three keys give two messages: F2 is refused, F3 opens the edit silently and F5 is refused. The
  // state stays EditEntry, so a refused save does not throw the entry away.
  EXPECT_EQ(plat().texts(), (QStringList{kYearClosedMessage, kYearClosedMessage}));
  EXPECT_EQ(w.state(), MasterForm::State::EditEntry);
  ctx().FinDefault = true;

  // The code is locked while a product is edited and typed for a new one.
  EXPECT_TRUE(w.TxCode->isReadOnly());
  // F8 leaves the open edit first, so that F2 starts a new entry with the code box unlocked.
  QTest::keyClick(&w, Qt::Key_F8);
  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_FALSE(w.TxCode->isReadOnly());
  EXPECT_EQ(w.focusWidget(), w.TxCode);
  plat().clear();
  // Each case fails one test and passes those before it, so the cases also fix the order in which
  // the window tests its boxes. A cycle of -1 leaves the combo box with nothing selected, and
  // "daily" meets the stored "Daily" regardless of case.
  struct Case {
    QString code, name;
    int cycle;
    QString message;
  } cases[] = {
      {"", "Weekly Magazine", 0, "Please Enter the product code.   "},
      {"WKLY", "", 0, "Please Enter the product.   "},
      {"WKLY", "Weekly Magazine", -1, "Please Select the Billing Cycle.   "},
      {"WKLY", "daily", 0, "The Same Product Already Exists.   "},
      // A code in use is refused by the table's key, worded as the window's duplicate.
      {"ZAV", "Weekly Magazine", 0, "The Same Product Already Exists.   "},
  };
  // All cases run in the same new entry, since a refused save keeps the window in NewEntry. The
  // boxes are therefore refilled in full on each pass.
  for (const Case& c : cases) {
    plat().clear();
    retype(w.TxCode, c.code);
    retype(w.TxName, c.name);
    w.CbCycle->setCurrentIndex(c.cycle);
    QTest::keyClick(&w, Qt::Key_F5);
    // An ASSERT, because the next line reads the last message and needs one to be there. Exactly
    // one is expected: the first failing test must stop the save.
    ASSERT_EQ(plat().messages.size(), 1u) << c.message.toStdString();
    EXPECT_TRUE(plat().lastText().contains(c.message)) << plat().lastText().toStdString();
    EXPECT_EQ(w.state(), MasterForm::State::NewEntry);
  }
  plat().clear();
  retype(w.TxCode, "WKLY");
  // The outer blanks are trimmed on insert, and the apostrophe must reach the table intact rather
  // than end the SQL string.
  enterWhole(w.TxName, "  Weekly's Magazine ");
  w.CbCycle->setCurrentIndex(0);
  // The record is entered with the Return key alone: from the name to the cycle, and then on
  // CmNew, which saves during an entry. F5 is not pressed.
  QTest::keyClick(w.TxName, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.CbCycle);
  QTest::keyClick(w.CbCycle, Qt::Key_Return);
  QTest::keyClick(w.CmNew, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(stored("SELECT product_name, product_bill_cycle, product_active, created_by FROM productmaster WHERE "
                   "product_code = 'WKLY'"),
            (QStringList{"Weekly's Magazine", "0", "0", "1"}));
  // An edit stores the name as typed and the cycle chosen.
  w.grid()->setCurrentRow(w.gridModel()->findRow(1, "WKLY"));
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.TxCode->text(), "WKLY");
  EXPECT_EQ(w.CbCycle->currentText(), "Weekly");
  // "Evening" is the name of BRV. The edit refuses it with wording that differs from the message
  // for a new product.
  retype(w.TxName, "Evening");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Product Already Exists.   "});
  plat().clear();
  // Unlike an insert, an edit keeps the outer blanks: " Weekly " is stored with both of them.
  retype(w.TxName, " Weekly ");
  w.CbCycle->setCurrentIndex(1);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(stored("SELECT product_name, product_bill_cycle FROM productmaster WHERE product_code = 'WKLY'"),
            (QStringList{" Weekly ", "1"}));
  EXPECT_FALSE(w.TxCode->isReadOnly());
}

TEST_F(Masters, DroppingPoints) {
  db().exec("INSERT INTO numbersetup VALUES ('ROUTE_U01', 'DP0007')");
  // V09 belongs to product BRV while the other two routes belong to ZAV. That is what keeps DP0003
  // out of the grid below, although the point itself carries ZAV.
  db().exec("INSERT INTO circ_vehiclemaster (vehicle_code, vehicle_name, unit_code, vehicle_product_code) VALUES ('V01', 'North Route', 'U01', 'ZAV'), "
            "('V02', 'South Route', 'U01', 'ZAV'), ('V09', 'Evening Route', 'U01', 'BRV')");
  db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code) VALUES ('E01', 'City', 'U01', 'ZAV'), ('E02', 'Rural', 'U02', 'ZAV')");
  db().exec("INSERT INTO circ_droppingpoint (unit_code, drop_code, drop_name, drop_vehicle, drop_route, "
            "drop_product_code, drop_priority) VALUES ('U01', 'DP0001', 'Junction', 'V01', 'E02', 'ZAV', 2), "
            "('U01', 'DP0002', 'Market', 'V02', 'E01', 'ZAV', 1), ('U01', 'DP0003', 'Lost', 'V09', 'E01', 'ZAV', 0), "
            "('U01', 'DP0007', 'Evening stop', 'V09', 'E01', 'BRV', 0)");
  frmDroppingPointMaster w;
  w.show();
  // Only points whose route belongs to the product, in priority order; a missing sub-edition shows empty.
  EXPECT_EQ(w.gridModel()->recordCount(), 2);
  // DP0002 has priority 1 and takes row 0, so DP0001 with priority 2 is row 1. Its sub-edition E02
  // belongs to U02, so the code is shown but the name column stays empty.
  EXPECT_EQ(test::gridRow(w.gridModel(), 1),
            (QStringList{"", "DP0001", "Junction", "2", "North Route", "V01", "", "E02", ""}));

  QTest::keyClick(&w, Qt::Key_F2);
  // DP0007 is held by the same unit under another product: the series runs across products.
  EXPECT_EQ(w.TxCode->text(), "DP0007");
  EXPECT_TRUE(w.TxCode->isReadOnly());
  // The route can be set through the lookup alone, while the sub-edition code can also be typed. A
  // typed code does not bring its name with it, which matters for the last refusal below.
  EXPECT_TRUE(w.TxVehicle->isReadOnly());
  EXPECT_FALSE(w.TxRouteCode->isReadOnly());
  // The steps build on each other: each action adds to what the earlier ones left in the boxes,
  // then a save must give the message and move the focus to the named box. Typing E01 is still
  // refused with the same message, as the lookup has not yet filled in the name.
  test::expectRefusals(&w, plat(), {
      {[] {}, "Please Enter the Dropping Point Name.   ", w.TxName},
      {[&] { retype(w.TxName, "  Temple  "); }, "Please Enter the Vehicle Code.   ", w.TxVehicle},
      {[&] {
         w.TxVehicle->setFocus();
         // The pick has to be arranged before F1, because that key opens the lookup which uses it.
         // "south" finds South Route whatever the case.
         test::MastersTest::pickNext("south");
         QTest::keyClick(w.TxVehicle, Qt::Key_F1);
       },
       "Please Enter the Edition Code.  ", w.TxRouteCode},
      {[&] { retype(w.TxRouteCode, "E01"); }, "Please Enter the Edition Code.  ", w.TxRouteCode},
  });
  EXPECT_EQ(w.TxVehicle->text(), "V02");
  EXPECT_EQ(w.TxVehicleName->text(), "South Route");
  w.TxRouteCode->setFocus();
  test::MastersTest::pickNext("");
  QTest::keyClick(w.TxRouteCode, Qt::Key_F1);  // Esc-free pick of row 1
  EXPECT_EQ(w.TxRouteName->text(), "City");
  // The lookup result is kept in the shared context, so it must be emptied after use or a later
  // lookup could take it for its own.
  EXPECT_TRUE(ctx().LookupResult1.isEmpty());
  w.TxMalayalamDropPoint->setText(" ക്ഷേത്രം ");
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // The code shown at F2 was provisional. DP0007 is taken, so the save moves on to DP0008 and
  // leaves DP0009 as the next number. On insert the name is trimmed but the Malayalam name keeps
  // its blanks, and a new point gets priority 0.
  EXPECT_EQ(stored("SELECT drop_code, drop_name, drop_vehicle, drop_route, drop_product_code, drop_mal_drop_point, "
                   "drop_priority FROM circ_droppingpoint WHERE drop_name = 'Temple'"),
            (QStringList{"DP0008", "Temple", "V02", "E01", "ZAV", " ക്ഷേത്രം ", "0.00000"}));
  EXPECT_EQ(w.TxCode->text(), "DP0008");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "ROUTE_U01"), "DP0009");

  // New keeps the sub-edition; the route and the names start empty.
  QTest::keyClick(&w, Qt::Key_F2);
  // The sub-edition is carried over with both code and name, so the next point can be saved
  // without another lookup for it.
  EXPECT_EQ(w.TxRouteCode->text(), "E01");
  EXPECT_EQ(w.TxRouteName->text(), "City");
  EXPECT_EQ(w.TxVehicle->text(), "");
  EXPECT_EQ(w.TxMalayalamDropPoint->text(), "");
  QTest::keyClick(&w, Qt::Key_F8);

  // An edit: the Malayalam name is stored trimmed, the row rewritten in place, its priority kept.
  const int row = w.gridModel()->findRow(1, "DP0008");
  w.grid()->setCurrentRow(row);
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.TxVehicleName->text(), "South Route");
  EXPECT_EQ(w.TxRouteName->text(), "City");
  // DP0001 is already called Junction but lies on route V01, while this point is on V02. Names
  // need to differ within one route only.
  retype(w.TxName, "Junction");  // another route's point may share the name
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(test::gridRow(w.gridModel(), row),
            (QStringList{"", "DP0008", "Junction", "0", "South Route", "V02", "ക്ഷേത്രം", "E01", "City"}));
  EXPECT_EQ(stored("SELECT drop_mal_drop_point FROM circ_droppingpoint WHERE drop_code = 'DP0008'"),
            QStringList{"ക്ഷേത്രം"});
  // ... but not the name of another point of its route.
  w.grid()->setCurrentRow(w.gridModel()->findRow(1, "DP0002"));
  QTest::keyClick(&w, Qt::Key_F3);
  // DP0002 lies on V02, where DP0008 has just become Junction, so the same name is refused here,
  // again without regard to case.
  retype(w.TxName, "junction");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Dropping Point Already Exists.   "});

  // Outside the default year the window can only be browsed.
  QTest::keyClick(&w, Qt::Key_F8);
  ctx().FinDefault = false;
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F2);
  QTest::keyClick(&w, Qt::Key_F3);
  // F3 is refused here as well as F2, unlike in the product window, where the edit opens and the
  // save is refused.
  EXPECT_EQ(plat().texts(), (QStringList{kYearClosedMessage, kYearClosedMessage}));
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_FALSE(w.TxVehicle->isEnabled());
}

TEST_F(Masters, Thaluks) {
  db().exec("INSERT INTO districtmaster (District_code, District_name) VALUES ('D1', 'Alappuzha'), ('D2', 'Kollam')");
  // T4 names district D7, which does not exist, and T9 belongs to U02, so three of the five rows
  // are shown. T2 and T3 share a name in different districts, which the move between districts
  // below relies on.
  db().exec("INSERT INTO thalukmaster (unit_code, Thaluk_code, Thaluk_name, Thaluk_District_code) VALUES "
            "('U02', 'T9', 'Cherthala', 'D1'), ('U01', 'T1', 'Karunagappally', 'D2'), "
            "('U01', 'T2', 'Kayamkulam', 'D1'), ('U01', 'T3', 'Kayamkulam', 'D2'), ('U01', 'T4', 'Orphan', 'D7')");
  frmThaluk w;
  w.show();
  // The unit's thaluks with a known district, by district name.
  EXPECT_EQ(w.gridModel()->recordCount(), 3);
  EXPECT_EQ(test::gridRow(w.gridModel(), 0), (QStringList{"", "T2", "Kayamkulam", "Alappuzha", "D1"}));

  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(w.focusWidget(), w.TxCode);
  EXPECT_FALSE(w.TxCode->isReadOnly());
  // The leading blank is deliberate: the code is stored as typed, so later queries and findRow
  // must use " T5" too. The name, by contrast, is trimmed.
  retype(w.TxCode, " T5");
  retype(w.TxName, "Cherthala");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the District.   "});
  EXPECT_EQ(w.focusWidget(), w.TxDistrictCode);
  test::MastersTest::pickNext("ALA");
  QTest::keyClick(w.TxDistrictCode, Qt::Key_F1);
  EXPECT_EQ(w.TxDistrictCode->text(), "D1");
  EXPECT_EQ(w.TxDistrictName->text(), "Alappuzha");
  plat().clear();
  // Another unit's thaluk of that name in that district refuses it.
  QTest::keyClick(&w, Qt::Key_F5);
  // The clash is with T9 of unit U02. For a new thaluk the name is tested across units, within the
  // chosen district.
  EXPECT_EQ(plat().texts(), QStringList{"The Same Thaluk Already Exists.   "});
  EXPECT_EQ(w.focusWidget(), w.TxName);
  plat().clear();
  retype(w.TxName, "Mavelikkara ");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(stored("SELECT Thaluk_name, Thaluk_District_code, unit_code FROM thalukmaster WHERE Thaluk_code = ' T5'"),
            (QStringList{"Mavelikkara", "D1", "U01"}));

  // Renamed within its district to another thaluk's name: stored. Moved into a district
  // where the unit has a thaluk of that name: refused.
  w.grid()->setCurrentRow(w.gridModel()->findRow(1, " T5"));
  QTest::keyClick(&w, Qt::Key_F3);
  // The district held at the start of the edit is remembered so that the save can tell a rename
  // from a move. In D1 the name Kayamkulam of T2 does not stop the rename, but after the move to
  // D2 the same name of T3 does.
  EXPECT_EQ(w.OldDistrictCode, "D1");
  EXPECT_TRUE(w.TxCode->isReadOnly());
  retype(w.TxName, "Kayamkulam");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  const int row = w.gridModel()->findRow(1, " T5");
  EXPECT_EQ(test::gridRow(w.gridModel(), row), (QStringList{"", " T5", "Kayamkulam", "Alappuzha", "D1"}));
  // The row is found again by its code, because a save may refresh the grid and change its order.
  w.grid()->setCurrentRow(row);
  QTest::keyClick(&w, Qt::Key_F3);
  test::MastersTest::pickNext("koll");
  QTest::keyClick(w.TxDistrictCode, Qt::Key_F1);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"The Same Thaluk Already Exists.   "});
  EXPECT_EQ(w.state(), MasterForm::State::EditEntry);

  QTest::keyClick(&w, Qt::Key_F8);
  ctx().FinDefault = false;
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
}

TEST_F(Masters, Panchayaths) {
  db().exec("INSERT INTO districtmaster (District_code, District_name) VALUES ('D1', 'Alappuzha'), ('D2', 'Kollam')");
  // T2 belongs to unit U02, yet P1 of U01 lies under it. The grid must therefore join thaluks by
  // code across units, or P1 would be missing.
  db().exec("INSERT INTO thalukmaster (unit_code, Thaluk_code, Thaluk_name, Thaluk_District_code) VALUES "
            "('U01', 'T1', 'Karunagappally', 'D2'), ('U02', 'T2', 'Kayamkulam', 'D1'), ('U01', 'T3', 'Chengannur', 'D1')");
  db().exec("INSERT INTO panchayathmaster (unit_code, Panchayath_code, Panchayath_name, Panchayath_thaluk_code) "
            "VALUES ('U01', 'P1', 'Bharanikkavu', 'T2'), ('U02', 'P2', 'Other unit', 'T2')");
  // No year guard: writes go into the chosen year.
  ctx().FinDefault = false;
  frmPanchayath w;
  w.show();
  EXPECT_EQ(test::gridRow(w.gridModel(), 0),
            (QStringList{"", "P1", "Bharanikkavu", "Alappuzha", "Kayamkulam", "T2", "D1"}));
  QTest::keyClick(&w, Qt::Key_F2);
  retype(w.TxCode, "P2");  // another unit's code is free here
  retype(w.TxName, "Pathiyoor");
  test::expectRefusals(&w, plat(), {
      {[] {}, "Please Select the District.   ", w.TxDistrictCode},
      {[&] {
         test::MastersTest::pickNext("ala");
         QTest::keyClick(w.TxDistrictCode, Qt::Key_F1);
       },
       "Please enter the thaluk code.   ", w.TxThalukCode},
      {[&] { w.TxThalukCode->setText("T2"); }, "Please select the thaluk.   ", w.TxThalukCode},
  });
  // The thaluk lookup lists the chosen district's thaluks of every unit.
  test::MastersTest::pickNext("kay");
  QTest::keyClick(w.TxThalukCode, Qt::Key_F1);
  EXPECT_EQ(w.TxThalukName->text(), "Kayamkulam");
  // Choosing another district keeps the thaluk.
  test::MastersTest::pickNext("kol");
  QTest::keyClick(w.TxDistrictCode, Qt::Key_F1);
  // The district box now says Kollam while T2 lies in Alappuzha. The save still goes through,
  // because the row stores just the thaluk code, and the district is derived from it when the grid
  // is read.
  EXPECT_EQ(w.TxThalukCode->text(), "T2");
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // The unit is part of the condition because U02 has a P2 of its own.
  EXPECT_EQ(stored("SELECT Panchayath_name, Panchayath_thaluk_code FROM panchayathmaster WHERE unit_code = 'U01' AND "
                   "Panchayath_code = 'P2'"),
            (QStringList{"Pathiyoor", "T2"}));
  // The grid shows the thaluk's own district.
  EXPECT_EQ(test::gridRow(w.gridModel(), 1), (QStringList{"", "P2", "Pathiyoor", "Alappuzha", "Kayamkulam", "T2", "D1"}));

  // The code is tested on insert, the name under the thaluk on edit.
  QTest::keyClick(&w, Qt::Key_F2);
  retype(w.TxCode, "P1");
  retype(w.TxName, "Anything");
  // The boxes are filled directly, names included, to pass the earlier tests without lookups. The
  // name "Anything" is unused, so the code P1 is all that can clash.
  w.TxDistrictCode->setText("D1");
  w.TxDistrictName->setText("Alappuzha");
  w.TxThalukCode->setText("T2");
  w.TxThalukName->setText("Kayamkulam");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"The Same Panchayath code Already Exists.   "});
  QTest::keyClick(&w, Qt::Key_F8);
  plat().clear();
  w.grid()->setCurrentRow(1);
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.TxDistrictName->text(), "Alappuzha");
  EXPECT_EQ(w.TxThalukName->text(), "Kayamkulam");
  // This is P1's name in lower case. Both panchayaths lie under T2, so the edit is refused.
  retype(w.TxName, "bharanikkavu");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Panchayath Name Already Exists.   "});
  plat().clear();
  retype(w.TxName, "Pathiyoor North");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(test::gridRow(w.gridModel(), 1),
            (QStringList{"", "P2", "Pathiyoor North", "Alappuzha", "Kayamkulam", "T2", "D1"}));
  // The edit stamps the row with the current user's id, again limited to the unit's own P2.
  EXPECT_EQ(stored("SELECT modified_by FROM panchayathmaster WHERE unit_code = 'U01' AND Panchayath_code = 'P2'"),
            QStringList{"1"});
}
