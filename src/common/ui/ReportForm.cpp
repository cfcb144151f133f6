#include "common/ui/ReportForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <climits>
#include <QVBoxLayout>

#include "common/core/BuildStop.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CountingBar.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"

namespace circ {

ReportForm::ReportForm(const QString& caption, const Buttons& b)
    : run_(new WorkerRun(this)),
      act_(new WorkerRun(this)),
      stop_(new RunStop(this, RunStop::Close::AtOnce)),
      functionKeys_(b.functionKeys),
      printWhileBuilding_(b.printWhileBuilding) {
  setWindowTitle(caption);
  FrParams = named(new QFrame(this), "FrParams");
  FrParams->setFrameShape(QFrame::StyledPanel);
  params = new QGridLayout;
  CmShow = named(new QPushButton(b.show), "CmShow");
  CmPrint = named(new QPushButton(b.print), "CmPrint");
  CmExport = named(new QPushButton(b.exportText), "CmExport");
  CmClose = named(new QPushButton(b.close), "CmClose");
  PbBuild = named(new CountingBar(this), "PbBuild");
  CmCancel = named(new QPushButton(QStringLiteral("Cancel")), "CmCancel");
  auto* buttons = buttons_ = new QHBoxLayout;
  for (QPushButton* button : {CmShow, CmPrint, CmExport, CmClose}) buttons->addWidget(button);
  buttons->addWidget(PbBuild, 1);
  buttons->addWidget(CmCancel);
  PbBuild->hide();
  CmCancel->hide();
  auto* inner = new QVBoxLayout(FrParams);
  inner->addLayout(params);
  inner->addStretch();
  inner->addLayout(buttons);

  connect(CmShow, &QPushButton::clicked, this, &ReportForm::CmShow_Click);
  connect(CmPrint, &QPushButton::clicked, this, &ReportForm::CmPrint_Click);
  connect(CmExport, &QPushButton::clicked, this, &ReportForm::CmExport_Click);
  connect(CmClose, &QPushButton::clicked, this, &ReportForm::CmClose_Click);
  stop_->watch(run_);
  stop_->watch(act_);
  stop_->cancelWith(CmCancel);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return handleKey(e, r); });
}

void ReportForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (loaded_) return;
  loaded_ = true;
  CentreForm(this);
  FormLoad();
}

// The run stops its worker and waits for it as it goes.
ReportForm::~ReportForm() = default;

void ReportForm::closeEvent(QCloseEvent* e) {
  cancelBuild();
  // A build that ended during a print hands over nothing once the window closes; a save that
  // did says what it stored before the window goes.
  if (afterAction_) {
    const auto end = std::move(afterAction_);
    afterAction_ = nullptr;
    if (afterActionSaves_) end();
    else building(false);
  }
  QWidget::closeEvent(e);
}

bool ReportForm::isBuilding() const { return run_->busy() || bool(afterAction_); }

void ReportForm::endAfterAction() {
  if (acting_ || !afterAction_) return;
  const auto end = std::move(afterAction_);
  afterAction_ = nullptr;
  end();
}

bool ReportForm::isPrintingOrExporting() const { return act_->busy(); }

void ReportForm::showBusy(bool on) {
  if (on) {
    setCursor(Qt::WaitCursor);
    PbBuild->setRange(0, 0);
    PbBuild->setFormat(QString());
  } else {
    unsetCursor();
  }
  PbBuild->setVisible(on);
  CmCancel->setVisible(on);
  CmCancel->setEnabled(on);
}

void ReportForm::building(bool on) {
  showBusy(on);
  buildRunning(on);
}

void ReportForm::showDone(qint64 done, qint64 total, const QString& caption, qint64 rows) {
  // Steps, agents or rows written when the work counts them; else the rows read so far.
  if (total > 0) {
    PbBuild->setRange(0, int(qMin<qint64>(total, INT_MAX)));
    PbBuild->setValue(int(qMin(done, total)));
    PbBuild->setFormat((caption.isEmpty() ? QString() : caption + " ") + "%v / %m");
  } else {
    PbBuild->setRange(0, 0);
    PbBuild->setFormat((caption.isEmpty() ? QString() : caption + " ") + QString::number(rows) + " rows");
  }
  PbBuild->setToolTip(PbBuild->format());
}

void ReportForm::startBuild(BuildWork work, std::function<void()> done, std::function<void()> failed) {
  startWork(std::move(work), std::move(done), std::move(failed), {});
}

void ReportForm::startSave(BuildWork work, std::function<void()> done, std::function<void()> stored) {
  startWork(std::move(work), std::move(done), {}, std::move(stored));
}

