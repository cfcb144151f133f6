/*
 * Runs the window that lists, adds and edits the users of the working unit on top of MasterForm.
 * The constructor sets up boxes, grid, rules and the bindings between them; the overrides supply
 * the table, values, keys and duplicate tests. The group and name boxes show a name and carry the
 * matching code or id in a tag property, so text and tag have to change together. New users are
 * saved through addUser, edits through updateValues and updateKey.
 */
#include "app/ui/frmUserDetails.h"

#include "app/core/Users.h"
#include "common/core/MasterStore.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

// A box whose tag was never set gives an invalid QVariant and so an empty string.
QString frmUserDetails::tag(const QLineEdit* box) { return box->property("tag").toString(); }
void frmUserDetails::setTag(QLineEdit* box, const QString& v) { box->setProperty("tag", v); }

frmUserDetails::frmUserDetails() {
  setCaption("User Details", "User Details");
  TxUserGroup = addBox("TxUserGroup", "User Group");
  TxUserName = addNameBox("User Name", "TxUserName");
  TxPwd = addBox("TxPwd", "Password");
  TxPwd->setEchoMode(QLineEdit::Password);
  lock(TxUserGroup);
  // The choice is read from the shared context as soon as ShowForm returns. It is cleared
  // afterwards so that a later lookup cannot pick up this group.
  onF1(TxUserGroup, [this] {
    frmListView::ShowForm(userGroupLookup(WorkingYear::current()));
    WorkingContext& c = ctx();
    setTag(TxUserGroup, c.LookupResult1);
    TxUserGroup->setText(c.LookupResult2);
    c.LookupResult1.clear();
    c.LookupResult2.clear();
  });
  setGrid("GrUserDetails", {{"", 0, "user_group_code"},
                            {"User Name", 2965, "user_name"},
                            {"User Group", 2965, "user_group_name"},
                            {"", 0, "user_id"}});
  GrUserDetails = grid();
  setNewFocus(TxUserGroup);
  requireRules([this] { return checkUser(typedUser(), false); });
  requireRules([this] { return checkUser(typedUser(), true); }, false, true);
  bind(1, TxUserName, true);
  // Column 3 has no width: it only carries the user_id into the tag of the name box, where
  // updateKey finds it.
  bind(3, [this] { return tag(TxUserName); }, [this](const QString& v) { setTag(TxUserName, v); });
  // A user is known by the id (column 3): the name an edit changes may have changed elsewhere.
  setKeyColumn(3);
  bind(2, TxUserGroup);
  bind(0, [this] { return tag(TxUserGroup); }, [this](const QString& v) { setTag(TxUserGroup, v); });
  setEnterChain({TxUserGroup, TxUserName, TxPwd});
  setEnterCondition(TxUserGroup, [this] { return !TxUserGroup->text().isEmpty(); });
  setEnterCondition(TxUserName, [this] { return !TxUserName->text().trimmed().isEmpty(); });
  selectOnFocus({TxUserGroup});
  setRefill(false, AfterUpdate::RewriteCurrentRow);
  openWindow();
}

void frmUserDetails::ClearFields() {
  MasterForm::ClearFields();
  // Dynamic properties outlive a cleared text, so without these lines the group code and user_id
  // of the last row would stay attached to empty boxes.
  setTag(TxUserGroup, {});
  setTag(TxUserName, {});
}

QString frmUserDetails::table() const { return qualified(ctx().MasterDb, "userdetails"); }

MasterForm::Query frmUserDetails::gridQuery() const { return userRows(WorkingYear::current()); }

// The id is taken under a lock inside the save (addUser), so insertValues is not used.
ColumnValues frmUserDetails::insertValues(const QString&) const { return {}; }

NewUser frmUserDetails::typedUser() const { return {TxUserName->text(), tag(TxUserGroup), TxPwd->text()}; }

void frmUserDetails::saveNew(Db& db) {
  addUser(db, WorkingYear::current(), WorkSession::current(), {trimmedName(), tag(TxUserGroup), TxPwd->text()});
}

// An edit never changes the password: the user changes it in the password window.
ColumnValues frmUserDetails::updateValues() const {
  return {{"user_name", trimmedName()}, {"user_group_code", tag(TxUserGroup)}};
}

ColumnValues frmUserDetails::updateKey() const {
  // An empty or non-numeric tag turns into user_id 0.
  return {{"unit_code", ctx().UnitCode}, {"user_id", tag(TxUserName).toInt()}};
}

MasterForm::DuplicateTest frmUserDetails::insertDuplicate() const {
  // The test has no unit_code, so a user name is looked for over all units.
  return DuplicateTest::of(rowsWith(table(), {{"user_name", trimmedName()}}),
                           "User Already Exists.  May be in Other Units.   ");
}

MasterForm::DuplicateTest frmUserDetails::updateDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"user_name", trimmedName()}}, {{"user_name", OldName()}}),
                           "User Name Already Exists.   ");
}

CIRC_REGISTER_WINDOW(frmUserDetails);

}  // namespace circ
