#pragma once
// Returns of unsold copies (circ_return): the copies an agent may still return for an issue
// date, the default document date, and the two writes of a return. Codes come from the
// product's "_RET_" series of the unit, taken under its row lock inside the save's transaction.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "common/core/FieldCheck.h"
#include "common/core/Lookup.h"
#include "common/core/ShownRecord.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// The copy type of an agent's own sale, whose copies a return gives back.
inline const QString kDaySaleCopyType = QStringLiteral("CP00000001");

inline const QString kReturnConflictMessage = QStringLiteral("Return Already Exists.   ");

// One return document. `date` is the document date (return_date, it decides the billing
// period); `issueDate` the day whose copies came back (return_entry_date).
struct ReturnDoc {
  QString code;
  QDate date;
  QDate issueDate;
  QString agentSerial;
  QString agentCode;
  QString remarks;
  int copies = 0;
  int margin = 0;
  int saleCopies = 0;
};

// The agents of the unit and product of `year` whose code or name begins with `typed`, in the
// lookup window "Agents". For an entry (`forEntry`) only agents open for business are offered,
// with serial, disabled flag, location and margin after code and name.
LookupRequest returnAgentsLookup(const WorkingYear& year, const QString& typed, bool forEntry);

// A return the field staff entered, waiting to be taken over (circ_fs_return).
struct FieldReturn {
  QString tempNo;      // the field application's return number
  QString product;
  QDateTime created;
  QDate copyDate;      // issue date of the returned copies
  QString agentSerial;
  QString agentCode;
  QString agentName;   // name and location, as listed
  int copies = 0;
  int masthead = 0;
  int saleCopies = 0;
  int margin = 0;
};

// The field users with waiting returns of the unit of `year` entered in the range (their names
// from the year's master and staff schemas).
LookupRequest fieldReturnUsersLookup(const WorkingYear& year, const QDate& from, const QDate& to);
// One field user's waiting evening-paper returns of agents of the unit of `year`, in the order
// entered; `perAgent` sums the copies per agent (ordered by agent code), the rest from one of its rows.
QList<FieldReturn> waitingFieldReturns(Db& db, const WorkingYear& year, const QString& userId, const QDate& from,
                                       const QDate& to, bool perAgent = false);

// Thrown by an edit whose stored or new return date a bill closing covers (read in the save's
// transaction, under the lock the closing takes): nothing is stored.
struct ReturnBilled {};
// Thrown by a save of a new return of more copies than the agent's day has left, counting the
// returns other workstations stored since the window counted them: nothing is stored.
struct ReturnExceedsDay {
  int available = 0;  // the copies the day has left now
};

inline const QString kCannotEditReturnMessage = QStringLiteral("You Cannot Edit Return Entries For This Period.   ");
inline const QString kReturnExceedsMessage = QStringLiteral(" Return Copies Exceeds Print Order Copies.  ");
inline const QString kCannotAddReturnMessage = QStringLiteral("You Cannot Add Return Entries For This Period.   ");

// What a return's save rules read besides the return itself.
struct ReturnFacts {
  QDate today;
  QDate lastBill;   // the last closed "BILL" date; invalid when none
  QDate lastAmend;  // the last closed amendment date; invalid when none
  // The copies the agent's issue day has left for the return (an edited one not counted
  // against itself); none: not judged (an edit that neither raises its copies nor moves them).
  std::optional<int> available;
  bool edited = false;
  bool editOpen = true;  // an edit's stored and new document dates both in the open period
};

// The document date rule of every new return: never before the first date a new return may carry
// (ReturnStore::firstDocumentDate), the dates taken named. The window's message and icon; the
// transfer of field returns dates them by it (ReturnStore::defaultDocumentDate).
FieldCheck checkReturnDate(const QDate& date, const QDate& today, const QDate& lastBill);

// The return window's rules of a save, in its order: the agent, the issue date, the copies, an
// edit's period, the copies the day has left, the document date (never before
// firstDocumentDate), and an issue date whose amendments are closed. The window's message,
// icon and box.
FieldCheck checkReturn(const ReturnDoc& doc, const ReturnFacts& facts);

