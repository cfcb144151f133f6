// The save rules of the master windows: each rule's refusals in their order, with no window; a
// refusal met inside a save (the dropping points' table and series) that stores nothing; and the
// windows' own saves, run with no Save pressed, meeting their rules inside the transaction.
#include <QLineEdit>
#include <functional>

#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "masters/core/MasterRules.h"
#include "masters/ui/TerritoryOfficerMaster.h"
#include "masters/ui/frmAmendReason.h"
#include "masters/ui/frmDistrict.h"
#include "masters/ui/frmProfile.h"
#include "masters/ui/frmSubEditionMaster.h"
#include "masters/ui/frmSurveyType.h"
#include "masters/ui/frmFieldPromoterMaster.h"
#include "masters/ui/frmVehicleMaster.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

// Joins message and box with "@", so one string compares both: the message "Please Enter the Route
// Name.   " for the box TxName gives "Please Enter the Route Name.   @TxName". The blanks that end
// a message are part of the comparison, so an expected text must keep their exact number.
QString shown(const FieldCheck& c) { return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field; }

// One row of a rule table. The rule is held as a callable and runs only when the loop reaches it;
// `what` is printed with a failure to tell which row it was.
struct Case {
  const char* what;
  std::function<FieldCheck()> rule;
  QString expected;  // message@field, or "ok"
};

// An entry that passes its rule as it stands. The tests copy it and spoil the copy, so a refusal
// can come only from what was changed.
const DroppingPointEntry kDrop{"DP0007", "MARKET", "V1", "CITY"};
// Passes the promoter rule for a new and for an edited record alike. Its six values stand in the
// order code, name, address, product code, product name, inspector name.
const PromoterEntry kPromoter{"P1", "SURESH", "MAIN ROAD", "ZAV", "ZAVORA", "RAMAN"};

class MasterRules : public test::DbTest {};

// A window's own save of a new record, run as a piece of the program other than its Save would:
// the boxes as `fill` leaves them and nothing told before. Gives the code stored, or the refusal.
template <class W>
QString savedFromOutside(const std::function<void(W&)>& fill) {
  // The using-declaration makes storeNew callable from here, through a local type derived from the
  // window. Each call builds a window of its own that is gone on return, so no text left in a box
  // reaches the next case.
  struct Opened : W {
    using W::storeNew;
  } w;
  fill(w);
  try {
    // On success the result is the stored code, such as "VH0003"; on refusal it is message@field.
    // A case that expects a refusal therefore fails by itself if the save goes through.
    return w.storeNew(Db::shared());
  } catch (const FieldRefused& r) {
    // Only a refusal by a rule becomes text. Any other exception, such as a database error, passes
    // through and fails the test instead of being compared as a result.
    return shown(r.check);
  }
}

// The same for a window whose one box to fill is its name (TxName).
template <class W>
std::function<QString()> savedNamed(const QString& name) {
  // The name is captured by value because the returned callable runs after this function has
  // ended. The inner lambda may capture by reference, as it runs while the outer one is still
  // being called.
  return [name] { return savedFromOutside<W>([&](W& w) { w.TxName->setText(name); }); };
}

// The rows each query finds, each query's followed by "--".
QStringList rowsOf(Db& db, std::initializer_list<const char*> sqls) {
  QStringList rows;
  // The "--" after each query keeps the tables apart: a row that turned up under the wrong query
  // would change the list. An empty table still leaves its "--", so two empty tables give "--",
  // "--".
  for (const char* sql : sqls) rows << test::queryRows(db, sql) << "--";
  return rows;
}

// A save the rules refuse: the refusal it gives (message@field).
struct Refused {
  const char* what;
  // Runs a whole save when called and gives back what savedFromOutside returns.
  std::function<QString()> save;
  QString expected;
};
// Each save refused as expected, leaving `stored` as it was.
void expectRefusedStoringNothing(const std::vector<Refused>& refused, const std::function<QStringList()>& stored) {
  // Taken once, before the first save, and not renewed in the loop. If one refused save does leave
  // something behind, its own case fails and so do the cases after it; the first one reported is
  // the one to look at.
  const QStringList before = stored();
  for (const Refused& c : refused) {
    EXPECT_EQ(c.save(), c.expected) << c.what;
    // Compared after each save and not once at the end, so that the failure names the case that
    // wrote something.
    EXPECT_EQ(stored(), before) << c.what;
  }
}

// The entry has no inspector code, so that box stays as the window opened it. The inspector's
// refusal names TxInspectorCode all the same, although it is the inspector's name that the entry
// leaves blank.
void fillPromoter(frmFieldPromoterMaster& w, const PromoterEntry& e) {
  const QList<std::pair<QLineEdit*, QString>> boxes = {
      {w.TxPromoterCode, e.code},       {w.TxPromoterName, e.name},      {w.Txaddress1, e.address1},
      {w.TxProductCode, e.productCode}, {w.TxProductName, e.productName}, {w.TxInspectorName, e.inspectorName}};
  for (const auto& [box, text] : boxes) box->setText(text);
}

}  // namespace

