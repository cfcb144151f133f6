/*
 * Turns the boxes, options and ranges of the approval list into one ApprovalFilter and puts the
 * entries it finds on the two inherited sheets. ShowReport takes the filter and the titles on the
 * window's thread, hands the two queries to a worker and has the rows written back here, while
 * FillList does the list part directly. Both paths write the list through writeApprovalList, which
 * adds a font for the code according to the entry's decision.
 */
#include "othersales/ui/frmCRMApproval.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

using namespace othersales;

namespace {

QRadioButton* option(const char* name, const char* caption) { return named(new QRadioButton(caption), name); }

// Font of an entry's code by its decision: approved blue, rejected red, pending olive.
std::optional<SheetFont> codeFont(int crmFlag) {
  switch (crmFlag) {
    case 1: return arial8(true, 0x0000FF);
    case 2: return arial8(true, 0xFF0000);
    case 4: return arial8(true, 0x808000);
    // Other flags give no font, so writeList leaves the code in the row's body font.
    default: return std::nullopt;
  }
}

}  // namespace

// Key column 3 is "Code", counting from 1 with the serial first. The texts of an ApprovalRow are
// laid out from column 2 in this order, so a column added or moved here needs the same change in
// what approvalListRows returns.
frmCRMApproval::frmCRMApproval()
    : OtherSalesListForm("frmCRMApproval", "Other Sales List - Approval",
                         {{"Sl No", 1500},        {"Sale Type", 5000},    {"Code", 3500},          {"Status", 3500},
                          {"Canvassed Date", 3500}, {"Created Date", 3500}, {"Subscriber Name ", 4500},
                          {"Address", 8800},      {"Phone", 4500},        {"Copies", 1500},        {"Start Date", 4000},
                          {"Agent Code", 3800},   {"Agent Name", 6800},   {"Status", 1800},        {"Remarks", 5000},
                          {"Sl No", 5000},        {"Canvassed By", 7000}, {"Department", 7000},    {"Status By", 3000},
                          {"Status Date", 3000},  {"CRM Comments", 15000}, {"Updated by", 3000},   {"Updated Time", 3000},
                          {"CIRC Comments", 15000}, {"Updated by", 3000}, {"Updated Time", 3000},  {"Type", 3000}},
                         3, "frmOSCRMApprove") {
  setSubscriberNameHeader("Agent Name");
  OpAll = option("OpAll", "ALL");
  ChUnApproved = option("ChUnApproved", "Un Approved");
  ChApproved = option("ChApproved", "Approved");
  ChRejected = option("ChRejected", "Rejected");
  ChPending = option("ChPending", "Pending");
  ChBilled = option("ChBilled", "Billed");
  OptALL = option("OptALL", "ALL");
  OptFresh = option("OptFresh", "Fresh");
  OptRetained = option("OptRetained", "Retained");
  // Two groups keep the status and the type choice apart; radio buttons under one parent would
  // otherwise exclude one another across both rows.
  status_ = new QButtonGroup(this);
  type_ = new QButtonGroup(this);
  auto* statusRow = new QHBoxLayout;
  auto* typeRow = new QHBoxLayout;
  for (QRadioButton* b : {OpAll, ChUnApproved, ChApproved, ChRejected, ChPending, ChBilled}) {
    status_->addButton(b);
    statusRow->addWidget(b);
  }
  for (QRadioButton* b : {OptALL, OptFresh, OptRetained}) {
    type_->addButton(b);
    typeRow->addWidget(b);
  }
  // Well below the ranges on rows 3 to 5, which leaves rows free for further ones; the span of -1
  // reaches the right edge.
  params->addLayout(statusRow, 20, 0, 1, -1);
  params->addLayout(typeRow, 21, 0, 1, -1);
  // A click on an option builds both sheets at once.
  for (QButtonGroup* g : {status_, type_})
    connect(g, &QButtonGroup::buttonClicked, this, [this] { CmShow_Click(); });
}

ApprovalFilter frmCRMApproval::filter() const {
  ApprovalFilter f;
  f.saleType = TxSchemeCode->text();
  f.subCode = TxSubscriberCode->text();
  f.subName = TxSubscriberName->text();
  f.agentCode = TxAgentCode->text();
  const QList<std::pair<QRadioButton*, StatusOption>> statuses{
      {OpAll, StatusOption::All},         {ChUnApproved, StatusOption::UnApproved}, {ChApproved, StatusOption::Approved},
      {ChRejected, StatusOption::Rejected}, {ChPending, StatusOption::Pending},     {ChBilled, StatusOption::Billed}};
  // With no option ticked, status keeps the value ApprovalFilter starts with; the same goes for
  // the type below.
  for (const auto& [b, s] : statuses)
    if (b->isChecked()) f.status = s;
  if (OptALL->isChecked()) f.type = TypeOption::All;
  if (OptFresh->isChecked()) f.type = TypeOption::Fresh;
  if (OptRetained->isChecked()) f.type = TypeOption::Retained;
  f.canvassed = rangeOf(ChCanvassed, DTCan, DTCanto);
  f.created = rangeOf(ChCreated, DTCreatedfrom, DtCreatedTo);
  f.start = rangeOf(ChStart, DtFrom, DtTo);
  return f;
}

void frmCRMApproval::ShowReport() {
  // Each query gets its own copy of this filter, so both sheets answer the same choices even if
  // the boxes change meanwhile, and the worker has no need to touch a widget.
  const ApprovalFilter f = filter();
  buildListAndSummary([f](Db& db, const WorkingYear& year) { return approvalListRows(db, f, year); },
                      [f](Db& db, const WorkingYear& year) { return approvalSummary(db, f, year); },
                      [this, t = listTitle()](const QList<ApprovalRow>& rows) { writeApprovalList(t, rows); },
                      summaryTitle());
}

// F5 builds the list alone, on the window's thread as before.
void frmCRMApproval::FillList() { writeApprovalList(listTitle(), approvalListRows(Db::shared(), filter())); }

void frmCRMApproval::writeApprovalList(const QString& title, const QList<ApprovalRow>& found) {
  QList<QStringList> rows;
  QList<std::optional<SheetFont>> fonts;
  for (const ApprovalRow& row : found) {
    rows << row.columns;
    // One entry per row, empty or not, keeps the fonts in step with the rows by index.
    fonts << codeFont(row.crmFlag);
  }
  writeList(title, rows, fonts);
}

QString frmCRMApproval::listTitle() const {
  // A ticked ChStart adds " / STARTING FROM " and its two dates after the sale type name and the
  // unit. The ranges follow in this order, which differs from their order on the window.
  return rangesTitle(TxSchemeName->text() + "    " + ctx().UnitCode,
                     {{ChCanvassed, "CANVASSED FROM "}, {ChStart, "STARTING FROM "}, {ChCreated, "CREATED FROM "}});
}

QString frmCRMApproval::summaryTitle() const {
  return rangesTitle(TxSchemeName->text() + "    " + ctx().UnitCode,
                     {{ChCanvassed, "CANVASSED [SUMMARY] FROM "},
                      {ChStart, "STARTING [SUMMARY] FROM "},
                      {ChCreated, "CREATED [SUMMARY] FROM "}});
}

CIRC_REGISTER_WINDOW(frmCRMApproval);

}  // namespace circ
