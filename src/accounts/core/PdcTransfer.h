#pragma once
// Post-dated cheques falling due: the list of untransferred lines up to a day, grouped by agent
// and cheque, and the transfer of one cheque voucher into one circulation receipt with a line
// per product, written through ReceiptPosting with the cheque lines marked, in one transaction.
#include <QDate>
#include <QString>
#include <QVector>

#include "accounts/core/ReceiptPosting.h"
#include "common/core/Money.h"

namespace circ {

class Db;

inline const QString kPdcChangedSinceListed = QStringLiteral(
    "This Cheque was changed at another workstation after it was listed. Nothing was transferred; the list is shown "
    "again.   ");
inline const QString kPdcNotFirstLine =
    QStringLiteral("This Entry Cannot Be Transferred. Select The First Line of this Agent");

struct DuePdcLine {
  QString pdcNo, agentCode, agentName;
  int payType = 0;
  Money amount;
  QDate chequeDate;
  QString productCode, remarks, masterNo;
  Money voucherTotal;
  QString leaf, promoterCode;
  int position = 0;  // 1 for the first line of its cheque group
  bool endsGroup = false;
  Money groupTotal;  // on the group's last line
};

// The year, unit, user and receipt posting a transfer works for, as the window hands them (to a
// worker whole).
struct PdcTransferScope {
  QString finDb, unit;
  bool useFlag = false;  // the user's rows are flagged (second view)
  QString schemeCode;    // the receipt's scheme: the product group worked in
  PostingScope posting;
  static PdcTransferScope of(const WorkingYear& year, const WorkSession& session, const QString& productGroup);
};

class PdcTransfer {
 public:
  PdcTransfer(Db& db, PdcTransferScope scope);

  // The due lines of the scope's unit up to `upTo`, every product, in agent, cheque,
  // product priority order; a cheque group is a run of one agent and cheque number.
  QVector<DuePdcLine> due(const QDate& upTo) const;
  // Inside an open transaction: the voucher's live, untransferred lines become one receipt
  // dated `receiptDate`; refuses (ReceiptRefused) a voucher with nothing left to transfer and,
  // given the voucher's lines as they were listed, one whose lines are no longer those
  // (kPdcChangedSinceListed).
  SavedReceipt transfer(const QString& voucher, const QDate& receiptDate, const QVector<DuePdcLine>* listed = nullptr);

 private:
  Db& db_;
  PdcTransferScope scope_;
};

}  // namespace circ
