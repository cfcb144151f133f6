#pragma once
// The save rules of the master windows, free of widgets: each takes what the window holds and
// gives the first refusal (the program's message and the field, named as the window names its
// box), or ok. The windows tell them when Save is pressed and their saves run them again inside
// the transaction (EntryForm::requireRules). "Blank" is a text of blanks or none; "empty" a text
// with no character at all. A name beside a code is there only when a lookup picked the code.
// The same rules are declared for the masters' tables (TableRules.h) over the row about to be
// written, so that the shared store and edit run them for whoever saves: there a name beside a
// code is the one stored for the code where the row names the table of its pick (a district, a
// thaluk), else the code itself, whose pick is the window's typing.
#include <QString>

#include "common/core/FieldCheck.h"

namespace circ {

// frmDroppingPointMaster: code, name, route and a picked edition, all not blank.
struct DroppingPointEntry {
  QString code, name, routeCode, editionName;
};
FieldCheck checkDroppingPoint(const DroppingPointEntry& e);

// frmProductMaster: code and name not blank, a billing cycle chosen (-1: none).
struct ProductEntry {
  QString code, name;
  int billCycle = -1;
};
FieldCheck checkProduct(const ProductEntry& e);

// frmAreaMaster: a name not blank and a picked group.
struct AreaEntry {
  QString name, groupName;
};
FieldCheck checkArea(const AreaEntry& e);
// An edited area: a picked group (its name beside the code), told with the critical icon.
FieldCheck checkEditedAreaGroup(const QString& groupName);

// frmSubEditionMaster: a name not blank and a picked route (its code and name not empty).
struct EditionEntry {
  QString name, routeCode, routeName;
};
FieldCheck checkEdition(const EditionEntry& e);

// The thaluk and panchayath masters: a name not blank and a picked district; `kind` names the
// record in the message ("Thaluk", "Panchayath").
struct LocationEntry {
  QString kind, name, districtCode, districtName;
};
FieldCheck checkLocation(const LocationEntry& e);
// Its name alone.
FieldCheck checkLocationName(const QString& kind, const QString& name);
// The panchayath's thaluk, after its location: a code and a picked thaluk, not blank.
FieldCheck checkPanchayathThaluk(const QString& thalukCode, const QString& thalukName);

// frmAccountHeadsMaster (new and edited): a name not blank, debit or credit chosen.
struct AccountHeadEntry {
  QString name;
  bool debit = false, credit = false;
};
FieldCheck checkAccountHead(const AccountHeadEntry& e);

// frmCopyTypeMaster: a name not blank and a sale type chosen (-1: none).
struct CopyTypeEntry {
  QString name;
  int saleType = -1;
};
FieldCheck checkCopyType(const CopyTypeEntry& e);

// frmFieldPromoterMaster: a code, a name and a first address line (not blank), then, for a new
// promoter, a picked inspector and then a master product picked by its lookup; an edit asks for
// the product first and the inspector last.
struct PromoterEntry {
  QString code, name, address1, productCode, productName, inspectorName;
};
FieldCheck checkPromoter(const PromoterEntry& e, bool edited);

// frmFieldInspectorMaster (a new officer; an edit saves what the boxes hold): a name and a first
// address line, not blank.
FieldCheck checkTerritoryOfficer(const QString& name, const QString& address1);

// frmVehicleMaster: a route name, not blank.
FieldCheck checkRoute(const QString& name);
// frmAmendReason: a reason, not blank.
FieldCheck checkAmendReason(const QString& reason);

// The code-and-name masters' blank name and typed code (districts, survey types, pause profiles;
// sub-editions' codes).
extern const QString kDistrictNameMissing, kSurveyTypeMissing, kProfileNameMissing;
extern const QString kDistrictCodeMissing, kEditionCodeMissing;

}  // namespace circ
