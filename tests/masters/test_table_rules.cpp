// The masters' rules found by the shared row store and the shared edit from the table they
// write: a row built with no window and no rules handed in is refused inside the save with the
// window's message and box, storing nothing and taking no number; a rule over stored state reads
// it inside the save, so a change another workstation made after the window's check refuses it.
#include <QLineEdit>
#include <functional>
#include <utility>

#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/ShownRecord.h"
#include "masters/core/MasterRules.h"
#include "masters/ui/frmThaluk.h"
#include "MastersFixture.h"

using namespace circ;
using test::retype;

namespace {

QString shown(const FieldCheck& c) { return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field; }

class TableRules : public test::MastersTest {
 protected:
  int count(const QString& table) { return db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

// A new row as a piece of the program other than a window would build it: no rules handed in.
NewRow rowOf(const QString& table, const QString& seriesKey, const QString& typedCode, const ColumnValues& values,
             const QString& codeColumn) {
  NewRow row;
  row.table = qualified(ctx().FinDb, table);
  row.seriesKey = seriesKey;
  row.typedCode = typedCode;
  row.codeInUse = [](Db&, const QString&) { return false; };
  row.values = [values, codeColumn](const QString& code) { return ColumnValues{{codeColumn, code}} + values; };
  return row;
}

}  // namespace

TEST_F(TableRules, ARowBuiltWithoutAWindowMeetsItsTablesRulesInsideTheSave) {
  db().exec("INSERT INTO numbersetup VALUES ('ROUTE_U01', 'DP0007'), ('AMDR_DOZ', 'AR0001'), ('VEH_U01', 'VH0003')");
  db().exec("INSERT INTO districtmaster (District_code, District_name) VALUES ('D1', 'Alappuzha')");
  db().exec("INSERT INTO thalukmaster (unit_code, Thaluk_code, Thaluk_name, Thaluk_District_code) VALUES "
            "('U01', 'T1', 'Kayamkulam', 'D1')");
  const struct {
    const char* what;
    QString table, seriesKey, typedCode, codeColumn;
    ColumnValues values;
    QString refusal;  // message@field
  } cases[] = {
      {"a dropping point without a name", "circ_droppingpoint", "ROUTE_U01", "", "drop_code",
       {{"unit_code", "U01"}, {"drop_name", " "}, {"drop_vehicle", "V1"}, {"drop_route", "E1"}},
       "Please Enter the Dropping Point Name.   @TxName"},
      {"a dropping point without an edition", "circ_droppingpoint", "ROUTE_U01", "", "drop_code",
       {{"unit_code", "U01"}, {"drop_name", "MARKET"}, {"drop_vehicle", "V1"}, {"drop_route", ""}},
       "Please Enter the Edition Code.  @TxRouteCode"},
      {"an amendment reason without text", "circ_amd_reason", "AMDR_DOZ", "", "reason_id",
       {{"unit_code", "U01"}, {"reason_name", ""}}, "Please Enter the Reason.   @TxName"},
      {"a route without a name", "circ_vehiclemaster", "VEH_U01", "", "vehicle_code",
       {{"unit_code", "U01"}, {"vehicle_name", "  "}}, "Please Enter the Route Name.   @TxName"},
      {"a district without a name", "districtmaster", "", "D5", "District_code", {{"District_name", " "}},
       kDistrictNameMissing + "@TxName"},
      {"a district without a code", "districtmaster", "", " ", "District_code", {{"District_name", "Kollam"}},
       kDistrictCodeMissing + "@TxCode"},
      {"a thaluk of a district not stored", "thalukmaster", "", "T5", "Thaluk_code",
       {{"unit_code", "U01"}, {"Thaluk_name", "Cherthala"}, {"Thaluk_District_code", "D7"}},
       "Please Select the District.   @TxDistrictCode"},
      {"a panchayath of a thaluk not stored", "panchayathmaster", "", "P5", "Panchayath_code",
       {{"unit_code", "U01"}, {"Panchayath_name", "Pathiyoor"}, {"Panchayath_thaluk_code", "T9"}},
       "Please select the thaluk.   @TxThalukCode"},
      {"a product without a billing cycle", "productmaster", "", "NEW", "product_code",
       {{"product_name", "NEW PAPER"}, {"product_bill_cycle", -1}}, "Please Select the Billing Cycle.   @CbCycle"},
      {"a copy type without a sale type", "copytypemaster", "", "C9", "copy_code",
       {{"copy_name", "SPECIMEN"}, {"copy_type", -1}}, "Please Select the Sale Type.   @CbType"},
      {"an edition without a code", "circ_edition", "", "", "edition_code",
       {{"edition_name", "CITY"}, {"edition_master_edition", "U01"}}, kEditionCodeMissing + "@TxCode"},
      {"an account head without a name", "accountheads", "", "AC9", "ac_code",
       {{"unit_code", "U01"}, {"ac_name", " "}, {"ac_dr_cr", 0}}, "Please Enter the Account Head Name.   @TxName"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString table = qualified(ctx().FinDb, c.table);
    const int before = count(table);
    const QString number = c.seriesKey.isEmpty() ? QString() : NumberSetupValue(db(), ctx().FinDb2, c.seriesKey);
    try {
      storeNewRow(db(), WorkSession::current(), rowOf(c.table, c.seriesKey, c.typedCode, c.values, c.codeColumn));
      ADD_FAILURE() << "stored";
    } catch (const FieldRefused& r) {
      EXPECT_EQ(shown(r.check), c.refusal);
    }
    EXPECT_EQ(count(table), before);
    if (!c.seriesKey.isEmpty()) EXPECT_EQ(NumberSetupValue(db(), ctx().FinDb2, c.seriesKey), number);
  }
  // What the rules pass is stored: a thaluk of the stored district, a panchayath of the stored thaluk.
  storeNewRow(db(), WorkSession::current(),
              rowOf("thalukmaster", "", "T5", {{"unit_code", "U01"}, {"Thaluk_name", "Cherthala"}, {"Thaluk_District_code", "D1"}},
                    "Thaluk_code"));
  storeNewRow(db(), WorkSession::current(),
              rowOf("panchayathmaster", "", "P5",
                    {{"unit_code", "U01"}, {"Panchayath_name", "Pathiyoor"}, {"Panchayath_thaluk_code", "T1"}},
                    "Panchayath_code"));
  EXPECT_EQ(stored("SELECT CONCAT(Thaluk_code, '|', Thaluk_District_code) FROM thalukmaster WHERE Thaluk_code = 'T5'"),
            QStringList{"T5|D1"});
  EXPECT_EQ(stored("SELECT Panchayath_thaluk_code FROM panchayathmaster WHERE Panchayath_code = 'P5'"),
            QStringList{"T1"});
  EXPECT_EQ(storeNewRow(db(), WorkSession::current(),
                        rowOf("circ_amd_reason", "AMDR_DOZ", "", {{"unit_code", "U01"}, {"reason_name", "HOLIDAY"}},
                              "reason_id")),
            "AR0001");
}

// The shared edit reads the row as the edit leaves it: a rename to blanks is refused, the row
// stays as stored.
TEST_F(TableRules, TheSharedEditMeetsTheTablesRulesOverTheRowItLeaves) {
  const QString table = qualified(ctx().FinDb, "accountheads");
  db().exec("INSERT INTO " + table + " (unit_code, ac_code, ac_name, ac_dr_cr) VALUES ('U01', 'AC1', 'RENT', 1)");
  const auto edit = [&](const ColumnValues& values) {
    const UnshownWrites run(db());  // a piece of the program that edits rows no window showed
    Transaction::run(db(), [&](Transaction& t) {
      updateRow(db(), WorkSession::current(), table, values, {{"unit_code", "U01"}, {"ac_code", "AC1"}});
      t.commit();
    });
  };
  try {
    edit({{"ac_name", "  "}});
    ADD_FAILURE() << "stored";
  } catch (const FieldRefused& r) {
    EXPECT_EQ(shown(r.check), "Please Enter the Account Head Name.   @TxName");
  }
  EXPECT_EQ(stored("SELECT CONCAT(ac_name, '|', ac_dr_cr) FROM " + table), QStringList{"RENT|1"});
  // A change the rules pass, the name the row already holds checked with it.
  edit({{"ac_dr_cr", 0}});
  EXPECT_EQ(stored("SELECT CONCAT(ac_name, '|', ac_dr_cr) FROM " + table), QStringList{"RENT|0"});
}

namespace {
// The thaluk window, with a moment between its check on Save and its save.
class RacedThaluk : public frmThaluk {
 public:
  std::function<void()> beforeSave;

 protected:
  void saveNew(Db& db) override {
    if (const auto change = std::exchange(beforeSave, nullptr)) change();
    frmThaluk::saveNew(db);
  }
};
}  // namespace

// Another workstation takes the picked district away after the window told nothing on Save: the
// save reads the district itself and refuses, as the window would have, on its box.
TEST_F(TableRules, ADistrictTakenAwayAfterTheWindowsCheckRefusesTheThalukInsideTheSave) {
  db().exec("INSERT INTO districtmaster (District_code, District_name) VALUES ('D1', 'Alappuzha'), ('D2', 'Kollam')");
  Db other("tablerules_" + suffix);
  test::connectTo(other, circDb);
  RacedThaluk w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F2);
  retype(w.TxCode, "T5");
  retype(w.TxName, "Cherthala");
  test::MastersTest::pickNext("ALA");
  QTest::keyClick(w.TxDistrictCode, Qt::Key_F1);
  ASSERT_EQ(w.TxDistrictName->text(), "Alappuzha");
  w.beforeSave = [&] { other.exec("DELETE FROM districtmaster WHERE District_code = 'D1'"); };
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the District.   "});
  EXPECT_EQ(w.focusWidget(), w.TxDistrictCode);
  EXPECT_EQ(w.state(), EntryForm::State::NewEntry);
  EXPECT_EQ(count("thalukmaster"), 0);

  // Another district picked: stored.
  test::MastersTest::pickNext("KOL");
  QTest::keyClick(w.TxDistrictCode, Qt::Key_F1);
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(stored("SELECT CONCAT(Thaluk_name, '|', Thaluk_District_code) FROM thalukmaster WHERE Thaluk_code = 'T5'"),
            QStringList{"Cherthala|D2"});
}

// An area edited by the shared edit keeps a stored group, as the window's edit asks: a group left
// out or not stored is refused on the group's box with the critical icon, the row as stored.
TEST_F(TableRules, AnAreaEditedByTheSharedEditKeepsAStoredGroup) {
  const QString table = qualified(ctx().FinDb, "circ_area");
  db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('G1', 'City'), ('G2', 'Rural')");
  db().exec("INSERT INTO " + table + " (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
            " VALUES ('A1', 'North', 'U01', 'ZAV', 'G1')");
  const UnshownWrites run(db());  // a piece of the program that edits rows no window showed
  const auto edit = [&](const ColumnValues& values) {
    Transaction::run(db(), [&](Transaction& t) {
      updateRow(db(), WorkSession::current(), table, values,
                {{"area_master_unit", "U01"}, {"area_product_code", "ZAV"}, {"area_code", "A1"}});
      t.commit();
    });
  };
  const auto stored = [&] { return this->stored("SELECT CONCAT(area_name, '|', area_master_area) FROM " + table); };
  for (const QVariant& group : {QVariant(""), QVariant(QMetaType(QMetaType::QString)), QVariant("G9")}) {
    SCOPED_TRACE(group.isNull() ? "no group" : group.toString().toStdString());
    try {
      edit({{"area_name", "North Side"}, {"area_master_area", group}});
      ADD_FAILURE() << "stored";
    } catch (const FieldRefused& r) {
      EXPECT_EQ(shown(r.check), "Please Select The Area.   @TxRouteCode");
      EXPECT_TRUE(r.check.criticalIcon);
    }
    EXPECT_EQ(stored(), QStringList{"North|G1"});
  }
  // A stored group, and an edit that leaves the stored group as it is.
  edit({{"area_master_area", "G2"}});
  edit({{"area_name", "North Side"}});
  EXPECT_EQ(stored(), QStringList{"North Side|G2"});
}

// Another workstation at the worst moment: a group taken away after the window's check refuses the
// edit inside the save, the row as stored; the group an edit has read stays as read until the edit
// ends, so another workstation's delete of it waits (and here gives up) rather than slipping in.
TEST_F(TableRules, AnAreasGroupTakenAwayOrHeldByAnotherWorkstationDuringTheEdit) {
  const QString table = qualified(ctx().FinDb, "circ_area");
  db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('G1', 'City'), ('G2', 'Rural')");
  db().exec("INSERT INTO " + table + " (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
            " VALUES ('A1', 'North', 'U01', 'ZAV', 'G1')");
  Db other("tablerules_" + suffix);
  test::connectTo(other, circDb);
  const UnshownWrites run(db());
  const ColumnValues key{{"area_master_unit", "U01"}, {"area_product_code", "ZAV"}, {"area_code", "A1"}};
  const auto stored = [&] { return this->stored("SELECT CONCAT(area_name, '|', area_master_area) FROM " + table); };

  // G2 was offered when the window checked it; another workstation deletes it before the save.
  other.exec("DELETE FROM circ_area_master WHERE master_code = 'G2'");
  try {
    Transaction::run(db(), [&](Transaction& t) {
      updateRow(db(), WorkSession::current(), table, {{"area_master_area", "G2"}}, key);
      t.commit();
    });
    ADD_FAILURE() << "stored with a group taken away";
  } catch (const FieldRefused& r) {
    EXPECT_EQ(shown(r.check), "Please Select The Area.   @TxRouteCode");
  }
  EXPECT_EQ(stored(), QStringList{"North|G1"});

  // The edit has read G1: another workstation's delete of it waits for the edit's end.
  other.exec("SET SESSION innodb_lock_wait_timeout = 1");
  bool deleteWaited = false;
  Transaction::run(db(), [&](Transaction& t) {
    updateRow(db(), WorkSession::current(), table, {{"area_name", "North Side"}}, key);
    try {
      other.exec("DELETE FROM circ_area_master WHERE master_code = 'G1'");
    } catch (const DbError&) {
      deleteWaited = true;
    }
    t.commit();
  });
  EXPECT_TRUE(deleteWaited) << "the group the edit checked was deleted under it";
  EXPECT_EQ(stored(), QStringList{"North Side|G1"});
  EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM circ_area_master WHERE master_code = 'G1'").toInt(), 1);
}
