#include "common/ui/TransferForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/CountingBar.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"

namespace circ {

const QString kTransferStopped =
    QStringLiteral("The transfer was stopped. Rows it had not transferred stay to be transferred.   ");

TransferForm::TransferForm(const QString& caption, const QString& heading, const QString& gridName,
                           const QList<GridColumn>& columns, int flagColumn, int pictureColumn,
                           const QString& transferCaption)
    : run_(new WorkerRun(this)) {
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
  // While a listing reads, the bar moves to and fro and shows the rows read so far.
  PBar = named(new CountingBar(this), "PBar");
  PBar->setRange(0, 100);
  PBar->setValue(0);
  outer->addWidget(PBar);
  auto* buttons = new QHBoxLayout;
  CmSelectAll = named(new QPushButton("Select All", this), "CmSelectAll");
  DeSelectAll_ = named(new QPushButton("DeSelect All", this), "DeSelectAll");
  CmShow = named(new QPushButton("Show", this), "CmShow");
  CmTransfer = named(new QPushButton(transferCaption, this), "CmTransfer");
  CmClose = named(new QPushButton("Close - F9", this), "CmClose");
  CmCancel = named(new QPushButton("Cancel", this), "CmCancel");
  CmCancel->setEnabled(false);
  for (QPushButton* b : {CmSelectAll, DeSelectAll_, CmShow, CmTransfer, CmCancel, CmClose}) buttons->addWidget(b);
  outer->addLayout(buttons);
  connect(CmSelectAll, &QPushButton::clicked, this, &TransferForm::SelectAll);
  connect(DeSelectAll_, &QPushButton::clicked, this, &TransferForm::DeSelectAll);
  connect(CmShow, &QPushButton::clicked, this, &TransferForm::Show);
  connect(CmTransfer, &QPushButton::clicked, this, &TransferForm::Transfer);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  stop_ = new RunStop(this, RunStop::Close::WhenStopped, [this] { return busy_; });
  stop_->watch(run_);
  stop_->cancelWith(CmCancel);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
  // The rows a listing lays would overwrite a mark given meanwhile: the grid takes none then.
  grid->viewport()->installEventFilter(this);
}

bool TransferForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid->viewport() && e->type() == QEvent::MouseButtonDblClick && listing_) return true;
  return QWidget::eventFilter(watched, e);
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
  // A click on the box lists its date's rows too; only while nothing is listed (the first
  // listing was stopped), so that a click to type a date never lists over the marks given.
  if (refillOnChange)
    connect(static_cast<DateBox*>(DtAmend), &DateBox::clicked, this, [this] {
      if (!listed_ && !busy_) Show();
    });
}

void TransferForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

// A close while a transfer works waits for its end (RunStop): the transfer stops first.
void TransferForm::closeEvent(QCloseEvent* e) { QWidget::closeEvent(e); }

void TransferForm::waitForTransfer() {
  // A transfer's end may list the rows again on the worker: that is waited for too.
  do run_->wait();
  while (busy_ && run_->busy());
}

bool TransferForm::onKey(QKeyEvent* e, QWidget*) {
  if (stop_->key(e)) return true;
  switch (e->key()) {
    case Qt::Key_F5:
      Show();
      return true;
    case Qt::Key_F9:
      return pressOr(CmClose, [this] { close(); });
    case Qt::Key_Escape:
      close();
      return true;
    default:
      return false;
  }
}

