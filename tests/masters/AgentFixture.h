#pragma once
// A unit with the reference rows an agent points at: products, promoters, editions, routes,
// areas, dropping points, a region and banks, and the agent and group number series.
#include "masters/core/AgentRecord.h"
#include "support/DbTest.h"

namespace circ {
class frmMain;
}

namespace circ::test {

class AgentTest : public DbTest {
 protected:
  void SetUp() override;

  // A complete line of the working product's kind, ready to save.
  static AgentLine line(const QString& code, const QString& product);
  // An agent with one "ZAV" line coded `code`.
  static AgentRecord agent(const QString& name, const QString& code);
  // Stores an agent directly (header and lines), for tests that read or edit it.
  void storeAgent(const QString& serial, const QString& name, const QList<AgentLine>& lines);
  // Agents A100 (RAVI) and B200 (RAJU) billed in November 2012, the month before the fixed day;
  // C300 (MANI) billed only in October, D400 disabled; users 1 "admin" and 7 "clerk".
  void storeBilledAgents();
  // Agents of the agent list: A100 (RAVI STORES, stall, Solvanti, ZAV and BRV lines, 35 copies),
  // B200 (RAJU NEWS, ALUVA, Sponsor, disabled, salary), C300 (MANI AGENCY), D400 frozen,
  // E500 of the second view, F600 only in WKLY, and a line of unit U02.
  void storeListedAgents();

  // The main window of the session, shown (the user group it names is stored first).
  frmMain* mainWindow();

  int count(const QString& table, const QString& where = "1=1", const QVariantList& params = {});
  QString text(const QString& sql, const QVariantList& params = {});
};

}  // namespace circ::test
