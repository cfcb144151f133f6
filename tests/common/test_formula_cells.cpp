/*
 * Checks that a formula cell carries both its formula and the number the caller computed for it,
 * and that both survive an export. The first test works on a ReportSheet in memory. The second
 * writes a two-sheet book into a temporary directory with writeXlsx, then reads that file back
 * through readBack and zipMember.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "common/core/ReportSheet.h"
#include "common/core/WorkbookWriter.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using circ::test::readBack;
using circ::test::ReadSheet;

TEST(FormulaCells, ShowPrintAndReadAsTheirComputedValue) {
  ReportSheet s;
  s.setFormula(7, 4, "SUM(D5:D6)", 1250.5);
  s.setNumberFormat(SheetRange::cell(7, 4), "0.00");
  EXPECT_TRUE(s.isNumber(7, 4));
  EXPECT_TRUE(s.isFormula(7, 4));
  EXPECT_EQ(s.formula(7, 4), "SUM(D5:D6)");
  EXPECT_DOUBLE_EQ(s.number(7, 4), 1250.5);
  EXPECT_EQ(s.text(7, 4), "1250.50");
  // The cell holds a computed number, so the raw text is empty while the shown text comes from
  // that number and its format.
  EXPECT_EQ(s.rawText(7, 4), "");
  EXPECT_EQ(s.rowCount(), 7);
  EXPECT_EQ(s.columnCount(), 4);

  // A leading "=" as a spreadsheet user types it is not part of the formula.
  s.setFormula(8, 4, "=G6-I6", -3);
  EXPECT_EQ(s.formula(8, 4), "G6-I6");

  struct Case {
    const char* what;
    std::function<void(ReportSheet&)> write;
    bool formulaLeft;
  } cases[] = {
      {"a number written over it", [](ReportSheet& x) { x.setNumber(7, 4, 9); }, false},
      {"a text written over it", [](ReportSheet& x) { x.setText(7, 4, "n/a"); }, false},
      {"the cell cleared", [](ReportSheet& x) { x.clearCell(7, 4); }, false},
      {"a format changed", [](ReportSheet& x) { x.setBold(SheetRange::cell(7, 4), true); }, true},
      {"a new computed value", [](ReportSheet& x) { x.setFormula(7, 4, "SUM(D5:D6)", 10); }, true},
  };
  // A fresh sheet for each case keeps one overwrite from affecting the next.
  for (const Case& c : cases) {
    ReportSheet x;
    x.setFormula(7, 4, "SUM(D5:D6)", 1250.5);
    c.write(x);
    EXPECT_EQ(x.isFormula(7, 4), c.formulaLeft) << c.what;
    if (!c.formulaLeft) {
      EXPECT_EQ(x.formula(7, 4), "") << c.what;
    }
  }
}

// Two named sheets, the first with a live formula column per row and a Total formula, the second
// empty but for its titles: both sheets come back, formulas with their values.
TEST(FormulaCells, ExportedTwoSheetWorkbookKeepsFormulasAndValues) {
  QTemporaryDir dir;
  ReportSheet book;
  book.setSheetCount(2);
  book.setSheetName(0, "Outstanding");
  book.setSheetName(1, "Summary");
  book.setCurrentSheet(0);
  book.setText(5, 1, "Agent");
  const double g[] = {500, 720.25}, i[] = {120, 20.25};
  for (int k = 0; k < 2; ++k) {
    const int r = 6 + k;
    book.setNumber(r, 7, g[k]);
    book.setNumber(r, 9, i[k]);
    // The caller supplies the result with the formula: row 6 gives G6-I6 with 500 - 120 = 380, row
    // 7 gives 720.25 - 20.25 = 700, hence the 1080 passed for J8.
    book.setFormula(r, 10, QString("G%1-I%1").arg(r), g[k] - i[k]);
  }
  book.setFormula(8, 10, "SUM(J6:J7)", 1080);
  book.setCurrentSheet(1);
  book.setText(1, 1, "Summary of promoters");

  const QString path = dir.filePath("two.xlsx");
  // An empty string means success. ASSERT ends the test on an error, as the reads below need the
  // written file.
  ASSERT_EQ(writeXlsx(book, path), "");
  const ReadSheet first = readBack(path, 1);
  EXPECT_EQ(first.formulas.value("J6"), "G6-I6");
  EXPECT_EQ(first.formulas.value("J7"), "G7-I7");
  EXPECT_EQ(first.formulas.value("J8"), "SUM(J6:J7)");
  EXPECT_EQ(first.values.value("J6"), "380");
  EXPECT_EQ(first.values.value("J7"), "700");
  EXPECT_EQ(first.values.value("J8"), "1080");
  EXPECT_TRUE(first.numeric.value("J8"));
  // Plain numbers stay plain values.
  EXPECT_EQ(first.values.value("G7"), "720.25");
  EXPECT_FALSE(first.formulas.contains("G7"));

  const ReadSheet second = readBack(path, 2);
  EXPECT_EQ(second.values.value("A1"), "Summary of promoters");
  EXPECT_TRUE(second.formulas.isEmpty());
  // Sheet names are stored in the package's workbook part, not in the sheets' own parts, so the
  // raw XML is searched for them.
  const QByteArray names = circ::test::zipMember(path, "xl/workbook.xml");
  EXPECT_TRUE(names.contains("name=\"Outstanding\""));
  EXPECT_TRUE(names.contains("name=\"Summary\""));
}
