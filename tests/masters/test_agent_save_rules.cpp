// The agent master's rules met by the store itself, with no window: every caller of a save is
// refused as the window would refuse it, with the window's message and the field to mend, and
// nothing is stored.
#include <functional>

#include "AgentFixture.h"
#include "common/core/NumberSeries.h"
#include "masters/core/AgentStore.h"

using namespace circ;

namespace {

// Holds what both tests share: a snapshot of the stored rows, the form of a case and the rendering
// of a save's result. Each case alters a valid record, asks agentSaveRefusal first and then saves,
// and the two answers must be the same string.
class AgentSaveRules : public test::AgentTest {
 protected:
  // The rows an agent save writes, to compare before and after a refused one.
  QStringList stored() {
    // The number series is part of the snapshot, so a refused save that had already drawn a serial
    // would show up as a difference. Each query is ordered because SQL promises no row order
    // without it, and two reads of the same rows could then differ.
    QStringList rows;
    for (const char* sql : {"SELECT * FROM circ_agmaster ORDER BY agent_slno",
                            "SELECT * FROM circ_agdetails ORDER BY agent_serialno, agent_product_code",
                            "SELECT * FROM circ_jx ORDER BY jx_code", "SELECT * FROM numbersetup ORDER BY no_id"})
      rows << test::queryRows(db(), sql);
    return rows;
  }

  // The change is applied to a record that would be saved as it is, so the refusal comes from what
  // prepare does.
  struct Case {
    const char* what;
    std::function<void(AgentRecord&)> prepare;
    QString refusal;  // message@field; "ok" when the save goes ahead
  };

  // Gives a save's result the same form as the early check, so that one expected string serves for
  // both.
  QString outcome(const AgentSaveResult& r) {
    return r.ok ? QStringLiteral("ok") : r.refused.message + "@" + r.refused.field;
  }
};

}  // namespace

