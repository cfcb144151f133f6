/*
 * Defines three lists of scheme enrolments on one common sheet form. Each constructor sets the
 * boxes and columns, adjustFilter changes the query, and cells turns one SchemeListRow into one
 * row of the sheet. The details and address lists share their leading columns through commonCells,
 * while the expiry list has a column set of its own with hidden columns for printing slips. Column
 * constants count from 1 and the vectors from 0, so code that writes by constant subtracts one.
 */
#include "schemes/ui/SchemeEnrolmentLists.h"
#include "schemes/ui/EnrolmentLooks.h"

#include <QPushButton>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

QString statusText(const SchemeListRow& r) { return r.paused ? QStringLiteral("Paused") : QStringLiteral("Live"); }

// The columns the details and address lists share, from SlNo to Renewal: the agent's name with
// its location when the subscriber is of the listed unit, the name alone when found in the
// serial's unit. `columns` long, the cells after Renewal left empty.
QVariantList commonCells(const SchemeListRow& r, int number, int columns) {
  namespace C = EnrolmentListCol;
  // A row whose subscriber was not found is still listed with its serial, scheme, dates and
  // status; only the subscriber, agent code and agent name are left empty.
  const bool found = r.found != SchemeListRow::Found::None;
  QString agent;
  if (r.found == SchemeListRow::Found::Here) agent = r.agentName + ", " + r.agentLocation;
  else if (found) agent = r.agentName;
  // The count must reach at least Renewal, because the cells below are written by index without a
  // range test.
  QVariantList v(columns, QString());
  // The return type is spelled out as a reference so that assigning to at(...) writes into v.
  // Without it the lambda would return a copy and the cells would stay empty.
  const auto at = [&v](int column) -> QVariant& { return v[column - 1]; };
  at(C::SlNo) = QString::number(number);
  at(C::Serial) = r.serial;
  at(C::Subscriber) = found ? r.nameAndAddress() : QString();
  at(C::Scheme) = r.schemeName;
  at(C::FromDate) = SchemeSheetList::date(r.from);
  at(C::ToDate) = SchemeSheetList::date(r.to);
  at(C::AgentCode) = found ? r.agentCode : QString();
  at(C::AgentName) = agent;
  at(C::Status) = statusText(r);
  at(C::Remarks) = r.remarks;
  at(C::RegisterNo) = r.regNo;
  at(C::CanvassedBy) = r.canName;
  at(C::SubCode) = r.subCode;
  at(C::Incentive) = r.incPaid;
  at(C::Renewal) = r.renewed ? QStringLiteral("Renewed") : QString();
  return v;
}

SchemeSheetList::Boxes boxes(bool details) {
  SchemeSheetList::Boxes b;
  b.canvasser = details;
  b.serialEmptiedOnEntry = details;
  // The address list's Enter leaves the end dates alone.
  b.endDatesWalk = details;
  return b;
}

}  // namespace

frmSchemeDetailsList::frmSchemeDetailsList()
    : SchemeSheetList("Scheme Details List", "Scheme Details List", boxes(true)) {
  setObjectName("frmSchemeDetailsList");
  namespace C = EnrolmentListCol;
  // The call-centre and event columns are joined on after the shared ones, and C::Crm tells
  // namedLooks at which constant this second block begins.
  setColumns(enrolmentLooks(Column{"Ren Status", 3000}) +
             namedLooks<Column>({{C::Crm, {"CRM", 1000}},
                                 {C::InitialStatus, {"Initial Status", 5000}},
                                 {C::FinalStatus, {"Final Status", 5000}},
                                 {C::InitialResponse, {"Initial Response", 5000}},
                                 {C::FinalResponse, {"Final Response", 5000}},
                                 {C::TokenNo, {"Token No", 7000}},
                                 {C::Comment, {"Comment", 5000}},
                                 {C::CommentedBy, {"Commented By", 5000}},
                                 {C::EventCode, {"Event Code", 5000}},
                                 {C::EventName, {"Event Name", 5000}}},
                                C::Crm));
  setSerialColumn(C::Serial);
  setMoneyColumns({C::Incentive});
}

void frmSchemeDetailsList::adjustFilter(SchemeListFilter& f) const {
  // A range of dates asks for the call-centre verification of the enrolments listed. Without
  // the call centre's tables the enrolments are still listed, and the user is told why the
  // verification columns are empty.
  if (!f.byStart && !f.byEnd) return;
  // The answer serves twice: it decides whether the verification is asked for, and when it is
  // false the user gets the message. With neither date range chosen, the method has already
  // returned, so there is no table test and no message.
  f.callCentre = tableExists(Db::shared(), Config::crmSchema(), "crm_master");
  if (!f.callCentre) info(kNoCallCentreText);
}

QVariantList frmSchemeDetailsList::cells(const SchemeListRow& r, int number) const {
  namespace C = EnrolmentListCol;
  // The comment and who made it stay empty.
  QVariantList v = commonCells(r, number, C::EventName);
  const auto at = [&v](int column) -> QVariant& { return v[column - 1]; };
  // Without a verification record the columns from Crm to TokenNo keep the empty strings
  // commonCells gave them. The event columns do not depend on it and are filled for every row.
  if (r.crm) {
    at(C::Crm) = QStringLiteral("1");
    at(C::InitialStatus) = r.initialStatus;
    at(C::FinalStatus) = r.finalStatus;
    at(C::InitialResponse) = r.initialResponse;
    at(C::FinalResponse) = r.finalResponse;
    at(C::TokenNo) = r.token;
  }
  at(C::EventCode) = r.eventCode;
  at(C::EventName) = r.eventName;
  return v;
}

