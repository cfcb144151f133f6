#include <gtest/gtest.h>

#include "AmendmentFixture.h"
#include "common/core/AgentsLookup.h"
#include "common/core/ClosedDates.h"
#include "copies/core/AmendmentEntry.h"
#include "copies/ui/frmAmendments.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;
using test::onNextModal;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

const CopyLine kOwnFree{"A1", "S1", "CP00000005", "DEFA1", ""};
const CopyLine kOwnSale{"A1", "S1", "CP00000001", "DEFA1", ""};

// ---- the Save checks, without a window ----

AmendmentInput valid(const QString& product) {
  AmendmentInput in;
  in.product = product;
  in.copyType = "CP00000005";
  in.copyTypeKnown = true;
  in.copyTypeAllowsDefault = true;
  in.agentSerialNo = "S1";
  in.plus = 2;
  in.current = 2;
  in.reason = "New Shop";
  return in;
}

TEST(AmendmentChecks, FirstFailingCheckByProductFlagAndRight) {
  struct Case {
    const char* name;
    QString product;
    std::function<void(AmendmentInput&)> change;
    QString message;  // empty: the entry passes
    EntryField zeroed = EntryField::None;
  };
  const QString values = "Please  Check the Values.   ";
  const std::vector<Case> cases = {
      {"valid entry", "ZAV", [](AmendmentInput&) {}, ""},
      {"no agent comes first", "ZAV",
       [](AmendmentInput& in) {
         in.agentSerialNo = "  ";
         in.reason.clear();
       },
       "Please Select the agent.   "},
      {"unknown copy type", "ZAV", [](AmendmentInput& in) { in.copyTypeKnown = false; }, "Please Select the Copy Type.   "},
      {"subscriber not the agent's", "ZAV", [](AmendmentInput& in) { in.subscriberUnknown = true; },
       "Please Select the Subscriber.   "},
      {"default line of a type without it", "ZAV", [](AmendmentInput& in) { in.copyTypeAllowsDefault = false; },
       "Amendments are not Allowed For Default Subscribers.   "},
      {"default line allowed with a subscriber", "ZAV",
       [](AmendmentInput& in) {
         in.copyTypeAllowsDefault = false;
         in.subscriberName = "Thomas";
       },
       ""},
      {"weekly amends any type on the own line", "WKLY", [](AmendmentInput& in) { in.copyTypeAllowsDefault = false; }, ""},
      {"evening paper too", "BRV", [](AmendmentInput& in) { in.copyTypeAllowsDefault = false; }, ""},
      {"daily sale plus refused even with the right", "ZAV",
       [](AmendmentInput& in) {
         in.copyType = "CP00000001";
         in.mayReduceSale = true;
       },
       "Plus Amendments for Sale Entries are Blocked", EntryField::Plus},
      {"daily sale minus without the right", "ZAV",
       [](AmendmentInput& in) {
         in.copyType = "CP00000001";
         in.plus = 0;
         in.minus = 1;
       },
       "Minus Amendments for Sale Entries are Blocked", EntryField::Minus},
      {"daily sale minus with the right", "ZAV",
       [](AmendmentInput& in) {
         in.copyType = "CP00000001";
         in.plus = 0;
         in.minus = 1;
         in.mayReduceSale = true;
       },
       ""},
      {"sale plus of another product", "BRV", [](AmendmentInput& in) { in.copyType = "CP00000001"; }, ""},
      {"plus and minus", "BRV", [](AmendmentInput& in) { in.minus = 1; }, values},
      {"nothing amended in the daily", "ZAV", [](AmendmentInput& in) { in.plus = 0; }, values},
      {"nothing amended elsewhere withdraws", "BRV", [](AmendmentInput& in) { in.plus = 0; }, ""},
      {"below zero", "BRV", [](AmendmentInput& in) { in.current = -1; }, "Please Check the copies to be amended.  "},
      {"no reason", "BRV", [](AmendmentInput& in) { in.reason = " "; }, "Please Select The Reason.   "},
  };
  for (const Case& c : cases) {
    AmendmentInput in = valid(c.product);
    c.change(in);
    const auto r = failedEntryCheck(in);
    EXPECT_EQ(r ? r->message : QString(), c.message) << c.name;
    if (r) {
      EXPECT_EQ(r->zeroed, c.zeroed) << c.name;
    }
  }
}

