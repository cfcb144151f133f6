#pragma once
// The journals of the journal window: a journal debits or credits one agent's account under a
// head of `accountheads`; the dishonoured-cheque head also marks the receipt whose cheque
// bounced. Every method works inside the caller's open transaction on the caller's connection,
// so a journal, its receipt marks and its series step are stored together or not at all.
#include <QDate>
#include <QString>
#include <optional>

#include "common/core/Db.h"
#include "common/core/FieldCheck.h"
#include "common/core/Money.h"
#include "common/core/ShownRecord.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

inline const QString kDishonourHead = QStringLiteral("JE00011");
inline const QString kBilledJournal = QStringLiteral("Billed Journals Cannot be Edited ");
// A dishonour journal whose receipt, read again under its lock, is cancelled or no longer holds
// the cheque (cancelled at another workstation after the cheque was looked up).
inline const QString kDishonouredReceiptGone = QStringLiteral(
    "The receipt of this cheque is cancelled or no longer holds the cheque: no dishonour journal was saved.   ");

// A dishonour journal whose receipt, read again under its lock, is dishonoured already (by
// another journal, stored here or at another workstation): the agent is debited once.
inline const QString kReceiptAlreadyDishonoured = QStringLiteral(
    "The cheque of this receipt is already dishonoured: no dishonour journal was saved.   ");

// A save refused for a reason the user can mend; a DbError, so the window's trap shows it and
// the transaction is rolled back.
struct JournalRefused : DbError {
  explicit JournalRefused(const QString& m) : DbError(m) {}
};

struct Journal {
  QString code;  // filled by insert; the key of an edit
  QDate date;
  QString agentCode, agentSerial, agentName;
  QString headCode, headName;
  int drCr = 0;  // the head's side: 0 debit, 1 credit
  int affSec = 0;
  Money amount;
  QString voucherNo, narration;
  QString chequeNo, receiptNo, bankCode, bankText;

  Money debit() const { return drCr == 0 ? amount : Money(); }
  Money credit() const { return drCr == 0 ? Money() : amount; }
};

// A journal head's side (0 debit, 1 credit) and whether it touches the security deposit.
struct JournalHeadFlags {
  int drCr = 0;
  int affSec = 0;
};
std::optional<JournalHeadFlags> journalHeadFlags(Db& db, const QString& headCode);

// The day's journals of the year's unit (code, agent code and name, head, voucher, debit,
// credit), by code: the year's product's only unless `everyProduct`, those still in use
// unless `withUnused`, the dishonours alone when `dishonours`.
SqlPart journalListRows(const WorkingYear& year, const QDate& day, bool everyProduct, bool withUnused,
                        bool dishonours);

// The journal window's rules in its order, for a new journal and an edit alike: the agent's code
// and the agent found for it, an amount above zero, the voucher number, the head and its name.
FieldCheck checkJournal(const Journal& j);
// A journal handed to the store as the rules see it: its names are its codes (whether the
// masters hold them is the lookups' question).
Journal namedByCodes(Journal j);

class JournalStore {
 public:
  // The year's unit's and product's journals; the session's user stamps what is written, and a
  // second-view user's new journals are flagged.
  JournalStore(Db& db, WorkingYear year, WorkSession session);

  // A new journal of the year's unit and product: refuses a closed journal day, takes its
  // code from the product's journal series under the series lock, and marks the dishonoured
  // receipt line of the year's product; a dishonour whose named receipt (read under its lock)
  // is cancelled or no longer holds the cheque is refused (kDishonouredReceiptGone), one already
  // dishonoured too (kReceiptAlreadyDishonoured). The window's rules (checkJournal) come first:
  // FieldRefused, nothing read or taken. Returns the code stored.
  QString insert(const Journal& j);
  // The journal stored as (code, loadedDate) of the year's unit and product, rewritten with
  // `j` (which may carry another date), when it is still as `shown` (the rows of image(code,
  // loadedDate) as the window showed them; else ChangedElsewhere, nothing written) and the
  // window's rules pass (checkJournal; else FieldRefused). Refuses a
  // billed journal and a closed journal day, by the stored date and by the new one, and a
  // dishonour of a receipt another journal dishonoured; returns the rows changed (0: the journal
  // is not there, and nothing is marked).
  int update(const ShownRecord& shown, const QString& code, const QDate& loadedDate, const Journal& j);
  // The stored row of the year's unit's and product's journal (code, date), every column: what
  // a window showed of it, to compare with under an edit's lock.
  static SqlPart image(const WorkingYear& year, const QString& code, const QDate& date);
  // A stored journal of the year's unit by code and date; without a date, by code within
  // the year's unit and product.
  std::optional<Journal> load(const QString& code, const QDate& date) const;

  // The last billed day of the year's unit and product; invalid when nothing is billed.
  QDate lastBilled() const;
  // The series key of the year's product and unit.
  static QString seriesKey(const WorkingYear& year);

 private:
  // The dishonoured receipt and its lines that are still in force, locked (the receipt first, in
  // the order a cancellation takes them); refuses the journal when the receipt it names is not.
  // `ownMark`: the receipt may be marked already by the journal being edited.
  void lockDishonouredReceipt(const Journal& j, bool everyProduct, bool ownMark);
  void markDishonour(const Journal& j, bool everyProduct);
  QString fin(const QString& table) const;  // the table in the year's schema
  Db& db_;
  WorkingYear year_;
  WorkSession session_;
};

}  // namespace circ
