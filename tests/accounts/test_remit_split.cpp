/*
 * Drives RemitSplit, which spreads one amount over product rows, through tables of commits and a
 * few direct checks. A case builds a fresh split, sets its rules and commits its steps in order on
 * that one object, so a later step sees the payments and balances the earlier ones left. After a
 * step the result, the next row and the committed row are compared, and after the last step the
 * totals. The same runner serves two rule sets, so the two tables show side by side what the rules
 * change.
 */
#include <gtest/gtest.h>

#include "accounts/core/RemitSplit.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

// Builds three filled rows with outstandings of 500.00, 300.00 and 1000.00, followed by two empty
// ones. The empty rows matter: Enter on the third product has row 3 to move to, and a commit there
// can be told from one on a product.
RemitSplit threeProducts(const QString& amount, bool security = false) {
  RemitSplit s;
  s.rows = {{"R1", "Daily", "ZAV", "500.00", "400.00", "", "500.00"},
            {"R2", "Weekly", "WKLY", "300.00", "300.00", "", "300.00"},
            {"R3", "Brivo", "BRV", "1000.00", "0.00", "", "1000.00"},
            {}, {}};
  s.security = security;
  // Set after the rows are in place, because a new amount clears the payments and puts each
  // balance back to its outstanding.
  s.setAmount(Money::parse(amount));
  return s;
}

// One commit and what it must leave behind. For a refused remit, payment and balance are what the
// row shows after the refusal, not what was typed.
struct Step {
  int row;
  QString remit;
  RemitSplit::Move move;
  RemitSplit::Result result;
  int next;
  QString payment, balance;  // of the committed row afterwards
};

struct SplitCase {
  const char* name;
  QString amount;
  bool security;
  std::vector<Step> steps;
  QString remitTotal, onAccount;
};

using M = RemitSplit::Move;
using R = RemitSplit::Result;

void runCases(const std::vector<SplitCase>& cases, const RemitSplit::Rules& rules) {
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    RemitSplit s = threeProducts(c.amount, c.security);
    // The rules come in after the amount was set, so they govern the commits but not that first
    // clearing.
    s.rules = rules;
    for (const Step& st : c.steps) {
      // No case expects row -99, so a commit that forgets to write the next row fails here even
      // when the right answer is 0.
      int next = -99;
      EXPECT_EQ(s.commit(st.row, st.remit, st.move, &next), st.result);
      EXPECT_EQ(next, st.next);
      EXPECT_EQ(s.rows[st.row].payment, st.payment);
      EXPECT_EQ(s.rows[st.row].balance, st.balance);
    }
    EXPECT_EQ(s.remitTotal().toString(), c.remitTotal);
    EXPECT_EQ(s.onAccount().toString(), c.onAccount);
    // Complete means exactly nothing left on account; an overspent split at -500.00 is as
    // incomplete as one with money to spare.
    EXPECT_EQ(s.complete(), c.onAccount == "0.00");
  }
}

}  // namespace

TEST(RemitSplit, CasesOfTheSplit) {
  // Balance is outstanding less remit (500.00 - 33.33 = 466.67), or their sum on a security split
  // (1000.00 + 500.00 = 1500.00). A remit of 30.00 after 80.00 out of 100.00 makes 110.00, so that
  // row falls to 0.00 and the total stays 80.00. Committing a row twice replaces its remit: the
  // security case ends at 500.00, not 1000.00.
  const std::vector<SplitCase> cases = {
      {"Enter accepts a remit above the outstanding", "1000.00", false,
       {{0, "600.00", M::Enter, R::Accepted, 1, "600.00", "-100.00"}}, "600.00", "400.00"},
      {"Down refuses a remit above the outstanding and keeps the earlier one", "1000.00", false,
       {{0, "200.00", M::Enter, R::Accepted, 1, "200.00", "300.00"},
        {0, "600.00", M::Down, R::OverBalance, 0, "200.00", "300.00"}},
       "200.00", "800.00"},
      {"Up refuses a remit above the outstanding", "1000.00", false,
       {{1, "301.00", M::Up, R::OverBalance, 1, "", "300.00"}}, "0.00", "1000.00"},
      {"thirds add up exactly", "100.00", false,
       {{0, "33.33", M::Enter, R::Accepted, 1, "33.33", "466.67"},
        {1, "33.33", M::Enter, R::Accepted, 2, "33.33", "266.67"},
        {2, "33.34", M::Enter, R::Accepted, 3, "33.34", "966.66"}},
       "100.00", "0.00"},
      {"a remit beyond the amount is set back to zero", "100.00", false,
       {{0, "80.00", M::Enter, R::Accepted, 1, "80.00", "420.00"},
        {1, "30.00", M::Enter, R::OverAmount, 1, "0.00", "300.00"}},
       "80.00", "20.00"},
      {"the amount check also holds for Down", "100.00", false,
       {{1, "150.00", M::Down, R::OverAmount, 1, "0.00", "300.00"}}, "0.00", "100.00"},
      {"Enter below the products leaves the grid", "100.00", false,
       {{3, "0.00", M::Enter, R::LeaveGrid, 3, "", ""}}, "0.00", "100.00"},
      {"Up on the first product stays there", "100.00", false,
       {{0, "10.00", M::Up, R::Accepted, 0, "10.00", "490.00"}}, "10.00", "90.00"},
      {"a security remit is added to the balance by Enter and taken off by Up", "2000.00", true,
       {{2, "500.00", M::Enter, R::Accepted, 3, "500.00", "1500.00"},
        {2, "500.00", M::Up, R::Accepted, 1, "500.00", "500.00"}},
       "500.00", "1500.00"},
      {"a security remit above the balance is refused by Down", "2000.00", true,
       {{2, "1000.01", M::Down, R::OverBalance, 2, "", "1000.00"}}, "0.00", "2000.00"},
  };
  runCases(cases, {});
}

