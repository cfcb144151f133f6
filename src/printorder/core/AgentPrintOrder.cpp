/*
 * Reads one agent's figures, the records behind them and its amendments over a range from the
 * tables of the working year's schema. The functions keep nothing between calls; the connection,
 * the year and the agent come in as arguments. The detail list picks one query by kind and turns
 * its result into the same seven texts, so a caller can lay out each list alike. The amendment
 * report totals the copies as on From, then carries that total through the later changes to the
 * closing figure. The figures and the report's opening take the bonus threshold from the same
 * lookup.
 */
#include "printorder/core/AgentPrintOrder.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "common/core/CopyTypes.h"
#include "printorder/core/PrintOrder.h"

namespace circ {

namespace {

// An SQL NULL and the empty text some lists select in place of a date both convert to an invalid
// QDate, so they come out as an empty cell.
QString dateText(const QVariant& v) {
  const QDate d = v.toDate();
  return d.isValid() ? d.toString(QStringLiteral("dd-MMM-yyyy")) : QString();
}

}  // namespace

CopyFigures agentPrintOrderFigures(Db& db, const WorkingYear& year, const QString& agentCode, const QDate& day) {
  return agentCopyFigures(db, year, agentCode, day, BonusRule{productBonusThreshold(db, year)});
}

// Each case must select seven values in the same order, with the dates in the last two, because
// the loop at the end reads them by position. The placeholders are positional too, so the params
// have to follow the order in which the question marks stand in the finished text.
std::vector<AgentDetailRow> agentDetailList(Db& db, AgentDetailList list, const QString& agentCode, const QDate& day,
                                            const WorkingYear& w) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  const QString agent = agentCode.trimmed();
  QString sql;
  QVariantList params;
  // Each query gives columns 2 to 8 of the sheet.
  switch (list) {
    case AgentDetailList::Scheme:
      sql = "SELECT d.sch_slno, m.sch_name, d.sch_sub_code, s.sub_name, '', d.sch_from_date, d.sch_to_date FROM " +
            year("circ_schemedet") + " d JOIN " + year("circ_subscribermaster") +
            " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ? JOIN " + year("circ_schememaster") +
            " m ON m.sch_code = d.sch_code WHERE d.unit_code = ? AND s.sub_agent_code = ? AND d.sch_status <> 1"
            " AND d.sch_from_date <= ? AND d.sch_pdt_code = ? ORDER BY d.sch_slno";
      // The unit is bound twice: first for the subscriber join, which stands before the WHERE,
      // then for the scheme rows themselves.
      params << w.unit << w.unit << agent << day << w.product;
      break;
    case AgentDetailList::PureSale:
      // The agent's own line carries a sub code beginning with DEF, so its name is a fixed text
      // here and the subscriber master is not joined.
      sql = "SELECT '', 'DEFAULT SALE', agent_sub_code, 'DEFAULT', '', '', '' FROM " + year("circ_ag_copy") +
            " WHERE unit_code = ? AND agent_code = ? AND agent_current_copy > 0 AND agent_sub_code LIKE 'DEF%'"
            " AND agent_scheme_code = '' AND agent_product_code = ?";
      params << w.unit << agent << w.product;
      break;
    case AgentDetailList::BillableFree:
    case AgentDetailList::Free: {
      const bool billable = list == AgentDetailList::BillableFree;
      sql = "SELECT f.free_slno, ?, f.free_sub_code, s.sub_name, f.free_copies, f.free_start_date, f.free_end_date FROM " +
            year("circ_freedet") + " f JOIN " + year("circ_subscribermaster") +
            " s ON s.sub_code = f.free_sub_code AND s.unit_code = ? WHERE f.unit_code = ? AND f.free_agent_code = ?"
            " AND f.free_disabled <> 1 AND f.free_start_date <= ? AND f.free_pdt_code = ? AND f.free_bill = ?";
      // The first placeholder stands in the select list, so the kind's caption is bound ahead of
      // the units. The last value matches free_bill: 1 for the billable list, 0 for the plain one.
      params << (billable ? QStringLiteral("BILLABLE FREE") : QStringLiteral("FREE")) << w.unit << w.unit
             << agent << day << w.product << (billable ? 1 : 0);
      // This lands at the end of the WHERE and binds nothing, so the params stay in step.
      if (billable) sql += " AND f.free_copies > 0";
      if (!billable) {
        // The plain free lines follow the free-copy entries.
        sql = "SELECT * FROM (" + sql + ") e UNION ALL SELECT '', 'FREE', s.sub_code, s.sub_name, g.agent_current_copy,"
              " NULL, NULL FROM " + year("circ_ag_copy") + " g JOIN " + year("circ_subscribermaster") +
              " s ON s.sub_code = g.agent_sub_code AND s.unit_code = ? WHERE g.agent_code = ? AND g.unit_code = ?"
              " AND g.agent_product_code = ? AND g.agent_copy_type = ? AND g.agent_current_copy > 0"
              " AND g.agent_scheme_code = ''";
        // These follow the first half's params, as the second SELECT follows the first. Here the
        // agent is compared before the unit, unlike in the entries' query, so the order differs.
        params << w.unit << agent << w.unit << w.product << CopyTypeCode::UnbilledFree;
      }
      break;
    }
    case AgentDetailList::SubscriberSales:
      sql = "SELECT '', 'SUBSCRIBER SALES', g.agent_sub_code, s.sub_name, '', '', '' FROM " + year("circ_ag_copy") +
            " g JOIN " + year("circ_subscribermaster") +
            " s ON s.sub_code = g.agent_sub_code AND s.unit_code = ? WHERE g.unit_code = ? AND g.agent_code = ?"
            " AND s.sub_agent_code = ? AND g.agent_current_copy > 0 AND g.agent_product_code = ?"
            " AND g.agent_copy_type = ? AND g.agent_sub_code <> '' AND g.agent_scheme_code = ''";
      // The agent is bound twice: the copy line must be the agent's, and the subscriber must also
      // be recorded under that agent.
      params << w.unit << w.unit << agent << agent << w.product << CopyTypeCode::OwnSale;
      break;
    case AgentDetailList::OtherSale:
      sql = "SELECT j.jx_code, t.copy_name, s.sub_code, CONCAT(s.sub_name, ', ', s.sub_add1), j.jx_copies, '', '' FROM " +
            year("circ_jx") + " j JOIN " + year("circ_subscribermaster") +
            " s ON s.sub_code = j.jx_sub_code AND s.unit_code = ? JOIN " + year("copytypemaster") +
            " t ON t.copy_code = j.jx_copy_type WHERE j.unit_code = ? AND j.jx_agent_code = ? AND j.jx_status = 0"
            " AND j.jx_copies > 0 AND j.jx_pdt_code = ?"
            " AND ((j.jx_start_flag = 1 AND j.jx_crm_flag <> 3) OR j.jx_crm_flag = 3)";
      // A row with jx_crm_flag 3 is listed whatever its start flag; another needs jx_start_flag 1.
      // So start flag 0 with crm flag 3 is listed, and start flag 0 with crm flag 1 is not.
      params << w.unit << w.unit << agent << w.product;
      break;
  }
  // Entry copies are numbers in these lists; the free list shows them as texts.
  const bool copiesAsNumber = list == AgentDetailList::BillableFree || list == AgentDetailList::OtherSale;
  std::vector<AgentDetailRow> out;
  QSqlQuery q = db.query(sql, params);
  while (q.next()) {
    AgentDetailRow row;
    // Value i goes to sheet column i + 2, so values 5 and 6 are the start and end dates in columns
    // 7 and 8.
    for (int i = 0; i < 7; ++i) {
      const QVariant v = q.value(i);
      row.cells << (i >= 5 ? dateText(v) : v.toString());
    }
    row.copiesAsNumber = copiesAsNumber;
    out.push_back(std::move(row));
  }
  return out;
}

