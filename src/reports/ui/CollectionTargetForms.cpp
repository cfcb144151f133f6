/*
 * Runs the four collection target windows from one form and one panel of inputs, and adds to the
 * short window the writing of shorts to the daily-bill system. Show draws the headings, checks
 * period, unit and products, copies the inputs into a TargetParams and builds on a worker; the
 * rows are written when the build has ended. Redrawing the headings marks the report as no longer
 * shown, and shorts can be generated just from a shown report. That generation is two worker runs,
 * a count and a write, with the replace question between them and the window locked throughout.
 */
#include "reports/ui/CollectionTargetForms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <utility>

#include "billing/core/BillPostings.h"
#include "common/core/CategoryLookups.h"
#include "common/core/BillCycleProducts.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/PeriodRule.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/core/BuildStop.h"
#include "common/ui/frmListView.h"
#include "reports/core/ShortGeneration.h"

namespace circ {

namespace {

const QString kNoUnit = QStringLiteral("Please Select The Unit Code.   ");
const QString kNoCategory = QStringLiteral("Please Select the category.   ");

// Keeps year and month and moves to the last day: 10-Feb-2024 gives 29-Feb-2024.
QDate lastDayOfMonth(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// The agent group box: F1 lists the groups of the unit and the working product; the box shows the
// group's name and keeps its code.
class GroupPicker : public BoxPicker {
 public:
  // The code sits in the box's "tag" property beside the visible name, so emptying the text must
  // drop the code too, or a cleared box would still carry its old group. The unit comes as a
  // function because it is read at each pick, not when the window is built.
  GroupPicker(QLineEdit* box, std::function<QString()> unit) : BoxPicker(box, nullptr, true), unit_(std::move(unit)) {
    connect(box, &QLineEdit::textChanged, this, [box](const QString& t) {
      if (t.isEmpty()) box->setProperty("tag", QString());
    });
  }
  void pick() override {
    // An empty row yields empty values for both columns and so blanks the name and the code
    // together.
    const QStringList row = frmListView::pick(agentGroupLookup(WorkingYear::current(), unit_()));
    box_->setText(row.value(1));
    box_->setProperty("tag", row.value(0));
  }

 private:
  std::function<QString()> unit_;
};

}  // namespace

TargetPanel::TargetPanel(QWidget* parent, const Options& o) : QFrame(parent) {
  setObjectName("FrContolPannel");
  auto* g = new QGridLayout(this);
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  TxUnitName->setReadOnly(true);
  g->addWidget(new QLabel("Unit", this), 0, 0);
  g->addWidget(TxUnitCode, 0, 1);
  g->addWidget(TxUnitName, 0, 2, 1, 3);
  Unit = new UnitPicker(TxUnitCode, TxUnitName);
  Unit->showWorkingUnit();

  CbCategory = named(new QComboBox(this), "CbCategory");
  // The order of the entries is a contract: fill() casts the index to TargetCategory and
  // categoryRequest() switches on it. Index 0 is Promoter, 1 Edition, 2 Territory Officer and 3
  // Area, so a new entry belongs at the end and needs its own case.
  CbCategory->addItems({"Promoter", "Edition"});
  if (o.fourCategories) CbCategory->addItems({"Territory Officer", "Area"});
  // -1 means that no category is chosen, which categoryRequest() tests for before it offers a list
  // of codes.
  CbCategory->setCurrentIndex(-1);
  TxCategoryCode = named(new QLineEdit(this), "TxCategoryCode");
  TxCategoryName = named(new QLineEdit(this), "TxCategoryName");
  TxCategoryName->setReadOnly(true);
  g->addWidget(new QLabel("Select Category", this), 1, 0);
  g->addWidget(CbCategory, 1, 1);
  g->addWidget(new QLabel("Code", this), 1, 2);
  g->addWidget(TxCategoryCode, 1, 3);
  g->addWidget(TxCategoryName, 1, 4);
  // Delete edits the typed code as in any box; only the unit and group boxes empty on it.
  Category = new QueryPicker(
      TxCategoryCode, TxCategoryName, [this] { return categoryRequest(); },
      [](const QString& name) { return QStringLiteral("  ") + name; }, false);
  // A code belongs to the category it was picked under, so a new choice empties it. activated is
  // emitted when the user chooses, even the same entry again, and not by setCurrentIndex().
  connect(CbCategory, qOverload<int>(&QComboBox::activated), this, [this] { TxCategoryCode->clear(); });

  TxGroup = named(new QLineEdit(this), "TxGroup");
  g->addWidget(new QLabel("Agent Group", this), 2, 0);
  g->addWidget(TxGroup, 2, 1);
  new GroupPicker(TxGroup, [this] { return TxUnitCode->text(); });
  CbChar = named(new QComboBox(this), "CbChar");
  CbChar->addItems({"=", "Contains"});
  CbChar->setCurrentIndex(-1);
  TxCharacterFilter = named(new QLineEdit(this), "TxCharacterFilter");
  g->addWidget(new QLabel("Character Filter", this), 2, 2);
  g->addWidget(CbChar, 2, 3);
  g->addWidget(TxCharacterFilter, 2, 4);

  ChkSpons = named(new QCheckBox("Sponsor Copy", this), "ChkSpons");
  ChkYq = named(new QCheckBox("Solvanti", this), "ChkYq");
  ChActive = named(new QCheckBox("Active", this), "ChActive");
  ChInactive = named(new QCheckBox("Inactive", this), "ChInactive");
  ChActive->setChecked(true);
  OptFlagged = named(new QRadioButton("Flagged List", this), "OptFlagged");
  OptAvoidFlagged = named(new QRadioButton("Avoid Flagged", this), "OptAvoidFlagged");
  OptFull = named(new QRadioButton("Show Full List", this), "OptFull");
  // Radio buttons under one parent exclude each other by default. The explicit groups keep these
  // list options apart from the short options below, so one of each can be chosen at the same
  // time.
  FlagGroup = new QButtonGroup(this);
  for (QRadioButton* b : {OptFlagged, OptAvoidFlagged, OptFull}) FlagGroup->addButton(b);
  // Four to a line from grid row 3: OptAvoidFlagged is c = 5, so row 3 + 5 / 4 = 4 and column 5 %
  // 4 = 1. The comma expression places the widget before it raises c.
  int c = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{ChkSpons, ChkYq, ChActive, ChInactive, OptFlagged,
                                                    OptAvoidFlagged, OptFull})
    g->addWidget(w, 3 + c / 4, c % 4), ++c;

