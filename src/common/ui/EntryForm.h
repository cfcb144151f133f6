#pragma once
// The entry window: a title label, the window's own entry controls, an optional body below
// them (a grid, a sheet) and the buttons New/Save (F2, F5), Edit (F3), Cancel (F8), Close (F9).
// Three states: view (fields disabled, New/Edit/Close enabled), new entry and edit (fields
// enabled, the New button reads "Save - F5", Edit and Close disabled, Cancel enabled). The
// function keys act whichever control has the focus and whatever the state of their buttons.
//
// What is here: the states and captions, the keys, the guards (year, permitted users), the
// required-field checks, the code previewed from a number series at New and taken again at
// Save, the save inside one transaction with its audit columns, duplicate tests, and the error
// trap (a failed save is rolled back, the error is shown worded, the entry stays as typed).
// A window declares only its fields, table, checks and messages (see MasterForm for one with
// a grid of its rows).
//
// Hand-over: a window that overrides loadRecord() takes SelectedCode when it opens, and again
// when a list window shows it once more and runs its CmCancel_Click; SelectedCode is emptied
// once read. A record handed to the open window is loaded into the window as its opening left
// it (every box, label, tick, choice and date as they stood then, no edit under way, and the
// window's own state cleared by clearExtraState()), so nothing of the record shown before
// stays beside the new one. After every successful save the window announces it
// (EntryForm::announcer()), so an open list window can write the saved values (listRow())
// into its row.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "common/core/Lookup.h"
#include "common/core/MasterStore.h"
#include "common/core/ShownRecord.h"

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QKeyEvent;

namespace circ {

class Db;
class DbError;
class EntryForm;

// The one sender of "a record was saved" notices, shared by every entry window.
class EntryAnnouncer : public QObject {
  Q_OBJECT
 signals:
  // `window` is the saving window's object name; `edited` is false for a new record.
  void recordSaved(EntryForm* form, const QString& window, bool edited);
};

class EntryForm : public QWidget {
  Q_OBJECT
 public:
  ~EntryForm() override;

  enum class State { Browse, NewEntry, EditEntry };
  State state() const;
  bool EditMode() const { return editMode_; }
  const QString& OldName() const { return oldName_; }

  // The actions; the buttons and keys call these.
  void newSave();   // CmNew, F2, F5: starts an entry, or saves it
  void edit();      // CmEdit, F3
  void cancel();    // CmCancel, F8
  void closeForm(); // CmClose, F9 (and Esc where the window closes on it)

  // The names other windows call them by (a list window's New and View).
  Q_INVOKABLE void CmNew_Click() { newSave(); }
  Q_INVOKABLE void CmEdit_Click() { edit(); }
  // Ends an entry; a record handed over in SelectedCode meanwhile is loaded.
  Q_INVOKABLE void CmCancel_Click();

  void SetMode(bool entry);
  virtual void ClearFields();
  // An entry opened by Edit that is saved as a new one would be (its own save decides).
  void leaveEditMode() { editMode_ = false; }

  // The values a list window shows for the record in the fields, from its column 1 on.
  virtual QStringList listRow() const { return {}; }

  static EntryAnnouncer& announcer();

  // What a list window does to the entry window named `windowName`: View puts `key` into
  // SelectedCode, shows the window (opening it when needed) and runs its CmCancel_Click, which
  // loads the key; New shows it and runs its CmNew_Click. The window, or nullptr.
  static QWidget* showRecord(const QString& windowName, const QString& key);
  static QWidget* startNew(const QString& windowName);

  QLabel* LbHeading;
  QPushButton* CmNew;
  QPushButton* CmEdit;
  QPushButton* CmCancel;
  QPushButton* CmClose;

  static const QString kNothingChanged;
  // An edit refused because another workstation changed the record after it was loaded.
  static inline const QString& kChangedElsewhere = circ::kChangedElsewhere;

  // Thrown by a window's saveNew when it refused the save and has shown why: nothing stored,
  // the entry stays as typed.
  struct SaveRefused {};
  // Thrown by a window's saveEdit when the record is no longer as it was loaded: the edit's
  // transaction is rolled back, `message` (empty: kChangedElsewhere) is shown, then showAfresh().
  using ChangedElsewhere = circ::ChangedElsewhere;

