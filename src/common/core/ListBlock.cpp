#include "common/core/ListBlock.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "common/core/NumberFormat.h"

namespace circ {

ListBlock::ListBlock(int columns) : columns_(std::max(columns, 1)), widest_(size_t(columns_) + 1, 0) {}

int ListBlock::addRowKind(const std::vector<CellStyle>& looks) {
  std::vector<int> perColumn(size_t(columns_), 0);
  for (size_t c = 0; c < looks.size() && c < perColumn.size(); ++c) {
    const auto it = std::find(styles_.begin(), styles_.end(), looks[c]);
    perColumn[c] = int(it - styles_.begin());
    if (it == styles_.end()) styles_.push_back(looks[c]);
  }
  kindLooks_.push_back(std::move(perColumn));
  return int(kindLooks_.size()) - 1;
}

int ListBlock::addRowKindLike(const ReportSheet& sample, int row) {
  std::vector<CellStyle> looks;
  for (int c = 1; c <= columns_; ++c) looks.push_back(sample.style(row, c));
  return addRowKind(looks);
}

ListBlock& ListBlock::startRow(int kind) {
  rowKinds_.push_back(quint8(kind));
  slots_.resize(slots_.size() + size_t(columns_), Empty);
  values_.resize(values_.size() + size_t(columns_), 0);
  return *this;
}

int ListBlock::lookOf(int kind, int column) const {
  if (kind < 0 || size_t(kind) >= kindLooks_.size() || column < 1 || column > columns_) return 0;
  return kindLooks_[size_t(kind)][size_t(column - 1)];
}

void ListBlock::widen(int column, int characters) {
  const double size = styles_[size_t(lookOf(rowKinds_.back(), column))].font.size;
  widest_[size_t(column)] = std::max(widest_[size_t(column)], characters * size / 10.0);
}

ListBlock& ListBlock::text(int column, QByteArrayView utf8) {
  if (utf8.isEmpty() || column < 1 || column > columns_ || rowKinds_.empty()) return *this;
  const size_t at = slots_.size() - size_t(columns_) + size_t(column - 1);
  slots_[at] = Text;
  values_[at] = texts_.id(std::string_view(utf8.data(), size_t(utf8.size())));
  // Widths count characters as the sheet shows them: only other than ASCII needs decoding.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char ch) { return uchar(ch) < 0x80; });
  widen(column, ascii ? int(utf8.size()) : int(QString::fromUtf8(utf8).size()));
  return *this;
}

quint32 ListBlock::textNumber(QByteArrayView utf8) {
  const quint32 id = texts_.id(std::string_view(utf8.data(), size_t(utf8.size())));
  if (characters_.size() <= id) characters_.resize(size_t(id) + 1, -1);
  if (characters_[id] < 0) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char ch) { return uchar(ch) < 0x80; });
    characters_[id] = ascii ? int(utf8.size()) : int(QString::fromUtf8(utf8).size());
  }
  return id;
}

ListBlock& ListBlock::textNumbered(int column, quint32 number) {
  // An empty text leaves the cell empty, as text() does.
  if (number >= characters_.size() || characters_[number] <= 0 || column < 1 || column > columns_ || rowKinds_.empty())
    return *this;
  const size_t at = slots_.size() - size_t(columns_) + size_t(column - 1);
  slots_[at] = Text;
  values_[at] = number;
  widen(column, characters_[number]);
  return *this;
}

ListBlock& ListBlock::text(int column, QStringView t) {
  if (t.isEmpty()) return *this;
  return text(column, QByteArrayView(t.toUtf8()));
}

ListBlock& ListBlock::number(int column, double value) {
  if (column < 1 || column > columns_ || rowKinds_.empty()) return *this;
  const size_t at = slots_.size() - size_t(columns_) + size_t(column - 1);
  slots_[at] = Number;
  values_[at] = quint32(numbers_.size());
  numbers_.push_back(value);
  // Amounts repeat: each is written out once per look.
  const int look = lookOf(rowKinds_.back(), column);
  auto length = shownLength_.find({value, look});
  if (length == shownLength_.end())
    length = shownLength_.insert({value, look}, int(formatSheetNumber(value, styles_[size_t(look)].numberFormat).size()));
  widen(column, *length);
  return *this;
}