  // Three months back, then the first of that month. From 31-May-2024 addMonths(-3) stops at
  // 29-Feb-2024, and the next line makes it 01-Feb-2024.
  DtTargetFrom = named(new DateBox(today().addMonths(-3), this), "DtTargetFrom");
  DtTargetFrom->setDate(QDate(DtTargetFrom->date().year(), DtTargetFrom->date().month(), 1));
  DtTargetTo = named(new DateBox(today(), this), "DtTargetTo");
  DtTargetUpto = named(new DateBox(today(), this), "DtTargetUpto");
  g->addWidget(new QLabel("Short Period  From", this), 5, 0);
  g->addWidget(DtTargetFrom, 5, 1);
  g->addWidget(DtTargetTo, 5, 2);
  g->addWidget(new QLabel("Up To", this), 5, 3);
  g->addWidget(DtTargetUpto, 5, 4);
  // The headings are drawn from these two dates, so the Up To date sends no signal.
  for (QDateEdit* d : {DtTargetFrom, DtTargetTo})
    connect(d, &QDateEdit::dateChanged, this, &TargetPanel::targetDatesChanged);

  ChZero = named(new QCheckBox("Avoid Rows having Zero Values Only", this), "ChZero");
  ChZero->setChecked(true);
  g->addWidget(ChZero, 6, 0, 1, 3);
  g->addWidget(new QLabel("        >=              <=", this), 6, 3, 1, 2);
  // The table below holds the addresses of the panel's members, so the loop can create each option
  // with its two amount boxes and store them where the rest of the class finds them. A further
  // short kind is a further line of the table.
  shortGroup_ = new QButtonGroup(this);
  struct R {
    QRadioButton** option;
    const char *name, *caption;
    AmountEdit **from, **to;
    const char *fromName, *toName;
    ShortKind kind;
  } rs[] = {
      {&OpPrevShort, "OpPrevShort", "Prev. Short", &TxPrevShortFrom, &TxPrevShortTo, "TxPrevShortFrom",
       "TxPrevShortTo", ShortKind::Prev},
      {&OpCurrShort, "OpCurrShort", "Current Short", &TxCurrShortFrom, &TxCurrShortTo, "TxCurrShortFrom",
       "TxCurrShortTo", ShortKind::Current},
      {&OpArrearShort, "OpArrearShort", "Arrear Short", &TxArrearShortFrom, &TxArrearShortTo, "TxArrearShortFrom",
       "TxArrearShortTo", ShortKind::Arrear},
      {&OpOldArrear, "OpOldArrear", "Old Arrear", &TxOldArrearFrom, &TxOldArrearTo, "TxOldArrearFrom",
       "TxOldArrearTo", ShortKind::OldArrear},
      {&OpTargetShort, "OpTargetShort", "Target Short", &TxTargetShortFrom, &TxTargetShortTo, "TxTargetShortFrom",
       "TxTargetShortTo", ShortKind::Target},
      {&OpNMShort, "OpNMShort", "N M Short", &TxNMShortFrom, &TxNMShortTo, "TxNMShortFrom", "TxNMShortTo",
       ShortKind::NM},
  };
  // The six lines take grid rows 7 to 12, below the zero-rows box and the >= / <= captions in row
  // 6.
  int row = 7;
  for (const R& r : rs) {
    *r.option = named(new QRadioButton(QString::fromLatin1(r.caption), this), QString::fromLatin1(r.name));
    *r.from = named(new AmountEdit(this), QString::fromLatin1(r.fromName));
    *r.to = named(new AmountEdit(this), QString::fromLatin1(r.toName));
    (*r.from)->setValue(Money());
    (*r.to)->setValue(Money());
    // An amount is typed over the whole box, not after its "0.00".
    selectAllOnFocus(*r.from);
    selectAllOnFocus(*r.to);
    shortGroup_->addButton(*r.option);
    g->addWidget(*r.option, row, 0, 1, 2);
    g->addWidget(*r.from, row, 3);
    g->addWidget(*r.to, row, 4);
    // ranges_ ties each option to its boxes and its kind; fill() and onKey() work from this list
    // and not from the single members.
    ranges_.push_back({*r.option, *r.from, *r.to, r.kind});
    ++row;
  }
  // Checked on leaving the box, and just when From is above zero: 500.00 to 200.00 brings the
  // message and puts the focus back, while 500.00 to 500.00 passes. The amounts stay as typed.
  connect(TxArrearShortTo, &QLineEdit::editingFinished, this, [this] {
    const Money from = TxArrearShortFrom->value(), to = TxArrearShortTo->value();
    if (from > Money() && to < from) {
      info(QStringLiteral("Arrear Short To Column must be greater than Arrear Short From"));
      TxArrearShortTo->setFocus();
    }
  });
}

// The tag counts only while the box has text. A property that was never set converts to an empty
// string, so a group name without a picked code gives an empty code.
QString TargetPanel::groupCode() const { return TxGroup->text().isEmpty() ? QString() : TxGroup->property("tag").toString(); }

// Returns no request when an input it depends on is missing, after saying so and moving the focus
// there. The unit is asked for first, then the category.
std::optional<LookupRequest> TargetPanel::categoryRequest() const {
  if (TxUnitCode->text().isEmpty()) {
    info(kNoUnit);
    TxUnitCode->setFocus();
    return std::nullopt;
  }
  if (CbCategory->currentIndex() < 0) {
    info(kNoCategory);
    CbCategory->setFocus();
    return std::nullopt;
  }
  const QString unit = TxUnitCode->text();
  switch (CbCategory->currentIndex()) {
    case 0: return productPromoterLookup(WorkingYear::current(), unit);
    case 1: return unitEditionLookup(WorkingYear::current(), unit);
    case 2: return unitInspectorLookup(WorkingYear::current(), unit);
    // Takes index 3, Area. This lookup is not given the unit, yet the unit check above applies to
    // it as well; the title and columns are replaced with the panel's own.
    default: {
      LookupRequest r = areaGroupLookup(WorkingYear::current(), AreaOrder::Name);
      r.title = "Area";
      r.columns = {{0, "Code"}, {4000, "Area"}};
      return r;
    }
  }
}

// Copies the inputs as they stand and checks nothing; the caller does the checking and replaces
// the typed unit afterwards.
void TargetPanel::fill(TargetParams& p) const {
  p.unit = TxUnitCode->text();
  p.targetFrom = DtTargetFrom->date();
  p.targetTo = DtTargetTo->date();
  p.targetUpto = DtTargetUpto->date();
  // With no category chosen the index is -1, and that value is what the cast carries on.
  p.category = TargetCategory(CbCategory->currentIndex());
  p.categoryCode = TxCategoryCode->text();
  p.groupCode = groupCode();
  // True just for "="; "Contains" and an untouched box both give false.
  p.charEquals = CbChar->currentIndex() == 0;
  p.charFilter = TxCharacterFilter->text();
  p.sponsor = ChkSpons->isChecked();
  p.solvanti = ChkYq->isChecked();
  p.active = ChActive->isChecked();
  p.inactive = ChInactive->isChecked();
  // None results when no list option is chosen, and also when the window's product switch is: it
  // joins FlagGroup, so choosing it clears these three.
  p.flag = OptFlagged->isChecked()        ? TargetFlag::Flagged
           : OptAvoidFlagged->isChecked() ? TargetFlag::AvoidFlagged
           : OptFull->isChecked()         ? TargetFlag::Full
                                          : TargetFlag::None;
  p.avoidZero = ChZero->isChecked();
  // Reset first, so that without a chosen option no filter from an earlier use of p remains. The
  // group is exclusive, so at most one range gets through the loop.
  p.filter = {};
  for (const Range& r : ranges_)
    if (r.option->isChecked()) p.filter = {r.kind, r.from->value(), r.to->value()};
}

// Returns true when the key was used up here. Delete empties the category choice or takes back a
// chosen short option; for other receivers it goes back to the caller unhandled.
bool TargetPanel::onKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Delete) return false;
  if (receiver == CbCategory) {
    CbCategory->setCurrentIndex(-1);
    return true;
  }
  for (const Range& r : ranges_) {
    if (receiver != r.option) continue;
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for that one step and then restored. Left off, several short options could be chosen
    // together.
    shortGroup_->setExclusive(false);
    r.option->setChecked(false);
    shortGroup_->setExclusive(true);
    r.from->setValue(Money());
    r.to->setValue(Money());
    return true;
  }
  return false;
}

