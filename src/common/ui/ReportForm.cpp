#include "common/ui/ReportForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "common/core/BuildStop.h"
#include "common/core/ConnectionFailure.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

struct ReportForm::Build {
  QThread* thread = nullptr;
  std::atomic_bool stop{false};
  QString error;  // the work's failure; empty when it ended well
  std::function<void()> done, failed;
};

ReportForm::ReportForm(const QString& caption, const Buttons& b)
    : functionKeys_(b.functionKeys), printWhileBuilding_(b.printWhileBuilding) {
  setWindowTitle(caption);
  FrParams = named(new QFrame(this), "FrParams");
  FrParams->setFrameShape(QFrame::StyledPanel);
  params = new QGridLayout;
  CmShow = named(new QPushButton(b.show), "CmShow");
  CmPrint = named(new QPushButton(b.print), "CmPrint");
  CmExport = named(new QPushButton(b.exportText), "CmExport");
  CmClose = named(new QPushButton(b.close), "CmClose");
  auto* buttons = buttons_ = new QHBoxLayout;
  for (QPushButton* button : {CmShow, CmPrint, CmExport, CmClose}) buttons->addWidget(button);
  auto* inner = new QVBoxLayout(FrParams);
  inner->addLayout(params);
  inner->addStretch();
  inner->addLayout(buttons);

  connect(CmShow, &QPushButton::clicked, this, &ReportForm::CmShow_Click);
  connect(CmPrint, &QPushButton::clicked, this, &ReportForm::CmPrint_Click);
  connect(CmExport, &QPushButton::clicked, this, &ReportForm::CmExport_Click);
  connect(CmClose, &QPushButton::clicked, this, &ReportForm::CmClose_Click);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return handleKey(e, r); });
}

void ReportForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (loaded_) return;
  loaded_ = true;
  CentreForm(this);
  FormLoad();
}

ReportForm::~ReportForm() {
  // The worker still reads over its own connection: it is stopped and waited for, never left.
  if (build_) {
    build_->stop = true;
    build_->thread->wait();
    delete build_->thread;
  }
}

void ReportForm::closeEvent(QCloseEvent* e) {
  cancelBuild();
  QWidget::closeEvent(e);
}

void ReportForm::startBuild(BuildWork work, std::function<void()> done, std::function<void()> failed) {
  if (build_) return;
  auto b = std::make_shared<Build>();
  b->done = std::move(done);
  b->failed = std::move(failed);
  const QString connection = QStringLiteral("build_%1").arg(quintptr(b.get()), 0, 16);
  Build* raw = b.get();
  b->thread = QThread::create([raw, connection, work = std::move(work)] {
    try {
      Db own(connection);
      try {
        own.openLike(Db::shared());
      } catch (const DbError& e) {
        raw->error = ownConnectionFailureText(e);
        return;
      }
      Db::ThreadConnection thread(own);
      work(own, raw->stop);
    } catch (const BuildCancelled&) {
      raw->stop = true;
    } catch (const DbError& e) {
      raw->error = e.text();
    } catch (const std::exception& e) {
      raw->error = QString::fromStdString(e.what());
    }
  });
  build_ = b;
  setCursor(Qt::WaitCursor);
  connect(b->thread, &QThread::finished, this, [this, b] { finishBuild(b); });
  b->thread->start();
}

void ReportForm::finishBuild(const std::shared_ptr<Build>& b) {
  if (build_ != b) return;
  build_.reset();
  b->thread->deleteLater();
  unsetCursor();
  if (b->stop) return;
  if (!b->error.isEmpty()) {
    info(b->error);
    if (b->failed) b->failed();
    return;
  }
  if (b->done) b->done();
}

void ReportForm::cancelBuild() {
  if (build_) build_->stop = true;
}

void ReportForm::waitForBuild() {
  while (build_) {
    build_->thread->wait(20);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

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
