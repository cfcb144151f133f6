// The field staff's returns taken over: which rows wait, the rows summed per agent, and the
// transfer of each row in a transaction of its own, once however many workstations try.
#include <gtest/gtest.h>

#include "ReturnFixture.h"
#include "copies/core/ReturnStore.h"
#include "common/core/ClosedDates.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class ReturnTransferTest : public test::ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    ctx().ProductCode = "BRV";
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('BRV_RET_U01', 'BT000001')");
    db().exec("INSERT INTO " + masterDb + ".userdetails (user_id, user_name, user_emp_slno) VALUES (7, 'suresh', 'E7'),"
              " (8, 'anil', 'E8')");
    db().exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_name) VALUES ('E7', 'Suresh K'), ('E8', 'Anil P')");
    field("101", "BRV", "S1", "A1", 3, dec(9), 7, "2012-12-10 09:00:00");
    field("102", "BRV", "S2", "A2", 4, dec(9), 7, "2012-12-10 09:05:00");
    field("103", "BRV", "S1", "A1", 2, dec(8), 7, "2012-12-10 09:10:00");
    field("104", "ZAV", "S1", "A1", 5, dec(9), 7, "2012-12-10 09:15:00");      // another product
    field("105", "BRV", "S1", "A1", 5, dec(9), 7, "2012-12-10 09:20:00", 1);   // cancelled
    field("106", "BRV", "S1", "A1", 5, dec(9), 7, "2012-12-10 09:25:00", 0, 1);  // transferred
    field("107", "BRV", "S1", "A1", 5, dec(9), 8, "2012-12-10 09:30:00");      // another user
    field("108", "BRV", "S1", "A1", 5, dec(9), 7, "2012-12-08 09:00:00");      // before the range
    field("109", "BRV", "S9", "A9", 5, dec(9), 7, "2012-12-10 09:40:00");      // agent not in the unit
  }
  void field(const QString& no, const QString& product, const QString& serial, const QString& agent, int copies,
             const QDate& copyDate, int user, const QString& created, int cancelled = 0, int transferred = 0) {
    db().exec("INSERT INTO circ_fs_return (unit_code, return_code, return_pdt_code, return_agent_slno, return_agent_code,"
              " return_copies, return_copy_date, return_masthead, return_sale_copies, return_margin, created_by,"
              " created_date, return_cancel_flag, return_transfer_flag) VALUES ('U01', ?, ?, ?, ?, ?, ?, 1, 20, 2, ?, ?,"
              " ?, ?)",
              {no, product, serial, agent, copies, copyDate, user, created, cancelled, transferred});
  }
};

QStringList numbersOf(const QList<FieldReturn>& rows) {
  QStringList out;
  for (const FieldReturn& r : rows) out << r.tempNo + ":" + r.agentCode + ":" + QString::number(r.copies);
  return out;
}

}  // namespace