CollectionTargetForm::CollectionTargetForm(const Variant& v)
    : PeriodReportForm(v.title,
                       [&] {
                         // The options are put together inside the initialiser because the base
                         // constructor needs them complete before any member of this class exists.
                         Options o;
                         o.products = true;
                         o.productSwitch = v.productSwitch;
                         o.datesShown = !v.datesHidden;
                         o.productsOfYear = v.productsOfYear;
                         // The evening paper's weekly bill runs the six days before its closing date.
                         o.rule = PeriodRule(ctx().ProductCode == QLatin1String("BRV") ? PeriodRule::Step::Week
                                                                                        : PeriodRule::Step::MonthStart);
                         // Panel is created after the base constructor has returned, so this
                         // function may be called only from then on. It reads the unit at each
                         // call and so follows a changed unit box.
                         o.closings = [this] {
                           return ClosedDates(FinalizeType::Bill, Panel->TxUnitCode->text(), ctx().ProductCode,
                                              ctx().FinDb);
                         };
                         return o;
                       }()),
      v_(v) {
  CmShow->setText(QStringLiteral("Show - F5"));
  CmExport->setText(QStringLiteral("Export- F11"));
  CmClose->setText(QStringLiteral("Close- F9"));
  CmPrint->hide();
  TargetPanel::Options po;
  po.fourCategories = TargetRules::of(v.variant).fourCategories;
  Panel = new TargetPanel(this, po);
  TxPeriod->setReadOnly(v.lookupOnlyBoxes);
  // Read-only stops typing but not setText(), so GroupPicker can still fill the box.
  Panel->TxGroup->setReadOnly(v.lookupOnlyBoxes);
  Panel->DtTargetTo->setHidden(v.datesHidden);
  Label15 = named(new QLabel(v.label, this), "Label15");
  // A plain label has no click signal; eventFilter() below watches for the mouse press instead.
  Label15->installEventFilter(this);
  params->addWidget(Label15, 2, 0, 1, 4);
  params->addWidget(Panel, 3, 0, 1, 10);
  CmShowPannel = named(new QPushButton(QStringLiteral("Hide Control Pannel"), this), "CmShowPannel");
  insertButton(0, CmShowPannel);
  connect(CmShowPannel, &QPushButton::clicked, this, [this] {
    // The button's caption is the state: any text but "Show Control Pannel" means the panel is to
    // be hidden. The wording here and two lines down must therefore stay the same.
    const bool hide = CmShowPannel->text() != QLatin1String("Show Control Pannel");
    Panel->setVisible(!hide);
    CmShowPannel->setText(hide ? QStringLiteral("Show Control Pannel") : QStringLiteral("Hide Control Pannel"));
  });
  // Where the base made no switch option, a push button takes its place and flips the marks of all
  // products between "0" and "1".
  if (OpSwitch) {
    // The switch is one of the list options: choosing either clears the other.
    Panel->FlagGroup->addButton(OpSwitch);
  } else {
    CmSwitch = named(new QPushButton(QStringLiteral("Switch"), this), "CmSwitch");
    params->addWidget(CmSwitch, 0, 8);
    connect(CmSwitch, &QPushButton::clicked, this, [this] {
      switchState_ = !switchState_;
      Products->markAll(switchState_ ? QStringLiteral("0") : QStringLiteral("1"));
    });
  }
  // The cast is needed to reach the clicked signal of DateBox, and it holds because TargetPanel
  // creates this box as a DateBox.
  connect(static_cast<DateBox*>(Panel->DtTargetTo), &DateBox::clicked, this, [this] { DrawTargetHeadings(); });
  connect(Panel, &TargetPanel::targetDatesChanged, this, [this] { DrawTargetHeadings(); });
  connect(Period, &BillingPeriodPicker::chosen, this, [this](const ClosedPeriod& period, const PeriodDates&) {
    // A period without a closing date leaves the target dates and the headings as they are.
    if (!period.closing.isValid()) return;
    // Without the blocker the new date would draw the headings through targetDatesChanged, and the
    // call below would draw them a second time.
    QSignalBlocker b1(Panel->DtTargetTo);
    Panel->DtTargetTo->setDate(period.closing);
    // Runs to the end of the month after the closing: a closing of 31-Jan-2024 gives 29-Feb-2024,
    // since addMonths() stops at the last valid day.
    Panel->DtTargetUpto->setDate(lastDayOfMonth(period.closing.addMonths(1)));
    DrawTargetHeadings();
  });
  setEnterMove(Panel->TxUnitCode, Panel->CbCategory);
  setEnterMove(Panel->CbCategory, Panel->TxCategoryCode);
  setEnterMove(Panel->TxCategoryCode, Panel->TxCharacterFilter);
  setEnterMove(Panel->TxCharacterFilter, CmShow);
  QList<QWidget*> chain = {TxPeriod, Panel->DtTargetFrom, Panel->DtTargetUpto, Panel->ChActive, Panel->ChInactive,
                           Panel->TxPrevShortFrom, Panel->TxPrevShortTo, Panel->TxCurrShortFrom, Panel->TxCurrShortTo,
                           Panel->TxArrearShortFrom, Panel->TxArrearShortTo, Panel->TxOldArrearFrom,
                           Panel->TxOldArrearTo, Panel->TxTargetShortFrom, Panel->TxTargetShortTo,
                           Panel->TxNMShortFrom, Panel->TxNMShortTo, Panel->TxUnitCode};
  // Eighteen boxes give seventeen moves. The last one lands on the unit box, from which the four
  // moves above lead through the category, its code and the character filter to Show. DtTargetTo
  // is left out of the chain.
  for (int i = 0; i + 1 < chain.size(); ++i) setEnterMove(chain[i], chain[i + 1]);
  DrawTargetHeadings();
}

