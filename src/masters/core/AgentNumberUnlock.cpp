#include "masters/core/AgentNumberUnlock.h"

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/ShownRecord.h"

namespace circ {

QString agentSeriesKey(const QString& unit) { return "AGENT_" + unit; }

namespace {
QString seriesTable(const WorkingYear& year) { return qualified(year.seriesDb, "numbersetup"); }

AgentNumberState readAt(Db& db, const WorkingYear& year, const QString& serial, bool found) {
  AgentNumberState s;
  s.seriesFound = found;
  s.serial = serial;
  if (!found) return s;
  const QString& unit = year.unit;
  QSqlQuery m = db.query("SELECT agent_name, agent_location FROM " + qualified(year.finDb, "circ_agmaster") +
                             " WHERE unit_code = ? AND agent_slno = ? LIMIT 1",
                         {unit, serial});
  if (m.next()) {
    s.name = m.value(0).toString();
    s.location = m.value(1).toString();
  }
  QSqlQuery d = db.query("SELECT agent_code, agent_product_code FROM " + qualified(year.finDb, "circ_agdetails") +
                             " WHERE unit_code = ? AND agent_serialno = ? ORDER BY agent_product_code",
                         {unit, serial});
  while (d.next()) s.details.append({d.value(0).toString(), d.value(1).toString()});
  return s;
}
}  // namespace

AgentNumberState agentNumberState(Db& db, const WorkingYear& year) {
  QSqlQuery q = db.query("SELECT no_value FROM " + seriesTable(year) + " WHERE no_id = ?", {agentSeriesKey(year.unit)});
  const bool found = q.next();
  return readAt(db, year, found ? q.value(0).toString().trimmed() : QString(), found);
}

UnlockAction unlockAgentNumber(Db& db, const WorkingYear& year) {
  // The agent series' row is the new agents' queue: a try that met a deadlock or waited in vain
  // for it is run again, and says afresh what it did.
  UnlockAction action = UnlockAction::Nothing;
  Transaction::run(db, [&](Transaction& t) {
    action = UnlockAction::Nothing;
    QSqlQuery q = db.query("SELECT no_value FROM " + seriesTable(year) + " WHERE no_id = ? FOR UPDATE",
                           {agentSeriesKey(year.unit)});
    if (!q.next()) return;
    const AgentNumberState s = readAt(db, year, q.value(0).toString().trimmed(), true);
    const QString& unit = year.unit;
    // A repair of the series' own serial, read again under the series' lock (which every new
    // agent takes first): no window shows a half-stored agent.
    const UnshownWrites repair(db);
    if (s.masterStands() && s.detailsStand()) {
      db.exec("UPDATE " + seriesTable(year) + " SET no_value = ? WHERE no_id = ?",
              {nextCodeOf(s.serial), agentSeriesKey(unit)});
      action = UnlockAction::Advanced;
    } else if (s.masterStands()) {
      db.exec("DELETE FROM " + qualified(year.finDb, "circ_agmaster") + " WHERE unit_code = ? AND agent_slno = ?",
              {unit, s.serial});
      action = UnlockAction::MasterDeleted;
    } else if (s.detailsStand()) {
      db.exec("DELETE FROM " + qualified(year.finDb, "circ_agdetails") + " WHERE unit_code = ? AND agent_serialno = ?",
              {unit, s.serial});
      action = UnlockAction::DetailsDeleted;
    }
    t.commit();
  });
  return action;
}

}  // namespace circ
