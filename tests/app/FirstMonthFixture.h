#pragma once
// A new installation's first days through the windows alone: set-up on an empty server and
// "admin" logged in (NewInstallation), then the masters an agent needs, agents and their copies
// entered as a clerk enters them, each window's messages looked at as they come.
#include <QTableWidget>
#include <functional>

#include "NewInstallationFixture.h"
#include "accounts/ui/frmCircReceipt.h"
#include "common/ui/WindowRegistry.h"
#include "copies/ui/frmAmendments.h"
#include "copies/ui/frmDatedChange.h"
#include "copies/ui/frmDatedChangeTransfer.h"
#include "masters/ui/TerritoryOfficerMaster.h"
#include "masters/ui/frmAgentMaster.h"
#include "masters/ui/frmAreaMaster.h"
#include "masters/ui/frmDroppingPointMaster.h"
#include "masters/ui/frmFieldPromoterMaster.h"
#include "masters/ui/frmSubEditionMaster.h"
#include "masters/ui/frmVehicleMaster.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"

namespace circ::test {

// The names of the masters an agent points at; a lookup finds each by its first word.
struct SiteMasters {
  QString area = "Market", route = "North Run", editionCode = "E01", edition = "City Edition",
          droppingPoint = "Bus Stand", officer = "Mathew", promoterCode = "FP01", promoter = "Anil";
};
inline QString firstWord(const QString& name) { return name.section(' ', 0, 0); }

class FirstMonthSite : public NewInstallation {
 protected:
  // The installation's year starts on 1 April of this year.
  static int startYear() {
    const QDate today = QDate::currentDate();
    return today.month() >= 4 ? today.year() : today.year() - 1;
  }
  static QDate day(int month, int d) { return QDate(month >= 4 ? startYear() : startYear() + 1, month, d); }

  // Every message shown since the last look, and forgotten.
  QStringList shown() {
    const QStringList out = plat.texts();
    plat.clear();
    return out;
  }
  // F1 in the box, taking the row that typing `search` finds.
  static void pick(QLineEdit* box, const QString& search) {
    box->setFocus();
    answerNextLookup(search);
    QTest::keyClick(box, Qt::Key_F1);
  }
  static void activate(QWidget* w) {
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
  }
  // A new record of a master window: F2, the boxes filled, F5, and no message.
  template <class Window>
  void enterNew(const char* what, const std::function<void(Window&)>& fill) {
    Window w;
    activate(&w);
    QTest::keyClick(&w, Qt::Key_F2);
    fill(w);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << what;
  }

