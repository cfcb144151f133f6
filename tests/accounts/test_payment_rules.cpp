// The rules a receipt is saved under (an agent's payment, a general receipt), called with no
// window: each refusal in its order, with the window's message and the box it focuses.
#include <gtest/gtest.h>

#include <functional>

#include "accounts/core/GeneralReceiptRules.h"
#include "accounts/core/PaymentRules.h"

using namespace circ;

namespace {

// A cheque through a promoter, every field the rules ask for given.
AgentPaymentEntry complete() {
  // The baseline passes both checks, so a case's refusal can be put down to its own change. Total
  // and remitted are both 100, a full spread, and cheque type 0 is a real choice, since -1 stands
  // for none chosen. If a new rule asks for another field, fill it here, or the cases that expect
  // "ok" will fail along with it.
  return {.agentCode = "A1",
          .agentSerial = "S1",
          .agentName = "Ravi Stores",
          .total = Money::parse("100"),
          .payType = 1,
          .payTypeName = "Cheque",
          .bankCode = "SBI01",
          .bankName = "STATE BANK, PALA",
          .chequeType = 0,
          .chequeNo = "000123",
          .byPromoter = true,
          .promoterCode = "P1",
          .leafChosen = true,
          .remitted = Money::parse("100")};
}

// Empties the bank and cheque fields along with the type, so an "ok" for cash or card proves these
// fields are not asked for, rather than that the cheque's leftovers satisfied the rule. The agent,
// amount and promoter stay as they were. A case that wants one of the emptied fields must set it
// after this call.
void payBy(AgentPaymentEntry& e, int payType, const QString& name) {
  e.payType = payType;
  e.payTypeName = name;
  e.bankCode.clear();
  e.bankName.clear();
  e.chequeType = -1;
  e.chequeNo.clear();
}

// Joins message and box into one string, so a single comparison covers both. The message's
// trailing spaces count: the cheque type message ends in two, the others in three, and an expected
// text must match them exactly.
QString said(const FieldCheck& c) { return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field; }

// One change with two expected results, because the same entry goes through both the receipt's and
// the post-dated cheque's check.
struct Case {
  const char* what;
  std::function<void(AgentPaymentEntry&)> change;
  QString receipt;  // the receipt's refusal (message@box), "ok" when it passes
  QString cheque;   // the post-dated cheque's
};

const QString kAgent = "Please Enter Agent Code.   @TxAgentCode";
// Focuses the same box as "Please Select Bank." but in different words, so the expected text shows
// which of the two bank rules refused.
const QString kChequeBank = "Please Select The Bank.   @TxBankCode";

}  // namespace

