// What an exported workbook holds, part by part: a small book of the shapes the reports write
// (titles merged across, headings merged down, a body of looks and number formats, totals as
// formulas after it, the last row in a look of its own, a block of rows between stored titles and totals, merges of empty cells,
// of cells beyond the shown columns and past the last row, widths, heights, panes, grid lines,
// sheet names to be mended) is written and read back element by element against the file the
// writer is known to make for it (common/data/workbook_contents.txt).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include "common/core/BuildStop.h"

#include "common/core/ListBlock.h"
#include "common/core/WorkbookWriter.h"
#include "support/WorkbookReadBack.h"

using namespace circ;

namespace {

void fillBills(ReportSheet& s) {
  s.setText(1, 1, "Periodicals Bills");
  s.setFont({1, 1, 1, 6}, sheetFont(12, true, SheetColor::Navy));
  s.setAlignment({1, 1, 1, 6}, HAlign::Centre, VAlign::Centre);
  s.merge({1, 1, 1, 6});
  s.setText(2, 1, "Unit One");
  s.merge({2, 1, 2, 6});
  s.setRowHeight(2, 400);
  // Headings over two rows: the first two merged down, the others named in the second row.
  s.setText(3, 1, "Code");
  s.setText(3, 2, "Name");
  s.setText(3, 3, "Supply");
  s.merge({3, 1, 4, 1});
  s.merge({3, 2, 4, 2});
  s.merge({3, 3, 3, 6});
  const QStringList heads{"Copies", "Rate", "Amount", "Paid"};
  for (int c = 3; c <= 6; ++c) s.setText(4, c, heads[c - 3]);
  s.setFill({3, 1, 4, 6}, SheetColor::LightGrey);
  s.setCellBorders({3, 1, 4, 6});
  s.setAlignment({3, 1, 4, 6}, HAlign::Centre, VAlign::Top, true);
  const QStringList codes{"AG001", "AG002", "AG003", "AG004"};
  const QStringList names{"Raman, Pala", " Leading blank", "A&B <Co> \"Ltd\"", "Thrissur \u2013 \u20b9 agent "};
  for (int i = 0; i < 4; ++i) {
    const int r = 5 + i;
    s.setText(r, 1, codes[i]);
    s.setText(r, 2, names[i]);
    s.setNumber(r, 3, 10 * (i + 1));
    s.setNumber(r, 4, 2.5);
    s.setFormula(r, 5, QString("C%1*D%1").arg(r), 25.0 * (i + 1));
    s.setNumber(r, 6, i == 2 ? -12.345 : 1e-7 * i);
    s.setText(r, 7, "det");
  }
  s.setNumberFormat({5, 3, 9, 3}, "0");
  s.setNumberFormat({5, 4, 9, 6}, "#,##0.00");
  s.setFont({5, 1, 8, 7}, arial8(false));
  // Totals after the body: a caption merged across, live sums, an average of nothing.
  s.setText(9, 1, "Grand Total");
  s.merge({9, 1, 9, 2});
  s.setFormula(9, 3, "SUM(C5:C8)", 100);
  s.setFormula(9, 5, "SUM(E5:E8)", 250);
  s.setFormula(9, 6, "AVERAGE(G5:G8)", std::numeric_limits<double>::quiet_NaN());
  s.setFont({9, 1, 9, 6}, arial8(true, SheetColor::Maroon));
  s.setOutline({9, 1, 9, 6});
  s.setText(9, 7, "gtot");
  s.setNumber(10, 2, std::numeric_limits<double>::infinity());
  s.setFill({10, 4, 10, 4}, SheetColor::Teal);  // a look with no value
  s.merge({11, 3, 11, 4});                      // a merge of cells never written
  s.setText(12, 5, "beyond the shown columns");
  s.merge({12, 5, 12, 10});
  s.setText(13, 3, "first");
  s.setText(13, 4, "hidden by the merge");
  SheetFont italic = arial8(false, SheetColor::Red);
  italic.italic = true;
  s.setFont({13, 3, 13, 5}, italic);
  s.merge({13, 3, 13, 5});
  s.merge({14, 1, 15, 2});  // past the last written row
  s.setRowHeight(16, 600);
  s.setText(16, 2, "Signature");  // the last row, in a look of its own
  s.setFont({16, 2, 16, 2}, sheetFont(14, true, 0x00A000, "Verdana"));
  s.setMarkerColumn(7);
  s.setColumnWidths(1, {1500, 6000, 0, 2000});
  s.setFrozenRows(4);
  s.setFrozenColumns(2);
  s.setShowGridLines(false);
}

// Titles as stored cells, the body as a block of rows, totals stored after it in a look met
// nowhere before them, and a title merged down over the first two rows.
void fillBlockSheet(ReportSheet& s) {
  s.setText(1, 1, "Despatch");
  s.setText(1, 2, "Unit One");
  s.setText(2, 2, "on 10-Dec-2012");
  s.merge({1, 1, 2, 1});
  auto block = std::make_shared<ListBlock>(4);
  CellStyle plain, heading, amount, sub;
  heading.font = arial8(true, SheetColor::Teal);
  amount.numberFormat = "#,##0.000";
  sub.font = arial8(true, SheetColor::Navy);
  sub.numberFormat = "0.0";
  sub.borders = EdgeTop | EdgeBottom;
  const int head = block->addRowKind({heading});
  const int detail = block->addRowKind({plain, plain, amount, amount});
  const int total = block->addRowKind({sub, sub, sub, sub});
  block->startRow(head).text(1, u"North");
  block->startRow(detail).text(1, u"AG001").text(2, u"Raman").number(3, 12).number(4, 1.5);
  block->startRow(detail).text(1, u"AG002").text(2, u"Raman").number(3, 3.25);
  block->startRow(total).text(1, u"Sub Total").number(3, 15.25).number(4, 1.5);
  block->startRow(head).text(1, u"South");
  block->startRow(detail).text(1, u"AG003").text(2, u"Babu").number(4, 7);
  block->finish();
  s.setRows(3, block);
  s.setText(10, 1, "Total");
  s.setNumber(10, 3, 15.25);
  s.setNumber(10, 4, 8.5);
  CellStyle last;
  last.font = sheetFont(9, true, SheetColor::Maroon, "Courier New");
  last.font.underline = true;
  last.font.strike = true;
  last.numberFormat = "0.00;[Red]-0.00";
  last.hAlign = HAlign::Right;
  s.setFont({10, 1, 10, 4}, last.font);
  s.setNumberFormat({10, 3, 10, 4}, last.numberFormat);
  s.setHAlign({10, 1, 10, 4}, HAlign::CentreAcross);
  s.merge({10, 1, 10, 2});
  s.setFrozenRows(2);
}

// The book: the bills, the block sheet under a name that needs mending twice over, and an empty
// sheet with no name; the block sheet is the one shown.
void fillBook(ReportSheet& book) {
  book.setSheetCount(3);
  book.setSheetName(0, "Bills/Summary");
  book.setSheetName(1, "Bills:Summary");
  book.setSheetName(2, "  ");
  book.setCurrentSheet(0);
  fillBills(book);
  book.setCurrentSheet(1);
  fillBlockSheet(book);
}

QString fileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// The file holds what the writer has always written for this book, line by line.
TEST(WorkbookFile, HoldsEveryCellLookWidthMergeAndName) {
  ReportSheet book;
  fillBook(book);
  QTemporaryDir dir;
  const QString path = dir.filePath("book.xlsx");
  ASSERT_EQ(writeXlsx(book, path), "");
  const QString got = test::workbookContents(path);
  const QString want = fileText(QStringLiteral(CIRC_TEST_SOURCE_DIR "/common/data/workbook_contents.txt"));
  ASSERT_FALSE(want.isEmpty());
  const QStringList g = got.split(QLatin1Char('\n')), w = want.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < std::min(g.size(), w.size()); ++i)
    ASSERT_EQ(g[i].toStdString(), w[i].toStdString()) << "line " << i + 1;
  EXPECT_EQ(g.size(), w.size());
  EXPECT_EQ(got, want);
}

