// The return entry window: its opening dates, the tests of a save in their order, the stored
// return, and an edit kept within the copies the agent took.
#include <gtest/gtest.h>

#include "ReturnFixture.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "copies/core/ReturnStore.h"
#include "copies/ui/frmReturns.h"

using namespace circ;
using test::onNextModal;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class ReturnWindowTest : public test::ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    closed("BILL", dec(1));
    closed("AMEND", dec(9));
    copies("A1", "DEFA1", "CP00000001", dec(1), 20);
  }
  void TearDown() override {
    w.reset();
    ReturnFixture::TearDown();
  }
  frmReturns* open() {
    w.reset(new frmReturns);
    w->show();
    return w.get();
  }
  // The agent chosen in the lookup window (the first one offered for the typed text).
  void chooseAgent(const QString& typed) {
    w->TxAgentCode->setFocus();
    test::retype(w->TxAgentCode, typed);
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
  }
  void typeCopies(const QString& text) {
    w->TxCopies->setFocus();
    w->TxCopies->selectAll();
    QTest::keyClicks(w->TxCopies, text);
  }
  std::unique_ptr<frmReturns> w;
};

}  // namespace

TEST_F(ReturnWindowTest, DocumentDateProposedAtMostSevenDaysAfterTheLastBill) {
  struct Case {
    QDate lastBill, expected;
  } cases[] = {{dec(1), dec(8)}, {dec(4), dec(10)}};
  for (const Case& c : cases) {
    db().exec("DELETE FROM circ_finalize WHERE entry_type = 'BILL'");
    closed("BILL", c.lastBill);
    open();
    EXPECT_EQ(w->DtReturn->date(), c.expected);
    EXPECT_EQ(w->DTEntry->date(), dec(10));
    EXPECT_EQ(w->LastAmendDate(), dec(9));
  }
}

TEST_F(ReturnWindowTest, SaveTestsInTheirOrderThenTheReturnIsStored) {
  open();
  w->CmNew_Click();
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  EXPECT_EQ(w->LbReturn->text(), "RT000001");
  struct Step {
    const char* name;
    std::function<void()> act;
    QString message;
    QWidget* focus;  // nullptr: not checked
  };
  const std::vector<Step> steps = {
      {"no agent", [] {}, "Please Enter Agent Code.   ", w->TxAgentCode},
      {"issue date tomorrow",
       [this] {
         chooseAgent("A1");
         w->DTEntry->setDate(dec(11));
       },
       "Please Enter the Return Date   ", w->DTEntry},
      {"no copies", [this] { w->DTEntry->setDate(dec(5)); }, "Please Enter the Return Copies.   ", w->TxCopies},
      {"more than available", [this] { typeCopies("21"); }, " Return Copies Exceeds Print Order Copies.  ",
       w->TxCopies},
      {"document date the day after the last bill",
       [this] {
         typeCopies("5");
         w->DtReturn->setDate(dec(2));
       },
       "You Cannot Add Return Entries For This Period.   \r\nThe Date of a new return is 03-Dec-2012 or later.   ",
       nullptr},
      {"issue date not closed for amendments",
       [this] {
         w->DtReturn->setDate(dec(3));
         w->DTEntry->setDate(dec(10));  // refused on change, its figure 0 ...
         QTest::keyClick(w->DTEntry, Qt::Key_Return);  // ... but Enter works the figure out
       },
       "You Cannot Add Return Entries For This Period.   \r\nThe Return Date is 09-Dec-2012 or earlier, the last day "
       "whose amendments are finalized.   ",
       w->DTEntry},
  };
  for (const Step& s : steps) {
    s.act();
    plat().clear();
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(plat().texts(), QStringList{s.message}) << s.name << " copies " << w->TxCopies->text().toStdString()
                                                      << " of " << w->LbCurrentCopy->text().toStdString();
    if (s.focus) {
      EXPECT_EQ(w->focusWidget(), s.focus) << s.name;
    }
    EXPECT_EQ(w->CmNew->text(), "Save - F5") << s.name;
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_return").toInt(), 0);

  w->DTEntry->setDate(dec(5));
  EXPECT_EQ(w->LbCurrentCopy->text(), "20");
  plat().clear();
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w->CmNew->text(), "New - F2");
  EXPECT_EQ(test::storedValues(db(), "SELECT return_code, return_date, return_entry_date, return_agent_serialno,"
                                     " return_agent_code, return_copies, return_margin, return_sale_copy"
                                     " FROM circ_return"),
            (QStringList{"RT000001", "2012-12-03", "2012-12-05", "S1", "A1", "5", "2", "20"}));

  // The next return of the day sees the copies less the first once the date is chosen again.
  w->CmNew_Click();
  EXPECT_EQ(w->LbReturn->text(), "RT000002");
  EXPECT_EQ(w->TxAgentCode->text(), "A1");
  w->DTEntry->setDate(dec(4));
  w->DTEntry->setDate(dec(5));
  EXPECT_EQ(w->LbCurrentCopy->text(), "15");
}