// A case that breaks one field shows that its rule exists; only a case that breaks two shows which
// rule comes first. When adding or moving a rule, add a case that breaks it together with its
// neighbour.
TEST(PaymentRules, EachFieldRefusedInTheWindowsOrder) {
  const Case cases[] = {
      {"complete", [](AgentPaymentEntry&) {}, "ok", "ok"},
      // The agent: its code, the serial a lookup leaves, the name found.
      {"a blank agent code", [](AgentPaymentEntry& e) { e.agentCode = "  "; }, kAgent, kAgent},
      {"no serial", [](AgentPaymentEntry& e) { e.agentSerial = " "; }, kAgent, kAgent},
      {"no agent found for the code", [](AgentPaymentEntry& e) { e.agentName.clear(); }, kAgent, kAgent},
      {"no agent and no amount: the agent first",
       [](AgentPaymentEntry& e) {
         // Code and serial stay filled, so the missing name alone has to win over the zero amount.
         e.agentName.clear();
         e.total = Money();
       },
       kAgent, kAgent},
      // A post-dated cheque's bank comes before its amount.
      {"no amount and no bank",
       [](AgentPaymentEntry& e) {
         // Only the bank's name is emptied; the code SBI01 stays. The receipt stops at the amount,
         // while the cheque has already stopped at the bank's name.
         e.total = Money();
         e.bankName.clear();
       },
       "Receipt amount Cannot be Zero.   @TxAmount", kChequeBank},
      {"no amount", [](AgentPaymentEntry& e) { e.total = Money(); }, "Receipt amount Cannot be Zero.   @TxAmount",
       "Receipt amount Cannot be Zero.   @TxAmount"},
      // A bank instrument's bank, a cheque's type, the instrument's number.
      {"a cheque without bank code", [](AgentPaymentEntry& e) { e.bankCode = " "; }, "Please Select Bank.   @TxBankCode",
       "Please Select Bank.   @TxBankCode"},
      {"a bank code typed without its bank found", [](AgentPaymentEntry& e) { e.bankName.clear(); },
       "Please Select Bank.   @TxBankCode", kChequeBank},
      {"a cheque without its type", [](AgentPaymentEntry& e) { e.chequeType = -1; },
       "Please Select the Cheque Type.  @CbChequeType", "Please Select the Cheque Type.  @CbChequeType"},
      {"a cheque without number", [](AgentPaymentEntry& e) { e.chequeNo = "   "; },
       "Please Enter the Cheque No.   @TxChqNo", "Please Enter the Cheque No.   @TxChqNo"},
      {"a draft: no type asked, its number named as the draft's",
       [](AgentPaymentEntry& e) {
         // The bank stays filled so that the check gets as far as the number. Type -1 passes here,
         // and the "DD" in the message is the type name given above it.
         e.payType = 2;
         e.payTypeName = "DD";
         e.chequeType = -1;
         e.chequeNo.clear();
       },
       "Please Enter the DD No.   @TxChqNo", "Please Enter the DD No.   @TxChqNo"},
      {"a draft without bank",
       [](AgentPaymentEntry& e) {
         // Code and name are both blank, yet the cheque answers with its own wording: it asks for
         // the name before the code. With only the code blank, as in the case without bank code,
         // both checks give the same message.
         e.payType = 2;
         e.payTypeName = "DD";
         e.bankCode.clear();
         e.bankName.clear();
       },
       "Please Select Bank.   @TxBankCode", kChequeBank},
      // Cash and card ask for no bank; a post-dated cheque always does.
      {"cash", [](AgentPaymentEntry& e) { payBy(e, 0, "Cash"); }, "ok", kChequeBank},
      {"a card", [](AgentPaymentEntry& e) { payBy(e, kCardPayType, "Card"); }, "ok", kChequeBank},
      {"cash with a bank named",
       [](AgentPaymentEntry& e) {
         // The name is set after payBy, which would otherwise clear it. The code stays blank and
         // the cheque still passes, so for cash the name alone is enough.
         payBy(e, 0, "Cash");
         e.bankName = "STATE BANK, PALA";
       },
       "ok", "ok"},
      // A promoter's code and leaf.
      {"paid by promoter without the promoter", [](AgentPaymentEntry& e) { e.promoterCode.clear(); },
       "Please Select The Promoter.   @TxPromoterCode", "Please Select The Promoter.   @TxPromoterCode"},
      {"paid by promoter without a leaf", [](AgentPaymentEntry& e) { e.leafChosen = false; },
       "Please Select The Temp Receipt No.   @CbTmpRec", "Please Select The Temp Receipt No.   @CbTmpRec"},
      {"paid directly: no promoter asked",
       [](AgentPaymentEntry& e) {
         // With this flag off, the blank promoter and the missing leaf both pass; with it on,
         // either one is refused, as the two cases before show.
         e.byPromoter = false;
         e.promoterCode.clear();
         e.leafChosen = false;
       },
       "ok", "ok"},
      // The fields' rules leave the spread to checkSpread.
      {"nothing spread", [](AgentPaymentEntry& e) { e.remitted = Money(); }, "ok", "ok"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh entry, so no change carries over to the next.
    AgentPaymentEntry e = complete();
    c.change(e);
    EXPECT_EQ(said(checkReceiptPayment(e)), c.receipt) << c.what;
    EXPECT_EQ(said(checkChequePayment(e)), c.cheque) << c.what;
  }
}

// The spread must equal the total exactly: 60 of 100 is refused, and so is 100.01, one hundredth
// over.
TEST(PaymentRules, TheWholeAmountSpread) {
  const struct {
    const char* total;
    const char* remitted;
    QString said;
  } cases[] = {{"100", "100", "ok"},
               {"100", "60", "Please Complete Ledgerwise Posting.   @TxAdj"},
               {"100", "0", "Please Complete Ledgerwise Posting.   @TxAdj"},
               {"100", "100.01", "Please Complete Ledgerwise Posting.   @TxAdj"}};
  for (const auto& c : cases)
    EXPECT_EQ(said(checkSpread(Money::parse(c.total), Money::parse(c.remitted))), c.said) << c.total << c.remitted;
}

TEST(PaymentRules, APaymentHandedToTheStoreMeetsTheSameRules) {
  // The spaces around the agent code are deliberate: a padded code still passes, while one of
  // spaces only is refused. The lines, 60 and 40, add up to the total of 100, and no promoter is
  // named.
  const auto base = [] {
    NewReceipt r;
    r.agentCode = " A1 ";
    r.agentSerial = "S1";
    r.payType = 1;
    r.bankCode = "SBI01";
    r.chequeType = 0;
    r.chequeNo = "000123";
    r.lines = {{"ZAV", Money::parse("60")}, {"WKLY", Money::parse("40")}};
    r.total = Money::parse("100");
    return r;
  };
  const struct {
    const char* what;
    std::function<void(NewReceipt&)> change;
    QString said;
  } cases[] = {
      {"complete", [](NewReceipt&) {}, "ok"},
      // Its names are its codes.
      {"no agent", [](NewReceipt& r) { r.agentCode = " "; }, kAgent},
      {"no bank", [](NewReceipt& r) { r.bankCode.clear(); }, "Please Select Bank.   @TxBankCode"},
      {"no cheque type", [](NewReceipt& r) { r.chequeType = -1; }, "Please Select the Cheque Type.  @CbChequeType"},
      // A promoter named is a payment through the promoter; one paid through a promoter names one.
      {"a promoter without leaf", [](NewReceipt& r) { r.promoterCode = "P1"; },
       "Please Select The Temp Receipt No.   @CbTmpRec"},
      {"through a promoter not named", [](NewReceipt& r) { r.byPromoter = true; },
       "Please Select The Promoter.   @TxPromoterCode"},
      // The lines are the spread, zero lines included.
      {"lines short of the total", [](NewReceipt& r) { r.lines[1].amount = Money(); },
       "Please Complete Ledgerwise Posting.   @TxAdj"},
      {"a zero line beside the total", [](NewReceipt& r) { r.lines.push_back({"BRV", Money()}); }, "ok"},
  };
  for (const auto& c : cases) {
    NewReceipt r = base();
    c.change(r);
    // The type's name is passed beside the receipt, which is given only its number, 1.
    EXPECT_EQ(said(receiptSaveRefusal(r, "Cheque")), c.said) << c.what;
  }
}

// An edit is held to fewer rules than a new receipt: account head, party and cheque number may be
// blank, but the amount and the cheque's type are still asked for.
TEST(GeneralReceiptRules, EachFieldRefusedInTheWindowsOrderNewAndEdited) {
  // No numeric pay type is set here; the name "Cheque" is what brings in the cheque rules.
  const auto complete = [] {
    return GeneralReceiptEntry{.accountHead = "410000000000001",
                               .partyName = "Anna Thomas",
                               .amount = Money::parse("250"),
                               .payTypeName = "Cheque",
                               .chequeType = 0,
                               .chequeNo = "C9"};
  };
  const QString zero = "Receipt amount Cannot be Zero.   @TxAmount";
  const QString party = "Please Enter the Subscriber Name.   @TxAgentName";
  const QString type = "Please Select the Cheque Type.  @CbChequeType";
  const QString number = "Please Enter the Cheque No.   @TxChqNo";
  const struct {
    const char* what;
    std::function<void(GeneralReceiptEntry&)> change;
    // Same order as the four checks in the loop below; a swapped pair would compare an edit with a
    // new receipt's rules.
    QString schemeNew, schemeEdited, accountsNew, accountsEdited;
  } cases[] = {
      {"complete", [](GeneralReceiptEntry&) {}, "ok", "ok", "ok", "ok"},
      {"no account head", [](GeneralReceiptEntry& e) { e.accountHead = " "; }, "ok", "ok",
       "Please Select the Account Head.   @TxAcHead", "ok"},
      {"no account head and no party: the head first",
       [](GeneralReceiptEntry& e) {
         // The scheme check never asks for a head, so it goes on to the party; the accounts check
         // stops at the head.
         e.accountHead.clear();
         e.partyName.clear();
       },
       party, "ok", "Please Select the Account Head.   @TxAcHead", "ok"},
      {"a blank party", [](GeneralReceiptEntry& e) { e.partyName = "  "; }, party, "ok", party, "ok"},
      {"no party and no amount: the party first, an edit the amount",
       [](GeneralReceiptEntry& e) {
         // An edit skips the party and so reaches the zero amount, which a new receipt never gets
         // to.
         e.partyName.clear();
         e.amount = Money();
       },
       party, zero, party, zero},
      {"no amount", [](GeneralReceiptEntry& e) { e.amount = Money(); }, zero, zero, zero, zero},
      // Below zero is no money received at the scheme counter; the accounts company takes it.
      {"an amount below zero", [](GeneralReceiptEntry& e) { e.amount = Money::parse("-5"); }, zero, zero, "ok", "ok"},
      {"a cheque without its type", [](GeneralReceiptEntry& e) { e.chequeType = -1; }, type, type, type, type},
      {"a cheque without number", [](GeneralReceiptEntry& e) { e.chequeNo = " "; }, number, "ok", number, "ok"},
      // The cheque's type and number are a cheque's alone.
      {"a draft without type or number",
       [](GeneralReceiptEntry& e) {
         // Changing the name alone is enough to drop both cheque rules.
         e.payTypeName = "DD";
         e.chequeType = -1;
         e.chequeNo.clear();
       },
       "ok", "ok", "ok", "ok"},
      {"cash",
       [](GeneralReceiptEntry& e) {
         e.payTypeName = "Cash";
         e.chequeType = -1;
         e.chequeNo.clear();
       },
       "ok", "ok", "ok", "ok"},
  };
  for (const auto& c : cases) {
    GeneralReceiptEntry e = complete();
    c.change(e);
    // The second argument is true for an edited receipt.
    EXPECT_EQ(said(checkSchemeReceipt(e, false)), c.schemeNew) << c.what;
    EXPECT_EQ(said(checkSchemeReceipt(e, true)), c.schemeEdited) << c.what;
    EXPECT_EQ(said(checkAccountsReceipt(e, false)), c.accountsNew) << c.what;
    EXPECT_EQ(said(checkAccountsReceipt(e, true)), c.accountsEdited) << c.what;
  }
}
