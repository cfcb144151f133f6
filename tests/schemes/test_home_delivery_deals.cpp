// Home-delivery deals: a new deal with its lines' copies posted or staged, refusals and failures
// that store nothing, an update that adds lines, the edit of one stored line against its
// running copies, and a deal loaded back.
#include <gtest/gtest.h>

#include "DealFixture.h"
#include "common/core/FieldCheck.h"
#include "common/core/Counts.h"
#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/StagedAmendments.h"
#include "copies/core/StagedTransfer.h"
#include "support/WidgetTest.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;
using namespace circ::test;

namespace {

// Adds nothing to DealFixture; it gives the TEST_F cases below their suite name and passes on the
// fixture's members.
class DealTest : public DealFixture {};

// The copies are the amount divided by the rate and rounded to a whole number: 2100 / 5.75 is
// 365.2 and gives 365, 1000 / 5.75 is 173.9 and gives 174, and 12.50 / 5 is exactly 2.5 and gives
// 3. A rate of 0 gives 0 copies instead of a division.
TEST(DealCopies, FromTheAmountAtTheRateHalvesAwayFromZero) {
  const struct {
    const char *amount, *rate;
    int copies;
  } cases[]{{"2100", "5.75", 365}, {"1000", "5.75", 174}, {"12.50", "5", 3}, {"1000", "0", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(dealCopies(Money::parse(c.amount), Money::parse(c.rate)), c.copies) << c.amount << "/" << c.rate;
}

// Follows one save through the tables it writes. A line starting on 11 Dec, an open day, is posted
// as an amendment and moves the running copies at once; the line starting on 15 Dec is only staged
// and leaves them alone until a transfer.
TEST_F(DealTest, ANewDealStoresItsRowsAndEntersEachLinesCopies) {
  Deal d = deal({line("A1", "S1", "SCH1", dec(11), 5), line("A2", "S2", "", dec(15), 12),
                 // A second line on the first line's copy line counts on from its running copies.
                 line("A1", "S1", "SCH1", dec(11), 3)});
  // Only the second line gets a status and a date, so the rows read back show both a stored date
  // and the NULL of a line without one.
  d.lines[1].status = 1;
  d.lines[1].statusDate = dec(20);
  const DealSaved r = saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d);
  ASSERT_TRUE(r.ok) << plat().texts().join("|").toStdString();
  EXPECT_EQ(r.serial, "YQU0100000001");
  // The 174 total copies come from the deal amount over the rate, 1000 / 5.75, not from the lines,
  // which add up to 20.
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', unit_code, yq_no, yq_client_name, yq_can_by, yq_deal_amt, yq_rate,"
                 " yq_tot_copies, yq_date, created_by) FROM circ_yq"),
            QStringList{"U01|R1|CLIENT|3|1000.00|5.750|174|2012-12-09|1"});
  // CONCAT_WS skips NULL values, so IFNULL keeps the status date's place in the string. Sorting by
  // copies within an agent puts the third line, with 3 copies, before the first, with 5. The empty
  // subscriber code of the second line is stored as DEFAULT.
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', etrans_agent_code, etrans_sub_code, etrans_start_date, etrans_dist_agent_code,"
                 " etrans_comm, etrans_status, IFNULL(etrans_status_date, '-'), etrans_copies) FROM circ_yqtrans"
                 " ORDER BY etrans_agent_code, etrans_copies"),
            (QStringList{"A1|SCH1|2012-12-11|A2|25.00|0|-|3", "A1|SCH1|2012-12-11|A2|25.00|0|-|5",
                         "A2|DEFAULT|2012-12-15|A2|50.00|1|2012-12-20|12"}));
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', egtrans_yq_group, egtrans_amount) FROM circ_yqgroups ORDER BY 1"),
            (QStringList{"G1|600.00", "G2|400.00"}));
  // The figures after the date are previous copies, plus, minus and total. The lines are posted in
  // their order in the deal, so the third starts from the 5 the first left and ends at 8.
  EXPECT_EQ(dealAmendments(r.serial),
            (QStringList{"BRV|2012-12-11|0|5|0|5|A1|SCH1", "BRV|2012-12-11|5|3|0|8|A1|SCH1"}));
  // The line without a subscriber is staged with its own code like any other.
  EXPECT_EQ(dealStaged(r.serial), QStringList{"TB00000001|2012-12-15|0|12|0|12|2|DEFAULT"});
  // The running copies hold the posted 5 + 3 only; A2's 12 are missing because they are still
  // staged.
  EXPECT_EQ(dealLines(r.serial), QStringList{"A1|SCH1|8"});
  // A series holds the next number to hand out. One deal, two posted amendments and one staged row
  // move the three series on by 1, 2 and 1.
  EXPECT_EQ(seriesValue("YQ_U01"), "YQU0100000002");
  EXPECT_EQ(seriesValue("BRV_AMD_U01"), "BA00000003");
  EXPECT_EQ(seriesValue("T_BRV_AMD_U01"), "TB00000002");
}

