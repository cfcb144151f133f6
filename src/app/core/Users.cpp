/*
 * Checks, stores and changes users and user groups in the master schema, and builds the queries
 * that list them. addSiteUser validates its input, makes a missing group and then hands over to
 * addUser, which hashes the password, takes the id lock and writes the user with the unit rows in
 * one transaction. The changes by name first turn the name into a user id, where 0 means that no
 * such user exists. Functions that return a QString give the refusal as text, while addUser
 * throws.
 */
#include "app/core/Users.h"

#include <QRegularExpression>

#include "app/core/LoginThrottle.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/Password.h"
#include "common/core/TableRules.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {
// A named server lock, one per master schema, released when it goes out of scope.
class UserIdLock {
 public:
  // GET_LOCK waits up to 30 seconds and gives 1 once the lock is taken; a timeout (0) or an error
  // (null) both read as something else and throw. A constructor that throws gets no destructor
  // call, so a lock that was not taken is not released either.
  UserIdLock(Db& db, const QString& masterDb) : db_(db), name_("circ_user_id_" + masterDb) {
    if (db_.scalar("SELECT GET_LOCK(?, 30)", {name_}).toInt() != 1)
      throw DbError("Another workstation is adding a user. Please try again.   ");
  }
  // An exception that leaves a destructor ends the program, so a failed release is swallowed. The
  // server also drops the lock when the connection closes.
  ~UserIdLock() {
    try {
      db_.scalar("SELECT RELEASE_LOCK(?)", {name_});
    } catch (const DbError&) {
    }
  }

 private:
  // A named lock belongs to its connection, so it must be released through the same Db, which has
  // to outlive this object.
  Db& db_;
  QString name_;
};
}  // namespace

// The first rule broken decides the message. An edit stops after the name, so its caller may leave
// group and password empty, as the table rule for edited users below does.
FieldCheck checkUser(const NewUser& user, bool edited) {
  if (user.name.trimmed().isEmpty()) return {"Please Enter the User Name.   ", "TxUserName"};
  if (edited) return {};
  if (user.groupCode.isEmpty()) return {"Please Select the User Group.   ", "TxUserGroup"};
  // An empty password would let anybody who knows the name log in.
  if (user.password.trimmed().isEmpty()) return {"The password cannot be empty.   ", "TxPwd"};
  return {};
}

FieldCheck checkUserGroup(const QString& name) {
  if (name.trimmed().isEmpty()) return {"Please enter the group name.   ", "TxName"};
  return {};
}

namespace {
// A new group meets its rule whoever stores it through the shared row store.
const TableRulesDeclaration groups("usergroups",
                                   [](const RowToWrite& r) { return checkUserGroup(r.text("user_group_name")); });
// An edited user keeps a name, whoever edits it through the shared edit (a new user is stored by
// addUser, which meets the new user's rules itself).
const TableRulesDeclaration users("userdetails", {},
                                  [](const RowToWrite& r) { return checkUser({r.text("user_name")}, true); });
}  // namespace

int addUser(Db& db, const WorkingYear& year, const WorkSession& session, const NewUser& user) {
  // Must stay ahead of the hash and the lock, so that a refused user costs neither.
  refuseUnless(checkUser(user, false));
  const QString table = qualified(year.masterDb, "userdetails");
  // Hashed before the transaction opens: nothing long runs while it holds its rows.
  const QString hashed = hashPassword(user.password);
  // Declared outside the transaction so that it is destroyed after the commit. If it were released
  // earlier, another workstation could still read the old largest id and take the same number.
  UserIdLock lock(db, year.masterDb);
  // Run again after a deadlock or a lock wait that ended; each try reads the next id afresh.
  int id = 0;
  Transaction::run(db, [&](Transaction& t) {
    // With 41 as the largest id the new user gets 42; in an empty table COALESCE turns the null
    // into 0 and the first id is 1. Ids therefore start above 0, which userIdOf relies on.
    id = db.scalar("SELECT COALESCE(MAX(user_id), 0) + 1 FROM " + table).toInt();
    ColumnValues row{{"unit_code", year.unit},
                     {"user_id", id},
                     {"user_name", user.name.trimmed()},
                     {"user_group_code", user.groupCode},
                     {"user_password", hashed}};
    // A right that is not granted is left out of the insert, so its column takes the table's
    // default.
    if (user.mayLogIn) row << qMakePair(QStringLiteral("user_login_circ"), QVariant(1));
    if (user.callCentre) row << qMakePair(QStringLiteral("user_login_crm"), QVariant(1));
    insertAudited(db, session, table, row);
    // These rows share the transaction with the user's own row: a failure here leaves no user
    // without units. An empty list writes none.
    for (const QString& unit : user.units)
      db.exec("INSERT INTO " + qualified(year.masterDb, "unitaccess") + " (user_id, unit_code) VALUES (?, ?)",
              {id, unit});
    t.commit();
  });
  return id;
}

