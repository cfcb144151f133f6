// Changes to a stored order: the edit's copies (lowered only, posted when started), the stop of
// a started order's copies, and the order window that runs them.
#include <gtest/gtest.h>

#include <functional>

#include <QtTest/QTest>

#include "OtherSalesFixture.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "othersales/core/OtherSalesEntries.h"
#include "othersales/core/OtherSalesOrders.h"
#include "othersales/ui/frmJXMaster.h"
#include "support/LockProbe.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
using namespace circ::othersales;

namespace {

// AMEND closed up to 10 Dec 2012 (today): the first open day is 11 Dec.
class OrdersTest : public OtherSalesFixture {
 protected:
  // The base fixture runs first, because the rows added here go through the connection and into
  // the tables that it prepares.
  void SetUp() override {
    OtherSalesFixture::SetUp();
    // A posted change of copies moves the ZAV_AMD_U01 value on by one, so after a single stop it
    // reads AM00000002. Tests compare this value to tell whether an amendment number was taken.
    // JX_U01 holds the code that a new order of that series shows.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM00000001'),"
              " ('JX_U01', 'JXU0100000007')");
    // Both the date of an amendment and the start of a new order follow from this row: closed to
    // 10 Dec gives 11 Dec. Tests that delete it expect a stop, or a lowering of a started order,
    // to be refused for want of a closed date.
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
              " VALUES ('U01', 'ZAV', 'AMEND', '2012-12-10')");
    db().exec("INSERT INTO circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', 'R1', 'SHIFTED')");
  }
  // A started order of 5 copies with its copy line.
  void addStarted(const QString& code, const QString& set = {}) {
    // Further column assignments may be passed in `set`, separated by commas and without a leading
    // one, since the comma that joins them is added here.
    addEntry(code, "jx_crm_flag = 1, jx_start_flag = 1, jx_service_by = 1, jx_service_name = 'SERVER'" +
                       (set.isEmpty() ? QString() : ", " + set));
    // The scheme code ties the copy line to its order, and line() finds it by that column. Its 5
    // copies have to agree with those of the order, so that a lowering to 3 leaves both at 3.
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
              " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U01', 'S1', 'A1', 'ZAV',"
              " 'CP00000053', 'SUB1', ?, 5)",
              {code});
  }
  // The order as the window shows it, which its rules take.
  static OrderEntry shownEntry(const QString& code) {
    // The names of the canvassing and serving persons and the copies are left unset. The save
    // takes those from OrderChanges, and a test that calls the rules directly has to fill them in
    // first.
    OrderEntry e;
    e.jxCode = code;
    e.saleType = "CP00000053";
    e.subCode = "SUB1";
    e.agentDefault = "0";
    e.welCode = "W1";
    e.location = "PALA";
    e.region = "ED1";
    // 11 Dec is the first open day, so the start itself gives the rules no cause to refuse.
    e.start = QDate(2012, 12, 11);
    e.canvassedOn = QDate(2012, 12, 1);
    return e;
  }
  // An edit that passes the rules for a positive number of copies and differs from the stored
  // order in its other boxes too. A test can therefore see whether the rest was saved even where
  // the copies stay as they were.
  OrderChanges changes(const QString& code, int copies) {
    OrderChanges c;
    c.shown = shownEntry(code);
    c.code = code;
    // The blanks around this value and the service code are deliberate: the stored row is expected
    // to hold "R-2" and "A2", so the save has to trim them.
    c.regNo = " R-2 ";
    c.copies = copies;
    c.canvassedBy = 3;
    c.canvasName = "NEIGHBOUR";
    c.canvassedOn = QDate(2012, 12, 1);
    c.servicedBy = 2;
    c.serviceCode = " A2 ";
    c.serviceName = "AGENT TWO";
    // The type is stored as given, so the row of a saved edit is expected to show -1 in place of
    // the 0 it had.
    c.type = -1;
    return c;
  }
  // Each row reads date|previous|plus|minus|total|copy type|agent|subscriber|reason. Lowering 5
  // copies to 3 gives "2012-12-11|5|0|2|3|CP00000053|A1|SUB1|", with nothing after the last bar
  // because an edit carries no reason.
  QStringList amendments(const QString& code) {
    return rows("SELECT amendment_date, amendment_previous_copies, amendment_plus, amendment_minus, amendment_total,"
                " amendment_copy_type, amendment_agent_code, amendment_sub_code, amendment_reason FROM amendment"
                " WHERE amendment_scheme_code = ? ORDER BY amendment_code",
                {code});
  }
  // Gives an empty string when the order has no copy line. Several lines would come out joined by
  // commas, so a duplicate line fails the comparison too.
  QString line(const QString& code) {
    return rows("SELECT agent_current_copy FROM circ_ag_copy WHERE agent_scheme_code = ?", {code}).join(',');
  }
  QString series() { return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_AMD_U01'").toString(); }
};

