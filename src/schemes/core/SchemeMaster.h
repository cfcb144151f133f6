#pragma once
// Schemes (circ_schememaster) with their products (circ_schemedetails). A new scheme also gets
// its own copy type, an account head and a receipt head (circ_scheme), all in the caller's
// transaction with the three number series taken under lock; the name is unique over every
// unit and product, tested inside the transaction and backed by a unique key.
#include <QString>
#include <QStringList>

#include "common/core/Db.h"
#include "common/core/FieldCheck.h"
#include "common/core/Money.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

inline const QString kSchemeExistsMessage = QStringLiteral("The Same Scheme Already Exists.   ");
inline const QString kSchemeExistsOnEditMessage = QStringLiteral("Scheme Already Exists.   ");
// The accounts group under which every scheme's head is made.
inline const QString kSchemeAccountGroup = QStringLiteral("410000000000000");

struct SchemeEntry {
  QString code;  // the scheme's code (edits); a new one takes the next of the unit's series
  QString name;
  int years = 0, months = 0, days = 0;
  Money amount;
  int billType = -1;  // 0 weekly, 1 monthly
  QStringList products;
};

// The scheme master's rules of a new scheme, in its order: a name, a duration, an amount, one
// product or more. The window's message and box.
FieldCheck checkSchemeEntry(const SchemeEntry& e);

// The number a duration box starts with, 0 when it starts with none.
int leadingCount(const QString& text);

// A refusal the save shows as it is; the caller's transaction is rolled back like on any error.
class SchemeRefusal : public DbError {
 public:
  using DbError::DbError;
};

// Inside the caller's open transaction: stores a new scheme and returns its code.
// Throws FieldRefused on a scheme its window refuses (checkSchemeEntry, before any code is
// taken), SchemeRefusal on a duplicate name, DbError (AccountHeadError) otherwise.
QString insertScheme(Db& db, const WorkingYear& year, const WorkSession& session, const SchemeEntry& e);
// Thrown by updateScheme when the scheme is no longer as the window showed it; nothing written.
struct SchemeChangedElsewhere {};
// Inside the caller's open transaction: the name, duration and cycle and the product rows of
// the scheme; the amount, the copy type and the heads keep what they were given at creation.
// Only a scheme of the year's unit is changed; returns the scheme rows changed (0: no scheme
// of the unit has the code, and nothing was written). The scheme is locked first and must
// still be as `shown` (the window's loaded or saved values), else SchemeChangedElsewhere.
int updateScheme(Db& db, const WorkingYear& year, const WorkSession& session, const SchemeEntry& e,
                 const QString& oldName, const SchemeEntry& shown);

struct SchemeRecord {
  bool found = false;
  SchemeEntry entry;
  QStringList productNames;
};
SchemeRecord loadScheme(Db& db, const WorkingYear& year, const QString& code);

// The duration as the scheme list shows it: the first of years, months and days above 0.
QString durationText(int years, int months, int days);
// The scheme list's columns; a row of schemeListRows holds the values from Code on, so the value
// of column c is row[c - SchemeListCol::Code].
namespace SchemeListCol {
enum : int { SlNo = 1, Code, Name, Duration, Amount, BillCycle };
}  // namespace SchemeListCol
// The active schemes of the year's product, every unit's, one query: code, name, duration
// text, amount ("0.00"), cycle word.
QList<QStringList> schemeListRows(Db& db, const WorkingYear& year);
// Retires a scheme (any unit) that its list showed as active (by name `listedName`); its
// enrolments stay as they are. False, nothing written, when it was retired or renamed at
// another workstation since it was listed.
bool disableScheme(Db& db, const WorkingYear& year, const QString& code, const QString& listedName);

}  // namespace circ
