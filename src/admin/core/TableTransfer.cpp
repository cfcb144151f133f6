/*
 * Copies rows between tables of the server's databases, either with one INSERT ... SELECT or from
 * the text rows of a sheet, and reads tables out as that text. Both copies check the names, work
 * out the columns from information_schema, and then write the rows and a note of the run in one
 * transaction. The direct copy consults those notes first, to refuse a repeat whose rows it could
 * not recognise in the target. Reading and writing the sheet share the same date formats, so a
 * cell can go out and come back.
 */
#include "admin/core/TableTransfer.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <functional>

#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/WorkingContext.h"

namespace circ {

QString notIdentifierText(const QString& name) {
  return "The name \"" + name + "\" is not a plain name of letters, digits and underscores: it cannot be used.   ";
}
QString tableMissingText(const QString& schema, const QString& table) {
  return "The table " + schema + "." + table + " does not exist.   ";
}
// Thrown when no unique key of the target can be used for matching, which includes a target whose
// only unique key is a running number.
const QString kTargetWithoutKeyText = QStringLiteral(
    "This source was copied into the target before, and the target has no key to pass over the rows it holds: "
    "copying it again would write them twice.   ");
const QString kRowsWithoutKeyText = QStringLiteral(
    "This source was copied into the target before, and some of its rows have no key value to pass them over by: "
    "copying it again would write them twice.   ");

namespace {

// The transfer is the administrator's copy of rows the target may already hold: a key the target
// refuses is told in the server's words, which name the row, as every other refusal is.
void runTransfer(Db& db, const std::function<void(Transaction&)>& work) {
  // Both copies write through here. Only a duplicate key is rethrown, with its code kept; any
  // other error passes through unchanged.
  try {
    Transaction::run(db, work);
  } catch (const DbError& e) {
    if (e.isDuplicateKey()) throw DbError(e.serverText(), e.code());
    throw;
  }
}

// Identifiers cannot be bound as parameters, so each name joined into a statement has to pass here
// first.
void checkName(const QString& name) {
  if (!isSafeIdentifier(name)) throw DbError(notIdentifierText(name));
}

// Both names checked and the table there.
QString checkedTable(Db& db, const QString& schema, const QString& table) {
  // The names are checked before the lookup, so a malformed one is reported as such and not as a
  // missing table.
  checkName(schema);
  checkName(table);
  if (!tableExists(db, schema, table)) throw DbError(tableMissingText(schema, table));
  return qualified(schema, table);
}

bool isDate(const QString& type) { return type == "date"; }
bool isDateTime(const QString& type) { return type == "datetime" || type == "timestamp"; }
// The endings take in varchar as well as char, and tinytext, mediumtext and longtext as well as
// text. The comparison needs lower case, which tableColumns provides.
bool isText(const QString& type) {
  return type.endsWith("char") || type.endsWith("text") || type == "enum" || type == "set";
}

// Used both to write date-times to the sheet and to read them back; the C locale used with it
// keeps month names in English whatever the workstation's language.
const QString kShortDateTime = QStringLiteral("dd-MMM-yyyy HH:mm:ss");

// The target's unique keys (primary first), each its columns in order.
QList<QStringList> uniqueKeys(Db& db, const QString& schema, const QString& table) {
  // The comparison with 'PRIMARY' yields 0 for the primary key and 1 for the others, which sorts
  // it first. Ordering by index name keeps the columns of one key together, as the loop below
  // requires.
  QSqlQuery q = db.query("SELECT index_name, column_name FROM information_schema.statistics WHERE table_schema = ?"
                         " AND table_name = ? AND non_unique = 0 ORDER BY index_name <> 'PRIMARY', index_name,"
                         " seq_in_index",
                         {schema, table});
  QList<QStringList> keys;
  QString last;
  while (q.next()) {
    // A change of index name starts a new key: rows (PRIMARY, a), (PRIMARY, b), (u1, c) become the
    // lists [a, b] and [c].
    if (keys.isEmpty() || q.value(0).toString() != last) keys.append(QStringList{});
    last = q.value(0).toString();
    keys.last() << q.value(1).toString();
  }
  return keys;
}

QString notes(const TableTransferRequest& r) {
  return qualified(r.masterSchema, "circ_table_transfer");
}

// The unit of a copy as the note keeps it: all units as the empty text.
QString unitKey(const TableTransferRequest& r) { return r.unit.trimmed().isEmpty() ? QString("") : r.unit.trimmed(); }

// The run is noted, so a second copy into a target without a key is known.
void noteRun(Db& db, const TableTransferRequest& r, int rows) {
  // Called inside the copy's transaction, so the note and the rows are stored or rolled back
  // together. A repeated run adds to the count of the existing note: 10 rows and then 5 leave 15.
  const Stamp st = stamp(r.session);
  db.exec("INSERT INTO " + notes(r) +
              " (source_schema, source_table, unit_code, target_schema, target_table, rows_copied, created_by,"
              " created_date, created_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON DUPLICATE KEY UPDATE"
              " rows_copied = rows_copied + VALUES(rows_copied), created_by = VALUES(created_by),"
              " created_date = VALUES(created_date), created_time = VALUES(created_time)",
          {r.sourceDb, r.sourceTable, unitKey(r), r.targetDb, r.targetTable, rows, st.by, st.date, st.time});
}

// A copy of all units overlaps every copy of one unit, and a unit's copy that of the same unit.
bool copiedBefore(Db& db, const TableTransferRequest& r) {
  // A request for unit A is met by a note for A or for all units, but not by one for B. A request
  // for all units is met by any note of the same source and target, through the last condition.
  const QString unit = unitKey(r);
  return db
      .scalar("SELECT 1 FROM " + notes(r) +
                  " WHERE source_schema = ? AND source_table = ? AND target_schema = ? AND target_table = ?"
                  " AND (unit_code = ? OR unit_code = '' OR ? = '') LIMIT 1",
              {r.sourceDb, r.sourceTable, r.targetDb, r.targetTable, unit, unit})
      .isValid();
}

}  // namespace

QStringList serverDatabases(Db& db) {
  QSqlQuery q = db.query("SELECT schema_name FROM information_schema.schemata ORDER BY schema_name");
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

QStringList databaseTables(Db& db, const QString& schema) {
  // Views are listed too, as information_schema.tables holds them and the query does not filter by
  // type. The schema is a bound value here, so it needs no identifier check.
  QSqlQuery q = db.query("SELECT table_name FROM information_schema.tables WHERE table_schema = ? ORDER BY table_name",
                         {schema});
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

QList<TableColumn> tableColumns(Db& db, const QString& schema, const QString& table) {
  // An INVISIBLE column (a table's running key) is none of the table's own columns: SELECT * and
  // the sheet leave it out.
  QSqlQuery q = db.query("SELECT column_name, data_type, is_nullable, is_generated, extra FROM information_schema.columns"
                         " WHERE table_schema = ? AND table_name = ? AND extra NOT LIKE '%INVISIBLE%'"
                         " ORDER BY ordinal_position",
                         {schema, table});
  QList<TableColumn> out;
  // The type word is lowered here because the type tests compare it in lower case.
  while (q.next())
    out << TableColumn{q.value(0).toString(), q.value(1).toString().toLower(), q.value(2).toString() == "YES",
                       q.value(3).toString() != "NEVER",
                       q.value(4).toString().contains("auto_increment", Qt::CaseInsensitive)};
  return out;
}

QList<QStringList> tableRowsAsText(Db& db, const QString& schema, const QString& table, const QString& unit,
                                   const std::function<void(int done, int total)>& progress) {
  const QString name = checkedTable(db, schema, table);
  // Types are matched to the fields of SELECT * by position. That works because tableColumns uses
  // the table's own order and also leaves out invisible columns.
  const QList<TableColumn> columns = tableColumns(db, schema, table);
  QString where;
  QVariantList p;
  if (!unit.trimmed().isEmpty()) {
    where = " WHERE unit_code = ?";
    p << unit.trimmed();
  }
  // The extra count is made only when someone listens to the progress.
  const int total = progress ? db.scalar("SELECT COUNT(*) FROM " + name + where, p).toInt() : 0;
  if (progress) progress(0, total);
  BulkReader r(db, "SELECT * FROM " + name + where, p);
  QList<QStringList> rows;
  while (r.next()) {
    // The row just read is not yet in the list, so 999 stored rows means the 1000th is in hand,
    // and 1000 is reported.
    if (progress && rows.size() % 1000 == 999) progress(int(rows.size()) + 1, total);
    QStringList row;
    for (int i = 0; i < r.columnCount(); ++i) {
      const QString type = i < columns.size() ? columns[i].dataType : QString();
      if (r.isNull(i)) row << QString();
      else if (isDate(type)) row << shortDate(r.date(i));
      else if (isDateTime(type)) {
        // The first 19 characters drop any fraction of a second: 2024-03-05 14:30:00.25 is shown
        // as 05-Mar-2024 14:30:00. Text that does not parse, such as a zero date, is shown as the
        // server gave it.
        const QDateTime t = QDateTime::fromString(r.text(i).left(19), "yyyy-MM-dd HH:mm:ss");
        row << (t.isValid() ? QLocale::c().toString(t, kShortDateTime) : r.text(i));
      } else row << r.text(i);
    }
    rows << row;
  }
  if (progress) progress(int(rows.size()), total);
  return rows;
}

TableTransferOutcome transferTableDirectly(Db& db, const TableTransferRequest& r, const TableTransferProgress& progress) {
  const QString source = checkedTable(db, r.sourceDb, r.sourceTable);
  const QString target = checkedTable(db, r.targetDb, r.targetTable);
  QStringList targetColumns;
  QHash<QString, TableColumn> targetByName;
  for (const TableColumn& c : tableColumns(db, r.targetDb, r.targetTable)) {
    targetByName.insert(c.name.toLower(), c);
    // Generated and running-number columns are left for the server to fill. They stay in
    // targetByName, because the key check below needs their properties.
    if (!c.generated && !c.autoIncrement) targetColumns << c.name.toLower();
  }
  QStringList columns, sourceColumns;
  bool hasUnit = false;
  for (const TableColumn& c : tableColumns(db, r.sourceDb, r.sourceTable)) {
    // Holds every source column, copied or not, since a key may match on a column that the target
    // generates for itself.
    sourceColumns << c.name.toLower();
    if (c.name.compare("unit_code", Qt::CaseInsensitive) == 0) hasUnit = true;
    if (targetColumns.contains(c.name.toLower())) {
      checkName(c.name);
      columns << c.name;
    }
  }
  if (columns.isEmpty()) throw DbError("The target table has none of the source table's columns.   ");
  const QString unit = r.unit.trimmed();
  if (!unit.isEmpty() && !hasUnit) throw DbError("The source table has no unit_code column to choose a unit by.   ");

  // The target's unique keys that tell a row by what it holds: none of their columns a running
  // number, each one in the source too (a column the target works out from others compares as
  // the source's own).
  QList<QStringList> keys;
  // One unusable column rules out the whole key: matching on the remaining columns could take
  // different rows for the same one.
  for (const QStringList& key : uniqueKeys(db, r.targetDb, r.targetTable)) {
    bool usable = true;
    for (const QString& k : key)
      usable = usable && !targetByName.value(k.toLower()).autoIncrement && sourceColumns.contains(k.toLower());
    if (usable) {
      for (const QString& k : key) checkName(k);
      keys << key;
    }
  }

  // names and selected grow together, so the nth selected value goes into the nth named column.
  QStringList names, selected, passOver;
  for (const QString& c : columns) {
    names << ident(c);
    // A null reaches a text column as the empty text, as the sheet shows it.
    if (isText(targetByName.value(c.toLower()).dataType)) selected << "COALESCE(s." + ident(c) + ", '')";
    else selected << "s." + ident(c);
  }
  // A source row with a null in every key is found by none: a copy made before cannot be told.
  QStringList noKeyValue;
  for (const QStringList& key : keys) {
    // For a key (a, b) the match is t.a = s.a AND t.b = s.b, and the null test is s.a IS NULL OR
    // s.b IS NULL. One null is enough, because a comparison with null is never true in SQL and the
    // key then finds nothing.
    QStringList match, nulls;
    for (const QString& k : key) {
      match << "t." + ident(k) + " = s." + ident(k);
      nulls << "s." + ident(k) + " IS NULL";
    }
    passOver << " AND NOT EXISTS (SELECT 1 FROM " + target + " t WHERE " + match.join(" AND ") + ")";
    // The parentheses hold each OR group together when the groups are joined with AND: with keys
    // (a) and (b, c), a row counts as untellable when a is null and b or c is null too.
    noKeyValue << "(" + nulls.join(" OR ") + ")";
  }
  // The always-true condition lets the later parts be appended with AND whether or not a unit is
  // chosen.
  const QString where = unit.isEmpty() ? QString(" WHERE 1 = 1") : QString(" WHERE s.unit_code = ?");
  const QVariantList p = unit.isEmpty() ? QVariantList{} : QVariantList{unit};

  TableTransferOutcome out;
  runTransfer(db, [&](Transaction& t) {
    // Starts the outcome afresh, so the result describes only this pass of the work.
    out = {};
    // Without a key an earlier copy's rows cannot be told apart; an emptied target takes them again.
    if (copiedBefore(db, r) && db.scalar("SELECT 1 FROM " + target + " LIMIT 1").isValid()) {
      // Must come before the next query: with no keys, noKeyValue is empty and the joined
      // condition would be incomplete SQL.
      if (keys.isEmpty()) throw DbError(kTargetWithoutKeyText);
      if (db.scalar("SELECT 1 FROM " + source + " s" + where + " AND " + noKeyValue.join(" AND ") + " LIMIT 1", p)
              .isValid())
        throw DbError(kRowsWithoutKeyText);
    }
    // Counted with the same condition and parameter as the copy, so the difference is the rows
    // passed over: 120 counted and 100 inserted leaves 20 already there.
    const int rows = db.scalar("SELECT COUNT(*) FROM " + source + " s" + where, p).toInt();
    if (progress) progress(0, rows);
    QString sql = "INSERT INTO " + target + " (" + names.join(", ") + ") SELECT " + selected.join(", ") + " FROM " +
                  source + " s" + where;
    // Each part begins with its own AND, hence the empty separator. A row is inserted only if none
    // of the usable keys finds it in the target.
    sql += passOver.join(QString());
    out.transferred = db.exec(sql, p);
    out.alreadyThere = rows - out.transferred;
    // The run is noted even when nothing was inserted, and before the commit so that it belongs to
    // the same transaction.
    noteRun(db, r, out.transferred);
    t.commit();
    if (progress) progress(rows, rows);
  });
  return out;
}

int transferTableFromGrid(Db& db, const TableTransferRequest& r, const QStringList& columns,
                          const QList<QStringList>& rows, const TableTransferProgress& progress) {
  const QString target = checkedTable(db, r.targetDb, r.targetTable);
  QHash<QString, TableColumn> byName;
  for (const TableColumn& c : tableColumns(db, r.targetDb, r.targetTable)) byName.insert(c.name.toLower(), c);
  QList<TableColumn> cols;
  for (const QString& name : columns) {
    checkName(name);
    // Header names are matched without regard to case, and an unknown one stops the copy instead
    // of dropping its cells.
    if (!byName.contains(name.toLower()))
      throw DbError("The target table " + r.targetTable + " has no column " + name + ".   ");
    cols << byName.value(name.toLower());
  }
  // Every cell is converted before the transaction opens, so an unreadable date is reported before
  // anything is written.
  QList<QVariantList> values;
  for (int i = 0; i < rows.size(); ++i) {
    QVariantList v;
    for (int c = 0; c < cols.size(); ++c) {
      // A row shorter than the header counts as having empty cells at its end. The trimmed text
      // serves the types that are not text; text columns below take the cell with its spaces.
      const QString text = c < rows[i].size() ? rows[i][c].trimmed() : QString();
      const QString& type = cols[c].dataType;
      if (isText(type)) {
        v << (c < rows[i].size() ? rows[i][c] : QString(""));
        // A null string is replaced with an empty one, so a text column receives empty text and
        // not a database null.
        if (v.last().toString().isNull()) v.last() = QString("");
      } else if (text.isEmpty()) {
        v << QVariant();
      } else if (isDate(type)) {
        QDate d = QLocale::c().toDate(text, "dd-MMM-yyyy");
        // A date may also be typed the ISO way: 05-Mar-2024 and 2024-03-05 give the same day.
        if (!d.isValid()) d = QDate::fromString(text, Qt::ISODate);
        if (!d.isValid())
          throw DbError(QString("Row %1, column %2: \"%3\" is not a date (dd-MMM-yyyy).   ").arg(i + 2).arg(cols[c].name, text));
        v << d;
      } else if (isDateTime(type)) {
        QDateTime d = QLocale::c().toDateTime(text, kShortDateTime);
        // A date without a time is accepted and becomes midnight of that day.
        if (!d.isValid()) d = QLocale::c().toDateTime(text, "dd-MMM-yyyy");
        if (!d.isValid()) d = QDateTime::fromString(text, Qt::ISODate);
        if (!d.isValid())
          throw DbError(
              QString("Row %1, column %2: \"%3\" is not a date and time (dd-MMM-yyyy HH:mm:ss).   ").arg(i + 2).arg(cols[c].name, text));
        v << d.toString("yyyy-MM-dd HH:mm:ss");
      } else {
        // Numbers and other types are passed on as trimmed text, with no check of their form here.
        v << text;
      }
    }
    values << v;
  }
  QStringList names;
  for (const TableColumn& c : cols) names << c.name;
  // Rows are not compared with the target here: a key the target already holds refuses the whole
  // sheet, in the server's own words. The note lets a later direct copy of the same source see
  // this one.
  runTransfer(db, [&](Transaction& t) {
    if (progress) progress(0, int(values.size()));
    insertRows(db, target, names, values);
    noteRun(db, r, int(values.size()));
    t.commit();
    if (progress) progress(int(values.size()), int(values.size()));
  });
  return int(values.size());
}

}  // namespace circ
