#include "common/core/BulkInsert.h"

#include <sql.h>
#include <sqlext.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <vector>

#include "common/core/Db.h"
#include "common/core/OdbcDiagnostics.h"

namespace circ {

namespace {

// How the values of a column travel in one block: whole numbers and dates in the driver's own
// structures, anything else as UTF-8 text, which the server turns into the column's type (a
// decimal exactly as written).
enum class Kind { Integer, Date, Text };

// The driver sends a block as one packet to the server: blocks stay well under the server's
// smallest usual packet limit, and large enough that a round trip carries thousands of rows.
constexpr qsizetype kMaxRowsPerBlock = 5000;
constexpr qint64 kMaxBlockBytes = 4 * 1024 * 1024;

bool isInteger(int type) {
  switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return true;
    default: return false;
  }
}

QByteArray textOf(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QByteArray: return v.toByteArray();
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
    // A NUL would cut the stored text short, as Db::exec knows: it is dropped.
    default: return v.toString().remove(QChar(0)).toUtf8();
  }
}

struct Column {
  Kind kind = Kind::Text;
  SQLLEN width = 0;  // bytes of one cell
  std::vector<QByteArray> texts;
  std::vector<char> cells;
  std::vector<SQLLEN> lengths;
};

}  // namespace

void insertRows(Db& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows,
                int rowsPerBlock, const QString& onDuplicate) {
  if (rows.isEmpty() || columns.isEmpty()) return;
  // Every row is checked before the first block goes.
  for (const QVariantList& row : rows) {
    if (row.size() != columns.size()) throw DbError("A row does not match the columns of " + table);
    for (const QVariant& v : row) {
      if (v.typeId() == QMetaType::QDate) refuseOutOfRangeDate(v.toDate());
      else if (v.typeId() == QMetaType::QDateTime) refuseOutOfRangeDate(v.toDateTime().date());
    }
  }
  QStringList names;
  for (const QString& c : columns) names << ident(c);
  const QString sql = "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" +
                      QStringList(columns.size(), QStringLiteral("?")).join(", ") + ")" +
                      (onDuplicate.isEmpty() ? QString() : " ON DUPLICATE KEY UPDATE " + onDuplicate);
  const qsizetype most = rowsPerBlock > 0 ? rowsPerBlock : kMaxRowsPerBlock;
  const qsizetype n = columns.size();
  std::vector<Column> cols(static_cast<size_t>(n));
  // Each column's kind over all rows: the driver keeps a statement's value types from its first
  // block of rows to the next.
  for (qsizetype c = 0; c < n; ++c) {
    bool integers = false, dates = false, other = false;
    for (const QVariantList& row : rows) {
      const QVariant& v = row[c];
      if (v.isNull()) continue;
      if (isInteger(v.typeId())) integers = true;
      else if (v.typeId() == QMetaType::QDate) dates = true;
      else other = true;
    }
    cols[static_cast<size_t>(c)].kind =
        other || (integers && dates) ? Kind::Text : dates ? Kind::Date : integers ? Kind::Integer : Kind::Text;
  }
  std::vector<SQLUSMALLINT> status;  // filled by the driver where a row fails
  SQLULEN processed = 0;
  qsizetype from = 0;
  const QString failed = "The server did not take the rows of " + table + ".";

  db.execBlocks(sql, [&](void* handle) {
    if (from >= rows.size()) return false;
    qsizetype count = std::min(most, rows.size() - from);
    // Each column's cell width over the block.
    qint64 rowBytes = 0;
    for (qsizetype c = 0; c < n; ++c) {
      Column& col = cols[static_cast<size_t>(c)];
      if (col.kind == Kind::Integer) col.width = sizeof(SQLBIGINT);
      else if (col.kind == Kind::Date) col.width = sizeof(SQL_DATE_STRUCT);
      else {
        col.texts.assign(static_cast<size_t>(count), QByteArray());
        qsizetype widest = 0;
        for (qsizetype r = 0; r < count; ++r) {
          const QVariant& v = rows[from + r][c];
          if (v.isNull()) continue;
          col.texts[static_cast<size_t>(r)] = textOf(v);
          widest = std::max(widest, col.texts[static_cast<size_t>(r)].size());
        }
        col.width = SQLLEN(widest + 1);
      }
      rowBytes += col.width + qint64(sizeof(SQLLEN));
    }
    // Wide texts make the block shorter (the cells are as wide as the block's widest value).
    if (count > 1 && count * rowBytes > kMaxBlockBytes) count = std::max<qsizetype>(1, kMaxBlockBytes / rowBytes);

    for (qsizetype c = 0; c < n; ++c) {
      Column& col = cols[static_cast<size_t>(c)];
      col.cells.assign(static_cast<size_t>(col.width * count), 0);
      col.lengths.assign(static_cast<size_t>(count), 0);
      for (qsizetype r = 0; r < count; ++r) {
        const QVariant& v = rows[from + r][c];
        char* cell = col.cells.data() + r * col.width;
        SQLLEN& length = col.lengths[static_cast<size_t>(r)];
        if (v.isNull()) {
          length = SQL_NULL_DATA;
          continue;
        }
        switch (col.kind) {
          case Kind::Integer: {
            const SQLBIGINT i = v.toLongLong();
            std::memcpy(cell, &i, sizeof i);
            length = sizeof i;
            break;
          }
          case Kind::Date: {
            const QDate d = v.toDate();
            SQL_DATE_STRUCT s{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())};
            std::memcpy(cell, &s, sizeof s);
            length = sizeof s;
            break;
          }
          case Kind::Text: {
            const QByteArray& t = col.texts[static_cast<size_t>(r)];
            std::memcpy(cell, t.constData(), static_cast<size_t>(t.size()));
            length = SQLLEN(t.size());
          }
        }
      }
      const SQLSMALLINT cType = col.kind == Kind::Integer ? SQL_C_SBIGINT : col.kind == Kind::Date ? SQL_C_TYPE_DATE : SQL_C_CHAR;
      const SQLSMALLINT sqlType = col.kind == Kind::Integer ? SQL_BIGINT : col.kind == Kind::Date ? SQL_TYPE_DATE : SQL_VARCHAR;
      const SQLULEN size = col.kind == Kind::Integer ? 20 : col.kind == Kind::Date ? 10 : SQLULEN(std::max<SQLLEN>(col.width - 1, 1));
      if (!SQL_SUCCEEDED(SQLBindParameter(handle, SQLUSMALLINT(c + 1), SQL_PARAM_INPUT, cType, sqlType, size, 0,
                                          col.cells.data(), col.width, col.lengths.data())))
        throw odbcError(handle, failed);
    }
    status.assign(static_cast<size_t>(count), SQL_PARAM_SUCCESS);
    processed = 0;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAM_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(count)), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAM_STATUS_PTR, status.data(), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0)))
      throw odbcError(handle, failed);
    if (!SQL_SUCCEEDED(SQLExecute(handle))) throw odbcError(handle, failed);
    // Every row of the block must have gone in.
    if (processed != SQLULEN(count) ||
        std::any_of(status.begin(), status.end(), [](SQLUSMALLINT s) { return s == SQL_PARAM_ERROR; }))
      throw odbcError(handle, failed);
    from += count;
    return true;
  });
}

}  // namespace circ
