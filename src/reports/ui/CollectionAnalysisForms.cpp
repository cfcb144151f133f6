/*
 * Takes the choices of a collection chart from a panel, packs them into one input value and hands
 * that to a worker, which reads the database and fills the sheet. A shared base form holds the
 * panel, the checks and the build; two derived windows, told apart by variant_, supply the
 * category list, the sheet title and their own reactions to changed inputs. Show lays the sheet
 * out before it checks period, dates and unit, so a Show that stops early leaves the fresh layout
 * on screen. The live window also lays its sheet out again whenever an input changes.
 */
#include "reports/ui/CollectionAnalysisForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTime>

#include "common/core/CategoryLookups.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/Names.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

const QString kNoPeriod = QStringLiteral("Please Select the billing period.   ");

// Takes the address of the box pointer, not the box: the options are built for the base
// constructor's arguments, before the body has created the box. The closings function follows the
// pointer at each call and so uses the unit typed at that moment.
PeriodReportForm::Options panelOptions(QLineEdit** unitBox) {
  PeriodReportForm::Options o;
  o.datesShown = false;
  // The periods of the unit in the window's unit box.
  o.closings = [unitBox] {
    const WorkingContext& c = ctx();
    return ClosedDates(FinalizeType::Bill, *unitBox ? (*unitBox)->text() : c.UnitCode, c.ProductCode, c.FinDb);
  };
  return o;
}

// The category lookups, by the kind chosen.
std::optional<LookupRequest> categoryLookup(const QString& kind, const QString& unit) {
  // The kinds are compared with the combo's visible texts, so an item renamed in a derived
  // constructor must be renamed here too. With no category chosen the text is empty and there is
  // no lookup.
  if (kind == QLatin1String("Promoter")) return productPromoterLookup(WorkingYear::current(), unit);
  if (kind == QLatin1String("Inspector")) return unitInspectorLookup(WorkingYear::current(), unit);
  if (kind == QLatin1String("Edition")) return unitEditionLookup(WorkingYear::current(), unit);
  return std::nullopt;
}

}  // namespace

// Builds the panel both windows share but does not lay out the sheet. SetSheet calls the virtual
// sheetTitle, which cannot reach a derived class while the base is being constructed, so each
// derived constructor calls SetSheet itself.
CollectionAnalysisForm::CollectionAnalysisForm(CollectionVariant v, const QStringList& categories)
    : PeriodReportForm(QStringLiteral("Collection Analysis Chart"), panelOptions(&TxUnitCode)), variant_(v) {
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  TxUnitName->setReadOnly(true);
  CbCategory = named(new QComboBox(this), "CbCategory");
  CbCategory->addItems(categories);
  CbCategory->setCurrentIndex(-1);
  TxCategoryCode = named(new QLineEdit(this), "TxCategoryCode");
  TxCategoryName = named(new QLineEdit(this), "TxCategoryName");
  TxCategoryName->setReadOnly(true);
  TxPeriod->setReadOnly(true);
  DTDate = named(new DateBox(today(), this), "DTDate");
  DTDate->setDisplayFormat("dd-MMM-yyyy");
  ChNB = named(new QRadioButton(QStringLiteral("NB>than "), this), "ChNB");
  ChCB = named(new QRadioButton(QStringLiteral("CB>than"), this), "ChCB");
  TxNB = named(new AmountEdit(this), "TxNB");
  TxCB = named(new AmountEdit(this), "TxCB");
  for (AmountEdit* a : {TxNB, TxCB}) {
    a->setText(QStringLiteral("0.00"));
    selectAllOnFocus(a);  // an amount is typed over the whole box
  }
  ChkActive = named(new QCheckBox(QStringLiteral("Active"), this), "ChkActive");
  ChkInactive = named(new QCheckBox(QStringLiteral("Inactive"), this), "ChkInactive");

  params->addWidget(TxUnitCode, 0, 5);
  params->addWidget(TxUnitName, 0, 6, 1, 2);
  params->addWidget(new QLabel(QStringLiteral("Category"), this), 1, 0);
  params->addWidget(CbCategory, 1, 1);
  params->addWidget(TxCategoryCode, 1, 2);
  params->addWidget(TxCategoryName, 1, 3);
  params->addWidget(new QLabel(QStringLiteral("Till Date"), this), 1, 4);
  params->addWidget(DTDate, 1, 5);
  params->addWidget(ChNB, 2, 0);
  params->addWidget(TxNB, 2, 1);
  params->addWidget(ChCB, 2, 2);
  params->addWidget(TxCB, 2, 3);
  params->addWidget(ChkActive, 2, 4);
  params->addWidget(ChkInactive, 2, 5);

  Unit = new UnitPicker(TxUnitCode, TxUnitName);
  Unit->showWorkingUnit();
  Category = new QueryPicker(
      TxCategoryCode, TxCategoryName, [this] { return categoryLookup(CbCategory->currentText(), TxUnitCode->text()); },
      [](const QString& name) { return name + "  "; }, false);  // Delete edits the code as in any box
  // A code belongs to the kind it was picked under, so changing the kind empties the code box.
  connect(CbCategory, &QComboBox::currentIndexChanged, TxCategoryCode, &QLineEdit::clear);
  connect(ChNB, &QRadioButton::clicked, this, [this] { thresholdChosen(true); });
  connect(ChCB, &QRadioButton::clicked, this, [this] { thresholdChosen(false); });
  // Ticking one box unticks the other, so at most one is on, and both may be off. The clicked
  // signal comes from the user only, so the setChecked here does not set off the other handler.
  connect(ChkActive, &QCheckBox::clicked, this, [this](bool on) {
    if (on) ChkInactive->setChecked(false);
  });
  connect(ChkInactive, &QCheckBox::clicked, this, [this](bool on) {
    if (on) ChkActive->setChecked(false);
  });
  setEnterMove(CbCategory, TxCategoryCode);
  setEnterMove(TxCategoryCode, TxPeriod);
  setEnterMove(TxCB, CmShow);
}

