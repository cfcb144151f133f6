#pragma once
// What the ODBC driver said about a statement handle's last call, for the block reader and
// writer that work on the handle directly.
#include <QString>
#include <optional>

#include "common/core/Db.h"

namespace circ {

// The driver's messages (without its "[ma-…][…MariaDB]" tags) and the server's error number;
// `fallback` when the driver gave none.
DbError odbcError(void* statementHandle, const QString& fallback);

// After a call the driver answered as done with a word (SQL_SUCCESS_WITH_INFO): the server's
// refusal among its records, if there is one. The driver passes a refusal whose SQLSTATE is of
// the warning class (01000 "Data truncated") that way.
std::optional<DbError> serverRefusal(void* statementHandle);

}  // namespace circ
