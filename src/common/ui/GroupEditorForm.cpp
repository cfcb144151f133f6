/*
 * Edits groups of coded entries by moving ticked rows between an available and an assigned list,
 * while a GroupKind supplies the texts, columns, rules and storage. The window is either viewing
 * or in entry, and an entry is for a new group or, with EditMode_ set, for the shown one.
 * shownCode_, shownCreator_ and shown_ describe the group on display and are set or cleared
 * together with the lists, because Edit, Delete and Save act on them. Lists come either straight
 * from the shared connection or through a worker run, during which the controls that could disturb
 * them are disabled.
 */
#include "common/ui/GroupEditorForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ui/WorkingSeries.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "common/ui/SharedMenus.h"
#include "common/ui/CountingBar.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/TickImages.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"

namespace circ {

namespace {

// The caption of CmNew is also the window's state: inEntry() compares it with kSaveGroup, so
// setting any other text on that button ends the entry.
const QString kNewGroup = QStringLiteral("New Group");
const QString kSaveGroup = QStringLiteral("Save Group");
constexpr int kCodeRole = Qt::UserRole;
constexpr int kFieldsRole = Qt::UserRole + 1;

QTreeWidget* checkList(const QString& name, QWidget* parent) {
  auto* l = named(new QTreeWidget(parent), name);
  l->setRootIsDecorated(false);
  l->setUniformRowHeights(true);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return l;
}

void setColumns(QTreeWidget* list, const QList<GroupColumn>& columns) {
  QStringList headers;
  for (const GroupColumn& c : columns) headers << c.header;
  list->setColumnCount(int(columns.size()));
  list->setHeaderLabels(headers);
  for (int i = 0; i < columns.size(); ++i) {
    list->setColumnWidth(i, twips(columns[i].twips));
    if (columns[i].rightAligned) list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  }
}

// Builds a row that carries its whole entry: the code and all its fields are stored on column 0,
// not only those with a column in this list. An entry can therefore move to a list with other
// columns and back without losing a field.
QTreeWidgetItem* addEntry(QTreeWidget* list, const QList<GroupColumn>& columns, const GroupItem& item) {
  auto* row = new QTreeWidgetItem(list);
  for (int i = 0; i < columns.size(); ++i) {
    row->setText(i, item.fields.value(columns[i].field));
    if (columns[i].rightAligned) row->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  }
  QVariantHash fields;
  for (auto it = item.fields.cbegin(); it != item.fields.cend(); ++it) fields.insert(it.key(), it.value());
  row->setData(0, kCodeRole, item.code);
  row->setData(0, kFieldsRole, fields);
  row->setFlags((row->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  // The check box appears only once a state is set. New rows start unticked, so an entry just
  // moved is not moved back by the next press.
  row->setCheckState(0, Qt::Unchecked);
  return row;
}

// The reverse of addEntry: the entry is rebuilt from the stored data, never from the cell texts.
GroupItem entryOf(const QTreeWidgetItem* row) {
  GroupItem item{row->data(0, kCodeRole).toString(), {}};
  const QVariantHash fields = row->data(0, kFieldsRole).toHash();
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) item.fields.insert(it.key(), it.value().toString());
  return item;
}

}  // namespace

GroupEditorForm::GroupEditorForm(std::unique_ptr<GroupKind> kind, QWidget* parent, GroupLayout layout)
    : QWidget(parent),
      kind_(std::move(kind)),
      reader_(new WorkerRun(this)),
      readStop_(new RunStop(this, RunStop::Close::WhenStopped)),
      layout_(layout) {
  setObjectName(kind_->formName());
  setWindowTitle(kind_->caption());
  noMinMaxButtons(this);
  // The controls come first, since the lines below use CmCancelFill and the progress bar. load()
  // comes last because it may already start a background read, which needs reader_ watched and the
  // bar in its idle state.
  buildControls();
  readStop_->watch(reader_);
  readStop_->cancelWith(CmCancelFill);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return readStop_->key(e); });
  showFilling(false);
  load();
}

GroupEditorForm::~GroupEditorForm() = default;