// Maps by position, not by text: the order of the items passed to the constructor must stay
// Promoter, Inspector, Edition. An older chart without a choice has index -1 and gives None; the
// live chart is by promoter whatever the combo holds.
CollectionCategory CollectionAnalysisForm::category() const {
  if (variant_ == CollectionVariant::Live) return CollectionCategory::Promoter;
  switch (CbCategory->currentIndex()) {
    case 0: return CollectionCategory::Promoter;
    case 1: return CollectionCategory::Inspector;
    case 2: return CollectionCategory::Edition;
    default: return CollectionCategory::None;
  }
}

// Copies the panel into a plain value, so the worker that receives it has no need to touch a
// widget. The unit is a parameter because Show passes the one the picker has accepted, not the raw
// text of the box.
CollectionAnalysisInput CollectionAnalysisForm::input(const QString& unit) const {
  const WorkingContext& c = ctx();
  CollectionAnalysisInput in;
  in.variant = variant_;
  in.schema = c.FinDb;
  in.unit = unit;
  in.product = c.ProductCode;
  in.from = DTFrom->date();
  in.to = DTTo->date();
  in.till = DTDate->date();
  in.category = category();
  in.categoryCode = TxCategoryCode->text();
  // The live chart is limited to a promoter only when one was chosen in the lookup (a code with
  // its name); a lookup that found nothing leaves it unlimited.
  if (variant_ == CollectionVariant::Live && TxCategoryName->text().trimmed().isEmpty()) in.categoryCode.clear();
  in.inactiveOnly = ChkInactive->isChecked();
  in.activeOnly = ChkActive->isChecked();
  // Both amounts can be taken here because the live thresholdChosen zeroes both and enables one.
  // After NB is clicked and 500 typed, net is 500 and current is 0.
  if (variant_ == CollectionVariant::Live) {
    in.net = TxNB->value();
    in.current = TxCB->value();
  } else {
    // In the older window both boxes stay open for typing, so an amount counts only when its own
    // button is checked.
    if (ChNB->isChecked()) in.net = TxNB->value();
    if (ChCB->isChecked()) in.current = TxCB->value();
    in.flaggedAgents = c.UserTypeFlag;
  }
  return in;
}

void CollectionAnalysisForm::SetSheet() {
  const QString product = ctx().ProductCode;
  CollectionAnalysis::setSheet(FBook->sheet(), variant_,
                               {ProductName(product), TxUnitName->text(), sheetTitle(), product == QLatin1String("ZAV")});
  // The live chart starts again from row 5 at each layout; the older one keeps its count until
  // Show or Print sets it.
  rowCounter_ = variant_ == CollectionVariant::Live ? 5 : rowCounter_;
}

