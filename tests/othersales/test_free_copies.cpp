// Free copy entries: a new entry's start (at once on the first open day, else staged) and staged
// end, an edit and a restart from the first open day that is not a Sunday, a pause, and the
// window that runs them.
#include <gtest/gtest.h>

#include <functional>

#include "OtherSalesFixture.h"
#include "common/core/Audit.h"
#include "common/core/Counts.h"
#include "common/core/MasterStore.h"
#include "othersales/core/FreeCopies.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "othersales/ui/frmFreeCopyDetails.h"
#include "othersales/ui/frmFreeCopyDetailsList.h"
#include "othersales/core/OtherSalesList.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
using namespace circ::othersales;

namespace {

// AMEND closed up to Saturday 8 Dec 2012: the first open day is Sunday 9 Dec.
class FreeCopyTest : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM00000001'),"
              " ('T_ZAV_AMD_U01', 'TA00000001'), ('FR_U01', 'FRU0100000001')");
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
              " VALUES ('U01', 'ZAV', 'AMEND', '2012-12-08')");
  }
  FreeCopyEntry entry(const QDate& start, bool endFlag, bool billable, int copies = 2) {
    FreeCopyEntry e;
    e.subCode = "SUB1";
    e.agentCode = "A1";
    e.agentSerial = "S1";
    e.copies = copies;
    e.start = start;
    e.end = start.addMonths(1);
    e.endFlag = endFlag;
    e.billable = billable;
    e.regNo = "FREE-1";
    return e;
  }
  // table|date|previous|plus|minus|total|copy type
  QStringList changes(const QString& serial) {
    return rows("SELECT t, d, p, pl, m, tot, ty FROM (SELECT 'A' t, amendment_code c, amendment_date d,"
                " amendment_previous_copies p, amendment_plus pl, amendment_minus m, amendment_total tot,"
                " amendment_copy_type ty FROM amendment WHERE amendment_scheme_code = ?"
                " UNION ALL SELECT 'T', amendment_code, amendment_date, amendment_previous_copies, amendment_plus,"
                " amendment_minus, amendment_total, amendment_copy_type FROM temp_amendment"
                " WHERE amendment_scheme_code = ? AND amendment_transfer_flag = 2) x ORDER BY t, d, c",
                {serial, serial});
  }
  QString line(const QString& serial) {
    return rows("SELECT agent_current_copy FROM circ_ag_copy WHERE agent_scheme_code = ?", {serial}).join(',');
  }
  QString series(const QString& key) {
    return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = ?", {key}).toString();
  }
  // The entry as a window shows it now.
  ShownRecord shownEntry(const QString& serial) { return shownFreeCopy(db(), WorkingYear::current(), serial); }
  // An edit or a pause on `on` in the working year, by the working user.
  static FreeCopyResult editEntry(Db& on, const ShownRecord& shown, const QString& serial, int copies) {
    return saveFreeCopyChanges(on, WorkingYear::current(), WorkSession::current(), shown, serial, copies);
  }
  static FreeCopyResult pauseEntry(Db& on, const ShownRecord& shown, const QString& serial, const QString& reason) {
    return pauseFreeCopy(on, WorkingYear::current(), WorkSession::current(), shown, serial, reason);
  }
};

