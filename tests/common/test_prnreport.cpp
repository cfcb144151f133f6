#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/core/Config.h"
#include "common/core/EscP.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "support/DbTest.h"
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
  const ReportLayout& l = test::despatchLayout();
  l.apply(s, {"ZQ - Zavodnik Daily", "Kottayam", "Despatch List on 10-Dec-2012"});
  int r = 4, grand = 0;
  for (int g = 1; g <= groups; ++g) {
    if (g > 1) l.finishRow(s, ++r, RowKind::Blank);
    s.setText(++r, 1, QString("Edition %1").arg(g));
    l.finishRow(s, r, RowKind::GroupHeading);
    int sum = 0;
    for (int a = 1; a <= agents; ++a) {
      const int copies = g * 100 + a;
      s.setText(++r, 1, QString("AG%1%2").arg(g).arg(a, 3, 10, QChar('0')));
      s.setText(r, 2, QString("Agent %1 of a rather long name, Its Place").arg(a));
      s.setNumber(r, 3, copies);
      s.setNumber(r, 4, a % 3);
      s.setNumber(r, 6, 1);
      s.setNumber(r, 8, copies + a % 3 + 1);
      l.finishRow(s, r, RowKind::Detail);
      sum += copies + a % 3 + 1;
    }
    s.setText(++r, 1, "Sub Total");
    s.setText(r, 8, QString::number(sum));
    l.finishRow(s, r, RowKind::SubTotal);
    grand += sum;
  }
  l.finishRow(s, ++r, RowKind::Blank);
  s.setText(++r, 1, "Grand Total");
  s.setText(r, 8, QString::number(grand));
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
      out.line("\\E" + PadText(s.text(row.row, 1), 35, "L") + "\\e");
      out.emptyLine();
    } else if (row.marker == "subtot") {
      out.dashLine();
      out.line("\\D" + PrnReport::fields(s, row.row, total) + "\\d");
      out.dashLine();
    } else if (row.marker == "gtot") {
      out.dashLine();
      out.line("\\D" + PrnReport::fields(s, row.row, total) + "\\d");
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
      {"\\\\E", "\\\x1b" "E"},
      {"caf\xe9", "caf\xe9"},
  };
  for (const Case& c : cases) EXPECT_EQ(escpFromPrn(c.prn), "\x1b@" + c.escp) << c.prn.toStdString();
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
  f.header.columnLine = "\\D" + PrnReport::fields(s, 2, cols.mid(0, 1)) + "\\E" + PrnReport::fields(s, 2, cols.mid(1)) +
                        "\\d\\e";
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
      out.line("\\D" + PrnReport::fields(s, row.row, cols.mid(0, 1)) + "\\E" +
               PrnReport::fields(s, row.row, cols.mid(1)) + "\\d\\e");
      row.skipRows = 1;
    } else {
      out.emptyLine();
      out.line(PrnReport::fields(s, row.row, cols.mid(0, 1)) + "\\E" + PrnReport::fields(s, row.row, cols.mid(1)) +
               "\\e");
    }
  };
  const PrnOutcome done = printSheet(s, f);
  EXPECT_EQ(passed, 10);
  EXPECT_EQ(done.stopRow, 14);
  const QList<QByteArray> lines = prnLines(QDir(Config::dataFolder()).filePath("10.prn"));
  EXPECT_EQ(lines.size(), 6 + 21 + 4 + 45);
  EXPECT_EQ(lines[4], "\\DEdition             \\E  Sales Scheme   Free  Total\\d\\e\r");
}

TEST_F(PrnReportTest, SpoolerThatFailsIsReported) {
  Config::setValue("print/spooler", "false");
  ReportSheet s;
  fillDespatch(s, 1, 2);
  EXPECT_TRUE(printSheet(s, despatchFrame(s)).printed);  // handed over; the spooler ends later
  waitForSpoolers();
  QCoreApplication::processEvents();
  ASSERT_EQ(plat().texts(), QStringList{"File Cannot be Printed.   "});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
}

TEST_F(PrnReportTest, SpoolerThatCannotStartIsReported) {
  Config::setValue("print/spooler", tmp.filePath("no-such-spooler"));
  ReportSheet s;
  fillDespatch(s, 1, 2);
  EXPECT_FALSE(printSheet(s, despatchFrame(s)).printed);
  EXPECT_EQ(plat().texts(), QStringList{"File Cannot be Printed.   "});
  // The report file itself was written.
  EXPECT_TRUE(QFileInfo::exists(QDir(Config::dataFolder()).filePath("dlist.prn")));
}

TEST_F(PrnReportTest, FileThatCannotBeWrittenIsReportedAndTheNextPrintWorks) {
  const QString path = QDir(Config::dataFolder()).filePath("dlist.prn");
  QDir().mkpath(path);  // a folder holds the report's name
  ReportSheet s;
  fillDespatch(s, 1, 2);
  EXPECT_FALSE(printSheet(s, despatchFrame(s)).printed);
  EXPECT_EQ(plat().texts(), QStringList{"File Cannot be Printed.   "});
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
  EXPECT_EQ(fileBytes(out.path()), QByteArray("tab here new caf\xe9 ?\r\n"));
}

class SpoolerProgram : public test::DbTest {
 protected:
  // A stand-in for lp: records its arguments and what it was sent.
  QString fakeLp(int exitCode) {
    const QString script = tmp.filePath("lp");
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write(QString("#!/bin/sh\necho \"$@\" > '%1'\ncat > '%2'\necho 'lp: queue is down' >&2\nexit %3\n")
                .arg(tmp.filePath("args"), tmp.filePath("sent"))
                .arg(exitCode)
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
  }
};

TEST_F(SpoolerProgram, SendsTheConvertedFileRawToCups) {
  const QString prn = tmp.filePath("a b.prn");
  {
    QFile f(prn);
    f.open(QIODevice::WriteOnly);
    f.write("\\Etitle\\e\r\nline\r\n");
  }
  QString error;
  EXPECT_EQ(runSpooler({"-d", "LX300", prn}, &error, fakeLp(0)), 0);
  EXPECT_EQ(error, "");
  EXPECT_EQ(fileBytes(tmp.filePath("args")), "-o raw -d LX300\n");
  EXPECT_EQ(fileBytes(tmp.filePath("sent")), escpFromPrn("\\Etitle\\e\r\nline\r\n"));

  EXPECT_EQ(runSpooler({prn}, &error, fakeLp(0)), 0);
  EXPECT_EQ(fileBytes(tmp.filePath("args")), "-o raw\n");
}

TEST_F(SpoolerProgram, FailuresEndWithACodeAndAReason) {
  const QString prn = tmp.filePath("r.prn");
  QFile f(prn);
  f.open(QIODevice::WriteOnly);
  f.write("x\r\n");
  f.close();
  QString error;
  EXPECT_EQ(runSpooler({prn}, &error, fakeLp(1)), 1);
  EXPECT_EQ(error, "lp: queue is down");
  EXPECT_EQ(runSpooler({prn}, &error, tmp.filePath("no-lp")), 1);
  EXPECT_TRUE(error.startsWith(tmp.filePath("no-lp")));
  EXPECT_EQ(runSpooler({tmp.filePath("missing.prn")}, &error, fakeLp(0)), 1);
  EXPECT_EQ(runSpooler({}, &error, fakeLp(0)), 2);
  EXPECT_EQ(runSpooler({prn, prn}, &error, fakeLp(0)), 2);
}
