#pragma once
// Writes a report sheet, every sheet of it, as an .xlsx workbook: values as text or number
// (formula cells as live formulas carrying their computed values),
// fonts, fills, borders, alignment, number formats, merges, column widths (hidden columns
// included, with their values), row heights, frozen panes and grid lines.
#include <QString>

#include "common/core/BuildStop.h"
#include "common/core/ReportSheet.h"

namespace circ {

// Writes the workbook to `path` through a temporary file in the same folder that replaces
// the target only when complete, so a failed write never leaves a half file under that name.
// The rows go out one by one to the workbook's working file in the system's temporary folder
// (unnamed, gone with the write), so the writer holds next to nothing of a long sheet.
// Returns the failure's description, or an empty text when the file was written.
QString writeXlsx(const ReportSheet& book, const QString& path);
// The same, saying the rows written to `control` and seeing its stop after every row and while
// the workbook is packed: a stop gives up at once with BuildCancelled and leaves the target as
// it was; a temporary file still being packed is removed once its packing has ended.
QString writeXlsx(const ReportSheet& book, const QString& path, BuildControl* control);

}  // namespace circ