// Clears the shown mark before anything else, because the headings no longer stand for the report
// built last. An empty unit box is first set to the working unit so that the heading has a unit to
// name. On failure the focus goes to the From date and the caller gets false.
bool CollectionTargetForm::DrawTargetHeadings() {
  reportShown_ = false;
  TargetColumns k = cols_;
  if (Panel->TxUnitCode->text().isEmpty()) Panel->Unit->showWorkingUnit();
  const bool ok = drawTargetHeadings(FBook->sheet(), Panel->DtTargetFrom->date(), Panel->DtTargetTo->date(),
                                     ProductName(ctx().ProductCode),
                                     UnitName(WorkingYear::current(), Panel->TxUnitCode->text()), &k);
  cols_ = k;
  if (!ok) Panel->DtTargetFrom->setFocus();
  return ok;
}

// The checks run in a fixed order: headings, period, unit, products. Each failure returns with the
// headings drawn and no report marked as shown.
void CollectionTargetForm::ShowReport() {
  if (!DrawTargetHeadings()) return;
  if (TxPeriod->text().isEmpty()) {
    info(QStringLiteral("Please Select The Billing Period.   "));
    TxPeriod->setFocus();
    return;
  }
  const std::optional<QString> unit = Panel->Unit->reportUnit(false, QStringLiteral("Please Select The Unit Code.   "));
  if (!unit) return;
  TargetParams p;
  p.variant = v_.variant;
  p.loadSettings();
  // fill() stores the unit as typed, so the checked unit must be assigned after it; the other way
  // round the typed text would win.
  Panel->fill(p);
  p.unit = *unit;
  p.products = Products->tickedProducts();
  if (p.products.isEmpty()) {
    critical(QStringLiteral("Please Select Any of the products.   "));
    return;
  }
  p.billFrom = DTFrom->date();
  p.billTo = DTTo->date();
  // A bill cycle of "0" becomes 0 and any other answer becomes 1.
  p.billCycle = productBillCycle(ctx().ProductCode) == QLatin1String("0") ? 0 : 1;
  p.userTypeFlag = ctx().UserTypeFlag;
  // The live window reads post-dated cheques from the year the session started in.
  if (v_.variant == TargetVariant::Live) p.pdcSchema = ctx().FinDb2;
  // The first billed month: its collections were entered in the books of the year the session
  // started in, whichever year is in use now (the period's text compared exactly).
  if (v_.variant == TargetVariant::Live && TxPeriod->text() == QLatin1String("01-Aug-2012 To 31-Aug-2012"))
    p.collectionSchema = ctx().FinDb2;
  // The year's schema and product handed in: the build reads on a worker, the rows are
  // written here once it has ended.
  p.schema = ctx().FinDb;
  p.product = ctx().ProductCode;
  // Set back before the build starts, so that a build that stops or fails does not leave the
  // export with the row count of the previous report.
  rowCounter_ = 5;
  buildAndLay([p](Db& db) { return CollectionTarget(db, p).build(); },
              [this](const TargetReport& report) {
                report_ = report;
                ReportSheet& s = FBook->sheet();
                const int last = writeTargetReport(s, report_);
                // Set after the rows are on the sheet, so a run that does not get this far leaves
                // the report unmarked and no shorts can be made from it.
                reportShown_ = true;
                // Never below 5: a last row of 3 still gives 5, while 42 stays 42.
                rowCounter_ = std::max(5, last);
                s.setActiveCell(s.rowCount(), s.columnCount());
              });
}

