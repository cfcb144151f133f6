/*
 * Takes a typed remit into its row, or refuses it, by testing it against the row's outstanding and
 * then the remit total against the amount. The cells stay text and are parsed at each use, and the
 * total is summed afresh from the rows, so a changed row needs no second update.
 */
#include "accounts/core/RemitSplit.h"

#include <algorithm>

namespace circ {

// A digit must be seen for any result: "-" gives an empty text, and "1.2.3" stops at the second
// point and gives "1.2".
QString leadingNumberText(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i].isDigit() && t[i].unicode() < 128) digits = true;
    else if (t[i] == '.' && !point) point = true;
    else break;
  }
  return digits ? t.left(i) : QString();
}

Money leadingMoney(const QString& text) {
  const QString n = leadingNumberText(text);
  return n.isEmpty() ? Money() : Money::parse(n);
}

RemitSplit::Result RemitSplit::commit(int row, const QString& remitText, Move move, int* nextRow) {
  *nextRow = row;
  if (row < 0 || row >= rows.size() || !rows[row].isProduct()) return Result::LeaveGrid;
  RemitRow& r = rows[row];
  const Money outstanding = leadingMoney(r.outstanding);
  const Money remit = leadingMoney(remitText);
  // Enter skips this refusal: with 80.00 outstanding, 90.00 is refused on Down or Up but goes on
  // to the later tests on Enter.
  if (move != Move::Enter && outstanding - remit < Money()) {
    if (rules.refusalRewritesRow) {
      r.payment = text(leadingMoney(r.payment));
      r.balance = text(security && move == Move::Down ? outstanding + outstanding : outstanding - outstanding);
    }
    return Result::OverBalance;
  }

  // Stored before the amount is tested, because onAccount() sums the rows: with an amount of
  // 100.00 and 60.00 on another counted row, 50.00 here leaves -10.00, so the remit becomes 0.00.
  r.payment = text(remit);
  const bool adds = security && move != Move::Up;
  const Money balance = adds ? outstanding + remit : outstanding - remit;
  if (move == Move::Enter && rules.enterBelowZeroUnchecked && balance < Money()) {
    r.balance = text(outstanding - remit);
    *nextRow = row + 1;
    return Result::Accepted;
  }
  r.balance = text(balance);
  if (onAccount() < Money()) {
    r.payment = text(Money());
    r.balance = r.outstanding;
    return Result::OverAmount;
  }
  // Up on the first product stays there: the header row takes no remit.
  *nextRow = move == Move::Up ? std::max(0, row - 1) : row + 1;
  return Result::Accepted;
}

void RemitSplit::setAmount(Money a) {
  amount = a;
  for (RemitRow& r : rows) {
    r.payment.clear();
    r.balance = r.outstanding;
  }
}

Money RemitSplit::remitTotal() const {
  Money sum;
  for (const RemitRow& r : rows) {
    if (r.receiptNo.isEmpty()) break;
    sum += leadingMoney(r.payment);
  }
  return sum;
}

QVector<RemitRow> RemitSplit::postedRows() const {
  QVector<RemitRow> out;
  for (const RemitRow& r : rows)
    if (r.isProduct() && !leadingMoney(r.payment).isZero()) out << r;
  return out;
}

}  // namespace circ
