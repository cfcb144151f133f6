#include "masters/core/AgencyStatus.h"

#include <QHash>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Names.h"
#include "common/core/ParallelReads.h"
#include "common/core/ColumnPrint.h"
#include "common/core/ReportLayout.h"
#include "copies/core/AgentCopyFigures.h"
#include "copies/core/CopiesOnDate.h"
#include "masters/core/SqlValues.h"

namespace circ {

namespace {
// An agent's code as the server's text comparison matches it, blanks around it dropped as TRIM does.
QString trimmedCodeKey(const QString& code) {
  qsizetype from = 0;
  while (from < code.size() && code[from] == QLatin1Char(' ')) ++from;
  return codeKey(code.mid(from));
}
}  // namespace

QList<AgencyStatusRow> agencyStatus(Db& db, const QString& unit, AgencyStatusKind kind, const QDate& from,
                                    const QDate& to, const WorkingYear& year, const WorkSession& session) {
  const WorkingYear& y = year;
  const auto yearTable = [&y](const char* table) { return qualified(y.finDb, table); };
  const bool started = kind == AgencyStatusKind::Started;
  const QString day = started ? "d.agent_doj" : "d.agent_status_date";
  // Only rows with use flag 0 count, whoever reads (a status report).
  const CopiesScope scope{y.finDb, unit, y.product, false, {}};
  const SqlPart lines = copiesOnDateSql(scope, to);
  const QString outstanding = yearTable("circ_outstanding");
  const QVariant user = session.userId;

  // Three readings at once, joined here by the agent's code: one statement joining the unit's
  // balances and copies grouped through temporary tables waited for both in turn.
  const QString agentsSql =
      "SELECT d.agent_code, m.agent_name, m.agent_location, " + day + ", p.promoter_name FROM " +
      yearTable("circ_agdetails") + " d LEFT JOIN " + yearTable("circ_agmaster") +
      " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code LEFT JOIN " + yearTable("fieldpromoter") +
      " p ON p.promoter_code = d.agent_promoter_code AND p.promoter_product_code = ? AND p.unit_code = d.unit_code"
      " WHERE d.unit_code = ? AND d.agent_product_code = ? AND EXISTS (SELECT 1 FROM " +
      qualified(y.masterDb, "unitmaster") + " um JOIN " + qualified(y.masterDb, "unitaccess") +
      " ua ON ua.unit_code = um.unit_code WHERE um.unit_code = d.unit_code AND ua.user_id = ? AND "
      "um.unit_app_circ = 0) AND " + day + " BETWEEN ? AND ?" + QString(started ? "" : " AND d.agent_disabled = 1") +
      " ORDER BY " + day + ", d.agent_code";
  const QVariantList agentsParams{y.product, unit, y.product, user, from, to};
  // Balances of the latest period end, this unit only: every product's rows at that end, the
  // product first by priority picked here. Ranking them on the server (a window over the rows)
  // took four times the reading, and unless the period ends lead the join the server reads every
  // period of the unit for them.
  const QString balancesSql =
      "SELECT o.os_agent_code, pm.product_priority, o.product_code, o.os_closing_bal, o.os_sec_bal FROM (SELECT "
      "os_agent_code, MAX(os_to_date) AS last_to FROM " + outstanding + " WHERE product_code = ? AND unit_code = ? "
      "GROUP BY os_agent_code) l STRAIGHT_JOIN " + outstanding + " o ON o.unit_code = ? AND o.os_agent_code = "
      "l.os_agent_code AND o.os_to_date = l.last_to JOIN " + yearTable("productmaster") +
      " pm ON pm.product_code = o.product_code";
  const QVariantList balancesParams{y.product, unit, unit};
  // Own-sale copies of agents in use.
  const QString copiesSql =
      "SELECT l.agent_code, SUM(" + QString(started ? "l.copies" : "a.amendment_previous_copies") +
      ") AS copies FROM (" + lines.sql + ") l JOIN " + yearTable("amendment") +
      " a ON a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_code = l.amendment_code JOIN " +
      yearTable("circ_agdetails") +
      " u ON u.unit_code = ? AND u.agent_product_code = ? AND u.agent_serialno = l.agent_serialno AND "
      "u.agent_code = l.agent_code AND u.agent_use_flag = 0 WHERE l.copy_type = ? GROUP BY l.agent_code";
  QVariantList copiesParams = lines.params;
  copiesParams << unit << y.product << unit << y.product << kOwnSaleType;

  struct Listed {
    AgencyStatusRow row;
    bool hasCode = false;
  };
  struct Balance {
    QVariant ledger, security;
    qint64 priority = 0;
    QString product;
  };
  QList<Listed> listed;
  QHash<QString, Balance> balances;
  QHash<QString, int> copies;
  auto text = [](const QSqlQuery& q, int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
  const std::vector<DbRead> reads{
      [&](Db& on) {
        QSqlQuery q = on.query(agentsSql, agentsParams);
        enum Field { AgentCode, AgentName, Location, Day, Promoter };  // the select list's order
        while (q.next())
          listed.append({{text(q, AgentCode), text(q, AgentName), text(q, Location), text(q, Promoter),
                          q.value(Day).toDate(), std::nullopt, std::nullopt, 0},
                         !q.value(AgentCode).isNull()});
      },
      [&](Db& on) {
        QSqlQuery q = on.query(balancesSql, balancesParams);
        enum Field { AgentCode, Priority, Product, Ledger, Security };  // the select list's order
        while (q.next()) {
          Balance b{q.value(Ledger), q.value(Security), q.value(Priority).toLongLong(), text(q, Product)};
          const QString key = codeKey(text(q, AgentCode));
          const auto at = balances.find(key);
          if (at == balances.end())
            balances.insert(key, std::move(b));
          else if (b.priority < at->priority ||
                   (b.priority == at->priority && compareCodeText(b.product, at->product) < 0))
            *at = std::move(b);
        }
      },
      [&](Db& on) {
        QSqlQuery q = on.query(copiesSql, copiesParams);
        enum Field { AgentCode, Copies };  // the select list's order
        while (q.next()) copies.insert(codeKey(text(q, AgentCode)), q.value(Copies).toInt());
      }};
  runReadsAtOnce(db, reads);

  QList<AgencyStatusRow> out;
  out.reserve(listed.size());
  for (Listed& l : listed) {
    AgencyStatusRow& r = l.row;
    if (l.hasCode) {
      // The balances meet the agent's code trimmed; a balance row's own code was matched as stored.
      if (const auto b = balances.constFind(trimmedCodeKey(r.agentCode)); b != balances.constEnd()) {
        // No outstanding row at all: both cells stay empty.
        if (!b->ledger.isNull() || !b->security.isNull()) {
          r.ledger = Money::fromVariant(b->ledger);
          r.security = Money::fromVariant(b->security);
        }
      }
      r.copies = copies.value(codeKey(r.agentCode), 0);
    }
    out << std::move(r);
  }
  return out;
}

namespace {
namespace C = AgencyStatusCol;

// The sheet keeps no markers: its last column, the copies, is shown and exported like the others.
ReportLayout statusLayout(bool started) {
  return ReportLayout(ReportLayout::Form::Standard,
                      namedColumns({{C::Serial, {.caption = "Sl No", .width = 1600, .printWidth = 10}},
                                    {C::AgentCode, {.caption = "Agent Code", .width = 3000, .printWidth = 10}},
                                    {C::Name, {.caption = "Name", .width = 6000, .printWidth = 10}},
                                    {C::Location, {.caption = "Location", .width = 6000, .printWidth = 25}},
                                    {C::Day, {.caption = started ? "Started Date" : "Dropped Date", .width = 3500,
                                              .printWidth = 8}},
                                    {C::Spare, {.caption = "", .width = 0, .printWidth = 12, .printAlign = "R"}},
                                    {C::Promoter, {.caption = "Promoter", .width = 8000, .printWidth = 20}},
                                    {C::Ledger, {.caption = "Ledger Bal", .width = 4000, .number = true, .printWidth = 10}},
                                    {C::Security, {.caption = "Sec Bal", .width = 4000, .number = true, .printWidth = 10}},
                                    {C::Copies, {.caption = "Cur Copy", .width = 4000, .number = true, .printWidth = 12}}}),
                      ReportLayout::kNoMarkerColumn);
}
}  // namespace

void layOutAgencyStatus(ReportSheet& sheet, const QString& product, const QString& unitName, bool started) {
  statusLayout(started).apply(sheet, {"ZQ - " + ProductName(product), unitName, "Agents Status Report"});
}

int fillAgencyStatus(ReportSheet& sheet, AgencyStatusKind kind, const QDate& from, const QDate& to,
                     const QList<AgencyStatusRow>& rows) {
  const bool started = kind == AgencyStatusKind::Started;
  const ReportLayout layout = statusLayout(started);
  layout.clearBody(sheet);
  layout.setTitle(sheet, QString("Agents Status Report ") + (started ? "[ Started ] from " : "[ Dropped ] from ") +
                             from.toString("dd-MM-yy") + " to " + to.toString("dd-MM-yy"));
  const int head = layout.headerRow();
  int row = head;
  for (const AgencyStatusRow& r : rows) {
    sheet.raiseRowCount(++row);
    sheet.setText(row, C::Serial, QString::number(row - head));
    sheet.setText(row, C::AgentCode, r.agentCode);
    sheet.setText(row, C::Name, r.name);
    sheet.setText(row, C::Location, r.location);
    sheet.setText(row, C::Day, shortDate(r.day));
    sheet.setText(row, C::Promoter, r.promoter);
    // Rounded to whole paise.
    if (r.ledger) sheet.setNumber(row, C::Ledger, double(r.ledger->paise()) / 100.0);
    if (r.security) sheet.setNumber(row, C::Security, double(r.security->paise()) / 100.0);
    sheet.setNumber(row, C::Copies, r.copies);
    sheet.setRowKind(row, RowKind::Detail);
    const SheetRange whole = SheetRange::row(row, C::Serial, C::Count);
    sheet.setFont(whole, ReportFonts::body(RowKind::Detail));
    sheet.setAlignment(SheetRange::row(row, C::Serial, C::Promoter), HAlign::Left, VAlign::Centre);
  }
  if (row > head) layout.alignNumberColumns(sheet, layout.firstBodyRow(), row);
  return row;
}

PrnFrame agencyStatusPrintout(const ReportSheet& sheet) {
  const ReportLayout layout = statusLayout(true);
  // The last caption runs three characters past its figures.
  return tablePrintout(sheet, layout, {.fileName = "rpt", .condensed = true, .breakLine = 62, .lastCaptionWider = 3});
}

}  // namespace circ
