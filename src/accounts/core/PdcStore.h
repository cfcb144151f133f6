#pragma once
// Post-dated cheques: the voucher and its product lines written in one transaction with codes
// from their series, a stored line read back for viewing, and the cancels and print marks of
// the list, the slip and the transfer window. Every writer works inside the caller's open
// transaction on the caller's connection.
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "accounts/core/ReceiptPosting.h"
#include "common/core/Money.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

inline const QString kPdcDuplicate = QStringLiteral("The Same Receipt No Already Exists.   ");
inline const QString kPdcPrinted = QStringLiteral("Printed Receipt Cannot be cancelled.   ");
inline const QString kPdcTransferred = QStringLiteral("Transferred Cheque Cannot be cancelled.   ");
inline const QString kPdcGone = QStringLiteral("This Cheque is already transferred or cancelled.   ");

struct StoredPdcLine {
  QDate date;
  QString shownNo;  // the line's code, or its running number for second-view users
  QString lineNo, masterNo;
  QString agentSerial, agentCode, agentName, location;
  QString bankCode, bankName;
  QString remarks;
  int payType = 0, chequeType = -1;
  QString chequeNo;
  QDate chequeDate;
  Money amount, status;
  QString leaf;
};

class PdcStore {
 public:
  struct Query {
    QString sql;
    QVariantList params;
  };
  // The day list of the year's unit and product: a row per live line, or, consolidated, per
  // live voucher with its whole amount; rows of use flag 1 for second-view users (`secondView`) only.
  static Query dayList(const WorkingYear& year, bool secondView, const QDate& day, bool consolidated);
  // The users who may cancel a line, and those who may delete a whole voucher.
  static bool mayCancelLine(const QString& userId);
  static bool mayDeleteVoucher(const QString& userId);

  // The year's unit and product, the session's user (who stamps and whose view counts).
  PdcStore(Db& db, WorkingYear year, WorkSession session);

  // Writes the cheque as a voucher and its non-zero lines (the receipt's values; a cheque is
  // always a sales one); the voucher code. Refuses what the cheque window refuses (its fields'
  // rules, checkChequePayment, and the spread: FieldRefused, before any number is taken), the code
  // shown since New (ReceiptRefused) when it is stored for the same date, and a leaf no longer
  // free; a missing series throws
  // NumberSeriesMissing. The lines take the product group worked in as their scheme.
  QString save(const NewReceipt& p, const QString& productGroup, const QString& previewCode = {});
  // A voucher stored under the code shown since New, on the same date.
  bool previewTaken(const QString& previewCode, const QDate& date) const;
  // The year's product's line with that code (its running number for second-view users).
  std::optional<StoredPdcLine> load(const QString& code) const;

  // The cheque as a window shows it, to compare with under a write's lock: the year's
  // product's line `code` (with `byVoucher`, that voucher's line of it; with `everyProduct`,
  // every line of voucher `code`), every column but the print mark, and the voucher row of
  // those lines.
  static QList<ShownRecord::Part> shownParts(const WorkingYear& year, const QString& code, bool byVoucher,
                                             bool everyProduct = false);
  static QList<ShownRecord::Part> shownParts(const QString& finDb, const QString& unit, const QString& product,
                                             const QString& code, bool byVoucher, bool everyProduct);
  // The same of every line of `product` dated `day` (the day list's lines), read at once, keyed
  // by the line's number.
  static ShownRecords shownOfDay(const QString& finDb, const QString& unit, const QString& product, const QDate& day);

  // Cancels the year's product's line `code`, or, with `byVoucher`, that voucher's line of the
  // year's product, as `shown`. Refuses a printed or transferred line, and one changed since
  // it was shown (ChangedElsewhere); false when there is no live line.
  bool cancelLine(const ShownRecord& shown, const QString& code, bool byVoucher);
  // Cancels a whole voucher and its lines as `shown`; refuses one with a transferred line or
  // already gone, or changed since it was shown (ChangedElsewhere).
  void cancelVoucher(const ShownRecord& shown, const QString& voucher);
  // Marks the slip printed: the line `code`, or every line of voucher `code`, when still as
  // `shown`; false, marking nothing, when changed since.
  bool markPrinted(const ShownRecord& shown, const QString& code, bool byVoucher);

 private:
  QString fin(const QString& table) const;  // the table in the year's schema
  Db& db_;
  WorkingYear year_;
  WorkSession session_;
};

}  // namespace circ
