#pragma once
// The union and shakha reports: the unions (or shakhas) of one unit or of all units in unit
// blocks, each with its heading, its rows, a Total row and an empty row, then a Grand Total;
// the enrolments credited under the two fixed schemes counted by one grouped join.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

// The two schemes whose enrolments the reports count.
inline const QString kJxssOneYear = QStringLiteral("SCTVM00000151");
inline const QString kJxssTwoYears = QStringLiteral("SCTVM00000152");

// One union or shakha of a report: its texts from the Unit column on (the serial comes before),
// its counts (none: an empty cell), and the key kept in a hidden column where the report has one.
struct OrganisationRow {
  QString unitCode;
  QString unitName;
  QStringList texts;
  QList<std::optional<int>> counts;
  QString key;
};

// ---- union report
// The union report's columns in sheet order; a unit's heading stands in Serial, a Total's label
// in UnionNo.
namespace UnionCol {
enum : int {
  Serial = 1, Unit, UnionNo, UnionName, Address, President, PresidentMobile, Secretary, SecretaryMobile,
  CreatedBy, CreatedDate, ModifiedBy, ModifiedDate,
  Shakhas, Jxss1, Jxss2,  // the counts
  Count = Jxss2
};
}  // namespace UnionCol
const ReportLayout& unionReportLayout();
// Lays the sheet out under the product's name; row 2 reads "ALL UNITS" when the unit name is empty.
void layOutUnionReport(ReportSheet& sheet, const QString& unitName, const QString& productCode);
// The unions of the unit (all units when `allUnits`), with their shakha and enrolment counts, in
// `year`'s schemas.
QList<OrganisationRow> unionReportRows(Db& db, const QString& unitCode, bool allUnits, const WorkingYear& year);
// Writes the rows below the headers, each with its kind (unit heading, union, Total, empty row,
// Grand Total); returns the Grand Total row.
int fillUnionReport(ReportSheet& sheet, const QList<OrganisationRow>& rows);
// The union a double click on the row opens: its "Union No"; empty on every other row.
QString unionDrillKey(const ReportSheet& sheet, int row);
// Prints the rows by their kinds, down to the Grand Total.
PrnFrame unionPrintout(const ReportSheet& sheet);

// ---- shakha report
// The shakha report's columns in sheet order; a unit's heading stands in Serial, a Total's label
// in ShakhaNo.
namespace ShakhaCol {
enum : int {
  Serial = 1, Unit, ShakhaNo, ShakhaName, Address, Union, President, PresidentMobile, Secretary, SecretaryMobile,
  CreatedBy, CreatedDate, ModifiedBy, ModifiedDate,
  Jxss1, Jxss2,  // the counts
  Id,            // hidden: the key the shakha window opens by
  Count = Id
};
}  // namespace ShakhaCol
const ReportLayout& shakhaReportLayout();
void layOutShakhaReport(ReportSheet& sheet, const QString& unitName, const QString& productCode);
// The shakhas of the unit (all units when empty), of the union when one is given.
QList<OrganisationRow> shakhaReportRows(Db& db, const QString& unitCode, const QString& unionId,
                                        const WorkingYear& year);
int fillShakhaReport(ReportSheet& sheet, const QList<OrganisationRow>& rows);
// The shakha a double click on the row opens: its hidden id (empty on other rows).
QString shakhaDrillKey(const ReportSheet& sheet, int row);
PrnFrame shakhaPrintout(const ReportSheet& sheet);

// The proposed export name: the window's caption, "Report as on " and the date.
QString organisationExportName(const QString& caption, const QDate& day);

}  // namespace circ