TEST_F(AgentSaveRules, NewAgentIsRefusedByTheRulesOfItsFieldsInTheirOrder) {
  // The dates rule also looks at the lines: with no joining date on the agent, a line joined one
  // day before the birth is refused at DtDOB.
  const Case cases[] = {
      // The header, in the window's order.
      {"no name", [](AgentRecord& a) { a.name.clear(); }, "Please enter the Agent name.   @TxAgentName"},
      {"no name and no line: the name first",
       [](AgentRecord& a) {
         // Two faults at once show the order of the rules: the missing name is reported, not the
         // missing lines.
         a.name.clear();
         a.lines.clear();
       },
       "Please enter the Agent name.   @TxAgentName"},
      {"no agent type", [](AgentRecord& a) { a.agentType = -1; }, "Please select the Agent Type.   @CbAgentType"},
      {"no address", [](AgentRecord& a) { a.address1.clear(); }, "Please Enter the address.   @Txaddress1"},
      {"joined on the day of birth", [](AgentRecord& a) { a.joiningDate = a.dob; },
       "Please Check the dates.   @DtDOB"},
      {"no date of joining entered: a line joined before the birth",
       [](AgentRecord& a) { a.lines[0].doj = a.dob.addDays(-1); }, "Please Check the dates.   @DtDOB"},
      {"Malayalam slip without the name",
       [](AgentRecord& a) {
         // Location and region are filled in, so the name is the one slip field missing; the next
         // two cases leave out the location and then the region in the same way.
         a.malayalamSlip = true;
         a.malayalamLocation = "x";
         a.regionCode = "R1";
       },
       "Please enter the name in malayalam.   @TxMalName"},
      {"Malayalam slip without the location",
       [](AgentRecord& a) {
         a.malayalamSlip = true;
         a.malayalamName = "x";
         a.regionCode = "R1";
       },
       "Please enter the location in malayalam.   @TxMalLocation"},
      {"Malayalam slip without the region",
       [](AgentRecord& a) {
         a.malayalamSlip = true;
         a.malayalamName = "x";
         a.malayalamLocation = "y";
       },
       "Please enter the Region code.   @TxRegionCode"},
      {"a region of another unit", [](AgentRecord& a) { a.regionCode = "RX"; },
       "Please Check the Region Code .   @TxRegionCode"},
      {"no line listed", [](AgentRecord& a) { a.lines[0].agentCode = " "; },
       "Please enter the details of the agent.   @TxProductCode"},
      // The fields of each line the save writes.
      {"a line without product", [](AgentRecord& a) { a.lines[0].productCode.clear(); },
       "Please Check the Product Code .   @TxProductCode"},
      {"the second line without promoter",
       [](AgentRecord& a) {
         // The fault sits on the second line, which shows that the check does not stop at the
         // first. Product BRV keeps the line from being refused as a duplicate of the first line's
         // product.
         AgentLine l = line("A201", "BRV");
         l.promoterCode.clear();
         a.lines << l;
       },
       "Please Check the Promoter Code .   @TxPromoterCode"},
      {"a line without edition", [](AgentRecord& a) { a.lines[0].editionCode.clear(); },
       "Please Select the Route.   @TxEditionCode"},
      {"a security contribution of 100", [](AgentRecord& a) { a.lines[0].securityContribution = Money::parse("100"); },
       "Please Check the Security Deposit Percentage.   @TxSecurityDeposit"},
      {"a line without area", [](AgentRecord& a) { a.lines[0].areaCode.clear(); },
       "Please Select the Area.   @TxAreaCode"},
      {"a line without dropping point", [](AgentRecord& a) { a.lines[0].dropCode.clear(); },
       "Please enter the dropping point.   @TxDroppingPoint"},
      {"a commission over 100 per cent", [](AgentRecord& a) { a.lines[0].commission = Money::parse("100.5"); },
       "Please Check the Commission Percentage.   @TxCommission"},
      {"a salary agent without margin copies", [](AgentRecord& a) { a.lines[0].salaryAgent = true; },
       "Please Check the Margin Copies.   @TxMargin"},
      {"a product listed twice", [](AgentRecord& a) { a.lines << line("A201", "ZAV"); },
       "Product ZAV is listed more than once.   @TxProductCode"},
      // What passes.
      {"complete", [](AgentRecord&) {}, "ok"},
  };
  for (const Case& c : cases) {
    setDefaultContext();
    // Each case starts without agents and with the series at AG00001, so a case that saves does
    // not affect the next and the serial expected below is known.
    db().exec("DELETE FROM circ_agdetails");
    db().exec("DELETE FROM circ_agmaster");
    db().exec("UPDATE numbersetup SET no_value = 'AG00001' WHERE no_id = 'AGENT_U01'");
    // Taken after the clean-up and before the save, so that any difference later comes from the
    // save alone.
    const QStringList before = stored();
    // Drops the messages of the case before, since the text list is compared as a whole below.
    plat().clear();
    AgentRecord a = agent("NEW AGENT", "A200");
    c.prepare(a);
    // The window's check before the save is the same rule.
    const FieldCheck early = agentSaveRefusal(a, false, WorkingYear::current());
    EXPECT_EQ(early.ok() ? QStringLiteral("ok") : early.message + "@" + early.field, c.refusal) << c.what;
    const AgentSaveResult r = saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault);
    EXPECT_EQ(outcome(r), c.refusal) << c.what;
    if (r.ok) {
      EXPECT_TRUE(plat().texts().isEmpty()) << c.what;
      // The save writes the serial it took from the series back into the record, here the AG00001
      // set above.
      EXPECT_EQ(a.serial, "AG00001") << c.what;
      continue;
    }
    // Told once, after the transaction, and nothing stored.
    EXPECT_EQ(plat().texts(), QStringList{r.refused.message}) << c.what;
    EXPECT_EQ(stored(), before) << c.what;
    // A refused save also leaves the caller's record without a serial, so the record does not look
    // stored.
    EXPECT_TRUE(a.serial.isEmpty()) << c.what;
  }
}

