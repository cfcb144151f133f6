/*
 * Enters and edits a QPN record on top of the common Brivo entry form, replacing the start date
 * with a single insertion date and adding an amount. The base form drives the work and calls the
 * overrides here: `entered` gathers the boxes for both the check and the two saves, and loadRecord
 * fills them from the stored row.
 */
#include "schemes/ui/frmBRVSchemeDetails.h"

#include <QSqlRecord>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

frmBRVSchemeDetails::frmBRVSchemeDetails() : BrivoEntryForm(true, {"Agent", "Promoter", "Others"}) {
  setObjectName("frmBRVSchemeDetails");
  setCaption("Brivo QPN", "BRIVO QPN");
  hideRow(DtStartDate);
  DtIns = named(new DateBox(today()), "DtIns");
  DtIns->setDisplayFormat("dd-MMM-yyyy");
  DtIns->setCalendarPopup(true);
  TxAmount = named(new AmountEdit(this, 12, 2, false, 1), "TxAmount");
  TxAmount->setValue(Money());
  // One insertion date in place of the start and end dates; the amount beside it.
  auto* amountLabel = new QLabel("Amount");
  addRow("Insertion Date", {DtIns, amountLabel, TxAmount});
  // The amount and the scheme's copy type stay open in every mode.
  for (QWidget* w : std::initializer_list<QWidget*>{amountLabel, TxAmount, TxCopyType}) alwaysEnabled(w);
  TxCopyType->setEnabled(true);
  setCodeSeries([] { return "BSD_" + ctx().UnitCode; });
  setRights({BrivoRights::QpnOlderYearEntry, BrivoRights::QpnOlderYearEntryDefaults, BrivoRights::QpnEdit,
             BrivoRights::QpnEditDefaults, true});
  setEnterChain({TxRegNo, TxSchemeCode, TxSubscriberCode, CbCancassedBy, TxCanvasCode, DTCan, DtIns, TxAmount, TxIncAmt,
                 TxIncPaid, TxEventCode, TxRemarks});
  dropFromEnterChain({TxSchemeCode, CbCancassedBy});
  // Comes last, when the date and amount boxes exist and the rights and Enter order are set.
  showHandedOver();
}

void frmBRVSchemeDetails::ClearFields() {
  BrivoEntryForm::ClearFields();
  TxRemarks->clear();
  DtIns->setDate(today());
  TxAmount->setValue(Money());
}

// The base form fills the common enrolment part, and the QPN fields are added to it. The one
// insertion date serves as both ends of the period: 5 March gives 5 March to 5 March.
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

// The second argument tells the check whether a scheme name is shown; blanks alone count as none.
FieldCheck frmBRVSchemeDetails::enrolmentRefusal() const {
  return checkQpnEntry(entered(), !TxSchemeName->text().trimmed().isEmpty());
}

void frmBRVSchemeDetails::saveNew(Db& db) {
  const QString serial = saveQpnEntry(db, WorkingYear::current(), WorkSession::current(), entered());
  // An empty serial means nothing was saved. Throwing here leaves the serial label as it was.
  if (serial.isEmpty()) throw SaveRefused{};
  LbSerialNo->setText(serial);
}

// Passes the record as it was shown along with the new values, and reports 1 for a stored edit or
// 0 for none.
int frmBRVSchemeDetails::saveEdit(Db& db) {
  return saveQpnEdit(db, WorkingYear::current(), shown(), LbSerialNo->text(), entered()) ? 1 : 0;
}

// Gives true for a missing record too, since recordNotFound has already dealt with it.
bool frmBRVSchemeDetails::loadRecord(const QString& key) {
  // A QPN entry shows no state of its own: neither its end date nor its status.
  Timer1->stop();
  LbPaused->hide();
  const QSqlRecord r = storedEntry(key);
  if (r.isEmpty()) {
    recordNotFound();
    return true;
  }
  showStoredEntry(r);
  // A stored entry without a date shows today, and an edit saved from there would store today as
  // its date.
  DtIns->setDate(r.value("sch_from_date").isNull() ? today() : r.value("sch_from_date").toDate());
  TxAmount->setValue(Money::fromVariant(r.value("sch_net_amt")));
  recordShown();
  return true;
}

CIRC_REGISTER_WINDOW(frmBRVSchemeDetails);

}  // namespace circ
