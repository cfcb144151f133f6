#pragma once
// The tally slip of one agent: its scheme and other-sales lines rebuilt from the subscriptions
// live and the orders started on a day, its copies shown beside what its amendments give, and
// the check of every subscription's first amendment.
#include <QDate>
#include <QList>
#include <QStringList>

#include "common/core/WorkingContext.h"
#include "copies/core/AgentCopyFigures.h"

namespace circ {

class Db;
class ShownRecord;

// The prefixes (before the unit code) of other-sales order codes, one per order series.
inline const QStringList kOtherSalesOrderPrefixes{"JX", "UV", "YH", "ZJ", "XN", "QB", "VJ"};

// The agent's copy lines (its code and serial number, the unit and product of `year`) as stored
// now: what the window holds of them once it has chosen the agent or shown its copies. The lines
// a rebuild replaces are among them.
ShownRecord shownAgentLines(Db& db, const WorkingYear& year, const QString& agentCode, const QString& agentSerialNo);

// Rebuilds, in the unit and product of `year`, the agent's scheme lines (one copy per subscription
// live on `day`) and other-sales lines (the copies of each order started by `day`) in its own
// transaction. Only lines of the agent's code and serial number are removed, and only lines of
// that code and serial number are written, so a second run gives the same lines. Other lines
// and the amendment history stay as they are.
// `shown` is what the window holds of the agent's lines (shownAgentLines): compared under their
// locks before the first delete, a line changed, removed or added elsewhere since refuses the
// rebuild with ChangedElsewhere, nothing written. After the rebuild it holds the lines rebuilt.
void rebuildSchemeLines(Db& db, const WorkingYear& year, ShownRecord& shown, const QString& agentCode,
                        const QString& agentSerialNo, const QDate& day);

// The agent's slip and amendment copies on `day` in the unit and product of `year`: an extra free
// copy (and slip copy) once the own and other sale copies reach 25; subscriber sales do not count
// towards it.
CopyFigures tallySlipFigures(Db& db, const WorkingYear& year, const QString& agentCode, const QDate& day);

// Every subscription of the unit of `year` by number: number, subscriber, start and end date
// ("dd-MMM-yyyy"), "Live" or "Stopped", the date of its first amendment (lowest code) in the
// product of `year`, and "Error" when that date is not its start date. `year` also names the
// schema.
struct SchemeCheckRow {
  QString number, subCode, start, end, status, firstAmendment, error;
};
QList<SchemeCheckRow> checkSchemes(Db& db, const WorkingYear& year);

}  // namespace circ
