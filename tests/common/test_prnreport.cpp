#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unicode/ucnv.h>
#include <unistd.h>

#include "common/core/ColumnPrint.h"
#include "common/core/Config.h"
#include "common/core/EscP.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "support/DbTest.h"
#include "support/PrivateCups.h"
#include "support/ServerInfo.h"
#include "support/WidgetTest.h"
#include "DespatchSheet.h"

using namespace circ;

namespace {

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<QByteArray> prnLines(const QString& path) {
  QByteArray all = fileBytes(path);
  EXPECT_TRUE(all.endsWith("\r\n"));
  all.chop(1);
  return all.split('\n');  // every line keeps its CR; checked below
}

// A despatch list of `groups` groups of `agents` agents, with sub totals and the grand total.
void fillDespatch(ReportSheet& s, int groups, int agents) {
  namespace D = DespatchCol;
  const ReportLayout& l = test::despatchLayout();
  l.apply(s, {"ZQ - Zavodnik Daily", "Kottayam", "Despatch List on 10-Dec-2012"});
  int r = 4, grand = 0;
  for (int g = 1; g <= groups; ++g) {
    if (g > 1) l.finishRow(s, ++r, RowKind::Blank);
    s.setText(++r, D::Code, QString("Edition %1").arg(g));
    l.finishRow(s, r, RowKind::GroupHeading);
    int sum = 0;
    for (int a = 1; a <= agents; ++a) {
      const int copies = g * 100 + a;
      s.setText(++r, D::Code, QString("AG%1%2").arg(g).arg(a, 3, 10, QChar('0')));
      s.setText(r, D::Name, QString("Agent %1 of a rather long name, Its Place").arg(a));
      s.setNumber(r, D::Sale, copies);
      s.setNumber(r, D::Scheme, a % 3);
      s.setNumber(r, D::Free, 1);
      s.setNumber(r, D::Total, copies + a % 3 + 1);
      l.finishRow(s, r, RowKind::Detail);
      sum += copies + a % 3 + 1;
    }
    s.setText(++r, D::Code, "Sub Total");
    s.setText(r, D::Total, QString::number(sum));
    l.finishRow(s, r, RowKind::SubTotal);
    grand += sum;
  }
  l.finishRow(s, ++r, RowKind::Blank);
  s.setText(++r, D::Code, "Grand Total");
  s.setText(r, D::Total, QString::number(grand));
  l.finishRow(s, r, RowKind::GrandTotal);
}

// The despatch list printout, as its report window describes it to the frame.
PrnFrame despatchFrame(const ReportSheet& s) {
  const QList<PrnField> detail{{1, 10, "L"}, {2, 30, "L"}, {3, 10, "R"}, {4, 10, "R"}, {6, 10, "R"}, {8, 10, "R"}};
  const QList<PrnField> total{{1, 12, "L"}, {2, 28, "L"}, {3, 10, "R"}, {4, 10, "R"}, {6, 10, "R"}, {8, 10, "R"}};
  PrnFrame f;
  f.fileName = "dlist";
  f.header = standardPageHeader(s, 4, detail);
  f.markerColumn = 9;
  f.firstBodyRow = 5;
  f.breakLine = 64;
  f.writeRow = [&s, detail, total](PrnReport& out, PrnRow& row) {
    if (row.marker == "edname") {
      if (!row.firstBodyRow) out.emptyLine();
      out.line("\\E"_prn + PadText(s.text(row.row, 1), 35, "L") + "\\e"_prn);
      out.emptyLine();
    } else if (row.marker == "subtot") {
      out.dashLine();
      out.line("\\D"_prn + PrnReport::fields(s, row.row, total) + "\\d"_prn);
      out.dashLine();
    } else if (row.marker == "gtot") {
      out.dashLine();
      out.line("\\D"_prn + PrnReport::fields(s, row.row, total) + "\\d"_prn);
    } else {
      out.line(PrnReport::fields(s, row.row, detail));
    }
  };
  return f;
}

// Splits a printout into pages of `pageLines` and checks the frame every page shares.
void checkPages(const QList<QByteArray>& lines, int pageLines, int pages) {
  ASSERT_EQ(lines.size(), pageLines * pages);
  for (const QByteArray& l : lines) {
    ASSERT_TRUE(l.endsWith('\r'));
    EXPECT_FALSE(l.chopped(1).contains('\r'));
  }
  for (int p = 0; p < pages; ++p) {
    const int at = p * pageLines;
    EXPECT_TRUE(lines[at].startsWith("\\E\\D")) << p;
    EXPECT_EQ(lines[at + 3], QByteArray(80, '-') + '\r');
    EXPECT_EQ(lines[at + 5], QByteArray(80, '-') + '\r');
  }
}

}  // namespace

