#include "common/ui/GenerationForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

#include "common/core/BillCycleProducts.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/GenerationLookups.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/DateBox.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WorkerRun.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {
QLabel* label(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  if (!name.isEmpty()) l->setObjectName(name);
  return l;
}
QLineEdit* box(const QString& name, QWidget* parent) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  selectAllOnFocus(b);
  return b;
}
QDateEdit* picker(const QString& name, QWidget* parent) {
  auto* d = new DateBox(parent);
  d->setObjectName(name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}
QString dayName(const QDate& d) { return QLocale::c().toString(d, "dddd"); }
}  // namespace

GenerationForm::GenerationForm(GenerationSetup setup) : setup_(std::move(setup)), run_(new WorkerRun(this)) {
  setObjectName(setup_.objectName);
  setWindowTitle(setup_.title);
  const WorkingContext& c = ctx();

  auto* grid = new QGridLayout;
  LbUnitCode = label("LbUnitCode", c.UnitCode, this);
  LbUnitName = label("LbUnitName", c.CurrentUnitName, this);
  LbProductCode = label("LbProductCode", c.ProductCode, this);
  LbProductName = label("LbProductName", {}, this);
  DTFrom = picker("DTFrom", this);
  DTTo = picker("DTTo", this);
  LbFrom = label("LbFrom", {}, this);
  LbTo = label("LbTo", {}, this);
  TxPeriod = box("TxPeriod", this);
  TxAgentCode = box("TxAgentCode", this);
  TxAgentName = box("TxAgentName", this);
  TxSerialNo = box("TxSerialNo", this);
  TxScheme = box("TxScheme", this);
  TxSchemeName = box("TxSchemeName", this);
  ChInterestOnSecurity = new QCheckBox("Calculate Interest On Security", this);
  ChInterestOnSecurity->setObjectName("ChInterestOnSecurity");
  int row = 0;
  // A caption and its controls on a row of their own, the last control reaching column 3.
  const auto line = [&](const QString& caption, const QList<QWidget*>& controls) {
    grid->addWidget(label({}, caption, this), row, 0);
    for (int i = 0; i < controls.size(); ++i)
      grid->addWidget(controls[i], row, i + 1, 1, i + 1 == controls.size() ? 3 - i : 1);
    ++row;
  };
  line("Unit", {LbUnitCode, LbUnitName});
  line("Product", {LbProductCode, LbProductName});
  if (setup_.oneRowPerCaption) {
    line("Scheme", {TxScheme, TxSchemeName});
    line("Agent Code", {TxAgentCode, TxSerialNo, TxAgentName});
    line("From Date", {DTFrom, LbFrom});
    line("To Date", {DTTo, LbTo});
    line("Billing Period", {TxPeriod});
    TxPeriod->setAlignment(Qt::AlignCenter);
  } else {
    // The two dates side by side, their day names below them.
    grid->addWidget(label({}, "From Date", this), row, 0);
    grid->addWidget(DTFrom, row, 1);
    grid->addWidget(label({}, "To Date", this), row, 2);
    grid->addWidget(DTTo, row++, 3);
    grid->addWidget(LbFrom, row, 1);
    grid->addWidget(LbTo, row++, 3);
    line("Billing Period", {TxPeriod});
    line("Agent Code", {TxAgentCode, TxAgentName, TxSerialNo});
    line("Scheme", {TxScheme, TxSchemeName});
  }
  grid->addWidget(ChInterestOnSecurity, row++, 0, 1, 4);
  if (setup_.readOnlyFilledBoxes)
    for (QLineEdit* b : {TxPeriod, TxAgentName, TxSerialNo, TxScheme, TxSchemeName}) b->setReadOnly(true);

  auto* stepsBox = new QGridLayout;
  const int columns = qMax(1, setup_.stepColumns);
  const int perColumn = qMax(1, (int(setup_.steps.size()) + columns - 1) / columns);
  int k = 0;
  for (const GenerationStep& s : setup_.steps) {
    auto* b = new QCheckBox(s.caption, this);
    b->setObjectName(s.name);
    b->setEnabled(s.built);
    stepsBox->addWidget(b, k % perColumn, k / perColumn);
    stepBoxes_.push_back(b);
    ++k;
  }
  stepsBox->setRowStretch(perColumn, 1);

  TickGridOptions tickOptions;
  tickOptions.pictureClickToggles = true;  // a click on a product's tick flips it
  Products = new ProductTickGrid("0", "1", this, tickOptions);
  GrProduct = Products->GrProduct;
  PBar = new QProgressBar(this);
  PBar->setObjectName("PBar");
  PBar->setTextVisible(false);
  LbPercentage = label("LbPercentage", "0%", this);
  CmGenerate = new QPushButton("Generate -F5", this);
  CmGenerate->setObjectName("CmGenerate");
  CmClose = new QPushButton("Close- F9", this);
  CmClose->setObjectName("CmClose");
  CmCancel = new QPushButton("Cancel", this);
  CmCancel->setObjectName("CmCancel");
  CmCancel->setEnabled(false);
  buttonRow = new QWidget(this);
  auto* buttons = new QHBoxLayout(buttonRow);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
  buttons->addWidget(CmGenerate);
  buttons->addWidget(CmCancel);
  buttons->addWidget(CmClose);

  auto* top = new QHBoxLayout;
  top->addLayout(grid, 3);
  top->addWidget(Products, 2);
  if (columns == 1) top->addLayout(stepsBox, 2);
  auto* progress = new QHBoxLayout;
  progress->addWidget(PBar, 1);
  progress->addWidget(LbPercentage);
  auto* lay = new QVBoxLayout(this);
  if (!setup_.titleLabel.isEmpty()) {
    auto* title = label("LbTitle", setup_.titleLabel, this);
    title->setAlignment(Qt::AlignCenter);
    lay->addWidget(title);
  }
  lay->addLayout(top);
  if (!setup_.workingParameters) {
    for (int i = 0; i < grid->count(); ++i)
      if (QWidget* w = grid->itemAt(i)->widget()) w->hide();
    Products->hide();
  }
  if (columns > 1) lay->addLayout(stepsBox);
  lay->addLayout(progress);
  lay->addWidget(buttonRow);

  connect(DTFrom, &QDateEdit::dateChanged, this, [this] { fromChanged(); });
  connect(DTTo, &QDateEdit::dateChanged, this, [this] { toChanged(); });
  connect(TxAgentCode, &QLineEdit::textChanged, this, [this] {
    TxAgentName->clear();
    TxSerialNo->clear();
  });
  connect(TxScheme, &QLineEdit::textChanged, this, [this] {
    TxSchemeName->clear();
    TxAgentCode->clear();
  });
  connect(CmGenerate, &QPushButton::clicked, this, [this] {
    if (!busy_) RunSteps();
  });
  connect(CmClose, &QPushButton::clicked, this, [this] {
    if (!busy_) close();
  });
  stop_ = new RunStop(this, RunStop::Close::WhenStopped, [this] { return busy_; });
  stop_->watch(run_);
  stop_->cancelWith(CmCancel);
  keys_ = std::make_unique<KeyPreview>(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
  centreOnFirstShow(this);

  // Opening: the product's name and bill cycle, the period after the last closed one.
  try {
    LbProductName->setText(ProductName(c.ProductCode));
    const QString cycle = productBillCycle(c.ProductCode);
    cycle_ = setup_.weekly ? 0 : cycle.isEmpty() ? -1 : cycle.toInt();
    const QDate last = ClosedDates(setup_.closingType, WorkingYear::current()).last();
    const QSignalBlocker a(DTFrom), b(DTTo);
    DTFrom->setDate(last.isValid() ? last.addDays(1) : today().addDays(1));
    if (cycle_ == 1) DTTo->setDate(DTFrom->date().addMonths(1).addDays(-1));
    else if (cycle_ == 0) DTTo->setDate(DTFrom->date().addDays(6));
    showDayNames();
    if (cycle_ == 0 || cycle_ == 1) writePeriodText();
    FillProductGrid();
  } catch (const DbError& e) {
    info(e.text());
  }
}

// A run still working is asked to stop and waited for before the window's parts go.
GenerationForm::~GenerationForm() { delete run_; }

QCheckBox* GenerationForm::step(const QString& name) const {
  for (QCheckBox* b : stepBoxes_)
    if (b->objectName() == name) return b;
  return nullptr;
}

void GenerationForm::FillProductGrid() {
  Products->fill(setup_.products ? setup_.products() : productsOfWorkingBillCycle(ctx().ProductCode));
}

void GenerationForm::showDayNames() {
  LbFrom->setText(dayName(DTFrom->date()));
  LbTo->setText(dayName(DTTo->date()));
}

void GenerationForm::writePeriodText() { TxPeriod->setText(entryPeriodText(DTFrom->date(), DTTo->date())); }

void GenerationForm::fromChanged() {
  {
    const QSignalBlocker b(DTTo);
    if (cycle_ == 0) DTTo->setDate(DTFrom->date().addDays(6));
    else if (cycle_ == 1) DTTo->setDate(DTFrom->date().addMonths(1).addDays(-1));
  }
  showDayNames();
  writePeriodText();
  periodChanged(true);
}

void GenerationForm::toChanged() {
  if (cycle_ != 0) {
    // A monthly period's end follows its start.
    const QSignalBlocker b(DTTo);
    DTTo->setDate(DTFrom->date().addMonths(1).addDays(-1));
  } else {
    writePeriodText();
  }
  LbTo->setText(dayName(DTTo->date()));
}

void GenerationForm::ShowProgress(int value) {
  PBar->setValue(value);
  const int max = PBar->maximum();
  LbPercentage->setText(QString::number(max > 0 ? value * 100 / max : 0) + " %");
}

void GenerationForm::pickAgent() {
  WorkingContext& c = ctx();
  c.LookupResult1.clear();
  c.LookupResult2.clear();
  c.LookupResult3.clear();
  try {
    frmListView::ShowForm(
        generationAgentLookup(WorkingYear::current(), TxAgentCode->text(), setup_.agentsOfAnyProduct));
  } catch (const DbError& e) {
    info(e.text());
  }
  const QString code = c.LookupResult1, name = c.LookupResult2, serial = c.LookupResult3;
  TxAgentCode->setText(code);
  TxAgentName->setText(name);
  TxSerialNo->setText(serial);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
  c.LookupResult3.clear();
}

void GenerationForm::pickScheme() {
  WorkingContext& c = ctx();
  c.LookupResult1.clear();
  c.LookupResult2.clear();
  try {
    frmListView::ShowForm(schemeCombinationLookup(WorkingYear::current(), TxScheme->text()));
  } catch (const DbError& e) {
    info(e.text());
  }
  const QString code = c.LookupResult1, name = c.LookupResult2;
  TxScheme->setText(code);
  TxSchemeName->setText(name);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

bool GenerationForm::onKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (stop_->key(e)) return true;
  if (setup_.functionKeys && e->key() == Qt::Key_F5) {
    if (!busy_) pressButton(CmGenerate);
    return true;
  }
  if (setup_.functionKeys && e->key() == Qt::Key_F9) {
    if (!busy_ && !pressButton(CmClose)) close();
    return true;
  }
  if (receiver == DTFrom || DTFrom->isAncestorOf(receiver)) {
    if (!enter) return false;
    CmGenerate->setFocus();
    return true;
  }
  if (receiver == TxAgentCode) {
    if (e->key() == Qt::Key_F1) {
      pickAgent();
      return true;
    }
    if (enter && !TxAgentCode->text().isEmpty()) {
      DTFrom->setFocus();
      return true;
    }
  }
  if (receiver == TxScheme) {
    if (e->key() == Qt::Key_F1) {
      pickScheme();
      return true;
    }
    if (enter && !TxScheme->text().isEmpty()) {
      TxAgentCode->setFocus();
      return true;
    }
  }
  return false;
}

// A close while a run works waits for its end (RunStop): the run is rolled back first.
void GenerationForm::closeEvent(QCloseEvent* e) { QWidget::closeEvent(e); }

void GenerationForm::waitForRun() { run_->wait(); }

void GenerationForm::restoreTitle() { setWindowTitle(setup_.title); }

bool GenerationForm::stopAsked() const { return stop_->stopAsked(); }

void GenerationForm::runInBackground(Job job, std::function<void(const QString&)> done) {
  if (busy_ || stop_->closeWaits()) return;
  busy_ = true;
  CmGenerate->setEnabled(false);
  CmCancel->setEnabled(true);
  PBar->setValue(0);
  stop_->started();
  run_->start(
      std::move(job),
      [this](int value, int max, const QString& caption) {
        PBar->setMaximum(qMax(1, max));
        ShowProgress(qMin(value, PBar->maximum()));
        if (!caption.isEmpty()) setWindowTitle(caption);
      },
      [this, done](const QString& error) {
        busy_ = false;
        CmGenerate->setEnabled(true);
        CmCancel->setEnabled(false);
        // A window closing meanwhile still says how the run ended, but starts no further run.
        const bool closing = stop_->closeWaits();
        done(error);
        if (!closing) return;
        stop_->takeClose();
        close();
      });
}

}  // namespace circ
