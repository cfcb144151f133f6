// The enrolment window's edits: who may edit and what an edit may change (closed start, closed
// end), the canvasser rewritten alone by its own users, the address-slip mark, and the renewal
// copied to the daily-bill system.
#include <gtest/gtest.h>

#include <QTest>

#include "SchemeFixture.h"
#include "billing/core/BillPostings.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/ui/WindowHelpers.h"
#include "schemes/ui/frmSchemeDetails.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeDetailsEditTest : public SchemeFixture {
 protected:
  // An enrolment of SUB1 from the first open day, shown in a window of its own.
  std::unique_ptr<frmSchemeDetails> shown(QString* serial = nullptr) {
    const QString s = enrol("SCA", dec(11));
    if (serial) *serial = s;
    auto w = std::make_unique<frmSchemeDetails>();
    w->show();
    ctx().SelectedCode = s;
    w->CmCancel_Click();
    EXPECT_EQ(w->LbSerialNo->text(), s);
    plat().clear();
    return w;
  }
  QString stored(const QString& serial, const QString& columns) {
    return rows("SELECT CONCAT_WS('|', " + columns + ") FROM circ_schemedet WHERE sch_slno = ?", {serial}).join(",");
  }
};

TEST_F(SchemeDetailsEditTest, WhoMayEdit) {
  struct Case {
    const char* user;
    bool defaultYear;
    QString refusal;  // empty: the edit opens
    bool canvasserOpen;
  } cases[] = {
      {"215", false, kEditNotPermittedMessage, false},  // passes the older year, not an editor
      {"215", true, kEditNotPermittedMessage, false},
      {"9", false, kYearClosedMessage, false},
      {"43", true, "", false},  // edits with the canvasser kept
      {"1", true, "", true},
      {"601", false, "", true},
  };
  auto w = shown();
  for (const Case& c : cases) {
    ctx().UserId = c.user;
    ctx().FinDefault = c.defaultYear;
    plat().clear();
    w->CmEdit_Click();
    if (!c.refusal.isEmpty()) {
      EXPECT_EQ(plat().texts(), QStringList{c.refusal}) << c.user;
      EXPECT_EQ(w->state(), EntryForm::State::Browse) << c.user;
      continue;
    }
    EXPECT_TRUE(plat().messages.empty()) << c.user << plat().texts().join("|").toStdString();
    EXPECT_EQ(w->state(), EntryForm::State::EditEntry) << c.user;
    EXPECT_EQ(w->CbCancassedBy->isEnabled(), c.canvasserOpen) << c.user;
    EXPECT_EQ(w->TxCanvasName->isEnabled(), c.canvasserOpen) << c.user;
    // The copies follow the scheme, subscriber and dates: an edit never changes them.
    for (QWidget* closed : std::initializer_list<QWidget*>{w->TxSchemeCode, w->TxSubscriberCode, w->DtStartDate})
      EXPECT_FALSE(closed->isEnabled()) << c.user << closed->objectName().toStdString();
    EXPECT_TRUE(w->TxRegNo->isEnabled());
    w->CmCancel_Click();
  }
}

TEST_F(SchemeDetailsEditTest, ClosedStartOrEndLimitsTheEdit) {
  QString serial;
  auto w = shown(&serial);
  // The start closed: the message, and the open fields are stored.
  closeUpTo(dec(12));
  w->CmEdit_Click();
  EXPECT_EQ(plat().texts(), QStringList{startClosedEditMessage(dec(11))});
  EXPECT_EQ(plat().lastText(),
            "Amendments For 11-Dec-2012 Already Finalized .So You Cannot Edit The Subscriber And Starting Date of this "
            "Scheme.   ");
  EXPECT_TRUE(w->TxEventCode->isEnabled());
  retype(w->TxRegNo, "REG 7");
  plat().clear();
  w->CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  EXPECT_EQ(stored(serial, "sch_reg_no, sch_from_date"), "REG 7|2012-12-11");

  // The end closed: only the register number, incentive, shakha and remarks stay open.
  closeUpTo(dec(11).addMonths(1));
  plat().clear();
  w->CmEdit_Click();
  EXPECT_EQ(plat().texts(), QStringList{kExpiredEditMessage});
  for (QWidget* closed : std::initializer_list<QWidget*>{w->CbCancassedBy, w->TxCanvasName, w->DTCan, w->TxEventCode})
    EXPECT_FALSE(closed->isEnabled()) << closed->objectName().toStdString();
  EXPECT_TRUE(w->TxIncAmt->isEnabled());
  EXPECT_TRUE(w->TxIncPaid->isEnabled());
  w->TxIncAmt->setValue(Money::fromVariant(QVariant("150.50")));
  plat().clear();
  w->CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  // The canvasser shown is written back unchanged.
  EXPECT_EQ(stored(serial, "sch_inc_amt, sch_can_flag, sch_can_name, sch_reg_no"), "150.50|2|CANVASSER|REG 7");
  // No copy row was touched by the edits.
  EXPECT_EQ(amendments(serial), QStringList{"ZAV|2012-12-11|0|1|0|1|CP00000100"});
}

