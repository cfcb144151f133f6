#pragma once
// One change of one copy line as the amendment window enters it: the checks of its Save, the
// line's figures of a day (its day row or its running copies), the lookups, and the save that
// posts only what the user saw.
#include <QDate>
#include <QString>
#include <optional>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/CopyPosting.h"

namespace circ {

class Db;

// The right to reduce the daily's own sale copies (configured list of user ids).
inline const QString kReduceSaleRight = QStringLiteral("amendment_sale_minus");
inline const QStringList kReduceSaleDefaults{QStringLiteral("1"), QStringLiteral("323"), QStringLiteral("215")};

// What the window holds at Save.
struct AmendmentInput {
  QString product;  // the working product
  QString copyType;
  bool copyTypeKnown = false;          // a copy type offered to amendments
  bool copyTypeAllowsDefault = false;  // copy_allow_def of the copy type
  QString agentSerialNo;               // empty: no agent chosen
  bool subscriberUnknown = false;      // a subscriber code that is not one of the agent's
  QString subscriberName;              // empty: the agent's own line
  int plus = 0;
  int minus = 0;
  int current = 0;  // previous + plus - minus as shown
  QString reason;   // the reason's name as shown
  bool mayReduceSale = false;
};

enum class EntryField { None, CopyType, Agent, Subscriber, Plus, Minus, Reason };

// A refused Save: its message, icon, the box the focus goes to and the box set back to 0.
struct EntryRefusal {
  QString message;
  bool critical = false;
  EntryField focus = EntryField::None;
  EntryField zeroed = EntryField::None;
};

// The checks of Save in their order; the first that fails, or none.
std::optional<EntryRefusal> failedEntryCheck(const AmendmentInput& in);

// A line's figures on a day as the window shows them.
struct LineFigures {
  QString dayCode;  // the day's row of the poster's use flag; empty when none
  int previous = 0;
  int plus = 0;
  int minus = 0;
  bool hasLine = false;  // a running-copies row exists
  bool operator==(const LineFigures&) const = default;
  int current() const { return previous + plus - minus; }
};

// The day's row of the line of the use flag `session` posts with (its previous copies, plus,
// minus), else its running copies as previous copies. `forUpdate` locks what it reads (inside
// the caller's transaction).
LineFigures lookupLineFigures(Db& db, const WorkSession& session, const CopiesScope& scope, const CopyLine& line,
                              const QDate& day, bool forUpdate = false);

struct EntrySave {
  CopyLine line;
  QDate date;
  int plus = 0;
  int minus = 0;
  QString reasonId;
  LineFigures seen;  // the figures the window showed for the line
  // A new subscriber line saved without plus and minus starts at the subscriber's recorded copies.
  int subscriberCopies = 0;
};

struct EntrySaveResult {
  enum Kind { Saved, Stale, Closed, Refused } kind = Saved;
  PostedChange posted;
  LineFigures fresh;  // for Stale: the line as it stands now
  EntryRefusal refusal;  // for Refused: the check of Save that refused it
};

// The checks of Save (failedEntryCheck) over a change handed to the save: its copy type and
// subscriber as the masters hold them now, its current copies from the figures seen, its reason
// by its id, the right to reduce sale copies of the session's user.
std::optional<EntryRefusal> entrySaveRefusal(Db& db, const WorkSession& session, const EntrySave& save,
                                             const CopiesScope& scope);

// Posts the change in one transaction (the day's row rewritten, or withdrawn at plus 0 and
// minus 0) when it passes the checks of Save (entrySaveRefusal: else Refused), the date is open
// and the line still shows what was seen; else writes nothing. A Stale result tells the line as
// it stands now for the use flag of `session`.
EntrySaveResult saveAmendment(Db& db, const WorkSession& session, const EntrySave& save, const CopiesScope& scope);
// The same inside the caller's transaction, which commits only a Saved result.
EntrySaveResult saveAmendmentIn(Db& db, const WorkSession& session, const EntrySave& save, const CopiesScope& scope);

// A stored amendment as the window shows it.
struct ShownAmendment {
  QString code;
  QDate date;
  CopyLine line;
  QString copyTypeName, agentName, agentLocation;
  int previous = 0, plus = 0, minus = 0, total = 0;
  QString reasonId, reasonName;
};
std::optional<ShownAmendment> readAmendment(Db& db, const QString& code, const CopiesScope& scope);

// The copy type's name and default-line flag when it is offered to amendments.
struct CopyTypeFlag {
  QString name;
  bool allowDefault = false;
};
std::optional<CopyTypeFlag> amendableCopyType(Db& db, const WorkingYear& year, const QString& code);
// The subscriber of the unit of `year` when the agent code is among its agents: name, copies.
struct SubscriberOfAgent {
  QString name;
  int copies = 0;
};
std::optional<SubscriberOfAgent> subscriberOfAgent(Db& db, const WorkingYear& year, const QString& subCode,
                                                   const QString& agentCode);

// The F1 lookups of the window, in the year's schema (and unit).
LookupRequest amendCopyTypeLookup(const WorkingYear& year);
LookupRequest amendSubscriberLookup(const WorkingYear& year, const QString& agentCode, const QString& typed);
LookupRequest amendReasonLookup(const WorkingYear& year);

// An edit of an amendment that a later one of its line and day follows.
inline const QString kNotTheDaysLastRow = QStringLiteral(
    "A later amendment of this line on the same day follows this one, and only the day's last amendment can be "
    "changed. Nothing was saved; it is shown now as stored.   ");
inline const QString kStaleLineMessage =
    QStringLiteral("The copies of this line were changed meanwhile. Please check the values.   ");

}  // namespace circ
