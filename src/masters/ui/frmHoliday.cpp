#include "masters/ui/frmHoliday.h"

#include "common/core/Audit.h"
#include "common/ui/BusyPointer.h"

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

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/Holidays.h"

namespace circ {


frmHoliday::frmHoliday(QWidget* parent) : QWidget(parent) {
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
  auto* buttons = new QHBoxLayout;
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
  try {
    list_->fill(loadHolidays(Db::shared(), HolidayScope::working()));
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
  const auto result = list_->add(DtHoliday->date(), TxDescription->text(), ChAffRec->isChecked());
  if (result == HolidayList::AddResult::NoDescription) TxDescription->setFocus();
  if (result == HolidayList::AddResult::Added) TxDescription->clear();
}

void frmHoliday::CmUpdate_Click() {
  if (!yearOpenForChanges()) return;
  CmAdd->setEnabled(false);
  bool saved = false;
  if (!readFailed_) {
    Hourglass busy;
    try {
      replaceHolidays(Db::shared(), HolidayScope::working(), list_->listed());
      saved = true;
    } catch (const DbError&) {
    }
  }
  if (!saved) info(kHolidaySaveFailed);
}

void frmHoliday::GrHolidays_DblClick(int row) { list_->confirmRemove(row); }

void frmHoliday::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
    FillHolidayGrid();
    return;
  }
  QWidget::keyPressEvent(e);
}

CIRC_REGISTER_WINDOW(frmHoliday);

}  // namespace circ
