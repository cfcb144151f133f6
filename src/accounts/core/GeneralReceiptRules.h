#pragma once
// The rules a general receipt is saved under (the scheme receipt and the accounts company's),
// free of widgets: each refusal gives the window's message and names the refused box. The
// windows tell them when Save is pressed; the stores run them again inside the save, on the
// receipt they are handed, so every caller of a store meets them.
#include <QString>

#include "accounts/core/AccGeneralReceipt.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "common/core/FieldCheck.h"
#include "common/core/Money.h"

namespace circ {

// What the checks look at, as the window holds it.
struct GeneralReceiptEntry {
  QString accountHead;  // the accounts company's receipts only
  QString partyName;
  Money amount;
  QString payTypeName;  // the installation's name of the pay type chosen
  int chequeType = -1;
  QString chequeNo;
};
GeneralReceiptEntry entryOf(const GeneralReceipt& r, const QString& payTypeName);
GeneralReceiptEntry entryOf(const AccReceipt& r, const QString& payTypeName);

// A scheme receipt: its party (new), an amount above zero, a cheque's type, a cheque's number
// (new). An edit (`edited`) is held for the amount and the cheque's type alone.
FieldCheck checkSchemeReceipt(const GeneralReceiptEntry& e, bool edited);
// An accounts company's receipt: its account head and party (new), an amount other than zero,
// then a cheque's as a scheme receipt's.
FieldCheck checkAccountsReceipt(const GeneralReceiptEntry& e, bool edited);

}  // namespace circ