TEST_F(FreeCopyTest, NewEntryStartsAtOnceOnlyOnTheFirstOpenDay) {
  struct Case {
    QDate start;
    bool endFlag, billable;
    QStringList changes;
    QString line;
  };
  const std::vector<Case> cases{
      {QDate(2012, 12, 9), false, false, {"A|2012-12-09|0|2|0|2|CP00000005"}, "2"},
      {QDate(2012, 12, 9), true, true,
       {"A|2012-12-09|0|2|0|2|CP00000003", "T|2013-01-09|2|0|2|0|CP00000003"}, "2"},
      {QDate(2012, 12, 10), true, false,
       {"T|2012-12-10|0|2|0|2|CP00000005", "T|2013-01-10|2|0|2|0|CP00000005"}, ""},
      {QDate(2012, 12, 8), false, false, {"T|2012-12-08|0|2|0|2|CP00000005"}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    FreeCopyEntry e = entry(c.start, c.endFlag, c.billable);
    ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
    EXPECT_EQ(e.serial, QString("FRU010000000%1").arg(n));
    EXPECT_EQ(changes(e.serial), c.changes);
    EXPECT_EQ(line(e.serial), c.line);
    EXPECT_EQ(rows("SELECT free_sub_code, free_copies, free_end_flag, free_bill, free_disabled, free_reg_no FROM"
                   " circ_freedet WHERE free_slno = ?",
                   {e.serial}),
              QStringList{QString("SUB1|2|%1|%2|0|FREE-1").arg(int(c.endFlag)).arg(int(c.billable))});
  }
  EXPECT_EQ(series("FR_U01"), "FRU0100000005");
  EXPECT_EQ(series("ZAV_AMD_U01"), "AM00000003");
  EXPECT_EQ(series("T_ZAV_AMD_U01"), "TA00000005");
  // A code stored meanwhile by another workstation is passed over.
  db().exec("UPDATE numbersetup SET no_value = 'FRU0100000004' WHERE no_id = 'FR_U01'");
  FreeCopyEntry e = entry(QDate(2012, 12, 9), false, false);
  ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
  EXPECT_EQ(e.serial, "FRU0100000005");
}

TEST_F(FreeCopyTest, EditPauseAndRestartPostFromTheOpenDay) {
  FreeCopyEntry e = entry(QDate(2012, 12, 9), false, false, 9);
  ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
  const QString s = e.serial;
  ASSERT_EQ(editEntry(db(), shownEntry(s), s, 10), FreeCopyResult::Done);  // change day skips Sunday
  ASSERT_EQ(editEntry(db(), shownEntry(s), s, 10), FreeCopyResult::Done);  // unchanged: plus 0, minus 0
  ASSERT_EQ(pauseEntry(db(), shownEntry(s), s, "  TRAVEL "), FreeCopyResult::Done);
  EXPECT_EQ(line(s), "0");
  EXPECT_EQ(rows("SELECT free_copies, free_disabled, free_remarks FROM circ_freedet"), QStringList{"0|1|TRAVEL"});
  ASSERT_EQ(editEntry(db(), shownEntry(s), s, 4), FreeCopyResult::Done);  // restart
  EXPECT_EQ(changes(s), QStringList({"A|2012-12-09|0|9|0|9|CP00000005", "A|2012-12-09|10|0|10|0|CP00000005",
                                     "A|2012-12-10|9|1|0|10|CP00000005", "A|2012-12-10|10|0|0|10|CP00000005",
                                     "A|2012-12-10|0|4|0|4|CP00000005"}));
  EXPECT_EQ(line(s), "4");
  EXPECT_EQ(rows("SELECT free_copies, free_disabled, modified_by FROM circ_freedet"), QStringList{"4|0|1"});
  EXPECT_EQ(editEntry(db(), shownEntry("NOSUCH"), "NOSUCH", 3), FreeCopyResult::NotFound);
  db().exec("DELETE FROM circ_finalize");
  EXPECT_EQ(pauseEntry(db(), shownEntry(s), s, "X"), FreeCopyResult::NoClosedDate);
  EXPECT_EQ(line(s), "4");
}

// Pause over an entry another workstation paused, restarted or whose remarks or copies it changed
// after this window showed it: refused with the program's message, nothing written (their reason
// and copies stay, no change is posted), and the entry shown as stored now. The other
// workstation acts while the window asks for nothing more: right before Pause.
TEST_F(FreeCopyTest, PauseOfAnEntryChangedElsewhereIsRefusedAndShowsItAsStored) {
  struct Case {
    const char* name;
    std::function<void(Db&, const QString&)> elsewhere;
    QString stored;  // copies|disabled|remarks after the refusal
  };
  const std::vector<Case> cases{
      {"paused there with their reason",
       [this](Db& other, const QString& s) {
         ASSERT_EQ(pauseEntry(other, shownEntry(s), s, "THEIRS"), FreeCopyResult::Done);
       },
       "0|1|THEIRS"},
      {"remarks changed there",
       [this](Db& other, const QString& s) {
         other.exec("UPDATE " + circDb + ".circ_freedet SET free_remarks = 'THEIRS' WHERE free_slno = ?", {s});
       },
       "3|0|THEIRS"},
      {"copies edited there",
       [this](Db& other, const QString& s) {
         ASSERT_EQ(editEntry(other, shownEntry(s), s, 6), FreeCopyResult::Done);
       },
       "6|0|OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeCopyEntry e = entry(QDate(2012, 12, 9), false, false, 3);
    e.remarks = "OLD";
    ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
    frmFreeCopyDetails w;
    w.show();
    EntryForm::showRecord("frmFreeCopyDetails", e.serial);
    ASSERT_EQ(w.TxRemarks->text(), "OLD");
    c.elsewhere(admin(), e.serial);
    const QStringList postedThere = changes(e.serial);
    const QString lineThere = line(e.serial);
    plat().clear();
    w.CmDelete_Click();
    EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
    EXPECT_EQ(rows("SELECT free_copies, free_disabled, free_remarks FROM circ_freedet WHERE free_slno = ?", {e.serial}),
              QStringList{c.stored});
    EXPECT_EQ(changes(e.serial), postedThere) << "a change was posted";
    EXPECT_EQ(line(e.serial), lineThere);
    // Shown as stored now; a pause asked for again acts on what is shown.
    EXPECT_EQ(w.TxRemarks->text(), c.stored.section('|', 2));
    EXPECT_EQ(w.TxNoCopies->text(), c.stored.section('|', 0, 0));
    EXPECT_EQ(w.CmDelete->isEnabled(), c.stored.section('|', 1, 1) == "0");
  }
}

// The store itself: an edit, a restart or a pause given the entry as shown before another
// workstation paused, restarted or changed it, or given none (New and then Cancel), writes
// nothing: no copies, no reason, no change posted.
TEST_F(FreeCopyTest, AnEditRestartOrPauseOverAnEntryChangedElsewhereOrNeverShownWritesNothing) {
  enum class Act { Edit, Pause };
  struct Case {
    const char* name;
    Act act;
    QString elsewhere;  // on the entry's row; empty: nothing
    bool shown;         // the entry was shown before
  };
  const std::vector<Case> cases{
      {"edit after a pause there", Act::Edit, "free_disabled = 1, free_copies = 0, free_remarks = 'THEIRS'", true},
      {"restart after a restart there", Act::Edit, "free_disabled = 0, free_copies = 7", true},
      {"edit after their remarks", Act::Edit, "free_remarks = 'THEIRS'", true},
      {"edit of an entry never shown", Act::Edit, "", false},
      {"pause after their copies", Act::Pause, "free_copies = 6", true},
      {"pause of an entry never shown", Act::Pause, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreeCopyEntry e = entry(QDate(2012, 12, 9), false, false, 3);
    e.remarks = "OLD";
    ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
    // A restart is of a paused entry.
    if (c.elsewhere.startsWith("free_disabled = 0")) {
      ASSERT_EQ(pauseEntry(db(), shownEntry(e.serial), e.serial, "AWAY"), FreeCopyResult::Done);
    }
    const ShownRecord shown = c.shown ? shownEntry(e.serial) : ShownRecord{};
    if (!c.elsewhere.isEmpty())
      admin().exec("UPDATE " + circDb + ".circ_freedet SET " + c.elsewhere + " WHERE free_slno = ?", {e.serial});
    const QStringList stored = rows("SELECT * FROM circ_freedet WHERE free_slno = ?", {e.serial});
    const QStringList posted = changes(e.serial);
    const QString copies = line(e.serial);
    const FreeCopyResult got = c.act == Act::Edit ? editEntry(db(), shown, e.serial, 5)
                                                  : pauseEntry(db(), shown, e.serial, "MINE");
    EXPECT_EQ(got, FreeCopyResult::ChangedElsewhere);
    EXPECT_EQ(rows("SELECT * FROM circ_freedet WHERE free_slno = ?", {e.serial}), stored);
    EXPECT_EQ(changes(e.serial), posted);
    EXPECT_EQ(line(e.serial), copies);
  }
}

TEST_F(FreeCopyTest, WindowSavesPausesAndRestarts) {
  frmFreeCopyDetails w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(w.LbSerialNo->text(), "FRU0100000001");
  EXPECT_TRUE(w.ChBillableFree->isChecked());
  const std::vector<std::pair<std::function<void()>, QString>> refusals{
      {[] {}, "Please Enter The Subscriber.   "},
      {[&] { w.applySubscriber("SUB1"); }, "Please Enter The Number of Copies.   "},
      {[&] { w.TxNoCopies->setText("-2"); }, frmFreeCopyDetails::kNegativeCopies},
  };
  for (const auto& [act, message] : refusals) {
    plat().clear();
    act();
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{message});
  }
  EXPECT_EQ(w.LbAgentName->text(), "   AGENT ONE");
  w.TxNoCopies->setText("3x");
  w.ChBillableFree->setChecked(false);
  w.DtStartDate->setDate(QDate(2012, 12, 9));
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(changes("FRU0100000001"), QStringList{"A|2012-12-09|0|3|0|3|CP00000005"});

  w.CmDelete_Click();  // no reason
  EXPECT_EQ(plat().texts(), QStringList{"Please Specify The Reason For Pausing The Copies For The Subscriber.   "});
  EXPECT_EQ(w.focusWidget(), w.TxRemarks);
  w.TxRemarks->setText("HOLIDAY");
  plat().clear();
  w.CmDelete_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Free  Paused.   "});
  EXPECT_EQ(w.CmEdit->text(), "Restart - F3");
  EXPECT_FALSE(w.CmDelete->isEnabled());
  EXPECT_EQ(w.TxNoCopies->text(), "0");
  w.CmEdit_Click();
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Secify the Copies.   "});
  w.TxNoCopies->setText("4");
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(w.CmEdit->text(), "Edit - F3");
  EXPECT_EQ(line("FRU0100000001"), "4");

  // Another year takes no change.
  ctx().FinDefault = false;
  plat().clear();
  w.CmDelete_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
}

// A shown entry with an end date keeps the end date's box closed: only a click on the tick, or
// an entry or edit, opens it.
TEST_F(FreeCopyTest, AShownEntryKeepsItsEndDateClosed) {
  FreeCopyEntry e = entry(QDate(2012, 12, 9), true, false);
  ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
  frmFreeCopyDetails w;
  w.show();
  w.CmNew_Click();
  w.CmCancel_Click();
  EntryForm::showRecord("frmFreeCopyDetails", e.serial);
  ASSERT_EQ(w.LbSerialNo->text(), e.serial);
  ASSERT_TRUE(w.ChEndDate->isChecked());
  EXPECT_FALSE(w.ChEndDate->isEnabled());
  EXPECT_FALSE(w.DTEndDate->isEnabled());
  w.CmEdit_Click();
  EXPECT_TRUE(w.DTEndDate->isEnabled());
  QTest::mouseClick(w.ChEndDate, Qt::LeftButton, {}, w.ChEndDate->rect().center());
  EXPECT_FALSE(w.DTEndDate->isEnabled()) << "unticked by a click";
}

TEST_F(FreeCopyTest, ListFiltersByKindStateAndSearch) {
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U01', 'S9', 'A9', 'ZEV')");
  db().exec("UPDATE circ_subscribermaster SET sub_add1 = 'LANE', sub_phone = '944' WHERE sub_code = 'SUB1'");
  const std::vector<FreeCopyEntry> entries{entry(QDate(2012, 12, 9), false, false), entry(QDate(2012, 12, 9), true, true),
                                           entry(QDate(2012, 12, 9), false, true)};
  for (FreeCopyEntry e : entries)
    ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
  ASSERT_EQ(pauseEntry(db(), shownEntry("FRU0100000003"), "FRU0100000003", "GONE"), FreeCopyResult::Done);
  auto codes = [&](const FreeListFilter& f) {
    QStringList out;
    for (const QVariantList& r : freeCopyListRows(db(), f, WorkingYear::current()))
      out << r[FreeCopyListCol::Serial - 1].toString();
    return out;
  };
  const QStringList all{"FRU0100000001", "FRU0100000002", "FRU0100000003"};
  const std::vector<std::pair<FreeListFilter, QStringList>> cases{
      {{}, all},
      {{FreeKind::Free}, {"FRU0100000001"}},
      {{FreeKind::Billable, true}, {"FRU0100000002"}},
      {{FreeKind::Any, true, true}, all},
      {{FreeKind::Any, false, true}, {"FRU0100000003"}},
      {{FreeKind::Any, false, true, true}, {}},
      {{FreeKind::Any, false, false, true}, {"FRU0100000002"}},
      {{FreeKind::Any, false, false, false, "0002"}, {"FRU0100000002"}},
      {{FreeKind::Any, false, false, false, "LANE"}, all},
  };
  for (const auto& [f, expected] : cases) EXPECT_EQ(codes(f), expected) << expected.join(',').toStdString();
  const QList<QVariantList> rows = freeCopyListRows(db(), {}, WorkingYear::current());
  QStringList first;
  for (const QVariant& v : rows[0]) first << v.toString();
  EXPECT_EQ(first, QStringList({"1", "FRU0100000001", "FIRST READER,LANE, , , Ph : 944", "09-Dec-2012", "Open", "A1",
                                "AGENT ONE,   KOCHI", "2", ""}));
  EXPECT_EQ(rows[1][FreeCopyListCol::ToDate - 1], "09-Jan-2013");
  EXPECT_EQ(rows[2][FreeCopyListCol::ToDate - 1], "Stopped");

  frmFreeCopyDetailsList w;
  w.show();
  w.CmExport_Click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  w.OptBillableFree->click();
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(QStringList({s.text(2, FreeCopyListCol::Serial), s.text(3, FreeCopyListCol::Serial), s.text(4, FreeCopyListCol::Serial)}), QStringList({"FRU0100000002", "FRU0100000003", ""}));
  w.openRow(3);
  auto* detail = qobject_cast<frmFreeCopyDetails*>(openWindowNamed("frmFreeCopyDetails"));
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->LbSerialNo->text(), "FRU0100000003");
  EXPECT_EQ(detail->CmEdit->text(), "Restart - F3");
  detail->close();
}

// The subscriber's cell ends with the phone only where there is one: a phone stored empty, as
// the subscriber master stores a missing one, or blank, leaves nothing after the last separators,
// in the list and on the window's sheet.
TEST_F(FreeCopyTest, ASubscriberWithoutAPhoneShowsNothingAfterTheLastSeparators) {
  FreeCopyEntry e = entry(QDate(2012, 12, 9), false, false);
  ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
  const std::vector<std::pair<QString, QString>> cases{
      {"944", "FIRST READER,, , , Ph : 944"},
      {"", "FIRST READER,, , , "},
      {"   ", "FIRST READER,, , , "},
  };
  frmFreeCopyDetailsList w;
  w.show();
  for (const auto& [phone, shown] : cases) {
    SCOPED_TRACE(phone.toStdString());
    db().exec("UPDATE circ_subscribermaster SET sub_phone = ? WHERE sub_code = 'SUB1'", {phone});
    EXPECT_EQ(
        freeCopyListRows(db(), {}, WorkingYear::current()).value(0).value(FreeCopyListCol::Subscriber - 1).toString(),
        shown);
    w.OptBillableFree->click();
    w.OptFree->click();
    EXPECT_EQ(w.FBook->sheet().text(2, FreeCopyListCol::Subscriber), shown);
  }
}

// Enter walks the entry as its boxes say: on from the subscriber only once its name is there,
// into the end date only when it is ticked, from the copies to New / Save without pressing it,
// from the remarks back to the start date in an entry and to Pause after a pause's reason.
TEST_F(FreeCopyTest, EnterWalksTheEntryAsEachBoxSays) {
  frmFreeCopyDetails w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.CmNew_Click();
  EXPECT_EQ(enterIn(w.TxRegNo), w.TxSubscriberCode);
  w.TxSubscriberCode->setText("SUB1");
  EXPECT_EQ(enterIn(w.TxSubscriberCode), w.TxSubscriberCode) << "no name yet";
  w.applySubscriber("SUB1");
  EXPECT_EQ(enterIn(w.TxSubscriberCode), w.DtStartDate);
  EXPECT_EQ(enterIn(w.DtStartDate), w.ChEndDate);
  w.ChEndDate->setChecked(false);
  EXPECT_EQ(enterIn(w.ChEndDate), w.ChBillableFree);
  EXPECT_FALSE(w.DTEndDate->isEnabled());
  w.ChEndDate->setChecked(true);
  EXPECT_EQ(enterIn(w.ChEndDate), w.DTEndDate);
  EXPECT_TRUE(w.DTEndDate->isEnabled());
  EXPECT_EQ(enterIn(w.DTEndDate), w.TxNoCopies);
  EXPECT_EQ(enterIn(w.ChBillableFree), w.TxNoCopies);
  w.TxNoCopies->setText("2");
  EXPECT_EQ(enterIn(w.TxNoCopies), w.CmNew);
  EXPECT_EQ(w.state(), EntryForm::State::NewEntry) << "the button is reached, not pressed";
  EXPECT_EQ(enterIn(w.TxRemarks), w.DtStartDate);

  // The copies take signed whole numbers alone.
  expectSignedWholeNumbersOnly(w.TxNoCopies);

  // Out of an entry, the remarks lead to Pause (after a pause asked for its reason).
  w.TxNoCopies->setText("2");
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  w.CmDelete_Click();
  ASSERT_TRUE(w.TxRemarks->isEnabled());
  EXPECT_EQ(enterIn(w.TxRemarks), w.CmDelete);
}

// F1 in the subscriber code lists at most 16,000 subscribers of the unit, by code.
TEST_F(FreeCopyTest, TheSubscriberLookupStopsAtSixteenThousandRows) {
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name) SELECT 'U01',"
            " CONCAT('M', LPAD(seq, 5, '0')), 'MANY' FROM seq_1_to_16001");
  const LookupRequest r = othersales::freeCopySubscriberLookup(WorkingYear::current(), "");
  const QStringList codes = storedValues(db(), "SELECT sub_code FROM (" + r.sql + ") x", r.params);
  EXPECT_EQ(codes.size(), 16000);
  EXPECT_EQ(codes.first(), "M00001");
  EXPECT_EQ(codes.last(), "M16000");
  EXPECT_EQ(r.title, "Subscriber");
  EXPECT_EQ(r.columns[1].header, "Subscriber Name");
}

