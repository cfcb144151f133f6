#pragma once
// Changing the working unit and financial year of the session.
#include <QDate>
#include <QList>
#include <QStringList>

namespace circ {

// Every circulation year by start date: unit code, period, from and to ("dd-MMM-yyyy"),
// default flag, per row.
QList<QStringList> financialYearRows();

void applyUnitSwitch(const QString& unitCode, const QString& unitName);
// Makes the year from..to the working year. Returns false when no year row has these dates:
// the dates are taken all the same while the schema and the default flag stay as they were.
bool applyYearSwitch(const QDate& from, const QDate& to);

// Panel 1 of the main window after a year switch.
QString yearPanelText();
// The year window's own title as it closes.
QString yearWindowTitle();

}  // namespace circ
