#pragma once
// Other-sales orders (circ_jx) as the windows show them, and the call centre's decisions and
// the two comments on them. Every read and write is on the working year's schema and unit.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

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

// The order with that code in the working unit, with its subscriber, sale type and agent (and
// the department and well-wisher it names); nothing when it, its subscriber or its sale type
// (or, for AgentOf::Order, its agent) is missing.
std::optional<OtherSalesEntry> loadEntry(Db& db, const QString& code, AgentOf agent = AgentOf::Order);

// The order's row as its forms show it (orderImage: every column the windows show and the start
// posts, not the call-centre decision, its stamps or the comments, which have checks of their
// own), as stored now; empty when the order is not found. Read when the order is shown; a
// decision and a start compare it again under the row's lock.
QStringList shownOrder(Db& db, const QString& code);
// Under the caller's transaction: the order's row, locked, still reads `shown`.
bool orderStillAsShown(Db& db, const QString& code, const QStringList& shown);

// ---- Call-centre decisions ----
enum class CrmDecision { Reset = 0, Approve = 1, Reject = 2, Pending = 4 };
enum class DecisionOutcome { Written, NotFound, Started, ChangedElsewhere };

// The flags of the order as stored now.
struct EntryFlags {
  bool found = false;
  int crmFlag = 0;
  int startFlag = 0;
};
EntryFlags entryFlags(Db& db, const QString& code);

// Records the decision on the order as stored at the moment of writing (read under lock): a
// started order takes none, nor one whose sale type, copies, subscriber, agent, dates or other
// shown values another workstation changed since it was shown as `shown` (orderImage's row):
// the decision was taken on what the window showed. Of two decisions the later stands. A
// decision is dated today at midnight; a reset clears the date.
DecisionOutcome decide(Db& db, const QString& code, CrmDecision decision, const QStringList& shown);

enum class CommentKind { CallCentre, Circulation };
enum class CommentOutcome { Written, ChangedElsewhere, NotFound };
// Stores the comment (trimmed) with the user and today's date in a transaction of its own, only
// while the stored comment is still `shown`, the one the window showed (compared under the row
// lock): another workstation's comment is not written over unseen.
CommentOutcome updateComment(Db& db, const QString& code, CommentKind kind, const QString& text,
                             const QString& shown);

// Call-centre users: those whose login carries the call-centre right, and the users of the
// setting below (the super user by default).
inline const QString kCrmSuperUsers = QStringLiteral("CrmSuperUsers");
inline const QStringList kCrmSuperUsersDefaults{"1"};
bool isCrmUser();

}  // namespace othersales
}  // namespace circ
