/*
 * Builds the SQL that packs rows into one value; next() reads the same marks back, so the two must
 * change together.
 */
#include "common/core/PackedList.h"

#include <QStringList>

namespace circ {

QString PackedList::entrySql(const std::vector<Field>& fields) {
  QStringList parts;
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    const bool last = i + 1 == fields.size();
    // Text a then number b, holding "AB1" and 7, give "3:AB17;": the length tells where the text
    // ends.
    parts << (f.kind == Kind::Text ? "LENGTH(" + f.sql + "), ':', " + f.sql + (last ? ", ';'" : "")
                                   : f.sql + (last ? ", ';'" : ", ','"));
  }
  return "CONCAT_WS('', " + parts.join(", ") + ")";
}

QString PackedList::listSql(const QString& entry) { return "CAST(GROUP_CONCAT(" + entry + " SEPARATOR '') AS BINARY)"; }

void PackedList::refuse(const QString& what) { throw DbError("The " + what + " came incomplete."); }

}  // namespace circ