TEST_F(OrdersTest, EditLowersCopiesOnlyAndPostsStartedOrders) {
  // `copies` reads "before>after" as stored, and `line` is the copy line afterwards, empty where
  // there is none. `amendments` also decides whether the number series is expected to move.
  struct Case {
    QString user;
    bool started;
    int wanted;
    OrderSave outcome;
    QString copies;
    QStringList amendments;
    QString line;
  };
  // In the first case user 1 lowers 5 to 3, so one amendment with a minus of 2 and a total of 3 is
  // posted and the copy line follows to 3. Asking for the same 5 is a plain save that posts
  // nothing, while asking for 7 refuses the whole edit.
  const std::vector<Case> cases{
      {"1", true, 3, OrderSave::Saved, "5>3", {"2012-12-11|5|0|2|3|CP00000053|A1|SUB1|"}, "3"},
      {"1", true, 5, OrderSave::Saved, "5>5", {}, "5"},
      {"1", true, 7, OrderSave::Increased, "5>5", {}, "5"},
      // without the reduction right the copies stay; the rest is saved
      {"7", true, 3, OrderSave::Saved, "5>5", {}, "5"},
      // an order not started has no copies in the copies model yet
      {"1", false, 3, OrderSave::Saved, "5>3", {}, ""},
  };
  // The cases share one database, so each gets an order code of its own, JX1 to JX5.
  int n = 0;
  for (const Case& c : cases) {
    const QString code = QString("JX%1").arg(++n);
    SCOPED_TRACE(code.toStdString());
    if (c.started) addStarted(code);
    else addEntry(code);
    ctx().UserId = c.user;
    // Read afresh for each case, because a case that posts an amendment leaves the series moved on
    // for those after it.
    const QString seriesBefore = series();
    OrderSave got;
    // The caller owns the transaction. Any outcome but Saved leaves the lambda without a commit,
    // so a refused edit must show the order unchanged in the checks below.
    Transaction::run(db(), [&](Transaction& t) {
      // The shown record is read right before the save, so it matches the stored row and the
      // outcome depends on the copies and the user's rights alone.
      got = saveOrderChanges(db(), WorkingYear::current(), WorkSession::current(),
                             shownOrder(db(), WorkingYear::current(), code), changes(code, c.wanted));
      if (got == OrderSave::Saved) t.commit();
    });
    EXPECT_EQ(got, c.outcome);
    // The "5>" is a fixed prefix standing for the copies each order starts with; only the part
    // after it is read from the database.
    EXPECT_EQ("5>" + db().scalar("SELECT jx_copies FROM circ_jx WHERE jx_code = ?", {code}).toString(), c.copies);
    EXPECT_EQ(amendments(code), c.amendments);
    EXPECT_EQ(line(code), c.line);
    // A number may be taken only together with an amendment. An edit that posts nothing, such as 5
    // to 5, must leave no gap in the series.
    EXPECT_EQ(series() != seriesBefore, !c.amendments.isEmpty());
    const QStringList rest = rows("SELECT jx_reg_no, jx_can_by, jx_can_name, jx_service_by, jx_service_code, jx_type,"
                                  " modified_by FROM circ_jx WHERE jx_code = ?",
                                  {code});
    // An increase is refused as a whole: the register number, the persons and the type keep their
    // first values and modified_by stays NULL. Every saved case shows the trimmed new values,
    // including the one where the copies were kept at 5.
    EXPECT_EQ(rest, QStringList{got == OrderSave::Saved ? "R-2|3|NEIGHBOUR|2|A2|-1|" + c.user : "R-1|0|AGENT ONE|1||0|NULL"});
  }
}

// The order window's rules are its save's: each refusal in the window's order with its icon
// ("!" critical, "-" none, else information) and box, the canvassing and serving persons not
// asked of an exempt user; an edit the rules refuse writes nothing, neither the order nor a
// change of its copies, and takes no amendment number.
TEST_F(OrdersTest, TheWindowsRulesRefuseInTheirOrderAndAnEditTheyRefuseWritesNothing) {
  // SUB1, the subscriber of the base entry, is not in this list. Changing the sale type alone is
  // therefore enough to be refused, and putting SUB9 in its place is enough to be taken.
  Config::setValue("settings/OtherSalesDefaultSubscribers", QStringList{"SUB9"});
  // Turns a check into icon mark, message, "@" and box name in one string. A refusal that points
  // at no box ends in "@", and a check that passed gives an empty string.
  const auto told = [](const FieldCheck& r) {
    return r.ok() ? QString() : QString(r.criticalIcon ? "!" : r.noIcon ? "-" : "") + r.message + "@" + r.field;
  };
  // Each row alters a complete entry and names the refusal expected of an ordinary user and of an
  // exempt one. The two differ just in the rows about the canvassing and serving persons.
  const struct {
    const char* what;
    std::function<void(OrderEntry&)> change;
    QString refusal, exemptRefusal;  // empty: taken
  } cases[] = {
      {"taken", [](OrderEntry&) {}, "", ""},
      {"no code, and nothing else either",
       [](OrderEntry& e) {
         // With the whole entry emptied and a canvassing date in 2020 many rules are broken at
         // once, so getting the message about the code shows that it is asked first.
         e = OrderEntry{};
         e.canvassedOn = QDate(2020, 1, 1);
       },
       "Please enter the promoter code.   @TxJXCode", "Please enter the promoter code.   @TxJXCode"},
      {"no sale type", [](OrderEntry& e) { e.saleType = " "; }, "!Please Select The Sale Type.   @TxSaleType",
       "!Please Select The Sale Type.   @TxSaleType"},
      {"no subscriber", [](OrderEntry& e) { e.subCode.clear(); }, "Please Select The Subscriber.   @TxSubCode",
       "Please Select The Subscriber.   @TxSubCode"},
      {"the default subscribers' sale type, another subscriber",
       [](OrderEntry& e) { e.saleType = kDefaultSubscriberSaleType; }, "Please Select Default Subscriber@TxSubCode",
       "Please Select Default Subscriber@TxSubCode"},
      {"the default subscribers' sale type, one of them",
       [](OrderEntry& e) {
         e.saleType = kDefaultSubscriberSaleType;
         // The blanks show that the subscriber is trimmed before it is looked for in the
         // configured list.
         e.subCode = " SUB9 ";
       },
       "", ""},
      {"the default agent", [](OrderEntry& e) { e.agentDefault = "1"; }, "!" + kDefaultAgentMessage + "@LbAgentCode",
       "!" + kDefaultAgentMessage + "@LbAgentCode"},
      {"no well-wisher", [](OrderEntry& e) { e.welCode.clear(); }, "Please Select The Wellwiser.   @TxWelCode",
       "Please Select The Wellwiser.   @TxWelCode"},
      {"no location", [](OrderEntry& e) { e.location = " "; }, "Please Enter the Location.   @TxLocation",
       "Please Enter the Location.   @TxLocation"},
      {"no canvassing person",
       [](OrderEntry& e) {
         // Two faults in one entry show the order of the rules. The ordinary user is told of the
         // missing name, while for the exempt user that rule is skipped and the check goes on to
         // the copies.
         e.canvasName = " ";
         e.copies = 0;
       },
       "-Please Enter the Canvassed Person Name@TxCanvasCode", "Please Enter the Copies.   @TxCopies"},
      {"no serving person", [](OrderEntry& e) { e.serviceName.clear(); },
       "-Please Enter the Serviced Person Name@TxServiceCode", ""},
      {"no copies", [](OrderEntry& e) { e.copies = 0; }, "Please Enter the Copies.   @TxCopies",
       "Please Enter the Copies.   @TxCopies"},
      {"no edition of the agent", [](OrderEntry& e) { e.region.clear(); },
       "!Please Update Edition in Agency Master@", "!Please Update Edition in Agency Master@"},
      {"an end on the start", [](OrderEntry& e) {
         // An end equal to the start is already refused, but only when endDated is set. The next
         // row puts the end three days before the start without setting the flag, and the entry is
         // taken.
         e.endDated = true;
         e.end = e.start;
       },
       "Please Check The Dates.   @DtEnd", "Please Check The Dates.   @DtEnd"},
      {"an end date not set", [](OrderEntry& e) { e.end = e.start.addDays(-3); }, "", ""},
      {"canvassed in 2020", [](OrderEntry& e) { e.canvassedOn = QDate(2020, 1, 1); },
       "!Copies canvassed on or after 01- Jan-2020 can be enrolled only in New Software@",
       "!Copies canvassed on or after 01- Jan-2020 can be enrolled only in New Software@"},
  };
  // The base entry passes every rule once the two names and the copies are filled in, so a refusal
  // below comes from the row's own change.
  OrderEntry good = shownEntry("JX1");
  good.canvasName = "NEIGHBOUR";
  good.serviceName = "AGENT TWO";
  good.copies = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy for each row keeps one row's fault from reaching the next.
    OrderEntry e = good;
    c.change(e);
    // The second argument tells whether the user is exempt from the questions about the canvassing
    // and serving persons.
    EXPECT_EQ(told(checkOrderEntry(e, false)), c.refusal);
    EXPECT_EQ(told(checkOrderEntry(e, true)), c.exemptRefusal);
  }

  // Through the save, by a user not exempt: what it stores is judged with the rest as shown.
  addStarted("JX1");
  // This user may not lower copies either, yet a wanted 0 is still refused below. The rules
  // therefore judge the number asked for, not the 5 that would be kept for want of the right.
  ctx().UserId = "7";
  const struct {
    const char* what;
    std::function<void(OrderChanges&)> change;
    QString refusal;
  } refused[] = {
      {"the serving person's name emptied", [](OrderChanges& ch) { ch.serviceName = " "; },
       "-Please Enter the Serviced Person Name@TxServiceCode"},
      {"no copies", [](OrderChanges& ch) { ch.copies = 0; }, "Please Enter the Copies.   @TxCopies"},
      {"canvassed in 2020", [](OrderChanges& ch) { ch.canvassedOn = QDate(2020, 2, 1); },
       "!Copies canvassed on or after 01- Jan-2020 can be enrolled only in New Software@"},
      {"an agent without edition shown", [](OrderChanges& ch) { ch.shown.region.clear(); },
       "!Please Update Edition in Agency Master@"},
  };
  // Gathers all that a save could touch into one list: the order's full row, its amendments, its
  // copy line and the number series. Comparing two such lists shows any write at all.
  const auto stored = [&] {
    return rows("SELECT * FROM circ_jx WHERE jx_code = 'JX1'") + amendments("JX1") << line("JX1") << series();
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    const QStringList before = stored();
    OrderChanges ch = changes("JX1", 3);
    c.change(ch);
    QString refusal;
    // A broken rule leaves the save as an exception rather than as an OrderSave value, so the
    // commit is not reached. Without an exception `refusal` stays empty and the comparison below
    // fails.
    try {
      Transaction::run(db(), [&](Transaction& t) {
        if (saveOrderChanges(db(), WorkingYear::current(), WorkSession::current(),
                             shownOrder(db(), WorkingYear::current(), "JX1"), ch) == OrderSave::Saved)
          t.commit();
      });
    } catch (const FieldRefused& r) {
      refusal = told(r.check);
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(stored(), before);
  }
}