void GroupEditorForm::buildControls() {
  LbHeading = headingLabel(kind_->heading(), this);

  GrGroup = named(new QTableWidget(this), "GrGroup");
  GrGroup->setColumnCount(5);
  GrGroup->horizontalHeader()->hide();
  GrGroup->verticalHeader()->hide();
  GrGroup->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrGroup->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrGroup->setSelectionMode(QAbstractItemView::SingleSelection);
  const QList<int> widths = kind_->groupColumnTwips();
  // A width of 0, or one missing from the kind's list, hides the column. Hidden cells are still
  // filled and read: GrGroup_Click takes the code and the creator from them whether they show or
  // not.
  for (int i = 0; i < 5; ++i) {
    const int w = i < widths.size() ? widths[i] : 0;
    GrGroup->setColumnHidden(i, w == 0);
    if (w > 0) GrGroup->setColumnWidth(i, twips(w));
  }

  TxProductGroup = named(new QLineEdit(this), "TxProductGroup");
  LbSerialNo = named(new QLabel(this), "LbSerialNo");
  LbSerialNo->setFrameShape(QFrame::Panel);
  LbSerialNo->setFrameShadow(QFrame::Sunken);
  LbFrame = named(new QLabel(kind_->frameCaption(), this), "LbFrame");
  LbAvailable = named(new QLabel(kind_->availableTitle(), this), "LbAvailable");
  LbAssigned = named(new QLabel(kind_->assignedTitle(), this), "LbAssigned");
  LstAll = checkList("LstAll", this);
  LsvSelected = checkList("LsvSelected", this);
  setColumns(LstAll, kind_->availableColumns());
  setColumns(LsvSelected, kind_->assignedColumns());

  ImgAdd = named(new QToolButton(this), "ImgAdd");
  ImgAdd->setArrowType(Qt::RightArrow);
  ImgAdd->setToolTip("Add");
  ImgDelete = named(new QToolButton(this), "ImgDelete");
  ImgDelete->setArrowType(Qt::LeftArrow);
  ImgDelete->setToolTip("Remove");

  CmNew = named(new QPushButton(kNewGroup, this), "CmNew");
  CmEdit = named(new QPushButton("Edit Group", this), "CmEdit");
  CmDelete = named(new QPushButton("Delete Group", this), "CmDelete");
  CmCancel = named(new QPushButton("Cancel", this), "CmCancel");
  CmClose = named(new QPushButton("Close", this), "CmClose");

  auto* nameBox = new QVBoxLayout;
  nameBox->addWidget(new QLabel("Name", this));
  nameBox->addWidget(TxProductGroup);
  nameBox->addWidget(new QLabel("Code", this));
  nameBox->addWidget(LbSerialNo);
  nameBox->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(GrGroup, 1);
  top->addLayout(nameBox);

  // panels_ is made before the layout is chosen, as both arrangements place it: below the lists,
  // or inside the assigned tab.
  panels_ = new QVBoxLayout;
  auto* page = new QVBoxLayout(this);
  page->addWidget(LbHeading);
  if (layout_.tabs) {
    buildTabs(page, top);
  } else {
    auto* available = new QVBoxLayout;
    available->addWidget(LbAvailable);
    available->addWidget(LstAll);
    auto* assigned = new QVBoxLayout;
    assigned->addWidget(LbAssigned);
    assigned->addWidget(LsvSelected);
    auto* lists = new QHBoxLayout;
    lists->addLayout(available, 1);
    lists->addLayout(centredPair(ImgAdd, ImgDelete));
    lists->addLayout(assigned, 1);
    page->addLayout(top);
    page->addWidget(LbFrame);
    page->addLayout(lists, 1);
    page->addLayout(panels_);
  }

  auto* bar = new QHBoxLayout;
  const CountingBarPair pair = addCountingBar(this, bar, "PbFill", "CmCancelFill");
  PbFill = pair.bar;
  CmCancelFill = pair.cancel;
  PbFill->setTextVisible(true);
  page->addLayout(bar);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {CmNew, CmEdit, CmDelete, CmCancel, CmClose}) buttons->addWidget(b);
  page->addLayout(buttons);
  resize(twips(11000), twips(8000));

  connect(CmNew, &QPushButton::clicked, this, &GroupEditorForm::CmNew_Click);
  connect(CmEdit, &QPushButton::clicked, this, &GroupEditorForm::CmEdit_Click);
  connect(CmDelete, &QPushButton::clicked, this, &GroupEditorForm::CmDelete_Click);
  connect(CmCancel, &QPushButton::clicked, this, &GroupEditorForm::CmCancel_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  connect(ImgAdd, &QToolButton::clicked, this, &GroupEditorForm::ImgAdd_Click);
  connect(ImgDelete, &QToolButton::clicked, this, &GroupEditorForm::ImgDelete_Click);
  connect(GrGroup, &QTableWidget::cellClicked, this, [this] { GrGroup_Click(); });
  // Enter tidies the name: trimmed and in capitals.
  connect(TxProductGroup, &QLineEdit::returnPressed, this,
          [this] { TxProductGroup->setText(TxProductGroup->text().trimmed().toUpper()); });
  // Mouse events of a tree widget go to its viewport, so the filter is installed there and
  // eventFilter compares against the viewports.
  LstAll->viewport()->installEventFilter(this);
  LsvSelected->viewport()->installEventFilter(this);
}

