/*
 * Fills a test database with a small, fixed world of receipts and gives tests short ways to add to
 * it, drive a form and read the outcome. SetUp seeds the master rows first, so a derived fixture
 * calls it before adding its own. Tests then insert bills, journals or receipts with the row
 * helpers, act through the code under test, and compare the tables as plain text through rows()
 * and the readers built on it.
 */
#pragma once
// A unit "U01" with three products, two agents, their series and ledger heads, payment modes
// and a promoter's receipt book split over this and last year's accounts schemas.
#include <QPushButton>
#include <QSqlQuery>
#include <functional>

#include "accounts/ui/WorkingPosting.h"
#include "common/core/Money.h"
#include "common/core/WorkingContext.h"
#include "common/ui/frmListView.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {

class ReceiptFixture : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    prevAccDb = extraSchema("accounts");
    // The context must name the schema made just above, so that code taking last year's accounts
    // from it meets the rows seeded below.
    ctx().AccPrevDb = prevAccDb;
    // WKLY is the one row with bill cycle 0 and MAG the one with product_active 1, so a query that
    // filters on either column gives a different list.
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_priority,"
              " product_active, product_isvisible) VALUES ('ZAV', 'Daily', 1, 1, 0, 0), ('BRV', 'Brivo', 1, 2, 0, 0),"
              " ('WKLY', 'Weekly', 0, 3, 0, 0), ('MAG', 'Magazine', 1, 4, 1, 0)");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall) VALUES"
              " ('U01', 'S1', 'Ravi Stores', 'Kottayam', 1), ('U01', 'S2', 'Mini Agency', 'Pala', 1),"
              " ('U02', 'S9', 'Far Away', 'Elsewhere', 1)");
    // Agent code A1 stands in both units, with serial S1 in U01 and S9 in U02. A query that leaves
    // out the unit therefore picks up a foreign row.
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'P1'), ('U01', 'S1', 'A1', 'BRV', 'P1'),"
              " ('U01', 'S1', 'A1', 'WKLY', 'P1'), ('U01', 'S1', 'A1', 'MAG', 'P1'), ('U01', 'S2', 'A2', 'ZAV', 'P2'),"
              " ('U01', 'S2', 'A2', 'BRV', 'P2'), ('U02', 'S9', 'A1', 'ZAV', 'P9')");
    // ZAV and BRV have a series of both kinds, WKLY and MAG only the CIR one.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_CREC_U01', 'ZR000001'),"
              " ('BRV_CREC_U01', 'BR000001'), ('ZAV_CIR_U01', 'ZL000001'), ('BRV_CIR_U01', 'BL000001'),"
              " ('WKLY_CIR_U01', 'WL000001'), ('MAG_CIR_U01', 'ML000001')");
    // BRV has a head in each of the two companies and MAG has none, so a lookup by product alone
    // finds two rows for the one and nothing for the other.
    db().exec("INSERT INTO " + accDb + ".acc_accountheads (ac_comp_code, ac_code, ac_mod_code, ac_tag,"
              " ac_product_code) VALUES ('ZQ', '120100000000001', 'CIRC', 'LED', 'ZAV'),"
              " ('ZQ', '120100000000002', 'CIRC', 'LED', 'WKLY'), ('WX', '220100000000001', 'CIRC', 'LED', 'BRV'),"
              " ('ZQ', '120100000000009', 'CIRC', 'LED', 'BRV')");
    db().exec("INSERT INTO " + masterDb + ".paymenttype (payment_code, payment_name) VALUES ('01', 'Cash'),"
              " ('02', 'Cheque'), ('03', 'DD'), ('04', 'Card')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
              " ('U01', 'P1', 'Joseph', 'ZAV'), ('U01', 'P2', 'Mathew', 'BRV')");
    // Promoter P1: an old book in last year's schema, a new one in this year's.
    for (const auto& [schema, book, leaves] :
         {std::tuple{prevAccDb, QString("B-OLD"), QStringList{"101", "102"}},
          std::tuple{accDb, QString("B-NEW"), QStringList{"201", "202"}}}) {
      db().exec("INSERT INTO " + schema + ".acc_tmp_rec (tmp_book_no, promoter_code, tmp_product_code)"
                " VALUES (?, 'P1', 'ZAV')", {book});
      // A leaf points to its book through temp_rec_no and must be in the same schema as the book.
      // The loops leave 101 and 102 in last year's schema and 201 and 202 in this year's.
      for (const QString& l : leaves)
        db().exec("INSERT INTO " + schema + ".acc_tmp_rec_trans (unit_code, temp_rec_no, rec_no) VALUES ('U01', ?, ?)",
                  {book, l});
    }
  }

  // Amounts are passed as text. The arguments go by position, agent before product, and a test
  // that sets the unit must also give every amount before it.
  void outstanding(const QString& agent, const QString& product, const QDate& from, const QDate& to,
                   const QString& total, const QString& bill = "0", const QString& otherCredit = "0",
                   const QString& debit = "0", const QString& receipt = "0", const QString& security = "0",
                   const QString& unit = "U01") {
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_total_os, os_curr_bill, os_oth_credit, os_debit, os_receipt, os_sec_bal)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, product, agent, from, to, total, bill, otherCredit, debit, receipt, security});
  }
  // The serial is fixed at S1, so another agent code changes the code alone: A2 would be stored
  // with S1, although its own serial is S2.
  void journal(const QString& code, const QString& product, const QDate& d, const QString& debit,
               const QString& credit, int affSec = 0, const QString& head = "JE00001", const QString& agent = "A1") {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt, je_aff_sec)"
              " VALUES ('U01', ?, ?, ?, ?, 'S1', ?, ?, ?, ?)",
              {code, product, d, agent, head, debit, credit, affSec});
  }
  // The number is stored as the receipt's own and as its master number, so each row stands as a
  // receipt of a single product.
  void storedReceipt(const QString& no, const QString& product, const QDate& d, const QString& amount,
                     int security = 0, int cancelled = 0, const QString& agent = "A1") {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
              " rec_agent_serialno, rec_total, rec_sales_security, rec_cancel_flag, rec_master_no)"
              " VALUES ('U01', ?, ?, ?, ?, 'S1', ?, ?, ?, ?)",
              {product, d, no, agent, amount, security, cancelled, no});
  }
  // A save refused step by step: each step mends what the one before was refused for.
  struct SaveStep {
    std::function<void()> act;
    QString message;
    QString focus;  // the control that has the focus after the refusal
  };
  // The steps build on each other, so their order must follow the order of the form's checks. The
  // messages are cleared after the step acts and before F5, so that an earlier text cannot pass
  // for this refusal. The unchanged caption shows that the form still waits to save.
  void expectSaveRefusals(QWidget* form, const QPushButton* saveButton, const std::vector<SaveStep>& steps) {
    for (const SaveStep& s : steps) {
      s.act();
      plat().clear();
      QTest::keyClick(form, Qt::Key_F5);
      EXPECT_EQ(plat().lastText(), s.message);
      EXPECT_EQ(form->focusWidget() ? form->focusWidget()->objectName() : QString(), s.focus)
          << s.message.toStdString();
      EXPECT_EQ(saveButton->text(), "Save - F5");
    }
  }
  // Each row becomes one string with its cells joined by a bar, so the cells ZAV and 10 read
  // "ZAV|10". No rows give an empty list.
  QStringList rows(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = db().query(sql, params);
    QStringList out;
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) cells << dbText(q.value(i));
      out << cells.join('|');
    }
    return out;
  }
  QString trialBalance() { return rows(tbSql()).join("\n"); }
  // FIELD gives 1, 2 and 3 for the named products and 0 for any other, so a MAG row would sort
  // ahead of ZAV. Within a product the narrations run backwards.
  QString tbSql() {
    return "SELECT tb_comp_code, tb_ac_code, tb_opp_ac_code, tb_date, tb_product_code, tb_debit_amt, tb_credit_amt,"
           " tb_narration, tb_from_ledger FROM " + accDb + ".acc_trialbalance ORDER BY FIELD(tb_product_code, 'ZAV', 'BRV', 'WKLY'), tb_narration DESC";
  }
  // Last year's leaves come first, then this year's, each as number and flag: 101, 102, 201, 202
  // with the seeded rows.
  QString leafFlags() {
    return (rows("SELECT rec_no, rec_util_flag FROM " + prevAccDb + ".acc_tmp_rec_trans ORDER BY rec_no") +
            rows("SELECT rec_no, rec_util_flag FROM " + accDb + ".acc_tmp_rec_trans ORDER BY rec_no"))
        .join(",");
  }
  // F1 in `box`: the lookup window's caption and its first three headers; the first row is
  // taken with Enter.
  static QStringList lookupWording(QLineEdit* box) {
    QStringList shown;
    // The handler is set before F1 is sent, since the key opens the window and the list is read
    // only after it has closed. The cast is unchecked: the next modal window must be the list
    // view.
    onNextModal([&shown](QWidget* w) {
      auto* lv = static_cast<frmListView*>(w);
      shown << lv->windowTitle();
      for (int c = 1; c <= 3; ++c) shown << lv->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      QTest::keyClick(lv->txtSearch, Qt::Key_Return);
    });
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
    return shown;
  }

  QString prevAccDb;
};

}  // namespace circ::test
