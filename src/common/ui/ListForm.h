#pragma once
// The list window over an entry window: two search boxes (TxCode, TxSearch), the buttons
// Delete, New - F2, View - F3 and Close - F9, and a grid of 30 rows (a header and 29 empty
// rows) that grows by 10 whenever the records reach its end. The grid is filled only by
// F5 (FillGrid). Typing in a search box selects the first row whose column begins with the
// text (letter case ignored). View (F3, double click) hands the key column of the current row
// to the detail window in SelectedCode, shows it and runs its CmCancel_Click; New (F2) shows
// it and runs its CmNew_Click. An edit saved in the detail window is written into the grid's
// current row at once (its listRow()).
//
// How a window declares itself (constructor):
//   setCaption("Promoter List", "Field Promoter List");
//   setGrid("GrPromoter", {{}, {"Code", 1200, "promoter_code"}, ...});
//   setDetail("frmFieldPromoterMaster", 7);
//   setDelete("CmDelete", [this] { ... });   (a button without action: setDelete("Command2", {}))
//   addNewGuard(...);                          (refusals of New, each showing its own message)
//   (a date above the grid: addListDate(...))
// and overrides listQuery().
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "common/core/ShownRecord.h"
#include "common/core/SqlPart.h"
#include "common/ui/GridModel.h"

class QDateEdit;
class QGridLayout;
class QKeyEvent;

namespace circ {

class EntryForm;
class RunStop;
class WorkerRun;

class ListForm : public QWidget {
  Q_OBJECT
 public:
  ~ListForm() override;

  void FillGrid();
  // 1: the code box searches its column (1 unless set); 2: the name box (2 unless set).
  void FindInGrid(int which);
  void CmView_Click();
  void CmNew_Click();
  void CmDelete_Click();
  void closeForm() { close(); }
  // A fill that reads off the window's thread (setReadsOffThread) is reading.
  bool isFilling() const;
  // Waits, handling the window's events, until such a fill has ended.
  void waitForFill();

  GridView* grid() const { return grid_; }
  GridModel* gridModel() const { return model_; }
  QDateEdit* listDate() const { return listDate_; }

  QLabel* LbHeading;
  QLineEdit* TxCode;
  QLineEdit* TxSearch;
  QPushButton* CmDelete = nullptr;
  QPushButton* CmNew;
  QPushButton* CmView;
  QPushButton* CmClose;
  // Shown while a fill reads off the window's thread: the rows read so far, and its stop.
  QProgressBar* PbFill = nullptr;
  QPushButton* CmCancelFill = nullptr;

 protected:
  explicit ListForm(QWidget* parent = nullptr);

  using Query = SqlPart;
  virtual Query listQuery() const = 0;
  // Fills the grid's rows; the default loads listQuery() into the declared columns. A list
  // whose rows are not one query row each (groups, separators) writes its own.
  virtual void loadRecords();

  void setCaption(const QString& caption, const QString& heading);
  void setGrid(const QString& objectName, const QList<GridColumn>& columns);
  // The entry window View and New open, and the column holding the key View hands over.
  void setDetail(const QString& windowName, int keyColumn);
  // The delete button (name and caption); `remove` runs on its click (none: a button only).
  void setDelete(const QString& objectName, std::function<void()> remove,
                 const QString& caption = QStringLiteral("Delete - F6"));
  // Tested in order before New opens the detail window; each shows its own refusal.
  void addNewGuard(std::function<bool()> allowed) { newGuards_ << std::move(allowed); }
  // On: a new record saved in the detail window is written into the row that holds its code
  // in column 1, else into the first empty row.
  void setAppendNew(bool on) { appendNew_ = on; }
  // On: an edit is written into the row whose key column holds the edited record's key (its
  // listRow() value of that column), wherever the current row has moved since; no such row:
  // nothing is written.
  void setWriteBackByKey(bool on) { writeBackByKey_ = on; }
  // Off: an edit saved in the detail window writes nothing into the list (only new records
  // are written, as setAppendNew says).
  void setEditsWrittenBack(bool on) { editsWrittenBack_ = on; }
  // Another entry window whose saved records this list shows too.
  void alsoWriteBackFrom(const QString& windowName) { writeBackFrom_ << windowName; }
  // A date box above the grid that the query may read (FillGrid reads it when it runs).
  QDateEdit* addListDate(const QString& objectName, const QString& label, const QDate& date);

  // F5 reads listQuery() on a worker of the window's own, the query (its schema, unit, product and
  // day) built on the window's thread first; the grid and afterFill() take the rows once all are
  // read. A bar counts them, and Cancel, Esc and closing the window stop the reading, the grid
  // left as it was. For lists whose day can hold a row per agent.
  void setReadsOffThread();

  // The columns the code box and the name box search.
  void setSearchColumns(int codeColumn, int nameColumn) {
    codeColumn_ = codeColumn;
    nameColumn_ = nameColumn;
  }
  // Before View hands the row over (other hand-over values than the key).
  virtual void beforeView(int row) { Q_UNUSED(row); }
  // New: the default opens the detail window and runs its CmNew_Click.
  virtual void newEntry();
  // A key press the base did not take; true consumes it.
  virtual bool onOtherKey(QKeyEvent*, QWidget*) { return false; }
  // After View showed the detail window with the row's record.
  virtual void afterView(QWidget* detail) { Q_UNUSED(detail); }
  // After F5 filled the grid (totals of the rows, for example).
  virtual void afterFill() {}
  // After a record saved in the detail window was written into `row`.
  virtual void afterWriteBack(int row, const QStringList& values, bool edited) {
    Q_UNUSED(row);
    Q_UNUSED(values);
    Q_UNUSED(edited);
  }

  // The records the rows show, read with them in one snapshot at every fill (keyed by column
  // 1's code), for a write from the list over a row (a cancel) to compare with what the row
  // showed; made on the window's thread. None by default.
  virtual ShownRecords shownRecords() const { return {}; }
  // The record of `row` as the list showed it: as filled, or after the clerk's own save in the
  // detail window wrote the row, as then stored. A row without one has a default ShownRecord,
  // whose check refuses.
  ShownRecord shownOf(int row) const;
  // The parts of the record `row` shows, read again after the clerk's own save wrote the row;
  // by default shownRecords()' of column 1's code.
  virtual QList<ShownRecord::Part> shownPartsOf(int row) const;

  // The code of the current row (column 1), empty on an empty row.
  QString currentCode() const;
  // Runs an action inside the window's error trap (a database error is shown worded).
  void trap(const std::function<void()>& action);

  void showEvent(QShowEvent* e) override;

 private:
  void writeBack(EntryForm* form, const QString& window, bool edited);
  void retakeShown(int row);
  bool onKey(QKeyEvent* e, QWidget* receiver);
  void fillOffThread();
  void showFilling(bool on);

  QGridLayout* search_;
  GridView* grid_;
  GridModel* model_ = nullptr;
  QList<GridColumn> columns_;
  QString detail_;
  QStringList writeBackFrom_;
  int keyColumn_ = 1;
  int codeColumn_ = 1;
  int nameColumn_ = 2;
  std::function<void()> remove_;
  QList<std::function<bool()>> newGuards_;
  bool appendNew_ = false;
  bool writeBackByKey_ = false;
  bool editsWrittenBack_ = true;
  QDateEdit* listDate_ = nullptr;
  bool centred_ = false;
  ShownRecords shownRecords_;
  QHash<QString, ShownRecord> shown_;
  QString viewed_;  // the code of the row View last opened
  WorkerRun* reader_ = nullptr;
  RunStop* readStop_ = nullptr;
};

}  // namespace circ
