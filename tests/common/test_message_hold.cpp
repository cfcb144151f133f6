// Messages asked for inside a transaction wait for its end: in order, once, after the rollback
// or commit, and a rerun after a deadlock does not say its failed attempt's messages twice.
#include <gtest/gtest.h>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "support/DbTest.h"

using namespace circ;

namespace {
class MessageHold : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
    // What the platform sees at each message: whether a transaction was still open and a row
    // the save wrote was still there.
    plat().onShow = [this](const test::RecordedMessage& m) {
      seen << m.text + (m.inTransaction ? " (in transaction)" : "") + " rows " +
                  db().scalar("SELECT COUNT(*) FROM t").toString();
    };
  }
  void TearDown() override {
    plat().onShow = nullptr;
    DbTest::TearDown();
  }
  QStringList seen;
};
}  // namespace

TEST_F(MessageHold, ShownInOrderOnceTheTransactionEnds) {
  {
    Transaction t(db());
    db().exec("INSERT INTO t VALUES (1)");
    info("refused");
    critical("and why");
    EXPECT_TRUE(seen.isEmpty());
  }
  info("after");
  EXPECT_EQ(seen, (QStringList{"refused rows 0", "and why rows 0", "after rows 0"}));
  EXPECT_EQ(plat().messages[1].icon, Icon::Critical);

  // Committed: shown after the commit; nested transactions hold until the outer one ends.
  seen.clear();
  {
    Transaction outer(db());
    {
      Transaction inner(db());
      db().exec("INSERT INTO t VALUES (2)");
      info("inner");
      inner.commit();
    }
    EXPECT_TRUE(seen.isEmpty());
    outer.commit();
  }
  EXPECT_EQ(seen, QStringList{"inner rows 1"});
}

TEST_F(MessageHold, ARerunSaysItsMessagesOnce) {
  int attempts = 0;
  Transaction::run(db(), [&](Transaction& t) {
    ++attempts;
    db().exec("INSERT INTO t VALUES (?)", {attempts});
    info("attempt");
    if (attempts == 1) throw DbError("Deadlock found when trying to get lock", 1213);
    t.commit();
  });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(seen, QStringList{"attempt rows 1"});

  // A run that fails for good says what it held, then its error goes up.
  seen.clear();
  EXPECT_THROW(Transaction::run(db(), [&](Transaction&) {
                 info("before the failure");
                 db().exec("INSERT INTO t VALUES (2)");
               }),
               DbError);
  EXPECT_EQ(seen, QStringList{"before the failure rows 1"});
}
