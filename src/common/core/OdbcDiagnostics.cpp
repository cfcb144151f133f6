#include "common/core/OdbcDiagnostics.h"

#include <sql.h>
#include <sqlext.h>

#include <QRegularExpression>
#include <algorithm>

namespace circ {

namespace {
// The records of the handle's last call: their texts joined, and the first server error number
// (the server's numbers begin at 1000; the driver's own words carry none).
struct Records {
  QString text;
  int code = 0;
  int serverCode = 0;
};

Records records(void* statementHandle) {
  SQLWCHAR state[6] = {};
  SQLWCHAR text[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  Records r;
  for (SQLSMALLINT i = 1;
       SQLGetDiagRecW(SQL_HANDLE_STMT, statementHandle, i, state, &native, text, 1024, &len) == SQL_SUCCESS; ++i) {
    if (r.code == 0) r.code = native;
    if (r.serverCode == 0 && native >= 1000) r.serverCode = native;
    if (!r.text.isEmpty()) r.text += ' ';
    r.text += QString::fromUtf16(reinterpret_cast<const char16_t*>(text), std::min<int>(len, 1023));
  }
  static const QRegularExpression tags(R"(^(\[[^\]]*\]\s*)+)");
  r.text = r.text.trimmed().remove(tags);
  return r;
}
}  // namespace

DbError odbcError(void* statementHandle, const QString& fallback) {
  const Records r = records(statementHandle);
  return r.text.isEmpty() ? DbError(fallback, r.code) : DbError::fromServer(r.text, r.code);
}

std::optional<DbError> serverRefusal(void* statementHandle) {
  const Records r = records(statementHandle);
  if (r.serverCode == 0) return std::nullopt;
  return DbError::fromServer(r.text, r.serverCode);
}

}  // namespace circ