void CollectionAnalysisForm::ShowReport() {
  // The values of the panel as Show starts are the build's.
  SetSheet();
  const bool live = variant_ == CollectionVariant::Live;
  ReportSheet& s = FBook->sheet();
  if (!live)
    s.setText(3, 1,
              CollectionAnalysis::olderTitle(CbCategory->currentText(), CbCategory->currentIndex() >= 0,
                                             TxCategoryCode->text(), TxCategoryName->text(), DTTo->date(),
                                             DTDate->date()));
  if (TxPeriod->text().isEmpty()) {
    if (!live) rowCounter_ = 5;
    info(kNoPeriod);
    TxPeriod->setFocus();
    return;
  }
  // The live chart needs a till date after the period's To date. With a To date of 31 March, a
  // till date of 31 March stops here and 1 April goes on.
  if (live && DTDate->date() <= DTTo->date()) return;
  const std::optional<QString> unit = Unit->reportUnit(false, UnitPicker::kNotYourUnit);
  if (!unit) return;
  // Shared ownership keeps the clock alive for the finishing function, which holds its own copy
  // and may run after this method has returned.
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  // Read and written on a worker into a copy of the sheet laid out here.
  buildSheet(
      s,
      [in = input(*unit)](Db& db, ReportSheet& copy) {
        // The input was captured when the build was requested, so edits made to the panel during
        // the read do not reach this chart.
        CollectionAnalysis ca(db, in);
        ca.read();
        return ca.write(copy).lastRow;
      },
      [this, live, clock](int lastRow) {
        // The count never falls below 5: a last row of 3 gives 5, one of 42 stays 42.
        rowCounter_ = std::max(lastRow, 5);
        ReportSheet& built = FBook->sheet();
        built.setActiveCell(built.rowCount(), built.columnCount());
        // The elapsed milliseconds are added to midnight to format them as a time, so 65,000 ms
        // shows as 00:01:05.
        if (live)
          platform().message(
              "Time taken to Finish Job - " + QTime(0, 0).addMSecs(int(clock->elapsed())).toString("HH:mm:ss"),
              Icon::Information, windowTitle());
      });
}

void CollectionAnalysisForm::PrintReport() {
  // The older window counts a printed sheet as one to export, titles and headers at least.
  if (variant_ == CollectionVariant::Older) rowCounter_ = 6;
  printCollectionAnalysis(FBook->sheet(), variant_);
}

// Names the unit in the window's box, which may differ from the working unit, and the period's
// From date.
QString CollectionAnalysisForm::exportName() const {
  return windowTitle() + " " + TxUnitCode->text() + " " + shortDate(DTFrom->date());
}

// Resets the amount of the threshold not chosen and keeps the other: choosing NB puts CB back to
// 0.00.
void CollectionAnalysisForm::thresholdChosen(bool net) { (net ? TxCB : TxNB)->setText(QStringLiteral("0.00")); }

bool CollectionAnalysisForm::onKey(QKeyEvent* e, QWidget* receiver) {
  // Esc does nothing in these windows.
  if (e->key() == Qt::Key_Escape) return true;
  return PeriodReportForm::onKey(e, receiver);
}

// ---- the live chart

frmrptCollectionAnalysis::frmrptCollectionAnalysis()
    : CollectionAnalysisForm(CollectionVariant::Live, {QStringLiteral("Promoter")}) {
  setObjectName("frmrptCollectionAnalysis");
  CbCategory->setCurrentIndex(0);
  // Neither amount can be typed until NB or CB is clicked, so a live chart starts without a
  // threshold.
  TxNB->setEnabled(false);
  TxCB->setEnabled(false);
  SetSheet();
  // A shown chart always belongs to the inputs on screen: any change clears it.
  const auto clear = [this] { SetSheet(); };
  // Connected after the first layout, so setting the starting category above does not run the
  // clearing.
  connect(CbCategory, &QComboBox::currentIndexChanged, this, clear);
  connect(TxCategoryCode, &QLineEdit::textChanged, this, clear);
  connect(TxNB, &QLineEdit::textChanged, this, clear);
  connect(TxCB, &QLineEdit::textChanged, this, clear);
  connect(ChkActive, &QCheckBox::clicked, this, clear);
  connect(ChkInactive, &QCheckBox::clicked, this, clear);
  connect(DTDate, &QDateEdit::dateChanged, this, clear);
  connect(DTDate, &DateBox::clicked, this, clear);
  connect(Period, &BillingPeriodPicker::chosen, this, clear);
}

