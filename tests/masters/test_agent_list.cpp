/*
 * Runs the agent list query and its caption builder directly, without a window. A case fills an
 * AgentListFilter, runs agentList for the current year and session, and compares the codes in row
 * order with the expected string. The caption comes from the filter and a row count, so it is
 * checked apart from the rows. Changes to ctx() come last, because the table above them expects
 * the fixture's own settings.
 */
#include <functional>

#include "AgentFixture.h"
#include "masters/core/AgentList.h"

using namespace circ;

class AgentListQuery : public test::AgentTest {
 protected:
  void SetUp() override {
    AgentTest::SetUp();
    storeListedAgents();
  }

  static AgentListFilter with(const std::function<void(AgentListFilter&)>& set) {
    AgentListFilter f;
    set(f);
    return f;
  }

  // Keeps the order of the query, so an expectation checks sorting as well as membership. No rows
  // give an empty string.
  QString codes(const AgentListFilter& f) {
    QStringList out;
    for (const AgentListRow& r : agentList(db(), f, WorkingYear::current(), WorkSession::current())) out << r.agentCode;
    return out.join(",");
  }
};

TEST_F(AgentListQuery, RowsCarryEverySheetColumn) {
  const QList<AgentListRow> rows = agentList(db(), {}, WorkingYear::current(), WorkSession::current());
  // Stops the test here on a wrong count, since rows 0 to 2 are indexed below.
  ASSERT_EQ(rows.size(), 3);
  const AgentListRow& r = rows[0];
  EXPECT_EQ(r.slNo, 1);
  EXPECT_EQ(r.agentCode, "A100");
  EXPECT_EQ(r.name, "RAVI STORES");
  EXPECT_EQ(r.location, "KOCHI");
  EXPECT_EQ(r.address1, "MAIN ROAD");
  EXPECT_EQ(r.phone, "0484");
  EXPECT_EQ(r.serial, "AG00001");
  EXPECT_EQ(r.promoterName, "ANIL");
  EXPECT_EQ(r.copies, 35);
  EXPECT_TRUE(r.commissionPercent);
  EXPECT_EQ(r.commission, Money::parse("27.5"));
  EXPECT_TRUE(r.stall);
  EXPECT_EQ(r.areaName, "TOWN");  // the area of the working unit only
  EXPECT_TRUE(r.securityPercent);
  EXPECT_EQ(r.securityContribution, Money::parse("5"));
  EXPECT_EQ(rows[1].slNo, 2);
  // B200 is listed although it has no copies to add up.
  EXPECT_EQ(rows[1].copies, 0);
  EXPECT_EQ(rows[2].agentCode, "C300");
  EXPECT_EQ(agentListColumns().size(), AgentListCol::Count);
}

TEST_F(AgentListQuery, FiltersAndCaption) {
  // An empty caption means that the case leaves the caption unchecked.
  struct Case {
    const char* what;
    AgentListFilter filter;
    QString codes;
    QString caption;
  } cases[] = {
      {"everything", {}, "A100,B200,C300", "Agent List      [ALL]   [3   Agents]"},
      {"both states", with([](AgentListFilter& f) {
         // Both states ticked must behave like neither: all three agents, and [ALL] in the
         // caption.
         f.active = true;
         f.inactive = true;
       }),
       "A100,B200,C300", "Agent List      [ALL]   [3   Agents]"},
      {"active", with([](AgentListFilter& f) { f.active = true; }), "A100,C300",
       "Agent List      [Active]   [2   Agents]"},
      {"inactive", with([](AgentListFilter& f) { f.inactive = true; }), "B200",
       "Agent List      [Disabled]  [1   Agents]"},
      {"code anywhere", with([](AgentListFilter& f) { f.code = "00"; }), "A100,B200,C300", ""},
      {"serial anywhere", with([](AgentListFilter& f) { f.code = " 0003 "; }), "C300", ""},
      {"name from the start", with([](AgentListFilter& f) { f.name = "RA"; }), "A100,B200", ""},
      {"name not in the middle", with([](AgentListFilter& f) { f.name = "STORES"; }), "", ""},
      {"location", with([](AgentListFilter& f) { f.location = "ALU"; }), "B200", ""},
      {"salary", with([](AgentListFilter& f) { f.salary = true; }), "B200", ""},
      {"stall", with([](AgentListFilter& f) { f.stall = true; }), "A100", ""},
      {"Solvanti", with([](AgentListFilter& f) { f.saleType = 1; }), "A100", ""},
      {"Sponsor", with([](AgentListFilter& f) { f.saleType = 2; }), "B200", ""},
      {"Sale", with([](AgentListFilter& f) { f.saleType = 0; }), "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codes(c.filter), c.codes) << c.what;
    if (!c.caption.isEmpty()) {
      const int rows = int(agentList(db(), c.filter, WorkingYear::current(), WorkSession::current()).size());
      EXPECT_EQ(agentListCaption(c.filter, rows), c.caption) << c.what;
    }
  }
  // A second-view user also sees the lines of the second view; frozen lines stay hidden.
  ctx().UserTypeFlag = true;
  EXPECT_EQ(codes({}), "A100,B200,C300,E500");
  // UserTypeFlag is still set, so the 8 copies hold for both changes together; with neither, the
  // same agent has 35.
  ctx().ProductCode = "BRV";
  EXPECT_EQ(agentList(db(), {}, WorkingYear::current(), WorkSession::current())[0].copies, 8);
}
