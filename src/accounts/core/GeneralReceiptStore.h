#pragma once
// The general receipts of scheme subscribers (circ_genreceipt): numbered from the "GRCPT_"
// series of the unit, which the accounts general receipts share. Every method works inside
// the caller's open transaction on the caller's connection.
#include <QDate>
#include <QString>
#include <optional>

#include "common/core/Db.h"
#include "common/core/Money.h"
#include "common/core/ShownRecord.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

inline const QString kPrintedReceipt = QStringLiteral("Printed Receipt Cannot be cancelled.   ");

struct GeneralReceiptRefused : DbError {
  explicit GeneralReceiptRefused(const QString& m) : DbError(m) {}
};

struct GeneralReceipt {
  QString no;
  QDate date;
  QString schemeLink;  // scheme_sch_code of the scheme head
  QString subCode, schemeDetCode;
  QString partyName, add1, add2, add3;
  QString schemeCode, schemeName;
  Money amount;
  int payType = 0;
  int chequeType = -1;
  QString chequeNo;
  QDate chequeDate;
  QString bankCode, bankName;
  QString remarks;
};

// The day's general receipts of the year's unit still standing (number, party, address, scheme,
// pay type as text, amount, remarks), by number.
SqlPart generalReceiptListRows(const WorkingYear& year, const QDate& day);

class GeneralReceiptStore {
 public:
  // The year's unit's receipts; the session's user stamps what is written.
  GeneralReceiptStore(Db& db, WorkingYear year, WorkSession session);

  // The series both general receipt windows of the unit number from.
  static QString seriesKey(const QString& unit);
  // Inside the caller's transaction: locks the series (of the session's series schema) and takes
  // the next number free in both the scheme and the accounts general receipts of the year's unit.
  static QString takeNumber(Db& db, const WorkingYear& year, const WorkSession& session);

  // A new receipt: refuses what the scheme receipt window refuses (checkSchemeReceipt:
  // FieldRefused, before its number is taken) and a closed receipt day; returns the number stored.
  QString insert(const GeneralReceipt& r);
  // An edit of the receipt as `shown` (the rows of image(no) as the window showed them; else
  // ChangedElsewhere, nothing written) stores the scheme link and the subscriber, and the scheme
  // head when `withHead`; an edit the window refuses (checkSchemeReceipt) is refused (FieldRefused). Refuses a receipt of a closed receipt day (the day stored, read under
  // the lock, and the day given); returns the rows changed.
  int update(const ShownRecord& shown, const QString& no, const GeneralReceipt& r, bool withHead);
  std::optional<GeneralReceipt> load(const QString& no) const;
  // The year's unit's receipt as an edit compares it: every column a receipt window shows or
  // its edit writes (not the print flag, which Print sets), from one table so that a save can
  // lock it.
  static SqlPart image(const WorkingYear& year, const QString& no);
  static SqlPart image(const QString& finDb, const QString& unit, const QString& no);
  // The same of every receipt of `day` (the day list's), read at once, keyed by its number.
  static ShownRecords shownOfDay(const QString& finDb, const QString& unit, const QDate& day);
  // Cancels a receipt of the year's unit as `shown` (ChangedElsewhere when changed since)
  // unless printed or of a closed receipt day; false when there is none to cancel.
  bool cancel(const ShownRecord& shown, const QString& no);
  // Marks the receipt printed when still as `shown`; false, marking nothing, when changed since.
  bool markPrinted(const ShownRecord& shown, const QString& no);

 private:
  QString fin(const QString& table) const;  // the table in the year's schema
  Db& db_;
  WorkingYear year_;
  WorkSession session_;
};

}  // namespace circ
