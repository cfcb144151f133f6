#pragma once
// Values of a sheet row by column: a short list kept in column order, shared between copies until
// one of them changes (as Qt's containers are). A grouped report keeps a row's texts and figures
// so for every detail, total and written row; a hash per row cost several allocations and about
// a kilobyte each, which a body of 20,000 rows walked far out of the processor's caches. It reads
// as a QHash<int, T> does (operator[], value, contains, constFind, iterators with key() and
// value()), and iterates in column order.
#include <QList>
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace circ {

template <class T>
class ColumnMap {
 public:
  struct Entry {
    int column;
    T value;
    bool operator==(const Entry&) const = default;
  };

  template <class E, class V>
  class Iter {
   public:
    using value_type = V;
    using reference = V&;
    using pointer = V*;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::forward_iterator_tag;
    Iter() = default;
    explicit Iter(E* p) : p_(p) {}
    template <class E2, class V2>
    Iter(const Iter<E2, V2>& o) : p_(o.entry()) {}  // iterator to const_iterator
    int key() const { return p_->column; }
    V& value() const { return p_->value; }
    V& operator*() const { return p_->value; }
    V* operator->() const { return &p_->value; }
    Iter& operator++() {
      ++p_;
      return *this;
    }
    Iter operator++(int) {
      Iter old = *this;
      ++p_;
      return old;
    }
    E* entry() const { return p_; }
    friend bool operator==(const Iter& a, const Iter& b) { return a.p_ == b.p_; }

   private:
    E* p_ = nullptr;
  };
  using iterator = Iter<Entry, T>;
  using const_iterator = Iter<const Entry, const T>;

  ColumnMap() = default;
  ColumnMap(std::initializer_list<std::pair<int, T>> values) {
    for (const auto& [column, value] : values) insert(column, value);
  }

  qsizetype size() const { return entries_.size(); }
  qsizetype count() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  bool empty() const { return entries_.isEmpty(); }
  void clear() { entries_.clear(); }
  void reserve(qsizetype n) { entries_.reserve(n); }

  bool contains(int column) const { return at(column) >= 0; }
  T value(int column, const T& fallback = T()) const {
    const qsizetype i = at(column);
    return i >= 0 ? entries_[i].value : fallback;
  }
  T operator[](int column) const { return value(column); }
  T& operator[](int column) {
    const qsizetype i = place(column);
    if (i == entries_.size() || entries_[i].column != column) {
      room();
      entries_.insert(i, Entry{column, T()});
    }
    return entries_[i].value;
  }
  iterator insert(int column, const T& value) {
    const qsizetype i = place(column);
    if (i == entries_.size() || entries_[i].column != column) {
      room();
      entries_.insert(i, Entry{column, value});
    } else
      entries_[i].value = value;
    return iterator(entries_.data() + i);
  }
  qsizetype remove(int column) {
    const qsizetype i = at(column);
    if (i < 0) return 0;
    entries_.remove(i);
    return 1;
  }
  QList<int> keys() const {
    QList<int> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.append(e.column);
    return out;
  }

  iterator begin() { return iterator(entries_.data()); }
  iterator end() { return iterator(entries_.data() + entries_.size()); }
  const_iterator begin() const { return constBegin(); }
  const_iterator end() const { return constEnd(); }
  const_iterator cbegin() const { return constBegin(); }
  const_iterator cend() const { return constEnd(); }
  const_iterator constBegin() const { return const_iterator(entries_.constData()); }
  const_iterator constEnd() const { return const_iterator(entries_.constData() + entries_.size()); }
  iterator find(int column) {
    const qsizetype i = at(column);
    return i >= 0 ? iterator(entries_.data() + i) : end();
  }
  const_iterator find(int column) const { return constFind(column); }
  const_iterator constFind(int column) const {
    const qsizetype i = at(column);
    return i >= 0 ? const_iterator(entries_.constData() + i) : constEnd();
  }

  bool operator==(const ColumnMap&) const = default;

 private:
  // The first entry at or after `column`.
  qsizetype place(int column) const {
    const auto it = std::lower_bound(entries_.cbegin(), entries_.cend(), column,
                                     [](const Entry& e, int c) { return e.column < c; });
    return qsizetype(it - entries_.cbegin());
  }
  // A row's values come one at a time: room for a few more at once, not one by one.
  void room() {
    if (entries_.size() == entries_.capacity()) entries_.reserve(std::max<qsizetype>(8, entries_.size() * 2));
  }
  qsizetype at(int column) const {
    const qsizetype i = place(column);
    return i < entries_.size() && entries_[i].column == column ? i : -1;
  }

  QList<Entry> entries_;
};

}  // namespace circ
