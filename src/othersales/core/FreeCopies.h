#pragma once
// Free copy entries (circ_freedet): copies of the product of the year handed in given to a subscriber through
// the subscriber's agent, free or billable free, from a start day and optionally up to an end
// day. Each entry owns a copy line whose scheme code is its serial; every change of it goes
// through the copy posting (at once from the first open day) or is staged for its day. Each
// operation is one transaction (the caller's when one is open) that reads the entry under lock,
// in the schema and unit of the year handed in; the session's user flag decides the rows posted.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include "common/core/FieldCheck.h"
#include "common/core/ShownRecord.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

namespace othersales {

inline const QString kFreeCopyType = QStringLiteral("CP00000005");
inline const QString kBillableFreeCopyType = QStringLiteral("CP00000003");
inline QString freeCopyType(bool billable) { return billable ? kBillableFreeCopyType : kFreeCopyType; }
inline QString freeSeriesKey(const QString& unit) { return QStringLiteral("FR_") + unit; }

struct FreeCopyEntry {
  QString serial, subCode, subName, agentCode, agentSerial, agentName, agentLocation, regNo, remarks;
  int copies = 0;
  QDate start, end;
  bool endFlag = false, billable = false, disabled = false;
};

// The entry of the product of `year` with that serial, with its subscriber and agent.
std::optional<FreeCopyEntry> loadFreeCopy(Db& db, const WorkingYear& year, const QString& serial);

enum class FreeCopyResult { Done, NotFound, NoClosedDate, ChangedElsewhere };

// The entry's row as the free copy window shows it, which an edit, a restart and a pause compare
// with under the entry's lock.
SqlPart freeCopyImage(const WorkingYear& year, const QString& serial);
// That row as stored now: what a window that shows the entry keeps as shown.
ShownRecord shownFreeCopy(Db& db, const WorkingYear& year, const QString& serial);

// The free copy window's checks: a new entry's subscriber (its code, and the subscriber found for
// it) and copies other than 0; copies below 0, new or edited (`edited`: the copies alone); and the
// restart of a paused entry (`disabled`, edited) with no copies, told with the critical icon.
FieldCheck checkFreeCopy(const FreeCopyEntry& e, bool edited);

// Stores a new entry under the next free code of the unit's series (the code in `e.serial`
// afterwards): a start on the first open day posts at once, any other is staged; a ticked end
// is staged on the end date.
FreeCopyResult saveNewFreeCopy(Db& db, const WorkingYear& year, const WorkSession& session, FreeCopyEntry& e);
// Sets the entry's copies (an edit, or the restart of a paused or stopped entry) from the first
// open day that is not a Sunday, against the copies stored now. `shown` is the entry as the
// window showed it (freeCopyImage's row): one another workstation paused, restarted or changed
// since, or none shown, is not written (ChangedElsewhere).
FreeCopyResult saveFreeCopyChanges(Db& db, const WorkingYear& year, const WorkSession& session,
                                   const ShownRecord& shown, const QString& serial, int copies);
// Pauses the entry from the first open day: its copies go to 0, the reason becomes its remarks.
// An entry another workstation paused, restarted or changed since it was shown as `shown` is not
// paused (ChangedElsewhere, nothing written), so its reason and copies are not written over.
FreeCopyResult pauseFreeCopy(Db& db, const WorkingYear& year, const WorkSession& session, const ShownRecord& shown,
                             const QString& serial, const QString& reason);

// The free copy list: entries of the working unit and product whose subscriber, agent and the
// agent's product line exist, by serial; columns 1 to 9 (running number, serial, subscriber,
// from, to, agent, agent name, copies, remarks).
enum class FreeKind { Any, Free, Billable };
struct FreeListFilter {
  FreeKind kind = FreeKind::Any;
  bool active = false, inactive = false, autoStop = false;
  QString search;
};
// The free-copy list's columns, in the order of a freeCopyListRows row (the value of column c is
// row[c - 1]); the serial is the record View opens.
namespace FreeCopyListCol {
enum : int { SlNo = 1, Serial, Subscriber, FromDate, ToDate, AgentCode, AgentName, Copies, Remarks };
}  // namespace FreeCopyListCol
QList<QVariantList> freeCopyListRows(Db& db, const FreeListFilter& f, const WorkingYear& year);

}  // namespace othersales
}  // namespace circ