namespace {
QString userNotFound(const QString& name) { return QStringLiteral("There is no user \"%1\".").arg(name); }

// The user's id by name (0: none).
int userIdOf(Db& db, const QString& masterDb, const QString& name) {
  // Names are stored trimmed, so the search trims too. No match gives an invalid value, which
  // toInt turns into 0.
  return db.scalar("SELECT user_id FROM " + qualified(masterDb, "userdetails") + " WHERE user_name = ?",
                   {name.trimmed()})
      .toInt();
}
}  // namespace

// The checks run from the cheap ones to those that query the database, and each returns before the
// first write. `id` is set only once the user is stored.
QString addSiteUser(Db& db, const WorkingYear& year, const WorkSession& session, const QString& seriesSchema,
                    const SiteUser& user, const QString& password, int* id) {
  const QString& m = year.masterDb;
  const QString name = user.name.trimmed();
  if (name.isEmpty() || name.size() > 50) return QStringLiteral("A user name is 1 to 50 characters.");
  if (password.trimmed().isEmpty()) return QStringLiteral("A user needs a password.");
  if (user.units.isEmpty()) return QStringLiteral("Name the units the user works in (--units).");
  if (userIdOf(db, m, name) != 0) return QStringLiteral("User Already Exists.  May be in Other Units.   ");
  // A unit must exist and carry unit_app_circ = 0; here 0 is the value that admits it. One unit
  // that fails refuses the whole user.
  for (const QString& unit : user.units)
    if (db.scalar("SELECT COUNT(*) FROM " + qualified(m, "unitmaster") + " WHERE unit_code = ? AND unit_app_circ = 0",
                  {unit})
            .toInt() == 0)
      return QStringLiteral("There is no unit \"%1\" that works with this program.").arg(unit);
  // Nine digits at most keep the code within a 32-bit integer, so the conversion and the + 1 below
  // cannot overflow.
  static const QRegularExpression groupCode(QStringLiteral("^[0-9]{1,9}$"));
  if (!groupCode.match(user.groupCode).hasMatch()) return QStringLiteral("A user group code is a whole number.");
  // When the code already has a group, a group name that was given is ignored and the stored one
  // stays.
  const bool groupThere =
      db.scalar("SELECT COUNT(*) FROM " + qualified(m, "usergroups") + " WHERE user_group_code = ?", {user.groupCode})
          .toInt() > 0;
  if (!groupThere && user.groupName.trimmed().isEmpty())
    return QStringLiteral("There is no user group \"%1\": name it (--group-name) to make it.").arg(user.groupCode);

  // The user and a new group are made in the first unit named.
  WorkingYear inUnit = year;
  // addUser writes year.unit as the user's unit_code, so it gets a copy of the year with the first
  // unit in place of the working one.
  inUnit.unit = user.units.first();
  // The values go by position: the `true` is mayLogIn, without which the user could not sign in.
  NewUser row{name, user.groupCode, password, true, user.callCentre, user.units};
  if (!groupThere) {
    // The group is committed before addUser opens its own transaction. With code 12, a series
    // standing at 12 or lower moves to 13, while one at 20 is left alone, so it never runs
    // backwards. The CAST compares numbers, because as text "9" would sort after "12".
    Transaction::run(db, [&](Transaction& t) {
      insertAudited(db, session, qualified(m, "usergroups"),
                    {{"unit_code", inUnit.unit},
                     {"user_group_code", user.groupCode},
                     {"user_group_name", user.groupName.trimmed()}});
      // The group window takes its codes from this series: it passes over the code taken here.
      db.exec("UPDATE " + qualified(seriesSchema, "numbersetup") +
                  " SET no_value = ? WHERE no_id = ? AND CAST(no_value AS UNSIGNED) <= ?",
              {QString::number(user.groupCode.toLongLong() + 1), "GRP_" + inUnit.unit, user.groupCode.toLongLong()});
      t.commit();
    });
  }
  *id = addUser(db, inUnit, session, row);
  return {};
}