 protected:
  explicit EntryForm(QWidget* parent = nullptr);

  using Query = SqlPart;
  struct DuplicateTest {
    QString sql;  // finds a row when the entry is a duplicate; empty: no test
    QVariantList params;
    QString message;
    QWidget* focus = nullptr;  // where the focus goes on a refusal; nullptr: nowhere new

    // The test a folder's rules give, with the window's refusal.
    static DuplicateTest of(const SqlPart& test, const QString& message, QWidget* focus = nullptr) {
      return {test.sql, test.params, message, focus};
    }
  };

  // ---- What a window that stores one table's rows declares ----
  virtual QString table() const { return {}; }  // the stored table, qualified
  virtual ColumnValues insertValues(const QString& code) const;
  virtual ColumnValues updateValues() const { return {}; }
  virtual ColumnValues updateKey() const { return {}; }  // the row an edit changes
  virtual DuplicateTest insertDuplicate() const { return {}; }
  virtual DuplicateTest updateDuplicate() const { return {}; }
  // The stored row an edit's save compares with, read when the record is shown and again under
  // the save's lock: by default every column of table()'s row by updateKey(). A window that saves
  // through a store of its own names the columns it shows and writes, from one table (so that the
  // save can lock the row); empty: no comparison.
  virtual Query shownImage() const;
  // The same, of several tables (a record with its detail rows); by default shownImage() alone.
  virtual QList<ShownRecord::Part> shownParts() const;
  // Series windows: finds a stored row holding `code`, so the save skips to the next free code.
  virtual Query codeInUse(const QString& code) const;
  // Stores a new record; the default stores it with storeNew and shows the code stored.
  virtual void saveNew(Db& db);
  // The default save of a new record: the window's declarations stored by storeNewRow.
  // Returns the code stored; throws DuplicateFound when the test finds a row. Touches no control.
  QString storeNew(Db& db);
  // Stores an edit; returns the rows changed (0: the record was not found; negative: refused,
  // the window has shown why, and the transaction is rolled back). The default
  // updates table() by updateKey() with the modified columns through the shared edit (updateRow,
  // which runs the table's rules), inside the caller's transaction.
  virtual int saveEdit(Db& db);
  // After Edit loaded a record (or kept the fields): remembers OldName (the name box's text).
  virtual void rememberLoaded();
  // An edit was refused because the record changed at another workstation: show it as stored
  // now (the default loads it again by its code) and go on editing it.
  virtual void showAfresh();
  // Loads the record with that key (SelectedCode); false when the window takes no hand-over.
  virtual bool loadRecord(const QString& key);

  // ---- Hooks for windows with a body ----
  // Edit pressed: load the record to edit (a grid's current row); the default keeps the fields.
  virtual void loadForEdit() {}
  // New pressed, the fields cleared and the entry begun.
  virtual void afterNewStarted() {}
  // A save succeeded (before the return to view).
  virtual void afterSaved(bool edited);
  // The state changed (SetMode): controls of the window's own follow it.
  virtual void modeChanged(bool entry) { Q_UNUSED(entry); }
  // Cancel ended an entry (before a record handed over meanwhile is loaded).
  virtual void afterCancel() {}
  // State of the window's own beyond what its controls show (markers shown or hidden, timers,
  // lists of choices, grids, remembered codes): cleared when a handed-over record is loaded
  // into the open window, so that the window starts from what a fresh open leaves.
  virtual void clearExtraState() {}
  // A key press the base did not take; true consumes it.
  virtual bool onOtherKey(QKeyEvent*, QWidget*) { return false; }

