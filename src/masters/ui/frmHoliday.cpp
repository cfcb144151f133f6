#include "masters/ui/frmHoliday.h"

#include "common/core/Audit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/core/ConnectionFailure.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/CountingBar.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "masters/core/Holidays.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {


frmHoliday::frmHoliday(QWidget* parent)
    : QWidget(parent), save_(new WorkerRun(this)), saveStop_(new RunStop(this, RunStop::Close::WhenStopped)) {
  setObjectName("frmHoliday");
  setWindowTitle("Holiday Master");
  list_ = new HolidayList(this);

  LbHeading = headingLabel("Holiday  Master", this);
  DtHoliday = named(new DateBox(this), "DtHoliday");
  DtHoliday->setCalendarPopup(true);
  DtHoliday->setDisplayFormat("dd-MMM-yyyy");
  LbDate = named(new QLabel(this), "LbDate");
  ChAffRec = named(new QCheckBox("Office Holiday", this), "ChAffRec");
  auto* descCaption = named(new QLabel("Description", this), "LbDescription");
  TxDescription = named(new QLineEdit(this), "TxDescription");
  // As wide as the column that stores it, so a typed description always fits.
  TxDescription->setMaxLength(150);
  descCaption->setBuddy(TxDescription);
  CmAdd = named(new QPushButton("Add Holiday", this), "CmAdd");
  CmUpdate = named(new QPushButton("Save Holidays", this), "CmUpdate");
  CmCancel = named(new QPushButton("Cancel", this), "CmCancel");

  GrHolidays = named(new QTableView(this), "GrHolidays");
  GrHolidays->setModel(list_);
  GrHolidays->verticalHeader()->hide();
  GrHolidays->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrHolidays->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrHolidays->setSelectionMode(QAbstractItemView::SingleSelection);
  GrHolidays->setColumnHidden(HolidayList::ColNone, true);
  GrHolidays->setColumnHidden(HolidayList::ColKind, true);
  GrHolidays->setColumnWidth(HolidayList::ColDate, twips(1500));
  GrHolidays->setColumnWidth(HolidayList::ColDesc, twips(4100));
  GrHolidays->setColumnWidth(HolidayList::ColOffice, twips(3000));
  GrHolidays->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  auto* entry = new QGridLayout;
  entry->addWidget(DtHoliday, 0, 0);
  entry->addWidget(LbDate, 0, 1);
  entry->addWidget(ChAffRec, 0, 2);
  entry->addWidget(descCaption, 1, 0);
  entry->addWidget(TxDescription, 1, 1, 1, 2);
  entry->addWidget(CmAdd, 1, 3);
  entry->setColumnStretch(1, 1);
  PbSave = named(new CountingBar(this), "PbSave");
  PbSave->setRange(0, 0);
  PbSave->hide();
  saveStop_->watch(save_);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return saveStop_->key(e); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PbSave, 1);
  buttons->addStretch();
  buttons->addWidget(CmUpdate);
  buttons->addWidget(CmCancel);
  auto* page = new QVBoxLayout(this);
  page->addWidget(LbHeading);
  page->addLayout(entry);
  page->addWidget(GrHolidays, 1);
  page->addLayout(buttons);
  resize(twips(9600), twips(7800));

  selectAllOnFocus(TxDescription);
  connect(DtHoliday, &QDateEdit::dateChanged, this, [this] { showPickedDay(); });
  // Enter leads on to the button; only the button adds.
  connect(TxDescription, &QLineEdit::returnPressed, CmAdd, [this] { CmAdd->setFocus(); });
  connect(CmAdd, &QPushButton::clicked, this, &frmHoliday::CmAdd_Click);
  connect(CmUpdate, &QPushButton::clicked, this, &frmHoliday::CmUpdate_Click);
  connect(CmCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(GrHolidays, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { GrHolidays_DblClick(i.row()); });

  centreOnFirstShow(this);
  FillHolidayGrid();
}

void frmHoliday::showPickedDay() { LbDate->setText(holidayDayLabel(DtHoliday->date())); }

void frmHoliday::FillHolidayGrid() {
  list_->fill({});
  shown_ = {};
  try {
    list_->fill(loadHolidays(Db::shared(), HolidayScope::of(WorkingYear::current()), &shown_));
    readFailed_ = false;
  } catch (const DbError& e) {
    // Until the list is read, a save would wipe the stored holidays: Save waits for F5.
    readFailed_ = true;
    info(e.text());
  }
  DtHoliday->setDate(today());
  showPickedDay();
}

void frmHoliday::CmAdd_Click() {
  const auto result = list_->add(ctx().FinDefault, DtHoliday->date(), TxDescription->text(), ChAffRec->isChecked());
  if (result == HolidayList::AddResult::NoDescription) TxDescription->setFocus();
  if (result == HolidayList::AddResult::Added) TxDescription->clear();
}

void frmHoliday::CmUpdate_Click() {
  if (isSaving() || !yearOpenForChanges()) return;
  CmAdd->setEnabled(false);
  if (readFailed_) {
    info(kHolidaySaveFailed);
    return;
  }
  auto shown = std::make_shared<ShownRecord>(shown_);
  auto refused = std::make_shared<bool>(false);
  const bool started = save_->start(
      [scope = HolidayScope::of(WorkingYear::current()), session = WorkSession::current(), rows = list_->listed(),
       shown, refused](Db& db, BuildControl&) {
        try {
          replaceHolidays(db, scope, session, rows, *shown);
        } catch (const ChangedElsewhere&) {
          *refused = true;
        }
      },
      {},
      [this, shown, refused](WorkerRun::Outcome outcome, const QString& error) {
        saving(false);
        const bool closing = saveStop_->takeClose();
        if (outcome == WorkerRun::Outcome::Done) shown_ = *shown;
        // Holidays stored or removed elsewhere since the list was read: nothing written, the
        // list as stored now.
        if (outcome == WorkerRun::Outcome::Done && *refused) {
          info(kChangedElsewhere);
          if (!closing) FillHolidayGrid();
        }
        // A connection the server refused is named: trying again at once would not help.
        else if (outcome == WorkerRun::Outcome::Failed)
          info(isOwnConnectionFailure(error) ? kHolidaySaveFailed + "\r\n\r\n" + error : kHolidaySaveFailed);
        // Ended well just as it was asked to stop: it is stored, and said so.
        else if (outcome == WorkerRun::Outcome::Done && saveStop_->stopAsked())
          info(kRunStoppedAfterStoring);
        if (closing) close();
      });
  if (!started) return;
  saveStop_->started();
  saving(true);
  if (platform().awaitsWork()) waitForSave();
}

bool frmHoliday::isSaving() const { return save_->busy(); }

void frmHoliday::waitForSave() { save_->wait(); }

void frmHoliday::saving(bool on) {
  // The keyboard comes back where it was: a disabled button hands it on.
  if (on) focusBefore_ = focusWidget();
  CmUpdate->setEnabled(!on);
  PbSave->setVisible(on);
  if (!on && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
}

void frmHoliday::GrHolidays_DblClick(int row) {
  // The list a save works on stays as it took it.
  if (!isSaving()) list_->confirmRemove(row);
}

void frmHoliday::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
    // The list a save works on stays as it took it.
    if (!isSaving()) FillHolidayGrid();
    return;
  }
  QWidget::keyPressEvent(e);
}

CIRC_REGISTER_WINDOW(frmHoliday);

}  // namespace circ
