/*
 * Hands the group window's reading, saving and deleting to GroupStore with the tables the kind
 * declares, and turns a database failure into a message and an empty or false result.
 */
#include "common/core/GroupKind.h"

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"

namespace circ {

ShownRecord GroupKind::shownGroup(Db& db, const QString& code, const QString& shownName) const {
  return GroupStore::shown(db, tables(), code, shownName);
}

QString GroupKind::storeGroup(Db& db, const WorkSession& session, const QString& code, ShownRecord& shown,
                              const QString& name, const QStringList& members) const {
  try {
    if (code.isEmpty()) return GroupStore::create(db, session, tables(), name, members, &shown);
    // `shown` is replaced only after the transaction has ended, so a failed update leaves it as
    // the window had it.
    GroupStore::update(db, session, tables(), code, shown, name, members);
    return code;
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
    // Its message has been shown.
  }
  return {};
}

bool GroupKind::removeGroup(Db& db, const QString& code, const ShownRecord& shown) const {
  try {
    GroupStore::remove(db, tables(), code, shown);
    return true;
  } catch (const DbError& e) {
    info(e.text());
    return false;
  }
}

}  // namespace circ
