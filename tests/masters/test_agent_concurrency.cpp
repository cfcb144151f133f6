// Eight workstations saving agents at once, each on a connection of its own, through the real
// save code: nothing reported as saved is lost, nothing is stored twice, and every refusal is
// the window's own message.
#include <gtest/gtest.h>

#include <QMutex>

#include "common/core/Db.h"
#include "masters/core/AgentStore.h"
#include "support/DbTest.h"
#include "AgentFixture.h"

using namespace circ;

namespace {

constexpr int kWorkstations = 8;
constexpr int kAgentsEach = 50;

class AgentConcurrency : public test::AgentTest {
 protected:
  struct Tally {
    QMutex lock;
    int stored = 0;
    QStringList refusals;
  };
  void record(Tally& t, const AgentSaveResult& r) {
    QMutexLocker l(&t.lock);
    if (r.ok) ++t.stored;
  }
  QString code(int n) { return QString("C%1").arg(n, 4, 10, QChar('0')); }
};

}  // namespace

// Codes of their own (every workstation stores all its agents) and the same codes (each code
// stored once, every other attempt refused as already existing); on one server, and on
// workstations of a cluster, whose saves take their serials last.
TEST_F(AgentConcurrency, EightWorkstationsSavingNewAgents) {
  struct Case {
    const char* name;
    bool sameCodes, cluster;
  };
  for (const Case& c : {Case{"codes of their own", false, false}, Case{"the same codes", true, false},
                        Case{"cluster, codes of their own", false, true}, Case{"cluster, the same codes", true, true}}) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_agdetails");
    db().exec("DELETE FROM circ_agmaster");
    db().exec("UPDATE numbersetup SET no_value = 'AG00001' WHERE no_id = 'AGENT_U01'");
    plat().clear();
    Tally tally;
    const QStringList errors = onWorkstations(kWorkstations, [&](Db&, int n) {
      for (int i = 0; i < kAgentsEach; ++i) {
        const QString agentCode = c.sameCodes ? code(i) : code(n * 1000 + i);
        AgentRecord a = agent(QString("AGENT %1-%2").arg(n).arg(i), agentCode);
        record(tally, saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault));
      }
    }, c.cluster);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    const int expected = c.sameCodes ? kAgentsEach : kWorkstations * kAgentsEach;
    EXPECT_EQ(tally.stored, expected);
    EXPECT_EQ(count("circ_agmaster"), expected);
    EXPECT_EQ(count("circ_agdetails"), expected);
    // Serials stay unique and the series stands after the last one issued.
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT agent_slno) FROM circ_agmaster").toInt(), expected);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT agent_code) FROM circ_agdetails").toInt(), expected);
    // One after another from the first, none skipped, every line under its header.
    EXPECT_EQ(db().scalar("SELECT MAX(agent_slno) FROM circ_agmaster").toString(),
              QString("AG%1").arg(expected, 5, 10, QChar('0')));
    EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'AGENT_U01'").toString(),
              QString("AG%1").arg(expected + 1, 5, 10, QChar('0')));
    EXPECT_EQ(count("circ_agdetails d JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno"), expected);
    // Every refusal is the window's message for a code in use, never the server's words.
    const QStringList texts = plat().texts();
    EXPECT_EQ(int(texts.size()), kWorkstations * kAgentsEach - expected);
    for (const QString& t : texts)
      EXPECT_TRUE(t.startsWith("Agent Code C") && t.endsWith(" Already Exists.   ")) << t.toStdString();
  }
}

// Eight workstations open one agent and each changes a field of its own. One save goes in;
// every other is refused with the changed-elsewhere message and writes nothing, so no one is
// told "saved" for a change that another save then overwrote.
TEST_F(AgentConcurrency, EditsOfOneAgentNeverOverwriteEachOtherUnseen) {
  AgentRecord first = agent("RAVI", "A100");
  ASSERT_TRUE(saveNewAgent(first, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok);
  const std::optional<AgentRecord> loaded = loadAgent(first.serial, WorkingYear::current());
  ASSERT_TRUE(loaded.has_value());
  plat().clear();
  QMutex lock;
  QStringList saved;
  const QStringList errors = onWorkstations(kWorkstations, [&](Db&, int n) {
    AgentRecord a = *loaded;
    a.phone = QString("PHONE %1").arg(n);
    if (saveEditedAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok) {
      QMutexLocker l(&lock);
      saved << a.phone;
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(text("SELECT agent_phone FROM circ_agmaster WHERE agent_slno = ?", {first.serial}), saved.first());
  const QStringList texts = plat().texts();
  EXPECT_EQ(int(texts.size()), kWorkstations - 1);
  for (const QString& t : texts) EXPECT_EQ(t, kAgentChangedElsewhere);

  // Read afresh, the edit goes in.
  AgentRecord again = *loadAgent(first.serial, WorkingYear::current());
  again.phone = "PHONE 9";
  EXPECT_TRUE(saveEditedAgent(again, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok);
  EXPECT_EQ(text("SELECT agent_phone FROM circ_agmaster WHERE agent_slno = ?", {first.serial}), "PHONE 9");
}
