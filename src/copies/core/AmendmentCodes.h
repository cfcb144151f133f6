#pragma once
// Codes for many rows of `amendment` or `temp_amendment` at once (both keyed by unit, product and
// code): a block of the series taken under its lock inside the caller's transaction, passing
// over any code the table already holds for the unit and product.
#include <QString>
#include <QStringList>

namespace circ {

class Db;

// `table` is qualified; `series` lies in `seriesSchema`. Without a series row throws
// NumberSeriesMissing (no message).
QStringList takeAmendmentCodes(Db& db, const QString& table, const QString& unit, const QString& product,
                               const QString& seriesSchema, const QString& series, int count);

}  // namespace circ
