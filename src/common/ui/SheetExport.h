#pragma once
// Export of a report sheet to a spreadsheet file the user names: the folder "Excel Files" in the
// data folder, the save dialog, the overwrite question, the workbook written whole (every sheet,
// titles, captions, hidden columns and their values).
//
//   SheetExport(FBook->sheet(), {"Despatch Report -  " + ctx().UnitCode + " " + shortDate(d), 4, despatchRow});
#include <QString>

#include "common/core/ReportSheet.h"

namespace circ {

struct SheetExportRequest {
  QString proposedName;  // without folder and extension
  // The report's kind of file (4 most reports, 1 the print order sheet, 5 a few others). Every
  // kind is written as an .xlsx workbook: the old binary format has no writer here.
  int fileType = 4;
  // The last sheet row the report wrote; at or below `lastHeaderRow` the sheet holds no report
  // and the export says "No details found.   ". A `lastHeaderRow` of -1 skips that test.
  int rowCounter = 0;
  int lastHeaderRow = 4;
  // The outcome is told in a box titled "Result": "Export complete." or, for a write that
  // failed, "Export did not succeed." (in place of the failure's own text).
  bool tellResult = false;
};

// Stopped: the user stopped the writing (Cancel, Esc, closing the window); nothing was written.
enum class ExportResult { Written, Busy, Empty, Cancelled, Declined, Failed, Stopped };

inline const QString kNoDetailsText = QStringLiteral("No details found.   ");
inline const QString kOverwriteText = QStringLiteral("Are you sure you want to overwrite");
inline const QString kExportDoneText = QStringLiteral("Export complete.");
inline const QString kExportFailedText = QStringLiteral("Export did not succeed.");
inline const QString kExportResultTitle = QStringLiteral("Result");

// The dialogs and messages are the window's; the workbook is written as long work (LongWork.h),
// reading `sheet`, which the window keeps as it is until the export has ended.
ExportResult SheetExport(const ReportSheet& sheet, const SheetExportRequest& request);

// The folder the save dialog opens in.
QString exportFolder();

}  // namespace circ
