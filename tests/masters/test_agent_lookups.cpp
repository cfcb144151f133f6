/*
 * Builds lookup queries for agent screens, runs their SQL on the fixture's database and compares
 * the first column, joined by commas, with an expected string, so that both the choice of rows and
 * their order are tested. One table walks through the lookups by product, route and location; the
 * other tests insert rows of their own to try typed text, wildcard characters and the scopes of
 * the agents lookup. The builders also depend on the shared context behind ctx(), so a case that
 * changes it must be followed by setDefaultContext().
 */
#include <QSqlQuery>

#include "AgentFixture.h"
#include "common/core/AgentsLookup.h"
#include "masters/core/AgentList.h"
#include "masters/core/AgentLookups.h"

using namespace circ;

class AgentLookups : public test::AgentTest {
 protected:
  // The first column of every row the lookup's query gives, in its order.
  QString codes(const LookupQuery& s) {
    QStringList out;
    QSqlQuery q = db().query(s.sql, s.params);
    while (q.next()) out << q.value(0).toString();
    // A lookup that gives no rows joins to an empty string, which is how a case expects nothing to
    // be found.
    return out.join(",");
  }
};

TEST_F(AgentLookups, EachLookupOffersTheRowsOfTheUnitAndProduct) {
  // The query is a callable, not a finished LookupQuery, so that it is built after the context has
  // been reset and can set the context itself first.
  struct Case {
    const char* what;
    std::function<LookupQuery()> query;
    QString expected;
  } cases[] = {
      {"regions of the unit by name", [] { return regionLookup(WorkingYear::current()); }, "R1,R2"},
      {"all banks by name", [] { return bankLookup("", WorkingYear::current()); }, "B2,B1"},
      {"banks by location", [] { return bankLookup("ALU", WorkingYear::current()); }, "B2"},
      {"products by code", [] { return productLookup(WorkingYear::current()); }, "BRV,OLD,WKLY,ZAV"},
      {"promoters of the daily for a weekly line", [] { return *promoterLookup("WKLY", WorkingYear::current()); },
       "P2,P1"},
      {"promoters of the evening paper", [] { return *promoterLookup("BRV", WorkingYear::current()); }, "PB"},
      {"editions of the daily", [] { return editionLookup("BRV", WorkingYear::current()); }, "E1,E2"},
      {"editions under the evening paper",
       [] {
         // The same argument gives E1,E2 under the default context and EB here, so the result
         // hangs on the context's product as well as on the line's.
         ctx().ProductCode = "BRV";
         return editionLookup("BRV", WorkingYear::current());
       },
       "EB"},
      {"routes other than the evening paper's", [] { return routeLookup("", WorkingYear::current()); }, "V1,V2"},
      {"routes of the line under the evening paper",
       [] {
         // Under the evening paper the line's product counts: WKLY gives V2 alone, where the empty
         // product under the default context gives V1,V2.
         ctx().ProductCode = "BRV";
         return routeLookup("WKLY", WorkingYear::current());
       },
       "V2"},
      {"areas of active monthly products", [] { return areaLookup(1, WorkingYear::current()); }, "AR1,AR2"},
      {"areas of weekly products", [] { return areaLookup(0, WorkingYear::current()); }, "AR3"},
      {"dropping points along the route", [] { return droppingPointLookup(" V1 ", WorkingYear::current()); }, "D1,D2"},
      {"dropping points without route", [] { return droppingPointLookup("", WorkingYear::current()); }, "D9"},
  };
  for (const Case& c : cases) {
    // Two cases leave ProductCode at BRV; without this reset the cases after them would run under
    // the evening paper.
    setDefaultContext();
    EXPECT_EQ(codes(c.query()), c.expected) << c.what;
  }
  // Without a product there is no promoter query at all, so a caller has to test the optional
  // before using it. The cases above dereference it because they pass a product.
  EXPECT_FALSE(promoterLookup("", WorkingYear::current()).has_value());
  EXPECT_EQ(workingBillCycle(WorkingYear::current()), 1);
  const LookupQuery bank = bankLookup("", WorkingYear::current());
  EXPECT_EQ(bank.width, 9200);
  // An ASSERT, since the next line reads index 2 and must not run on a shorter list.
  ASSERT_EQ(bank.columns.size(), 3);
  EXPECT_EQ(bank.columns[2].header, "Location");
}

