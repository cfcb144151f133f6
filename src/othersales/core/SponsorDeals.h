#pragma once
// Sponsor deals (circ_sponsor, circ_sponsdet): copies a client pays for, delivered by an agent
// to one subscriber on chosen days. Each day line puts its copies on the deal's own copy line
// for that day alone: the first open day at once through the copy posting, later days staged,
// and every stop staged for the next day.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "common/core/FieldCheck.h"
#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

namespace othersales {

inline const QString kSponsoredCopyType = QStringLiteral("CP00000021");
inline QString sponsorSeriesKey(const QString& unit) { return QStringLiteral("SP_") + unit; }

struct SponsorDay {
  QDate date;
  int copies = 0;
};

struct SponsorDeal {
  QString code, subCode, subName, clientName, clientAddress, canvasCode, canvasName;
  QString agentCode, agentSerial, agentName, agentLocation, productCode;
  int canvassedBy = -1;
  Money incentive, incentivePaid, dealAmount, rate;
  int copies = 0;
  QList<SponsorDay> days;
};

// The deal of the unit of `year` with that code, with its subscriber, agent and day lines.
std::optional<SponsorDeal> loadDeal(Db& db, const WorkingYear& year, const QString& code);

inline const QString kInvalidDealAgent = QStringLiteral("Invalid Agent.  ");
// The field a deal's rules name for its day lines, which the window opens rather than focuses.
inline const QString kDealDaysField = QStringLiteral("days");

// The sponsor window's rules of a new deal, in its order: the client's name and address, the
// subscriber (its code and the subscriber found for it), the canvasser's name, the agent (given,
// and known: `agentKnown`), the copies, a day line, and no more day copies than the deal's.
FieldCheck checkSponsorDeal(const SponsorDeal& d, bool agentKnown);

enum class DealSave { Saved, ClosedDay, NegativeCopies };
// Stores a new deal under the next free code of the series of the unit of `year` (in `d.code`
// afterwards), in one transaction; its copies are posted with the session's user flag. A deal the
// window refuses (checkSponsorDeal, its subscriber's name taken as its code, its agent looked up
// by code) throws FieldRefused first; a day line on a closed day or with negative copies is
// refused; nothing stored.
DealSave saveNewDeal(Db& db, const WorkingYear& year, const WorkSession& session, SponsorDeal& d);

// The deal's row as the sponsor window shows it, read when the deal is shown (before its values):
// the incentive update compares it under the deal's lock.
ShownRecord shownDeal(Db& db, const WorkingYear& year, const QString& code);

// The incentive figures of a stored deal, written only while the deal is still as shown
// (`shown`: shownDeal then), compared under the deal's lock; another workstation's figures, or
// a deal gone, are never written over. Once written, `shown` holds the deal as stored.
enum class IncentiveSave { Saved, ChangedElsewhere };
IncentiveSave updateIncentive(Db& db, const WorkingYear& year, ShownRecord& shown, const QString& code,
                              const Money& amount, const Money& paid);

// A delivering agent typed by code: the agent of the unit and product of `year`, not disabled,
// that bears it (those the agent lookup offers); none when no such agent exists.
struct DealAgent {
  QString serial, name, location;
};
std::optional<DealAgent> dealAgentByCode(Db& db, const WorkingYear& year, const QString& code);

// The sponsor list's columns, in the order of a sponsorListRows row (the value of column c is
// row[c - 1]); the deal's code is the record View opens.
namespace SponsorListCol {
enum : int { SlNo = 1, Code, Client, DealAmount, Copies, CanvassedBy, AgentCode };
}  // namespace SponsorListCol
// The sponsor list: deals of the working unit and product by code, the amount as "0.00".
QList<QStringList> sponsorListRows(Db& db, const WorkingYear& year);

// The products of the year's schema a deal may be for (those of the circulation), by code.
LookupRequest sponsorProductLookup(const QString& yearSchema);

}  // namespace othersales
}  // namespace circ