// The list shows New, Excel and Close alone; its rows keep to the left, the copies too.
TEST_F(FreeCopyTest, TheListShowsItsOwnButtonsAndKeepsItsRowsLeft) {
  FreeCopyEntry e = entry(QDate(2012, 12, 9), false, false);
  ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
  frmFreeCopyDetailsList w;
  w.show();
  EXPECT_EQ(shownButtons(&w), (QStringList{"Close - F9", "Excel - F11", "New - F2"}));
  w.CmShow_Click();
  const ReportSheet& s = w.FBook->sheet();
  ASSERT_EQ(s.text(2, FreeCopyListCol::Serial), "FRU0100000001");
  EXPECT_TRUE(s.isNumber(2, FreeCopyListCol::Copies));
  EXPECT_EQ(s.style(2, FreeCopyListCol::Copies).hAlign, HAlign::Left);
}

}  // namespace

TEST(FreeCopyChecks, EachFieldRefusedInTheWindowsOrderNewAndEdited) {
  const QString subscriber = "Please Enter The Subscriber.   ";
  const QString negative = kNegativeCopies + "@TxNoCopies";
  const struct {
    const char* what;
    QString subCode, subName;
    int copies;
    QString fresh, edited;
  } cases[] = {
      {"complete", "SUB1", "Thomas", 2, "ok", "ok"},
      {"no subscriber code", " ", "Thomas", 2, subscriber + "@TxSubscriberCode", "ok"},
      {"no subscriber found", "SUB1", "  ", 2, subscriber + "@TxSubscriberName", "ok"},
      {"no subscriber and copies below 0: the subscriber first, an edit the copies", "", "", -1,
       subscriber + "@TxSubscriberCode", negative},
      {"no copies", "SUB1", "Thomas", 0, "Please Enter The Number of Copies.   @TxNoCopies", "ok"},
      {"copies below 0", "SUB1", "Thomas", -2, negative, negative},
  };
  for (const auto& c : cases) {
    FreeCopyEntry e;
    e.subCode = c.subCode;
    e.subName = c.subName;
    e.copies = c.copies;
    for (const bool edited : {false, true}) {
      const FieldCheck r = checkFreeCopy(e, edited);
      EXPECT_EQ(r.ok() ? QStringLiteral("ok") : r.message + "@" + r.field, edited ? c.edited : c.fresh) << c.what;
    }
  }
}

