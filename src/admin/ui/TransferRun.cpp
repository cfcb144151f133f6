/*
 * Runs a carry-over on the worker and keeps the window in step with it. The simpler starts end in
 * the one that takes a NamedWork, which disables the buttons, hands the work to WorkerRun and
 * passes its reports to showProgress. When the work ends, setWorking restores the window before an
 * error is shown or `finished` is called. A start while a run works is ignored.
 */
#include "admin/ui/TransferRun.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <utility>

#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WorkerRun.h"

namespace circ {

TransferRun::TransferRun(QWidget* window, QProgressBar* bar, QLabel* label)
    : QObject(window),
      window_(window),
      bar_(bar),
      label_(label),
      worker_(new WorkerRun(this)),
      stop_(new RunStop(window, RunStop::Close::WhenStopped)) {
  stop_->watch(worker_);
  new KeyPreview(window, [this](QKeyEvent* e, QWidget*) { return stop_->key(e); });
}

QProgressBar* TransferRun::newBar(QWidget* parent) {
  auto* b = named(new QProgressBar(parent), "PBar");
  b->setRange(0, 100);
  b->setValue(0);
  b->setTextVisible(false);
  return b;
}

QLabel* TransferRun::newPercentage(QWidget* parent) { return named(new QLabel("0%", parent), "LbPercentage"); }

QPushButton* TransferRun::newCancel(QWidget* parent) {
  auto* b = named(new QPushButton("Cancel", parent), "CmCancel");
  b->setEnabled(false);
  return b;
}

void TransferRun::cancelWith(QPushButton* button) {
  cancel_ = button;
  cancel_->setEnabled(busy());
  stop_->cancelWith(button);
}

bool TransferRun::busy() const { return worker_->busy(); }

void TransferRun::wait() { worker_->wait(); }

// enabled_ runs parallel to buttons_, so a button disabled before the run stays disabled after it.
// The guarded list must therefore not change while a run works.
void TransferRun::setWorking(bool on) {
  if (on) {
    enabled_.clear();
    // The button pressed hands the keyboard on as it is disabled: it has it back afterwards.
    refocus_ = nullptr;
    for (QPushButton* b : buttons_)
      if (b->hasFocus()) refocus_ = b;
    for (QPushButton* b : buttons_) {
      enabled_ << b->isEnabled();
      b->setEnabled(false);
    }
    if (hold_) hold_(true);
    window_->setCursor(Qt::WaitCursor);
    if (cancel_) cancel_->setEnabled(true);
  } else {
    if (cancel_) cancel_->setEnabled(false);
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(enabled_.value(i, true));
    // hold_ is emptied as it is called, so a later plain start holds nothing.
    if (hold_) std::exchange(hold_, {})(false);
    window_->unsetCursor();
    if (refocus_ && refocus_->isEnabled()) refocus_->setFocus();
    refocus_ = nullptr;
  }
}

void TransferRun::showProgress(int done, int total) {
  if (!bar_) return;
  if (total > 0) bar_->setMaximum(total);
  // QProgressBar ignores a value beyond its range, hence the clamp.
  bar_->setValue(std::min(done, bar_->maximum()));
  const int max = bar_->maximum();
  // Rounded down: 1 of 3 gives "33 %". The product is 64-bit because a count times 100 can exceed
  // an int.
  if (label_) label_->setText(QString::number(max > 0 ? qint64(bar_->value()) * 100 / max : 0) + " %");
}

void TransferRun::start(std::function<void(Db&, const TransferProgress&)> work, std::function<void()> finished) {
  start([work](Db& db, const TransferProgress& progress, const TransferNamed&) { work(db, progress); }, {},
        std::move(finished));
}

void TransferRun::startHolding(std::function<void(bool)> hold, std::function<void(Db&, const TransferProgress&)> work,
                               std::function<void()> finished) {
  // Checked before hold_ is set: a refused start must not replace the hold that the working run
  // still has to release.
  if (busy()) return;
  hold_ = std::move(hold);
  start(std::move(work), std::move(finished));
}

void TransferRun::start(NamedWork work, std::function<void(const QString&)> shown, std::function<void()> finished) {
  if (busy()) return;
  setWorking(true);
  if (bar_) bar_->setValue(0);
  worker_->start(
      [work](Db& db, const WorkerRun::Progress& progress, const std::atomic_bool*) {
        // The last count is kept so that a named item travels with it: progress(3, 10), then
        // named("A"), reports 3, 10 and "A".
        int done = 0, total = 0;
        work(
            db,
            [&](int d, int t) {
              done = d;
              total = t;
              progress(d, t, QString());
            },
            [&](const QString& item) { progress(done, total, item); });
      },
      [this, shown](int value, int max, const QString& item) {
        showProgress(value, max);
        if (shown && !item.isEmpty()) shown(item);
      },
      [this, finished](const QString& error) {
        setWorking(false);
        // The close request is taken here but acted on last, after the message or `finished` has
        // had its window.
        const bool closing = stop_->takeClose();
        if (!error.isEmpty()) info(error);
        else if (finished) finished();
        if (closing) window_->close();
      });
}

}  // namespace circ
