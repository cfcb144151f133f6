/*
 * Keeps the workbook's grids in memory and edits the current one, with cells pointing by number
 * into one style table that the sheets share. Value writers go through cellFor, which grows
 * storage and counts, while the format setters go through restyle, which turns old style ids into
 * new ones with intern. A block of rows supplied by a SheetRows object stands over the stored
 * rows, so value readers ask it first and value writers leave its rows alone. Edits gather in
 * changes_, and changed() goes out only for the first one after takeChanges(), so a listener that
 * does not take the notes hears no more.
 */
#include "common/core/ReportSheet.h"

#include <cmath>
#include <cstring>

#include "common/core/NumberFormat.h"

namespace circ {

// Takes in the same fields as CellStyle's equality, because styleIndex_ finds a style only if
// equal styles hash alike. A new field should be added here too, or styles differing only in it
// will collide.
size_t qHash(const CellStyle& s, size_t seed) {
  return qHashMulti(seed, s.font.name, s.font.size, s.font.bold, s.font.italic, s.font.underline, s.font.strike,
                    s.font.colour, s.filled, s.fill, s.borders, int(s.hAlign), int(s.vAlign), s.wrap,
                    s.numberFormat);
}

ReportSheet::ReportSheet(QObject* parent) : QObject(parent) {
  reset();
  // reset() leaves a pending note behind. With it still set, the first real change would not count
  // as the first and changed() would not be sent.
  changes_ = {};
}

// Style 0 must be in the table before any cell is made, since a new cell points to it. Emptying
// sheets_ first makes setSheetCount build a fresh, freshly named sheet instead of keeping the old
// one.
void ReportSheet::reset() {
  sheets_.clear();
  current_ = 0;
  styles_.clear();
  styleIndex_.clear();
  tag.clear();
  styles_.push_back(CellStyle{});
  styleIndex_.insert(styles_[0], 0);
  setSheetCount(1);
}

// The style table travels with the cells, as their ids mean nothing without it. A block is held by
// shared pointer, so both sheets then read the same rows object.
void ReportSheet::copyFrom(const ReportSheet& other) {
  if (&other == this) return;
  sheets_ = other.sheets_;
  current_ = other.current_;
  styles_ = other.styles_;
  styleIndex_ = other.styleIndex_;
  tag = other.tag;
  replaced();
}

void ReportSheet::takeFrom(ReportSheet& other) {
  if (&other == this) return;
  sheets_ = std::move(other.sheets_);
  current_ = other.current_;
  styles_ = std::move(other.styles_);
  styleIndex_ = std::move(other.styleIndex_);
  tag = std::move(other.tag);
  // The moves leave `other` without a usable sheet or default style, and cur() needs one at its
  // index, so it is rebuilt at once.
  other.reset();
  replaced();
}

// Everything may differ: a view lays the sheet out and reads it again.
void ReportSheet::replaced() {
  touch(&Changes::sheetSwitched);
  touch(&Changes::size);
  touch(&Changes::geometry);
  touch(&Changes::scroll);
  touch(&Changes::active);
  // At least one cell is reported even for a 0 x 0 sheet, because a rectangle whose last row lies
  // before its first means that no cell changed.
  touchCells(1, 1, std::max(cur().rows, 1), std::max(cur().cols, 1));
}

ReportSheet::~ReportSheet() = default;

// ---- change notes

void ReportSheet::touch(bool Changes::*what) {
  // Read before the flags are set: touchCells passes `any` itself as the flag, and setting it
  // first would hide that this is the first change.
  const bool first = !changes_.any;
  changes_.*what = true;
  changes_.any = true;
  if (first) emit changed();
}

// Keeps one rectangle around everything touched, so it may take in unchanged cells: (2,2) and then
// (10,5) give rows 2 to 10, columns 2 to 5. The default rows 0 to -1 mark it as empty, so the
// first call sets it outright.
void ReportSheet::touchCells(int r1, int c1, int r2, int c2) {
  if (changes_.row2 < changes_.row1) {
    changes_.row1 = r1;
    changes_.col1 = c1;
    changes_.row2 = r2;
    changes_.col2 = c2;
  } else {
    changes_.row1 = std::min(changes_.row1, r1);
    changes_.col1 = std::min(changes_.col1, c1);
    changes_.row2 = std::max(changes_.row2, r2);
    changes_.col2 = std::max(changes_.col2, c2);
  }
  // Comes after the rectangle is stored, so a directly connected slot that calls takeChanges() at
  // once finds the cells in it.
  touch(&Changes::any);
}

ReportSheet::Changes ReportSheet::takeChanges() {
  Changes c = changes_;
  changes_ = {};
  return c;
}

// ---- sheets

void ReportSheet::setSheetCount(int n) {
  n = std::max(n, 1);
  const size_t old = sheets_.size();
  sheets_.resize(size_t(n));
  for (size_t i = old; i < sheets_.size(); ++i) sheets_[i].name = QStringLiteral("Sheet%1").arg(i + 1);
  current_ = std::min(current_, n - 1);
  touch(&Changes::sheetSwitched);
}

// An index out of range or already current changes nothing. Cells noted before the switch stay in
// the same rectangle, so once sheetSwitched is set it no longer describes one sheet alone.
void ReportSheet::setCurrentSheet(int index) {
  if (index < 0 || index >= sheetCount() || index == current_) return;
  current_ = index;
  touch(&Changes::sheetSwitched);
}

QString ReportSheet::sheetName(int index) const {
  return index >= 0 && index < sheetCount() ? sheets_[size_t(index)].name : QString();
}

void ReportSheet::setSheetName(int index, const QString& name) {
  if (index >= 0 && index < sheetCount()) sheets_[size_t(index)].name = name;
}

// ---- size

void ReportSheet::setRowCount(int n) {
  SheetData& s = cur();
  n = std::max(n, 0);
  // A block cannot be shortened, so cutting off its last row drops all of it: one in rows 5 to 14
  // survives a count of 14 but not 13.
  if (s.block && n < s.blockFirst + s.blockRows - 1) dropBlock();
  if (n < s.rows) {
    // The stored vectors may be shorter than the row count. Without the size test, resize would
    // lengthen them instead of cutting.
    if (s.cells.size() > size_t(n)) s.cells.resize(size_t(n));
    if (s.rowKinds.size() > size_t(n)) s.rowKinds.resize(size_t(n));
    if (s.rowMarks.size() > size_t(n)) s.rowMarks.resize(size_t(n));
    if (s.rowHeight.size() > size_t(n)) s.rowHeight.resize(size_t(n));
    // A merge reaching past the new end is removed whole, not trimmed to fit.
    s.merges.removeIf([n](const SheetRange& m) { return m.row2 > n; });
  }
  if (n != s.rows) {
    s.rows = n;
    touch(&Changes::size);
  }
}

void ReportSheet::setColumnCount(int n) {
  SheetData& s = cur();
  n = std::max(n, 0);
  if (n < s.cols) {
    for (auto& row : s.cells)
      if (row.size() > size_t(n)) row.resize(size_t(n));
    if (s.colWidth.size() > size_t(n)) s.colWidth.resize(size_t(n));
    s.merges.removeIf([n](const SheetRange& m) { return m.col2 > n; });
  }
  if (n != s.cols) {
    s.cols = n;
    touch(&Changes::size);
  }
}

void ReportSheet::raiseRowCount(int n) {
  if (n > cur().rows) setRowCount(n);
}

// Stored rows below the block are searched first, then the block's last row counts as used without
// its cells being asked. With a block in rows 5 to 14, a text in row 20 gives 20, and without that
// text the answer is 14. Cells that carry only a format do not count.
int ReportSheet::lastUsedRow() const {
  const SheetData& s = cur();
  const int blockLast = s.block && s.blockRows > 0 ? s.blockFirst + s.blockRows - 1 : 0;
  for (int r = int(s.cells.size()); r > blockLast; --r)
    for (const Cell& c : s.cells[size_t(r - 1)])
      if (c.kind != CellKind::Empty) return r;
  if (blockLast > 0) return blockLast;
  for (int r = int(s.cells.size()); r >= 1; --r)
    for (const Cell& c : s.cells[size_t(r - 1)])
      if (c.kind != CellKind::Empty) return r;
  return 0;
}

// ---- cells

const ReportSheet::Cell* ReportSheet::cellAt(int r, int c) const {
  const SheetData& s = cur();
  if (r < 1 || c < 1 || size_t(r) > s.cells.size()) return nullptr;
  const auto& row = s.cells[size_t(r - 1)];
  return size_t(c) > row.size() ? nullptr : &row[size_t(c - 1)];
}

ReportSheet::Cell ReportSheet::SheetData::blockCell(int r, int c) const {
  // The block counts its rows from 0 but its columns from 1: sheet row 7 of a block starting at
  // row 5 is its row 2.
  const SheetRows::Cell b = block->cell(r - blockFirst, c);
  Cell out;
  out.kind = b.kind;
  out.text = b.text;
  out.num = b.number;
  // The block's own style index is turned into the sheet's id, and an index outside its list falls
  // back to the default style.
  out.style = b.style >= 0 && size_t(b.style) < blockStyles.size() ? blockStyles[size_t(b.style)] : 0;
  return out;
}

ReportSheet::Cell ReportSheet::cellValue(int r, int c) const {
  if (cur().inBlock(r)) return cur().blockCell(r, c);
  const Cell* cell = cellAt(r, c);
  return cell ? *cell : Cell{};
}

void ReportSheet::setRows(int firstRow, std::shared_ptr<const SheetRows> rows) {
  // Done before the check below, so passing null simply removes the block that stands.
  dropBlock();
  if (!rows || firstRow < 1) return;
  SheetData& s = cur();
  // The block's rows hold nothing of their own.
  if (s.cells.size() >= size_t(firstRow)) {
    // With firstRow 5 and 10 rows this clears indexes 4 to 13, which are rows 5 to 14. Their old
    // values and formats do not return when the block is dropped.
    const size_t end = std::min(s.cells.size(), size_t(firstRow + rows->rowCount() - 1));
    for (size_t i = size_t(firstRow - 1); i < end; ++i) s.cells[i].clear();
  }
  s.blockStyles.clear();
  // Kept in the block's own order, so that blockCell can use a cell's style number as an index
  // here.
  for (const CellStyle& st : rows->styles()) s.blockStyles.push_back(intern(st));
  s.blockFirst = firstRow;
  s.blockRows = rows->rowCount();
  // `rows` is empty from here on, so the lines below read through s.block.
  s.block = std::move(rows);
  const int last = firstRow + s.blockRows - 1;
  if (last > s.rows || s.block->columnCount() > s.cols) {
    s.rows = std::max(s.rows, last);
    s.cols = std::max(s.cols, s.block->columnCount());
    touch(&Changes::size);
  }
  touchCells(firstRow, 1, std::max(last, firstRow), std::max(s.block->columnCount(), 1));
}

void ReportSheet::dropBlock() {
  SheetData& s = cur();
  if (!s.block) return;
  // Taken before the block is released, since the change note at the end still needs its extent.
  // The sheet keeps any row and column counts the block raised.
  const int first = s.blockFirst, last = s.blockFirst + s.blockRows - 1, cols = s.block->columnCount();
  s.block.reset();
  s.blockStyles.clear();
  s.blockFirst = s.blockRows = 0;
  if (last >= first) touchCells(first, 1, last, std::max(cols, 1));
}

// Expects r and c of at least 1, which callers check. Writing (3,5) into an empty sheet stores
// three rows, the third with five cells, and makes the size 3 x 5. The reference is good only
// until this row or the row list is resized.
ReportSheet::Cell& ReportSheet::cellFor(int r, int c) {
  SheetData& s = cur();
  if (s.cells.size() < size_t(r)) s.cells.resize(size_t(r));
  auto& row = s.cells[size_t(r - 1)];
  // A row is mostly written left to right: its first cell makes room for the sheet's width at
  // once, not a few columns at a time.
  if (row.capacity() < size_t(c)) row.reserve(std::max(size_t(c), size_t(s.cols)));
  if (row.size() < size_t(c)) row.resize(size_t(c));
  if (r > s.rows || c > s.cols) {
    s.rows = std::max(s.rows, r);
    s.cols = std::max(s.cols, c);
    touch(&Changes::size);
  }
  return row[size_t(c - 1)];
}

// Cuts trailing cells that are empty and in style 0. Readers answer the same for a missing cell,
// so nothing visible changes, but references into the cut part become invalid.
void ReportSheet::trimRow(int r) {
  SheetData& s = cur();
  if (r < 1 || size_t(r) > s.cells.size()) return;
  auto& row = s.cells[size_t(r - 1)];
  while (!row.empty() && row.back().kind == CellKind::Empty && row.back().style == 0) row.pop_back();
}

void ReportSheet::setText(int r, int c, const QString& text) {
  if (r < 1 || c < 1) return;
  if (cur().inBlock(r)) return;
  // An empty text is stored as an empty cell, not as a text cell of no length. The cell's style
  // stays.
  if (text.isEmpty()) {
    clearCell(r, c);
    return;
  }
  Cell& cell = cellFor(r, c);
  cell.text = text;
  cell.num = 0;
  cell.kind = CellKind::Text;
  touchCells(r, c, r, c);
}

void ReportSheet::setNumber(int r, int c, double value) {
  if (r < 1 || c < 1) return;
  if (cur().inBlock(r)) return;
  Cell& cell = cellFor(r, c);
  // In a number cell the text is its formula, so leaving it would turn the plain number into a
  // formula cell.
  cell.text.clear();
  cell.num = value;
  cell.kind = CellKind::Number;
  touchCells(r, c, r, c);
}

QString ReportSheet::columnName(int c) {
  QString out;
  // There is no zero digit, hence the n - 1: 28 gives B (27 % 26 = 1), then n = 27 / 26 = 1 gives
  // A, making AB, while 26 gives Z and stops. Zero or less gives an empty name.
  for (int n = c; n > 0; n = (n - 1) / 26) out.prepend(QChar('A' + (n - 1) % 26));
  return out;
}

// Stored as a number cell whose text is the formula, so an empty formula leaves a plain number.
// Outer spaces go before the "=" is looked for, so " =SUM(A1)" is kept as SUM(A1).
void ReportSheet::setFormula(int r, int c, const QString& formula, double value) {
  if (r < 1 || c < 1) return;
  if (cur().inBlock(r)) return;
  QString f = formula.trimmed();
  if (f.startsWith('=')) f.remove(0, 1);
  Cell& cell = cellFor(r, c);
  cell.text = f;
  cell.num = value;
  cell.kind = CellKind::Number;
  touchCells(r, c, r, c);
}

void ReportSheet::setEntry(int r, int c, const QString& typed) {
  // "'007" is kept as the text 007, and an apostrophe alone clears the cell, because setText then
  // gets an empty text.
  if (typed.startsWith('\'')) {
    setText(r, c, typed.mid(1));
    return;
  }
  double v = 0;
  if (parseTypedNumber(typed, &v))
    setNumber(r, c, v);
  else
    setText(r, c, typed);
}

void ReportSheet::clearCell(int r, int c) {
  if (cur().inBlock(r)) return;
  // Looked up without cellFor first, so clearing a cell that was never stored does not enlarge the
  // sheet.
  const Cell* existing = cellAt(r, c);
  if (!existing || existing->kind == CellKind::Empty) return;
  Cell& cell = cellFor(r, c);
  cell.text.clear();
  cell.num = 0;
  cell.kind = CellKind::Empty;
  // The cell may be cut away here, so `cell` must not be used after this. One with a style of its
  // own stays, as clearing removes only the value.
  trimRow(r);
  touchCells(r, c, r, c);
}

ReportSheet::CellKind ReportSheet::kind(int r, int c) const {
  if (cur().inBlock(r)) return cur().blockCell(r, c).kind;
  const Cell* cell = cellAt(r, c);
  return cell ? cell->kind : CellKind::Empty;
}

QString ReportSheet::text(int r, int c) const {
  // Block cells are made on request, and this copy keeps one alive while `cell` points to it.
  Cell held;
  const Cell* cell = cellAt(r, c);
  if (cur().inBlock(r)) {
    held = cur().blockCell(r, c);
    cell = &held;
  }
  if (!cell) return {};
  switch (cell->kind) {
    case CellKind::Text: return cell->text;
    case CellKind::Number:
      // A formula without a value (an average of nothing) shows nothing.
      if (!cell->text.isEmpty() && !std::isfinite(cell->num)) return {};
      return formatSheetNumber(cell->num, styles_[cell->style].numberFormat);
    default: return {};
  }
}

// An empty cell and a text that is no number both give 0, so kind() is needed to tell them from a
// real zero. A formula without a value returns its non-finite number, although text() shows
// nothing for it.
double ReportSheet::number(int r, int c) const {
  Cell held;
  const Cell* cell = cellAt(r, c);
  if (cur().inBlock(r)) {
    held = cur().blockCell(r, c);
    cell = &held;
  }
  if (!cell) return 0;
  if (cell->kind == CellKind::Number) return cell->num;
  double v = 0;
  return cell->kind == CellKind::Text && parseTypedNumber(cell->text, &v) ? v : 0;
}

QString ReportSheet::rawText(int r, int c) const {
  const Cell cell = cellValue(r, c);
  return cell.kind == CellKind::Text ? cell.text : QString();
}

QString ReportSheet::formula(int r, int c) const {
  const Cell cell = cellValue(r, c);
  return cell.kind == CellKind::Number ? cell.text : QString();
}

// ---- formats

quint32 ReportSheet::intern(const CellStyle& s) {
  // An id of an equal style is the style's one id, whatever has happened to the table since.
  for (const quint32 id : recentStyles_)
    if (id < styles_.size() && styles_[id] == s) return id;
  quint32 id;
  auto it = styleIndex_.constFind(s);
  if (it != styleIndex_.constEnd()) {
    id = *it;
  } else {
    id = quint32(styles_.size());
    styles_.push_back(s);
    styleIndex_.insert(s, id);
  }
  // The four slots are overwritten in turn. The counter wraps at 256, a multiple of 4, so the turn
  // carries on unbroken.
  recentStyles_[nextRecent_++ % 4] = id;
  return id;
}

// The reference points into the shared table and may not outlast the next format call that adds a
// style.
const CellStyle& ReportSheet::style(int r, int c) const { return styles_[styleId(r, c)]; }

quint32 ReportSheet::styleId(int r, int c) const {
  if (cur().inBlock(r)) return cur().blockCell(r, c).style;
  const Cell* cell = cellAt(r, c);
  return cell ? cell->style : 0;
}

// Puts the corners in order and cuts what lies before row or column 1: rows 5 to 0 become 1 to 5.
// The far side is not held to the sheet's size, so formatting beyond the edge enlarges the sheet.
// False means nothing is left.
bool ReportSheet::clip(SheetRange& g) const {
  if (g.row1 > g.row2) std::swap(g.row1, g.row2);
  if (g.col1 > g.col2) std::swap(g.col1, g.col2);
  g.row1 = std::max(g.row1, 1);
  g.col1 = std::max(g.col1, 1);
  return g.row2 >= g.row1 && g.col2 >= g.col1;
}

namespace {
// The old style ids of one range format and what each became. A range meets few distinct
// styles (a row styled once meets one or two), so they are kept in a short list, which costs
// no allocation where most calls style a single row; a range of many styles also gets a hash.
class RestyledIds {
 public:
  // The list is searched until the hash holds something, then the hash alone, which has the list's
  // entries too. The result is good until the next insert.
  const quint32* find(quint32 old) const {
    if (many_.isEmpty()) {
      for (int i = 0; i < n_; ++i)
        if (few_[i].first == old) return &few_[i].second;
      return nullptr;
    }
    const auto it = many_.constFind(old);
    return it == many_.constEnd() ? nullptr : &*it;
  }
  // The first eight pairs go into the list; the ninth copies those eight into the hash and joins
  // them there. Callers insert an id only after find() has missed it.
  const quint32* insert(quint32 old, quint32 now) {
    if (n_ < kFew) {
      few_[n_] = {old, now};
      return &few_[n_++].second;
    }
    if (many_.isEmpty())
      for (int i = 0; i < n_; ++i) many_.insert(few_[i].first, few_[i].second);
    return &*many_.insert(old, now);
  }

