#pragma once
// Changes to a stored other-sales order: the edit (copies only lowered, a lowering of a started
// order posted as a minus change of its copy line) and the stop of its copies. Each runs in one
// transaction with the order read under lock, so it acts on the order as stored now.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/FieldCheck.h"
#include "common/core/Lookup.h"
#include "common/core/ShownRecord.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

namespace othersales {

// Rights: settings listing user ids, the super user by default; `holds` tells whether the user
// holds the right.
namespace OrderRights {
inline const QString Edit = QStringLiteral("OtherSalesEditUsers");
inline const QString EditVerified = QStringLiteral("OtherSalesEditVerifiedUsers");
inline const QString Type = QStringLiteral("OtherSalesTypeUsers");
inline const QString CanvasserExempt = QStringLiteral("OtherSalesCanvasserExemptUsers");
inline const QString Stop = QStringLiteral("OtherSalesStopUsers");
inline const QString CopyReduction = QStringLiteral("OtherSalesCopyReductionUsers");
inline const QStringList Defaults{"1"};
bool holds(const QString& right, const QString& userId);
}  // namespace OrderRights

// Subscriber codes of the settings: the only subscribers of sale type CP00000185, and the
// head office's default subscriber.
QStringList defaultSubscribers();
QString headOfficeSubscriber();
inline const QString kDefaultSubscriberSaleType = QStringLiteral("CP00000185");

// The order series of a sale type: its prefix and the unit code.
QString orderSeriesKey(const QString& saleType, const QString& unit);

inline const QString kIncreaseMessage = QStringLiteral("You are not allowed to increase copies");
inline const QString kNoClosedDateMessage =
    QStringLiteral("No amendment date has been finalized for this unit and product: the change cannot be dated.   ");
inline const QString kNotStartedMessage =
    QStringLiteral("The copies of this entry have not been started: there is nothing to stop.   ");
inline const QString kAlreadyStoppedMessage = QStringLiteral("Copy for this Subscriber is already Stopped");

inline const QString kDefaultAgentMessage = QStringLiteral("Amendments are not allowed for Default Agent");

// The order window's boxes that its save's rules judge, as shown: the order's code, sale type,
// subscriber, well-wisher and location, its agent's default flag and edition (the lookup's), the
// canvassing and serving persons' names, the copies, the end date when one is set, and the
// canvassed date.
struct OrderEntry {
  QString jxCode, saleType, subCode, agentDefault, welCode, location, canvasName, serviceName, region;
  int copies = 0;
  bool endDated = false;
  QDate start, end, canvassedOn;
};
// The order window's rules of a save, new or edited, in its order, with the window's message,
// icon and box; `exempt`: the user need name neither the canvassing nor the serving person.
FieldCheck checkOrderEntry(const OrderEntry& e, bool exempt);

struct OrderChanges {
  OrderEntry shown;  // the rest of the order as the window shows it, judged with the changes
  QString code;
  QString regNo;
  int copies = 0;  // wanted
  int canvassedBy = -1;
  QString canvasCode, canvasName;
  QDate canvassedOn;
  int servicedBy = -1;
  QString serviceCode, serviceName;
  int type = -1;
};

enum class OrderSave { Saved, Increased, NotFound, NoClosedDate, ChangedElsewhere };

// The order's row (in the year's schema and unit) as the order windows show it and an edit writes
// it, which the edit, a call-centre decision and a start compare with under the order's lock.
SqlPart orderImage(const WorkingYear& year, const QString& code);

// Inside the caller's transaction, on the order of the year's schema and unit. The order must
// still be as shown (`shown`: shownOrder's order part), else nothing is written
// (ChangedElsewhere), and meet the window's rules (checkOrderEntry over the changes and the rest
// as shown, the session's user's exemption; FieldRefused). The copies are compared with those stored now; a lowering by a holder of
// the reduction right (the session's user) is stored, and for a started order posted as a minus
// change dated the first open amendment day (an order not started yet has no copies to post).
OrderSave saveOrderChanges(Db& db, const WorkingYear& year, const WorkSession& session, const ShownRecord& shown,
                           const OrderChanges& changes);

enum class StopOutcome { Stopped, AlreadyStopped, NotStarted, NotFound, NoClosedDate, ChangedElsewhere };
// The order window's rules of a stop, in its order, each with the critical icon: the user's stop
// right, copies left to stop (`copies` < 0: none known), a reason chosen.
FieldCheck checkOrderStop(const QString& userId, int copies, const QString& reasonId);
// Stops a started order's copies in a transaction of its own, while the order is as shown
// (`shown`, as above): the minus change of all its copies, with the reason, and the order's
// copies 0 with the reason. One stopped, lowered or changed elsewhere since is not stopped here.
// A stop the rules refuse (checkOrderStop over the stored copies and the session's user) throws
// FieldRefused, its copies stopped already giving AlreadyStopped; nothing is written.
StopOutcome stopOrderCopies(Db& db, const WorkingYear& year, const WorkSession& session, const ShownRecord& shown,
                            const QString& code, const QString& reasonId);

// ---- The order window's lookups (F1), in the schema, unit and product of `year` ----
// Agents of the unit and product, active in both: code, name, serial number, location, field
// promoter, edition and the default flag.
LookupRequest orderAgentLookup(const WorkingYear& year, const QString& typed);
// The other-sales sale types but "CP00000183", by name: code and name.
LookupRequest orderSaleTypeLookup(const WorkingYear& year, const QString& typed);
// The unit's subscribers by code, at most 1000: code, name and address.
LookupRequest orderSubscriberLookup(const WorkingYear& year, const QString& typed);
inline constexpr int kOrderSubscriberLookupRows = 1000;
// The well-wishers of the kind chosen (positions of the well-wisher list: shakha, residence
// association, well-wisher) in the unit, by name: code, name, then the contact person and
// location (a well-wisher has no contact: code, name, location). Empty sql: no kind.
LookupRequest wellWisherLookup(const WorkingYear& year, int kind);

// The delivering agent a subscriber of the unit of `year` brings: the agent's row of the
// product (its code, serial, name, location, field promoter, edition and default flag).
struct OrderAgent {
  QString code, serial, name, location, promoter, edition;
  bool isDefault = false;
};
std::optional<OrderAgent> subscriberOrderAgent(Db& db, const WorkingYear& year, const QString& subCode);

// F1 of the canvasser and service code boxes by the kind chosen (positions of the canvasser
// list; the service list's "Staff" and "Agent" map to 4 and 0). Empty sql: no lookup. The agents
// offered are those not disabled and billed for the product; `unbilledAgentsToo` offers the agents
// the bill run leaves out as well (the sponsor window's lookups). Staff come from the year's staff
// and master schemas.
LookupRequest canvasserLookup(const WorkingYear& year, int canvasserKind, const QString& typed,
                              bool unbilledAgentsToo = false);

}  // namespace othersales
}  // namespace circ