// ---- the save on the database ----

class AmendmentSave : public test::AmendmentFixture {};

TEST_F(AmendmentSave, DayRowRewrittenWithdrawnAndStaleFiguresRefused) {
  post(kOwnFree, dec(10), 10, 0);  // AM000001: the line at 10
  EntrySave s;
  s.line = kOwnFree;
  s.date = dec(11);
  s.plus = 4;
  s.reasonId = "R01";
  s.seen = lookupLineFigures(db(), WorkSession::current(), workingCopiesScope(), kOwnFree, dec(11));
  EXPECT_EQ(s.seen, (LineFigures{"", 10, 0, 0, true}));
  EntrySaveResult r = saveAmendment(db(), WorkSession::current(), s, workingCopiesScope());
  ASSERT_EQ(r.kind, EntrySaveResult::Saved);
  EXPECT_EQ(r.posted.code, "AM000002");

  // The day's row is found again and rewritten with its own previous copies.
  s.seen = lookupLineFigures(db(), WorkSession::current(), workingCopiesScope(), kOwnFree, dec(11));
  EXPECT_EQ(s.seen, (LineFigures{"AM000002", 10, 4, 0, true}));
  s.plus = 0;
  s.minus = 3;
  r = saveAmendment(db(), WorkSession::current(), s, workingCopiesScope());
  EXPECT_EQ(r.posted.kind, PostedChange::Rewritten);
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1"),
            (QStringList{"AM000001|2012-12-10|0|10|0|10|", "AM000002|2012-12-11|10|0|3|7|R01"}));
  EXPECT_EQ(running(kOwnFree), 7);

  // Another workstation posts meanwhile: the figures seen are stale, nothing is written.
  post(kOwnFree, dec(12), 2, 0);
  const QStringList before = lineRows("A1", "CP00000005", "DEFA1");
  s.seen = {"AM000002", 10, 0, 3, true};
  s.date = dec(12);
  r = saveAmendment(db(), WorkSession::current(), s, workingCopiesScope());
  EXPECT_EQ(r.kind, EntrySaveResult::Stale);
  EXPECT_EQ(r.fresh, (LineFigures{"AM000003", 7, 2, 0, true}));
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1"), before);
  EXPECT_EQ(running(kOwnFree), 9);

  // The daily's day row is not withdrawn: plus 0 and minus 0 are refused as Save refuses them,
  // nothing written.
  s.seen = r.fresh;
  s.plus = s.minus = 0;
  const QStringList daily = lineRows("A1", "CP00000005", "DEFA1");
  r = saveAmendment(db(), WorkSession::current(), s, workingCopiesScope());
  EXPECT_EQ(r.kind, EntrySaveResult::Refused);
  EXPECT_EQ(r.refusal.message, "Please  Check the Values.   ");
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1"), daily);
  EXPECT_EQ(running(kOwnFree), 9);
  // Another product's is: the line is back at that row's previous.
  ctx().ProductCode = "BRV";
  post(kOwnFree, dec(11), 6, 0);
  post(kOwnFree, dec(12), 2, 0);
  s.seen = lookupLineFigures(db(), WorkSession::current(), workingCopiesScope(), kOwnFree, dec(12));
  ASSERT_FALSE(s.seen.dayCode.isEmpty());
  const qsizetype rowsBefore = lineRows("A1", "CP00000005", "DEFA1").size();
  r = saveAmendment(db(), WorkSession::current(), s, workingCopiesScope());
  EXPECT_EQ(r.posted.kind, PostedChange::Withdrawn);
  EXPECT_EQ(running(kOwnFree), 6);
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1").size(), rowsBefore - 1);
  ctx().ProductCode = "ZAV";

  // A closed day takes nothing.
  ClosedDates(FinalizeType::Amend, WorkingYear::current()).close(ctx().userIdNumber(), dec(13));
  s.date = dec(13);
  s.plus = 1;
  s.seen = lookupLineFigures(db(), WorkSession::current(), workingCopiesScope(), kOwnFree, dec(13));
  EXPECT_EQ(saveAmendment(db(), WorkSession::current(), s, workingCopiesScope()).kind, EntrySaveResult::Closed);
  EXPECT_EQ(running(kOwnFree), 9);
}