// An entry or an edit the window would refuse is refused by the save itself: no row, no line, no
// serial taken, the stored entry left as it was.
TEST_F(FreeCopyTest, TheWindowsChecksRefuseInsideTheSaveStoringNothingAndTakingNoSerial) {
  FreeCopyEntry kept = entry(QDate(2012, 12, 9), false, false);
  ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), kept), FreeCopyResult::Done);
  const auto stored = [&] {
    return rows("SELECT free_slno, free_sub_code, free_copies FROM circ_freedet ORDER BY free_slno") +
           rows("SELECT agent_scheme_code, agent_current_copy FROM circ_ag_copy ORDER BY agent_scheme_code") +
           rows("SELECT no_id, no_value FROM numbersetup ORDER BY no_id") + changes(kept.serial);
  };
  const struct {
    const char* what;
    std::function<void(FreeCopyEntry&)> change;  // a new entry's (none: an edit of the one kept to -1)
    QString refusal;
  } cases[] = {
      {"a new entry without subscriber", [](FreeCopyEntry& e) { e.subCode = " "; },
       "Please Enter The Subscriber.   @TxSubscriberCode"},
      {"a new entry of no copies", [](FreeCopyEntry& e) { e.copies = 0; },
       "Please Enter The Number of Copies.   @TxNoCopies"},
      {"a new entry below 0", [](FreeCopyEntry& e) { e.copies = -3; }, kNegativeCopies + "@TxNoCopies"},
      {"an edit below 0", {}, kNegativeCopies + "@TxNoCopies"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList before = stored();
    QString refusal;
    try {
      if (c.change) {
        FreeCopyEntry e = entry(QDate(2012, 12, 9), false, false);
        c.change(e);
        saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e);
      } else {
        editEntry(db(), shownEntry(kept.serial), kept.serial, -1);
      }
    } catch (const FieldRefused& e) {
      refusal = e.check.message + "@" + e.check.field;
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(stored(), before);
  }
}