TEST(PadTextRule, FieldsAreCutThenPadded) {
  struct Case {
    QString text;
    int width;
    QString align, out;
  } cases[] = {
      {"abc", 6, "L", "abc   "},   {"abc", 6, "R", "   abc"}, {"abc", 6, "C", " abc  "}, {"abcd", 7, "C", " abcd  "},
      {"abcdef", 4, "L", "abcd"},  {"123456", 4, "R", "1234"},  // a wide figure loses its last digits
      {"", 3, "L", "   "},        {"abc", 0, "R", ""},          {"abc", 3, "C", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(PadText(c.text, c.width, c.align), c.out) << c.text.toStdString();
}

// A printout's table part made from the declared columns: each printed column at its width and
// alignment, its cell written as the column says; a column of print width 0 leaves no field.
TEST(ColumnPrint, TheTablePartFollowsTheDeclaredColumns) {
  ReportSheet s;
  s.setText(4, 1, "Code");
  s.setText(4, 3, "Bill");
  s.setText(6, 1, "A1");
  s.setText(6, 2, "hidden");
  for (int c = 3; c <= 6; ++c) s.setNumber(6, c, 1234.567);
  s.setNumberFormat(SheetRange::row(6, 3, 6), "#,##");
  s.setText(6, 7, "n/a");
  const QList<ReportColumn> columns{
      {.caption = "Code", .printWidth = 4},
      {.caption = "Name"},
      {.caption = "Bill", .number = true, .printWidth = 9, .printAlign = "R", .printAs = PrintAs::Text},
      {.caption = "Whole", .number = true, .printWidth = 6, .printAlign = "R", .printAs = PrintAs::Whole},
      {.caption = "Two", .number = true, .printWidth = 9, .printAlign = "R", .printAs = PrintAs::TwoDecimals},
      {.caption = "Shown", .number = true, .printWidth = 9, .printAlign = "C", .printAs = PrintAs::ShownTwoDecimals},
      {.caption = "Text", .printWidth = 4, .printAs = PrintAs::TwoDecimals},
  };
  EXPECT_EQ(printedRow(s, 6, columns), "A1  " "    1,235" "  1235" "  1234.57" " 1235.00 " "n/a ");
  EXPECT_EQ(printedRow(s, 6, columns, {.first = 3, .last = 4}), "    1,235  1235");
  // A plain figure: the number without the sheet's format; a text as it stands.
  const QList<ReportColumn> plain{
      {.printWidth = 4}, {}, {.number = true, .printWidth = 9, .printAlign = "R", .printAs = PrintAs::Plain}};
  EXPECT_EQ(printedRow(s, 6, plain), "A1  " " 1234.567");
  EXPECT_EQ(printedCell(s, 6, 7, PrintAs::Plain), "n/a");
  EXPECT_EQ(printedCell(s, 6, 2, PrintAs::Plain), "hidden");
  // A figure in the general format whatever its column's format (copies as stored); a text as stored.
  s.setNumber(7, 3, 48);
  s.setNumberFormat(SheetRange::cell(7, 3), "0.00");
  EXPECT_EQ(printedCell(s, 7, 3, PrintAs::Text), "48.00");
  EXPECT_EQ(printedCell(s, 7, 3, PrintAs::General), "48");
  EXPECT_EQ(printedCell(s, 6, 3, PrintAs::General), "1234.567");
  EXPECT_EQ(printedCell(s, 6, 7, PrintAs::General), "n/a");
  EXPECT_EQ(printedCaptions(s, 4, columns, {.last = 3}), "Code" "     Bill");
  EXPECT_EQ(printedWidth(columns, 1, 3), 13);
  EXPECT_EQ(printedWidth(columns), 41);
  const QList<PrnField> fields = printFields(columns);
  ASSERT_EQ(fields.size(), 6);
  EXPECT_EQ(fields[1].column, 3);
  EXPECT_EQ(fields[1].width, 9);
  EXPECT_EQ(fields[1].align, "R");
  EXPECT_EQ(PrnReport::fields(s, 4, fields), printedCaptions(s, 4, columns));
}

// An amount as the machine rounds it (1.005 is a little under), a list date in ten places, a
// field's own blanks before it, and a total's line over some of the columns at its own widths.
TEST(ColumnPrint, FiguresDatesGapsAndATotalsLineFromTheDeclaredColumns) {
  ReportSheet s;
  struct Case {
    double value;
    QString fixed, two;
  } cases[] = {{1.005, "1.00", "1.01"}, {1234.5, "1234.50", "1234.50"}, {-0.004, "-0.00", "0.00"}, {2.675, "2.67", "2.68"}};
  for (const Case& c : cases) {
    s.setNumber(6, 1, c.value);
    EXPECT_EQ(printedCell(s, 6, 1, PrintAs::FixedTwoDecimals), c.fixed) << c.value;
    EXPECT_EQ(printedCell(s, 6, 1, PrintAs::TwoDecimals), c.two) << c.value;
  }
  s.setText(6, 1, "Grand Total");
  EXPECT_EQ(printedCell(s, 6, 1, PrintAs::FixedTwoDecimals), "Grand Total");
  s.setText(6, 2, "02-May-2012");
  EXPECT_EQ(printedCell(s, 6, 2, PrintAs::NumericDate), "02-05-2012");
  s.setText(6, 2, "not a date");
  EXPECT_EQ(printedCell(s, 6, 2, PrintAs::NumericDate), "not a date");

  s.setText(6, 1, "7");
  s.setText(6, 2, "Unit One");
  s.setNumber(6, 3, 12.5);
  s.setText(7, 1, "Grand Total");
  s.setNumber(7, 3, 100);
  const QList<ReportColumn> columns{
      {.printWidth = 3},
      {.printWidth = 10, .printGap = 2},
      {.number = true, .printWidth = 8, .printAlign = "R", .printAs = PrintAs::FixedTwoDecimals},
  };
  EXPECT_EQ(printedRow(s, 6, columns), "7  " "  Unit One  " "   12.50");
  EXPECT_EQ(printedRow(s, 6, columns, {.between = " "}), "7  " "   Unit One  " "    12.50");
  const QList<PrnField> fields = printFields(columns, 1);
  ASSERT_EQ(fields.size(), 3);
  EXPECT_EQ(fields[0].gap, 0);
  EXPECT_EQ(fields[1].gap, 3);
  EXPECT_EQ(fields[2].gap, 1);
  // The caption over the first two places, the figure as declared, then further off and left.
  const QList<ReportColumn> total = printedOnly(columns, {{.column = 1, .printWidth = 15}, {.column = 3}});
  EXPECT_EQ(printedRow(s, 7, total), "Grand Total    " "  100.00");
  EXPECT_EQ(total[1].printWidth, 0);
  EXPECT_EQ(total[1].printGap, 2);
  const QList<ReportColumn> apart =
      printedOnly(columns, {{.column = 1, .printWidth = 11}, {.column = 3, .printWidth = 7, .printAlign = "L", .printGap = 4}});
  EXPECT_EQ(printedRow(s, 7, apart), "Grand Total" "    " "100.00 ");
}

TEST(EscPConversion, MarksBecomePrinterCodes) {
  struct Case {
    QByteArray prn, escp;
  } cases[] = {
      {"plain\r\n", "plain\r\n"},
      {"\\Etitle\\e", "\x1b" "Etitle\x1b" "F"},
      {"\\Csmall\\c", "\x0f" "small\x12"},
      {"\\Ddark\\d", "\x1b" "Gdark\x1b" "H"},
      {"\\E\\D\\Cx\\e\\d\\c", "\x1b" "E\x1b" "G\x0f" "x\x1b" "F\x1b" "H\x12"},
      {"\\R\\R\r\n", "\x1b" "j\x24\x1b" "j\x24\r\n"},
      {"C:\\path\\x", "C:\\path\\x"},  // other letters stay as typed
      {"ends with \\", "ends with \\"},
      // A backslash of the text is written twice, and is never a mark.
      {"\\\\E", "\\E"},
      {"12\\\\C MARKET ROAD", "12\\C MARKET ROAD"},
      {"\\D12\\\\\\C\\d", "\x1b" "G12\\\x0f\x1b" "H"},
      {"caf\x82", "caf\x82"},  // the file is in the printer's own table already
  };
  // Reset, then the PC437 table the file is written in.
  for (const Case& c : cases) EXPECT_EQ(escpFromPrn(c.prn), "\x1b@\x1bt\x01" + c.escp) << c.prn.toStdString();
}

// Only the layouts' own marks are marks: a backslash of the data prints as it was typed.
TEST(PrnText, DataNeverReadsAsAPrinterMark) {
  const QString place = "12\\C MARKET ROAD";
  struct Case {
    const char* name;
    QString line;
    QByteArray bytes;
  } cases[] = {
      {"a place typed with a backslash", "\\D"_prn + PadText(place, 20, "L") + "\\d"_prn,
       "\\D12\\\\C MARKET ROAD    \\d"},
      {"marks of the marker constants", PrnMarker::EmphasisedOn + "x" + PrnMarker::EmphasisedOff +
                                            PrnMarker::CondensedOn + PrnMarker::CondensedOff + PrnMarker::ReverseFeed,
       "\\Ex\\e\\C\\c\\R"},
      {"every mark of a literal", "\\E\\e\\C\\c\\D\\d\\R"_prn, "\\E\\e\\C\\c\\D\\d\\R"},
      {"a literal's other backslashes are text", "C:\\path\\x"_prn, "C:\\\\path\\\\x"},
      {"data that spells a mark", "\\E\\R\\\\", "\\\\E\\\\R\\\\\\\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(printerBytes(c.line), c.bytes);
    EXPECT_EQ(prnFileText(c.line).toLatin1(), c.bytes);
    // What the spooler sends: the place as typed, condensed print never switched on.
  }
  const QByteArray sent = escpFromPrn(printerBytes(cases[0].line));
  EXPECT_TRUE(sent.contains("12\\C MARKET ROAD"));
  EXPECT_FALSE(sent.contains('\x0f'));
}

// The file holds only what the printer's table prints: other letters in Latin letters, the
// columns after them where they were, no control byte of the data.
TEST(PrnText, OnlyWhatThePrintersTablePrints) {
  struct Case {
    const char* name;
    QString line;
    QByteArray bytes;
  } cases[] = {
      {"Malayalam in Latin letters", QString::fromUtf8("\u0d2c\u0d3f\u0d7d \u0d24\u0d41\u0d15 Rs 1500"),
       "bil tuka Rs 1500"},
      {"a field of Malayalam keeps the next column", PadText(QString::fromUtf8("\u0d2e\u0d32\u0d2f\u0d3e\u0d33\u0d02"), 10, "L") + "|",
       "malayalam |"},
      {"Latin letters of the table", QString::fromUtf8("\u00c9MILE caf\u00e9 \u00fc\u00f1\u00a3"),
       "\x90MILE caf\x82 \x81\xa4\x9c"},
      {"a composed accent", QString::fromUtf8("cafe\u0301"), "caf\x82"},
      {"Latin letters the table lacks", QString::fromUtf8("\u00c3o \u0152uvre \u201cq\u201d \u2013"), "Ao OEuvre \"q\" -"},
      {"control characters of the data", QString::fromUtf8("a\u0085b\u008cc\td\ne\u007f"), "a b c d e "},
      {"what no letters stand for", QString::fromUtf8("\u20ac5"), "?5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(printerBytes(c.line), c.bytes);
  }
}

// The table is PC437 byte for byte, as ICU's converter reads it.
TEST(PrnText, TheTableIsPc437) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* cp437 = ucnv_open("ibm-437", &status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F) continue;
    const char byte = char(b);
    UChar u[4];
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(cp437, u, 4, &byte, 1, &status);
    ASSERT_EQ(n, 1);
    const QString ch = QString(QChar(char16_t(u[0])));
    if (b == '\\') continue;  // text's backslash: written twice
    EXPECT_EQ(printerBytes(ch), QByteArray(1, byte)) << std::hex << b;
  }
  ucnv_close(cp437);
}

class PrnReportTest : public test::DbTest {
 protected:
  void SetUp() override {
    test::DbTest::SetUp();
    // A folder with blanks reaches the spooler as one argument.
    Config::setValue("paths/data_folder", tmp.filePath("data folder"));
    spoolDir = tmp.filePath("spooled");
    QDir().mkpath(spoolDir);
    Config::setValue("print/spooler", "cp -t \"" + spoolDir + "\"");
  }
  QString spoolDir;
};

TEST_F(PrnReportTest, DespatchListMatchesTheExpectedPrintout) {
  ReportSheet s;
  fillDespatch(s, 3, 24);
  const PrnOutcome done = printSheet(s, despatchFrame(s));
  EXPECT_TRUE(done.printed);
  const QString path = QDir(Config::dataFolder()).filePath("dlist.prn");
  const QList<QByteArray> got = prnLines(path);
  checkPages(got, 72, 2);

  const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/common/data/dlist.prn");
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;

  // The spooler got the finished file, its path as one argument.
  waitForSpoolers();
  EXPECT_EQ(fileBytes(QDir(spoolDir).filePath("dlist.prn")), fileBytes(path));
  EXPECT_TRUE(plat().messages.empty());
}

// The print order's own despatch list prints by the rows' kinds: with every marker taken away it
// prints the same lines, and a row no layout finished ends the body there.
TEST_F(PrnReportTest, TheDespatchListPrintsByTheRowsKindsNotTheirMarkers) {
  ReportSheet s;
  fillDespatch(s, 3, 24);
  const int marker = test::despatchLayout().markerColumn();
  for (int r = 5; r <= s.rowCount(); ++r) s.clearCell(r, marker);
  EXPECT_EQ(printSheet(s, despatchFrame(s)).stopRow, 5) << "no marker is left to print by";
  const PrnOutcome done = printSheet(s, despatchPrintout(s));
  EXPECT_TRUE(done.printed);
  const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("dlist.prn"));
  const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/common/data/dlist.prn");
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;

  // Row 12, an agent's, cleared whole: the body ends before it.
  s.clearRange({12, 1, 12, s.columnCount()});
  EXPECT_EQ(printSheet(s, despatchPrintout(s)).stopRow, 12);
}

TEST_F(PrnReportTest, EmptyReportStillPrintsAWholePage) {
  ReportSheet s;
  fillDespatch(s, 0, 0);
  test::despatchLayout().clearBody(s);
  const PrnOutcome done = printSheet(s, despatchFrame(s));
  EXPECT_EQ(done.stopRow, 5);
  const QList<QByteArray> lines = prnLines(QDir(Config::dataFolder()).filePath("dlist.prn"));
  checkPages(lines, 72, 1);
  EXPECT_EQ(lines[0], "\\E\\DZQ - Zavodnik Daily                     \\e\\d\r");
  EXPECT_EQ(lines[1], "\\E\\CKottayam                                \\e\\c\r");
  EXPECT_EQ(lines[2], "\\E\\D\\CDespatch List on 10-Dec-2012            \\e\\d\\c\r");
  EXPECT_EQ(lines[4], "\\DCode      Agent Name                          Sale    Scheme      Free     Total\\d\r");
  EXPECT_EQ(lines[6], QByteArray(80, '-') + '\r');
  EXPECT_EQ(lines[7], "\r");
  EXPECT_EQ(lines[8], "\r");
  const QByteArray signature = QByteArray(58, ' ') + "Vedaravizur Edavedi   ";
  EXPECT_EQ(signature.size(), 80);
  EXPECT_EQ(lines[9], signature + '\r');
  for (int i = 10; i < 72; ++i) EXPECT_EQ(lines[i], "\r") << i;
}

TEST_F(PrnReportTest, PageBreaksBeforeARowOnceTheCountPassesTheBreakLine) {
  // The first body row is a heading (2 lines), so 56 agents bring the count to 64 and a
  // sub total then ends the page at 67; with 57 agents the count is 65 and the sub total
  // opens the next page.
  for (int agents : {56, 57}) {
    ReportSheet s;
    fillDespatch(s, 1, agents);
    printSheet(s, despatchFrame(s));
    const QList<QByteArray> lines = prnLines(QDir(Config::dataFolder()).filePath("dlist.prn"));
    checkPages(lines, 72, 2);
    if (agents == 56) {
      EXPECT_TRUE(lines[65].startsWith("\\DSub Total")) << agents;
      EXPECT_EQ(lines[66], QByteArray(80, '-') + '\r');  // the sub total's closing dash line
      EXPECT_EQ(lines[67], QByteArray(80, '-') + '\r');  // the footer follows at once
      EXPECT_TRUE(lines[70].endsWith("Vedaravizur Edavedi   \r"));
      EXPECT_EQ(lines[71], "\r");  // 71 - (67 + 4) + 1 = one empty line
      EXPECT_TRUE(lines[72].startsWith("\\E\\D"));
    } else {
      EXPECT_TRUE(lines[64].startsWith("AG1057")) << agents;
      EXPECT_EQ(lines[65], QByteArray(80, '-') + '\r');  // the footer, before the sub total
      EXPECT_TRUE(lines[72 + 7].startsWith("\\DSub Total"));
    }
  }
}

TEST_F(PrnReportTest, OnePageReportWithItsOwnArithmetic) {
  // The print order printout: count 3 after the header, last line 72, no break; the grand
  // total's line passes over the row after it.
  ReportSheet s;
  ReportLayout l(ReportLayout::Form::Compact, {{"Edition", 12500},
                                               {"Sales", 3500, true},
                                               {"Scheme", 2000, true},
                                               {"Free", 2000, true},
                                               {"Bonus", 0, true},
                                               {"Total", 2500, true},
                                               {"", 0},
                                               {"", 0}});
  l.apply(s, {"Print Order on 10-Dec-2012"});
  int r = 2;
  for (int g = 1; g <= 8; ++g) {
    s.setText(++r, 1, QString("Edition %1").arg(g));
    s.setText(r, 2, QString::number(g * 10));
    l.finishRow(s, r, RowKind::Detail, "subtot");
  }
  l.finishRow(s, ++r, RowKind::Blank);
  s.setText(++r, 1, "Total");
  l.finishRow(s, r, RowKind::GrandTotal);
  s.setText(++r, 8, "x");  // passed over after the total

  const QList<PrnField> cols{{1, 20, "L"}, {2, 7, "R"}, {3, 7, "R"}, {4, 7, "R"}, {6, 7, "R"}};
  PrnFrame f;
  f.fileName = "10";
  f.header = standardPageHeader(s, 2, cols);
  f.header.columnLine = "\\D"_prn + PrnReport::fields(s, 2, cols.mid(0, 1)) + "\\E"_prn + PrnReport::fields(s, 2, cols.mid(1)) +
                        "\\d\\e"_prn;
  f.markerColumn = 8;
  f.firstBodyRow = 3;
  f.countAfterHeader = 3;
  f.lastLine = 72;
  int passed = 0;
  f.writeRow = [&](PrnReport& out, PrnRow& row) {
    ++passed;
    if (row.marker == "gtot") {
      out.dashLine();
      out.emptyLine();
      out.line("\\D"_prn + PrnReport::fields(s, row.row, cols.mid(0, 1)) + "\\E"_prn +
               PrnReport::fields(s, row.row, cols.mid(1)) + "\\d\\e"_prn);
      row.skipRows = 1;
    } else {
      out.emptyLine();
      out.line(PrnReport::fields(s, row.row, cols.mid(0, 1)) + "\\E"_prn + PrnReport::fields(s, row.row, cols.mid(1)) +
               "\\e"_prn);
    }
  };
  const PrnOutcome done = printSheet(s, f);
  EXPECT_EQ(passed, 10);
  EXPECT_EQ(done.stopRow, 14);
  const QList<QByteArray> lines = prnLines(QDir(Config::dataFolder()).filePath("10.prn"));
  EXPECT_EQ(lines.size(), 6 + 21 + 4 + 45);
  EXPECT_EQ(lines[4], "\\DEdition             \\E  Sales Scheme   Free  Total\\d\\e\r");
}

// The user sees why, under the message.
TEST_F(PrnReportTest, SpoolerThatFailsIsReportedWithItsReason) {
  const QString spooler = tmp.filePath("spooler.sh");
  {
    QFile f(spooler);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  struct Case {
    QString command, reason;
  } cases[] = {
      {"false", "The spooler \"false\" ended with exit code 1."},
      {spooler, "lp: The printer or class does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.toStdString());
    Config::setValue("print/spooler", c.command);
    plat().clear();
    ReportSheet s;
    fillDespatch(s, 1, 2);
    EXPECT_TRUE(printSheet(s, despatchFrame(s)).printed);  // handed over; the spooler ends later
    waitForSpoolers();
    QCoreApplication::processEvents();
    ASSERT_EQ(plat().texts(), QStringList{"File Cannot be Printed.   \n\n" + c.reason});
    EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  }
}

// A spooler that does not end within the bound is stopped and says so; one still running when
// the program ends is left to finish on its own, and the program does not wait for it.
TEST_F(PrnReportTest, ASpoolerBeyondTheBoundIsStoppedAndNeverHoldsTheEnd) {
  Config::setValue("print/timeout", 1);
  Config::setValue("print/spooler", "sh -c \"sleep 30\" spooler");
  ReportSheet s;
  fillDespatch(s, 1, 2);
  EXPECT_TRUE(printSheet(s, despatchFrame(s)).printed);
  QTRY_COMPARE_WITH_TIMEOUT(plat().messages.size(), size_t(1), 30000);
  EXPECT_EQ(plat().lastText(),
            "File Cannot be Printed.   \n\nThe spooler \"sh\" did not finish within 1 second; the print was stopped.");
  EXPECT_EQ(spoolersRunning(), 0);

  // The end of the program: the spooler is neither waited for nor stopped.
  Config::setValue("print/timeout", 60);
  const QString marker = tmp.filePath("finished");
  Config::setValue("print/spooler", "sh -c \"sleep 1; touch '" + marker + "'\"");
  plat().clear();
  EXPECT_TRUE(printSheet(s, despatchFrame(s)).printed);
  EXPECT_EQ(spoolersRunning(), 1);
  releaseSpoolers();
  EXPECT_EQ(spoolersRunning(), 0);
  QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 30000);  // it went on and finished
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(PrnReportTest, SpoolerThatCannotStartIsReported) {
  Config::setValue("print/spooler", tmp.filePath("no-such-spooler"));
  ReportSheet s;
  fillDespatch(s, 1, 2);
  EXPECT_FALSE(printSheet(s, despatchFrame(s)).printed);
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().lastText().startsWith("File Cannot be Printed.   \n\nThe spooler \"" + tmp.filePath("no-such-spooler") +
                                           "\" cannot be started: "))
      << plat().lastText().toStdString();
  // The report file itself was written.
  EXPECT_TRUE(QFileInfo::exists(QDir(Config::dataFolder()).filePath("dlist.prn")));
}

TEST_F(PrnReportTest, FileThatCannotBeWrittenIsReportedAndTheNextPrintWorks) {
  const QString path = QDir(Config::dataFolder()).filePath("dlist.prn");
  QDir().mkpath(path);  // a folder holds the report's name
  ReportSheet s;
  fillDespatch(s, 1, 2);
  EXPECT_FALSE(printSheet(s, despatchFrame(s)).printed);
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().lastText().startsWith("File Cannot be Printed.   \n\n")) << plat().lastText().toStdString();
  EXPECT_GT(plat().lastText().size(), kPrintFailedText.size() + 2);  // and why
  waitForSpoolers();
  EXPECT_FALSE(QFileInfo::exists(QDir(spoolDir).filePath("dlist.prn")));  // nothing was spooled

  QDir().rmdir(path);
  plat().clear();
  EXPECT_TRUE(printSheet(s, despatchFrame(s)).printed);
  waitForSpoolers();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(fileBytes(QDir(spoolDir).filePath("dlist.prn")), fileBytes(path));
}

TEST_F(PrnReportTest, LinesHoldNoControlCharactersAndOneBytePerCharacter) {
  PrnReport out("odr");
  out.line(QString::fromUtf8("tab\there\nnew caf\u00e9 \u0d2e"));
  ASSERT_TRUE(out.save());
  EXPECT_EQ(fileBytes(out.path()), QByteArray("tab here new caf\x82 ma\r\n"));
}

// The spooler program against a CUPS scheduler of the test's own, its queues raw as a site
// makes them: what reaches the device is the file's ESC/P form byte for byte.
class SpoolerProgram : public test::DbTest {
 protected:
  struct Run {
    int code = -1;
    QString said;
  };
  Run spool(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(CIRC_SPOOL_TOOL, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll()).trimmed()};
  }
  QString prnFile(const QByteArray& text) {
    const QString path = tmp.filePath("a b.prn");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
  }
};

