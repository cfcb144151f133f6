#pragma once
// The bill dates of the monthly periodicals (circ_monthlybilldate, kept outside the program).
#include <QDate>
#include <QList>
#include <QString>

namespace circ {

class Db;

// The bill dates of `product` within [from, to], in date order.
QList<QDate> monthlyBillDates(Db& db, const QString& schema, const QString& product, const QDate& from,
                              const QDate& to);

}  // namespace circ
