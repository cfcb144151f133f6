/*
 * Saves, edits, deletes and lists agent groups through the store, then reads agentgroup,
 * agentgroupdetails and numbersetup back with plain SQL to see what was really written. The
 * fixture stores the billed agents first and gives the tests save and remove, which read the group
 * as it stands just before acting on it. New groups take their code from the AG_U01 series, so
 * expected codes depend on how many saves went before in the same test. Failed and repeated saves
 * are checked as closely as good ones, since neither may use up a number or leave half a group.
 */
#include <QSqlQuery>

#include <functional>

#include "AgentFixture.h"
#include "common/core/GroupStore.h"
#include "common/core/NumberSeries.h"
#include "masters/core/AgentGroups.h"
#include "support/HeldRow.h"

using namespace circ;

class AgentGroupStore : public test::AgentTest {
 protected:
  void SetUp() override {
    AgentTest::SetUp();
    storeBilledAgents();
  }

  // Sorted by agent code, so the answer does not depend on the order of insertion, and empty when
  // the code has no members. CONCAT_WS skips NULL but keeps empty text, so "U01/ZAV/" stands for a
  // member stored with an empty code.
  QString members(const QString& code) {
    QStringList out;
    QSqlQuery q = db().query(
        "SELECT CONCAT_WS('/', unit_code, agdet_pdt_code, agdet_agent_code) FROM agentgroupdetails"
        " WHERE agdet_group_code = ? ORDER BY agdet_agent_code",
        {code});
    while (q.next()) out << q.value(0).toString();
    return out.join(",");
  }
  // The kind as the window makes it, for the working year and user now.
  static AgentGroupKind kind() {
    // Built anew at each call, so a test that changes ctx().UserId has its next save made by the
    // new user.
    return AgentGroupKind(WorkingYear::current(), ctx().FinDefault, WorkSession::current().userId);
  }
  // The group as a window shows it now: its stored name and members.
  ShownRecord shownNow(const QString& code) {
    // A new group has no stored state to compare with, so an empty record stands for it.
    if (code.isEmpty()) return {};
    const QString name =
        db().scalar("SELECT COALESCE(ag_group_name, '') FROM agentgroup WHERE ag_group_code = ?", {code}).toString();
    return kind().shownGroup(db(), code, name);
  }
  // Saves through the shared group store as the window does: a new group for an empty code, a
  // change of the group as shown now.
  QString save(const QString& code, const QString& name, const QStringList& agents) {
    ShownRecord shown = shownNow(code);
    return kind().storeGroup(db(), WorkSession::current(), code, shown, name, agents);
  }
  bool remove(const QString& code) { return kind().removeGroup(db(), code, shownNow(code)); }
};

TEST_F(AgentGroupStore, NewGroupTakesTheSeriesAndEditRewritesItsMembers) {
  EXPECT_EQ(save("", "north zone", {"A100", "B200"}), "GR0001");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AG_U01"), "GR0002");
  EXPECT_EQ(members("GR0001"), "U01/ZAV/A100,U01/ZAV/B200");
  EXPECT_EQ(db().scalar("SELECT CONCAT_WS('|', unit_code, ag_product_code, ag_group_name, created_by, created_date)"
                        " FROM agentgroup")
                .toString(),
            "U01|ZAV|north zone|1|2012-12-10");

  ctx().UserId = "7";
  // The second member list replaces the first whole, so A100 and B200 go. The creator stays 1 and
  // only modified_by becomes 7.
  ASSERT_EQ(save("GR0001", "NORTH", {"C300"}), "GR0001");
  EXPECT_EQ(members("GR0001"), "U01/ZAV/C300");
  EXPECT_EQ(db().scalar("SELECT CONCAT_WS('|', ag_group_name, created_by, modified_by) FROM agentgroup").toString(),
            "NORTH|1|7");

  const QList<AgentGroupRow> groups = agentGroups(WorkingYear::current());
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(groups[0].creatorName, "admin");
  EXPECT_EQ(groups[0].creatorId, 1);

  // A code already held by a group of another unit is passed over.
  db().exec(
      "INSERT INTO agentgroup (unit_code, ag_product_code, ag_group_code, created_by) VALUES ('U02', 'ZAV', 'GR0002', "
      "1)");
  // The edit above took no number, so the series still stands at GR0002. That code is now held in
  // U02, so the new group gets GR0003.
  EXPECT_EQ(save("", "SOUTH", {"A100"}), "GR0003");
  // A blank line of an uploaded file is a member without a code.
  EXPECT_EQ(save("GR0003", "SOUTH", {"A100", QString()}), "GR0003");
  EXPECT_EQ(members("GR0003"), "U01/ZAV/,U01/ZAV/A100");
}