class ReturnStore {
 public:
  // The year's schema, unit and product; `session`'s user stamps what it stores.
  ReturnStore(const WorkingYear& year, WorkSession session);
  ReturnStore(QString schema, QString unit, QString product, WorkSession session);

  QString table() const;
  QString seriesKey() const;

  // Issue dates up to this day read their copies from the older year's schema (installation
  // setting, 31-08-2012 unless set).
  static QDate olderSchemaUntil();
  // The copies of the agent's day-sale lines on `day`: every line counts, flagged or not.
  int dayCopies(Db& db, const QString& agentCode, const QDate& day) const;
  // Copies already returned for `day`, without the return `except` (an edited one).
  int returnedCopies(Db& db, const QString& agentCode, const QDate& day, const QString& except = {}) const;
  int availableCopies(Db& db, const QString& agentCode, const QDate& day, const QString& except = {}) const;

  // The document date of a return nobody typed: the return window's opening and every
  // transferred field return. Today, but no later than seven days after the last closed billing
  // date, and never before the first date a new return may carry (firstDocumentDate, which
  // checkReturnDate holds the window's Save to): a bill closed up to yesterday or later dates it
  // two days after the closing, which the next bill counts.
  static QDate defaultDocumentDate(const QDate& today, const QDate& lastBill);
  // The first document date of a new return: two days after the last closed billing date (after
  // today when nothing is billed).
  static QDate firstDocumentDate(const QDate& today, const QDate& lastBill);
  // The last closed "BILL" date and the last closed "BILL" or "PI" date (shared connection);
  // invalid when none.
  QDate lastBillDate() const;
  QDate lastBillOrProformaDate() const;
  // The same on `db`: inside a save's transaction under the closings' shared locks.
  QDate lastBillOrProformaDate(Db& db) const;
  // An edit keeps a return inside the open period: neither its stored document date nor its new
  // one may be on or before the day after `lastClosed` (the last "BILL" or "PI" date; nothing
  // closed: every day is open). A billed return moved out of its period would be credited twice.
  static bool editOpen(const QDate& stored, const QDate& changed, const QDate& lastClosed);

  // Stores a new return in a transaction of its own; `doc.code` receives the code taken.
  // Throws NumberSeriesMissing (the message shown) when the series has no row,
  // ReturnExceedsDay when the day's returns, counted under the series' lock, leave fewer copies
  // than the return's, and FieldRefused for the window's other rules (checkReturn, read under
  // the same lock, before the code is taken).
  void insert(Db& db, ReturnDoc& doc) const;
  // Takes one field row over as a return of the transfer's day `today`, in a transaction of its
  // own: the field row is locked and must still wait with the values it was listed with, the
  // return stored with the next code, the row marked with it. The return is dated by the return
  // window's rule (defaultDocumentDate) over the billing closing read under its lock: a bill
  // closed meanwhile dates it the first day the return window takes after that closing. The
  // code, or empty when the row was taken meanwhile, (`cancelled` set) cancelled or (`changed`
  // set) changed since it was listed; then nothing is written.
  QString transfer(Db& db, const FieldReturn& row, const QDate& today, bool* changed = nullptr,
                   bool* cancelled = nullptr) const;
  // The return's row as the return window shows it and an edit writes it, which the edit
  // compares with under its lock.
  SqlPart image(const QString& code) const;
  // Another valid return of the same agent, issue date and document date.
  bool conflicts(Db& db, const ReturnDoc& doc) const;
  // Updates the stored return `doc.code` as `shown` (the rows of image(doc.code) as the window
  // showed them) inside the caller's transaction; rows matched. Throws ChangedElsewhere when the
  // return was changed, cancelled or removed since it was shown; ReturnBilled when the stored or
  // the new document date is closed (editOpen), read under the return's lock and the closings'
  // locks: a bill closed while the edit was open is seen; and ReturnExceedsDay when more copies,
  // or another agent's or day's, exceed what that day leaves beside its other returns. Nothing
  // is written when it throws; FieldRefused for the window's other rules (checkReturn).
  int update(Db& db, const ShownRecord& shown, const ReturnDoc& doc) const;

 private:
  // The closings the rules read, on `db` under their locks, and today.
  ReturnFacts factsNow(Db& db) const;
  QString schema_, unit_, product_;
  WorkSession session_;
};

}  // namespace circ
