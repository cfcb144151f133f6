#pragma once
// The agents a report lists, handed to the shared measures as a query, so each measure joins its
// money or copy rows to that set in SQL (a derived table) instead of reading all and filtering.
//
// The query yields one row per agent (duplicates are folded) with the column `agent_code`, and,
// when the rows it is matched with carry only the agent's serial number, `agent_serialno` too;
// a selection over several units (`sameUnit`) also yields `unit_code`, and an agent then meets
// only the rows of its own unit:
//
//   AgentSelection sel{{"SELECT d.agent_code FROM " + yearTable("circ_agdetails") + " d JOIN ... WHERE ...",
//                       {unit, product}}};
#include <QString>
#include <QVariantList>

#include "common/core/SqlPart.h"

namespace circ {

struct AgentSelection {
  enum class Match {
    Code,    // rows match on their agent code column
    Serial,  // rows match on their agent serial column; they are keyed by the selection's agent_code
  };
  SqlPart rows;  // empty: every agent (no join)
  Match match = Match::Code;
  // The rows carry `unit_code` and match only rows of the same unit (a report over several units).
  bool sameUnit = false;

  bool isEmpty() const { return rows.isEmpty(); }

  // " JOIN (...) sel ON sel.agent_code = <codeColumn>" (or on the serial column, and with
  // `sameUnit` on the unit column too), its values appended to `params`; empty for an empty
  // selection.
  QString join(const QString& codeColumn, const QString& serialColumn, QVariantList& params,
               const QString& unitColumn = {}) const {
    if (isEmpty()) return {};
    params << rows.params;
    const bool byUnit = sameUnit && !unitColumn.isEmpty();
    const QString unit = byUnit ? QStringLiteral("unit_code, ") : QString();
    const QString unitMatch = byUnit ? QStringLiteral(" AND sel.unit_code = ") + unitColumn : QString();
    if (match == Match::Serial)
      return QStringLiteral(" JOIN (SELECT DISTINCT ") + unit + QStringLiteral("agent_serialno, agent_code FROM (") +
             rows.sql + QStringLiteral(") sel0) sel ON sel.agent_serialno = ") + serialColumn + unitMatch;
    return QStringLiteral(" JOIN (SELECT DISTINCT ") + unit + QStringLiteral("agent_code FROM (") + rows.sql +
           QStringLiteral(") sel0) sel ON sel.agent_code = ") + codeColumn + unitMatch;
  }
  // The column a joined reading keys its rows by: the selection's code when matched by serial.
  QString keyColumn(const QString& codeColumn) const {
    return !isEmpty() && match == Match::Serial ? QStringLiteral("sel.agent_code") : codeColumn;
  }
};

}  // namespace circ
