#pragma once
// The list sheet of the amendment lists: a read-only sheet with the column headers in row 1
// (Arial 8 bold, thin borders, light grey fill) and one record per row from row 2 (Arial 8),
// number columns right-aligned and vertically centred down to the sheet's last row. Show (F5)
// empties the sheet from row 2 and writes the rows, keeping the number of the last row written
// (0 before the first Show, 1 when nothing was listed); New (F2) starts an entry in the detail
// window; Export (F7) writes the sheet, or says "No details found.   " while the counter is 1
// or less; F9 and Esc close.
// A record saved in the detail window is written below the list at once (its listRow()).
//
// How a window declares itself: its buttons (ListButtons, given to the constructor; a button
// without a caption is left out), then in its constructor
//   setColumns({{"Code", 1500}, {"Prev ", 2000, true}, ...});
//   setDetail("frmAmendments");
// and gives listReader(), exportName() and, when it has them, newRecord() and openRow().
// Show reads the rows on a worker (the window stays live, Cancel or Esc stops it) and writes
// them into the sheet once read; a failed or stopped reading leaves the last list as it was.
// A list with its own sheet layout (fonts, text columns aligned like figures) writes the rows
// itself in writeRows(rows), or reads and writes rows of its own through listWith().
#include <QPushButton>
#include <QVariant>
#include <functional>
#include <type_traits>

#include "common/ui/ReportForm.h"

class QLabel;

namespace circ {

class EntryForm;
class ReportSheetView;

class SheetListForm : public ReportForm {
  Q_OBJECT
 public:
  ReportSheetView* FBook;
  QLabel* LbHeading;
  QPushButton* CmNew;
  QPushButton* CmView;
  QPushButton* Command2;  // "Delete - F6"

  // The last sheet row Show wrote.
  int rowCounter() const { return rowCounter_; }
  void CmNew_Click();
  // Writes `values` into columns 1.. of the first row (from row 1) whose column 1 is empty and
  // makes the row after it the current row. The counter stays as Show left it.
  void appendRow(const QStringList& values);

  // The buttons of a list, each window's own: Show and Export beside Close, and the list's New,
  // View and Delete. An empty caption leaves the button out of the window.
  struct ListButtons {
    QString show = QStringLiteral("Show");
    QString exportText = QStringLiteral("Export - F7");
    QString newText = QStringLiteral("New - F2");
    QString view = QStringLiteral("View - F3");
    QString remove = QStringLiteral("Delete - F6");
    QString close = QStringLiteral("Close - F9");
  };
  // A list filled by its keys: no Show, and "Excel - F11".
  static ListButtons filledByKeys();
  // The same with New and Close alone (no View or Delete).
  static ListButtons newAndExcel();

 protected:
  // The full set: Show, "Export - F7", New, View, Delete and Close.
  SheetListForm(const QString& caption, const QString& heading);
  SheetListForm(const QString& caption, const QString& heading, const ListButtons& buttons);

  struct Column {
    QString header;
    int width = 1500;  // in the sheet's units; 0 hides the column
    bool number = false;
    bool rightText = false;    // text cells aligned as numbers are
    bool leftNumber = false;   // a number column that keeps to the left as text does
  };
  void setColumns(const QList<Column>& columns);
  // The entry window whose saved records are written into the sheet.
  void setDetail(const QString& windowName);
  // Show leaves the sheet at least this many rows long (empty rows below a short list).
  void setMinimumRows(int rows) { minimumRows_ = rows; }

  // How the rows of the list are read, one value per column (numbers are written as numbers):
  // taken on the window's thread when Show starts (the boxes' choices and the working year as
  // values), called on a worker over its own connection. None: an empty list.
  using RowsReader = std::function<QList<QVariantList>(Db& db)>;
  virtual RowsReader listReader() { return {}; }
  // Empties the sheet below the header and writes `rows`; returns the last row written (1 when
  // nothing was listed). The default writes them in the declared columns.
  virtual int writeRows(const QList<QVariantList>& rows);
  // Show of a list with rows of its own: `read(db)` on a worker, then `write(rows)` on the
  // window's thread returns the last row written, which the counter keeps.
  template <class Read, class Write>
  void listWith(Read read, Write write) {
    using Rows = std::decay_t<std::invoke_result_t<Read&, Db&>>;
    buildAndLay(std::move(read), [this, write = std::move(write)](Rows& rows) mutable { rowCounter_ = write(rows); });
  }
  virtual QString exportName() const = 0;
  virtual void newRecord() {}
  // A double click on a sheet row (row 2 on).
  virtual void openRow(int row) { Q_UNUSED(row); }

  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  static bool rightAligned(const Column& c) { return (c.number && !c.leftNumber) || c.rightText; }
  // Rows from..to in the list font, their number columns aligned.
  void formatRows(int from, int to);
  void alignNumberColumns(int from, int to);

  QList<Column> columns_;
  QString detail_;
  int rowCounter_ = 0;
  int minimumRows_ = 0;
};

}  // namespace circ
