#pragma once
// What the ODBC driver said about a statement handle's last call, for the block reader and
// writer that work on the handle directly.
#include <QString>

#include "common/core/Db.h"

namespace circ {

// The driver's messages (without its "[ma-…][…MariaDB]" tags) and the server's error number;
// `fallback` when the driver gave none.
DbError odbcError(void* statementHandle, const QString& fallback);

}  // namespace circ
