/*
 * Shows and edits one scheme: its name, duration, amount, billing cycle and the products it
 * covers, which move between a list of available and a list of assigned ones. entry() gathers the
 * boxes into one SchemeEntry for the rule check, the insert and the update, and loadRecord fills
 * them the other way round. The billing cycle decides which products are offered, so choosing
 * another one empties the assigned list. shown_ holds the scheme as last loaded or saved, and
 * updateScheme gets it along with the new entry to detect a change made elsewhere.
 */
#include "schemes/ui/frmSchemeMaster.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "schemes/core/SchemeWindowReads.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

// Both lists share this column order: codesOf and move rely on the name in column 0, the code in 1
// and the priority in 2.
QTreeWidget* checkList(const QString& name, const QString& first) {
  auto* l = new QTreeWidget;
  l->setObjectName(name);
  l->setHeaderLabels({first, "Code", "Priority", "Bill Cycle"});
  l->setRootIsDecorated(false);
  return l;
}

void addItem(QTreeWidget* list, const QStringList& cells) {
  auto* it = new QTreeWidgetItem(list, cells);
  it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
  // Qt draws a check box only once a check state is set. An item also starts unticked after a
  // move, so a second click on the other arrow does not bring it straight back.
  it->setCheckState(0, Qt::Unchecked);
}

// Takes every row in display order, ticked or not: ticks only mark what the arrows move, while
// standing in the list is what assigns a product.
QStringList codesOf(const QTreeWidget* list) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(1);
  return out;
}

}  // namespace

frmSchemeMaster::frmSchemeMaster() {
  setObjectName("frmSchemeMaster");
  setCaption("Scheme Master", "Scheme Master");
  TxSchemeCode = addCodeBox("Scheme Code", "TxSchemeCode");
  lock(TxSchemeCode);
  TxSchemeName = addNameBox("Name", "TxSchemeName");
  addRow("Duration", {});
  TxYears = addBox("TxYears", "Years");
  TxMonths = addBox("TxMonths", "Months", TxYears);
  TxDays = addBox("TxDays", "Days", TxMonths);
  TxAmount = new AmountEdit(this, 12, 2, false, 1);
  TxAmount->setObjectName("TxAmount");
  addRow("Amount", {TxAmount});
  // The position in this box is stored as the bill type, 0 for weekly and 1 for monthly, so the
  // order of the two must not change.
  CbCycle = addComboBox("CbCycle", "Billing Cycle", {"Weekly", "Monthly"});

  LstAll = checkList("LstAll", "Products");
  LsvSelected = checkList("LsvSelected", "Group Members");
  ImgAdd = new QToolButton;
  ImgAdd->setObjectName("ImgAdd");
  ImgAdd->setText(">>");
  ImgDelete = new QToolButton;
  ImgDelete->setObjectName("ImgDelete");
  ImgDelete->setText("<<");
  auto* moves = new QVBoxLayout;
  moves->addWidget(ImgAdd);
  moves->addWidget(ImgDelete);
  const auto titled = [](const char* title, QWidget* list) {
    auto* box = new QGroupBox(title);
    (new QVBoxLayout(box))->addWidget(list);
    return box;
  };
  auto* lists = new QHBoxLayout;
  lists->addWidget(titled("Available Products", LstAll));
  lists->addLayout(moves);
  lists->addWidget(titled("Assigned Products", LsvSelected));
  bodyLayout()->addLayout(lists);
  // Schemes are retired in the scheme list: the button has no action.
  CmDelete = named(new QPushButton("Delete - F6"), "CmDelete");
  // Inserting at Cancel's own index puts Delete directly before it.
  if (QBoxLayout* bar = layoutHolding(this, CmCancel)) bar->insertWidget(bar->indexOf(CmCancel), CmDelete);
  connect(ImgAdd, &QToolButton::clicked, this, &frmSchemeMaster::ImgAdd_Click);
  connect(ImgDelete, &QToolButton::clicked, this, &frmSchemeMaster::ImgDelete_Click);
  // The assigned products belong to the cycle left behind, so they are dropped and the new cycle's
  // visible products offered with none held back. This also runs when code changes the index,
  // which ClearFields and loadRecord have to allow for.
  connect(CbCycle, &QComboBox::currentIndexChanged, this, [this] {
    LsvSelected->clear();
    fillAvailable({}, true);
  });

  // The unit code is read when the function is called, not when the window is built.
  setCodeSeries([] { return "SC_" + ctx().UnitCode; });
  setKeysBound(false);
  setCancelClears(false);
  // An older year's schemes are read, never written, like every master's.
  guardYear();
  // Edit works on a scheme shown from storage: the code New previewed and Cancel left may be
  // another workstation's scheme by now.
  addGuard([this] { return !TxSchemeCode->text().trimmed().isEmpty(); }, OnEdit);
  guardShownRecord(OnEdit);
  requireRules([this] { return checkSchemeEntry(entry()); });
  setEnterChain({TxSchemeCode, TxSchemeName, TxYears, TxMonths, TxDays, TxAmount, CbCycle});
  selectOnFocus({TxSchemeCode, TxSchemeName, TxYears, TxMonths, TxDays, TxAmount});
  setNewFocus(TxSchemeName);
  boundToColumns(qualified(ctx().FinDb, "circ_schememaster"), {{TxSchemeName, "sch_name"}});
  // Comes last, once the boxes, guards, rules and focus order it works with are set up.
  openWindow();
}

void frmSchemeMaster::modeChanged(bool entry) {
  for (QWidget* w : {static_cast<QWidget*>(LstAll), static_cast<QWidget*>(LsvSelected)}) w->setEnabled(entry);
}

