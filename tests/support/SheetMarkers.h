#pragma once
// The row markers reports keep beside their rows ("det", "gtot", ...) are theirs alone: no
// column a report window shows holds them, and its export writes them where the sheet holds
// them, in columns the workbook hides.
#include <QString>
#include <QStringList>

namespace circ {
class ReportSheet;
class ReportSheetView;
}

namespace circ::test {

// Whether `text` is one of the markers the reports write on their rows.
bool isRowMarker(const QString& text);

// Every sheet of the view's book as the view shows it (the cells of its panes' columns that are
// not hidden) and as an export writes it: each row marker shown on screen ("sheet S, shown R,C:
// det"), each the export leaves out or writes otherwise ("sheet S, exported R,C as "": det"),
// and each it writes in a column the workbook shows. Empty when none.
QStringList markerFaults(ReportSheetView& view);

// How many cells of `book` (every sheet, every column, a block of rows too) hold a row marker:
// the markers the report keeps for itself.
int markersKept(const ReportSheet& book);

}  // namespace circ::test
