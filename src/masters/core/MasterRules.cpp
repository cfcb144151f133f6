/*
 * Holds the save rules of the master windows and declares the same rules for their database
 * tables. Each check takes plain values, tests them in a fixed order and returns the first
 * refusal, or a default FieldCheck when nothing is wrong. The declarations in the second half turn
 * a row about to be written into those same values, so window and store give the same messages.
 * Where a row stores a code but no name, the declaration either looks the name up with storedName
 * or passes the code in its place.
 */
#include "masters/core/MasterRules.h"

#include "common/core/MasterStore.h"
#include "common/core/TableRules.h"

namespace circ {

namespace {
// Trims first, so a text of spaces or tabs counts as missing, which a plain isEmpty would let
// through.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }
FieldCheck refuse(const QString& message, const QString& field) { return {message, field}; }
}  // namespace

// The order of the tests decides which message is told when several fields are missing: with both
// name and route blank, the name is refused first.
FieldCheck checkDroppingPoint(const DroppingPointEntry& e) {
  if (blank(e.code)) return refuse("Please Dropping Point Code.   ", "TxCode");
  if (blank(e.name)) return refuse("Please Enter the Dropping Point Name.   ", "TxName");
  if (blank(e.routeCode)) return refuse("Please Enter the Vehicle Code.   ", "TxVehicle");
  if (blank(e.editionName)) return refuse("Please Enter the Edition Code.  ", "TxRouteCode");
  return {};
}

FieldCheck checkProduct(const ProductEntry& e) {
  // Product codes name tables of the bill runs: an empty code is refused.
  if (blank(e.code)) return refuse("Please Enter the product code.   ", "TxCode");
  if (blank(e.name)) return refuse("Please Enter the product.   ", "TxName");
  // Cycle 0 is a valid choice; only a negative value means that none was chosen.
  if (e.billCycle < 0) return refuse("Please Select the Billing Cycle.   ", "CbCycle");
  return {};
}

FieldCheck checkArea(const AreaEntry& e) {
  if (blank(e.name)) return refuse("Please Enter the Area Name.   ", "TxName");
  if (blank(e.groupName)) return refuse("Please Enter the Area.   ", "TxRouteCode");
  return {};
}

// Unlike the refusals made by `refuse`, this one sets the third member of FieldCheck, which asks
// for the critical icon.
FieldCheck checkEditedAreaGroup(const QString& groupName) {
  if (groupName.isEmpty()) return {"Please Select The Area.   ", "TxRouteCode", true};
  return {};
}

FieldCheck checkEdition(const EditionEntry& e) {
  if (blank(e.name)) return refuse("Please Enter the edition.   ", "TxName");
  if (e.routeCode.isEmpty() || e.routeName.isEmpty()) return refuse("Please enter the unit code.   ", "TxUnitCode");
  return {};
}

FieldCheck checkLocationName(const QString& kind, const QString& name) {
  if (blank(name)) return refuse("Please Enter the " + kind + " Name.   ", "TxName");
  return {};
}

// The name is tested first and its refusal handed on unchanged. Code and name of the district must
// both be there, so a typed code that no lookup turned into a name is refused.
FieldCheck checkLocation(const LocationEntry& e) {
  if (const FieldCheck n = checkLocationName(e.kind, e.name); !n.ok()) return n;
  if (e.districtCode.isEmpty() || e.districtName.isEmpty())
    return refuse("Please Select the District.   ", "TxDistrictCode");
  return {};
}

FieldCheck checkPanchayathThaluk(const QString& thalukCode, const QString& thalukName) {
  if (blank(thalukCode)) return refuse("Please enter the thaluk code.   ", "TxThalukCode");
  if (blank(thalukName)) return refuse("Please select the thaluk.   ", "TxThalukCode");
  return {};
}

FieldCheck checkAccountHead(const AccountHeadEntry& e) {
  if (blank(e.name)) return refuse("Please Enter the Account Head Name.   ", "TxName");
  if (!e.debit && !e.credit) return refuse("Please Select Whether the account is debit or credit.  ", "OpDebit");
  return {};
}

FieldCheck checkCopyType(const CopyTypeEntry& e) {
  if (blank(e.name)) return refuse("Please Enter the scheme.   ", "TxName");
  if (e.saleType < 0) return refuse("Please Select the Sale Type.   ", "CbType");
  return {};
}

// The inspector is judged early but told at a different point for new and edited promoters. With
// inspector and product both missing, a new promoter is refused for the inspector and an edited
// one for the product. The last return hands back the inspector's result, which for a new promoter
// is ok by then.
FieldCheck checkPromoter(const PromoterEntry& e, bool edited) {
  if (blank(e.code)) return refuse("Please enter the promoter code.   ", "TxPromoterCode");
  if (blank(e.name)) return refuse("Please enter the Agent name.   ", "TxPromoterName");
  if (blank(e.address1)) return refuse("Please Enter the address.   ", "Txaddress1");
  const FieldCheck inspector = blank(e.inspectorName)
                                   ? refuse("Please enter the inspector name.   ", "TxInspectorCode")
                                   : FieldCheck{};
  if (!edited && !inspector.ok()) return inspector;
  if (blank(e.productCode)) return refuse("Please Select a Product.   ", "TxProductCode");
  if (blank(e.productName)) return refuse("Please Select a Product.  ", "TxProductCode");
  return inspector;
}

FieldCheck checkTerritoryOfficer(const QString& name, const QString& address1) {
  if (blank(name)) return refuse("Please enter the Agent name.   ", "TxInspectorName");
  if (blank(address1)) return refuse("Please Enter the address.   ", "Txaddress1");
  return {};
}

FieldCheck checkRoute(const QString& name) {
  if (blank(name)) return refuse("Please Enter the Route Name.   ", "TxName");
  return {};
}

FieldCheck checkAmendReason(const QString& reason) {
  if (blank(reason)) return refuse("Please Enter the Reason.   ", "TxName");
  return {};
}

// These are declared extern in the header, which gives the const objects external linkage; without
// that, each would be private to this source file.
const QString kDistrictNameMissing = QStringLiteral("Please Enter the District Name.   ");
const QString kSurveyTypeMissing = QStringLiteral("Please Enter the Survey Type.   ");
const QString kProfileNameMissing = QStringLiteral("Please Enter the Profile Name.   ");
const QString kDistrictCodeMissing = QStringLiteral("Please Enter the District Code.   ");
const QString kEditionCodeMissing = QStringLiteral("Please Enter the edition code.   ");

namespace {
// The first refusal of the checks, in their order.
FieldCheck firstOf(std::initializer_list<FieldCheck> checks) {
  // The checks are the elements of an initializer list, so they have all been evaluated before the
  // first is looked at. A storedName call among them is made even when an earlier check already
  // refuses.
  for (const FieldCheck& c : checks)
    if (!c.ok()) return c;
  return {};
}
// Keeps "nothing chosen" apart from choice 0: a null column gives -1, which the checks refuse,
// while a stored 0 stays 0 and passes.
int chosen(const QVariant& v) { return v.isNull() ? -1 : v.toInt(); }

// The masters' rules over the row each table is about to hold, in the order the windows tell them.
const TableRulesDeclaration dropPoints("circ_droppingpoint", [](const RowToWrite& r) {
  // drop_vehicle is the route's code and drop_route the edition's code. The row has no edition
  // name, so the code stands in for it and a blank one is refused.
  return checkDroppingPoint({r.text("drop_code"), r.text("drop_name"), r.text("drop_vehicle"), r.text("drop_route")});
});
const TableRulesDeclaration products("productmaster", [](const RowToWrite& r) {
  return checkProduct({r.text("product_code"), r.text("product_name"), chosen(r.value("product_bill_cycle"))});
});
// An edited area's group is the stored one: a group not stored (or taken away) refuses the edit.
const TableRulesDeclaration areas(
    "circ_area", [](const RowToWrite& r) { return checkArea({r.text("area_name"), r.text("area_master_area")}); },
    [](const RowToWrite& r) {
      // The second function is the one for edits and tests the group alone. A new area needs just
      // a group code that is not blank; an edited one needs a code for which circ_area_master
      // holds a name.
      return checkEditedAreaGroup(
          storedName(r, "circ_area_master", "master_area", {{"master_code", r.text("area_master_area")}}));
    });
const TableRulesDeclaration editions("circ_edition", [](const RowToWrite& r) {
  // The row holds just the route's code, so it is passed as both code and name, and an empty one
  // fails the picked-route test. The edition's own code is tested last.
  const QString route = r.text("edition_master_edition");
  return firstOf({checkEdition({r.text("edition_name"), route, route}),
                  checkNotBlank(r.text("edition_code"), kEditionCodeMissing, "TxCode")});
});
// A thaluk's district is the stored one: a district taken away meanwhile refuses it.
const TableRulesDeclaration thaluks("thalukmaster", [](const RowToWrite& r) {
  // The district's name is read from districtmaster by the row's code. A code without a stored
  // district gives an empty name, and checkLocation then refuses it as not selected.
  const QString district = r.text("Thaluk_District_code");
  return checkLocation({"Thaluk", r.text("Thaluk_name"), district,
                        storedName(r, "districtmaster", "District_name", {{"District_code", district}})});
});
// A panchayath stores its thaluk alone (the district only narrows the pick): the stored thaluk's.
const TableRulesDeclaration panchayaths("panchayathmaster", [](const RowToWrite& r) {
  // checkLocationName is used instead of checkLocation because the row has no district to test.
  // The thaluk's stored name plays the part of the name a lookup would have filled in.
  const QString thaluk = r.text("Panchayath_thaluk_code");
  return firstOf({checkLocationName("Panchayath", r.text("Panchayath_name")),
                  checkPanchayathThaluk(thaluk, storedName(r, "thalukmaster", "Thaluk_name", {{"Thaluk_code", thaluk}}))});
});
// An account head is checked on an edit too.
FieldCheck accountHeadRow(const RowToWrite& r) {
  // Any value other than 0 is credit, and 0 or null is debit. Exactly one of the two flags is
  // therefore set, so from a row only a blank name can be refused here.
  const bool credit = r.value("ac_dr_cr").toInt() != 0;
  return checkAccountHead({r.text("ac_name"), !credit, credit});
}
// The same function is given for new and for edited rows.
const TableRulesDeclaration accountHeads("accountheads", accountHeadRow, accountHeadRow);
const TableRulesDeclaration copyTypes("copytypemaster", [](const RowToWrite& r) {
  // copy_type 0 is a real class, so `chosen` is needed to tell it from a null.
  return checkCopyType({r.text("copy_name"), chosen(r.value("copy_type"))});
});
const TableRulesDeclaration officers("fieldinspector", [](const RowToWrite& r) {
  return checkTerritoryOfficer(r.text("ins_name"), r.text("ins_add1"));
});
const TableRulesDeclaration routes("circ_vehiclemaster",
                                   [](const RowToWrite& r) { return checkRoute(r.text("vehicle_name")); });
const TableRulesDeclaration reasons("circ_amd_reason",
                                    [](const RowToWrite& r) { return checkAmendReason(r.text("reason_name")); });
const TableRulesDeclaration districts("districtmaster", [](const RowToWrite& r) {
  // The name is told before the code when both are blank.
  return firstOf({checkNotBlank(r.text("District_name"), kDistrictNameMissing, "TxName"),
                  checkNotBlank(r.text("District_code"), kDistrictCodeMissing, "TxCode")});
});
const TableRulesDeclaration surveyTypes("surveytype", [](const RowToWrite& r) {
  return checkNotBlank(r.text("type_name"), kSurveyTypeMissing, "TxName");
});
const TableRulesDeclaration profiles("circ_pauseprofile", [](const RowToWrite& r) {
  return checkNotBlank(r.text("profile_name"), kProfileNameMissing, "TxName");
});
}  // namespace

}  // namespace circ

CIRC_TABLE_RULES_OF(masters);