// The store itself: an edit or a stop given the order as shown before another workstation
// lowered, renamed or otherwise changed it, or given none, writes nothing: neither the order nor
// a change of its copies.
TEST_F(OrdersTest, AnEditOrStopOverAnOrderChangedElsewhereOrNeverShownWritesNothing) {
  enum class Act { Edit, Stop };
  struct Case {
    const char* name;
    Act act;
    QString elsewhere;  // on the order's row; empty: nothing
    bool shown;
  };
  // The changes made elsewhere include a register number and remarks as well as copies. An edit or
  // a stop must notice any of them, even where the number of copies still agrees.
  const std::vector<Case> cases{
      {"edit after their lowering", Act::Edit, "jx_copies = 4", true},
      {"edit after their register number", Act::Edit, "jx_reg_no = 'THEIRS'", true},
      {"edit of an order never shown", Act::Edit, "", false},
      {"stop after their lowering", Act::Stop, "jx_copies = 2", true},
      {"stop after their remarks", Act::Stop, "jx_remarks = 'THEIRS'", true},
      {"stop of an order never shown", Act::Stop, "", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString code = QString("JX%1").arg(++n);
    addStarted(code);
    // The record has to be taken before the other change is written, since it stands for what the
    // user still sees. A default ShownRecord stands for an order that was not shown.
    const ShownRecord shown = c.shown ? shownOrder(db(), WorkingYear::current(), code) : ShownRecord{};
    if (!c.elsewhere.isEmpty())
      admin().exec("UPDATE " + circDb + ".circ_jx SET " + c.elsewhere + " WHERE jx_code = ?", {code});
    // Taken after the other change, so the final comparison also proves that the other
    // workstation's value was kept and not overwritten.
    const QStringList stored = rows("SELECT * FROM circ_jx WHERE jx_code = ?", {code});
    if (c.act == Act::Edit) {
      // Starts as Saved, the outcome not expected here, so the test cannot pass on a value that
      // was never assigned.
      OrderSave got = OrderSave::Saved;
      Transaction::run(db(), [&](Transaction& t) {
        got = saveOrderChanges(db(), WorkingYear::current(), WorkSession::current(), shown, changes(code, 3));
        if (got == OrderSave::Saved) t.commit();
      });
      EXPECT_EQ(got, OrderSave::ChangedElsewhere);
    } else {
      // Unlike the edit, the stop is called without a transaction around it, and it reports the
      // conflict as its outcome rather than by an exception.
      EXPECT_EQ(stopOrderCopies(db(), WorkingYear::current(), WorkSession::current(), shown, code, "R1"),
                StopOutcome::ChangedElsewhere);
    }
    EXPECT_EQ(rows("SELECT * FROM circ_jx WHERE jx_code = ?", {code}), stored);
    EXPECT_EQ(amendments(code), QStringList{});
    // The change elsewhere touched the order's row alone, so the copy line still has 5 even where
    // the order now says 4 or 2.
    EXPECT_EQ(line(code), "5");
  }
  // Checked after all six cases, so a number taken by any one of them would show here.
  EXPECT_EQ(series(), "AM00000001");
}

// The order window's rules of a stop are the store's: the stop right, copies left, a reason; a
// stop they refuse writes nothing. The copies are the stored ones, read under the order's lock:
// an order stopped at another workstation after the window checked its copies is told stopped.
TEST_F(OrdersTest, TheStopsRulesRefuseInTheWindowsOrderAndTheStoreReadsTheStoredCopies) {
  // The second row breaks all three rules and is told of the missing right; the third breaks two
  // and is told that the order is stopped. The row with -1 copies shows that only 0 counts as
  // stopped: it goes on to the reason, where a blank is as good as none.
  const struct {
    QString user;
    int copies;
    QString reason, refusal;  // message@box, all with the critical icon; empty: taken
  } cases[] = {
      {"1", 5, "R1", ""},
      {"7", 0, "", "You are not allowed to perform this task@"},
      {"1", 0, "", kAlreadyStoppedMessage + "@"},
      {"1", -1, " ", "Please Select a Reason.@TxReason"},
      {"1", 5, "", "Please Select a Reason.@TxReason"},
  };
  for (const auto& c : cases) {
    const FieldCheck r = checkOrderStop(c.user, c.copies, c.reason);
    EXPECT_EQ(r.ok() ? QString() : r.message + "@" + r.field, c.refusal) << c.user.toStdString() << "/" << c.copies;
    EXPECT_TRUE(r.ok() || r.criticalIcon);
  }

  addStarted("JX1");
  const auto stored = [&] {
    return rows("SELECT * FROM circ_jx WHERE jx_code = 'JX1'") + amendments("JX1") << line("JX1") << series();
  };
  // Reads the shown order anew on each call, so a refusal comes from the rules and not from a
  // stale record.
  const auto stop = [&](const QString& reason) {
    return stopOrderCopies(db(), WorkingYear::current(), WorkSession::current(),
                           shownOrder(db(), WorkingYear::current(), "JX1"), "JX1", reason);
  };
  const QStringList before = stored();
  // Gives the message and box of the refusal, or an empty string when the stop went through
  // without an exception.
  const auto refusal = [&](const QString& reason) {
    try {
      stop(reason);
    } catch (const FieldRefused& r) {
      return r.check.message + "@" + r.check.field;
    }
    return QString();
  };
  EXPECT_EQ(refusal(""), "Please Select a Reason.@TxReason");
  EXPECT_EQ(stored(), before);
  ctx().UserId = "7";
  EXPECT_EQ(refusal("R1"), "You are not allowed to perform this task@");
  EXPECT_EQ(stored(), before);
  // The stop right has to be back before the next part, or the missing right would be told before
  // the stored copies matter.
  ctx().UserId = "1";

  // Checked by the window on its 5 copies, stopped elsewhere before the stop.
  ASSERT_TRUE(checkOrderStop(ctx().UserId, 5, "R1").ok());
  // This record still has 5 copies when the row goes to 0, so it is stale as well. The stop must
  // nevertheless answer AlreadyStopped, whereas a lowering elsewhere to 2 gives ChangedElsewhere:
  // the copies are judged before the record is compared.
  const ShownRecord shown = shownOrder(db(), WorkingYear::current(), "JX1");
  admin().exec("UPDATE " + circDb + ".circ_jx SET jx_copies = 0 WHERE jx_code = 'JX1'");
  const QStringList stoppedElsewhere = stored();
  EXPECT_EQ(stopOrderCopies(db(), WorkingYear::current(), WorkSession::current(), shown, "JX1", "R1"),
            StopOutcome::AlreadyStopped);
  // The comparison is with the state after the other stop, so no amendment or number was added for
  // copies that were already gone.
  EXPECT_EQ(stored(), stoppedElsewhere);
}

TEST_F(OrdersTest, StopEndsAStartedOrdersCopies) {
  // A stop of the order as stored now, with reason R1.
  const auto stop = [&](const QString& code) {
    return stopOrderCopies(db(), WorkingYear::current(), WorkSession::current(),
                           shownOrder(db(), WorkingYear::current(), code), code, "R1");
  };
  addStarted("JX1");
  EXPECT_EQ(stop("JX1"), StopOutcome::Stopped);
  // All 5 copies go as the minus and the total is 0, dated on the first open day. Unlike an edit's
  // amendment, the row ends with the chosen reason.
  EXPECT_EQ(amendments("JX1"), QStringList{"2012-12-11|5|0|5|0|CP00000053|A1|SUB1|R1"});
  EXPECT_EQ(line("JX1"), "0");
  EXPECT_EQ(rows("SELECT jx_copies, jx_reason FROM circ_jx WHERE jx_code = 'JX1'"), QStringList{"0|R1"});
  EXPECT_EQ(series(), "AM00000002");
  // A repeated stop is harmless: it reports the stopped order, and the series is checked again at
  // the end of the test.
  EXPECT_EQ(stop("JX1"), StopOutcome::AlreadyStopped);

  addEntry("JX2");  // approved, not started
  EXPECT_EQ(stop("JX2"), StopOutcome::NotStarted);
  // An unknown code has no stored row to show, and it is told as not found rather than as changed
  // elsewhere.
  EXPECT_EQ(stop("NOSUCH"), StopOutcome::NotFound);
  addStarted("JX3");
  // Done after the stop of JX1, which needs the closed date to find the day of its amendment.
  db().exec("DELETE FROM circ_finalize");
  EXPECT_EQ(stop("JX3"), StopOutcome::NoClosedDate);
  // JX2 and JX3 must keep their 5 copies and an empty reason, since neither stop was carried out.
  EXPECT_EQ(rows("SELECT jx_code, jx_copies, jx_reason FROM circ_jx WHERE jx_code <> 'JX1' ORDER BY jx_code"),
            QStringList({"JX2|5|", "JX3|5|"}));
  EXPECT_EQ(series(), "AM00000002");
}

TEST_F(OrdersTest, SeriesOfTheSaleTypes) {
  // The sale type picks the two letters before the unit code, and the result is a no_id in
  // numbersetup. CP00000053 in unit U01 gives JX_U01, the row added in SetUp.
  const std::vector<std::pair<QString, QString>> cases{{"CP00000183", "XN_U01"}, {"CP00000053", "JX_U01"},
                                                       {"CP00000096", "UV_U01"}, {"CP00000185", "VJ_U01"}};
  for (const auto& [type, key] : cases) EXPECT_EQ(orderSeriesKey(type, "U01"), key);
}

// The new order's lookups: the sale types offered, and the subscriber list's bound.
TEST_F(OrdersTest, NewOrderLookupsOfferWhatTheOrderMayTake) {
  // Runs the lookup's SQL with its own parameters and keeps the first column, which holds the
  // codes.
  auto firstColumn = [&](const LookupRequest& r) {
    QSqlQuery q = db().query(r.sql, r.params);
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
  };
  const QStringList types = firstColumn(orderSaleTypeLookup(WorkingYear::current(), ""));
  EXPECT_TRUE(types.contains("CP00000096"));
  // CP00000183 is marked for other sales in the table but not offered here, hence the one less in
  // the count below.
  EXPECT_FALSE(types.contains("CP00000183"));
  EXPECT_EQ(types.size(), db().scalar("SELECT COUNT(*) FROM copytypemaster WHERE copy_other_sale = 1").toInt() - 1);
  // The search text is trimmed and may match in the middle of a name: " SALES 96 " finds "OTHER
  // SALES 96".
  EXPECT_EQ(firstColumn(orderSaleTypeLookup(WorkingYear::current(), " SALES 96 ")), QStringList{"CP00000096"});

  QStringList values;
  // The numbers are padded to five digits so that the codes sort as text in the same order as
  // their numbers. 1005 rows are meant to exceed the bound on the list.
  for (int i = 1; i <= 1005; ++i) values << QString("('U01', 'SM%1', 'READER %2')").arg(i, 5, 10, QChar('0')).arg(i);
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name) VALUES " + values.join(','));
  const QStringList subs = firstColumn(orderSubscriberLookup(WorkingYear::current(), ""));
  // An assertion rather than an expectation, because first() below must not be called on an empty
  // list.
  ASSERT_EQ(subs.size(), kOrderSubscriberLookupRows);
  // The list goes by code: by name, "FIRST READER" would stand before "READER 1".
  EXPECT_EQ(subs.first(), "SM00001");
  EXPECT_EQ(firstColumn(orderSubscriberLookup(WorkingYear::current(), "SECOND")), QStringList{"SUB2"});

  // A well-wisher has no contact person: its location is the third column.
  EXPECT_EQ(firstColumn(wellWisherLookup(WorkingYear::current(), 2)), QStringList{"WW1"});
  // With no kind of well-wisher chosen there is nothing to look up, and the request comes back
  // with empty SQL.
  EXPECT_TRUE(wellWisherLookup(WorkingYear::current(), -1).sql.isEmpty());
}

