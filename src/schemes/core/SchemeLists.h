#pragma once
// The enrolments the scheme lists show: one query with its joins for a unit and the working
// product, narrowed by the lists' filters. A subscriber who is not in the listed unit is taken
// from the unit its serial names (characters 3 to 5) in the same query, and the call-centre
// verification columns come from the configured call-centre schema when asked for.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;
class SheetRows;

struct SchemeListFilter {
  QString unit;                // the listed unit
  bool byProductOfScheme = true;  // the scheme holds the working product; else the enrolment's own product
  bool slipsOnly = false;      // only the enrolments marked for an address slip
  bool callCentre = false;     // with the call-centre columns
  QString subCode, subName;    // contained, as typed
  QString schemeCode, serial;  // contained, trimmed
  QString agentCode, eventCode, canvasCode;  // equal, trimmed
  bool avoidPaused = false, pausedAlone = false;
  bool byStart = false;
  QDate startFrom, startTo;
  bool byEnd = false;
  QDate endFrom, endTo;
  // The year read (the window hands in its working year).
  WorkingYear year;
  // A unit of more enrolments is read in stretches of about this many at once.
  int rowsPerStretch = 10000;
  // The stretches' bounds are taken from the serials of about this many rows of a large table.
  int serialsSampled = 2000;
};

struct SchemeListRow {
  QString serial, subCode, schemeName, tmpName, remarks, regNo, canName, eventCode, eventName;
  QDate from, to;
  bool paused = false;
  bool renewed = false;
  QVariant incPaid;  // null when missing
  // The subscriber and agent: found in the listed unit, in the serial's unit, or not at all.
  enum class Found { Here, SerialUnit, None } found = Found::None;
  QString subName, add1, add2, add3, phone, agentCode, agentName, agentLocation;
  // Call-centre columns (empty unless asked for and a record qualifies).
  bool crm = false;
  QString initialStatus, finalStatus, initialResponse, finalResponse, token;

  // Name, three address lines and phone joined by " ,".
  QString nameAndAddress() const;
};

QList<SchemeListRow> schemeListRows(Db& db, const SchemeListFilter& f);

// The listed rows as sheet rows `columns` wide (ReportSheet::setRows), each row in the looks of
// row `sampleRow` of `sample`: `cells(row, number)` gives a row's values, `number` counting from
// 1; a double is a number cell, a null or an empty text an empty cell. A long list is made in
// pieces of about `rowsPerPiece` rows on threads at once, so `cells` reads only the row it is given.
using SchemeListCells = std::function<QVariantList(const SchemeListRow& row, int number)>;
std::shared_ptr<SheetRows> schemeListBlock(const QList<SchemeListRow>& rows, int columns, const ReportSheet& sample,
                                           int sampleRow, const SchemeListCells& cells, int rowsPerPiece = 25000);

// Lookups of the list windows' filter boxes (typed text bound, LIKE text escaped).
// Each reads the year's schema; the agents and schemes are the year's product's.
LookupRequest schemeListAgentLookup(const WorkingYear& year, const QString& unit, const QString& typed);
LookupRequest schemeListSchemeLookup(const WorkingYear& year, const QString& typed, bool anyProduct);
// `ofProduct`: only the subscribers of the year's product.
LookupRequest schemeListSubscriberLookup(const WorkingYear& year, const QString& unit, const QString& agentCode,
                                         const QString& typed, bool ofProduct = false);
LookupRequest schemeListEventLookup(const WorkingYear& year);
// The canvasser lookups by kind: 0 agents of the year's unit (location fourth), 1 staff of the
// year's HR schema (department, designation, company, unit, and the code, the employee's serial
// number, seventh); none for "Others". The enrolment window offers active staff only.
LookupRequest canvasserAgentLookup(const WorkingYear& year, const QString& typed);
LookupRequest canvasserStaffLookup(const WorkingYear& year, const QString& typed, bool activeOnly = false);

// The expiry list's columns, in sheet order; the slip's name, address lines and phone last, hidden.
namespace ExpiryCol {
enum : int {
  Serial = 1, Code, NameAndAddress, Scheme, FromDate, ToDate, AgentCode, AgentName, Status, Remarks, SlNo,
  CanvassedBy, SubCode, SlipName, SlipAddress1, SlipAddress2, SlipAddress3, SlipPhone,
  Count = SlipPhone
};
}  // namespace ExpiryCol

// The address slips of the expiry list: from sheet row 2 down to the first row without a
// running number, one 72-line page each (the slip's name, address and phone, the scheme, the
// end date, the code and the list's Sl No) in "sch.prn", handed to the spooler. False, after "File Cannot be Printed.   ", when the file or the spooler fails.
bool printSchemeSlips(const ReportSheet& sheet, QString* path = nullptr);

}  // namespace circ
