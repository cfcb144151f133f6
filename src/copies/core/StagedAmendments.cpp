/*
 * Writes changes of copies for later days into `temp_amendment` and tells whether any are still
 * waiting. Staging one or many changes goes the same way: take codes from the product's staging
 * series, build each row in one shared layout, then insert. Rows start at transfer flag 2, the
 * flag the waiting test looks for and the transfer later replaces. That test shares its subscriber
 * condition with the transfer's own list, so the two agree on which rows count.
 */
#include "copies/core/StagedAmendments.h"

#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "copies/core/AmendmentCodes.h"
#include "copies/core/CopiesOnDate.h"
#include "common/core/CopyTypes.h"

namespace circ {

namespace {

// stagedRow gives its values in exactly this order; a column added or moved here must be added or
// moved there too.
const QStringList kStagedColumns{
    "unit_code", "amendment_code", "amendment_product_code", "amendment_agent_code", "amendment_copy_type",
    "amendment_date", "amendment_previous_copies", "amendment_plus", "amendment_minus", "amendment_total",
    "amendment_agent_serialno", "amendment_use_flag", "amendment_sub_code", "amendment_profile_code",
    "amendment_transfer_flag", "created_by", "created_date", "created_time", "amendment_scheme_code"};

// A pending row (flag 2, no profile) of the scope's user.
QVariantList stagedRow(const CopiesScope& s, const QString& code, const StagedChange& c, const Stamp& st) {
  const CopyLine l = storedForm(c.line);
  // The total is worked out here, not passed in: previous 3, plus 2, minus 1 stores 4.
  return {s.unit, code, s.product, l.agentCode, l.copyType, c.day, c.previous, c.plus, c.minus,
          c.previous + c.plus - c.minus, l.agentSerialNo, s.session.userTypeFlag ? 1 : 0, l.subCode, QString(""), 2,
          st.by, st.date, st.time, l.schemeCode};
}

}  // namespace

QString stageCopyChange(Db& db, const CopiesScope& s, const CopyLine& line, const QDate& day, int previous, int plus,
                        int minus) {
  const QString table = qualified(s.schema, "temp_amendment");
  const QString key = stagedSeriesKey(s.product, s.unit);
  // The callback reports whether a code already has a row for this unit and product.
  const QString code = takeNextCode(db, s.session.seriesSchema, key, [&](const QString& c) {
    return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code = ?",
                     {s.unit, s.product, c})
        .isValid();
  });
  insertRows(db, table, kStagedColumns, {stagedRow(s, code, {line, day, previous, plus, minus}, stamp(s.session))});
  return code;
}

QStringList stageCopyChanges(Db& db, const CopiesScope& s, const QList<StagedChange>& changes) {
  // Returns before any code is taken from the series.
  if (changes.isEmpty()) return {};
  const QString table = qualified(s.schema, "temp_amendment");
  const QStringList codes =
      takeAmendmentCodes(db, table, s.unit, s.product, s.session.seriesSchema, stagedSeriesKey(s.product, s.unit),
                         int(changes.size()));
  const Stamp st = stamp(s.session);
  QList<QVariantList> rows;
  // Codes and changes are paired by position, which is why the returned list matches the order
  // given.
  for (int i = 0; i < changes.size(); ++i) rows << stagedRow(s, codes[i], changes[i], st);
  insertRows(db, table, kStagedColumns, rows);
  return codes;
}

// `subscriber` must be LEFT JOINed: a "DEFAULT" row may match no subscriber and an inner join
// would drop it before this test. The outer brackets let callers add the condition after AND.
QString transferredSubSql(const QString& staged, const QString& subscriber) {
  return "(" + subscriber + ".sub_code IS NOT NULL OR (" + staged + ".amendment_sub_code = 'DEFAULT' AND " + staged +
         ".amendment_copy_type = '" + CopyTypeCode::HomeDelivery + "'))";
}

bool amendmentsWaitingForTransfer(Db& db, const CopiesScope& s, const QDate& day) {
  return db
      .scalar("SELECT 1 FROM " + qualified(s.schema, "temp_amendment") + " t LEFT JOIN " +
                  qualified(s.schema, "circ_subscribermaster") +
                  " sm ON sm.sub_code = t.amendment_sub_code AND sm.unit_code = t.unit_code JOIN " +
                  qualified(s.schema, "copytypemaster") +
                  " ct ON ct.copy_code = t.amendment_copy_type"
                  " WHERE t.unit_code = ? AND t.amendment_product_code = ? AND t.amendment_transfer_flag = 2"
                  " AND t.amendment_date <= ? AND " + transferredSubSql("t", "sm") + " LIMIT 1",
              {s.unit, s.product, day})
      .isValid();
}

}  // namespace circ
