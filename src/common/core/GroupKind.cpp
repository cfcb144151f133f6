#include "common/core/GroupKind.h"

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"

namespace circ {

QString GroupKind::storeGroup(Db& db, const QString& code, const QString& name, const QStringList& members) const {
  try {
    if (code.isEmpty()) return GroupStore::create(db, tables(), name, members);
    GroupStore::update(db, tables(), code, name, members);
    return code;
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
    // Its message has been shown.
  }
  return {};
}

bool GroupKind::removeGroup(Db& db, const QString& code) const {
  try {
    GroupStore::remove(db, tables(), code);
    return true;
  } catch (const DbError& e) {
    info(e.text());
    return false;
  }
}

}  // namespace circ
