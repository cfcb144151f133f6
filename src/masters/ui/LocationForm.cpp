/*
 * Builds the boxes shared by the location windows: the district's code and name are locked and
 * filled by the F1 lookup, and checkLocation is handed the label with the texts, read afresh at
 * each check.
 */
#include "masters/ui/LocationForm.h"

#include "masters/core/Lookups.h"
#include "masters/core/MasterRules.h"

namespace circ {

void LocationForm::addLocationBoxes(const QString& nameLabel) {
  TxCode = addCodeBox("Code");
  TxName = addNameBox(nameLabel);
  TxDistrictCode = addBox("TxDistrictCode", "District");
  TxDistrictName = addBox("TxDistrictName", "", TxDistrictCode);
  lock(TxDistrictCode);
  lock(TxDistrictName);
  nameFollowsCode(TxDistrictCode, TxDistrictName);
  onF1(TxDistrictCode, [this] { lookupInto(districtLookup(), TxDistrictCode, TxDistrictName); });
  requireRules([this, nameLabel] {
    return checkLocation({nameLabel, TxName->text(), TxDistrictCode->text(), TxDistrictName->text()});
  });
}

}  // namespace circ
