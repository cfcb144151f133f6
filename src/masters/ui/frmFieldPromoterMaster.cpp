#include "masters/ui/frmFieldPromoterMaster.h"

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/FieldStaff.h"
#include "masters/core/MasterRules.h"

namespace circ {

frmFieldPromoterMaster::frmFieldPromoterMaster() {
  setObjectName("frmFieldPromoterMaster");
  setCaption("Field Promoter Master", "Field Promoter Master");
  TxPromoterCode = addCodeBox("Code", "TxPromoterCode");
  TxShortName = addBox("TxShortName", "Short Code");
  TxPromoterName = addNameBox("Name", "TxPromoterName");
  Txaddress1 = addBox("Txaddress1", "Address 1");
  TxAddress2 = addBox("TxAddress2", "Address 2");
  TxAddress3 = addBox("TxAddress3", "Address 3");
  TxPhone = addBox("TxPhone", "Phone");
  TxProductCode = addBox("TxProductCode", "Master Product");
  TxProductName = addBox("TxProductName", "", TxProductCode);
  TxInspectorCode = addBox("TxInspectorCode", "Territory Inspector");
  TxInspectorName = addBox("TxInspectorName", "", TxInspectorCode);
  // New keeps the master product of the promoter shown before.
  keepOnClear(TxProductCode);
  keepOnClear(TxProductName);

  guardYear(OnAll);
  guardUsers("promoter_editors", {"1", "9", "215", "390", "472"}, QString(), OnEdit);
  const auto entry = [this] {
    return PromoterEntry{TxPromoterCode->text(), TxPromoterName->text(), Txaddress1->text(),
                         TxProductCode->text(),  TxProductName->text(),  TxInspectorName->text()};
  };
  requireRules([entry] { return checkPromoter(entry(), false); }, true, false);
  requireRules([entry] { return checkPromoter(entry(), true); }, false, true);

  onF1(TxInspectorCode,
       [this] { lookupInto(inspectorLookup(WorkingYear::current()).request(), TxInspectorCode, TxInspectorName); });
  onF1(TxProductCode,
       [this] { lookupInto(masterProductLookup(WorkingYear::current()).request(), TxProductCode, TxProductName); });
  nameFollowsCode(TxInspectorCode, TxInspectorName);
  deleteClears(TxInspectorCode, TxInspectorName);
  deleteClears(TxProductCode, TxProductName);

  setEnterChain({TxPromoterCode, TxShortName, TxPromoterName, Txaddress1, TxAddress2, TxAddress3, TxPhone,
                 TxProductCode, TxInspectorCode});
  selectOnFocus({TxPromoterCode, TxPromoterName, Txaddress1, TxAddress2, TxAddress3, TxPhone});
  setEscCloses(true);
  setCancelClears(false);
  openWindow();
}

QString frmFieldPromoterMaster::table() const { return qualified(ctx().FinDb, "fieldpromoter"); }

ColumnValues frmFieldPromoterMaster::insertValues(const QString&) const {
  auto t = [](const QLineEdit* b) { return b->text().trimmed(); };
  return {{"unit_code", ctx().UnitCode.trimmed()},
          {"promoter_code", t(TxPromoterCode)},
          {"promoter_name", t(TxPromoterName)},
          {"promoter_add1", t(Txaddress1)},
          {"promoter_add2", t(TxAddress2)},
          {"promoter_add3", t(TxAddress3)},
          {"promoter_phone", t(TxPhone)},
          {"promoter_short_code", t(TxShortName)},
          {"promoter_ins_code", t(TxInspectorCode)},
          {"promoter_product_code", ctx().ProductCode},
          {"promoter_master_product", t(TxProductCode)}};
}

ColumnValues frmFieldPromoterMaster::updateValues() const {
  return {{"promoter_name", TxPromoterName->text()},
          {"promoter_add1", Txaddress1->text()},
          {"promoter_add2", TxAddress2->text()},
          {"promoter_add3", TxAddress3->text()},
          {"promoter_phone", TxPhone->text()},
          {"promoter_short_code", TxShortName->text().trimmed()},
          {"promoter_ins_code", TxInspectorCode->text().trimmed()},
          {"promoter_master_product", TxProductCode->text().trimmed()}};
}

ColumnValues frmFieldPromoterMaster::updateKey() const {
  return {{"unit_code", ctx().UnitCode}, {"promoter_code", OldName().trimmed()}};
}

EntryForm::DuplicateTest frmFieldPromoterMaster::insertDuplicate() const {
  return DuplicateTest::of(rowsWith(table(), {{"promoter_code", TxPromoterCode->text().trimmed()}}),
                           "The Same Promoter code Already Exists.   ", TxPromoterCode);
}

// The edit key is the code shown when Edit was pressed.
void frmFieldPromoterMaster::rememberLoaded() { setOldName(TxPromoterCode->text()); }

bool frmFieldPromoterMaster::loadRecord(const QString& key) {
  TxPromoterCode->setText(key.toUpper());
  if (const auto p = loadPromoter(WorkingYear::current(), key)) {
    const QList<std::pair<QLineEdit*, QString>> values = {
        {TxPromoterCode, p->code}, {TxPromoterName, p->name},    {TxShortName, p->shortCode},
        {Txaddress1, p->add1},     {TxAddress2, p->add2},        {TxAddress3, p->add3},
        {TxPhone, p->phone},       {TxProductCode, p->productCode}, {TxProductName, p->productName},
        {TxInspectorCode, p->insCode}, {TxInspectorName, p->insName}};
    for (const auto& [box, value] : values) box->setText(value);
  }
  return true;
}

QStringList frmFieldPromoterMaster::listRow() const {
  return {TxPromoterCode->text(), TxPromoterName->text(), Txaddress1->text(),
          TxAddress2->text(),     TxAddress3->text(),     TxPhone->text()};
}

CIRC_REGISTER_WINDOW(frmFieldPromoterMaster);

}  // namespace circ
