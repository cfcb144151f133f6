#pragma once
// Storage of named groups (product groups, agent groups): a group row with a code from a number
// series and a name, and member rows that each save rewrites whole. Every save and every delete
// is one transaction, so a failure leaves the group and its members as they were.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// Where one kind of group keeps its rows.
struct GroupTables {
  QString schema;
  QString groupTable;   // one row per group
  QString codeColumn;   // the group's code, issued by the series
  QString nameColumn;
  // Further columns of a new group row (its unit, its product ...), written at creation only.
  QList<QPair<QString, QVariant>> groupValues;
  // column = value conditions of the groups a change or a delete may touch (its unit ...);
  // none: any group of the code.
  QList<QPair<QString, QVariant>> scope;
  QString memberTable;        // one row per member
  QString memberGroupColumn;  // the group's code
  QString memberColumn;       // the member's code
  // Further columns of every member row (the unit it was saved in ...).
  QList<QPair<QString, QVariant>> memberValues;
  QString seriesKey;  // numbersetup key of the group codes
};

// Shown when a group was deleted (by another user) while it was being edited.
inline const QString kGroupGoneMessage = QStringLiteral("This Group No Longer Exists.   ");

namespace GroupStore {

// The group as a window shows it: the name it shows (from its list of groups) and the group's
// member rows as stored now, which an edit replaces.
ShownRecord shown(Db& db, const GroupTables& t, const QString& code, const QString& shownName);

// Creates the group with its members, taking its code from the series under a row lock (codes
// already stored are skipped); returns the code stored, and in `shownAfter` the group as stored
// by this save. Throws DbError, or NumberSeriesMissing after its message when the series has no
// row.
QString create(Db& db, const WorkSession& session, const GroupTables& t, const QString& name,
               const QStringList& members, ShownRecord* shownAfter = nullptr);

// Renames the group and replaces its members, in list order, while the group is stored as
// `shown` (which then holds it as this save stored it). Throws DbError (kGroupGoneMessage when no
// group of that code is stored in the scope any more), ChangedElsewhere when it is stored
// otherwise than shown: nothing is written.
void update(Db& db, const WorkSession& session, const GroupTables& t, const QString& code, ShownRecord& shown,
            const QString& name, const QStringList& members);

// Deletes the group of that code in the scope with its members (nothing when there is none);
// throws ChangedElsewhere, deleting nothing, when it is stored otherwise than `shown`.
void remove(Db& db, const GroupTables& t, const QString& code, const ShownRecord& shown);

}  // namespace GroupStore

}  // namespace circ
