#pragma once
// Rows the server puts together in one value (GROUP_CONCAT), read here entry by entry in place.
// A reading of hundreds of thousands of rows pays the driver's work on a row at a time for most of
// its time; one value a day or block costs the server less to make than the rows cost to send.
//
// An entry's fields, in the order given:
//   a text    "<length in bytes>:<bytes>", NULL as ":" with no length: any byte of a code comes
//             through, separators and marks included;
//   a number  as the server writes it (a whole number, a decimal, a date) and ",", NULL as ","
//             alone;
// and ";" ends the entry, in place of the "," of a number that ends it (a byte less an entry: the
// server's work grows with the list's length). The server cuts a GROUP_CONCAT at its room (group_concat_max_len, or
// max_allowed_packet) with only a warning, anywhere within an entry: the statement gives the count
// of its rows beside the list, and a list whose entries do not all end as written, or that holds
// fewer than the count, is refused, never read as fewer rows.
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <vector>

#include "common/core/Db.h"

namespace circ {

class PackedList {
 public:
  enum class Kind : char { Text, Number };
  struct Field {
    QString sql;  // the column or expression
    Kind kind;
  };

  // One entry of `fields`, for GROUP_CONCAT: CONCAT_WS leaves out a NULL part, which leaves the
  // NULL marks above without a guard on any column (a guard cost the server as much again).
  static QString entrySql(const std::vector<Field>& fields);
  // The rows' entries as one value of bytes, in the order the server reads the rows (no sort):
  // `entry` from entrySql.
  static QString listSql(const QString& entry);
  // The refusal of a list cut short: "The <what> came incomplete."
  [[noreturn]] static void refuse(const QString& what);

  // `list` holds `count` entries of fields of `kinds`; `what` names them in a refusal.
  PackedList(QByteArrayView list, const std::vector<Kind>& kinds, qint64 count, QString what)
      : at_(list.data()), end_(list.data() + list.size()), kinds_(kinds), cells_(kinds.size()), count_(count),
        what_(std::move(what)) {}

  // Moves to the next entry; false after the last. Refuses (DbError) a list cut short or not as
  // written, and one of another count of entries than its row's.
  bool next() {
    if (at_ == end_) {
      if (read_ != count_) refuse(what_);
      return false;
    }
    const size_t last = kinds_.size() - 1;
    for (size_t c = 0; c <= last; ++c) {
      Cell& cell = cells_[c];
      if (kinds_[c] == Kind::Number) {
        const char* const from = at_;
        while (at_ < end_ && *at_ != ',' && *at_ != ';') ++at_;
        // The entry's last number ends it; any other ends with ",".
        if (at_ == end_ || (*at_ == ';') != (c == last)) refuse(what_);
        cell = {from, qsizetype(at_ - from), at_ == from};
        ++at_;
        continue;
      }
      qsizetype length = 0;
      const char* const digits = at_;
      while (at_ < end_ && *at_ >= '0' && *at_ <= '9' && at_ - digits < 10) length = length * 10 + (*at_++ - '0');
      if (at_ == end_ || *at_ != ':' || end_ - at_ - 1 < length) refuse(what_);
      ++at_;
      cell = {at_, length, at_ - 1 == digits};
      at_ += length;
      if (c == last) {
        if (at_ == end_ || *at_ != ';') refuse(what_);
        ++at_;
      }
    }
    ++read_;
    return true;
  }

  bool isNull(int c) const { return cells_[size_t(c)].null; }
  // A field's bytes, valid while the list is; empty for NULL.
  QByteArrayView bytes(int c) const { return {cells_[size_t(c)].data, cells_[size_t(c)].size}; }
  // Whole numbers; NULL is 0.
  qint64 integer(int c) const {
    const QByteArrayView v = bytes(c);
    qsizetype i = 0;
    const bool negative = !v.isEmpty() && v[0] == '-';
    if (negative) ++i;
    qint64 n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) n = n * 10 + (v[i] - '0');
    return negative ? -n : n;
  }
  int toInt(int c) const { return int(integer(c)); }
  // Dates as the server writes them (yyyy-MM-dd); invalid for NULL and zero dates.
  QDate date(int c) const {
    const QByteArrayView v = bytes(c);
    if (v.size() < 10) return {};
    const auto part = [&](int from, int length) {
      int n = 0;
      for (int i = from; i < from + length; ++i) n = n * 10 + (v[i] - '0');
      return n;
    };
    return QDate(part(0, 4), part(5, 2), part(8, 2));
  }

 private:
  struct Cell {
    const char* data = nullptr;
    qsizetype size = 0;
    bool null = true;
  };
  const char* at_;
  const char* const end_;
  const std::vector<Kind> kinds_;
  std::vector<Cell> cells_;
  qint64 read_ = 0;
  const qint64 count_;
  const QString what_;
};

}  // namespace circ
