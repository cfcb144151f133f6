/*
 * Checks how a filled report sheet becomes an .xlsx workbook, both in what the file holds and in
 * how the user is asked about it. The first tests call writeXlsx directly and read the file back,
 * comparing values, number flags, column widths, hidden columns, merges and sheet names. The later
 * ones go through SheetExport, which adds the save dialog, the overwrite question and the
 * messages. There plat() plays the user: the test sets its answers before the call and reads the
 * recorded messages and save calls after it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QXmlStreamReader>

#include "common/core/Config.h"
#include "common/core/ListBlock.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkbookWriter.h"
#include "common/ui/ReportSheetModel.h"
#include "common/ui/SheetExport.h"
#include "support/DbTest.h"
#include "support/WorkbookReadBack.h"
#include "DespatchSheet.h"

using namespace circ;
using circ::test::readBack;
using circ::test::ReadSheet;
using circ::test::zipMember;

namespace {

// A file that can't be opened gives an empty array, so a comparison with expected content fails
// instead of stopping the test.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small despatch sheet: titles, captions, a group, two agents, totals, hidden columns.
void fillDespatch(ReportSheet& s) {
  const ReportLayout& layout = test::despatchLayout();
  // The titles land in rows 1 to 3 and the captions in row 4, so the report's own rows start at 5.
  // The 4 and 7 passed to SheetExport further down are the caption row and the last row filled
  // here.
  layout.apply(s, {"ZQ - Daily", "Unit One", "Despatch List on 10-Dec-2012"});
  s.setText(5, 1, "North");
  // Besides its formatting this writes the row's marker into column 9: the test below finds
  // "edname" in I5, which no setText here puts there.
  layout.finishRow(s, 5, RowKind::GroupHeading);
  s.setText(6, 1, "AG001");
  s.setText(6, 2, "Raman, Pala");
  s.setNumber(6, 3, 25);
  s.setNumber(6, 5, 3);  // billable free, in a hidden column
  s.setNumber(6, 6, 2.5);
  s.setNumber(6, 8, 27.5);
  layout.finishRow(s, 6, RowKind::Detail);
  s.setText(7, 1, "Sub Total");
  // Given as text on purpose, unlike the 25 of row 6: the pair shows that the export keeps the
  // kind of a cell and does not turn digits into a number.
  s.setText(7, 3, "25");
  s.setText(7, 7, "0");
  layout.finishRow(s, 7, RowKind::SubTotal);
}

}  // namespace

class SheetExportTest : public test::DbTest {};

TEST_F(SheetExportTest, WorkbookHoldsTheCellsWidthsAndHiddenColumns) {
  ReportSheet s;
  fillDespatch(s);
  // The order is first row, first column, last row, last column, so this is A2:C2.
  s.merge({2, 1, 2, 3});
  const QString path = tmp.filePath("despatch.xlsx");
  // writeXlsx returns an error text, empty on success. A failure ends the test here, as there
  // would be no file worth reading.
  ASSERT_EQ(writeXlsx(s, path), "");

  const ReadSheet w = readBack(path);
  EXPECT_EQ(w.values["A1"], "ZQ - Daily");
  EXPECT_EQ(w.values["A2"], "Unit One");
  EXPECT_EQ(w.values["A3"], "Despatch List on 10-Dec-2012");
  EXPECT_EQ(w.values["B4"], "Agent Name");
  EXPECT_EQ(w.values["E4"], "Billable Free");
  EXPECT_EQ(w.values["A5"], "North");
  EXPECT_EQ(w.values["I5"], "edname");  // the hidden marker column is written
  EXPECT_EQ(w.values["B6"], "Raman, Pala");
  EXPECT_EQ(w.values["C6"], "25");
  EXPECT_TRUE(w.numeric["C6"]);
  EXPECT_EQ(w.values["E6"], "3");  // a hidden column keeps its value in the file
  EXPECT_EQ(w.values["F6"], "2.5");
  EXPECT_EQ(w.values["C7"], "25");
  EXPECT_FALSE(w.numeric["C7"]);  // totals written as text stay text
  EXPECT_EQ(w.values["I7"], "subtot");
  // The total catches a stray or lost cell that the single checks miss. As w is const, the lookups
  // above add no keys and cannot raise the count.
  EXPECT_EQ(w.values.size(), 24);

  ASSERT_EQ(w.cols.size(), 9);
  // Sheet widths are in 1/256 of a character, and 0 means hidden. Column A: 1800 / 256 + 0.71 is
  // about 7.74 in the file.
  const double widths[] = {1800, 17350, 2000, 2000, 0, 1750, 0, 2850, 0};
  for (int c = 0; c < 9; ++c) {
    // Each column has an entry of its own, not one shared by a run of equal columns; the index c
    // relies on that.
    EXPECT_EQ(w.cols[c].min, c + 1);
    EXPECT_EQ(w.cols[c].hidden, widths[c] == 0) << c;
    if (widths[c] > 0) {
      EXPECT_NEAR(w.cols[c].width, widths[c] / 256.0 + 0.71, 0.1) << c;
    }
  }
  EXPECT_EQ(w.merges, QStringList{"A2:C2"});
  // The top left cell of the scrolling part: rows 1 to 4 stay in place, and no column is frozen.
  EXPECT_EQ(w.frozenTopLeft, "A5");
  EXPECT_FALSE(w.gridLinesShown);
  // 20 twips make a point, so 500 twips are 25 points.
  EXPECT_EQ(w.rowHeights.value(1), 25.0);  // 500 twips
}

// The marker column of a sheet is the report's own: a view does not show it, and an export
// writes it with every other cell the sheet holds, hidden, as it hides the empty columns that
// stand only because the marker lay beyond them; the file shows what the window shows. A hidden
// column of the report (a key) is written as before.
TEST_F(SheetExportTest, TheMarkerColumnIsNotShownAndIsWrittenHidden) {
  // The shown count is the last column of the report proper, not a count of visible ones. Marker
  // 11 leaves 9, as column 10 is empty; marker 16 with a value in 17 leaves 17, the marker lying
  // inside; marker 9 leaves 8.
  struct Case {
    const char* what;
    int marker;       // the marker column
    int lastValue;    // a column of the report beyond it, 0 for none
    int shown;        // the columns shown, and shown in the file
  } cases[] = {{"marker beyond the report and an empty column", 11, 0, 9},
               {"marker between the report's columns", 16, 17, 17},
               {"marker as the last laid-out column", 9, 0, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportSheet s;
    s.setColumnCount(9);
    for (int col = 1; col <= 8; ++col) s.setText(4, col, QStringLiteral("H%1").arg(col));
    // Zero width hides the column but does not take it out of the shown count: the first case
    // still expects 9.
    s.setColumnWidth(9, 0);
    s.setText(5, 9, "KEY1");  // a hidden key of the report
    s.setMarkerColumn(c.marker);
    s.setText(5, c.marker, "det");
    s.setText(6, c.marker, "gtot");
    if (c.lastValue) s.setNumber(5, c.lastValue, 42);
    s.merge({1, 1, 1, c.marker});  // a title across the sheet, its marker column too
    s.setText(1, 1, "Title");
    EXPECT_EQ(s.shownColumnCount(), c.shown);
    EXPECT_EQ(s.text(5, c.marker), "det") << "the report still reads its markers";
    ReportSheetModel model(&s);
    EXPECT_EQ(model.columnCount(), c.shown);
    const QString path = tmp.filePath("marked.xlsx");
    ASSERT_EQ(writeXlsx(s, path), "");
    const ReadSheet w = readBack(path);
    // One letter is enough only up to column 26; the markers here give K, P and I.
    const QString marker = QString(QChar('A' + c.marker - 1));
    EXPECT_EQ(w.values.value(marker + "5"), "det") << "every marker is written";
    EXPECT_EQ(w.values.value(marker + "6"), "gtot");
    EXPECT_EQ(w.values.value("A1"), "Title");
    for (int col = 1; col <= s.columnCount(); ++col) {
      // With marker 11 this hides columns 9, 10 and 11: the key, the empty one and the marker.
      // With marker 16 it hides 9 and 16, while the empty columns 10 to 15 stay visible because 17
      // lies beyond them.
      const bool hidden = col == c.marker || col > c.shown || col == 9;
      EXPECT_EQ(w.columnHidden(col), hidden) << "column " << col;
    }
    for (int col = 1; col <= 8; ++col)
      if (col != c.marker) {
        EXPECT_EQ(w.values.value(QChar('A' + col - 1) + QStringLiteral("4")), QStringLiteral("H%1").arg(col));
      }
    // The merge reached as far as the marker and is cut back only if that lies past the shown
    // columns: marker 11 with 9 shown gives I1, 16 with 17 shown stays P1, 9 with 8 shown gives
    // H1.
    const QString titleEnd = QChar('A' + std::min(c.marker, c.shown) - 1) + QStringLiteral("1");
    EXPECT_EQ(w.merges, QStringList{"A1:" + titleEnd}) << "the title's merge ends with the columns shown";
    if (c.marker != 9) {
      EXPECT_EQ(w.values.value("I5"), "KEY1");  // else the marker took the key's column
    }
    if (c.lastValue) {
      EXPECT_EQ(w.values.value("Q5"), "42");
    }
  }
}

// A block of rows (a long list) keeps its markers as the stored cells do.
TEST_F(SheetExportTest, ABlockOfRowsKeepsItsMarkersToo) {
  ReportSheet s;
  s.setColumnCount(4);
  s.setText(2, 1, "H1");  // column 3 holds cells of the block alone
  auto block = std::make_shared<ListBlock>(4);
  const int detail = block->addRowKind({});
  block->startRow(detail).text(1, u"AG1").number(3, 12).text(4, u"det");
  block->startRow(detail).text(1, u"Total").number(3, 12).text(4, u"gtot");
  block->finish();
  // The block's first row becomes sheet row 3, so "Total" is in row 4.
  s.setRows(3, block);
  // Set after the rows are in place, where the test above sets it before its markers are written;
  // the result must be the same.
  s.setMarkerColumn(4);
  EXPECT_EQ(s.text(4, 4), "gtot") << "the report still reads its markers";
  // Column 3 counts although only the block has cells in it.
  EXPECT_EQ(s.shownColumnCount(), 3);
  EXPECT_EQ(ReportSheetModel(&s).columnCount(), 3);
  const QString path = tmp.filePath("block.xlsx");
  ASSERT_EQ(writeXlsx(s, path), "");
  const ReadSheet w = readBack(path);
  EXPECT_EQ(w.values.value("A4"), "Total");
  EXPECT_EQ(w.values.value("C3"), "12");
  EXPECT_EQ(w.values.value("D3"), "det");
  EXPECT_EQ(w.values.value("D4"), "gtot");
  EXPECT_FALSE(w.columnHidden(3));
  EXPECT_TRUE(w.columnHidden(4));
}

TEST_F(SheetExportTest, EverySheetOfTheBookIsWritten) {
  ReportSheet s;
  s.setText(1, 1, "despatch");
  s.setSheetCount(5);
  // Sheet indexes start at 0 here, while readBack counts from 1: what is written with current
  // sheet 2 is read as sheet 3. Excel allows neither / nor ? in a sheet name, so both are dropped.
  s.setSheetName(1, "Print/Order?");
  s.setSheetName(2, "Proforma Outstanding ");  // the trailing blank is the report's own
  s.setSheetName(3, "'Summary'");
  s.setSheetName(4, "   ");
  s.setCurrentSheet(1);
  s.setNumber(2, 2, 7);
  s.setCurrentSheet(2);
  // The leading apostrophe marks the entry as text: it is not part of the value, and the zeros
  // survive.
  s.setEntry(1, 1, "'0012");
  const QString path = tmp.filePath("book.xlsx");
  ASSERT_EQ(writeXlsx(s, path), "");
  EXPECT_EQ(readBack(path, 1).values["A1"], "despatch");
  EXPECT_EQ(readBack(path, 2).values["B2"], "7");
  EXPECT_EQ(readBack(path, 3).values["A1"], "0012");
  const QByteArray book = zipMember(path, "xl/workbook.xml");
  EXPECT_TRUE(book.contains("name=\"PrintOrder\""));
  EXPECT_TRUE(book.contains("name=\"Proforma Outstanding \"")) << book.constData();
  EXPECT_TRUE(book.contains("name=\"Summary\"")) << "no apostrophe at either end";
  EXPECT_TRUE(book.contains("name=\"Sheet5\"")) << "a name of blanks alone";
}

TEST_F(SheetExportTest, LargeReportIsWrittenWhole) {
  ReportSheet s;
  s.setColumnCount(40);
  for (int r = 1; r <= 10000; ++r)
    for (int c = 1; c <= 40; ++c) s.setNumber(r, c, r + c / 100.0);
  s.setBold({1, 1, 10000, 40}, true);
  const QString path = tmp.filePath("large.xlsx");
  ASSERT_EQ(writeXlsx(s, path), "");
  const ReadSheet w = readBack(path);
  // AN is column 40 (26 + 14), and its last cell holds 10000 + 40 / 100 = 10000.4.
  EXPECT_EQ(w.dimension, "A1:AN10000");
  EXPECT_EQ(w.values["AN10000"], "10000.4");
  EXPECT_EQ(w.values.size(), 400000);
}

TEST_F(SheetExportTest, ProposedNameGoesIntoExcelFilesCreatedBeforeTheDialog) {
  ReportSheet s;
  fillDespatch(s);
  ASSERT_FALSE(QDir(exportFolder()).exists());
  plat().acceptSuggested = true;
  const QString name = "Despatch Report -  U01 10-Dec-2012";
  EXPECT_EQ(SheetExport(s, {name, 4, 7}), ExportResult::Written);

  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].folder, QDir(Config::dataFolder()).filePath("Excel Files"));
  EXPECT_EQ(plat().saveCalls[0].suggested, name);
  EXPECT_EQ(plat().saveCalls[0].caption, "");
  const QString written = QDir(exportFolder()).filePath(name + ".xlsx");
  EXPECT_TRUE(QFileInfo::exists(written));
  EXPECT_EQ(readBack(written).values["A6"], "AG001");
  EXPECT_TRUE(plat().messages.empty());  // no question for a new file, no message after
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(exportFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SheetExportTest, EmptySheetIsRefusedBeforeTheDialog) {
  ReportSheet s;
  fillDespatch(s);
  plat().acceptSuggested = true;
  // The sheet is filled as before, so the refusal comes from the row numbers passed, 4 and 4, not
  // from looking at the cells.
  EXPECT_EQ(SheetExport(s, {"Despatch Report -  U01 10-Dec-2012", 4, 4}), ExportResult::Empty);
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_TRUE(plat().saveCalls.empty());
  EXPECT_FALSE(QDir(exportFolder()).exists());

  // A list sheet with its captions in row 1; a report without the test exports the captions.
  plat().clear();
  // The last two values are equal, 1 and 1, and the export is refused; with 0 and -1 the next call
  // goes through.
  EXPECT_EQ(SheetExport(s, {"List", 4, 1, 1}), ExportResult::Empty);
  EXPECT_EQ(SheetExport(s, {"Scheme Test", 4, 0, -1}), ExportResult::Written);
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
}

TEST_F(SheetExportTest, OverwriteQuestionNoKeepsTheFileYesReplacesIt) {
  ReportSheet s;
  fillDespatch(s);
  QDir().mkpath(exportFolder());
  const QString path = QDir(exportFolder()).filePath("dlist.xlsx");
  {
    // The block closes the file at its end, so the text is on disk before the export meets it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the earlier export");
  }
  plat().saveAnswer = path;
  plat().answer(false);
  EXPECT_EQ(SheetExport(s, {"dlist", 4, 7}), ExportResult::Declined);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Are you sure you want to overwrite");
  EXPECT_TRUE(plat().messages[0].question);
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(plat().messages[0].title, kAppTitle);
  EXPECT_EQ(fileBytes(path), "the earlier export");

  plat().answer(true);
  EXPECT_EQ(SheetExport(s, {"dlist", 4, 7}), ExportResult::Written);
  EXPECT_EQ(readBack(path).values["A1"], "ZQ - Daily");
}

TEST_F(SheetExportTest, ChosenNamesBecomeWorkbookNames) {
  ReportSheet s;
  fillDespatch(s);
  // Only a workbook ending is kept or replaced, in either case of letters. In "e.f g" the part
  // after the dot is no such ending, so .xlsx is added and nothing is cut.
  struct Case {
    QString chosen, written;
  } cases[] = {
      {"a.xlsx", "a.xlsx"}, {"b.XLSX", "b.XLSX"}, {"c.xls", "c.xlsx"}, {"d", "d.xlsx"}, {"e.f g", "e.f g.xlsx"},
  };
  for (const Case& c : cases) {
    plat().saveAnswer = tmp.filePath(c.chosen);
    EXPECT_EQ(SheetExport(s, {"x", 1, 7}), ExportResult::Written);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath(c.written))) << c.chosen.toStdString();
  }
}

TEST_F(SheetExportTest, CancelWritesNothingAndSaysNothing) {
  ReportSheet s;
  fillDespatch(s);
  // An empty answer stands for a cancelled dialog.
  plat().saveAnswer.clear();
  EXPECT_EQ(SheetExport(s, {"dlist", 4, 7}), ExportResult::Cancelled);
  EXPECT_TRUE(plat().messages.empty());
  // The list is also empty when the folder does not exist, so this holds whether or not the folder
  // was made before the dialog.
  EXPECT_TRUE(QDir(exportFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SheetExportTest, WriteFailureShowsItsOwnText) {
  ReportSheet s;
  fillDespatch(s);
  // A folder stands where the file should go.
  QDir().mkpath(tmp.filePath("held.xlsx"));
  plat().saveAnswer = tmp.filePath("held.xlsx");
  // The path exists, so the overwrite question comes first and needs a yes; the failure is
  // therefore the second message.
  plat().answer(true);
  EXPECT_EQ(SheetExport(s, {"held", 4, 7}), ExportResult::Failed);
  ASSERT_EQ(plat().messages.size(), 2u);
  EXPECT_TRUE(plat().messages[1].text.contains("is a folder"));
  EXPECT_EQ(plat().messages[1].icon, Icon::Information);
  EXPECT_TRUE(QFileInfo(tmp.filePath("held.xlsx")).isDir());

  // A folder that does not exist.
  plat().clear();
  // Nothing stands at this path, so no question is asked and the failure is the only message.
  plat().saveAnswer = tmp.filePath("missing/out.xlsx");
  EXPECT_EQ(SheetExport(s, {"out", 4, 7}), ExportResult::Failed);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].text.startsWith("Path not found"));
}