TEST_F(SpoolerProgram, SendsTheConvertedFileRawToTheChosenQueue) {
  test::PrivateCups cups;
  if (!cups.missing().isEmpty()) GTEST_SKIP() << cups.missing().toStdString();
  cups.addRawQueue("slips");
  cups.addRawQueue("reports", true);
  const QByteArray text = "\\Etitle\\e\r\n12\\\\C MARKET ROAD caf\x82\r\n\\R\r\n";
  const QString prn = prnFile(text);
  EXPECT_EQ(spool({"-d", "slips", prn}).code, 0);
  EXPECT_EQ(cups.jobs("slips", 1), QList<QByteArray>{escpFromPrn(text)});
  // Without -d, the print system's default queue.
  EXPECT_EQ(spool({prn}).code, 0);
  EXPECT_EQ(cups.jobs("reports", 1), QList<QByteArray>{escpFromPrn(text)});
  EXPECT_EQ(cups.jobs("slips").size(), 1);
}

TEST_F(SpoolerProgram, FailuresEndWithACodeAndTheReason) {
  test::PrivateCups cups;
  if (!cups.missing().isEmpty()) GTEST_SKIP() << cups.missing().toStdString();
  const QString prn = prnFile("x\r\n");
  const QString at = "CUPS at " + cups.server();
  // No queue yet, so no default one either.
  Run r = spool({prn});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.said.startsWith("The print system (" + at + ") has no default printer")) << r.said.toStdString();
  r = spool({"-d", "nosuchqueue", prn});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.said, "The print system (" + at + ") has no printer \"nosuchqueue\" (lpstat -p lists its printers).");
  EXPECT_EQ(spool({tmp.filePath("missing.prn")}).code, 1);
  for (const QStringList& wrong : {QStringList{}, QStringList{prn, prn}, QStringList{"-t", "0", prn}}) {
    r = spool(wrong);
    EXPECT_EQ(r.code, 2) << wrong.join(' ').toStdString();
    EXPECT_TRUE(r.said.startsWith("usage: circulation-spool"));
  }
}

