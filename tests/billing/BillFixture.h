/*
 * Prepares products and number series for unit U01, runs the real bill code over rows a test adds,
 * and reads back what was stored. A test adds agents with their copies, receipts or journals,
 * builds a request for a date range, passes it to runBill and then compares bill lines, values or
 * number series. Amendments are inserted directly, so the copy spans built from them are out of
 * date until runBill, or a call to spans(), rebuilds them.
 */
#pragma once
// A unit with two billed products (the daily "ZAV" and "WKLY"), their number series, agents,
// and helpers that add copies, receipts, journals and returns as the entry windows store them.
#include <QSqlQuery>

#include "billing/core/BillRun.h"
#include "common/core/ClosedDates.h"
#include "copies/core/CopyPosting.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {

class BillTest : public DbTest {
 protected:
  // The base set-up runs before db() is used here. A derived fixture with its own SetUp must call
  // this one, or the products and number series are absent.
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate,"
              " product_bill_bonus, product_security, product_ret_amt, product_sal_ret_amt) VALUES"
              " ('ZAV', 'Daily', 1, 5, 1, 1, 3, 2), ('WKLY', 'Weekly', 1, 4, 0, 0, 1, 1)");
    db().exec("INSERT INTO settings (set_key, set_val) VALUES ('SUNDAYDAILY', '6')");
    // Keys combine product and unit: one bill series for the unit, then a bill series and a
    // journal series for each product.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('BL_U01', 'BL00001'), ('BL_ZAV_U01', 'ZS00001'),"
              " ('BL_WKLY_U01', 'WS00001'), ('ZAV_JOUR_U01', 'JR00001'), ('WKLY_JOUR_U01', 'WJ00001')");
  }

  // An agent of the unit billed by the run, with its product lines (percentage commission).
  void agent(const QString& code, const QString& serial, const QStringList& products, const QString& comm = "25",
             const QString& extra = {}) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall) VALUES ('U01', ?, ?, 1)",
              {serial, "Agent " + code});
    // The lines share one serial and commission; an empty product list leaves just the master row.
    for (const QString& p : products)
      db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
                " agent_comm_per, agent_bill_bonus) VALUES ('U01', ?, ?, ?, ?, 1, 1)",
                {serial, code, p, comm});
    // extra is the SET part of an UPDATE, such as "agent_disabled = 1". It matches on the agent
    // code alone, so it changes all of that agent's product lines.
    if (!extra.isEmpty()) db().exec("UPDATE circ_agdetails SET " + extra + " WHERE agent_code = ?", {code});
  }
  // total is the whole count from the date on, not a step: a rise from 10 to 12 is passed as 12.
  // The plus and minus columns are not written.
  void amend(const QString& code, const QString& product, const QString& agent, const QString& serial,
             const QDate& date, int total, const QString& type = "CP00000001", const QString& sub = {}) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_date, amendment_total)"
              " VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?)",
              {code, product, agent, serial, type, sub.isEmpty() ? "DEF" + agent : sub, date, total});
  }
  void receipt(const QString& no, const QString& product, const QString& agent, const QString& serial,
               const QDate& date, const QString& total, int security = 0, int cancelled = 0) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
              " rec_agent_serialno, rec_total, rec_sales_security, rec_cancel_flag) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?)",
              {product, date, no, agent, serial, total, security, cancelled});
  }
  // code identifies the entry and head goes into je_journal_code; both are strings, so swapping
  // them still compiles.
  void journal(const QString& code, const QString& product, const QString& agent, const QString& serial,
               const QDate& date, const QString& head, const QString& debit, const QString& credit, int affSec = 0) {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt, je_aff_sec)"
              " VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {code, product, date, agent, serial, head, debit, credit, affSec});
  }

  // Fields not set here keep what the test's context gives. periodText is made from the same two
  // dates, so a test that changes from or to afterwards must set it again.
  BillRequest request(const QDate& from, const QDate& to, const QStringList& products = {"ZAV", "WKLY"}) {
    BillRequest r = BillRequest::fromContext(ctx());
    r.from = from;
    r.to = to;
    r.periodText = entryPeriodText(from, to);
    r.products = products;
    return r;
  }
  // Checks, closes the sources and runs; the refusal text, or empty.
  QString runBill(BillRequest r, const std::atomic_bool* stop = nullptr, BillRules rules = BillRules::daily()) {
    // Rebuilt on each run, so amendments added since an earlier run are taken in.
    spans();
    BillRun run(db(), std::move(r), std::move(rules));
    // A refusal tests as true and returns its text before finalizeSources() or run() is called, so
    // a refused request gets no further than the check.
    if (const BillRefusal no = run.check()) return no.text;
    run.finalizeSources();
    run.run({}, stop);
    return {};
  }
  // The copy spans of amendment rows written here directly, as a bulk load would need them.
  void spans() {
    // Covers both products of U01, whatever products the request names; rows for another unit or
    // product need their own rebuild.
    for (const char* p : {"ZAV", "WKLY"}) rebuildCopySpans(db(), circDb, "U01", p);
  }
  QStringList stored(const QString& sql, const QVariantList& params = {}) { return storedValues(db(), sql, params); }
  QString series(const QString& key) {
    return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = ?", {key}).toString();
  }
  // An agent's lines: "date kind copies rate debit credit slno type pdt".
  QStringList lines(const QString& product, const QString& agent) {
    QStringList out;
    // The table name is the product code in lower case, as in zav_billdetails. No date limits the
    // rows, so lines of several bills come back in one list.
    QSqlQuery q = db().query("SELECT bill_date, bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount,"
                             " bill_credit_amount, bill_slno, bill_type, bill_pdt_code, bill_rec_no FROM " +
                                 product.toLower() + "_billdetails WHERE bill_agent_code = ?"
                                 " ORDER BY bill_slno, bill_type, bill_date DESC",
                             {agent});
    // The loop bound must match the ten selected columns. bill_rec_no comes last, so when it is
    // empty trimmed() removes the space left at the end, while an empty field in the middle still
    // leaves two spaces.
    while (q.next()) {
      QStringList f;
      for (int i = 0; i < 10; ++i) f << dbText(q.value(i));
      out << f.join(' ').trimmed();
    }
    return out;
  }
};

}  // namespace circ::test
