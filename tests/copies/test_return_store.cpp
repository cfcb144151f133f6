// Returns of unsold copies: their value, the copies an agent may still return for an issue
// date, the default document date, and the writes of a return from several workstations.
#include <gtest/gtest.h>

#include <QSet>
#include <functional>

#include "ReturnFixture.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "copies/core/ReturnStore.h"
#include "copies/core/ReturnValuation.h"
#include "support/HeldRow.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class ReturnStoreTest : public test::ReturnFixture {
 protected:
  // Billed up to 1 Dec, amendments closed up to 9 Dec: the saves below are dated as the
  // return window takes them.
  void SetUp() override {
    ReturnFixture::SetUp();
    closed("BILL", dec(1));
    closed("AMEND", dec(9));
  }
  ReturnStore store() { return ReturnStore(circDb, "U01", "ZAV", WorkSession::current()); }
  // The return as a window shows it now.
  ShownRecord shownOf(const QString& code) { return ShownRecord::read(db(), {ShownRecord::partOf(store().image(code))}); }
};

}  // namespace

TEST(ReturnValuationTest, CopiesWithinTheSaleLessMarginTakeTheReturnRate) {
  const ReturnRates rates{Money::parse("2.65"), Money::parse("3.9")};
  struct Case {
    int copies, sale, margin;
    const char* value;
  } cases[] = {
      {5, 10, 2, "13.25"},  // all within the sale less the margin
      {9, 10, 2, "25.10"},  // 8 at the return rate, 1 at the margin rate
      {4, 10, 10, "15.60"}, // margin covers the whole sale
      {12, 10, 2, "34.30"}, // beyond the sale: the margin at its rate, the rest at the return rate
      {10, 10, 2, "29.00"}, // equal to the sale: both rules agree
      {0, 10, 2, "0.00"},
      {-3, 10, 2, "-7.95"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(returnValue(c.copies, c.sale, c.margin, rates).toString(), c.value)
        << c.copies << "/" << c.sale << "/" << c.margin;
}

TEST_F(ReturnStoreTest, AvailableCopiesAreEveryDaySaleLineLessTheDaysReturns) {
  copies("A1", "DEFA1", "CP00000001", dec(1), 20);
  copies("A1", "DEFA1", "CP00000001", dec(5), 18);
  copies("A1", "SUB1", "CP00000001", dec(3), 3);
  copies("A1", "DEFA1", "CP00000053", dec(1), 5);  // another copy type: not the agent's sale
  copies("A2", "DEFA2", "CP00000001", dec(1), 40);
  storedReturn("R1", dec(8), dec(4), "A1", 4);
  storedReturn("R2", dec(8), dec(4), "A1", 3, 10, 2, 1);  // cancelled
  storedReturn("R3", dec(8), dec(5), "A1", 2);            // another issue date
  storedReturn("R4", dec(8), dec(4), "A2", 6);            // another agent
  struct Case {
    const char* name;
    QDate day;
    QString except;
    int day_copies, returned, available;
  } cases[] = {
      {"before any line", QDate(2012, 11, 30), {}, 0, 0, 0},
      {"one line", dec(2), {}, 20, 0, 20},
      {"both lines, valid returns of the day", dec(4), {}, 23, 4, 19},
      {"an edited return does not count against itself", dec(4), "R1", 23, 0, 23},
      {"the later row of a line", dec(5), {}, 21, 2, 19},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store().dayCopies(db(), "A1", c.day), c.day_copies) << c.name;
    EXPECT_EQ(store().returnedCopies(db(), "A1", c.day, c.except), c.returned) << c.name;
    EXPECT_EQ(store().availableCopies(db(), " A1 ", c.day, c.except), c.available) << c.name;
  }
  EXPECT_EQ(store().dayCopies(db(), "", dec(4)), 0);
}

TEST_F(ReturnStoreTest, IssueDatesUpToTheSwitchReadTheOlderYear) {
  const QString older = extraSchema("circulation");
  Config::setValue("database/older_year_schema", older);
  copies("A1", "DEFA1", "CP00000001", QDate(2012, 8, 1), 30);
  copies("A1", "DEFA1", "CP00000001", QDate(2012, 8, 1), 7, older);
  struct Case {
    QDate day;
    int copies;
  } cases[] = {{QDate(2012, 8, 30), 7}, {QDate(2012, 8, 31), 7}, {QDate(2012, 9, 1), 30}};
  for (const Case& c : cases) EXPECT_EQ(store().dayCopies(db(), "A1", c.day), c.copies) << c.day.toString().toStdString();
  // The switch is the installation's.
  Config::setValue("returns/older_schema_until", "2012-08-30");
  EXPECT_EQ(store().dayCopies(db(), "A1", QDate(2012, 8, 31)), 30);
}

TEST(ReturnDatesTest, DefaultDocumentDateIsTodayAtMostSevenDaysAfterTheLastBillAndOneASaveTakes) {
  struct Case {
    QDate today, lastBill, expected;
  } cases[] = {
      {dec(10), dec(1), dec(8)},          // more than seven days after: capped
      {dec(8), dec(1), dec(8)},           // exactly seven
      {dec(5), dec(1), dec(5)},           // within seven days: today
      {dec(2), dec(1), dec(3)},           // the day after the bill: the first date a save takes
      {dec(10), QDate(), dec(12)},        // nothing billed yet: the same, two days after today
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReturnStore::defaultDocumentDate(c.today, c.lastBill), c.expected) << c.today.toString().toStdString();
    EXPECT_GE(c.expected, ReturnStore::firstDocumentDate(c.today, c.lastBill));
  }
}

