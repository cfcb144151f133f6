// The general receipt reports: each kind on the hand-totalled fixture, the subscription columns,
// a configured schema the server lacks, and the printout against its expected file.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "reports/core/GeneralReceiptReport.h"
#include "reports/GeneralReceiptFixture.h"
#include "support/PrnLines.h"
#include "support/SheetRows.h"

using namespace circ;
using namespace circ::test;

namespace {


// The rows from 5 by the columns the receipts and the totals fill, and the marker.
QStringList listed(const ReportSheet& s, int lastRow) {
  namespace C = GrecCol;
  // Each row becomes one string of ten cells joined by nine bars, an empty cell leaving nothing
  // between its bars, so a value in the wrong column fails the comparison as surely as a wrong
  // value.
  QStringList out;
  // Rows 1 to 4 hold the titles and headers. The last row is included, and a lastRow of 4, as
  // after a refusal, gives an empty list.
  for (int r = 5; r <= lastRow; ++r) {
    QStringList cells;
    for (int c : {C::ReceiptNo, C::Date, C::Party, C::Scheme, C::PayType, C::Amount, C::Bank, C::ChequeNo,
                  C::ChequeDate, C::Marker})
      cells << s.text(r, c);
    out << cells.join('|');
  }
  return out;
}

}  // namespace