void CollectionTargetForm::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(), {exportName(), v_.fileType, rowCounter_});
}

// Title, unit code and first day of the billing period, as in "... 01-Aug-2012". The C locale
// keeps the month names English whatever the system's language.
QString CollectionTargetForm::exportName() const {
  return windowTitle() + " " + Panel->TxUnitCode->text() + " " +
         QLocale::c().toString(DTFrom->date(), QStringLiteral("dd-MMM-yyyy"));
}

bool CollectionTargetForm::eventFilter(QObject* watched, QEvent* e) {
  // A click on the title label draws the headings again (as one on the target-to date does).
  if (watched == Label15 && e->type() == QEvent::MouseButtonPress)
    DrawTargetHeadings();
  // The click is passed on and not swallowed, so the label and the base class still get the event.
  return PeriodReportForm::eventFilter(watched, e);
}

bool CollectionTargetForm::onKey(QKeyEvent* e, QWidget* receiver) {
  // The panel comes first so that its Delete handling goes before the base class's keys.
  if (Panel->onKey(e, receiver)) return true;
  // Enter in the period box goes on to the target dates, not straight to Show.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && receiver == TxPeriod) {
    Panel->DtTargetFrom->setFocus();
    return true;
  }
  return PeriodReportForm::onKey(e, receiver);
}