 private:
  static constexpr int kFew = 8;
  std::pair<quint32, quint32> few_[kFew];
  int n_ = 0;
  QHash<quint32, quint32> many_;
};
}  // namespace

// Applies `change` to the style of every cell of the range; each distinct old style is
// changed and looked up once.
template <class F>
void ReportSheet::restyle(const SheetRange& range, F change) {
  SheetRange g = range;
  if (!clip(g)) return;
  SheetData& s = cur();
  if (!s.inBlock(g.row2)) cellFor(g.row2, g.col2);  // raises the size once
  RestyledIds done;
  for (int r = g.row1; r <= g.row2; ++r) {
    if (s.inBlock(r)) {
      // Steps to the block's last row, and the loop's own increment then lands on the first row
      // after it.
      r = s.blockFirst + s.blockRows - 1;  // the block keeps its own looks
      continue;
    }
    if (s.cells.size() < size_t(r)) s.cells.resize(size_t(r));
    auto& row = s.cells[size_t(r - 1)];
    if (row.size() < size_t(g.col2)) row.resize(size_t(g.col2));
    for (int c = g.col1; c <= g.col2; ++c) {
      Cell& cell = row[size_t(c - 1)];
      const quint32* now = done.find(cell.style);
      if (!now) {
        // A copy, since other cells share the record and must keep their look, and intern may move
        // the table. Making a row of 40 default cells bold comes here once, and the other 39 reuse
        // the id found.
        CellStyle st = styles_[cell.style];
        change(st);
        now = done.insert(cell.style, intern(st));
      }
      cell.style = *now;
    }
    // Cells that end in the default style, such as empty ones just set to not bold, are given up
    // again.
    trimRow(r);
  }
  touchCells(g.row1, g.col1, g.row2, g.col2);
}

void ReportSheet::setFont(const SheetRange& range, const SheetFont& font) {
  restyle(range, [&](CellStyle& s) { s.font = font; });
}
void ReportSheet::setFontColour(const SheetRange& range, Rgb colour) {
  restyle(range, [&](CellStyle& s) { s.font.colour = colour; });
}
void ReportSheet::setBold(const SheetRange& range, bool bold) {
  restyle(range, [&](CellStyle& s) { s.font.bold = bold; });
}
void ReportSheet::setFill(const SheetRange& range, Rgb colour) {
  restyle(range, [&](CellStyle& s) {
    s.filled = true;
    s.fill = colour;
  });
}
void ReportSheet::clearFill(const SheetRange& range) {
  restyle(range, [&](CellStyle& s) {
    s.filled = false;
    // Equality compares the colour even when nothing is filled. Putting white back lets an
    // otherwise plain cell return to style 0 and be trimmed.
    s.fill = SheetColor::White;
  });
}
void ReportSheet::setCellBorders(const SheetRange& range, quint8 edges) {
  restyle(range, [&](CellStyle& s) { s.borders = edges; });
}
// Edges are added to those already there, unlike setCellBorders, which replaces them. A one-cell
// range is met by all four passes: 2, then 10, 11 and 15, which is every edge.
void ReportSheet::setOutline(const SheetRange& range) {
  SheetRange g = range;
  if (!clip(g)) return;
  restyle({g.row1, g.col1, g.row1, g.col2}, [](CellStyle& s) { s.borders |= EdgeTop; });
  restyle({g.row2, g.col1, g.row2, g.col2}, [](CellStyle& s) { s.borders |= EdgeBottom; });
  restyle({g.row1, g.col1, g.row2, g.col1}, [](CellStyle& s) { s.borders |= EdgeLeft; });
  restyle({g.row1, g.col2, g.row2, g.col2}, [](CellStyle& s) { s.borders |= EdgeRight; });
}
void ReportSheet::setAlignment(const SheetRange& range, HAlign h, VAlign v, bool wrap) {
  restyle(range, [&](CellStyle& s) {
    s.hAlign = h;
    s.vAlign = v;
    s.wrap = wrap;
  });
}
void ReportSheet::setHAlign(const SheetRange& range, HAlign h) {
  restyle(range, [&](CellStyle& s) { s.hAlign = h; });
}
void ReportSheet::setNumberFormat(const SheetRange& range, const QString& format) {
  restyle(range, [&](CellStyle& s) { s.numberFormat = format; });
}

void ReportSheet::clearRange(const SheetRange& range) {
  SheetRange g = range;
  if (!clip(g)) return;
  SheetData& s = cur();
  // Touching even one row of the block drops all of it, since it cannot hold a gap.
  if (s.block && g.row1 <= s.blockFirst + s.blockRows - 1 && g.row2 >= s.blockFirst) dropBlock();
  const int lastRow = std::min(g.row2, int(s.cells.size()));
  for (int r = g.row1; r <= lastRow; ++r) {
    auto& row = s.cells[size_t(r - 1)];
    const int lastCol = std::min(g.col2, int(row.size()));
    // The style goes with the value here, while clearCell keeps it.
    for (int c = g.col1; c <= lastCol; ++c) row[size_t(c - 1)] = Cell{};
    trimRow(r);
  }
  // Kinds and marks belong to the whole row, so they go only when the range spans every column.
  if (g.col1 == 1 && g.col2 >= s.cols) {
    for (int r = g.row1; r <= std::min(g.row2, int(s.rowKinds.size())); ++r) s.rowKinds[size_t(r - 1)] = 0;
    for (int r = g.row1; r <= std::min(g.row2, int(s.rowMarks.size())); ++r) s.rowMarks[size_t(r - 1)] = 0;
  }
  const qsizetype before = s.merges.size();
  // A merge that only partly meets the range goes as well.
  s.merges.removeIf([&](const SheetRange& m) { return m.intersects(g); });
  if (s.merges.size() != before) touch(&Changes::geometry);
  touchCells(g.row1, g.col1, g.row2, g.col2);
}

// Clears values, formats, kinds, marks and merges of the current sheet. Its size, widths, heights,
// marker column and view settings stay.
void ReportSheet::clearAll() {
  dropBlock();
  SheetData& s = cur();
  s.cells.clear();
  s.rowKinds.clear();
  s.rowMarks.clear();
  if (!s.merges.isEmpty()) {
    s.merges.clear();
    touch(&Changes::geometry);
  }
  touchCells(1, 1, std::max(s.rows, 1), std::max(s.cols, 1));
}

// ---- merges

void ReportSheet::merge(const SheetRange& range) {
  SheetRange g = range;
  if (!clip(g)) return;
  SheetData& s = cur();
  // A new merge replaces every merge it meets.
  if (s.merges.removeIf([&](const SheetRange& m) { return m.intersects(g); }) > 0) touch(&Changes::geometry);
  // Reached after the old merges are removed, so merging a single cell serves to unmerge whatever
  // covered it.
  if (g.row1 == g.row2 && g.col1 == g.col2) return;
  if (g.row2 > s.rows || g.col2 > s.cols) {
    s.rows = std::max(s.rows, g.row2);
    s.cols = std::max(s.cols, g.col2);
    touch(&Changes::size);
  }
  s.merges.append(g);
  touch(&Changes::geometry);
  touchCells(g.row1, g.col1, g.row2, g.col2);
}

// ---- geometry

void ReportSheet::setMarkerColumn(int c) {
  SheetData& s = cur();
  c = std::max(c, 0);
  if (c == s.markerCol) return;
  s.markerCol = c;
  // The column count itself is unchanged, but shownColumns() depends on the marker, so views must
  // count their columns again.
  touch(&Changes::size);
  touch(&Changes::geometry);
}

void ReportSheet::setRowKind(int r, RowKind kind) {
  if (r < 1) return;
  SheetData& s = cur();
  if (s.rowKinds.size() < size_t(r)) s.rowKinds.resize(size_t(r), 0);
  // Shifted by one so that 0 can mean unset: Detail is stored as 1 and GrandTotal as 5. Neither
  // the row count nor the change notes are touched.
  s.rowKinds[size_t(r - 1)] = quint8(quint8(kind) + 1);
}

std::optional<RowKind> ReportSheet::rowKind(int r) const {
  const SheetData& s = cur();
  if (r < 1 || size_t(r) > s.rowKinds.size() || s.rowKinds[size_t(r - 1)] == 0) return std::nullopt;
  return RowKind(s.rowKinds[size_t(r - 1)] - 1);
}

int ReportSheet::lastKindRow() const {
  const SheetData& s = cur();
  // Kinds can be stored for rows past the sheet's end, and those are left out.
  for (size_t r = std::min(s.rowKinds.size(), size_t(std::max(s.rows, 0))); r > 0; --r)
    if (s.rowKinds[r - 1] != 0) return int(r);
  return 0;
}

void ReportSheet::setRowMark(int r, quint8 mark) {
  if (r < 1) return;
  SheetData& s = cur();
  if (s.rowMarks.size() < size_t(r)) s.rowMarks.resize(size_t(r), 0);
  s.rowMarks[size_t(r - 1)] = mark;
}

quint8 ReportSheet::rowMark(int r) const {
  const SheetData& s = cur();
  return r < 1 || size_t(r) > s.rowMarks.size() ? 0 : s.rowMarks[size_t(r - 1)];
}

// Walks back from the last column to the first one worth showing. With 12 columns, the marker in
// 12, nothing in 10 and 11 and a text in 9, the answer is 9; with the marker in 10 it is 12 at
// once. A marker beyond the last column has no effect.
int ReportSheet::SheetData::shownColumns() const {
  if (markerCol <= 0 || markerCol > cols) return cols;
  for (int c = cols; c >= 1; --c) {
    if (c == markerCol) continue;
    if (c > markerCol) return c;  // a column of the report's own beyond its markers
    // A width of 0 counts as a width of its own, so a column hidden on purpose still ends the
    // search.
    if (size_t(c) <= colWidth.size() && colWidth[size_t(c - 1)] >= 0) return c;
    if (block && c <= block->columnCount()) return c;
    for (const auto& row : cells)
      if (row.size() >= size_t(c) && row[size_t(c - 1)].kind != CellKind::Empty) return c;
  }
  return 0;
}

void ReportSheet::setColumnWidth(int c, int width256) {
  if (c < 1) return;
  SheetData& s = cur();
  // Columns skipped over get -1 and keep the default width; filling them with 0 would hide them. A
  // negative width passed in becomes 0 and so hides the column.
  if (s.colWidth.size() < size_t(c)) s.colWidth.resize(size_t(c), -1);
  s.colWidth[size_t(c - 1)] = std::max(width256, 0);
  touch(&Changes::geometry);
}

void ReportSheet::setColumnWidths(int firstColumn, std::initializer_list<int> widths256) {
  int c = firstColumn;
  for (int w : widths256) setColumnWidth(c++, w);
}

int ReportSheet::columnWidth(int c) const {
  const SheetData& s = cur();
  if (c < 1 || size_t(c) > s.colWidth.size() || s.colWidth[size_t(c - 1)] < 0) return kDefaultColumnWidth;
  return s.colWidth[size_t(c - 1)];
}

// Widths count characters scaled by font size: 10 characters at size 10 measure 10, and one more
// for room gives 11 * 256 = 2816. At size 8 they measure 8, giving 9 * 256 = 2304. Columns with
// nothing to show get the default width.
void ReportSheet::fitColumnWidths(int firstColumn, int lastColumn, int firstRow, int lastRow) {
  const SheetData& s = cur();
  const int c1 = std::max(firstColumn, 1), r1 = std::max(firstRow, 1);
  if (lastColumn < c1) return;
  const size_t n = size_t(lastColumn - c1 + 1);
  // A wide sheet holds millions of cells, most of them numbers: each is measured once, walking
  // the rows as they are stored, and the length of a number's text is kept per look and value
  // (a sheet's figures repeat), so each distinct one is formatted once.
  std::vector<double> widest(n, 0);
  // A block that knows its widest texts is not asked cell by cell, when all of it is in range.
  const bool blockKnown = s.block && r1 <= s.blockFirst && lastRow >= s.blockFirst + s.blockRows - 1;
  std::vector<int> askBlock;  // the columns the block's rows are asked cell by cell
  for (size_t i = 0; i < n; ++i) {
    const double inBlock = blockKnown ? s.block->widestText(c1 + int(i)) : -1;
    if (inBlock >= 0) widest[i] = inBlock;
    else askBlock.push_back(c1 + int(i));
  }
  QHash<std::pair<quint32, quint64>, int> numberLength;
  const auto measure = [&](const Cell& cell) -> double {
    int length = 0;
    if (cell.kind == CellKind::Text) {
      length = int(cell.text.size());
    } else if (cell.kind == CellKind::Number) {
      // A formula without a value (an average of nothing) shows nothing.
      if (!cell.text.isEmpty() && !std::isfinite(cell.num)) return 0;
      quint64 bits;
      // The bits serve as the key because a NaN does not equal itself and, kept as a double, would
      // never be found again.
      std::memcpy(&bits, &cell.num, sizeof bits);
      const std::pair<quint32, quint64> key{cell.style, bits};
      auto it = numberLength.constFind(key);
      if (it == numberLength.cend())
        it = numberLength.insert(key, int(formatSheetNumber(cell.num, styles_[cell.style].numberFormat).size()));
      length = *it;
    }
    return length ? length * styles_[cell.style].font.size / 10.0 : 0;
  };
  const int storedLast = std::min(lastRow, int(s.cells.size()));
  for (int r = r1; r <= lastRow; ++r) {
    if (s.inBlock(r)) {
      // When the block has answered for every column, its rows are stepped over in one go.
      if (askBlock.empty()) {
        r = s.blockFirst + s.blockRows - 1;
        continue;
      }
      for (const int c : askBlock) {
        const size_t i = size_t(c - c1);
        widest[i] = std::max(widest[i], measure(s.blockCell(r, c)));
      }
      continue;
    }
    if (r > storedLast) {
      // Past the stored rows only the block's can hold anything.
      if (s.block && s.blockFirst > r && s.blockFirst <= lastRow) {
        // Jumps over the gap to just before the block, and the loop's increment lands on its first
        // row. Without a block ahead the loop ends, however large lastRow is.
        r = s.blockFirst - 1;
        continue;
      }
      break;
    }
    const auto& row = s.cells[size_t(r - 1)];
    const int last = std::min(lastColumn, int(row.size()));
    for (int c = c1; c <= last; ++c) {
      const size_t i = size_t(c - c1);
      widest[i] = std::max(widest[i], measure(row[size_t(c - 1)]));
    }
  }
  for (size_t i = 0; i < n; ++i)
    setColumnWidth(c1 + int(i), widest[i] > 0 ? int(std::ceil((widest[i] + 1) * 256)) : kDefaultColumnWidth);
}

void ReportSheet::setRowHeight(int r, int twips) {
  if (r < 1) return;
  SheetData& s = cur();
  // As with widths, -1 keeps the rows passed over at the default height, since 0 is a height of
  // its own.
  if (s.rowHeight.size() < size_t(r)) s.rowHeight.resize(size_t(r), -1);
  s.rowHeight[size_t(r - 1)] = std::max(twips, 0);
  touch(&Changes::geometry);
}

int ReportSheet::rowHeight(int r) const {
  const SheetData& s = cur();
  if (r < 1 || size_t(r) > s.rowHeight.size() || s.rowHeight[size_t(r - 1)] < 0) return kDefaultRowHeight;
  return s.rowHeight[size_t(r - 1)];
}

// ---- view state

void ReportSheet::setFrozenRows(int n) {
  cur().frozenRows = std::max(n, 0);
  touch(&Changes::geometry);
}
void ReportSheet::setFrozenColumns(int n) {
  cur().frozenCols = std::max(n, 0);
  touch(&Changes::geometry);
}
void ReportSheet::setTopRow(int r) {
  cur().topRow = std::max(r, 1);
  touch(&Changes::scroll);
}
void ReportSheet::setLeftColumn(int c) {
  cur().leftCol = std::max(c, 1);
  touch(&Changes::scroll);
}
void ReportSheet::setActiveCell(int r, int c) {
  cur().activeRow = std::max(r, 1);
  cur().activeCol = std::max(c, 1);
  touch(&Changes::active);
}
// Stores the same values as the setters above but without a note, which would send the view's own
// position back to it as a change.
void ReportSheet::noteViewPosition(int topRow, int leftColumn, int activeRow, int activeColumn) {
  SheetData& s = cur();
  s.topRow = std::max(topRow, 1);
  s.leftCol = std::max(leftColumn, 1);
  s.activeRow = std::max(activeRow, 1);
  s.activeCol = std::max(activeColumn, 1);
}
void ReportSheet::setShowRowHeadings(bool on) {
  cur().showRowHeadings = on;
  touch(&Changes::geometry);
}
void ReportSheet::setShowColumnHeadings(bool on) {
  cur().showColHeadings = on;
  touch(&Changes::geometry);
}
void ReportSheet::setShowGridLines(bool on) {
  cur().showGrid = on;
  touch(&Changes::geometry);
}
// The three calls send changed() once, unless a listener takes the notes in between.
void ReportSheet::setShowHeadingsAndGrid(bool on) {
  setShowRowHeadings(on);
  setShowColumnHeadings(on);
  setShowGridLines(on);
}

}  // namespace circ
