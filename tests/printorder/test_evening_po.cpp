#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "MultiDayFixture.h"
#include "SheetChecks.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportSheetView.h"
#include "printorder/core/MultiDayPrintOrder.h"
#include "printorder/core/MultiDaySheets.h"
#include "printorder/ui/MultiDayDates.h"
#include "printorder/ui/frmrptSevenDayPrintOrderBRV.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;
using circ::test::cells;
using circ::test::dec12;

namespace {

// The evening paper of unit U01 over December 2012 (Sundays are its holidays):
//
//   agent  character  officer    scheme comb.  lines                                 returns
//   B1     L          I1 RAVI    CMB00001      sale comb. 12, scheme comb. 3: 15     3rd: 1 + 1
//   B2     N          I1 RAVI    CMB00001      14, 20 from the 6th                   4th: 1; 9th (Sunday): 4
//   B3     H          I2 SUNIL   CMB00002      free comb. 5
//   B4     B          I2 SUNIL   CMB00001      100                                   3rd: 7; 4th: 8
//   B5     L          I2 SUNIL   CMB00001      7 from the 20th (after every report date)
class EveningTest : public circ::test::MultiDayTest {
 protected:
  void SetUp() override {
    MultiDayTest::SetUp();
    ctx().ProductCode = "BRV";
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('BRV', 'BRIVO')");
    db().exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_product_code) VALUES"
              " ('U01', 'I1', 'RAVI', 'BRV'), ('U01', 'I2', 'SUNIL', 'BRV')");
    agent("B1", "S1", "ANU", "KOCHI", "L", "I1", "CMB00001");
    agent("B2", "S2", "BABU", "ALUVA", "N", "I1", "CMB00001");
    agent("B3", "S3", "CHANDRAN", "KALADY", "H", "I2", "CMB00002");
    agent("B4", "S4", "DEVI", "THRISSUR", "B", "I2", "CMB00001");
    agent("B5", "S5", "ELDHO", "PALA", "L", "I2", "CMB00001");
    amend("EV1", "B1", "S1", "CMB00001", 1, 12);
    amend("EV2", "B1", "S1", "CMB00003", 1, 3);
    amend("EV3", "B2", "S2", "CMB00001", 1, 14);
    amend("EV4", "B2", "S2", "CMB00001", 6, 20);
    amend("EV5", "B3", "S3", "CMB00002", 1, 5);
    amend("EV6", "B4", "S4", "CMB00001", 1, 100);
    amend("EV7", "B5", "S5", "CMB00001", 20, 7);
    returned("RB1", "B1", "S1", 3, 1, "BRV");
    returned("RB2", "B1", "S1", 3, 1, "BRV");
    returned("RB3", "B2", "S2", 4, 1, "BRV");
    returned("RB4", "B2", "S2", 9, 4, "BRV");
    returned("RB5", "B4", "S4", 3, 7, "BRV");
    returned("RB6", "B4", "S4", 4, 8, "BRV");
  }
  void agent(const QString& code, const QString& serial, const QString& name, const QString& place,
             const QString& character, const QString& officer, const QString& comb) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_character)"
              " VALUES ('U01', ?, ?, ?, ?)",
              {serial, name, place, character});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_inspector_code, agent_scheme_code) VALUES ('U01', ?, ?, 'BRV', ?, ?)",
              {serial, code, officer, comb});
  }
  void amend(const QString& code, const QString& agent, const QString& serial, const QString& comb, int day,
             int total) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_scheme_code,"
              " amendment_date, amendment_total) VALUES ('U01', ?, 'BRV', ?, ?, 'CP00000001', ?, ?, ?, ?)",
              {code, agent, serial, "DEF" + agent, comb, dec12(day), total});
    rebuildLineSpans(db(), {circDb, "U01", "BRV", false, {}}, {agent, serial, "CP00000001", "DEF" + agent, comb});
  }
  // The report over `dates` as the window asks for it.
  MultiDaySheets build(ReportSheet& d, ReportSheet& s, const QList<QDate>& dates, MultiDayCategory category,
                       const QString& character, std::optional<SchemeCombination> comb) {
    const MultiDayRules rules = MultiDayRules::of(MultiDayKind::EveningPaper);
    MultiDayRequest q = MultiDayRequest::of(WorkingYear::current(), WorkSession::current());
    q.category = category;
    q.character = characterChoice(character).letter;
    q.characterExact = true;
    q.editionFromRoute = true;
    q.promoterOfProduct = true;
    q.returns = rules.returns;
    q.schemeCombination = comb;
    q.dates = dates;
    q.lastDate = dates.back();
    MultiDaySheetSpec spec;
    spec.titleNames = workingTitleNames();
    spec.rules = rules;
    spec.category = category;
    spec.dates = dates;
    spec.lnhColumn = characterChoice(character).lnhColumn;
    spec.from = dates.front();
    spec.to = dates.back();
    layOutEveningPaperSheets(d, s, spec);
    return fillEveningPaperSheets(d, s, computeMultiDayPrintOrder(db(), q), spec, "CITY UNIT");
  }
};

