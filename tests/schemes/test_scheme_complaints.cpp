// Complaints of scheme subscribers: the entry under the unit's complaint series with its
// refusals, a number taken meanwhile by another workstation, and the list with its View.
#include <gtest/gtest.h>

#include <functional>

#include "EnrolmentListFixture.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/SchemeComplaints.h"
#include "schemes/ui/SchemeComplaintWindows.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// The tests press the windows' own handlers, then read the messages shown from plat() and the
// saved rows through stored(). They rest on the subscribers and agents the base fixture sets up.
class SchemeComplaintsTest : public EnrolmentListFixture {
 protected:
  void SetUp() override {
    EnrolmentListFixture::SetUp();
    // no_value is the next number to hand out, not the last one used: the first New shows
    // CTU0100000001 itself.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SCT_U01', 'CTU0100000001')");
  }
  // Open windows go before the base fixture is torn down. The inner loop repeats because several
  // windows may bear one name. A window that is a test's local variable is already destroyed by
  // now, so it is not deleted twice.
  void TearDown() override {
    for (const char* n : {"frmSchemeComplaints", "frmSchemeComplaintList", "frmAgentMaster"})
      while (QWidget* w = openWindowNamed(n)) delete w;
    EnrolmentListFixture::TearDown();
  }
  // Rows of every unit come back in number order, so last() is the highest number. CONCAT_WS drops
  // a NULL column along with its separator, so such a row has fewer parts.
  QStringList stored() {
    QSqlQuery q = db().query(
        "SELECT CONCAT_WS('|', unit_code, sch_slno, sch_date, sch_sub_code, sch_complaint, created_by)"
        " FROM circ_sch_complaints ORDER BY sch_slno");
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
  }
};

TEST_F(SchemeComplaintsTest, AComplaintIsSavedOnlyWithSubscriberAndText) {
  frmSchemeComplaints w;
  w.show();
  // One handler serves both steps: in browsing it starts an entry, during an entry it saves. The
  // caption tells which step comes next.
  w.CmNew_Click();
  EXPECT_EQ(w.CmNew->text(), "Save - F5");
  EXPECT_EQ(w.LbSerialNo->text(), "CTU0100000001");
  EXPECT_EQ(w.DtDate->date(), today());
  // A code typed by hand names no subscriber; blanks are no complaint.
  const std::vector<std::pair<std::function<void()>, QString>> refusals{
      {[&] { retype(w.TxSubCode, "SUB1"); }, "Please enter the Subscriber Name.   "},
      {[&] {
         // The steps build on each other: this subscriber stays in the form, so only the complaint
         // is refused here, and the agent boxes checked after the loop are filled by it.
         w.applySubscriber("SUB1", "FIRST SUBSCRIBER WITH A LONGER NAME");
         retype(w.TxComplaint, "   ");
       },
       "Please Enter the Complaint.   "},
  };
  for (const auto& [act, message] : refusals) {
    plat().clear();
    act();
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{message});
    // A refusal must leave the entry open, otherwise the next round's click would start a new
    // entry instead of saving.
    EXPECT_EQ(w.CmNew->text(), "Save - F5");
  }
  EXPECT_EQ(w.TxAgentCode->text(), "A1");
  EXPECT_EQ(w.TxAgentName->text(), "   RAVI");
  EXPECT_EQ(w.TxLocation->text(), "PALA");
  retype(w.TxComplaint, "  PAPER LATE  ");
  // A day other than today shows that the stored date comes from the box. The complaint's outer
  // blanks are cut on saving.
  w.DtDate->setDate(QDate(2012, 12, 9));
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(stored(), QStringList{"U01|CTU0100000001|2012-12-09|SUB1|PAPER LATE|1"});
  // A new subscriber code empties what the lookup filled.
  w.CmNew_Click();
  EXPECT_EQ(w.LbSerialNo->text(), "CTU0100000002");
  w.applySubscriber("SUB2", "SECOND");
  // The three boxes are joined so that text left in one of them fails the comparison.
  retype(w.TxSubCode, "SUB");
  EXPECT_EQ(w.TxSubName->text() + w.TxAgentCode->text() + w.TxLocation->text(), "");
}

