#include "common/core/PackedList.h"

#include <QStringList>

namespace circ {

QString PackedList::entrySql(const std::vector<Field>& fields) {
  QStringList parts;
  for (const Field& f : fields)
    parts << (f.kind == Kind::Text ? "LENGTH(" + f.sql + "), ':', " + f.sql : f.sql + ", ','");
  return "CONCAT_WS('', " + parts.join(", ") + ", ';')";
}

QString PackedList::listSql(const QString& entry) { return "CAST(GROUP_CONCAT(" + entry + " SEPARATOR '') AS BINARY)"; }

void PackedList::refuse(const QString& what) { throw DbError("The " + what + " came incomplete."); }

}  // namespace circ
