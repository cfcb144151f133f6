#include "app/core/Users.h"

#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/Password.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {
// A named server lock, one per master schema, released when it goes out of scope.
class UserIdLock {
 public:
  explicit UserIdLock(Db& db) : db_(db), name_("circ_user_id_" + ctx().MasterDb) {
    if (db_.scalar("SELECT GET_LOCK(?, 30)", {name_}).toInt() != 1)
      throw DbError("Another workstation is adding a user. Please try again.   ");
  }
  ~UserIdLock() {
    try {
      db_.scalar("SELECT RELEASE_LOCK(?)", {name_});
    } catch (const DbError&) {
    }
  }

 private:
  Db& db_;
  QString name_;
};
}  // namespace

int addUser(Db& db, const NewUser& user) {
  const WorkingContext& c = ctx();
  const QString table = qualified(c.MasterDb, "userdetails");
  // Hashed before the transaction opens: nothing long runs while it holds its rows.
  const QString hashed = hashPassword(user.password);
  UserIdLock lock(db);
  // Run again after a deadlock or a lock wait that ended; each try reads the next id afresh.
  int id = 0;
  Transaction::run(db, [&](Transaction& t) {
    id = db.scalar("SELECT COALESCE(MAX(user_id), 0) + 1 FROM " + table).toInt();
    insertAudited(db, table,
                  {{"unit_code", c.UnitCode},
                   {"user_id", id},
                   {"user_name", user.name.trimmed()},
                   {"user_group_code", user.groupCode},
                   {"user_password", hashed}});
    t.commit();
  });
  return id;
}

LookupRequest userGroupLookup() {
  return {"SELECT user_group_code, user_group_name FROM " + qualified(ctx().MasterDb, "usergroups") +
              " ORDER BY user_group_name",
          {}, 2, "User Groups", 3000, {{0, "Code"}, {3000, "User Group"}}};
}

SqlPart userRows() {
  const WorkingContext& c = ctx();
  return {"SELECT g.user_group_code, u.user_name, g.user_group_name, u.user_id FROM " +
              qualified(c.MasterDb, "userdetails") + " u JOIN " + qualified(c.MasterDb, "usergroups") +
              " g ON g.user_group_code = u.user_group_code WHERE u.unit_code = ? ORDER BY u.user_group_code",
          {c.UnitCode}};
}

SqlPart userGroupRows() {
  return {"SELECT user_group_code, user_group_name FROM " + qualified(ctx().MasterDb, "usergroups"), {}};
}

void releaseUserLocks(Db& db) {
  const WorkingContext& c = ctx();
  db.exec("DELETE FROM " + qualified(c.FinDb, "circ_lockmaster") + " WHERE unit_code = ? AND user_id = ?",
          {c.UnitCode, c.UserId});
}

}  // namespace circ
