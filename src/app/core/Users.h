#pragma once
// Users (userdetails) and user groups (usergroups) of the master schema.
#include <QString>

#include "common/core/Lookup.h"
#include "common/core/SqlPart.h"

namespace circ {

class Db;

struct NewUser {
  QString name;       // stored trimmed
  QString groupCode;
  QString password;   // stored by the password rule (salted, one-way)
};

// Stores a user of the working unit in one transaction and returns its user_id: the largest
// id of the table + 1, taken under a server lock held until the commit, so two workstations
// adding users at once never take the same id.
int addUser(Db& db, const NewUser& user);

// Every group of every unit, by name, for the group box of the user window.
LookupRequest userGroupLookup();

// The users of the working unit with their group, by group (group code, user name, group name,
// user id), as the user window lists them.
SqlPart userRows();
// The user groups (code, name), as the group window lists them.
SqlPart userGroupRows();

// Frees the records the working user holds locked in the working unit, as the program ends.
void releaseUserLocks(Db& db);

}  // namespace circ
