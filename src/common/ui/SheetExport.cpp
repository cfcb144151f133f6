#include "common/ui/SheetExport.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

#include "common/core/Config.h"
#include "common/core/LongWork.h"
#include "common/core/Platform.h"
#include "common/core/WorkbookWriter.h"
#include "common/ui/BusyPointer.h"

namespace circ {

namespace {

// The file is an .xlsx workbook, so it carries the name spreadsheet programs open it by.
QString workbookPath(const QString& chosen) {
  if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return chosen;
  if (chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return chosen + QLatin1Char('x');
  return chosen + QStringLiteral(".xlsx");
}

}  // namespace

QString exportFolder() { return QDir(Config::dataFolder()).filePath(QStringLiteral("Excel Files")); }

ExportResult SheetExport(const ReportSheet& sheet, const SheetExportRequest& request) {
  // Another handler of the window is still running while the pointer is the hourglass.
  if (hourglassShown()) return ExportResult::Busy;
  if (request.lastHeaderRow >= 0 && request.rowCounter <= request.lastHeaderRow) {
    info(kNoDetailsText);
    return ExportResult::Empty;
  }
  const QString folder = exportFolder();
  if (!QDir().mkpath(folder)) {
    info(QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(folder)));
    return ExportResult::Failed;
  }
  const QString chosen =
      platform().saveFileName(QString(), folder, request.proposedName, QStringLiteral("Excel Files (*.xlsx)"));
  if (chosen.isEmpty()) return ExportResult::Cancelled;
  const QString path = workbookPath(chosen);
  // The question names no title of its own: it carries the program's.
  if (QFileInfo::exists(path) && !platform().ask(kOverwriteText, Icon::Information, Buttons::YesNo, kAppTitle))
    return ExportResult::Declined;

  // The workbook is written as long work: on the window's worker, the window showing its own
  // busy pointer and the rows written, else here under the hourglass. A stop says nothing and
  // leaves no file (nor the earlier one it would have replaced touched).
  QString error;
  try {
    std::optional<Hourglass> h;
    if (!longWorkRunsApart()) h.emplace();
    runLongWork([&sheet, &path, &error](BuildControl& control) { error = writeXlsx(sheet, path, &control); });
  } catch (const BuildCancelled&) {
    return ExportResult::Stopped;
  }
  if (request.tellResult) platform().message(error.isEmpty() ? kExportDoneText : kExportFailedText, Icon::None, kExportResultTitle);
  else if (!error.isEmpty()) info(error);
  return error.isEmpty() ? ExportResult::Written : ExportResult::Failed;
}

}  // namespace circ
