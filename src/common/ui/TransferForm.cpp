#include "common/ui/TransferForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

TransferForm::TransferForm(const QString& caption, const QString& heading, const QString& gridName,
                           const QList<GridColumn>& columns, int flagColumn, int pictureColumn,
                           const QString& transferCaption) {
  setWindowTitle(caption);
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  auto* outer = new QVBoxLayout(this);
  LbHeading = headingLabel(heading, this);
  outer->addWidget(LbHeading);
  choices_ = new QGridLayout;
  outer->addLayout(choices_);
  grid = new FlagGrid(gridName, columns, flagColumn, pictureColumn, this);
  grid->setMinimumHeight(twips(4800));
  outer->addWidget(grid);
  PBar = named(new QProgressBar(this), "PBar");
  PBar->setRange(0, 100);
  PBar->setValue(0);
  outer->addWidget(PBar);
  auto* buttons = new QHBoxLayout;
  CmSelectAll = named(new QPushButton("Select All", this), "CmSelectAll");
  DeSelectAll_ = named(new QPushButton("DeSelect All", this), "DeSelectAll");
  CmShow = named(new QPushButton("Show", this), "CmShow");
  CmTransfer = named(new QPushButton(transferCaption, this), "CmTransfer");
  CmClose = named(new QPushButton("Close - F9", this), "CmClose");
  for (QPushButton* b : {CmSelectAll, DeSelectAll_, CmShow, CmTransfer, CmClose}) buttons->addWidget(b);
  outer->addLayout(buttons);
  connect(CmSelectAll, &QPushButton::clicked, this, &TransferForm::SelectAll);
  connect(DeSelectAll_, &QPushButton::clicked, this, &TransferForm::DeSelectAll);
  connect(CmShow, &QPushButton::clicked, this, &TransferForm::Show);
  connect(CmTransfer, &QPushButton::clicked, this, &TransferForm::Transfer);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
}

TransferForm::~TransferForm() = default;

void TransferForm::withoutListButtons() {
  for (QPushButton* b : {CmSelectAll, DeSelectAll_, CmShow}) b->hide();
}

void TransferForm::useTransferDate(const QDate& proposed, bool weekDayName, bool refillOnChange) {
  DtAmend = named(new DateBox(proposed, this), "DtAmend");
  DtAmend->setDisplayFormat("dd-MMM-yyyy");
  DtAmend->setCalendarPopup(true);
  choices_->addWidget(new QLabel("Transfer Date", this), 0, 0);
  choices_->addWidget(DtAmend, 0, 1);
  if (weekDayName) {
    LbDate = named(new QLabel(QLocale::c().toString(proposed, "dddd"), this), "LbDate");
    choices_->addWidget(LbDate, 0, 2);
  }
  connect(DtAmend, &QDateEdit::dateChanged, this, [this, refillOnChange](const QDate& d) {
    if (LbDate) LbDate->setText(QLocale::c().toString(d, "dddd"));
    if (refillOnChange) Show();
  });
}

void TransferForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

void TransferForm::closeEvent(QCloseEvent* e) {
  if (busy_) e->ignore();
  else QWidget::closeEvent(e);
}

bool TransferForm::onKey(QKeyEvent* e, QWidget*) {
  switch (e->key()) {
    case Qt::Key_F5:
      Show();
      return true;
    case Qt::Key_F9:
    case Qt::Key_Escape:
      close();
      return true;
    default:
      return false;
  }
}

void TransferForm::Show() {
  if (busy_) return;
  try {
    QVector<QStringList> rows = listRows();
    for (QStringList& r : rows) r[grid->model()->flagColumn()] = QString::number(chosen_);
    grid->model()->setRecords(rows);
    afterShow();
  } catch (const DbError& e) {
    info(e.text());
  }
}

void TransferForm::SelectAll() {
  if (!busy_) grid->setAll(1 - chosen_, chosen_);
}

void TransferForm::DeSelectAll() {
  if (!busy_) grid->setAll(chosen_, 1 - chosen_);
}

void TransferForm::Transfer() {
  if (busy_) return;
  QVector<int> chosen;
  for (int r = 0; r < grid->rows(); ++r)
    if (grid->flag(r) == chosen_) chosen << r;
  switch (confirm(chosen)) {
    case Confirm::Stop:
      return;
    case Confirm::ShowAgain:
      Show();
      return;
    case Confirm::Go:
      break;
  }
  busy_ = true;
  setCursor(Qt::WaitCursor);
  PBar->setValue(0);
  try {
    transferRows(chosen, [this, n = chosen.size()](int done) { PBar->setValue(n ? done * 100 / n : 100); });
  } catch (const DbError& e) {
    info(e.text());
  }
  busy_ = false;
  unsetCursor();
  PBar->setValue(0);
  if (showAfterTransfer()) Show();
}

}  // namespace circ
