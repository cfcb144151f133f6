#include "copies/core/ReturnStore.h"

#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

LookupRequest returnAgentsLookup(const QString& typed, bool forEntry) {
  const QString f = ident(ctx().FinDb);
  LookupRequest r;
  r.sql = "SELECT d.agent_code, m.agent_name" +
          QString(forEntry ? ", d.agent_serialno, d.agent_disabled, m.agent_location, d.agent_margin_copies" : "") +
          " FROM " + f + ".circ_agmaster m JOIN " + f +
          ".circ_agdetails d ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code"
          " WHERE d.agent_product_code = ? AND d.unit_code = ?" +
          QString(forEntry ? " AND d.agent_p_disable = 0 AND d.agent_freeze = ''" : "");
  r.params = {ctx().ProductCode, ctx().UnitCode};
  if (!typed.isEmpty()) {
    r.sql += " AND (d.agent_code LIKE ? OR m.agent_name LIKE ?)";
    const QString like = likeLiteral(typed) + "%";
    r.params << like << like;
  }
  r.sql += " ORDER BY d.agent_code";
  r.displayFields = forEntry ? 6 : 2;
  r.title = "Agents";
  r.formWidth = 5000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}};
  return r;
}

ReturnStore::ReturnStore() : ReturnStore(ctx().FinDb, ctx().UnitCode, ctx().ProductCode) {}

ReturnStore::ReturnStore(QString schema, QString unit, QString product)
    : schema_(std::move(schema)), unit_(std::move(unit)), product_(std::move(product)) {}

QString ReturnStore::table() const { return qualified(schema_, "circ_return"); }

QString ReturnStore::seriesKey() const { return product_ + "_RET_" + unit_; }

QDate ReturnStore::olderSchemaUntil() {
  const QDate d = QDate::fromString(Config::value("returns/older_schema_until", "2012-08-31"), Qt::ISODate);
  return d.isValid() ? d : QDate(2012, 8, 31);
}

int ReturnStore::dayCopies(Db& db, const QString& agentCode, const QDate& day) const {
  if (agentCode.trimmed().isEmpty() || !day.isValid()) return 0;
  CopiesScope scope{schema_, unit_, product_, true, agentCode.trimmed()};
  SqlPart part;
  if (day <= olderSchemaUntil()) {
    // The older year keeps its amendment history only; read the day from it.
    scope.schema = Config::olderYearSchema();
    part = copiesOnDateFromHistorySql(scope, day);
  } else {
    part = copiesOnDateSql(scope, day);
  }
  QVariantList params = part.params;
  params << kDaySaleCopyType;
  return db.scalar("SELECT COALESCE(SUM(a.copies), 0) FROM (" + part.sql + ") a WHERE a.copy_type = ?", params)
      .toInt();
}

int ReturnStore::returnedCopies(Db& db, const QString& agentCode, const QDate& day, const QString& except) const {
  return db
      .scalar("SELECT COALESCE(SUM(return_copies), 0) FROM " + table() +
                  " WHERE unit_code = ? AND return_product_code = ? AND return_entry_date = ?"
                  " AND return_agent_code = ? AND return_cancel_flag = 0 AND return_code <> ?",
              {unit_, product_, day, storedText(agentCode), storedText(except)})
      .toInt();
}

int ReturnStore::availableCopies(Db& db, const QString& agentCode, const QDate& day, const QString& except) const {
  return dayCopies(db, agentCode, day) - returnedCopies(db, agentCode, day, except);
}

QDate ReturnStore::defaultDocumentDate(const QDate& today, const QDate& lastBill) {
  if (lastBill.isValid() && today > lastBill.addDays(7)) return lastBill.addDays(7);
  return today;
}

QDate ReturnStore::lastBillDate() const {
  return ClosedDates(FinalizeType::Bill, unit_, product_, schema_).last();
}

QDate ReturnStore::lastBillOrProformaDate() const {
  const QDate b = ClosedDates(FinalizeType::Bill, unit_, product_, schema_).last();
  const QDate p = ClosedDates(FinalizeType::Proforma, unit_, product_, schema_).last();
  if (!b.isValid()) return p;
  return p.isValid() && p > b ? p : b;
}

void ReturnStore::insert(Db& db, ReturnDoc& doc) const {
  Transaction t(db);
  doc.code = takeNextCode(db, seriesKey(), [&](const QString& c) {
    return rowExists(db, "SELECT 1 FROM " + table() + " WHERE unit_code = ? AND return_code = ?", {unit_, c});
  });
  insertAudited(db, table(),
                {{"unit_code", unit_},
                 {"return_code", doc.code},
                 {"return_date", doc.date},
                 {"return_entry_date", doc.issueDate},
                 {"return_agent_serialno", doc.agentSerial.trimmed()},
                 {"return_agent_code", storedText(doc.agentCode)},
                 {"return_product_code", product_},
                 {"return_remarks", storedText(doc.remarks)},
                 {"return_copies", doc.copies},
                 {"return_margin", doc.margin},
                 {"return_cancel_flag", 0},
                 {"return_sale_copy", doc.saleCopies}});
  t.commit();
}

bool ReturnStore::conflicts(Db& db, const ReturnDoc& doc) const {
  return rowExists(db,
                   "SELECT 1 FROM " + table() +
                       " WHERE unit_code = ? AND return_product_code = ? AND return_code <> ? AND return_date = ?"
                       " AND return_entry_date = ? AND return_agent_code = ? AND return_cancel_flag = 0",
                   {unit_, product_, storedText(doc.code), doc.date, doc.issueDate, storedText(doc.agentCode)});
}

int ReturnStore::update(Db& db, const ReturnDoc& doc) const {
  return updateAudited(db, table(),
                       {{"return_entry_date", doc.issueDate},
                        {"return_date", doc.date},
                        {"return_agent_code", storedText(doc.agentCode)},
                        {"return_agent_serialno", doc.agentSerial.trimmed()},
                        {"return_remarks", storedText(doc.remarks)},
                        {"return_copies", doc.copies},
                        {"return_margin", doc.margin},
                        {"return_sale_copy", doc.saleCopies}},
                       {{"return_code", doc.code.trimmed()}, {"unit_code", unit_}, {"return_product_code", product_}});
}

}  // namespace circ
