#include "common/core/ShownRecord.h"

#include <QHash>
#include <QRegularExpression>
#include <atomic>

#include "common/core/Db.h"

namespace circ {

namespace {

// One value as the image holds it: a null apart from every text, bytes as base64.
QString imageValue(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("\x1bNULL");
  if (v.typeId() == QMetaType::QByteArray) return QString::fromLatin1(v.toByteArray().toBase64());
  return v.toString();
}

// The rows as one sorted list of texts, each a row's values joined.
QStringList imageOf(const QList<QVariantList>& rows) {
  QStringList image;
  image.reserve(rows.size());
  for (const QVariantList& row : rows) {
    QStringList values;
    values.reserve(row.size());
    for (const QVariant& v : row) values << imageValue(v);
    image << values.join(QChar(0x1f));
  }
  image.sort();
  return image;
}

// Kept prepared on the connection (Db::rows): a save's check is one round trip a part.
QList<QVariantList> readRows(Db& db, const QString& sql, const QVariantList& params) { return db.rows(sql, params); }

// Whether the rows stored now are as shown: the whole set, or with `keyed` key columns only the
// rows of keys both shown and stored (the image's rows join their values with 0x1f).
bool sameRows(const QStringList& stored, const QStringList& shown, int keyed) {
  if (keyed <= 0) return stored == shown;
  auto byKey = [keyed](const QStringList& rows) {
    QHash<QString, QString> out;
    for (const QString& r : rows) out.insert(r.section(QChar(0x1f), 0, keyed - 1), r);
    return out;
  };
  const QHash<QString, QString> now = byKey(stored);
  for (const QString& r : shown) {
    const auto it = now.constFind(r.section(QChar(0x1f), 0, keyed - 1));
    if (it != now.constEnd() && *it != r) return false;
  }
  return true;
}

std::atomic<WriteWatch> g_watch{nullptr};

}  // namespace

ShownRecord::Part ShownRecord::rowsOf(const QString& schema, const QString& table, const QStringList& columns,
                                      const QList<QPair<QString, QVariant>>& where) {
  QStringList cols, conds;
  Part p{table, {}};
  for (const QString& c : columns) cols << ident(c);
  for (const auto& [c, v] : where) {
    conds << ident(c) + " = ?";
    p.rows.params << v;
  }
  p.rows.sql = "SELECT " + (cols.isEmpty() ? QStringLiteral("*") : cols.join(", ")) + " FROM " +
               qualified(schema, table) + (conds.isEmpty() ? QString() : " WHERE " + conds.join(" AND "));
  return p;
}

ShownRecord::Part ShownRecord::partOf(const SqlPart& rows) {
  static const QRegularExpression from(R"(\bFROM\s+([`\w.]+))", QRegularExpression::CaseInsensitiveOption);
  QString table = from.match(rows.sql).captured(1);
  table.remove('`');
  return {table.section('.', -1), rows};
}

ShownRecord ShownRecord::read(Db& db, const QList<Part>& parts) {
  ShownRecord r;
  r.parts_ = parts;
  for (const Part& p : parts) {
    r.rows_ << readRows(db, p.rows.sql, p.rows.params);
    r.images_ << imageOf(r.rows_.last());
  }
  r.taken_ = true;
  return r;
}

ShownRecord ShownRecord::of(const QList<Part>& parts, const QList<QList<QVariantList>>& rows) {
  ShownRecord r;
  r.parts_ = parts;
  for (qsizetype i = 0; i < parts.size(); ++i) r.images_ << imageOf(i < rows.size() ? rows.at(i) : QList<QVariantList>{});
  r.taken_ = true;
  return r;
}

const QList<QVariantList>& ShownRecord::rows(int part) const {
  static const QList<QVariantList> none;
  return part >= 0 && part < rows_.size() ? rows_.at(part) : none;
}

bool ShownRecord::stillAsShown(Db& db, int part) const {
  // Every part is locked, even after a difference: the tables count as checked either way, and
  // the locks are taken in one order whatever is found.
  bool same = taken_ && part < parts_.size();
  for (qsizetype i = 0; i < parts_.size(); ++i) {
    if (part >= 0 && i != part) continue;
    const Part& p = parts_.at(i);
    db.noteShownChecked(p.table);
    if (!sameRows(imageOf(readRows(db, p.rows.sql + " FOR UPDATE", p.rows.params)), images_.at(i), p.keyed))
      same = false;
  }
  return same;
}

void ShownRecord::check(Db& db, int part) const {
  if (!stillAsShown(db, part)) throw ChangedElsewhere{};
}

void ShownRecord::retake(Db& db, int part) {
  while (rows_.size() < parts_.size()) rows_ << QList<QVariantList>{};
  for (qsizetype i = 0; i < parts_.size(); ++i) {
    if (part >= 0 && i != part) continue;
    const Part& p = parts_.at(i);
    rows_[i] = readRows(db, p.rows.sql, p.rows.params);
    images_[i] = imageOf(rows_.at(i));
  }
  taken_ = true;
}

QString ShownRecords::keyOf(const QString& key) {
  qsizetype end = key.size();
  while (end > 0 && key.at(end - 1) == QLatin1Char(' ')) --end;
  return key.left(end).toUpper();
}

QHash<QString, ShownRecord> ShownRecords::read(Db& db) const {
  // Part by part, each record's rows (its key dropped) in the kinds a reading of its own gives.
  // A key stored otherwise in another table (case, trailing blanks) is the same record.
  QHash<QString, QPair<QString, QList<QList<QVariantList>>>> rowsOf;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    for (QVariantList row : readRows(db, parts.at(i).sql, parts.at(i).params)) {
      if (row.isEmpty()) continue;
      const QString key = row.takeFirst().toString();
      auto& [stored, record] = rowsOf[keyOf(key)];
      if (stored.isEmpty()) stored = key;
      while (record.size() < parts.size()) record << QList<QVariantList>{};
      record[i] << std::move(row);
    }
  }
  QHash<QString, ShownRecord> out;
  out.reserve(rowsOf.size());
  for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it)
    out.insert(it.key(), ShownRecord::of(of(it.value().first), it.value().second));
  return out;
}

