/*
 * Unites the acc_dischq rows of the chosen accounts schemas and groups them by enrolment number,
 * limited by a subquery to the report's own enrolments.
 */
#include "schemes/core/SchemeDishonours.h"

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "schemes/core/SchemeEnrolments.h"

namespace circ {

SchemeDishonourMap readSchemeDishonours(Db& db, const SchemeEnrolments& enrolments, unsigned sources) {
  const SqlPart all = unionAcross(
      accountsSchemas(db, sources, "acc_dischq", enrolments.filter().year).schemas,
      [](const QString& schema) {
        // dis_code, unit_code and comp_code are not summed or returned; they keep two different
        // dishonours of equal date and amount apart under Distinct.
        return SqlPart{"SELECT dis_code, unit_code, comp_code, dis_scheme_slno, dis_entry_date, dis_total FROM " +
                           qualified(schema, "acc_dischq") + " WHERE dis_scheme_slno <> ''",
                       {}};
      },
      UnionRows::Distinct);
  SchemeDishonourMap out;
  if (all.isEmpty()) return out;
  const SqlPart set = enrolments.from();
  // The union's parameters come first, as its placeholders do in the text.
  BulkReader q(db,
               "SELECT x.dis_scheme_slno, SUM(IFNULL(x.dis_total, 0)), MAX(x.dis_entry_date) FROM (" + all.sql +
                   ") x WHERE x.dis_scheme_slno IN (SELECT d.sch_slno" + set.sql + ") GROUP BY x.dis_scheme_slno",
               all.params + set.params);
  while (q.next()) out.insert(q.text(0), {Money::fromVariant(q.value(1)), q.date(2)});
  return out;
}

}  // namespace circ