// A paused entry is restarted only with copies: its restart of no copies is refused by the save
// itself with the critical icon, the paused entry left as it was (its flag, line and changes);
// an entry running may be edited to no copies.
TEST_F(FreeCopyTest, ARestartOfAPausedEntryWithoutCopiesIsRefusedByTheSaveWritingNothing) {
  const struct {
    bool paused;
    int copies;
    QString refusal;  // message@box, "!" before it: the critical icon; "ok": taken
  } rules[] = {
      {true, 0, "!Please Secify the Copies.   @TxNoCopies"},
      {true, 3, "ok"},
      {false, 0, "ok"},
      {true, -1, kNegativeCopies + "@TxNoCopies"},
  };
  for (const auto& c : rules) {
    FreeCopyEntry e;
    e.disabled = c.paused;
    e.copies = c.copies;
    const FieldCheck r = checkFreeCopy(e, true);
    EXPECT_EQ(r.ok() ? QStringLiteral("ok") : (r.criticalIcon ? "!" : "") + r.message + "@" + r.field, c.refusal)
        << c.paused << "/" << c.copies;
  }

  FreeCopyEntry e = entry(QDate(2012, 12, 9), false, false, 9);
  ASSERT_EQ(saveNewFreeCopy(db(), WorkingYear::current(), WorkSession::current(), e), FreeCopyResult::Done);
  const QString s = e.serial;
  ASSERT_EQ(pauseEntry(db(), shownEntry(s), s, "TRAVEL"), FreeCopyResult::Done);
  const auto stored = [&] {
    return rows("SELECT free_copies, free_disabled, free_remarks FROM circ_freedet") << line(s) << changes(s);
  };
  const QStringList before = stored();
  QString refusal;
  try {
    editEntry(db(), shownEntry(s), s, 0);
  } catch (const FieldRefused& r) {
    refusal = (r.check.criticalIcon ? "!" : "") + r.check.message + "@" + r.check.field;
  }
  EXPECT_EQ(refusal, "!Please Secify the Copies.   @TxNoCopies");
  EXPECT_EQ(stored(), before);
  ASSERT_EQ(editEntry(db(), shownEntry(s), s, 4), FreeCopyResult::Done);
  EXPECT_EQ(rows("SELECT free_copies, free_disabled FROM circ_freedet"), QStringList{"4|0"});
  ASSERT_EQ(editEntry(db(), shownEntry(s), s, 0), FreeCopyResult::Done);  // running: no copies taken
  EXPECT_EQ(line(s), "0");
}
