/*
 * Searches agents and lists them in a sheet, from which the agent master is opened. The search
 * boxes become an AgentListFilter, the rows are read by listWith() and laid into the sheet, and
 * the active row later tells View which agent is meant. The agent's serial passes to the master
 * through the shared SelectedCode. The master is reached through AgentMasterLink, so this window
 * does not depend on its class.
 */
#include "masters/ui/frmAgentList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/core/ReportLayout.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/ui/AgentMasterLink.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {

constexpr int kHeaderRow = 1;

// The agent master, opened or brought to the front; nullptr when the program has none.
AgentMasterLink* openAgentMaster() {
  return dynamic_cast<AgentMasterLink*>(WindowRegistry::open(QStringLiteral("frmAgentMaster")));
}

// The list fills from F5, Enter and the ticks; it deletes nothing.
SheetListForm::ListButtons agentListButtons() {
  // Starts from the ready-made set for lists filled by keys and blanks the remove caption.
  SheetListForm::ListButtons b = SheetListForm::filledByKeys();
  b.remove.clear();
  return b;
}

}  // namespace

frmAgentList::frmAgentList(QWidget* parent) : SheetListForm("Agent List", "Agent List", agentListButtons()) {
  // The present window flags are passed along because Qt's setParent() with a parent alone resets
  // them, and the list would become a child inside its parent instead of a window.
  setParent(parent, windowFlags());
  setObjectName("frmAgentList");
  // CmExcel and FBookAgent are second names for the base's own button and sheet, not new widgets,
  // so a change to one is a change to the other.
  CmExcel = CmExport;
  FBookAgent = FBook;
  FBookAgent->setObjectName("FBookAgent");

  auto* search = named(new QGroupBox("Search", this), "FrSearch");
  TxCode = named(new QLineEdit(search), "TxCode");
  TxSearch = named(new QLineEdit(search), "TxSearch");
  TxLocation = named(new QLineEdit(search), "TxLocation");
  CbSaleType = named(new QComboBox(search), "CbSaleType");
  CbSaleType->addItems({"", "Sale", "Solvanti", "Sponsor"});
  // Adding items to an empty combo box selects the first one, so the choice is taken back here.
  // filter() treats both states alike.
  CbSaleType->setCurrentIndex(-1);
  ChActive = named(new QCheckBox("Active", search), "ChActive");
  ChInactive = named(new QCheckBox("Inactive", search), "ChInactive");
  ChkSalary = named(new QCheckBox("Salary", search), "ChkSalary");
  ChkStall = named(new QCheckBox("Stall", search), "ChkStall");
  auto* boxes = new QGridLayout(search);
  const QList<QPair<QString, QWidget*>> labelled = {
      {"Code", TxCode}, {"Name", TxSearch}, {"Location", TxLocation}, {"Agent Type", CbSaleType}};
  for (int i = 0; i < labelled.size(); ++i) {
    auto* label = new QLabel(labelled[i].first, search);
    label->setBuddy(labelled[i].second);
    boxes->addWidget(label, 0, i);
    boxes->addWidget(labelled[i].second, 1, i);
  }
  boxes->setColumnStretch(1, 1);
  int c = 0;
  for (QCheckBox* box : {ChActive, ChInactive, ChkSalary, ChkStall}) boxes->addWidget(box, 2, c++, Qt::AlignLeft);
  params->addWidget(search, 0, 0, 1, -1);

  layOutAgentListSheet(FBookAgent->sheet());
  resize(twips(14000), twips(9000));

  connect(CmView, &QPushButton::clicked, this, &frmAgentList::CmView_Click);
  // Enter in a box and a click on a tick refill the list at once. The ticks use clicked, which
  // setChecked() in code does not emit. The sale type is not connected and takes effect at the
  // next fill.
  for (QLineEdit* box : {TxCode, TxSearch, TxLocation})
    connect(box, &QLineEdit::returnPressed, this, &frmAgentList::GridFill);
  for (QCheckBox* box : {ChActive, ChInactive, ChkSalary, ChkStall})
    connect(box, &QCheckBox::clicked, this, &frmAgentList::GridFill);
  selectAllOnFocus(TxCode);
  selectAllOnFocus(TxSearch);
}

