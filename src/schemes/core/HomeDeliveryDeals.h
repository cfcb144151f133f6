#pragma once
// Home-delivery deals (circ_yq): a client pays a deal amount for copies that agents deliver to
// schools, one distribution line (circ_yqtrans) per school, the amount split over groups
// (circ_yqgroups). Every line is a copy line of copy type "CP00000002" keyed by its agent, sub
// code and the deal serial as scheme code: a line starting on the first open day posts its
// copies at once through the copy posting, a later one is staged. Every save runs in one
// transaction with its series; a refused or failed save stores nothing.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/FieldCheck.h"
#include "common/core/Money.h"
#include "common/core/ShownRecord.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

inline const QString kDealCopyType = QStringLiteral("CP00000002");
// The line of a deal without a subscriber.
inline const QString kDealDefaultSub = QStringLiteral("DEFAULT");

// Users who may change the canvasser, deal amount and incentive of a stored deal.
namespace DealRights {
inline const QString Change = QStringLiteral("deal_change");
inline const QStringList ChangeDefaults{"601", "215"};
}  // namespace DealRights

inline const QString kDealLineEditQuestion = QStringLiteral("Are you sure edit SOLVANTI Copies of this Agent?");
inline const QString kDealLineNotStored = QStringLiteral("Save the Deal before Editing its Lines.   ");
inline const QString kDealLineStaged = QStringLiteral("The Copies of this Line are not Transferred yet.   ");

struct DealLine {
  QString agentCode, agentSerialNo;
  QString subCode;  // "DEFAULT" for a line without a subscriber
  QDate start;
  QString distAgentCode, distAgentSerialNo;
  Money comm;
  int status = 0;  // 0 live, 1 disabled
  QDate statusDate;
  int copies = 0;
  bool stored = false;  // loaded from storage: an update leaves it alone
};

struct DealGroup {
  QString code;
  Money amount;
};

struct Deal {
  QString serial;  // empty until saved
  QString no, clientName, address;
  int canBy = -1;  // "Agent", "Promoter", "Inspector", "Others", "Staff"
  QString canCode, canName;
  Money dealAmt, rate;
  QString productCode;
  int totCopies = 0;
  QDate date;
  Money incentive;
  QList<DealGroup> groups;
  QList<DealLine> lines;
};

// Copies the deal amount buys at the rate, halves away from zero; 0 without a rate.
int dealCopies(const Money& amount, const Money& rate);

// The deal window's checks of a new deal, in its order: the client's name and address and the
// canvasser's name as typed, a group, the groups' amounts adding up to the deal amount, a school.
// A refused group or school names its grid's cell: kDealGroupCode, kDealGroupAmount, kDealSchool.
FieldCheck checkNewDeal(const Deal& d);
inline const QString kDealGroupCode = QStringLiteral("GrGroups.Code");
inline const QString kDealGroupAmount = QStringLiteral("GrGroups.Amount");
inline const QString kDealSchool = QStringLiteral("GrYq.AgentCode");

struct DealSaved {
  bool ok = false;
  QString serial;
  int refusedLine = -1;  // the line whose start date is closed (its index), when refused for it
};

// Stores a new deal in the year's unit and schema: the window's checks (checkNewDeal) refuse
// first (FieldRefused, nothing stored); a line starting on or before the last closed day
// refuses the whole save ("This Date is already finalized.   "); then, in one transaction, the
// serial from "YQ_" + unit, the deal, its lines and groups, and each line's copies (staged ones
// as the session's user stages them).
DealSaved saveNewDeal(Db& db, const WorkingYear& year, const WorkSession& session, const Deal& d);

// Rewrites the deal's header and stores the lines added since it was loaded, with their copies
// (a line not starting on the first open day is staged), inside the caller's open transaction;
// a refusal throws DbError with its message.
void updateDealIn(Db& db, const WorkingYear& year, const WorkSession& session, const Deal& d);

// One stored line's new copies and distributing agent. The copies change by one amendment from
// the first open day against the line's running copies, read under its lock.
struct DealLineEdit {
  QString serial, agentCode, agentSerialNo, subCode;
  int copies = 0;
  QString distAgentCode, distAgentSerialNo;
};
// The day from which an edit of copies holds: the day after the year's last closed day.
QDate dealEditDay(Db& db, const WorkingYear& year);
// The stored line of `e`'s deal, agent and subscriber as an edit window shows it, read now: its
// copies and distributing agent.
ShownRecord shownDealLine(Db& db, const WorkingYear& year, const DealLineEdit& e);
// False, with the reason shown, when nothing was stored (outside the default year, `defaultYear`
// false, among them); `changedElsewhere` then tells a line
// stored otherwise than `shown` (kChangedElsewhere). Stored, `shown` holds the line as stored.
bool editDealLine(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear, const DealLineEdit& e,
                  ShownRecord& shown, bool* changedElsewhere = nullptr);

// A stored deal with its groups and lines, as the deal window shows it; `unit` empty: the
// year's unit's names.
struct LoadedDealLine {
  DealLine line;
  QString agentName, subName, distAgentName;
};
struct LoadedDeal {
  bool found = false;
  Deal deal;
  QStringList groupNames;
  QList<LoadedDealLine> lines;
};
LoadedDeal loadDeal(Db& db, const WorkingYear& year, const QString& serial, const QString& unit = {});
// A deal's header as an edit compares it (the columns the deal window shows and its edit
// writes), by its unit (empty: the year's unit), from one table so that a save can lock it.
SqlPart dealImage(const WorkingYear& year, const QString& serial, const QString& unit = {});
// The deal's stored lines as an edit compares them, one text per line in a fixed order; `locked`
// takes the lines' row locks (inside the caller's transaction).
QStringList dealLinesImage(Db& db, const WorkingYear& year, const QString& serial, bool locked);

}  // namespace circ

namespace circ {

// The deal lists' columns, in the order of a dealListRows row (the value of column c is
// row[c - 1]).
namespace DealListCol {
enum : int {
  SlNo = 1, Serial, Client, Address, Amount, AgentCode, AgentNameAddress, Copies, Receipts, Balance, DistAgent,
  DistAgentName, RegNo, CanvassedBy
};
}  // namespace DealListCol
// The deal list: one row per deal of the working unit whose counted lines (of agents set up for
// the working product) hold copies, by serial. With `search`, a line counts when its agent's
// name, the client's name or the serial contains the text, or its agent code is the text.
// A row: number, serial, client, address, amount (a number), agent code, agent name and place,
// copies, receipts and balance (empty), distributing agent, its name, registration number,
// canvasser. The agent columns come from the deal's first counted line by agent code.
QList<QVariantList> dealListRows(Db& db, const QString& search, const WorkingYear& year);
// The same list from another year's schema; `olderYear`: the carry-over's list, counting only
// lines with copies and not searching the serial.
QList<QVariantList> dealListRowsIn(Db& db, const QString& schema, const QString& search, bool olderYear,
                                   const WorkingYear& year);

}  // namespace circ