TEST_F(ReturnTransferTest, WaitingRowsOfOneUserAndRange) {
  struct Case {
    const char* name;
    QString user;
    QDate from, to;
    bool perAgent;
    QStringList rows;
  } cases[] = {
      {"one user's day", "7", dec(10), dec(10), false, {"101:A1:3", "102:A2:4", "103:A1:2"}},
      {"summed per agent", "7", dec(10), dec(10), true, {"101:A1:5", "102:A2:4"}},
      {"a wider range", "7", dec(8), dec(10), false, {"108:A1:5", "101:A1:3", "102:A2:4", "103:A1:2"}},
      {"the other user", "8", dec(10), dec(10), false, {"107:A1:5"}},
      {"no user chosen", "", dec(10), dec(10), false, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(numbersOf(waitingFieldReturns(db(), WorkingYear::current(), c.user, c.from, c.to, c.perAgent)), c.rows)
        << c.name;
  const QList<FieldReturn> rows = waitingFieldReturns(db(), WorkingYear::current(), "7", dec(10), dec(10));
  EXPECT_EQ(rows[0].agentName, "Ravi Stores, Kottayam");
  EXPECT_EQ(rows[0].copyDate, dec(9));
}

TEST_F(ReturnTransferTest, EachRowBecomesOneReturnAndIsMarked) {
  // Billed up to 1 Dec: the 8th, the transfer's day, is a date the return window takes.
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
            " VALUES ('U01', 'BRV', 'BILL', '2012-12-01')");
  const QList<FieldReturn> rows = waitingFieldReturns(db(), WorkingYear::current(), "7", dec(10), dec(10));
  QStringList codes;
  for (const FieldReturn& r : rows)
    codes << ReturnStore(WorkingYear::current(), WorkSession::current()).transfer(db(), r, dec(8));
  EXPECT_EQ(codes, (QStringList{"BT000001", "BT000002", "BT000003"}));
  EXPECT_EQ(test::storedValues(db(), "SELECT return_code, return_date, return_entry_date, return_agent_serialno,"
                                     " return_agent_code, return_product_code, return_copies, return_masthead,"
                                     " return_margin, return_sale_copy, return_temp_no, return_cancel_flag"
                                     " FROM circ_return WHERE return_code = 'BT000001'"),
            (QStringList{"BT000001", "2012-12-08", "2012-12-09", "S1", "A1", "BRV", "3", "1", "2", "20", "101", "0"}));
  EXPECT_EQ(test::storedValues(db(), "SELECT return_code, return_transfer_flag, return_transfer_no FROM circ_fs_return"
                                     " WHERE return_code IN ('101', '102', '103', '107') ORDER BY return_code"),
            (QStringList{"101", "1", "BT000001", "102", "1", "BT000002", "103", "1", "BT000003", "107", "0", "NULL"}));
  EXPECT_TRUE(waitingFieldReturns(db(), WorkingYear::current(), "7", dec(10), dec(10)).isEmpty());
  // A row taken already is refused and writes nothing.
  EXPECT_TRUE(ReturnStore(WorkingYear::current(), WorkSession::current()).transfer(db(), rows[0], dec(8)).isEmpty());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_return").toInt(), 3);
}

TEST_F(ReturnTransferTest, OneRowFromTwoWorkstationsGivesOneReturn) {
  const FieldReturn row = waitingFieldReturns(db(), WorkingYear::current(), "7", dec(10), dec(10)).first();
  const QString schema = circDb;
  QStringList taken[3];
  const QStringList errors = onWorkstations(2, [&](Db& conn, int n) {
    taken[n] << ReturnStore(schema, "U01", "BRV", WorkSession::current()).transfer(conn, row, dec(8));
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_return").toInt(), 1);
  EXPECT_EQ((taken[1] + taken[2]).filter("BT").size(), 1);
  EXPECT_EQ(db().scalar("SELECT return_transfer_no FROM circ_fs_return WHERE return_code = '101'").toString(),
            db().scalar("SELECT return_code FROM circ_return").toString());
}

// A transferred return is dated as the return window dates a new one and its Save takes: the
// transfer's day, at most seven days after the last bill, never before the first date the window
// takes, nothing billed included; the closing read by the transfer itself, so a bill closed at
// another workstation after the rows were listed moves the date past it.
TEST_F(ReturnTransferTest, TransferredReturnsAreDatedByTheReturnWindowsDateRule) {
  const struct {
    const char* name;
    QDate billedBefore;   // closed when the row is listed (invalid: nothing billed)
    QDate billedBetween;  // closed at another workstation after the listing (invalid: none)
    QString dated;
  } cases[] = {
      {"nothing billed: two days after the day", {}, {}, "2012-12-10"},
      {"billed at another workstation after the listing", {}, dec(9), "2012-12-11"},
      {"billed more than a week before: a week after the bill", QDate(2012, 11, 20), {}, "2012-11-27"},
      {"billed within the week: the day", dec(1), {}, "2012-12-08"},
  };
  const ReturnStore store(WorkingYear::current(), WorkSession::current());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_return");
    db().exec("DELETE FROM circ_finalize");
    db().exec("UPDATE circ_fs_return SET return_transfer_flag = 0, return_transfer_no = NULL WHERE return_code = '101'");
    if (c.billedBefore.isValid())
      db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
                " VALUES ('U01', 'BRV', 'BILL', ?)",
                {c.billedBefore});
    const FieldReturn row = waitingFieldReturns(db(), WorkingYear::current(), "7", dec(10), dec(10)).first();
    ASSERT_EQ(row.tempNo, "101");
    if (c.billedBetween.isValid()) {
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      other.exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
                 " VALUES ('U01', 'BRV', 'BILL', ?)",
                 {c.billedBetween});
    }
    ASSERT_FALSE(store.transfer(db(), row, dec(8)).isEmpty());
    EXPECT_EQ(test::storedValues(db(), "SELECT return_date FROM circ_return"), QStringList{c.dated});
    // A date the return window's Save takes, over the closing as it stands at the save.
    const QDate lastBill = c.billedBetween.isValid() ? c.billedBetween : c.billedBefore;
    EXPECT_TRUE(checkReturnDate(QDate::fromString(c.dated, Qt::ISODate), dec(8), lastBill).ok());
  }
}

#include "copies/ui/frmTransferTempReturn.h"