TEST_F(AgentGroupStore, AFailedSaveKeepsTheEarlierGroup) {
  ASSERT_EQ(save("", "NORTH", {"A100", "B200"}), "GR0001");
  db().exec("INSERT INTO agentgroup (unit_code, ag_product_code, ag_group_code, created_by) VALUES ('U02', 'ZAV', 'GX1', 1)");
  struct Case {
    const char* what;
    QString code;
    QStringList members;
    // A leading star means the rest need only occur in the message, as the database adds words of
    // its own; without it the whole text must match.
    QString message;
  } cases[] = {
      {"a member the database refuses",
       "GR0001",
       {"C300", QString(40, 'X')},
       "*Data too long for column 'agdet_agent_code'"},
      {"a group that does not exist", "GR0099", {"C300"}, kGroupGoneMessage},
      {"a group of another unit", "GX1", {"C300"}, kGroupGoneMessage},
  };
  for (const Case& c : cases) {
    plat().clear();
    EXPECT_EQ(save(c.code, "RENAMED", c.members), "") << c.what;
    ASSERT_EQ(plat().messages.size(), 1u) << c.what;
    if (c.message.startsWith('*'))
      EXPECT_TRUE(plat().lastText().contains(c.message.mid(1))) << c.what;
    else
      EXPECT_EQ(plat().lastText(), c.message) << c.what;
    // C300 is in every refused list, so finding just A100 and B200 shows that neither the removal
    // of old members nor the writing of new ones was kept.
    EXPECT_EQ(members("GR0001"), "U01/ZAV/A100,U01/ZAV/B200") << c.what;
    // GROUP_CONCAT leaves out NULL, so the part after the comma is the empty name of GX1, and
    // NORTH has not become RENAMED.
    EXPECT_EQ(db().scalar("SELECT GROUP_CONCAT(ag_group_name ORDER BY ag_group_code) FROM agentgroup").toString(),
              "NORTH,") << c.what;
    EXPECT_EQ(members("GR0099"), "") << c.what;
    EXPECT_EQ(members("GX1"), "") << c.what;
  }
  // Only the first save took a number; the three refused ones left the series where it was.
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AG_U01"), "GR0002");
}

TEST_F(AgentGroupStore, DeleteRemovesTheGroupOfTheUnitWithItsMembers) {
  ASSERT_EQ(save("", "NORTH", {"A100"}), "GR0001");
  ASSERT_EQ(save("", "SOUTH", {"B200"}), "GR0002");
  db().exec("INSERT INTO agentgroup (unit_code, ag_product_code, ag_group_code) VALUES ('U02', 'ZAV', 'GX1')");
  // The values go in by column order: unit, group, product, agent. members() puts the product
  // second, hence "U02/ZAV/A100" below.
  db().exec("INSERT INTO agentgroupdetails VALUES ('U02', 'GX1', 'ZAV', 'A100')");
  ASSERT_TRUE(remove("GR0001"));
  ASSERT_TRUE(remove("GX1"));  // of another unit: left alone
  EXPECT_EQ(members("GR0001"), "");
  EXPECT_EQ(members("GR0002"), "U01/ZAV/B200");
  EXPECT_EQ(members("GX1"), "U02/ZAV/A100");
  EXPECT_EQ(db().scalar("SELECT GROUP_CONCAT(ag_group_code ORDER BY ag_group_code) FROM agentgroup").toString(),
            "GR0002,GX1");
}