// A print system that is not running, or that takes the connection and never answers.
TEST_F(SpoolerProgram, APrintSystemThatDoesNotAnswerIsNamed) {
  const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listening, 8), 0);  // connections complete, nothing is ever read or sent
  ASSERT_EQ(::getsockname(listening, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const QString silent = QString("127.0.0.1:%1").arg(ntohs(a.sin_port));
  const QString prn = prnFile("x\r\n");

  qputenv("CUPS_SERVER", silent.toUtf8());
  Run r = spool({"-t", "2", "-d", "slips", prn});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.said, "The print system (CUPS at " + silent + ") did not answer within 2 seconds.");
  ::close(listening);  // now nobody listens there
  r = spool({"-t", "2", "-d", "slips", prn});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.said.startsWith("The print system (CUPS at " + silent +
                                ") cannot be reached: it is not running there, or the address is wrong ("))
      << r.said.toStdString();
  qunsetenv("CUPS_SERVER");
}

// No print system on this computer (CUPS's socket missing, or nothing at its local address) is
// said as that, not as a network fault, by the spooler and so to the clerk who printed.
TEST_F(SpoolerProgram, APrintSystemNotRunningOnThisComputerIsSaidSo) {
  const QString prn = prnFile("x\r\n");
  const QString notRunning = "The print system (CUPS) is not running on this computer: nothing answers at %1. Start it "
                             "(sudo systemctl start cups), or, where the printers are served by another computer, "
                             "name that one in CUPS_SERVER or /etc/cups/client.conf for the user who runs the "
                             "program.";
  const QString port = QString::number(test::freeServerPort());
  for (const QString& server : {tmp.filePath("no-cups/cups.sock"), "localhost:" + port}) {
    SCOPED_TRACE(server.toStdString());
    qputenv("CUPS_SERVER", server.toUtf8());
    const Run r = spool({"-t", "5", "-d", "slips", prn});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.said, notRunning.arg(server));
    // What the program tells the clerk is the spooler's reason.
    EXPECT_EQ(spoolAndWait(prn, QString(CIRC_SPOOL_TOOL) + " -t 5 -d slips"), notRunning.arg(server));
  }
  qunsetenv("CUPS_SERVER");
}

// A report printed by the program through the default spooler reaches the device as printed.
TEST_F(SpoolerProgram, AReportReachesTheDevice) {
  test::PrivateCups cups;
  if (!cups.missing().isEmpty()) GTEST_SKIP() << cups.missing().toStdString();
  cups.addRawQueue("reports");
  Config::setValue("print/spooler", QString(CIRC_SPOOL_TOOL) + " -d reports");
  ReportSheet s;
  fillDespatch(s, 1, 3);
  s.setText(7, 2, "12\\C MARKET ROAD, \u0d2e\u0d32");
  EXPECT_TRUE(printSheet(s, despatchFrame(s)).printed);
  waitForSpoolers();
  QCoreApplication::processEvents();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  const QByteArray file = fileBytes(QDir(Config::dataFolder()).filePath("dlist.prn"));
  EXPECT_TRUE(file.contains("12\\\\C MARKET ROAD, mala")) << file.toStdString();
  EXPECT_EQ(cups.jobs("reports", 1), QList<QByteArray>{escpFromPrn(file)});
}