UnshownWrites::UnshownWrites(Db& db) : db_(db) { db_.unshownBegun(); }
UnshownWrites::~UnshownWrites() { db_.unshownEnded(); }

void setWriteWatch(WriteWatch watch) { g_watch.store(watch); }

namespace shownwrites {

bool watching() { return g_watch.load() != nullptr; }

QString changedTable(const QString& sql) {
  // The first table the statement names as changed: UPDATE t ..., DELETE [aliases] FROM t ...,
  // REPLACE [INTO] t ..., INSERT [INTO] t ... ON DUPLICATE KEY UPDATE.
  static const QRegularExpression update(
      R"(^[\s(]*UPDATE\s+(?:LOW_PRIORITY\s+|IGNORE\s+)*([`\w.]+))", QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression remove(R"(^[\s(]*DELETE\s+(?:LOW_PRIORITY\s+|QUICK\s+|IGNORE\s+)*(?:[\w`.,\s]*?\s)?FROM\s+([`\w.]+))",
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression replace(R"(^[\s(]*REPLACE\s+(?:LOW_PRIORITY\s+|DELAYED\s+)*(?:INTO\s+)?([`\w.]+))",
                                          QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression upsert(R"(^[\s(]*INSERT\s+(?:LOW_PRIORITY\s+|IGNORE\s+)*(?:INTO\s+)?([`\w.]+)[\s\S]*\bON\s+DUPLICATE\s+KEY\s+UPDATE\b)",
                                         QRegularExpression::CaseInsensitiveOption);
  for (const QRegularExpression* re : {&update, &remove, &replace, &upsert}) {
    const QRegularExpressionMatch m = re->match(sql);
    if (!m.hasMatch()) continue;
    QString name = m.captured(1);
    name.remove('`');
    return name.section('.', -1).toLower();
  }
  return {};
}

void noteStatement(const Db& db, const QString& sql) {
  const WriteWatch watch = g_watch.load();
  if (!watch) return;
  WriteSeen seen;
  seen.table = changedTable(sql);
  if (seen.table.isEmpty()) return;
  seen.sql = sql;
  seen.inTransaction = db.inTransaction();
  seen.checked = seen.inTransaction && db.shownChecked(seen.table);
  seen.unshown = db.writesUnshown();
  seen.shared = Db::hasShared() && &Db::shared() == &db;
  seen.db = &db;
  watch(seen);
}

}  // namespace shownwrites

}  // namespace circ