// Calls the check functions directly, with no save and no row. Order is pinned by entries that
// break several rules at once: a dropping point with neither name nor route must be refused for
// its name, and a product with blank code, blank name and cycle -1 for its code.
TEST_F(MasterRules, EachMastersRulesRefuseInTheirOrder) {
  // Makes a rule to run later from a change to the good entry. `change` is copied into the result,
  // because the argument is a temporary that is gone by the time the rule runs; each run spoils
  // its own copy of kDrop.
  const auto drop = [](const std::function<void(DroppingPointEntry&)>& change) {
    return [change] {
      DroppingPointEntry e = kDrop;
      change(e);
      return checkDroppingPoint(e);
    };
  };
  // Rows that look alike differ on purpose. The flag of checkPromoter tells an edit from a new
  // record: with inspector and product both missing, a new one is refused for the inspector, an
  // edited one for the product. No product at all and a product code without a name give nearly
  // the same message, with three blanks and two before the "@". An edition's route name is refused
  // when empty but passes as a single blank, whereas a blank edition name is refused.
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

      {"promoter", [] { return checkPromoter(kPromoter, false); }, "ok"},
      {"promoter without code", [] { return checkPromoter({" ", "", "", "", "", ""}, true); },
       "Please enter the promoter code.   @TxPromoterCode"},
      {"promoter without name", [] { return checkPromoter({"P1", " ", "", "", "", ""}, false); },
       "Please enter the Agent name.   @TxPromoterName"},
      {"promoter without address", [] { return checkPromoter({"P1", "SURESH", "", "", "", ""}, true); },
       "Please Enter the address.   @Txaddress1"},
      {"new promoter without inspector nor product: the inspector first",
       [] { return checkPromoter({"P1", "SURESH", "MAIN ROAD", "", "", ""}, false); },
       "Please enter the inspector name.   @TxInspectorCode"},
      {"edited promoter without inspector nor product: the product first",
       [] { return checkPromoter({"P1", "SURESH", "MAIN ROAD", "", "", ""}, true); },
       "Please Select a Product.   @TxProductCode"},
      {"promoter with a product typed, not picked",
       [] { return checkPromoter({"P1", "SURESH", "MAIN ROAD", "ZAV", " ", "RAMAN"}, false); },
       "Please Select a Product.  @TxProductCode"},
      {"edited promoter without inspector",
       [] { return checkPromoter({"P1", "SURESH", "MAIN ROAD", "ZAV", "ZAVORA", ""}, true); },
       "Please enter the inspector name.   @TxInspectorCode"},

      {"territory officer", [] { return checkTerritoryOfficer("RAMAN", "MAIN ROAD"); }, "ok"},
      {"territory officer without name", [] { return checkTerritoryOfficer(" ", ""); },
       "Please enter the Agent name.   @TxInspectorName"},
      {"territory officer without address", [] { return checkTerritoryOfficer("RAMAN", " "); },
       "Please Enter the address.   @Txaddress1"},
      {"route without name", [] { return checkRoute("  "); }, "Please Enter the Route Name.   @TxName"},
      {"route", [] { return checkRoute("NORTH RUN"); }, "ok"},
      {"amendment reason without text", [] { return checkAmendReason(""); }, "Please Enter the Reason.   @TxName"},
      {"amendment reason", [] { return checkAmendReason("HOLIDAY"); }, "ok"},
  };
  // EXPECT and not ASSERT, so one wrong rule does not hide the results of the rows below it.
  for (const Case& c : cases) EXPECT_EQ(shown(c.rule()), c.expected) << c.what;
}

