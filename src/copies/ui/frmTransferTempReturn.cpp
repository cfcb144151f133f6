/*
 * Lists one field user's waiting returns and turns the ticked ones into real returns. listRows
 * keeps the records in waiting_ in grid order, and transferJob uses the ticked row numbers as
 * indexes into it, so list and grid have to change together. The consolidated view breaks that
 * pairing on purpose: it empties waiting_ and disables the transfer buttons until afterShow
 * enables them again. The job itself works on copies and passes its counts from the write step to
 * the closing message through a shared pair.
 */
#include "copies/ui/frmTransferTempReturn.h"

#include <memory>

#include <QKeyEvent>
#include <QLocale>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {
const QString kChangedSinceListedReturns =
    QStringLiteral("Changed at another workstation after they were listed, not transferred : ");
const QString kCancelledSinceListedReturns =
    QStringLiteral("Cancelled at another workstation after they were listed, not transferred : ");
}  // namespace

namespace {
// Positions of the tick and the product in the heading list below, handed to the base form; they
// have to move with the headings.
enum Col { Flag = 0, Product = 1 };
}

frmTransferTempReturn::frmTransferTempReturn()
    : FieldStaffTransferForm("Transfer Temporary Return", "Transfer Temporary Return",
                   {{QString(), 0},
                    {"Product ", 800},
                    {"Ret No", 0},
                    {"Date", 1100},
                    {"Agent Code", 1200},
                    {"Agent Name", 4000},
                    {"Return", 800, {}, true},
                    {"Copy Date", 1200},
                    {"Masthead", 1000},
                    {"Sale Copies", 1000},
                    {"Margin", 0},
                    {"Agent Slno", 0},
                    {"Created date", 2000}},
                   Flag, Product,
                   [](const QDate& from, const QDate& to) {
                     return fieldReturnUsersLookup(WorkingYear::current(), from, to);
                   },
                   "Return") {
  setObjectName("frmTransferTempReturn");
  CmCons = named(new QPushButton("Consolidated", this), "CmCons");
  choices()->addWidget(CmCons, 1, 3);
  connect(CmCons, &QPushButton::clicked, this, &frmTransferTempReturn::Consolidated);
}

// Yields 13 cells in the order of the headings given to the constructor. A row summed per agent
// leaves the copy date, masthead, sale copies, margin and creation time blank but keeps their
// places, so that the agent serial stays in its column.
QStringList frmTransferTempReturn::gridRow(const FieldReturn& r, bool perAgent) const {
  const QString date = r.created.date().toString("dd-MM-yyyy");
  if (perAgent)
    return {QString(), r.product, r.tempNo, date, r.agentCode, r.agentName, QString::number(r.copies),
            QString(), QString(), QString(), QString(), r.agentSerial, QString()};
  return {QString(),
          r.product,
          r.tempNo,
          date,
          r.agentCode,
          r.agentName,
          QString::number(r.copies),
          r.copyDate.toString("dd-MM-yyyy"),
          QString::number(r.masthead),
          QString::number(r.saleCopies),
          QString::number(r.margin),
          r.agentSerial,
          r.created.isValid() ? QLocale::c().toString(r.created, "dd-MM-yyyy h:mm AP") : QString()};
}

QVector<QStringList> frmTransferTempReturn::listRows() {
  waiting_ = waitingFieldReturns(Db::shared(), WorkingYear::current(), userId(), DTFrom->date(), DTTo->date());
  QVector<QStringList> rows;
  // One row for each record in the same order, which is what lets a row number stand for its
  // return.
  for (const FieldReturn& r : waiting_) rows << gridRow(r, false);
  return rows;
}

void frmTransferTempReturn::setDetailView(bool on) {
  for (QPushButton* b : {CmTransfer, CmSelectAll, DeSelectAll_}) b->setEnabled(on);
}

void frmTransferTempReturn::afterShow() { setDetailView(true); }

void frmTransferTempReturn::Consolidated() {
  if (busy()) return;
  // Emptied before the read, so that no row number can lead to a return of the earlier list, even
  // when the read fails. After a failure the grid is set to no rows.
  waiting_.clear();
  QVector<QStringList> rows;
  try {
    for (const FieldReturn& r :
         waitingFieldReturns(Db::shared(), WorkingYear::current(), userId(), DTFrom->date(), DTTo->date(), true))
      rows << gridRow(r, true);
  } catch (const DbError& e) {
    info(e.text());
  }
  // No flag: the sums show no tick, and nothing here can be transferred.
  grid->model()->setRecords(rows);
  setDetailView(false);
}

TransferForm::TransferJob frmTransferTempReturn::transferJob(const QVector<int>& chosen) {
  // Store, rows and day are copied into the job, so a later change of the list does not reach it,
  // and all its rows share one day even if midnight passes.
  const ReturnStore store(WorkingYear::current(), WorkSession::current());
  // The store dates each return by the return window's rule, over the closing it reads locked.
  const QDate day = today();
  QVector<decltype(waiting_)::value_type> rows;
  for (int r : chosen)
    if (r < waiting_.size()) rows << waiting_[r];
  TransferJob job;
  // The -1 stands until the write step reaches its end. If it leaves early, the closing step sees
  // it and gives no totals.
  auto counts = std::make_shared<std::pair<int, int>>(-1, 0);  // transferred, not transferred
  job.write = [store, rows, day, counts](Db& db, const std::function<void(int)>& progress) {
    QStringList taken, changed, cancelled;
    int done = 0, transferred = 0;
    try {
      for (const auto& row : rows) {
        // Fresh flags for each row, since an empty result alone does not tell why it was refused.
        // Cancelled wins over changed, and with neither set the return counts as already
        // transferred.
        bool rowChanged = false, rowCancelled = false;
        if (!store.transfer(db, row, day, &rowChanged, &rowCancelled).isEmpty()) ++transferred;
        else (rowCancelled ? cancelled : rowChanged ? changed : taken) << row.tempNo;
        // Refused rows count as progress too, so the figure reaches the number of chosen rows.
        progress(++done);
      }
    } catch (const NumberSeriesMissing&) {
      return;  // the series' message has been shown; the rows before stay transferred
    }
    if (!taken.isEmpty()) info("Already Transferred : " + taken.join(", "));
    if (!cancelled.isEmpty()) info(kCancelledSinceListedReturns + cancelled.join(", "));
    if (!changed.isEmpty()) info(kChangedSinceListedReturns + changed.join(", "));
    *counts = {transferred, int(taken.size() + changed.size() + cancelled.size())};
  };
  job.after = [this, counts] {
    if (counts->first >= 0) sayTransferred(counts->first, counts->second);
  };
  return job;
}

CIRC_REGISTER_WINDOW(frmTransferTempReturn);

}  // namespace circ