void GroupEditorForm::buildTabs(QVBoxLayout* page, QLayout* top) {
  // The tab captions name the lists.
  LbAvailable->hide();
  LbAssigned->hide();
  TabLists = named(new QTabWidget(this), "TabLists");
  auto* assignedTab = new QWidget(TabLists);
  auto* assigned = new QVBoxLayout(assignedTab);
  assigned->addLayout(top);
  assigned->addWidget(LbFrame);
  assigned->addWidget(LsvSelected, 1);
  assigned->addLayout(panels_);
  auto* availableTab = new QWidget(TabLists);
  auto* available = new QVBoxLayout(availableTab);
  available->addWidget(LstAll);
  TabLists->addTab(assignedTab, kind_->assignedTitle());
  TabLists->addTab(availableTab, kind_->availableTitle());
  // Add and Remove stay beside the tabs, whichever list shows.
  auto* body = new QHBoxLayout;
  body->addWidget(TabLists, 1);
  body->addLayout(centredPair(ImgAdd, ImgDelete));
  page->addLayout(body, 1);
}

// Database errors are shown and the window stays open with whatever was filled up to then.
void GroupEditorForm::load() {
  setViewing();
  TxProductGroup->setEnabled(false);
  try {
    kind_->open(Db::shared());
    // The group's name takes no more characters than its column holds.
    const GroupTables t = kind_->tables();
    fitBoxesToColumns(t.schema, t.groupTable, {{TxProductGroup, t.nameColumn}});
    FillGroupList();
    if (kind_->opensWithNewGroup()) {
      // Opens directly in entry. CmNew_Click clears the lists, shows the next code and fills the
      // available list itself, so none of that is done here.
      CmNew_Click();
    } else {
      FillAvailable();
      LbSerialNo->setText(workingSeriesValue(kind_->tables().seriesKey));
    }
  } catch (const DbError& e) {
    info(e.text());
  }
}

void GroupEditorForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Centred at the first show only; a window hidden and shown again keeps the place it was moved
  // to.
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

bool GroupEditorForm::inEntry() const { return CmNew->text() == kSaveGroup; }

// Ends an entry without touching the lists or the shown group. Callers that also drop the group
// clear those themselves.
void GroupEditorForm::setViewing() {
  CmNew->setText(kNewGroup);
  TxProductGroup->setEnabled(false);
  CmEdit->setEnabled(true);
  GrGroup->setEnabled(true);
  EditMode_ = false;
}

// Refills the grid in the column order that GrGroup_Click and refuseChangedElsewhere rely on: 1
// name, 3 creator's id, 4 code. The shown group is found again by its code, as its row may have
// moved.
void GroupEditorForm::FillGroupList() {
  const QList<GroupListing> groups = kind_->groups(Db::shared());
  GrGroup->clearContents();
  GrGroup->setRowCount(int(groups.size()));
  int current = -1;
  for (int r = 0; r < groups.size(); ++r) {
    const GroupListing& g = groups[r];
    const QStringList cells = {QString(), g.name, g.creatorName, g.creatorId, g.code};
    for (int c = 0; c < cells.size(); ++c) GrGroup->setItem(r, c, new QTableWidgetItem(cells[c]));
    if (!shownCode_.isEmpty() && g.code == shownCode_) current = r;
  }
  // Only moves the selection: cellClicked is not emitted, so the group is not read again.
  if (current >= 0) GrGroup->setCurrentCell(current, 1);
}

