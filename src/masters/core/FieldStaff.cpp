/*
 * Reads promoters and inspectors from the year's schema, supplies the SQL for their lists and
 * lookups, and deletes a promoter under a lock. The schema name is built into each statement,
 * while unit, product and code are bound as parameters. A deletion relies on listedPromoter: the
 * record it makes from a list row is what deletePromoter compares with storage before it touches
 * anything.
 */
#include "masters/core/FieldStaff.h"

#include "common/core/Db.h"
#include "common/core/MasterStore.h"

namespace circ {

namespace {
// A NULL column gives an empty text, such as the product name when the LEFT JOIN in loadPromoter
// finds no product.
QString text(const QSqlQuery& q, int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); }
}  // namespace

// The promoter is found by unit and code alone; the year's product plays no part, unlike in
// loadInspector. The inner join drops a promoter without a matching inspector, while the left join
// keeps one whose product is unknown.
std::optional<PromoterRecord> loadPromoter(const WorkingYear& year, const QString& code) {
  QSqlQuery q = Db::shared().query(
      "SELECT p.promoter_code, p.promoter_name, p.promoter_short_code, p.promoter_add1, p.promoter_add2, "
      "p.promoter_add3, p.promoter_phone, p.promoter_master_product, m.product_name, p.promoter_ins_code, i.ins_name "
      "FROM " +
          qualified(year.finDb, "fieldpromoter") + " p JOIN " + qualified(year.finDb, "fieldinspector") +
          " i ON i.ins_code = p.promoter_ins_code LEFT JOIN " + qualified(year.finDb, "productmaster") +
          " m ON m.product_code = p.promoter_master_product WHERE p.unit_code = ? AND p.promoter_code = ? LIMIT 1",
      {year.unit, code});
  if (!q.next()) return std::nullopt;
  PromoterRecord r;
  // The targets stand in the order of the SELECT's columns: column 3 goes to add1, column 10 to
  // insName. A column added or moved there has to be added or moved here, and the loop's count of
  // 11 with it.
  QString* fields[] = {&r.code, &r.name, &r.shortCode, &r.add1, &r.add2, &r.add3,
                       &r.phone, &r.productCode, &r.productName, &r.insCode, &r.insName};
  for (int i = 0; i < 11; ++i) *fields[i] = text(q, i);
  return r;
}

std::optional<InspectorRecord> loadInspector(const WorkingYear& year, const QString& code) {
  QSqlQuery q = Db::shared().query("SELECT ins_code, ins_name, ins_add1, ins_add2, ins_add3, ins_phone FROM " +
                                       qualified(year.finDb, "fieldinspector") +
                                       " WHERE unit_code = ? AND ins_product_code = ? AND ins_code = ?",
                                   {year.unit, year.product, code});
  if (!q.next()) return std::nullopt;
  InspectorRecord r;
  // Same pairing by position as in loadPromoter, here for six columns.
  QString* fields[] = {&r.code, &r.name, &r.add1, &r.add2, &r.add3, &r.phone};
  for (int i = 0; i < 6; ++i) *fields[i] = text(q, i);
  return r;
}

LookupQuery inspectorLookup(const WorkingYear& year) {
  return {"SELECT ins_code, ins_name FROM " + qualified(year.finDb, "fieldinspector") +
              " WHERE unit_code = ? AND ins_product_code = ? ORDER BY ins_name",
          {year.unit, year.product},
          "Field Inspector",
          4000,
          {{0, "Inspector Code"}, {4000, "Inspector Name"}}};
}

LookupQuery masterProductLookup(const WorkingYear& year) {
  // No parameters are bound, because the products are not narrowed by unit; the schema alone
  // selects them.
  return {"SELECT product_code, product_name FROM " + qualified(year.finDb, "productmaster") +
              " ORDER BY product_priority DESC",
          {},
          "Product",
          4000,
          {{0, "Code"}, {4000, "Name"}}};
}

// Columns 1 to 5 (name, three address lines, phone) stand in the order in which listedPromoter
// reads them again, so a change of order here needs the same change there. Rows come by code,
// those of inspectorListSql by name.
QString promoterListSql(const WorkingYear& year) {
  return "SELECT promoter_code, promoter_name, promoter_add1, promoter_add2, promoter_add3, promoter_phone FROM " +
         qualified(year.finDb, "fieldpromoter") +
         " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_code";
}

QString inspectorListSql(const WorkingYear& year) {
  return "SELECT ins_code, ins_name, ins_add1, ins_add2, ins_add3, ins_phone FROM " +
         qualified(year.finDb, "fieldinspector") + " WHERE unit_code = ? AND ins_product_code = ? ORDER BY ins_name";
}

// Builds the record from the texts already on screen instead of reading storage, so a change made
// since the list was filled shows up as a difference. The values of `listed` must come in the
// order of the SELECT below.
ShownRecord listedPromoter(const WorkingYear& year, const QString& code, const QStringList& listed) {
  QVariantList row;
  for (const QString& t : listed) row << t;
  // As the list reads them: texts, a null one empty.
  return ShownRecord::of(
      {{"fieldpromoter",
        {"SELECT COALESCE(promoter_name, ''), COALESCE(promoter_add1, ''), COALESCE(promoter_add2, ''),"
         " COALESCE(promoter_add3, ''), COALESCE(promoter_phone, '') FROM " +
             qualified(year.finDb, "fieldpromoter") + " WHERE unit_code = ? AND promoter_code = ?",
         {year.unit, code}}}},
      {{row}});
}

PromoterDeletion deletePromoter(const WorkingYear& year, const QString& code, const ShownRecord& shown) {
  Db& db = Db::shared();
  // Run again after a deadlock or a lock wait that ended (an agent account saved elsewhere).
  PromoterDeletion outcome = PromoterDeletion::Referred;
  // The order matters: compare and lock the promoter, look for accounts that name it, then delete.
  // Both early returns leave before the commit and before anything is written. Each path sets the
  // outcome itself, so a repeated run overwrites what an earlier try left there.
  Transaction::run(db, [&](Transaction& t) {
    // The promoter as listed, locked; one changed or gone elsewhere since is left to be seen.
    if (!shown.stillAsShown(db)) {
      outcome = PromoterDeletion::ChangedElsewhere;
      return;
    }
    // Locks the agent accounts that name the promoter, so none is written between test and delete.
    if (rowExists(db,
                  "SELECT 1 FROM " + qualified(year.finDb, "circ_agdetails") +
                      " WHERE unit_code = ? AND agent_product_code = ? AND agent_promoter_code = ? LIMIT 1 FOR UPDATE",
                  {year.unit, year.product, code})) {
      outcome = PromoterDeletion::Referred;
      return;
    }
    db.exec("DELETE FROM " + qualified(year.finDb, "fieldpromoter") + " WHERE unit_code = ? AND promoter_code = ?",
            {year.unit, code});
    t.commit();
    outcome = PromoterDeletion::Deleted;
  });
  return outcome;
}

}  // namespace circ
