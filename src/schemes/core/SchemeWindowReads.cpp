/*
 * Reads stored scheme, subscriber, agent and product data for the enrolment windows, without
 * writing anything. Schema names are joined into the SQL text through qualified(), while codes,
 * serials and units are bound to the ? marks, so the order of each value list must follow the
 * order of the marks in the text. Nearly everything comes from the year's finDb; only the
 * amendment closing date comes from seriesDb. Most functions run their query and hand back
 * records, but enrolmentImage just builds the query, leaving its caller to run it.
 */
#include "schemes/core/SchemeWindowReads.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/WorkingContext.h"

namespace circ {

// The joins are inner, so a subscriber whose agent has no row in either circ_agmaster or
// circ_agdetails gives an empty list. No column of circ_agdetails is selected: it only filters,
// and several detail rows for one agent repeat the same result row.
QList<QSqlRecord> subscriberAgentRows(Db& db, const WorkingYear& year, const QString& subCode, bool qpn) {
  SqlPart p{"SELECT s.sub_agent_code, s.sub_agent_serialno, a.agent_name, a.agent_location FROM " +
                qualified(year.finDb, "circ_subscribermaster") + " s JOIN " + qualified(year.finDb, "circ_agmaster") +
                " a ON a.agent_slno = s.sub_agent_serialno JOIN " + qualified(year.finDb, "circ_agdetails") +
                " g ON g.agent_serialno = s.sub_agent_serialno WHERE s.unit_code = ? AND s.sub_code = ?",
            {year.unit, subCode}};
  // The text can simply be extended because WHERE is its last clause. Condition and value are
  // added together, keeping the product third in the list, after unit and subscriber.
  if (qpn) {
    p.sql += " AND s.sub_pdt_code = ?";
    p.params << year.product;
  }
  return allRecords(db, p);
}

// Every join is inner, so an entry whose scheme has no copy type, or whose subscriber or agent is
// not in the year's unit, is not found at all.
QSqlRecord brivoStoredEntry(Db& db, const WorkingYear& year, const QString& serial) {
  const auto t = [&](const char* table) { return qualified(year.finDb, table); };
  return firstRecord(
      db, {"SELECT d.*, m.sch_name, m.sch_years, m.sch_months, m.sch_days, s.sub_name, s.sub_agent_code,"
           " s.sub_agent_serialno, a.agent_name, a.agent_location, t.copy_code FROM " +
               t("circ_schemedet") + " d JOIN " + t("circ_schememaster") + " m ON m.sch_code = d.sch_code JOIN " +
               t("copytypemaster") + " t ON t.copy_scheme_code = d.sch_code JOIN " + t("circ_subscribermaster") +
               " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ? JOIN " + t("circ_agmaster") +
               " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ? WHERE d.sch_slno = ? LIMIT 1",
           {year.unit, year.unit, serial}});
}

// The event and shakha names are subqueries rather than joins, so an entry with neither is still
// found, with NULL in those places. They have no alias, so reading them by position is the plain
// way: counting from 0, the event name is 13 and the shakha name 32. Inserting a column earlier
// shifts both.
QSqlRecord storedSchemeEntry(Db& db, const WorkingYear& year, const QString& serial) {
  const auto t = [&](const char* table) { return qualified(year.finDb, table); };
  return firstRecord(
      db,
      {"SELECT d.sch_slno, d.sch_reg_no, d.sch_code, t.copy_code, m.sch_name, d.sch_sub_code, s.sub_phone, s.sub_name,"
       " s.sub_agent_code, s.sub_agent_serialno, a.agent_name, a.agent_location, d.sch_event_code,"
       " (SELECT e.event_name FROM " +
           t("circ_event") +
           " e WHERE e.event_code = d.sch_event_code LIMIT 1),"
           " d.sch_can_flag, d.sch_can_code, d.sch_can_name, d.sch_can_date, d.sch_from_date, d.sch_to_date,"
           " d.sch_inc_amt, d.sch_inc_paid, m.sch_years, m.sch_months, m.sch_days, d.sch_status, d.sch_renewal,"
           " d.sch_renewed_by, d.sch_renewed_date, d.sch_remarks, d.sch_slip, d.sch_shakha_code,"
           " (SELECT k.shakha_name FROM " +
           t("circ_shakhamaster") +
           " k WHERE k.shakha_id = d.sch_shakha_code LIMIT 1),"
           " d.sch_shakha FROM " +
           t("circ_schemedet") + " d JOIN " + t("circ_schememaster") + " m ON m.sch_code = d.sch_code JOIN " +
           t("copytypemaster") + " t ON t.copy_scheme_code = d.sch_code JOIN " + t("circ_subscribermaster") +
           " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ? JOIN " + t("circ_agmaster") +
           " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ?"
           " WHERE d.sch_slno = ? AND d.unit_code = ? LIMIT 1",
       {year.unit, year.unit, serial, year.unit}});
}

// The column list decides what counts as a change when a shown enrolment is compared with the
// stored one: a column left out here can change elsewhere unnoticed. The serial is trimmed before
// binding, so " 12 " looks up "12".
SqlPart enrolmentImage(const WorkingYear& year, const QString& serial) {
  return {"SELECT sch_code, sch_sub_code, sch_reg_no, sch_event_code, sch_can_flag, sch_can_code, sch_can_name,"
          " sch_can_date, sch_from_date, sch_to_date, sch_inc_amt, sch_inc_paid, sch_status, sch_renewal,"
          " sch_renewed_by, sch_renewed_date, sch_remarks, sch_slip, sch_shakha_code, sch_shakha, sch_copies,"
          " sch_net_amt, sch_cancel_flag FROM " +
              qualified(year.finDb, "circ_schemedet") + " WHERE sch_slno = ? AND unit_code = ?",
          {serial.trimmed(), year.unit}};
}

// A scheme without a copytypemaster row is not found here, although schemeLength still finds it.
QSqlRecord schemeWithCopyType(Db& db, const WorkingYear& year, const QString& schemeCode) {
  return firstRecord(
      db, {"SELECT m.sch_code, m.sch_name, t.copy_code, m.sch_years, m.sch_months, m.sch_days,"
           " m.sch_jx FROM " +
               qualified(year.finDb, "circ_schememaster") + " m JOIN " + qualified(year.finDb, "copytypemaster") +
               " t ON t.copy_scheme_code = m.sch_code WHERE m.sch_code = ?",
           {schemeCode}});
}

// Unlike subscriberAgentRows, this keeps a subscriber who has no matching agent, with NULL agent
// name and location. The agent's unit is tested in the ON clause for that reason; in WHERE it
// would drop those subscribers.
QSqlRecord subscriberWithAgent(Db& db, const WorkingYear& year, const QString& subCode) {
  return firstRecord(db, {"SELECT s.sub_code, s.sub_name, s.sub_agent_code, s.sub_agent_serialno, a.agent_name,"
                          " a.agent_location, s.sub_phone FROM " +
                              qualified(year.finDb, "circ_subscribermaster") + " s LEFT JOIN " +
                              qualified(year.finDb, "circ_agmaster") +
                              " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = s.unit_code"
                              " WHERE s.unit_code = ? AND s.sub_code = ?",
                          {year.unit, subCode}});
}

// With visibleOnly, the rows kept are those whose product_isvisible is 0, so 0 is the value for a
// product to be listed.
QList<QSqlRecord> billCycleProductRows(Db& db, const WorkingYear& year, int cycle, bool visibleOnly) {
  return allRecords(db, {"SELECT product_name, product_code, product_priority FROM " +
                             qualified(year.finDb, "productmaster") + " WHERE product_bill_cycle = ?" +
                             (visibleOnly ? " AND product_isvisible = 0" : "") + " ORDER BY product_priority",
                         {cycle}});
}

std::optional<SchemeLength> schemeLength(Db& db, const WorkingYear& year, const QString& schemeCode) {
  QSqlQuery q = db.query("SELECT sch_years, sch_months, sch_days FROM " + qualified(year.finDb, "circ_schememaster") +
                             " WHERE sch_code = ?",
                         {schemeCode});
  // An unknown scheme gives nullopt, which keeps it apart from a scheme stored with a length of 0,
  // 0, 0. A NULL part reads as 0.
  if (!q.next()) return std::nullopt;
  return SchemeLength{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
}

QString eventName(Db& db, const WorkingYear& year, const QString& eventCode) {
  return db
      .scalar("SELECT event_name FROM " + qualified(year.finDb, "circ_event") + " WHERE event_code = ?", {eventCode})
      .toString();
}

// MAX without GROUP BY returns one row even when nothing matches, holding NULL, which converts to
// an invalid QDate. Callers need to test isValid() before comparing dates.
QDate lastAmendmentClosing(Db& db, const WorkingYear& year) {
  return db
      .scalar("SELECT MAX(entry_date) FROM " + qualified(year.seriesDb, "circ_finalize") +
                  " WHERE unit_code = ? AND product_code = ? AND entry_type = 'AMEND'",
              {year.unit, year.product})
      .toDate();
}

}  // namespace circ