// Works in two queries: one for the opening total, one for the changes, whose plus and minus are
// then added up in order. With an opening of 121 and changes of +5 and -2, the rows show 126 and
// 124, and the closing is 124.
AgentAmendmentReport agentAmendmentReport(Db& db, const WorkingYear& w, const WorkSession& session,
                                          const QString& agentCode, const QString& agentSerialNo, const QDate& from,
                                          const QDate& to) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  const QString agent = agentCode.trimmed();
  const QString serial = agentSerialNo.trimmed();
  AgentAmendmentReport r;

  // The opening figure: each of the agent's lines with its copies as on From.
  const CopiesScope scope{w.finDb, w.unit, w.product, session.userTypeFlag, agent};
  const SqlPart lines = copiesOnDateSql(scope, from);
  QVariantList params = lines.params;
  // The params of the inner lines query come first because its text stands in the FROM, before the
  // joins and the WHERE.
  params << w.unit << w.unit << w.product << serial;
  // The first sum takes all the copies, the second only those of copy type class 0, the sale
  // copies that decide the bonus. COALESCE turns the NULL that SUM gives over no rows into 0.
  QString sql = "SELECT COALESCE(SUM(a.copies), 0), COALESCE(SUM(CASE WHEN t.copy_type = 0 THEN a.copies ELSE 0 END), 0)"
                " FROM (" + lines.sql + ") a JOIN " + year("circ_agmaster") +
                " m ON m.unit_code = ? AND m.agent_slno = a.agent_serialno JOIN " + year("circ_agdetails") +
                " d ON d.unit_code = ? AND d.agent_product_code = ? AND d.agent_serialno = a.agent_serialno"
                " AND d.agent_code = a.agent_code JOIN " + year("copytypemaster") +
                " t ON t.copy_code = a.copy_type WHERE a.agent_serialno = ? AND a.copies <> 0";
  // Can be appended because the text so far ends inside the WHERE. The same session flag goes into
  // the scope above, so the agent's detail row and its copy lines follow one rule.
  if (!session.userTypeFlag) sql += " AND d.agent_use_flag = 0";
  QSqlQuery o = db.query(sql, params);
  if (o.next()) {
    r.opening = o.value(0).toInt();
    // The bonus copy as the figures on the first tab give it for that day.
    if (BonusRule{productBonusThreshold(db, w)}.earnedBy(o.value(1).toInt())) ++r.opening;
  }

  // The changes after From up to To, never a row flagged unused.
  QSqlQuery q = db.query(
      "SELECT a.amendment_date, s.sub_name, s.sub_code, t.copy_name, a.amendment_plus, a.amendment_minus,"
      " a.amendment_scheme_code, u.user_name FROM " + year("amendment") + " a JOIN " + year("circ_agmaster") +
          " m ON m.unit_code = a.unit_code AND m.agent_slno = a.amendment_agent_serialno JOIN " + year("copytypemaster") +
          " t ON t.copy_code = a.amendment_copy_type LEFT JOIN " + year("circ_subscribermaster") +
          " s ON s.unit_code = a.unit_code AND s.sub_code = a.amendment_sub_code JOIN " +
          qualified(w.masterDb, "userdetails") +
          " u ON u.user_id = a.created_by WHERE a.unit_code = ? AND a.amendment_product_code = ?"
          " AND a.amendment_date > ? AND a.amendment_date <= ? AND a.amendment_use_flag = 0"
          " AND a.amendment_agent_code = ? AND a.amendment_agent_serialno = ?"
          " ORDER BY a.amendment_date, a.amendment_code",
      {w.unit, w.product, from, to, agent, serial});
  // The query leaves out changes dated on From itself, since the opening is already taken as on
  // that day; counting them here would add them twice. The rows must be read in the query's order
  // for each running total to be right.
  int running = r.opening;
  while (q.next()) {
    AgentAmendmentRow row;
    row.date = q.value(0).toDate();
    // The subscriber is left-joined, so a null code means the amendment's sub code has no row in
    // the subscriber master; such a change still counts and is shown as DEFAULT.
    const bool subscriber = !q.value(2).isNull();
    row.subscriberName = subscriber ? q.value(1).toString() : QStringLiteral("DEFAULT");
    row.subscriberCode = subscriber ? q.value(2).toString() : QString();
    row.copyName = q.value(3).toString();
    row.plus = q.value(4).toInt();
    row.minus = q.value(5).toInt();
    running += row.plus - row.minus;
    row.runningTotal = running;
    row.schemeCode = q.value(6).toString();
    row.userName = q.value(7).toString();
    r.rows.push_back(std::move(row));
  }
  // With no changes in the range the closing equals the opening.
  r.closing = running;
  return r;
}

}  // namespace circ