// Position 0 means no picture. Rows read from the database get 1, rows added by the user get 2 and
// rows taken out of the group get none.
void GroupEditorForm::mark(QTreeWidgetItem* row, int position) const {
  if (layout_.rowPictures && position > 0) row->setData(0, Qt::DecorationRole, tickImage(position));
}

void GroupEditorForm::fillList(QTreeWidget* list, const QList<GroupColumn>& columns, const QList<GroupItem>& items) {
  list->clear();
  for (const GroupItem& item : items) mark(addEntry(list, columns, item), 1);
}

// Lists what can still be assigned, leaving out the codes in `except`. Without a reader the list
// is full on return and a DbError reaches the caller; with one, the work goes to readLists and the
// list may fill only later. A call during a running read changes nothing.
void GroupEditorForm::FillAvailable(const QStringList& except) {
  if (reader_->busy()) return;
  LstAll->clear();
  if (!kind_->availableReader()) {
    fillList(LstAll, kind_->availableColumns(), kind_->available(Db::shared(), except));
    return;
  }
  readLists({}, except);
}

// Reads on the worker's connection, then fills the lists on the window's thread. An empty
// `members` means that only the available list is read and the assigned one is left alone.
void GroupEditorForm::readLists(const GroupKind::MembersReader& members, const QStringList& except) {
  struct Read {
    QList<GroupItem> members, available;
  };
  // Shared by the job and the end handler: the worker fills it and the window reads it after the
  // run has ended, so no widget is touched from the worker thread.
  auto read = std::make_shared<Read>();
  const bool started = reader_->start(
      [members, available = kind_->availableReader(), except, read](Db& db, BuildControl&) {
        QStringList leaveOut = except;
        if (members) {
          read->members = members(db);
          // The members just read are left out of the available list, so no code stands in both:
          // members A and B with an empty `except` give a leaveOut of A and B.
          for (const GroupItem& m : std::as_const(read->members)) leaveOut << m.code;
        }
        read->available = available(db, leaveOut);
      },
      [this](const BuildControl::Shown& shown) { PbFill->setFormat(QString::number(shown.rows) + " rows"); },
      [this, withMembers = bool(members), read](WorkerRun::Outcome outcome, const QString& error) {
        // Done before the outcome is looked at, because it hides the bar and resets its text;
        // later it would wipe out the stopped notice. It also has to precede setViewing, which
        // sets some of the same controls.
        showFilling(false);
        const bool stopped = outcome == WorkerRun::Outcome::Stopped || readStop_->stopAsked();
        const bool closing = readStop_->closeWaits();
        if (!readStop_->endedWell(outcome, error)) {
          // Without its members the group is not shown: an Edit would save the lists as they
          // stand over members never listed.
          if (withMembers) {
            shownCode_.clear();
            shownCreator_.clear();
            shown_ = {};
            LbSerialNo->clear();
            TxProductGroup->clear();
          } else if (stopped && !closing) {
            // An empty available list would pass for a unit without agents: the bar says it was
            // stopped, and a new group's entry ends so that New reads it again.
            showStopped(PbFill);
            if (inEntry() && !EditMode_) setViewing();
          }
          return;
        }
        if (withMembers) fillList(LsvSelected, kind_->assignedColumns(), read->members);
        fillList(LstAll, kind_->availableColumns(), read->available);
      });
  if (!started) return;
  readStop_->started();
  showFilling(true);
  // Where the platform waits for work, the lists are already filled when this returns.
  if (platform().awaitsWork()) reader_->wait();
}

bool GroupEditorForm::isFilling() const { return reader_->busy(); }

void GroupEditorForm::waitForFill() { reader_->wait(); }