// Runs a table of cases through one loop: each builds a sheet of its own, then compares its title
// and the whole list of its rows, so a missing, extra or reordered row fails as well as a wrong
// amount.
TEST_F(GeneralReceiptReportTest, EachKindListsTotalsAndSummarisesItsReceipts) {
  using K = GeneralReceiptKind;
  const QDate may1(2012, 5, 1), may6(2012, 5, 6), mar1(2012, 3, 1), apr30(2012, 4, 30);
  // Nine bars stand for ten empty cells. A marker appended to them lands in the tenth, the Marker
  // column, so gap + "det" is a row blank but for its marker, while gap alone has no marker
  // either, as between the pay-type and scheme-type blocks.
  const QString gap = "|||||||||";
  struct Case {
    // Printed when a check fails, since the loop's line number is the same for every case.
    const char* what;
    // Filled by position: after the two dates come the head, the on-account flag and the
    // dishonoured flag. A case that stops at the dates takes the defaults for the rest, so a field
    // inserted in the middle would shift the values given here.
    GeneralReceiptParams p;
    QString title;
    // The pay-type Grand Total also takes in a receipt without a pay type: on account, 105.00 +
    // 0.00 + 40.00 is 145.00, and C4's 10.00 brings it to 155.00. The scheme summary need not
    // agree with the list: for the accounts years it shows 300.25 against 380.25, less by GR6's
    // 30.00 and GR3's 50.00; for post-dated receipts it shows 112.50 against 82.50, one receipt of
    // 30.00 more.
    QStringList rows;
  } cases[] = {
      {"on account: no subscriber, cancelled and the free copies left out; the summary counts by scheme master code",
       {K::OnAccount, "", may1, may6},
       "On Account General Receipt Report from 01-May-2012 to 06-May-2012",
       {"C1|02-May-2012|Party One|Alpha|Cash|100.00||||det", "C3|03-May-2012|Party Three|Alpha|DD|40.00||D3||det",
        "C4|03-May-2012|Party Four|Alpha||10.00||||det", "C7|04-May-2012|Party Seven|Beta|Cash|5.00||||det", gap + "det",
        "Grand Total|||||155.00||||gtot", gap + "stot", gap + "stot", "||Cash Total|||105.00||||stot",
        "||Cheque Total|||0.00||||stot", "||DD Total|||40.00||||stot", "||Grand Total|||155.00||||stot", gap,
        "||Scheme Type||Nos|Amount||||stot", "||Free||1|7.00||||stot", "||Alpha||4|1149.00||||stot",
        "||Beta||1|250.50||||stot", gap + "stot", "||Total||6|155.00||||stot"}},
      {"circulation year: the summary keeps to the listed receipts, so its Total is theirs",
       {K::CircYear, "", may1, may6},
       "General Receipt Report from 01-May-2012 to 06-May-2012",
       {"C1|02-May-2012|Party One|Alpha|Cash|100.00||||det",
        "C2|02-May-2012|Party Two|Beta|Cheque|250.50|State Bank|Q1|01-May-2012|det",
        "C3|03-May-2012|Party Three|Alpha|DD|40.00||D3||det", "C4|03-May-2012|Party Four|Alpha||10.00||||det",
        "C7|04-May-2012|Party Seven|Beta|Cash|5.00||||det", gap + "det", "Grand Total|||||405.50||||gtot",
        gap + "stot", gap + "stot", "||Cash Total|||105.00||||stot", "||Cheque Total|||250.50||||stot",
        "||DD Total|||40.00||||stot", "||Grand Total|||405.50||||stot", gap, "||Scheme Type||Nos|Amount||||stot",
        "||Alpha||3|150.00||||stot", "||Beta||2|255.50||||stot", gap + "stot", "||Total||5|405.50||||stot"}},
      {"circulation year, one head, on account only",
       {K::CircYear, "", may1, may6, "S2", true},
       "General Receipt Report from 01-May-2012 to 06-May-2012",
       {"C7|04-May-2012|Party Seven|Beta|Cash|5.00||||det", gap + "det", "Grand Total|||||5.00||||gtot", gap + "stot",
        gap + "stot", "||Cash Total|||5.00||||stot", "||Cheque Total|||0.00||||stot", "||DD Total|||0.00||||stot",
        "||Grand Total|||5.00||||stot", gap, "||Scheme Type||Nos|Amount||||stot", "||Beta||1|5.00||||stot",
        gap + "stot", "||Total||1|5.00||||stot"}},
      {"accounts years: a receipt in both years once; heads of the circulation module too; the summary is the "
       "current year's scheme heads",
       {K::AccountsYears, "", mar1, apr30},
       "General Receipt Report from 01-Mar-2012 to 30-Apr-2012",
       {"GR1|30-Mar-2012|Subscriber|Scheme Head One|Cash|100.00||||det", "GR6|31-Mar-2012|Lost|Scheme Head One|Cash|30.00||||det",
        "GR2|05-Apr-2012|Bounced|Scheme Head One|Cheque|200.25|State Bank|777||det",
        "GR3|06-Apr-2012|Circ|Circ Head|DD|50.00||||det", gap + "det", "Grand Total|||||380.25||||gtot", gap + "stot",
        gap + "stot", "||Cash Total|||130.00||||stot", "||Cheque Total|||200.25||||stot", "||DD Total|||50.00||||stot",
        "||Grand Total|||380.25||||stot", gap, "||Scheme Type||Nos|Amount||||stot", "||Scheme Head One||2|300.25||||stot",
        gap + "stot", "||Total||2|300.25||||stot"}},
      {"accounts years, dishonoured only: the summary still counts the range",
       {K::AccountsYears, "", mar1, apr30, "", false, true},
       "General Receipt Report from 01-Mar-2012 to 30-Apr-2012",
       {"GR2|05-Apr-2012|Bounced|Scheme Head One|Cheque|200.25|State Bank|777||det", gap + "det",
        "Grand Total|||||200.25||||gtot", gap + "stot", gap + "stot", "||Cash Total|||0.00||||stot",
        "||Cheque Total|||200.25||||stot", "||DD Total|||0.00||||stot", "||Grand Total|||200.25||||stot", gap,
        "||Scheme Type||Nos|Amount||||stot", "||Scheme Head One||2|300.25||||stot", gap + "stot",
        "||Total||2|300.25||||stot"}},
      {"accounts years, on account and the circulation head: its summary has no scheme head",
       {K::AccountsYears, "", mar1, apr30, "CIRCHEAD", true},
       "General Receipt Report from 01-Mar-2012 to 30-Apr-2012",
       {"GR3|06-Apr-2012|Circ|Circ Head|DD|50.00||||det", gap + "det", "Grand Total|||||50.00||||gtot", gap + "stot",
        gap + "stot", "||Cash Total|||0.00||||stot", "||Cheque Total|||0.00||||stot", "||DD Total|||50.00||||stot",
        "||Grand Total|||50.00||||stot", gap, "||Scheme Type||Nos|Amount||||stot", gap + "stot", "||Total||0|0.00||||stot"}},
      {"post-dated: closed and current years once each; another company listed not, yet summarised",
       {K::PostDated, "", mar1, apr30},
       "General Receipt Report from 01-Mar-2012 to 30-Apr-2012",
       {"PD1|02-Apr-2012|Post One|Scheme Head One|Cash|70.00||||det",
        "PD4|04-Apr-2012|Post Four|Scheme Head One|DD|12.50|State Bank|DD4||det", gap + "det",
        "Grand Total|||||82.50||||gtot", gap + "stot", gap + "stot", "||Cash Total|||70.00||||stot",
        "||Cheque Total|||0.00||||stot", "||DD Total|||12.50||||stot", "||Grand Total|||82.50||||stot", gap,
        "||Scheme Type||Nos|Amount||||stot", "||Scheme Head One||3|112.50||||stot", gap + "stot",
        "||Total||3|112.50||||stot"}},
      {"a day without receipts: the pay-type block from row 5",
       {K::CircYear, "", QDate(2012, 5, 20), QDate(2012, 5, 20)},
       "General Receipt Report on 20-May-2012",
       {gap + "stot", gap + "stot", "||Cash Total|||0.00||||stot", "||Cheque Total|||0.00||||stot",
        "||DD Total|||0.00||||stot", "||Grand Total|||0.00||||stot", gap, "||Scheme Type||Nos|Amount||||stot",
        gap + "stot", "||Total||0|0.00||||stot"}},
  };
  for (const Case& c : cases) {
    // A fresh sheet for each case, so that rows of a longer report cannot show up under a shorter
    // one.
    ReportSheet s;
    const GeneralReceiptOutcome out = build(s, c.p);
    // The checks in this loop are EXPECT and not ASSERT, so one failing case does not hide those
    // after it.
    EXPECT_TRUE(out.refusal.isEmpty()) << c.what;
    // The title depends on the dates: a range reads "from ... to ...", a single day "on
    // 20-May-2012".
    EXPECT_EQ(s.text(3, 1), c.title) << c.what;
    // The reported lastRow bounds what is read, so it is tested too: the day without receipts must
    // give ten rows, 5 to 14, with neither "det" nor "gtot" among them.
    EXPECT_EQ(listed(s, out.lastRow), c.rows) << c.what;
  }
}