namespace {

// The files the program holds open that are already deleted: what a writer's unnamed working
// files would leave behind, taking their space until the program ends.
QStringList deletedFilesHeld() {
  QStringList out;
  for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
    const QString target = fd.symLinkTarget();
    if (target.endsWith(" (deleted)")) out << target;
  }
  return out;
}

}  // namespace

// A stop, whether the rows are being written or packed, leaves no workbook, no temporary file
// beside it, and no working file of the workbook's held open; nor does a whole export of a book
// with an empty sheet.
TEST(WorkbookFile, AStoppedExportLeavesNoFileAndHoldsNone) {
  ReportSheet book;
  fillBook(book);
  // Long enough for its packing to take a while.
  for (int r = 20; r < 150000; ++r) {
    book.setText(r, 1, QStringLiteral("row %1").arg(r));
    book.setNumber(r, 2, r * 1.5);
    book.setText(r, 3, QStringLiteral("agent %1, market road").arg(r % 977));
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("book.xlsx");
  const QStringList heldBefore = deletedFilesHeld();
  struct Case {
    const char* when;
    bool beforeRows;
  };
  for (const Case& c : {Case{"while its rows are written", true}, Case{"while it is packed", false}}) {
    SCOPED_TRACE(c.when);
    BuildControl control;
    // Asked before the first row, the stop lands at the first row's end; asked once every row is
    // written (the done rows reach the total), it lands in the packing.
    std::atomic_bool quit{false};
    std::thread asker([&] {
      while (!quit && !c.beforeRows) {
        const BuildControl::Shown s = control.shown();
        if (s.total > 0 && s.done >= s.total) break;
        std::this_thread::yield();
      }
      control.cancel(nullptr);
    });
    if (c.beforeRows) asker.join();
    EXPECT_THROW(writeXlsx(book, path, &control), BuildCancelled);
    quit = true;
    if (asker.joinable()) asker.join();
    // A packing given up ends on its own thread and removes its file then.
    for (int i = 0; i < 500 && !QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(); ++i) QThread::msleep(10);
    for (int i = 0; i < 500 && deletedFilesHeld() != heldBefore; ++i) QThread::msleep(10);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(deletedFilesHeld(), heldBefore);
  }
  // And the same book, not stopped, is written whole.
  ASSERT_EQ(writeXlsx(book, path), "");
  EXPECT_EQ(test::readBack(path, 2).values.value("A149999"), "row 149999");
  // Written whole, the workbook holds none of its working files open either.
  EXPECT_EQ(deletedFilesHeld(), heldBefore);
}
