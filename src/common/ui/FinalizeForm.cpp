/*
 * Closes one day at a time for the current unit, product and year. Opening proposes a day; the
 * button asks about it, then a worker writes the closing while busy_ blocks a second start and
 * holds back closing the window. The worker's end comes back to closed(), which tells a failure, a
 * stop or a day already closed, or else runs afterClosing() and starts the timer. The timer fills
 * the bar, announces the day and shows the next one.
 */
#include "common/ui/FinalizeForm.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"

namespace circ {

FinalizeForm::FinalizeForm(const QString& entryType, Texts texts)
    : type_(entryType), texts_(std::move(texts)), run_(new WorkerRun(this)) {
  setWindowTitle(texts_.caption);
  Label3 = named(new QLabel(texts_.heading), "Label3");
  QFont f = Label3->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  Label3->setFont(f);
  Label3->setAlignment(Qt::AlignCenter);

  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::StyledPanel);
  LbDate = named(new QLabel, "LbDate");
  QFont df = LbDate->font();
  df.setBold(true);
  df.setPointSize(df.pointSize() + 2);
  LbDate->setFont(df);
  LbDate->setAlignment(Qt::AlignCenter);
  body = new QVBoxLayout;
  LbReason = named(new QLabel, "LbReason");
  LbReason->setAlignment(Qt::AlignCenter);
  LbReason->hide();
  Pbar = named(new QProgressBar, "Pbar");
  Pbar->setRange(0, 100);
  Pbar->setValue(0);
  auto* inner = new QVBoxLayout(frame);
  inner->addWidget(LbDate);
  inner->addLayout(body);
  inner->addWidget(LbReason);
  inner->addWidget(Pbar);

  CmFinalize = named(new QPushButton(QStringLiteral("Finalize")), "CmFinalize");
  CmClose = named(new QPushButton(QStringLiteral("Close")), "CmClose");
  CmCancel = named(new QPushButton(QStringLiteral("Cancel")), "CmCancel");
  // Cancel is hidden and disabled except while a run is under way: CmFinalize_Click shows it and
  // closed() hides it again.
  CmCancel->setEnabled(false);
  CmCancel->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CmFinalize);
  buttons->addWidget(CmCancel);
  buttons->addWidget(CmClose);

  auto* top = new QVBoxLayout(this);
  top->addWidget(Label3);
  top->addWidget(frame);
  top->addLayout(buttons);
  resize(twips(6000), twips(3200));

  Timer1 = named(new QTimer(this), "Timer1");
  // Ten ticks of 10 ms fill the bar in steps of 10, about a tenth of a second; the closing is
  // already stored by then.
  Timer1->setInterval(10);
  connect(Timer1, &QTimer::timeout, this, &FinalizeForm::FinalizeAnimation);
  connect(CmFinalize, &QPushButton::clicked, this, &FinalizeForm::CmFinalize_Click);
  connect(CmClose, &QPushButton::clicked, this, &FinalizeForm::CmClose_Click);
  stop_ = new RunStop(this, RunStop::Close::WhenStopped);
  stop_->watch(run_);
  stop_->cancelWith(CmCancel);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return stop_->key(e); });
}

void FinalizeForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (loaded_) return;
  // Set before the day is read, so a window hidden and shown again keeps its day and isn't centred
  // again.
  loaded_ = true;
  CentreForm(this);
  try {
    showDay(proposal());
  } catch (const DbError& err) {
    // Without a proposed day there is nothing to close, so the button goes off; day_ also stays
    // invalid, which CmFinalize_Click tests.
    CmFinalize->setEnabled(false);
    critical(err.text());
  }
}

QDate FinalizeForm::proposal() const {
  // On opening the day after the last closed one, for the weekly product as well.
  return closings().nextOpen(today(), 1, [this](const QDate& d) { return isSkippedDay(d); });
}

// The step from the day just closed to the one shown next: 7 days for the product WKLY, 1 for the
// others. The first proposal doesn't use it.
int FinalizeForm::nextStep() const { return ctx().ProductCode == QLatin1String("WKLY") ? 7 : 1; }

void FinalizeForm::showDay(const QDate& d) {
  // day_ is the day that gets closed; the label's text is reused in the question and in the
  // already-closed message, so both are set together here.
  day_ = d;
  LbDate->setProperty("Tag", shortDate(d));
  const QString name = QLocale::c().toString(d, QStringLiteral("dddd"));
  LbDate->setText(texts_.dayNameFirst ? name + ", " + shortDate(d) : shortDate(d) + ", " + name);
}

void FinalizeForm::setBusy(bool b) {
  busy_ = b;
  if (b) setCursor(Qt::WaitCursor);
  else unsetCursor();
}

