#include "copies/core/StagedAmendments.h"

#include "common/core/Db.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

bool amendmentsWaitingForTransfer(Db& db, const CopiesScope& s, const QDate& day) {
  return db
      .scalar("SELECT 1 FROM " + qualified(s.schema, "temp_amendment") + " t JOIN " +
                  qualified(s.schema, "circ_subscribermaster") +
                  " sm ON sm.sub_code = t.amendment_sub_code AND sm.unit_code = t.unit_code JOIN " +
                  qualified(s.schema, "copytypemaster") +
                  " ct ON ct.copy_code = t.amendment_copy_type"
                  " WHERE t.unit_code = ? AND t.amendment_product_code = ? AND t.amendment_transfer_flag = 2"
                  " AND t.amendment_date <= ? LIMIT 1",
              {s.unit, s.product, day})
      .isValid();
}

}  // namespace circ