QString setUserPassword(Db& db, const WorkingYear& year, const WorkSession& session, const QString& name,
                        const QString& password) {
  if (password.trimmed().isEmpty()) return QStringLiteral("A user needs a password.");
  const int id = userIdOf(db, year.masterDb, name);
  if (id == 0) return userNotFound(name);
  const QString hashed = hashPassword(password);
  // The new password and the cleared wrong tries are committed together, so the user is not left
  // with a new password that old failures still block.
  Transaction::run(db, [&](Transaction& t) {
    updateAudited(db, session, qualified(year.masterDb, "userdetails"), {{"user_password", hashed}}, {{"user_id", id}});
    forgetWrongPasswords(db, year.masterDb, id);
    t.commit();
  });
  return {};
}

QString disableUser(Db& db, const WorkingYear& year, const WorkSession& session, const QString& name) {
  const int id = userIdOf(db, year.masterDb, name);
  if (id == 0) return userNotFound(name);
  Transaction::run(db, [&](Transaction& t) {
    // Only the circulation right is cleared: the row, its units and user_login_crm stay as they
    // are.
    updateAudited(db, session, qualified(year.masterDb, "userdetails"), {{"user_login_circ", 0}}, {{"user_id", id}});
    t.commit();
  });
  return {};
}

QString unlockUser(Db& db, const WorkingYear& year, const QString& name) {
  const int id = userIdOf(db, year.masterDb, name);
  if (id == 0) return userNotFound(name);
  forgetWrongPasswords(db, year.masterDb, id);
  return {};
}

LookupRequest userGroupLookup(const WorkingYear& year) {
  return {"SELECT user_group_code, user_group_name FROM " + qualified(year.masterDb, "usergroups") +
              " ORDER BY user_group_name",
          {}, 2, "User Groups", 3000, {{0, "Code"}, {3000, "User Group"}}};
}

SqlPart userRows(const WorkingYear& year) {
  // The inner join leaves out a user whose group code has no row in usergroups.
  return {"SELECT g.user_group_code, u.user_name, g.user_group_name, u.user_id FROM " +
              qualified(year.masterDb, "userdetails") + " u JOIN " + qualified(year.masterDb, "usergroups") +
              " g ON g.user_group_code = u.user_group_code WHERE u.unit_code = ? ORDER BY u.user_group_code",
          {year.unit}};
}

SqlPart userGroupRows(const WorkingYear& year) {
  return {"SELECT user_group_code, user_group_name FROM " + qualified(year.masterDb, "usergroups"), {}};
}

void releaseUserLocks(Db& db, const WorkingYear& year, const WorkSession& session) {
  // The lock rows live in the year's schema, not the master schema. Both conditions are needed, or
  // the locks of other users or other units would go too.
  db.exec("DELETE FROM " + qualified(year.finDb, "circ_lockmaster") + " WHERE unit_code = ? AND user_id = ?",
          {year.unit, session.userId});
}

}  // namespace circ

CIRC_TABLE_RULES_OF(app);
