/*
 * Checks a receipt's fields in a fixed order and returns the first refusal, or an empty FieldCheck
 * when nothing is wrong. Both receipt types are first reduced by entryOf to one
 * GeneralReceiptEntry, so the party and cheque checks are written once. The caller supplies the
 * pay type's name, since the cheque rules go by name and not by number.
 */
#include "accounts/core/GeneralReceiptRules.h"

namespace circ {

namespace {

FieldCheck refuse(const QString& message, const QString& field) { return {message, field}; }

const QString kZero = QStringLiteral("Receipt amount Cannot be Zero.   ");

// Works for any receipt type with these field names. The account head stays empty here and is
// filled by the overload whose receipt has one.
template <class Receipt>
GeneralReceiptEntry entryOfReceipt(const Receipt& r, const QString& payTypeName) {
  GeneralReceiptEntry e;
  e.partyName = r.partyName;
  e.amount = r.amount;
  e.payTypeName = payTypeName;
  e.chequeType = r.chequeType;
  e.chequeNo = r.chequeNo;
  return e;
}

FieldCheck checkParty(const GeneralReceiptEntry& e) {
  if (e.partyName.trimmed().isEmpty()) return refuse("Please Enter the Subscriber Name.   ", "TxAgentName");
  return {};
}

// The cheque type is a cheque's own, and so is its number here.
FieldCheck checkCheque(const GeneralReceiptEntry& e, bool edited) {
  // The name must match exactly, capitals included; with any other name both cheque checks are
  // passed over. A cheque type of -1 means none was chosen.
  const bool cheque = e.payTypeName == QLatin1String("Cheque");
  if (cheque && e.chequeType == -1) return refuse("Please Select the Cheque Type.  ", "CbChequeType");
  if (!edited && cheque && e.chequeNo.trimmed().isEmpty()) return refuse("Please Enter the Cheque No.   ", "TxChqNo");
  return {};
}

}  // namespace

GeneralReceiptEntry entryOf(const GeneralReceipt& r, const QString& payTypeName) {
  return entryOfReceipt(r, payTypeName);
}

GeneralReceiptEntry entryOf(const AccReceipt& r, const QString& payTypeName) {
  GeneralReceiptEntry e = entryOfReceipt(r, payTypeName);
  e.accountHead = r.acHead;
  return e;
}

FieldCheck checkSchemeReceipt(const GeneralReceiptEntry& e, bool edited) {
  if (!edited)
    if (FieldCheck c = checkParty(e); !c.ok()) return c;
  // Nothing of zero or below is money received.
  if (e.amount <= Money()) return refuse(kZero, "TxAmount");
  return checkCheque(e, edited);
}

FieldCheck checkAccountsReceipt(const GeneralReceiptEntry& e, bool edited) {
  if (!edited) {
    if (e.accountHead.trimmed().isEmpty()) return refuse("Please Select the Account Head.   ", "TxAcHead");
    if (FieldCheck c = checkParty(e); !c.ok()) return c;
  }
  // Only zero is refused: -50 passes here, while a scheme receipt of -50 is refused.
  if (e.amount.isZero()) return refuse(kZero, "TxAmount");
  return checkCheque(e, edited);
}

}  // namespace circ
