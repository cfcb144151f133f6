#pragma once
// The one check under every write of stored rows that a window showed: what the window showed is
// kept as a ShownRecord (the rows' shown columns, read when they were shown, or the values the
// window holds), and the save, inside its transaction and before it writes, locks those rows and
// compares them with it (`check`). Another workstation's change, deletion or new row among them
// since then refuses the save with kChangedElsewhere, writing nothing; so does a record never
// shown (a default ShownRecord), as after New and Cancel over a previewed number.
//
//   ShownRecord shown = ShownRecord::read(db, {ShownRecord::rowsOf(schema, "circ_area", {...}, where)});
//   ...
//   Transaction::run(db, [&](Transaction& t) {
//     shown.check(db);     // throws ChangedElsewhere, nothing written yet
//     db.exec("UPDATE ...");
//     t.commit();
//   });
//
// The check notes on the connection which tables the open transaction checked; the tests fail a
// write of a table that windows edit whose transaction did not check it (setWriteWatch). A run
// that writes such rows without any window having shown them (a bill run, a transfer) says so
// with an UnshownWrites scope.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>

#include "common/core/SqlPart.h"

namespace circ {

class Db;

// An edit refused because another workstation changed the record after it was shown.
inline const QString kChangedElsewhere = QStringLiteral(
    "This record was changed at another workstation after you opened it. Nothing was saved; it is "
    "shown now as stored. Please make your change again.   ");

// Thrown by a check that found the stored rows otherwise than shown (or by a window's own
// comparison): the transaction is rolled back unwritten and `message` (empty: kChangedElsewhere)
// is shown, with the critical icon when `criticalIcon`.
struct ChangedElsewhere {
  QString message;
  bool criticalIcon = false;
};

class ShownRecord {
 public:
  // Rows of one table as a window shows them: `rows` selects the shown columns from `table`
  // alone (the check locks them by appending FOR UPDATE). `table` is the bare table name.
  struct Part {
    QString table;
    SqlPart rows;
    // The first `keyed` columns name a row (0: the rows are compared as a whole set): only the
    // rows both shown and stored now are compared, for a save that only updates the rows it
    // lists (a row gone since is passed over, a row added is not the save's).
    int keyed = 0;
    bool operator==(const Part& o) const {
      return table == o.table && rows.sql == o.rows.sql && rows.params == o.rows.params && keyed == o.keyed;
    }
  };
  // The part selecting `columns` (empty: every column) of the rows of `schema`.`table` that
  // match every pair of `where`.
  static Part rowsOf(const QString& schema, const QString& table, const QStringList& columns,
                     const QList<QPair<QString, QVariant>>& where);

  // The part of a query from one table (its first FROM names the table).
  static Part partOf(const SqlPart& rows);

  // Nothing shown: its check refuses every write.
  ShownRecord() = default;
  // The parts as stored now, read plainly: taken when the record is shown.
  static ShownRecord read(Db& db, const QList<Part>& parts);
  // The parts as the window holds them: `rows[i]` the values of part i's rows, each row its
  // columns in the query's order and of the kinds a reading gives (text, number, date).
  static ShownRecord of(const QList<Part>& parts, const QList<QList<QVariantList>>& rows);

  // Something was shown (read, or given), even no row.
  bool isTaken() const { return taken_; }
  // The values read by `read`, part by part, for filling the window (empty for `of`).
  const QList<QVariantList>& rows(int part = 0) const;

  // Inside the save's transaction, before its first write: locks the parts' rows and compares
  // them with what was shown; throws ChangedElsewhere{} when they differ or nothing was shown.
  // With `part` (counted from 0) only that part is locked and compared (a save that writes only
  // those rows, as a photo of a record).
  void check(Db& db, int part = -1) const;
  // The same, answering instead of throwing.
  bool stillAsShown(Db& db, int part = -1) const;
  // The image of what is stored now (in the save's transaction, after its own writes; only
  // `part`'s when given): the window's next save compares with its own result, so only another
  // workstation's change refuses it.
  void retake(Db& db, int part = -1);

  bool operator==(const ShownRecord& o) const { return taken_ == o.taken_ && images_ == o.images_; }

 private:
  QList<Part> parts_;
  QList<QStringList> images_;
  QList<QList<QVariantList>> rows_;
  bool taken_ = false;
};

// The records of a list as the list shows them, read with its rows (one reading per part, not
// per row): `parts[i]` selects part i's columns of every listed record, the record's key first;
// `of(key)` gives the parts one record's check reads. Both are made of values alone (no working
// context), so a list's worker reads them in the snapshot it reads its rows in.
struct ShownRecords {
  QList<SqlPart> parts;
  std::function<QList<ShownRecord::Part>(const QString& key)> of;

  bool isSet() const { return bool(of); }
  // Each record read, by `keyOf` its key (a record with no row in any part is left out).
  QHash<QString, ShownRecord> read(Db& db) const;
  // Keys as the server tells codes apart (letter case and trailing blanks ignored).
  static QString keyOf(const QString& key);
};

// A run that writes rows of tables windows edit without any window having shown them (a bill
// run, a transfer, an automation, the set-up): held on its connection while it writes.
class UnshownWrites {
 public:
  explicit UnshownWrites(Db& db);
  ~UnshownWrites();
  UnshownWrites(const UnshownWrites&) = delete;
  UnshownWrites& operator=(const UnshownWrites&) = delete;

 private:
  Db& db_;
};

// What a statement that changes or removes stored rows carried (reported to the write watch).
struct WriteSeen {
  QString table;  // the table it changes, bare and in lower case
  QString sql;
  bool inTransaction = false;
  bool checked = false;  // its transaction checked the table's shown rows
  bool unshown = false;  // under UnshownWrites
  // The thread's shared connection (a window's, a workstation's, a run's on its worker), as the
  // program's writes run; a connection of a tool's or a test's own is not.
  bool shared = false;
  const Db* db = nullptr;
};
// Told of every UPDATE, DELETE, REPLACE and INSERT ... ON DUPLICATE KEY UPDATE run on any
// connection, on the thread that runs it (the tests' census of unchecked writes); none by default.
using WriteWatch = void (*)(const WriteSeen&);
void setWriteWatch(WriteWatch watch);

namespace shownwrites {
// Db's side: the table a statement changes ("" when it changes none), and the call per statement.
QString changedTable(const QString& sql);
bool watching();
void noteStatement(const Db& db, const QString& sql);
}  // namespace shownwrites

}  // namespace circ