// The number shown on New is not yet reserved. The other row is inserted without moving the
// series, which still offers 0001, so the save has to find that number in use, even by unit U02,
// and go on to 0002. The label then shows the number really stored.
TEST_F(SchemeComplaintsTest, ANumberTakenMeanwhileIsPassedOver) {
  frmSchemeComplaints w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(w.LbSerialNo->text(), "CTU0100000001");
  // Another workstation (of another unit) stored that number in between.
  db().exec("INSERT INTO circ_sch_complaints (unit_code, sch_slno, sch_sub_code) VALUES ('U02', 'CTU0100000001', 'X')");
  w.applySubscriber("SUB1", "FIRST");
  retype(w.TxComplaint, "MISSING COPY");
  w.CmNew_Click();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(w.LbSerialNo->text(), "CTU0100000002");
  EXPECT_EQ(stored().last(), "U01|CTU0100000002|2012-12-10|SUB1|MISSING COPY|1");
}

TEST_F(SchemeComplaintsTest, AnOlderYearTakesNoComplaintAndEditChangesNothing) {
  frmSchemeComplaints w;
  w.show();
  // With the year still open, Edit leaves the form browsing; the closed year below is a separate
  // refusal.
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  ctx().FinDefault = false;
  for (auto action : {&EntryForm::CmNew_Click, &EntryForm::CmEdit_Click}) {
    plat().clear();
    (w.*action)();
    EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
    EXPECT_EQ(w.state(), EntryForm::State::Browse);
  }
}

TEST_F(SchemeComplaintsTest, ListFiltersAndView) {
  db().exec("UPDATE circ_agmaster SET agent_location = 'PALA TOWN' WHERE agent_slno = 'S1'");
  // The rows go in out of number order, to show that the list sorts them. GONE has no subscriber
  // record yet must be listed, and the row of U02 must never appear.
  db().exec("INSERT INTO circ_sch_complaints (unit_code, sch_slno, sch_date, sch_sub_code, sch_complaint) VALUES"
            " ('U01', 'CTU0100000002', '2012-12-02', 'SUB2', 'WET PAPER'),"
            " ('U01', 'CTU0100000001', '2012-12-01', 'SUB1', 'LATE'),"
            " ('U01', 'CTU0100000003', '2012-12-03', 'GONE', 'NO SUBSCRIBER'),"
            " ('U02', 'CTU0200000001', '2012-12-03', 'SUB9', 'OTHER UNIT')");
  db().exec("UPDATE circ_agdetails SET agent_promoter_code = 'P7' WHERE agent_serialno = 'S1'");
  auto* l = static_cast<frmSchemeComplaintList*>(WindowRegistry::open("frmSchemeComplaintList"));
  ASSERT_NE(l, nullptr);
  // Nothing has been filled into the grid yet, so the export only gives its message.
  l->CmExport_Click();
  EXPECT_EQ(plat().lastText(), kNoDetailsText);
  // The code box also finds complaint numbers ("0003"), the name ignores case, and "%" is plain
  // text rather than a wildcard, so it finds nothing.
  struct Case {
    const char* code;
    const char* name;
    const char* location;
    QStringList expected;
  } cases[] = {
      {"", "", "", {"CTU0100000001", "CTU0100000002", "CTU0100000003"}},
      {"SUB2", "", "", {"CTU0100000002"}},
      {"0003", "", "", {"CTU0100000003"}},
      {"", "first", "", {"CTU0100000001"}},
      {"", "", "TOWN", {"CTU0100000001", "CTU0100000002"}},
      {"%", "", "", {}},
  };
  for (const Case& c : cases) {
    l->TxCode->setText(c.code);
    l->TxSearch->setText(c.name);
    l->TxLocation->setText(c.location);
    l->GridFill();
    QStringList got;
    // Row 1 holds the headings and rowCounter() is the last filled row. For an empty result it
    // must stay below 2, or a blank entry would be collected.
    for (int r = 2; r <= l->rowCounter(); ++r) got << l->FBook->sheet().text(r, ComplaintListCol::Serial);
    EXPECT_EQ(got, c.expected) << c.code << c.name << c.location;
  }
  // The last case left "%" in the code box; without clearing it the grid would stay empty.
  l->TxCode->clear();
  l->TxLocation->clear();
  l->GridFill();
  QStringList row;
  for (int c = ComplaintListCol::Serial; c <= ComplaintListCol::Promoter; ++c) row << l->FBook->sheet().text(2, c);
  EXPECT_EQ(row, (QStringList{"CTU0100000001", "01-Dec-2012", "SUB1", "FIRST SUBSCRIBER WITH A LONGER NAME", "ROAD 1",
                              "TOWN", "PIN 1", "LATE", "9447001", "S1", "RAVI", "P7"}));
  // No agent: View opens nothing; with one, the agent master shows it.
  l->openRow(4);
  // Unfiltered, complaints 0001 to 0003 stand in rows 2 to 4, so row 4 is the one of GONE, which
  // leads to no agent.
  EXPECT_EQ(openWindowNamed("frmAgentMaster"), nullptr);
  l->openRow(2);
  EXPECT_NE(openWindowNamed("frmAgentMaster"), nullptr);
}

}  // namespace

