#pragma once
// The consolidated print order and the print order register laid out as report sheets, and
// their printouts.
#include <QDate>
#include <QString>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "printorder/core/PrintOrderRange.h"

namespace circ {

// The columns of both sheets in sheet order, each named where it is written, printed or read
// back: a column put in between renumbers those after it.
namespace RangeCol {
enum : int {
  Caption = 1,  // the unit, or the day
  Sales,
  Scheme,  // "Sponsored" for the evening paper
  Free,    // with the bonus copies
  Spare,   // never filled, hidden
  Total,
  Spare2,  // never filled, hidden
  Marker,  // a narrow column holding "gtot" on figure rows, neither shown nor exported
  Count = Marker
};
}  // namespace RangeCol

inline const QString kCompanySheetTitle = QStringLiteral("Tarvessa (P) Ltd.");
// Total rows and holiday rows.
inline constexpr Rgb kDarkRed = 0xC00000;

const ReportLayout& consolidatedLayout(bool eveningPaper);
const ReportLayout& registerLayout(bool eveningPaper);

QString consolidatedTitle(const QDate& from);  // "Consolidated Print Order on " and the date
QString registerTitle(const QDate& from, const QDate& to);

void layOutConsolidated(ReportSheet& sheet, bool eveningPaper);
// `unitName`: the working unit's, under the company title.
void layOutRegister(ReportSheet& sheet, bool eveningPaper, const QString& unitName, const QDate& from,
                    const QDate& to);

// Write the report below the headers (sheets just laid out); return the row counter, the last
// row written.
int fillConsolidated(ReportSheet& sheet, bool eveningPaper, const ConsolidatedPrintOrder& report, const QDate& from);
int fillRegister(ReportSheet& sheet, bool eveningPaper, const PrintOrderRegister& report);

// A total row as printed: a dash line, then the fields inside "\\D" ... "\\d".
void printTotalForm(PrnReport& out, const ReportSheet& sheet, int row, const QList<PrnField>& fields);

// The one-page printout ("odr") of either sheet, its body rows 5 to `lastRow` by their kinds:
// date and holiday rows (no kind) print their first cell alone, figure rows the detail line,
// total rows (sub totals) the total form.
PrnFrame rangePrintout(const ReportSheet& sheet, int lastRow);

}  // namespace circ
