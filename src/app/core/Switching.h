#pragma once
// Changing the working unit and financial year of the session: each takes the context it
// changes or words (the program's own, handed in by the window).
#include <QDate>
#include <QList>
#include <QStringList>

#include "common/core/WorkingContext.h"

namespace circ {

// Every circulation year by start date: unit code, period, from and to ("dd-MMM-yyyy"),
// default flag, per row.
QList<QStringList> financialYearRows();

void applyUnitSwitch(WorkingContext& c, const QString& unitCode, const QString& unitName);
// Makes the year from..to the working year. Returns false when no year row has these dates:
// the dates are taken all the same while the schema and the default flag stay as they were.
bool applyYearSwitch(WorkingContext& c, const QDate& from, const QDate& to);

// Panel 1 of the main window after a year switch.
QString yearPanelText(const WorkingContext& c);
// The year window's own title as it closes.
QString yearWindowTitle(const WorkingContext& c);

}  // namespace circ
