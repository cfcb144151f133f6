#include "common/ui/ReportForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <climits>
#include <QVBoxLayout>

#include "common/core/BuildStop.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"

namespace circ {

ReportForm::ReportForm(const QString& caption, const Buttons& b)
    : run_(new WorkerRun(this)), functionKeys_(b.functionKeys), printWhileBuilding_(b.printWhileBuilding) {
  setWindowTitle(caption);
  FrParams = named(new QFrame(this), "FrParams");
  FrParams->setFrameShape(QFrame::StyledPanel);
  params = new QGridLayout;
  CmShow = named(new QPushButton(b.show), "CmShow");
  CmPrint = named(new QPushButton(b.print), "CmPrint");
  CmExport = named(new QPushButton(b.exportText), "CmExport");
  CmClose = named(new QPushButton(b.close), "CmClose");
  PbBuild = named(new QProgressBar(this), "PbBuild");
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
  connect(CmCancel, &QPushButton::clicked, this, &ReportForm::cancelBuild);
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
  QWidget::closeEvent(e);
}

bool ReportForm::isBuilding() const { return run_->busy(); }

void ReportForm::building(bool on) {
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
  buildRunning(on);
}

void ReportForm::startBuild(BuildWork work, std::function<void()> done, std::function<void()> failed) {
  const bool started = run_->start(
      [work = std::move(work)](Db& db, BuildControl& control) { work(db, control.stopFlag()); },
      [this](const BuildControl::Shown& s) {
        // Steps or agents when the build counts them; else the rows read so far.
        if (s.total > 0) {
          PbBuild->setRange(0, int(qMin<qint64>(s.total, INT_MAX)));
          PbBuild->setValue(int(qMin(s.done, s.total)));
          PbBuild->setFormat((s.caption.isEmpty() ? QString() : s.caption + " ") + "%v / %m");
        } else {
          PbBuild->setRange(0, 0);
          PbBuild->setFormat((s.caption.isEmpty() ? QString() : s.caption + " ") + QString::number(s.rows) + " rows");
        }
        PbBuild->setToolTip(PbBuild->format());
      },
      [this, done = std::move(done), failed = std::move(failed)](WorkerRun::Outcome outcome, const QString& error) {
        building(false);
        // A stopped build hands over nothing, even one that ended as the stop came.
        if (outcome == WorkerRun::Outcome::Stopped || stopAsked_) return;
        if (outcome == WorkerRun::Outcome::Failed) {
          info(error);
          if (failed) failed();
          return;
        }
        if (done) done();
      });
  if (!started) return;
  stopAsked_ = false;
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

void ReportForm::cancelBuild() {
  if (!run_->busy()) return;
  stopAsked_ = true;
  CmCancel->setEnabled(false);
  run_->cancel();
}

void ReportForm::waitForBuild() { run_->wait(); }

void ReportForm::CmShow_Click() {
  if (hourglassShown() || isBuilding()) return;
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
  if (hourglassShown() || (isBuilding() && !printWhileBuilding_)) return;
  PrintReport();
}

void ReportForm::CmExport_Click() {
  if (isBuilding()) return;
  ExportReport();
}

// A build that lets events through must not lose its window under it.
void ReportForm::CmClose_Click() {
  if (hourglassShown()) return;
  close();
}

bool ReportForm::handleKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() == Qt::Key_Escape && isBuilding()) {
    cancelBuild();
    return true;
  }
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
