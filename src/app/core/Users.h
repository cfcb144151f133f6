#pragma once
// Users (userdetails) and user groups (usergroups) of the master schema.
#include <QString>
#include <QStringList>

#include "common/core/FieldCheck.h"
#include "common/core/Lookup.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct NewUser {
  QString name;       // stored trimmed
  QString groupCode;
  QString password;   // stored by the password rule (salted, one-way)
  // What the user window leaves to the administrator, who sets it with the set-up tool: the
  // right to sign in, the call centre's right and the units the user works in (unitaccess).
  bool mayLogIn = false;
  bool callCentre = false;
  QStringList units;
};

// The user window's rules of a save, in its order: a name; for a new user (not `edited`) a group
// and a password other than blanks (an edit never changes the password). The window's message
// and box.
FieldCheck checkUser(const NewUser& user, bool edited);
// The user group window's rule of a new group: a name.
FieldCheck checkUserGroup(const QString& name);

// Stores a user of `year`'s unit in its master schema in one transaction and returns its user_id:
// the largest id of the table + 1, taken under a server lock held until the commit, so two
// workstations adding users at once never take the same id. A user the window refuses
// (checkUser) throws FieldRefused before anything is locked or taken.
int addUser(Db& db, const WorkingYear& year, const WorkSession& session, const NewUser& user);

// The administrator's ways with users outside the windows (the set-up tool), in `year`'s master
// schema, stamped with the working user. Each gives the refusal in words, nothing
// written, or an empty text once stored.
struct SiteUser {
  QString name;
  QString groupCode;
  QString groupName;  // a group not yet there is made with this name (none: refused)
  QStringList units;  // the first is the unit the user is created in
  bool callCentre = false;
};
// A user who signs in to the circulation program with `password` in each of the units. A new
// group's code is kept out of the number series of user groups of the first unit
// (`seriesSchema`.numbersetup), so the group window never issues it again.
QString addSiteUser(Db& db, const WorkingYear& year, const WorkSession& session, const QString& seriesSchema,
                    const SiteUser& user, const QString& password, int* id);
// A new password for the user (stored by the password rule); the user's wrong tries are forgotten.
QString setUserPassword(Db& db, const WorkingYear& year, const WorkSession& session, const QString& name,
                        const QString& password);
// The user no longer signs in to the circulation program (user_login_circ 0).
QString disableUser(Db& db, const WorkingYear& year, const WorkSession& session, const QString& name);
// The user's wrong tries are forgotten, so the next try is taken at once.
QString unlockUser(Db& db, const WorkingYear& year, const QString& name);

// Every group of every unit, by name, for the group box of the user window.
LookupRequest userGroupLookup(const WorkingYear& year);

// The users of `year`'s unit with their group, by group (group code, user name, group name,
// user id), as the user window lists them.
SqlPart userRows(const WorkingYear& year);
// The user groups (code, name), as the group window lists them.
SqlPart userGroupRows(const WorkingYear& year);

// Frees the records the session's user holds locked in `year`'s unit, as the program ends.
void releaseUserLocks(Db& db, const WorkingYear& year, const WorkSession& session);

}  // namespace circ