// Turns the boxes into a filter as they stand. The sale type counts without the empty first entry:
// "Sale" at index 1 gives 0 and "Sponsor" at index 3 gives 2; at 0 or -1 the field keeps its
// default.
AgentListFilter frmAgentList::filter() const {
  AgentListFilter f;
  f.code = TxCode->text();
  f.name = TxSearch->text();
  f.location = TxLocation->text();
  f.active = ChActive->isChecked();
  f.inactive = ChInactive->isChecked();
  f.salary = ChkSalary->isChecked();
  f.stall = ChkStall->isChecked();
  // The empty entry lists every sale type, as no choice does.
  if (CbSaleType->currentIndex() > 0) f.saleType = CbSaleType->currentIndex() - 1;
  return f;
}

void frmAgentList::ShowReport() {
  // One copy serves both the reading and the caption, so the caption describes the rows listed
  // even if the boxes change meanwhile.
  const AgentListFilter f = filter();
  // Read on a worker; a failed or stopped reading leaves the last list as it was.
  listWith([f, year = WorkingYear::current(), session = WorkSession::current()](Db& db) {
             return agentList(db, f, year, session);
           },
           [this, f](const QList<AgentListRow>& rows) {
             ReportSheet& s = FBookAgent->sheet();
             // r is the last row filled. With r = 40 the sheet scrolls to start at row 25 and the
             // active row becomes 41; below 25 it is not scrolled.
             const int r = fillAgentListSheet(s, rows);
             // The last rows stay in view; the active cell lies below them until the user picks a row.
             if (r >= 25) s.setTopRow(r - 15);
             s.setActiveCell(r + 1, AgentListCol::Serial);
             setWindowTitle(agentListCaption(f, int(rows.size())));
             return r;
           });
}

void frmAgentList::newRecord() {
  // Asked before the master is opened, so a closed year does not bring up a window for nothing.
  if (!yearOpenForChanges()) return;
  if (AgentMasterLink* master = openAgentMaster()) master->CmNew_Click();
}

// The row number is not needed: CmView_Click() goes by the sheet's active row.
void frmAgentList::openRow(int) { CmView_Click(); }

void frmAgentList::CmView_Click() {
  const ReportSheet& s = FBookAgent->sheet();
  const QString serial = s.text(s.activeRow(), AgentListCol::AgentSerial);
  // A row without a serial, such as the one below the list that is active after a fill, opens
  // nothing.
  if (serial.isEmpty()) return;
  // Must be set before the master is opened: a newly built master reads it in its constructor.
  ctx().SelectedCode = serial;
  AgentMasterLink* master = openAgentMaster();
  if (!master) return;
  // Makes a master that was already open take up SelectedCode. One just built has used and cleared
  // it, so there this call just confirms view mode.
  master->CmCancel_Click();
  // AgentMasterLink is not itself a widget type, so the cast crosses over to the window's QWidget
  // side to focus it.
  if (auto* w = dynamic_cast<QWidget*>(master)) w->setFocus();
}

// Keys not named here return false and are left to the control that has the focus.
bool frmAgentList::onKey(QKeyEvent* e, QWidget*) {
  switch (e->key()) {
    case Qt::Key_F2:
      return pressOr(CmNew, [this] { CmNew_Click(); });
    case Qt::Key_F3:
      return pressOr(CmView, [this] { CmView_Click(); });
    case Qt::Key_F5: GridFill(); return true;
    case Qt::Key_F11:
      return pressOr(CmExcel, [this] { CmExcel_Click(); });
    case Qt::Key_F9:
      return pressOr(CmClose, [this] { close(); });
    case Qt::Key_Escape: close(); return true;
    default: return false;
  }
}

CIRC_REGISTER_WINDOW(frmAgentList);

}  // namespace circ
