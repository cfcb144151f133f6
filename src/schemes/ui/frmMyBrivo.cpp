#include "schemes/ui/frmMyBrivo.h"

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

frmMyBrivo::frmMyBrivo() : BrivoEntryForm(false, {"Agent", "Staff", "Others"}) {
  setObjectName("frmMyBrivo");
  TxCopies = addBox("TxCopies", "Copies");
  lock(TxCopies);
  alwaysEnabled(TxCopies);
  setCodeSeries([] { return "ZW_" + ctx().UnitCode; });
  setRights({BrivoRights::OlderYearEntry, BrivoRights::OlderYearEntryDefaults, BrivoRights::Edit,
             BrivoRights::EditDefaults, false});
  onF1(TxSchemeCode, [this] {
    WorkingContext& c = ctx();
    c.clearLookupResults();
    frmListView::ShowForm(brivoSchemeLookup(TxSchemeCode->text(), false));
    const QString code = c.LookupResult1, copies = c.LookupResult4;
    c.clearLookupResults();
    applyScheme(code);
    if (!code.isEmpty()) TxCopies->setText(copies);
  });
  // The base loaded a handed-over entry while it was built; show it with this window's parts.
  if (!LbSerialNo->text().isEmpty()) loadRecord(LbSerialNo->text());
}

EnrolResult frmMyBrivo::storeEnrolment(Db& db, const Enrolment& entered) {
  Enrolment e = entered;
  e.copies = TxCopies->text().trimmed().toInt();
  return saveBrivoEntry(db, e);
}

bool frmMyBrivo::loadRecord(const QString& key) {
  BrivoEntryForm::loadRecord(key);
  const QVariant copies = Db::shared().scalar("SELECT sch_copies FROM " + qualified(ctx().FinDb, "circ_schemedet") +
                                                  " WHERE sch_slno = ? AND unit_code = ?",
                                              {key.trimmed(), ctx().UnitCode});
  if (copies.isValid()) TxCopies->setText(copies.toString());
  return true;
}

CIRC_REGISTER_WINDOW(frmMyBrivo);

}  // namespace circ