class OrderWindowTest : public OrdersTest {
 protected:
  // The click on cancel is what loads the order named in SelectedCode, so the code has to be set
  // before it. Messages raised so far are dropped, leaving the test with those of its own steps.
  // It may be called again on the same window to change the order.
  void open(frmJXMaster& w, const QString& code) {
    w.show();
    ctx().SelectedCode = code;
    w.CmCancel_Click();
    plat().clear();
  }
};

TEST_F(OrderWindowTest, NewShowsTheNextCodeAndRefuses) {
  frmJXMaster w;
  w.show();
  // New fills the boxes and then refuses the enrolment. The code and dates are left showing, with
  // the end one day after the start, but the window is back out of entry mode.
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{frmJXMaster::kEnrolBlocked});
  EXPECT_EQ(w.TxJXCode->text(), "JXU0100000007");
  EXPECT_EQ(w.DtStart->date(), QDate(2012, 12, 11));
  EXPECT_EQ(w.DtEnd->date(), QDate(2012, 12, 12));
  EXPECT_EQ(w.TxCopies->text(), "1");
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_FALSE(w.TxSubCode->isEnabled());
  // Showing the next code does not take it; the series still stands at the same number.
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'JX_U01'").toString(), "JXU0100000007");
  // With the year closed New stops at that message, and the enrolment refusal does not follow it.
  ctx().FinDefault = false;
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
}

