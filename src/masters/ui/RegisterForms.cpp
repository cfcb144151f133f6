/*
 * Builds a master window and a list window for any register from its RegisterKind, which gives the
 * fields, columns, captions, rights and year rules. The constructor turns each field into boxes
 * kept under the box name, in dates_ for dates and in boxes_ for the rest; typed() gathers them
 * into a record by column, and loadRecord() spreads a stored record back over them. Reading,
 * saving and deleting go through a RegisterStore made anew for each call, so each uses the working
 * year and session of that moment.
 */
#include "masters/ui/RegisterForms.h"

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/RegisterStore.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {
// The register's store in the working year, stamped with the working user.
RegisterStore workingStore(Db& db, const RegisterKind& kind) {
  return RegisterStore(db, kind, WorkingYear::current(), WorkSession::current());
}
}  // namespace

// ---- master ----

RegisterMasterForm::RegisterMasterForm(const RegisterKind& kind) : kind_(kind) {
  setObjectName(kind.masterForm);
  setCaption(kind.masterCaption, kind.masterTitle);
  TxCode = addCodeBox("Code");
  lock(TxCode);
  QList<QWidget*> chain{TxCode};
  QList<QLineEdit*> selecting{TxCode};
  for (const RegisterField& f : kind.fields) {
    if (f.kind == RegisterFieldKind::Date) {
      auto* d = named(new DateBox(today()), f.box);
      d->setDisplayFormat("dd-MMM-yyyy");
      d->setCalendarPopup(true);
      addRow(f.label, {d});
      dates_.insert(f.box, d);
      chain << d;
      // A date field ends here and never enters boxes_, so every later loop over the fields must
      // test for Date before it looks up a box.
      continue;
    }
    // Only these two box names make a name box. A register with neither leaves nameBox() null,
    // which is why it is tested before the focus for New is set.
    const bool isName = f.box == "TxName" || f.box == "TxShakhaName";
    QLineEdit* b = isName ? addNameBox(f.label, f.box) : addBox(f.box, f.label);
    boxes_.insert(f.box, b);
    chain << b;
    selecting << b;
    if (f.kind == RegisterFieldKind::Lookup) {
      lock(b);
      QLineEdit* name = addBox(f.nameBox, QString(), b);
      lock(name);
      boxes_.insert(f.nameBox, name);
      selecting << name;
      nameFollowsCode(b, name);
      // The lookup is copied into the handler, which runs long after this loop; the year is read
      // at each F1, not when the window is built.
      const auto lookup = f.lookup;
      onF1(b, [this, lookup, b, name] { lookupInto(lookup(WorkingYear::current()), b, name); });
    }
  }
  QList<std::pair<QLineEdit*, QString>> stored{{TxCode, kind.codeColumn}};
  for (const RegisterField& f : kind.fields)
    if (f.kind != RegisterFieldKind::Date) stored.append({boxes_.value(f.box), f.column});
  boundToColumns(qualified(ctx().FinDb, kind.table), stored);
  // Blanks count as content: only a box without any character is empty. The code box shows the
  // series' number New previewed; the store takes its own.
  if (!kind.codeRequired.isEmpty()) requireTyped(TxCode, kind.codeRequired, TxCode, true);
  requireRules([this] { return checkRegisterFields(kind_, typed()); }, true, true);

  // The kind is captured by reference here and in the edit guard below, so it must outlive the
  // window. The unit is read whenever a number is asked for.
  setCodeSeries([&kind] { return kind.seriesKey(ctx().UnitCode); });
  if (nameBox()) setNewFocus(nameBox());
  if (kind.table == "circ_shakhamaster") setEnterChain({TxCode, nameBox()});
  setEnterChain(kind.table == "circ_shakhamaster" ? chain.mid(1) : chain);
  selectOnFocus(selecting);
  setEscCloses(true);
  setCancelClears(false);

  // Edit: in view state only; the year where the register tests it; the right, silently;
  // and only a record that is stored.
  addGuard([this] { return state() == State::Browse; }, OnEdit);
  if (kind.yearGuard & YearOnNewSave) guardYear(OnNew | OnSave);
  if (kind.yearGuard & YearOnEdit) guardYear(OnEdit);
  // The right is tested before the store is asked whether the record exists, so a user without it
  // is not told that the record is missing.
  addGuard([&kind] { return kind.mayEdit(ctx().UserId); }, OnEdit);
  addGuard(
      [this] {
        if (workingStore(Db::shared(), kind_).isStored(TxCode->text().trimmed())) return true;
        info(kNothingChanged);
        return false;
      },
      OnEdit);
  // A code New previewed and Cancel left may be another workstation's record by now.
  guardShownRecord(OnEdit);
  openWindow();
}

QString RegisterMasterForm::table() const { return qualified(ctx().FinDb, kind_.table); }

ColumnValues RegisterMasterForm::updateKey() const {
  // The code is trimmed here as in the stored test and in saveEdit, so that all three address the
  // same record.
  return {{"unit_code", ctx().UnitCode.trimmed()}, {kind_.codeColumn, TxCode->text().trimmed()}};
}

