// The shown-record check: what a window showed, compared under the row locks with what is stored
// when the save runs; and the suite's watch that names a write of a table windows edit that ran
// without it.
#include <gtest/gtest.h>

#include <QThread>

#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "support/DbTest.h"
#include "support/ShownWrites.h"

using namespace circ;
using namespace circ::test;

namespace {

class ShownRecordTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_priority)"
              " VALUES ('A1', 'North', 'U01', 'ZAV', 1), ('A2', 'South', 'U01', 'ZAV', 2)");
  }
  ShownRecord::Part areas(int keyed = 0) const {
    return {"circ_area",
            {"SELECT area_code, area_name, area_priority FROM circ_area WHERE area_master_unit = 'U01'", {}},
            keyed};
  }
  // The check in a transaction of its own, rolled back: whether the rows are still as shown.
  bool still(const ShownRecord& shown) {
    Transaction t(db());
    return shown.stillAsShown(db());
  }
};

}  // namespace

// What another workstation does after the rows were shown, and whether a save over them goes on:
// as a whole set every change refuses it; keyed by the code, only a changed listed row does.
TEST_F(ShownRecordTest, TheRowsAreComparedUnderTheLockAsTheyWereShown) {
  const struct {
    const char* what;
    QString change;
    bool wholeSet, keyed;  // still as shown
  } cases[] = {
      {"nothing", "", true, true},
      {"a value changed", "UPDATE circ_area SET area_priority = 5 WHERE area_code = 'A2'", false, false},
      {"a text's case changed", "UPDATE circ_area SET area_name = 'NORTH' WHERE area_code = 'A1'", false, false},
      {"a row removed", "DELETE FROM circ_area WHERE area_code = 'A2'", false, true},
      {"a row added",
       "INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code) VALUES ('A3', 'East', 'U01', 'ZAV')",
       false, true},
      {"a row of another unit", "UPDATE circ_area SET area_master_unit = 'U02' WHERE area_code = 'A2'", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("DELETE FROM circ_area");
    db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_priority)"
              " VALUES ('A1', 'North', 'U01', 'ZAV', 1), ('A2', 'South', 'U01', 'ZAV', 2)");
    const ShownRecord whole = ShownRecord::read(db(), {areas()});
    const ShownRecord keyed = ShownRecord::read(db(), {areas(1)});
    ASSERT_EQ(whole.rows().size(), 2);
    if (!c.change.isEmpty()) admin().exec(QString(c.change).replace("circ_area", qualified(circDb, "circ_area")));
    EXPECT_EQ(still(whole), c.wholeSet);
    EXPECT_EQ(still(keyed), c.keyed);
    // Thrown as the saves refuse, nothing written.
    Transaction t(db());
    if (c.wholeSet) EXPECT_NO_THROW(whole.check(db()));
    else EXPECT_THROW(whole.check(db()), ChangedElsewhere);
  }
}

// Nothing shown refuses every write, even over no row; values a window holds compare as read; a
// part alone is checked and taken again; taken again after a save's own write, the record
// compares with that write.
TEST_F(ShownRecordTest, NothingShownRefusesAndTheOwnWriteIsTakenAgain) {
  EXPECT_FALSE(ShownRecord().isTaken());
  EXPECT_FALSE(still(ShownRecord()));
  const ShownRecord none = ShownRecord::read(db(), {ShownRecord::rowsOf(circDb, "circ_area", {"area_name"},
                                                                        {{"area_code", "ZZ"}})});
  EXPECT_TRUE(none.isTaken());
  EXPECT_TRUE(still(none));

  const ShownRecord::Part name = ShownRecord::rowsOf(circDb, "circ_area", {"area_name", "area_priority"},
                                                     {{"area_code", "A1"}});
  EXPECT_TRUE(still(ShownRecord::of({name}, {{{"North", 1}}})));
  EXPECT_FALSE(still(ShownRecord::of({name}, {{{"North ", 1}}})));
  EXPECT_FALSE(still(ShownRecord::of({name}, {{}})));

  ShownRecord two = ShownRecord::read(db(), {name, areas()});
  admin().exec("UPDATE " + qualified(circDb, "circ_area") + " SET area_priority = 7 WHERE area_code = 'A2'");
  {
    Transaction t(db());
    EXPECT_TRUE(two.stillAsShown(db(), 0));
    EXPECT_FALSE(two.stillAsShown(db(), 1));
    EXPECT_FALSE(two.stillAsShown(db()));
  }
  {
    Transaction t(db());
    two.check(db(), 0);
    db().exec("UPDATE circ_area SET area_name = 'Mine' WHERE area_code = 'A1'");
    two.retake(db(), 0);
    t.commit();
  }
  EXPECT_EQ(two.rows(0).value(0).value(0).toString(), "Mine");
  EXPECT_TRUE([&] {
    Transaction t(db());
    return two.stillAsShown(db(), 0);
  }());
  EXPECT_FALSE(still(two));  // the other part still holds the change made elsewhere
}

