#pragma once
// The periodicals' print orders, on the multi-day reading of copies and returns:
//  - per report date and unit of the user, the copies split into agency sale, stall sale, scheme
//    and free copies with the share returned by agency and by stall agents (the weekly reports
//    its Thursdays, the monthly periodicals their bill dates), with its printed report "rpt";
//  - the unit-wise print order of one unit and proforma product per bill date: the copies of the
//    daily's and the evening paper's promoters, direct, scheme and free copies, the print order,
//    the returns and the net sale, with a Total row at the end of every month.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "common/core/Lookup.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// ---- the periodicals print order

// The dates a product reports over [from, to]: the Thursdays of the weekly ("WKLY"), the bill
// dates of "QL" and "QT10" (circ_monthlybilldate) in date order, none for another product.
QList<QDate> periodicalsReportDates(Db& db, const QString& schema, const QString& product, const QDate& from,
                                    const QDate& to);

struct PeriodicalsUnitRow {
  QString unit, unitName;
  int agencySale = 0, stallSale = 0, agencyScheme = 0, stallScheme = 0, free = 0;
  std::optional<int> returnSale, returnStall;  // the percentages; none without returns

  int totalCopies() const { return agencySale + stallSale + agencyScheme + stallScheme + free; }
  int scheme() const { return agencyScheme + stallScheme; }
  // A stall agent's scheme copies are no sale.
  int totalSale() const { return agencySale + stallSale + agencyScheme; }
};

struct PeriodicalsDate {
  QDate date;
  std::vector<PeriodicalsUnitRow> units;  // the units with copies that day, in the user's order
};

struct PeriodicalsRequest {
  QString schema, product;
  bool countFlaggedRows = false;
  QList<QStringList> units;  // code and name, in the order they are reported
  QDate from, to;

  // The year's schema and product, the session's flag and every unit of its user (read on `db`).
  static PeriodicalsRequest of(Db& db, const WorkingYear& year, const WorkSession& session);
};

std::vector<PeriodicalsDate> computePeriodicalsPrintOrder(Db& db, const PeriodicalsRequest& request);

inline const QString kToDateText = QStringLiteral("To date must be greater than From Date.   ");

// The sheet's columns, in sheet order; the last keeps the rows' markers, hidden.
namespace PeriodicalsCol {
enum : int {
  Serial = 1, Unit, TotalCopies, AgencySale, StallSale, Scheme, TotalSale, Free, ReturnSale, ReturnStall, Marker,
  Count = Marker
};
}  // namespace PeriodicalsCol

ReportLayout periodicalsLayout();
// Titles (of the product and unit `names`) and headers; row 3 "Periodicals Printorder".
void layOutPeriodicalsSheet(ReportSheet& sheet, const TitleNames& names);
// The report from row 5; its title in row 3. Returns the last row written (4: none).
int fillPeriodicalsSheet(ReportSheet& sheet, const std::vector<PeriodicalsDate>& report, const QDate& from,
                         const QDate& to);
// The printed report "rpt": a date heading a line of its own, each unit a condensed body line.
PrnFrame periodicalsPrintout(const ReportSheet& sheet);

// ---- the unit-wise print order

struct UnitWiseRow {
  QDate date;  // none on a month's Total row
  int serial = 0;
  qint64 daily = 0, brivo = 0, direct = 0, scheme = 0, free = 0, returns = 0;
  bool schemeShown = true;  // the scheme cell of a "QL" date row after the first stays empty
  qint64 totalCopies = 0, printOrder = 0, totalSale = 0;
};

// The bill dates of `product` over [from, to] with their copies and returns, and a Total row
// after each month (year and month compared) and after the last date; one Total row of zeros
// when there is no bill date.
std::vector<UnitWiseRow> computeUnitWisePrintOrder(Db& db, const QString& schema, const QString& unit,
                                                   const QString& product, const QDate& from, const QDate& to);

// The unit-wise sheet's columns, in sheet order; the last keeps the rows' markers, hidden.
namespace UnitWiseCol {
enum : int {
  Serial = 1, Month, Daily, Brivo, Direct, Scheme, TotalCopies, Free, PrintOrder, Return, TotalSale, Marker,
  Count = TotalSale
};
}  // namespace UnitWiseCol

inline const QString kUnitWiseSheetName = QStringLiteral("Unitwise Periodicals Print Order ");
void layOutUnitWiseSheet(ReportSheet& sheet, const QString& unitName);
int fillUnitWiseSheet(ReportSheet& sheet, const std::vector<UnitWiseRow>& rows);

// The products of the year the unit-wise print order reads (the proforma ones), by priority,
// highest first.
LookupRequest unitWiseProductLookup(const WorkingYear& year);

}  // namespace circ
