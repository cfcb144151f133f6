#pragma once
// A long list as a block of sheet rows (SheetRows, ReportSheet::setRows): its cells kept
// compactly and every text stored once, so a list of hundreds of thousands of rows, which repeats
// its names, codes, dates and captions, takes a few bytes a cell; each kind of row (heading,
// detail, total) has its look column by column.
//
//   auto block = std::make_shared<ListBlock>(14);
//   const int detail = block->addRowKind(looks);  // looks[c - 1]: the look of column c
//   block->startRow(detail).text(2, code).number(12, amount);
//   block->finish();
//   sheet.setRows(3, block);
#include <QByteArrayView>
#include <QHash>
#include <QPair>
#include <QString>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "common/core/ReportSheet.h"
#include "common/core/TextIndex.h"

namespace circ {

class ListBlock : public SheetRows {
 public:
  explicit ListBlock(int columns);
  ListBlock(const ListBlock&) = delete;
  ListBlock& operator=(const ListBlock&) = delete;

  // A kind of row and the look of each of its columns (the plain look where `looks` ends).
  int addRowKind(const std::vector<CellStyle>& looks);
  // A kind of row that looks as row `row` of `sample` does, column by column: a report whose
  // rows were written as cells takes their looks from a few rows written so.
  int addRowKindLike(const ReportSheet& sample, int row);
  // Starts the next row; its cells are empty until written.
  ListBlock& startRow(int kind);
  // A text cell of the row started last; an empty text leaves the cell empty.
  ListBlock& text(int column, QStringView text);
  ListBlock& text(int column, QByteArrayView utf8);
  ListBlock& number(int column, double value);
  // A text many cells hold, stored once: its number among the block's texts, for
  // textNumbered, which writes it into a cell of the row started last without looking it up
  // again (a reading that numbers its own texts keeps the block's number beside its own).
  quint32 textNumber(QByteArrayView utf8);
  ListBlock& textNumbered(int column, quint32 number);
  // A text cell of the row started last showing `value`'s decimal digits, as text() of them
  // would: a serial or a leaf number unique to its row is kept as its value, not as a text.
  ListBlock& digits(int column, quint64 value);
  // Room for `rows` rows and `numbers` number cells, when the builder knows them: a block that
  // grows row by row copies itself over and over, and a large one leaves the copies' memory free
  // but held.
  void reserve(size_t rows, size_t numbers);
  // The rows are complete: what only the building needed goes.
  void finish();

  int rowKind(int row) const { return rowKinds_[size_t(row)]; }

  int rowCount() const override { return int(rowKinds_.size()); }
  int columnCount() const override { return columns_; }
  Cell cell(int row, int column) const override;
  const std::vector<CellStyle>& styles() const override { return styles_; }
  double widestText(int column) const override;

 private:
  // Digits: the value itself in values_; LongDigits: its index in longDigits_.
  enum Slot : quint8 { Empty = 0, Text = 1, Number = 2, Digits = 3, LongDigits = 4 };
  int lookOf(int kind, int column) const;
  void widen(int column, int characters);

  int columns_;
  std::vector<CellStyle> styles_{CellStyle{}};
  std::vector<std::vector<int>> kindLooks_;  // per kind, per column (index c - 1): an index into styles_
  std::vector<quint8> rowKinds_;
  std::vector<quint8> slots_;     // rows x columns
  std::vector<quint32> values_;   // rows x columns: a text's id, or a number's index in numbers_
  std::vector<double> numbers_;
  std::vector<quint64> longDigits_;
  TextIndex texts_;
  std::vector<double> widest_;    // per column: characters times font size / 10
  std::vector<int> characters_;   // per text numbered by textNumber: as the sheet counts them, while building
  QHash<QPair<double, int>, int> shownLength_;  // a number's text length under a look, while building
};

// Blocks of rows built apart (a stretch each, on connections of their own) shown end
// to end as one block; every block has the same kinds of row, so their looks are the first's.
// A numbered column shows, on each of the first `numbered` rows, the row's number from 1.
class ChainedRows : public SheetRows {
 public:
  // The first `rows` rows of `block` (all when below 0) after those added before.
  void add(std::shared_ptr<const ListBlock> block, int rows = -1);
  void numberColumn(int column, int numbered);
  // The kind of row `row` in its block.
  int rowKind(int row) const;

  int rowCount() const override { return starts_.empty() ? 0 : starts_.back(); }
  int columnCount() const override;
  Cell cell(int row, int column) const override;
  const std::vector<CellStyle>& styles() const override;
  double widestText(int column) const override;

 private:
  std::pair<const ListBlock*, int> at(int row) const;  // the block holding `row` and its row there

  std::vector<std::shared_ptr<const ListBlock>> blocks_;
  std::vector<int> starts_;  // the first row of each block, then the end
  int numberedColumn_ = 0, numbered_ = 0;
};

}  // namespace circ