ListBlock& ListBlock::digits(int column, quint64 value) {
  if (column < 1 || column > columns_ || rowKinds_.empty()) return *this;
  const size_t at = slots_.size() - size_t(columns_) + size_t(column - 1);
  if (value <= std::numeric_limits<quint32>::max()) {
    slots_[at] = Digits;
    values_[at] = quint32(value);
  } else {
    slots_[at] = LongDigits;
    values_[at] = quint32(longDigits_.size());
    longDigits_.push_back(value);
  }
  char shown[24];
  widen(column, int(std::to_chars(shown, shown + sizeof shown, value).ptr - shown));
  return *this;
}

void ListBlock::reserve(size_t rows, size_t numbers) {
  rowKinds_.reserve(rows);
  slots_.reserve(rows * size_t(columns_));
  values_.reserve(rows * size_t(columns_));
  numbers_.reserve(numbers);
}

void ListBlock::finish() {
  texts_.freeze();
  shownLength_ = {};
  characters_ = {};
  slots_.shrink_to_fit();
  values_.shrink_to_fit();
  numbers_.shrink_to_fit();
  longDigits_.shrink_to_fit();
  rowKinds_.shrink_to_fit();
}

SheetRows::Cell ListBlock::cell(int row, int column) const {
  Cell out;
  if (row < 0 || row >= rowCount() || column < 1) return out;
  out.style = lookOf(rowKinds_[size_t(row)], column);
  if (column > columns_) return out;
  const size_t at = size_t(row) * size_t(columns_) + size_t(column - 1);
  switch (slots_[at]) {
    case Text: {
      const std::string_view v = texts_.text(values_[at]);
      out.kind = ReportSheet::CellKind::Text;
      out.text = QString::fromUtf8(v.data(), qsizetype(v.size()));
      break;
    }
    case Number:
      out.kind = ReportSheet::CellKind::Number;
      out.number = numbers_[values_[at]];
      break;
    case Digits:
    case LongDigits:
      out.kind = ReportSheet::CellKind::Text;
      out.text = QString::number(slots_[at] == Digits ? quint64(values_[at]) : longDigits_[values_[at]]);
      break;
    default: break;
  }
  return out;
}

double ListBlock::widestText(int column) const {
  return column >= 1 && column <= columns_ ? widest_[size_t(column)] : 0;
}

void ChainedRows::add(std::shared_ptr<const ListBlock> block, int rows) {
  if (!block) return;
  const int n = rows < 0 ? block->rowCount() : std::min(rows, block->rowCount());
  Q_ASSERT(blocks_.empty() || block->styles() == blocks_.front()->styles());
  if (starts_.empty()) starts_.push_back(0);
  starts_.push_back(starts_.back() + n);
  blocks_.push_back(std::move(block));
}

void ChainedRows::numberColumn(int column, int numbered) {
  numberedColumn_ = column;
  numbered_ = numbered;
}

std::pair<const ListBlock*, int> ChainedRows::at(int row) const {
  if (row < 0 || row >= rowCount()) return {nullptr, 0};
  const size_t b = size_t(std::upper_bound(starts_.begin(), starts_.end(), row) - starts_.begin()) - 1;
  return {blocks_[b].get(), row - starts_[b]};
}

int ChainedRows::rowKind(int row) const {
  const auto [block, r] = at(row);
  return block ? block->rowKind(r) : 0;
}

int ChainedRows::columnCount() const { return blocks_.empty() ? 1 : blocks_.front()->columnCount(); }

SheetRows::Cell ChainedRows::cell(int row, int column) const {
  const auto [block, r] = at(row);
  if (!block) return {};
  Cell out = block->cell(r, column);
  if (column == numberedColumn_ && row < numbered_) {
    out.kind = ReportSheet::CellKind::Text;
    out.text = QString::number(row + 1);
  }
  return out;
}

const std::vector<CellStyle>& ChainedRows::styles() const {
  static const std::vector<CellStyle> plain{CellStyle{}};
  return blocks_.empty() ? plain : blocks_.front()->styles();
}

double ChainedRows::widestText(int column) const {
  double widest = 0;
  for (const std::shared_ptr<const ListBlock>& b : blocks_) widest = std::max(widest, b->widestText(column));
  // The numbers are widest on the last numbered row, counted as a block counts its texts.
  if (column == numberedColumn_ && numbered_ > 0) {
    const double size = styles()[size_t(cell(numbered_ - 1, column).style)].font.size;
    widest = std::max(widest, QString::number(numbered_).size() * size / 10.0);
  }
  return widest;
}

}  // namespace circ