// In the first and last cases the first line is valid and the second is the one that fails, so
// empty tables afterwards show that nothing of the good line, the header or the groups is left
// behind.
TEST_F(DealTest, ARefusedOrFailedSaveStoresNothing) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    QList<DealLine> lines;
    // Index of the refused line counted from 0, or -1 when the failure belongs to no line, as with
    // the missing series.
    int refusedLine;
    QString message;
  } cases[]{
      {"a start on the closed day", [] {}, {line("A1", "S1", "SCH1", dec(11), 5), line("A2", "S2", "", dec(10), 1)}, 1,
       kDateFinalizedMessage},
      {"a start without a date", [] {}, {line("A1", "S1", "SCH1", QDate(), 5)}, 0, "Please Enter the Start Date.   "},
      {"the staging series missing half-way", [&] { db().exec("DELETE FROM numbersetup WHERE no_id = 'T_BRV_AMD_U01'"); },
       {line("A1", "S1", "SCH1", dec(11), 5), line("A2", "S2", "", dec(15), 1)}, -1, "Contact System Administrator.   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // What a case arranges stays in the database for the cases after it, so the one that deletes
    // the staging series has to come last.
    c.arrange();
    // Drops the previous case's messages, so that the text looked for below can only come from
    // this save.
    plat().clear();
    const DealSaved r = saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal(c.lines));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.refusedLine, c.refusedLine);
    EXPECT_TRUE(plat().texts().join("\n").contains(c.message)) << plat().texts().join("|").toStdString();
    for (const char* t : {"circ_yq", "circ_yqtrans", "circ_yqgroups", "amendment", "temp_amendment", "circ_ag_copy"})
      EXPECT_EQ(db().scalar(QString("SELECT COUNT(*) FROM ") + t).toInt(), 0) << t;
    // The series stand at their first numbers again, even where the save failed half-way, so a
    // failed save leaves no gap in the serials.
    EXPECT_EQ(seriesValue("YQ_U01"), "YQU0100000001");
    EXPECT_EQ(seriesValue("BRV_AMD_U01"), "BA00000001");
  }
}