  void setCaption(const QString& caption, const QString& heading);
  QLineEdit* addCodeBox(const QString& label, const QString& objectName = QStringLiteral("TxCode"));
  QLineEdit* addNameBox(const QString& label, const QString& objectName = QStringLiteral("TxName"));
  // A code shown in a label (a series code that is never typed).
  QLabel* addCodeLabel(const QString& label, const QString& objectName);
  // A text box on a row of its own; with `beside` set, on the row of that box instead, after
  // its label when it has one.
  QLineEdit* addBox(const QString& objectName, const QString& label, QLineEdit* beside = nullptr);
  // Any other entry controls (combo box, option buttons) on a row of their own.
  void addRow(const QString& label, const QList<QWidget*>& widgets);
  // A control (a shown value, a date) on the row of `beside`, in the first free columns after
  // it, after a label of its own when `label` is given.
  void addBeside(QWidget* beside, const QString& label, QWidget* widget);
  // A box on a row of its own reaches across the columns that other rows fill (a long text).
  void widenAcrossRow(QWidget* box);
  // The field rows from the row of `first` on stand beside the rows above it, from the top: a
  // window of many fields keeps within a laptop screen's height. Called once every row is added.
  void flowFieldsBeside(QWidget* first);
  // A drop-down list of fixed items on a row of its own, none of them chosen.
  QComboBox* addComboBox(const QString& objectName, const QString& label, const QStringList& items);
  // Locked boxes take the focus but cannot be typed into.
  void lock(QLineEdit* box) { box->setReadOnly(true); }
  // ClearFields leaves these boxes as they are.
  void keepOnClear(QLineEdit* box) { kept_ << box; }
  // A control added with addRow that stays enabled in every mode (its value counts at Save).
  void alwaysEnabled(QWidget* w) { fields_.removeAll(w); }
  // An entry that may change only some fields: those are enabled, every other declared entry
  // control is disabled (the parts a control is built of, such as a date box's text, follow it).
  void openOnly(const QList<QWidget*>& open);
  // The layout below the entry controls, above the buttons.
  QBoxLayout* bodyLayout() const { return body_; }
  // The layout of the entry controls (label column 0, boxes from column 1).
  QGridLayout* fieldLayout() const { return form_; }

  void setCodeSeries(std::function<QString()> key) { seriesKey_ = std::move(key); }
  // On: New that finds no series row goes back to view (the message has been shown).
  void setSeriesNeededAtNew(bool on) { seriesNeededAtNew_ = on; }
  void setNewFocus(QWidget* w) { newFocus_ = w; }
  // Enter moves through these controls, then to CmNew; `when` may hold a move back.
  void setEnterChain(const QList<QWidget*>& chain);
  void setEnterCondition(QWidget* w, std::function<bool()> when) { enterWhen_[w] = std::move(when); }
  // Takes controls out of the Enter chain (a window that moves on from them by its own rule).
  void dropFromEnterChain(const QList<QWidget*>& ws) {
    for (QWidget* w : ws) enterNext_.remove(w);
  }
  void selectOnFocus(const QList<QLineEdit*>& boxes);
  void setEscCloses(bool on) { escCloses_ = on; }
  // Off: F2, F3, F5, F8, F9 and Esc do nothing (the buttons still work); F1, Delete and Enter
  // keep their declared uses.
  void setKeysBound(bool on) { keysBound_ = on; }
  // Off: Cancel keeps what the fields show.
  void setCancelClears(bool on) { cancelClears_ = on; }
  // On: the code box stays editable during an edit (the key is then the edit key, OldName).
  void setCodeEditable(bool on) { codeEditable_ = on; }

  enum Action { OnNew = 1, OnSave = 2, OnEdit = 4, OnAll = 7 };
  // `allowed` shows its own refusal and returns false.
  void addGuard(std::function<bool()> allowed, int actions);
  void guardYear(int actions = OnAll);
  // An empty message refuses silently.
  void guardUsers(const QString& action, const QStringList& defaults, const QString& message, int actions = OnAll);

