#pragma once
// One agent's print order: its copies on a day by kind beside its slip, the records behind each
// kind, and its amendments over a range with the copies before and after them.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/core/WorkingContext.h"
#include "copies/core/AgentCopyFigures.h"

namespace circ {

class Db;

// The figures on `day` of the agent of the unit and product of `year`, with the product's bonus
// threshold: one bonus copy once the sale copies reach it (none when it is 0 or less).
CopyFigures agentPrintOrderFigures(Db& db, const WorkingYear& year, const QString& agentCode, const QDate& day);

// The lists behind the figures.
enum class AgentDetailList { Scheme, PureSale, BillableFree, Free, SubscriberSales, OtherSale };

struct AgentDetailRow {
  QStringList cells;           // the detail sheet's columns from its scheme code to its end date
  bool copiesAsNumber = false;  // the copies are a number rather than a text
};

// The records of one list for the agent on `day`, in the list's order, of the year handed in.
std::vector<AgentDetailRow> agentDetailList(Db& db, AgentDetailList list, const QString& agentCode, const QDate& day,
                                            const WorkingYear& year);

struct AgentAmendmentRow {
  QDate date;
  QString subscriberName;  // "DEFAULT" for the agent's own line
  QString copyName;
  int plus = 0;
  int minus = 0;
  int runningTotal = 0;
  QString schemeCode;
  QString subscriberCode;
  QString userName;
};

struct AgentAmendmentReport {
  int opening = 0;  // the copies as on From, the bonus copy included
  std::vector<AgentAmendmentRow> rows;
  int closing = 0;
};

// The agent's copies as on `from` (rows flagged unused count for a holder of the second-view
// flag), then every change dated after `from` up to `to` (never a flagged row), by date and
// code, with the running total; of the year's unit and product, the flag the session's user's.
AgentAmendmentReport agentAmendmentReport(Db& db, const WorkingYear& year, const WorkSession& session,
                                          const QString& agentCode, const QString& agentSerialNo, const QDate& from,
                                          const QDate& to);

}  // namespace circ
