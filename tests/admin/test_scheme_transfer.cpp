// The scheme transfer: the list of the older year's fixed set of live subscriptions with their
// subscribers, scheme heads and agents as this year knows them, and the run over the listed rows:
// each subscription copied whole, its copies opened at the cut-over or staged from a later start,
// its end staged; a second run writes nothing; the window over this year's subscriptions.
#include <gtest/gtest.h>

#include "YearTransferFixture.h"
#include "admin/ui/YearListForm.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
namespace C = circ::SchemeTransferCol;

namespace {

class SchemeTransferTest : public YearTransferFixture {
 protected:
  void SetUp() override {
    YearTransferFixture::SetUp();
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
              " VALUES ('U01', 'SUB3', 'THIRD', 'A3', 'S3')");
    const QString columns =
        " (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date, sch_to_date, sch_status,"
        " sch_cancel_flag, sch_remarks, sch_reg_no, sch_can_name, sch_inc_paid, created_by, created_date,"
        " modified_date, sch_can_date, sch_event_code)";
    db().exec("INSERT INTO " + older + ".circ_schemedet" + columns + " VALUES"
              " ('U01', 'SDKTM00005262', 'SCA', 'SUB1', 'ZAV', '2012-03-15', '2013-03-14', 0, 0, 'O''Brien road', 'R1',"
              "  'D''Souza', 150, 7, '2012-03-10', '2012-04-01', '2012-03-01', 'EV1'),"
              " ('U01', 'SDKTM00008982', 'SCC', 'SUB2', 'ZAV', '2012-09-02', '2013-09-01', 0, 0, '', 'R2', '', 0, 7,"
              "  '2012-08-20', NULL, NULL, ''),"
              " ('U01', 'SDKTM00007743', 'SCA', 'SUB9', 'ZAV', '2012-09-01', '2013-08-31', 0, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              " ('U01', 'SDKTM00007969', 'SCN', 'SUB1', 'ZAV', '2012-01-01', '2012-12-31', 0, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              " ('U01', 'SDKTM00007741', 'SCA', 'SUBX', 'ZAV', '2012-01-01', '2013-01-01', 0, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              " ('U01', 'SDKTM00009187', 'SCA', 'SUB3', 'ZAV', '2012-08-01', '2012-12-31', 0, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              // Not listed: cancelled, paused, ended before the cut-over, of another product or
              // unit, outside the fixed set.
              " ('U01', 'SDKTM00009292', 'SCA', 'SUB1', 'ZAV', '2012-01-01', '2012-12-31', 0, 1, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              " ('U01', 'SDKTM00008227', 'SCA', 'SUB1', 'ZAV', '2012-01-01', '2012-12-31', 1, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              " ('U01', 'SDKTM00009193', 'SCA', 'SUB1', 'ZAV', '2011-09-01', '2012-08-31', 0, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              " ('U01', 'SDKTM00009138', 'SCA', 'SUB1', 'BRV', '2012-01-01', '2012-12-31', 0, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              " ('U02', 'SDKTM00008330', 'SCA', 'SUB1', 'ZAV', '2012-01-01', '2012-12-31', 0, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, ''),"
              " ('U01', 'SDKTM99999999', 'SCA', 'SUB1', 'ZAV', '2012-01-01', '2012-12-31', 0, 0, '', '', '', 0, 7,"
              "  NULL, NULL, NULL, '')");
  }

  std::unique_ptr<YearListForm> open(const QString& name) { return openWindow<YearListForm>(name); }
  static QStringList sheetRow(YearListForm* w, int r) {
    QStringList out;
    const ReportSheet& s = w->FBook->sheet();
    for (int c = C::SlNo; c <= C::AgentSerial; ++c) out << s.text(r, c);
    return out;
  }
  void transfer(YearListForm* w) {
    plat().clear();
    w->CmTransfer->click();
    // The run works on its own connection: the window's buttons wait for it.
    EXPECT_TRUE(w->busy());
    EXPECT_FALSE(w->CmShow->isEnabled());
    EXPECT_FALSE(w->CmTransfer->isEnabled());
    waitFor(w);
    EXPECT_TRUE(w->CmTransfer->isEnabled());
  }
  // The 30 columns a subscription copy keeps.
  QStringList subscriptions(const QString& schema) {
    return rows("SELECT CONCAT_WS('|', unit_code, sch_slno, sch_code, sch_sub_code, sch_from_date, sch_to_date,"
                " created_by, created_date, created_time, modified_by, modified_date, modified_time, sch_can_flag,"
                " sch_can_code, sch_can_name, sch_can_date, sch_reg_no, sch_inc_amt, sch_inc_paid, sch_cancel_flag,"
                " sch_pdt_code, sch_remarks, sch_status, sch_paid_amt, sch_chq_paid_amt, sch_pay_remarks, sch_dept,"
                " sch_old_scheme, sch_renewal, sch_event_code) FROM " + schema +
                ".circ_schemedet WHERE sch_slno IN ('SDKTM00005262', 'SDKTM00008982', 'SDKTM00007743',"
                " 'SDKTM00009187') ORDER BY sch_slno");
  }
};

}  // namespace

TEST_F(SchemeTransferTest, TheListShowsTheFixedSetAsThisYearKnowsIt) {
  std::unique_ptr<YearListForm> w = open("frmTransferScheme");
  EXPECT_EQ(w->windowTitle(), "Transfer Scheme");
  EXPECT_EQ(w->LbPercentage->text(), "0%");
  EXPECT_EQ(w->FBook->sheet().text(1, C::AgentSerial), "Agent Serial No");
  EXPECT_EQ(w->FBook->sheet().frozenRows(), 1);
  for (int i = 0; i < 2; ++i) {  // a second Show gives the same sheet
    w->CmShow_Click();
    EXPECT_EQ(w->rowCounter(), 7);
    EXPECT_EQ(w->listedColumn(C::Serial), (QStringList{"SDKTM00005262", "SDKTM00007741", "SDKTM00007743", "SDKTM00007969",
                                               "SDKTM00008982", "SDKTM00009187"}));
  }
  EXPECT_EQ(sheetRow(w.get(), 2),
            (QStringList{"1", "SDKTM00005262", "FIRST ,ROAD 1 ,TOWN , ,9447001", "YEARLY", "15-Mar-2012", "14-Mar-2013",
                         "A1", "FIRST AGENT, TOWN", "Live", "O'Brien road", "R1", "D'Souza", "SUB1", "150.00", "S1"}));
  // Nobody of that code in either unit.
  EXPECT_EQ(sheetRow(w.get(), 3), (QStringList{"2", "SDKTM00007741", "", "YEARLY", "01-Jan-2012", "01-Jan-2013", "", "",
                                               "Live", "", "", "", "SUBX", "0.00", ""}));
  // Found in the unit written in the serial, with that unit's agent of the product.
  EXPECT_EQ(sheetRow(w.get(), 4), (QStringList{"3", "SDKTM00007743", "NINTH ,KTM ROAD , , ,", "YEARLY", "01-Sep-2012",
                                               "31-Aug-2013", "K1", "KOTTAYAM AGENT", "Live", "", "", "", "SUB9",
                                               "0.00", ""}));
  // The subscriber's agent is not in this unit's agent master.
  EXPECT_EQ(sheetRow(w.get(), 7).mid(C::AgentCode - 1, 2), (QStringList{"A3", ", "}));
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_TRUE(s.isNumber(2, C::Incentive));
  EXPECT_EQ(s.style(2, C::Incentive).hAlign, HAlign::Right);
  EXPECT_EQ(s.style(2, C::SubCode).hAlign, HAlign::Left);
  EXPECT_EQ(w->PBar->maximum(), 6);
  EXPECT_EQ(s.topRow(), 1);

  // Export writes the sheet under the window's caption.
  plat().acceptSuggested = true;
  w->CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Transfer Scheme");
}

TEST_F(SchemeTransferTest, EachListedSubscriptionIsCopiedWithItsCopiesOnceOnly) {
  std::unique_ptr<YearListForm> w = open("frmTransferScheme");
  w->CmShow_Click();
  transfer(w.get());
  EXPECT_EQ(plat().texts(), QStringList{"Not transferred:\nSDKTM00007741: the subscriber SUBX has no agent in this year\n"
                                        "SDKTM00007969: the scheme SCN has no copy type"});
  EXPECT_EQ(subscriptions(circDb), subscriptions(older));
  EXPECT_EQ(count("circ_schemedet"), 4);
  // Begun on or before the cut-over: opened on it, each end staged; a later start staged, in each
  // product of the scheme in its own series.
  EXPECT_EQ(amendments(), (QStringList{
                              "ZAV|AM00000001|A1|S1|CP00000100|SUB1|SDKTM00005262|2012-09-01|0|1|0|1",
                              "ZAV|AM00000002|K1||CP00000100|SUB9|SDKTM00007743|2012-09-01|0|1|0|1",
                              "ZAV|AM00000003|A3|S3|CP00000100|SUB3|SDKTM00009187|2012-09-01|0|1|0|1",
                          }));
  EXPECT_EQ(staged(), (QStringList{
                          "ZAV|TA00000001|A1|S1|CP00000100|SUB1|SDKTM00005262|2013-03-14|1|0|1|0|2|",
                          "ZAV|TA00000002|K1||CP00000100|SUB9|SDKTM00007743|2013-08-31|1|0|1|0|2|",
                          "ZAV|TA00000003|A2|S2|CP00000102|SUB2|SDKTM00008982|2012-09-02|0|1|0|1|2|",
                          "ZAV|TA00000004|A2|S2|CP00000102|SUB2|SDKTM00008982|2013-09-01|1|0|1|0|2|",
                          "ZAV|TA00000005|A3|S3|CP00000100|SUB3|SDKTM00009187|2012-12-31|1|0|1|0|2|",
                          "ZEV|TE00000001|A2|S2|CP00000102|SUB2|SDKTM00008982|2012-09-02|0|1|0|1|2|",
                          "ZEV|TE00000002|A2|S2|CP00000102|SUB2|SDKTM00008982|2013-09-01|1|0|1|0|2|",
                      }));
  EXPECT_EQ(lines(), (QStringList{"ZAV|A1|S1|CP00000100|SUB1|SDKTM00005262|1", "ZAV|A3|S3|CP00000100|SUB3|SDKTM00009187|1",
                                  "ZAV|K1||CP00000100|SUB9|SDKTM00007743|1"}));
  // The copies hold from the cut-over day, read as every reading reads them.
  EXPECT_EQ(copiesOn(day(2012, 8, 31)), QStringList{});
  EXPECT_EQ(copiesOn(day(2012, 9, 1)),
            (QStringList{"A1|CP00000100|SUB1|SDKTM00005262|1", "A3|CP00000100|SUB3|SDKTM00009187|1",
                         "K1|CP00000100|SUB9|SDKTM00007743|1"}));
  EXPECT_EQ(seriesValue("ZAV_AMD_U01"), "AM00000004");
  EXPECT_EQ(seriesValue("T_ZAV_AMD_U01"), "TA00000006");
  EXPECT_EQ(seriesValue("T_ZEV_AMD_U01"), "TE00000003");
  EXPECT_EQ(seriesValue("ZEV_AMD_U01"), "EM00000001");
  EXPECT_EQ(w->PBar->value(), 6);
  EXPECT_EQ(w->LbPercentage->text(), "100 %");

  // A second run finds every subscription there and writes nothing.
  const QStringList before = yearState();
  transfer(w.get());
  EXPECT_EQ(plat().texts(),
            QStringList{"0 transferred, 4 already there\nNot transferred:\nSDKTM00007741: the subscriber SUBX has no agent"
                        " in this year\nSDKTM00007969: the scheme SCN has no copy type"});
  EXPECT_EQ(yearState(), before);
  // Nothing is written to the older year.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + older + ".amendment").toInt(), 0);
}

TEST_F(SchemeTransferTest, TheSettingsChooseTheSetAndTheCutOver) {
  Config::setValue("YearTransfer/SchemeSerials", "SDKTM99999999, SDKTM00008982");
  Config::setValue("YearTransfer/CutOverDate", "2012-10-01");
  std::unique_ptr<YearListForm> w = open("frmTransferScheme");
  w->CmShow_Click();
  EXPECT_EQ(w->listedColumn(C::Serial), (QStringList{"SDKTM00008982", "SDKTM99999999"}));
  transfer(w.get());
  EXPECT_EQ(plat().texts(), QStringList{});
  // Both began before the later cut-over: opened on it.
  EXPECT_EQ(amendments("amendment_product_code = 'ZAV'"),
            (QStringList{"ZAV|AM00000001|A2|S2|CP00000102|SUB2|SDKTM00008982|2012-10-01|0|1|0|1",
                         "ZAV|AM00000002|A1|S1|CP00000100|SUB1|SDKTM99999999|2012-10-01|0|1|0|1"}));
  EXPECT_EQ(copiesOn(day(2012, 9, 30)), QStringList{});
  EXPECT_EQ(copiesOn(day(2012, 10, 1), "ZEV"), QStringList{"A2|CP00000102|SUB2|SDKTM00008982|1"});
}

// The window over this year's own subscriptions: every one it lists is already there.
TEST_F(SchemeTransferTest, TheWindowOverThisYearsSubscriptionsFindsThemThere) {
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
            " sch_to_date) VALUES ('U01', 'SDKTM00005262', 'SCA', 'SUB1', 'ZAV', '2012-03-15', '2013-03-14'),"
            " ('U01', 'SDU0100000009', 'SCA', 'SUB2', 'ZAV', '2012-05-01', '2012-09-01'),"
            " ('U01', 'SDU0100000010', 'SCA', 'SUB2', 'ZAV', '2012-05-01', '2012-08-31')");
  std::unique_ptr<YearListForm> w = open("frmTransferYQ");
  EXPECT_EQ(w->windowTitle(), "Transfer Solvanti");
  w->CmShow_Click();
  EXPECT_EQ(w->listedColumn(C::Serial), (QStringList{"SDKTM00005262", "SDU0100000009"}));
  transfer(w.get());
  EXPECT_EQ(plat().texts(), QStringList{"0 transferred, 1 already there"});
  EXPECT_EQ(count("amendment") + count("temp_amendment") + count("circ_ag_copy"), 0);
}
