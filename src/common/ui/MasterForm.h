#pragma once
// The master window: an entry frame (a code, a name and the window's own fields) over a grid
// of the table's rows, on the entry window's modes, keys, guards and saves (EntryForm). A
// window derived from it declares only its own table, fields, grid, checks, messages and
// guards.
//
// How a window declares itself (in its constructor, then openWindow()):
//   setCaption("Amendment Reason", "Amendment Reason");
//   TxCode = addCodeBox("Code");  TxName = addNameBox("Name");  (own fields: addBox, addRow)
//   setGrid("GrReason", {{"", 0}, {"Code", 1350, "reason_id"}, {"Reason", 4875, "reason_name"}});
//   setCodeSeries([] { return QString("AMDR_DOZ"); });   (typed codes: no call)
//   requireText(TxName, "Please Enter the Reason.   ");
//   bind(1, TxCode); bind(2, TxName);      (grid columns <-> fields, for Edit and row rewrites)
//   setEnterChain({TxCode, TxName}); selectOnFocus({TxCode, TxName}); setEscCloses(true);
//   setRefill(true, AfterUpdate::Refill);  guardYear(...);  guardUsers(...);
//   (typed codes: requireFreeCode(...) with codeInUse(); a combo box active in every mode:
//   alwaysEnabled(...); Edit as the only way to pick a record: setGridPicks(false))
//   openWindow();
// and overrides table(), gridQuery(), insertValues(), updateValues(), updateKey(), and where
// it has them insertDuplicate(), updateDuplicate(), codeInUse().
#include "common/ui/EntryForm.h"
#include "common/ui/GridModel.h"

#include <QSet>

// The declarations of what a master window overrides (inside its class, under protected:).
#define CIRC_MASTER_DECLARATIONS                                                 \
  QString table() const override;                                              \
  Query gridQuery() const override;                                            \
  ::circ::ColumnValues insertValues(const QString& code) const override;       \
  ::circ::ColumnValues updateValues() const override;                          \
  ::circ::ColumnValues updateKey() const override;                             \
  DuplicateTest insertDuplicate() const override;                              \
  DuplicateTest updateDuplicate() const override;

class QComboBox;

namespace circ {

class MasterForm : public EntryForm {
  Q_OBJECT
 public:
  ~MasterForm() override;

  // A click on a body row (0-based): during an edit it loads that row's record.
  void gridClick(int row);
  void FillGrid();

  GridView* grid() const { return grid_; }
  GridModel* gridModel() const { return model_; }

 protected:
  explicit MasterForm(QWidget* parent = nullptr);

  // ---- What the window declares ----
  QString table() const override = 0;
  virtual Query gridQuery() const = 0;  // the grid's rows, fields named as in setGrid
  ColumnValues insertValues(const QString& code) const override = 0;
  ColumnValues updateValues() const override = 0;
  ColumnValues updateKey() const override = 0;

  void setGrid(const QString& objectName, const QList<GridColumn>& columns);
  // Off: a grid click never loads a row; Edit alone picks the record.
  void setGridPicks(bool on) { gridPicks_ = on; }
  // The grid column that names a row's record (default 1, the code). A window whose column 1
  // is a value an edit may change (a name) names the column of its key here, so that a row
  // changed elsewhere is still found as the row shown.
  void setKeyColumn(int column) { keyColumn_ = column; }

  enum class AfterUpdate { Refill, RewriteCurrentRow, RewriteOldNameRow };
  void setRefill(bool afterNew, AfterUpdate afterUpdate) {
    refillAfterNew_ = afterNew;
    afterUpdate_ = afterUpdate;
  }

  // Grid column <-> field, in the order Edit loads them; the same values rewrite a grid row
  // in place after an edit (trimmed where the record stores the text trimmed).
  void bind(int column, QLineEdit* box, bool trimmed = false);
  void bind(int column, std::function<QString()> get, std::function<void(const QString&)> set);
  // A list whose position is the stored value (none chosen for a value it does not offer).
  void bind(int column, QComboBox* box);

  // The window's opening: fields disabled, Browse, the grid filled.
  void openWindow();

  void loadForEdit() override;
  void afterNewStarted() override;
  void afterSaved(bool edited) override;
  void showAfresh() override;
  // The bound columns of the grid row the edit loaded, as the grid showed them, against that
  // row as the grid query gives it now.
  void checkStillShown(Db& db) override;

 private:
  void loadRow(int row);
  void rewriteRow(int row);

  struct Binding {
    int column;
    std::function<QString()> get;
    std::function<void(const QString&)> set;
  };

  GridView* grid_;
  GridModel* model_ = nullptr;
  QList<GridColumn> columns_;
  QList<Binding> bindings_;
  // The grid row last loaded into the fields, as it was shown (empty: none, or one written
  // back by the window rather than read from storage).
  QStringList shownRow_;
  QSet<int> rewritten_;  // rows written back since the last fill
  bool gridPicks_ = true;
  int keyColumn_ = 1;
  bool refillAfterNew_ = false;
  AfterUpdate afterUpdate_ = AfterUpdate::Refill;
};

}  // namespace circ