void ReportForm::startWork(BuildWork work, std::function<void()> done, std::function<void()> failed,
                           std::function<void()> stored) {
  // The commits the work's connection made, however the work ended: a stop after one is no
  // stop of the save.
  auto commits = std::make_shared<std::atomic_int>(0);
  // A save closed meanwhile says what it stored before its window goes (a closed window is
  // deleted, and its outcome with it); a build's close still drops the build at once.
  const bool save = bool(stored);
  const bool started = run_->start(
      [work = std::move(work), commits](Db& db, BuildControl& control) {
        struct Count {
          BuildControl& control;
          std::atomic_int& commits;
          ~Count() { commits = control.commitsDone(); }
        } count{control, *commits};
        work(db, control.stopFlag());
      },
      [this](const BuildControl::Shown& s) {
        if (!act_->busy()) showDone(s.done, s.total, s.caption, s.rows);
        buildStep(s.caption);
      },
      [this, save, done = std::move(done), failed = std::move(failed), stored = std::move(stored), commits](
          WorkerRun::Outcome outcome, const QString& error) {
        const bool stopped = outcome == WorkerRun::Outcome::Stopped || stop_->stopAsked();
        const bool storedAnyway = stopped && stored && *commits > 0 && outcome != WorkerRun::Outcome::Failed;
        auto say = [this, stopped, storedAnyway, outcome, error, done, failed, stored] {
          building(false);
          if (storedAnyway) {
            info(kRunStoppedAfterStoring);
            stored();
            return;
          }
          // A stopped build hands over nothing, even one that ended as the stop came; a save whose
          // commit lost its answer as the stop came may have stored, and is told so.
          if (stopped && !(outcome == WorkerRun::Outcome::Failed && error.startsWith(kSaveInDoubt))) return;
          if (outcome == WorkerRun::Outcome::Failed) {
            info(error);
            if (failed) failed();
            return;
          }
          if (done) done();
        };
        auto end = [this, save, say = std::move(say)] {
          const bool closing = save && stop_->takeClose();
          if (save) {
            saving_ = false;
            closeWaitsFor();
          }
          say();
          if (closing) close();
        };
        // A print or an export reads the sheet: the rows are laid once it has ended.
        if (acting_) {
          afterAction_ = std::move(end);
          afterActionSaves_ = save;
        } else {
          end();
        }
      });
  if (!started) return;
  stop_->started();
  if (save) {
    saving_ = true;
    closeWaitsFor();
  }
  building(true);
  if (platform().awaitsWork()) waitForBuild();
}

void ReportForm::buildSheet(ReportSheet& sheet, std::function<int(Db&, ReportSheet&)> write,
                            std::function<void(int)> laid, std::function<void(ReportSheet&)> failed) {
  // The copy is made here and only the worker writes it until the build has ended.
  auto copy = std::make_shared<ReportSheet>();
  copy->copyFrom(sheet);
  buildAndLay([copy, write = std::move(write)](Db& db) { return write(db, *copy); },
        [&sheet, copy, laid = std::move(laid)](int lastRow) {
          sheet.takeFrom(*copy);
          if (laid) laid(lastRow);
        },
        [copy, failed = std::move(failed)] {
          if (failed) failed(*copy);
        });
}

// A save and a print's work may run at once (a window that prints while it builds): the close
// waits while either does, not only until the first of them ends.
void ReportForm::closeWaitsFor() {
  stop_->setClose(saving_ || longWork_ ? RunStop::Close::WhenStopped : RunStop::Close::AtOnce);
}

void ReportForm::cancelBuild() { stop_->cancel(); }

void ReportForm::waitForBuild() {
  run_->wait();
  endAfterAction();
}

void ReportForm::CmShow_Click() {
  if (hourglassShown() || isBuilding() || acting_) return;
  Hourglass h;
  try {
    ShowReport();
  } catch (const DbError& err) {
    info(err.text());
  }
}

void ReportForm::insertButton(int index, QWidget* control) { buttons_->insertWidget(index, control); }

void ReportForm::CmPrint_Click() {
  // A print reads the sheet a build is still writing: it waits as Show does.
  if (hourglassShown() || acting_ || (isBuilding() && !printWhileBuilding_)) return;
  act(&ReportForm::PrintReport);
}

void ReportForm::CmExport_Click() {
  if (isBuilding() || acting_) return;
  act(&ReportForm::ExportReport);
}

void ReportForm::act(void (ReportForm::*action)()) {
  struct Acting {
    explicit Acting(ReportForm* f) : form(f) { form->acting_ = true; }
    ~Acting() {
      form->acting_ = false;
      // A build that ended meanwhile lays its rows once the action has returned, as if it had
      // ended just after it.
      if (form->afterAction_) QTimer::singleShot(0, form, [f = form] { f->endAfterAction(); });
    }
    ReportForm* form;
  };
  {
    const Acting acting(this);
    const LongWorkScope scope(this);
    try {
      (this->*action)();
    } catch (const BuildCancelled&) {
      // Stopped by the user: nothing was written or sent, and nothing is said.
    }
  }
  if (stop_->takeClose()) close();
}

bool ReportForm::runLong(const LongWorkFn& work) {
  QEventLoop loop;
  bool ended = false, stopped = false;
  const bool started = act_->startApart(
      work, [this](const BuildControl::Shown& s) { showDone(s.done, s.total, s.caption, s.rows); },
      [&](WorkerRun::Outcome outcome, const QString&) {
        ended = true;
        stopped = outcome == WorkerRun::Outcome::Stopped;
        loop.quit();
      });
  if (!started) throw BuildCancelled{};
  // Closing the window waits for the work's end (the action holds the window meanwhile).
  longWork_ = true;
  closeWaitsFor();
  showBusy(true);
  if (!ended) loop.exec();
  // The program's end leaves every loop: the work is stopped and waited for, never left.
  if (act_->busy()) {
    act_->cancel();
    act_->wait();
  }
  longWork_ = false;
  closeWaitsFor();
  showBusy(isBuilding());
  return !stopped;
}

// A build that lets events through must not lose its window under it.
void ReportForm::CmClose_Click() {
  if (hourglassShown()) return;
  close();
}

bool ReportForm::handleKey(QKeyEvent* e, QWidget* receiver) {
  if (stop_->key(e)) return true;
  if (onKey(e, receiver)) return true;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (QWidget* next = enterNext_.value(receiver)) {
      next->setFocus();
      return true;
    }
  }
  if (!functionKeys_) return false;
  QPushButton* button = nullptr;
  switch (e->key()) {
    case Qt::Key_F5: button = CmShow; break;
    case Qt::Key_F7: button = CmPrint; break;
    case Qt::Key_F11: button = CmExport; break;
    case Qt::Key_F9: button = CmClose; break;
    default: return false;
  }
  if (button->isEnabled()) button->click();
  return true;
}

}  // namespace circ