TEST_F(SchemeDetailsEditTest, CanvasserAloneByItsUsers) {
  db().exec("INSERT INTO " + qualified(hrDb, "hr_employee") +
            " (emp_slno, emp_code_char, emp_code, emp_name, emp_dept_code, emp_desig_code, emp_unit_code, comp_code,"
            " emp_disable) VALUES ('E9', 'EMP', '0042', 'STAFF ONE', 'D1', 'G1', 'U01', 'ZQ', 0),"
            " ('E8', 'EMP', '0041', 'STAFF GONE', 'D1', 'G1', 'U01', 'ZQ', 1)");
  db().exec("INSERT INTO " + qualified(hrDb, "hr_department") + " VALUES ('D1', 'CIRCULATION', 'ZQ')");
  db().exec("INSERT INTO " + qualified(hrDb, "hr_designation") + " VALUES ('G1', 'MANAGER', 'ZQ')");
  db().exec("INSERT IGNORE INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name) VALUES ('U01', 'Test Unit')");
  QString serial;
  auto w = shown(&serial);
  ctx().UserId = "1";
  w->CmEditCan_Click();
  EXPECT_EQ(plat().texts(), QStringList{kCanvasserEditRefusedMessage});
  EXPECT_EQ(w->CmEditCan->text(), "Edit");

  ctx().UserId = "601";
  ctx().FinDefault = false;  // no year rule here
  w->CmEditCan_Click();
  EXPECT_EQ(w->CmEditCan->text(), "Update");
  EXPECT_TRUE(w->CbCancassedBy->isEnabled());
  w->CbCancassedBy->setCurrentIndex(1);
  EXPECT_TRUE(w->TxCanvasCode->isEnabled());
  EXPECT_EQ(w->TxCanvasName->text(), "");
  retype(w->TxCanvasCode, "staff");
  onNextModal([](QWidget* m) { QTest::keyClick(m->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
  QTest::keyClick(w->TxCanvasCode, Qt::Key_F1);
  EXPECT_EQ(w->TxCanvasCode->text(), "E9");  // the serial number, not the code shown
  EXPECT_EQ(w->TxCanvasName->text(), "STAFF ONE");
  EXPECT_EQ(w->TxDept->text(), "MANAGER, CIRCULATION, Test Unit");
  plat().clear();
  w->CmEditCan_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Updated"});
  EXPECT_EQ(w->CmEditCan->text(), "Edit");
  EXPECT_FALSE(w->CbCancassedBy->isEnabled());
  EXPECT_EQ(stored(serial, "sch_can_flag, sch_can_code, sch_can_name"), "1|E9|STAFF ONE");

  // "Others": no code and no lookup, the name typed.
  w->CmEditCan_Click();
  w->CbCancassedBy->setCurrentIndex(2);
  EXPECT_FALSE(w->TxCanvasCode->isEnabled());
  QTest::keyClick(w->TxCanvasCode, Qt::Key_F1);
  retype(w->TxCanvasName, "NEIGHBOUR");
  w->CmEditCan_Click();
  EXPECT_EQ(stored(serial, "sch_can_flag, sch_can_code, sch_can_name"), "2||NEIGHBOUR");
}

TEST_F(SchemeDetailsEditTest, AddressSlipMarkForItsUsers) {
  QString serial;
  auto w = shown(&serial);
  // Each click turns the box over; only its users' clicks are written.
  const struct {
    const char* user;
    const char* stored;
  } cases[] = {{"1", "NULL"}, {"9", "0"}, {"9", "1"}, {"1", "1"}};
  for (const auto& c : cases) {
    ctx().UserId = c.user;
    w->ChAddress->click();
    EXPECT_EQ(dbText(db().scalar("SELECT sch_slip FROM circ_schemedet WHERE sch_slno = ?", {serial})), c.stored)
        << c.user;
  }
  EXPECT_TRUE(plat().messages.empty());
}

// Every action that writes on the entry shown compares it, under its lock, with the entry as
// shown: changed at another workstation after it was shown (at the last moment, after the
// action's own preparation), the action writes nothing, says so after its own questions and
// shows the entry as stored.
TEST_F(SchemeDetailsEditTest, AnActionOnAnEntryChangedElsewhereWritesNothing) {
  using Window = frmSchemeDetails;
  struct Case {
    const char* name;
    QString user;
    std::function<void(Window&)> prepare;  // the window's own steps before the last click
    std::function<void(Window&)> act;
    QStringList messages;  // the action's own before the refusal
  };
  const auto pauseHere = [](Window& w) {
    retype(w.TxRemarks, "AWAY");
    w.CmPause_Click();
  };
  const QList<Case> cases{
      {"pause", "1", [](Window& w) { retype(w.TxRemarks, "AWAY"); }, [](Window& w) { w.CmPause_Click(); }, {}},
      {"restart", "1", pauseHere, [](Window& w) { w.CmRestart_Click(); }, {}},
      {"change scheme", "1",
       [](Window& w) {
         w.CmChangeScheme_Click();
         w.applyScheme("SCB");
       },
       [](Window& w) { w.CmChangeScheme_Click(); }, {}},
      // The working product's copies (none here) are what Disable looks for.
      {"disable", "1", {}, [](Window& w) { w.CmDelete_Click(); }, {kDisableQuestion}},
      {"repost", "1", {}, [](Window& w) { w.CmRepost_Click(); }, {}},
      {"canvasser", "601",
       [](Window& w) {
         w.CmEditCan_Click();
         w.CbCancassedBy->setCurrentIndex(2);
         retype(w.TxCanvasName, "NEIGHBOUR");
       },
       [](Window& w) { w.CmEditCan_Click(); }, {}},
      {"address slip", "9", {}, [](Window& w) { w.ChAddress->click(); }, {}},
  };
  const QString written =
      "sch_code, sch_to_date, sch_status, sch_remarks, sch_cancel_flag, sch_can_flag, sch_can_code, sch_can_name,"
      " IFNULL(sch_slip, 'NULL')";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx().UserId = c.user;
    QString serial;
    auto w = shown(&serial);
    if (c.prepare) c.prepare(*w);
    const QString before = stored(serial, written);
    const QStringList copies = amendments(serial) + staged(serial) + lines(serial);
    {
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      other.exec("UPDATE circ_schemedet SET sch_reg_no = 'THEIRS' WHERE sch_slno = ?", {serial});
    }
    plat().clear();
    c.act(*w);
    EXPECT_EQ(plat().texts(), c.messages + QStringList{EntryForm::kChangedElsewhere});
    EXPECT_EQ(stored(serial, written), before);
    EXPECT_EQ(amendments(serial) + staged(serial) + lines(serial), copies);
    EXPECT_EQ(w->TxRegNo->text(), "THEIRS");
    EXPECT_EQ(w->CmChangeScheme->text(), "Change Scheme");
    EXPECT_EQ(w->CmEditCan->text(), "Edit");
    db().exec("DELETE FROM circ_schemedet");
  }
}

TEST_F(SchemeDetailsEditTest, RenewalCopiedToTheDailyBillSystem) {
  const QString outside = extraSchema("dailybill");
  Config::setValue("database/daily_bill_schema", outside);
  QString serial;
  auto w = shown(&serial);
  db().exec("INSERT INTO " + qualified(outside, "qrx_scheme") + " (unit_code, sch_slno) VALUES ('U01', ?)", {serial});
  const auto outsideRow = [&] {
    return dbText(db().scalar("SELECT CONCAT_WS('|', sch_renew_code, sch_renewed_by, sch_renewed_date) FROM " +
                                  qualified(outside, "qrx_scheme") + " WHERE sch_slno = ?",
                              {serial}));
  };
  // Not configured: nothing written, the user told, the window stays.
  w->CmUR_Click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDailyBillServerMessage});
  EXPECT_TRUE(w->isVisible());

  const ServerInfo i = serverInfo();
  Config::setValue("daily_bill/server", i.host);
  Config::setValue("daily_bill/port", i.port);
  Config::setValue("daily_bill/user", i.user);
  Config::setValue("daily_bill/password", i.password);
  // Never renewed: nothing written, the usual message, the window closed.
  plat().clear();
  w->CmUR_Click();
  EXPECT_EQ(plat().texts(), QStringList{kRenewalReportedMessage});
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(outsideRow(), "");

  db().exec("UPDATE circ_schemedet SET sch_renewal = 'SDU0100000077', sch_renewed_by = '43', sch_renewed_date = ?"
            " WHERE sch_slno = ?",
            {dec(9), serial});
  w->show();
  ctx().SelectedCode = serial;
  w->CmCancel_Click();
  EXPECT_EQ(w->LbRenSlNo->text(), "SDU0100000077");
  w->CmUR_Click();
  EXPECT_EQ(outsideRow(), "SDU0100000077|43|2012-12-09");
}

}  // namespace
