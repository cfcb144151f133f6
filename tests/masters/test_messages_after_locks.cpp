// A save that refuses shows its message only once its transaction has ended: while the message
// is shown, another workstation takes the rows the save had locked without waiting. Each case is
// a refusal met inside a save's transaction.
#include <gtest/gtest.h>

#include "AgentFixture.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentStore.h"
#include "masters/core/Subscribers.h"
#include "masters/ui/frmSubcriber.h"
#include "support/LockProbe.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

// The subscriber case leaves its window open after the refused save, so the fixture has to remove
// it before AgentTest's own teardown runs.
class MessagesAfterLocks : public test::AgentTest {
 protected:
  // The name is looked up again after each delete until nothing is found, so a second window of
  // the same name would go too.
  void TearDown() override {
    while (QWidget* w = openWindowNamed("frmSubcriber")) delete w;
    AgentTest::TearDown();
  }
};

}  // namespace

// The cases run in order on one database, so a later case meets the rows of the earlier ones. Each
// agent case therefore uses its own agent number, while the subscriber case names agent AG00001
// with code A100, which the second case stored.
TEST_F(MessagesAfterLocks, NoRowOfARefusedSaveIsLockedWhileItsMessageShows) {
  struct Case {
    const char* name;
    std::function<void()> save;  // prepares the case and runs the save that refuses
    QString message;
    QStringList lockedRows;  // what another workstation takes meanwhile
  };
  const std::vector<Case> cases = {
      {"a new agent whose code exists",
       [this] {
         storeAgent("AG00000", "EXISTING", {line("C300", "ZAV")});
         AgentRecord a = agent("NEW AGENT", "C300");
         EXPECT_FALSE(saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok);
       },
       "Agent Code C300 Already Exists.   ",
       {"SELECT no_value FROM numbersetup WHERE no_id = 'AGENT_U01' FOR UPDATE",
        "SELECT agent_code FROM circ_agdetails WHERE unit_code = 'U01' AND agent_code IN ('C300') FOR UPDATE"}},
      {"an agent edit changed at another workstation",
       [this] {
         storeAgent("AG00001", "RAVI", {line("A100", "ZAV")});
         AgentRecord a = *loadAgent("AG00001", WorkingYear::current());
         // Written after loadAgent, so the record still holds RAVI while the table holds RAVI K.
         // The save must notice that difference instead of putting RAVI KUMAR over it.
         db().exec("UPDATE circ_agmaster SET agent_name = 'RAVI K' WHERE agent_slno = 'AG00001'");
         a.name = "RAVI KUMAR";
         EXPECT_TRUE(saveEditedAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).changedElsewhere);
       },
       kAgentChangedElsewhere,
       {"SELECT agent_name FROM circ_agmaster WHERE unit_code = 'U01' AND agent_slno = 'AG00001' FOR UPDATE",
        "SELECT agent_code FROM circ_agdetails WHERE unit_code = 'U01' AND agent_serialno = 'AG00001' FOR UPDATE"}},
      {"the photo of an agent not stored",
       [] {
         // No case stores AG00009, so there is no row to select for update. The probe inserts that
         // very key instead, which would have to wait if the transaction still kept the missing
         // key locked.
         ShownRecord none;
         EXPECT_FALSE(storeAgentPhoto("AG00009", "photo", none, WorkingYear::current()));
       },
       "The Agent does not exist.   ",
       {"INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'AG00009', 'PROBE')"}},
      {"the photo of an agent another workstation gave one meanwhile",
       [this] {
         storeAgent("AG00002", "RAVI", {line("D900", "ZAV")});
         ShownRecord shown = loadAgent("AG00002", WorkingYear::current())->shown;
         // Comes after the shown state was taken: the agent was loaded without a photo row, and
         // this row is what makes that state stale.
         db().exec("INSERT INTO circ_ag_det (unit_code, agent_slno, agent_photo) VALUES ('U01', 'AG00002', 'theirs')");
         EXPECT_FALSE(storeAgentPhoto("AG00002", "photo", shown, WorkingYear::current()));
       },
       "The photo of this agent was changed at another workstation after it was shown. Nothing was stored.   ",
       {"SELECT agent_name FROM circ_agmaster WHERE unit_code = 'U01' AND agent_slno = 'AG00002' FOR UPDATE",
        "SELECT agent_photo FROM circ_ag_det WHERE unit_code = 'U01' AND agent_slno = 'AG00002' FOR UPDATE"}},
      {"a subscriber edit to a name another subscriber has",
       [this] {
         db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SUB_U01', 'SUB000001')");
         // The series starts at SUB000001, so Ravi gets that code and Sita a later one. The
         // probe's statement below has the code written out, which is why the returned value is
         // checked.
         const QString ravi = insertSubscriber(db(), {"Ravi", "H", "S", "", "", "", "A100", "AG00001"},
                                               WorkingYear::current(), WorkSession::current());
         insertSubscriber(db(), {"Sita", "H", "S", "", "", "", "A100", "AG00001"}, WorkingYear::current(),
                          WorkSession::current());
         EXPECT_EQ(ravi, "SUB000001");
         ctx().ProductCode = "BRV";
         ctx().SelectedCode = ravi;
         auto* w = static_cast<frmSubcriber*>(WindowRegistry::open("frmSubcriber"));
         w->CmCancel_Click();
         w->CmEdit_Click();
         test::retype(w->TxName, "Sita");
         w->newSave();
         EXPECT_EQ(w->state(), EntryForm::State::EditEntry);
       },
       kSubscriberExists,
       {"SELECT sub_name FROM circ_subscribermaster WHERE unit_code = 'U01' AND sub_code = 'SUB000001' FOR UPDATE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built before the save, since it has to be in place when the message appears.
    test::LockProbe probe(plat(), circDb, c.lockedRows);
    // Drops the messages of the cases before, so that the comparison below can demand exactly one
    // text.
    plat().clear();
    c.save();
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    // Proves that the probe ran at this message. Without this check, a probe that was never called
    // would also leave the failure list empty and pass.
    EXPECT_EQ(probe.shown, QStringList{c.message});
    EXPECT_TRUE(probe.failures.isEmpty()) << probe.failures.join("\n").toStdString();
  }
}