TEST_F(AgentSaveRules, EditedAgentIsRefusedByTheRulesOfTheLinesItWrites) {
  storeAgent("AG00001", "RAVI", {line("A100", "ZAV"), line("W100", "WKLY")});
  // Moves the series past the serial just stored.
  db().exec("UPDATE numbersetup SET no_value = 'AG00002' WHERE no_id = 'AGENT_U01'");
  // Loaded once here to pin down the position of the ZAV line before the cases index it. The
  // ASSERTs end the test if the agent or a line is missing, so later dereferences and indexes have
  // something to read.
  const std::optional<AgentRecord> loaded = loadAgent("AG00001", WorkingYear::current());
  ASSERT_TRUE(loaded.has_value());
  ASSERT_EQ(loaded->lines.size(), 2);
  // It has to be a const with a constant value: the lambdas below use it without capturing it,
  // which the language allows only for such constants.
  const int daily = 1;  // lines load in product order: WKLY, ZAV
  ASSERT_EQ(loaded->lines[daily].productCode, "ZAV");
  const Case cases[] = {
      {"no line listed", [](AgentRecord& a) { a.lines.clear(); }, "Please enter the details of the agent.   @TxAgentCode"},
      {"a region of another unit", [](AgentRecord& a) { a.regionCode = "RX"; },
       "Please Check the Region Code .   @TxRegionCode"},
      {"a changed line over 100 per cent",
       [](AgentRecord& a) {
         // The changed flag brings the line under the rules. Here 101 with the flag is refused,
         // while 150 without it passes in the last case.
         a.lines[daily].commissionPercent = true;
         a.lines[daily].commission = Money::parse("101");
         a.lines[daily].changed = true;
       },
       "Please Check the Commission Percentage.   @TxCommission"},
      {"an added line without dropping point",
       [](AgentRecord& a) {
         // A product not yet listed, so the missing dropping point is the fault that is met and
         // not a duplicate.
         AgentLine l = line("A100", "BRV");
         l.dropCode.clear();
         l.changed = true;
         a.lines << l;
       },
       "Please enter the dropping point.   @TxDroppingPoint"},
      {"an added line of a product listed already",
       [](AgentRecord& a) {
         // The added line is compared with the unchanged stored lines too: ZAV is already there,
         // although that line is not written again.
         AgentLine l = line("A101", "ZAV");
         l.changed = true;
         a.lines << l;
       },
       "Product ZAV is listed more than once.   @TxProductCode"},
      // An edit checks neither the header nor the lines it leaves as stored.
      {"a listed line left as stored, though its values would be refused",
       [](AgentRecord& a) {
         // The name is emptied as well, to show that an edit leaves the header's rules aside apart
         // from the region, which a case above has refused.
         a.name.clear();
         a.lines[daily].commissionPercent = true;
         a.lines[daily].commission = Money::parse("150");
       },
       "ok"},
  };
  // Nothing puts the stored agent back between cases. That works because refused saves store
  // nothing and the one case that goes ahead stands last; a passing case placed earlier could
  // change what later ones load.
  for (const Case& c : cases) {
    plat().clear();
    const QStringList before = stored();
    // A fresh copy for each case, so that the changes of one do not reach the next.
    AgentRecord a = *loadAgent("AG00001", WorkingYear::current());
    c.prepare(a);
    const FieldCheck early = agentSaveRefusal(a, true, WorkingYear::current());
    EXPECT_EQ(early.ok() ? QStringLiteral("ok") : early.message + "@" + early.field, c.refusal) << c.what;
    const AgentSaveResult r = saveEditedAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault);
    EXPECT_EQ(outcome(r), c.refusal) << c.what;
    // After a save that goes ahead the rows may differ, so the comparisons below apply to refusals
    // alone.
    if (r.ok) continue;
    EXPECT_EQ(plat().texts(), QStringList{r.refused.message}) << c.what;
    EXPECT_EQ(stored(), before) << c.what;
  }
}
