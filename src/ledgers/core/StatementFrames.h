#pragma once
// The statement frames that carry no figures yet: the debtors statement (the user's units across,
// the daily and evening-paper items down, a total column) and the period-wise outstanding (a
// column for each closed billing period of the range, a total column, an empty agent body).
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/core/ReportSheet.h"

namespace circ {

class Db;

constexpr int kDebtorsRows = 25;

// The frames' columns: the debtors statement's units stand from `FirstUnit` on, left to right,
// the period-wise outstanding's periods from `FirstPeriod` on; the last column of each is the
// total.
namespace DebtorsCol {
enum : int { SlNo = 1, Description, FirstUnit };
}  // namespace DebtorsCol
namespace PeriodWiseCol {
enum : int { SlNo = 1, AgentCode, NameLocation, FirstPeriod };
}  // namespace PeriodWiseCol

// Lays the debtors statement out for the units (codes, left to right) and counts its totals.
void setDebtorsStatement(ReportSheet& sheet, const QString& productName, const QStringList& unitCodes);
// The total column (the last) of rows 7 on: the sum of the unit columns still shown.
void recountDebtorsTotals(ReportSheet& sheet);

// The period texts of the working product's bill closings dated from `first` to `last`, any
// unit, each once, by closing date.
QStringList closedPeriodsBetween(Db& db, const QString& schema, const QString& product, const QDate& first,
                                 const QDate& last);

constexpr int kPeriodWiseRows = 60;

// Lays the period-wise outstanding out: a column per period text, then "Total".
void setPeriodWiseSheet(ReportSheet& sheet, const QString& productName, const QString& unitCode,
                        const QStringList& periods);
// Its printout: the page header and footer of a 72-line page (the body holds no agent rows).
QStringList periodWisePrintLines(const ReportSheet& sheet);

}  // namespace circ
