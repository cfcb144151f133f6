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
// and gives listRows(), exportName() and, when it has them, newRecord() and openRow().
// A list with its own sheet layout (fonts, text columns aligned like figures) writes the rows
// itself in writeRows() and declares no columns.
#include <QPushButton>
#include <QVariant>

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

  // The rows of the list, one value per column (numbers are written as numbers); read by the
  // default writeRows().
  virtual QList<QVariantList> listRows() { return {}; }
  // Empties the sheet below the header and writes the list; returns the last row written (1
  // when nothing was listed). The default writes listRows() in the declared columns.
  virtual int writeRows();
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
