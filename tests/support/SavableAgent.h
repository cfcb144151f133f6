#pragma once
// A new agent that the agent save takes as it stands: a name, a place, an address and one line of
// the daily paper under `code`, each field the agent's rules ask for filled in, its codes those
// of savableAgentsMasters. For the tests and benchmarks that need a save to go through (or to
// meet the server's refusal) rather than the agent's rules.
#include "common/core/Db.h"
#include "masters/core/AgentStore.h"

namespace circ::test {

// The masters the save reads the savable agent's line codes against, in the year's schema
// `schema` of unit U01 (each row unless a row of its key is there: a generated unit's own, which
// hold the same codes, stay).
inline void storeSavableAgentsMasters(Db& db, const QString& schema) {
  struct Row {
    const char* table;
    const char* columns;
    const char* values;
    const char* key;
  };
  const Row rows[] = {
      {"productmaster", "product_code, product_name, product_bill_cycle, product_active", "'ZAV', 'ZAVORA DAILY', 1, 0",
       "product_code = 'ZAV'"},
      {"fieldpromoter", "unit_code, promoter_code, promoter_name, promoter_product_code", "'U01', 'P1', 'SURESH', 'ZAV'",
       "unit_code = 'U01' AND promoter_code = 'P1'"},
      {"circ_edition", "edition_code, edition_name, edition_master_edition, edition_product_code",
       "'E1', 'CITY', 'U01', 'ZAV'", "edition_code = 'E1'"},
      {"circ_vehiclemaster", "unit_code, vehicle_code, vehicle_name, vehicle_product_code", "'U01', 'V1', 'NORTH RUN', 'ZAV'",
       "unit_code = 'U01' AND vehicle_code = 'V1'"},
      {"circ_area", "area_code, area_name, area_master_unit, area_product_code, area_master_area",
       "'AR1', 'TOWN', 'U01', 'ZAV', 'AR000001'", "area_code = 'AR1' AND area_master_unit = 'U01' AND area_product_code = 'ZAV'"},
      {"circ_droppingpoint", "unit_code, drop_code, drop_name, drop_vehicle, drop_priority", "'U01', 'D1', 'MARKET', 'V1', 1",
       "unit_code = 'U01' AND drop_code = 'D1'"},
  };
  for (const Row& r : rows) {
    const QString table = qualified(schema, r.table);
    db.exec(QString("INSERT INTO %1 (%2) SELECT %3 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %4)")
                .arg(table, r.columns, r.values, r.key));
  }
}

inline AgentRecord savableAgent(const QString& name, const QString& code) {
  AgentRecord a;
  a.name = name;
  a.location = "KOCHI";
  a.address1 = "MAIN ROAD";
  a.dob = QDate(1970, 1, 1);
  AgentLine l;
  l.agentCode = code;
  l.productCode = "ZAV";
  l.promoterCode = "P1";
  l.editionCode = "E1";
  l.vehicleCode = "V1";
  l.areaCode = "AR1";
  l.dropCode = "D1";
  l.doj = QDate(2012, 6, 1);
  a.lines << l;
  return a;
}

}  // namespace circ::test