TEST_F(ReturnWindowTest, ZeroSaleRefusesOnlyANegativeCount) {
  open();
  w->CmNew_Click();
  w->DtReturn->setDate(dec(3));
  w->DTEntry->setDate(dec(5));
  chooseAgent("A2");  // disabled, still chosen; no copy line
  EXPECT_EQ(plat().lastText(), "Disabled Agent");
  EXPECT_EQ(w->LbSerialNo->text(), "S2");
  EXPECT_EQ(w->LbCurrentCopy->text(), "0");
  struct Case {
    QString copies, message;
  } cases[] = {{"3", " Return Copies Exceeds Print Order Copies.  "},
               {"-2", "You Cannot Enter The Return Copies if the Sale Copy For the Day is Zero.   "}};
  for (const Case& c : cases) {
    typeCopies(c.copies);
    plat().clear();
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(plat().texts(), QStringList{c.message}) << c.copies.toStdString();
  }
}

TEST_F(ReturnWindowTest, EditStaysWithinTheCopiesLessTheOtherReturns) {
  storedReturn("RT000001", dec(8), dec(5), "A1", 5, 20);
  storedReturn("RT000002", dec(9), dec(5), "A1", 12, 15);
  ctx().SelectedCode = "RT000001";
  open();
  w->CmCancel_Click();
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  EXPECT_EQ(w->TxAgentName->text(), "Ravi Stores");
  EXPECT_EQ(w->TxCopies->text(), "5");
  EXPECT_EQ(w->LbCurrentCopy->text(), "20");
  EXPECT_FALSE(w->TxCopies->isEnabled());

  w->CmEdit_Click();
  ASSERT_EQ(w->CmNew->text(), "Save - F5");
  struct Case {
    QString copies, message;
    QString stored;
  } cases[] = {
      {"9", " Return Copies Exceeds Print Order Copies.  ", "5|20"},  // 20 taken less the other 12
      {"8", "", "8|8"},
  };
  for (const Case& c : cases) {
    typeCopies(c.copies);
    plat().clear();
    QTest::keyClick(w.get(), Qt::Key_F5);
    // Typing itself warns when above the figure shown; the save's own test decides.
    const QStringList texts = plat().texts();
    EXPECT_EQ(texts.isEmpty() ? QString() : texts.last(), c.message) << c.copies.toStdString();
    EXPECT_EQ(test::storedValues(db(), "SELECT return_copies, return_sale_copy FROM circ_return"
                                       " WHERE return_code = 'RT000001'")
                  .join("|"),
              c.stored);
  }
  EXPECT_EQ(w->CmNew->text(), "New - F2");
}

TEST_F(ReturnWindowTest, EditRefusedInABilledPeriodAndOnAConflict) {
  storedReturn("RT000001", dec(8), dec(5), "A1", 5, 20);
  storedReturn("RT000002", dec(8), dec(6), "A1", 2, 20);
  closed("PI", dec(7));
  ctx().SelectedCode = "RT000001";
  open();
  w->CmCancel_Click();
  plat().clear();
  w->CmEdit_Click();  // 8 is not after the day after the proforma closing
  EXPECT_EQ(plat().texts(), QStringList{"You Cannot Edit Return Entries For This Period.   "});
  EXPECT_EQ(w->CmNew->text(), "New - F2");

  db().exec("DELETE FROM circ_finalize WHERE entry_type = 'PI'");
  w->CmEdit_Click();
  ASSERT_EQ(w->CmNew->text(), "Save - F5");
  w->DTEntry->setDate(dec(6));  // now the same as the other return
  plat().clear();
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(plat().lastText(), "Return Already Exists.   ");
  EXPECT_EQ(test::storedValues(db(), "SELECT return_entry_date FROM circ_return WHERE return_code = 'RT000001'"),
            QStringList{"2012-12-05"});
}

