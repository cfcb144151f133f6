/*
 * Stores four vouchers with plain SQL and compares what the receipt list returns for one day with
 * the expected rows, in both list modes and for both kinds of user. SetUp writes the vouchers,
 * listed() runs the SQL and parameters that ReceiptList builds and folds a record into one text,
 * and the test compares those texts. The kind of user is read from the session context when
 * listed() runs, so it has to be set before the call. A second test checks who may cancel a
 * receipt.
 */
#include <gtest/gtest.h>

#include "ReceiptFixture.h"
#include "accounts/core/ReceiptList.h"
#include "common/core/Config.h"

using namespace circ;

namespace {

class ReceiptListTest : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    // ZR1: cash over the daily and the weekly; ZR2: a security cheque of the daily, typed by a
    // second-view user; ZR3 cancelled; ZR4 of another day.
    receipt("ZR1", "2012-12-11", "150.00", 0, 0, {{"ZAV", "ZL1", "100.00"}, {"WKLY", "WL1", "50.00"}}, 0, 1);
    // The use flag, the fifth argument, is 1 here: the first-view cases below leave ZR2 out and
    // the second-view cases list it.
    receipt("ZR2", "2012-12-11", "70.00", 0, 1, {{"ZAV", "ZL2", "70.00"}}, 1, 1);
    receipt("ZR3", "2012-12-11", "30.00", 1, 0, {{"ZAV", "ZL3", "30.00"}}, 0, 0);
    receipt("ZR4", "2012-12-12", "40.00", 0, 0, {{"ZAV", "ZL4", "40.00"}}, 0, 0);
  }
  // The total is stored as given and not summed from the lines, so the caller keeps them equal, as
  // 100.00 + 50.00 = 150.00 for ZR1.
  void receipt(const QString& code, const QString& day, const QString& total, int cancelled, int useFlag,
               const std::vector<std::tuple<QString, QString, QString>>& lines, int security, int payType) {
    db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total,"
              " rec_cancel_flag, rec_use_flag, rec_tmp_rec_no) VALUES ('U01', ?, ?, 'A1', ?, ?, ?, '101')",
              {code, day, total, cancelled, useFlag});
    for (const auto& [product, no, amount] : lines)
      db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
                " rec_agent_serialno, rec_total, rec_master_no, rec_cancel_flag, rec_use_flag, rec_sales_security,"
                " rec_pay_type, rec_remarks, rec_tmp_rec_no) VALUES ('U01', ?, ?, ?, 'A1', 'S1', ?, ?, ?, ?, ?, ?, 'r', '101')",
                {product, day, no, amount, code, cancelled, useFlag, security, payType});
  }
  QStringList listed(bool consolidated) {
    QStringList out;
    const ReceiptList::Query list = ReceiptList::query(WorkingYear::current(), ctx().UserTypeFlag, {2012, 12, 11}, consolidated);
    QSqlQuery q = db().query(list.sql, list.params);
    while (q.next()) {
      QStringList row;
      for (const char* field : {"number", "agent_name", "type_text"}) row << q.value(field).toString();
      // The amount goes through Money so that the text compared doesn't depend on how the database
      // writes its decimals.
      row << Money::fromVariant(q.value("amount")).toString();
      for (const char* field : {"mode", "line_no", "leaf", "master_no"}) row << q.value(field).toString();
      out << row.join('|');
    }
    return out;
  }
};

}  // namespace

TEST_F(ReceiptListTest, RowsByModeAndUser) {
  // The database assigns x_rec_no, so the expected second numbers are read back instead of
  // assumed.
  const QString x1 = db().scalar("SELECT x_rec_no FROM circ_receipt WHERE rec_no = 'ZL1'").toString();
  const QString x2 = db().scalar("SELECT x_rec_no FROM circ_receipt WHERE rec_no = 'ZL2'").toString();
  struct Case {
    const char* name;
    bool second, consolidated;
    QStringList rows;
  };
  const std::vector<Case> cases = {
      {"one row per receipt, its whole amount", false, true, {"ZR1|Ravi Stores|Cheque|150.00|Sales|ZL1|101|ZR1"}},
      {"the line of the working product", false, false, {"ZL1|Ravi Stores|Cheque|100.00|Sales|ZL1|101|ZR1"}},
      {"second-view users see every use flag", true, true,
       {"ZR1|Ravi Stores|Cheque|150.00|Sales|ZL1|101|ZR1", "ZR2|Ravi Stores|Cheque|70.00|Security|ZL2|101|ZR2"}},
      {"second-view users' lines show the second number", true, false,
       {x1 + "|Ravi Stores|Cheque|100.00|Sales|ZL1|101|ZR1", x2 + "|Ravi Stores|Cheque|70.00|Security|ZL2|101|ZR2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx().UserTypeFlag = c.second;
    EXPECT_EQ(listed(c.consolidated), c.rows);
  }
}

TEST_F(ReceiptListTest, CancelRights) {
  EXPECT_TRUE(ReceiptList::mayCancel("1"));
  EXPECT_FALSE(ReceiptList::mayCancel("5"));
  Config::setValue("rights/ReceiptCancelUsers", "5,7");
  // The configured list replaces the default one: user 5 gains the right and user 1, who had it
  // before, loses it.
  EXPECT_TRUE(ReceiptList::mayCancel("5"));
  EXPECT_FALSE(ReceiptList::mayCancel("1"));
}
