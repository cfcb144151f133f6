/*
 * Builds two windows over the complaints table: an entry form that stores one complaint per
 * record, and a list that reads complaints back by code, name and location. In the entry form the
 * subscriber code drives the rest: changing it empties the boxes that depend on it, and the F1
 * lookup refills them through applySubscriber. The overrides give the base form its table, the
 * values to insert and the test for a number already in use. The list packs its box texts into a
 * reader that later queries with the Db it is handed. Both windows are registered by class name,
 * which is how the list opens the entry form.
 */
#include "schemes/ui/SchemeComplaintWindows.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/MasterStore.h"
#include "common/core/NamedColumns.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/SchemeComplaints.h"
#include "schemes/core/SchemeLists.h"

namespace circ {

frmSchemeComplaints::frmSchemeComplaints() {
  setObjectName("frmSchemeComplaints");
  setCaption("Scheme Complaints", "Scheme Complaints");
  LbSerialNo = addCodeLabel("Serial No", "LbSerialNo");
  DtDate = dayBox("DtDate", this);
  addRow("Date", {DtDate});
  TxSubCode = addBox("TxSubCode", "Subscriber");
  TxSubName = addBox("TxSubName", "", TxSubCode);
  TxAgentCode = addBox("TxAgentCode", "Agent Code");
  TxAgentName = addBox("TxAgentName", "", TxAgentCode);
  TxLocation = addBox("TxLocation", "Location");
  TxComplaint = addBox("TxComplaint", "Complaint");
  // Only the lookup names the subscriber and its agent.
  for (QLineEdit* b : {TxSubName, TxAgentName, TxLocation}) lock(b);
  // Emptying the agent code fires the next handler if the box held text, so one changed character
  // in the subscriber code also empties the agent's name and location.
  connect(TxSubCode, &QLineEdit::textChanged, this, [this] {
    TxSubName->clear();
    TxAgentCode->clear();
  });
  connect(TxAgentCode, &QLineEdit::textChanged, this, [this] {
    TxAgentName->clear();
    TxLocation->clear();
  });
  onF1(TxSubCode, [this] {
    WorkingContext& c = ctx();
    c.clearLookupResults();
    lookupInto(schemeListSubscriberLookup(WorkingYear::current(), c.UnitCode, {}, TxSubCode->text()), TxSubCode,
               TxSubName);
    // Both texts are copied out of the boxes before the call, so nothing applySubscriber does to
    // the boxes can alter its arguments.
    applySubscriber(TxSubCode->text(), TxSubName->text());
  });
  selectOnFocus({TxSubCode, TxComplaint});
  setEnterChain({TxSubCode, TxComplaint});
  setEnterCondition(TxSubCode, [this] { return !TxSubCode->text().isEmpty(); });

  // A function rather than a fixed string: the unit is read from the context each time the series
  // is asked for, not once when the window is built.
  setCodeSeries([] { return kComplaintSeriesPrefix + ctx().UnitCode; });
  setKeysBound(false);
  setNewFocus(TxSubCode);
  guardYear();
  // Saved complaints are kept as entered: Edit changes nothing.
  addGuard([] { return false; }, OnEdit);
  // Told on Save and run again inside the save, before the number is taken.
  requireRules([this] { return checkSchemeComplaint(TxSubName->text(), TxComplaint->text()); });
  openWindow();
}

// Codes go in before names, because a changed code empties the boxes that hang on it. Setting the
// name first and then a new code would leave the name box empty; the same holds for the agent code
// against the agent's name and location.
void frmSchemeComplaints::applySubscriber(const QString& code, const QString& name) {
  TxSubCode->setText(code);
  TxSubName->setText(name);
  if (code.isEmpty()) return;
  const ComplaintAgent a = complaintSubscriberAgent(Db::shared(), WorkingYear::current(), code);
  // When no agent is found the three agent boxes stay as the code change left them, which is empty
  // if the code was a new one.
  if (!a.found) return;
  TxAgentCode->setText(a.code);
  TxAgentName->setText("   " + a.name);
  TxLocation->setText(a.location);
}

QString frmSchemeComplaints::table() const { return qualified(ctx().FinDb, "circ_sch_complaints"); }

// Of the subscriber only the code is stored. The name, agent and location in the window are for
// display and are not among the columns written.
ColumnValues frmSchemeComplaints::insertValues(const QString& code) const {
  return {{"unit_code", ctx().UnitCode},
          {"sch_slno", code},
          {"sch_date", sqlDate(DtDate->date())},
          {"sch_sub_code", TxSubCode->text().trimmed()},
          {"sch_complaint", TxComplaint->text().trimmed()}};
}

EntryForm::Query frmSchemeComplaints::codeInUse(const QString& code) const {
  // A complaint's number is unique in every unit.
  return rowsWith(table(), {{"sch_slno", code}});
}

void frmSchemeComplaints::afterNewStarted() { DtDate->setDate(today()); }

// F5 and Enter in a search box fill the list.
frmSchemeComplaintList::frmSchemeComplaintList()
    : SheetListForm("Scheme Complaint List", "Scheme Complaint List", filledByKeys()) {
  setObjectName("frmSchemeComplaintList");
  FBook->setObjectName("FBookAgent");
  TxCode = named(new QLineEdit, "TxCode");
  TxSearch = named(new QLineEdit, "TxSearch");
  TxLocation = named(new QLineEdit, "TxLocation");
  int col = 0;
  // The first pair is spelled out to fix the element type, so the others can be plain braces.
  // Labels and boxes alternate along row 0: Code takes columns 0 and 1, Name 2 and 3, Location 4
  // and 5.
  for (auto [label, box] : {std::pair{"Code", TxCode}, {"Name", TxSearch}, {"Location", TxLocation}}) {
    params->addWidget(new QLabel(label), 0, col++);
    params->addWidget(box, 0, col++);
  }
  selectAllOnFocus(TxCode);
  selectAllOnFocus(TxSearch);
  namespace C = ComplaintListCol;
  // Captions and widths are tied to the column constants. The column headed Agent Code is
  // AgentSerial, the cell openRow takes its key from.
  setColumns(namedLooks<Column>({{C::Serial, {"Sl No", 1200}},
                                 {C::Date, {"Date", 2000}},
                                 {C::SubCode, {"Sub Code", 3500}},
                                 {C::SubName, {"Sub Name", 6000}},
                                 {C::SubAddress1, {"Sub Address1", 6000}},
                                 {C::SubAddress2, {"Sub Address2", 6000}},
                                 {C::SubAddress3, {"Sub Address3", 6000}},
                                 {C::Complaint, {"Complaint", 6000}},
                                 {C::Phone, {"Phone", 2000}},
                                 {C::AgentSerial, {"Agent Code", 1000}},
                                 {C::AgentName, {"Agent Name", 5000}},
                                 {C::Promoter, {"Promoter", 3000}}}));
  connect(CmView, &QPushButton::clicked, this, [this] { openRow(FBook->sheet().activeRow()); });
}

// The box texts and the year are copied when the reader is made, so the query touches no widget
// and later typing does not change it.
SheetListForm::RowsReader frmSchemeComplaintList::listReader() {
  return [f = ComplaintListFilter{TxCode->text(), TxSearch->text(), TxLocation->text()},
          year = WorkingYear::current()](Db& db) { return complaintListRows(db, f, year); };
}

void frmSchemeComplaintList::newRecord() {
  if (auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmSchemeComplaints"))) w->CmNew_Click();
}

// Rows below 2 are not read as records. A complaint whose agent cell is empty opens nothing
// either, as there is no agent to show.
void frmSchemeComplaintList::openRow(int row) {
  const QString agent = row >= 2 ? FBook->sheet().text(row, ComplaintListCol::AgentSerial) : QString();
  if (agent.isEmpty()) return;
  EntryForm::showRecord("frmAgentMaster", agent);
}

bool frmSchemeComplaintList::onKey(QKeyEvent* e, QWidget* receiver) {
  switch (e->key()) {
    case Qt::Key_F3:
      return pressOr(CmView, [this] { openRow(FBook->sheet().activeRow()); });
    case Qt::Key_F11:
      return pressOr(CmExport, [this] { CmExport_Click(); });
    case Qt::Key_F7: return true;  // the export is F11 here
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter outside the three search boxes is reported as unhandled straight away and does not
      // reach the base class, unlike the keys in the default case.
      if (receiver != TxCode && receiver != TxSearch && receiver != TxLocation) return false;
      GridFill();
      return true;
    default: return SheetListForm::onKey(e, receiver);
  }
}

CIRC_REGISTER_WINDOW(frmSchemeComplaints);
CIRC_REGISTER_WINDOW(frmSchemeComplaintList);

}  // namespace circ