namespace {

class ReturnTransferWindowTest : public ReturnTransferTest {
 protected:
  void SetUp() override {
    ReturnTransferTest::SetUp();
    // Billed 20 days ago: returns are dated 27 Nov.
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
              " VALUES ('U01', 'BRV', 'BILL', '2012-11-20'), ('U01', 'ZAV', 'BILL', '2012-12-08')");
    w.reset(new frmTransferTempReturn);
    w->show();
    w->TxPromoterCode->setText("Suresh K");
    w->TxPromoterCode->setProperty("userId", "7");
  }
  void TearDown() override {
    w.reset();
    ReturnTransferTest::TearDown();
  }
  QStringList shown(int column) {
    QStringList out;
    for (int r = 0; r < w->grid->model()->recordCount(); ++r) out << w->grid->model()->text(r, column);
    return out;
  }
  std::unique_ptr<frmTransferTempReturn> w;
};

}  // namespace

TEST_F(ReturnTransferWindowTest, ConsolidatedViewShowsNoTicksAndCannotTransfer) {
  struct Case {
    const char* name;
    std::function<void()> act;
    QStringList flags, copies;
    bool enabled;
  } cases[] = {
      {"detail", [this] { w->Show(); }, {"1", "1", "1"}, {"3", "4", "2"}, true},
      {"consolidated", [this] { w->Consolidated(); }, {"", ""}, {"5", "4"}, false},
      {"detail again", [this] { w->Show(); }, {"1", "1", "1"}, {"3", "4", "2"}, true},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(shown(0), c.flags) << c.name;
    EXPECT_EQ(shown(6), c.copies) << c.name;
    for (QPushButton* b : {w->CmTransfer, w->CmSelectAll, w->DeSelectAll_}) EXPECT_EQ(b->isEnabled(), c.enabled) << c.name;
  }
  w->Consolidated();
  plat().clear();
  w->Transfer();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_return").toInt(), 0);
}

TEST_F(ReturnTransferWindowTest, ChosenRowsTransferredDatedSevenDaysAfterTheLastBill) {
  w->Show();
  w->DeSelectAll();
  plat().clear();
  w->Transfer();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Transfer The Selected Returns of Suresh K?",
                                         "Please Select a Receipt"}));
  w->grid->flip(0);
  w->grid->flip(2);
  plat().clear();
  w->Transfer();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Transfer The Selected Returns of Suresh K?",
                                         "You Have Selected 2 Return(s), Do you wish to Continue ?",
                                         "Return Transferred"}));
  EXPECT_EQ(test::storedValues(db(), "SELECT return_code, return_date, return_temp_no FROM circ_return"
                                     " ORDER BY return_code"),
            (QStringList{"BT000001", "2012-11-27", "101", "BT000002", "2012-11-27", "103"}));
  EXPECT_EQ(shown(2), QStringList{"102"});  // listed anew: only the row left waiting
}

TEST_F(ReturnTransferWindowTest, AnOlderYearIsRefusedBeforeTheQuestions) {
  w->Show();
  const QStringList before = test::storedValues(db(), "SELECT return_code, return_transfer_flag FROM circ_fs_return"
                                                     " ORDER BY return_code");
  ctx().FinDefault = false;
  plat().clear();
  w->Transfer();
  EXPECT_EQ(plat().texts(), QStringList{"You Are Not Allowed to Modify the Data of this Financial Year.   "});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_return").toInt(), 0);
  EXPECT_EQ(test::storedValues(db(), "SELECT return_code, return_transfer_flag FROM circ_fs_return ORDER BY return_code"),
            before);
}

// A row changed at another workstation between the listing and Transfer is not taken with the
// figures listed: the window names it, says how many went, and lists it again as stored now.
TEST_F(ReturnTransferWindowTest, ARowChangedSinceItWasListedIsLeftAndNamed) {
  w->Show();
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("UPDATE circ_fs_return SET return_copies = 6 WHERE return_code = '101'");
  }
  plat().clear();
  w->Transfer();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Transfer The Selected Returns of Suresh K?",
                                         "You Have Selected 3 Return(s), Do you wish to Continue ?",
                                         "Changed at another workstation after they were listed, not transferred : 101",
                                         "2 Returns Transferred. 1 were refused or taken at another workstation and"
                                         " were not transferred.   "}));
  EXPECT_EQ(test::storedValues(db(), "SELECT return_temp_no, return_copies FROM circ_return ORDER BY return_code"),
            (QStringList{"102", "4", "103", "2"}));
  EXPECT_EQ(shown(2), QStringList{"101"});
  EXPECT_EQ(shown(6), QStringList{"6"});
  plat().clear();
  w->Transfer();
  EXPECT_EQ(db().scalar("SELECT return_copies FROM circ_return WHERE return_temp_no = '101'").toInt(), 6);
}

