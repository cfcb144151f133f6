#include <gtest/gtest.h>

#include "ledgers/ProformaOutstandingFixture.h"
#include "ledgers/core/ProformaOutstandingSheets.h"

using namespace circ;
using namespace circ::test;

namespace {


TEST_F(ProformaOutstandingTest, RowsPerAgentByCategoryCodeAndActiveChoice) {
  fillWeeks();
  struct Case {
    ProformaCategory category;
    std::optional<QString> code;
    bool active, inactive, userTypeFlag;
    QStringList agents;
  };
  const std::vector<Case> cases{
      // The window's default: active agents only; the use-flagged A5 stays out.
      {ProformaCategory::None, {}, true, false, false, {"A1", "A2", "A3"}},
      {ProformaCategory::None, {}, true, true, false, {"A1", "A2", "A3", "A4"}},
      {ProformaCategory::None, {}, false, false, false, {"A1", "A2", "A3", "A4"}},
      {ProformaCategory::None, {}, false, true, false, {"A4"}},
      {ProformaCategory::None, {}, true, false, true, {"A1", "A2", "A3", "A5"}},
      // Promoters by priority: P2 (Babu) before P1.
      {ProformaCategory::Promoter, {}, true, true, false, {"A2", "A4", "A1", "A3"}},
      {ProformaCategory::Promoter, QString("P1"), true, false, false, {"A1", "A3"}},
      // Areas by code, then promoter; one area group only.
      {ProformaCategory::Area, {}, true, true, false, {"A1", "A2", "A3", "A4"}},
      {ProformaCategory::Area, QString("AG2"), true, true, false, {"A3", "A4"}},
  };
  for (const Case& c : cases) {
    ProformaOutstandingRequest r = week();
    r.category = c.category;
    r.code = c.code;
    r.active = c.active;
    r.inactive = c.inactive;
    r.userTypeFlag = c.userTypeFlag;
    EXPECT_EQ(agents(readProformaOutstanding(db(), r)), c.agents)
        << int(c.category) << " " << c.code.value_or("-").toStdString() << c.active << c.inactive;
  }
  // A1's two products summed; P1 counted once though another unit uses its code.
  ProformaOutstandingRequest r = week();
  r.category = ProformaCategory::Promoter;
  const auto rows = readProformaOutstanding(db(), r);
  ASSERT_EQ(rows.size(), 3u);
  const ProformaOutstandingRow& a1 = rows[1];
  EXPECT_EQ(a1.agent, "A1");
  EXPECT_EQ(a1.promoterName, "Anil");
  EXPECT_EQ(a1.opening.toString(), "110.00");
  EXPECT_EQ(a1.saleAmount.toString(), "660.00");
  EXPECT_EQ(a1.collectable.toString(), "495.00");
  EXPECT_EQ(a1.saleCopies, 44);
  EXPECT_EQ(a1.returnCopies, 6);
  // A range of two weeks sums both of A1's weeks; one product only leaves QL out.
  r = week();
  r.to = d(2013, 1, 14);
  r.products = {"WKLY"};
  EXPECT_EQ(readProformaOutstanding(db(), r)[0].saleAmount.toString(), "1300.00");
  // A range ending inside a week leaves that week out.
  r.to = d(2013, 1, 13);
  EXPECT_EQ(readProformaOutstanding(db(), r)[0].saleAmount.toString(), "600.00");
}

TEST_F(ProformaOutstandingTest, RowsPerAgentAndPeriodAndPerPeriodAndPromoter) {
  fillWeeks();
  ProformaOutstandingRequest r = week(ProformaRows::PerAgentAndPeriod);
  r.to = d(2013, 1, 31);
  r.inactive = true;
  auto rows = readProformaOutstanding(db(), r);
  // By promoter code, agent, week: P1's A1 (two weeks), A3, then P2's A2, A4.
  QStringList got;
  for (const auto& x : rows) got << x.agent + "@" + x.from.toString("dd") + "=" + x.saleAmount.toString(0);
  EXPECT_EQ(got, (QStringList{"A1@01=660", "A1@08=700", "A3@01=100", "A2@01=300", "A4@01=7"}));
  r.category = ProformaCategory::Area;
  rows = readProformaOutstanding(db(), r);
  EXPECT_EQ(rows[0].areaGroupName, "Group One");
  EXPECT_EQ(rows[0].promoterName, "Anil");
  EXPECT_EQ(agents(rows), (QStringList{"A1", "A1", "A2", "A3", "A4"}));

  r = week(ProformaRows::PerPeriodAndPromoter);
  r.to = d(2013, 1, 14);
  rows = readProformaOutstanding(db(), r);
  got.clear();
  for (const auto& x : rows) got << x.from.toString("dd") + " " + x.promoterName + " " + x.saleAmount.toString(0);
  // The use flag and the disabled flag do not apply here: A5 and A4 count.
  EXPECT_EQ(got, (QStringList{"01 Anil 769", "01 Babu 307", "08 Anil 700"}));
  r.code = "P2";
  EXPECT_EQ(readProformaOutstanding(db(), r).size(), 1u);
}

}  // namespace