TEST_F(OrderWindowTest, EditSavesThroughItsChecks) {
  addStarted("JX1");
  frmJXMaster w;
  open(w, "JX1");
  EXPECT_EQ(w.LbAgentCode->text(), "A1");
  EXPECT_EQ(w.TxRegion->text(), "ED1");
  EXPECT_EQ(w.TxServiceName->text(), "SERVER");
  // F3 opens the edit; from then on CmNew_Click and F5 both act as its save.
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
  EXPECT_TRUE(w.TxCopies->isEnabled());
  EXPECT_FALSE(w.TxSubCode->isEnabled());
  EXPECT_TRUE(w.CmClose->isEnabled());
  EXPECT_FALSE(w.CmCancel->isEnabled());
  // An empty box and text without leading digits count as no copies, and a negative number is
  // refused with the same message as 0.
  for (const char* copies : {"0", "", "-3", "abc"}) {
    plat().clear();
    w.TxCopies->setText(copies);
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{"Please Enter the Copies.   "}) << copies;
  }
  // Text after the leading digits is ignored, so "3abc" counts as 3. That gets past the copies
  // rule and lets the canvassing date be the one refused.
  w.TxCopies->setText("3abc");
  w.DtCanvassedOn->setDate(QDate(2020, 1, 1));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(),
            QStringList{"Copies canvassed on or after 01- Jan-2020 can be enrolled only in New Software"});
  // The last date before the limit, so the date rule passes and the 9 copies reach the save, which
  // refuses them as more than the stored 5. The window then stays in the edit so that the user can
  // correct the number.
  w.DtCanvassedOn->setDate(QDate(2019, 12, 31));
  w.TxCopies->setText("9");
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kIncreaseMessage});
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
  w.TxCopies->setText("3abc");
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(rows("SELECT jx_copies, jx_can_date FROM circ_jx WHERE jx_code = 'JX1'"), QStringList{"3|2019-12-31"});
  EXPECT_EQ(amendments("JX1"), QStringList{"2012-12-11|5|0|2|3|CP00000053|A1|SUB1|"});
  // The order held by the window has to follow the save; otherwise the next edit would start from
  // 5 copies.
  EXPECT_EQ(w.entry()->copies, 3);
}