// The transfer dates nothing into a billed period, nor on a day the return window refuses. A bill
// closed up to yesterday or later (the rule of seven days after the last closing would give
// today) dates the returns the first day the return window takes, two days after the closing,
// which the next bill counts; so does a bill closed at another workstation while the transfer
// asks whether to go on.
TEST_F(ReturnTransferWindowTest, ReturnsAreDatedAfterABillClosedUpToTodayOrLater) {
  struct Case {
    const char* name;
    QDate closedBefore;  // the closing when the rows are listed
    QDate closedAtQuestion;  // closed at another workstation while the question shows (invalid: none)
    QString dated;
  };
  // Closings only ever move on: the cases in the order of their closings.
  const std::vector<Case> cases{
      {"closed five days ago", dec(5), {}, "2012-12-10"},
      {"closed yesterday", dec(9), {}, "2012-12-11"},
      {"closed meanwhile at another workstation", dec(9), dec(10), "2012-12-12"},
      {"closed today", dec(10), {}, "2012-12-12"},
      {"closed up to a later day", dec(12), {}, "2012-12-14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_return");
    db().exec("UPDATE circ_fs_return SET return_transfer_flag = 0, return_transfer_no = NULL"
              " WHERE return_code IN ('101', '102', '103')");
    ClosedDates(FinalizeType::Bill, WorkingYear::current()).close(ctx().userIdNumber(), c.closedBefore, "period");
    w->Show();
    plat().onShow = [&](const test::RecordedMessage& m) {
      if (m.question && m.text.startsWith("You Have Selected") && c.closedAtQuestion.isValid())
        ASSERT_EQ(ClosedDates(FinalizeType::Bill, WorkingYear::current())
                      .close(admin(), ctx().userIdNumber(), c.closedAtQuestion, "period"),
                  ClosedDates::Close::Closed);
    };
    plat().clear();
    w->Transfer();
    plat().onShow = nullptr;
    EXPECT_EQ(plat().lastText(), "Return Transferred");
    EXPECT_EQ(test::storedValues(db(), "SELECT DISTINCT return_date FROM circ_return"), QStringList{c.dated});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_return").toInt(), 3);
  }
}

// A listed row another workstation took, cancelled or changed before the transfer reached it is
// left as it stands and named for what happened to it; the other rows are transferred.
TEST_F(ReturnTransferWindowTest, ARowTakenOrCancelledSinceItWasListedIsNamedForWhatHappened) {
  struct Case {
    const char* name;
    QString theirs;
    QString named;
    QString row;  // row 101 afterwards: copies, transfer flag, cancel flag
  };
  const std::vector<Case> cases = {
      {"cancelled", "UPDATE circ_fs_return SET return_cancel_flag = 1 WHERE return_code = '101'",
       "Cancelled at another workstation after they were listed, not transferred : 101", "3|0|1"},
      {"transferred", "UPDATE circ_fs_return SET return_transfer_flag = 1 WHERE return_code = '101'",
       "Already Transferred : 101", "3|1|0"},
      {"changed", "UPDATE circ_fs_return SET return_copies = 6 WHERE return_code = '101'",
       "Changed at another workstation after they were listed, not transferred : 101", "6|0|0"},
  };
  Db other("other_" + suffix);
  test::connectTo(other, circDb);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_return");
    db().exec("UPDATE circ_fs_return SET return_transfer_flag = 0, return_transfer_no = NULL, return_cancel_flag = 0,"
              " return_copies = 3 WHERE return_code = '101'");
    db().exec("UPDATE circ_fs_return SET return_transfer_flag = 0, return_transfer_no = NULL"
              " WHERE return_code IN ('102', '103')");
    w->Show();
    other.exec(c.theirs);
    plat().clear();
    w->Transfer();
    ASSERT_GE(plat().texts().size(), 4);
    EXPECT_EQ(plat().texts()[2], c.named);
    EXPECT_EQ(plat().texts().size(), 4) << plat().texts().join('|').toStdString();
    EXPECT_EQ(test::storedValues(db(), "SELECT return_temp_no FROM circ_return ORDER BY return_code"),
              (QStringList{"102", "103"}));
    EXPECT_EQ(test::storedValues(db(), "SELECT CONCAT_WS('|', return_copies, return_transfer_flag, return_cancel_flag)"
                                       " FROM circ_fs_return WHERE return_code = '101'"),
              QStringList{c.row});
  }
}
