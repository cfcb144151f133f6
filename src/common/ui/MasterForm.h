#pragma once
// The master window: an entry frame (a code, a name and the window's own fields) over a grid
// of the table's rows, and the buttons New/Save (F2, F5), Edit (F3), Cancel (F8), Close (F9).
// The function keys act whichever control has the focus and whatever the state of their
// buttons. A window derived from it declares only its own table, fields, grid, checks,
// messages and guards; the states, the saves with their audit columns and transactions, the
// number series and the error handling are here.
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
// its Part has them insertDuplicate(), updateDuplicate(), codeInUse().
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "common/core/Lookup.h"
#include "common/core/MasterStore.h"
#include "common/ui/GridModel.h"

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
class QGridLayout;
class QKeyEvent;

namespace circ {

class Db;

class MasterForm : public QWidget {
  Q_OBJECT
 public:
  ~MasterForm() override;

  enum class State { Browse, NewEntry, EditEntry };
  State state() const;
  bool EditMode() const { return editMode_; }
  const QString& OldName() const { return oldName_; }

  // The actions; the buttons and keys call these.
  void newSave();   // CmNew, F2, F5: starts an entry, or saves it
  void edit();      // CmEdit, F3
  void cancel();    // CmCancel, F8
  void closeForm(); // CmClose, F9 (and Esc where the window closes on it)
  // A click on a body row (0-based): during an edit it loads that row's record.
  void gridClick(int row);

  void SetMode(bool entry);
  virtual void ClearFields();
  void FillGrid();

  QLabel* LbHeading;
  QPushButton* CmNew;
  QPushButton* CmEdit;
  QPushButton* CmCancel;
  QPushButton* CmClose;
  GridView* grid() const { return grid_; }
  GridModel* gridModel() const { return model_; }

  static const QString kNothingChanged;

 protected:
  explicit MasterForm(QWidget* parent = nullptr);

  struct Query {
    QString sql;
    QVariantList params;
  };
  struct DuplicateTest {
    QString sql;  // finds a row when the entry is a duplicate; empty: no test
    QVariantList params;
    QString message;
  };

  // ---- What the window declares ----
  virtual QString table() const = 0;         // the stored table, qualified
  virtual Query gridQuery() const = 0;       // the grid's rows, fields named as in setGrid
  virtual ColumnValues insertValues(const QString& code) const = 0;
  virtual ColumnValues updateValues() const = 0;
  virtual ColumnValues updateKey() const = 0; // the row an edit changes
  virtual DuplicateTest insertDuplicate() const { return {}; }
  virtual DuplicateTest updateDuplicate() const { return {}; }
  // Series windows: finds a stored row holding `code`, so the save skips to the next free code.
  virtual Query codeInUse(const QString& code) const;
  // Stores a new record; the default runs one transaction: the code (taken from the series
  // when the window has one), the insert with the created columns, commit.
  virtual void saveNew(Db& db);
  // After Edit or a grid click loaded a record (or kept the fields): remembers OldName.
  virtual void rememberLoaded();

  void setCaption(const QString& caption, const QString& heading);
  QLineEdit* addCodeBox(const QString& label, const QString& objectName = QStringLiteral("TxCode"));
  QLineEdit* addNameBox(const QString& label, const QString& objectName = QStringLiteral("TxName"));
  // A text box on a row of its own; with `beside` set, on the row of that box instead, after
  // its label when it has one.
  QLineEdit* addBox(const QString& objectName, const QString& label, QLineEdit* beside = nullptr);
  // Any other entry controls (combo box, option buttons) on a row of their own.
  void addRow(const QString& label, const QList<QWidget*>& widgets);
  // A drop-down list of fixed items on a row of its own, none of them chosen.
  QComboBox* addComboBox(const QString& objectName, const QString& label, const QStringList& items);
  // Locked boxes take the focus but cannot be typed into.
  void lock(QLineEdit* box) { box->setReadOnly(true); }
  // ClearFields leaves these boxes as they are.
  void keepOnClear(QLineEdit* box) { kept_ << box; }
  // A control added with addRow that stays enabled in every mode (its value counts at Save).
  void alwaysEnabled(QWidget* w) { fields_.removeAll(w); }

  void setGrid(const QString& objectName, const QList<GridColumn>& columns);
  void setCodeSeries(std::function<QString()> key) { seriesKey_ = std::move(key); }
  void setNewFocus(QWidget* w) { newFocus_ = w; }
  // Enter moves through these controls, then to CmNew; `when` may hold a move back.
  void setEnterChain(const QList<QWidget*>& chain);
  void setEnterCondition(QWidget* w, std::function<bool()> when) { enterWhen_[w] = std::move(when); }
  void selectOnFocus(const QList<QLineEdit*>& boxes);
  void setEscCloses(bool on) { escCloses_ = on; }
  // Off: a grid click never loads a row; Edit alone picks the record.
  void setGridPicks(bool on) { gridPicks_ = on; }

