#include "admin/ui/YearRunForm.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

#include "admin/ui/TransferRun.h"
#include "admin/ui/WorkingYearScope.h"
#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

YearRunForm::YearRunForm(const QString& caption, const QString& heading) {
  setWindowTitle(caption);
  noMinMaxButtons(this);
  auto* outer = new QVBoxLayout(this);
  Label3 = headingLabel(heading, this);
  Label3->setObjectName("Label3");
  Label3->setVisible(!heading.isEmpty());
  outer->addWidget(Label3);
  Frame1 = named(new QFrame(this), "Frame1");
  Frame1->setFrameShape(QFrame::StyledPanel);
  buttons_ = new QHBoxLayout(Frame1);
  outer->addWidget(Frame1);
  PBar = TransferRun::newBar(this);
  LbPercentage = TransferRun::newPercentage(this);
  CmCancel = TransferRun::newCancel(this);
  auto* progress = new QHBoxLayout;
  progress->addWidget(PBar, 1);
  progress->addWidget(LbPercentage);
  progress->addWidget(CmCancel);
  outer->addLayout(progress);
  CmClose = named(new QPushButton("Close", Frame1), "CmClose");
  buttons_->addWidget(CmClose);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  run = new TransferRun(this, PBar, LbPercentage);
  all_ << CmClose;
  run->guard(all_);
  run->cancelWith(CmCancel);
}

bool YearRunForm::busy() const { return run->busy(); }

void YearRunForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

QPushButton* YearRunForm::addButton(const QString& name, const QString& caption, std::function<void()> action) {
  auto* b = named(new QPushButton(caption, Frame1), name);
  buttons_->insertWidget(buttons_->count() - 1, b);
  connect(b, &QPushButton::clicked, this, [this, action] {
    if (!busy()) action();
  });
  all_.insert(all_.size() - 1, b);
  run->guard(all_);
  return b;
}

void YearRunForm::runTransfer(const QString& question,
                              std::function<TransferOutcome(Db&, const YearScope&, const TransferProgress&)> work,
                              const QString& endMessage, Icon icon, std::function<void()> ended) {
  if (!question.isEmpty() && !askYesNo(question)) return;
  runNamedTransfer([work](Db& db, const YearScope& scope, const TransferProgress& p,
                          const TransferNamed&) { return work(db, scope, p); },
                   {}, endMessage, icon, std::move(ended));
}

void YearRunForm::runNamedTransfer(
    std::function<TransferOutcome(Db&, const YearScope&, const TransferProgress&, const TransferNamed&)> work,
    std::function<void(const QString&)> shown, const QString& endMessage, Icon icon, std::function<void()> ended) {
  auto outcome = std::make_shared<TransferOutcome>();
  run->start(
      [work, outcome, scope = workingYearScope()](
          Db& db, const TransferProgress& p, const TransferNamed& named) { *outcome = work(db, scope, p, named); },
      std::move(shown),
      [outcome, endMessage, icon, ended] {
        if (ended) ended();
        const QString text = transferReport(endMessage, *outcome);
        if (!text.isEmpty()) platform().message(text, icon, kAppTitle);
      });
}

}  // namespace circ