QStringList rowsOf(const ReportSheet& s, int from, int to, int cols) {
  QStringList out;
  for (int r = from; r <= to; ++r) out << cells(s, r, cols).join('|');
  return out;
}

const SchemeCombination kAllButFree{"CMB00002", false};

}  // namespace

TEST(EveningPaperRules, SchemeCombinationsShareTextAndSevenPercentColour) {
  struct Case {
    QString product;
    bool all, sale, scheme, free;
    std::optional<SchemeCombination> comb;
  } cases[] = {
      {"BRV", false, false, false, false, SchemeCombination{"CMB00002", false}},
      {"BRV", true, false, false, false, SchemeCombination{"CMB00002", false}},
      {"BRV", false, true, false, false, SchemeCombination{"CMB00001", true}},
      {"BRV", false, false, true, false, SchemeCombination{"CMB00003", true}},
      {"BRV", false, false, false, true, SchemeCombination{"CMB00002", true}},
      {"ZAV", false, false, false, true, SchemeCombination{"CMB00005", true}},
      {"ZAV", true, false, false, false, SchemeCombination{"CMB00005", false}},
      {"WKLY", false, true, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = eveningSchemeCombination(c.product, c.all, c.sale, c.scheme, c.free);
    ASSERT_EQ(got.has_value(), c.comb.has_value()) << c.product.toStdString();
    if (got) {
      EXPECT_EQ(got->code, c.comb->code);
      EXPECT_EQ(got->equal, c.comb->equal);
    }
  }
  EXPECT_EQ(eveningShareText(1, 12), "8.33%");
  EXPECT_EQ(eveningShareText(1, 8), "12.5%");
  EXPECT_EQ(eveningShareText(1, 4), "25%");
  EXPECT_EQ(eveningShareText(15, 10), "150%");
  // At 7 % green, above it red.
  EXPECT_FALSE(eveningShareAbove(7, 100));
  EXPECT_FALSE(eveningShareAbove(1, 14));  // 7.14 %
  EXPECT_TRUE(eveningShareAbove(8, 100));
  EXPECT_TRUE(eveningShareAbove(1, 12));
  EXPECT_TRUE(eveningShareAbove(15, 10));
}

// By territory officer over the 3rd and the 4th, figured by hand: agent blocks with the copies
// of both scheme combinations of B1 summed, the returns of two rows summed, each share coloured
// by the 7 % rule, the free combination's agent and an agent whose lines start after the last
// date left out, SubTotal rows, the Grand Total with its returns and their share.
TEST_F(EveningTest, BlocksByOfficerWithReturnsSharesAndTotals) {
  ReportSheet d, s;
  const MultiDaySheets out = build(d, s, {dec12(3), dec12(4)}, MultiDayCategory::Inspector, "LNH", kAllButFree);
  EXPECT_EQ(d.text(3, 1), "Monthly Sales Confirmation List From 03-Dec-2012 To 04-Dec-2012");
  EXPECT_EQ(cells(d, 4, 8), (QStringList{"Sl.No", "Code", "Agent Name & Location", "#", "03-12-12", "04-12-12",
                                         "Diff", "LNH"}));
  EXPECT_EQ(rowsOf(d, 5, 22, 8),
            (QStringList{"RAVI|||||||",
                         "1|B1|ANU, KOCHI|S|15|15|0|L",
                         "1|B1|ANU, KOCHI|U|2|||",
                         "|||%|13.33%|||",
                         "2|B2|BABU, ALUVA|S|14|14|0|N",
                         "2|B2|BABU, ALUVA|U||1||",
                         "|||%||7.14%||",
                         "SubTotal||||29|29|0|",
                         "|||||||",
                         "SUNIL|||||||",
                         "3|B4|DEVI, THRISSUR|S|100|100|0|",
                         "3|B4|DEVI, THRISSUR|U|7|8||",
                         "|||%|7%|8%||",
                         "SubTotal||||100|100|0|",
                         "|||||||",
                         "Grand Total||||129|129|0|",
                         "Return Total||||9|9||",
                         "Return %||||7%|7%||"}));
  EXPECT_EQ(d.style(8, 5).font.colour, Rgb(0xC00000));   // 13.33 %
  EXPECT_EQ(d.style(11, 6).font.colour, Rgb(0x008000));  // 7.14 %
  EXPECT_EQ(d.style(17, 5).font.colour, Rgb(0x008000));  // 7 %
  EXPECT_EQ(d.style(17, 6).font.colour, Rgb(0xC00000));  // 8 %
  EXPECT_EQ(d.style(7, 5).font.colour, Rgb(0x0000FF));   // returns
  EXPECT_EQ(d.style(6, 2).font.colour, Rgb(0xFFFFFF));   // the "S" row's particulars
  EXPECT_EQ(out.rowCounter, 21);

  EXPECT_EQ(s.text(1, 1), "Inspectorwise Monthly Sales Confirmation Summary");
  EXPECT_EQ(rowsOf(s, 2, 6, 6), (QStringList{"Sl.No|Category||03-12-12|04-12-12|Diff", "1|RAVI||29|29|0",
                                             "2|SUNIL||100|100|0", "Grand Total|||129|129|0", "|||||"}));
}

// No category over the 3rd, the 6th and Sunday the 9th: the Sunday is a holiday (its returns are
// not read), so Diff is minus the first date's copies; character "L" keeps B1 alone; "Free"
// keeps the free combination's agent.
TEST_F(EveningTest, HolidayLastDiffCharacterAndFreeCombination) {
  ReportSheet d, s;
  build(d, s, {dec12(3), dec12(6), dec12(9)}, MultiDayCategory::None, "", kAllButFree);
  EXPECT_EQ(rowsOf(d, 5, 16, 8),
            (QStringList{"1|B1|ANU, KOCHI|S|15|15||-15", "1|B1|ANU, KOCHI|U|2|||", "|||%|13.33%|||",
                         "2|B2|BABU, ALUVA|S|14|20||-14", "2|B2|BABU, ALUVA|U||||", "|||%||||",
                         "3|B4|DEVI, THRISSUR|S|100|100||-100", "3|B4|DEVI, THRISSUR|U|7|||", "|||%|7%|||",
                         "Grand Total||||129|135||-129", "Return Total||||9|0||", "Return %||||7%|0%||"}));
  EXPECT_EQ(rowsOf(s, 3, 3, 7), QStringList{"Grand Total|||129|135||-129"});

  build(d, s, {dec12(3)}, MultiDayCategory::None, "L", kAllButFree);
  EXPECT_EQ(rowsOf(d, 5, 8, 6), (QStringList{"1|B1|ANU, KOCHI|S|15|0", "1|B1|ANU, KOCHI|U|2|", "|||%|13.33%|",
                                             "Grand Total||||15|0"}));
  build(d, s, {dec12(3)}, MultiDayCategory::None, "", SchemeCombination{"CMB00002", true});
  EXPECT_EQ(rowsOf(d, 5, 8, 6), (QStringList{"1|B3|CHANDRAN, KALADY|S|5|0", "1|B3|CHANDRAN, KALADY|U||", "|||%||",
                                             "Grand Total||||5|0"}));
  // Nobody: the Grand Total in row 7 without a category, 9 with one.
  build(d, s, {dec12(3)}, MultiDayCategory::None, "H", kAllButFree);
  EXPECT_EQ(d.text(7, 1), "Grand Total");
  build(d, s, {dec12(3)}, MultiDayCategory::Inspector, "H", kAllButFree);
  EXPECT_EQ(d.text(9, 1), "Grand Total");
  EXPECT_EQ(s.text(3, 1), "Grand Total");
}

TEST_F(EveningTest, WindowOptionsShowAndExports) {
  frmrptSevenDayPrintOrderBRV f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Seven Day Print Order ");
  EXPECT_EQ(f.SSTab1, nullptr);
  EXPECT_EQ(f.TxGroup, nullptr);
  EXPECT_EQ(f.ChSale, nullptr);
  EXPECT_EQ(f.Dates->DTFrom->objectName(), "DtFrom");
  QStringList categories, characters;
  for (int i = 0; i < f.CbCategory->count(); ++i) categories << f.CbCategory->itemText(i);
  for (int i = 0; i < f.CbCharacter->count(); ++i) characters << f.CbCharacter->itemText(i);
  EXPECT_EQ(categories, (QStringList{"Promoter", "Inspector", "Bureau", "Edition", "Subarea"}));
  EXPECT_EQ(characters, (QStringList{"LNH", "L", "N", "H"}));
  EXPECT_EQ(f.FBook->sheet().text(3, 1), "Monthly Sales Confirmation Statement From 03-Dec-2012   To 10-Dec-2012");
  EXPECT_EQ(f.FBookSummary->sheet().text(1, 1), "Monthly Sales Confirmation Summary");

  // "All" clears the options; choosing one unticks "All" and leaves "Sale"; a second choice takes.
  f.ChkAll->click();
  EXPECT_FALSE(f.ChkSale->isChecked() || f.ChkScheme->isChecked() || f.ChkFree->isChecked());
  f.ChkFree->click();
  EXPECT_FALSE(f.ChkAll->isChecked());
  EXPECT_TRUE(f.ChkSale->isChecked());
  EXPECT_FALSE(f.ChkFree->isChecked());
  f.ChkFree->click();
  EXPECT_TRUE(f.ChkFree->isChecked());
  EXPECT_FALSE(f.ChkSale->isChecked());

  // The territory officers of the unit and the product in the category's lookup.
  f.CbCategory->setCurrentIndex(1);
  const circ::test::ShownLookup officers = circ::test::pressF1(f.TxCategoryCode, "SUNIL");
  EXPECT_EQ(officers.title, "Field Inspector");
  EXPECT_EQ(officers.rows, (QStringList{"I1", "I2"}));
  EXPECT_EQ(f.TxCategoryCode->text(), "I2");
  EXPECT_EQ(f.TxCategoryName->text(), "  SUNIL");

  f.Dates->DTFrom->setDate(dec12(3));
  f.Dates->DTTo->setDate(dec12(3));
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  // Free copies of the officer SUNIL: B3 under its heading.
  EXPECT_EQ(f.FBook->sheet().text(5, 1), "SUNIL");
  EXPECT_EQ(cells(f.FBook->sheet(), 6, 5), (QStringList{"1", "B3", "CHANDRAN, KALADY", "S", "5"}));

  plat().acceptSuggested = true;
  f.ExportDespatch();
  f.ExportSummary();
  ASSERT_EQ(plat().saveCalls.size(), 2u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Seven Day Print Order  -  U01 03-Dec-2012 To  03-Dec-2012");
  EXPECT_EQ(plat().saveCalls[1].suggested, "Summary -  U01 03-Dec-2012");
}

// Enter in the From date stays there, in the To date it goes to Show; an empty date list is
// refused with the focus on "Pick Date"; a range of any length is built.
TEST_F(EveningTest, EnterWalkEmptyDateListAndNoRangeLimit) {
  frmrptSevenDayPrintOrderBRV f;
  f.show();
  QApplication::setActiveWindow(&f);
  f.Dates->DTFrom->setFocus();
  QTest::keyClick(f.Dates->DTFrom, Qt::Key_Return);
  EXPECT_TRUE(f.Dates->DTFrom->hasFocus());
  f.Dates->DTTo->setFocus();
  QTest::keyClick(f.Dates->DTTo, Qt::Key_Return);
  EXPECT_TRUE(f.CmShow->hasFocus());

  f.Dates->ChPickDate->click();
  f.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Dates.   "});
  EXPECT_TRUE(f.Dates->ChPickDate->hasFocus());
  EXPECT_EQ(f.FBook->sheet().text(5, 1), "");
  plat().messages.clear();

  f.Dates->ChkFromDate->click();
  f.Dates->DTTo->setDate(dec12(3).addDays(300));
  f.Dates->DTFrom->setDate(dec12(3));
  f.CmShow->click();
  EXPECT_FALSE(plat().texts().contains("Report Limit Exceeded...,Please reduce the date difference.  "))
      << plat().texts().join("|").toStdString();
  // The date columns stand up to the To date, "Diff" after them.
  const ReportSheet& d = f.FBook->sheet();
  int diff = 8;
  while (diff < d.columnCount() && d.text(4, diff) != "Diff") ++diff;
  EXPECT_EQ(d.text(4, diff), "Diff");
  EXPECT_EQ(d.text(4, diff - 1), "29-09-13");
}
