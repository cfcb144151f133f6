#pragma once
// Base of the lists behind a chart figure: no filter controls of their own, the filter arrives
// by SetValues from the chart's drill-down and builds the list at once; Show and F5 build it again
// from the same filter; Excel writes the sheet with its headings shown in the file. Rows 1 to 3
// titles, row 4 headers, then group rows and record rows.
#include <QList>
#include <QPair>
#include <functional>
#include <memory>

#include "common/core/ReportLayout.h"
#include "common/ui/ReportForm.h"
#include "othersales/core/ChartDrill.h"

namespace circ {

class ReportSheetView;

class DrillListForm : public ReportForm {
  Q_OBJECT
 public:
  ReportSheetView* FbScheme;
  QPushButton* CmExcel;

  // Keeps the filter and builds the list.
  void SetValues(const DrillFilter& filter);
  const DrillFilter& values() const { return filter_; }
  // Rows 1 to 3 are titles, the list's own last; the column headers stand below them.
  static constexpr int kListTitleRow = 3;
  static constexpr int kHeaderRow = 4;
  // The last sheet row written (the header row when the list is empty).
  int rowCounter() const { return rowCounter_; }

 protected:
  // `columns`: the list's columns declared in sheet order (namedColumns), their captions and widths.
  DrillListForm(const QString& caption, const QList<ReportColumn>& columns, int frozenColumns);

  // Row 3 before the first list.
  virtual QString openingTitle() const = 0;
  // Row 3 of a list of `filter`.
  virtual QString listTitle(const DrillFilter& filter) const = 0;
  // How the list of `filter` is read, taken on the window's thread when Show starts: called on a
  // worker it reads the rows (the working year handed in) and gives how they are written (with
  // group() and record()), which runs on the window's thread once read.
  using Lay = std::function<void()>;
  virtual std::function<Lay(Db& db)> reader(const DrillFilter& filter) = 0;

  // A group heading: its name in column 1, the row bold.
  void group(const QString& name, double size = 9);
  // A record row; the row number it went to.
  int record(const QStringList& values, const QList<int>& numberColumns = {});
  // A list read as a block of rows, its group and record rows already in it, after the rows
  // written so far (a list of hundreds of thousands of rows is not written cell by cell).
  void rows(std::shared_ptr<const SheetRows> block);

  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  QList<ReportColumn> columns_;
  int frozenColumns_;
  DrillFilter filter_;
  bool haveFilter_ = false;
  int rowCounter_ = kHeaderRow;
};

}  // namespace circ
