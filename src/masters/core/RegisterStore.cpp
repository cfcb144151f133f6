#include "masters/core/RegisterStore.h"

#include <QSqlRecord>
#include <QStringList>

#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"

namespace circ {

namespace {
// The first required field whose text is empty, in the window's order; blanks count as content.
template <typename TextOf>
std::optional<MissingField> firstEmptyField(const RegisterKind& kind, TextOf textOf) {
  for (const RegisterField& f : kind.fields)
    if (!f.required.isEmpty() && f.kind != RegisterFieldKind::Date && textOf(f).isEmpty())
      return MissingField{f.box, f.required};
  return std::nullopt;
}
}  // namespace

std::optional<MissingField> firstMissing(const RegisterKind& kind, const QHash<QString, QString>& texts) {
  // Blanks count as content: only a box without any character is empty.
  if (!kind.codeRequired.isEmpty() && texts.value("TxCode").isEmpty())
    return MissingField{"TxCode", kind.codeRequired};
  return firstEmptyField(kind, [&texts](const RegisterField& f) { return texts.value(f.box); });
}

FieldCheck checkRegisterFields(const RegisterKind& kind, const RegisterRecord& typed) {
  const auto missing =
      firstEmptyField(kind, [&typed](const RegisterField& f) { return typed.value(f.column).toString(); });
  if (!missing) return {};
  return {missing->message, missing->box};
}

QString RegisterStore::table() const { return qualified(year_.finDb, kind_.table); }

QString RegisterStore::keyCondition() const {
  QString cond = "t.unit_code = ? AND t." + ident(kind_.codeColumn) + " = ?";
  if (!kind_.productColumn.isEmpty()) cond += " AND t." + ident(kind_.productColumn) + " = ?";
  return cond;
}

QVariantList RegisterStore::keyParams(const QString& code) const {
  QVariantList p{year_.unit.trimmed(), code};
  if (!kind_.productColumn.isEmpty()) p << year_.product;
  return p;
}

namespace {
RegisterRecord recordOf(const QSqlQuery& q) {
  RegisterRecord r;
  const QSqlRecord rec = q.record();
  for (int i = 0; i < rec.count(); ++i) {
    const QVariant v = q.value(i);
    r.insert(rec.fieldName(i), v.isNull() ? QVariant(QString()) : v);
  }
  return r;
}
}  // namespace

RegisterStore::Query RegisterStore::listQuery() const {
  QString computed;
  for (const RegisterColumn& c : kind_.columns)
    if (!c.expression.isEmpty()) computed += ", " + c.expression + " AS " + ident(c.field);
  QString sql = "SELECT t.*" + computed + " FROM " + table() + " t WHERE t.unit_code = ?";
  QVariantList params{year_.unit.trimmed()};
  if (!kind_.productColumn.isEmpty()) {
    sql += " AND t." + ident(kind_.productColumn) + " = ?";
    params << year_.product;
  }
  return {sql + " ORDER BY t." + ident(kind_.codeColumn), params};
}

QList<RegisterRecord> RegisterStore::list() const {
  const Query lq = listQuery();
  QSqlQuery q = db_.query(lq.sql, lq.params);
  QList<RegisterRecord> out;
  while (q.next()) out << recordOf(q);
  return out;
}

std::optional<RegisterRecord> RegisterStore::load(const QString& code) const {
  QString names, joins;
  int n = 0;
  for (const RegisterField& f : kind_.fields) {
    if (f.kind != RegisterFieldKind::Lookup) continue;
    const QString a = QString("n%1").arg(++n);
    const QString t = f.nameInYear ? qualified(year_.finDb, f.nameTable) : ident(f.nameTable);
    names += ", " + a + "." + ident(f.nameColumn) + " AS " + ident(f.nameAlias);
    joins += " LEFT JOIN " + t + " " + a + " ON " + a + "." + ident(f.nameKey) + " = t." + ident(f.column);
  }
  QSqlQuery q = db_.query("SELECT t.*" + names + " FROM " + table() + " t" + joins + " WHERE " + keyCondition() +
                              " LIMIT 1",
                          keyParams(code));
  if (!q.next()) return std::nullopt;
  return recordOf(q);
}

bool RegisterStore::isStored(const QString& code) const {
  return rowExists(db_, "SELECT 1 FROM " + table() + " t WHERE " + keyCondition(), keyParams(code));
}

bool RegisterStore::codeTaken(const QString& code) const {
  return rowExists(db_, "SELECT 1 FROM " + table() + " WHERE " + ident(kind_.codeColumn) + " = ?", {code});
}

QVariant RegisterStore::stored(const RegisterField& f, const QVariant& typed, bool editing) const {
  if (f.kind == RegisterFieldKind::Date) return typed;
  const QString s = typed.toString();
  if (editing && f.editKeepsBlanks) return s.isNull() ? QStringLiteral("") : s;
  const QString t = s.trimmed();
  return t.isNull() ? QStringLiteral("") : t;
}

QString RegisterStore::insert(const RegisterRecord& typed) {
  // Run again after a deadlock or a lock wait that ended (the register's series is shared by the
  // unit's workstations); each try takes its code afresh.
  QString code;
  Transaction::run(db_, [&](Transaction& tx) {
    refuseUnless(checkRegisterFields(kind_, typed));
    // The series row is locked first; codes some row already holds are passed over.
    code = takeNextCode(db_, session_.seriesSchema, kind_.seriesKey(year_.unit),
                        [this](const QString& c) { return codeTaken(c); });
    ColumnValues values{{"unit_code", year_.unit.trimmed()}, {kind_.codeColumn, code}};
    if (!kind_.productColumn.isEmpty()) values << qMakePair(kind_.productColumn, QVariant(year_.product));
    for (const RegisterField& f : kind_.fields) values << qMakePair(f.column, stored(f, typed.value(f.column), false));
    insertAudited(db_, session_, table(), values);
    tx.commit();
  });
  return code;
}

ShownRecord RegisterStore::shown(const QString& code) const {
  return ShownRecord::read(db_, {{kind_.table, {"SELECT * FROM " + table() + " t WHERE " + keyCondition(), keyParams(code)}}});
}

bool RegisterStore::update(const QString& code, const RegisterRecord& typed, const ShownRecord& shown) {
  bool updated = false;
  Transaction::run(db_, [&](Transaction& tx) {
    shown.check(db_);
    updated = rewrite(code, typed) != 0;
    if (updated) tx.commit();
  });
  return updated;
}

int RegisterStore::rewrite(const QString& code, const RegisterRecord& typed) {
  // The row is locked and must be there: an edit of a code never stored saves nothing.
  if (!rowExists(db_, "SELECT 1 FROM " + table() + " t WHERE " + keyCondition() + " FOR UPDATE", keyParams(code)))
    return 0;
  refuseUnless(checkRegisterFields(kind_, typed));
  ColumnValues values;
  for (const RegisterField& f : kind_.fields) values << qMakePair(f.column, stored(f, typed.value(f.column), true));
  ColumnValues where{{"unit_code", year_.unit.trimmed()}, {kind_.codeColumn, code}};
  if (!kind_.productColumn.isEmpty()) where << qMakePair(kind_.productColumn, QVariant(year_.product));
  updateAudited(db_, session_, table(), values, where);
  return 1;
}

QString RegisterStore::remove(const QString& code, const ShownRecord& shown) {
  // Run again after a deadlock or a lock wait that ended; each try finds its refusal afresh.
  QString refused;
  Transaction::run(db_, [&](Transaction& tx) {
    refused.clear();
    // A record changed at another workstation since it was shown is not deleted unseen.
    if (!shown.stillAsShown(db_) &&
        rowExists(db_, "SELECT 1 FROM " + table() + " t WHERE " + keyCondition(), keyParams(code))) {
      refused = kChangedElsewhere;
      return;
    }
    for (const RegisterReference& r : kind_.references) {
      const QString column = r.trimmed ? "TRIM(" + ident(r.column) + ")" : ident(r.column);
      QString sql = "SELECT 1 FROM " + qualified(year_.finDb, r.table) + " WHERE " + column + " = ?";
      QVariantList params{r.trimmed ? code.trimmed() : code};
      if (!r.kindColumn.isEmpty()) {
        sql += " AND " + ident(r.kindColumn) + " = ?";
        params << r.kindValue;
      }
      // A shared lock keeps the naming rows from appearing before the delete commits.
      if (rowExists(db_, sql + " LIMIT 1 LOCK IN SHARE MODE", params)) {
        refused = r.message;
        return;
      }
    }
    db_.exec("DELETE t FROM " + table() + " t WHERE " + keyCondition(), keyParams(code));
    tx.commit();
  });
  return refused;
}

}  // namespace circ
