#pragma once
// What one kind of group window (product groups, agent groups) declares: its captions, the
// columns of its two lists, its queries, its tables and its rules. The shared two-list window
// (common/ui/GroupEditorForm) does everything else.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/core/GroupStore.h"
#include "common/core/Platform.h"

namespace circ {

class Db;

// A column of one of the two lists: its heading, the field of an entry it shows, its width.
struct GroupColumn {
  QString header;
  QString field;
  int twips = 1200;
  bool rightAligned = false;
};

// One entry of the lists: the code stored as a member, and every field either list may show.
// The fields travel with the entry when it moves between the lists.
struct GroupItem {
  QString code;
  QHash<QString, QString> fields;
};

// One row of the group list.
struct GroupListing {
  QString code;
  QString name;
  QString creatorName;
  QString creatorId;
};

// A refused action: the message and its icon; an empty text means allowed.
struct Refusal {
  QString text;
  Icon icon = Icon::Critical;
  bool refused() const { return !text.isEmpty(); }
};

// Messages the group windows share.
inline const QString kGroupEditRefused = QStringLiteral("Groups Created By adminsitrators Cannot be Edited.  ");
inline const QString kGroupDeleteRefused = QStringLiteral("Groups Created By Adminsitrator Cannot be Deleted.  ");
inline const QString kGroupDeleteQuestion = QStringLiteral("Are you sure you Delete This Group?");
inline const QString kGroupDeleted = QStringLiteral("Group Deleted. ");
// Edit or Delete while no stored group is shown.
inline const QString kGroupChooseFirst = QStringLiteral("Please Select a Group from the List.   ");

class GroupKind {
 public:
  virtual ~GroupKind() = default;

  // The window's name (also what it writes into PopupOwnerForm), caption and texts.
  virtual QString formName() const = 0;
  virtual QString caption() const = 0;
  virtual QString heading() const = 0;
  virtual QString frameCaption() const = 0;
  virtual QString availableTitle() const = 0;
  virtual QString assignedTitle() const = 0;
  virtual QList<GroupColumn> availableColumns() const = 0;
  virtual QList<GroupColumn> assignedColumns() const = 0;
  // Widths of the group list's columns 0 to 4 (0 hides a column).
  virtual QList<int> groupColumnTwips() const = 0;

  // Moving into the group, or a click on the available list, while no entry is under way.
  virtual QString startEntryFirstMessage() const = 0;
  // Save with nothing assigned.
  virtual QString emptyGroupMessage() const = 0;

  // Reads what the lists depend on, once when the window opens.
  virtual void open(Db&) {}
  // True: the window opens by starting a new group; false: it opens viewing, with the
  // available list filled and the next code shown.
  virtual bool opensWithNewGroup() const { return false; }

  virtual GroupTables tables() const = 0;
  // The stored group as the window shows it under `shownName` (GroupStore::shown over tables()).
  ShownRecord shownGroup(Db& db, const QString& code, const QString& shownName) const;
  // Stores a group: a new one when `code` is empty (its code taken from the series), else the
  // change of the stored one the window shows as `shown`. Returns the code stored, `shown` then
  // holding the group as stored; empty after the failure's message. Throws ChangedElsewhere
  // (nothing stored) when the group is stored otherwise than shown. Stamped with `session`'s user.
  QString storeGroup(Db& db, const WorkSession& session, const QString& code, ShownRecord& shown,
                     const QString& name, const QStringList& members) const;
  // Deletes a group with its members; false after the failure's message. Throws
  // ChangedElsewhere (nothing deleted) when it is stored otherwise than shown.
  bool removeGroup(Db& db, const QString& code, const ShownRecord& shown) const;
  virtual QList<GroupListing> groups(Db& db) const = 0;
  // Entries that may join a group, leaving out the codes given.
  virtual QList<GroupItem> available(Db& db, const QStringList& except) const = 0;
  // The same entries, and a group's members, read off the window's thread: made on it, holding
  // the unit, product and year as values, and run on a worker over its own connection. A kind
  // whose lists hold an entry per agent of the unit gives both; without them `available` and
  // `members` are read on the window's thread.
  using AvailableReader = std::function<QList<GroupItem>(Db& db, const QStringList& except)>;
  using MembersReader = std::function<QList<GroupItem>(Db& db)>;
  virtual AvailableReader availableReader() const { return {}; }
  virtual MembersReader membersReader(const QString& groupCode) const {
    Q_UNUSED(groupCode);
    return {};
  }
  // The members of a group as the assigned list shows them.
  virtual QList<GroupItem> members(Db& db, const QString& groupCode) const = 0;
  // What of an available entry goes with it into the group (by default every field).
  virtual GroupItem joining(const GroupItem& entry) const { return entry; }

  // Starting or saving an entry; false after the refusal's message.
  virtual bool mayStartOrSave() const { return true; }
  virtual Refusal editRefusal(const QString& creatorId) const = 0;
  virtual Refusal deleteRefusal(const QString& creatorId) const = 0;
  // The name stored for a new group and for a changed one, from the typed text.
  virtual QString newGroupName(const QString& typed) const { return typed.trimmed(); }
  virtual QString changedGroupName(const QString& typed) const { return typed.trimmed(); }
};

}  // namespace circ