// An edit opens the canvassed date among its few boxes, and the date box takes a typed date;
// the boxes an edit may not change stay shut.
TEST_F(OrderWindowTest, AnEditTakesATypedCanvassedDate) {
  addStarted("JX1");
  frmJXMaster w;
  open(w, "JX1");
  w.activateWindow();
  // Key presses and focus need an active window, so the test ends here if it does not become one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.CmEdit_Click();
  ASSERT_EQ(w.state(), EntryForm::State::EditEntry);
  for (QWidget* b : std::initializer_list<QWidget*>{w.TxSubCode, w.DtStart, w.DtEnd, w.TxWelCode, w.ChEndDate})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  // The text field inside the date box can be shut separately from the box. It is looked at
  // directly, because an enabled box alone does not prove that typing is possible.
  auto* dateText = w.DtCanvassedOn->findChild<QLineEdit*>();
  ASSERT_NE(dateText, nullptr);
  EXPECT_TRUE(dateText->isEnabled());
  EXPECT_FALSE(w.DtStart->findChild<QLineEdit*>()->isEnabled());
  w.DtCanvassedOn->setFocus();
  // Selecting the year makes the typed digits replace that section.
  w.DtCanvassedOn->setSelectedSection(QDateTimeEdit::YearSection);
  QTest::keyClicks(w.DtCanvassedOn, "2019");
  EXPECT_EQ(w.DtCanvassedOn->date().year(), 2019);
}

TEST_F(OrderWindowTest, EditRights) {
  addEntry("JX1", "jx_crm_flag = 1");
  addEntry("JX2");
  frmJXMaster w;
  ctx().UserId = "7";
  open(w, "JX1");
  w.CmEdit_Click();  // no edit right: nothing happens
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  // The right is a list of user ids separated by commas. With 7 added the click gets past the
  // right and meets the next refusal, which depends on the order's jx_crm_flag.
  Config::setValue("rights/" + OrderRights::Edit, "1,7");
  w.CmEdit_Click();
  EXPECT_EQ(plat().texts(), QStringList{"This Entry Could not be edited"});
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  // JX2 lacks that flag, so the same user can open it for an edit in the same window.
  open(w, "JX2");
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
  EXPECT_FALSE(w.CbStatus->isEnabled());  // no type right
  // F8 leaves the edit and returns the window to browsing.
  QTest::keyClick(&w, Qt::Key_F8);
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
}

TEST_F(OrderWindowTest, StopCopyNeedsAChosenReason) {
  addStarted("JX1");
  frmJXMaster w;
  open(w, "JX1");
  // Typing the reason's name fills the box but does not choose a reason. The stop needs the id as
  // well, which setReason supplies together with the name.
  QTest::keyClicks(w.TxReason, "SHIFTED");
  w.CmStopCopy_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select a Reason."});
  w.setReason("R1", "SHIFTED");
  plat().clear();
  // Answers the next question with no. The later click gives no answer beforehand, and the
  // question is then taken as yes.
  plat().answer(false);
  w.CmStopCopy_Click();
  EXPECT_TRUE(amendments("JX1").isEmpty());
  // A declined question leaves the button open for another try, while a completed stop shuts it.
  EXPECT_TRUE(w.CmStopCopy->isEnabled());
  plat().clear();
  w.CmStopCopy_Click();
  EXPECT_EQ(plat().texts(), QStringList({"Are you sure you want to Stop the copy of this Entry.?", "Copy Stopped"}));
  EXPECT_FALSE(w.CmStopCopy->isEnabled());
  EXPECT_EQ(w.TxCopies->text(), "0");
  EXPECT_EQ(amendments("JX1"), QStringList{"2012-12-11|5|0|5|0|CP00000053|A1|SUB1|R1"});
  // The order now has 0 copies as well, but the missing right is told first, in the same order as
  // in the stop's rules. The handler is called directly, so the shut button does not hold it back.
  ctx().UserId = "7";
  plat().clear();
  w.CmStopCopy_Click();
  EXPECT_EQ(plat().texts(), QStringList{"You are not allowed to perform this task"});
}

// An edit refused inside its save (more copies than stored, no amendment day closed) is told
// once its transaction has ended: another workstation reaches the order while the message shows.
TEST_F(OrderWindowTest, AnEditsRefusalInsideTheSaveIsToldAfterItsLocksAreGone) {
  // Neither fault can be seen by the checks the window makes before saving: one depends on the
  // stored copies, the other on whether an amendment day is closed.
  const struct {
    const char* what;
    QString copies;
    bool closedDay;
    QString message;
  } cases[] = {
      {"more copies than stored", "9", true, kIncreaseMessage},
      {"fewer copies with no closed amendment day", "3", false, kNoClosedDateMessage},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString code = QString("JX%1").arg(++n);
    addStarted(code);
    // The deletion outlasts its case, so this case stands last; one placed after it would run
    // without a closed day.
    if (!c.closedDay) db().exec("DELETE FROM circ_finalize");
    frmJXMaster w;
    open(w, code);
    QTest::keyClick(&w, Qt::Key_F3);
    w.TxCopies->setText(c.copies);
    const QStringList before = rows("SELECT * FROM circ_jx WHERE jx_code = ?", {code});
    // The statement asks for a lock on the order's row, which it could not get while the save's
    // transaction still held one. The probe is set up after the window has loaded the order, so it
    // meets just the messages of the save.
    test::LockProbe probe(plat(), circDb,
                          {"SELECT jx_copies FROM circ_jx WHERE jx_code = '" + code + "' FOR UPDATE"});
    plat().clear();
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    // Proves that the probe saw the message; without this an empty list of failures could mean
    // that it never ran.
    EXPECT_EQ(probe.shown, QStringList{c.message});
    EXPECT_TRUE(probe.failures.isEmpty()) << probe.failures.join("\n").toStdString();
    EXPECT_EQ(rows("SELECT * FROM circ_jx WHERE jx_code = ?", {code}), before);
    EXPECT_EQ(amendments(code), QStringList{});
  }
}

