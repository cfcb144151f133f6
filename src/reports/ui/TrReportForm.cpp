/*
 * Builds the common window for reports over a period, with unit, product and promoter boxes and a
 * search field as the setup asks. Boxes left out are null, and the methods test for that. FormLoad
 * sets the period, fills the lists and lays out the sheet. After that a change to a box, a date or
 * the search text calls ClearReport, so old rows don't stand under new choices. filling_ keeps the
 * box handlers quiet while lists are filled.
 */
#include "reports/ui/TrReportForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"

namespace circ {

namespace {

// Runs before the base class is constructed, so the window passed in must not be used here.
ReportForm::Buttons trButtons(const TrReportForm* /*unused*/, bool search) {
  ReportForm::Buttons b;
  b.show = search ? QStringLiteral("Search") : QStringLiteral("Display");
  b.exportText = QStringLiteral("Excel");
  b.close = QStringLiteral("Exit");
  b.functionKeys = false;
  return b;
}

QComboBox* box(const QString& name, QWidget* parent) {
  auto* b = named(new QComboBox(parent), name);
  b->setMinimumWidth(140);
  return b;
}

}  // namespace

TrReportForm::TrReportForm(const Setup& setup) : ReportForm(setup.caption, trButtons(this, setup.search)), setup_(setup) {
  CmShow->setObjectName(setup.search ? "cmdSearch" : "cmdDisplay");
  CmExport->setObjectName("cmdExcel");
  CmClose->setObjectName("cmdExit");
  CmPrint->hide();
  CmClose->setVisible(setup.exitButton);

  // Each control takes two columns, label then box, in the order added: with unit and product but
  // no promoter, From starts at column 4.
  int col = 0;
  auto addBox = [&](const QString& label, QWidget* w) {
    params->addWidget(new QLabel(label, FrParams), 0, col++);
    params->addWidget(w, 0, col++);
  };
  if (setup.unit) {
    cmbUnit = box("cmbUnit", FrParams);
    addBox("Unit", cmbUnit);
  }
  if (setup.product) {
    cmbProduct = box("cmbProduct", FrParams);
    addBox("Select Product", cmbProduct);
  }
  if (setup.promoter) {
    cmbPromoter = box("cmbPromoter", FrParams);
    addBox("Select Promoter", cmbPromoter);
  }
  dtpStart = named(new DateBox(today(), FrParams), "dtpStart");
  dtpEnd = named(new DateBox(today(), FrParams), "dtpEnd");
  for (DateBox* d : {dtpStart, dtpEnd}) {
    d->setDisplayFormat("dd-MMM-yyyy");
    d->setCalendarPopup(true);
  }
  addBox("From", dtpStart);
  addBox("To", dtpEnd);
  if (setup.search) {
    txtSearch = named(new QLineEdit(FrParams), "txtSearch");
    addBox("T R No", txtSearch);
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { ClearReport(); });
  }
  FrWait = named(new QLabel("Loading data...", this), "FrWait");
  FrWait->setFrameShape(QFrame::Box);
  FrWait->setAlignment(Qt::AlignCenter);
  FrWait->hide();

  for (QComboBox* b : {cmbUnit, cmbProduct, cmbPromoter}) {
    if (!b) continue;
    b->installEventFilter(this);
    // Qt also signals when the first item added to an empty box becomes the current one; without
    // the filling_ test that would count as a choice.
    connect(b, &QComboBox::currentIndexChanged, this, [this, b] {
      if (!filling_) boxChanged(b);
    });
  }
  connect(dtpStart, &QDateEdit::dateChanged, this, [this] { ClearReport(); });
  connect(dtpEnd, &QDateEdit::dateChanged, this, [this] { ClearReport(); });

  FBook = named(new ReportSheetView(this), "FBook");
  auto* lay = new QGridLayout(this);
  lay->addWidget(FrParams, 0, 0);
  lay->addWidget(FrWait, 1, 0);
  lay->addWidget(FBook, 2, 0);
  lay->setRowStretch(2, 1);
  resize(900, 560);
}

void TrReportForm::FormLoad() {
  // The period first (its changes lay the sheet out), then the boxes.
  const QDate t = today();
  if (setup_.yearPeriod) {
    // The year runs from April to March: on 10 February 2024 y is 2023, so the period is 1 April
    // 2023 to 31 March 2024.
    const int y = t.month() >= 4 ? t.year() : t.year() - 1;
    dtpStart->setDate(QDate(y, 4, 1));
    dtpEnd->setDate(QDate(y + 1, 3, 31));
  } else {
    dtpStart->setDate(QDate(t.year(), t.month(), 1));
    dtpEnd->setDate(t);
  }
  try {
    filling_ = true;
    FillUnitList();
    FillProductList();
    filling_ = false;
    if (cmbPromoter) FillPromoterList();
  } catch (const DbError& e) {
    // The error may have come while the flag was on; left so, the boxes would ignore later
    // choices.
    filling_ = false;
    info(e.text());
  }
  FBook->sheet().setShowRowHeadings(false);
  FBook->sheet().setShowColumnHeadings(false);
  // Needed although date changes clear too: setting a date that already stands sends no signal, as
  // with From on the 1st of a month.
  ClearReport();
}