// Turns the window over to a running read and back. Only controls that were enabled are remembered
// and enabled again, so one that was already off, such as CmEdit during a new group's entry, stays
// off afterwards.
void GroupEditorForm::showFilling(bool on) {
  // A range of 0 to 0 makes a bar that moves without a known total; the rows read so far are given
  // in its text.
  PbFill->setRange(0, 0);
  PbFill->setFormat("0 rows");
  PbFill->setVisible(on);
  CmCancelFill->setVisible(on);
  CmCancelFill->setEnabled(on);
  if (on) {
    waiting_.clear();
    // The keyboard comes back to the control it was on (the group list clicked) once read: each
    // control disabled hands it on to the next.
    refocus_ = nullptr;
    const QList<QWidget*> waiting{GrGroup, CmNew, CmEdit, CmDelete, CmCancel, ImgAdd, ImgDelete, LstAll, LsvSelected};
    // The focus has to be noted in a loop of its own, before anything is disabled: disabling the
    // focused control passes the focus on, and the second loop would then find it on the wrong
    // one.
    for (QWidget* w : waiting)
      if (w->isEnabled() && w->hasFocus()) refocus_ = w;
    for (QWidget* w : waiting)
      if (w->isEnabled()) {
        waiting_ << w;
        w->setEnabled(false);
      }
  } else {
    for (QWidget* w : std::as_const(waiting_)) w->setEnabled(true);
    waiting_.clear();
    if (refocus_ && refocus_->isEnabled()) refocus_->setFocus();
    refocus_ = nullptr;
  }
}

QStringList GroupEditorForm::assignedCodes() const {
  QStringList codes;
  for (int i = 0; i < LsvSelected->topLevelItemCount(); ++i)
    codes << LsvSelected->topLevelItem(i)->data(0, kCodeRole).toString();
  return codes;
}

// Puts a stored group on display: its details first, then its members and what remains available.
// Nothing here starts an entry; database errors are left to the caller.
void GroupEditorForm::ShowGroup(const QString& code, const QString& name, const QString& creatorId) {
  LbSerialNo->setText(code);
  TxProductGroup->setText(name);
  shownCode_ = code;
  shownCreator_ = creatorId;
  LsvSelected->clear();
  // Taken before the members are read: a change stored elsewhere after this refuses the edit.
  shown_ = {};
  // shown_ was emptied first, so if this read throws, no record of the group shown before stays
  // behind to be used for this one.
  shown_ = kind_->shownGroup(Db::shared(), code, name);
  // Both readers are needed to read the two lists in one run. Otherwise the members are read here
  // at once, and their codes are passed on to FillAvailable as the ones to leave out.
  if (const GroupKind::MembersReader members = kind_->membersReader(code); members && kind_->availableReader()) {
    if (reader_->busy()) return;
    LstAll->clear();
    // The exceptions stay empty because the run adds the members' codes itself.
    readLists(members, {});
    return;
  }
  fillList(LsvSelected, kind_->assignedColumns(), kind_->members(Db::shared(), code));
  FillAvailable(assignedCodes());
}

void GroupEditorForm::GrGroup_Click() {
  // A click during an entry is ignored, as showing another group would replace the lists being
  // worked on.
  if (inEntry() || EditMode_) return;
  const int r = GrGroup->currentRow();
  if (r < 0) return;
  auto cell = [&](int c) { return GrGroup->item(r, c) ? GrGroup->item(r, c)->text() : QString(); };
  if (cell(4).isEmpty()) return;
  try {
    ShowGroup(cell(4), cell(1), cell(3));
  } catch (const DbError& e) {
    info(e.text());
  }
}

// One button with two tasks: it saves when an entry is open and otherwise starts a new group.
void GroupEditorForm::CmNew_Click() {
  if (inEntry()) {
    saveGroup();
    return;
  }
  if (!kind_->mayStartOrSave()) return;
  CmNew->setText(kSaveGroup);
  // Must come before FillAvailable: a control already disabled is not among those the end of the
  // read enables again.
  CmEdit->setEnabled(false);
  LsvSelected->clear();
  TxProductGroup->clear();
  // With no shown group, cancelling this entry leaves nothing chosen, and Edit or Delete asks for
  // a group first.
  shownCode_.clear();
  shownCreator_.clear();
  shown_ = {};
  try {
    LbSerialNo->setText(workingSeriesValue(kind_->tables().seriesKey));
    FillAvailable();
  } catch (const DbError& e) {
    info(e.text());
  }
  TxProductGroup->setEnabled(true);
  TxProductGroup->setFocus();
}

