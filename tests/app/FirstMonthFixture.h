#pragma once
// A new installation's first days through the windows alone: set-up on an empty server and
// "admin" logged in (NewInstallation), then the masters an agent needs, agents and their copies
// entered as a clerk enters them, each window's messages looked at as they come.
#include <functional>

#include "NewInstallationFixture.h"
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

// What an agent's line is chosen by in its lookups: the masters enterMasters writes unless told.
struct AgentPlaces {
  QString promoter = "Anil", edition = "City", route = "North", area = "Market", droppingPoint = "Bus";
};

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

  // The masters an agent points at, each a new record of its window; the promoter works for
  // `product` (the product's name).
  void enterMasters(const QString& product = "Daily") {
    enterNew<frmAreaMaster>("area", [](frmAreaMaster& w) {
      retype(w.TxName, "Market");
      pick(w.TxRouteCode, "City");
    });
    enterNew<frmVehicleMaster>("route", [](frmVehicleMaster& w) {
      retype(w.TxName, "North Run");
    });
    enterNew<frmSubEditionMaster>("edition", [](frmSubEditionMaster& w) {
      retype(w.TxCode, "E01");
      retype(w.TxName, "City Edition");
    });
    enterNew<frmDroppingPointMaster>("dropping point", [](frmDroppingPointMaster& w) {
      retype(w.TxName, "Bus Stand");
      pick(w.TxVehicle, "North");
      pick(w.TxRouteCode, "City");
    });
    enterNew<frmFieldInspectorMaster>("territory officer", [](frmFieldInspectorMaster& w) {
      retype(w.TxInspectorName, "Mathew");
      retype(w.Txaddress1, "Kottayam");
    });
    enterNew<frmFieldPromoterMaster>("promoter", [&product](frmFieldPromoterMaster& w) {
      retype(w.TxPromoterCode, "FP01");
      retype(w.TxPromoterName, "Anil");
      retype(w.Txaddress1, "Pala");
      pick(w.TxInspectorCode, "Mat");
      pick(w.TxProductCode, product);
    });
  }
  // The agent `code` ("A100", "Ravi Stores" unless told), a stall agency of `product` (its name)
  // on the window's terms, or on those `terms` sets in the agent's line. With `refusedCodes`, the
  // area codes a newcomer typed by hand are tried first.
  void enterAgent(bool refusedCodes = false, const QString& code = "A100", const QString& name = "Ravi Stores",
                  const QString& product = "Daily", const std::function<void(frmAgentMaster&)>& terms = {},
                  const AgentPlaces& places = {}) {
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
      pick(w.TxPromoterCode, places.promoter);
      pick(w.TxEditionCode, places.edition);
      pick(w.TxVehicleCode, places.route);
      if (refusedCodes) {
        // Codes no area holds, typed in its box, are refused naming it, nothing listed.
        for (const QString typed : {"XYZ", "01-Nov-2026"}) {
          retype(w.TxAreaCode, typed);
          pick(w.TxDroppingPoint, places.droppingPoint);
          w.CmAppend->click();
          EXPECT_EQ(shown(), QStringList{"Please Check the Area Code .   "}) << typed.toStdString();
          EXPECT_TRUE(w.lines().isEmpty());
        }
      }
      pick(w.TxAreaCode, places.area);
      pick(w.TxDroppingPoint, places.droppingPoint);
      w.CmAppend->click();
      EXPECT_EQ(shown(), QStringList{}) << "agent line";
      QTest::keyClick(&w, Qt::Key_F5);
      EXPECT_EQ(shown(), QStringList{}) << "agent";
    }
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
