#pragma once
// Storage of named groups (product groups, agent groups): a group row with a code from a number
// series and a name, and member rows that each save rewrites whole. Every save and every delete
// is one transaction, so a failure leaves the group and its members as they were.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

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

// Creates the group with its members, taking its code from the series under a row lock (codes
// already stored are skipped); returns the code stored. Throws DbError, or NumberSeriesMissing
// after its message when the series has no row.
QString create(Db& db, const GroupTables& t, const QString& name, const QStringList& members);

// Renames the group and replaces its members, in list order. Throws DbError (kGroupGoneMessage
// when no group of that code is stored in the scope any more).
void update(Db& db, const GroupTables& t, const QString& code, const QString& name, const QStringList& members);

// Deletes the group of that code in the scope with its members (nothing when there is none).
void remove(Db& db, const GroupTables& t, const QString& code);

}  // namespace GroupStore

}  // namespace circ
