#include "schemes/ui/frmBRVSchemeDetails.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

frmBRVSchemeDetails::frmBRVSchemeDetails() : BrivoEntryForm(true, {"Agent", "Promoter", "Others"}) {
  setObjectName("frmBRVSchemeDetails");
  setCaption("Brivo QPN", "BRIVO QPN");
  hideRow(DtStartDate);
  DtIns = named(new QDateEdit(today()), "DtIns");
  DtIns->setDisplayFormat("dd-MMM-yyyy");
  DtIns->setCalendarPopup(true);
  TxAmount = named(new AmountEdit(this, 12, 2, false, 1), "TxAmount");
  TxAmount->setValue(Money());
  addRow("Insertion Date", {DtIns, TxAmount});
  alwaysEnabled(TxAmount);
  setCodeSeries([] { return "BSD_" + ctx().UnitCode; });
  setRights({BrivoRights::QpnOlderYearEntry, BrivoRights::QpnOlderYearEntryDefaults, BrivoRights::QpnEdit,
             BrivoRights::QpnEditDefaults, true});
  require([this] { return TxAmount->value().isZero(); }, kAmountMissingMessage, TxAmount);
  onF1(TxSchemeCode, [this] { lookupInto(brivoSchemeLookup(TxSchemeCode->text(), true), TxSchemeCode, nullptr); applyScheme(TxSchemeCode->text()); });
  if (!LbSerialNo->text().isEmpty()) loadRecord(LbSerialNo->text());
}

void frmBRVSchemeDetails::ClearFields() {
  BrivoEntryForm::ClearFields();
  DtIns->setDate(today());
  TxAmount->setValue(Money());
}

QpnEntry frmBRVSchemeDetails::entered() const {
  QpnEntry e;
  static_cast<Enrolment&>(e) = enteredEnrolment();
  e.from = e.to = DtIns->date();
  e.amount = TxAmount->value();
  e.incAmt = TxIncAmt->value();
  e.incPaid = TxIncPaid->value();
  e.remarks = TxRemarks->text();
  return e;
}

void frmBRVSchemeDetails::saveNew(Db& db) {
  const QString serial = saveQpnEntry(db, entered());
  if (serial.isEmpty()) throw SaveRefused{};
  LbSerialNo->setText(serial);
}

int frmBRVSchemeDetails::saveEdit(Db& db) { return saveQpnEdit(db, LbSerialNo->text(), entered()) ? 1 : 0; }

bool frmBRVSchemeDetails::loadRecord(const QString& key) {
  BrivoEntryForm::loadRecord(key);
  // A QPN entry shows no state of its own.
  Timer1->stop();
  LbPaused->hide();
  QSqlQuery q = Db::shared().query("SELECT sch_from_date, sch_net_amt FROM " + qualified(ctx().FinDb, "circ_schemedet") +
                                       " WHERE sch_slno = ? AND unit_code = ?",
                                   {key.trimmed(), ctx().UnitCode});
  if (q.next()) {
    DtIns->setDate(q.value(0).isNull() ? today() : q.value(0).toDate());
    TxAmount->setValue(Money::fromVariant(q.value(1)));
  }
  return true;
}

CIRC_REGISTER_WINDOW(frmBRVSchemeDetails);

}  // namespace circ
