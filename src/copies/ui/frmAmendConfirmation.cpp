/*
 * Fits the shared transfer form to staged starts and stops: it supplies the columns, the reader of
 * the rows, the layout of a row and the check on the financial year. openFor gets the window from
 * the registry and hands it to showFor, which sets unit, product and date before listing.
 * pendingRows copies those values into its reader, so they must be in place before a listing
 * starts.
 */
#include "copies/ui/frmAmendConfirmation.h"

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

// The fifteen columns stand in the order of the fifteen strings gridRow returns; a column added or
// moved here must change there too.
frmAmendConfirmation::frmAmendConfirmation()
    : AmendTransferForm("Transfer Temporary Amendments", "Transfer Temporary Amendments",
                        {{QString(), 0},
                         {"Agent Code", 1000},
                         {"Subscriber Code", 1500},
                         {"Agent / Subscriber", 4000},
                         {"Copy Type", 1900},
                         {"Current Copy", 750, {}, true},
                         {"Plus", 600, {}, true},
                         {"Minus", 600, {}, true},
                         {"Total", 600, {}, true},
                         {"Agent Serialno", 0},
                         {"Copy Type Code", 0},
                         {"Agent/Sub Flag", 0},
                         {QString(), 0},
                         {QString(), 0},
                         {QString(), 0}},
                        12, StagedSource::Scheduled, {}) {
  setObjectName("frmAmendConfirmation");
  // The list is that of the proposed date: a date changed later posts the listed rows on it.
  Show();
}

frmAmendConfirmation* frmAmendConfirmation::openFor(const QString& unit, const QString& product, const QDate& date) {
  auto* w = qobject_cast<frmAmendConfirmation*>(WindowRegistry::open(QStringLiteral("frmAmendConfirmation")));
  if (w) w->showFor(unit, product, date);
  return w;
}

// If the running listing cannot be stopped, the window keeps its earlier unit, product and date.
void frmAmendConfirmation::showFor(const QString& unit, const QString& product, const QDate& date) {
  // The listing of another date or unit (the opening's among them) gives way to this one.
  if (!stopListing()) return;
  scope_.unit = unit;
  scope_.product = product;
  DtAmend->setDate(date);
  CmUpdate->setEnabled(true);
  Show();
}

AmendTransferForm::PendingReader frmAmendConfirmation::pendingRows() {
  // Scope and date are captured by value, so a later change on the form does not alter what this
  // reader asks for.
  return [scope = scope_, date = DtAmend->date()](Db& db) { return pendingScheduledRows(db, scope, date); };
}

QStringList frmAmendConfirmation::gridRow(const ListedStagedRow& l) const {
  // Current Copy and Total come from staged, which must therefore be set on each listed row; Plus
  // and Minus come from the row itself.
  const StagedRow& r = l.row;
  return {QString(), r.line.agentCode, r.line.subCode, l.name, l.copyName, QString::number(r.staged->previous),
          QString::number(r.plus), QString::number(r.minus), QString::number(r.staged->total), r.line.agentSerialNo,
          r.line.copyType, QString(), QString(), r.code, r.line.schemeCode};
}

bool frmAmendConfirmation::mayTransfer() {
  if (ctx().FinDefault) return true;
  critical("You Are Not Allowed to Modify the Data of this Financial Year.   ");
  return false;
}

CIRC_REGISTER_WINDOW(frmAmendConfirmation);

}  // namespace circ
