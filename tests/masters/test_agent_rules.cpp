/*
 * Tests the agent master's field rules as plain functions, with no window and no database. Each
 * case in one table turns its result into a string, and a single loop compares it with the
 * expected one. For lines and new agents the helpers start from an entry that passes, apply one
 * change and render the check as "ok" or message@field. The rights cases read the shared Config,
 * which is therefore loaded first from an empty folder, and the case that changes it puts the list
 * back.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "common/core/Config.h"
#include "masters/core/AgentGroups.h"
#include "masters/core/AgentRules.h"

using namespace circ;

namespace {

// A line that passes every check; each case changes what it tests.
LineEntry goodLine() {
  LineEntry e;
  e.agentCode = "A100";
  // ZAV is the daily in these cases: promoterProduct sends the weekly WKLY to it, while BRV, the
  // evening paper, keeps its own promoters.
  e.productCode = "ZAV";
  // The two leading blanks are what shownLookupName puts before a name. A code whose name is empty
  // counts as typed without its lookup and is refused.
  e.productName = "  ZAVORA DAILY";
  e.promoterCode = "P1";
  e.promoterName = "  SURESH";
  e.editionCode = "E1";
  // Security has to stay below 100. 99.995 passes although it would round to 100.00, and 100.000
  // fails; an empty text and -250 pass.
  e.securityText = "5";
  e.areaCode = "AR1";
  e.dropCode = "D1";
  // Commission in per cent may reach 100 itself, unlike security. 100.004 is refused although it
  // would round to 100.00, and so is an empty text.
  e.commissionText = "27";
  e.commissionPercent = true;
  // Zero copies pass here because the salary tick is off; with it on, this same 0 is refused. The
  // number must also fit a signed 32-bit column with or without the tick: 2147483647 passes, while
  // 3000000000, which would wrap to -1294967296, is refused.
  e.marginText = "0";
  return e;
}

// Leaves the Malayalam slip and the region unset, which passes because the region is asked for
// only along with the slip.
NewAgentEntry goodAgent() {
  NewAgentEntry e;
  e.name = "RAVI";
  // Index 0 is a real choice; -1, nothing selected, is what the check refuses.
  e.agentTypeIndex = 0;
  e.address1 = "MAIN ROAD";
  // The birth must lie before the joining date. Equal dates are already refused, with the message
  // pointing at DtDOB.
  e.dob = QDate(1970, 1, 1);
  e.doj = QDate(2012, 12, 10);
  // checkNewAgent sees the list of lines through this one code: when it is empty the agent counts
  // as having no line, and the message points at TxProductCode.
  e.firstLineCode = "A100";
  return e;
}

// Starts from a fresh line for each call, so no change carries over to another case. Putting the
// message and the field into one string lets a single comparison prove both which rule refused and
// which field is to be mended.
QString lineCheck(const std::function<void(LineEntry&)>& change) {
  LineEntry e = goodLine();
  change(e);
  const FieldCheck c = checkLineEntry(e);
  return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field;
}

// The change gets the whole record and may use one field to set another, as the date case does
// with dob and doj.
QString agentCheck(const std::function<void(NewAgentEntry&)>& change) {
  NewAgentEntry e = goodAgent();
  change(e);
  const FieldCheck c = checkNewAgent(e);
  return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field;
}

// Gives the same form for checks that take a plain value instead of an entry, such as
// checkEditedAgent and disableRefusal.
QString shown(const FieldCheck& c) { return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field; }

}  // namespace

TEST(AgentFieldRules, TableOfCases) {
  // The folder is new, so there is no settings file in it and the rights lists take their defaults
  // whatever is set up on the machine. It is removed when dir goes out of scope, so dir has to
  // outlive the loop at the end.
  QTemporaryDir dir;
  Config::load(dir.filePath("circulation.ini"));  // the rights lists at their defaults
  // The actual value is computed when the loop reaches the case, not when the table is built. This
  // keeps the Config change of the rights case from reaching the default rights cases listed
  // before it.
  struct Case {
    const char* rule;
    std::function<QString()> actual;
    QString expected;
  } cases[] = {
      // Checks of a line before it goes into the list, in their order.
      {"complete line", [] { return lineCheck([](LineEntry&) {}); }, "ok"},
      {"no agent code", [] { return lineCheck([](LineEntry& e) { e.agentCode.clear(); }); },
       "Please Check the Agent Code .   @TxAgentCode"},
      {"product typed without its lookup", [] { return lineCheck([](LineEntry& e) { e.productName.clear(); }); },
       "Please Check the Product Code .   @TxProductCode"},
      {"no promoter", [] { return lineCheck([](LineEntry& e) { e.promoterCode.clear(); }); },
       "Please Check the Promoter Code .   @TxPromoterCode"},
      {"promoter without name", [] { return lineCheck([](LineEntry& e) { e.promoterName.clear(); }); },
       "Please Check the Promoter Code .   @TxPromoterCode"},
      {"no edition", [] { return lineCheck([](LineEntry& e) { e.editionCode.clear(); }); },
       "Please Select the Route.   @TxEditionCode"},
      {"security 99.99", [] { return lineCheck([](LineEntry& e) { e.securityText = "99.99"; }); }, "ok"},
      // The limits hold for the number as typed, not as rounded to paise.
      {"security 99.995", [] { return lineCheck([](LineEntry& e) { e.securityText = "99.995"; }); }, "ok"},
      {"security 99.9999x", [] { return lineCheck([](LineEntry& e) { e.securityText = "99.9999x"; }); }, "ok"},
      {"security 100.000", [] { return lineCheck([](LineEntry& e) { e.securityText = "100.000"; }); },
       "Please Check the Security Deposit Percentage.   @TxSecurityDeposit"},
      {"security 0100.5", [] { return lineCheck([](LineEntry& e) { e.securityText = "0100.5"; }); },
       "Please Check the Security Deposit Percentage.   @TxSecurityDeposit"},
      {"security left empty", [] { return lineCheck([](LineEntry& e) { e.securityText = ""; }); }, "ok"},
      {"security -250", [] { return lineCheck([](LineEntry& e) { e.securityText = "-250"; }); }, "ok"},
      {"security 100 as amount too", [] { return lineCheck([](LineEntry& e) { e.securityText = "100"; }); },
       "Please Check the Security Deposit Percentage.   @TxSecurityDeposit"},
      {"no area", [] { return lineCheck([](LineEntry& e) { e.areaCode.clear(); }); },
       "Please Select the Area.   @TxAreaCode"},
      {"no dropping point", [] { return lineCheck([](LineEntry& e) { e.dropCode.clear(); }); },
       "Please enter the dropping point.   @TxDroppingPoint"},
      {"commission 100 %", [] { return lineCheck([](LineEntry& e) { e.commissionText = "100"; }); }, "ok"},
      {"commission 100.000 %", [] { return lineCheck([](LineEntry& e) { e.commissionText = "100.000"; }); }, "ok"},
      {"commission 100.004 %", [] { return lineCheck([](LineEntry& e) { e.commissionText = "100.004"; }); },
       "Please Check the Commission Percentage.   @TxCommission"},
      {"commission 1000 %", [] { return lineCheck([](LineEntry& e) { e.commissionText = "1000"; }); },
       "Please Check the Commission Percentage.   @TxCommission"},
      {"commission 99.9999 %", [] { return lineCheck([](LineEntry& e) { e.commissionText = "99.9999"; }); }, "ok"},
      {"commission 100.5 %", [] { return lineCheck([](LineEntry& e) { e.commissionText = "100.5"; }); },
       "Please Check the Commission Percentage.   @TxCommission"},
      {"commission not a number while in %", [] { return lineCheck([](LineEntry& e) { e.commissionText = ""; }); },
       "Please Check the Commission Percentage.   @TxCommission"},
      {"commission 250 as amount",
       [] {
         // Both fields must change together: 250 is over the limit while the tick is on, and
         // passes once it is read as an amount.
         return lineCheck([](LineEntry& e) {
           e.commissionPercent = false;
           e.commissionText = "250";
         });
       },
       "ok"},
      {"salary agent without margin", [] { return lineCheck([](LineEntry& e) { e.salaryAgent = true; }); },
       "Please Check the Margin Copies.   @TxMargin"},
      {"salary agent with margin text",
       [] {
         // Text that is no number is refused just as the 0 of goodLine is, so a salary agent
         // cannot pass by typing letters.
         return lineCheck([](LineEntry& e) {
           e.salaryAgent = true;
           e.marginText = "x";
         });
       },
       "Please Check the Margin Copies.   @TxMargin"},
      {"salary agent with 2 margin copies",
       [] {
         // Any other field stays as in goodLine, so the 2 copies are what turns the refusal into
         // "ok".
         return lineCheck([](LineEntry& e) {
           e.salaryAgent = true;
           e.marginText = "2";
         });
       },
       "ok"},
      // Margin copies that the column cannot hold are refused, never stored wrapped round.
      {"3000000000 margin copies", [] { return lineCheck([](LineEntry& e) { e.marginText = "3000000000"; }); },
       "Please Check the Margin Copies.   @TxMargin"},
      {"-2147483649 margin copies", [] { return lineCheck([](LineEntry& e) { e.marginText = "-2147483649"; }); },
       "Please Check the Margin Copies.   @TxMargin"},
      {"2147483647 margin copies", [] { return lineCheck([](LineEntry& e) { e.marginText = "2147483647"; }); },
       "ok"},

      // Checks of a new agent, in their order.
      {"complete agent", [] { return agentCheck([](NewAgentEntry&) {}); }, "ok"},
      {"no name", [] { return agentCheck([](NewAgentEntry& e) { e.name.clear(); }); },
       "Please enter the Agent name.   @TxAgentName"},
      {"no agent type", [] { return agentCheck([](NewAgentEntry& e) { e.agentTypeIndex = -1; }); },
       "Please select the Agent Type.   @CbAgentType"},
      {"no address", [] { return agentCheck([](NewAgentEntry& e) { e.address1.clear(); }); },
       "Please Enter the address.   @Txaddress1"},
      {"joined on the day of birth", [] { return agentCheck([](NewAgentEntry& e) { e.dob = e.doj; }); },
       "Please Check the dates.   @DtDOB"},
      {"Malayalam slip without name", [] { return agentCheck([](NewAgentEntry& e) { e.malayalamSlip = true; }); },
       "Please enter the name in malayalam.   @TxMalName"},
      {"Malayalam slip without location",
       [] {
         // The slip's fields are checked one after the other: name, location, region. The name has
         // to be filled in here or its own message would come first.
         return agentCheck([](NewAgentEntry& e) {
           e.malayalamSlip = true;
           e.malayalamName = "രവി";
         });
       },
       "Please enter the location in malayalam.   @TxMalLocation"},
      {"Malayalam slip without region",
       [] {
         // With name and location given, the check gets as far as the region, which goodAgent
         // leaves empty.
         return agentCheck([](NewAgentEntry& e) {
           e.malayalamSlip = true;
           e.malayalamName = "രവി";
           e.malayalamLocation = "കൊച്ചി";
         });
       },
       "Please enter the Region code.   @TxRegionCode"},
      {"no region needed without Malayalam slip",
       [] { return agentCheck([](NewAgentEntry& e) { e.regionCode.clear(); }); }, "ok"},
      {"no line", [] { return agentCheck([](NewAgentEntry& e) { e.firstLineCode.clear(); }); },
       "Please enter the details of the agent.   @TxProductCode"},
      {"edited agent without line", [] { return shown(checkEditedAgent("")); },
       "Please enter the details of the agent.   @TxAgentCode"},

      // Single fields.
      {"code in capitals", [] { return agentCodeOnLeave("ab-12x"); }, "AB-12X"},
      {"lookup name", [] { return shownLookupName("MARKET"); }, "  MARKET"},
      {"promoters of the daily", [] { return promoterProduct("ZAV"); }, "ZAV"},
      {"promoters of the evening paper", [] { return promoterProduct("BRV"); }, "BRV"},
      {"promoters of a weekly are the daily's", [] { return promoterProduct("WKLY"); }, "ZAV"},
      {"editions under the evening paper follow the line", [] { return editionProduct("BRV", "WKLY"); }, "WKLY"},
      {"editions of QDLY", [] { return editionProduct("QDLY", "BRV"); }, "QDLY"},
      {"editions otherwise the daily's", [] { return editionProduct("WKLY", "BRV"); }, "ZAV"},
      {"disable without copies", [] { return shown(disableRefusal("0")); }, "ok"},
      {"disable with nothing shown", [] { return shown(disableRefusal("")); }, "ok"},
      {"disable with copies", [] { return shown(disableRefusal("12")); },
       "Agent have 12 Copies.              \r\nNot able to change Status                @ChDisable"},
      {"caption ticked", [] { return disableCaption(true); }, "Agent Disabled From"},
      {"caption unticked", [] { return disableCaption(false); }, "Agent Enabled From"},
      {"Enter in blank region stays", [] { return nextFieldOnEnter("TxRegionCode", "  ", false); }, "TxRegionCode"},
      {"Enter in region", [] { return nextFieldOnEnter("TxRegionCode", "R1", false); }, "ChMalayalam"},
      {"Enter on salary ticked", [] { return nextFieldOnEnter("ChSalary", "", true); }, "TxMargin"},
      {"Enter on salary unticked", [] { return nextFieldOnEnter("ChSalary", "", false); }, "TxCommission"},
      {"Enter in status date", [] { return nextFieldOnEnter("DtDisabled", "", false); }, "CmAppend"},
      {"no Enter rule for the bank", [] { return nextFieldOnEnter("TxBank", "", false); }, ""},
      {"daily defaults",
       [] {
         // The defaults are optionals, and the daily sets all four read here: 5 with the per cent
         // tick for security and 27 with the per cent tick for commission. Ticks print as 1 or 0.
         const AgentDefaults d = newAgentDefaults("ZAV");
         return QString("%1 %2 %3 %4")
             .arg(*d.securityPercent)
             .arg(*d.security)
             .arg(*d.commissionPercent)
             .arg(*d.commission);
       },
       "1 5 1 27"},
      {"evening paper defaults leave the commission tick",
       [] {
         // The commission tick has no value for the evening paper, so it is asked with has_value()
         // and not dereferenced. The third 0 therefore means "not set", while the first 0 is a
         // tick set to off.
         const AgentDefaults d = newAgentDefaults("BRV");
         return QString("%1 %2 %3 %4")
             .arg(*d.securityPercent)
             .arg(*d.security)
             .arg(d.commissionPercent.has_value())
             .arg(*d.commission);
       },
       "0 0.2 0 2.7"},
      {"other product defaults leave security and bill",
       [] {
         // An empty optional means the field keeps what it has. For a product such as WKLY that
         // holds for security and bill printing, and only the commission of 25 is read.
         const AgentDefaults d = newAgentDefaults("WKLY");
         return QString("%1 %2 %3").arg(d.security.has_value()).arg(d.billPrint.has_value()).arg(*d.commission);
       },
       "0 0 25"},
      {"a product already listed is found by its code",
       [] {
         // The code is compared without its leading blank, so " BRV" gives index 1, the second
         // line. A product that is not listed gives -1, which must not be used as an index.
         QList<AgentLine> lines(2);
         lines[0].productCode = "ZAV";
         lines[1].productCode = "BRV";
         return QString("%1 %2").arg(lineIndexForProduct(lines, " BRV")).arg(lineIndexForProduct(lines, "WKLY"));
       },
       "1 -1"},
      {"leading number", [] { return leadingNumber(" 12.5kg").toString(); }, "12.50"},
      {"no leading number", [] { return leadingNumber("kg12").toString(); }, "0.00"},
      {"default rights: stall and status",
       [] { return QString("%1%2").arg(mayEditStallAndStatus("215")).arg(mayEditStallAndStatus("1")); }, "10"},
      {"default rights: salary and bank",
       [] { return QString("%1%2").arg(mayEditSalaryAndBank("267")).arg(mayEditSalaryAndBank("215")); }, "10"},
      {"rights compare user ids as numbers",
       [] {
         // List entries and user ids are both read as numbers, so blanks and leading zeros do not
         // matter. User 0215 loses the right because 215 is no longer listed (0), 390 matches the
         // entry 0390 (1) and " 472 " matches 472 (1). The last digit comes from the salary and
         // bank list, which is not changed here and takes 019 as 19 (1).
         Config::setValue("rights/agent_stall_status", "0390, 472");
         const QString r = QString("%1%2%3%4")
                               .arg(mayEditStallAndStatus("0215"))
                               .arg(mayEditStallAndStatus("390"))
                               .arg(mayEditStallAndStatus(" 472 "))
                               .arg(mayEditSalaryAndBank("019"));
         // The result is already in r, so the list can be put back before returning. Config
         // outlives this case, and a later reader would otherwise see the shortened list.
         Config::setValue("rights/agent_stall_status", "215, 372, 390, 472");
         return r;
       },
       "0111"},

      // Agent groups.
      {"upload adds a code once",
       [] {
         // The second A1 is dropped and the first keeps its place, so the codes stay in the order
         // of the upload.
         return uploadedCodes({"A1", "A2", "A1"}).join(",");
       },
       "A1,A2"},
      {"upload repeat test stops at a blank line",
       [] {
         // The search for a repeat runs from the top of the list and ends at a blank entry. The
         // second B2 meets the blank before it could reach the first B2, so it is added again, and
         // the blank itself stays as an empty entry.
         return uploadedCodes({"A1", "", "B2", "B2"}).join(",");
       },
       "A1,,B2,B2"},
      {"user 1 edits an administrator's group", [] { return QString::number(groupEditAllowed("1", 1)); }, "1"},
      {"others edit other users' groups", [] { return QString::number(groupEditAllowed("7", 9)); }, "1"},
      {"others cannot edit an administrator's group", [] { return QString::number(groupEditAllowed("7", 1)); }, "0"},
      {"nobody deletes an administrator's group", [] { return groupDeleteRefusal("1", 1); },
       "Groups Created By Adminsitrator Cannot be Deleted.  "},
      {"another user's group", [] { return groupDeleteRefusal("7", 9); },
       "Groups Created By Other Users Cannot be Deleted.  "},
      {"own group", [] { return groupDeleteRefusal("9", 9); }, ""},
      {"user 1 deletes another user's group", [] { return groupDeleteRefusal("1", 9); }, ""},
      {"reference month in January", [] { return QString::number(referenceMonth(QDate(2013, 1, 15), false, "ZAV")); },
       "12"},
      {"evening paper members on the 6th",
       [] { return QString::number(referenceMonth(QDate(2012, 12, 6), true, "BRV")); }, "11"},
      {"evening paper members on the 7th",
       [] { return QString::number(referenceMonth(QDate(2012, 12, 7), true, "BRV")); }, "12"},
      {"evening paper available list on the 7th",
       [] { return QString::number(referenceMonth(QDate(2012, 12, 7), false, "BRV")); }, "11"},
  };
  // Each call is made here, and c.rule names the case that failed. In the last rows the reference
  // month steps back from January to 12. For members of a BRV group it is the month before up to
  // the 6th and the current month from the 7th, so 6 December gives 11 and 7 December gives 12;
  // the available list still gives 11 on the 7th. In the group rows user 1 may delete another
  // user's group but not an administrator's, which it may still edit.
  for (const Case& c : cases) EXPECT_EQ(c.actual(), c.expected) << c.rule;
}