// The rule runs inside the save, after the series: whoever stores the row meets it, and its
// refusal leaves neither a row nor a code taken.
TEST_F(MasterRules, ARefusalInsideTheSaveStoresNothingAndTakesNoCode) {
  // The series holds the code to be given next, not the last one given: a save that succeeds from
  // here returns DP0007 and leaves DP0008.
  db().exec("INSERT INTO numbersetup VALUES ('ROUTE_U01', 'DP0007')");
  const auto save = [&](const DroppingPointEntry& e) {
    NewRow row;
    row.table = qualified(ctx().FinDb, "circ_droppingpoint");
    row.seriesKey = "ROUTE_U01";
    // Reports every code as free, so the code the series gives is never passed over as taken.
    row.codeInUse = [](Db&, const QString&) { return false; };
    // The entry is captured by value, so the row carries its own copy. Its code, DP0007, is there
    // only to satisfy the rule's check for a blank code; it is not what gets stored.
    row.rules = [e] { return checkDroppingPoint(e); };
    // The values are built by a function because the code is known only once the series has given
    // it. drop_code takes that argument and not e.code, though the two happen to be equal for the
    // first row stored.
    row.values = [e](const QString& code) {
      return ColumnValues{{"unit_code", "U01"}, {"drop_code", code}, {"drop_name", e.name}, {"drop_vehicle", e.routeCode},
                          {"drop_route", e.editionName}};
    };
    return storeNewRow(db(), WorkSession::current(), row);
  };
  // Reads the table anew at each call, so it can be used after each refusal and again after the
  // successful save.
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
      // Reached only when the save returns without throwing. Without this line a rule that was not
      // applied would pass the message check unnoticed, as that check stands in the catch block.
      ADD_FAILURE() << c.what << ": stored";
    } catch (const FieldRefused& r) {
      EXPECT_EQ(shown(r.check), c.expected) << c.what;
    }
    EXPECT_TRUE(rows().isEmpty()) << c.what;
    // The rule runs after the series, so an unchanged DP0007 shows that the step taken for the
    // refused save did not last. Otherwise each refusal would leave a gap in the codes.
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "ROUTE_U01"), "DP0007") << c.what;
  }
  // The same save with the entry unspoilt. After two refusals it still gets DP0007, which also
  // proves that the refusals came from the changed fields and not from the way the row is set up.
  EXPECT_EQ(save(kDrop), "DP0007");
  EXPECT_EQ(rows(), QStringList{"DP0007|MARKET"});
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "ROUTE_U01"), "DP0008");
}

// The route, amendment reason, territory officer and promoter windows hand their rules to the
// save they share: called with no Save pressed, it refuses with the window's message and box,
// writes no row and takes no code; what passes is stored under the series' next code.
TEST_F(MasterRules, TheWindowsOwnSavesRefuseWhatTheirRulesRefuse) {
  // One series for each window here that numbers its own records. The promoter has none, as its
  // code is typed.
  db().exec(
      "INSERT INTO numbersetup VALUES ('VEH_U01', 'VH0003'), ('AMDR_DOZ', 'AR0001'), ('INSP_U01', 'INS0009')");
  // The state that a refused save must leave alone: the three series and the four tables. The
  // series are picked by key and sorted, which fixes their order in the list; the other queries
  // need no sorting, since each table ends with a single row.
  const auto everything = [&] {
    return rowsOf(db(), {"SELECT * FROM numbersetup WHERE no_id IN ('VEH_U01', 'AMDR_DOZ', 'INSP_U01') ORDER BY 1",
                         "SELECT vehicle_code, vehicle_name FROM circ_vehiclemaster",
                         "SELECT reason_id, reason_name FROM circ_amd_reason",
                         "SELECT ins_code, ins_name FROM fieldinspector",
                         "SELECT promoter_code, promoter_name FROM fieldpromoter"});
  };
  // A pointer to the function template's instance, so route("   ") only prepares a save and a
  // second pair of parentheses runs it.
  const auto route = &savedNamed<frmVehicleMaster>;
  const auto reason = &savedNamed<frmAmendReason>;
  const auto officer = [](const QString& name, const QString& address) {
    // Captures both texts by value, since the callable is run later by
    // expectRefusedStoringNothing, after the references passed in may be gone.
    return [=] {
      return savedFromOutside<frmFieldInspectorMaster>([&](frmFieldInspectorMaster& w) {
        w.TxInspectorName->setText(name);
        w.Txaddress1->setText(address);
      });
    };
  };
  const auto promoter = [](const std::function<void(PromoterEntry&)>& change) {
    return [change] {
      // Starts from the full entry each time, so each refused case below has just one thing wrong.
      PromoterEntry e = kPromoter;
      change(e);
      return savedFromOutside<frmFieldPromoterMaster>([&](frmFieldPromoterMaster& w) { fillPromoter(w, e); });
    };
  };
  // Blanks and empty texts are mixed among the cases, since both count as missing. Clearing the
  // product name while its code stays filled stands for a product typed but not picked.
  expectRefusedStoringNothing({
      {"route without name", route("   "), "Please Enter the Route Name.   @TxName"},
      {"amendment reason without text", reason(" "), "Please Enter the Reason.   @TxName"},
      {"territory officer without name", officer("", "MAIN ROAD"), "Please enter the Agent name.   @TxInspectorName"},
      {"territory officer without address", officer("RAMAN", "  "), "Please Enter the address.   @Txaddress1"},
      {"promoter without code", promoter([](PromoterEntry& e) { e.code = " "; }),
       "Please enter the promoter code.   @TxPromoterCode"},
      {"promoter without address", promoter([](PromoterEntry& e) { e.address1.clear(); }),
       "Please Enter the address.   @Txaddress1"},
      {"promoter without a picked inspector", promoter([](PromoterEntry& e) { e.inspectorName = " "; }),
       "Please enter the inspector name.   @TxInspectorCode"},
      {"promoter with a product typed, not picked", promoter([](PromoterEntry& e) { e.productName.clear(); }),
       "Please Select a Product.  @TxProductCode"},
  }, everything);

  // The first code of each series comes out although two saves with the officer's window and one
  // each with the route and reason windows were refused before.
  EXPECT_EQ(route("NORTH RUN")(), "VH0003");
  EXPECT_EQ(reason("HOLIDAY")(), "AR0001");
  EXPECT_EQ(officer("RAMAN", "MAIN ROAD")(), "INS0009");
  // No change to the entry: the code returned is the typed P1, not one from a series.
  EXPECT_EQ(promoter([](PromoterEntry&) {})(), "P1");
  // Each series has moved on by exactly one, keeping its width: INS0009 becomes INS0010. The
  // parentheses around the list are needed, because the macro would otherwise split its arguments
  // at the commas inside the braces.
  EXPECT_EQ(everything(), (QStringList{"AMDR_DOZ|AR0002", "INSP_U01|INS0010", "VEH_U01|VH0004", "--",  //
                                       "VH0003|NORTH RUN", "--", "AR0001|HOLIDAY", "--", "INS0009|RAMAN", "--",
                                       "P1|SURESH", "--"}));
}

