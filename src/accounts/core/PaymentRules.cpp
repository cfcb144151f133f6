/*
 * Decides whether an agent's payment may be saved, through a chain of checks in which the first
 * refusal is returned and an empty FieldCheck means nothing was found wrong. The post-dated
 * cheque's check puts its own bank rule ahead of the receipt's chain and then runs that chain
 * whole. A payment handed to a store is first turned into the entry the checks read, so one set of
 * rules serves both callers. No database is read here: an agent or bank counts as found when its
 * name is filled in.
 */
#include "accounts/core/PaymentRules.h"

#include "accounts/core/RemitSplit.h"

namespace circ {

namespace {

FieldCheck refuse(const QString& message, const QString& field) { return {message, field}; }

const QString kAgentMissing = QStringLiteral("Please Enter Agent Code.   ");

FieldCheck checkAgent(const AgentPaymentEntry& e) {
  // A code typed but not found leaves the name empty, so it is refused with the same message as no
  // code at all.
  if (e.agentCode.trimmed().isEmpty() || e.agentSerial.trimmed().isEmpty() || e.agentName.isEmpty())
    return refuse(kAgentMissing, "TxAgentCode");
  return {};
}

// Goes by the pay type's name, so a draft, though a bank instrument, is not asked for a cheque
// type.
bool chequeChosen(const AgentPaymentEntry& e) { return e.payTypeName == QLatin1String("Cheque"); }

}  // namespace

bool bankInstrument(int payType) { return payType > 0 && payType != kCardPayType; }

QString ofPayType(const QString& chequeMessage, const QString& payTypeName) {
  if (payTypeName == QLatin1String("Cheque") || payTypeName.trimmed().isEmpty()) return chequeMessage;
  // The copy is needed because replace changes the string it is called on.
  return QString(chequeMessage).replace(QLatin1String("Cheque"), payTypeName.trimmed());
}

FieldCheck checkReceiptPayment(const AgentPaymentEntry& e) {
  if (FieldCheck c = checkAgent(e); !c.ok()) return c;
  if (e.total.isZero()) return refuse("Receipt amount Cannot be Zero.   ", "TxAmount");
  const bool bank = bankInstrument(e.payType);
  // A draft is paid through a bank as a cheque is: its bank and number are asked for too (the
  // cheque type is the cheque's alone).
  if (bank && (e.bankCode.trimmed().isEmpty() || e.bankName.isEmpty()))
    return refuse("Please Select Bank.   ", "TxBankCode");
  // -1 means nothing chosen; 0 is a valid cheque type and passes.
  if (chequeChosen(e) && e.chequeType == -1) return refuse("Please Select the Cheque Type.  ", "CbChequeType");
  if (bank && e.chequeNo.trimmed().isEmpty())
    return refuse(ofPayType("Please Enter the Cheque No.   ", e.payTypeName), "TxChqNo");
  if (e.byPromoter && e.promoterCode.isEmpty()) return refuse("Please Select The Promoter.   ", "TxPromoterCode");
  if (e.byPromoter && !e.leafChosen) return refuse("Please Select The Temp Receipt No.   ", "CbTmpRec");
  return {};
}

FieldCheck checkChequePayment(const AgentPaymentEntry& e) {
  if (FieldCheck c = checkAgent(e); !c.ok()) return c;
  // A post-dated cheque is drawn on a bank: cash, without one, is refused here.
  if (e.bankName.isEmpty()) return refuse("Please Select The Bank.   ", "TxBankCode");
  // This checks the agent a second time with the same result; the check above keeps the agent's
  // refusal ahead of the bank's.
  return checkReceiptPayment(e);
}

FieldCheck checkSpread(Money total, Money remitted) {
  // Too much is refused as well as too little: a total of 500 with lines of 300 and 150 fails,
  // with 300 and 200 it passes.
  if (total == remitted) return {};
  return refuse(RemitSplit::kIncomplete, "TxAdj");
}

AgentPaymentEntry paymentEntryOf(const NewReceipt& r, const QString& payTypeName) {
  Money remitted;
  for (const ReceiptLine& l : r.lines) remitted += l.amount;
  // Designated initialisers must follow the order in which AgentPaymentEntry declares its fields.
  // Names are taken from trimmed codes, so a code of blanks becomes an empty name and is refused
  // as not found.
  return {.agentCode = r.agentCode,
          .agentSerial = r.agentSerial,
          .agentName = r.agentCode.trimmed(),
          .total = r.total,
          .payType = r.payType,
          .payTypeName = payTypeName,
          .bankCode = r.bankCode,
          .bankName = r.bankCode.trimmed(),
          .chequeType = r.chequeType,
          .chequeNo = r.chequeNo,
          // A promoter named is a payment through the promoter.
          .byPromoter = r.byPromoter || !r.promoterCode.isEmpty(),
          .promoterCode = r.promoterCode,
          .leafChosen = !r.leaf.isEmpty(),
          .remitted = remitted};
}

FieldCheck receiptSaveRefusal(const NewReceipt& r, const QString& payTypeName) {
  const AgentPaymentEntry e = paymentEntryOf(r, payTypeName);
  if (FieldCheck c = checkReceiptPayment(e); !c.ok()) return c;
  return checkSpread(e.total, e.remitted);
}

}  // namespace circ
