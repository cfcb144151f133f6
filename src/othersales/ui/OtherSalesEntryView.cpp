/*
 * Builds the form that shows one order, in a variant for the order window and one for the decision
 * windows, and fills it from the database. loadRecord() clears the form, resets the derived window
 * through openingState() and calls LoadEntry(), which reads the order, shows it and reports it
 * through entryLoaded(). entry_ and shownOrder_ are set together there and describe the same
 * order. Controls that belong to one variant stay null in the other, so shared code tests them or
 * the form kind first.
 */
#include "othersales/ui/OtherSalesEntryView.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/FormParts.h"

namespace circ {

using namespace othersales;

namespace {

QLineEdit* box(const char* name) { return named(new QLineEdit, name); }

// Adding items to an empty combo box selects the first one; the reset to -1 makes it open with no
// choice.
QComboBox* list(const char* name, const QStringList& items) {
  auto* c = named(new QComboBox, name);
  c->addItems(items);
  c->setCurrentIndex(-1);
  return c;
}

}  // namespace

OtherSalesEntryView::OtherSalesEntryView(const QString& objectName, const QString& caption, const QString& heading,
                                         Form form)
    : form_(form) {
  const bool order = form == Form::Order;
  setObjectName(objectName);
  setCaption(caption, heading);
  TxJXCode = box("TxJXCode");
  TxRegNo = box("TxRegNo");
  addRow("Code", {TxJXCode, new QLabel("Reg.No"), TxRegNo});
  TxSaleType = box("TxSaleType");
  TxSaleTypeName = box("TxSaleTypeName");
  addRow("Sale Type", {TxSaleType, TxSaleTypeName});
  TxSubCode = box("TxSubCode");
  TxSubName = box("TxSubName");
  addRow("Subscriber", {TxSubCode, TxSubName});
  LbAgentCode = box("LbAgentCode");
  LbAgentCode->setReadOnly(true);
  LbAgentName = shownLabel("LbAgentName");
  LbAgentSerialNo = shownLabel("LbAgentSerialNo");
  addRow("Agent Code", {LbAgentCode, LbAgentName, LbAgentSerialNo});
  LbLocation = shownLabel("LbLocation");
  if (order) {
    TxFieldstaff = box("TxFieldstaff");
    TxRegion = box("TxRegion");
    addRow("Location", {LbLocation, TxFieldstaff, TxRegion});
  } else {
    addRow("Location", {LbLocation});
  }
  // showEntry() uses the order's stored number as the list index, here and in the other combo
  // boxes, so the order of the items must match the stored numbers.
  CbCancassedBy = list("CbCancassedBy", kCanvasserKinds);
  TxCanvasCode = box("TxCanvasCode");
  TxCanvasName = box("TxCanvasName");
  addRow("Canvassed By", {CbCancassedBy, TxCanvasCode, TxCanvasName});
  DtCanvassedOn = dayBox("DtCanvassedOn", this);
  TxDepartment = box("TxDepartment");
  addRow("Canvassed Date", {DtCanvassedOn, TxDepartment});
  if (order) {
    // The blank first item makes 0 an empty choice, 1 Staff and 2 Agent.
    CbServicedBy = list("CbServicedBy", {"", "Staff", "Agent"});
    TxServiceCode = box("TxServiceCode");
    TxServiceName = box("TxServiceName");
    addRow("Serviced By", {CbServicedBy, TxServiceCode, TxServiceName});
  }
  CbWellwisher = list("CbWellwisher", kWellWisherKinds);
  TxWelCode = box("TxWelCode");
  TxWelName = box("TxWelName");
  addRow("Wellwisher", {CbWellwisher, TxWelCode, TxWelName});
  TxContactPerson = box("TxContactPerson");
  addRow("Contact Person", {TxContactPerson});
  TxLocation = box("TxLocation");
  addRow("Location", {TxLocation});
  DtStart = dayBox("DtStart", this);
  ChEndDate = named(new QCheckBox("Specify End Date"), "ChEndDate");
  DtEnd = dayBox("DtEnd", this);
  TxCopies = box("TxCopies");
  addRow("Start Date", {DtStart, ChEndDate, DtEnd, new QLabel("Copies"), TxCopies});
  TxRemarks = box("TxRemarks");
  addRow("Remarks", {TxRemarks});
  if (order) {
    TxReason = box("TxReason");
    addRow("Reason", {TxReason});
    alwaysEnabled(TxReason);
  } else {
    TxComment = box("TxComment");
    addRow("CRM Comment", {TxComment});
    TxCircComment = box("TxCircComment");
    addRow("Circ Comment", {TxCircComment});
    // The comments are the one thing typed here; their windows store them.
    alwaysEnabled(TxComment);
    alwaysEnabled(TxCircComment);
  }
  // Despite its name this box holds the order's type: on the order window 0 selects Fresh and 1
  // Retain.
  CbStatus = list("CbStatus", order ? QStringList{"Fresh", "Retain"} : kEntryTypes);
  addRow("Type", {CbStatus});
  CmNew->hide();
  CmEdit->hide();
  setKeysBound(false);
  // Cancel only returns to the view: the order shown stays (a window opened by a hand-over
  // has loaded it already when its opener runs Cancel).
  setCancelClears(false);
  // What these windows store of their own typing: the order window's register number and
  // names, the decision windows' comments.
  const QString orders = qualified(ctx().FinDb, "circ_jx");
  // The service boxes exist only on the order window and the comment boxes only on the decision
  // windows, so each variant binds boxes it has created.
  if (order)
    boundToColumns(orders, {{TxRegNo, "jx_reg_no"},
                            {TxCanvasCode, "jx_can_code"},
                            {TxCanvasName, "jx_can_name"},
                            {TxServiceCode, "jx_service_code"},
                            {TxServiceName, "jx_service_name"}});
  else
    boundToColumns(orders, {{TxComment, "jx_comment"}, {TxCircComment, "jx_circ_comment"}});
  // Needs the controls above to exist. Called from a constructor, it runs this class's version,
  // not an override in a derived window.
  ClearFields();
}

// Does nothing when the comment box is not found in a layout.
void OtherSalesEntryView::besideComment(QLineEdit* comment, QPushButton* button) {
  if (QBoxLayout* row = layoutHolding(this, comment)) row->insertWidget(row->indexOf(comment) + 1, button);
}

void OtherSalesEntryView::addToBar(const QList<QPushButton*>& buttons) {
  QBoxLayout* bar = layoutHolding(this, CmCancel);
  if (!bar) return;
  for (QPushButton* b : buttons) {
    b->setParent(this);
    // Cancel's position is looked up for each button because every insertion moves it one to the
    // right. Buttons A and B therefore end up as A, B, Cancel, in the order given.
    bar->insertWidget(bar->indexOf(CmCancel), b);
  }
}

// Also runs on the variant that lacks some of these boxes, hence the null tests. A date picker
// cannot be blank, so the dates fall back to today.
void OtherSalesEntryView::ClearFields() {
  EntryForm::ClearFields();
  LbAgentCode->clear();
  for (QLabel* l : {LbAgentName, LbAgentSerialNo, LbLocation}) l->clear();
  for (QComboBox* c : {CbCancassedBy, CbWellwisher, CbStatus}) c->setCurrentIndex(-1);
  for (QDateEdit* d : {DtCanvassedOn, DtStart, DtEnd}) d->setDate(today());
  ChEndDate->setChecked(false);
  for (QLineEdit* b : {TxComment, TxCircComment, TxReason})
    if (b) b->clear();
  if (CbServicedBy) CbServicedBy->setCurrentIndex(-1);
  // Follows the base's clearing, so that an empty form starts with one copy.
  TxCopies->setText("1");
}

// The old order and its image are dropped before the search, so a code that is not found leaves
// the form with that code and no entry to act on. openingState() comes before LoadEntry() because
// entryLoaded() then sets the buttons for the order; the other way round its work would be undone.
// The result is true whether or not an order was found.
bool OtherSalesEntryView::loadRecord(const QString& key) {
  ClearFields();
  entry_.reset();
  shownOrder_ = {};
  openingState();
  TxJXCode->setText(key.toUpper());
  LoadEntry(key);
  return true;
}

void OtherSalesEntryView::LoadEntry(const QString& code) {
  // The row before the form's values: a change stored between the two readings makes a later
  // decision or start refuse rather than act on values the form does not show.
  const WorkingYear year = WorkingYear::current();
  ShownRecord image = othersales::shownOrder(Db::shared(), year, code);
  std::optional<OtherSalesEntry> e =
      loadEntry(Db::shared(), year, code, form_ == Form::Order ? AgentOf::DeliveringAgent : AgentOf::Order);
  // Nothing has been assigned up to here, so a failed search keeps the earlier entry and its image
  // as a matching pair.
  if (!e) return;
  entry_ = e;
  shownOrder_ = std::move(image);
  showEntry(*e);
  entryLoaded(*e);
}

void OtherSalesEntryView::showEntry(const OtherSalesEntry& e) {
  TxJXCode->setText(e.code);
  TxRegNo->setText(e.regNo);
  TxSaleType->setText(e.saleType);
  TxSaleTypeName->setText(e.saleTypeName);
  TxSubCode->setText(e.subCode);
  TxSubName->setText(e.subName);
  LbAgentCode->setText(e.agentCode);
  LbAgentName->setText(e.agentName);
  LbAgentSerialNo->setText(e.agentSerial);
  LbLocation->setText(e.agentLocation);
  // A number beyond the list shows no choice instead of a wrong one: in a list of three items, 2
  // selects the last and 3 gives -1.
  CbCancassedBy->setCurrentIndex(e.canvassedBy < CbCancassedBy->count() ? e.canvassedBy : -1);
  TxCanvasCode->setText(e.canvasCode);
  TxCanvasName->setText(e.canvasName);
  DtCanvassedOn->setDate(e.canvassedOn.isValid() ? e.canvassedOn : today());
  TxDepartment->setText(e.department);
  CbWellwisher->setCurrentIndex(e.wellWisherKind < CbWellwisher->count() ? e.wellWisherKind : -1);
  TxWelCode->setText(e.wellWisherCode);
  TxWelName->setText(e.wellWisherName);
  TxContactPerson->setText(e.wellWisherContact);
  TxLocation->setText(e.wellWisherLocation);
  // Without a valid date the picker keeps its value, which is today when loadRecord() has just
  // cleared the form.
  if (e.startDate.isValid()) DtStart->setDate(e.startDate);
  ChEndDate->setChecked(e.endFlag);
  if (e.endDate.isValid()) DtEnd->setDate(e.endDate);
  TxCopies->setText(QString::number(e.copies));
  TxRemarks->setText(e.remarks);
  if (TxComment) TxComment->setText(e.crmComment);
  if (TxCircComment) TxCircComment->setText(e.circComment);
  // These boxes are null on the decision windows, so the form kind has to be tested before they
  // are touched.
  if (form_ == Form::Order) {
    TxFieldstaff->setText(e.agentPromoter);
    TxRegion->setText(e.agentEdition);
    // Checked at both ends: 2 selects Agent, while 3 or a negative number clears the choice.
    CbServicedBy->setCurrentIndex(e.servicedBy >= 0 && e.servicedBy < CbServicedBy->count() ? e.servicedBy : -1);
    TxServiceCode->setText(e.serviceCode);
    TxServiceName->setText(e.serviceName);
    TxReason->setText(e.reasonName);
  }
  CbStatus->setCurrentIndex(e.type >= 0 && e.type < CbStatus->count() ? e.type : -1);
}

// True marks the key as handled; false tells the caller that this form has no use for it. Escape
// closes directly, while F9 and F8 go through pressOr() with their button.
bool OtherSalesEntryView::onOtherKey(QKeyEvent* e, QWidget*) {
  switch (e->key()) {
    case Qt::Key_Escape:
      closeForm();
      return true;
    case Qt::Key_F9:
      return pressOr(CmClose, [this] { closeForm(); });
    case Qt::Key_F8:
      return pressOr(CmCancel, [this] { CmCancel_Click(); });
    default:
      return false;
  }
}

}  // namespace circ
