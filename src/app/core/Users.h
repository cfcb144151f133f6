#pragma once
// Users (userdetails) and user groups (usergroups) of the master schema.
#include <QString>

#include "common/core/Lookup.h"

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

}  // namespace circ
