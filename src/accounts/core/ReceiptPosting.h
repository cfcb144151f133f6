#pragma once
// The one writer of circulation receipts: the voucher and its product lines with codes from
// their series, the cash legs merged into the day's rows of the accounts trial balance, and the
// promoter's receipt leaf. Every method works inside the caller's open transaction on the
// caller's connection, so the receipt window, the field-staff transfer and the cheque transfer
// store all of a receipt or nothing.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "common/core/Db.h"
#include "common/core/Money.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

// A save or cancel refused for a reason the user can mend; nothing of it is stored. A DbError,
// so a window's error trap shows it and rolls the transaction back like any other.
struct ReceiptRefused : DbError {
  explicit ReceiptRefused(const QString& m) : DbError(m), message(m) {}
  QString message;
};

inline const QString kLeafNotFree = QStringLiteral("This Temp Receipt No is already used.   ");
inline const QString kNoLedgerHead = QStringLiteral("Ledger head of the product is not in the accounts.   ");
inline const QString kReceiptNotFound = QStringLiteral("Receipt not found.   ");
inline const QString kNotAllowedToEdit = QStringLiteral("You are Not allowed to Edit This Receipt");
inline const QString kAlreadyTransferred = QStringLiteral("Receipt already transferred.   ");
inline const QString kChangedSinceListed =
    QStringLiteral("This entry was changed at another workstation after it was listed. It was not transferred.   ");
inline const QString kSchemeCode = QStringLiteral("CMB00017");
inline const QString kReceiptNoTaken = QStringLiteral("The Same Receipt No Already Exists. Please Try Again  ");

struct ReceiptLine {
  QString productCode;
  Money amount;
};

struct NewReceipt {
  QDate date;
  QString agentCode, agentSerial;
  int payType = 0;  // position in the payment modes; 0 is cash
  bool security = false;
  QString bankCode;
  int chequeType = -1;
  QString chequeNo;
  QDate chequeDate;
  QString remarks;
  Money total;
  Money status;
  QString leaf;  // the promoter's receipt leaf, empty for none
  QString promoterCode;
  bool byPromoter = false;  // paid through a promoter (one named is too)
  QString cardNo, cardName;
  QDate cardExpiry;
  bool useFlag = false;
  QVector<ReceiptLine> lines;  // lines of zero are left out
  // What the lines carry beyond the voucher's values: a cheque falling due keeps the group of
  // the cheque, its own use flags and the cheque line it came from.
  QString schemeCode = kSchemeCode;
  int utilFlag = 1;
  bool flagLines = true;  // the lines carry the voucher's use flag
  QString pdcNo;
};

struct SavedReceipt {
  QString code;
  QStringList lineNos;
};

// A pending collection of the field-staff application as its list shows it.
struct FieldStaffReceipt {
  QString recNo;  // the field-staff number
  QString agentCode, agentSerial, promoterCode;
  int payType = 0;
  Money amount;
  QString bankCode;
  QString chequeNo;
  QDate chequeDate;
  int security = 0;
  Money returns, masthead;
};

// The unit, product, schemas and user a receipt is written for, as the window or the run on a
// worker was handed them.
struct PostingScope {
  QString unit, product;
  QString finDb, accDb, accPrevDb;
  int userId = 0;
  QString masterDb;      // where the installation's pay types are named
  QString seriesSchema;  // where the voucher and line series lie
  static PostingScope of(const WorkingYear& year, const WorkSession& session);
};

class ReceiptPosting {
 public:
  ReceiptPosting(Db& db, PostingScope scope);

