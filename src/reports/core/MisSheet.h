#pragma once
// The frame the MIS income sheets share: title rows 1 to 3 in "Book Antiqua" 14, 10 and 8, bold
// navy (row 1 500 twips high), and the header row 4 in ARIAL 8 bold with thin borders on a grey
// fill.
#include <QString>
#include <optional>

namespace circ {

class ReportSheet;

// The titles; a row 3 not given keeps its text (a build writes it) and takes the font only.
void misTitles(ReportSheet& s, const QString& row1, const QString& row2, const std::optional<QString>& row3);
// Row 4 from column 1 to `last`.
void misHeaderRow(ReportSheet& s, int last);

}  // namespace circ
