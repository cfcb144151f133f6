/*
 * Writes a computed commission chart to `circ_spl_comm` and closes its period, both in one
 * transaction, so that neither can stand without the other. The closing record decides whether a
 * period is taken: `save` reads the last closing first and leaves without a commit when it reaches
 * into the chart's period. `lastSaved` reads that same closing through the same unit, product and
 * schema, so a proposed next period and the refusal in `save` agree.
 */
#include "pay/core/SalaryCommissionStore.h"

#include "common/core/BulkInsert.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"

namespace circ {

SalaryCommissionStore::Result SalaryCommissionStore::save(Db& db, const SalaryCommissionChart& chart, int userId,
                                                            const QDateTime& at) {
  const SalaryCommissionRequest& r = chart.request;
  const ClosedDates closings(FinalizeType::SalaryCommission, r.unit, r.product, r.schema);
  Result result = Result::Saved;
  Transaction::run(db, [&](Transaction& t) {
    // Set again inside the body, so that each run of it starts from Saved, whatever an earlier run
    // left behind.
    result = Result::Saved;
    // A locking read: a save of the same unit and product that has not committed yet is waited for.
    const QDate last = closings.last(db);
    // Any overlap is refused, not just the same period: with a last closing on 25 June, a chart
    // from 25 June is refused and one from 26 June goes on.
    if (last.isValid() && last >= r.from) {
      result = Result::AlreadySaved;
      return;
    }
    QList<QVariantList> rows;
    for (const SalaryCommissionRow& x : chart.rows) {
      if (x.billDays <= 0) continue;
      // The values stand in the order of the column names given to `insertRows` below; a column
      // added to one list must be added at the same place in the other. The commission goes in
      // twice, as `agent_comm` and as the starting `agent_net_comm`, since no additions or
      // deductions exist yet.
      rows << QVariantList{r.unit, r.product, x.agentCode, x.serial, r.from, r.to, x.margin, x.billDays,
                           x.opBal.toVariant(), x.saleCopies, x.saleAmt.toVariant(), x.retCopies,
                           x.retAmt.toVariant(), x.collectable.toVariant(), x.receipts.toVariant(),
                           x.clBal.toVariant(), x.avgSale, x.avgRet, chart.commRate.toVariant(),
                           x.commission.toVariant(), x.commission.toVariant(), x.commCopies, x.commReturns,
                           userId, at.date(), at.time().toString("HH:mm:ss")};
    }
    // A chart without any billed agent inserts nothing but still closes its period.
    if (!rows.isEmpty())
      insertRows(db, qualified(r.schema, "circ_spl_comm"),
                     {"unit_code", "agent_product_code", "agent_code", "agent_serialno", "agent_from_date",
                      "agent_to_date", "agent_margin", "agent_bill_days", "agent_op_bal", "agent_sale_copies",
                      "agent_sale_amt", "agent_ret_copy", "agent_ret_amt", "agent_collectable", "agent_receipt",
                      "agent_cl_bal", "agent_avg_sale", "agent_avg_ret", "agent_comm_rate", "agent_comm",
                      "agent_net_comm", "agent_comm_copies", "agent_comm_ret", "created_by", "created_date",
                      "created_time"},
                     rows);
    if (closings.close(db, userId, r.to, salaryPeriodText(r.from, r.to), r.to) == ClosedDates::Close::AlreadyClosed) {
      result = Result::AlreadySaved;
      return;  // rolls the rows back
    }
    t.commit();
  });
  return result;
}

QDate SalaryCommissionStore::lastSaved(Db& db, const QString& schema, const QString& unit, const QString& product) {
  return ClosedDates(FinalizeType::SalaryCommission, unit, product, schema).last(db);
}

}  // namespace circ