// A return is changed only while both its stored document date and its new one lie in the open
// period: a billed return moved out of its period would be credited again by the next bill. One
// clerk alone (the Date stays open in view, so it can be moved before Edit), and a bill closed at
// another workstation while the edit is open; the store refuses the same, whatever a window let
// through.
TEST_F(ReturnWindowTest, AnEditKeepsABilledReturnInItsPeriod) {
  const auto storedRow = [this](const QString& code) {
    return test::storedValues(db(), "SELECT return_date, return_copies FROM circ_return WHERE return_code = ?", {code})
        .join('|');
  };
  // Billed on 1 Dec: a return dated 30 Nov is in the billed period.
  storedReturn("RT000001", QDate(2012, 11, 30), QDate(2012, 11, 28), "A1", 5, 20);
  ctx().SelectedCode = "RT000001";
  open();
  w->CmCancel_Click();
  ASSERT_TRUE(w->DtReturn->isEnabled());
  w->DtReturn->setDate(dec(20));
  plat().clear();
  w->CmEdit_Click();
  EXPECT_EQ(plat().texts(), QStringList{kCannotEditReturnMessage});
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  EXPECT_EQ(storedRow("RT000001"), "2012-11-30|5");
  // Nor into the billed period from an open day.
  storedReturn("RT000003", dec(8), dec(5), "A1", 3, 20);
  ctx().SelectedCode = "RT000003";
  w->CmCancel_Click();
  w->DtReturn->setDate(QDate(2012, 11, 30));
  plat().clear();
  w->CmEdit_Click();
  EXPECT_EQ(plat().texts(), QStringList{kCannotEditReturnMessage});

  // The bill closed up to 10 Dec at another workstation while this edit is open.
  storedReturn("RT000002", dec(8), dec(5), "A1", 4, 20);
  ctx().SelectedCode = "RT000002";
  w->CmCancel_Click();
  w->CmEdit_Click();
  ASSERT_EQ(w->state(), EntryForm::State::EditEntry);
  w->DtReturn->setDate(dec(20));
  typeCopies("2");
  ASSERT_EQ(ClosedDates(FinalizeType::Bill, WorkingYear::current())
                .close(admin(), ctx().userIdNumber(), dec(10), "02-Dec-2012 To 10-Dec-2012"),
            ClosedDates::Close::Closed);
  plat().clear();
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(plat().lastText(), kCannotEditReturnMessage);
  EXPECT_EQ(w->state(), EntryForm::State::EditEntry);
  EXPECT_EQ(storedRow("RT000002"), "2012-12-08|4");

  // The store itself, given an edit a window let through.
  const ReturnStore store(WorkingYear::current(), WorkSession::current());
  for (const auto& [code, moved] : {std::pair<QString, QDate>{"RT000001", dec(20)}, {"RT000002", dec(20)},
                                    {"RT000003", QDate(2012, 11, 30)}}) {
    SCOPED_TRACE(code.toStdString());
    ReturnDoc doc{code, moved, dec(5), "S1", "A1", "", 1, 2, 20};
    const QString before = storedRow(code);
    EXPECT_THROW(Transaction::run(db(), [&](Transaction& t) {
                   store.update(db(), ShownRecord::read(db(), {ShownRecord::partOf(store.image(code))}), doc);
                   t.commit();
                 }),
                 ReturnBilled);
    EXPECT_EQ(storedRow(code), before);
  }
  // An open return moved within the open period is stored.
  storedReturn("RT000004", dec(12), dec(5), "A1", 1, 20);
  ReturnDoc doc{"RT000004", dec(14), dec(5), "S1", "A1", "", 1, 2, 20};
  Transaction::run(db(), [&](Transaction& t) {
    EXPECT_EQ(store.update(db(), ShownRecord::read(db(), {ShownRecord::partOf(store.image("RT000004"))}), doc), 1);
    t.commit();
  });
  EXPECT_EQ(storedRow("RT000004"), "2012-12-14|1");
}

TEST_F(ReturnWindowTest, ReturnDateChangeRefusesOpenDatesAndHolidays) {
  db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
            " ('U01', 'ZAV', '2012-12-04', 0)");
  open();
  w->CmNew_Click();
  chooseAgent("A1");
  struct Case {
    QDate day;
    QString message;
    QString available;
  } cases[] = {
      {dec(5), "", "20"},
      {dec(10), "This Date is not Finalised.   You are not allowed to update return copies of this date.   ", "0"},
      {dec(3), "", "20"},
      {dec(4), "Selected Date is a Holiday.   ", "0"},
  };
  for (const Case& c : cases) {
    plat().clear();
    w->DTEntry->setDate(c.day);
    EXPECT_EQ(plat().texts().join(""), c.message) << c.day.toString().toStdString();
    EXPECT_EQ(w->LbCurrentCopy->text(), c.available) << c.day.toString().toStdString();
  }
  // No closing of amendments at all: no issue date is final.
  db().exec("DELETE FROM circ_finalize WHERE entry_type = 'AMEND'");
  open();
  w->CmNew_Click();
  plat().clear();
  w->DTEntry->setDate(dec(5));
  EXPECT_EQ(plat().texts(),
            QStringList{"This Date is not Finalised.   You are not allowed to update return copies of this date.   "});
}

