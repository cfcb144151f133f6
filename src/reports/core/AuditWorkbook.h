#pragma once
// The circulation audit workbook of a unit: each daily agent's ledger balance at the end of the
// last completed month, the part of it that the credit period of the agent's type covers, and
// the age of the rest, placed month by month in the agent's earlier daily and Sunday bills
// (oldest last), with what lies beyond the months as old dues.
//
// A few set-based queries whatever the number of agents: the agents with their type, their
// balances at the end date, the credit-window debits of each bill-line table, and the bill lines
// of each ageing stage read in bulk (which give the daily lines' credit debits of the months they
// cover as well), in stretches of days read at once; the sums and the placing run in memory.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/core/Money.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

struct AuditWorkbookRequest {
  QString schema;
  QString unit;
  QDate endDate;              // the last day of the report's month (month 1)
  int months = 14;            // month columns, at least 6
  QStringList agentCodes;     // empty: every daily agent of the unit
  // Room the server gives a day's packed bill lines (the session's group_concat_max_len; its
  // max_allowed_packet caps it too): a list cut short is refused, never read as fewer lines.
  qint64 packedListBytes = qint64(1) << 30;
};

struct AuditAgentRow {
  QString serial, code;
  QString typeText;          // "CITY", "RURAL", "OS" or empty
  bool hasMaster = true;
  std::optional<Money> ledger, credit, balance, oldDues;
  std::vector<std::optional<Money>> zav, sun;  // index k-1 for month k
};

struct AuditWorkbook {
  std::vector<AuditAgentRow> rows;
  QStringList withoutMaster;  // codes of the agents without a master row, in order
};

// The sheet's columns: the agent's six, then a daily and a Sunday column per month (month 1
// first), then the old dues.
namespace AuditCol {
enum : int { Serial = 1, Code, Type, Ledger, CreditAllowed, Balance, FirstMonth };
}
constexpr int auditZavColumn(int month) { return AuditCol::FirstMonth + 2 * (month - 1); }
constexpr int auditSunColumn(int month) { return auditZavColumn(month) + 1; }
constexpr int auditOldDuesColumn(int months) { return auditZavColumn(months + 1); }

// The last day of the month before `today`.
QDate auditEndDate(const QDate& today);
// Credit months and the first ageing month of an agent type (null: others).
int creditMonths(std::optional<int> agentType);
int firstAgeingMonth(std::optional<int> agentType);
// The agent codes typed as a list: split at commas, blanks and single quotes trimmed off.
QStringList auditAgentCodes(const QString& typed);

AuditWorkbook buildAuditWorkbook(Db& db, const AuditWorkbookRequest& request);

// The title row and the two header rows for the unit, end date and month count; the rest cleared.
void setAuditSheet(ReportSheet& sheet, const QString& unit, const QDate& endDate, int months);
// The agent rows from row 4.
void writeAuditSheet(ReportSheet& sheet, const AuditWorkbook& book, int months);

}  // namespace circ
