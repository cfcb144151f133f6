#include "masters/core/MasterRules.h"

namespace circ {

namespace {
bool blank(const QString& s) { return s.trimmed().isEmpty(); }
FieldCheck refuse(const QString& message, const QString& field) { return {message, field}; }
}  // namespace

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
  if (e.billCycle < 0) return refuse("Please Select the Billing Cycle.   ", "CbCycle");
  return {};
}

FieldCheck checkArea(const AreaEntry& e) {
  if (blank(e.name)) return refuse("Please Enter the Area Name.   ", "TxName");
  if (blank(e.groupName)) return refuse("Please Enter the Area.   ", "TxRouteCode");
  return {};
}

FieldCheck checkEdition(const EditionEntry& e) {
  if (blank(e.name)) return refuse("Please Enter the edition.   ", "TxName");
  if (e.routeCode.isEmpty() || e.routeName.isEmpty()) return refuse("Please enter the unit code.   ", "TxUnitCode");
  return {};
}

FieldCheck checkLocation(const LocationEntry& e) {
  if (blank(e.name)) return refuse("Please Enter the " + e.kind + " Name.   ", "TxName");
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

}  // namespace circ
