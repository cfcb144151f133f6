#pragma once
// No-print days of a unit and product (holiday_master of the working year).
#include <QDate>
#include <QString>

namespace circ {

// True when `day` is a no-print day of the unit (empty: the working unit) and the working
// product: a holiday row with holiday_aff_rec 0; for the evening paper "BRV" any holiday row
// and every Sunday.
bool IsHoliday(const QDate& day, const QString& unitCode = {});

}  // namespace circ