// The checks of Save met by the save itself, whoever calls it: refused with the window's message,
// icon and box, nothing written and no number taken.
TEST_F(AmendmentSave, TheChecksOfSaveRefuseInsideTheSaveWritingNothingAndTakingNoNumber) {
  post(kOwnFree, dec(10), 10, 0);  // AM000001: the line at 10
  post(kOwnSale, dec(10), 10, 0);  // AM000002
  WorkSession withoutRight = WorkSession::current();
  withoutRight.userId = "7";
  const struct {
    const char* what;
    std::function<void(EntrySave&, WorkSession&)> change;
    QString refusal;  // message, then "!" for the critical icon, "@" and the box focused
  } cases[] = {
      {"no agent", [](EntrySave& s, WorkSession&) { s.line.agentSerialNo = " "; },
       "Please Select the agent.   @Agent"},
      {"a copy type not offered to amendments", [](EntrySave& s, WorkSession&) { s.line.copyType = "CP00000002"; },
       "Please Select the Copy Type.   @CopyType"},
      {"a subscriber of another agent", [](EntrySave& s, WorkSession&) { s.line.subCode = "SUB09"; },
       "Please Select the Subscriber.   @Subscriber"},
      {"the daily's sale copies up", [](EntrySave& s, WorkSession&) { s.line = kOwnSale; },
       "Plus Amendments for Sale Entries are Blocked!@Plus"},
      {"the daily's sale copies down by a user without the right",
       [&](EntrySave& s, WorkSession& session) {
         s.line = kOwnSale;
         s.plus = 0;
         s.minus = 1;
         session = withoutRight;
       },
       "Minus Amendments for Sale Entries are Blocked!@Minus"},
      {"plus and minus", [](EntrySave& s, WorkSession&) { s.minus = 1; }, "Please  Check the Values.   @"},
      {"nothing amended in the daily", [](EntrySave& s, WorkSession&) { s.plus = 0; }, "Please  Check the Values.   @"},
      {"below zero",
       [](EntrySave& s, WorkSession&) {
         s.plus = 0;
         s.minus = 11;
       },
       "Please Check the copies to be amended.  @Minus"},
      {"no reason", [](EntrySave& s, WorkSession&) { s.reasonId.clear(); }, "Please Select The Reason.   !@Reason"},
  };
  const auto fieldName = [](EntryField f) {
    switch (f) {
      case EntryField::CopyType: return QStringLiteral("CopyType");
      case EntryField::Agent: return QStringLiteral("Agent");
      case EntryField::Subscriber: return QStringLiteral("Subscriber");
      case EntryField::Plus: return QStringLiteral("Plus");
      case EntryField::Minus: return QStringLiteral("Minus");
      case EntryField::Reason: return QStringLiteral("Reason");
      case EntryField::None: break;
    }
    return QString();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EntrySave s;
    s.line = kOwnFree;
    s.date = dec(11);
    s.plus = 2;
    s.reasonId = "R01";
    WorkSession session = WorkSession::current();
    c.change(s, session);
    s.seen = lookupLineFigures(db(), session, workingCopiesScope(), s.line, dec(11));
    const QStringList before = rowsAndSeries();
    const EntrySaveResult r = saveAmendment(db(), session, s, workingCopiesScope());
    EXPECT_EQ(r.kind, EntrySaveResult::Refused);
    EXPECT_EQ(r.refusal.message + (r.refusal.critical ? "!" : "") + "@" + fieldName(r.refusal.focus), c.refusal);
    EXPECT_EQ(rowsAndSeries(), before);
  }
  EXPECT_EQ(running(kOwnFree), 10);
  EXPECT_EQ(running(kOwnSale), 10);
}

