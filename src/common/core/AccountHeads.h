#pragma once
// Account heads that records of the circulation system need in the accounts chart
// (`acc_accountheads` of the year's accounts schema), e.g. one per subscription scheme.
#include <QString>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

// A refusal of CreateAccountHead: error number 501 with its description. A DbError, so the
// caller's error trap rolls its transaction back and shows the text like any other.
class AccountHeadError : public DbError {
 public:
  explicit AccountHeadError(const QString& text) : DbError(text) {}
  int number() const { return 501; }
};

inline const QString kAccountNameDuplicate = QStringLiteral("Account description duplication not allowed.   ");
inline const QString kAccountGroupNotFound = QStringLiteral("Account group not found.   ");
inline const QString kAccountGroupFull = QStringLiteral("Cannot add new element.   ");

// Inside the caller's open transaction: adds a head of the company "ZQ" under the group in the
// accounts schema of `year` and returns its code (the group's first ten digits and a five-digit
// number one above the group's highest "ZQ" code). `name` is trimmed and put in capitals, also in
// the caller's variable. The group's codes are locked while the code is taken, so two
// workstations never take the same one. Throws AccountHeadError (nothing written) or DbError.
QString CreateAccountHead(Db& db, const WorkingYear& year, const WorkSession& session, const QString& groupCode,
                          QString& name, int systemMade, const QString& subNo);
inline QString CreateAccountHead(const WorkingYear& year, const WorkSession& session, const QString& groupCode,
                                 QString& name, int systemMade, const QString& subNo) {
  return CreateAccountHead(Db::shared(), year, session, groupCode, name, systemMade, subNo);
}

}  // namespace circ
