#include "app/core/StartingData.h"

#include "common/core/Db.h"

namespace circ {

void writeStartingData(Db& db, const QString& circSchema, const QString& unitCode) {
  const QString c = ident(circSchema);
  // Every area belongs to one of these groups: the city and the rural group.
  db.exec("INSERT IGNORE INTO " + c + ".circ_area_master (master_code, master_area) VALUES (?, ?), (?, ?)",
          {"AR000001", "City", "AR000002", "Rural"});
  // Demo regions of the unit (a Malayalam slip asks for one).
  db.exec("INSERT IGNORE INTO " + c + ".circ_region (region_code, region_name, unit_code) VALUES (?, ?, ?), (?, ?, ?)",
          {"RG" + unitCode + "1", "North Region", unitCode, "RG" + unitCode + "2", "South Region", unitCode});
}

}  // namespace circ