// Another workstation holds the group series or the group's row when a group is saved or
// deleted, until the save has waited for it in vain: the save is run again and stored once,
// with nothing said.
TEST_F(AgentGroupStore, ASaveThatWaitedInVainForItsRowsIsRunAgainAndStoredOnce) {
  struct Case {
    const char* name;
    QString held;                   // what the other workstation holds
    std::function<QString()> save;  // what the window's save hands back
    QString handedBack;
    QString groups;  // code|name of every group after it, and the members of each
    int memberRows;  // none left behind by a group gone
  };
  // Each round starts with NORTH as GR0001 and the series at GR0002. WEST must therefore get
  // GR0002: a first attempt that kept its number would push the repeat on to GR0003.
  const std::vector<Case> cases{
      {"a new group behind the series", "SELECT no_value FROM numbersetup WHERE no_id = 'AG_U01' FOR UPDATE",
       [this] { return save("", "WEST", {"C300"}); }, "GR0002", "GR0001|NORTH:U01/ZAV/A100;GR0002|WEST:U01/ZAV/C300", 2},
      {"an edit behind the group", "SELECT 1 FROM agentgroup WHERE ag_group_code = 'GR0001' FOR UPDATE",
       [this] { return save("GR0001", "RENAMED", {"B200"}); }, "GR0001", "GR0001|RENAMED:U01/ZAV/B200", 1},
      {"a delete behind the group", "SELECT 1 FROM agentgroup WHERE ag_group_code = 'GR0001' FOR UPDATE",
       [this] { return remove("GR0001") ? QStringLiteral("removed") : QString(); }, "removed", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM agentgroup");
    db().exec("DELETE FROM agentgroupdetails");
    db().exec("UPDATE numbersetup SET no_value = 'GR0001' WHERE no_id = 'AG_U01'");
    ASSERT_EQ(save("", "NORTH", {"A100"}), "GR0001");
    plat().clear();
    QString handedBack;
    // At least one repeat is demanded, because without it the held row never stood in the way and
    // the checks below would say nothing about repeating.
    EXPECT_GE(test::runsAgainPastHeldRow(db(), circDb, "group_holder_" + suffix, c.held, {},
                                         [&] { handedBack = c.save(); }),
              1);
    EXPECT_EQ(handedBack, c.handedBack);
    EXPECT_EQ(plat().texts(), QStringList{});
    QStringList groups;
    QSqlQuery q = db().query("SELECT ag_group_code, ag_group_name FROM agentgroup ORDER BY ag_group_code");
    while (q.next()) groups << q.value(0).toString() + "|" + q.value(1).toString() + ":" + members(q.value(0).toString());
    EXPECT_EQ(groups.join(";"), c.groups);
    // Counts the whole table, since the list above goes by group and would not show members whose
    // group is gone.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM agentgroupdetails").toInt(), c.memberRows);
  }
}

TEST_F(AgentGroupStore, OnlyAgentsBilledInTheReferenceMonthAreOffered) {
  const QList<GroupAgent> available = availableAgents(WorkingYear::current());
  ASSERT_EQ(available.size(), 2);
  EXPECT_EQ(available[0].agentCode, "A100");
  EXPECT_EQ(available[0].nameText, "RAVI, KOCHI");
  EXPECT_EQ(available[0].copies, 82);
  // The store keeps the paise; rounding to whole rupees is left to the window.
  EXPECT_EQ(available[0].ledgerBalance, Money::parse("1300.40"));
  EXPECT_EQ(available[0].currentBill, Money::parse("4500"));
  EXPECT_EQ(available[0].securityBalance, Money::parse("500"));
  EXPECT_EQ(available[1].agentCode, "B200");

  // GR0005 has member rows but no row in agentgroup, so the members are found from
  // agentgroupdetails alone. Of its three, only B200 is also among the available agents.
  db().exec(
      "INSERT INTO agentgroupdetails VALUES ('U01', 'GR0005', 'ZAV', 'B200'), ('U01', 'GR0005', 'ZAV', 'C300'),"
      " ('U01', 'GR0005', 'ZAV', 'D400')");
  const QList<GroupAgent> shown = groupMembers(WorkingYear::current(), "GR0005");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0].agentCode, "B200");

}
