// The survey type, district and pause-profile masters: what each adds to its shared layout.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/core/Audit.h"
#include "common/core/NumberSeries.h"
#include "common/ui/CodeColumns.h"
#include "common/ui/WindowHelpers.h"
#include "masters/ui/frmDistrict.h"
#include "masters/ui/frmProfile.h"
#include "masters/ui/frmSurveyType.h"
#include "MastersFixture.h"

using namespace circ;
using test::retype;

namespace {

// One row per master, holding what the shared CodeNameForm should show, store and refuse for it.
// The tests loop over these rows, so a new master of this layout needs a row here and seed data in
// SetUp.
struct Member {
  std::function<CodeNameForm*()> make;
  QString caption, gridName, nameHeader;
  // Widths are in twips and go through twips() before they are compared with the grid's column
  // widths.
  int codeTwips, nameTwips;
  QString table, codeColumn, nameColumn;
  QString series;  // empty: codes are typed
  // A duplicate name has two wordings: one when a new row is saved, the other when a changed row
  // is.
  QString emptyName, sameOnNew, sameOnEdit;
  // Copied into FinDefault before a new row is saved. Where it is false, a successful save shows
  // that the master does not depend on that setting.
  bool yearTest;
};

// The list is built on the first call and then shared. It holds factories rather than forms,
// because a widget cannot be created before the application object exists.
const std::vector<Member>& members() {
  static const std::vector<Member> m{
      {[] { return new frmSurveyType; }, "Survey Type", "GrType", "Type", 1300, 4825, "surveytype", "type_code",
       "type_name", "STYPE_DOZ", "Please Enter the Survey Type.   ", "The Same Type Already Exists.   ",
       "Type Already Exists.   ", false},
      {[] { return new frmDistrict; }, "District", "GrDistrict", "District", 1200, 4925, "districtmaster",
       "District_code", "District_name", "", "Please Enter the District Name.   ",
       "The Same District Already Exists.   ", "District Already Exists.   ", true},
      {[] { return new frmProfile; }, "Profile", "GrProfile", "Profile", 1200, 4925, "circ_pauseprofile",
       "profile_id", "profile_name", "PR_U01", "Please Enter the Profile Name.   ",
       "The Same Profile Already Exists.   ", "Profile Already Exists.   ", false},
  };
  return m;
}

class CodeNameMasters : public test::MastersTest {
 protected:
  // Beta goes in before Alpha in each table, so a list that merely kept insertion order would
  // fail. Districts get no number series because their codes are typed.
  void SetUp() override {
    MastersTest::SetUp();
    db().exec("INSERT INTO surveytype (type_code, type_name) VALUES ('ST0002', 'Beta'), ('ST0001', 'Alpha'), "
              "('ST0003', 'Gamma')");
    db().exec("INSERT INTO districtmaster (District_code, District_name) VALUES ('D02', 'Beta'), ('D01', 'Alpha'), "
              "('D03', 'Gamma')");
    // The second unit holds the id that the first unit's series shows next.
    db().exec("INSERT INTO circ_pauseprofile (unit_code, profile_id, profile_name) VALUES ('U01', 'PR0002', "
              "'Beta'), ('U01', 'PR0001', 'Alpha'), ('U01', 'PR0003', 'Gamma'), ('U02', 'PR0004', 'Delta')");
    db().exec("INSERT INTO numbersetup VALUES ('STYPE_DOZ', 'ST0004'), ('PR_U01', 'PR0004')");
  }
  // The caller owns the form, and one test still asks it for isVisible() after Esc, so closing
  // must not delete it.
  std::unique_ptr<CodeNameForm> open(const Member& m) {
    std::unique_ptr<CodeNameForm> w(m.make());
    w->show();
    return w;
  }
  // Leaves out PR0004, the other unit's Delta, which would otherwise appear beside the new one.
  // The new codes ST0004, D04 and PR0005 sort last, so Delta ends the list for each master.
  QStringList names(const Member& m) {
    return stored("SELECT " + m.nameColumn + " FROM " + m.table + " WHERE " + m.codeColumn + " <> 'PR0004' ORDER BY " +
                  m.codeColumn);
  }
};

}  // namespace

TEST_F(CodeNameMasters, EachListsItsRowsInCodeOrder) {
  for (const Member& m : members()) {
    SCOPED_TRACE(m.caption.toStdString());
    auto w = open(m);
    EXPECT_EQ(w->windowTitle(), m.caption);
    EXPECT_EQ(w->LbHeading->text(), m.caption);
    EXPECT_EQ(w->grid()->objectName(), m.gridName);
    EXPECT_EQ(w->gridModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), m.nameHeader);
    // The code column is its width, or wider where the codes need it.
    EXPECT_EQ(w->grid()->columnWidth(1), std::max(twips(m.codeTwips), codeColumnWidth(w->grid())));
    EXPECT_EQ(w->grid()->columnWidth(2), twips(m.nameTwips));
    // The other unit's profile is not listed.
    EXPECT_EQ(w->gridModel()->recordCount(), 3);
    EXPECT_EQ(w->gridModel()->text(0, 2), "Alpha");
    EXPECT_EQ(w->gridModel()->text(2, 2), "Gamma");
    QTest::keyClick(w->TxName, Qt::Key_Escape);  // Esc closes
    EXPECT_FALSE(w->isVisible());
  }
}

