#include "common/core/DbBulk.h"

#include <sql.h>
#include <sqlext.h>

#include <QDateTime>
#include <QSqlResult>
#include <QTime>
#include <algorithm>
#include <vector>

#include "common/core/BuildStop.h"
#include "common/core/Db.h"
#include "common/core/OdbcDiagnostics.h"

namespace circ {

namespace {

// What a result column is bound as, and how its cells turn into values.
enum class Kind { Integer, Date, Text, Time, Timestamp };

struct Column {
  Kind kind = Kind::Text;
  SQLLEN width = 0;  // bytes of one cell
  std::vector<char> cells;
  std::vector<SQLLEN> indicators;
};

// Cells of a text column hold at most this many bytes; a longer value is an error, never a
// silently shortened text.
constexpr SQLULEN kMaxTextBytes = 16384;
// The arrays of one block stay below this size whatever the columns.
constexpr qint64 kMaxBlockBytes = 8 * 1024 * 1024;

const QString kReadFailed = QStringLiteral("The driver could not read the result.");

Kind kindOf(SQLSMALLINT type) {
  switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT: return Kind::Integer;
    case SQL_TYPE_DATE:
    case SQL_DATE: return Kind::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return Kind::Time;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return Kind::Timestamp;
    default: return Kind::Text;
  }
}

}  // namespace

struct BulkReader::Impl {
  QSqlQuery query;
  SQLHSTMT stmt = nullptr;
  std::vector<Column> columns;
  SQLULEN rowsPerBlock = 1;
  SQLULEN fetched = 0;  // rows in the current block
  SQLULEN row = 0;      // current row within the block, 1-based; 0 before the first
  bool done = false;
  BuildControl* control = nullptr;  // a build's reading counts its rows and sees its stop

  const Column& cell(int c) const { return columns.at(size_t(c)); }
  const char* at(int c) const { return cell(c).cells.data() + (row - 1) * size_t(cell(c).width); }
  SQLLEN indicator(int c) const { return cell(c).indicators[row - 1]; }
};

BulkReader::BulkReader(Db& db, const QString& sql, const QVariantList& params, int rowsPerFetch)
    : d_(std::make_unique<Impl>()) {
  d_->control = db.control();
  d_->query = db.query(sql, params);
  const QVariant h = d_->query.result()->handle();
  if (!h.isValid() || !h.constData()) throw DbError("The connection gives no statement handle for block reading.");
  d_->stmt = *static_cast<SQLHSTMT const*>(h.constData());

  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(d_->stmt, &count))) throw odbcError(d_->stmt, kReadFailed);
  d_->columns.resize(size_t(count));
  qint64 rowBytes = 0;
  for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
    SQLSMALLINT type = 0, digits = 0, nullable = 0, nameLen = 0;
    SQLULEN size = 0;
    SQLWCHAR name[256];
    if (!SQL_SUCCEEDED(SQLDescribeColW(d_->stmt, i, name, 256, &nameLen, &type, &size, &digits, &nullable)))
      throw odbcError(d_->stmt, kReadFailed);
    Column& c = d_->columns[i - 1];
    c.kind = kindOf(type);
    switch (c.kind) {
      case Kind::Integer: c.width = sizeof(SQLBIGINT); break;
      case Kind::Date: c.width = sizeof(SQL_DATE_STRUCT); break;
      default: {
        // Text arrives as the connection's UTF-8 bytes, which the driver copies without a
        // conversion of its own: room for four bytes a character, the sign and point of a
        // number, and the terminating NUL.
        const SQLULEN bytes = size == 0 || size > kMaxTextBytes / 4 ? kMaxTextBytes : size * 4 + 4;
        c.width = SQLLEN(bytes + 1);
      }
    }
    rowBytes += c.width + qint64(sizeof(SQLLEN));
  }
  d_->rowsPerBlock = SQLULEN(std::clamp<qint64>(std::min<qint64>(rowsPerFetch, kMaxBlockBytes / std::max<qint64>(rowBytes, 1)), 1, 100000));
  for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
    Column& c = d_->columns[i - 1];
    c.cells.assign(size_t(c.width) * d_->rowsPerBlock, 0);
    c.indicators.assign(d_->rowsPerBlock, 0);
    const SQLSMALLINT target = c.kind == Kind::Integer ? SQL_C_SBIGINT : c.kind == Kind::Date ? SQL_C_TYPE_DATE : SQL_C_CHAR;
    if (!SQL_SUCCEEDED(SQLBindCol(d_->stmt, i, target, c.cells.data(), c.width, c.indicators.data())))
      throw odbcError(d_->stmt, kReadFailed);
  }
  SQLSetStmtAttr(d_->stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
  if (!SQL_SUCCEEDED(SQLSetStmtAttr(d_->stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(d_->rowsPerBlock), 0)) ||
      !SQL_SUCCEEDED(SQLSetStmtAttr(d_->stmt, SQL_ATTR_ROWS_FETCHED_PTR, &d_->fetched, 0)))
    throw odbcError(d_->stmt, kReadFailed);
}