TEST_F(AgentLookups, PercentAndUnderscoreTypedByTheUserMatchLiterally) {
  // The names come in pairs that a wildcard would confuse: 50% read as a pattern also fits 500
  // SAVINGS, and A_B also fits AXB BANK. The four backslashes become two in the C++ string and one
  // in the stored name.
  db().exec("INSERT INTO " + qualified(masterDb, "bankmaster") +
            " (bank_code, bank_name, bank_location) VALUES ('B3', '50% SAVINGS', 'X'), ('B4', '500 SAVINGS', 'X'),"
            " ('B5', 'A_B BANK', 'X'), ('B6', 'AXB BANK', 'X'), ('B7', 'BACK\\\\SLASH', 'X')");
  EXPECT_EQ(codes(bankLookup("50%", WorkingYear::current())), "B3");
  EXPECT_EQ(codes(bankLookup("A_B", WorkingYear::current())), "B5");
  EXPECT_EQ(codes(bankLookup("K\\S", WorkingYear::current())), "B7");
  // Read as a wildcard, a lone % would list all the banks instead of B3.
  EXPECT_EQ(codes(bankLookup("%", WorkingYear::current())), "B3");
  EXPECT_EQ(codes(bankLookup("_", WorkingYear::current())), "B5");

  // Agent codes and names are paired in the same way: A_1 with AX1, P%1 with P01, and likewise
  // their names.
  storeAgent("AG00001", "R_V STORES", {line("A_1", "ZAV")});
  storeAgent("AG00002", "RAVI STORES", {line("AX1", "ZAV")});
  storeAgent("AG00003", "100% NEWS", {line("P%1", "ZAV")});
  storeAgent("AG00004", "1000 NEWS", {line("P01", "ZAV")});
  auto listed = [this](const QString& code, const QString& name) {
    AgentListFilter f;
    f.code = code;
    f.name = name;
    QStringList out;
    for (const AgentListRow& r : agentList(db(), f, WorkingYear::current(), WorkSession::current())) out << r.agentCode;
    return out.join(",");
  };
  EXPECT_EQ(listed("A_", ""), "A_1");
  EXPECT_EQ(listed("%", ""), "P%1");
  EXPECT_EQ(listed("", "R_V"), "A_1");
  EXPECT_EQ(listed("", "100%"), "P%1");
  // The name is not searched in its middle: R_V STORES holds an underscore but is not listed. The
  // code is, since % finds P%1 above.
  EXPECT_EQ(listed("", "_"), "");
}

// The "Agents" lookup: the unit's and product's agents not disabled, by code, whose code or
// name contains the typed text taken literally.
TEST_F(AgentLookups, AgentsContainingTheTypedText) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES "
            "('U01', 'L1', 'O''Brien 100%', 'Pala'), ('U01', 'L2', 'Brien_X', 'Vaikom'), ('U01', 'L3', 'Gone', ''), "
            "('U02', 'L4', 'Other Unit Brien', '')");
  // Three lines match typed text but must stay out: ZC3 is disabled, ZW1 belongs to another
  // product and ZD4 to another unit.
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled) "
            "VALUES ('U01', 'L1', 'ZB2', 'ZAV', 0), ('U01', 'L2', 'ZA1', 'ZAV', 0), ('U01', 'L3', 'ZC3', 'ZAV', 1), "
            "('U01', 'L2', 'ZW1', 'WKLY', 0), ('U02', 'L4', 'ZD4', 'ZAV', 0)");
  // Case is ignored: "brien" finds both names, and ZA1 comes before ZB2 because the order is by
  // code, not by serial. "c3" fits only the disabled ZC3, so it gives nothing.
  struct Case {
    QString typed, expected;
  } cases[] = {
      {"brien", "ZA1,ZB2"}, {"'", "ZB2"}, {"%", "ZB2"}, {"_", "ZA1"}, {"Z", "ZA1,ZB2"}, {"c3", ""}, {"0%", "ZB2"},
  };
  for (const Case& c : cases) {
    const QString all = codes(agentsLookup(WorkingYear::current(), c.typed));
    QStringList mine;
    for (const QString& code : all.split(',', Qt::SkipEmptyParts))
      if (code.startsWith('Z')) mine << code;
    EXPECT_EQ(mine.join(","), c.expected) << c.typed.toStdString();
  }
  const LookupQuery q = agentsLookup(WorkingYear::current(), "");
  EXPECT_EQ(q.caption, "Agents");
  EXPECT_EQ(q.request().displayFields, 5);
}

// The agent print order's scope: lines in use only; a disabled agent is found by typed text
// but not listed when the box is empty.
TEST_F(AgentLookups, PrintOrderScopeTakesLinesInUseAndDisabledAgentsByText) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES "
            "('U01', 'P1', 'Paul'), ('U01', 'P2', 'Paula Stopped'), ('U01', 'P3', 'Paulose Hidden')");
  // ZP2 is merely disabled and ZP3 merely has the use flag set, so each scope drops a different
  // one: Active leaves out ZP2 and keeps ZP3, PrintOrder the reverse when text is typed.
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled, "
            "agent_use_flag) VALUES ('U01', 'P1', 'ZP1', 'ZAV', 0, 0), ('U01', 'P2', 'ZP2', 'ZAV', 1, 0), "
            "('U01', 'P3', 'ZP3', 'ZAV', 0, 1)");
  struct Case {
    QString typed;
    AgentsScope scope;
    QString expected;
  } cases[] = {
      {"Paul", AgentsScope::Active, "ZP1,ZP3"},
      {"", AgentsScope::Active, "ZP1,ZP3"},
      {"Paul", AgentsScope::PrintOrder, "ZP1,ZP2"},
      {"", AgentsScope::PrintOrder, "ZP1"},
  };
  for (const Case& c : cases) {
    QStringList mine;
    for (const QString& code :
         codes(agentsLookup(WorkingYear::current(), c.typed, c.scope)).split(',', Qt::SkipEmptyParts))
      if (code.startsWith("ZP")) mine << code;
    // Each typed text occurs under both scopes, so the scope is printed too, as a number, to tell
    // which case failed.
    EXPECT_EQ(mine.join(","), c.expected) << c.typed.toStdString() << int(c.scope);
  }
}
