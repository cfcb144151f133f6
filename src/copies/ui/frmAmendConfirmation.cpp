#include "copies/ui/frmAmendConfirmation.h"

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "copies/ui/StagedTransferSteps.h"

namespace circ {

namespace {
enum Col { AgentCode = 1, SubCode, Name, CopyName, Previous, Plus, Minus, Total, Serial, CopyType, Kind, Flag, Code, Scheme };
}

frmAmendConfirmation::frmAmendConfirmation()
    : TransferForm("Transfer Temporary Amendments", "Transfer Temporary Amendments", "GrAmend",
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
                   Flag, AgentCode, "Transfer Amendments"),
      GrAmend(grid),
      CmUpdate(CmTransfer),
      Pbar(PBar),
      scope_(CopiesScope::current()) {
  setObjectName("frmAmendConfirmation");
  CmUpdate->setObjectName("CmUpdate");
  Pbar->setObjectName("Pbar");
  CmClose->setText("Close");
  setChosenFlag(0);
  withoutListButtons();
  // The list is that of the proposed date: a date changed later posts the listed rows on it.
  useTransferDate(proposedTransferDate(scope_), false, false);
  Show();
}

frmAmendConfirmation* frmAmendConfirmation::openFor(const QString& unit, const QString& product, const QDate& date) {
  auto* w = qobject_cast<frmAmendConfirmation*>(WindowRegistry::open(QStringLiteral("frmAmendConfirmation")));
  if (w) w->showFor(unit, product, date);
  return w;
}

void frmAmendConfirmation::showFor(const QString& unit, const QString& product, const QDate& date) {
  if (busy()) return;
  scope_.unit = unit;
  scope_.product = product;
  const QSignalBlocker quiet(DtAmend);
  DtAmend->setDate(date);
  CmUpdate->setEnabled(true);
  Show();
}

QVector<QStringList> frmAmendConfirmation::listRows() {
  listed_ = pendingScheduledRows(Db::shared(), scope_, DtAmend->date());
  QVector<QStringList> rows;
  for (const ListedStagedRow& l : listed_) {
    const StagedRow& r = l.row;
    rows << QStringList{QString(), r.line.agentCode, r.line.subCode, l.name, l.copyName,
                        QString::number(r.staged->previous), QString::number(r.plus), QString::number(r.minus),
                        QString::number(r.staged->total), r.line.agentSerialNo, r.line.copyType, QString(),
                        QString(), r.code, r.line.schemeCode};
  }
  return rows;
}

TransferForm::Confirm frmAmendConfirmation::confirm(const QVector<int>&) {
  if (!ctx().FinDefault) {
    critical("You Are Not Allowed to Modify the Data of this Financial Year.   ");
    return Confirm::Stop;
  }
  return hasRowsToTransfer(*this) ? Confirm::Go : Confirm::Stop;
}

void frmAmendConfirmation::transferRows(const QVector<int>& chosen, const std::function<void(int)>& progress) {
  QVector<StagedRow> staged;
  for (int r : chosen) staged << listed_.value(r).row;
  transferChosenRows(*this, StagedSource::Scheduled, scope_, chosen, staged, progress);
}

CIRC_REGISTER_WINDOW(frmAmendConfirmation);

}  // namespace circ
