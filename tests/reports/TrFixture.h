#pragma once
// A small set of T R books, leaves and documents of May 2012 whose figures are worked out by hand
// in the tests.
//
// Promoters: P1 "Anil" and P2 "Anil" (one name, two codes), P3 "Bina"; P9 holds a book but has
// no fieldpromoter row. Books (unit books / issues / leaves):
//   B1  U01, issued 02-Apr-12; P1 ZAV 10-Apr-12, leaves 1001-1012; completion NULL.
//       1001 R1 (two lines ZAV 300 cash, BRV 200 cash), 1002 R2 DD 200 (and R7 999 use flag 1),
//       1003 R3 cheque 300 (and R8 888 cancelled), 1004 cheque C1 (ZAV 250, BRV 150, entered
//       06-May, dated 01-Jun), 1005 G1 cash 100 (head 441600000000001), 1006 R4 500 on a leaf used
//       and cancelled (08-May), 1007 cancelled only (09-May), 1008 R5 700 of 02-Jun, 1009 free,
//       1010 cheque C2 already transferred, 1011 and 1012 free.
//   B2  U01, issued 03-Apr-12; handed twice: P1 in the previous accounts year (12-Apr-12,
//       completion the zero date) and P3 in this year (20-Apr-12, completed 2012-05-03);
//       leaves 2001-2005, none used.
//   B3  U01, issued 05-Apr-12, handed to nobody; leaf 3001 free.
//   B4  U01, cancelled.
//   B5  U02, issued 06-Apr-12; P2 BRV; leaves 5001 (R13 70 of 12-May, agent S2), 5002.
//   B6  no unit book; P9; leaf 6001 cancelled 10-May.
//   B7  U01, issued 08-Apr-12; P3 ZAV 25-Apr-12; leaves 99 (R12 20, 11-May), 100 (R11 10,
//       10-May), 101 (G3 45 of 15-May, in the previous accounts year).
// Documents without a leaf: R9 (P1, 05-May, 50), G2 (P3, 05-May, 60, head 110000000000005, in
// the previous accounts year).
#include <QString>

#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

class TrFixture : public DbTest {
 protected:
  QString prevAcc;

  void SetUp() override {
    DbTest::SetUp();
    prevAcc = extraSchema("accounts");
    ctx().AccPrevDb = prevAcc;
    load();
  }

  QString acc(const QString& t) const { return qualified(accDb, t); }
  QString prev(const QString& t) const { return qualified(prevAcc, t); }
  QString fin(const QString& t) const { return qualified(circDb, t); }

