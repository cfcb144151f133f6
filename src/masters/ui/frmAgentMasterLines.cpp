/*
 * Builds the boxes of one product line and the product list, ties the boxes together by change
 * rules, and moves lines between the boxes and lines_. appendLine checks the boxes, makes an
 * AgentLine of them and adds it or puts it over the line of the same product; selectLine copies a
 * line back into the boxes. The list on screen is redrawn from lines_ by fillGrid after a change,
 * so lines_ is the data and the grid just a picture of it. Setting a box from code runs the same
 * rules as typing, which is why the order of the set calls matters. Nothing is written to storage
 * here; lines are marked for Save instead.
 */
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Platform.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyFilters.h"
#include "common/ui/WindowHelpers.h"
#include "masters/core/AgentLookups.h"
#include "masters/core/AgentRules.h"
#include "masters/core/AgentStore.h"
#include "masters/ui/AgentMasterParts.h"
#include "masters/ui/frmAgentMaster.h"

// The agent master's "Membership Details" tab: a product line's boxes and their rules, and the
// list of the agent's product lines (added, chosen again, removed).

namespace circ {

using agentmaster::dateBox;
using agentmaster::orToday;

namespace {

// Shared by lineColumns, the model and the headers, so the three stay the same width. Indexes run
// from 0 to 30.
constexpr int kGridColumns = 31;
constexpr int kEmptyLines = 19;

// Commission and security contribution: digits, the point, the minus sign and Backspace.
int signedAmountKey(int key) { return key == 'm' ? 0 : SignedKeyFilter(key); }

// A number as the list shows it: no trailing zeros ("27", "2.7", "0.2").
QString plainNumber(Money m) {
  // Works on text that has decimals: "27.00" becomes "27." and then "27", "2.70" becomes "2.7",
  // and "0.00" becomes "0". Text without a point would be cut wrongly, "100" to "1".
  QString s = m.toString();
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s;
}

QString flagText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// The line as the 31 columns of the list hold it.
QStringList lineColumns(const AgentLine& l) {
  // Starts as 31 empty strings, so the columns not set below, 0 and 19, stay empty. The promoter
  // name and the drop code each appear twice, in columns 4 and 21 and in columns 5 and 24.
  QStringList c(kGridColumns);
  c[1] = l.agentCode;
  c[2] = l.productName;
  c[3] = QString::number(l.currentCopies);
  c[4] = l.promoterName;
  c[5] = l.dropCode;
  c[6] = flagText(l.securityPercent);
  c[7] = plainNumber(l.securityContribution);
  c[8] = l.productCode;
  c[9] = l.promoterCode;
  c[10] = shortDate(orToday(l.doj));
  c[11] = flagText(l.commissionPercent);
  c[12] = plainNumber(l.commission);
  c[13] = l.editionCode;
  c[14] = flagText(l.salaryAgent);
  c[15] = QString::number(l.marginCopies);
  c[16] = flagText(l.billPrint);
  c[17] = flagText(l.disabled);
  c[18] = shortDate(orToday(l.statusDate));
  c[20] = l.editionName;
  c[21] = l.promoterName;
  c[22] = l.vehicleCode;
  c[23] = l.vehicleName;
  c[24] = l.dropCode;
  c[25] = l.dropName;
  c[26] = flagText(l.slipNotNeeded);
  c[27] = flagText(l.billBonusNotNeeded);
  c[28] = l.areaCode;
  c[29] = l.areaName;
  c[30] = QString::number(l.showTarget);
  return c;
}

}  // namespace

// Creates the widgets and the model but connects no rules; wireLineRules has to come after it,
// since it connects to these boxes. The product list stands in grid column 3, beside the boxes,
// and spans rows 0 to 15.
void frmAgentMaster::buildMembershipDetails(QWidget* page) {
  auto* g = new QGridLayout(page);
  auto edit = [&](const char* name) { return named(new QLineEdit(page), name); };
  auto check = [&](const char* name, const char* caption) { return named(new QCheckBox(caption, page), name); };
  auto row = [&](int r, const QString& label, QWidget* a, QWidget* b = nullptr) {
    g->addWidget(new QLabel(label, page), r, 0);
    g->addWidget(a, r, 1);
    if (b) g->addWidget(b, r, 2);
  };
  row(0, "Agent Code", TxAgentCode = edit("TxAgentCode"));
  LbProductName = named(new QLabel(page), "LbProductName");
  LbPromoterName = named(new QLabel(page), "LbPromoterName");
  row(1, "Product", TxProductCode = edit("TxProductCode"), LbProductName);
  row(2, "Promoter", TxPromoterCode = edit("TxPromoterCode"), LbPromoterName);
  row(3, "Edition", TxEditionCode = edit("TxEditionCode"), TxEditionName = edit("TxEditionName"));
  row(4, "Route", TxVehicleCode = edit("TxVehicleCode"), TxVehicleName = edit("TxVehicleName"));
  row(5, "Dropping Point", TxDroppingPoint = edit("TxDroppingPoint"), TxDropName = edit("TxDropName"));
  row(6, "Area", TxAreaCode = edit("TxAreaCode"), TxAreaName = edit("TxAreaName"));
  row(7, "Date of Joining", DtDOJ = dateBox(page, "DtDOJ"));
  row(8, "Commission", TxCommission = edit("TxCommission"), ChCommission = check("ChCommission", "Commission in %"));
  row(9, "Sec. Contr", TxSecurityDeposit = edit("TxSecurityDeposit"),
      ChSecPer = check("ChSecPer", "Sec Contr in %"));
  // The salary tick and its margin on one row, the settings side by side: the tab keeps within
  // a laptop screen's height.
  ChSalary = check("ChSalary", "Salary Agent");
  g->addWidget(ChSalary, 10, 0);
  auto* margin = new QHBoxLayout;
  margin->addWidget(new QLabel("Margin", page));
  margin->addWidget(TxMargin = edit("TxMargin"));
  g->addLayout(margin, 10, 1);
  ChDisable = check("ChDisable", "Disable Agent From");
  g->addWidget(ChDisable, 11, 0);
  g->addWidget(DtDisabled = dateBox(page, "DtDisabled"), 11, 1);
  LbCurrentCopy = named(new QLabel(page), "LbCurrentCopy");
  auto* copies = new QHBoxLayout;
  copies->addWidget(new QLabel("Current Copy", page));
  copies->addWidget(LbCurrentCopy, 1);
  g->addLayout(copies, 11, 2);

  auto* settings = new QGroupBox("Settings", page);
  auto* sl = new QHBoxLayout(settings);
  sl->addWidget(ChkBill = named(new QCheckBox("Bill Print Needed", settings), "ChkBill"));
  sl->addWidget(ChkSlip = named(new QCheckBox("Slip Print Not Needed", settings), "ChkSlip"));
  sl->addWidget(ChBillBonus = named(new QCheckBox("Bill Bonus Not Needed", settings), "ChBillBonus"));
  g->addWidget(settings, 12, 0, 1, 3);
  g->addWidget(new QLabel("Bank", page), 13, 0);
  g->addWidget(TxBank = edit("TxBank"), 13, 1, 1, 2);
  row(14, "Account No", TxAccountNo = edit("TxAccountNo"));
  CmAppend = named(new QPushButton("Add To List ", page), "CmAppend");
  g->addWidget(CmAppend, 15, 1);

  auto* products = new QGroupBox("Products", page);
  auto* pl = new QVBoxLayout(products);
  GrAgent = named(new GridView(products), "GrAgent");
  // The window is the model's parent and so deletes it; GrAgent just displays it.
  model_ = new GridModel(kGridColumns, this);
  model_->setPadding(kEmptyLines, 1, 0);
  QStringList headers{"",        "Code",          "Product Name", "Copy",     "Promoter",    "Dropping Point",
                      "Sec. Deposit", "Sec. Amt", "Product Code", "Promoter Code", "DOJ",   "Comm %",
                      "Comm Amt.", "Route",      "Salary",        "Margin Copies", "Bill Required", "Status",
                      "Status Date", "Serial No"};
  while (headers.size() < kGridColumns) headers << QString();
  // Twenty headers are written out and the loop above adds empty ones up to 31, one for each
  // column.
  model_->setHeaders(headers);
  GrAgent->setModel(model_);
  // Columns 1, 2 and 3 (code, product name and copies) get a width, 4800 twips together. The
  // others get 0: they carry the line's values without taking room on screen.
  for (int c = 0; c < kGridColumns; ++c) GrAgent->setColumnTwips(c, c == 1 ? 900 : c == 2 ? 3300 : c == 3 ? 600 : 0);
  GrAgent->setMinimumWidth(GrAgent->visibleWidth() + 40);
  pl->addWidget(GrAgent);
  g->addWidget(products, 0, 3, 16, 1);
}

// The rules chain. A new product code empties the promoter code, and that change in turn empties
// the promoter name; a new route empties the dropping point, which empties its name. Code that
// fills the boxes must therefore go from the product to the promoter and from the route to the
// dropping point, or it wipes what it has just set.
void frmAgentMaster::wireLineRules() {
  // A changed code empties its name and what depends on it.
  agentmaster::emptiesOnChange(this, TxProductCode, {LbProductName, TxPromoterCode});
  agentmaster::emptiesOnChange(this, TxPromoterCode, {LbPromoterName});
  agentmaster::emptiesOnChange(this, TxEditionCode, {TxEditionName});
  agentmaster::emptiesOnChange(this, TxVehicleCode, {TxVehicleName, TxDroppingPoint});
  agentmaster::emptiesOnChange(this, TxAreaCode, {TxAreaName});
  agentmaster::emptiesOnChange(this, TxDroppingPoint, {TxDropName});

  // A value means something else once the tick changes, 10 percent against an amount of 10, so it
  // goes back to 0 instead of being carried over. The same holds for the security contribution
  // below.
  connect(ChCommission, &QCheckBox::toggled, this, [this] { TxCommission->setText("0"); });
  connect(ChSecPer, &QCheckBox::toggled, this, [this] { TxSecurityDeposit->setText("0"); });
  // Runs on a change of the tick, not when it is set to the state it already has. Code that needs
  // the margin at 0 regardless must set it itself, as appendLine does.
  connect(ChSalary, &QCheckBox::toggled, this, [this](bool ticked) {
    TxMargin->setEnabled(ticked);
    if (!ticked) TxMargin->setText("0");
  });
  connect(ChDisable, &QCheckBox::toggled, this, &frmAgentMaster::onDisableToggled);
  // Runs when the box is left or Enter is pressed, not at each key. The text is set again only if
  // it differs, so an unchanged code does not count as a change.
  connect(TxAgentCode, &QLineEdit::editingFinished, this, [this] {
    const QString upper = agentCodeOnLeave(TxAgentCode->text());
    if (upper != TxAgentCode->text()) TxAgentCode->setText(upper);
  });

  installKeyFilter(TxSecurityDeposit, signedAmountKey);
  installKeyFilter(TxCommission, signedAmountKey);
  for (QLineEdit* b : {TxBank, TxAccountNo, TxAgentCode, TxProductCode, TxPromoterCode, TxEditionCode, TxEditionName,
                       TxVehicleCode, TxAreaCode, TxSecurityDeposit, TxCommission, TxMargin})
    selectAllOnFocus(b);
}

// Ticking is checked against the current copies; unticking is not checked. Both set the date to
// today, so a stored date must be put into DtDisabled after the tick, as selectLine does.
void frmAgentMaster::onDisableToggled(bool ticked) {
  DtDisabled->setDate(today());
  if (ticked) {
    // On a refusal, setChecked(false) calls this method again before it returns. That inner run
    // hides the status and sets the unticked caption, so the outer run must return here; going on
    // would write the ticked caption over it.
    const FieldCheck refusal = disableRefusal(LbCurrentCopy->text());
    if (!refusal.ok()) {
      info(refusal.message);
      ChDisable->setChecked(false);  // runs this rule again, unticked
      return;
    }
    // A tick brings up the status only while an agent is being edited, whereas an untick hides it
    // in any mode.
    if (editState_) showStatusOf(true);
  } else {
    showStatusOf(false);
  }
  ChDisable->setText(disableCaption(ticked));
}

void frmAgentMaster::showStatusOf(bool ticked) {
  TxStatus->setText("Disabled");
  TxStatus->setVisible(ticked);
}

// ---- the product lines ----

void frmAgentMaster::fillGrid() {
  // Rows are made in the order of lines_, so a row number in the grid is also the index in lines_.
  // selectLine and removeLine rely on this; sorting or filtering one without the other would make
  // them act on the wrong line.
  QVector<QStringList> rows;
  for (const AgentLine& l : lines_) rows << lineColumns(l);
  model_->setRecords(rows);
}

// Goes through in four steps: check the boxes, build the line, place it in lines_, empty the
// boxes. A refusal in the first step leaves both the list and the boxes as they were.
void frmAgentMaster::appendLine() {
  const FieldCheck check = checkLineEntry({.agentCode = TxAgentCode->text(),
                                           .productCode = TxProductCode->text(),
                                           .productName = LbProductName->text(),
                                           .promoterCode = TxPromoterCode->text(),
                                           .promoterName = LbPromoterName->text(),
                                           .editionCode = TxEditionCode->text(),
                                           .securityText = TxSecurityDeposit->text(),
                                           .areaCode = TxAreaCode->text(),
                                           .dropCode = TxDroppingPoint->text(),
                                           .commissionText = TxCommission->text(),
                                           .commissionPercent = ChCommission->isChecked(),
                                           .marginText = TxMargin->text(),
                                           .salaryAgent = ChSalary->isChecked()});
  // The codes are checked for the working year only once the entry itself has passed; otherwise
  // the first refusal is carried on, so the user sees one message at a time.
  const FieldCheck held = check.ok() ? checkLineCodes({.productCode = TxProductCode->text(),
                                                       .promoterCode = TxPromoterCode->text(),
                                                       .editionCode = TxEditionCode->text(),
                                                       .routeCode = TxVehicleCode->text(),
                                                       .areaCode = TxAreaCode->text(),
                                                       .dropCode = TxDroppingPoint->text(),
                                                       .workingBillCycle = billCycle_},
                                                      WorkingYear::current())
                                     : check;
  // The check names the control at fault, and focusControl finds it by that name. Renaming a
  // widget therefore means changing the name in the check too.
  if (!held.ok()) {
    info(held.message);
    focusControl(held.field);
    return;
  }
  AgentLine l;
  l.agentCode = TxAgentCode->text();
  l.productCode = TxProductCode->text();
  l.productName = LbProductName->text();
  l.promoterCode = TxPromoterCode->text();
  l.promoterName = LbPromoterName->text();
  l.editionCode = TxEditionCode->text();
  l.editionName = TxEditionName->text();
  l.vehicleCode = TxVehicleCode->text();
  l.vehicleName = TxVehicleName->text();
  l.dropCode = TxDroppingPoint->text();
  l.dropName = TxDropName->text();
  l.areaCode = TxAreaCode->text();
  l.areaName = TxAreaName->text();
  l.doj = DtDOJ->date();
  l.commission = leadingNumber(TxCommission->text());
  l.commissionPercent = ChCommission->isChecked();
  l.securityContribution = leadingNumber(TxSecurityDeposit->text());
  l.securityPercent = ChSecPer->isChecked();
  l.salaryAgent = ChSalary->isChecked();
  // Whole copies only: the amount counts in hundredths, so 12.75 is 1275, and the integer division
  // gives 12. The part after the point is dropped, not rounded.
  l.marginCopies = static_cast<int>(leadingNumber(TxMargin->text()).paise() / 100);
  l.disabled = ChDisable->isChecked();
  // Taken whether or not the line is disabled; for an enabled line it is whatever date the box
  // holds.
  l.statusDate = DtDisabled->date();
  l.billPrint = ChkBill->isChecked();
  l.slipNotNeeded = ChkSlip->isChecked();
  l.billBonusNotNeeded = ChBillBonus->isChecked();
  l.currentCopies = static_cast<int>(leadingNumber(LbCurrentCopy->text()).paise() / 100);
  // Stored with the edited agent at Save; outside an edit only the list changes.
  l.changed = editState_;
  // Counts from 1 and never reuses a number here. If product A is added as 1, B as 2 and A is then
  // added again, A gets 3: it keeps its row in the list but now comes after B among the changes.
  l.changeOrder = ++changesMade_;
  // The product code decides between replacing and adding. A line chosen from the list and added
  // again under the same product takes its old place; if its product code was changed meanwhile to
  // one not listed, it becomes a further line and the old one stays.
  const int row = lineIndexForProduct(lines_, l.productCode);
  if (row >= 0) {
    // The target has no box on this tab, so it is carried over from the replaced line; without
    // this an edit would lose it.
    l.showTarget = lines_[row].showTarget;
    l.overListed = true;
    lines_[row] = l;
  } else {
    lines_ << l;
  }
  fillGrid();

  // Ready for the next line; the rules of the fields run as they change.
  for (QLineEdit* b : {TxAgentCode, TxProductCode, TxPromoterCode, TxSecurityDeposit, TxDroppingPoint}) b->clear();
  // Unticked before the box is cleared, because a change of the tick writes "0" into TxCommission.
  // In the other order a percent line would leave that "0" behind.
  ChCommission->setChecked(false);
  TxCommission->clear();
  TxEditionCode->clear();
  TxAreaCode->clear();
  ChSalary->setChecked(false);
  // Set here as well because the rule of ChSalary writes the 0 only when the tick really changes.
  TxMargin->setText("0");
  ChkBill->setChecked(false);
  focusControl("TxAgentCode");
  // For a ticked box this runs onDisableToggled, which hides the status, restores the caption and
  // sets the date to today for the next line.
  ChDisable->setChecked(false);
  ChkSlip->setChecked(false);
  // Empties the route name through its rule as well; the dropping point was already cleared above.
  TxVehicleCode->clear();
  ChSecPer->setChecked(false);
  ChBillBonus->setChecked(false);
}

// Fills the boxes from the line at this row and leaves lines_ as it is. The row may be one that
// shows no line, such as -1 or one past the last line; then the boxes keep what they hold.
void frmAgentMaster::selectLine(int row) {
  if (row < 0 || row >= lines_.size()) return;
  const AgentLine l = lines_[row];
  // Each code before its name, the route before the dropping point, each tick before its value.
  TxAgentCode->setText(l.agentCode.toUpper());
  TxProductCode->setText(l.productCode);
  LbProductName->setText(l.productName);
  // Must come before ChDisable is ticked: the rule of that tick reads the copies from this label,
  // and would otherwise judge the line by the copies of the one shown before.
  LbCurrentCopy->setText(QString::number(l.currentCopies));
  TxPromoterCode->setText(l.promoterCode);
  LbPromoterName->setText(l.promoterName);
  ChSecPer->setChecked(l.securityPercent);
  // Set after its tick, whose change writes "0" here. For a line of 5 percent the box goes to "0"
  // at the tick and then to "5".
  TxSecurityDeposit->setText(plainNumber(l.securityContribution));
  DtDOJ->setDate(orToday(l.doj));
  ChCommission->setChecked(l.commissionPercent);
  TxCommission->setText(plainNumber(l.commission));
  TxEditionCode->setText(l.editionCode);
  ChSalary->setChecked(l.salaryAgent);
  TxMargin->setText(QString::number(l.marginCopies));
  ChkBill->setChecked(l.billPrint);
  ChDisable->setChecked(l.disabled);
  // Follows the tick because onDisableToggled has just set the box to today; set earlier, the
  // line's own date would be lost, and the next add would put today in the line.
  DtDisabled->setDate(orToday(l.statusDate));
  TxEditionName->setText(l.editionName);
  TxVehicleCode->setText(l.vehicleCode);
  TxVehicleName->setText(l.vehicleName);
  TxDroppingPoint->setText(l.dropCode);
  TxDropName->setText(l.dropName);
  ChkSlip->setChecked(l.slipNotNeeded);
  ChBillBonus->setChecked(l.billBonusNotNeeded);
  TxAreaCode->setText(l.areaCode.trimmed());
  TxAreaName->setText(l.areaName.trimmed());
}

// Takes the line out of lines_ once the user confirms; Cancel leaves everything as it is. Adding
// the same product later makes a new line at the end, with no earlier target to take over.
void frmAgentMaster::removeLine(int row) {
  if (row < 0 || row >= lines_.size()) return;
  if (!platform().ask("Do You want to remove this item", Icon::Information, Buttons::OkCancel, kAppTitle)) return;
  // Only the list changes: a stored line stays stored.
  lines_.removeAt(row);
  // Redrawn at once, since the lines after the removed one have moved up by one index and the grid
  // rows must match them.
  fillGrid();
}

}  // namespace circ
