#include "masters/ui/frmProductMaster.h"

#include "masters/core/MasterLists.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmProductMaster::frmProductMaster() {
  setCaption("Product Master", "Product Master");
  TxCode = addCodeBox("Code");
  TxName = addNameBox("Name");
  CbCycle = addComboBox("CbCycle", "Billing Cycle", {"Weekly", "Monthly"});
  setGrid("GrProduct", {{},
                        {"Code", 1200, "product_code"},
                        {"Product Name", 4925, "product_name"},
                        {"Bill Cycle", 0, "product_bill_cycle"}});
  GrProduct = grid();
  const QString notPermitted = "You are not permitted to perform this task.   ";
  guardYear(OnNew | OnSave);
  guardUsers("product_maintainers", {"1"}, notPermitted, OnAll);
  requireRules([this] { return checkProduct({TxCode->text(), TxName->text(), CbCycle->currentIndex()}); });
  bind(1, TxCode, true);
  bind(2, TxName);
  bind(3, CbCycle);
  setEnterChain({TxCode, TxName, CbCycle});
  selectOnFocus({TxName});
  setRefill(true, AfterUpdate::Refill);
  openWindow();
}

QString frmProductMaster::table() const { return qualified(ctx().FinDb, "productmaster"); }

// The list and the duplicate tests read the products of the connection's default schema.
MasterForm::Query frmProductMaster::gridQuery() const { return productRows(); }

ColumnValues frmProductMaster::insertValues(const QString& code) const {
  return {{"product_code", code.trimmed()},
          {"product_name", trimmedName()},
          {"product_bill_cycle", CbCycle->currentIndex()}};
}

ColumnValues frmProductMaster::updateValues() const {
  return {{"product_name", TxName->text()}, {"product_bill_cycle", CbCycle->currentIndex()}};
}

ColumnValues frmProductMaster::updateKey() const { return {{"product_code", TxCode->text().trimmed()}}; }

// The duplicate tests read the connection's own schema.
MasterForm::DuplicateTest frmProductMaster::insertDuplicate() const {
  return DuplicateTest::of(rowsWith("productmaster", {{"product_name", TxName->text()}}),
                           "The Same Product Already Exists.   ");
}

MasterForm::DuplicateTest frmProductMaster::updateDuplicate() const {
  return DuplicateTest::of(
      rowsWith("productmaster", {{"product_name", trimmedName()}}, {{"product_name", OldName().trimmed()}}),
      "Product Already Exists.   ");
}

CIRC_REGISTER_WINDOW(frmProductMaster);

}  // namespace circ
