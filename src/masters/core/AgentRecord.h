#pragma once
// An agent as the agent master shows and stores it: the header of the agent in its unit
// (circ_agmaster), one line per product (circ_agdetails), the bank and the photo (circ_ag_det).
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/Money.h"
#include "common/core/ShownRecord.h"

namespace circ {

// Positions of the agent type list; the position is what agent_type stores.
inline const QStringList kAgentTypeNames = {"CITY AGENT", "RURAL AGENT", "OUTSTATION", "OTHERS"};
// Positions of the sale type list; -1 is stored when none was chosen.
inline const QStringList kSaleTypeNames = {"Sale", "Solvanti", "Sponsor"};
inline constexpr int kNoSaleType = -1;

// The evening paper: its product lines are written on their own (no shared area).
inline const QString kEveningPaper = QStringLiteral("BRV");

struct AgentLine {
  QString agentCode;
  QString productCode;
  QString promoterCode;
  QString editionCode;
  QString vehicleCode;  // the route
  QString dropCode;
  QString areaCode;
  QDate doj;  // invalid: no date
  Money commission;
  bool commissionPercent = false;
  Money securityContribution;
  bool securityPercent = false;
  bool salaryAgent = false;
  int marginCopies = 0;
  bool disabled = false;
  QDate statusDate;
  bool billPrint = false;           // "Bill Print Needed"
  bool slipNotNeeded = false;       // "Slip Print Not Needed"
  bool billBonusNotNeeded = false;  // "Bill Bonus Not Needed"
  int showTarget = 0;               // kept as stored; new lines get 0

  // Shown beside the codes; filled when an agent is read, never stored.
  QString productName, promoterName, editionName, vehicleName, dropName, areaName;
  int currentCopies = 0;

  // Set by the window when the line was added or changed while the agent is edited: saving
  // an edited agent writes only these lines (lines merely listed are left as stored).
  bool changed = false;
  // Among the changed lines, later changes have higher numbers: what follows the line changed
  // last (the agent's area, its other-sales orders) follows the change made last, not the list.
  int changeOrder = 0;
  // Appended over a line the list already held: a change of that line, though it may be one
  // added in this edit and not yet stored (written then as added, then changed).
  bool overListed = false;
};

struct AgentRecord {
  QString serial;  // agent_slno; a new agent gets it from the unit's series when saved
  QString name;
  QString location;
  QString address1, address2, address3;
  QString phone;
  QDate dob;
  // The date of joining the entry holds when a new agent is saved (the window's box), which must
  // follow the date of birth; none: the earliest of the listed lines' dates is checked. Not stored.
  QDate joiningDate;
  QString regionCode;
  QString regionName;  // shown only
  bool malayalamSlip = false;
  QString malayalamName;
  QString malayalamLocation;
  bool exclusive = false;
  int agentType = 0;
  QString character;
  bool stall = false;
  int saleType = kNoSaleType;
  QString bankCode;
  QString bankText;  // "name, location", shown only
  QString accountNo;
  int agentFlag = 0;  // shown only: 1 for rows stored by a second-view user

  QList<AgentLine> lines;

  QByteArray photo;           // the JPEG file's bytes; empty: no photo
  bool photoChanged = false;  // store `photo` with the next save

  // The stored header, lines and photo as they were when the agent was read (or as this
  // window's own save stored them): an edit is saved only while they are still so, and a photo
  // only while the photo is. Nothing for an agent not shown from storage: no edit is saved.
  ShownRecord shown;
};

}  // namespace circ
