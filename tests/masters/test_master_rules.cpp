// The save rules of the master windows, with no window: each rule's refusals in their order, and
// a refusal met inside a save (the dropping points' table and series) that stores nothing.
#include <functional>

#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "masters/core/MasterRules.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

QString shown(const FieldCheck& c) { return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field; }

struct Case {
  const char* what;
  std::function<FieldCheck()> rule;
  QString expected;  // message@field, or "ok"
};

const DroppingPointEntry kDrop{"DP0007", "MARKET", "V1", "CITY"};

class MasterRules : public test::DbTest {};

}  // namespace

TEST_F(MasterRules, EachMastersRulesRefuseInTheirOrder) {
  const auto drop = [](const std::function<void(DroppingPointEntry&)>& change) {
    return [change] {
      DroppingPointEntry e = kDrop;
      change(e);
      return checkDroppingPoint(e);
    };
  };
  const Case cases[] = {
      {"dropping point", drop([](DroppingPointEntry&) {}), "ok"},
      {"dropping point without code", drop([](DroppingPointEntry& e) { e.code = " "; }),
       "Please Dropping Point Code.   @TxCode"},
      {"dropping point without name, nor route", drop([](DroppingPointEntry& e) { e.name = e.routeCode = ""; }),
       "Please Enter the Dropping Point Name.   @TxName"},
      {"dropping point without route", drop([](DroppingPointEntry& e) { e.routeCode = "  "; }),
       "Please Enter the Vehicle Code.   @TxVehicle"},
      {"dropping point without a picked edition", drop([](DroppingPointEntry& e) { e.editionName.clear(); }),
       "Please Enter the Edition Code.  @TxRouteCode"},

      {"product", [] { return checkProduct({"ZAV", "ZAVORA", 1}); }, "ok"},
      {"product without code", [] { return checkProduct({" ", "", -1}); }, "Please Enter the product code.   @TxCode"},
      {"product without name", [] { return checkProduct({"ZAV", " ", -1}); }, "Please Enter the product.   @TxName"},
      {"product without billing cycle", [] { return checkProduct({"ZAV", "ZAVORA", -1}); },
       "Please Select the Billing Cycle.   @CbCycle"},

      {"area", [] { return checkArea({"TOWN", "NORTH"}); }, "ok"},
      {"area without name", [] { return checkArea({" ", ""}); }, "Please Enter the Area Name.   @TxName"},
      {"area without a picked group", [] { return checkArea({"TOWN", " "}); }, "Please Enter the Area.   @TxRouteCode"},

      {"edition", [] { return checkEdition({"CITY", "R1", "ROUTE ONE"}); }, "ok"},
      {"edition without name", [] { return checkEdition({"  ", "", ""}); }, "Please Enter the edition.   @TxName"},
      {"edition without route name", [] { return checkEdition({"CITY", "R1", ""}); },
       "Please enter the unit code.   @TxUnitCode"},
      {"edition of a route of blanks: typed, passes", [] { return checkEdition({"CITY", " ", " "}); }, "ok"},

      {"thaluk", [] { return checkLocation({"Thaluk", "ALUVA", "D1", "ERNAKULAM"}); }, "ok"},
      {"thaluk without name", [] { return checkLocation({"Thaluk", " ", "", ""}); },
       "Please Enter the Thaluk Name.   @TxName"},
      {"panchayath without district", [] { return checkLocation({"Panchayath", "EDATHALA", "D1", ""}); },
       "Please Select the District.   @TxDistrictCode"},
      {"panchayath's thaluk", [] { return checkPanchayathThaluk("T1", "ALUVA"); }, "ok"},
      {"panchayath without thaluk", [] { return checkPanchayathThaluk(" ", ""); },
       "Please enter the thaluk code.   @TxThalukCode"},
      {"panchayath without a picked thaluk", [] { return checkPanchayathThaluk("T1", ""); },
       "Please select the thaluk.   @TxThalukCode"},

      {"account head", [] { return checkAccountHead({"POSTAGE", false, true}); }, "ok"},
      {"account head without name", [] { return checkAccountHead({" ", false, false}); },
       "Please Enter the Account Head Name.   @TxName"},
      {"account head neither debit nor credit", [] { return checkAccountHead({"POSTAGE", false, false}); },
       "Please Select Whether the account is debit or credit.  @OpDebit"},

      {"copy type", [] { return checkCopyType({"FREE", 0}); }, "ok"},
      {"copy type without name", [] { return checkCopyType({"", -1}); }, "Please Enter the scheme.   @TxName"},
      {"copy type without sale type", [] { return checkCopyType({"FREE", -1}); },
       "Please Select the Sale Type.   @CbType"},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(c.rule()), c.expected) << c.what;
}

// The rule runs inside the save, after the series: whoever stores the row meets it, and its
// refusal leaves neither a row nor a code taken.
TEST_F(MasterRules, ARefusalInsideTheSaveStoresNothingAndTakesNoCode) {
  db().exec("INSERT INTO numbersetup VALUES ('ROUTE_U01', 'DP0007')");
  const auto save = [&](const DroppingPointEntry& e) {
    NewRow row;
    row.table = qualified(ctx().FinDb, "circ_droppingpoint");
    row.seriesKey = "ROUTE_U01";
    row.codeInUse = [](Db&, const QString&) { return false; };
    row.rules = [e] { return checkDroppingPoint(e); };
    row.values = [e](const QString& code) {
      return ColumnValues{{"unit_code", "U01"}, {"drop_code", code}, {"drop_name", e.name}, {"drop_vehicle", e.routeCode}};
    };
    return storeNewRow(db(), row);
  };
  const auto rows = [&] { return test::queryRows(db(), "SELECT drop_code, drop_name FROM circ_droppingpoint"); };

  const struct {
    const char* what;
    std::function<void(DroppingPointEntry&)> change;
    QString expected;
  } refused[] = {
      {"no name", [](DroppingPointEntry& e) { e.name = " "; }, "Please Enter the Dropping Point Name.   @TxName"},
      {"no route", [](DroppingPointEntry& e) { e.routeCode.clear(); }, "Please Enter the Vehicle Code.   @TxVehicle"},
  };
  for (const auto& c : refused) {
    DroppingPointEntry e = kDrop;
    c.change(e);
    try {
      save(e);
      ADD_FAILURE() << c.what << ": stored";
    } catch (const FieldRefused& r) {
      EXPECT_EQ(shown(r.check), c.expected) << c.what;
    }
    EXPECT_TRUE(rows().isEmpty()) << c.what;
    EXPECT_EQ(NumberSetupValue("ROUTE_U01"), "DP0007") << c.what;
  }
  EXPECT_EQ(save(kDrop), "DP0007");
  EXPECT_EQ(rows(), QStringList{"DP0007|MARKET"});
  EXPECT_EQ(NumberSetupValue("ROUTE_U01"), "DP0008");
}
