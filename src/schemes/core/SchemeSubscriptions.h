#pragma once
// Scheme enrolments (circ_schemedet) and what happens to them: enrolment, renewal and
// re-enrolment, pause, restart, change of scheme and disabling. Each action writes the
// enrolment row and its copies (SchemeCopies) in one transaction: all or nothing. The messages
// are the windows' own; a refused action writes nothing.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/core/FieldCheck.h"
#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// Every action on a stored enrolment takes it as the window showed it (`shown`, the rows of
// enrolmentImage), compared first in its transaction, under the row's lock.
// Thrown by an action whose enrolment changed at another workstation since it was shown:
// nothing is written and no message is shown (the window says why and shows it afresh).
struct ShownEntryChanged {};

inline const QString kEnrolBlockedMessage = QStringLiteral("Enrolling New Copies is Blocked");
inline const QString kPhoneMissingMessage = QStringLiteral(" Please Update the Phone Number of the Subscriber.");
// Renew's own wording of the same refusal.
inline const QString kRenewPhoneMissingMessage = QStringLiteral("Please Update The Phone Number of the Subscriber.");
inline const QString kNotPermittedMessage = QStringLiteral("You Are Not Allowed To Perform The Specified Task.   ");
inline const QString kPauseReasonMessage =
    QStringLiteral("Please Specify The Reason For Pausing The Copies For The Subscriber.   ");
inline const QString kAlreadyPausedMessage = QStringLiteral("This Scheme is already Paused or Expired.  ");
inline const QString kSchemePausedMessage = QStringLiteral("Scheme Paused.   ");
inline const QString kAlreadyExpiredMessage = QStringLiteral("This Scheme is already Expired.  Cannot Restart  ");
inline const QString kSchemeRestartedMessage = QStringLiteral("Scheme Restarted.   ");
inline const QString kHasCopiesMessage = QStringLiteral("This Subscriber is Having Copies Now.  ");
inline const QString kDisableQuestion =
    QStringLiteral("Are you sure you want to Disable This Subsriber from This Scheme?");
inline const QString kRepostCompletedMessage = QStringLiteral("Repost Completed! ");
inline const QString kSchemeChangedMessage = QStringLiteral("Scheme Head Changed!   ");

// The rights, configurable per installation, with the user ids that always held them.
namespace SchemeRights {
inline const QString Pause = QStringLiteral("scheme_pause");
inline const QStringList PauseDefaults{"1", "215"};
inline const QString ChangeScheme = QStringLiteral("scheme_change");
inline const QStringList ChangeSchemeDefaults{"1", "215"};
inline const QString Payments = QStringLiteral("scheme_payments");
inline const QStringList PaymentsDefaults{"1", "601"};
inline const QString Repost = QStringLiteral("scheme_repost");
inline const QStringList RepostDefaults{"1", "9"};
inline const QString OlderYearEnrol = QStringLiteral("scheme_older_year_enrol");
inline const QStringList OlderYearEnrolDefaults{"1", "9"};
inline const QString EditOlderYear = QStringLiteral("scheme_edit_older_year");
inline const QStringList EditOlderYearDefaults{"1", "43", "215", "267", "601"};
inline const QString Edit = QStringLiteral("scheme_edit");
inline const QStringList EditDefaults{"1", "43", "267", "601"};
inline const QString EditKeepCanvasser = QStringLiteral("scheme_edit_keep_canvasser");
inline const QStringList EditKeepCanvasserDefaults{"43", "267"};
inline const QString CanvasserEdit = QStringLiteral("scheme_canvasser_edit");
inline const QStringList CanvasserEditDefaults{"215", "601"};
inline const QString AddressSlip = QStringLiteral("scheme_address_slip");
inline const QStringList AddressSlipDefaults{"9"};
}  // namespace SchemeRights

inline const QString kEditNotPermittedMessage = QStringLiteral("You are not permitted to do this task.   ");
inline const QString kCanvasserEditRefusedMessage = QStringLiteral("You Are Not Allowed to Modify the Data .   ");
inline const QString kExpiredEditMessage = QStringLiteral("Cannot Edit Scheme. This Scheme is Exipred!!.  ");
inline const QString kRenewalReportedMessage = QStringLiteral("Updated Successfully");