BulkReader::~BulkReader() {
  if (!d_ || !d_->stmt) return;
  // The statement goes back to the query as it was: no bound arrays, one row a fetch.
  SQLFreeStmt(d_->stmt, SQL_UNBIND);
  SQLSetStmtAttr(d_->stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
  SQLSetStmtAttr(d_->stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
  SQLFreeStmt(d_->stmt, SQL_CLOSE);
}

int BulkReader::columnCount() const { return int(d_->columns.size()); }

bool BulkReader::next() {
  if (d_->done) return false;
  if (d_->row > 0 && d_->row < d_->fetched) {
    ++d_->row;
    return true;
  }
  d_->fetched = 0;
  const SQLRETURN r = SQLFetch(d_->stmt);
  if (r == SQL_NO_DATA || (SQL_SUCCEEDED(r) && d_->fetched == 0)) {
    d_->done = true;
    d_->row = 0;
    return false;
  }
  if (!SQL_SUCCEEDED(r)) throw odbcError(d_->stmt, kReadFailed);
  if (r == SQL_SUCCESS_WITH_INFO) {
    // A value wider than its cell would come back cut short: refuse it.
    for (const Column& c : d_->columns) {
      if (c.kind == Kind::Integer || c.kind == Kind::Date) continue;
      for (SQLULEN i = 0; i < d_->fetched; ++i)
        if (c.indicators[i] == SQL_NO_TOTAL || c.indicators[i] >= c.width)
          throw DbError("A value is too long for block reading.");
    }
  }
  d_->row = 1;
  if (d_->control) {
    d_->control->addRows(qint64(d_->fetched));
    d_->control->stopIfAsked();
  }
  return true;
}

bool BulkReader::isNull(int c) const { return d_->indicator(c) == SQL_NULL_DATA; }

QString BulkReader::text(int c) const {
  if (isNull(c)) return QString();
  const Column& col = d_->cell(c);
  switch (col.kind) {
    case Kind::Integer: return QString::number(*reinterpret_cast<const SQLBIGINT*>(d_->at(c)));
    case Kind::Date: return date(c).toString(Qt::ISODate);
    default: {
      return QString::fromUtf8(d_->at(c), qsizetype(d_->indicator(c)));
    }
  }
}

QByteArrayView BulkReader::bytes(int c) const {
  const Column& col = d_->cell(c);
  if (col.kind != Kind::Text) throw DbError("Only a text column can be read as bytes.");
  if (isNull(c)) return {};
  return QByteArrayView(d_->at(c), qsizetype(d_->indicator(c)));
}

qint64 BulkReader::integer(int c) const {
  if (isNull(c)) return 0;
  if (d_->cell(c).kind == Kind::Integer) return *reinterpret_cast<const SQLBIGINT*>(d_->at(c));
  return text(c).toLongLong();
}

QDate BulkReader::date(int c) const {
  if (isNull(c)) return {};
  if (d_->cell(c).kind == Kind::Date) {
    const auto* s = reinterpret_cast<const SQL_DATE_STRUCT*>(d_->at(c));
    return QDate(s->year, s->month, s->day);
  }
  return QDate::fromString(text(c).left(10), Qt::ISODate);
}

QVariant BulkReader::value(int c) const {
  const Column& col = d_->cell(c);
  if (isNull(c)) {
    switch (col.kind) {
      case Kind::Integer: return QVariant(QMetaType::fromType<qlonglong>());
      case Kind::Date: return QVariant(QMetaType::fromType<QDate>());
      default: return QVariant(QMetaType::fromType<QString>());
    }
  }
  switch (col.kind) {
    case Kind::Integer: return QVariant(qlonglong(integer(c)));
    case Kind::Date: return date(c);
    case Kind::Time: return QTime::fromString(text(c), Qt::ISODate);
    case Kind::Timestamp: return QDateTime::fromString(text(c).left(19), "yyyy-MM-dd HH:mm:ss");
    case Kind::Text: break;
  }
  return text(c);
}

}  // namespace circ