// The loaded deal carries its stored line along with the three added ones. Saving it must not post
// the stored line's 5 copies a second time.
TEST_F(DealTest, AnUpdateRewritesTheHeaderAndEntersOnlyTheAddedLines) {
  const QString serial =
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), deal({line("A1", "S1", "SCH1", dec(11), 5)}))
          .serial;
  ASSERT_FALSE(serial.isEmpty());
  LoadedDeal loaded = loadDeal(db(), WorkingYear::current(), serial);
  ASSERT_TRUE(loaded.found);
  Deal d = loaded.deal;
  d.address = "NEW ROAD";
  // The three lines cover a fresh copy line on an open day, a start before the first open day, and
  // a further copy on the line that already runs with 5.
  d.lines << line("A2", "S2", "", dec(11), 4) << line("A1", "S1", "SCH1", dec(9), 2)
          << line("A1", "S1", "SCH1", dec(11), 1);
  // Another user makes the update, so modified_by can be told from created_by, which has to stay
  // 1.
  ctx().UserId = "7";
  // As the deal window saves it: over the header it showed.
  const ShownRecord shown = ShownRecord::read(db(), {ShownRecord::partOf(dealImage(WorkingYear::current(), serial))});
  // The check comes before the update because the update itself changes the header that the shown
  // record was read from. Both run in one transaction, which the callback commits as its last
  // step.
  Transaction::run(db(), [&](Transaction& t) {
    shown.check(db());
    updateDealIn(db(), WorkingYear::current(), WorkSession::current(), d);
    t.commit();
  });
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', yq_address, modified_by, created_by) FROM circ_yq"),
            QStringList{"NEW ROAD|7|1"});
  // The one line stored with the new deal and the three added.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_yqtrans").toInt(), 4);
  EXPECT_EQ(dealAmendments(serial),
            (QStringList{"BRV|2012-12-11|0|5|0|5|A1|SCH1", "BRV|2012-12-11|0|4|0|4|A2|DEFAULT",
                         "BRV|2012-12-11|5|1|0|6|A1|SCH1"}));
  // A line dated before the first open day waits for the transfer.
  EXPECT_EQ(dealStaged(serial), QStringList{"TB00000001|2012-12-09|0|2|0|2|2|SCH1"});
  // A1 runs at 5 + 1 = 6; the 2 copies staged for 9 Dec are not in the figure.
  EXPECT_EQ(dealLines(serial), (QStringList{"A1|SCH1|6", "A2|DEFAULT|4"}));
  // The update keeps the deal's serial, so the series still stands where the first save left it.
  EXPECT_EQ(seriesValue("YQ_U01"), "YQU0100000002");
}

// Both lines start on 15 Dec, after the first open day, so the save stages them and posts nothing.
// The test then takes them through the waiting check, the listing and the transfer.
TEST_F(DealTest, AStagedLineWithoutASubscriberIsTransferredLikeTheOthers) {
  const QString serial = saveNewDeal(db(), WorkingYear::current(), WorkSession::current(),
                                     deal({line("A1", "S1", "SCH1", dec(15), 5), line("A2", "S2", "", dec(15), 12)}))
                             .serial;
  ASSERT_FALSE(serial.isEmpty());
  // A staged row of another kind that names no subscriber stays out of the transfer.
  db().exec("INSERT INTO temp_amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
            " amendment_copy_type, amendment_date, amendment_previous_copies, amendment_plus, amendment_minus,"
            " amendment_total, amendment_agent_serialno, amendment_use_flag, amendment_sub_code,"
            " amendment_profile_code, amendment_transfer_flag, amendment_scheme_code) VALUES"
            " ('U01', 'TB00000009', 'BRV', 'A2', 'CP00000001', '2012-12-15', 0, 3, 0, 3, 'S2', 0, 'DEFAULT', '', 2, '')");
  const CopiesScope scope = workingCopiesScope();
  // The day asked about is an upper bound that counts itself: nothing waits up to 14 Dec, and both
  // rows wait on 15 Dec.
  EXPECT_FALSE(amendmentsWaitingForTransfer(db(), scope, dec(14)));
  EXPECT_TRUE(amendmentsWaitingForTransfer(db(), scope, dec(15)));
  const QVector<ListedStagedRow> listed = pendingScheduledRows(db(), scope, dec(15));
  QStringList shown;
  QVector<StagedRow> staged;
  // The transfer is handed the very rows the listing returned, so a row left out of the list
  // cannot be posted either.
  for (const ListedStagedRow& l : listed) {
    shown << l.row.line.subCode + "|" + l.name + "|" + l.copyName;
    staged << l.row;
  }
  EXPECT_EQ(shown, (QStringList{"SCH1|HIGH SCHOOL|SOLVANTI", "DEFAULT|DEFAULT|SOLVANTI"}));

  // Closing up to 14 Dec makes 15 Dec, the day being transferred, the first open day.
  closeUpTo(dec(14));
  const StagedTransferResult r = transferStaged(db(), StagedSource::Scheduled, dec(15), staged, scope);
  ASSERT_EQ(r.status, StagedTransferResult::Done);
  EXPECT_EQ(r.count(RowOutcome::Posted), 2);
  EXPECT_EQ(dealAmendments(serial),
            (QStringList{"BRV|2012-12-15|0|5|0|5|A1|SCH1", "BRV|2012-12-15|0|12|0|12|A2|DEFAULT"}));
  EXPECT_EQ(dealLines(serial), (QStringList{"A1|SCH1|5", "A2|DEFAULT|12"}));
  // A transferred row is kept and its flag goes from 2 to 3. The row put in by hand still has its
  // 2.
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', amendment_code, amendment_transfer_flag) FROM temp_amendment"
                 " ORDER BY amendment_code"),
            (QStringList{"TB00000001|3", "TB00000002|3", "TB00000009|2"}));
  // The row left at flag 2 is dated 15 Dec too, so the waiting check must pass it over just as the
  // listing does; otherwise it would report work that no transfer picks up.
  EXPECT_FALSE(amendmentsWaitingForTransfer(db(), scope, dec(15)));
}

