/*
 * Tests how new account heads get their codes, against a real accounts table seeded with heads of
 * two companies, "ZQ" and "WX". The fixture inserts those rows before each test, and the expected
 * codes and refusals follow from them. The tests then call CreateAccountHead inside a transaction
 * that they commit themselves, and read the table back. They cover numbering within a group,
 * refusals that leave the row count unchanged, and two connections numbering under one group at
 * once.
 */
#include <gtest/gtest.h>

#include "common/core/AccountHeads.h"
#include "support/DbTest.h"

using namespace circ;

class AccountHeads : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The rows are chosen as edge cases: "WX" has head 7 under group 41 where "ZQ" has none, group
    // 43 already ends in 99999, group 44 exists for "WX" alone, and group 45 has its group row in
    // "WX" but a head in "ZQ".
    db().exec("INSERT INTO " + table() + " (ac_comp_code, ac_code, ac_name) VALUES "
              "('ZQ', '410000000000000', 'SCHEME ACCOUNTS'), "
              "('WX', '410000000000000', 'SCHEME ACCOUNTS WX'), "
              "('WX', '410000000000007', 'EVENING SCHEME'), "
              "('ZQ', '420000000000000', 'DEPOSITS'), ('ZQ', '420000000000041', 'DEPOSIT FORTY ONE'), "
              "('ZQ', '430000000000000', 'FULL GROUP'), ('ZQ', '430000000099999', 'LAST HEAD'), "
              "('WX', '440000000000000', 'ONLY IN WX'), "
              "('WX', '450000000000000', 'GROUP OF WX'), ('ZQ', '450000000000012', 'ZQ HEAD UNDER WX GROUP')");
  }
  QString table() { return qualified(accDb, "acc_accountheads"); }
  int heads() { return db().scalar("SELECT COUNT(*) FROM " + table()).toInt(); }
};

TEST_F(AccountHeads, NewHeadsAreNumberedWithinTheGroup) {
  QString name = "  scheme kottayam ";
  // One transaction holds all four creations, so the second must count the first's uncommitted row
  // to get 2.
  Transaction t(db());
  // Gives 1 and not 8, because the highest head under the group, 7, belongs to "WX".
  EXPECT_EQ(CreateAccountHead(WorkingYear::current(), WorkSession::current(), "410000000000000", name, 1, "SCH0001"),
            "410000000000001");
  // The name is passed by reference and comes back trimmed and in capitals, as it is stored.
  EXPECT_EQ(name, "SCHEME KOTTAYAM");
  QString second = "Scheme Pala";
  EXPECT_EQ(CreateAccountHead(WorkingYear::current(), WorkSession::current(), "410000000000000", second, 1, "SCH0002"),
            "410000000000002");
  QString third = "Deposit forty two";
  EXPECT_EQ(CreateAccountHead(WorkingYear::current(), WorkSession::current(), "420000000000000", third, 0, ""),
            "420000000000042");
  // The group's row belongs to the other company; the highest "ZQ" head under it still numbers.
  QString fourth = "Under the other company's group";
  EXPECT_EQ(CreateAccountHead(WorkingYear::current(), WorkSession::current(), "450000000000000", fourth, 0, ""),
            "450000000000013");
  t.commit();

  QSqlQuery q = db().query("SELECT ac_comp_code, ac_name, ac_system_made, ac_sub_no, created_by, created_date, "
                           "created_time, ac_mod_code FROM " + table() + " WHERE ac_code = '410000000000001'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "ZQ");
  EXPECT_EQ(q.value(1).toString(), "SCHEME KOTTAYAM");
  EXPECT_EQ(q.value(2).toInt(), 1);
  EXPECT_EQ(q.value(3).toString(), "SCH0001");
  EXPECT_EQ(q.value(4).toInt(), 1);
  EXPECT_EQ(q.value(5).toDate(), QDate(2012, 12, 10));
  EXPECT_EQ(q.value(6).toString().left(8), "10:30:00");
  EXPECT_EQ(q.value(7).toString(), "");
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(AccountHeads, RefusalsWriteNothing) {
  struct Case {
    const char* group;
    const char* name;
    QString error;
  } cases[] = {
      {"410000000000000", "scheme accounts", kAccountNameDuplicate},
      {"420000000000000", " Evening Scheme ", kAccountNameDuplicate},  // a name of the other company
      {"490000000000000", "NEW HEAD", kAccountGroupNotFound},
      {"440000000000000", "NEW HEAD", kAccountGroupNotFound},          // no group of this company
      {"430000000000000", "NEW HEAD", kAccountGroupFull},
  };
  const int before = heads();
  for (const Case& c : cases) {
    QString name = c.name;
    Transaction t(db());
    try {
      CreateAccountHead(WorkingYear::current(), WorkSession::current(), c.group, name, 1, "");
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const AccountHeadError& e) {
      EXPECT_EQ(e.text(), c.error) << c.name;
      EXPECT_EQ(e.number(), 501);
    }
    // Committed even after a refusal, so that a row written before the throw would stay and show
    // in the count below.
    t.commit();
  }
  EXPECT_EQ(heads(), before);
}

// Two workstations creating heads under one group at the same moment never take the same code,
// even when their transactions have read the table before.
TEST_F(AccountHeads, ConcurrentConnectionsNeverTakeTheSameCode) {
  const QString heads = table();
  const WorkingYear year = WorkingYear::current();
  const QStringList errors = onWorkstations(2, [&](Db& conn, int n) {
    for (int i = 0; i < 20; ++i) {
      Transaction t(conn);
      // Under InnoDB's repeatable read this SELECT fixes the snapshot, and a later plain read
      // would miss heads the other connection has committed since.
      conn.scalar("SELECT COUNT(*) FROM " + heads);
      QString name = QString("SCHEME %1-%2").arg(n).arg(i);
      CreateAccountHead(conn, year, WorkSession::current(), "410000000000000", name, 1, "");
      t.commit();
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  // The group's own row plus 2 x 20 new heads makes 41.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + table() + " WHERE ac_comp_code = 'ZQ' AND ac_code LIKE '4100000000%'")
                .toInt(),
            41);
  // With 40 heads added from 1 upwards, a highest code of 40 means no number was repeated or
  // passed over.
  EXPECT_EQ(db().scalar("SELECT MAX(ac_code) FROM " + table() + " WHERE ac_comp_code = 'ZQ' AND ac_code LIKE '41%'")
                .toString(),
            "410000000000040");
}