// Stores the assigned list as a new group or over the shown one, as EditMode_ says. An empty list,
// a refusal by the kind or an empty stored code returns with the entry still open and the lists as
// they were.
void GroupEditorForm::saveGroup() {
  if (!kind_->mayStartOrSave()) return;
  CmEdit->setEnabled(true);
  if (LsvSelected->topLevelItemCount() == 0) {
    info(kind_->emptyGroupMessage());
    return;
  }
  const QString name = EditMode_ ? kind_->changedGroupName(TxProductGroup->text())
                                 : kind_->newGroupName(TxProductGroup->text());
  QString stored;
  // storeGroup gets a copy, which replaces shown_ only after the group is stored, so a refused
  // save keeps the record as it was read. A new group passes an empty record and, below, an empty
  // code.
  ShownRecord shown = EditMode_ ? shown_ : ShownRecord();
  try {
    stored = kind_->storeGroup(Db::shared(), WorkSession::current(), EditMode_ ? shownCode_ : QString(), shown, name,
                               assignedCodes());
  } catch (const ChangedElsewhere&) {
    refuseChangedElsewhere();
    return;
  }
  if (stored.isEmpty()) return;
  shown_ = shown;
  if (EditMode_) {
    EditMode_ = false;
  } else {
    // Another workstation may have taken the code shown at New: the one stored is shown.
    LbSerialNo->setText(stored);
    // The new group is now the shown one, so Edit and Delete can follow at once, with the present
    // user as its creator.
    shownCode_ = stored;
    shownCreator_ = ctx().UserId;
  }
  GrGroup->setEnabled(true);
  CmNew->setText(kNewGroup);
  try {
    FillGroupList();
  } catch (const DbError& e) {
    info(e.text());
  }
}

// `rule` is the kind's method to ask, editRefusal or deleteRefusal. It is called only with a group
// on display, so it gets the creator of a group that was shown or stored.
Refusal GroupEditorForm::refusalOnShown(Refusal (GroupKind::*rule)(const QString&) const) const {
  if (shownCode_.isEmpty()) return {kGroupChooseFirst, Icon::Information};
  return (kind_.get()->*rule)(shownCreator_);
}

// Starts changing the shown group. The lists stay as ShowGroup filled them; the grid is disabled
// so that no other group can be picked before Save or Cancel.
void GroupEditorForm::CmEdit_Click() {
  if (const Refusal r = refusalOnShown(&GroupKind::editRefusal); r.refused()) {
    platform().message(r.text, r.icon, kAppTitle);
    if (!shownCode_.isEmpty()) setViewing();
    return;
  }
  EditMode_ = true;
  CmEdit->setEnabled(false);
  GrGroup->setEnabled(false);
  TxProductGroup->setEnabled(true);
  CmNew->setText(kSaveGroup);
}