const QString kTargetTitle = QStringLiteral("Collection Target");

frmrptCollectionTarget::frmrptCollectionTarget()
    : CollectionTargetForm({TargetVariant::Live, kTargetTitle, kTargetTitle, false, 1, false, false, true}) {
  setObjectName("frmrptCollectionTarget");
}

frmrptCollectionTargetII::frmrptCollectionTargetII()
    : CollectionTargetForm({TargetVariant::II, kTargetTitle, kTargetTitle, true, 4}) {
  setObjectName("frmrptCollectionTargetII");
}

frmrptCollectionTarget_Backup::frmrptCollectionTarget_Backup()
    : CollectionTargetForm(
          {TargetVariant::Backup, kTargetTitle, QStringLiteral("Collection Target_Backup"), true, 4, true, true}) {
  // The chain below goes by object names, so a box renamed where it is created must be renamed
  // here too.
  setObjectName("frmrptCollectionTarget_Backup");
  // The office's order: the period and target boxes, the shorts, the category and the buttons,
  // then the sheet, the panel button and the rest of the panel.
  setTabChain(this, {"TxPeriod",        "DtTargetFrom",    "DtTargetUpto",    "ChActive",        "ChInactive",
                     "TxPrevShortFrom", "TxPrevShortTo",   "TxCurrShortFrom", "TxCurrShortTo",   "TxArrearShortFrom",
                     "TxArrearShortTo", "TxOldArrearFrom", "TxOldArrearTo",   "TxTargetShortFrom", "TxTargetShortTo",
                     "TxNMShortFrom",   "TxNMShortTo",     "CbCategory",      "TxCategoryCode",  "TxCategoryName",
                     "TxCharacterFilter", "CmShow",        "CmExport",        "CmClose",         "FBook",
                     "CmShowPannel",    "TxUnitCode",      "TxUnitName",      "ChZero",          "CbChar",
                     "OpPrevShort",     "OpCurrShort",     "OpArrearShort",   "OpOldArrear",     "OpTargetShort",
                     "OpNMShort",       "TxGroup",         "ChkYq",           "ChkSpons",        "OpSwitch",
                     "OptFull",         "OptAvoidFlagged", "OptFlagged"});
}