bool RegisterMasterForm::loadRecord(const QString& key) {
  const auto r = workingStore(Db::shared(), kind_).load(key);
  if (!r) {
    // A code without a record still counts as loaded: the code is shown in capitals and true is
    // returned. Unless the kind keeps them, the boxes are emptied first, so that another record's
    // values do not stand under this code; the code has to be set after that.
    if (!kind_.keepBoxesForUnknownCode) ClearFields();
    TxCode->setText(key.toUpper());
    return true;
  }
  TxCode->setText(r->value(kind_.codeColumn).toString());
  for (const RegisterField& f : kind_.fields) {
    if (f.kind == RegisterFieldKind::Date) {
      dates_.value(f.box)->setDate(r->value(f.column).toDate());
      continue;
    }
    boxes_.value(f.box)->setText(r->value(f.column).toString());
    // The name is set after its code, because nameFollowsCode ties the name box to changes of the
    // code box.
    if (f.kind == RegisterFieldKind::Lookup) boxes_.value(f.nameBox)->setText(r->value(f.nameAlias).toString());
  }
  return true;
}

RegisterRecord RegisterMasterForm::typed() const {
  RegisterRecord r;
  for (const RegisterField& f : kind_.fields) {
    if (f.kind == RegisterFieldKind::Date) r.insert(f.column, dates_.value(f.box)->date());
    else r.insert(f.column, boxes_.value(f.box)->text());
    // A lookup field gives two entries, the code under its column and the name under its alias,
    // the same keys loadRecord() reads.
    if (f.kind == RegisterFieldKind::Lookup) r.insert(f.nameAlias, boxes_.value(f.nameBox)->text());
  }
  return r;
}

void RegisterMasterForm::saveNew(Db& db) {
  // The box takes the number the store returned, which may differ from the one previewed. If New
  // showed 41 and another workstation has stored 41 meanwhile, the clerk sees the number really
  // given.
  TxCode->setText(workingStore(db, kind_).insert(typed()));
}

int RegisterMasterForm::saveEdit(Db& db) {
  return workingStore(db, kind_).rewrite(TxCode->text().trimmed(), typed());
}

void RegisterMasterForm::afterNewStarted() {
  // A date box always holds some date and cannot be left empty, so a new record starts from today
  // and not from the dates of the record shown before.
  for (QDateEdit* d : dates_) d->setDate(today());
}

QStringList RegisterMasterForm::listRow() const {
  RegisterRecord r = typed();
  // typed() holds the kind's fields and lookup names but neither code nor unit, so both are added
  // before the row for the list is formed.
  r.insert(kind_.codeColumn, TxCode->text());
  r.insert("unit_code", ctx().UnitCode);
  return writeBackRow(kind_, r);
}

// ---- list ----

RegisterListForm::RegisterListForm(const RegisterKind& kind) : kind_(kind) {
  setObjectName(kind.listForm);
  setCaption(kind.listCaption, kind.listTitle);
  QList<GridColumn> columns{{}};
  // A negative width stands for none given and becomes 1000, while 0 is kept: -1 gives 1000, 0
  // gives 0 and 2400 gives 2400.
  for (const RegisterColumn& c : kind.columns) columns << GridColumn{c.header, c.twips < 0 ? 1000 : c.twips, c.field};
  setGrid(kind.gridName, columns);
  // Column 1 is the kind's first column, after the empty leading one, so a kind must list its code
  // first for the detail window to get the right key.
  setDetail(kind.masterForm, 1);
  setDelete("CmDelete", [this] { removeCurrent(); });
  setWriteBackByKey(true);
}

ListForm::Query RegisterListForm::listQuery() const {
  const RegisterStore::Query q = workingStore(Db::shared(), kind_).listQuery();
  return {q.sql, q.params};
}

void RegisterListForm::removeCurrent() {
  if ((kind_.yearGuard & YearOnDelete) && !yearOpenForChanges()) return;
  // Refused without a message, and before the clerk is asked anything.
  if (!kind_.mayDelete(ctx().UserId)) return;
  const QString code = currentCode();
  if (code.isEmpty()) return;
  // The record as it stands when the clerk asks to delete it: a change stored elsewhere while
  // the question waits is not deleted unseen.
  const ShownRecord shown = workingStore(Db::shared(), kind_).shown(code);
  if (!askYesNo("Are you sure you want to delete the " + kind_.recordName + " " + code + "?")) return;
  // remove() is given the state read before the question, and it answers with a text: empty when
  // the record is gone, otherwise the reason to show. The other reasons leave the grid as it is.
  const QString refused = workingStore(Db::shared(), kind_).remove(code, shown);
  if (!refused.isEmpty()) {
    info(refused);
    // A record changed elsewhere is listed afresh, as stored now.
    if (refused == kChangedElsewhere) FillGrid();
    return;
  }
  FillGrid();
}

// Windows are opened by name, so the masterForm text a kind hands to setDetail has to match a name
// registered here.
CIRC_REGISTER_WINDOW(frmResAssociationList);
CIRC_REGISTER_WINDOW(frmResAssociationMaster);
CIRC_REGISTER_WINDOW(frmWellWisherList);
CIRC_REGISTER_WINDOW(frmWellWisherMaster);
CIRC_REGISTER_WINDOW(frmEventList);
CIRC_REGISTER_WINDOW(frmEventMaster);
CIRC_REGISTER_WINDOW(frmUnionList);
CIRC_REGISTER_WINDOW(frmUnionMaster);
CIRC_REGISTER_WINDOW(frmShakhaListNew);
CIRC_REGISTER_WINDOW(frmShakhaMasterNew);
CIRC_REGISTER_WINDOW(frmShakhaList);
CIRC_REGISTER_WINDOW(frmShakhaMaster);

}  // namespace circ
