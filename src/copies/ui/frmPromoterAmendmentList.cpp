#include "copies/ui/frmPromoterAmendmentList.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/Db.h"
#include "common/core/GenerationLookups.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/AmendmentList.h"
#include "copies/core/PromoterAmendmentStore.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ {

namespace {
void pickInto(const LookupRequest& r, QLineEdit* box, QLabel* name) {
  frmListView::ShowForm(r);
  WorkingContext& c = ctx();
  box->setText(c.LookupResult1);
  name->setText(c.LookupResult2);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}
}  // namespace

frmPromoterAmendmentList::frmPromoterAmendmentList()
    : SheetListForm("Promoter Canvassed Amendments", "Promoter Canvassed Amendments") {
  setObjectName("frmPromoterAmendmentList");
  TxDate = named(new DateBox(nextOpenAmendmentDate(WorkingYear::current(), ctx().UnitCode)), "TxDate");
  TxDate->setDisplayFormat("dd-MMM-yyyy");
  TxDate->setCalendarPopup(true);
  ChReverse = named(new QCheckBox("Reverse Amendment"), "ChReverse");
  TxScheme = named(new QLineEdit, "TxScheme");
  LbSchemeName = named(new QLabel, "LbSchemeName");
  TxAgentCode = named(new QLineEdit, "TxAgentCode");
  LbAgentName = named(new QLabel, "LbAgentName");
  CmSearch = named(new QPushButton("&Search"), "CmSearch");
  CmShow->setText("Show");
  params->addWidget(new QLabel("Select Date"), 0, 0);
  params->addWidget(TxDate, 0, 1);
  params->addWidget(ChReverse, 0, 2);
  params->addWidget(new QLabel("Scheme"), 1, 0);
  params->addWidget(TxScheme, 1, 1);
  params->addWidget(LbSchemeName, 1, 2);
  params->addWidget(new QLabel("Agent"), 2, 0);
  params->addWidget(TxAgentCode, 2, 1);
  params->addWidget(LbAgentName, 2, 2);
  params->addWidget(CmSearch, 2, 3);
  for (QLineEdit* b : {TxAgentCode, TxScheme}) selectAllOnClick(b);
  connect(TxAgentCode, &QLineEdit::textEdited, LbAgentName, &QLabel::clear);
  connect(TxScheme, &QLineEdit::textEdited, LbSchemeName, &QLabel::clear);
  // Show and Search give the promoter view whatever the box says.
  disconnect(CmShow, &QPushButton::clicked, nullptr, nullptr);
  connect(CmShow, &QPushButton::clicked, this, [this] { showView(View::Promoter); });
  connect(CmSearch, &QPushButton::clicked, this, [this] { showView(View::Promoter); });
  layColumns(View::Promoter);
}

void frmPromoterAmendmentList::showView(View v) {
  layColumns(v);
  CmShow_Click();
}

void frmPromoterAmendmentList::layColumns(View v) {
  view_ = v;
  if (v == View::Promoter)
    setColumns({{"Code", 1500},
                {"Agent Name", 10000},
                {"Subscriber", 8700},
                {"Copy Type", 4000},
                {QString(), 0, false, true},
                {"Plus", 2000, true},
                {"Minus", 2000, true},
                {QString(), 0, false, true},
                {"Amendment code", 0, false, true},
                {"Amendment Sub Code", 0, false, true}});
  else {
    QList<Column> c{{"Code", 1500},        {"Agent Name", 10000}, {"Combination", 8700}, {"Prev", 2000, true},
                    {"Plus", 2000, true},  {"Minus", 2000, true}, {"Total", 2000, true}};
    if (v == View::Reverse) c << Column{"Amendment Code", 2500};
    setColumns(c);
  }
}

SheetListForm::RowsReader frmPromoterAmendmentList::listReader() {
  return [scope = workingCopiesScope(), view = view_, day = TxDate->date(), scheme = TxScheme->text(),
          agent = TxAgentCode->text()](Db& db) {
    switch (view) {
      case View::Reverse: return reverseAmendmentRows(db, scope, day, scheme);
      case View::Combination: return combinationAmendmentRows(db, scope, day, scheme);
      case View::Promoter: break;
    }
    return canvassedListRows(db, scope, day, agent);
  };
}

QString frmPromoterAmendmentList::exportName() const {
  return "AMD " + ctx().UnitCode + " - " + TxDate->date().toString("dd-MMM-yyyy");
}

void frmPromoterAmendmentList::newRecord() {
  if (auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmPromoterAmendments"))) w->CmNew_Click();
}

bool frmPromoterAmendmentList::onKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (key == Qt::Key_F1 && receiver == TxAgentCode) {
    pickInto(amendListAgentLookup(WorkingYear::current(), ctx().UnitCode, TxAgentCode->text()), TxAgentCode,
             LbAgentName);
    return true;
  }
  if (key == Qt::Key_F1 && receiver == TxScheme) {
    pickInto(schemeCombinationLookup(WorkingYear::current(), TxScheme->text()), TxScheme, LbSchemeName);
    return true;
  }
  if (key == Qt::Key_F5) {
    showView(ChReverse->isChecked() ? View::Reverse : View::Promoter);
    return true;
  }
  if (key == Qt::Key_F11) {
    showView(View::Combination);
    return true;
  }
  if (enter && receiver == TxDate) CmShow->setFocus();
  else if (enter && receiver == TxScheme) TxAgentCode->setFocus();
  else if (enter && receiver == TxAgentCode) CmSearch->setFocus();
  else return SheetListForm::onKey(e, receiver);
  return true;
}

CIRC_REGISTER_WINDOW(frmPromoterAmendmentList);

}  // namespace circ
