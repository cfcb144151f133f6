#pragma once
// The scheme collections field promoters record in the field-staff program (circ_fs_collection,
// read only here): the promoters with pending collections in a period, and one promoter's
// collections of a period as the collection view lists them.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// Promoters (user id, name) of the year's unit with pending, valid collections in the period
// (names from the year's master and staff schemas).
LookupRequest collectionPromoterLookup(const WorkingYear& year, const QDate& from, const QDate& to);

enum class CollectionFilter { All, Utilized, Pending };

// One row per valid collection of the promoter whose day lies in the period, as the grid's
// columns 0 to 11: mark "1", receipt, date, scheme, client, company, phone, amount, "Cheque" or
// "Cash", cheque date and number, bank, receipts.
QList<QStringList> collectionRows(Db& db, const QString& userId, const QDate& from, const QDate& to,
                                  CollectionFilter filter);

// Cash: the rows whose pay type reads "Cash"; cheque: every other row.
struct CollectionTotals {
  Money cash, cheque;
};
CollectionTotals collectionTotals(const QList<QStringList>& rows);

}  // namespace circ