void frmSchemeMaster::ClearFields() {
  EntryForm::ClearFields();
  TxAmount->clear();
  // Goes before the lists are cleared: a change to -1 fires the cycle's handler, which refills the
  // available list, and the two clears below then empty it again.
  CbCycle->setCurrentIndex(-1);
  LsvSelected->clear();
  LstAll->clear();
}

SchemeEntry frmSchemeMaster::entry() const {
  SchemeEntry e;
  e.code = TxSchemeCode->text().trimmed();
  e.name = TxSchemeName->text();
  e.years = leadingCount(TxYears->text());
  e.months = leadingCount(TxMonths->text());
  e.days = leadingCount(TxDays->text());
  e.amount = TxAmount->value();
  e.billType = CbCycle->currentIndex();
  e.products = codesOf(LsvSelected);
  return e;
}

void frmSchemeMaster::saveNew(Db& db) {
  // Run again after a deadlock or a lock wait that ended (the unit's scheme series and the
  // shared copy-type series); each try takes its codes afresh.
  const SchemeEntry e = entry();
  QString code;
  Transaction::run(db, [&](Transaction& t) {
    code = insertScheme(db, WorkingYear::current(), WorkSession::current(), e);
    t.commit();
  });
  // Set only after the transaction has ended well, so a failed save leaves the box as it was. The
  // code stored may differ from the one previewed, and afterSaved loads the scheme by what stands
  // here.
  TxSchemeCode->setText(code);
}

// The scheme's own row and its product rows together make up the record, so a change to either
// counts. Without a code there is nothing to compare.
QList<ShownRecord::Part> frmSchemeMaster::shownParts() const {
  const QString code = TxSchemeCode->text().trimmed();
  if (code.isEmpty()) return {};
  const QString year = ctx().FinDb;
  return {ShownRecord::rowsOf(year, "circ_schememaster", {}, {{"sch_code", code}}),
          ShownRecord::rowsOf(year, "circ_schemedetails", {}, {{"sdet_sch_code", code}})};
}

int frmSchemeMaster::saveEdit(Db& db) {
  try {
    return updateScheme(db, WorkingYear::current(), WorkSession::current(), entry(), OldName(), shown_);
  } catch (const SchemeChangedElsewhere&) {
    // Translates the scheme store's exception into the one used for entry windows in general.
    throw ChangedElsewhere{};
  }
}

void frmSchemeMaster::afterSaved(bool) {
  // The scheme as this save stored it is the one its next edit compares with (an edit keeps
  // the amount it was created with, whatever the box shows).
  shown_ = entry();
  try {
    // If the scheme is no longer found, shown_ keeps the values of the boxes set above.
    if (const SchemeRecord r = loadScheme(Db::shared(), WorkingYear::current(), TxSchemeCode->text().trimmed());
        r.found)
      shown_ = r.entry;
  } catch (const DbError&) {
    // Stored all the same: the save's message stands, and the next edit compares with the boxes.
  }
}

// Products named in except are left out by code, so one already assigned is not offered a second
// time.
void frmSchemeMaster::fillAvailable(const QStringList& except, bool visibleOnly) {
  LstAll->clear();
  for (const QSqlRecord& q :
       billCycleProductRows(Db::shared(), WorkingYear::current(), CbCycle->currentIndex(), visibleOnly))
    if (!except.contains(q.value(1).toString()))
      addItem(LstAll, {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), QString()});
}

// The index advances only past unticked rows, because taking a row out shifts the next one into
// its place. With A, B ticked and C, A is passed at 0, B is taken at 1, and C is then examined at
// 1.
void frmSchemeMaster::move(QTreeWidget* from, QTreeWidget* to) {
  for (int i = 0; i < from->topLevelItemCount();) {
    QTreeWidgetItem* it = from->topLevelItem(i);
    if (it->checkState(0) != Qt::Checked) {
      ++i;
      continue;
    }
    addItem(to, {it->text(0), it->text(1), it->text(2), QString()});
    // The texts are copied before this, as the taken item belongs to the caller and is gone after
    // the delete.
    delete from->takeTopLevelItem(i);
  }
}

void frmSchemeMaster::ImgAdd_Click() { move(LstAll, LsvSelected); }
void frmSchemeMaster::ImgDelete_Click() { move(LsvSelected, LstAll); }

bool frmSchemeMaster::loadRecord(const QString& key) {
  const SchemeRecord r = loadScheme(Db::shared(), WorkingYear::current(), key);
  if (!r.found) {
    // A missing scheme leaves the boxes and shown_ untouched here; the result is true all the
    // same.
    recordNotFound();
    return true;
  }
  shown_ = r.entry;
  TxSchemeCode->setText(r.entry.code);
  TxSchemeName->setText(r.entry.name);
  TxYears->setText(QString::number(r.entry.years));
  TxMonths->setText(QString::number(r.entry.months));
  TxDays->setText(QString::number(r.entry.days));
  TxAmount->setValue(r.entry.amount);
  {
    // Without the blocker the cycle's handler would run a product query in the middle of the load,
    // only for its result to be thrown away below.
    const QSignalBlocker b(CbCycle);
    CbCycle->setCurrentIndex(r.entry.billType);
  }
  LsvSelected->clear();
  // Names and codes are parallel lists: position i in both must be the same product.
  for (int i = 0; i < r.entry.products.size(); ++i) addItem(LsvSelected, {r.productNames[i], r.entry.products[i], QString(), QString()});
  LstAll->clear();
  if (!r.entry.products.isEmpty()) fillAvailable(r.entry.products, false);
  return true;
}

CIRC_REGISTER_WINDOW(frmSchemeMaster);

}  // namespace circ
