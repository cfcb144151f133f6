#pragma once
// Reads and writes of one register (RegisterKind) in the year handed in: its unit's list, one record with the
// names of its looked-up codes, the insert under the series lock, the update of a stored record
// and the delete that refuses a record still named elsewhere.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "common/core/FieldCheck.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "masters/core/RegisterKind.h"

namespace circ {

class Db;

// The first empty required box of an entry, in the order the window tests them.
struct MissingField {
  QString box;
  QString message;
};
// `texts` holds every box's text by objectName (dates need no test).
std::optional<MissingField> firstMissing(const RegisterKind& kind, const QHash<QString, QString>& texts);
// The save rule of a register's record (new or edited) over the typed values by column: its first
// empty required field (blanks count as content), the window's message and box. The code is the
// number series' and needs none.
FieldCheck checkRegisterFields(const RegisterKind& kind, const RegisterRecord& typed);

class RegisterStore {
 public:
  // The register's rows of `year`'s unit (and product) in its schema; `session`'s user stamps
  // what it stores.
  RegisterStore(Db& db, const RegisterKind& kind, WorkingYear year, WorkSession session)
      : db_(db), kind_(kind), year_(std::move(year)), session_(std::move(session)) {}

  struct Query {
    QString sql;
    QVariantList params;
  };
  // The unit's records (and product's, for a register kept per product), by code,
  // with the list's computed fields.
  Query listQuery() const;
  QList<RegisterRecord> list() const;
  // The record of the unit (and product) with the code, with its looked-up names.
  std::optional<RegisterRecord> load(const QString& code) const;
  // Whether a row of the unit (and product) holds the code.
  bool isStored(const QString& code) const;
  // Whether any row, of any unit or product, holds the code.
  bool codeTaken(const QString& code) const;

  // Stores a new record from the typed values (by column; texts trimmed here): the code is
  // taken from the series under its lock, codes already stored skipped, in one transaction.
  // Returns the code stored. Throws NumberSeriesMissing or DbError, and FieldRefused
  // (checkRegisterFields) before the code is taken.
  QString insert(const RegisterRecord& typed);
  // The stored record of the code as stored now (every column of its row): what a window shows.
  ShownRecord shown(const QString& code) const;
  // Rewrites the stored record of the code with the typed values in one transaction while it is
  // stored as `shown`; false (nothing written) when no stored row of the unit holds the
  // code. Throws ChangedElsewhere (nothing written) when it is stored otherwise.
  bool update(const QString& code, const RegisterRecord& typed, const ShownRecord& shown);
  // The same inside the caller's transaction, whose shown-record check has passed: the rows
  // rewritten (0: none holds the code). A record checkRegisterFields refuses throws FieldRefused
  // and nothing is written.
  int rewrite(const QString& code, const RegisterRecord& typed);
  // Deletes the record in one transaction while it is stored as `shown`; the refusal's message
  // (nothing deleted) while a reference still names it or it was changed elsewhere
  // (kChangedElsewhere), else the empty text. A record gone already is deleted as asked.
  QString remove(const QString& code, const ShownRecord& shown);

 private:
  QString table() const;
  QString keyCondition() const;  // unit (and product) and code
  QVariantList keyParams(const QString& code) const;
  QVariant stored(const RegisterField& f, const QVariant& typed, bool editing) const;

  Db& db_;
  const RegisterKind& kind_;
  WorkingYear year_;
  WorkSession session_;
};

}  // namespace circ