// The one date rule of a new return, the window's Save and the transfer of field returns alike:
// every day before the first date a new return carries is refused with the critical icon and no
// box, naming that date; the date proposed when none is typed is always one it takes.
TEST(ReturnDatesTest, TheDocumentDateRuleRefusesTheDaysBeforeTheFirstAndTakesTheDefault) {
  const struct {
    QDate date, today, lastBill;
    QString refusal;  // message@box, "!" before it: the critical icon; empty: taken
  } cases[] = {
      {dec(1), dec(10), dec(1), "!" + kCannotAddReturnMessage + "\r\nThe Date of a new return is 03-Dec-2012 or later.   @"},
      {dec(2), dec(10), dec(1), "!" + kCannotAddReturnMessage + "\r\nThe Date of a new return is 03-Dec-2012 or later.   @"},
      {dec(3), dec(10), dec(1), ""},
      {dec(11), dec(10), QDate(), "!" + kCannotAddReturnMessage + "\r\nThe Date of a new return is 12-Dec-2012 or later.   @"},
      {dec(12), dec(10), QDate(), ""},
  };
  for (const auto& c : cases) {
    const FieldCheck r = checkReturnDate(c.date, c.today, c.lastBill);
    EXPECT_EQ(r.ok() ? QString() : (r.criticalIcon ? "!" : "") + r.message + "@" + r.field, c.refusal)
        << c.date.toString().toStdString();
    EXPECT_TRUE(checkReturnDate(ReturnStore::defaultDocumentDate(c.today, c.lastBill), c.today, c.lastBill).ok());
  }
}

