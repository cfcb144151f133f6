#pragma once
// The start list: the working unit's approved other-sales orders, not started, started or both,
// with their subscriber and agent, and the count per canvassed date and canvasser.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/WorkingContext.h"
#include "othersales/core/OtherSalesList.h"

namespace circ {

class Db;

namespace othersales {

enum class StartState { Any, Pending, Started };

struct StartListFilter {
  QString saleType, subCode, subName, agentCode;
  StartState state = StartState::Any;
  std::optional<DayRange> canvassed, created, start, end;
};

// Columns 2 to 18 of the list (sale type, code, status ... department), as text.
QList<QStringList> startListRows(Db& db, const StartListFilter& f, const WorkingYear& working);
// The approved orders per canvassed date and canvasser: the sale type, the periods and "Pending"
// narrow it; the subscriber and agent boxes do not.
QList<SummaryGroup> startListSummary(Db& db, const StartListFilter& f, const WorkingYear& working);

}  // namespace othersales
}  // namespace circ
