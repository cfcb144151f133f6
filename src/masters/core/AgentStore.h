#pragma once
// Reading and storing agents of a unit in the year schema handed in. Every save runs in one
// transaction on the shared connection: a refusal or a failure stores nothing, and shows its
// message (information icon) itself once the transaction has ended. The rules of the agent
// master's fields run inside every save (agentSaveRefusal), whoever calls it.
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/FieldCheck.h"
#include "common/core/Money.h"
#include "common/core/WorkingContext.h"
#include "masters/core/AgentRecord.h"

namespace circ {

class Db;

// The agent with this serial, its lines with their names and current copies, bank and photo.
// None when the unit has no such agent or the agent has no line.
std::optional<AgentRecord> loadAgent(const QString& serial, const WorkingYear& year);

struct AgentSaveResult {
  bool ok = false;
  // After a refusal, the field to mend (`refused.field`: a code already taken, a line or a value
  // the rules refuse); `refused.message` is the rule's message, which the save has shown.
  FieldCheck refused;
  // Refused because another workstation changed the agent after it was read (the message
  // has been shown); the window shows the agent afresh.
  bool changedElsewhere = false;
};

inline const QString kAgentChangedElsewhere = QStringLiteral(
    "This agent was changed at another workstation after you opened it. Nothing was saved; it is "
    "shown now as stored. Please make your change again.   ");

// The agent as the master shows it, read now: its header, its lines and its photo (part
// kAgentPhotoPart).
ShownRecord shownAgent(Db& db, const QString& serial, const WorkingYear& year);
inline constexpr int kAgentPhotoPart = 2;

// Stores a new agent: header (with bank and account number), every listed line (the list ends
// at the first line without an agent code) and the photo when one was chosen. The serial is
// taken from the unit's series inside the transaction and written back into `agent.serial`,
// and the agent as stored into `agent.shown`. Both saves refuse outside the default year
// (`defaultYear` false).
AgentSaveResult saveNewAgent(AgentRecord& agent, const WorkingYear& year, const WorkSession& session, bool defaultYear);

// Stores an edited agent: the header, then each line marked `changed`: a product the agent has
// no line for is added; a stored line takes the new values (its code and product stay). Outside
// the evening paper the area of a changed line becomes the area of all the agent's lines; with
// the evening paper as working product only that line changes. After a change of a stored line
// the agent's other-sales orders follow its promoter and edition. The photo goes with it when
// one was chosen. Refused (changedElsewhere, nothing written) unless the agent is stored as
// `agent.shown`, which then holds it as this save stored it.
AgentSaveResult saveEditedAgent(AgentRecord& agent, const WorkingYear& year, const WorkSession& session,
                                bool defaultYear);

// The rules an agent is stored under, in the order the window tells them: a new agent's header
// (checkNewAgent, its date of joining as newAgentEntryOf takes it) or an edited agent's first
// line (checkEditedAgent), its region among the unit's, then the fields of each line the save
// writes (checkLineEntry: every listed line of a new agent, the changed lines of an edit), and no
// product listed twice. The first refusal, or ok. Both saves run it inside their transaction; the
// window runs it before, on the record it would hand in.
FieldCheck agentSaveRefusal(const AgentRecord& agent, bool edited, const WorkingYear& year);

// Replaces the photo of a stored agent shown as `shown` (its photo part compared with the stored
// photo under the agent's lock, then taken again). False (with a message) for an agent not
// stored, not shown from storage, or whose photo was changed at another workstation since.
bool storeAgentPhoto(const QString& serial, const QByteArray& photo, ShownRecord& shown,
                     const WorkingYear& year);


// The dues reminder: the agent's total outstanding of its latest period, all products.
Money agentDueAmount(const QString& agentCode, const WorkingYear& year);
QString dueMessage(const QString& agentName, Money amount);

}  // namespace circ