// "Amendments For <dd-MMM-yyyy> Already Finalized .So You Cannot Edit The Subscriber And
// Starting Date of this Scheme.   "
QString startClosedEditMessage(const QDate& from);

// The last closed day of amendments of the year's unit and product in its schema; invalid when
// none is closed.
QDate lastClosedAmendDay(Db& db, const WorkingYear& year);

// Start date + years, then months, then days; a day missing in the target month falls back to
// the month's last day.
QDate schemeEndDate(const QDate& from, int years, int months, int days);

// "Amendments For <date> Already Finalized.   "
QString startFinalizedMessage(const QDate& from);

struct Enrolment {
  QString schemeCode;
  QString subCode;
  QDate from;
  QDate to;
  int canFlag = -1;  // "Agent" 0, "Staff" 1, "Others" 2
  QString canCode;
  QString canName;
  QDate canDate;
  QString regNo;
  QString eventCode;
  QString shakhaCode;
  bool shakha = false;
  // A renewal: the serial renewed (its row is in the year's schema, finDb).
  QString renews;
  // A re-enrolment of an older year's entry: its serial is kept, its row (in finDb) is live again.
  QString reEnrolSerial;
  // The entry renewed or enrolled again as the window showed it: its row is written only while
  // it is stored so (else kChangedElsewhere, nothing saved).
  ShownRecord shown;
  // What differs between the kinds of enrolment: the serial's series (prefix + unit), the copies
  // each product's line gets, whether the subscriber needs a phone number, and who may enrol
  // in an older year.
  QString seriesPrefix = QStringLiteral("SD_");
  int copies = 1;
  bool phoneNeeded = true;
  QString olderYearRight = SchemeRights::OlderYearEnrol;
  QStringList olderYearDefaults = SchemeRights::OlderYearEnrolDefaults;
  // The copy line as the window chose it (the scheme's copy type, the subscriber's agent); empty:
  // read from the scheme head and the subscriber at the save.
  QString copyType, agentCode, agentSerialNo;
  // Off: a scheme head without products still gets its entry row (and no copies).
  bool productsNeeded = true;
};

// What an enrolment's save rules read besides the entry: the scheme chosen, the subscriber's row
// found (or a copy line chosen) and its phone, the year's product, and the copy line the
// enrolment starts (the agent delivering to the subscriber now, the scheme's copy type and
// products).
struct EnrolmentFacts {
  bool schemeNamed = false;  // read: a scheme code given; a window: the scheme's name shown
  bool subscriberFound = false;
  QString subscriberPhone;
  QString product;
  QString agentCode, agentSerialNo, copyType;
  QStringList products;
};
// Those facts as `db` holds them now, for the enrolment `e` (the copy line `e` chose kept).
EnrolmentFacts readEnrolmentFacts(Db& db, const WorkingYear& year, const Enrolment& e);
// The enrolment window's rules of a save, in its order: the scheme, the subscriber, the
// canvasser's name, a fresh enrolment of a blocked product, the subscriber found, its phone,
// the scheme's copy lines. The window's message, icon and box.
FieldCheck checkEnrolment(const Enrolment& e, const EnrolmentFacts& f);
// Its first rules, on what is typed alone (the scheme, the subscriber, the canvasser's name):
// those of the windows whose entries another save stores.
FieldCheck checkEnrolmentTyped(const Enrolment& e, bool schemeNamed);

// A renewal of an enrolment that has one already.
inline QString alreadyRenewedMessage(const QString& renewal) {
  return QStringLiteral("This scheme was already renewed, as No: %1. Nothing was saved.   ").arg(renewal);
}

struct EnrolResult {
  enum Kind { Saved, Refused, StartClosed };
  Kind kind = Refused;
  QString serial;
};

// The enrolment save, in the default year's schema (the year's seriesDb): the number series
// taken under lock, the row inserted and the copies started, in one transaction. Outside the
// default year (`defaultYear` off) only the session's user with the older-year right enrols
// afresh; the window's rules (checkEnrolment, on the subscriber and scheme read in the
// transaction, before the serial is taken) refuse with their message told, nothing stored.
EnrolResult saveEnrolment(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                          const Enrolment& e);