void FinalizeForm::CmFinalize_Click() {
  if (busy_ || !day_.isValid()) return;
  if (!mayFinalize()) return;
  // Busy from before the question, so that a click or a close arriving while a dialog is open is
  // ignored. Every way out below must release it.
  setBusy(true);
  // A day not yet come is closed only once the user has read that it is.
  const QString question = texts_.question + LbDate->text() + " ?";
  const QString asked = day_ > today() ? LbDate->text() + " is after today: its day has not come yet.\n" + question
                                       : question;
  try {
    // readyToClose() runs only after a Yes; a No or a false from it leaves quietly with nothing
    // written.
    if (!askYesNo(asked) || !readyToClose(day_)) {
      setBusy(false);
      return;
    }
  } catch (const DbError& err) {
    setBusy(false);
    critical(err.text());
    return;
  }
  // The closings of the window's unit, product and year, taken here for the worker.
  const ClosedDates closings = this->closings();
  // Shared by the worker, which writes it, and the end callback, which reads it: it has to outlive
  // this function, which may return before the run ends.
  auto already = std::make_shared<bool>(false);
  CmCancel->show();
  CmCancel->setEnabled(true);
  run_->start(
      [closings, user = ctx().userIdNumber(), day = day_, already](Db& db, BuildControl&) {
        *already = closings.close(db, user, day) == ClosedDates::Close::AlreadyClosed;
      },
      {},
      [this, already](WorkerRun::Outcome outcome, const QString& error) {
        closed(int(outcome), error, *already);
      });
  // Where the platform awaits work, the click returns only after the run has ended.
  if (platform().awaitsWork()) waitForClosing();
}

void FinalizeForm::closed(int outcome, const QString& error, bool alreadyClosed) {
  CmCancel->setEnabled(false);
  CmCancel->hide();
  // Taken once for all outcomes: whether the user asked to close the window during the run.
  const bool closing = stop_->takeClose();
  const auto end = [this, closing] {
    // Busy must be released before close(), because closeEvent() ignores a close while busy_ is
    // set.
    setBusy(false);
    if (closing) close();
  };
  switch (WorkerRun::Outcome(outcome)) {
    case WorkerRun::Outcome::Failed:
      end();
      critical(error);
      return;
    case WorkerRun::Outcome::Stopped:
      end();
      info(error.isEmpty() ? kRunStopped : error);
      return;
    case WorkerRun::Outcome::Done:
      break;
  }
  // Another closing of the same day got there first: afterClosing() and the animation are skipped,
  // and the same day stays shown.
  if (alreadyClosed) {
    info(texts_.already + LbDate->text() + " already finalized.");
    end();
    return;
  }
  try {
    // An error here is shown without the bar or the done message, although the closing itself has
    // been written.
    afterClosing(day_);
  } catch (const DbError& err) {
    end();
    critical(err.text());
    return;
  }
  Timer1->start();
  setBusy(false);
  disableFinalize(QStringLiteral("One day is finalized each time this window opens: open it again for the next."));
  if (closing) close();
}

void FinalizeForm::waitForClosing() { run_->wait(); }

void FinalizeForm::disableFinalize(const QString& why) {
  CmFinalize->setEnabled(false);
  LbReason->setText(why);
  roomFor(LbReason, {why});
  LbReason->show();
}

void FinalizeForm::roomFor(QLabel* label, const QStringList& texts) {
  int widest = 0;
  for (const QString& t : texts) widest = std::max(widest, label->fontMetrics().horizontalAdvance(t));
  // The widest text plus margin and frame on both sides and 4 pixels spare: a 300 pixel text
  // without margin or frame gives 304.
  label->setMinimumWidth(widest + 2 * label->margin() + 2 * label->frameWidth() + 4);
}

void FinalizeForm::FinalizeAnimation() {
  Pbar->setValue(qMin(100, Pbar->value() + 10));
  if (Pbar->value() != 100) return;
  // Stopped before the message, since its event loop would otherwise let further ticks in and show
  // it again.
  Timer1->stop();
  info(texts_.done + shortDate(day_) + " finalized. ");
  try {
    // Moves on only after the message, which still names the day just closed. For WKLY the step
    // passed is 7.
    showDay(ClosedDates::advance(day_, nextStep(), [this](const QDate& d) { return isSkippedDay(d); }));
  } catch (const DbError& err) {
    critical(err.text());
  }
  Pbar->setValue(0);
  unsetCursor();
}

void FinalizeForm::CmClose_Click() {
  if (!busy_) close();
}

// A close while the closing is written waits for its end (RunStop): it stops first.
void FinalizeForm::closeEvent(QCloseEvent* e) {
  if (busy_) e->ignore();
  else QWidget::closeEvent(e);
}

}  // namespace circ