QString frmrptCollectionAnalysis::sheetTitle() const {
  return CollectionAnalysis::liveTitle(CbCategory->currentText(), TxPeriod->text(), DTDate->date());
}

// The base handles the key first and the sheet is laid out afterwards, so the title reflects
// whatever that handling changed. This holds for Esc in the code box too: it is swallowed, yet the
// chart is cleared.
bool frmrptCollectionAnalysis::onKey(QKeyEvent* e, QWidget* receiver) {
  // Enter in the category and any key in its code box leave the chart behind its inputs.
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const bool clears = (receiver == CbCategory && enter) || receiver == TxCategoryCode;
  const bool handled = CollectionAnalysisForm::onKey(e, receiver);
  if (clears) SetSheet();
  return handled;
}

void frmrptCollectionAnalysis::thresholdChosen(bool net) {
  TxNB->setEnabled(net);
  TxCB->setEnabled(!net);
  TxNB->setText(QStringLiteral("0.00"));
  TxCB->setText(QStringLiteral("0.00"));
  // Needed although the amount boxes clear the chart on a text change: when both already read
  // 0.00, setting them again sends no signal.
  SetSheet();
}

// ---- the older chart

frmrptZavCollectionAlanysis::frmrptZavCollectionAlanysis()
    : CollectionAnalysisForm(CollectionVariant::Older,
                             {QStringLiteral("Promoter"), QStringLiteral("Inspector"), QStringLiteral("Edition")}) {
  setObjectName("frmrptZavCollectionAlanysis");
  TxProducts = named(new QLineEdit(this), "TxProducts");
  TxProducts->setReadOnly(true);
  params->addWidget(new QLabel(QStringLiteral("Products"), this), 3, 0);
  params->addWidget(TxProducts, 3, 1, 1, 3);
  LbPeriod->setText(QStringLiteral("Period"));
  params->addWidget(named(new QLabel(QStringLiteral("Unit"), this), "LbUnit"), 0, 4);
  // Set before the handlers below are connected, so the starting date is not bounded.
  DTDate->setDate(DTTo->date());
  SetSheet();
  // A chosen period proposes its till date (the live chart keeps the one on screen).
  connect(Period, &BillingPeriodPicker::chosen, this, [this](const ClosedPeriod& p) {
    DTDate->setDate(collectionTillDate(ctx().ProductCode, p.closing, today()));
  });
  // A till date stays within the month after the period's month.
  connect(DTDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    // The period's last day is read back from the box's text. In "01-Mar-2024 To 31-Mar-2024" the
    // separator is found at 11, and skipping its four characters leaves "31-Mar-2024". Without a
    // separator or a readable date, the till date is left as entered.
    const int to = TxPeriod->text().indexOf(QLatin1String(" To "));
    if (to < 0) return;
    const QDate end = DateBox::readDate(TxPeriod->text().mid(to + 4).trimmed(), QStringLiteral("dd-MMM-yyyy"));
    if (!end.isValid()) return;
    const QDate bounded = boundedTillDate(end, d);
    // Setting the date sends dateChanged again and re-enters this handler; the comparison ends
    // that once the date is within its bounds.
    if (bounded != d) DTDate->setDate(bounded);
  });
}

QString frmrptZavCollectionAlanysis::sheetTitle() const { return QStringLiteral("Outstanding Report "); }

bool frmrptZavCollectionAlanysis::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == CbCategory && e->key() == Qt::Key_Delete) {
    // Delete takes back the choice of category; the index change also empties the code box through
    // the base's connection, and category() then gives None.
    CbCategory->setCurrentIndex(-1);
    return true;
  }
  return CollectionAnalysisForm::onKey(e, receiver);
}

CIRC_REGISTER_WINDOW(frmrptCollectionAnalysis);
CIRC_REGISTER_WINDOW(frmrptZavCollectionAlanysis);

}  // namespace circ