  enum class AfterUpdate { Refill, RewriteCurrentRow, RewriteOldNameRow };
  void setRefill(bool afterNew, AfterUpdate afterUpdate) {
    refillAfterNew_ = afterNew;
    afterUpdate_ = afterUpdate;
  }

  enum Action { OnNew = 1, OnSave = 2, OnEdit = 4, OnAll = 7 };
  // `allowed` shows its own refusal and returns false.
  void addGuard(std::function<bool()> allowed, int actions);
  void guardYear(int actions = OnAll);
  void guardUsers(const QString& action, const QStringList& defaults, const QString& message, int actions = OnAll);

  // Tested in the order declared when a new record is saved (and an edited one if asked).
  void require(std::function<bool()> missing, const QString& message, QWidget* focus, bool alsoOnEdit = false);
  void requireText(QLineEdit* box, const QString& message, QWidget* focus = nullptr, bool alsoOnEdit = false);
  // Typed codes: a new record's code (trimmed) may be neither blank nor one that codeInUse
  // finds stored.
  void requireFreeCode(const QString& blankMessage, const QString& takenMessage);

  // Grid column <-> field, in the order Edit loads them; the same values rewrite a grid row
  // in place after an edit (trimmed where the record stores the text trimmed).
  void bind(int column, QLineEdit* box, bool trimmed = false);
  void bind(int column, std::function<QString()> get, std::function<void(const QString&)> set);
  // A list whose position is the stored value (none chosen for a value it does not offer).
  void bind(int column, QComboBox* box);

  // F1 in the box (during an entry) runs `pick`.
  void onF1(QLineEdit* box, std::function<void()> pick);
  // The usual pick: the lookup window, its first column into `code`, its second into
  // `name`, and the two results emptied again.
  void lookupInto(const LookupRequest& request, QLineEdit* code, QLineEdit* name);
  // Every change of the code's text empties the name beside it.
  void nameFollowsCode(QLineEdit* code, QLineEdit* name);
  // Delete in the code box empties both boxes.
  void deleteClears(QLineEdit* code, QLineEdit* name) { deleteClears_[code] = name; }

  // The window's opening: fields disabled, Browse, the grid filled.
  void openWindow();

  QLineEdit* codeBox() const { return codeBox_; }
  QLineEdit* nameBox() const { return nameBox_; }
  QString trimmedName() const { return nameBox_ ? nameBox_->text().trimmed() : QString(); }
  bool hasSeries() const { return bool(seriesKey_); }
  void setOldName(const QString& n) { oldName_ = n; }

  void showEvent(QShowEvent* e) override;

 private:
  bool InsertRecord();
  bool UpdateRecord();
  bool guardsPass(Action a);
  bool requirementsMet(bool editing);
  void loadRow(int row);
  void rewriteRow(int row);
  bool onKey(QKeyEvent* e, QWidget* receiver);
  void focusField(QWidget* w);
  // Runs an action inside the window's error trap.
  void trap(const std::function<void()>& action);

  struct Guard {
    std::function<bool()> allowed;
    int actions;
  };
  struct Requirement {
    std::function<bool()> missing;
    QString message;
    QWidget* focus;
    bool alsoOnEdit;
  };
  struct Binding {
    int column;
    std::function<QString()> get;
    std::function<void(const QString&)> set;
  };

  QGridLayout* form_;
  GridView* grid_;
  GridModel* model_ = nullptr;
  QList<GridColumn> columns_;
  QLineEdit* codeBox_ = nullptr;
  QLineEdit* nameBox_ = nullptr;
  QList<QWidget*> fields_;
  QList<QLineEdit*> kept_;
  QWidget* newFocus_ = nullptr;
  std::function<QString()> seriesKey_;
  QHash<QWidget*, QWidget*> enterNext_;
  QHash<QWidget*, std::function<bool()>> enterWhen_;
  QHash<QWidget*, std::function<void()>> f1_;
  QHash<QWidget*, QLineEdit*> deleteClears_;
  QList<Guard> guards_;
  QList<Requirement> requirements_;
  QList<Binding> bindings_;
  bool escCloses_ = false;
  bool gridPicks_ = true;
  bool refillAfterNew_ = false;
  AfterUpdate afterUpdate_ = AfterUpdate::Refill;
  bool editMode_ = false;
  bool entry_ = false;
  bool centred_ = false;
  QString oldName_;
};

}  // namespace circ