// A save that waited in vain for its line, held by another workstation, starts again and is
// stored once: the day's row under the next code, the line at its new figure.
TEST_F(AmendmentSave, ASaveThatWaitedInVainForTheLineIsRunAgainAndStoredOnce) {
  post(kOwnFree, dec(10), 10, 0);  // AM000001: the line at 10
  EntrySave s;
  s.line = kOwnFree;
  s.date = dec(11);
  s.plus = 4;
  s.reasonId = "R01";
  s.seen = lookupLineFigures(db(), WorkSession::current(), workingCopiesScope(), kOwnFree, dec(11));
  EntrySaveResult r;
  EXPECT_GE(runsAgainPastHeldLine(kOwnFree,
                                  [&] { r = saveAmendment(db(), WorkSession::current(), s, workingCopiesScope()); }),
            1);
  EXPECT_EQ(r.kind, EntrySaveResult::Saved);
  EXPECT_EQ(r.posted.code, "AM000002");
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1"),
            (QStringList{"AM000001|2012-12-10|0|10|0|10|", "AM000002|2012-12-11|10|4|0|14|R01"}));
  EXPECT_EQ(running(kOwnFree), 14);
}

// ---- the window ----

class AmendmentWindow : public test::AmendmentFixture {
 protected:
  void TearDown() override {
    w.reset();
    AmendmentFixture::TearDown();
  }
  frmAmendments* open() {
    w.reset(new frmAmendments);
    w->show();
    return w.get();
  }
  // F1 in the box, the lookup answered by typing `search` (the start of its second column).
  void pick(QLineEdit* box, const QString& search = {}) {
    box->setFocus();
    onNextModal([search](QWidget* lv) {
      auto* s = lv->findChild<QLineEdit*>("txtSearch");
      QTest::keyClicks(s, search);
      QTest::keyClick(s, Qt::Key_Return);
    });
    QTest::keyClick(box, Qt::Key_F1);
  }
  void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  void chooseLine(const QString& copyTypeName, const QString& agent) {
    pick(w->TxCopyType, copyTypeName);
    w->TxAgentCode->setText(agent);
    pick(w->TxAgentCode);
  }
  void save() {
    plat().clear();
    QTest::keyClick(w.get(), Qt::Key_F5);
  }
  std::unique_ptr<frmAmendments> w;
};

TEST_F(AmendmentWindow, NewEntryPostedThenTheDayRowShownAndRewritten) {
  post(kOwnFree, dec(10), 6, 0);
  open();
  EXPECT_EQ(w->LbPdt->text(), "PRODUCT : Daily");
  EXPECT_FALSE(w->TxAgentCode->isEnabled());
  w->SetForm(dec(11));
  EXPECT_EQ(w->LbDate->text(), "Tuesday");
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  EXPECT_EQ(w->LbAmendmentCode->text(), "AM000002");
  chooseLine("FREE", "A1");
  EXPECT_EQ(w->TxCopyType->text(), "CP00000005");
  EXPECT_EQ(w->TxAgentName->text(), "Ravi Stores");
  EXPECT_EQ(w->LbSerialNo->text(), "S1");
  EXPECT_EQ(w->LbPrevious->text(), "6");
  type(w->TxPlus, "3");
  EXPECT_EQ(w->LbCurrent->text(), "9");
  pick(w->TxReason, "New");
  EXPECT_EQ(w->TxReason->text(), "New Shop");
  save();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(w->CmNew->text(), "New - F2");
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1").last(), "AM000002|2012-12-11|6|3|0|9|R01");
  EXPECT_EQ(w->listRow(),
            (QStringList{"A1", "Ravi Stores, Kottayam", "DEFAULT", "FREE", "6", "3", "0", "9", "AM000002"}));

  // New keeps copy type and reason; the same line on that day shows its row, minus is capped.
  w->CmNew_Click();
  EXPECT_EQ(w->TxCopyTypeName->text(), "FREE");
  EXPECT_EQ(w->TxReason->text(), "New Shop");
  EXPECT_TRUE(w->TxAgentCode->text().isEmpty());
  w->TxAgentCode->setText("A1");
  pick(w->TxAgentCode);
  EXPECT_EQ(w->LbAmendmentCode->text(), "AM000002");
  EXPECT_EQ(w->TxPlus->text(), "3");
  EXPECT_EQ(w->LbPrevious->text(), "6");
  type(w->TxPlus, "0");
  type(w->TxMinus, "8");
  EXPECT_EQ(w->TxMinus->text(), "6");
  EXPECT_EQ(w->LbCurrent->text(), "0");
  save();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1"),
            (QStringList{"AM000001|2012-12-10|0|6|0|6|", "AM000002|2012-12-11|6|0|6|0|R01"}));
  EXPECT_EQ(running(kOwnFree), 0);
}

