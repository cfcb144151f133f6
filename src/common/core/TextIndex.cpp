/*
 * Numbers distinct texts by probing a hash table whose slots point into one shared character
 * arena. A text's number indexes both its stored hash and its offsets, so the table can be rebuilt
 * or dropped without changing any number.
 */
#include "common/core/TextIndex.h"

namespace circ {

quint32 TextIndex::hashOf(std::string_view v) {
  // FNV-1a: short codes and names, one pass.
  quint64 h = 1469598103934665603ULL;
  for (const char ch : v) h = (h ^ uchar(ch)) * 1099511628211ULL;
  return quint32(h ^ (h >> 32));
}

void TextIndex::grow() {
  // Doubling keeps the size a power of two, which the mask needs; the stored hashes place each
  // number again without reading its text.
  std::vector<quint32> grown(table_.size() * 2, 0);
  const size_t mask = grown.size() - 1;
  for (quint32 id = 0; id < quint32(hashes_.size()); ++id) {
    size_t i = hashes_[id] & mask;
    while (grown[i] != 0) i = (i + 1) & mask;
    grown[i] = id + 1;
  }
  table_.swap(grown);
}

quint32 TextIndex::id(std::string_view text) {
  // At most half the slots are used, so every probe meets a free one and ends: with 512 texts
  // stored, the next call doubles 1024 slots, even for a known text.
  if ((hashes_.size() + 1) * 2 > table_.size()) grow();
  const quint32 h = hashOf(text);
  const size_t mask = table_.size() - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const quint32 slot = table_[i];
    if (slot == 0) {
      const quint32 id = size();
      arena_.insert(arena_.end(), text.begin(), text.end());
      // This text's end is also the next one's start.
      offsets_.push_back(quint32(arena_.size()));
      hashes_.push_back(h);
      table_[i] = id + 1;
      return id;
    }
    if (hashes_[slot - 1] == h && this->text(slot - 1) == text) return slot - 1;
  }
}

qint64 TextIndex::find(std::string_view text) const {
  if (table_.empty()) return -1;
  const quint32 h = hashOf(text);
  const size_t mask = table_.size() - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const quint32 slot = table_[i];
    if (slot == 0) return -1;
    if (hashes_[slot - 1] == h && this->text(slot - 1) == text) return slot - 1;
  }
}

// Afterwards `find` answers -1 even for stored texts, and `id` must not be called, as it needs the
// table.
void TextIndex::freeze() {
  table_ = {};
  hashes_ = {};
  arena_.shrink_to_fit();
  offsets_.shrink_to_fit();
}

}  // namespace circ
