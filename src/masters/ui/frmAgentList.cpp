#include "masters/ui/frmAgentList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/frmMain.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/ReportLayout.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/ui/AgentMasterLink.h"

namespace circ {

namespace {

constexpr int kHeaderRow = 1;

// The agent master, opened or brought to the front; nullptr when the program has none.
AgentMasterLink* openAgentMaster() {
  return dynamic_cast<AgentMasterLink*>(frmMain::ensure()->OpenChildForm(QStringLiteral("frmAgentMaster")));
}

}  // namespace

frmAgentList::frmAgentList(QWidget* parent) : QWidget(parent) {
  setObjectName("frmAgentList");
  setWindowTitle("Agent List");
  LbHeading = headingLabel("Agent List", this);

  auto* search = named(new QGroupBox("Search", this), "FrSearch");
  TxCode = named(new QLineEdit(search), "TxCode");
  TxSearch = named(new QLineEdit(search), "TxSearch");
  TxLocation = named(new QLineEdit(search), "TxLocation");
  CbSaleType = named(new QComboBox(search), "CbSaleType");
  CbSaleType->addItems({"", "Sale", "Solvanti", "Sponsor"});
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

  auto* actions = named(new QGroupBox(this), "FrButtons");
  CmNew = named(new QPushButton("New - F2", actions), "CmNew");
  CmView = named(new QPushButton("View - F3", actions), "CmView");
  CmExcel = named(new QPushButton("Excel - F11", actions), "CmExcel");
  CmClose = named(new QPushButton("Close - F9", actions), "CmClose");
  auto* buttons = new QHBoxLayout(actions);
  for (QPushButton* b : {CmNew, CmView, CmExcel, CmClose}) buttons->addWidget(b);

  FBookAgent = named(new ReportSheetView(this), "FBookAgent");
  layOutSheet();

  auto* page = new QVBoxLayout(this);
  page->addWidget(LbHeading);
  page->addWidget(search);
  page->addWidget(actions);
  page->addWidget(FBookAgent, 1);
  resize(twips(14000), twips(9000));
  centreOnFirstShow(this);

  connect(CmNew, &QPushButton::clicked, this, &frmAgentList::CmNew_Click);
  connect(CmView, &QPushButton::clicked, this, &frmAgentList::CmView_Click);
  connect(CmExcel, &QPushButton::clicked, this, &frmAgentList::CmExcel_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  connect(FBookAgent, &ReportSheetView::cellDoubleClicked, this, [this] { CmView_Click(); });
  for (QLineEdit* box : {TxCode, TxSearch, TxLocation})
    connect(box, &QLineEdit::returnPressed, this, &frmAgentList::GridFill);
  for (QCheckBox* box : {ChActive, ChInactive, ChkSalary, ChkStall})
    connect(box, &QCheckBox::clicked, this, &frmAgentList::GridFill);
  selectAllOnFocus(TxCode);
  selectAllOnFocus(TxSearch);

  new KeyPreview(this, [this](QKeyEvent* e, QWidget*) {
    switch (e->key()) {
      case Qt::Key_F2: CmNew_Click(); return true;
      case Qt::Key_F3: CmView_Click(); return true;
      case Qt::Key_F5: GridFill(); return true;
      case Qt::Key_F9:
      case Qt::Key_Escape: close(); return true;
      case Qt::Key_F11: CmExcel_Click(); return true;
      default: return false;
    }
  });
}

void frmAgentList::layOutSheet() { layOutAgentListSheet(FBookAgent->sheet()); }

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

void frmAgentList::GridFill() {
  ReportSheet& s = FBookAgent->sheet();
  s.setRowCount(kHeaderRow);
  RowCounter_ = kHeaderRow;
  FBookAgent->sync();
  const AgentListFilter f = filter();
  QList<AgentListRow> rows;
  try {
    rows = agentList(f);
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  const int r = fillAgentListSheet(s, rows);
  // The last rows stay in view; the active cell lies below them until the user picks a row.
  if (r >= 25) s.setTopRow(r - 15);
  s.setActiveCell(r + 1, 1);
  RowCounter_ = r;
  setWindowTitle(agentListCaption(f, int(rows.size())));
}

void frmAgentList::CmExcel_Click() {
  SheetExport(FBookAgent->sheet(), {windowTitle(), 4, RowCounter_, kHeaderRow});
}

void frmAgentList::CmNew_Click() {
  if (!yearOpenForChanges()) return;
  if (AgentMasterLink* master = openAgentMaster()) master->CmNew_Click();
}

void frmAgentList::CmView_Click() {
  const ReportSheet& s = FBookAgent->sheet();
  const QString serial = s.text(s.activeRow(), 10);
  if (serial.isEmpty()) return;
  ctx().SelectedCode = serial;
  AgentMasterLink* master = openAgentMaster();
  if (!master) return;
  master->CmCancel_Click();
  if (auto* w = dynamic_cast<QWidget*>(master)) w->setFocus();
}

CIRC_REGISTER_WINDOW(frmAgentList);

}  // namespace circ
