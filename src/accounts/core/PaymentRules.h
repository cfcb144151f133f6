#pragma once
// The rules an agent's payment is saved under (the circulation receipt and the post-dated
// cheque), free of widgets: each refusal gives the window's message and names the refused box.
// The windows tell them when Save is pressed; the stores run them again inside the save, on the
// payment they are handed, so every caller of a store meets them.
#include <QString>

#include "accounts/core/ReceiptPosting.h"
#include "common/core/FieldCheck.h"
#include "common/core/Money.h"

namespace circ {

// What the payment's checks look at, as the window holds it.
struct AgentPaymentEntry {
  QString agentCode, agentSerial;
  QString agentName;  // the agent found for the code; empty: none found
  Money total;
  int payType = 0;      // position in the payment modes: 0 cash, kCardPayType a card
  QString payTypeName;  // the installation's name of that pay type
  QString bankCode;
  QString bankName;  // the bank found for the code; empty: none found
  int chequeType = -1;
  QString chequeNo;
  bool byPromoter = false;  // paid through a promoter
  QString promoterCode;
  bool leafChosen = false;  // a promoter's receipt leaf chosen
  Money remitted;           // the part of the amount spread over the products
};
inline constexpr int kCardPayType = 3;

// The pay type is a cheque or another bank instrument (a draft): neither cash nor card.
bool bankInstrument(int payType);
// A cheque's message as said of the pay type named: a draft's names the draft ("Please Enter the
// DD No.   "); the cheque's, or one of no name, as it is.
QString ofPayType(const QString& chequeMessage, const QString& payTypeName);

// A receipt's fields in the window's order: the agent, the amount, a bank instrument's bank, a
// cheque's type, the instrument's number, a promoter's code and leaf.
FieldCheck checkReceiptPayment(const AgentPaymentEntry& e);
// A post-dated cheque's: the agent, its bank, then as a receipt's.
FieldCheck checkChequePayment(const AgentPaymentEntry& e);
// The whole amount spread over the products.
FieldCheck checkSpread(Money total, Money remitted);

// A payment handed to a store as its checks see it. Its names are its codes (whether the
// masters hold them is the lookups' question); the pay type's name is the installation's.
AgentPaymentEntry paymentEntryOf(const NewReceipt& r, const QString& payTypeName);
// What the receipt store refuses a receipt for: its fields' checks, then the spread. The first
// refusal, or ok.
FieldCheck receiptSaveRefusal(const NewReceipt& r, const QString& payTypeName);

}  // namespace circ
