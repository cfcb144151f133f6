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

// The detail sheet's columns in sheet order, each named where it is written or read back; a
// record fills those from SchemeCode to EndDate.
namespace AgentDetailCol {
enum : int { Serial = 1, SchemeCode, SchemeName, SubCode, Name, Copies, StartDate, EndDate, Status, Count = Status };
}  // namespace AgentDetailCol
// The amendment report's columns, the same way.
namespace AmendmentCol {
enum : int { Date = 1, Subscriber, CopyType, Plus, Minus, Total, SchemeNo, SubscriberCode, User, Count = User };
}  // namespace AmendmentCol

// The captions "Slno", "Scheme Code", "Scheme Name", "Sub Code", "Name", "Copies",
// "Start Date", "End Date", "Status" in row 1.
void layOutAgentDetail(ReportSheet& sheet);
// Rows 2 down emptied; the header row stays.
void clearAgentDetail(ReportSheet& sheet);
// From row 2: the running number, then the record's columns.
void fillAgentDetail(ReportSheet& sheet, const std::vector<AgentDetailRow>& rows);

inline constexpr Rgb kAmendmentFigureColour = 0xC00000;
// "Copy As on " + the day + " = " + the copies.
QString copiesAsOn(const QDate& day, int copies);
void fillAmendmentReport(ReportSheet& sheet, const AgentAmendmentReport& report, const QString& agentCode,
                         const QString& agentName, const QDate& from, const QDate& to);

}  // namespace circ