// Another clerk stops the order while this window asks whether to stop it: the window checked
// the copies it shows, the stop reads the stored ones and tells the order stopped, posting
// nothing of its own.
TEST_F(OrderWindowTest, AStopMadeAtAnotherWorkstationWhileTheQuestionShowsIsToldStopped) {
  addStarted("JX1");
  frmJXMaster w;
  open(w, "JX1");
  w.setReason("R1", "SHIFTED");
  // A second connection with a name of its own stands for the other workstation, so its stop is
  // committed apart from this window's connection.
  Db other("jx_stopper_" + suffix);
  connectTo(other, circDb);
  // Starts as an outcome not expected, so the test fails if the question never shows and the other
  // stop is not made.
  StopOutcome theirs = StopOutcome::NotFound;
  plat().onShow = [&](const RecordedMessage& m) {
    // The hook runs for each message. Skipping those that are not questions keeps the final notice
    // from causing another stop, which would overwrite `theirs`.
    if (!m.question) return;
    theirs = stopOrderCopies(other, WorkingYear::current(), WorkSession::current(),
                             shownOrder(other, WorkingYear::current(), "JX1"), "JX1", "R1");
  };
  w.CmStopCopy_Click();
  // The hook refers to local variables of this test, so it is removed as soon as the click has
  // returned.
  plat().onShow = nullptr;
  EXPECT_EQ(theirs, StopOutcome::Stopped);
  EXPECT_EQ(plat().texts(),
            QStringList({"Are you sure you want to Stop the copy of this Entry.?", kAlreadyStoppedMessage}));
  // Guards the access to the second message below.
  ASSERT_EQ(plat().messages.size(), 2u);
  EXPECT_EQ(plat().messages[1].icon, Icon::Critical);
  EXPECT_FALSE(plat().messages[1].inTransaction);
  // Only the other clerk's stop is posted.
  EXPECT_EQ(amendments("JX1"), QStringList{"2012-12-11|5|0|5|0|CP00000053|A1|SUB1|R1"});
  EXPECT_EQ(line("JX1"), "0");
  // The series moved on once, for the other clerk's stop, and this window's attempt took no
  // number.
  EXPECT_EQ(series(), "AM00000002");
}

// Entry mode, as New holds it while its refusal shows: the lookups fill the order's boxes, a
// subscriber whose agent is a default agent opens the agent box, and the Save refuses an order
// on a default agent before any later check.
TEST_F(OrderWindowTest, NewModeLookupsAndTheDefaultAgentCheck) {
  // The sale type chosen below draws its codes from this series, which SetUp does not add.
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('UV_U01', 'UVU0100000031')");
  db().exec("UPDATE circ_agdetails SET agent_default = 1 WHERE agent_serialno = 'S2'");
  frmJXMaster w;
  w.show();
  // Enters the mode directly, because CmNew_Click refuses the enrolment and leaves it again.
  w.SetMode(true);
  plat().clear();

  // The answer has to be in place before F1, since the key press opens the lookup and waits for
  // the choice.
  answerNextLookup("OTHER SALES 96");
  QTest::keyClick(w.TxSaleType, Qt::Key_F1);
  // Choosing the sale type also replaces the order's code with the next one of that type's series.
  EXPECT_EQ(QStringList({w.TxSaleType->text(), w.TxSaleTypeName->text(), w.TxJXCode->text()}),
            QStringList({"CP00000096", "OTHER SALES 96", "UVU0100000031"}));

  auto agentBoxes = [&] {
    return QStringList{w.LbAgentCode->text(), w.LbAgentName->text(), w.LbAgentSerialNo->text(),
                       w.LbLocation->text(),  w.TxFieldstaff->text(), w.TxRegion->text(), w.agentDefault()};
  };
  answerNextLookup("FIRST");
  QTest::keyClick(w.TxSubCode, Qt::Key_F1);
  EXPECT_EQ(w.TxSubName->text(), "FIRST READER");
  // An agent that comes with the subscriber has three blanks before its name. One looked up in the
  // agent box, further down, comes without them.
  EXPECT_EQ(agentBoxes(), QStringList({"A1", "   AGENT ONE", "S1", "KOCHI", "FP1", "ED1", "0"}));
  EXPECT_TRUE(w.LbAgentCode->isReadOnly());

  // A new subscriber code empties the subscriber's name and agent.
  w.TxSubCode->clear();
  EXPECT_EQ(w.TxSubName->text(), "");
  EXPECT_EQ(agentBoxes(), QStringList({"", "", "", "", "", "", ""}));
  answerNextLookup("SECOND");
  QTest::keyClick(w.TxSubCode, Qt::Key_F1);
  EXPECT_EQ(agentBoxes(), QStringList({"A2", "   AGENT TWO", "S2", "ALUVA", "FP2", "ED2", "1"}));
  EXPECT_FALSE(w.LbAgentCode->isReadOnly());
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{frmJXMaster::kDefaultAgent});
  EXPECT_EQ(w.focusWidget(), w.LbAgentCode);
  // The refusal keeps the entry open, so the user can choose another agent without losing the
  // other boxes.
  EXPECT_EQ(w.state(), EntryForm::State::NewEntry);

  // Another agent looked up in the opened box clears the refusal; the box stays open.
  w.LbAgentCode->clear();
  answerNextLookup("AGENT ONE");
  QTest::keyClick(w.LbAgentCode, Qt::Key_F1);
  EXPECT_EQ(agentBoxes(), QStringList({"A1", "AGENT ONE", "S1", "KOCHI", "FP1", "ED1", "0"}));
  EXPECT_FALSE(w.LbAgentCode->isReadOnly());
  plat().clear();
  w.CmNew_Click();
  // With a default agent out of the way, the next thing missing is the well-wisher, which shows
  // that the agent rule now passes.
  EXPECT_EQ(plat().texts(), QStringList{"Please Select The Wellwiser.   "});

  // The well-wisher's lookup follows its kind.
  w.CbWellwisher->setCurrentIndex(0);
  answerNextLookup("SHAKHA");
  QTest::keyClick(w.TxWelCode, Qt::Key_F1);
  EXPECT_EQ(QStringList({w.TxWelCode->text(), w.TxWelName->text(), w.TxContactPerson->text(), w.TxLocation->text()}),
            QStringList({"SH1", "SHAKHA ONE", "RAMAN", "EDAPPALLY"}));
  // This kind has no contact person, so the lookup must also empty the box that still holds the
  // name from the choice before.
  w.CbWellwisher->setCurrentIndex(2);
  w.TxWelCode->clear();
  answerNextLookup("GOOD");
  QTest::keyClick(w.TxWelCode, Qt::Key_F1);
  EXPECT_EQ(QStringList({w.TxWelCode->text(), w.TxWelName->text(), w.TxContactPerson->text(), w.TxLocation->text()}),
            QStringList({"WW1", "GOOD FRIEND", "", "VYTILLA"}));

  // Every check passed: enrolment stays closed and nothing is stored.
  w.TxCanvasName->setText("CANVASSER");
  w.TxServiceName->setText("SERVER");
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{frmJXMaster::kEnrolBlocked});
  // No order was added by this test beforehand, so any row here would come from the window.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_jx").toInt(), 0);
}

