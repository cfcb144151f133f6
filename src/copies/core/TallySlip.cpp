#include "copies/core/TallySlip.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

ShownRecord shownAgentLines(Db& db, const WorkingYear& year, const QString& agentCode, const QString& serial) {
  return ShownRecord::read(
      db, {ShownRecord::rowsOf(year.finDb, "circ_ag_copy",
                               {"agent_copy_type", "agent_sub_code", "agent_scheme_code", "agent_current_copy"},
                               {{"unit_code", year.unit},
                                {"agent_product_code", year.product},
                                {"agent_code", agentCode.trimmed()},
                                {"agent_serialno", serial}})});
}

void rebuildSchemeLines(Db& db, const WorkingYear& year, ShownRecord& shown, const QString& agentCode,
                        const QString& serial, const QDate& day) {
  const QString y = year.finDb;
  const QString lines = qualified(y, "circ_ag_copy");
  const QString types = qualified(y, "copytypemaster");
  const QString subs = qualified(y, "circ_subscribermaster");
  const QString agent = agentCode.trimmed();
  const QString lineOwner = " WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ? AND agent_serialno = ?";
  const QVariantList owner{year.unit, year.product, agent, serial};
  QStringList prefixes;
  QVariantList patterns;
  for (const QString& p : kOtherSalesOrderPrefixes) {
    prefixes << "%1 LIKE ?";
    patterns << likeLiteral(p + year.unit) + "%";
  }
  auto orderCode = [&](const QString& column) { return "(" + prefixes.join(" OR ").arg(column) + ")"; };

  // The agent's lines are rewritten whole: a try that met a deadlock or waited in vain for a line
  // another workstation posts on is run again from the start.
  ShownRecord after;
  Transaction::run(db, [&](Transaction& t) {
    after = shown;
    // Every line of the agent locked and compared before the first delete: a rebuild decided on
    // lines another workstation has changed since they were shown would replace what nobody saw.
    after.check(db);
    db.exec("DELETE FROM " + lines + lineOwner + " AND agent_copy_type IN (SELECT copy_code FROM " + types +
                " WHERE copy_type = 1)",
            owner);
    // A line per live subscription of the agent's subscribers, under the scheme head's copy type.
    // The lines take the agent's code, serial and product as its account holds them, not as the
    // subscriber record spells them: readers that key codes exactly then find them.
    db.exec("INSERT INTO " + lines +
                " (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type, agent_current_copy,"
                " agent_sub_code, agent_scheme_code)"
                " SELECT s.unit_code, d.agent_serialno, d.agent_code, d.agent_product_code, t.copy_code, 1,"
                " s.sch_sub_code, CAST(s.sch_slno AS CHAR) FROM " + qualified(y, "circ_schemedet") + " s JOIN " + types +
                " t ON t.copy_scheme_code = s.sch_code AND t.copy_type = 1 JOIN " + subs +
                " b ON b.unit_code = s.unit_code AND b.sub_code = s.sch_sub_code AND b.sub_agent_code = ? JOIN " +
                qualified(y, "circ_agmaster") + " m ON m.unit_code = s.unit_code AND m.agent_slno = b.sub_agent_serialno"
                " AND m.agent_slno = ? JOIN " + qualified(y, "circ_agdetails") +
                " d ON d.unit_code = s.unit_code AND d.agent_serialno = b.sub_agent_serialno"
                " AND d.agent_code = b.sub_agent_code AND d.agent_product_code = s.sch_pdt_code"
                " WHERE s.unit_code = ? AND s.sch_pdt_code = ? AND s.sch_cancel_flag = 0 AND s.sch_status <> 1"
                " AND s.sch_from_date <= ? AND s.sch_to_date >= ? ORDER BY s.sch_slno",
            {agent, serial, year.unit, year.product, day, day});
    db.exec("DELETE FROM " + lines + lineOwner + " AND " + orderCode("agent_scheme_code"), owner + patterns);
    // A line per started order, of the order series the delete above cleared.
    db.exec("INSERT INTO " + lines +
                " (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type, agent_current_copy,"
                " agent_sub_code, agent_scheme_code)"
                " SELECT j.unit_code, d.agent_serialno, d.agent_code, d.agent_product_code, j.jx_copy_type, j.jx_copies,"
                " j.jx_sub_code, j.jx_code FROM " + qualified(y, "circ_jx") + " j JOIN " + subs +
                " b ON b.unit_code = j.unit_code AND b.sub_code = j.jx_sub_code AND b.sub_agent_code = ?"
                " AND b.sub_agent_serialno = ? JOIN " + qualified(y, "circ_agdetails") +
                " d ON d.unit_code = j.unit_code AND d.agent_serialno = b.sub_agent_serialno"
                " AND d.agent_code = b.sub_agent_code AND d.agent_product_code = j.jx_pdt_code JOIN " + types +
                " t ON t.copy_code = j.jx_copy_type"
                " WHERE j.unit_code = ? AND j.jx_pdt_code = ? AND j.jx_status = 0 AND j.jx_copies > 0"
                " AND j.jx_start_flag = 1 AND j.jx_start_date <= ? AND " + orderCode("j.jx_code"),
            QVariantList{agent, serial, year.unit, year.product, day} + patterns);
    // Its own lines are not another workstation's: the next rebuild compares with them.
    after.retake(db);
    t.commit();
  });
  shown = after;
}

CopyFigures tallySlipFigures(Db& db, const WorkingYear& year, const QString& agentCode, const QDate& day) {
  BonusRule bonus;
  bonus.threshold = 25;
  bonus.subscriberSalesCount = false;
  return agentCopyFigures(db, year, agentCode, day, bonus);
}

QList<SchemeCheckRow> checkSchemes(Db& db, const WorkingYear& year) {
  const QString y = year.finDb;
  // The first amendment of each subscription line: the lowest code of its rows.
  QSqlQuery q = db.query(
      "SELECT s.sch_slno, s.sch_sub_code, s.sch_from_date, s.sch_to_date, s.sch_status, a.amendment_date FROM " +
          qualified(y, "circ_schemedet") +
          " s LEFT JOIN (SELECT amendment_scheme_code, amendment_sub_code, MIN(amendment_code) AS first_code FROM " +
          qualified(y, "amendment") +
          " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_scheme_code <> ''"
          " GROUP BY amendment_scheme_code, amendment_sub_code) f"
          " ON f.amendment_scheme_code = CAST(s.sch_slno AS CHAR) AND f.amendment_sub_code = s.sch_sub_code"
          " LEFT JOIN " +
          qualified(y, "amendment") +
          " a ON a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_code = f.first_code"
          " WHERE s.unit_code = ? ORDER BY s.sch_slno",
      {year.unit, year.product, year.unit, year.product, year.unit});
  auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString("dd-MMM-yyyy"); };
  QList<SchemeCheckRow> rows;
  while (q.next()) {
    SchemeCheckRow r;
    r.number = q.value(0).toString();
    r.subCode = q.value(1).toString();
    r.start = text(q.value(2));
    r.end = text(q.value(3));
    r.status = q.value(4).toInt() == 0 ? "Live" : "Stopped";
    r.firstAmendment = text(q.value(5));
    if (r.start != r.firstAmendment) r.error = "Error";
    rows << r;
  }
  return rows;
}

}  // namespace circ
