#pragma once
// Reading and storing agents of the working unit in the year schema. Every save runs in one
// transaction on the shared connection: a refusal or a failure stores nothing, and shows its
// message (information icon) itself.
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/Money.h"
#include "masters/core/AgentRecord.h"

namespace circ {

class Db;

// The agent with this serial, its lines with their names and current copies, bank and photo.
// None when the unit has no such agent or the agent has no line.
std::optional<AgentRecord> loadAgent(const QString& serial);

struct AgentSaveResult {
  bool ok = false;
  QString focus;  // the control to focus after a refusal
  // Refused because another workstation changed the agent after it was read (the message
  // has been shown); the window shows the agent afresh.
  bool changedElsewhere = false;
};

inline const QString kAgentChangedElsewhere = QStringLiteral(
    "This agent was changed at another workstation after you opened it. Nothing was saved; it is "
    "shown now as stored. Please make your change again.   ");

// The agent as the master shows it, read now: its header, its lines and its photo (part
// kAgentPhotoPart).
ShownRecord shownAgent(Db& db, const QString& serial);
inline constexpr int kAgentPhotoPart = 2;

// Stores a new agent: header (with bank and account number), every listed line (the list ends
// at the first line without an agent code) and the photo when one was chosen. The serial is
// taken from the unit's series inside the transaction and written back into `agent.serial`,
// and the agent as stored into `agent.shown`.
AgentSaveResult saveNewAgent(AgentRecord& agent);

// Stores an edited agent: the header, then each line marked `changed`: a product the agent has
// no line for is added; a stored line takes the new values (its code and product stay). Outside
// the evening paper the area of a changed line becomes the area of all the agent's lines; with
// the evening paper as working product only that line changes. After a change of a stored line
// the agent's other-sales orders follow its promoter and edition. The photo goes with it when
// one was chosen. Refused (changedElsewhere, nothing written) unless the agent is stored as
// `agent.shown`, which then holds it as this save stored it.
AgentSaveResult saveEditedAgent(AgentRecord& agent);

// Replaces the photo of a stored agent shown as `shown` (its photo part compared with the stored
// photo under the agent's lock, then taken again). False (with a message) for an agent not
// stored, not shown from storage, or whose photo was changed at another workstation since.
bool storeAgentPhoto(const QString& serial, const QByteArray& photo, ShownRecord& shown);


// The dues reminder: the agent's total outstanding of its latest period, all products.
Money agentDueAmount(const QString& agentCode);
QString dueMessage(const QString& agentName, Money amount);

}  // namespace circ