// The table a statement changes, as the watch names it.
TEST_F(ShownRecordTest, TheWatchNamesTheTableAStatementChanges) {
  const struct {
    QString sql, table;
  } cases[] = {
      {"UPDATE `tc_x`.`circ_area` SET area_name = ?", "circ_area"},
      {"  update circ_area t JOIN x ON 1 SET t.a = 1", "circ_area"},
      {"UPDATE IGNORE circ_Area SET a = 1", "circ_area"},
      {"DELETE FROM `s`.`holiday_master` WHERE unit_code = ?", "holiday_master"},
      {"DELETE t FROM `s`.`circ_event` t WHERE t.unit_code = ?", "circ_event"},
      {"DELETE j FROM circ_journalentry j JOIN (SELECT 1) d ON 1", "circ_journalentry"},
      {"REPLACE INTO agentgroup VALUES (1)", "agentgroup"},
      {"INSERT INTO numbersetup (a) VALUES (1) ON DUPLICATE KEY UPDATE a = 2", "numbersetup"},
      {"INSERT INTO circ_area (a) VALUES (1)", ""},
      {"SELECT 1 FROM circ_area FOR UPDATE", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shownwrites::changedTable(c.sql), c.table) << c.sql.toStdString();
}

// The program's write of a table windows edit, in a transaction that did not check its shown rows,
// is named by the watch (the case fails on it); checked, under UnshownWrites, of another table, or
// on a connection that is no thread's shared one, it is not.
TEST_F(ShownRecordTest, TheWatchNamesAnUncheckedWriteOfATableWindowsEdit) {
  ASSERT_TRUE(tablesWindowsEdit().contains("circ_area"));
  const QString write = "UPDATE circ_area SET area_priority = area_priority + 1 WHERE area_code = 'A1'";
  const auto inTransaction = [&](const std::function<void()>& before) {
    Transaction t(db());
    before();
    db().exec(write);
    t.commit();
  };
  takeUncheckedWrites();
  inTransaction([] {});
  const QStringList named = takeUncheckedWrites();
  ASSERT_EQ(named.size(), 1);
  EXPECT_TRUE(named.first().startsWith("circ_area | UPDATE circ_area")) << named.first().toStdString();

  const ShownRecord shown = ShownRecord::read(db(), {areas()});
  inTransaction([&] { shown.check(db()); });
  {
    const UnshownWrites run(db());
    inTransaction([] {});
  }
  {
    Transaction t(db());
    db().exec("UPDATE numbersetup SET no_value = no_value WHERE no_id = 'none'");
    t.commit();
  }
  // Outside a transaction no compare can hold a lock: the watch leaves it to the save's rule.
  db().exec(write);
  std::unique_ptr<QThread> other(QThread::create([&] {
    Db conn("shown_other_" + suffix);
    connectTo(conn, circDb);
    Transaction t(conn);
    conn.exec(write);
    t.commit();
  }));
  other->start();
  other->wait();
  EXPECT_EQ(takeUncheckedWrites(), QStringList{});

  // A check in an earlier transaction does not carry over to the next.
  {
    Transaction t(db());
    ShownRecord::read(db(), {areas()}).check(db());
    t.commit();
  }
  inTransaction([] {});
  EXPECT_EQ(takeUncheckedWrites().size(), 1);
}