QString TrReportForm::unitCode() const { return cmbUnit ? cmbUnit->currentText().trimmed() : QString(); }

QString TrReportForm::ChosenProductCode() const {
  if (!cmbProduct || cmbProduct->currentIndex() < 0) return {};
  return cmbProduct->currentData().toString();
}

QString TrReportForm::productName() const {
  return cmbProduct && cmbProduct->currentIndex() >= 0 ? cmbProduct->currentText() : QString();
}

TrPeriod TrReportForm::period() const { return {dtpStart->date(), dtpEnd->date(), WorkingYear::current()}; }

void TrReportForm::setLoading(bool on) {
  // Disabling the strip takes the focus from the box being worked in: it gets it back after,
  // so that the next key released or arrow pressed still reaches it.
  if (on) {
    QWidget* f = QApplication::focusWidget();
    // Calls may nest, and only the outermost saves the focus, since the strip is already disabled
    // by the second. On, on, off, off counts 1, 2, 1, 0: the first off returns early and the last
    // one enables the window again. A focus outside this window is not saved, so it isn't pulled
    // back here.
    if (!loadingDepth_++) focusBefore_ = f && isAncestorOf(f) ? f : nullptr;
  } else if (loadingDepth_ > 0 && --loadingDepth_) {
    return;
  }
  FrWait->setVisible(on);
  FrParams->setEnabled(!on);
  FBook->setEnabled(!on);
  if (!on && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
  // Lets the changed state be painted before the caller goes on; clicks and keys stay queued
  // meanwhile.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TrReportForm::finished(const QDateTime& start) { info(trElapsedText(start, now()), windowTitle()); }

void TrReportForm::FillUnitList() {
  if (!cmbUnit) return;
  cmbUnit->clear();
  cmbUnit->addItems(receiptBookUnitsOfUser(ctx().MasterDb, ctx().UserId));
  // A box being filled selects its first item by itself; -1 makes it start with nothing chosen.
  cmbUnit->setCurrentIndex(-1);
}

void TrReportForm::FillProductList() {
  if (!cmbProduct) return;
  cmbProduct->clear();
  // The box keeps each product's code: two products of one name stay apart.
  for (const TrPromoter& p : trProducts(Db::shared(), WorkingYear::current())) cmbProduct->addItem(p.name, p.code);
  cmbProduct->setCurrentIndex(-1);
}

void TrReportForm::FillPromoterList() {
  if (!cmbPromoter) return;
  const bool was = filling_;
  filling_ = true;
  cmbPromoter->clear();
  for (const TrPromoter& p : trPromoters(Db::shared(), unitCode(), ChosenProductCode(), true, WorkingYear::current()))
    cmbPromoter->addItem(p.name, p.code);
  cmbPromoter->setCurrentIndex(-1);
  filling_ = was;
}

// A chosen promoter gives one code; with none chosen the whole list counts, so three listed give
// three codes. Without the box the result is empty.
QStringList TrReportForm::promoterCodes() const {
  QStringList out;
  if (!cmbPromoter) return out;
  if (cmbPromoter->currentIndex() >= 0) return {cmbPromoter->currentData().toString()};
  for (int i = 0; i < cmbPromoter->count(); ++i) out << cmbPromoter->itemData(i).toString();
  return out;
}

// A change of promoter doesn't refill its own list, as that would drop the choice just made.
// ClearReport runs after a database error too.
void TrReportForm::boxChanged(QComboBox* b) {
  try {
    // In the list window a unit or product narrows the promoters.
    if (cmbPromoter && b != cmbPromoter) FillPromoterList();
  } catch (const DbError& e) {
    info(e.text());
  }
  ClearReport();
}

bool TrReportForm::eventFilter(QObject* watched, QEvent* e) {
  auto* b = qobject_cast<QComboBox*>(watched);
  if (b && e->type() == QEvent::KeyRelease && (b == cmbUnit || b == cmbProduct || b == cmbPromoter)) {
    if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && b->currentIndex() >= 0) {
      // Delete empties the box (its change lays the sheet out again).
      b->setCurrentIndex(-1);
      return true;
    }
    // Reached by other keys even if the choice stays the same, and by Delete in an empty box; the
    // event then goes on to the base class.
    ClearReport();
  }
  return ReportForm::eventFilter(watched, e);
}

bool TrReportForm::onKey(QKeyEvent* e, QWidget* receiver) {
  // Return and the keypad's Enter are separate keys in Qt, so both are tested.
  if (txtSearch && receiver == txtSearch && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    CmShow->click();
    return true;
  }
  return false;
}

void TrReportForm::ExportReport() {
  // Whatever the sheet shows, its empty layout too.
  SheetExport(FBook->sheet(), {setup_.exportName, 4, 0, -1});
}

}  // namespace circ