TEST_F(AmendmentWindow, StaleLineRefusedWithFreshFiguresThenPosted) {
  post(kOwnFree, dec(10), 10, 0);
  open();
  w->SetForm(dec(11));
  chooseLine("FREE", "A1");
  pick(w->TxReason, "Closed");
  type(w->TxMinus, "4");
  // Another workstation changes the line meanwhile.
  post(kOwnFree, dec(10), 5, 0);
  save();
  EXPECT_EQ(plat().texts(), QStringList{kStaleLineMessage});
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  EXPECT_EQ(w->LbPrevious->text(), "15");
  EXPECT_EQ(w->LbCurrent->text(), "11");
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1").size(), 2);
  save();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1").last(), "AM000003|2012-12-11|15|0|4|11|R02");
  EXPECT_EQ(running(kOwnFree), 11);
}

TEST_F(AmendmentWindow, RefusalsWriteNothingAndKeepTheEntry) {
  open();
  w->SetForm(dec(11));
  ClosedDates(FinalizeType::Amend, WorkingYear::current()).close(ctx().userIdNumber(), dec(12));
  struct Step {
    const char* name;
    std::function<void()> act;
    QString message;
    QWidget* focus;
  };
  const std::vector<Step> steps = {
      {"no agent", [] {}, "Please Select the agent.   ", w->TxAgentCode},
      // An agent typed without the lookup is no agent.
      {"typed agent", [&] { type(w->TxAgentCode, "A1"); }, "Please Select the agent.   ", w->TxAgentCode},
      {"typed copy type unknown",
       [&] {
         type(w->TxCopyType, "CPX");
         w->TxAgentCode->setText("A1");
         pick(w->TxAgentCode);
       },
       "Please Select the Copy Type.   ", w->TxCopyType},
      // A typed copy type is looked up for its flag: SOLVANTI is not offered to amendments.
      {"typed copy type not offered",
       [&] {
         type(w->TxCopyType, "CP00000002");
         w->TxAgentCode->setText("A1");
         pick(w->TxAgentCode);
       },
       "Please Select the Copy Type.   ", w->TxCopyType},
      {"another agent's subscriber",
       [&] {
         type(w->TxCopyType, "CP00000005");
         w->TxAgentCode->setText("A1");
         pick(w->TxAgentCode);
         type(w->TxSubscriberCode, "SUB09");
       },
       "Please Select the Subscriber.   ", w->TxSubscriberCode},
      {"sale plus in the daily",
       [&] {
         w->TxSubscriberCode->clear();
         type(w->TxCopyType, "CP00000001");
         w->TxAgentCode->setText("A1");
         pick(w->TxAgentCode);
         type(w->TxPlus, "2");
       },
       "Plus Amendments for Sale Entries are Blocked", w->TxPlus},
      {"nothing amended", [] {}, "Please  Check the Values.   ", nullptr},
      {"no reason",
       [&] {
         type(w->TxCopyType, "CP00000005");
         w->TxAgentCode->setText("A1");
         pick(w->TxAgentCode);
         type(w->TxPlus, "2");
       },
       "Please Select The Reason.   ", w->TxReason},
      {"closed day",
       [&] {
         pick(w->TxReason, "New");
         w->DtAmendments->setDate(dec(12));
       },
       kDateFinalizedMessage, nullptr},
  };
  for (const Step& s : steps) {
    s.act();
    QWidget* before = w->focusWidget();
    save();
    EXPECT_EQ(plat().texts(), QStringList{s.message}) << s.name;
    EXPECT_EQ(w->focusWidget(), s.focus ? s.focus : before) << s.name;
    EXPECT_EQ(w->CmNew->text(), "Save - F5") << s.name;
  }
  EXPECT_EQ(w->TxPlus->text(), "2");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_ag_copy").toInt(), 0);
}

