#include "masters/core/AgentNumberUnlock.h"

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "masters/core/SqlValues.h"

namespace circ {

QString agentSeriesKey() { return "AGENT_" + ctx().UnitCode; }

namespace {
QString seriesTable() { return qualified(ctx().FinDb2, "numbersetup"); }

AgentNumberState readAt(Db& db, const QString& serial, bool found) {
  AgentNumberState s;
  s.seriesFound = found;
  s.serial = serial;
  if (!found) return s;
  const QString unit = ctx().UnitCode;
  QSqlQuery m = db.query("SELECT agent_name, agent_location FROM " + yearTable("circ_agmaster") +
                             " WHERE unit_code = ? AND agent_slno = ? LIMIT 1",
                         {unit, serial});
  if (m.next()) {
    s.name = m.value(0).toString();
    s.location = m.value(1).toString();
  }
  QSqlQuery d = db.query("SELECT agent_code, agent_product_code FROM " + yearTable("circ_agdetails") +
                             " WHERE unit_code = ? AND agent_serialno = ? ORDER BY agent_product_code",
                         {unit, serial});
  while (d.next()) s.details.append({d.value(0).toString(), d.value(1).toString()});
  return s;
}
}  // namespace

AgentNumberState agentNumberState(Db& db) {
  QSqlQuery q = db.query("SELECT no_value FROM " + seriesTable() + " WHERE no_id = ?", {agentSeriesKey()});
  const bool found = q.next();
  return readAt(db, found ? q.value(0).toString().trimmed() : QString(), found);
}

UnlockAction unlockAgentNumber(Db& db) {
  // The agent series' row is the new agents' queue: a try that met a deadlock or waited in vain
  // for it is run again, and says afresh what it did.
  UnlockAction action = UnlockAction::Nothing;
  Transaction::run(db, [&](Transaction& t) {
    action = UnlockAction::Nothing;
    QSqlQuery q = db.query("SELECT no_value FROM " + seriesTable() + " WHERE no_id = ? FOR UPDATE", {agentSeriesKey()});
    if (!q.next()) return;
    const AgentNumberState s = readAt(db, q.value(0).toString().trimmed(), true);
    const QString unit = ctx().UnitCode;
    // A repair of the series' own serial, read again under the series' lock (which every new
    // agent takes first): no window shows a half-stored agent.
    const UnshownWrites repair(db);
    if (s.masterStands() && s.detailsStand()) {
      db.exec("UPDATE " + seriesTable() + " SET no_value = ? WHERE no_id = ?", {nextCodeOf(s.serial), agentSeriesKey()});
      action = UnlockAction::Advanced;
    } else if (s.masterStands()) {
      db.exec("DELETE FROM " + yearTable("circ_agmaster") + " WHERE unit_code = ? AND agent_slno = ?", {unit, s.serial});
      action = UnlockAction::MasterDeleted;
    } else if (s.detailsStand()) {
      db.exec("DELETE FROM " + yearTable("circ_agdetails") + " WHERE unit_code = ? AND agent_serialno = ?",
              {unit, s.serial});
      action = UnlockAction::DetailsDeleted;
    }
    t.commit();
  });
  return action;
}

}  // namespace circ
