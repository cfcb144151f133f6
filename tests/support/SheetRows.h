#pragma once
// Rows of a report sheet as texts, the cells of a row joined by "|" as the sheet shows them.
#include <gtest/gtest.h>

#include <QStringList>

#include "common/core/ReportSheet.h"

namespace circ::test {

inline QStringList sheetRows(const ReportSheet& s, int from, int to, int columns) {
  QStringList out;
  for (int r = from; r <= to; ++r) {
    QStringList cells;
    for (int c = 1; c <= columns; ++c) cells << s.text(r, c);
    out << cells.join('|');
  }
  return out;
}

// A sheet whose rows stand as a block reads as the same rows written cell by cell: sizes, active
// cell, marker column, and every cell's kind, texts, number, formula and look, and every row's kind.
inline void expectSameCells(const ReportSheet& block, const ReportSheet& cells) {
  ASSERT_NE(block.rows(), nullptr);
  EXPECT_EQ(cells.rows(), nullptr);
  ASSERT_EQ(block.rowCount(), cells.rowCount());
  ASSERT_EQ(block.columnCount(), cells.columnCount());
  EXPECT_EQ(block.activeRow(), cells.activeRow());
  EXPECT_EQ(block.activeColumn(), cells.activeColumn());
  EXPECT_EQ(block.topRow(), cells.topRow());
  EXPECT_EQ(block.markerColumn(), cells.markerColumn());
  for (int r = 1; r <= cells.rowCount(); ++r) {
    EXPECT_EQ(block.rowKind(r), cells.rowKind(r)) << r;
    for (int c = 1; c <= cells.columnCount() + 1; ++c) {
      EXPECT_EQ(block.kind(r, c), cells.kind(r, c)) << r << "," << c;
      EXPECT_EQ(block.rawText(r, c), cells.rawText(r, c)) << r << "," << c;
      EXPECT_EQ(block.text(r, c), cells.text(r, c)) << r << "," << c;
      EXPECT_EQ(block.number(r, c), cells.number(r, c)) << r << "," << c;
      EXPECT_EQ(block.formula(r, c), cells.formula(r, c)) << r << "," << c;
      EXPECT_EQ(block.style(r, c), cells.style(r, c)) << r << "," << c;
    }
  }
}

}  // namespace circ::test