// The loaded enrolment as the actions read it, from the year's schema (finDb).
struct SubscriptionFacts {
  bool found = false;
  QString serial, schemeCode, subCode, agentCode, agentSerialNo, copyType;
  QDate from, to;
  int status = 0;
};
SubscriptionFacts loadSubscriptionFacts(Db& db, const WorkingYear& year, const QString& serial);

// Each action works on the enrolment of the year's unit in its schema; the rights are the
// session's user's. Those given `defaultYear` refuse (the year's message) when it is false.
// Pause: the copies stop from the last closed date + 2 days; true when paused. `why` (when
// given) tells the window which refusal it was, so that it can put the focus where it belongs.
enum class PauseRefusal { None, Other, NoReason, AlreadyPaused };
bool pauseSubscription(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                       const ShownRecord& shown, const QString& serial, const QString& reason,
                       PauseRefusal* why = nullptr);
// Restart from the default year's closed day; true when restarted.
bool restartSubscription(Db& db, const WorkingYear& year, const WorkSession& session, const ShownRecord& shown,
                         const QString& serial, const QString& remarks);
// Repost in the default year for the users allowed to (others: nothing, no message); one
// transaction. True when reposted ("Repost Completed! ").
bool repostSubscription(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                        const ShownRecord& shown, const QString& serial);
// Moves the enrolment to another scheme: new scheme, its copy type and end date; true when changed.
bool changeSubscriptionScheme(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                              const ShownRecord& shown, const QString& serial, const QString& newScheme);
// The editable fields of a stored enrolment (no copy changes); false when no row has the serial.
struct EnrolmentEdit {
  QString regNo;
  int canFlag = -1;
  QString canCode, canName;
  QDate canDate;
  Money incAmt, incPaid;
  QString eventCode, remarks, shakhaCode;
};
// The year's enrolment as `shown`, inside the caller's save (ChangedElsewhere when it changed
// since it was shown).
bool saveEnrolmentEdit(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial,
                       const EnrolmentEdit& e);
// The same fields of the default year's entry (the year's seriesDb) carried over from an older
// year's entry a window showed: no window showed this one.
bool saveCarriedEnrolmentEdit(Db& db, const WorkingYear& year, const QString& serial, const EnrolmentEdit& e);

// The scheme lookup and the subscriber lookup of the enrolment windows (typed text bound, LIKE
// text escaped); the subscriber lookup lists at most kSubscriberLookupCap rows, the first by code.
constexpr int kSubscriberLookupCap = 16000;
// The schemes are the year's product's, the subscribers its unit's.
LookupRequest schemeLookup(const WorkingYear& year, const QString& typed);
LookupRequest subscriberLookup(const WorkingYear& year, const QString& typed);
// The events: all of them, or only those of the year's product.
LookupRequest eventLookup(const WorkingYear& year, bool ofYearsProduct);
// The shakhas of the year's unit, by name.
LookupRequest shakhaLookup(const WorkingYear& year);
// A phone number that reads 0 as a number (empty, or not starting with a digit).
bool phoneReadsZero(const QString& phone);

// Takes an enrolment without current copies out of the lists, after confirmation.
bool disableSubscription(Db& db, const WorkingYear& year, bool defaultYear, const ShownRecord& shown,
                         const QString& serial);

// The canvasser alone rewritten (kind, code, name); false when no row has the serial.
bool setSubscriptionCanvasser(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial,
                              int flag, const QString& code, const QString& name);
// The address-slip mark of a stored enrolment, written at once.
void setAddressSlip(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial, bool on);

// The renewal of an enrolment as stored with it; `serial` empty when it was never renewed.
struct SchemeRenewal {
  QString serial, by;
  QDate date;
};
// Copies the renewal into the outside daily-bill system's row of the unit's enrolment (`outside`
// an open connection to it); nothing is written for an enrolment never renewed.
void reportRenewalOutside(Db& outside, const QString& unit, const QString& serial, const SchemeRenewal& r);

}  // namespace circ