// Begins with A1's 5 copies posted and A2's 2 still staged, so one deal serves both the edits that
// are stored and the refusal of a staged line.
TEST_F(DealTest, ALineEditChangesItsCopiesFromTheRunningFigure) {
  const QString serial = saveNewDeal(db(), WorkingYear::current(), WorkSession::current(),
                                     deal({line("A1", "S1", "SCH1", dec(11), 5), line("A2", "S2", "", dec(15), 2)}))
                             .serial;
  ASSERT_FALSE(serial.isEmpty());
  closeUpTo(dec(14));  // the edits hold from 15 Dec
  EXPECT_EQ(dealEditDay(db(), WorkingYear::current()), dec(15));
  // Reads the line's shown record just before the edit, so no case is refused over an outdated
  // one. FinDefault is read at each call, which lets the end of the test switch it off and use the
  // same helper.
  const auto edit = [&](const QString& agent, const QString& agentSerial, const QString& sub, int copies,
                        const QString& dist = "A2") {
    DealLineEdit e;
    e.serial = serial;
    e.agentCode = agent;
    e.agentSerialNo = agentSerial;
    e.subCode = sub;
    e.copies = copies;
    e.distAgentCode = dist;
    e.distAgentSerialNo = dist == "A2" ? "S2" : "S1";
    ShownRecord shown = shownDealLine(db(), WorkingYear::current(), e);
    return editDealLine(db(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, e, shown);
  };
  // The cases build on each other in this order: 5 copies go up to 7 (plus 2), back down to 5
  // (minus 2), then only the distributing agent changes, which adds no amendment. The refusals
  // after that must leave the line at 5 copies and A1.
  const struct {
    const char* name;
    std::function<bool()> act;
    bool stored;
    QString message;
    QStringList amendments;
    QString lineRow;  // agent A1's line: copies|distributing agent
  } cases[]{
      {"more copies", [&] { return edit("A1", "S1", "SCH1", 7); }, true, "",
       {"BRV|2012-12-11|0|5|0|5|A1|SCH1", "BRV|2012-12-15|5|2|0|7|A1|SCH1"}, "7|A2"},
      {"fewer copies", [&] { return edit("A1", "S1", "SCH1", 5); }, true, "",
       {"BRV|2012-12-11|0|5|0|5|A1|SCH1", "BRV|2012-12-15|5|2|0|7|A1|SCH1", "BRV|2012-12-15|7|0|2|5|A1|SCH1"}, "5|A2"},
      {"the distributing agent alone", [&] { return edit("A1", "S1", "SCH1", 5, "A1"); }, true, "",
       {"BRV|2012-12-11|0|5|0|5|A1|SCH1", "BRV|2012-12-15|5|2|0|7|A1|SCH1", "BRV|2012-12-15|7|0|2|5|A1|SCH1"}, "5|A1"},
      {"copies below 0", [&] { return edit("A1", "S1", "SCH1", -3); }, false, kNegativeCopies, {}, "5|A1"},
      {"a line not stored", [&] { return edit("A9", "S9", "SCH1", 3); }, false, kDealLineNotStored, {}, "5|A1"},
      {"copies still staged", [&] { return edit("A2", "S2", "DEFAULT", 3); }, false, kDealLineStaged, {}, "5|A1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat().clear();
    EXPECT_EQ(c.act(), c.stored);
    EXPECT_EQ(plat().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    // A refused case lists no amendments, so it is checked through its message and the stored line
    // alone.
    if (c.stored) {
      EXPECT_EQ(dealAmendments(serial).mid(0, 99).filter("|A1|"), c.amendments);
    }
    EXPECT_EQ(rows("SELECT CONCAT_WS('|', etrans_copies, etrans_dist_agent_code) FROM circ_yqtrans"
                   " WHERE etrans_agent_code = 'A1'"),
              QStringList{c.lineRow});
  }
  // A2 has no running copies yet, and its stored line below keeps 2 although an edit to 3 was
  // tried.
  EXPECT_EQ(dealLines(serial), QStringList{"A1|SCH1|5"});
  EXPECT_EQ(rows("SELECT etrans_copies FROM circ_yqtrans WHERE etrans_agent_code = 'A2'"), QStringList{"2"});
  // With FinDefault off, an edit that would otherwise be stored is refused, and the closed-year
  // message is the only one shown.
  ctx().FinDefault = false;
  plat().clear();
  EXPECT_FALSE(edit("A1", "S1", "SCH1", 9));
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
}

// Goes from a save back through a load: codes come with their names, a line entered without a
// subscriber returns as DEFAULT, and loaded lines are marked stored, which tells them from lines
// added later.
TEST_F(DealTest, ALoadedDealShowsItsGroupsAndLines) {
  Deal d = deal({line("A1", "S1", "SCH1", dec(11), 5), line("A2", "S2", "", dec(15), 12)});
  d.lines[1].status = 2;
  const QString serial = saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d).serial;
  const LoadedDeal l = loadDeal(db(), WorkingYear::current(), serial);
  ASSERT_TRUE(l.found);
  EXPECT_EQ(l.deal.clientName, "CLIENT");
  EXPECT_EQ(l.groupNames, (QStringList{"GROUP ONE", "GROUP TWO"}));
  ASSERT_EQ(l.lines.size(), 2);
  QStringList shown;
  for (const LoadedDealLine& x : l.lines)
    shown << QStringList{x.line.agentCode, x.agentName, x.line.subCode, x.subName, x.distAgentName,
                         QString::number(x.line.status), x.line.stored ? "1" : ""}
                 .join('|');
  EXPECT_EQ(shown, (QStringList{"A1|FIRST AGENT|SCH1|HIGH SCHOOL|SECOND AGENT|0|1",
                                "A2|SECOND AGENT|DEFAULT|DEFAULT|SECOND AGENT|2|1"}));
  // An unknown serial is reported through found being false.
  EXPECT_FALSE(loadDeal(db(), WorkingYear::current(), "YQU0199999999").found);
}

}  // namespace

namespace {

TEST_F(DealTest, TheListShowsDealsWithCopiesByTheirCountedLines) {
  // Only agents with a details row for the product have their copies counted, so both agents of
  // the deal need one here.
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U01', 'S1', 'A1', 'BRV'), ('U01', 'S2', 'A2', 'BRV')");
  const QString first = saveNewDeal(db(), WorkingYear::current(), WorkSession::current(),
                                    deal({line("A2", "S2", "", dec(15), 4), line("A1", "S1", "SCH1", dec(11), 5)}))
                            .serial;
  // This deal takes serial YQU0100000002, which the search for 0000002 below would hit if a deal
  // without copies were listed.
  Deal other = deal({line("A2", "S2", "", dec(15), 0)});
  other.clientName = "NOBODY";
  saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), other);  // no copies: not listed
  // A line of an agent not set up for the product does not count.
  db().exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_agent_serialno,"
            " etrans_copies) VALUES ('U01', ?, 'A9', 'S9', 50)",
            {first});
  // Keeps five columns of a row: the deal's serial, the agent's code, the agent's name with the
  // place, the counted copies and the distributing agent's name.
  const auto listed = [&](const QString& search) {
    QStringList out;
    for (const QVariantList& r : dealListRows(db(), search, WorkingYear::current()))
      out << QStringList{r[1].toString(), r[5].toString(), r[6].toString(), r[7].toString(), r[11].toString()}.join('|');
    return out;
  };
  // The copies shown are those of the lines that match the search: 4 + 5 = 9 with no search, 4 or
  // 5 when only one agent matches. The agent shown is A1 when both match, though A2's line was
  // entered first. SECOND finds only A2's 4 copies, so the distributing agent's name, the same on
  // both lines, is not searched.
  const struct {
    QString search;
    QStringList expected;
  } cases[]{
      {"", {"YQU0100000001|A1|FIRST AGENT, TOWN|9|SECOND AGENT"}},
      {"SECOND", {"YQU0100000001|A2|SECOND AGENT, VILLAGE|4|SECOND AGENT"}},
      {"A1", {"YQU0100000001|A1|FIRST AGENT, TOWN|5|SECOND AGENT"}},
      {"A", {"YQU0100000001|A1|FIRST AGENT, TOWN|9|SECOND AGENT"}},  // in the agents' names
      {"0000002", {}},
      // The agent code is matched as a whole pattern, so one wildcard stands for one character.
      {"_1", {"YQU0100000001|A1|FIRST AGENT, TOWN|5|SECOND AGENT"}},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.search), c.expected) << c.search.toStdString();
}

}  // namespace