TEST(RemitSplit, CasesOfTheChequeWindowsRules) {
  // With these rules a refusal rewrites the row: an outstanding of 500.00 gives a balance of 0.00,
  // while Down on a security split doubles 1000.00 to 2000.00. Enter with 600.00 against 500.00
  // skips the amount check, so 100.00 - 600.00 leaves -500.00 on account.
  const std::vector<SplitCase> cases = {
      {"Down refused: the remit kept as money, the balance O - O", "1000.00", false,
       {{0, "200", M::Enter, R::Accepted, 1, "200.00", "300.00"},
        {0, "600.00", M::Down, R::OverBalance, 0, "200.00", "0.00"}},
       "200.00", "800.00"},
      {"Up refused on a row without a remit: 0.00 and O - O", "1000.00", false,
       {{1, "301.00", M::Up, R::OverBalance, 1, "0.00", "0.00"}}, "0.00", "1000.00"},
      {"Down refused on a security split: the balance O + O", "2000.00", true,
       {{2, "1000.01", M::Down, R::OverBalance, 2, "0.00", "2000.00"}}, "0.00", "2000.00"},
      {"Up refused on a security split: still O - O", "2000.00", true,
       {{2, "1000.01", M::Up, R::OverBalance, 2, "0.00", "0.00"}}, "0.00", "2000.00"},
      {"Enter above the outstanding is not held to the amount", "100.00", false,
       {{0, "600.00", M::Enter, R::Accepted, 1, "600.00", "-100.00"}}, "600.00", "-500.00"},
      {"Enter within the outstanding still is", "100.00", false,
       {{0, "80.00", M::Enter, R::Accepted, 1, "80.00", "420.00"},
        {1, "30.00", M::Enter, R::OverAmount, 1, "0.00", "300.00"}},
       "80.00", "20.00"},
      {"a security Enter adds the remit as before", "2000.00", true,
       {{2, "500.00", M::Enter, R::Accepted, 3, "500.00", "1500.00"}}, "500.00", "1500.00"},
  };
  runCases(cases, {true, true});
}

TEST(RemitSplit, NewAmountClearsTheSplitAndTotalsStopAtARowWithoutCode) {
  RemitSplit s = threeProducts("100.00");
  int next = 0;
  s.commit(0, "40.00", M::Enter, &next);
  s.commit(1, "60.00", M::Enter, &next);
  EXPECT_TRUE(s.complete());
  EXPECT_EQ(s.postedRows().size(), 2);

  // A row whose code is missing ends the totals: its remit and those below are not counted.
  s.rows[1].receiptNo.clear();
  EXPECT_EQ(s.remitTotal().toString(), "40.00");

  s.setAmount(Money::parse("250.00"));
  EXPECT_EQ(s.onAccount().toString(), "250.00");
  EXPECT_EQ(s.remitTotal().toString(), "0.00");
  for (const RemitRow& r : s.rows) {
    // The row that lost its code is cleared too, although the totals had stopped counting it.
    EXPECT_TRUE(r.payment.isEmpty());
    EXPECT_EQ(r.balance, r.outstanding);
  }
  EXPECT_TRUE(s.postedRows().isEmpty());
}

TEST(RemitSplit, LeadingNumberOfATextIsItsValue) {
  // Leading blanks are skipped and reading stops at the first character that cannot continue the
  // number, so 1.2.3 gives 1.20. Text without a leading number counts as zero, not as an error.
  const std::vector<std::pair<QString, QString>> cases = {
      {"12.50", "12.50"}, {"  7abc", "7.00"}, {"", "0.00"}, {"abc", "0.00"}, {"-3.2", "-3.20"}, {"1.2.3", "1.20"}};
  for (const auto& [text, value] : cases) EXPECT_EQ(leadingMoney(text).toString(), value) << text.toStdString();
}
