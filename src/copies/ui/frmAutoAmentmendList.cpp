/*
 * Shows a unit's week-day changes, optionally narrowed by a category and a code. The category must
 * be picked before its codes can be looked up, as the lookup depends on both the unit and the
 * category. Show and Search run the same base action, which gets its rows through the reader made
 * by listReader. Lookup results arrive in the shared context and are emptied once copied.
 */
#include "copies/ui/frmAutoAmentmendList.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/AmendmentList.h"
#include "copies/core/WeekDayStore.h"
#include "copies/ui/frmAmendments.h"

namespace circ {

namespace {

// Show, Export and Close: the list opens no amendment.
SheetListForm::ListButtons autoListButtons() {
  SheetListForm::ListButtons b;
  b.show = QStringLiteral("Show - F5");
  b.newText.clear();
  b.view.clear();
  b.remove.clear();
  return b;
}

}  // namespace

frmAutoAmentmendList::frmAutoAmentmendList()
    : SheetListForm("Auto Amendment List", "Automatic Amendments", autoListButtons()) {
  setObjectName("frmAutoAmentmendList");
  // This list's Show button is its "Show - F5" (named as its view button); it opens no entry.
  delete CmView;
  CmView = CmShow;
  CmView->setObjectName("CmView");
  TxUnitCode = named(new QLineEdit(ctx().UnitCode), "TxUnitCode");
  TxUnitName = named(new QLineEdit(ctx().CurrentUnitName), "TxUnitName");
  CbCategory = named(new QComboBox, "CbCategory");
  CbCategory->addItems({"Promoter", "Edition"});
  // No category is chosen at first: currentText is then empty in the reader's choice, and
  // categoryLookup refuses to go on until one is picked.
  CbCategory->setCurrentIndex(-1);
  TxCategoryCode = named(new QLineEdit, "TxCategoryCode");
  TxCategoryName = named(new QLineEdit, "TxCategoryName");
  CmSearch = named(new QPushButton("&Search"), "CmSearch");
  auto* search = new QGroupBox("Search");
  auto* g = new QGridLayout(search);
  g->addWidget(new QLabel("Unit"), 0, 0);
  g->addWidget(TxUnitCode, 0, 1);
  g->addWidget(TxUnitName, 0, 2);
  g->addWidget(new QLabel("Select Category"), 1, 0);
  g->addWidget(CbCategory, 1, 1);
  g->addWidget(new QLabel("Code"), 2, 0);
  g->addWidget(TxCategoryCode, 2, 1);
  g->addWidget(TxCategoryName, 2, 2);
  g->addWidget(CmSearch, 2, 3);
  params->addWidget(search, 0, 0, 1, -1);
  for (QLineEdit* b : {TxUnitCode, TxCategoryCode}) selectAllOnFocus(b);
  // Only typing clears the name; the setText calls in categoryLookup do not raise textEdited, so
  // the looked-up pair stays together.
  connect(TxCategoryCode, &QLineEdit::textEdited, TxCategoryName, &QLineEdit::clear);
  connect(CmSearch, &QPushButton::clicked, this, &ReportForm::CmShow_Click);
  setColumns({{"Slno", 1000},
              {"Code", 1500},
              {"Agent Name", 7000},
              {"Subscriber", 8000},
              {"Sun", 1500, true},
              {"Mon", 1500, true},
              {"Tue", 1500, true},
              {"Wed", 1500, true},
              {"Thu", 1500, false, true},
              {"Fri", 1500, false, true},
              {"Sat", 1500, false, true},
              {"Promoter", 10500},
              {"Created By", 4000},
              {"Created Date", 2750},
              {"WEF Date", 2750}});
  setMinimumRows(25);
}

SheetListForm::RowsReader frmAutoAmentmendList::listReader() {
  // The texts are read and trimmed now and captured by value, so the returned reader depends on no
  // widget and needs only the database it is given.
  return [c = WeekDayListChoice{TxUnitCode->text().trimmed(), CbCategory->currentText(), TxCategoryCode->text().trimmed()},
          year = WorkingYear::current()](Db& db) { return weekDayListRows(db, c, year); };
}

QString frmAutoAmentmendList::exportName() const { return "Auto Amendments " + TxUnitCode->text(); }

void frmAutoAmentmendList::newRecord() {
  const QDate first = nextOpenAmendmentDate(WorkingYear::current(), TxUnitCode->text().trimmed());
  // The cast gives null if the registry returns no window or one of another type, and then nothing
  // further happens.
  if (auto* w = qobject_cast<frmAmendments*>(WindowRegistry::open("frmAmendments"))) w->SetForm(first);
}

void frmAutoAmentmendList::categoryLookup() {
  // The checks run in the order in which the boxes are filled, and each puts the focus on the box
  // that is lacking, so the query is not run with an empty unit or without a category.
  if (TxUnitCode->text().trimmed().isEmpty()) {
    info("Please Select The Unit Code.   ");
    TxUnitCode->setFocus();
    return;
  }
  if (CbCategory->currentIndex() < 0) {
    info("Please Select the category.   ");
    CbCategory->setFocus();
    return;
  }
  try {
    frmListView::ShowForm(
        weekDayCategoryLookup(WorkingYear::current(), CbCategory->currentText(), TxUnitCode->text().trimmed()));
  } catch (const DbError& e) {
    info(e.text());
  }
  WorkingContext& c = ctx();
  TxCategoryCode->setText(c.LookupResult1);
  // The name is set off by two spaces, so with an empty result the box holds two spaces and is not
  // empty; test it trimmed.
  TxCategoryName->setText("  " + c.LookupResult2);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

bool frmAutoAmentmendList::onKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  // F1 depends on the box that has the key: the unit box lists the user's units, the code box the
  // codes of the chosen category. In other boxes it falls through to the base form.
  if (key == Qt::Key_F1 && receiver == TxUnitCode) {
    frmListView::ShowForm(unitsOfUserLookup(ctx().MasterDb, ctx().UserId));
    WorkingContext& c = ctx();
    TxUnitCode->setText(c.LookupResult1);
    TxUnitName->setText(c.LookupResult2);
    c.LookupResult1.clear();
    c.LookupResult2.clear();
    return true;
  }
  if (key == Qt::Key_F1 && receiver == TxCategoryCode) {
    categoryLookup();
    return true;
  }
  if (key == Qt::Key_Delete && receiver == TxUnitCode) {
    TxUnitCode->clear();
    TxUnitName->clear();
    return true;
  }
  // Enter leads from the unit to the category and from the code to Search; elsewhere the base form
  // decides what it does.
  if (enter && receiver == TxUnitCode) CbCategory->setFocus();
  else if (enter && receiver == TxCategoryCode) CmSearch->setFocus();
  else return SheetListForm::onKey(e, receiver);
  return true;
}

CIRC_REGISTER_WINDOW(frmAutoAmentmendList);

}  // namespace circ
