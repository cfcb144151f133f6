#include "billing/core/ProformaPostings.h"

#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

namespace {
QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(", "); }
}  // namespace

ProformaPostings::ProformaPostings(Db& db, BillRequest req)
    : db_(db), req_(std::move(req)), rules_(BillRules::proforma()) {
  req_.agentCode = req_.agentCode.trimmed();
  req_.agentSerial = req_.agentSerial.trimmed();
}

PostingOutcome ProformaPostings::GenerateProformaOutstanding(const BillProgress& progress) {
  PostingOutcome out;
  if (req_.products.isEmpty()) {
    out.refusal = {kSelectProductsMessage};
    return out;
  }
  if (req_.periodText.trimmed().isEmpty() || !req_.from.isValid() || !req_.to.isValid()) {
    out.refusal = {kSelectPeriodMessage, true};
    out.focusPeriod = true;
    return out;
  }
  if (!req_.defaultYear) {
    out.refusal = {kYearClosedMessage};
    return out;
  }
  const QString& s = req_.schema;
  const QString& agent = req_.agentCode;
  const bool oneAgent = !agent.isEmpty();
  const QDate prevStart = PreviousProformaStart(db_, req_), prevEnd = req_.previousEnd();
  const QVariantList products(req_.products.begin(), req_.products.end());
  const int total = int(req_.products.size());

  const QStringList columns{"unit_code", "product_code", "os_agent_code", "os_op_bal", "os_prev_sale_copies",
                            "os_prev_bill", "os_prev_collectable", "os_prev_receipt", "os_prev_short_amt",
                            "os_prev_ret_copies", "os_prev_ret_amt", "os_curr_bill", "os_receipt", "os_ret_copy",
                            "os_ret_amt", "os_sale_copy", "os_sale_amt", "os_short_amt", "os_total_os",
                            "os_closing_bal", "os_from_date", "os_to_date", "os_debit", "os_credit",
                            "os_collectable", "os_target", "os_agent_status"};
  // Two workstations replacing one period's rows at once meet in the gaps both deletes locked:
  // the one the server gives up is run again, as every save is. The rows are read, then written
  // as rows of known number: an INSERT … SELECT holds the table's auto-increment lock while it
  // waits, and the server reports that meeting as a failure to read the auto-increment value.
  bool found = false;
  Transaction::run(db_, [&](Transaction& tx) {
    out.rows = 0;
    found = false;
    {
      QVariantList p{req_.unit, req_.from, req_.to};
      p << products;
      QString sql = "DELETE FROM " + qualified(s, "circ_proforma_outstanding") +
                    " WHERE unit_code = ? AND os_from_date >= ? AND os_to_date <= ? AND product_code IN (" +
                    marks(products.size()) + ")";
      QVariantList c{req_.unit};
      c << products;
      QString count = "SELECT 1 FROM " + qualified(s, "circ_agdetails") + " d JOIN " + qualified(s, "circ_agmaster") +
                      " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE d.unit_code = ?"
                      " AND d.agent_product_code IN (" + marks(products.size()) + ") AND m.agent_stall = 1";
      if (oneAgent) {
        sql += " AND os_agent_code = ?";
        p << agent;
        count += " AND d.agent_code = ?";
        c << agent;
      }
      db_.exec(sql, p);
      if (!db_.scalar(count + " LIMIT 1", c).isValid()) {
        // The selection's rows of the period stay deleted, as after a run that found nobody.
        tx.commit();
        return;
      }
    }
    found = true;

    int done = 0;
    for (const QString& product : req_.products) {
      if (progress) progress(done, total, "Generating Outstanding of   [" + product + "]");
      QVariantList p{req_.unit, req_.from, req_.to};
      if (oneAgent) p << agent;
      // Each account's period lines summed by kind straight from the lines: every condition is on
      // the line's own kind and journal code, so the sums are those of the groups of kind and
      // code (the columns hold no NULL), without a grouping of every line by them first, which
      // at a large unit outgrew the server's memory for temporary tables and went to disk.
      const QString amount = "bill_debit_amount - bill_credit_amount";
      const QString classified =
          "SELECT bill_agent_code a,"
          " SUM(IF(bill_ac_code = 'OPBAL', " + amount + ", 0)) op_bal,"
          " SUM(IF(bill_ac_code = 'BILL', bill_copies, 0)) sale_copy,"
          " SUM(IF(bill_ac_code = 'BILL', " + amount + ", 0)) sale_amt,"
          " SUM(IF(bill_ac_code = 'SC', " + amount + ", 0)) sc,"
          " SUM(IF(bill_ac_code IN ('BILL', 'SC') OR (bill_ac_code = 'JOUR' AND bill_rec_no = 'JE00027'), " + amount +
          ", 0)) curr_bill,"
          " SUM(IF(bill_ac_code = 'RCPT', bill_credit_amount, 0)) receipt,"
          " SUM(IF(bill_ac_code = 'RTN', bill_copies, 0)) ret_copy,"
          " SUM(IF(bill_ac_code = 'RTN', bill_credit_amount, 0)) ret_amt,"
          " SUM(IF(bill_ac_code = 'JOUR' AND bill_rec_no NOT IN ('JE00011', 'JE00014', 'JE00053', 'JE00027'),"
          " bill_debit_amount, 0)) debit,"
          " SUM(IF(bill_ac_code = 'JOUR', bill_credit_amount, 0)) credit,"
          " SUM(IF(bill_ac_code IN ('SOPBAL', 'SRCPT', 'INSEC', 'TTS', 'TFS'), 0, " + amount + ")) total_os"
          " FROM " + qualified(s, rules_.tableOf(product)) + " WHERE unit_code = ? AND bill_date BETWEEN ? AND ?" +
          (oneAgent ? " AND bill_agent_code = ?" : "") + " GROUP BY bill_agent_code";
      // The previous period's row of each account: the latest that falls in the previous window.
      p << req_.unit << product << prevStart << prevEnd;
      const QString previous =
          "SELECT * FROM (SELECT o.*, ROW_NUMBER() OVER (PARTITION BY os_agent_code"
          " ORDER BY os_to_date DESC, os_from_date DESC) rn FROM " + qualified(s, "circ_proforma_outstanding") +
          " o WHERE unit_code = ? AND product_code = ? AND os_from_date >= ? AND os_to_date <= ?) l WHERE rn = 1";
      p << req_.unit << product;
      QString accounts =
          "SELECT d.agent_code, d.agent_product_code, COALESCE(d.agent_disabled, 0) status,"
          " COALESCE(g.op_bal, 0) op_bal, COALESCE(g.sale_copy, 0) sale_copy, COALESCE(g.sale_amt, 0) sale_amt,"
          " COALESCE(g.sc, 0) sc, COALESCE(g.curr_bill, 0) curr_bill, COALESCE(g.receipt, 0) receipt,"
          " COALESCE(g.ret_copy, 0) ret_copy, COALESCE(g.ret_amt, 0) ret_amt, COALESCE(g.debit, 0) debit,"
          " COALESCE(g.credit, 0) credit, COALESCE(g.total_os, 0) total_os,"
          " COALESCE(pr.os_sale_copy, 0) p_sale_copy, COALESCE(pr.os_sale_amt, 0) p_sale_amt,"
          " COALESCE(pr.os_collectable, 0) p_collectable, COALESCE(pr.os_receipt, 0) p_receipt,"
          " COALESCE(pr.os_short_amt, 0) p_short, COALESCE(pr.os_ret_copy, 0) p_ret_copy,"
          " COALESCE(pr.os_ret_amt, 0) p_ret_amt"
          " FROM " + qualified(s, "circ_agdetails") + " d JOIN " + qualified(s, "circ_agmaster") +
          " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
          " LEFT JOIN (" + classified + ") g ON g.a = d.agent_code"
          " LEFT JOIN (" + previous + ") pr ON pr.os_agent_code = d.agent_code"
          " WHERE d.unit_code = ? AND d.agent_product_code = ? AND m.agent_stall = 1";
      if (oneAgent) {
        accounts += " AND d.agent_code = ?";
        p << agent;
      }
      const QString shortAmt = "ROUND(p_sale_amt - receipt - credit + debit - ret_amt, 2)";
      const QString closing = "(op_bal - receipt - ret_amt + sale_amt + sc - credit)";
      const QString collectable = "(p_short + curr_bill)";
      const QString target = "(curr_bill + op_bal + debit - credit - ret_amt)";
      QVariantList ordered{req_.unit, req_.from, req_.to};
      ordered << p;
      const QString sql =
          "SELECT ?, agent_product_code, agent_code, op_bal, p_sale_copy, p_sale_amt, p_collectable, p_receipt,"
          " p_short, p_ret_copy, p_ret_amt, curr_bill, receipt, ret_copy, ret_amt, sale_copy, sale_amt, " + shortAmt +
          ", total_os, " + closing + ", ?, ?, debit, credit, " + collectable + ", " + target + ", status"
          " FROM (" + accounts + ") x"
          // An account with nothing to show in any amount gets no row.
          " WHERE NOT (op_bal = 0 AND " + shortAmt + " = 0 AND p_collectable = 0 AND p_receipt = 0 AND p_short = 0"
          " AND p_ret_amt = 0 AND curr_bill = 0 AND receipt = 0 AND ret_amt = 0 AND sale_amt = 0 AND total_os = 0"
          " AND " + closing + " = 0 AND debit = 0 AND credit = 0 AND " + collectable + " = 0 AND " + target + " = 0)"
          " ORDER BY agent_code";
      QList<QVariantList> rows;
      {
        BulkReader r(db_, sql, ordered);
        while (r.next()) {
          QVariantList row;
          row.reserve(columns.size());
          for (int c = 0; c < int(columns.size()); ++c) row << r.value(c);
          rows.append(std::move(row));
        }
      }
      insertRows(db_, qualified(s, "circ_proforma_outstanding"), columns, rows);
      out.rows += int(rows.size());
      ++done;
    }
    tx.commit();
  });
  if (!found) {
    out.refusal = {kNoRecordsMessage, true};
    return out;
  }
  if (progress) progress(total, total, {});
  return out;
}

PostingOutcome ProformaPostings::GenerateProformaTrialBalance(const BillProgress& progress) {
  PostingOutcome out;
  if (!req_.defaultYear) {
    out.refusal = {kYearClosedMessage};
    return out;
  }
  // One agent only when it was picked through the lookup.
  const bool oneAgent = !req_.agentSerial.isEmpty();
  const TrialBalanceSource src{"circ_proforma_outstanding", "circ_proforma_trialbalance", "os_closing_bal", {}};
  out.rows = replaceTrialBalances(db_, req_, oneAgent, src, progress);
  return out;
}

}  // namespace circ
