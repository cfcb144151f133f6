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

#include "copies/core/AmendmentAutomation.h"

namespace circ {

class CopyTreeModel;
class FlagGrid;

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
  QLabel* LbCopyType;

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
  bool centred_ = false;
};

}  // namespace circ
