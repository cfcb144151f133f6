#pragma once
// The general receipts of the accounts (acc_genreceipt of the year's accounts schema): a party's
// money against an account head, numbered from the "GRCPT_" series that the scheme receipts
// share; a cash receipt posts its two "GREC" legs into the accounts trial balance, and a
// receipt on a promoter's leaf marks the leaf used. Every method works inside the caller's open
// transaction on the caller's connection.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/Db.h"
#include "common/core/Money.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

inline const QString kGrecCompany = QStringLiteral("ZQ");
inline const QString kGrecCashHead = QStringLiteral("311300000000001");

struct AccReceipt {
  QString no;
  QDate date;
  QString productCode;
  QString acHead, acName;
  QString schemeCode;  // the head's scheme (ac_sub_no); empty for a head of no scheme. A new
                       // receipt and a full edit store the scheme of the head itself.
  QString subCode, schemeDetCode;
  QString partyName, add1, add2, add3;
  Money amount;
  int payType = 0;
  int chequeType = -1;
  QString chequeNo;
  QDate chequeDate;
  QString bankCode, bankName;
  QString transferBank, transferBankName;  // the bank head a cheque was paid into
  QString remarks;
  QString leaf, promoterCode;
};

class AccGeneralReceipt {
 public:
  // The year's unit's receipts; the session's user stamps what is written.
  AccGeneralReceipt(Db& db, WorkingYear year, WorkSession session);

  // A new receipt: refuses what the window refuses (checkAccountsReceipt: FieldRefused, before its
  // number is taken) and a day of a closed accounts period, takes its number under the series
  // lock, marks its leaf used and posts a cash receipt. Its scheme is that of the head stored.
  // Returns the number stored.
  QString SaveNewReceipt(const AccReceipt& r);
  // An edit of the receipt stored under r.no on r.date, as `shown` (the rows of shownParts as
  // the window showed them; else ChangedElsewhere, nothing written); false, with nothing
  // written, when there is none. Refused as the window refuses an edit (checkAccountsReceipt:
  // FieldRefused), and on a day of a closed "GREC" period, read under the
  // closing's lock. A full edit (the users of ReceiptEditUsers) rewrites the head, its scheme,
  // the payment and bank columns and posts the stored receipt again (its stored amount, product
  // and party). Every edit with a subscriber writes the scheme links into the closed years'
  // accounts schemas and this year's.
  bool SaveEditedReceipt(const ShownRecord& shown, const AccReceipt& r, bool fullEdit);
  // The receipt of the year's unit under `no` on `date` in the year's accounts schema as an
  // edit compares it: its whole row.
  static QList<ShownRecord::Part> shownParts(const WorkingYear& year, const QString& no, const QDate& date);
  // A stored receipt of the year's unit, from last year's accounts schema or this year's.
  std::optional<AccReceipt> LoadReceipt(const QString& no, const QDate& date) const;

  // The last "GREC" closing of the year's unit; invalid when there is none.
  QDate lastClosing() const;
  static bool mayEditFully(const QString& userId);
  // The closed years' accounts schemas an edit writes the scheme links into (checked names).
  static QStringList closedSchemas();

 private:
  void post(const AccReceipt& stored, const QString& debitHead, const QString& debitNarration,
            const QString& creditNarration);
  QString acc(const QString& table) const;  // the table in the year's schema
  Db& db_;
  WorkingYear year_;
  WorkSession session_;
};

}  // namespace circ
