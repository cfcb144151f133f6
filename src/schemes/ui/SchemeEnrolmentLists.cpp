#include "schemes/ui/SchemeEnrolmentLists.h"

#include <QPushButton>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

QString statusText(const SchemeListRow& r) { return r.paused ? QStringLiteral("Paused") : QStringLiteral("Live"); }

// Columns 1 to 13 of the details and address lists: the agent's name with its location when
// the subscriber is of the listed unit, the name alone when found in the serial's unit.
QVariantList commonCells(const SchemeListRow& r, int number) {
  const bool found = r.found != SchemeListRow::Found::None;
  QString agent;
  if (r.found == SchemeListRow::Found::Here) agent = r.agentName + ", " + r.agentLocation;
  else if (found) agent = r.agentName;
  return {QString::number(number), r.serial, found ? r.nameAndAddress() : QString(), r.schemeName,
          SchemeSheetList::date(r.from), SchemeSheetList::date(r.to), found ? r.agentCode : QString(), agent,
          statusText(r), r.remarks, r.regNo, r.canName, r.subCode};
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
  setColumns({{"Sl No", 1500},           {"Code", 3500},          {"Subscriber Name & Address", 22800},
              {"Scheme", 7500},          {"From Date", 4000},     {"To Date", 3800},
              {"Agent Code", 3800},      {"Name", 6800},          {"Status", 1800},
              {"Remarks", 5000},         {"Sl No", 5000},         {"Canvassed By", 7000},
              {"Sub Code", 7000},        {"Incentive", 4000, true}, {"Ren Status", 3000},
              {"CRM", 1000},             {"Initial Status", 5000}, {"Final Status", 5000},
              {"Initial Response", 5000}, {"Final Response", 5000}, {"Token No", 7000},
              {"Comment", 5000},         {"Commented By", 5000},  {"Event Code", 5000},
              {"Event Name", 5000}});
  setMoneyColumns({14});
}

void frmSchemeDetailsList::adjustFilter(SchemeListFilter& f) const {
  // A range of dates asks for the call-centre verification of the enrolments listed. Without
  // the call centre's tables the enrolments are still listed, and the user is told why the
  // verification columns are empty.
  if (!f.byStart && !f.byEnd) return;
  f.callCentre = tableExists(Db::shared(), Config::crmSchema(), "crm_master");
  if (!f.callCentre) info(kNoCallCentreText);
}

QVariantList frmSchemeDetailsList::cells(const SchemeListRow& r, int number) const {
  QVariantList v = commonCells(r, number);
  v << r.incPaid << (r.renewed ? QStringLiteral("Renewed") : QString());
  if (r.crm) v << "1" << r.initialStatus << r.finalStatus << r.initialResponse << r.finalResponse << r.token;
  else v << QString() << QString() << QString() << QString() << QString() << QString();
  v << QString() << QString() << r.eventCode << r.eventName;
  return v;
}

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
  setSchemesOfAnyProduct(true);
}

void frmSchemeExpiryList::adjustFilter(SchemeListFilter& f) const { f.byProductOfScheme = false; }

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

void frmSchemeExpiryList::PrintReport() { printSchemeSlips(FBook->sheet()); }

frmSchemeAddressList::frmSchemeAddressList()
    : SchemeSheetList("Scheme Address  List", "Scheme Address List", boxes(false)) {
  setObjectName("frmSchemeAddressList");
  setColumns({{"Sl No", 1500},      {"Code", 3500},      {"Subscriber Name & Address", 22800},
              {"Scheme", 7500},     {"From Date", 4000}, {"To Date", 3800},
              {"Agent Code", 3800}, {"Name", 6800},      {"Status", 1800},
              {"Remarks", 5000},    {"Sl No", 5000},     {"Canvassed By", 7000},
              {"Sub Code", 7000},   {"Incentive", 4000, true}, {"Status", 4000}});
  setMoneyColumns({14});
}

void frmSchemeAddressList::adjustFilter(SchemeListFilter& f) const { f.slipsOnly = true; }

QVariantList frmSchemeAddressList::cells(const SchemeListRow& r, int number) const {
  return commonCells(r, number) << r.incPaid << (r.renewed ? QStringLiteral("Renewed") : QString());
}

CIRC_REGISTER_WINDOW(frmSchemeDetailsList);
CIRC_REGISTER_WINDOW(frmSchemeExpiryList);
CIRC_REGISTER_WINDOW(frmSchemeAddressList);

}  // namespace circ