void frmrptCollectionTarget_Backup::FormLoad() { TxPeriod->setFocus(); }

frmShort::frmShort()
    : CollectionTargetForm({TargetVariant::Short, QStringLiteral("Short"), kTargetTitle, false, 1, true, true, true}) {
  setObjectName("frmShort");
  CmGenerateShort = named(new QPushButton(QStringLiteral("Generate Short"), this), "CmGenerateShort");
  // The base constructor has already put the panel button at position 0; inserting here again
  // places this one before it, in line with the tab order set below.
  insertButton(0, CmGenerateShort);
  connect(CmGenerateShort, &QPushButton::clicked, this, &frmShort::CmGenerateShort_Click);
  setTabChain({CmGenerateShort, CmShowPannel});
}

// First in the window's order, as the office has always found it.
void frmShort::FormLoad() { CmGenerateShort->setFocus(); }

bool frmShort::isGenerating() const { return generating_; }

// While the shorts are written nothing may change the report, the sheet or the window; only the
// bar and Cancel stay live.
void frmShort::setGenerating(bool on) {
  generating_ = on;
  if (on) {
    // Kept because buildStep() rewrites the title during the run; unlocking puts this text back.
    caption_ = windowTitle();
    focused_ = QApplication::focusWidget();
    // Only controls enabled at this moment are noted, so one that was already disabled stays so
    // after the run.
    locked_.clear();
    for (QWidget* w : FrParams->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != PbBuild && w != CmCancel && w->isEnabled()) locked_ << w;
    for (QWidget* w : std::as_const(locked_)) w->setEnabled(false);
    Products->setEnabled(false);
    return;
  }
  for (QWidget* w : std::as_const(locked_))
    if (w) w->setEnabled(true);
  locked_.clear();
  Products->setEnabled(true);
  setWindowTitle(caption_);
  // The flag is reset as it is read. The close is queued so that it runs after the current
  // callback has returned; generating_ is false by then, so closeEvent() passes it to the base.
  if (std::exchange(closeWhenDone_, false)) {
    QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  // Disabling a widget takes the focus from it, so it is handed back if the widget can still
  // accept it.
  if (focused_ && focused_->isEnabled() && focused_->isVisible()) focused_->setFocus();
}

// Closing stops the run; the window closes once it has ended and what it stored was said (the
// replace question asked meanwhile starts no write).
void frmShort::closeEvent(QCloseEvent* e) {
  // The close is refused for now and remembered. Cancelling the build leads to
  // setGenerating(false), which carries the close out. If the question is open instead, the click
  // handler sees the flag once it is answered.
  if (generating_) {
    closeWhenDone_ = true;
    cancelBuild();
    e->ignore();
    return;
  }
  CollectionTargetForm::closeEvent(e);
}

// The step the run is at shows in the caption.
void frmShort::buildStep(const QString& caption) {
  if (!generating_ || caption.isEmpty()) return;
  // Built from the saved caption and not from the current title, so the steps replace each other
  // instead of piling up.
  const QString title = caption_ + " - " + caption;
  if (windowTitle() != title) setWindowTitle(title);
}

// A run that ended without a word of its own (stopped, or its connection refused) gives the
// window back once the base has said what it says; the question between the two steps does not.
void frmShort::buildRunning(bool on) {
  CollectionTargetForm::buildRunning(on);
  if (on) return;
  QTimer::singleShot(0, this, [this] {
    // Checked again when the timer fires, since by then the end may have been reported, the
    // question may be open or the write may have started. In each of these cases the lock must not
    // be lifted here.
    if (generating_ && !asking_ && !isBuilding()) setGenerating(false);
  });
}

namespace {

// The daily-bill connection of a run, opened on the worker: the run's stop is seen before its
// statements and interrupts the one that server runs for it.
struct DailyBill {
  // The thread's address in hexadecimal makes the connection name differ between threads that are
  // alive together; Qt's database connections are bound to the thread that made them.
  explicit DailyBill(Db& db)
      : outside(QStringLiteral("short_outside_%1").arg(quintptr(QThread::currentThread()), 0, 16)),
        attached(opened(outside, db), outside) {}
  // Lets the connection be opened inside the initialiser list, before the attachment is made, and
  // hands back the control of the run's own connection.
  static BuildControl* opened(Db& outside, Db& db) {
    openDailyBillDb(outside);
    return db.control();
  }
  // The order of the members matters: outside is built first, because attached refers to it, and
  // is destroyed last.
  Db outside;
  ApartAttachment attached;
};

// The failure of a step, for the window to word (a stop stays a stop).
template <class Step>
void runStep(const std::atomic_bool& stop, QString& error, Step step) {
  try {
    step();
  } catch (const DbError& e) {
    // A statement interrupted by a stop also surfaces as a database error. Turning it back into a
    // cancellation keeps it from being reported as a failure; with no stop the text is kept and
    // the step ends normally.
    if (stop) throw BuildCancelled{};
    error = e.text();
  }
}

}  // namespace

// Two runs of the window's worker: the count of the month's shorts the daily-bill system holds,
// then, once the user has answered the replace question here with no transaction open, the
// write. Either stops on Cancel, Esc or closing the window with nothing of it stored.
void frmShort::CmGenerateShort_Click() {
  if (hourglassShown() || isBuilding() || isGenerating()) return;
  // The batch is a copy taken from the shown report. With none shown, or no rows in it, the window
  // goes straight to "Completed" and starts no run.
  const ShortBatch batch = reportShown() ? shortBatch(report()) : ShortBatch();
  if (batch.rows.empty()) {
    generated(QString());
    return;
  }
  setGenerating(true);
  // Both values outlive this handler: the worker fills them and the callbacks read them later, so
  // the lambdas share ownership of them.
  auto existing = std::make_shared<int>(0);
  auto error = std::make_shared<QString>();
  startBuild(
      [batch, existing, error](Db& db, const std::atomic_bool& stop) {
        runStep(stop, *error, [&] {
          reportProgress(db, 0, 1, QStringLiteral("Shorts in the daily-bill system"));
          DailyBill daily(db);
          *existing = existingShorts(daily.outside, batch);
          reportProgress(db, 1, 1);
        });
      },
      [this, batch, existing, error] {
        // A failed count ends the matter here; going on would treat the untouched 0 as if no
        // shorts existed.
        if (!error->isEmpty()) {
          generated(*error);
          return;
        }
        // With none stored the write starts unasked and with replace false; with 12 stored the
        // user must agree first.
        bool replace = *existing > 0;
        if (replace) {
          // The question lets queued events run, among them the timer from buildRunning(). The
          // mark keeps that timer from unlocking the window beneath the question.
          asking_ = true;
          replace = askYesNo(kReplaceShortsQuestion);
          asking_ = false;
          // A wish to close made while the question was open counts as a no, whatever the answer.
          // Unlocking then performs the close.
          if (!replace || closeWhenDone_) {
            setGenerating(false);
            return;
          }
        }
        startSave(
            [batch, replace, error](Db& db, const std::atomic_bool& stop) {
              runStep(stop, *error, [&] {
                reportProgress(db, 0, 3, QStringLiteral("Daily-bill system"));
                DailyBill daily(db);
                // Raised before each report, so the first text from writeShorts() shows as step 1
                // of 3. It is captured by reference and lives as long as the call.
                int step = 0;
                writeShorts(db, daily.outside, batch, replace,
                            [&db, &step](const QString& text) { reportProgress(db, ++step, 3, text); });
                reportProgress(db, 3, 3);
              });
            },
            [this, error] { generated(*error); }, [this] { setGenerating(false); });
      },
      [this] { setGenerating(false); });
}

void frmShort::generated(const QString& error) {
  // The empty batch comes here without having locked anything. Unlocking then would set the title
  // to a caption that this run never saved, hence the test.
  if (isGenerating()) setGenerating(false);
  if (error.isEmpty()) platform().message(QStringLiteral("Completed"), Icon::None, kAppTitle);
  else critical(error + "\n" + kNothingWrittenText);
}

CIRC_REGISTER_WINDOW(frmrptCollectionTarget);
CIRC_REGISTER_WINDOW(frmrptCollectionTargetII);
CIRC_REGISTER_WINDOW(frmrptCollectionTarget_Backup);
CIRC_REGISTER_WINDOW(frmShort);

}  // namespace circ
