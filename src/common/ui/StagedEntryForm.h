#pragma once
// Entry of changes staged ahead for an agent's copy lines. F1 in the agent box chooses the
// agent; its lines (its own default line, then its subscribers) fill GrSubscriber, where an
// editor walks the value cells and the date cell of each line with Enter. "Add To List F6 "
// carries the lines with a change into the pending list GrUpdate, marked 0 stored, 1 stored
// and changed, 2 new; one save stores the marks 1 and 2 and reads the pending list again, so a
// second save stores nothing twice. A window names its value columns, where its lines come
// from and how they are stored. The save runs on a worker (WorkerRun): a row another
// workstation holds is waited for while the window repaints, the bar beside the buttons moving;
// Cancel or Esc stop it with nothing stored, and closing the window stops it and closes once it
// has stopped.
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>

#include "common/core/Lookup.h"

class QVBoxLayout;
class QHBoxLayout;
class QProgressBar;

namespace circ {

class Db;
class RunStop;
class WorkerRun;

struct PendingLine {
  QString agentCode;
  QString agentSerial;
  QString subCode;
  QString name;
  QVector<int> values;
  QDate date;
};

struct StagedEntryLayout {
  QString caption;
  QStringList valueHeadings;
  // The pending list's headings of the value columns, when they differ from the lines'.
  QStringList pendingValueHeadings;
  int valueTwips = 500;
  int pendingValueTwips = 400;
  QString dateHeading;
  int subCodeTwips = 1400;
  int nameTwips = 4400;
  int dateTwips = 1400;
  int pendingSerialTwips = 1200;
  int pendingNameTwips = 3400;
  // How a date read from the table shows in the pending list (typed ones show dd-MM-yyyy).
  QString storedDateFormat = QStringLiteral("dd-MM-yyyy");
  // Up and Down in the editor move to the line above or below (else Up only drops the typing).
  bool arrowsMoveLines = false;
  // A line with a date and no change is still carried (it stores 0).
  bool carryDatedBlankLines = false;
  // Enter on the last value cell of a line without a sub code runs Add To List.
  bool addFromLineWithoutSub = false;
  // The pending list is closed with the agent's boxes outside entry.
  bool pendingFollowsMode = false;
};

class StagedEntryForm : public QWidget {
  Q_OBJECT
 public:
  ~StagedEntryForm() override;

  QLabel* LbHeading;
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QLabel* LbSerialNo;
  QTableWidget* GrSubscriber;
  QTableWidget* GrUpdate;
  QLineEdit* TxMove;
  QDateEdit* DtMove;
  QPushButton* CmNew;
  QPushButton* CmAdd;
  QPushButton* CmClose;
  // Shown while a save works: the bar, and the button that stops it.
  QProgressBar* PbSave;
  QPushButton* CmCancel;

  void ChooseAgent();  // F1 in the agent box
  void AddToList();    // CmAdd, F6
  void NewSave();      // CmNew
  bool isSaving() const;
  // Waits, handling events, until the save has ended and its outcome is on the window.
  void waitForSave();
  // Puts the editor on line `line` (0-based body line) and grid column `column`.
  void PlaceEditor(int line, int column);
  void LoadPendingList();

  bool entryMode() const { return entry_; }
  int editLine() const { return line_; }
  int editColumn() const { return column_; }
  // The pending list: lines up to the first without an agent code, and their marks.
  int pendingCount() const;
  PendingLine pendingLine(int row) const;
  int mark(int row) const;

  // The leading whole number of a typed text ("05" 5, "-3" -3, "5x" 5); 0 without one.
  static int leadingNumber(const QString& typed);

 protected:
  explicit StagedEntryForm(const StagedEntryLayout& layout);

  virtual LookupRequest agentLookup(const QString& typed) = 0;
  // The agent's lines as sub code and name, its default line first.
  virtual QVector<QPair<QString, QString>> linesOf(const QString& agentCode) = 0;
  virtual QVector<PendingLine> loadPending() = 0;
  // The save of the lines marked 1 and 2, made on the window's thread: a closure over copies
  // (the store, the typed values) that stores them in one transaction over the connection it is
  // handed, throwing DbError. The worker runs only that: a window deleted while its save waits
  // has its members gone before the base stops the worker. False: the rows it would write were
  // changed at another workstation since they were listed, and nothing was stored (the window
  // says so and lists the rows afresh).
  using PendingSave = std::function<bool(Db& db)>;
  virtual PendingSave pendingSave(const QVector<PendingLine>& lines, const QVector<int>& marks) const = 0;
  // The year and rights checks of a write; shows its own refusal.
  virtual bool mayWrite() { return true; }

  QVBoxLayout* body() const { return body_; }
  QHBoxLayout* buttonRow() const { return buttons_; }
  // A control of the window's own that waits, as New and Add do, while a save works.
  void waitWhileSaving(QWidget* w) { alsoWaiting_ << w; }
  int valueColumn(int i) const { return 3 + i; }
  int dateColumn() const { return 3 + valueCount(); }
  int valueCount() const { return int(layout_.valueHeadings.size()); }
  int pendingDateColumn() const { return 5 + valueCount(); }
  int pendingFlagColumn() const { return 6 + valueCount(); }
  void setEntryMode(bool on);
  void ClearAgentEntry();
  // Takes the pending line off the list only (a stored row stays stored) and numbers the rest.
  void removePendingLine(int row);

  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void saving(bool on);
  bool onEditorKey(QKeyEvent* e);
  bool onDateKey(QKeyEvent* e);
  void commitValue();
  void fillAgentLines();
  void resetLines(int rows);
  void numberLines();
  bool hasSub(int line) const;
  QString cell(QTableWidget* g, int row, int column) const;
  void setCell(QTableWidget* g, int row, int column, const QString& text, bool negativeRed = false);
  void writePending(int row, const PendingLine& l, int mark, bool fresh);
  void removeEditorLine();

  StagedEntryLayout layout_;
  WorkerRun* save_;
  RunStop* saveStop_;
  QPointer<QWidget> focusBefore_;  // where the keyboard was when the save started
  QList<QWidget*> alsoWaiting_;
  QVBoxLayout* body_;
  QHBoxLayout* buttons_;
  bool entry_ = false;
  int line_ = 0;
  int column_ = 3;
};

}  // namespace circ
