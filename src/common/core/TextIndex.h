#pragma once
// Texts stored once each, numbered in the order they were first seen: a reading of hundreds of
// thousands of rows keys its codes and names by small numbers. One arena holds the texts; while
// texts are added, an open-addressed table finds one already stored.
#include <QtGlobal>
#include <string_view>
#include <vector>

namespace circ {

class TextIndex {
 public:
  TextIndex() : table_(1024, 0) {}
  // The number of `text`, stored on first sight.
  quint32 id(std::string_view text);
  // The number of `text`, or -1 when it was never stored.
  qint64 find(std::string_view text) const;
  std::string_view text(quint32 id) const {
    return {arena_.data() + offsets_[id], size_t(offsets_[id + 1] - offsets_[id])};
  }
  quint32 size() const { return quint32(offsets_.size() - 1); }
  // No more texts come: the lookup goes, the numbers and texts stay.
  void freeze();

 private:
  static quint32 hashOf(std::string_view v);
  void grow();

  std::vector<char> arena_;
  std::vector<quint32> offsets_{0};
  std::vector<quint32> table_;   // id + 1, 0 for a free slot
  std::vector<quint32> hashes_;  // per id
};

}  // namespace circ