TEST_F(AmendmentWindow, SaleMinusByRightAndSubscriberLines) {
  post(kOwnSale, dec(10), 8, 0);
  struct Case {
    QString user;
    bool allowed;
  };
  for (const Case& c : {Case{"7", false}, Case{"323", true}}) {
    ctx().UserId = c.user;
    open();
    w->SetForm(dec(11));
    chooseLine("SALE", "A1");
    pick(w->TxReason, "Closed");
    type(w->TxMinus, "1");
    save();
    if (c.allowed) {
      EXPECT_TRUE(plat().messages.empty()) << c.user.toStdString();
    } else {
      EXPECT_EQ(plat().texts(), QStringList{"Minus Amendments for Sale Entries are Blocked"});
      EXPECT_EQ(w->TxMinus->text(), "0");
    }
  }
  EXPECT_EQ(running(kOwnSale), 7);

  // A subscriber line of another product, new: saved without plus and minus it starts at the
  // subscriber's recorded copies; a typed subscriber of the agent is looked up before posting.
  ctx().ProductCode = "BRV";
  open();
  w->SetForm(dec(11));
  chooseLine("FREE", "A1");
  pick(w->TxSubscriberCode);
  EXPECT_EQ(w->TxSubscriberName->text(), "Thomas");
  EXPECT_EQ(w->LbCurrent->text(), "3");
  pick(w->TxReason, "New");
  save();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  const CopyLine subLine{"A1", "S1", "CP00000005", "SUB01", ""};
  EXPECT_EQ(running(subLine), 3);

  w->CmNew_Click();
  w->DtAmendments->setDate(dec(12));
  w->TxAgentCode->setText("A1");
  pick(w->TxAgentCode);
  type(w->TxSubscriberCode, "SUB01");
  type(w->TxPlus, "2");
  save();
  // The figures shown were not the subscriber line's (3): refused with them, then posted.
  EXPECT_EQ(plat().texts(), QStringList{kStaleLineMessage});
  EXPECT_EQ(w->LbPrevious->text(), "3");
  save();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(running(subLine), 5);
  EXPECT_EQ(running(CopyLine{"A1", "S1", "CP00000005", "DEFA1", ""}), 0);
}

TEST_F(AmendmentWindow, ShownAmendmentEditedAndTheEditEnded) {
  ctx().ProductCode = "BRV";
  post(kOwnFree, dec(10), 4, 0);                        // BA000001
  const QString code = post(kOwnFree, dec(11), 2, 0).code;  // BA000002, 4 -> 6
  ctx().SelectedCode = code;
  open();
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  EXPECT_EQ(w->LbAmendmentCode->text(), code);
  EXPECT_EQ(w->TxAgentName->text(), "Ravi Stores");
  EXPECT_EQ(w->LbPrevious->text(), "4");
  EXPECT_EQ(w->LbCurrent->text(), "6");
  // F3, the key its caption names, edits as the Edit button does.
  QTest::keyClick(w.get(), Qt::Key_F3);
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  EXPECT_FALSE(w->TxAgentCode->isEnabled());
  EXPECT_TRUE(w->TxPlus->isEnabled());
  type(w->TxPlus, "5");
  pick(w->TxReason, "New");
  save();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(w->CmNew->text(), "New - F2");
  EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1").last(), "BA000002|2012-12-11|4|5|0|9|R01");
  EXPECT_EQ(running(kOwnFree), 9);
  // The edit has ended: New starts a new entry.
  w->CmNew_Click();
  EXPECT_EQ(w->LbAmendmentCode->text(), "BA000003");
  w->CmCancel_Click();
  EXPECT_EQ(w->CmNew->text(), "New - F2");
}