void GroupEditorForm::CmDelete_Click() {
  if (const Refusal r = refusalOnShown(&GroupKind::deleteRefusal); r.refused()) {
    platform().message(r.text, r.icon, kAppTitle);
    if (!shownCode_.isEmpty()) CmEdit->setEnabled(true);
    return;
  }
  if (!askYesNo(kGroupDeleteQuestion)) return;
  try {
    // False means the group was not removed, and the window stays as it is. shown_ goes along so
    // that a group changed elsewhere can be refused.
    if (!kind_->removeGroup(Db::shared(), shownCode_, shown_)) return;
  } catch (const ChangedElsewhere&) {
    refuseChangedElsewhere();
    return;
  }
  // A change of the deleted group cannot be saved any more: its entry ends here, so that
  // Save never stores the lists as a new group under a code the window does not show.
  setViewing();
  try {
    // Cleared before FillGroupList, which would otherwise look for the deleted code in order to
    // select its row.
    shownCode_.clear();
    shownCreator_.clear();
    shown_ = {};
    LsvSelected->clear();
    TxProductGroup->clear();
    FillAvailable();
    FillGroupList();
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  info(kGroupDeleted);
}

void GroupEditorForm::CmCancel_Click() { setViewing(); }

// Drops the entry and shows the group as it is stored now. The name and creator come from the
// refilled grid, not from the old display; when no row has the code any more, the window is left
// without a group.
void GroupEditorForm::refuseChangedElsewhere() {
  info(kChangedElsewhere);
  // The group as stored now (or none, when it is gone): the change is made again over it.
  setViewing();
  const QString code = shownCode_;
  try {
    FillGroupList();
    for (int r = 0; r < GrGroup->rowCount(); ++r) {
      auto cell = [&](int c) { return GrGroup->item(r, c) ? GrGroup->item(r, c)->text() : QString(); };
      if (cell(4) != code) continue;
      ShowGroup(code, cell(1), cell(3));
      return;
    }
    shownCode_.clear();
    shownCreator_.clear();
    shown_ = {};
    LbSerialNo->clear();
    TxProductGroup->clear();
    LsvSelected->clear();
    FillAvailable();
  } catch (const DbError& e) {
    info(e.text());
  }
}

// Moves the ticked rows to the end of the other list as new rows, since the lists may have
// different columns. With 3 of 10 ticked, 7 stay and 3 are added. An entry joining the group first
// passes through the kind's joining().
void GroupEditorForm::moveTicked(QTreeWidget* from, QTreeWidget* to, const QList<GroupColumn>& toColumns,
                                 bool joining) {
  // Collected before anything is moved, as taking rows out during the walk would shift the
  // positions still to be visited.
  QList<QTreeWidgetItem*> ticked;
  for (int i = 0; i < from->topLevelItemCount(); ++i)
    if (from->topLevelItem(i)->checkState(0) == Qt::Checked) ticked << from->topLevelItem(i);
  for (QTreeWidgetItem* row : ticked)
    mark(addEntry(to, toColumns, joining ? kind_->joining(entryOf(row)) : entryOf(row)), joining ? 2 : 0);
  // Deleting a tree item also takes it out of its list.
  qDeleteAll(ticked);
}

// Adds the entry as given: it does not pass through joining(), gets no picture and is not compared
// with those already listed.
void GroupEditorForm::appendAssigned(const GroupItem& entry) {
  addEntry(LsvSelected, kind_->assignedColumns(), entry);
}

void GroupEditorForm::ImgAdd_Click() {
  if (!inEntry()) {
    info(kind_->startEntryFirstMessage());
    return;
  }
  moveTicked(LstAll, LsvSelected, kind_->assignedColumns(), true);
}

void GroupEditorForm::ImgDelete_Click() { moveTicked(LsvSelected, LstAll, kind_->availableColumns(), false); }

QTreeWidget* GroupEditorForm::listNamed(const QString& name) const {
  if (name == QLatin1String("LstAll")) return LstAll;
  if (name == QLatin1String("LsvSelected")) return LsvSelected;
  return nullptr;
}

// Works on every row of the list, whatever its present tick. A name other than the two lists' is
// ignored.
void GroupEditorForm::setTicks(const QString& listName, bool ticked) {
  QTreeWidget* list = listNamed(listName);
  if (!list) return;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    list->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void GroupEditorForm::ClearAll() { LsvSelected->clear(); }

void GroupEditorForm::setAllChecked(const QString& listView, bool checked) { setTicks(listView, checked); }

// Only the assigned list can be emptied this way; any other name does nothing. The entries are not
// put back among the available ones.
void GroupEditorForm::clearList(const QString& listView) {
  if (listView == QLatin1String("LsvSelected")) ClearAll();
}

void GroupEditorForm::addPanel(QWidget* panel) {
  panels_->addWidget(panel);
}

// Watches the presses on both lists without using them up: each event is passed on, so ticking and
// selecting work as usual. Events of other objects go straight to the base class.
bool GroupEditorForm::eventFilter(QObject* o, QEvent* e) {
  const bool onAvailable = o == LstAll->viewport();
  const bool onAssigned = o == LsvSelected->viewport();
  if (!onAvailable && !onAssigned) return QWidget::eventFilter(o, e);
  if (e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    pressOnGroupList(this, onAvailable ? QStringLiteral("LstAll") : QStringLiteral("LsvSelected"), me->button(),
                     me->modifiers(), me->globalPosition().toPoint());
  } else if (e->type() == QEvent::MouseButtonRelease && onAvailable) {
    // A click on the available list while viewing says how to begin.
    if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && !inEntry())
      info(kind_->startEntryFirstMessage());
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace circ
