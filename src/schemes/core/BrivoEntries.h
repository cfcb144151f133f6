#pragma once
// The evening paper's own scheme entries: "My Brivo" enrolments, which give the subscriber's
// agent the scheme's copies of each of its products (the enrolment save with its own series,
// copies and rights), and the entries of the one QPN scheme, records with an amount that change
// no copies. Their lookups differ from the main paper's in the schemes, canvassers and events
// they offer.
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "schemes/core/SchemeLists.h"
#include "schemes/core/SchemeSubscriptions.h"

namespace circ {

class Db;

// The rights, configurable per installation, with the user ids that always held them.
namespace BrivoRights {
inline const QString OlderYearEntry = QStringLiteral("brivo_older_year_entry");
inline const QStringList OlderYearEntryDefaults{"1", "215"};
inline const QString Edit = QStringLiteral("brivo_edit");
inline const QStringList EditDefaults{"1", "43", "267"};
inline const QString QpnOlderYearEntry = QStringLiteral("brivo_qpn_older_year_entry");
inline const QStringList QpnOlderYearEntryDefaults{"1", "9"};
inline const QString QpnEdit = QStringLiteral("brivo_qpn_edit");
inline const QStringList QpnEditDefaults{"1", "9", "43", "267"};
}  // namespace BrivoRights

inline const QString kAmountMissingMessage = QStringLiteral("Please Enter the Amount.  ");

// The QPN scheme head (setting "schemes/qpn_scheme_code"): the QPN window takes only it, the
// My Brivo window never offers it.
QString qpnSchemeCode();

// A My Brivo enrolment: serial from "ZW_" + unit, `copies` on each product's line, no phone
// test, the older-year entry right of the evening paper; a scheme head without products still
// gets its entry. Everything else is the enrolment save (in the year, by the session's user).
EnrolResult saveBrivoEntry(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                           Enrolment e);
// `e` as a My Brivo enrolment: what saveBrivoEntry stores, which its rules judge.
Enrolment asBrivoEntry(Enrolment e);

// The edit of an evening-paper entry: one update of the entry of the year's unit in its schema,
// of the details an edit may change but the shakha (not the evening paper's), which stays as
// stored, over the entry as `shown` (ChangedElsewhere when it changed since); false when no row
// has the serial.
bool saveBrivoEdit(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial,
                   const EnrolmentEdit& e);

// The entry's details as an enrolment's (its from date is the insertion date, stored as the
// from and the to date alike; "Promoter" is the canvasser kind 1), with its amount.
struct QpnEntry : Enrolment {
  Money amount;
  Money incAmt, incPaid;  // stored by an edit only
  QString remarks;        // likewise
};

// The QPN window's rules of a new entry, in its order: an enrolment's typed ones
// (checkEnrolmentTyped; `schemeNamed`: the scheme chosen), then an amount other than 0.
FieldCheck checkQpnEntry(const QpnEntry& e, bool schemeNamed);

// Stores a new QPN entry of the year's unit and product in the default year (the year's
// seriesDb), its serial taken from "BSD_" + unit inside the same transaction. The serial, or
// empty when nothing was stored (the reason shown); an entry its window refuses (checkQpnEntry,
// the scheme named by its code) throws FieldRefused before the serial is taken.
QString saveQpnEntry(Db& db, const WorkingYear& year, const WorkSession& session, const QpnEntry& e);
// The details an edit stores, the insertion date among them, over the entry as `shown`
// (ChangedElsewhere when it changed since); false when no row has the serial. An edit meets none
// of a new entry's rules (checkQpnEntry): the window saves it as typed, and the scheme, the
// subscriber and the amount it does not store.
bool saveQpnEdit(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial, const QpnEntry& e);

// Lookups of the two entry windows, in the year's product and unit; `qpn` selects the QPN
// window's variant.
LookupRequest brivoSchemeLookup(const WorkingYear& year, const QString& typed, bool qpn);
LookupRequest brivoSubscriberLookup(const WorkingYear& year, const QString& typed, bool qpn);
LookupRequest canvasserPromoterLookup(const WorkingYear& year);
// The entry lists' scheme lookup: every scheme head of the year's product (disabled ones and
// those without a copy type too), the QPN head alone (`qpn`) or all but it.
LookupRequest brivoListSchemeLookup(const WorkingYear& year, const QString& typed, bool qpn);

}  // namespace circ

namespace circ {

// The filters of the evening paper's entry lists; empty values filter nothing.
struct BrivoListFilter {
  QString unit;  // empty: the year's unit
  QString schemeCode, subCode, subName, agentCode, serial, eventCode;
  bool pausedAlone = false, avoidPaused = false;
  QDate startFrom, startTo;  // both valid: the start dates between them
  QDate endFrom, endTo;
  // The year read (the window hands in its working year).
  WorkingYear year;
};
// The entry lists' columns, in the order of a brivoListRows row (the value of column c is
// row[c - 1]).
namespace BrivoListCol {
enum : int {
  SlNo = 1, Serial, Subscriber, Scheme, FromDate, ToDate, AgentCode, AgentName, Status, Remarks, RegisterNo,
  CanvassedBy, SubCode, Incentive, Renewal
};
}  // namespace BrivoListCol
// One query: the unit's live (not disabled) entries of the working product, by serial. A row:
// number, serial, subscriber's name and address, scheme, from, to, agent code, agent, "Live"
// or "Paused", remarks, register number, canvasser, subscriber code, incentive paid (a number),
// "Renewed" or nothing. A subscriber not found in the unit is looked for in the unit its
// entry's serial names.
QList<QVariantList> brivoListRows(Db& db, const BrivoListFilter& f);

}  // namespace circ
