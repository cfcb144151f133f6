/*
 * Builds the SQL and bound values for two pick lists and runs two single-value reads. Schema names
 * go into the text through qualified(), while units, products and codes are bound as parameters.
 */
#include "ledgers/core/LedgerLookups.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/Names.h"

namespace circ {

LookupRequest ledgerRouteLookup(const WorkingYear& year) {
  const QString brv = QStringLiteral("BRV");
  LookupRequest req;
  // Only the operator changes with the product; the bound value is BRV either way. A route whose
  // vehicle_product_code is NULL matches neither form, so it is listed for no product.
  req.sql = "SELECT vehicle_code, vehicle_name FROM " + qualified(year.finDb, "circ_vehiclemaster") +
            " WHERE unit_code = ? AND vehicle_product_code " + (year.product == brv ? "=" : "<>") + " ?";
  req.params = {year.unit, brv};
  req.title = QStringLiteral("Vehicle");
  req.formWidth = 4000;
  req.columns = {{0, QStringLiteral("Code")}, {4000, QStringLiteral("Name")}};
  return req;
}

LookupRequest productAgentPromoterLookup(const WorkingYear& year) {
  // The join gives one row per agent, so a promoter with three matching agents would appear three
  // times without DISTINCT.
  return {"SELECT DISTINCT d.agent_promoter_code, f.promoter_name FROM " + qualified(year.finDb, "fieldpromoter") +
              " f JOIN " + qualified(year.finDb, "circ_agdetails") +
              " d ON d.agent_promoter_code = f.promoter_code AND d.unit_code = f.unit_code"
              " WHERE f.unit_code = ? AND d.agent_product_code = ?",
          {year.unit, year.product},
          2,
          QStringLiteral("Promoter"),
          6000,
          {{0, QString()}, {6000, QStringLiteral("Promoter")}}};
}

QString agentNameOfCode(const WorkingYear& year, const QString& agentCode) {
  return ScalarQuery("SELECT m.agent_name FROM " + qualified(year.finDb, "circ_agmaster") + " m JOIN " +
                         qualified(year.finDb, "circ_agdetails") +
                         " d ON d.agent_serialno = m.agent_slno"
                         " AND d.unit_code = m.unit_code WHERE d.agent_code = ? LIMIT 1",
                     {agentCode});
}

std::optional<Money> sundayDailyRate(Db& db) {
  QSqlQuery q = db.query("SELECT set_val FROM settings WHERE set_key = 'SUNDAYDAILY'");
  // Returning a zero Money here would lose the difference between no setting, which leaves the
  // bill's rate cell blank, and a stored rate of 0.
  if (!q.next()) return std::nullopt;
  return Money::fromVariant(q.value(0));
}

}  // namespace circ
