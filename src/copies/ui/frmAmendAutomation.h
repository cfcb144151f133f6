#pragma once
// Amendment automation: copy lines ticked in a tree of copy types become generated rows by one
// rule (add, less, make exactly, or custom figures typed into the rows), posted as amendments
// of the first open day; or the lines are paused under a pause profile and restarted later.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QWidget>
#include <functional>
#include <utility>

#include "copies/core/AmendmentAutomation.h"

namespace circ {

class BuildControl;
class CopyTreeModel;
class Db;
class FlagGrid;
class RunStop;
class WorkerRun;

class frmAmendAutomation : public QWidget {
  Q_OBJECT
 public:
  frmAmendAutomation();

  enum Column { ColAgent = 1, ColSub, ColText, ColCopyType, ColCurrent, ColPlus, ColMinus, ColTotal, ColSerial,
                ColCopyCode, ColSubFlag, ColFlag, ColScheme, ColumnCount };

  void CmAdd_Click();
  void CmClear_Click();
  void CmUpdate_Click();
  void CmPause_Click();
  void CmRestart_Click();
  // Adds the units under the root when it has no children, then expands it.
  void ExpandCopyTree(const QString& key);
  // The filled rows of the grid (up to the first without an agent code).
  QList<AutomationRow> gridRows() const;

  QDateEdit* DtAmend;
  QLabel* LbDate;
  QTreeView* TvAmend;
  CopyTreeModel* tree;
  FlagGrid* GrAmend;
  QLineEdit* TxMove;  // the editor of Plus and Minus cells
  QRadioButton *OpAddN, *OpLessN, *OpExactly, *OpCustom;
  QLineEdit* TxCopies;
  QLineEdit *TxPause, *TxRestart;
  QString pauseTag, restartTag;  // the profile ids the lookups chose
  QPushButton *CmAdd, *CmClear, *CmPause, *CmRestart, *CmUpdate, *CmClose;
  QPushButton* ToggleButton1;
  QProgressBar* PBar;
  QPushButton* CmCancel;  // shown while the rows are generated or posted: stops it
  QLabel* LbCopyType;

  // Generating and posting run on the window's worker; waits until the run has ended and its
  // outcome is on the window.
  bool isRunning() const;
  void waitForRun();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void TreeFill();
  void modeChanged(bool copies);
  void profileLookup(QLineEdit* box, QString& tag);
  void writeRow(int row, const AutomationRow& r, const QString& copyName);
  int filledRows() const;
  void openEditor(int row, int column);
  void editorEnter();
  // Shows why a posting wrote nothing; true when it posted.
  bool posted(const PostingOutcome& out, const QList<AutomationRow>& rows);
  // Runs `work` on the worker with the working unit, product and year handed in, the window's
  // controls disabled meanwhile and its postings counted on the bar; `done` follows on the
  // window's thread once it has ended well (a stop, a failure or a missing number series: not);
  // `stoppedThen` once it was stopped (unless the window closes).
  using Work = std::function<void(Db& db, const CopiesScope& scope, const PostedCount& posted)>;
  void runOnWorker(Work work, std::function<void()> done, std::function<void()> stoppedThen = {});
  void running(bool on);
  bool centred_ = false;
  WorkerRun* run_;
  RunStop* stop_;  // Cancel, Esc and closing the window while a run works
  QList<std::pair<QWidget*, bool>> enabled_;  // the controls a run disabled, with their state
  bool openingRead_ = false;                   // the run is the tree's, read as the window opens
  bool treeStopped_ = false;                   // the tree's reading was stopped: it is empty
};

}  // namespace circ
