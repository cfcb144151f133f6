#include "common/core/BulkInsert.h"

#include <sql.h>
#include <sqlext.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <future>
#include <optional>
#include <system_error>
#include <vector>

#include "common/core/Db.h"
#include "common/core/OdbcDiagnostics.h"

namespace circ {

namespace {

// How the values of a column travel in one block: whole numbers and dates in the driver's own
// structures (whole numbers in four bytes where every one of the column fits: the driver and the
// server handle half the bytes), anything else as UTF-8 text, which the server turns into the
// column's type (a decimal exactly as written).
enum class Kind { Integer, Int32, Date, Text };

// The driver sends a block as one packet to the server: blocks stay well under the server's
// smallest usual packet limit, and large enough that a round trip carries thousands of rows.
// Timed side by side on a month's bill lines of 20,000 agents, blocks of 2,000 rows went faster
// than blocks of 5,000 or 20,000: the server waits while the driver packs a block.
constexpr qsizetype kMaxRowsPerBlock = 2000;
// Rows a statement, and the most parameters the server takes in one statement. Ten rows a
// statement stored those lines faster than 25 or 50 (and no slower than 5 or 20).
constexpr qsizetype kRowsPerStatement = 10;
constexpr qsizetype kMaxParameters = 65535;
constexpr qint64 kMaxBlockBytes = 4 * 1024 * 1024;
// Rows of the first block of a write, laid out before anything can go.
constexpr qsizetype kFirstBlockRows = 1000;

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

// One block's values laid out as the driver reads them. A statement of `perSet` rows takes the
// block as count / perSet sets of values: each of its parameters (row j of the statement, column
// c) reads an array of its own, so a column's cells stand statement row by statement row.
struct Block {
  qsizetype from = 0, count = 0;
  int perSet = 1;
  std::vector<Column> cols;
  qsizetype sets() const { return count / perSet; }
  // Where row r of the block stands in its column's arrays.
  qsizetype slot(qsizetype r) const { return perSet == 1 ? r : (r % perSet) * sets() + r / perSet; }
};

// Blocks this large are laid out on a second thread while the server stores the one before:
// smaller ones cost less than the thread.
constexpr qsizetype kOverlapRows = 256;

// Lays out the rows from `from` on (at most `most` of them, none from `end` on) in `b`, whose
// columns' kinds and rows per set are set; a whole number of sets unless the rows end first.
void layOut(Block& b, const QList<QVariantList>& rows, qsizetype from, qsizetype most, qsizetype end) {
  b.from = from;
  qsizetype count = std::min(most, end - from);
  const size_t n = b.cols.size();
  // Each column's cell width over the block.
  qint64 rowBytes = 0;
  for (size_t c = 0; c < n; ++c) {
    Column& col = b.cols[c];
    if (col.kind == Kind::Integer) col.width = sizeof(SQLBIGINT);
    else if (col.kind == Kind::Int32) col.width = sizeof(SQLINTEGER);
    else if (col.kind == Kind::Date) col.width = sizeof(SQL_DATE_STRUCT);
    else {
      col.texts.assign(static_cast<size_t>(count), QByteArray());
      qsizetype widest = 0;
      for (qsizetype r = 0; r < count; ++r) {
        const QVariant& v = rows[from + r][qsizetype(c)];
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
  if (b.perSet > 1) count = std::max<qsizetype>(b.perSet, count / b.perSet * b.perSet);
  b.count = count;

  for (size_t c = 0; c < n; ++c) {
    Column& col = b.cols[c];
    col.cells.assign(static_cast<size_t>(col.width * count), 0);
    col.lengths.assign(static_cast<size_t>(count), 0);
    for (qsizetype r = 0; r < count; ++r) {
      const QVariant& v = rows[from + r][qsizetype(c)];
      const qsizetype at = b.slot(r);
      char* cell = col.cells.data() + at * col.width;
      SQLLEN& length = col.lengths[static_cast<size_t>(at)];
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
        case Kind::Int32: {
          const SQLINTEGER i = SQLINTEGER(v.toLongLong());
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
  }
}

// Starts laying out the next block on a thread of its own; false when no thread can be had.
bool layOutAside(std::future<void>& next, Block& b, const QList<QVariantList>& rows, qsizetype from, qsizetype most,
                 qsizetype end) {
  try {
    next = std::async(std::launch::async, [&rows, &b, from, most, end] { layOut(b, rows, from, most, end); });
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// Rows first..end-1 of `rows` through `sql`, a statement of `perSet` rows (end - first a whole
// number of them), in blocks of at most `most` rows.
void sendBlocks(Db& db, const QString& sql, const QString& table, const QList<QVariantList>& rows, qsizetype first,
                qsizetype end, qsizetype most, int perSet, const std::vector<Kind>& kinds) {
  const qsizetype n = qsizetype(kinds.size());
  // Two blocks: the server stores one while the next is laid out. `next` is declared after the
  // blocks, so a layout still running when a block fails ends before its block is freed.
  std::array<Block, 2> blocks;
  for (Block& b : blocks) {
    b.perSet = perSet;
    b.cols.resize(kinds.size());
    for (size_t c = 0; c < kinds.size(); ++c) b.cols[c].kind = kinds[c];
  }
  std::future<void> next;
  int current = 0;
  // The first block is small: the server waits for it to be laid out here, and the next block is
  // laid out aside while the server stores it.
  layOut(blocks[0], rows, first, std::min(most, std::max<qsizetype>(perSet, kFirstBlockRows / perSet * perSet)), end);
  std::vector<SQLUSMALLINT> status;  // filled by the driver where a set fails
  SQLULEN processed = 0;
  const QString failed = "The server did not take the rows of " + table + ".";

  bool sent = false;
  db.execBlocks(sql, [&](void* handle) {
    if (sent) {
      if (next.valid()) next.get();
      current = 1 - current;
    }
    sent = true;
    Block& b = blocks[static_cast<size_t>(current)];
    if (b.count == 0) return qsizetype(0);
    // The next block is laid out while this one goes.
    const qsizetype after = b.from + b.count;
    Block& spare = blocks[static_cast<size_t>(1 - current)];
    if (after >= end) spare.from = after, spare.count = 0;
    else if (b.count < kOverlapRows || !layOutAside(next, spare, rows, after, most, end))
      layOut(spare, rows, after, most, end);
    const qsizetype sets = b.sets();
    for (int j = 0; j < perSet; ++j)
      for (qsizetype c = 0; c < n; ++c) {
        Column& col = b.cols[static_cast<size_t>(c)];
        const SQLSMALLINT cType = col.kind == Kind::Integer ? SQL_C_SBIGINT
                                  : col.kind == Kind::Int32 ? SQL_C_SLONG
                                  : col.kind == Kind::Date  ? SQL_C_TYPE_DATE
                                                            : SQL_C_CHAR;
        const SQLSMALLINT sqlType = col.kind == Kind::Integer ? SQL_BIGINT
                                    : col.kind == Kind::Int32 ? SQL_INTEGER
                                    : col.kind == Kind::Date  ? SQL_TYPE_DATE
                                                              : SQL_VARCHAR;
        const SQLULEN size = col.kind == Kind::Integer ? 20
                             : col.kind == Kind::Int32 ? 11
                             : col.kind == Kind::Date  ? 10
                                                       : SQLULEN(std::max<SQLLEN>(col.width - 1, 1));
        const qsizetype at = qsizetype(j) * sets;
        if (!SQL_SUCCEEDED(SQLBindParameter(handle, SQLUSMALLINT(j * n + c + 1), SQL_PARAM_INPUT, cType, sqlType, size, 0,
                                            col.cells.data() + at * col.width, col.width, col.lengths.data() + at)))
          throw odbcError(handle, failed);
      }
    status.assign(static_cast<size_t>(sets), SQL_PARAM_SUCCESS);
    processed = 0;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAM_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(sets)), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAM_STATUS_PTR, status.data(), 0)) ||
        !SQL_SUCCEEDED(SQLSetStmtAttr(handle, SQL_ATTR_PARAMS_PROCESSED_PTR, &processed, 0)))
      throw odbcError(handle, failed);
    const SQLRETURN done = SQLExecute(handle);
    if (!SQL_SUCCEEDED(done)) throw odbcError(handle, failed);
    if (done == SQL_SUCCESS_WITH_INFO)
      if (std::optional<DbError> refused = serverRefusal(handle)) throw *refused;
    // Every row of the block must have gone in.
    if (processed != SQLULEN(sets) ||
        std::any_of(status.begin(), status.end(), [](SQLUSMALLINT s) { return s == SQL_PARAM_ERROR; }))
      throw odbcError(handle, failed);
    return b.count;
  });
}

// Every row checked and each column's kind found over all rows: the driver keeps a statement's
// value types from its first block of rows to the next.
std::vector<Kind> kindsOf(const QString& table, qsizetype n, const QList<QVariantList>& rows) {
  std::vector<char> integers(static_cast<size_t>(n), 0), dates(static_cast<size_t>(n), 0),
      other(static_cast<size_t>(n), 0), wide(static_cast<size_t>(n), 0);
  for (const QVariantList& row : rows) {
    if (row.size() != n) throw DbError("A row does not match the columns of " + table);
    for (qsizetype c = 0; c < n; ++c) {
      const QVariant& v = row[c];
      const int type = v.typeId();
      if (type == QMetaType::QDate) {
        if (v.isNull()) continue;
        refuseOutOfRangeDate(v.toDate());
        dates[size_t(c)] = 1;
      } else if (type == QMetaType::QDateTime) {
        if (v.isNull()) continue;
        refuseOutOfRangeDate(v.toDateTime().date());
        other[size_t(c)] = 1;
      } else if (isInteger(type)) {
        if (v.isNull()) continue;
        integers[size_t(c)] = 1;
        if (!wide[size_t(c)]) {
          const qlonglong i = type == QMetaType::ULongLong && v.toULongLong() > quint64(LLONG_MAX) ? LLONG_MAX : v.toLongLong();
          if (i < qlonglong(INT32_MIN) || i > qlonglong(INT32_MAX)) wide[size_t(c)] = 1;
        }
      } else if (!v.isNull()) {
        other[size_t(c)] = 1;
      }
    }
  }
  std::vector<Kind> kinds(static_cast<size_t>(n));
  for (size_t i = 0; i < kinds.size(); ++i)
    kinds[i] = other[i] || (integers[i] && dates[i]) ? Kind::Text
               : dates[i]                              ? Kind::Date
               : integers[i] && wide[i]                ? Kind::Integer
               : integers[i]                           ? Kind::Int32
                                                       : Kind::Text;
  return kinds;
}

}  // namespace

// The rows, their columns' kinds and how they go (rows a statement, rows a block, how many in
// whole statements).
struct BulkRows::Data {
  QString table;
  QStringList columns;
  QList<QVariantList> rows;
  std::vector<Kind> kinds;
  int perSet = 1;
  qsizetype most = 0, inSets = 0;
};

BulkRows::BulkRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows,
                   int rowsPerBlock)
    : d_(std::make_shared<Data>()) {
  Data& d = *d_;
  d.table = table;
  d.columns = columns;
  d.rows = rows;
  if (rows.isEmpty() || columns.isEmpty()) return;
  const qsizetype n = columns.size();
  d.kinds = kindsOf(table, n, rows);
  d.most = rowsPerBlock > 0 ? rowsPerBlock : kMaxRowsPerBlock;
  // Rows go ten a statement: the server carries out a statement per set of values, and
  // that costs it more than storing the set's one row. The rows past the last whole statement go
  // one a statement. A caller that asks for its own block size gets a statement a row.
  d.perSet = rowsPerBlock > 0 ? 1 : int(std::clamp<qsizetype>(kMaxParameters / n, 1, kRowsPerStatement));
  d.inSets = d.perSet > 1 && rows.size() >= 2 * d.perSet ? rows.size() / d.perSet * d.perSet : 0;
}

qsizetype BulkRows::size() const { return d_->rows.size(); }

void insertRows(Db& db, const BulkRows& prepared, const QString& onDuplicate) {
  const BulkRows::Data& d = *prepared.d_;
  const QList<QVariantList>& rows = d.rows;
  const QStringList& columns = d.columns;
  if (rows.isEmpty() || columns.isEmpty()) return;
  QStringList names;
  for (const QString& c : columns) names << ident(c);
  const QString one = "(" + QStringList(columns.size(), QStringLiteral("?")).join(", ") + ")";
  const auto statement = [&](int perSet) {
    return "INSERT INTO " + d.table + " (" + names.join(", ") + ") VALUES " + QStringList(perSet, one).join(", ") +
           (onDuplicate.isEmpty() ? QString() : " ON DUPLICATE KEY UPDATE " + onDuplicate);
  };
  if (d.inSets > 0)
    sendBlocks(db, statement(d.perSet), d.table, rows, 0, d.inSets, d.most / d.perSet * d.perSet, d.perSet, d.kinds);
  if (d.inSets < rows.size()) sendBlocks(db, statement(1), d.table, rows, d.inSets, rows.size(), d.most, 1, d.kinds);
}

void insertRows(Db& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows,
                int rowsPerBlock, const QString& onDuplicate) {
  if (rows.isEmpty() || columns.isEmpty()) return;
  insertRows(db, BulkRows(table, columns, rows, rowsPerBlock), onDuplicate);
}

}  // namespace circ
