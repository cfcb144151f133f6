#pragma once
// The rows a new installation starts with in a year schema, besides its number series: the
// two area groups every installation has, and a small demo set of regions, a table that a real
// installation fills from its own records.
#include <QString>

namespace circ {

class Db;

// Writes the rows missing in the year schema `circSchema` for `unitCode`; rows already
// there are kept as they are.
void writeStartingData(Db& db, const QString& circSchema, const QString& unitCode);

}  // namespace circ