  // Tested in the order declared when a new record is saved (and an edited one if asked).
  void require(std::function<bool()> missing, const QString& message, QWidget* focus, bool alsoOnEdit = false);
  // The same, `place` putting the cursor where the value goes (an editor over a grid's cell).
  void require(std::function<bool()> missing, const QString& message, std::function<void()> place);
  // The same, its message made from the entry: `missing` returns it, empty when nothing is.
  void requireSaying(std::function<QString()> missing, QWidget* focus, bool alsoOnEdit = false);
  // Blanks alone count as missing.
  void requireText(QLineEdit* box, const QString& message, QWidget* focus = nullptr, bool alsoOnEdit = false);
  // Only a box without any character is missing: blanks count as content.
  void requireTyped(QLineEdit* box, const QString& message, QWidget* focus = nullptr, bool alsoOnEdit = false);
  // On: the required-field messages carry the critical icon (else the information icon).
  void setChecksCritical(bool on) { checksCritical_ = on; }
  // The record's save rules: a function of the folder's core over what the window holds, which
  // names the refused field by its box's object name and gives the program's message. Told in
  // its place among the requirements when Save is pressed, and run again inside the save's
  // transaction (the default saveNew, every edit; a window's own saveNew hands it to its store),
  // where a refusal stores nothing and is told after it, focusing that box. A table written by
  // the default saves has its rules found there by the store (TableRules.h) whoever saves.
  void requireRules(std::function<FieldCheck()> rules, bool onNew = true, bool onEdit = false);
  // The same for a new record, where a refused field may be a place rather than a box (a grid's
  // cell): `place` puts the entry there and answers true, or answers false for a box to focus.
  void requireRules(std::function<FieldCheck()> rules, std::function<bool(const QString& field)> place);
  // The first refusal of the rules declared for a new record or an edit; ok when none refuses.
  FieldCheck rulesRefusal(bool editing) const;
  // Checks tested only when an edit is saved, after nothing else.
  void requireOnEdit(std::function<bool()> missing, const QString& message, QWidget* focus);
  // Typed codes: a new record's code (trimmed) may be neither blank nor one that codeInUse
  // finds stored.
  void requireFreeCode(const QString& blankMessage, const QString& takenMessage);

  // Boxes stored by the window's own save (not through table() and its values): each takes no
  // more characters than its column of `table` (qualified) holds. Boxes a window stores through
  // table() and insertValues()/updateValues() are fitted when it opens, undeclared.
  void boundToColumns(const QString& table, const QList<std::pair<QLineEdit*, QString>>& boxes);

  // F1 in the box (during an entry) runs `pick`.
  void onF1(QLineEdit* box, std::function<void()> pick);
  // The usual pick: the lookup window, its first column into `code`, its second into
  // `name`, and the two results emptied again.
  void lookupInto(const LookupRequest& request, QLineEdit* code, QLineEdit* name);
  // Every change of the code's text empties the name beside it.
  void nameFollowsCode(QLineEdit* code, QLineEdit* name);
  // Delete in the code box empties both boxes (name may be nullptr).
  void deleteClears(QLineEdit* code, QLineEdit* name) { deleteClears_[code] = name; }

  // The window's opening: fields disabled, view, what the controls show remembered as the
  // opening's, the hand-over taken.
  void openWindow();
  // A window built on another window that opens itself: remembers what the controls show now
  // as the opening's (at the end of its own building, before it shows a record).
  void rememberOpening();
  // The window as its opening left it: the controls' values restored, no edit under way, the
  // window's own state cleared (clearExtraState).
  void startFresh();
  // Off: a record handed to the open window is loaded as it is, and the window's loadRecord()
  // calls startFresh() itself once it has found the record (a record not found leaves the
  // window as it was).
  void setFreshOnHandOver(bool on) { freshOnHandOver_ = on; }

