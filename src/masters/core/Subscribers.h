#pragma once
// Subscribers: readers who take copies through an agent. The insert under the unit's series,
// the edit with its name test, the list search and the created details.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/FieldCheck.h"
#include "common/core/SqlPart.h"
#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// The boxes of the subscriber window as typed.
struct SubscriberEntry {
  QString name, add1, add2, add3, phone, email, agentCode, agentSerial;
};

struct SubscriberRecord {
  QString code;
  SubscriberEntry entry;
  QString agentName;
};

// Messages of the subscriber windows.
inline const QString kSubscriberExists = QStringLiteral("Subscriber Already Exists.   ");
inline const QString kSubscriberNoAgent = QStringLiteral("Please Enter the agent code.   ");
inline const QString kSubscriberEditBlocked = QStringLiteral("This Feature is Currently Blocked.");
// The product whose subscribers may be edited.
inline const QString kSubscriberEditProduct = QStringLiteral("BRV");
// The most rows the list shows (the highest codes).
constexpr int kSubscriberListCap = 16000;

// The subscribers' table, qualified.
QString subscriberTable(const WorkingYear& year);
// The series of the unit's subscriber codes.
QString subscriberSeriesKey(const WorkingYear& year);

// The rules a subscriber is saved under (the window tells them at Save, the store runs them
// again inside its save). A new one: a name and the first two address lines (a box of blanks
// passes), and an agent: its code and serial (the window asks besides for the name its lookup
// shows, the sign that the agent was picked).
FieldCheck checkNewSubscriber(const SubscriberEntry& e);
// An edit: the agent confirmed through its lookup (a serial, not blank).
FieldCheck checkEditedSubscriber(const SubscriberEntry& e);

// The subscriber of the code (any unit), joined with its agent of the same unit; none when
// either row is missing.
std::optional<SubscriberRecord> loadSubscriber(Db& db, const QString& code, const WorkingYear& year);
// The year's unit's subscriber as an edit compares it: the columns the window shows and its
// edit writes, from one table so that a save can lock it.
SqlPart subscriberImage(const QString& code, const WorkingYear& year);

// Stores a new subscriber of the year's unit and product, texts trimmed, in one transaction:
// the code taken from the series under its lock, codes already stored (in any unit) passed
// over. Returns the code. Throws FieldRefused (checkNewSubscriber), NumberSeriesMissing or DbError.
QString insertSubscriber(Db& db, const SubscriberEntry& e, const WorkingYear& year, const WorkSession& session);

enum class SubscriberEdit { Saved, NameTaken, NotStored };
// Stores an edit of the year's unit's subscriber `code` inside the caller's transaction: refused
// when the trimmed new name differs from the trimmed kept name and another subscriber of the unit
// bears it; nothing written when no stored row holds the code. Throws FieldRefused
// (checkEditedSubscriber) before anything else.
SubscriberEdit rewriteSubscriber(Db& db, const QString& code, const SubscriberEntry& e, const QString& keptName,
                                 const WorkingYear& year, const WorkSession& session);

// The list of the year's unit: subscribers whose agent has an account for the year's
// product in the unit, containing `search` (taken literally) in the name, an address line,
// the code, the phone or the agent code; highest codes first, at most kSubscriberListCap.
// Each row holds the fields SubscriberFound names, in that order.
QList<QStringList> searchSubscribers(Db& db, const QString& search, const WorkingYear& year);
namespace SubscriberFound {
enum : int { Code, Name, AgentCode, AgentName, Address1, Address2, Address3, Phone, Email, Count };
}  // namespace SubscriberFound

// The agents a subscriber may be given: active accounts of the year's product and unit whose
// code, name, location or first address line contains the typed text (taken literally).
LookupRequest subscriberAgentLookup(const QString& typed, const WorkingYear& year);

// Who created and last changed a record, and when (empty texts where nothing is known).
struct CreatedDetails {
  QString createdBy, createdDate, createdTime, modifiedBy, modifiedDate, modifiedTime;
};
// "Subscriber" is the only module answered: the year's unit's subscriber of the code.
CreatedDetails createdDetails(Db& db, const QString& moduleName, const QString& key, const WorkingYear& year);

}  // namespace circ
