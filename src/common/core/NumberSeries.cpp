#include "common/core/NumberSeries.h"

#include <QRandomGenerator>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/SeriesList.h"
#include "common/core/TextColumns.h"

namespace circ {

namespace {
void missingMessage() { info("Error in Number Setup!!!.   \r\nContact System Administrator.   "); }

QString table(const QString& seriesSchema) { return qualified(seriesSchema, "numbersetup"); }

// Adds one to a string of decimal digits exactly, whatever its length.
QString incrementDigits(const QString& digits) {
  QString s = digits.isEmpty() ? QStringLiteral("0") : digits;
  int i = s.size() - 1;
  while (i >= 0) {
    if (s[i] == '9') {
      s[i] = '0';
      --i;
    } else {
      s[i] = QChar(s[i].unicode() + 1);
      return s;
    }
  }
  return "1" + s;
}

}  // namespace

QString numberSeriesTable(const QString& seriesSchema) { return table(seriesSchema); }

QString NumberSetupValue(Db& db, const QString& seriesSchema, const QString& key) {
  noteSeriesKey(key);
  const QVariant v = db.scalar("SELECT no_value FROM " + table(seriesSchema) + " WHERE no_id = ?", {key});
  if (!v.isValid()) {
    missingMessage();
    return {};
  }
  return v.toString();
}

QStringList listedSeriesCodes(Db& db, const QString& seriesSchema) {
  QStringList out;
  for (const QVariantList& row : db.rows("SELECT no_id, no_value FROM " + table(seriesSchema)))
    if (row.value(1).isValid() && isListedSeries(row.value(0).toString())) out << row.value(1).toString().trimmed();
  return out;
}

QString completeSubscriberCode(const QString& typed, const QString& seriesValue) {
  constexpr int kUnitLength = 3;
  const QString text = typed.trimmed();
  const QString value = seriesValue.trimmed();
  if (text.size() <= kUnitLength || value.isEmpty() || text.size() >= value.size()) return typed;
  // The series value with its number zeroed is the pattern of every code of the unit.
  QString pattern = value;
  for (int i = pattern.size() - 1; i >= 0 && pattern[i] >= '0' && pattern[i] <= '9'; --i) pattern[i] = '0';
  return PadLeftWith(text.mid(kUnitLength), pattern);
}

QString completeTypedSubscriberCode(Db& db, const QString& seriesSchema, const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return typed;
  return completeSubscriberCode(typed, NumberSetupValue(db, seriesSchema, "SUB_" + text.left(3)));
}

QString NextCode(QString& code) {
  code = code.trimmed();
  const int len = code.size();
  int i = len;
  while (i > 0 && code[i - 1] >= '0' && code[i - 1] <= '9') --i;
  const QString head = code.left(i);
  const QString tail = code.mid(i);
  if (tail.isEmpty()) return head + "1";
  QString n = incrementDigits(tail);
  // The width is kept: leading zeros stay when the number still fits.
  while (n.size() > tail.size() && n.startsWith('0')) n.remove(0, 1);
  return head + n;
}

std::optional<QString> lockSeries(Db& db, const QString& seriesSchema, const QString& key) {
  noteSeriesKey(key);
  const QVariant v = db.scalar("SELECT no_value FROM " + table(seriesSchema) + " WHERE no_id = ? FOR UPDATE", {key});
  if (!v.isValid()) return std::nullopt;
  return v.toString();
}

QString takeLockedCode(Db& db, const QString& seriesSchema, const QString& key, const std::optional<QString>& value,
                       const std::function<bool(const QString&)>& taken) {
  if (!value) {
    missingMessage();
    throw NumberSeriesMissing{};
  }
  QString code = value->trimmed();
  if (taken)
    while (taken(code)) code = nextCodeOf(code);
  db.exec("UPDATE " + table(seriesSchema) + " SET no_value = ? WHERE no_id = ?", {nextCodeOf(code), key});
  db.noteNumber(code);
  return code;
}

QString takeNextCode(Db& db, const QString& seriesSchema, const QString& key,
                     const std::function<bool(const QString&)>& taken) {
  return takeLockedCode(db, seriesSchema, key, lockSeries(db, seriesSchema, key), taken);
}

QString provisionalCode() {
  return QStringLiteral("~") + QString::number(QRandomGenerator::system()->generate64() >> 1, 36);
}

QString takeCodeLast(Db& db, const QString& seriesSchema, const QString& key, const ProvisionalRecord& record) {
  noteSeriesKey(key);
  const QList<QVariantList> read =
      db.rows("SELECT k.value, " + record.stored + " FROM (SELECT no_value AS value, TRIM(no_value) AS code FROM " +
                  table(seriesSchema) + " WHERE no_id = ?) k",
              record.storedParams + QVariantList{key});
  // The series advanced past `code` from `value` (from what it holds when none is given: the
  // caller locked it), and the code written into the record; false when the series holds another
  // value.
  const auto numberRecord = [&](const QString& code, const std::optional<QString>& value) {
    QStringList sets{QStringLiteral("n.no_value = ?")};
    QVariantList p = record.tableParams;
    p << nextCodeOf(code);
    for (const QString& column : record.codeColumns) {
      sets << column + " = ?";
      p << code;
    }
    p << key;
    if (value) p << *value;
    p += record.whereParams;
    return db.exec("UPDATE " + table(seriesSchema) + " n " + record.tables + " SET " + sets.join(", ") +
                       " WHERE n.no_id = ?" + (value ? " AND n.no_value = ?" : "") + " AND " + record.where,
                   p) > 0;
  };
  // None when a row holds the code already, stored after this transaction's readings by a program
  // that left the series where it was: the server refuses the statement alone, the save goes on.
  std::optional<DbError> refused;
  const auto numbered = [&](const QString& code, const std::optional<QString>& value) -> std::optional<bool> {
    try {
      return numberRecord(code, value);
    } catch (const DbError& e) {
      if (!e.isDuplicateKey()) throw;
      refused = e;
      return std::nullopt;
    }
  };
  QString code;
  if (!read.isEmpty() && read[0][1].toInt() == 0) {
    code = read[0][0].toString().trimmed();
    if (numbered(code, read[0][0].toString()) != true) code.clear();
  }
  if (code.isEmpty()) {
    const std::optional<QString> value = lockSeries(db, seriesSchema, key);
    if (!value) takeLockedCode(db, seriesSchema, key, value);  // the number-setup message, and NumberSeriesMissing
    code = value->trimmed();
    while (db.scalar("SELECT " + record.stored + " FROM (SELECT ? AS code) k", record.storedParams + QVariantList{code})
               .toInt() != 0)
      code = nextCodeOf(code);
    // The series is held: the codes the statement finds stored are passed over as well (a key held
    // for some other reason would be refused at every code, so the passes are bounded).
    for (int pass = 0; !numbered(code, std::nullopt); ++pass) {
      if (pass >= 100) throw *refused;
      code = nextCodeOf(code);
    }
  }
  db.noteNumber(code);
  return code;
}

QStringList takeCodeBlock(Db& db, const QString& seriesSchema, const QString& key, int count) {
  noteSeriesKey(key);
  const QVariant value =
      db.scalar("SELECT no_value FROM " + table(seriesSchema) + " WHERE no_id = ? FOR UPDATE", {key});
  if (!value.isValid()) throw NumberSeriesMissing{};
  QStringList codes;
  QString code = value.toString().trimmed();
  for (int i = 0; i < count; ++i) {
    codes << code;
    code = nextCodeOf(code);
  }
  if (count > 0) {
    db.exec("UPDATE " + table(seriesSchema) + " SET no_value = ? WHERE no_id = ?", {code, key});
    db.noteNumber(codes.first());
  }
  return codes;
}

QStringList missingSeries(Db& db, const QString& seriesSchema, const QStringList& keys) {
  if (keys.isEmpty()) return {};
  QVariantList p;
  for (const QString& k : keys) {
    noteSeriesKey(k);
    p << k;
  }
  QSqlQuery q = db.query("SELECT no_id FROM " + table(seriesSchema) + " WHERE no_id IN (" +
                             QString("?, ").repeated(int(keys.size())).chopped(2) + ")",
                         p);
  QStringList found;
  while (q.next()) found << q.value(0).toString();
  QStringList missing;
  for (const QString& k : keys)
    if (!found.contains(k, Qt::CaseInsensitive) && !missing.contains(k)) missing << k;
  return missing;
}

}  // namespace circ