// The deal window's checks of a new deal, called with no window and through the save: each
// refused with the window's message and the box or grid cell it names, nothing stored and no
// serial taken.
TEST_F(DealTest, TheWindowsChecksRefuseANewDealWithOrWithoutTheWindow) {
  const struct {
    const char* what;
    // Spoils a complete deal in one respect; the expected refusal is the message and the field
    // joined by @, or ok.
    std::function<void(Deal&)> change;
    QString refusal;
  } cases[] = {
      // Only text that is not there at all is missing.
      {"no client name", [](Deal& d) { d.clientName.clear(); }, "Please Enter The Client Name.   @TxClientName"},
      {"a client name of blanks", [](Deal& d) { d.clientName = " "; }, "ok"},
      {"no client and no address: the client first",
       [](Deal& d) {
         // Both are missing here, which fixes the order of the checks: only the client's message
         // comes out.
         d.clientName.clear();
         d.address.clear();
       },
       "Please Enter The Client Name.   @TxClientName"},
      {"no address", [](Deal& d) { d.address.clear(); }, "Please Enter the Client Address.   @TxClientAddress"},
      {"no canvasser", [](Deal& d) { d.canName.clear(); }, "Please Enter the Canvas Name.  @TxCanvasName"},
      {"no group", [](Deal& d) { d.groups.clear(); }, "Please Enter the Group Details.   @" + kDealGroupCode},
      {"groups short of the deal amount", [](Deal& d) { d.groups[1].amount = Money::parse("399"); },
       " The Deal Amount Must be equal to the Deal amount Total.   @" + kDealGroupAmount},
      {"groups above the deal amount", [](Deal& d) { d.dealAmt = Money::parse("999.99"); },
       " The Deal Amount Must be equal to the Deal amount Total.   @" + kDealGroupAmount},
      {"no school", [](Deal& d) { d.lines.clear(); }, "Please Enter the Solvanti School Details.   @" + kDealSchool},
      {"complete", [](Deal&) {}, "ok"},
  };
  // Puts a check into the same form as the expected text, so message and field are compared in one
  // go.
  const auto said = [](const FieldCheck& c) { return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh deal for each case, with groups of 600 and 400 against an amount of 1000. Taking a
    // group down to 399 or the amount down to 999.99 breaks the match from either side.
    Deal d = deal({line("A1", "S1", "SCH1", dec(11), 5)});
    c.change(d);
    EXPECT_EQ(said(checkNewDeal(d)), c.refusal);
    // Accepted deals are not saved: their rows and serial would upset the empty tables and the
    // first serial that later cases expect.
    if (c.refusal == "ok") continue;
    // Stays empty if the save throws nothing, so a save that lets the deal through fails the
    // comparison below.
    QString refusal;
    try {
      // A failed field check leaves the save as a FieldRefused exception, unlike a refused start
      // date, which comes back in the DealSaved result.
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d);
    } catch (const FieldRefused& e) {
      refusal = said(e.check);
    }
    EXPECT_EQ(refusal, c.refusal);
    for (const char* t : {"circ_yq", "circ_yqtrans", "circ_yqgroups", "amendment", "temp_amendment", "circ_ag_copy"})
      EXPECT_EQ(db().scalar(QString("SELECT COUNT(*) FROM ") + t).toInt(), 0) << t;
    EXPECT_EQ(seriesValue("YQ_U01"), "YQU0100000001");
  }
}
