#include "common/core/OdbcDiagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include <QRegularExpression>
#include <algorithm>

namespace circ {

DbError odbcError(void* statementHandle, const QString& fallback) {
  SQLWCHAR state[6] = {};
  SQLWCHAR text[1024] = {};
  SQLINTEGER native = 0, code = 0;
  SQLSMALLINT len = 0;
  QString out;
  for (SQLSMALLINT i = 1;
       SQLGetDiagRecW(SQL_HANDLE_STMT, statementHandle, i, state, &native, text, 1024, &len) == SQL_SUCCESS; ++i) {
    if (code == 0) code = native;
    if (!out.isEmpty()) out += ' ';
    out += QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::min<int>(len, 1023));
  }
  static const QRegularExpression tags(R"(^(\[[^\]]*\]\s*)+)");
  out = out.trimmed().remove(tags);
  return DbError(out.isEmpty() ? fallback : out, int(code));
}

}  // namespace circ