TEST_F(CodeNameMasters, NewRowNeedsANameFreeInItsScope) {
  for (const Member& m : members()) {
    SCOPED_TRACE(m.caption.toStdString());
    // Survey types and profiles save in any year.
    ctx().FinDefault = m.yearTest;
    auto w = open(m);
    QTest::keyClick(w.get(), Qt::Key_F2);
    EXPECT_EQ(w->focusWidget(), w->TxCode);  // the code box, series or not
    // The box shows the series value as it stands. For profiles that is PR0004, although the row
    // is later saved as PR0005.
    EXPECT_EQ(w->TxCode->text(), m.series.isEmpty() ? "" : NumberSetupValue(Db::shared(), ctx().FinDb2, m.series));
    EXPECT_EQ(w->TxCode->isReadOnly(), !m.series.isEmpty());
    // The leading blank is deliberate: the code is expected in the table as D04.
    if (m.series.isEmpty()) retype(w->TxCode, " D04");
    QTest::keyClick(w->TxCode, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->TxName);
    // The first step types nothing, so the name is still empty. The second matches the stored Beta
    // only if case and outer blanks are ignored.
    test::expectRefusals(w.get(), plat(), {
        {[] {}, m.emptyName, w->TxName},
        {[&] { retype(w->TxName, " beta "); }, m.sameOnNew, w->TxName},
    });
    EXPECT_EQ(plat().messages[0].icon, Icon::Information);
    // Messages pile up until cleared, and the check after the save expects none.
    plat().clear();
    // Delta is another unit's profile: free in this unit.
    retype(w->TxName, " Delta ");
    QTest::keyClick(w->TxName, Qt::Key_Return);
    QTest::keyClick(w->CmNew, Qt::Key_Return);
    EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
    EXPECT_EQ(names(m), (QStringList{"Alpha", "Beta", "Gamma", "Delta"}));
    // Three seeded rows plus the new one; for profiles the other unit's Delta stays uncounted.
    EXPECT_EQ(w->gridModel()->recordCount(), 4);
    EXPECT_EQ(w->gridModel()->text(3, 2), "Delta");
  }
  EXPECT_EQ(stored("SELECT type_code FROM surveytype WHERE type_name = 'Delta'"), QStringList{"ST0004"});
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "STYPE_DOZ"), "ST0005");
  // stored() returns the columns of a row as consecutive strings, so two columns of one row give
  // two entries.
  EXPECT_EQ(stored("SELECT District_code, created_by FROM districtmaster WHERE District_name = 'Delta'"),
            (QStringList{"D04", "1"}));
  // Profile ids are unique across the units: the id held by the other unit is skipped.
  EXPECT_EQ(stored("SELECT profile_id, unit_code, profile_pdt_code FROM circ_pauseprofile WHERE profile_name = "
                   "'Delta' ORDER BY unit_code"),
            (QStringList{"PR0005", "U01", "ZAV", "PR0004", "U02", ""}));
  // PR0004 was taken and PR0005 was used, so the series moves on two steps to PR0006.
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "PR_U01"), "PR0006");
}

TEST_F(CodeNameMasters, AChangedRowMayNotTakeTheNameOfAnotherRow) {
  for (const Member& m : members()) {
    SCOPED_TRACE(m.caption.toStdString());
    auto w = open(m);
    QTest::keyClick(w.get(), Qt::Key_F3);
    // A click during an edit picks the row; its own name is no duplicate.
    w->grid()->setCurrentRow(1);
    // Row 1 is Beta, as the grid is in code order. The click handler is called directly, after the
    // current row is set to match.
    w->gridClick(1);
    EXPECT_EQ(w->TxName->text(), "Beta");
    retype(w->TxName, "GAMMA ");
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(plat().texts(), QStringList{m.sameOnEdit});
    // The refused save leaves the edit open, so the next name is typed without pressing F3 again.
    EXPECT_EQ(w->state(), MasterForm::State::EditEntry);
    plat().clear();
    // Saving a row under its own name must pass, so the duplicate check has to leave out the row
    // being edited.
    retype(w->TxName, " Beta ");
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
    EXPECT_EQ(w->state(), MasterForm::State::Browse);
    EXPECT_EQ(stored("SELECT modified_by FROM " + m.table + " WHERE " + m.nameColumn + " = 'Beta'"), QStringList{"1"});
  }
}

TEST_F(CodeNameMasters, DistrictsTakeATypedCodeOfTheirOwnInTheDefaultYearOnly) {
  frmDistrict w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_FALSE(w.TxCode->isReadOnly());
  // The name is filled in first, so that only the code is left to be refused.
  retype(w.TxName, "Idukki");
  test::expectRefusals(&w, plat(), {
      {[] {}, "Please Enter the District Code.   ", w.TxCode},
      {[&] { retype(w.TxCode, "D02 "); }, "The Same District Code Already Exists.   ", w.TxCode},
  });
  // Leaves the entry unsaved. Clearing the messages afterwards makes the year refusals below the
  // first ones in the list.
  QTest::keyClick(&w, Qt::Key_F8);
  plat().clear();
  ctx().FinDefault = false;
  QTest::keyClick(&w, Qt::Key_F2);
  QTest::keyClick(&w, Qt::Key_F3);
  // One message for each key: new and edit are both refused at the start, and the form stays in
  // Browse.
  EXPECT_EQ(plat().texts(), (QStringList{kYearClosedMessage, kYearClosedMessage}));
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_EQ(w.state(), MasterForm::State::Browse);
  // Only the seeded districts remain, so Idukki was never stored.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM districtmaster").toInt(), 3);
}
