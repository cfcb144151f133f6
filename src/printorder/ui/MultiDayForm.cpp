/*
 * Builds one window for several kinds of multi-day print order, with the controls its Setup and
 * MultiDayRules ask for, and runs the report behind it. Show empties both sheets, gathers the
 * controls into a MultiDayRequest, has it computed on a worker and fills the sheets when the
 * result comes back. The shown spec, report and sheet positions are kept as members, because Avoid
 * Zero and the exports work on what is on show and do not compute again. layOut resets them
 * together and must therefore run before a new result is stored.
 */
#include "printorder/ui/MultiDayForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"
#include "masters/core/AgentRecord.h"
#include "printorder/ui/PrintOrderRangeForm.h"
#include "common/ui/WorkingTitles.h"

namespace circ {

namespace {

QCheckBox* box(const char* name, const QString& caption, QWidget* parent) {
  return named(new QCheckBox(caption, parent), name);
}

}  // namespace

// Creates just the controls this kind of window has. The pointers of the others are tested for
// null by the later methods, so a control made conditional here needs the same test wherever it is
// used.
MultiDayForm::MultiDayForm(const Setup& setup)
    : ReportForm(setup.caption, printOrderButtons()), setup_(setup), rules_(MultiDayRules::of(setup.kind)) {
  CmPrint->hide();
  FrControls = named(new QFrame(FrParams), "FrControls");
  // Lets eventFilter see the double click that hides the frame; a click on the summary sheet
  // brings it back.
  FrControls->installEventFilter(this);
  auto* g = new QGridLayout(FrControls);
  g->setContentsMargins(2, 2, 2, 2);

  TxUnitCode = named(new QLineEdit(FrControls), "TxUnitCode");
  TxUnitName = named(new QLineEdit(FrControls), "TxUnitName");
  TxUnitName->setReadOnly(true);
  unitPicker_ = new UnitPicker(TxUnitCode, TxUnitName);
  TxUnitCode->setMaximumWidth(twips(1500));
  g->addWidget(new QLabel("Unit", FrControls), 0, 0);
  g->addWidget(TxUnitCode, 0, 1);
  g->addWidget(TxUnitName, 0, 2, 1, 2);

  CbCategory = named(new QComboBox(FrControls), "CbCategory");
  if (rules_.eveningCategories) {
    CbCategory->addItems({"Promoter", "Inspector", "Bureau", "Edition", "Subarea"});
  } else {
    CbCategory->addItems({"Promoter", "Edition"});
    if (rules_.routeCategory) CbCategory->addItem("Route");
    if (rules_.areaCategory) CbCategory->addItem("Area");
  }
  // Index -1 means no category, which category() reports as None.
  CbCategory->setCurrentIndex(-1);
  TxCategoryCode = named(new QLineEdit(FrControls), "TxCategoryCode");
  TxCategoryName = named(new QLineEdit(FrControls), "TxCategoryName");
  TxCategoryName->setReadOnly(true);
  selectAllOnFocus(TxCategoryCode);
  TxCategoryCode->setMaximumWidth(twips(1500));
  g->addWidget(new QLabel("Category", FrControls), 1, 0);
  g->addWidget(CbCategory, 1, 1);
  g->addWidget(TxCategoryCode, 1, 2);
  g->addWidget(TxCategoryName, 1, 3);
  // Choosing a category empties its code; a change of the code empties the name.
  connect(CbCategory, &QComboBox::activated, this, [this] { TxCategoryCode->clear(); });
  // textChanged also fires when code sets the text, so a code must be written before its name, or
  // the name is wiped at once.
  connect(TxCategoryCode, &QLineEdit::textChanged, this, [this] { TxCategoryName->clear(); });

  if (setup.groupBox) {
    TxGroup = named(new QLineEdit(FrControls), "TxGroup");
    TxGroup->setReadOnly(setup.kind == MultiDayKind::SchemeWise);
    selectAllOnFocus(TxGroup);
    g->addWidget(new QLabel("Group", FrControls), 2, 0);
    g->addWidget(TxGroup, 2, 1, 1, 2);
  }

  // The character beside the group.
  auto* character = new QHBoxLayout;
  character->addWidget(new QLabel("Character", FrControls));
  // Exactly one of the text box and the combo box is created; ShowReport takes the character from
  // whichever exists.
  if (setup.characterText) {
    TxCharacter = named(new QLineEdit(FrControls), "TxCharacter");
    character->addWidget(TxCharacter);
  } else {
    CbCharacter = named(new QComboBox(FrControls), "CbCharacter");
    CbCharacter->addItems(setup.characters);
    CbCharacter->setCurrentIndex(-1);
    character->addWidget(CbCharacter);
  }
  g->addLayout(character, 2, 3);

  // Enter in the From date moves to the To date in the multi-day and unsold windows.
  const bool enterInFrom = setup.kind == MultiDayKind::Newer || setup.kind == MultiDayKind::Unsold;
  Dates = new MultiDayDates(FrControls, {setup.fromName, QStringLiteral("DTTo"), enterInFrom});
  Dates->setNextAfterTo(CmShow);
  g->addWidget(Dates, 0, 4, 4, 1);

  auto* options = new QHBoxLayout;
  // Copy types are chosen in the grid beside the summary, by these boxes, or not at all;
  // chooseCopyTypes tells the three apart by which pointers are set.
  if (!setup.copyTypeGrid && setup.copyTypeBoxes) {
    ChSale = box("ChSale", "Sale", FrControls);
    ChYQ = box("ChYQ", "YQ", FrControls);
    ChScheme = box("ChScheme", "Scheme", FrControls);
    ChFree = box("ChFree", "Free", FrControls);
    ChBF = box("ChBF", "Billable Free", FrControls);
    ChSpons = box("ChSpons", "Sponsor", FrControls);
    for (QCheckBox* b : {ChSale, ChYQ, ChScheme, ChFree, ChBF, ChSpons}) options->addWidget(b);
  }
  if (rules_.autoBox) {
    ChAuto = box("ChAuto", "Include AutoAmendments", FrControls);
    options->addWidget(ChAuto);
  }
  options->addStretch();
  g->addLayout(options, 3, 0, 1, 4);

  // Beside the buttons: the stall choice and Avoid Zero.
  auto* actions = new QHBoxLayout;
  // The two boxes are created together, so a test of ChAgent covers ChStall as well.
  if (setup.stallChoice) {
    ChAgent = box("ChAgent", "Agent", FrParams);
    ChStall = box("ChStall", "Stall", FrParams);
    actions->addWidget(ChAgent);
    actions->addWidget(ChStall);
  }
  if (rules_.avoidZero) {
    ChZero = box("ChZero", "Avoid Zero", FrParams);
    actions->addWidget(ChZero);
    connect(ChZero, &QCheckBox::clicked, this, &MultiDayForm::ChZero_Click);
  }
  actions->addStretch();
  params->addWidget(FrControls, 0, 0);
  params->addLayout(actions, 1, 0);

  FBook = named(new ReportSheetView(this), "FBook");
  FBookSummary = named(new ReportSheetView(this), "FBookSummary");
  auto* summaryPage = new QWidget(this);
  auto* summaryLay = new QHBoxLayout(summaryPage);
  summaryLay->setContentsMargins(0, 0, 0, 0);
  summaryLay->addWidget(FBookSummary, 1);
  if (setup.copyTypeGrid) {
    TickGridOptions t;
    t.gridName = "GrCopyType";
    t.header = "Copy Types";
    t.images = 13;
    CopyTypes = new ProductTickGrid("0", "1", summaryPage, t);
    summaryLay->addWidget(CopyTypes);
  }
  connect(FBookSummary, &ReportSheetView::cellClicked, this, [this] { summaryClicked(); });

  auto* lay = new QVBoxLayout(this);
  lay->addWidget(FrParams);
  // With tabs the despatch sheet is tab 0 and the summary tab 1, an order ExportReport relies on.
  // Without them both sheets stand one above the other, sharing the height 3 to 2.
  if (setup.tabs) {
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    SSTab1->addTab(FBook, setup.despatchTab);
    SSTab1->addTab(summaryPage, setup.summaryTab);
    lay->addWidget(SSTab1, 1);
  } else {
    lay->addWidget(FBook, 3);
    lay->addWidget(summaryPage, 2);
  }
  resize(twips(15000), twips(9500));
}

// Goes by the text of the choice, not its index, because the lists differ between windows: index 1
// is Inspector in the evening list and Edition in the other.
MultiDayCategory MultiDayForm::category() const {
  if (CbCategory->currentIndex() < 0) return MultiDayCategory::None;
  for (MultiDayCategory c : {MultiDayCategory::Promoter, MultiDayCategory::Edition, MultiDayCategory::Route,
                             MultiDayCategory::Area, MultiDayCategory::Inspector, MultiDayCategory::Bureau,
                             MultiDayCategory::Subarea})
    if (CbCategory->currentText() == categoryText(c)) return c;
  return MultiDayCategory::None;
}

void MultiDayForm::FormLoad() {
  if (SSTab1) SSTab1->setCurrentIndex(0);
  // The dates are reset before the layout, which reads the pickers and the mode.
  Dates->reset();
  layOut(Dates->layoutDates(dateChecks()));
  unitPicker_->showWorkingUnit();
  // Only windows with the copy type grid read the copy types here; those with boxes read them when
  // a report is asked for.
  if (CopyTypes) {
    QList<CycleProduct> all;
    for (const QStringList& t : readMultiDayCopyTypes(Db::shared(), WorkingYear::current()).all)
      all.append({t.value(0), t.value(1)});
    CopyTypes->fill(all);
  }
}

// Both the layout and the report take their checks from here, so they judge the same dates by the
// same rules.
MultiDayDates::Checks MultiDayForm::dateChecks() const {
  MultiDayDates::Checks c;
  // The evening paper's window sets no limit of its own on the range.
  c.dayLimit = rules_.kind != MultiDayKind::EveningPaper;
  // Needs both the rule of the window and the weekly product in the working context; otherwise
  // each day of the range counts.
  c.thursdaysOnly = rules_.thursdaysForWeekly && ctx().ProductCode == QLatin1String("WKLY");
  return c;
}

// Gathers what the layout needs from the controls as they stand at the call. layOut keeps the
// result in shownSpec_, and the fill is given that same spec, so rows are written to the columns
// that were laid out.
MultiDaySheetSpec MultiDayForm::specFor(const QList<QDate>& dates) const {
  MultiDaySheetSpec s;
  s.rules = rules_;
  s.category = category();
  s.dates = dates;
  s.pickMode = Dates->pickMode();
  // Only the combo box can ask for this column; a window with the character text box goes without
  // it.
  s.lnhColumn = CbCharacter && characterChoice(CbCharacter->currentText()).lnhColumn;
  s.from = Dates->DTFrom->date();
  s.to = Dates->DTTo->date();
  s.titleNames = workingTitleNames();
  // A range over the limit leaves both sheets with their fixed captions, pick mode without a
  // date the summary.
  const bool overLimit = exceedsDayLimit(s.from, s.to);
  s.despatchCaptionsOnly = overLimit;
  s.summaryCaptionsOnly = overLimit || (s.pickMode && dates.isEmpty());
  return s;
}

// Empties the sheets and forgets the report they showed, so that Avoid Zero cannot apply rows of
// an old report to a new layout.
void MultiDayForm::layOut(const QList<QDate>& dates) {
  shownSpec_ = specFor(dates);
  shownReport_ = {};
  shownSheets_ = {};
  (rules_.kind == MultiDayKind::EveningPaper ? layOutEveningPaperSheets : layOutMultiDaySheets)(
      FBook->sheet(), FBookSummary->sheet(), shownSpec_);
  // Back to 4 until a fill stores its own row counter, so an export does not carry the last row of
  // an earlier report.
  despatchRow_ = 4;
}

// Returns false only when the grid is there and nothing is ticked in it, after telling the user.
// Boxes differ: none ticked is accepted and sets no restriction on the copy types.
bool MultiDayForm::chooseCopyTypes(MultiDayRequest& q) {
  if (CopyTypes) {
    q.copyTypes = CopyTypes->tickedProducts();
    if (q.copyTypes->isEmpty()) {
      critical(kSelectCopyTypesText);
      return false;
    }
    q.bonus = rules_.bonus({});
    return true;
  }
  if (!ChSale) return true;  // every copy type
  CopyTypeBoxes b;
  b.sale = ChSale->isChecked();
  b.yq = ChYQ->isChecked();
  b.scheme = ChScheme->isChecked();
  b.free = ChFree->isChecked();
  b.billableFree = ChBF->isChecked();
  b.sponsor = ChSpons->isChecked();
  // With no box ticked q.copyTypes is left alone and the database is not read.
  if (b.any()) {
    const MultiDayCopyTypes types = readMultiDayCopyTypes(Db::shared(), WorkingYear::current());
    // The other sale types go in only under the rule for them; an empty list is passed otherwise.
    q.copyTypes = copyTypesOfBoxes(b, rules_.otherSalesInSale ? types.otherSale : QStringList(), types.scheme);
  }
  q.bonus = rules_.bonus(b);
  return true;
}

// Runs in a fixed order: unit, empty layout, dates, copy types, then the remaining choices. Each
// refusal returns before the worker is started.
void MultiDayForm::ShowReport() {
  // This refusal comes before the layout, so the report on show stays; the later ones leave empty
  // sheets.
  if (rules_.unitRequired && TxUnitCode->text().trimmed().isEmpty()) {
    info(kSelectUnitText);
    TxUnitCode->setFocus();
    return;
  }
  // Nothing of an earlier report stays while this one is refused or built.
  layOut(Dates->layoutDates(dateChecks()));
  // No value means refused. Where the unit is optional, a report of no unit goes on with an empty
  // string, which the holiday choice further down tests for.
  const std::optional<QString> unit = unitPicker_->reportUnit(!rules_.unitRequired, kSelectUnitText);
  if (!unit) return;
  const std::optional<MultiDayDates::Choice> dates = Dates->reportDates(dateChecks());
  if (!dates) return;
  MultiDayRequest q = MultiDayRequest::of(WorkingYear::current(), WorkSession::current());
  if (!chooseCopyTypes(q)) return;
  q.unit = *unit;
  // A unit's paper is not printed on its own holidays.
  if (rules_.holidaysOfReportedUnit) q.holidayUnit = q.unit;
  q.category = category();
  q.categoryCode = TxCategoryCode->text().trimmed();
  // The group goes by the code its lookup stored, not by the text in the box.
  q.agentGroup = groupCode_;
  q.editionFromRoute = rules_.eveningCategories;
  q.characterExact = rules_.characterExact;
  // The combo box entry is translated into a letter by characterChoice, while typed text is taken
  // as it stands and marked as such by characterFromAgentChar.
  if (CbCharacter) {
    q.character = characterChoice(CbCharacter->currentText()).letter;
  } else {
    q.character = TxCharacter->text().trimmed();
    q.characterFromAgentChar = true;
  }
  // Only one box ticked narrows the report: Stall alone gives the stalls, Agent alone the agents.
  // Both or neither leave q.stalls at its initial value.
  if (ChAgent && ChAgent->isChecked() != ChStall->isChecked())
    q.stalls = ChStall->isChecked() ? StallChoice::StallsOnly : StallChoice::AgentsOnly;
  q.frozenLeftOut = rules_.frozenLeftOut;
  q.promoterOfProduct = rules_.promoterOfProduct;
  // A window without the box passes false, and the rule decides from there.
  q.autoAmendments = rules_.autoAmendments(ChAuto && ChAuto->isChecked());
  q.dates = dates->dates;
  q.lastDate = dates->lastDate;
  q.returns = rules_.returns;
  q.disabledLeftOut = rules_.disabledLeftOut;
  q.masterAreaRequired = rules_.masterAreaRequired;
  q.areaByCode = rules_.areaByCode;
  // Called once the fields above are filled, and before the holiday unit falls back to the working
  // unit.
  completeRequest(q);

  // A report of no unit skips the working unit's holidays.
  if (q.holidayUnit.isEmpty() && q.unit.isEmpty()) q.holidayUnit = ctx().UnitCode;
  // Read on a worker (the request holds the year's schema and product); laid out and written
  // here once the reading has ended.
  buildAndLay([q](Db& db) { return computeMultiDayPrintOrder(db, q); },
              [this, dates = q.dates](MultiDayReport& report) {
                // Uses the dates the request was computed for, not the pickers, which may have
                // changed while the worker was reading. It also clears the shown report, so it
                // must come before the next assignment.
                layOut(dates);
                shownReport_ = std::move(report);
                // The evening paper is tested first, so its own fill is used whatever the blocks
                // rule says.
                auto fill = rules_.kind == MultiDayKind::EveningPaper ? fillEveningPaperSheets
                            : rules_.blocks                            ? fillMultiDayBlocks
                                                                       : fillMultiDaySheets;
                // The unsold print order keeps the working unit's name over its sheets.
                shownSheets_ = fill(FBook->sheet(), FBookSummary->sheet(), shownReport_, shownSpec_,
                                    rules_.kind == MultiDayKind::Unsold ? ctx().CurrentUnitName : TxUnitName->text());
                despatchRow_ = shownSheets_.rowCounter;
                // The box reacts only to clicks, so one already ticked has to be applied to the
                // new rows here, after shownReport_ and shownSheets_ are set.
                if (ChZero && ChZero->isChecked()) ChZero_Click();
              });
}

// Applies the box to the sheet on show, ticked or unticked, without reading the database again.
void MultiDayForm::ChZero_Click() {
  if (!ChZero) return;
  applyAvoidZero(FBook->sheet(), shownSheets_, shownReport_, ChZero->isChecked());
}

void MultiDayForm::exportSheet(bool summary, const QString& name) {
  SheetExport(summary ? FBookSummary->sheet() : FBook->sheet(), {name, 4, despatchRow_});
}

// Names the unit in the export titles: the working unit or the one typed in the box, as the window
// is set up.
QString MultiDayForm::exportUnit() const {
  return setup_.exportWorkingUnit ? ctx().UnitCode : TxUnitCode->text();
}

// Exports the tab in front; a window without tabs exports the despatch sheet. For a title T and a
// unit U the names are "T [Summary] U " and "T U ".
void MultiDayForm::ExportReport() {
  const bool summary = SSTab1 && SSTab1->currentIndex() == 1;
  exportSheet(summary, windowTitle() + (summary ? " [Summary] " : " ") + exportUnit() + " ");
}

// Exports the despatch sheet whichever tab is in front, with both range dates in the name.
void MultiDayForm::ExportDespatch() {
  exportSheet(false, windowTitle() + " - " + " " + exportUnit() + " " + shortDate(Dates->DTFrom->date()) +
                         " To  " + shortDate(Dates->DTTo->date()));
}

// The name carries the From date alone.
void MultiDayForm::ExportSummary() {
  exportSheet(true, "Summary - " + QStringLiteral(" ") + exportUnit() + " " + shortDate(Dates->DTFrom->date()));
}

void MultiDayForm::summaryClicked() { FrControls->show(); }

bool MultiDayForm::eventFilter(QObject* watched, QEvent* e) {
  // A double click on the parameter frame hides it, so the sheets can be seen whole.
  if (watched == FrControls && e->type() == QEvent::MouseButtonDblClick) {
    FrControls->hide();
    return true;
  }
  // Other events, and those of other watched objects, go on to the base class.
  return ReportForm::eventFilter(watched, e);
}

// Offers the codes of the chosen category and writes the pick into both boxes. When there is no
// lookup to show or the database fails, the pick stays empty and both are overwritten with nothing
// but the name's two leading spaces.
void MultiDayForm::categoryLookup() {
  QString promoterProduct = ctx().ProductCode;
  // Under this setting the evening paper keeps its own promoters, and any other product uses those
  // of ZAV.
  if (setup_.promotersOfDailyOrEvening && promoterProduct != kEveningPaper) promoterProduct = QStringLiteral("ZAV");
  // The qualifier is needed: inside the class the plain name finds this method, not the free
  // function.
  const std::optional<LookupRequest> r =
      circ::categoryLookup(WorkingYear::current(), category(), TxUnitCode->text(), promoterProduct);
  QStringList chosen;
  if (r) {
    try {
      chosen = frmListView::pick(*r);
    } catch (const DbError& e) {
      info(e.text());
    }
  }
  // Code first: changing it empties the name box through textChanged. value() gives an empty
  // string when nothing was picked.
  TxCategoryCode->setText(chosen.value(0));
  TxCategoryName->setText(QStringLiteral("  ") + chosen.value(1));
}

// Stores the group's code for the request and shows its name. An empty pick or a database error
// clears both, so a stale code cannot outlive its name.
void MultiDayForm::groupLookup() {
  const LookupRequest r =
      agentGroupLookup(WorkingYear::current(), setup_.groupsOfWorkingUnit ? ctx().UnitCode : TxUnitCode->text(),
                       setup_.groupsWithMembersOnly, setup_.groupCaption, setup_.groupHeaders);
  QStringList chosen;
  try {
    chosen = frmListView::pick(r);
  } catch (const DbError& e) {
    info(e.text());
  }
  groupCode_ = chosen.value(0);
  TxGroup->setText(chosen.value(1));
}

// Handles the keys of each box in turn, by the widget they are meant for, and returns true for
// those that need nothing more done. F1 opens the lookups, Delete clears a choice.
bool MultiDayForm::onKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  // In the unsold window any key in the unit box empties the category's code.
  if (receiver == TxUnitCode && rules_.kind == MultiDayKind::Unsold && key != Qt::Key_Tab &&
      key != Qt::Key_Backtab) {
    TxCategoryCode->clear();
    return false;
  }
  if (receiver == TxCategoryCode) {
    // The code box takes a code only from its lookup: any other key empties it first.
    if (key == Qt::Key_F1) {
      categoryLookup();
      return true;
    }
    // Keys that carry no text, such as the arrows, leave the code as it is.
    if (!e->text().isEmpty() || key == Qt::Key_Delete || key == Qt::Key_Backspace) {
      TxCategoryCode->clear();
      // Set after the clear, which empties the name through textChanged; the two spaces are what
      // an empty lookup leaves too.
      TxCategoryName->setText(QStringLiteral("  "));
      return key == Qt::Key_Delete || key == Qt::Key_Backspace;
    }
    return false;
  }
  if (TxGroup && receiver == TxGroup) {
    if (key == Qt::Key_F1) {
      groupLookup();
      return true;
    }
    if (key == Qt::Key_Delete) {
      TxGroup->clear();
      // The request reads the stored code, so emptying the box alone would still restrict the
      // report to the group.
      groupCode_.clear();
      return true;
    }
    return false;
  }
  if (receiver == CbCategory || CbCategory->isAncestorOf(receiver)) {
    // setCurrentIndex does not emit activated, so the code is cleared by the next line and not by
    // the handler from the constructor.
    if (key == Qt::Key_Delete) CbCategory->setCurrentIndex(-1);
    // Tabbing through the category keeps the code; any other key may change the category and drops
    // it.
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab) TxCategoryCode->clear();
    return key == Qt::Key_Delete;
  }
  if (CbCharacter && (receiver == CbCharacter || CbCharacter->isAncestorOf(receiver)) && key == Qt::Key_Delete) {
    CbCharacter->setCurrentIndex(-1);
    return true;
  }
  return false;
}

}  // namespace circ
