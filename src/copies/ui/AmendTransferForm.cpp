/*
 * Lists the rows staged for a date, posts the chosen ones and shows what became of them. Reading
 * and posting are jobs split in two: one half works on the database it is given, the other touches
 * the window, and a shared pointer carries the result between them. Grid row and `listed_` entry
 * keep the same index, so the chosen row numbers pick the staged rows to post. The outcome then
 * leads to a refusal, a fresh listing or a disabled button.
 */
#include "copies/ui/AmendTransferForm.h"

#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "copies/ui/WorkingCopiesScope.h"

#include <memory>
#include <optional>

namespace circ {

AmendTransferForm::AmendTransferForm(const QString& caption, const QString& heading, const QList<GridColumn>& columns,
                                     int flagColumn, StagedSource source, DateRule rule)
    : TransferForm(caption, heading, "GrAmend", columns, flagColumn, 1, "Transfer Amendments"),
      GrAmend(grid),
      CmUpdate(CmTransfer),
      Pbar(PBar),
      scope_(workingCopiesScope()),
      source_(source) {
  CmUpdate->setObjectName("CmUpdate");
  Pbar->setObjectName("Pbar");
  CmClose->setText("Close");
  setChosenFlag(0);
  withoutListButtons();
  // Both conditions are needed for the step of 7: a WKLY product under a rule without
  // `weekForWkly` still steps by 1.
  const int step = rule.weekForWkly && scope_.product == QLatin1String("WKLY") ? 7 : 1;
  useTransferDate(proposedTransferDate(scope_, step), rule.weekDayName, rule.refillOnChange);
}

QList<GridColumn> AmendTransferForm::changeColumns(int hidden) {
  QList<GridColumn> c{{QString(), 0},          {"Agent Code", 1000}, {"Subscriber Code", 1500}, {"Agent / Subscriber", 5350},
                      {"Copy Type", 1900},      {"Plus", 600, {}, true}, {"Minus", 600, {}, true}};
  for (int i = 0; i < hidden; ++i) c << GridColumn{QString(), 0};
  return c;
}

TransferForm::ListJob AmendTransferForm::listJob() {
  auto read = std::make_shared<QVector<ListedStagedRow>>();
  // `read` is all the two halves share: this one fills it, and the next moves it into `listed_`
  // and builds the grid rows in the same order.
  return {[pending = pendingRows(), read](Db& db) { *read = pending(db); },
          [this, read] {
            listed_ = std::move(*read);
            QVector<QStringList> rows;
            for (const ListedStagedRow& l : listed_) rows << gridRow(l);
            return rows;
          }};
}

TransferForm::Confirm AmendTransferForm::confirm(const QVector<int>&) {
  if (!mayTransfer()) return Confirm::Stop;
  if (GrAmend->rows() == 0) {
    critical(QStringLiteral("No Amendmends to Update"));
    return Confirm::Stop;
  }
  return Confirm::Go;
}

TransferForm::TransferJob AmendTransferForm::transferJob(const QVector<int>& chosen) {
  showAgain_ = false;
  QVector<StagedRow> staged;
  for (int r : chosen) staged << listed_.value(r).row;
  auto result = std::make_shared<std::optional<StagedTransferResult>>();
  TransferJob job;
  // The date, scope, source and rows are captured as values, so the write reads no widget while it
  // runs.
  job.write = [result, staged, source = source_, date = DtAmend->date(), scope = scope_](
                  Db& db, const std::function<void(int)>& progress) {
    try {
      result->emplace(transferStaged(db, source, date, staged, scope, progress));
    } catch (const NumberSeriesMissing&) {
      // its message is shown; nothing was written
    }
  };
  job.after = [this, result, chosen] {
    // Empty when NumberSeriesMissing ended the write: the flags and the button stay as they were.
    if (!*result) return;
    const StagedTransferResult& r = **result;
    switch (r.status) {
      case StagedTransferResult::DateFinalized:
        critical(kDateFinalizedMessage);
        return;
      case StagedTransferResult::WeekDayAlreadyTransferred:
        critical(kWeekDayAlreadyTransferred);
        return;
      case StagedTransferResult::ListChanged:
        info(kWeekDayListChanged);
        showAgain_ = true;
        return;
      case StagedTransferResult::Done:
        break;
    }
    // `r.rows[i]` answers for `chosen[i]`, not for grid row i: with rows 2 and 5 chosen, `rows[1]`
    // decides the flag of grid row 5.
    for (int i = 0; i < chosen.size(); ++i)
      if (r.rows[i] == RowOutcome::Posted) GrAmend->setFlag(chosen[i], 2);
    afterTransfer();
    if (const int left = r.count(RowOutcome::TakenElsewhere); left > 0) {
      info(leftForNextTransfer(left));
      // The rows as stored now: those left wait there for the next transfer.
      showAgain_ = true;
      // Returns before the button is disabled, because rows are still waiting to be transferred.
      return;
    }
    info(QStringLiteral("Temporary Amendments Transferred.  "));
    CmUpdate->setEnabled(false);
  };
  return job;
}

}  // namespace circ
