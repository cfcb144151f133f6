#pragma once
// The other-sales list: the orders of the working unit and product with their subscriber,
// agent, canvasser, service and call record, in one query (one a stretch of order codes for a
// large unit). An order whose subscriber is kept by another unit (the unit named in its serial)
// shows that unit's subscriber and agent.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "common/core/ListBlock.h"
#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

namespace othersales {

struct DayRange {
  QDate from, to;
};

struct OrderListFilter {
  QString saleType;      // equal
  QString subCode;       // contained
  QString subName;       // contained
  QString agentCode;     // equal, trimmed
  bool avoidPaused = false;
  bool pausedAlone = false;
  std::optional<DayRange> canvassed, created, start, end;
};

// The subscriber of another unit, named by `unitExpr` (SQL over the order `j`), with its agent,
// for an order whose subscriber `s` the order's unit does not keep: a join over the year's
// `schema` giving o.sub_name, o.addr (the address), o.sub_phone, o.agent_code and o.agent_name.
// Binds the product.
QString otherUnitSubscriberJoin(const QString& unitExpr, const QString& schema);
// The address as the lists show it: the three lines joined by " ,".
QString addressColumns(const QString& alias);

// The order list's columns; a row of orderListRows holds the texts from Code on, so the value of
// column c is row[c - OrderListCol::Code]. Some headings name other than what stands below them
// ("Remarks" over the subscriber code, "Sl No" over the registration number, the second
// "Canvassed By" over the servicer).
namespace OrderListCol {
enum : int {
  SlNo = 1, Code, Scheme, SubName, Address, Phone, Copies, FromDate, ToDate, CreatedDate, CanvassedDate, AgentCode,
  AgentName, Status, SubCode, RegNo, CanvassedBy, CanvasserDepartment, ServicedBy, ServicerDepartment, InitialStatus,
  FinalStatus, InitialResponse, FinalResponse, TokenNo
};
}  // namespace OrderListCol
// The list as a block of sheet rows, one per order: the serial (a number from 1) in column SlNo,
// the texts from Code on, every cell in `look`. A unit's orders run to hundreds of thousands:
// they are read straight into compact cells, no row copied as texts first, a unit of more than
// `ordersPerStretch` orders in stretches of its order codes read at once.
inline constexpr int kOrdersPerStretch = 4000;
std::shared_ptr<SheetRows> orderListBlock(Db& db, const OrderListFilter& f, const WorkingYear& working,
                                          const CellStyle& look = {}, int ordersPerStretch = kOrdersPerStretch);
// The texts of the list's columns from Code on, one row per order (the block's cells as texts).
QList<QStringList> orderListRows(Db& db, const OrderListFilter& f, const WorkingYear& working);

// ---- The call centre's approval list ----
enum class StatusOption { None, All, UnApproved, Approved, Rejected, Pending, Billed };
enum class TypeOption { None, All, Fresh, Retained };

struct ApprovalFilter {
  QString saleType, subCode, subName, agentCode;
  StatusOption status = StatusOption::None;
  TypeOption type = TypeOption::None;
  std::optional<DayRange> canvassed, created, start;
};

struct ApprovalRow {
  QStringList columns;  // columns 2 to 27
  int crmFlag = 0;
};
QList<ApprovalRow> approvalListRows(Db& db, const ApprovalFilter& f, const WorkingYear& working);

// Entries per canvassed date and canvasser (the sale type, subscriber, agent and type are not
// applied; of the status options only the three single flags are).
struct SummaryGroup {
  QDate canvassedOn;  // invalid when none is stored
  QString canvasser;
  int count = 0;
};
QList<SummaryGroup> approvalSummary(Db& db, const ApprovalFilter& f, const WorkingYear& working);
// The year's orders `j` that `where` keeps (SQL binding `params`) counted per canvassed date and
// canvasser, by date then canvasser.
QList<SummaryGroup> canvassSummary(Db& db, const QString& where, const QVariantList& params, const WorkingYear& working);

// The department of an employee in the staff schema `hrSchema`: a join on `employeeSlno` (SQL)
// giving column `alias`.dept_name.
QString departmentJoin(const QString& alias, const QString& employeeSlno, const QString& hrSchema);
// The department the join found, as the lists show it: NULL (an empty cell) when the employee or
// the department row is missing, "0" for a department row without a name.
QString departmentName(const QString& alias);

// A subscriber of the unit with its agent (empty agent fields when the agent is not kept), as the
// free copy and sponsor windows take them after the subscriber lookup; of the unit and year handed
// in.
struct SubscriberAgent {
  QString subName, agentCode, agentSerial, agentName, agentLocation;
  bool agentKept = false;
};
std::optional<SubscriberAgent> subscriberAgent(Db& db, const QString& subCode, const WorkingYear& working);

// F1 of the list's code boxes; the agent lookup lists the agents of the unit, product and year
// handed in.
LookupRequest listAgentLookup(const QString& typed, const WorkingYear& working);
LookupRequest saleTypeLookup(const QString& typed);
// The lists' subscriber lookup, narrowed to the agent's subscribers when one is typed; its name
// column headed as each list heads it.
// Of the unit of `year`, as are the two below.
LookupRequest listSubscriberLookup(const WorkingYear& year, const QString& typed, const QString& agentCode,
                                   const QString& nameHeader = QStringLiteral("Subscriber Name"));
// F1 of the subscriber code of the free copy window (at most 16,000 rows) and of the sponsor
// window (the subscribers of the product of `year`).
LookupRequest freeCopySubscriberLookup(const WorkingYear& year, const QString& typed);
LookupRequest sponsorSubscriberLookup(const WorkingYear& year, const QString& typed);

}  // namespace othersales
}  // namespace circ
