#pragma once
// The despatch body written as a block of rows against the same report written cell by cell.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "SheetChecks.h"
#include "printorder/core/MultiDaySheets.h"

namespace circ::test {

using MultiDayFill = MultiDaySheets (*)(ReportSheet&, ReportSheet&, const MultiDayReport&, const MultiDaySheetSpec&,
                                        const QString&);

// Lays out fresh sheets of `spec`, fills one pair from `report` by `blocks` and one by `cells`,
// and expects both alike: where the body ends, the rows counted and every cell of both sheets;
// then Avoid Zero applied to both, ticked or not in the order of `avoidZero`, hides and
// numbers the same rows.
inline void expectBlocksAsCells(const MultiDayReport& report, const MultiDaySheetSpec& spec, MultiDayFill blocks,
                                MultiDayFill cells, std::initializer_list<bool> avoidZero, const std::string& what) {
  ReportSheet bd, bs, cd, cs;
  layOutMultiDaySheets(bd, bs, spec);
  layOutMultiDaySheets(cd, cs, spec);
  const MultiDaySheets block = blocks(bd, bs, report, spec, "CITY UNIT");
  const MultiDaySheets cell = cells(cd, cs, report, spec, "CITY UNIT");
  ASSERT_NE(bd.rows(), nullptr) << what;
  EXPECT_EQ(block.rowCounter, cell.rowCounter) << what;
  EXPECT_EQ(block.despatch.lastRow, cell.despatch.lastRow) << what;
  expectSameSheet(bd, cd, what + ", despatch");
  expectSameSheet(bs, cs, what + ", summary");
  for (const bool on : avoidZero) {
    applyAvoidZero(bd, block, report, on);
    applyAvoidZero(cd, cell, report, on);
    for (int r = 1; r <= cd.rowCount(); ++r) EXPECT_EQ(bd.rowHeight(r), cd.rowHeight(r)) << what << " row " << r;
    expectSameSheet(bd, cd, what + (on ? ", zeros hidden" : ", zeros shown"));
  }
}

}  // namespace circ::test