TEST_F(ReturnWindowTest, TabOrderAndTheRowsOfTheDateAndTheSerial) {
  open();
  const QStringList wanted{"TxAgentCode", "TxAgentName", "TxLocation", "TxRemarks", "DTEntry", "TxCopies",
                           "DtReturn",    "CmNew",       "CmEdit",     "CmCancel",  "CmClose", "TxMargin"};
  // The focus chain from the agent code, the controls of the window in the order Tab visits them.
  QStringList chain;
  QWidget* start = w->TxAgentCode;
  for (QWidget* f = start->nextInFocusChain(); f != start && chain.size() < 40; f = f->nextInFocusChain()) {
    QWidget* owner = f;
    while (owner && !wanted.contains(owner->objectName())) owner = owner->parentWidget();
    if (owner && (chain.isEmpty() || chain.last() != owner->objectName()) && owner != start)
      chain << owner->objectName();
  }
  EXPECT_EQ(QStringList{"TxAgentCode"} + chain, wanted);
  // "Date" beside the number, the serial beside the agent code with Margin at its right.
  const auto top = [&](QWidget* c) { return c->mapTo(w.get(), QPoint()).y() + c->height() / 2; };
  const auto left = [&](QWidget* c) { return c->mapTo(w.get(), QPoint()).x(); };
  EXPECT_NEAR(top(w->DtReturn), top(w->LbReturn), w->DtReturn->height() / 2);
  EXPECT_LT(left(w->LbReturn), left(w->DtReturn));
  EXPECT_NEAR(top(w->LbSerialNo), top(w->TxAgentCode), w->TxAgentCode->height() / 2);
  EXPECT_NEAR(top(w->TxMargin), top(w->TxAgentCode), w->TxAgentCode->height() / 2);
  EXPECT_LT(left(w->TxAgentCode), left(w->LbSerialNo));
  EXPECT_LT(left(w->LbSerialNo), left(w->TxMargin));
  EXPECT_NEAR(top(w->TxCopies), top(w->DTEntry), w->DTEntry->height() / 2);
}

// A new site, nothing billed and no amendment day closed: the window proposes a Date a save
// takes, and a refusal says which dates it takes.
TEST_F(ReturnWindowTest, ANewSiteIsProposedADateItsSaveTakesAndToldWhichDatesItTakes) {
  db().exec("DELETE FROM circ_finalize");
  open();
  EXPECT_EQ(w->DtReturn->date(), dec(12));
  w->CmNew_Click();
  chooseAgent("A1");
  w->DTEntry->setDate(dec(5));
  QTest::keyClick(w->DTEntry, Qt::Key_Return);
  typeCopies("5");
  plat().clear();
  QTest::keyClick(w.get(), Qt::Key_F5);
  // The Date proposed passes; the issue date waits for a finalized amendment day, and says so.
  EXPECT_EQ(plat().texts(), QStringList{"You Cannot Add Return Entries For This Period.   \r\nNo day's amendments are "
                                        "finalized yet: a Return Date is taken once they are.   "});
  closed("AMEND", dec(9));
  open();
  EXPECT_EQ(w->DtReturn->date(), dec(12));
  w->CmNew_Click();
  chooseAgent("A1");
  w->DTEntry->setDate(dec(5));
  typeCopies("5");
  plat().clear();
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(test::storedValues(db(), "SELECT return_date, return_entry_date, return_copies FROM circ_return"),
            (QStringList{"2012-12-12", "2012-12-05", "5"}));
}

// Two workstations return copies of one agent's day at once: the second save counts the first's
// return, stored after its window showed the day's copies, and more than the day has left is
// refused with nothing stored, the copies left shown; what is left is then taken.
TEST_F(ReturnWindowTest, ANewReturnCountsTheReturnsAnotherWorkstationStoredAfterItShowedTheDay) {
  open();
  w->CmNew_Click();
  chooseAgent("A1");
  w->DTEntry->setDate(dec(5));
  EXPECT_EQ(w->LbCurrentCopy->text(), "20");
  typeCopies("5");
  {
    Db other("other_workstation");
    other.openLike(db());
    ReturnDoc theirs;
    theirs.date = dec(3);
    theirs.issueDate = dec(5);
    theirs.agentSerial = "S1";
    theirs.agentCode = "A1";
    theirs.copies = 18;
    theirs.saleCopies = 20;
    ReturnStore(WorkingYear::current(), WorkSession::current()).insert(other, theirs);
  }
  plat().clear();
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{" Return Copies Exceeds Print Order Copies.  "});
  EXPECT_EQ(w->LbCurrentCopy->text(), "2");
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  EXPECT_EQ(test::storedValues(db(), "SELECT return_copies FROM circ_return"), QStringList{"18"});
  typeCopies("2");
  plat().clear();
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(test::storedValues(db(), "SELECT return_copies FROM circ_return ORDER BY return_code"),
            (QStringList{"18", "2"}));
}
