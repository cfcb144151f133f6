#pragma once
// Base of the measure-sheet windows: a sheet of fixed measure rows with one figure column per
// period or member and a Total column, above the buttons (Show, Print, Export, Close on F5, F7,
// F11 and F9; Esc does nothing). A window gives how its sheet is built, laid out without figures
// and totalled again; the base keeps the header row the export tests, drops a double-clicked
// column from the totals until the next build, exports the workbook and prints the text report.
// The sheet is built on a worker into a copy (the window stays live, Cancel or Esc stops it) and
// replaces the window's sheet once built; a stopped build leaves the sheet as it was.
#include <functional>

#include "common/ui/ReportForm.h"

namespace circ {

class PrnReport;
class ReportSheet;
class ReportSheetView;

class MeasureSheetForm : public ReportForm {
  Q_OBJECT
 public:
  ReportSheetView* FBook;
  // The row of the column headers: 0 until a sheet is laid out, 4 from then on.
  int HeaderRow = 0;

  // A double click hides the cell's column and works the Total column out without it.
  void FBook_DblClick(int row, int column);

  // The file name the export proposes: the working unit and the caption, the caption and the
  // unit, or the caption alone.
  enum class ExportName { UnitAndCaption, CaptionAndUnit, Caption };

  struct Setup {
    QString caption;
    Buttons buttons;
    bool printable = true;
    bool printButton = false;  // a Print button shown though the window does not print
    bool showButton = true;  // a window built by its parameter window alone has no Show
    QString printFile = QStringLiteral("rps");
    // A double click hides its column (false: the sheet's clicks do nothing).
    bool hidesColumns = true;
    ExportName exportName = ExportName::UnitAndCaption;
    // The export names the workbook's sheet after the caption, shows the grid lines in the
    // workbook and tells its outcome ("Export complete.").
    bool exportTellsResult = false;
  };

 protected:
  explicit MeasureSheetForm(const Setup& setup);

  // How the sheet is laid out anew with fresh figures, taken on the window's thread when Show
  // starts: `write(db, copy)` runs on a worker over its own connection with what it needs handed
  // in (it touches no widget and not the window), then `laid()` on the window's thread once the
  // copy is the window's sheet. A database error is left to the base.
  struct Build {
    std::function<void(Db& db, ReportSheet& copy)> write;
    std::function<void()> laid;
  };
  virtual Build build() = 0;
  // The sheet laid out without figures (after a failed build).
  virtual void layOutFrame(ReportSheet& sheet) = 0;
  // The Total column again over the columns shown, and the red marking.
  virtual void finish(ReportSheet& sheet) = 0;
  virtual void print(const ReportSheet& /*sheet*/, PrnReport& /*out*/) {}

  // A failed build shows its text and leaves the frame without figures.
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  Setup setup_;
};

}  // namespace circ
