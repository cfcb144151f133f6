#pragma once
// The agent list: the agents of the working unit that have a line for the working product,
// filtered as the search boxes say, read in one query (current copies included) for the sheet.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/Money.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct AgentListFilter {
  QString code;      // contained in the agent code, or (trimmed) in the serial
  QString name;      // start of the agent's name
  QString location;  // start of the location
  bool active = false;
  bool inactive = false;
  bool salary = false;
  bool stall = false;
  std::optional<int> saleType;  // 0 Sale, 1 Solvanti, 2 Sponsor; none: every sale type
};

// The sheet's columns in sheet order, each named where it is written or read back; their heads
// and widths are declared beside the writer (`agentListColumns`).
namespace AgentListCol {
enum : int {
  Serial = 1, Code, Name, Location, Address1, Address2, Address3, Phone,
  ListedCode,   // the code again, under "Agent Serial No"
  AgentSerial,  // hidden
  Promoter, Copies, CommissionInPercent, Commission, Stall, Area, SecurityInPercent, SecurityContribution,
  Count = SecurityContribution
};
}  // namespace AgentListCol

// One row of the sheet.
struct AgentListRow {
  int slNo = 0;
  QString agentCode;
  QString name, location, address1, address2, address3, phone;
  QString serial;
  QString promoterName;
  int copies = 0;
  bool commissionPercent = false;
  Money commission;
  bool stall = false;
  QString areaName;
  bool securityPercent = false;
  Money securityContribution;
};

// The sheet's columns, one each in sheet order: head and width.
QList<ReportColumn> agentListColumns();

// Read over `db` in `year` (a list built on a worker hands them in).
QList<AgentListRow> agentList(Db& db, const AgentListFilter& filter, const WorkingYear& year, const WorkSession& session);

class ReportSheet;
// The list's sheet: headers in row 1 with their widths and formats, nothing below them.
void layOutAgentListSheet(ReportSheet& s);
// Writes the rows under the headers (row 1 stays); returns the last row written.
int fillAgentListSheet(ReportSheet& s, const QList<AgentListRow>& rows);
// "Agent List      [ALL]   [12   Agents]" and its Active / Disabled forms.
QString agentListCaption(const AgentListFilter& filter, int rows);

}  // namespace circ