// The base constructor needs the finished boxes as an argument, so they are put together in a
// lambda that is called on the spot.
frmSchemeExpiryList::frmSchemeExpiryList() : SchemeSheetList("Scheme Expiry List", "Scheme Expiry List", [] {
  SchemeSheetList::Boxes b;
  b.unit = false;
  b.startDates = false;
  b.newNeedsOpenYear = false;  // the enrolment window applies its own rights
  b.keysNewAndExport = true;
  return b;
}()) {
  setObjectName("frmSchemeExpiryList");
  CmPrint->setText("Print - F7");
  CmPrint->show();
  namespace E = ExpiryCol;
  // Sized for all columns at once and then filled by constant, so the order of the entries below
  // does not matter and a constant left out keeps a default column.
  QList<Column> columns(E::Count);
  const std::pair<int, Column> shown[] = {
      {E::Serial, {"Sl No", 1500}},         {E::Code, {"Code", 3500}},
      {E::NameAndAddress, {"Subscriber Name & Address", 22800}},
      {E::Scheme, {"Scheme", 7500}},        {E::FromDate, {"From Date", 4000}},
      {E::ToDate, {"To Date", 3800}},       {E::AgentCode, {"Agent Code", 3800}},
      {E::AgentName, {"Name", 6800}},       {E::Status, {"Status", 1800}},
      {E::Remarks, {"Remarks", 5000}},      {E::SlNo, {"Sl No", 5000}},
      {E::CanvassedBy, {"Canvassed By", 7000}}, {E::SubCode, {"Sub Code", 7000}}};
  for (const auto& [c, spec] : shown) columns[c - 1] = spec;
  // The slip's name, address lines and phone, hidden.
  for (int c = E::SlipName; c <= E::SlipPhone; ++c) columns[c - 1] = {QString(), 0};
  setColumns(columns);
  // The enrolment's serial stands under E::Code in this list; E::Serial holds just the running
  // number of the row.
  setSerialColumn(E::Code);
  // Goes together with adjustFilter, which takes the product condition off the query. Changing one
  // without the other would make the schemes offered and the enrolments listed disagree.
  setSchemesOfAnyProduct(true);
}

void frmSchemeExpiryList::adjustFilter(SchemeListFilter& f) const { f.byProductOfScheme = false; }

// Unlike commonCells, this shows the agent's code and name even when the subscriber was not found,
// and never adds the location. Two columns are headed Sl No: E::Serial is the running number,
// while E::SlNo carries the register number from r.regNo.
QVariantList frmSchemeExpiryList::cells(const SchemeListRow& r, int number) const {
  namespace E = ExpiryCol;
  const bool found = r.found != SchemeListRow::Found::None;
  QVariantList v(E::Count);
  const std::pair<int, QVariant> values[] = {
      {E::Serial, QString::number(number)}, {E::Code, r.serial},
      {E::NameAndAddress, found ? r.nameAndAddress() : QString()}, {E::Scheme, r.tmpName},
      {E::FromDate, date(r.from)}, {E::ToDate, date(r.to)}, {E::AgentCode, r.agentCode}, {E::AgentName, r.agentName},
      {E::Status, statusText(r)}, {E::Remarks, r.remarks}, {E::SlNo, r.regNo}, {E::CanvassedBy, r.canName},
      {E::SubCode, r.subCode}, {E::SlipName, r.subName}, {E::SlipAddress1, r.add1}, {E::SlipAddress2, r.add2},
      {E::SlipAddress3, r.add3}, {E::SlipPhone, r.phone}};
  for (const auto& [c, value] : values) v[c - 1] = value;
  return v;
}

// The slips are made from the sheet and not from a new query, which is why cells also fills the
// zero-width columns from SlipName to SlipPhone.
void frmSchemeExpiryList::PrintReport() { printSchemeSlips(FBook->sheet()); }

frmSchemeAddressList::frmSchemeAddressList()
    : SchemeSheetList("Scheme Address  List", "Scheme Address List", boxes(false)) {
  setObjectName("frmSchemeAddressList");
  namespace C = EnrolmentListCol;
  setColumns(enrolmentLooks(Column{"Status", 4000}));
  setSerialColumn(C::Serial);
  setMoneyColumns({C::Incentive});
}

void frmSchemeAddressList::adjustFilter(SchemeListFilter& f) const { f.slipsOnly = true; }

// The row ends at Renewal, the last shared column, so it has no call-centre or event cells.
QVariantList frmSchemeAddressList::cells(const SchemeListRow& r, int number) const {
  return commonCells(r, number, EnrolmentListCol::Renewal);
}

CIRC_REGISTER_WINDOW(frmSchemeDetailsList);
CIRC_REGISTER_WINDOW(frmSchemeExpiryList);
CIRC_REGISTER_WINDOW(frmSchemeAddressList);

}  // namespace circ