TEST_F(OrderWindowTest, EnterMovesThroughTheNewOrdersBoxes) {
  // Enter on this subscriber leads to the agent box, while on any other such as SUB1 it goes
  // straight to the canvassing kind.
  Config::setValue("settings/OtherSalesHeadOfficeSubscriber", "SHO0001");
  frmJXMaster w;
  w.show();
  w.SetMode(true);
  // `before` prepares the boxes, then the key is pressed in `from`, and `to` is the box expected
  // to hold the focus. Where both are the same box, the move is refused.
  struct Move {
    QWidget* from;
    std::function<void()> before;
    QWidget* to;
    int key = Qt::Key_Return;
  };
  // The rows run in sequence on one window and build on each other. Choosing canvassing kind 0
  // empties its code, on which the row that stays there relies, and the checked end date opens the
  // way to DtEnd. Reordering them changes the results.
  const std::vector<Move> moves{
      {w.TxRegNo, [] {}, w.TxSaleType},
      {w.TxSaleType, [] {}, w.TxSubCode},
      {w.TxSubCode, [&] { w.TxSubCode->clear(); }, w.TxSubCode},  // nothing typed: stays
      {w.TxSubCode, [&] { w.TxSubCode->setText("SUB1"); }, w.CbCancassedBy},
      {w.TxSubCode, [&] { w.TxSubCode->setText("SHO0001"); w.LbAgentCode->setText("A9"); }, w.LbAgentCode},
      {w.LbAgentCode, [] {}, w.CbCancassedBy},
      {w.CbCancassedBy, [&] { w.CbCancassedBy->setCurrentIndex(-1); }, w.CbCancassedBy},
      {w.CbCancassedBy, [&] { w.CbCancassedBy->setCurrentIndex(0); }, w.TxCanvasCode},
      {w.TxCanvasCode, [] {}, w.TxCanvasCode},  // emptied by the kind chosen: stays
      {w.TxCanvasCode, [&] { w.TxCanvasCode->setText("A1"); }, w.TxCanvasName},
      {w.TxCanvasName, [] {}, w.CbWellwisher},
      {w.CbWellwisher, [] {}, w.CbWellwisher},  // no kind chosen: stays
      {w.CbWellwisher, [&] { w.CbWellwisher->setCurrentIndex(1); }, w.TxWelCode},
      {w.TxWelCode, [&] { w.TxWelCode->setText("RA1"); }, w.TxWelName},
      {w.TxWelName, [] {}, w.DtStart, Qt::Key_X},  // any key
      {w.DtStart, [] {}, w.ChEndDate},
      {w.ChEndDate, [] {}, w.TxCopies},
      {w.ChEndDate, [&] { w.ChEndDate->setChecked(true); }, w.DtEnd},
      {w.DtEnd, [] {}, w.TxCopies},
      {w.TxCopies, [] {}, w.TxRemarks},
      {w.TxRemarks, [] {}, w.CmNew},
      {w.TxReason, [] {}, w.CmStopCopy},
      {w.CbCancassedBy, [&] { w.CbCancassedBy->setCurrentIndex(3); }, w.TxCanvasName},  // "Others"
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    const Move& m = moves[i];
    // Runs before the focus is set, so a change it makes to other boxes cannot move the starting
    // point of the key press.
    m.before();
    m.from->setFocus();
    QTest::keyClick(m.from, Qt::Key(m.key));
    EXPECT_EQ(w.focusWidget(), m.to) << "move " << i << " from " << m.from->objectName().toStdString();
  }
  // The last row chose "Others", a kind without codes, so the code box is shut and Enter went to
  // the name instead.
  EXPECT_FALSE(w.TxCanvasCode->isEnabled());
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  // The head office's subscriber leads to its agent box with the agent code selected.
  w.TxSubCode->setText("SHO0001");
  // Set after the subscriber, because a change of the subscriber's code empties the agent boxes.
  w.LbAgentCode->setText("A9");
  QTest::keyClick(w.TxSubCode, Qt::Key_Return);
  EXPECT_EQ(w.LbAgentCode->selectedText(), "A9");
}

// While a new order is entered, a start date on a closed day and an end date not after the
// start are refused as the user leaves the date; the window's own settings are not checked.
TEST_F(OrderWindowTest, NewOrderDatesAreChecked) {
  frmJXMaster w;
  w.show();
  w.SetMode(true);
  plat().clear();
  // `after` is the date the box must hold once it has been left, which may differ from the one
  // entered.
  struct Step {
    QDateEdit* box;
    QDate date;
    QStringList messages;
    QDate after;
  };
  // The steps depend on their order. The closed 1 Dec is put back to 10 Dec, then 11 Dec is taken
  // as the start, and against that start an end on 11 Dec is refused and one on 12 Dec taken. A
  // refused end stays in its box.
  const std::vector<Step> steps{
      {w.DtStart, QDate(2012, 12, 1), {"Amendments For This Date Already Finalized.   "}, QDate(2012, 12, 10)},
      {w.DtStart, QDate(2012, 12, 11), {}, QDate(2012, 12, 11)},
      {w.DtEnd, QDate(2012, 12, 11), {"Please Check The Dates.   "}, QDate(2012, 12, 11)},
      {w.DtEnd, QDate(2012, 12, 12), {}, QDate(2012, 12, 12)},
  };
  for (const Step& s : steps) {
    plat().clear();
    s.box->setDate(s.date);
    // Setting the date from code does not count as the user leaving the box, so the signal is sent
    // by hand to start the check.
    emit s.box->editingFinished();
    EXPECT_EQ(plat().texts(), s.messages) << s.box->objectName().toStdString();
    EXPECT_EQ(s.box->date(), s.after);
  }
  // Out of entry mode the same closed date that was refused above must pass without a message.
  w.SetMode(false);
  plat().clear();
  w.DtStart->setDate(QDate(2012, 12, 1));
  emit w.DtStart->editingFinished();
  EXPECT_TRUE(plat().messages.empty());
}

}  // namespace
