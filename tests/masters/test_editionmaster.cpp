// The edition master: sub-editions of the working unit and product, codes typed by the user.
#include <gtest/gtest.h>

#include "masters/ui/frmSubEditionMaster.h"
#include "MastersFixture.h"

using namespace circ;
using test::retype;

namespace {

// Drives the edition form through keystrokes and compares its boxes, grid and messages with the
// rows that end up in circ_edition. Each test starts from the same four editions, and the form is
// built only after the test has changed the context or tables, because it takes its unit and list
// when it opens. Recorded messages pile up, so they are cleared before a step that must pass
// without one.
class EditionMaster : public test::MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Kottayam'), "
              "('U02', 'Kochi')");
    // Only E01 and E02 belong to both U01 and ZAV. E03 repeats the name City under another unit,
    // and E04 sits under another product, so a filter or duplicate check with the wrong scope
    // shows up.
    db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code) "
              "VALUES ('E02', 'Rural', 'U01', 'ZAV'), ('E01', 'City', 'U01', 'ZAV'), ('E03', 'City', 'U02', 'ZAV'), "
              "('E04', 'Hills', 'U01', 'BRV')");
  }
  // Gives the row as five strings, with a NULL column as "NULL"; an empty list means that no such
  // row exists.
  QStringList edition(const QString& code) {
    return stored("SELECT edition_name, edition_master_edition, edition_product_code, created_by, modified_by FROM "
                  "circ_edition WHERE edition_code = ?",
                  {code});
  }
};

}  // namespace

TEST_F(EditionMaster, NewEditionOfTheWorkingUnitWithACodeOfItsOwn) {
  ctx().FinDefault = false;  // no year test
  frmSubEditionMaster w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Edition  Master");
  EXPECT_EQ(w.LbHeading->text(), "Edition Master");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_EQ(w.TxUnitName->text(), "Kottayam");
  EXPECT_EQ(w.gridModel()->recordCount(), 2);
  EXPECT_EQ(test::gridRow(w.gridModel(), 0), (QStringList{"", "E01", "City", "Kottayam", "U01"}));

  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(w.focusWidget(), w.TxCode);
  EXPECT_FALSE(w.TxCode->isReadOnly());
  EXPECT_TRUE(w.TxUnitCode->isReadOnly());
  EXPECT_EQ(w.TxUnitName->text(), "Kottayam");  // New keeps the unit
  // The steps build on each other, since the boxes keep what was typed before. " E05" is a free
  // code, so the last step gets past the code check and is stopped by " Rural ", still in the name
  // box, which matches E02 once trimmed.
  test::expectRefusals(&w, plat(), {
      {[] {}, "Please Enter the edition.   ", w.TxName},
      {[&] { retype(w.TxName, " Rural "); }, "Please Enter the edition code.   ", w.TxCode},
      {[&] { retype(w.TxCode, "  "); }, "Please Enter the edition code.   ", w.TxCode},
      // Codes are unique in the whole table, whatever the unit or product.
      {[&] { retype(w.TxCode, "E04 "); }, "The Same edition Code Already Exists.   ", w.TxCode},
      {[&] { retype(w.TxCode, " E05"); }, "The Same edition Already Exists.   ", w.TxName},
  });
  plat().clear();
  retype(w.TxName, "Hills");  // the name of another product's edition
  QTest::keyClick(w.TxCode, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.TxName);
  QTest::keyClick(w.TxName, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.TxUnitCode);
  QTest::keyClick(w.TxUnitCode, Qt::Key_Return);
  QTest::keyClick(w.CmNew, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // The code was typed as " E05" and is found as "E05", so it is stored trimmed.
  EXPECT_EQ(edition("E05"), (QStringList{"Hills", "U01", "ZAV", "1", "NULL"}));
  EXPECT_EQ(w.gridModel()->recordCount(), 3);
  // A typed code must not start a number series.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM numbersetup").toInt(), 0);
}

TEST_F(EditionMaster, AChangedEditionIsFoundByItsCode) {
  frmSubEditionMaster w;
  w.show();
  w.GrEdition->setCurrentRow(1);
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.TxCode->text(), "E02");
  EXPECT_EQ(w.TxUnitName->text(), "Kottayam");
  // Matches E01's "City" despite the small letter and the trailing blank.
  retype(w.TxName, "city ");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Edition Name Already Exists.   "});
  // The refusal leaves the edit open, so the next name is saved without another F3.
  EXPECT_EQ(w.state(), MasterForm::State::EditEntry);
  plat().clear();
  retype(w.TxName, " Rural East ");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(edition("E02"), (QStringList{"Rural East", "U01", "ZAV", "NULL", "1"}));
  EXPECT_EQ(test::gridRow(w.gridModel(), 1), (QStringList{"", "E02", "Rural East", "Kottayam", "U01"}));
  // Cancel clears code and name only.
  QTest::keyClick(&w, Qt::Key_F8);
  EXPECT_EQ(w.TxName->text(), "");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_EQ(w.TxUnitName->text(), "Kottayam");
}

TEST_F(EditionMaster, AUnitMissingFromTheUnitMasterListsNothingAndAddsNothing) {
  db().exec("DELETE FROM " + masterDb + ".unitmaster WHERE unit_code = 'U01'");
  frmSubEditionMaster w;
  w.show();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().startsWith("Error in Unit Master!!!.   ")) << plat().lastText().toStdString();
  EXPECT_EQ(w.gridModel()->recordCount(), 0);
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F2);
  retype(w.TxCode, "E09");
  retype(w.TxName, "Coast");
  QTest::keyClick(&w, Qt::Key_F5);
  // Code and name are both filled and unused, which leaves the empty unit as the reason for
  // refusal.
  EXPECT_EQ(plat().texts(), QStringList{"Please enter the unit code.   "});
  EXPECT_EQ(w.focusWidget(), w.TxUnitCode);
  EXPECT_TRUE(edition("E09").isEmpty());
}