  // The masters an agent of the working product points at, each a new record of its window,
  // named as `m` names them (the area in the city's group); the promoter works for `product`
  // (the product's name).
  void enterMasters(const QString& product = "Daily", const SiteMasters& m = {}) {
    enterNew<frmAreaMaster>("area", [&m](frmAreaMaster& w) {
      retype(w.TxName, m.area);
      pick(w.TxRouteCode, "City");
    });
    enterNew<frmVehicleMaster>("route", [&m](frmVehicleMaster& w) { retype(w.TxName, m.route); });
    enterNew<frmSubEditionMaster>("edition", [&m](frmSubEditionMaster& w) {
      retype(w.TxCode, m.editionCode);
      retype(w.TxName, m.edition);
    });
    enterNew<frmDroppingPointMaster>("dropping point", [&m](frmDroppingPointMaster& w) {
      retype(w.TxName, m.droppingPoint);
      pick(w.TxVehicle, firstWord(m.route));
      pick(w.TxRouteCode, firstWord(m.edition));
    });
    enterNew<frmFieldInspectorMaster>("territory officer", [&m](frmFieldInspectorMaster& w) {
      retype(w.TxInspectorName, m.officer);
      retype(w.Txaddress1, "Kottayam");
    });
    enterNew<frmFieldPromoterMaster>("promoter", [&](frmFieldPromoterMaster& w) {
      retype(w.TxPromoterCode, m.promoterCode);
      retype(w.TxPromoterName, m.promoter);
      retype(w.Txaddress1, "Pala");
      pick(w.TxInspectorCode, firstWord(m.officer));
      pick(w.TxProductCode, product);
    });
  }
  // The receipt's amount typed, and the same on its first product line.
  static void typeAmount(frmCircReceipt& w, const QString& amount) {
    w.TxAmount->setFocus();
    w.TxAmount->selectAll();
    QTest::keyClicks(w.TxAmount, amount);
    QTest::keyClick(w.TxAmount, Qt::Key_Return);
    QTest::keyClicks(w.GrCal->editor(), amount);
    QTest::keyClick(w.GrCal->editor(), Qt::Key_Return);
  }
  // A working unit `code` from the set-up tool, with the program's own configuration, chosen in
  // Tools > Change Unit.
  void workInUnit(const QString& code, const QString& name) {
    QString out;
    ASSERT_EQ(runSetUpTool({"--add-unit", code, name}, &out), 0) << out.toStdString();
    std::unique_ptr<QWidget> w(WindowRegistry::create("frmSwitch"));
    ASSERT_NE(w, nullptr);
    activate(w.get());
    chooseUnit(w.get(), code);
    ASSERT_EQ(ctx().UnitCode, code);
    shown();
  }
  // The agent `code` ("A100", "Ravi Stores" unless told), a stall agency of `product` (its name)
  // on the window's terms, or on those `terms` sets in the agent's line, pointing at the masters
  // `m` names. With `refusedCodes`, the area codes a newcomer typed by hand are tried first.
  void enterAgent(bool refusedCodes = false, const QString& code = "A100", const QString& name = "Ravi Stores",
                  const QString& product = "Daily", const std::function<void(frmAgentMaster&)>& terms = {},
                  const SiteMasters& m = {}) {
    {
      frmAgentMaster w;
      activate(&w);
      QTest::keyClick(&w, Qt::Key_F2);
      retype(w.TxAgentName, name);
      retype(w.TxLocation, "Pala");
      retype(w.Txaddress1, "Main Road");
      w.DtDOB->setDate(QDate(1970, 1, 2));
      w.ChMalayalam->setChecked(false);
      w.ChStall->setChecked(true);
      w.SSTab->setCurrentIndex(1);
      activate(&w);
      retype(w.TxAgentCode, code);
      pick(w.TxProductCode, product);
      if (terms) terms(w);
      pick(w.TxPromoterCode, m.promoter);
      pick(w.TxEditionCode, firstWord(m.edition));
      pick(w.TxVehicleCode, firstWord(m.route));
      if (refusedCodes) {
        // Codes no area holds, typed in its box, are refused naming it, nothing listed.
        for (const QString typed : {"XYZ", "01-Nov-2026"}) {
          retype(w.TxAreaCode, typed);
          pick(w.TxDroppingPoint, firstWord(m.droppingPoint));
          w.CmAppend->click();
          EXPECT_EQ(shown(), QStringList{"Please Check the Area Code .   "}) << typed.toStdString();
          EXPECT_TRUE(w.lines().isEmpty());
        }
      }
      pick(w.TxAreaCode, m.area);
      pick(w.TxDroppingPoint, firstWord(m.droppingPoint));
      w.CmAppend->click();
      EXPECT_EQ(shown(), QStringList{}) << "agent line";
      QTest::keyClick(&w, Qt::Key_F5);
      EXPECT_EQ(shown(), QStringList{}) << "agent";
    }
  }
  // Two billable free copies of the agent that typing `agent` finds, from `from`, in the
  // amendment window, for the reason "New Agency" (entered before): what the window said.
  QStringList giveBilledFree(const QDate& from, const QString& agent) {
    frmAmendments w;
    activate(&w);
    w.SetForm(from);
    pick(w.TxCopyType, "BILLED");
    pick(w.TxAgentCode, agent);
    retype(w.TxPlus, "2");
    pick(w.TxReason, "New");
    QTest::keyClick(&w, Qt::Key_F5);
    return shown();
  }
  // `copies` copies of the agent from `from`, given as a change for a chosen day and transferred;
  // the agent's serial as the window showed it. The agent is the one typing `agent` finds in the
  // lookup (the first one listed unless told).
  QString giveCopies(int copies, const QDate& from, const QString& agent = {}) {
    QString serial;
    {
      frmSpecificDateAmendment w;
      activate(&w);
      pick(w.TxAgentCode, agent);
      serial = w.LbSerialNo->text();
      w.PlaceEditor(0, 3);
      w.TxMove->setText(QString::number(copies));
      QTest::keyClick(w.TxMove, Qt::Key_Return);
      w.DtMove->setDate(from);
      QTest::keyClick(w.DtMove, Qt::Key_Return);
      w.CmAdd->click();
      w.CmNew->click();
      EXPECT_EQ(shown(), QStringList{}) << "change for a day";
    }
    {
      frmSpecAmendConfirmation w;
      activate(&w);
      w.findChild<QDateEdit*>("DtAmend")->setDate(from);
      w.CmUpdate->click();
      EXPECT_EQ(shown(), QStringList{"Temporary Amendments Transferred.  "}) << "transfer";
    }
    return serial;
  }
};

}  // namespace circ::test