// An edit writes the row on view or nothing. A shown amendment that is no longer the day's row
// of its line (another was posted after it that day) is refused at the first Save with a
// message that says so (not that it was changed elsewhere), shown again as stored, and the
// edit ends: no second Save writes the boxes onto the other row. An edit
// keeps the row's own reason, whatever reason the entry before it used.
TEST_F(AmendmentWindow, AnEditWritesTheRowOnViewOrNothing) {
  ctx().ProductCode = "BRV";
  post(kOwnFree, dec(10), 4, 0);                           // BA000001
  const QString x = post(kOwnFree, dec(11), 2, 0).code;    // BA000002: 4 -> 6
  db().exec("UPDATE amendment SET amendment_reason = 'R01' WHERE amendment_code = ?", {x});
  open();
  // An entry of its own first, with another reason.
  w->SetForm(dec(11));
  chooseLine("FREE", "A2");
  type(w->TxPlus, "1");
  pick(w->TxReason, "Closed");
  save();
  ASSERT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();  // BA000003

  struct Case {
    const char* name;
    bool anotherRowAfter;
    QString plus;
  };
  for (const Case& c : {Case{"the day's row", false, "5"}, Case{"another row after it", true, "7"}}) {
    SCOPED_TRACE(c.name);
    if (c.anotherRowAfter) post(kOwnFree, dec(11), 3, 0);  // BA000004: 9 -> 12
    const QStringList before = lineRows("A1", "CP00000005", "DEFA1");
    const int runningBefore = running(kOwnFree);
    ctx().SelectedCode = x;
    w->CmCancel_Click();
    ASSERT_EQ(w->LbAmendmentCode->text(), x);
    w->CmEdit->click();
    EXPECT_EQ(w->TxReason->text(), "New Shop");
    type(w->TxPlus, c.plus);
    save();
    EXPECT_EQ(w->state(), EntryForm::State::Browse);
    if (!c.anotherRowAfter) {
      EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
      EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1").value(1), "BA000002|2012-12-11|4|5|0|9|R01");
      EXPECT_EQ(running(kOwnFree), 9);
      continue;
    }
    EXPECT_EQ(plat().texts(), QStringList{kNotTheDaysLastRow});
    EXPECT_EQ(w->LbAmendmentCode->text(), x);
    EXPECT_EQ(w->TxPlus->text(), "5");  // the row as stored now
    EXPECT_FALSE(w->EditMode());
    // The next F5 starts a new entry; nothing was written.
    save();
    EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
    EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
    EXPECT_EQ(lineRows("A1", "CP00000005", "DEFA1"), before);
    EXPECT_EQ(running(kOwnFree), runningBefore);
  }
}

// An amendment shown in the open window after an entry of a subscriber line: nothing of that
// entry stays beside it (subscriber, reason), so the row the list takes and an edit's reason are
// the shown amendment's own.
TEST_F(AmendmentWindow, AnAmendmentShownAfterAnEntryKeepsNothingOfIt) {
  ctx().ProductCode = "BRV";
  const QString other = post(CopyLine{"A2", "S2", "CP00000005", "DEFA2", ""}, dec(11), 4, 0).code;  // BA000001
  open();
  w->SetForm(dec(11));
  chooseLine("FREE", "A1");
  pick(w->TxSubscriberCode);
  ASSERT_EQ(w->TxSubscriberName->text(), "Thomas");
  type(w->TxPlus, "2");
  pick(w->TxReason, "Closed");
  save();
  ASSERT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  ctx().SelectedCode = other;
  w->CmCancel_Click();
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  EXPECT_EQ(w->LbAmendmentCode->text(), other);
  for (QLineEdit* b : {w->TxSubscriberCode, w->TxSubscriberName, w->TxReason})
    EXPECT_EQ(b->text(), "") << b->objectName().toStdString();
  EXPECT_EQ(w->listRow(), (QStringList{"A2", "Mini Agency, Pala", "DEFAULT", "FREE", "0", "4", "0", "4", other}));
  // Its edit keeps its own reason (none), not the entry's.
  w->CmEdit->click();
  type(w->TxPlus, "5");
  save();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select The Reason.   "});
  EXPECT_EQ(lineRows("A2", "CP00000005", "DEFA2"), QStringList{other + "|2012-12-11|0|4|0|4|"});
}

}  // namespace