TEST(SchemeComplaintRulesTest, TheSubscriberThenTheComplaintWithTheirIconsAndBoxes) {
  const struct {
    // The expected text is the message, "@" and the field to go to; it is empty when the check
    // passes.
    QString subName, complaint, refusal;  // "!": the critical icon
  } cases[] = {
      {"FIRST", "PAPER LATE", ""},
      {"", "", "Please enter the Subscriber Name.   @TxSubCode"},
      {"", "PAPER LATE", "Please enter the Subscriber Name.   @TxSubCode"},
      {" ", "PAPER LATE", ""},  // a name of blanks is a name
      {"FIRST", "   ", "!Please Enter the Complaint.   @TxComplaint"},
  };
  for (const auto& c : cases) {
    const FieldCheck r = checkSchemeComplaint(c.subName, c.complaint);
    EXPECT_EQ(r.ok() ? QString() : (r.criticalIcon ? "!" : "") + r.message + "@" + r.field, c.refusal)
        << c.subName.toStdString() << "/" << c.complaint.toStdString();
  }
}

// The window's save runs the rules again inside its transaction, after the series is held: a
// refusal stores nothing and takes no number.
TEST_F(SchemeComplaintsTest, ARefusalInsideTheSaveStoresNothingAndTakesNoNumber) {
  // The row is built by hand to reach storeNewRow without the window's own check. codeInUse always
  // answers no, so no number is skipped, and the subscriber code is fixed because the rules look
  // only at the name.
  const auto save = [&](const QString& subName, const QString& complaint) {
    NewRow row;
    row.table = qualified(ctx().FinDb, "circ_sch_complaints");
    row.seriesKey = kComplaintSeriesPrefix + "U01";
    row.codeInUse = [](Db&, const QString&) { return false; };
    row.rules = [=] { return checkSchemeComplaint(subName, complaint); };
    // The number is known only once the series has been read, so the columns are built from the
    // code handed in.
    row.values = [=](const QString& code) {
      return ColumnValues{{"unit_code", "U01"}, {"sch_slno", code}, {"sch_sub_code", "SUB1"},
                          {"sch_complaint", complaint}};
    };
    return storeNewRow(db(), WorkSession::current(), row);
  };
  for (const auto& [subName, complaint] : {std::pair<QString, QString>{"", "PAPER LATE"}, {"FIRST", " "}}) {
    EXPECT_THROW(save(subName, complaint), FieldRefused);
    EXPECT_EQ(stored(), QStringList{});
    EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'SCT_U01'").toString(), "CTU0100000001");
  }
  // After two refusals the first number is still free, so the series has no gap.
  EXPECT_EQ(save("FIRST", "PAPER LATE"), "CTU0100000001");
  EXPECT_EQ(stored().size(), 1);
}