// The code-and-name masters (profile, survey type, district) and the edition master hand their
// blank name and blank typed code to the save: called with no Save pressed, it refuses with the
// window's message and box, writes no row and takes no code; what passes is stored.
TEST_F(MasterRules, TheCodeAndNameMastersSavesRefuseABlankNameOrCode) {
  // Series for the profile and the survey type only; the district and the edition are stored under
  // the code typed in the box.
  db().exec("INSERT INTO numbersetup VALUES ('PR_U01', 'PR0004'), ('STYPE_DOZ', 'ST0002')");
  const auto everything = [&] {
    return rowsOf(db(), {"SELECT * FROM numbersetup WHERE no_id IN ('PR_U01', 'STYPE_DOZ') ORDER BY 1",
                         "SELECT profile_id, profile_name FROM circ_pauseprofile",
                         "SELECT type_code, type_name FROM surveytype",
                         "SELECT District_code, District_name FROM districtmaster",
                         "SELECT edition_code, edition_name FROM circ_edition"});
  };
  const auto profile = &savedNamed<frmProfile>;
  const auto surveyType = &savedNamed<frmSurveyType>;
  // Both texts vary, so that each can be blank while the other is filled, and each refusal has a
  // single cause.
  const auto district = [](const QString& code, const QString& name) {
    return [=] {
      return savedFromOutside<frmDistrict>([&](frmDistrict& w) {
        w.TxCode->setText(code);
        w.TxName->setText(name);
      });
    };
  };
  // Only the code varies. Name and unit are filled because the edition's rule also refuses a blank
  // name and an empty unit name, and such a refusal would hide the one for the code.
  const auto edition = [](const QString& code) {
    return [code] {
      return savedFromOutside<frmSubEditionMaster>([&](frmSubEditionMaster& w) {
        w.TxCode->setText(code);
        w.TxName->setText("CITY");
        w.TxUnitCode->setText("U01");
        w.TxUnitName->setText("KOTTAYAM");
      });
    };
  };
  // The district is tried with each of its two texts blank in turn. The two series are part of
  // `everything`, so a refused profile or survey type that used up a code would show here.
  expectRefusedStoringNothing({
      {"profile without name", profile("  "), "Please Enter the Profile Name.   @TxName"},
      {"survey type without name", surveyType(""), "Please Enter the Survey Type.   @TxName"},
      {"district without name", district("D7", " "), "Please Enter the District Name.   @TxName"},
      {"district without code", district("  ", "IDUKKI"), "Please Enter the District Code.   @TxCode"},
      {"edition without code", edition(" "), "Please Enter the edition code.   @TxCode"},
  }, everything);

  // Run after the refusals on the same tables, so PR0004 and ST0002 coming out shows that both
  // series still stood where they were seeded.
  EXPECT_EQ(profile("WEEKEND")(), "PR0004");
  EXPECT_EQ(surveyType("DOOR TO DOOR")(), "ST0002");
  EXPECT_EQ(district("D7", "IDUKKI")(), "D7");
  EXPECT_EQ(edition("E9")(), "E9");
  // The series rows sort by key, PR_U01 before STYPE_DOZ, and each is one further on. The district
  // and edition rows carry the typed D7 and E9.
  EXPECT_EQ(everything(), (QStringList{"PR_U01|PR0005", "STYPE_DOZ|ST0003", "--", "PR0004|WEEKEND", "--",
                                       "ST0002|DOOR TO DOOR", "--", "D7|IDUKKI", "--", "E9|CITY", "--"}));
}
