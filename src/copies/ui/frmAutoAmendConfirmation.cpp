#include "copies/ui/frmAutoAmendConfirmation.h"

#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/WeekDayStore.h"
#include "copies/ui/StagedTransferSteps.h"

namespace circ {

namespace {
enum Col { AgentCode = 1, SubCode, Name, CopyName, Plus, Minus, Serial, CopyType, Mark };

QString countText(int n) { return n ? QString::number(n) : QString(); }
}  // namespace

frmAutoAmendConfirmation::frmAutoAmendConfirmation()
    : TransferForm("Transfer Weekday Amendments", "Transfer Weekday Amendments", "GrAmend",
                   {{QString(), 0},
                    {"Agent Code", 1000},
                    {"Subscriber Code", 1500},
                    {"Agent / Subscriber", 5350},
                    {"Copy Type", 1900},
                    {"Plus", 600, {}, true},
                    {"Minus", 600, {}, true},
                    {QString(), 0},
                    {QString(), 0},
                    {QString(), 0}},
                   Mark, AgentCode, "Transfer Amendments"),
      GrAmend(grid),
      CmUpdate(CmTransfer),
      Pbar(PBar),
      scope_(CopiesScope::current()) {
  setObjectName("frmAutoAmendConfirmation");
  CmUpdate->setObjectName("CmUpdate");
  Pbar->setObjectName("Pbar");
  CmClose->setText("Close");
  setChosenFlag(0);
  withoutListButtons();
  const QDate proposed = proposedTransferDate(scope_, scope_.product == QLatin1String("WKLY") ? 7 : 1);
  useTransferDate(proposed, true, true);
  if (ClosedDates(FinalizeType::WeekDayAmend, scope_.unit, scope_.product, scope_.schema).hasClosing(proposed))
    critical(kWeekDayAlreadyTransferred);
  else
    Show();
}

QVector<QStringList> frmAutoAmendConfirmation::listRows() {
  listed_ = WeekDayStore(scope_).rowsFor(Db::shared(), DtAmend->date());
  QVector<QStringList> rows;
  for (const ListedStagedRow& l : listed_) {
    const StagedRow& r = l.row;
    rows << QStringList{QString(), r.line.agentCode, r.line.subCode, l.name, l.copyName, countText(r.plus),
                        countText(r.minus), r.line.agentSerialNo, r.line.copyType, QString()};
  }
  return rows;
}

TransferForm::Confirm frmAutoAmendConfirmation::confirm(const QVector<int>&) {
  return hasRowsToTransfer(*this) ? Confirm::Go : Confirm::Stop;
}

void frmAutoAmendConfirmation::transferRows(const QVector<int>& chosen, const std::function<void(int)>& progress) {
  QVector<StagedRow> staged;
  for (int r : chosen) staged << listed_.value(r).row;
  transferChosenRows(*this, StagedSource::WeekDay, scope_, chosen, staged, progress);
  if (!CmUpdate->isEnabled()) setWindowTitle(" Entries Updated and Finalized");
}

CIRC_REGISTER_WINDOW(frmAutoAmendConfirmation);

}  // namespace circ