  // A new receipt of the working product. Refuses what the receipt window refuses (its rules,
  // receiptSaveRefusal: FieldRefused, before any number is taken), a closed day, a leaf no longer
  // free and a product without a ledger head (cash); a missing series throws NumberSeriesMissing.
  SavedReceipt save(const NewReceipt& r);
  // A post-dated cheque falling due: the voucher and its lines of the day, without postings
  // and without the leaf, which the cheque's save has marked already.
  SavedReceipt fromCheque(const NewReceipt& r);
  // A field-staff collection as a receipt of the working product, dated `date`: locked and
  // re-checked as pending, so two workstations never both take it.
  SavedReceipt transfer(const FieldStaffReceipt& r, const QDate& date);
  // True when the working product already has receipt lines of the voucher `code`.
  bool voucherHasLines(const QString& code) const;
  // The receipt as a window shows it, to compare with under a write's lock: its voucher row
  // and its lines, every column but the lines' print mark (which Print sets).
  static QList<ShownRecord::Part> shownParts(const QString& finDb, const QString& unit, const QString& receiptCode);
  QList<ShownRecord::Part> shownParts(const QString& receiptCode) const;
  // The same of every receipt with a line of `product` on `day` (the day list's receipts), read
  // at once, keyed by the receipt's code.
  static ShownRecords shownOfDay(const QString& finDb, const QString& unit, const QString& product, const QDate& day);
  // Completes a receipt stored without a promoter with its promoter and leaf. Under the
  // receipt's lock: one that names a promoter by now, or is cancelled, is refused
  // (kNotAllowedToEdit); then `shown` is compared (ChangedElsewhere), then the writes.
  void attachPromoter(const ShownRecord& shown, const QString& receiptCode, const QString& promoterCode,
                      const QString& leaf);
  // Cancels a whole receipt as `shown`: flags, its legs taken back out of the day's rows, its
  // leaf freed. A receipt changed since it was shown throws ChangedElsewhere, writing nothing.
  void cancel(const ShownRecord& shown, const QString& receiptCode);
  // Marks the slip of the receipt printed when it is still as `shown`; false, marking nothing,
  // when it was changed or cancelled since.
  bool markPrinted(const ShownRecord& shown, const QString& receiptCode);

  // Marks a receipt leaf used (1) or free (0) in the accounts schema that holds it, under a
  // lock; a leaf no longer free refuses the save. An empty leaf changes nothing.
  void markLeaf(const QString& leaf, int flag);
  // Adds a leg to its day's row of the accounts trial balance (the row of the same unit, day,
  // heads, product, company, source and narration), or writes the row. The company and source
  // default to those of the working product's receipts.
  void postLeg(const QString& ac, const QString& opp, const QDate& day, const QString& product, Money debit,
               Money credit, const QString& narration, bool insertMissing = true, const QString& comp = {},
               const QString& source = {});

  // The company and cash head of the product's postings.
  static QString company(const QString& product);
  static QString cashHead(const QString& product);

  // Runs `work` in a transaction of its own, again when the server ends it as a deadlock or a
  // lock-wait time-out (Transaction::run).
  static void inTransaction(Db& db, const std::function<void()>& work);
  // The installation's name of the pay type at `position` (empty for none).
  QString payTypeName(int position) const;

 private:
  void refuseClosedDay(const QDate& day) const;
  QString findLedgerHead(const QString& product) const;  // empty when there is none
  QString ledgerHead(const QString& product) const;      // refuses the save when there is none
  void postCash(const QString& product, const QDate& day, Money amount);
  QString takeVoucherCode();
  QString takeLineCode(const QString& product);
  // The voucher and its non-zero lines, codes from their series; no posting, no leaf.
  SavedReceipt write(const NewReceipt& r);
  QString fin(const QString& table) const;
  QString acc(const QString& table) const;
  QStringList leafSchemas() const;
  Db& db_;
  PostingScope scope_;
};

// The last closed day of `type` in the year's unit and product, read on `db` (inside a save's
// transaction); invalid when nothing is closed.
QDate lastClosing(Db& db, const WorkingYear& year, const QString& type);
// Refuses (ReceiptRefused, "This Date is already finalized.   ") a day on or before it.
void refuseClosedDay(Db& db, const WorkingYear& year, const QString& type, const QDate& day);

// The first office day of the year's unit after its last closed receipt day (after today when
// none is closed).
QDate nextReceiptDay(const WorkingYear& year);

}  // namespace circ