  QLineEdit* codeBox() const { return codeBox_; }
  QLineEdit* nameBox() const { return nameBox_; }
  // The code as shown (box or label).
  QString shownCode() const;
  void showCode(const QString& code);
  // Shows the series' next code and returns it (empty, after the number-setup message, when
  // the series has no row). Only a preview: the save takes the code again under lock.
  QString previewCode();
  QString trimmedName() const { return nameBox_ ? nameBox_->text().trimmed() : QString(); }
  bool hasSeries() const { return bool(seriesKey_); }
  void setOldName(const QString& n) { oldName_ = n; }
  // Runs an action inside the window's error trap.
  void trap(const std::function<void()>& action);
  void focusField(QWidget* w);
  // A record was loaded for an edit: OldName, and the image the save compares with: the one
  // taken when this record was shown, else the record as stored now.
  void recordLoaded();
  // A record is shown (handed over, shown again after a save or afresh): OldName, and the
  // record as stored now, which the save compares with. A window that shows a record by a
  // path of its own calls it too.
  void recordShown();
  // Called by a loadRecord that found nothing: the window then shows no stored record.
  void recordNotFound() {
    foundOnLoad_ = false;
    shownStored_ = false;
  }
  // The window shows a record loaded from storage or saved by itself (not one only typed or
  // previewed under a series' next code, as New and then Cancel leave it). A window's table()
  // row must then be stored under its key.
  bool shownFromStorage() const { return shownStored_; }
  // The actions refused (silently) while the window shows no record from storage.
  void guardShownRecord(int actions) {
    addGuard([this] { return shownStored_; }, actions);
  }
  // Called once recordShown() has decided whether the window shows a record from storage: a
  // window whose buttons follow shownFromStorage() sets them here.
  virtual void shownRecordChanged() {}
  // Under the caller's row lock (the image's row is locked here): the record is stored as it
  // was shown; true when the window names no image (shownImage() empty), false when it took none.
  bool stillAsShown(Db& db) const;
  // What the save compares with (the image of shownImage() as shown or loaded).
  const ShownRecord& shown() const { return shown_; }
  // An action on the shown record found it changed elsewhere: kChangedElsewhere, then showAfresh().
  void refuseChangedElsewhere();
  // Under the edit's row lock, once the stored row matched its image: what else the window
  // showed is compared (MasterForm: the grid row); throws ChangedElsewhere when it differs.
  virtual void checkStillShown(Db&) {}

  void showEvent(QShowEvent* e) override;

 private:
  // The message for a row that a unique key refused.
  void showDuplicateKey(const DuplicateTest& d, const DbError& e);
  bool InsertRecord();
  bool UpdateRecord();
  bool guardsPass(Action a);
  bool requirementsMet(bool editing);
  // A refusal of the rules, told after the save's transaction: its message, the focus on its box.
  // `place`, when given, puts the entry at a refused place that is not a box (answering true).
  void showRefusedField(const FieldCheck& check, const std::function<bool(const QString& field)>& place = {});
  bool refusedAsDuplicate(const DuplicateTest& d);
  // Each box whose text the row of table() stores as it is takes no more characters than its
  // column holds.
  void fitBoxesToTable();
  bool onKey(QKeyEvent* e, QWidget* receiver);
  // `intoOpenWindow`: the window shows a record already (a second hand-over).
  void takeHandOver(bool intoOpenWindow);
  // Runs `show` (a record loaded and its image taken) in one snapshot of the server: what the
  // boxes show and what the save compares with are read as of one moment, so a change committed
  // while the record is read is in neither, and the save refuses it rather than write over it.
  static void inOneReading(const std::function<void()>& show);
  // The values of the window's value controls (boxes, labels, ticks, choices, dates).
  using ControlValues = QList<std::pair<QPointer<QWidget>, QVariant>>;
  ControlValues controlValues() const;
  static void restoreValues(const ControlValues& values);

  struct Guard {
    std::function<bool()> allowed;
    int actions;
  };
  struct Requirement {
    std::function<bool()> missing;
    QString message;
    QWidget* focus;
    bool onNew;
    bool onEdit;
    std::function<void()> place = {};
    std::function<QString()> says = {};
    std::function<FieldCheck()> rules = {};
    std::function<bool(const QString& field)> placeField = {};
  };

  QGridLayout* form_;
  QBoxLayout* body_;
  QLineEdit* codeBox_ = nullptr;
  QLabel* codeLabel_ = nullptr;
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
  bool escCloses_ = false;
  bool keysBound_ = true;
  bool cancelClears_ = true;
  bool codeEditable_ = false;
  bool seriesNeededAtNew_ = false;
  bool freshOnHandOver_ = true;
  bool checksCritical_ = false;
  bool editMode_ = false;
  bool entry_ = false;
  bool centred_ = false;
  QString oldName_;
  QString takenMessage_;
  // The loaded record: how it was read, and what it held.
  QList<ShownRecord::Part> loadedParts_;
  ShownRecord shown_;
  bool imageOfShown_ = false;  // the image was taken when the record was shown
  bool shownStored_ = false;
  bool foundOnLoad_ = true;
  void takeImage();
  ControlValues opening_;
};

}  // namespace circ