  // `n` promoters of U09 ("Q0000" on, named "Many k"), each holding a book of ZAV; gives the
  // numbers 0 to n - 1 as a WITH clause (k) for the promoters' documents, `code` their codes.
  QString manyPromoters(int n, const QString& code) {
    db().exec("SET SESSION max_recursive_iterations = 100000");
    const QString numbers = "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                            QString::number(n - 1) + ") ";
    db().exec("INSERT INTO " + fin("fieldpromoter") + " (unit_code, promoter_code, promoter_name) " + numbers +
              "SELECT 'U09', " + code + ", CONCAT('Many ', k) FROM n");
    db().exec("INSERT INTO " + acc("acc_tmp_rec") +
              " (tmp_book_no, unit_code, promoter_code, tmp_product_code, temp_date, tmp_start_no, tmp_end_no) " +
              numbers + "SELECT CONCAT('M', k), 'U09', " + code + ", 'ZAV', '2012-04-10', '1', '1' FROM n");
    return numbers;
  }
  void unitBook(const QString& book, const QString& date, const QString& unit, int cancel = 0) {
    db().exec("INSERT INTO " + acc("acc_unit_tmp_rec") +
                  " (tmp_serialno, tmp_date, tmp_unit_code, tmp_cancel_flag) VALUES (?, ?, ?, ?)",
              {book, date, unit, cancel});
  }
  void issue(const QString& table, const QString& book, const QString& unit, const QString& promoter,
             const QString& product, const QString& date, const QString& first, const QString& last) {
    db().exec("INSERT INTO " + table +
                  " (tmp_book_no, unit_code, promoter_code, tmp_product_code, temp_date, tmp_start_no, tmp_end_no)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?)",
              {book, unit, promoter, product, date, first, last});
  }
  void leaf(const QString& book, const QString& no, const QString& unit, int used, int cancelled = 0,
            const QString& status = "2012-04-30") {
    db().exec("INSERT INTO " + acc("acc_tmp_rec_trans") +
                  " (temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date)"
                  " VALUES (?, ?, ?, ?, ?, ?)",
              {book, no, unit, used, cancelled, status});
  }
  // A receipt with its lines (product, pay type, amount).
  void receipt(const QString& code, const QString& date, const QString& leaf, const QString& promoter,
               const QList<std::tuple<QString, int, QString>>& lines, int use = 0, int cancel = 0,
               const QString& unit = "U01", const QString& serial = "S1") {
    double total = 0;
    for (const auto& l : lines) total += std::get<2>(l).toDouble();
    db().exec("INSERT INTO " + fin("circ_receiptmaster") +
                  " (unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_cancel_flag, rec_use_flag,"
                  " rec_tmp_rec_no, rec_promoter_code) VALUES (?, ?, ?, 'A1', ?, ?, ?, ?, ?)",
              {unit, code, date, total, cancel, use, leaf, promoter});
    int n = 0;
    for (const auto& [product, pay, amount] : lines)
      db().exec("INSERT INTO " + fin("circ_receipt") +
                    " (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type,"
                    " rec_total, rec_cancel_flag, rec_use_flag, rec_master_no, rec_tmp_rec_no, rec_promoter_code)"
                    " VALUES (?, ?, ?, ?, 'A1', ?, ?, ?, ?, ?, ?, ?, ?)",
                {unit, product, date, code + "-" + QString::number(++n), serial, pay, amount, cancel, use, code, leaf,
                 promoter});
  }
  void cheque(const QString& code, const QString& created, const QString& leaf, const QString& promoter,
              const QList<std::pair<QString, QString>>& lines, int transferred = 0) {
    db().exec("INSERT INTO " + fin("circ_pdcmaster") +
                  " (unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_tmp_rec_no, pdc_promoter_code)"
                  " VALUES ('U01', ?, '2012-06-01', 'A1', ?, ?)",
              {code, leaf, promoter});
    int n = 0;
    for (const auto& [product, amount] : lines)
      db().exec("INSERT INTO " + fin("circ_pdc") +
                    " (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno, pdc_pay_type,"
                    " pdc_total, created_date, pdc_transfer_flag, pdc_master_no, pdc_tmp_rec_no, pdc_promoter_code)"
                    " VALUES ('U01', ?, '2012-06-01', ?, 'A1', 'S1', 1, ?, ?, ?, ?, ?, ?)",
                {product, code + "-" + QString::number(++n), amount, created, transferred, code, leaf, promoter});
  }
  void general(const QString& table, const QString& no, const QString& date, const QString& leaf,
               const QString& promoter, const QString& head, const QString& amount, int pay = 0) {
    db().exec("INSERT INTO " + table +
                  " (unit_code, comp_code, grec_no, grec_date, grec_party_name, grec_acc_code, grec_pay_type,"
                  " grec_amount, grec_tmp_rec_no, grec_promoter_code) VALUES ('U01', 'ZQ', ?, ?, 'Club', ?, ?, ?, ?, ?)",
              {no, date, head, pay, amount, leaf, promoter});
  }

  void load() {
    for (const auto& [code, name] : {std::pair{"P1", "Anil"}, {"P2", "Anil"}, {"P3", "Bina"}})
      db().exec("INSERT INTO " + fin("fieldpromoter") + " (unit_code, promoter_code, promoter_name) VALUES ('U01', ?, ?)",
                {code, name});
    for (const auto& [code, name] : {std::pair{"ZAV", "Zavian"}, {"BRV", "Brivo"}})
      db().exec("INSERT INTO " + fin("productmaster") +
                    " (product_code, product_name, product_isvisible) VALUES (?, ?, 0)"
                    " ON DUPLICATE KEY UPDATE product_name = VALUES(product_name), product_isvisible = 0",
                {code, name});
    db().exec("INSERT INTO " + fin("circ_agmaster") +
              " (unit_code, agent_slno, agent_name, agent_location) VALUES"
              " ('U01', 'S1', 'Ravi', 'Town'), ('U01', 'S2', 'Mini', 'Village')");
    for (const QString& t : {acc("acc_accountheads"), prev("acc_accountheads")})
      db().exec("INSERT INTO " + t +
                " (ac_comp_code, ac_code, ac_name, ac_sub_no) VALUES"
                " ('ZQ', '441600000000000', 'Schemes', ''), ('ZQ', '441600000000001', 'Scheme A', '1'),"
                " ('WX', '441600000000001', 'Scheme A', '1'), ('ZQ', '441600000000002', 'Scheme B', ''),"
                " ('ZQ', '110000000000000', 'Other Income', ''), ('ZQ', '110000000000005', 'Rent', '')");

    unitBook("B1", "2012-04-02", "U01");
    unitBook("B2", "2012-04-03", "U01");
    unitBook("B3", "2012-04-05", "U01");
    unitBook("B4", "2012-04-05", "U01", 1);
    unitBook("B5", "2012-04-06", "U02");
    unitBook("B7", "2012-04-08", "U01");
    issue(acc("acc_tmp_rec"), "B1", "U01", "P1", "ZAV", "2012-04-10", "1001", "1012");
    issue(prev("acc_tmp_rec"), "B2", "U01", "P1", "ZAV", "2012-04-12", "2001", "2005");
    issue(acc("acc_tmp_rec"), "B2", "U01", "P3", "ZAV", "2012-04-20", "2001", "2005");
    issue(acc("acc_tmp_rec"), "B5", "U02", "P2", "BRV", "2012-04-21", "5001", "5002");
    issue(acc("acc_tmp_rec"), "B6", "U01", "P9", "ZAV", "2012-04-22", "6001", "6001");
    issue(acc("acc_tmp_rec"), "B7", "U01", "P3", "ZAV", "2012-04-25", "99", "101");
    db().exec("UPDATE " + acc("acc_tmp_rec") + " SET rec_util_date = '2012-05-03' WHERE tmp_book_no = 'B2'");
    // Books completed before the strict mode came carry the zero date.
    db().exec("SET SESSION sql_mode = ''");
    db().exec("UPDATE " + prev("acc_tmp_rec") + " SET rec_util_date = '0000-00-00 00:00:00' WHERE tmp_book_no = 'B2'");
    db().exec("SET SESSION sql_mode = DEFAULT");

    for (int n = 1001; n <= 1012; ++n) {
      const bool used = n <= 1006 || n == 1008 || n == 1010;
      const int cancelled = n == 1006 || n == 1007 ? 1 : 0;
      leaf("B1", QString::number(n), "U01", used ? 1 : 0, cancelled, n == 1006 ? "2012-05-08" : n == 1007 ? "2012-05-09" : "2012-04-30");
    }
    for (int n = 2001; n <= 2005; ++n) leaf("B2", QString::number(n), "U01", 0);
    leaf("B3", "3001", "U01", 0);
    leaf("B5", "5001", "U02", 1);
    leaf("B5", "5002", "U02", 0);
    leaf("B6", "6001", "U01", 0, 1, "2012-05-10");
    for (const char* n : {"99", "100", "101"}) leaf("B7", n, "U01", 1);

    receipt("R1", "2012-05-05", "1001", "P1", {{"ZAV", 0, "300"}, {"BRV", 0, "200"}});
    receipt("R2", "2012-05-05", "1002", "P1", {{"ZAV", 2, "200"}});
    receipt("R7", "2012-05-05", "1002", "P1", {{"ZAV", 0, "999"}}, 1);
    receipt("R3", "2012-05-07", "1003", "P1", {{"ZAV", 1, "300"}});
    receipt("R8", "2012-05-07", "1003", "P1", {{"ZAV", 0, "888"}}, 0, 1);
    receipt("R4", "2012-05-08", "1006", "P1", {{"ZAV", 0, "500"}});
    receipt("R5", "2012-06-02", "1008", "P1", {{"ZAV", 0, "700"}});
    receipt("R9", "2012-05-05", "", "P1", {{"ZAV", 0, "50"}});
    receipt("R11", "2012-05-10", "100", "P3", {{"ZAV", 0, "10"}});
    receipt("R12", "2012-05-11", "99", "P3", {{"ZAV", 0, "20"}});
    receipt("R13", "2012-05-12", "5001", "P2", {{"ZAV", 0, "70"}}, 0, 0, "U01", "S2");
    cheque("C1", "2012-05-06", "1004", "P1", {{"ZAV", "250"}, {"BRV", "150"}});
    cheque("C2", "2012-05-06", "1010", "P1", {{"ZAV", "90"}}, 1);
    general(acc("acc_genreceipt"), "G1", "2012-05-07", "1005", "P1", "441600000000001", "100");
    general(prev("acc_genreceipt"), "G2", "2012-05-05", "", "P3", "110000000000005", "60");
    general(prev("acc_genreceipt"), "G3", "2012-05-15", "101", "P3", "441600000000001", "45");
  }
};

}  // namespace circ::test