void TransferForm::Show() {
  if (busy_) return;
  ListJob job;
  try {
    job = listJob();
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  const QDate date = DtAmend ? DtAmend->date() : QDate();
  if (!job.read) {
    try {
      lay(listRows(), date);
    } catch (const DbError& e) {
      info(e.text());
    }
    return;
  }
  busy_ = true;
  listing_ = true;
  stoppedShown_ = false;
  setCursor(Qt::WaitCursor);
  // While it reads, the bar counts the rows read so far.
  PBar->setRange(0, 0);
  PBar->setFormat("0 rows");
  PBar->setTextVisible(true);
  CmCancel->setEnabled(true);
  // The rows that come are the date's in the box: it waits for them.
  const bool dateOn = DtAmend && DtAmend->isEnabled();
  // A date typed over lists as the clerk goes: the keyboard comes back to the box, on the part
  // of the date it was on.
  const bool dateKeys = dateOn && DtAmend->hasFocus();
  const QDateTimeEdit::Section section = dateKeys ? DtAmend->currentSection() : QDateTimeEdit::NoSection;
  if (dateOn) DtAmend->setEnabled(false);
  holdButtons(true);
  run_->start([read = std::move(job.read)](Db& db, BuildControl&) { read(db); },
              [this](const BuildControl::Shown& s) { PBar->setFormat(QString::number(s.rows) + " rows"); },
              [this, dateOn, dateKeys, section, date, rows = std::move(job.rows)](WorkerRun::Outcome outcome,
                                                                                   const QString& error) {
                busy_ = false;
                listing_ = false;
                holdButtons(false);
                if (dateOn) DtAmend->setEnabled(true);
                if (dateKeys) {
                  DtAmend->setFocus();
                  DtAmend->setCurrentSection(section);
                }
                CmCancel->setEnabled(false);
                unsetCursor();
                PBar->setTextVisible(false);
                PBar->setRange(0, 100);
                PBar->setValue(0);
                const bool closing = stop_->takeClose();
                if (outcome == WorkerRun::Outcome::Failed) info(error);
                // Stopped before anything was listed: an empty grid would pass for no rows to post.
                if (outcome == WorkerRun::Outcome::Stopped && !listed_ && !closing) {
                  showStopped(PBar);
                  stoppedShown_ = true;
                }
                // The grid keeps the rows it had: the date goes back to theirs, so that a transfer
                // never posts one date's rows on another that was not listed.
                if (outcome != WorkerRun::Outcome::Done) showListedDate();
                if (outcome == WorkerRun::Outcome::Done) {
                  try {
                    lay(rows(), date);
                  } catch (const DbError& e) {
                    info(e.text());
                  }
                }
                if (closing) close();
              });
  if (platform().awaitsWork()) waitForTransfer();
}

void TransferForm::holdButtons(bool on) {
  const QList<QPushButton*> buttons{CmSelectAll, DeSelectAll_, CmShow, CmTransfer};
  if (on) {
    // The button pressed hands the keyboard on as it is disabled: it has it back afterwards.
    refocus_ = nullptr;
    heldEnabled_.clear();
    for (QPushButton* b : buttons) {
      if (b->hasFocus()) refocus_ = b;
      heldEnabled_ << b->isEnabled();
      b->setEnabled(false);
    }
    return;
  }
  for (int i = 0; i < buttons.size(); ++i) buttons[i]->setEnabled(heldEnabled_.value(i, true));
  if (refocus_ && refocus_->isEnabled()) refocus_->setFocus();
  refocus_ = nullptr;
}

void TransferForm::lay(QVector<QStringList> rows, const QDate& date) {
  for (QStringList& r : rows) r[grid->model()->flagColumn()] = QString::number(chosen_);
  grid->model()->setRecords(rows);
  listedDate_ = date;
  listed_ = true;
  afterShow();
}

void TransferForm::showListedDate() {
  if (!DtAmend || !listedDate_.isValid() || DtAmend->date() == listedDate_) return;
  const QSignalBlocker quiet(DtAmend);
  DtAmend->setDate(listedDate_);
  if (LbDate) LbDate->setText(QLocale::c().toString(listedDate_, "dddd"));
}

bool TransferForm::stopListing() {
  if (busy_ && listing_) {
    run_->cancel();
    run_->wait();
  }
  return !busy_;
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
  TransferJob job = transferJob(chosen);
  busy_ = true;
  setCursor(Qt::WaitCursor);
  if (stoppedShown_) {
    // The bar counts the transfer as after a listing that ended.
    stoppedShown_ = false;
    PBar->setTextVisible(false);
    PBar->setRange(0, 100);
  }
  PBar->setValue(0);
  CmCancel->setEnabled(true);
  const int n = int(chosen.size());
  run_->start(
      [write = std::move(job.write), n](Db& db, BuildControl& control) {
        control.report(0, n);
        write(db, [&control, n](int done) { control.report(done, n); });
      },
      [this](const BuildControl::Shown& s) { PBar->setValue(s.total > 0 ? int(s.done * 100 / s.total) : 100); },
      [this, after = std::move(job.after)](WorkerRun::Outcome outcome, const QString& error) {
        busy_ = false;
        CmCancel->setEnabled(false);
        unsetCursor();
        PBar->setValue(0);
        const bool closing = stop_->takeClose();
        switch (outcome) {
          case WorkerRun::Outcome::Failed:
            info(error);
            break;
          case WorkerRun::Outcome::Stopped:
            info(kTransferStopped);
            break;
          case WorkerRun::Outcome::Done:
            if (after) after();
            break;
        }
        if (closing) {
          close();
          return;
        }
        if (outcome == WorkerRun::Outcome::Stopped || showAfterTransfer()) Show();
      });
  if (platform().awaitsWork()) waitForTransfer();
}

}  // namespace circ
