#include "schemes/ui/frmMyBrivo.h"

#include <QSqlRecord>

#include "schemes/core/SchemeWindowReads.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

frmMyBrivo::frmMyBrivo() : BrivoEntryForm(false, {"Agent", "Staff", "Others"}) {
  setObjectName("frmMyBrivo");
  TxCopies = addBox("TxCopies", "Copies");
  lock(TxCopies);
  alwaysEnabled(TxCopies);
  // The end date may be set by hand in any mode; the save takes what it shows.
  alwaysEnabled(DTEndDate);
  DTEndDate->setEnabled(true);
  setCodeSeries([] { return "ZW_" + ctx().UnitCode; });
  setRights({BrivoRights::OlderYearEntry, BrivoRights::OlderYearEntryDefaults, BrivoRights::Edit,
             BrivoRights::EditDefaults, false});
  setEnterChain({TxRegNo, TxSchemeCode, TxSubscriberCode, CbCancassedBy, TxCanvasCode, DTCan, DtStartDate, TxIncAmt,
                 TxIncPaid, TxEventCode});
  setEnterChain({TxRemarks});
  dropFromEnterChain({TxSchemeCode, CbCancassedBy});
  // The base loaded a handed-over entry while it was built; show it with this window's parts.
  showHandedOver();
}

QWidget* frmMyBrivo::afterCanvasserName() {
  return DtStartDate->isEnabled() ? static_cast<QWidget*>(DtStartDate) : CmNew;
}

void frmMyBrivo::takeScheme(const QStringList& row) {
  BrivoEntryForm::takeScheme(row);
  TxCopies->setText(row.value(3));
  if (row.value(0).isEmpty()) return;
  const auto length = schemeLength(Db::shared(), WorkingYear::current(), row.value(0));
  if (!length) return;
  SchemeYears = length->years;
  SchemeMonths = length->months;
  SchemeDays = length->days;
  DTEndDate->setDate(schemeEndDate(DtStartDate->date(), SchemeYears, SchemeMonths, SchemeDays));
}

Enrolment frmMyBrivo::typedEntry() const {
  Enrolment e = enteredEnrolment();
  e.copies = TxCopies->text().trimmed().toInt();
  e.copyType = TxCopyType->text();
  e.agentCode = LbAgentCode->text();
  e.agentSerialNo = LbAgentSerialNo->text();
  return e;
}

FieldCheck frmMyBrivo::enrolmentRefusal() const {
  const Enrolment e = asBrivoEntry(typedEntry());
  EnrolmentFacts f = readEnrolmentFacts(Db::shared(), WorkingYear::current(), e);
  f.schemeNamed = !TxSchemeName->text().trimmed().isEmpty();
  return checkEnrolment(e, f);
}

void frmMyBrivo::saveNew(Db& db) {
  Enrolment e = typedEntry();
  const EnrolResult r = saveBrivoEntry(db, WorkingYear::current(), WorkSession::current(), ctx().FinDefault, e);
  if (r.kind == EnrolResult::Saved) {
    LbSerialNo->setText(r.serial);
    return;
  }
  if (r.kind == EnrolResult::StartClosed) {
    // An entry opened by Edit whose end is closed keeps its details; a new one stores nothing.
    // Either way the window goes back to view with what it shows.
    // The details go only over the entry as it was shown, compared under its lock.
    if (closedEdit()) {
      bool changed = false;
      Transaction::run(db, [&](Transaction& t) {
        changed = !stillAsShown(db);
        if (!changed && saveEdit(db) <= 0) throw SaveRefused{};
        if (!changed) t.commit();
      });
      if (changed) {
        refuseChangedElsewhere();
        throw SaveRefused{};
      }
    }
    TxIncAmt->setFocus();
    SetMode(false);
  }
  throw SaveRefused{};
}

int frmMyBrivo::saveEdit(Db& db) {
  saveBrivoEdit(db, WorkingYear::current(), shown(), LbSerialNo->text(), enteredEdit());
  // The update has run; a row of another unit is simply left alone.
  return 1;
}

bool frmMyBrivo::loadRecord(const QString& key) {
  const QSqlRecord r = storedEntry(key);
  if (r.isEmpty()) {
    recordNotFound();
    return true;
  }
  showStoredEntry(r);
  TxCopies->setText(r.value("sch_copies").toString());
  DtStartDate->setDate(r.value("sch_from_date").toDate());
  DTEndDate->setDate(r.value("sch_to_date").toDate());
  SchemeYears = r.value("sch_years").toInt();
  SchemeMonths = r.value("sch_months").toInt();
  SchemeDays = r.value("sch_days").toInt();
  if (r.value("sch_status").toInt() == 1) {
    if (DTEndDate->date() > today()) LbPaused->setText("Paused");
    Timer1->start();
  } else {
    Timer1->stop();
  }
  recordShown();
  return true;
}

CIRC_REGISTER_WINDOW(frmMyBrivo);

}  // namespace circ
