#pragma once
// Agent groups of a unit and product: the groups with their creators and the agents
// that may be members (billed in the reference month). Groups are stored and deleted by the
// shared group store, each save in one transaction so that a failure keeps the group as it was.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/GroupKind.h"
#include "common/core/Money.h"
#include "common/core/WorkingContext.h"

namespace circ {

struct AgentGroupRow {
  QString code;
  QString name;
  QString creatorName;
  int creatorId = 0;
};

// An agent offered for a group (the available list) or shown as a member.
struct GroupAgent {
  QString agentCode;
  QString nameText;  // "name, location"
  int copies = 0;
  Money ledgerBalance, currentBill, securityBalance;
};

// The month (1..12) whose bills make an agent eligible: the month before `today`; for the
// members of an evening-paper group the month of the day six days before `today`.
int referenceMonth(const QDate& today, bool members, const QString& product);

// The groups of the year's unit and product, with their creators from the year's master schema.
QList<AgentGroupRow> agentGroups(const WorkingYear& year);
// Eligible agents of the year's unit and product, with their figures of the reference month.
QList<GroupAgent> availableAgents(const WorkingYear& year);
// The eligible members of a group (members that are no longer eligible are left out).
QList<GroupAgent> groupMembers(const WorkingYear& year, const QString& groupCode);
// Names of agents of the year's unit by their codes in any product (the upload of a code file),
// in the order of the codes; empty for a code no agent of the unit has.
QStringList agentNamesByCode(const WorkingYear& year, const QStringList& agentCodes);

// The codes of a text file's lines as the upload adds them: repeated codes once; the search
// for a repeat stops at an empty code, as the list does.
QStringList uploadedCodes(const QStringList& fileLines);

// Rights: user 1 edits every group, other users the groups not created by user 1 (refused
// with kGroupEditRefusal, information icon). Delete gives the refusal to show (critical icon),
// empty when the user may delete.
inline const QString& kGroupEditRefusal = kGroupEditRefused;
bool groupEditAllowed(const QString& userId, int creatorId);
QString groupDeleteRefusal(const QString& userId, int creatorId);

inline const QString kAgentGroupEmpty = QStringLiteral("Please assign at least one agent to the group.   ");
inline const QString kAgentGroupStartFirst = QStringLiteral("Please Click New Group to Create New Agent Groups.  ");

// The agent group window's kind of the two-list group window: its captions and columns, the
// agents billed in the reference month, and the storage and rights above; for the year and
// the user (`userId`) the window hands in.
class AgentGroupKind : public GroupKind {
 public:
  AgentGroupKind(WorkingYear year, bool defaultYear, QString userId);
  QString formName() const override { return QStringLiteral("frmAgentGroup"); }
  // "Agent Group[ U01]"
  QString caption() const override;
  QString heading() const override { return QStringLiteral("Agent Groups"); }
  QString frameCaption() const override { return QStringLiteral("Agent Groups Information"); }
  QString availableTitle() const override { return QStringLiteral("Available Agents"); }
  QString assignedTitle() const override { return QStringLiteral("Assigned Agents"); }
  QList<GroupColumn> availableColumns() const override;
  QList<GroupColumn> assignedColumns() const override;
  QList<int> groupColumnTwips() const override { return {0, 2500, 1300, 0, 0}; }
  QString startEntryFirstMessage() const override { return kAgentGroupStartFirst; }
  QString emptyGroupMessage() const override { return kAgentGroupEmpty; }
  bool opensWithNewGroup() const override { return true; }

  GroupTables tables() const override;
  QList<GroupListing> groups(Db& db) const override;
  QList<GroupItem> available(Db& db, const QStringList& except) const override;
  // Every billed agent of the unit, and a group's: read on the window's worker.
  AvailableReader availableReader() const override;
  MembersReader membersReader(const QString& groupCode) const override;
  QList<GroupItem> members(Db& db, const QString& groupCode) const override;
  // An agent takes its code, name and copies into the group; the balances stay behind.
  GroupItem joining(const GroupItem& entry) const override;

  bool mayStartOrSave() const override;
  Refusal editRefusal(const QString& creatorId) const override;
  Refusal deleteRefusal(const QString& creatorId) const override;

  // An agent of an uploaded file as the assigned list shows it.
  static GroupItem uploadedAgent(const QString& code, const QString& name);

 private:
  WorkingYear year_;
  bool defaultYear_;  // the year worked in is the default one: changes may be saved
  QString userId_;
};

}  // namespace circ
