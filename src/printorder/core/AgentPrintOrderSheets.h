#pragma once
// The sheets of the agent print order: the detail sheet (a header row, then the records of one
// list) and the amendment report (the agent, the range, the copies as on From, the changes with
// their running total, the copies as on To).
#include <QDate>
#include <QString>
#include <vector>

#include "common/core/ReportSheet.h"
#include "printorder/core/AgentPrintOrder.h"

namespace circ {

// Nine columns: "Slno", "Scheme Code", "Scheme Name", "Sub Code", "Name", "Copies",
// "Start Date", "End Date", "Status" in row 1.
void layOutAgentDetail(ReportSheet& sheet);
// Rows 2 down emptied; the header row stays.
void clearAgentDetail(ReportSheet& sheet);
// From row 2: the running number, then the record's columns 2 to 8.
void fillAgentDetail(ReportSheet& sheet, const std::vector<AgentDetailRow>& rows);

inline constexpr Rgb kAmendmentFigureColour = 0xC00000;
// "Copy As on " + the day + " = " + the copies.
QString copiesAsOn(const QDate& day, int copies);
void fillAmendmentReport(ReportSheet& sheet, const AgentAmendmentReport& report, const QString& agentCode,
                         const QString& agentName, const QDate& from, const QDate& to);

}  // namespace circ
