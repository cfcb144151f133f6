#pragma once
// The split of one receipt amount over an agent's products: one remit per product row, typed by
// the user, checked against the row's outstanding and the amount. Pure rules over the rows of
// the receipt window's grid; the window draws them and places the editor.
#include <QString>
#include <QVector>

#include "common/core/Money.h"

namespace circ {

// The leading number of a text as written ("2.5x" gives "2.5"); empty when it has none.
QString leadingNumberText(const QString& text);
// The leading number of a money text ("12.50abc" gives 12.50); an empty or non-numeric text is 0.
Money leadingMoney(const QString& text);

struct RemitRow {
  QString receiptNo;    // the code the product's line will take; the totals end at an empty one
  QString product;      // product name; a row is a product row while it is not empty
  QString productCode;
  QString outstanding;  // what the remit is measured against ("0.00" text)
  QString target;
  QString payment;      // the remit
  QString balance;
  bool isProduct() const { return !product.isEmpty(); }
};

class RemitSplit {
 public:
  enum class Move { Enter, Down, Up };
  enum class Result {
    Accepted,         // the remit is in the row; the editor goes to `nextRow`
    OverBalance,      // Down/Up with a remit above the outstanding: the row keeps its remit
    OverAmount,       // the remits would exceed the amount: the row's remit becomes 0.00
    LeaveGrid,        // Enter below the products: the editor leaves the grid
  };
  static inline const QString kOverBalance = QStringLiteral("Remit cannot be greater than Balance.   ");
  static inline const QString kOverAmount = QStringLiteral("Remit Total cannot be greater than Receipt Amount.   ");
  static inline const QString kIncomplete = QStringLiteral("Please Complete Ledgerwise Posting.   ");

  // How the cheque window's grid differs from the receipt's; both off for the receipt.
  struct Rules {
    // Down or Up refusing a remit above the outstanding rewrite the row: its remit as money
    // text, its balance the outstanding less itself (plus itself for Down on a security split).
    bool refusalRewritesRow = false;
    // Enter leaving a balance below 0 takes the remit, the balance the outstanding less the
    // remit, without testing the remits against the amount.
    bool enterBelowZeroUnchecked = false;
  };

  QVector<RemitRow> rows;  // product rows from index 0 (grid row 1), then empty rows
  Money amount;
  bool security = false;   // a stored security receipt: Enter and Down add the remit to the balance
  Rules rules;

  // Commits `remitText` typed on `row` by Enter, Down or Up. `nextRow` receives the row the
  // editor goes to (the same row after a refusal); it may be one past the rows, and -1 above them.
  Result commit(int row, const QString& remitText, Move move, int* nextRow);
  // A new amount: every remit emptied, every balance back to the outstanding.
  void setAmount(Money a);
  // The sum of the remits up to the first row without a receipt number.
  Money remitTotal() const;
  Money onAccount() const { return amount - remitTotal(); }
  bool complete() const { return onAccount().isZero(); }
  // The rows whose remit is not zero, in order.
  QVector<RemitRow> postedRows() const;
  static QString text(Money m) { return m.toString(); }
};

}  // namespace circ
