#pragma once
// The two-list group window: a list of groups, a name, the group's code, an "available" and an
// "assigned" check-box list with buttons that move the ticked entries between them, and
// New/Save, Edit, Delete, Cancel and Close. A window of this kind declares only its GroupKind
// (captions, columns, queries, tables, rules) and its GroupLayout; saves and deletes are one
// transaction each.
#include <QWidget>
#include <memory>

#include "common/core/GroupKind.h"
#include "common/ui/PopupOwner.h"

class QLabel;
class QProgressBar;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace circ {

class RunStop;
class WorkerRun;

// How a group window lays out its lists.
struct GroupLayout {
  // Two tabs: the first (the assigned list's title) with the group list, the name, the code, the
  // assigned list and the window's own panels; the second (the available list's title) with the
  // available list. Otherwise the lists stand side by side under the group list.
  bool tabs = false;
  // A picture on every row telling where it came from: tick picture 1 when filled from the
  // database, 2 when moved into the group by Add; none when moved back or loaded otherwise.
  bool rowPictures = false;
};

class GroupEditorForm : public QWidget, public CheckListPopupOwner {
  Q_OBJECT
 public:
  explicit GroupEditorForm(std::unique_ptr<GroupKind> kind, QWidget* parent = nullptr, GroupLayout layout = {});
  ~GroupEditorForm() override;

  // Empties the assigned list; the entries return to the available list at its next fill.
  void ClearAll();
  // The items of the main window's list pop-up menu ("SubMenu"), for the list named by
  // PopupListView ("LstAll" or "LsvSelected"); any other name does nothing.
  void setAllChecked(const QString& listView, bool checked) override;
  void clearList(const QString& listView) override;

  // The actions of the buttons and of a click on the group list.
  void CmNew_Click();
  void CmEdit_Click();
  void CmDelete_Click();
  void CmCancel_Click();
  void GrGroup_Click();
  void ImgAdd_Click();
  void ImgDelete_Click();

  bool EditMode() const { return EditMode_; }
  // True while a new group or a change is being entered ("Save Group" on CmNew).
  bool inEntry() const;
  // The stored group the window shows (empty when none): Edit and Delete act on it.
  const QString& shownGroup() const { return shownCode_; }
  const GroupKind& kind() const { return *kind_; }

  QLabel* LbHeading;
  QTableWidget* GrGroup;
  QLineEdit* TxProductGroup;
  QLabel* LbSerialNo;
  QLabel* LbFrame;
  QLabel* LbAvailable;
  QLabel* LbAssigned;
  QTreeWidget* LstAll;
  QTreeWidget* LsvSelected;
  QToolButton* ImgAdd;
  QToolButton* ImgDelete;
  QPushButton* CmNew;
  QPushButton* CmEdit;
  QPushButton* CmDelete;
  QPushButton* CmCancel;
  QPushButton* CmClose;
  // Shown while the available list reads off the window's thread: the rows read so far, and its
  // stop (Esc and closing the window stop it too).
  QProgressBar* PbFill;
  QPushButton* CmCancelFill;
  // The available list is being read; waits, handling events, until it has been.
  bool isFilling() const;
  void waitForFill();
  // The tabs of the lists; null when the lists stand side by side.
  QTabWidget* TabLists = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

  void FillGroupList();
  // Fills the available list, leaving out the codes given.
  void FillAvailable(const QStringList& except = {});
  void ShowGroup(const QString& code, const QString& name, const QString& creatorId);
  // Viewing: "New Group", the name box locked, Edit and the group list open.
  void setViewing();
  QStringList assignedCodes() const;
  // Appends an entry, unticked, to the assigned list (members read from elsewhere).
  void appendAssigned(const GroupItem& entry);
  // Places a window's own controls under the two lists (on the first tab with tabs).
  void addPanel(QWidget* panel);

 private:
  void buildControls();
  void load();
  void saveGroup();
  void buildTabs(QVBoxLayout* page, QLayout* top);
  void fillList(QTreeWidget* list, const QList<GroupColumn>& columns, const QList<GroupItem>& items);
  void moveTicked(QTreeWidget* from, QTreeWidget* to, const QList<GroupColumn>& toColumns, bool joining);
  // Tick picture `position` on a row (0: none), when the window shows row pictures.
  void mark(QTreeWidgetItem* row, int position) const;
  void setTicks(const QString& listName, bool ticked);
  // The refusal of an action on the shown group: none shown, or the kind's rule.
  Refusal refusalOnShown(Refusal (GroupKind::*rule)(const QString&) const) const;
  QTreeWidget* listNamed(const QString& name) const;

  // Reads, on the worker, the members of a group (with `members`) and the available entries
  // (leaving out the members and `except`), and lays them into the lists once read.
  void readLists(const GroupKind::MembersReader& members, const QStringList& except);
  // Shows (or hides) the reading's bar and stop, the window's other controls waiting meanwhile.
  void showFilling(bool on);

  std::unique_ptr<GroupKind> kind_;
  WorkerRun* reader_;
  RunStop* readStop_;
  QList<QWidget*> waiting_;  // the controls disabled while the list reads
  QWidget* refocus_ = nullptr;  // the one of them that had the keyboard
  GroupLayout layout_;
  QVBoxLayout* panels_ = nullptr;
  bool EditMode_ = false;
  bool centred_ = false;
  QString shownCode_;
  QString shownCreator_;
  // The shown group as an edit or a delete compares it (nothing shown: both are refused).
  ShownRecord shown_;
  // A save or a delete found the group changed elsewhere: the message, then the group as stored.
  void refuseChangedElsewhere();
};

}  // namespace circ
