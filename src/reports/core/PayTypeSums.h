#pragma once
// The pay types a receipt list names and sums: 0 cash, 1 cheque, 2 draft. A line of any other pay
// type is named nowhere and counts in the grand total only.
#include <QList>
#include <QPair>
#include <QString>

#include "common/core/Money.h"
#include "common/core/ReportSheet.h"

namespace circ {

struct PayTypeSums {
  Money cash, cheque, dd, grand;

  // "Cash", "Cheque" or "DD"; empty for any other pay type.
  static const QString& name(int payType) {
    static const QString names[] = {QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("DD"), QString()};
    return names[payType >= 0 && payType <= 2 ? payType : 3];
  }

  void add(int payType, const Money& amount) {
    if (payType == 0) cash += amount;
    else if (payType == 1) cheque += amount;
    else if (payType == 2) dd += amount;
    grand += amount;
  }

  // A line of the sheet: its pay type's name and its amount to the paisa, summed. True for a
  // cheque or a draft, the lines that carry a bank's particulars.
  bool writeLine(ReportSheet& s, int row, int payTypeColumn, int amountColumn, int payType, const Money& amount) {
    if (!name(payType).isEmpty()) s.setText(row, payTypeColumn, name(payType));
    add(payType, amount);
    s.setNumber(row, amountColumn, amount.rounded(2).toDouble());
    return payType == 1 || payType == 2;
  }

  // The pay types' totals and the grand total under their captions, as the lists close.
  QList<QPair<QString, Money>> totals() const {
    return {{QStringLiteral("Cash Total"), cash},
            {QStringLiteral("Cheque Total"), cheque},
            {QStringLiteral("DD Total"), dd},
            {QStringLiteral("Grand Total"), grand}};
  }
};

}  // namespace circ
