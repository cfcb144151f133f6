#pragma once
// Other-sales orders (circ_jx) as the windows show them, and the call centre's decisions and
// the two comments on them. Every read and write is on the schema and unit of the year handed in.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

namespace othersales {

// The lists' items; a stored kind is the position of its item.
inline const QStringList kCanvasserKinds{"Agent", "Promoter", "Inspector", "Others", "Staff"};
inline const QStringList kWellWisherKinds{"Shakha", "Res.Assn", "Well Wisher"};
inline const QStringList kEntryTypes{"Fresh", "Retained"};
constexpr int kStaffCanvasser = 4;
// What an order without a recorded type holds.
constexpr int kNoType = 100;

struct OtherSalesEntry {
  QString code, regNo, saleType, saleTypeName, subCode, subName, subAgentSerial;
  QString agentCode, agentSerial, agentName, agentLocation, agentPromoter, agentEdition;
  int canvassedBy = -1;
  QString canvasCode, canvasName;
  QDate canvassedOn;  // invalid when none is stored
  QString department;  // staff canvassers only
  int wellWisherKind = -1;
  QString wellWisherCode, wellWisherName, wellWisherContact, wellWisherLocation;
  QDate startDate, endDate;
  bool endFlag = false;
  int copies = 0;
  QString remarks, crmComment, circComment;
  int type = kNoType;
  int crmFlag = 0;
  int startFlag = 0;
  int servicedBy = 0;
  QString serviceCode, serviceName, reasonId, reasonName;
};

// How the delivering agent is read: the approval and start windows require the order's own
// agent; the order window shows the subscriber's agent when the order names none.
enum class AgentOf { Order, DeliveringAgent };

// The order with that code in the unit of `year`, with its subscriber, sale type and agent (and
// the department and well-wisher it names); nothing when it, its subscriber or its sale type
// (or, for AgentOf::Order, its agent) is missing.
std::optional<OtherSalesEntry> loadEntry(Db& db, const WorkingYear& year, const QString& code,
                                        AgentOf agent = AgentOf::Order);

// The order as its forms show it, read when it is shown (before the form's values, so that a
// change stored between the two readings refuses rather than passes), in parts: the order's row
// (orderImage: every column the windows show and the start posts, not the call-centre decision,
// its stamps or the comments), and each comment, which a comment's update compares alone. A
// decision, a start, an edit and a stop compare the order's row again under its lock.
namespace ShownOrderPart {
enum : int { Order = 0, CallCentreComment, CirculationComment };
}  // namespace ShownOrderPart
ShownRecord shownOrder(Db& db, const WorkingYear& year, const QString& code);

// ---- Call-centre decisions ----
enum class CrmDecision { Reset = 0, Approve = 1, Reject = 2, Pending = 4 };
enum class DecisionOutcome { Written, NotFound, Started, ChangedElsewhere };

// The flags of the order as stored now.
struct EntryFlags {
  bool found = false;
  int crmFlag = 0;
  int startFlag = 0;
};
EntryFlags entryFlags(Db& db, const WorkingYear& year, const QString& code);

// Records the decision on the order as stored at the moment of writing (read under lock): a
// started order takes none, nor one whose sale type, copies, subscriber, agent, dates or other
// shown values another workstation changed since it was shown as `shown` (shownOrder's order
// part): the decision was taken on what the window showed. Of two decisions the later stands. A
// decision is dated today at midnight and names the session's user; a reset clears the date.
DecisionOutcome decide(Db& db, const WorkingYear& year, const WorkSession& session, const ShownRecord& shown,
                       const QString& code, CrmDecision decision);

enum class CommentKind { CallCentre, Circulation };
enum class CommentOutcome { Written, ChangedElsewhere, NotFound };
// Stores the comment (trimmed) with the session's user and today's date in a transaction of its own, only
// while the stored comment is still the one the window showed (the comment's part of `shown`,
// compared under the row lock): another workstation's comment is not written over unseen. Once
// written, `shown` holds the comment as stored.
CommentOutcome updateComment(Db& db, const WorkingYear& year, const WorkSession& session, ShownRecord& shown,
                             const QString& code, CommentKind kind, const QString& text);

// Call-centre users: those whose login carries the call-centre right (`crmLogin`), and the users
// of the setting below (the super user by default).
inline const QString kCrmSuperUsers = QStringLiteral("CrmSuperUsers");
inline const QStringList kCrmSuperUsersDefaults{"1"};
bool isCrmUser(bool crmLogin, const QString& userId);

}  // namespace othersales
}  // namespace circ