TEST_F(GeneralReceiptReportTest, TheSubscriptionBehindAReceiptFillsItsSchemeColumns) {
  ReportSheet s;
  // With these dates GR1 and GR6 stand in rows 5 and 6. The pattern below is greedy and cuts
  // everything up to the "det" marker, leaving the ten columns after it. GR6 still shows SUB9 and
  // 99; only what the enrolment would supply is blank.
  build(s, {GeneralReceiptKind::AccountsYears, "", QDate(2012, 3, 1), QDate(2012, 4, 30)});
  // GR1's enrolment 41 is found; GR6's enrolment 99 is not, so its columns stay empty.
  EXPECT_EQ(sheetRows(s, 5, 6, GrecCol::Count).replaceInStrings(QRegularExpression("^.*\\|det\\|"), ""),
            (QStringList{"SUB1|Pramod|CIRC -ZAV|41|Live|Canvas Man|01-Mar-2012|02-Mar-2012|REG1|",
                         "SUB9|||99||||||"}));
  ReportSheet pd;
  // Row 6 is PD4, the second post-dated receipt.
  build(pd, {GeneralReceiptKind::PostDated, "", QDate(2012, 3, 1), QDate(2012, 4, 30)});
  // Columns count from 1 but section() from 0, hence the - 1. The row is read as far as
  // SchemeStatus, so the bar after 41 shows that the status stays empty for this kind.
  EXPECT_EQ(sheetRows(pd, 6, 6, GrecCol::SchemeStatus).first().section('|', GrecCol::SubscriberCode - 1), "SUB1|Pramod|CIRC -ZAV|41|");
  // The first pair is spelt out because the type of the braced list is deduced from it. "10" must
  // give an empty label, not the one for "0".
  for (const auto& [dept, label] : {std::pair{"0", "Advt -ZAV"}, {"9", "ACCOUNTS"}, {"10", ""}, {"", ""}})
    EXPECT_EQ(schemeDepartment(dept), label) << dept;
}

TEST_F(GeneralReceiptReportTest, AConfiguredSchemaTheServerLacksIsNamedAndNothingIsRead) {
  const QString gone = "accs_" + suffix + "_gone";
  // The missing schema stands beside one that exists: a single absent name is enough to refuse the
  // whole report.
  Config::setValue("ClosedAccountsSchemas", QStringList{gone, prevDb});
  ReportSheet s;
  const GeneralReceiptOutcome out = build(s, {GeneralReceiptKind::PostDated, "", QDate(2012, 3, 1), QDate(2012, 4, 30)});
  // Row 4 is the last header row, so a lastRow of 4 means no rows were listed.
  EXPECT_EQ(out.lastRow, 4);
  EXPECT_TRUE(out.refusal.contains(gone)) << out.refusal.toStdString();
  // Checked on the sheet itself as well as in the outcome, so rows from the schema that does exist
  // would be noticed.
  EXPECT_EQ(s.lastUsedRow(), 4);
  // The title keeps its plain form; the dates are not added to it on a refusal.
  EXPECT_EQ(s.text(3, 1), "General Receipt Report");
}

TEST_F(GeneralReceiptReportTest, ThePrintoutMatchesTheExpectedFile) {
  ReportSheet s;
  build(s, {GeneralReceiptKind::CircYear, "", QDate(2012, 5, 1), QDate(2012, 5, 6)});
  // ASSERT, because without a printout the comparison below would read an absent or earlier file.
  ASSERT_TRUE(printGeneralReceiptList(s).printed);
  // The wait must come before the file is read, so that the spooler has finished with it.
  waitForSpoolers();
  const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
  // The expected file is found from the source folder, so the test does not depend on the
  // directory it is run from.
  const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/general_receipts.prn");
  // The loop indexes both lists by the same i, so unequal sizes have to end the test here.
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  // The condensed lines stay 136 wide between their marks, the date whole.
  EXPECT_EQ(got[6].size(), 2 + 136 + 2);
  // The date of C1 and C2, in full: a column too narrow for its eleven characters would cut it.
  EXPECT_TRUE(got[6].contains("02-May-2012"));
}
