#pragma once
// Agent groups of the working unit and product: the groups with their creators, the agents
// that may be members (billed in the reference month), and saving and deleting a group, each
// in one transaction so that a failure keeps the group as it was.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/Money.h"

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

QList<AgentGroupRow> agentGroups();
// Eligible agents of the working unit and product, with their figures of the reference month.
QList<GroupAgent> availableAgents();
// The eligible members of a group (members that are no longer eligible are left out).
QList<GroupAgent> groupMembers(const QString& groupCode);
// Name of an agent of the unit by its code in any product (the upload of a code file).
QString agentNameByCode(const QString& agentCode);

// The codes of a text file's lines as the upload adds them: repeated codes once; the search
// for a repeat stops at an empty code, as the list does.
QStringList uploadedCodes(const QStringList& fileLines);
// The name box tidied by Enter: trimmed, in capitals.
QString tidyGroupName(const QString& typed);

// Rights: user 1 edits every group, other users the groups not created by user 1 (refused
// with kGroupEditRefusal, information icon). Delete gives the refusal to show (critical icon),
// empty when the user may delete.
inline const QString kGroupEditRefusal = QStringLiteral("Groups Created By adminsitrators Cannot be Edited.  ");
bool groupEditAllowed(const QString& userId, int creatorId);
QString groupDeleteRefusal(const QString& userId, int creatorId);

struct GroupSaveResult {
  bool ok = false;
  QString code;  // the code stored
};
// Saves a new group (empty `code`: the code is taken from the unit's series) or an existing
// one (its name and all its members rewritten). Members are stored in the given order.
GroupSaveResult saveAgentGroup(const QString& code, const QString& name, const QStringList& members);
// Deletes a group of the working unit with its members.
bool deleteAgentGroup(const QString& code);

}  // namespace circ