namespace {

// The agents offered to an amendment: enabled and billed, typed text or not.
TEST_F(AmendmentSave, AgentsOfferedAreEnabledAndBilled) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'S3', 'Ravi Book Stall', 'Pala'), ('U01', 'S4', 'Ravi News', 'Pala')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled,"
            " agent_p_disable) VALUES ('U01', 'S3', 'A3', 'ZAV', 1, 0), ('U01', 'S4', 'A4', 'ZAV', 0, 1)");
  auto offered = [&](const QString& typed) {
    const LookupRequest r = agentsLookup(WorkingYear::current(), typed, AgentsScope::Billed).request();
    QStringList codes;
    QSqlQuery q = db().query(r.sql, r.params);
    while (q.next()) codes << q.value(0).toString();
    return codes;
  };
  EXPECT_EQ(offered(""), (QStringList{"A1", "A2"}));
  EXPECT_EQ(offered("Ravi"), QStringList{"A1"});
}

}  // namespace

namespace {

// The plus and minus boxes hold the number their text begins with, 0 when none; Enter writes it.
TEST_F(AmendmentWindow, PlusAndMinusHoldTheNumberTheirTextBeginsWith) {
  post(kOwnFree, dec(10), 6, 0);
  open();
  w->SetForm(dec(11));
  chooseLine("FREE", "A1");
  ASSERT_EQ(w->LbPrevious->text(), "6");
  w->activateWindow();  // back from the lookups
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  struct Case {
    const char* typed;
    int value;
  };
  for (const Case& c : {Case{"1a0", 1}, Case{"12", 12}, Case{" 4 ", 4}, Case{"abc", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.typed);
    type(w->TxMinus, "0");
    w->TxPlus->clear();
    type(w->TxPlus, c.typed);
    EXPECT_EQ(w->LbCurrent->text(), QString::number(6 + c.value));
    QTest::keyClick(w->TxPlus, Qt::Key_Return);
    EXPECT_EQ(w->TxPlus->text(), QString::number(c.value));
    EXPECT_TRUE(w->TxMinus->hasFocus());
  }
  type(w->TxPlus, "0");
  type(w->TxMinus, "2x5");
  EXPECT_EQ(w->LbCurrent->text(), "4");
  QTest::keyClick(w->TxMinus, Qt::Key_Return);
  EXPECT_EQ(w->TxMinus->text(), "2");
}

}  // namespace

// The masters the window's checks were told by, changed at another workstation while the entry
// is typed: the save meets the checks again and is refused as the window would refuse it, told
// with the focus on the box, nothing written and no number taken.
TEST_F(AmendmentWindow, AMasterChangedElsewhereAfterTheChecksIsRefusedByTheSave) {
  const struct {
    const char* what;
    bool subscriber;  // the subscriber's line (else the agent's own)
    const char* elsewhere;
    QString message;
    QString focus;
  } cases[] = {
      {"the copy type taken off amendments", false,
       "UPDATE copytypemaster SET copy_show_in_amend = 0 WHERE copy_code = 'CP00000005'",
       "Please Select the Copy Type.   ", "TxCopyType"},
      {"the subscriber moved to another agent", true,
       "UPDATE circ_subscribermaster SET sub_agent_code = 'A2' WHERE sub_code = 'SUB01'",
       "Please Select the Subscriber.   ", "TxSubscriberCode"},
  };
  Db other("other_workstation_" + suffix);
  test::connectTo(other, circDb);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("UPDATE copytypemaster SET copy_show_in_amend = 1 WHERE copy_code = 'CP00000005'");
    db().exec("UPDATE circ_subscribermaster SET sub_agent_code = 'A1' WHERE sub_code = 'SUB01'");
    open();
    w->SetForm(dec(11));
    chooseLine("FREE", "A1");
    if (c.subscriber) pick(w->TxSubscriberCode);
    type(w->TxPlus, "2");
    pick(w->TxReason, "New");
    const QStringList before = rowsAndSeries();
    other.exec(c.elsewhere);
    save();
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(w->focusWidget() ? w->focusWidget()->objectName() : QString(), c.focus);
    EXPECT_EQ(w->CmNew->text(), "Save - F5");
    EXPECT_EQ(rowsAndSeries(), before);
  }
}
