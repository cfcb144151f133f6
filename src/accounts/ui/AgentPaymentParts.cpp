/*
 * Reads the agent's last dishonour date for the working year and alerts only when that date is
 * valid.
 */
#include "accounts/ui/AgentPaymentParts.h"

#include "common/core/DateFormat.h"
#include "common/core/Platform.h"

namespace circ {

void warnOfDishonour(const QString& agentCode, const QString& agentSerial) {
  const QDate d = lastDishonour(Db::shared(), WorkingYear::current(), agentCode, agentSerial);
  if (d.isValid()) critical("Alert !!! Dishonoured Cheque.   " + shortDate(d));
}

}  // namespace circ