TEST_F(ReturnStoreTest, EightWorkstationsSavingAtOnceTakeDistinctCodes) {
  copies("A1", "DEFA1", "CP00000001", dec(1), 40);  // the day's copies, enough for every return below
  storedReturn("RT000003", dec(8), dec(4), "A1", 1);  // a code stored meanwhile is skipped
  const QString schema = circDb;
  const QStringList errors = onWorkstations(8, [schema](Db& conn, int n) {
    for (int i = 0; i < 3; ++i) {
      ReturnDoc d{{}, dec(8), dec(4), "S1", "A1", QString("ws %1").arg(n), 1, 2, 20};
      ReturnStore(schema, "U01", "ZAV", WorkSession::current()).insert(conn, d);
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  const QStringList codes = test::storedValues(db(), "SELECT return_code FROM circ_return WHERE return_remarks <> ''");
  EXPECT_EQ(codes.size(), 24);
  EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 24);
  EXPECT_FALSE(codes.contains("RT000003"));
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_RET_U01'").toString(), "RT000026");
}

// A save that waited in vain for a return's series, held by another workstation, starts again
// and is stored once: none of it is refused while the other goes on.
TEST_F(ReturnStoreTest, ASaveThatWaitedInVainForTheSeriesIsRunAgainAndStoredOnce) {
  copies("A1", "DEFA1", "CP00000001", dec(1), 20);
  ReturnDoc d{{}, dec(8), dec(4), "S1", "A1", "held", 1, 2, 20};
  EXPECT_GE(test::runsAgainPastHeldRow(db(), circDb, "series_holder_" + suffix,
                                       "SELECT no_value FROM numbersetup WHERE no_id = ? FOR UPDATE",
                                       {"ZAV_RET_U01"}, [&] { store().insert(db(), d); }),
            1);
  EXPECT_EQ(d.code, "RT000001");
  EXPECT_EQ(test::storedValues(db(), "SELECT return_code FROM circ_return"), QStringList{"RT000001"});
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_RET_U01'").toString(), "RT000002");
}

TEST_F(ReturnStoreTest, InsertStoresTheShownValuesAndAMissingSeriesStoresNothing) {
  copies("A1", "DEFA1", "CP00000001", dec(1), 19);  // the day's sale, which a negative count needs
  ReturnDoc d{{}, dec(8), dec(4), " S1 ", " A1 ", " late ", -2, 2, 19};
  store().insert(db(), d);
  EXPECT_EQ(d.code, "RT000001");
  EXPECT_EQ(test::storedValues(db(),
                               "SELECT unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
                               " return_agent_code, return_product_code, return_remarks, return_copies, return_margin,"
                               " return_sale_copy, return_cancel_flag, created_by, created_date FROM circ_return"),
            (QStringList{"U01", "RT000001", "2012-12-08", "2012-12-04", "S1", "A1", "ZAV", "late", "-2", "2", "19", "0",
                         "1", "2012-12-10"}));
  db().exec("DELETE FROM numbersetup");
  ReturnDoc e{{}, dec(8), dec(4), "S1", "A1", {}, 1, 2, 19};  // no remarks
  EXPECT_THROW(store().insert(db(), e), NumberSeriesMissing);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_return").toInt(), 1);
}

TEST_F(ReturnStoreTest, ConflictIsAnotherValidReturnOfTheSameAgentAndDates) {
  storedReturn("R1", dec(8), dec(4), "A1", 4);
  storedReturn("R2", dec(8), dec(5), "A1", 4, 10, 2, 1);  // cancelled
  struct Case {
    const char* name;
    ReturnDoc doc;
    bool conflict;
  } cases[] = {
      {"the return itself", {"R1", dec(8), dec(4), "S1", "A1", {}, 1, 2, 10}, false},
      {"same agent and dates", {"R9", dec(8), dec(4), "S1", "A1", {}, 1, 2, 10}, true},
      {"another document date", {"R9", dec(9), dec(4), "S1", "A1", {}, 1, 2, 10}, false},
      {"another issue date", {"R9", dec(8), dec(3), "S1", "A1", {}, 1, 2, 10}, false},
      {"another agent", {"R9", dec(8), dec(4), "S2", "A2", {}, 1, 2, 10}, false},
      {"only a cancelled one", {"R9", dec(8), dec(5), "S1", "A1", {}, 1, 2, 10}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(store().conflicts(db(), c.doc), c.conflict) << c.name;

  copies("A2", "DEFA2", "CP00000001", dec(1), 15);  // the copies the moved return comes from
  ReturnDoc edited{"R1", dec(9), dec(3), "S2", "A2", "moved", 7, 1, 15};
  EXPECT_EQ(store().update(db(), shownOf("R1"), edited), 1);
  EXPECT_EQ(test::storedValues(db(),
                               "SELECT return_date, return_entry_date, return_agent_serialno, return_agent_code,"
                               " return_remarks, return_copies, return_margin, return_sale_copy, modified_by,"
                               " modified_date FROM circ_return WHERE return_code = 'R1'"),
            (QStringList{"2012-12-09", "2012-12-03", "S2", "A2", "moved", "7", "1", "15", "1", "2012-12-10"}));
}

// The store refuses a return of more copies than the agent's day leaves beside its other returns,
// whatever a window let through (another workstation may have stored one since it counted): a new
// one, an edit raising its copies or moving it to another day, with nothing written; an edit that
// lowers the copies of a day already over-returned, or changes only its remarks, is taken.
TEST_F(ReturnStoreTest, AReturnOfMoreCopiesThanTheDayLeavesIsRefusedWithNothingWritten) {
  copies("A1", "DEFA1", "CP00000001", dec(1), 20);
  copies("A1", "DEFA1", "CP00000001", dec(5), 10);
  storedReturn("R1", dec(8), dec(4), "A1", 12);
  storedReturn("R2", dec(8), dec(4), "A1", 6);
  storedReturn("R3", dec(8), dec(5), "A1", 9);
  constexpr int kTaken = 1000;  // what `refused` gives for a return stored
  const auto refused = [&](ReturnDoc d, bool edit) {
    try {
      if (edit) store().update(db(), shownOf(d.code), d);
      else store().insert(db(), d);
    } catch (const ReturnExceedsDay& e) {
      return e.available;
    }
    return kTaken;
  };
  const QString before = test::storedValues(db(), "SELECT CONCAT_WS(' ', return_code, return_entry_date,"
                                                  " return_copies, return_remarks) FROM circ_return ORDER BY 1")
                             .join('|');
  struct Case {
    const char* name;
    ReturnDoc doc;
    bool edit;
    int left;
  } cases[] = {
      {"a new return of three where two are left", {{}, dec(8), dec(4), "S1", "A1", "n", 3, 2, 2}, false, 2},
      {"an edit raising R2 past the day", {"R2", dec(8), dec(4), "S1", "A1", "e", 9, 2, 8}, true, 8},
      {"an edit moving R1 to a day with one left", {"R1", dec(8), dec(5), "S1", "A1", "m", 12, 2, 1}, true, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(refused(c.doc, c.edit), c.left) << c.name;
  EXPECT_EQ(test::storedValues(db(), "SELECT CONCAT_WS(' ', return_code, return_entry_date, return_copies,"
                                     " return_remarks) FROM circ_return ORDER BY 1")
                .join('|'),
            before);
  // The day over-returned (another workstation's save of an older version): a lower count is taken.
  db().exec("UPDATE circ_return SET return_copies = 16 WHERE return_code = 'R1'");
  EXPECT_EQ(refused({"R2", dec(8), dec(4), "S1", "A1", "fewer", 5, 2, 4}, true), kTaken);
  EXPECT_EQ(refused({"R2", dec(8), dec(4), "S1", "A1", "remarks", 5, 2, 4}, true), kTaken);
  EXPECT_EQ(refused({{}, dec(8), dec(4), "S1", "A1", "last", 1, 2, 1}, false), -1);  // 21 of 20 returned
  EXPECT_EQ(refused({{}, dec(8), dec(5), "S1", "A1", "last", 1, 2, 1}, false), kTaken);
}

// An edit stores over the return only as the window showed it: one changed, cancelled or removed
// at another workstation after it was shown is refused with nothing written, the other
// workstation's row left as it stored it; one left as shown is stored.
TEST_F(ReturnStoreTest, AnEditOfAReturnChangedElsewhereSinceItWasShownWritesNothing) {
  copies("A1", "DEFA1", "CP00000001", dec(1), 20);
  const struct {
    const char* name;
    QString elsewhere;
  } cases[] = {
      {"its copies changed", "UPDATE circ_return SET return_copies = 3 WHERE return_code = 'R1'"},
      {"its remarks changed", "UPDATE circ_return SET return_remarks = 'THEIRS' WHERE return_code = 'R1'"},
      {"cancelled", "UPDATE circ_return SET return_cancel_flag = 1 WHERE return_code = 'R1'"},
      {"removed", "DELETE FROM circ_return WHERE return_code = 'R1'"},
  };
  const auto row = [&] {
    return test::storedValues(db(), "SELECT CONCAT_WS(' ', return_copies, return_remarks, return_cancel_flag)"
                                    " FROM circ_return WHERE return_code = 'R1'")
        .join('|');
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_return");
    storedReturn("R1", dec(8), dec(4), "A1", 4);
    const ShownRecord shown = shownOf("R1");
    {
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      other.exec(c.elsewhere);
    }
    const QString theirs = row();
    const ReturnDoc edited{"R1", dec(8), dec(4), "S1", "A1", "mine", 2, 2, 20};
    EXPECT_THROW(Transaction::run(db(), [&](Transaction& t) {
                   store().update(db(), shown, edited);
                   t.commit();
                 }),
                 ChangedElsewhere);
    EXPECT_EQ(row(), theirs);
  }
  db().exec("DELETE FROM circ_return");
  storedReturn("R1", dec(8), dec(4), "A1", 4);
  const ShownRecord shown = shownOf("R1");
  Transaction::run(db(), [&](Transaction& t) {
    EXPECT_EQ(store().update(db(), shown, {"R1", dec(8), dec(4), "S1", "A1", "mine", 2, 2, 20}), 1);
    t.commit();
  });
  EXPECT_EQ(row(), "2 mine 0");
}

TEST(ReturnRulesTest, EachRuleRefusesInTheWindowsOrderWithItsMessageIconAndBox) {
  const QString cannotAdd = kCannotAddReturnMessage;
  const auto base = [] {
    ReturnFacts f;
    f.today = dec(10);
    f.lastBill = dec(1);
    f.lastAmend = dec(9);
    f.available = 20;
    return f;
  };
  const ReturnDoc good{{}, dec(8), dec(5), "S1", "A1", {}, 5, 2, 20};
  const struct {
    const char* what;
    std::function<void(ReturnDoc&, ReturnFacts&)> change;
    QString refusal;  // message@box, "!" before it: the critical icon; empty: taken
  } cases[] = {
      {"taken", [](ReturnDoc&, ReturnFacts&) {}, ""},
      {"no agent, and nothing else either",
       [](ReturnDoc& d, ReturnFacts& f) {
         d.agentCode.clear();
         d.copies = 0;
         f.lastAmend = {};
       },
       "Please Enter Agent Code.   @TxAgentCode"},
      {"the issue date tomorrow", [](ReturnDoc& d, ReturnFacts&) { d.issueDate = dec(11); },
       "Please Enter the Return Date   @DTEntry"},
      {"no copies", [](ReturnDoc& d, ReturnFacts&) { d.copies = 0; }, "Please Enter the Return Copies.   @TxCopies"},
      {"an edit out of the open period, before the copies",
       [](ReturnDoc& d, ReturnFacts& f) {
         f.edited = true;
         f.editOpen = false;
         d.copies = 30;
       },
       "!" + kCannotEditReturnMessage + "@"},
      {"a new return's closed period is not its rule", [](ReturnDoc&, ReturnFacts& f) { f.editOpen = false; }, ""},
      {"more copies than the day left", [](ReturnDoc& d, ReturnFacts&) { d.copies = 21; },
       "!" + kReturnExceedsMessage + "@TxCopies"},
      {"a negative count of a day of no sale",
       [](ReturnDoc& d, ReturnFacts& f) {
         d.copies = -2;
         f.available = 0;
       },
       "!You Cannot Enter The Return Copies if the Sale Copy For the Day is Zero.   @TxCopies"},
      {"the day's copies not judged",
       [](ReturnDoc& d, ReturnFacts& f) {
         d.copies = 21;
         f.available.reset();
       },
       ""},
      {"the day after the bill", [](ReturnDoc& d, ReturnFacts&) { d.date = dec(2); },
       "!" + cannotAdd + "\r\nThe Date of a new return is 03-Dec-2012 or later.   @"},
      {"nothing billed: two days after today", [](ReturnDoc&, ReturnFacts& f) { f.lastBill = {}; },
       "!" + cannotAdd + "\r\nThe Date of a new return is 12-Dec-2012 or later.   @"},
      {"no amendments closed", [](ReturnDoc&, ReturnFacts& f) { f.lastAmend = {}; },
       "!" + cannotAdd + "\r\nNo day's amendments are finalized yet: a Return Date is taken once they are.   @DTEntry"},
      {"the issue date after the amendments closed", [](ReturnDoc& d, ReturnFacts&) { d.issueDate = dec(10); },
       "!" + cannotAdd + "\r\nThe Return Date is 09-Dec-2012 or earlier, the last day whose amendments are finalized.   "
                         "@DTEntry"},
  };
  for (const auto& c : cases) {
    ReturnDoc d = good;
    ReturnFacts f = base();
    c.change(d, f);
    const FieldCheck r = checkReturn(d, f);
    EXPECT_EQ(r.ok() ? QString() : (r.criticalIcon ? "!" : "") + r.message + "@" + r.field, c.refusal) << c.what;
  }
}

// A return the window would refuse is refused by the store itself, a new one and an edit: nothing
// stored or changed, no code taken.
TEST_F(ReturnStoreTest, TheWindowsRulesRefuseInsideTheSaveStoringNothingAndTakingNoCode) {
  copies("A1", "DEFA1", "CP00000001", dec(1), 20);
  storedReturn("RT000009", dec(8), dec(4), "A1", 3);
  const auto stored = [&] {
    return test::storedValues(db(), "SELECT CONCAT_WS(' ', return_code, return_date, return_entry_date,"
                                    " return_agent_code, return_copies) FROM circ_return ORDER BY 1") +
           test::storedValues(db(), "SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_RET_U01'");
  };
  const struct {
    const char* what;
    ReturnDoc doc;  // a code: an edit of RT000009
    QString refusal;
  } cases[] = {
      {"a new return without agent", {{}, dec(8), dec(4), "S1", "", {}, 1, 2, 20}, "Please Enter Agent Code.   @TxAgentCode"},
      {"a new return of no copies", {{}, dec(8), dec(4), "S1", "A1", {}, 0, 2, 20},
       "Please Enter the Return Copies.   @TxCopies"},
      {"a new return dated into the billed period", {{}, dec(2), dec(4), "S1", "A1", {}, 1, 2, 20},
       kCannotAddReturnMessage + "\r\nThe Date of a new return is 03-Dec-2012 or later.   @"},
      {"a new return of a day whose amendments are open", {{}, dec(8), dec(10), "S1", "A1", {}, 1, 2, 20},
       kCannotAddReturnMessage +
           "\r\nThe Return Date is 09-Dec-2012 or earlier, the last day whose amendments are finalized.   @DTEntry"},
      {"an edit to no copies", {"RT000009", dec(8), dec(4), "S1", "A1", {}, 0, 2, 20},
       "Please Enter the Return Copies.   @TxCopies"},
      {"an edit moved to a day whose amendments are open", {"RT000009", dec(8), dec(10), "S1", "A1", {}, 1, 2, 20},
       kCannotAddReturnMessage +
           "\r\nThe Return Date is 09-Dec-2012 or earlier, the last day whose amendments are finalized.   @DTEntry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList before = stored();
    QString refusal;
    ReturnDoc d = c.doc;
    try {
      if (d.code.isEmpty()) {
        store().insert(db(), d);
      } else {
        const ShownRecord shown = shownOf(d.code);
        Transaction::run(db(), [&](Transaction& t) {
          store().update(db(), shown, d);
          t.commit();
        });
      }
    } catch (const FieldRefused& e) {
      refusal = e.check.message + "@" + e.check.field;
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(stored(), before);
  }
}

// The closings the rules read are read by the save itself: amendments reopened at another
// workstation after a window checked its return refuse the save, nothing stored, no code taken.
TEST_F(ReturnStoreTest, AmendmentsReopenedAtAnotherWorkstationRefuseTheSave) {
  copies("A1", "DEFA1", "CP00000001", dec(1), 20);
  ReturnDoc d{{}, dec(8), dec(9), "S1", "A1", {}, 1, 2, 20};
  ReturnFacts window;
  window.today = dec(10);
  window.lastBill = dec(1);
  window.lastAmend = dec(9);
  window.available = 20;
  ASSERT_TRUE(checkReturn(d, window).ok());
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("UPDATE circ_finalize SET entry_date = '2012-12-08' WHERE entry_type = 'AMEND'");
  }
  QString refusal;
  try {
    store().insert(db(), d);
  } catch (const FieldRefused& e) {
    refusal = e.check.message + "@" + e.check.field;
  }
  EXPECT_EQ(refusal, kCannotAddReturnMessage + "\r\nThe Return Date is 08-Dec-2012 or earlier, the last day whose "
                                               "amendments are finalized.   @DTEntry");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_return").toInt(), 0);
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_RET_U01'").toString(), "RT000001");
  // Closed again, the same return is stored.
  db().exec("UPDATE circ_finalize SET entry_date = '2012-12-09' WHERE entry_type = 'AMEND'");
  store().insert(db(), d);
  EXPECT_EQ(d.code, "RT000001");
}
