// The main menu tree, its conditions and the opening of child windows.
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QSet>
#include <functional>
#include <QVBoxLayout>

#include "FrameFixture.h"
#include "app/core/MainMenuTable.h"
#include "common/core/Config.h"

namespace circ::test {
namespace {

// The fixture adds nothing to FrameTest; the tests differ in how they fill ctx() and in which
// windows they register. What ctx() holds counts both when freshMain() builds the window and
// later, when an item or operation is chosen, so the order of these lines matters in the tests
// below.
class MainMenu : public FrameTest {};

// Qt writes a literal ampersand in an action's text as two, so "P && L" is compared here as "P &
// L". A single ampersand, Qt's mark for a mnemonic, is left in and would make a comparison with a
// plain caption fail.
QString shown(const QAction* a) { return a->text().replace("&&", "&"); }

// The menus and items of the main window, in their order: an entry may be added among them, none
// taken out.
const QStringList kMenuObjects{
      "mnuMasterS", "mnuMAcHeads", "mnuBankMaster", "mnuHolidayMaster", "mnuAgentMaster", "mnuNewAgents",
      "mnuFieldPromoter", "mnuFieldInspector", "mnuAgentSurvey", "mnuEdition", "mnuVehicle", "mnuAreaMaster",
      "mnuAreaPriority", "mnuDroppingPoint", "mnDroppingPointPriority", "mnuLocation", "mnuDistrictMaster",
      "mnuThalukMaster", "mnuPanchayath", "mnuProductMaster", "mnuGroups", "mnuAgentGroups", "mnuProductGroups",
      "mnuCopyTypeMaster", "mnuSubMasters", "mnuSubscriberMaster", "mnuUnionMaster", "mnuShakhaMaster",
      "mnuResidenceAssociation", "mnuWellWisher", "mnuEvents", "mnuSchemeMaster", "mnuSchemeDetails",
      "mnuBrivoScheme", "mnuBRVQPN", "mnuMyBrivo", "mnuSchemeAddress", "mnuSchComplaints", "mnuLumivarta",
      "mnuOSCreate", "mnuOSApproval", "mnuOSStart", "mnuOSChart", "OtherSalesChart", "mnuDropChart",
      "mnuPureSaleDC", "mnuSolvanti", "mnuSponsor", "mnuFree", "mnuProfile", "mnuAmdReason", "mnuTransactions",
      "mnuAmendments", "mnuAmendment", "mnuAmendmentAutomation", "mnuAmendmentAutomationII",
      "mnuSpecificDateAmd", "mnuPromoterCanAmend", "mnuAmendmentConfirmation", "mnuAutoAmend",
      "mnuTransferSpecAmend", "mnuPromoterCanvassedAmendment", "mnuReturn", "mnuSpecialCommChart",
      "mnuAccounts", "mnuTrReceipt", "mnuGeneralReceipts", "mnuJournalentry", "mnuDisChq",
      "mnuPostDatedCheques", "mnuTransferPDC", "mnuTransferTemprec", "mnuTransferTempReturn",
      "mnuTempCollection", "mnuFinalize", "mnuFinaliseAmendments", "mnuFinalizeReceipts", "mnuFinalizeJournals",
      "mnuReports", "mnureceiptS", "mnuRptReceipt", "mnureceiptSummary", "mnuGroupwiseSummary",
      "mnuRptGenReceipt", "mnuRptGenReceiptII", "mnuOnAccGenReceipts", "mnuRptPDChq", "mnuPDGrec",
      "mnuRptJournalentry", "mnuCreditSummary", "mnuGrecDis", "mnuCollectionSummary", "mnuTRList",
      "mnuTRStatus", "mnuTrSearch", "mnuTRStatusSummary", "mnuTRSumPDt", "mnuRptBilling", "mnuIndividualLedger",
      "mnuIndividualLedger2", "mnuIndLedgerBRV", "mnuOnamBonusBRV", "mnuCircBill", "mnuCircBillAud",
      "mnuCirLedgerBrivo", "mnuCirculationLedger", "mnuCirculationLedgerII", "mnuUnbilled", "mnuProforma",
      "mnuIndividualProforma", "mnuProformaInvoiceII", "mnuProformaOS", "mnuProformaOSII",
      "mnuMonthlyOutstanding", "mnuCategroyPAnalysis", "mnuPeriodPforAnalysis", "mnuPeriodicalsII",
      "mnuUnitwisePO", "mnuUnitwiseReport", "mnuVELM", "mnuShakhaRPT", "mnuUnionRPT", "mnuOutstanding",
      "mnuDetailedOutstanding", "mnuOSCons", "mnuOutstandingSummary", "mnuOutstandingSummaryII",
      "mnuAgewiseCreditors", "mnuDebtorsStatement", "mnuPrintOrder", "mnuPO", "mnuAutoAmendList", "mnuPOCons",
      "mnuSevenDayLNHPO", "mnuMultiDaysPrintOrderII", "mnuOtherSales", "mnuOtherSalesII", "mnuAgentPrintOder",
      "mnuPeriodicals", "mnuRptReturns", "mnuBilledReturns", "mnuUnsoldPO", "mnuSevenDayPOBRV",
      "mnuBonusAgents", "mnuInSec", "mnuAgentStatus", "mnuSalaryChart", "mnuSchemeExpiry", "mnuSlipCopies",
      "mnuAuditReports", "mnuCashBook", "mnuTrialBalance", "mnuSalesDayBook", "mnuPORegister", "mnuControl",
      "mnuMISReports", "mnuCollectionTarget", "mnuCollectionTargetII", "mnuCollectionAnalysisChart",
      "mnuMISreceiptSummary", "mnuPLIncome", "mnuPLIncomePeriodicals", "mnuCollectionMonitor",
      "mnuCollectionMonitorII", "mnuDCMonitor", "mnuMISDisChqChart", "mnuMISSchemeDetailsSum",
      "mnuMISSchemeDetails", "mnuMISSchemeDetailsDet", "mnuMISSchemeDetailsDetCopy", "mnuMISSchemeDetailsJXSS",
      "mnuMerixDept", "mnuMerixIndividual", "mnuMerixIndividual2", "mnuSchemeVoucher", "mnuYQSummary",
      "mnuYQDetailed", "mnuPeriodwiseBillAnalysis", "mnuCatBillAnalysis", "mnuPeriodwiseOutstanding",
      "mnuPeriodwiseBillAnalysisII", "mnuCatBillAnalysisII", "mnuMultiDaysAmendment", "mnuMultiDaysAmendII",
      "mnuTools", "mnuChangeFinancialYear", "mnuChangeProduct", "mnuChangeUnit", "mnuUnlock",
      "mnuUpdateSoftware", "mnuChangePassword", "mnuAmendmentUpdate", "mnuCUG", "mnuAdministrativeTools",
      "mnuGenerateBill", "mnuProformaInvoice", "mnuPromoterwiseMIS", "mnuOnamBonus", "mnuShort", "mnuAdmin",
      "mnuTransferScheme", "mnuTransferFree", "muTransferOtherSales", "mnuTransferYQ", "mnuTransferData",
      "mnuTransferTB", "mnuUpdateAgMaster", "mnuSubMenu", "mnuSelectAll", "mnuDeselectAll", "mnuClearAll",
      "mnuSubMenu2", "mnuEditYQ", "mnuHelpMenu", "mnuAmendmentOptions", "mnuExport", "mnuRpt", "mnuSummary",
};

TEST_F(MainMenu, TreeHasItsMenusInOrderWithCaptionsAsWritten) {
  // DOZ is the unit with which the head office's items open in ConditionsOfItems. It is set before
  // freshMain() so that the window is built with it in place.
  ctx().UnitCode = "DOZ";
  frmMain* m = freshMain();
  QStringList bar;
  // The bar also holds the actions of hidden menus, so the visible ones are picked out before the
  // comparison, which checks captions and order together.
  for (QAction* a : m->menuBar()->actions())
    if (a->isVisible()) bar << shown(a);
  EXPECT_EQ(bar, (QStringList{"Masters", "Transactions", "Reports", "Audit Reports", "MIS Reports", "Tools",
                              "Administrative Tools", "Admin"}));
  // The menu's action is asked, not the menu: a QMenu that is not popped up is invisible in any
  // case, whereas its action tells whether the bar offers it.
  for (const char* hidden : {"mnuSubMenu", "mnuSubMenu2", "mnuHelpMenu"})
    EXPECT_FALSE(m->menu(hidden)->menuAction()->isVisible()) << hidden;

  // Submenus nest as the tree says.
  EXPECT_TRUE(m->menu("mnuLocation")->actions().contains(m->action("mnuThalukMaster")));
  EXPECT_TRUE(m->menu("mnuAgentMaster")->actions().contains(m->menu("mnuLocation")->menuAction()));
  EXPECT_TRUE(m->menu("mnuMasterS")->actions().contains(m->menu("mnuAgentMaster")->menuAction()));
  EXPECT_TRUE(m->menu("mnuExport")->actions().contains(m->action("mnuSummary")));
  EXPECT_TRUE(m->menu("mnuRptBilling")->actions().contains(m->action("mnuIndividualLedger2")));

  EXPECT_EQ(shown(m->action("mnuIndividualLedger2")), "Indivudual Ledger 2");
  EXPECT_EQ(shown(m->action("mnuProductGroups")), "Product Goups");
  EXPECT_EQ(shown(m->action("mnuPLIncome")), "Monthly P & L Income Split");
  EXPECT_EQ(shown(m->action("mnuMerixIndividual2")), "Scheme Reports -Contributors/Non Contributors ");
  // Two items carry the same caption, so a caption cannot identify an item. Lookups have to go by
  // object name.
  EXPECT_EQ(shown(m->action("mnuMultiDaysAmendment")), shown(m->action("mnuMultiDaysAmendII")));
  EXPECT_EQ(m->action("mnuAgentPrintOder")->shortcut(), QKeySequence("Ctrl+A"));
  EXPECT_EQ(m->action("mnuChangeFinancialYear")->shortcut(), QKeySequence("Ctrl+Y"));
  EXPECT_EQ(m->action("mnuChangeProduct")->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(m->action("mnuChangeUnit")->shortcut(), QKeySequence("Ctrl+N"));

  // The window holds the table, entry for entry in its order, and nothing else: an entry left out
  // or made twice fails, as does a name two entries share; an entry added to the table does not.
  QStringList listed, built;
  for (const MenuEntry& e : mainMenuTable())
    if (e.kind != MenuKind::Operation) listed << e.object;
  // A set drops repeated names, so the two sizes agree only when every name is unique. With one
  // name used twice in ten entries the set would hold nine.
  EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size()) << "an object name twice in the table";
  // The walk is depth first and enters a menu's name before its contents, so mnuLocation comes
  // ahead of mnuThalukMaster. The table has to list its entries in that same order. It is a
  // std::function because the lambda must be able to call itself by name.
  const std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
    for (QAction* a : actions) {
      if (a->menu()) {
        built << a->menu()->objectName();
        walk(a->menu()->actions());
      } else {
        built << a->objectName();
      }
    }
  };
  walk(m->menuBar()->actions());
  // List equality covers length, order and repeats. An action in the window that the table does
  // not list fails here just as a lost one does.
  EXPECT_EQ(built, listed);
  QStringList kept;
  // Names that kMenuObjects does not know are dropped first, which is what lets an entry be added.
  // If the window has A, X, B and the list A, B, then kept is A, B and passes; B, A or A, A, B
  // would fail.
  for (const QString& o : built)
    if (kMenuObjects.contains(o)) kept << o;
  EXPECT_EQ(kept, kMenuObjects) << "an entry of the menu taken out, made twice or moved";
  for (const MenuEntry& e : mainMenuTable()) {
    if (e.kind == MenuKind::Operation) continue;
    // The walk sees what hangs in the menus, while findChildren searches all objects below the
    // window. A second object with the same name that was made but never put in a menu is
    // therefore caught here.
    const qsizetype made = e.kind == MenuKind::Menu ? m->findChildren<QMenu*>(e.object).size()
                                                    : m->findChildren<QAction*>(e.object).size();
    EXPECT_EQ(made, 1) << e.object.toStdString();
  }
  // An item is shown unless the table hides it, and a hidden one cannot be chosen either.
  for (const MenuEntry& e : mainMenuTable()) {
    // Items with the Popup action and mnuAmendmentOptions are left out, so this loop promises
    // nothing about their visibility.
    if (e.kind != MenuKind::Item || e.action == MenuAction::Popup || e.object == "mnuAmendmentOptions") continue;
    QAction* a = m->action(e.object);
    ASSERT_NE(a, nullptr) << e.object.toStdString();
    // Visibility has to follow the table's flag alone. An item that the current user or product
    // may not use is still expected to be visible here, its condition being applied when it is
    // chosen.
    EXPECT_EQ(a->isVisible(), !e.hidden) << e.object.toStdString();
    if (e.hidden) {
      EXPECT_FALSE(a->isEnabled()) << e.object.toStdString();
    }
  }
}

TEST_F(MainMenu, ConditionsOfItems) {
  // A row sets product, user and unit, chooses the item, and states whether the named window must
  // then exist and the exact text shown. Blanks at the end of a message count.
  struct Case {
    const char* item;
    const char* window;
    const char* product;
    const char* user;
    const char* unit;
    bool opens;
    const char* message;
  };
  // Rows for one item change one value at a time to isolate a condition. With ZAV and DOZ,
  // mnuGenerateBill refuses user 2 with a message and opens for user 19; under U01 it stays silent
  // even for user 1. A condition belongs to the item, not the window: for BRV, mnuOtherSales opens
  // frmLumivartaList while mnuOSCreate does not.
  const Case cases[] = {
      {"mnuTrReceipt", "frmCircReceiptList", "ZAV", "5", "U01", true, ""},
      {"mnuBRVQPN", "frmBRVSchemeDetailsList", "ZAV", "1", "U01", false, ""},
      {"mnuBRVQPN", "frmBRVSchemeDetailsList", "BRV", "5", "U01", true, ""},
      {"mnuMyBrivo", "frmMyBrivoList", "ZAV", "1", "U01", false, ""},
      {"mnuTransferTemprec", "frmTransferTempReceipt", "ZAV", "1", "U01", false, ""},
      {"mnuTransferTempReturn", "frmTransferTempReturn", "BRV", "1", "U01", true, ""},
      {"mnuTempCollection", "frmTempCollection", "ZAV", "1", "U01", false, ""},
      {"mnuSchemeDetails", "frmSchemeDetailsList", "BRV", "1", "U01", false, ""},
      {"mnuSchemeDetails", "frmSchemeDetailsList", "ZAV", "1", "U01", true, ""},
      {"mnuOutstandingSummary", "frmrptAgentwiseOutStandingSummary", "BRV", "1", "U01", false, ""},
      {"mnuOSCreate", "frmLumivartaList", "BRV", "1", "U01", false, ""},
      {"mnuOtherSales", "frmLumivartaList", "BRV", "1", "U01", true, ""},
      {"mnuOSStart", "frmOSStartCopy", "ZAV", "1", "U01", true, ""},
      {"mnuAgentSurvey", "frmSurveytList", "BRV", "1", "U01", false, ""},
      {"mnuAgentSurvey", "frmSurveytList", "ZAV", "5", "U01", true, ""},
      // The head office's menu.
      {"mnuGenerateBill", "frmGenerateBill", "WKLY", "1", "DOZ", false, ""},
      {"mnuGenerateBill", "frmGenerateBill", "ZAV", "2", "DOZ", false, "You are not allowed to perform this task.   "},
      {"mnuGenerateBill", "frmGenerateBill", "ZAV", "19", "DOZ", true, ""},
      {"mnuGenerateBill", "frmGenerateBill", "ZAV", "1", "U01", false, ""},
      {"mnuProformaInvoice", "frmProforma", "ZAV", "5", "DOZ", true, ""},
      {"mnuProformaInvoice", "frmProforma", "ZAV", "5", "U01", false, ""},
      {"mnuShort", "frmShort", "ZAV", "2", "DOZ", false, ""},
      {"mnuShort", "frmShort", "ZAV", "1", "DOZ", true, ""},
      // The super user's menu.
      {"mnuTransferData", "frmTransferData", "ZAV", "1", "U01", true, ""},
      {"mnuTransferData", "frmTransferData", "ZAV", "2", "U01", false, ""},
      // Hidden items never open anything.
      {"mnuTransferScheme", "frmTransferScheme", "ZAV", "1", "DOZ", false, ""},
      {"mnuDebtorsStatement", "frmrptDebtorsStatement", "ZAV", "1", "U01", false, ""},
      {"mnuMultiDaysAmendII", "frmAmendMultidaysII_Copy", "ZAV", "1", "U01", false, ""},
      {"mnuMultiDaysAmendment", "frmAmendMultidaysII", "ZAV", "1", "U01", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2 user %3 unit %4").arg(c.item, c.product, c.user, c.unit).toStdString());
    ctx().ProductCode = c.product;
    ctx().UserId = c.user;
    ctx().UnitCode = c.unit;
    // The window is registered even for rows that expect nothing to open. Otherwise such a row
    // could pass merely because the name was unknown, without its condition being tested.
    standIn(c.window);
    frmMain* m = freshMain();
    // Cleared after the window is built, so that neither an earlier row nor the building itself
    // adds to the messages checked below.
    plat().clear();
    m->action(c.item)->trigger();
    EXPECT_EQ(child(c.window) != nullptr, c.opens);
    // The texts are joined, so one comparison checks both wording and number: an empty expectation
    // means that nothing was said, and a second message would bring in a bar and fail.
    EXPECT_EQ(plat().texts().join('|'), QString(c.message));
    if (!plat().messages.empty()) {
      EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
    }
  }
}

TEST_F(MainMenu, PermittedUsersComeFromTheInstallation) {
  ctx().UnitCode = "DOZ";
  standIn("frmGenerateBill");
  // The configured list replaces the usual users instead of adding to them: 77 gains the right,
  // while 19, who may open this window in ConditionsOfItems, loses it, and user 1 has no
  // exemption. The blank after the comma is deliberate input, since 77 must be recognised in spite
  // of it.
  Config::setValue("rights/bill_generation", "5, 77");
  // The first element is written out as a std::pair to fix the type of the list; the bare braces
  // after it convert to that type.
  for (const auto& [user, opens] : {std::pair{"77", true}, {"19", false}, {"1", false}}) {
    SCOPED_TRACE(user);
    ctx().UserId = user;
    frmMain* m = freshMain();
    m->action("mnuGenerateBill")->trigger();
    EXPECT_EQ(child("frmGenerateBill") != nullptr, opens);
  }
}

TEST_F(MainMenu, OpenOperationsKeepTheirConditions) {
  frmMain* m = freshMain();
  standIn("frmDeleteAmendment");
  // One main window serves the whole test while the user changes from 2 to 125 to 1. The condition
  // must therefore be read at each call and not remembered from when the window was built.
  ctx().UserId = "2";
  EXPECT_EQ(m->openOperation("frmDeleteAmendment"), nullptr);
  EXPECT_EQ(m->openOperation("frmAgmasterTransfer"), nullptr);
  ctx().UserId = "125";
  EXPECT_NE(m->openOperation("frmDeleteAmendment"), nullptr);
  ctx().UserId = "1";
  QWidget* t = m->openOperation("frmAgmasterTransfer");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->windowTitle(), "Agent Master Transfer");
  QWidget* d = m->openOperation("frmDateSettings");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Periodicals Billing Date");
  // An unknown name gives a null pointer just as a refused user does, and the next line shows that
  // neither case says anything. A caller cannot tell the two apart from the result.
  EXPECT_EQ(m->openOperation("frmNoSuchWindow"), nullptr);
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(MainMenu, OpenWindowIsBroughtToFrontNotOpenedAgain) {
  frmMain* m = freshMain();
  standIn("frmCircReceiptList");
  standIn("frmJournalEntryList");
  m->action("mnuTrReceipt")->trigger();
  QWidget* receipts = child("frmCircReceiptList");
  ASSERT_NE(receipts, nullptr);
  // A second window is opened so that the first is no longer the current one. Without it, the
  // later check that the receipts came to the front would prove nothing.
  m->action("mnuJournalentry")->trigger();
  EXPECT_EQ(m->mdi()->currentSubWindow()->widget(), child("frmJournalEntryList"));
  // The parent of a child form is its MDI subwindow, and that is what gets minimized. Choosing the
  // item again has to find the form in that state too.
  receipts->parentWidget()->showMinimized();

  m->action("mnuTrReceipt")->trigger();
  // The counter stands at two, one for receipts and one for journals. A third would mean that a
  // new window was made, even if an old one had been closed in exchange.
  EXPECT_EQ(StandIn::created, 2);
  EXPECT_EQ(m->childForms().size(), 2);
  EXPECT_EQ(child("frmCircReceiptList"), receipts);
  EXPECT_EQ(m->mdi()->currentSubWindow()->widget(), receipts);

  // Two items share one window.
  standIn("frmLedgerII");
  m->action("mnuCircBill")->trigger();
  m->action("mnuCirLedgerBrivo")->trigger();
  // Both items were chosen, yet the count rises from 2 to 3 and not to 4: the second choice found
  // the window the first had opened.
  EXPECT_EQ(StandIn::created, 3);
  // The name is matched without regard to case, but as a whole: frmLedgerIINew begins with a
  // loaded name and is still not loaded. The main window does not count as one of its own forms.
  EXPECT_TRUE(m->IsFormLoaded("FRMLEDGERII"));
  EXPECT_FALSE(m->IsFormLoaded("frmMain"));
  EXPECT_FALSE(m->IsFormLoaded("frmLedgerIINew"));
}

TEST_F(MainMenu, AnItemOpeningANewWindowEachTimeLeavesTheOthersOpen) {
  frmMain* m = freshMain();
  standIn("frmrptMISYQDetSummary");
  standIn("frmrptMISYQDet");
  // The matches keep the order of childForms(). The checks below rely on that order being the
  // order of opening, with the newest summary at index 1.
  const auto named = [m](const QString& name) {
    QList<QWidget*> out;
    for (QWidget* w : m->childForms())
      if (w->objectName() == name) out << w;
    return out;
  };
  m->action("mnuYQSummary")->trigger();
  m->action("mnuYQSummary")->trigger();
  const QList<QWidget*> summaries = named("frmrptMISYQDetSummary");
  // An ASSERT, because the lines below index both elements and must not run with fewer.
  ASSERT_EQ(summaries.size(), 2);
  EXPECT_NE(summaries[0], summaries[1]);
  EXPECT_EQ(m->mdi()->currentSubWindow()->widget(), summaries[1]);
  // The detail window stays one window.
  m->action("mnuYQDetailed")->trigger();
  m->action("mnuYQDetailed")->trigger();
  EXPECT_EQ(named("frmrptMISYQDet").size(), 1);
  // Two summaries and one detail window make three; a second detail window would make four.
  EXPECT_EQ(StandIn::created, 3);
  // Closing one summary leaves the other as it is.
  summaries[0]->close();
  // The list of forms is read only after settle(), and summaries[0] is not used again once closed,
  // because the object may be gone by then.
  settle();
  EXPECT_EQ(named("frmrptMISYQDetSummary"), QList<QWidget*>{summaries[1]});
  // This flag in the table is what separates the two behaviours: set, every choice makes a new
  // window; clear, the open one is reused.
  EXPECT_TRUE(findMenuEntry("mnuYQSummary")->each);
  EXPECT_FALSE(findMenuEntry("mnuYQDetailed")->each);
}

TEST_F(MainMenu, ProformaOutstandingOpensAFreshWindowAtEveryChoiceAndTheMonthlyOneComesToTheFront) {
  frmMain* m = freshMain();
  const auto count = [m](const QString& name) {
    int n = 0;
    // The comparison yields a bool that is added as 0 or 1, so n ends as the number of open forms
    // with that name.
    for (QWidget* w : m->childForms()) n += w->objectName() == name;
    return n;
  };
  EXPECT_TRUE(findMenuEntry("mnuProformaOS")->each);
  EXPECT_TRUE(findMenuEntry("mnuProformaOSII")->each);
  m->action("mnuProformaOS")->trigger();
  m->action("mnuProformaOS")->trigger();
  EXPECT_EQ(count("frmrptProformaOutStanding"), 2);
  m->action("mnuMonthlyOutstanding")->trigger();
  m->action("mnuMonthlyOutstanding")->trigger();
  EXPECT_EQ(count("frmrptProformaMonthlyOutStanding"), 1);
  m->action("mnuUnitwiseReport")->trigger();
  EXPECT_EQ(count("frmrptPeriodicalsOs"), 1);
}

TEST_F(MainMenu, CollectionAnalysisChartOpensAFreshWindowAtEveryChoiceAndTheOlderChartNone) {
  frmMain* m = freshMain();
  const auto count = [m](const QString& name) {
    int n = 0;
    for (QWidget* w : m->childForms()) n += w->objectName() == name;
    return n;
  };
  EXPECT_TRUE(findMenuEntry("mnuCollectionAnalysisChart")->each);
  m->action("mnuCollectionAnalysisChart")->trigger();
  m->action("mnuCollectionAnalysisChart")->trigger();
  EXPECT_EQ(count("frmrptCollectionAnalysis"), 2);
  // The older chart is an operation of the main window that no menu entry opens.
  EXPECT_TRUE(WindowRegistry::has("frmrptZavCollectionAlanysis"));
  // An operation is found by its own object name in the table, here the window's name with open_
  // in front, and not by the bare window name.
  const MenuEntry* older = findMenuEntry("open_frmrptZavCollectionAlanysis");
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(older->kind, MenuKind::Operation);
  // Registration and a table entry open nothing by themselves, and choosing the newer chart twice
  // must not have brought this one up either.
  EXPECT_EQ(count("frmrptZavCollectionAlanysis"), 0);
}

TEST_F(MainMenu, WindowsNotBuiltOpenNothing) {
  frmMain* m = freshMain();
  const QStringList names = menuWindowNames();
  EXPECT_TRUE(names.contains("frmCircReceiptList"));
  EXPECT_TRUE(names.contains("frmUserGroups"));
  int tried = 0;
  for (const MenuEntry& e : mainMenuTable()) {
    // The loop picks items that would open a window if one were registered under their name.
    // Operations are skipped because they have no action in the menus to trigger.
    if (e.kind != MenuKind::Item || e.action != MenuAction::Open || WindowRegistry::has(e.window)) continue;
    m->action(e.object)->trigger();
    ++tried;
  }
  // Guards against a loop that found nothing to try and so passed without testing. It also means
  // that the test needs at least one Open item without a window: once all have one, it fails here.
  EXPECT_GT(tried, 0);
  EXPECT_TRUE(m->childForms().isEmpty());
  EXPECT_EQ(m->OpenChildForm("frmNoSuchWindow"), nullptr);
  EXPECT_TRUE(plat().messages.empty());
}

// Menus and windows meet by name only: a name in the table that no window registers opens
// nothing without a word. Every item, Tools entry and open operation that opens a window names a
// built one, and a Tools entry opens the window it names; the one item left without a window is
// named here and may stay so only while nothing can reach it.
TEST_F(MainMenu, EveryItemAndOperationThatOpensAWindowNamesABuiltOne) {
  const QString withoutWindow = "mnuMultiDaysAmendII";  // hidden and disabled
  const QString opensNoWindow = "mnuUpdateSoftware";    // opens the update location and ends
  int items = 0, tools = 0, operations = 0;
  for (const MenuEntry& e : mainMenuTable()) {
    if (e.action != MenuAction::Open && e.action != MenuAction::Frame) continue;
    SCOPED_TRACE(e.object.toStdString() + " -> " + e.window.toStdString());
    if (e.object == withoutWindow) {
      // This fails as soon as the window gets registered, so the exception cannot outlive its
      // reason. The two checks after it keep the entry both hidden and disabled as long as the
      // exception stands.
      EXPECT_FALSE(WindowRegistry::has(e.window)) << "it has a window now: no longer name it here";
      EXPECT_TRUE(e.hidden);
      EXPECT_TRUE(e.disabled);
      continue;
    }
    if (e.object == opensNoWindow) {
      EXPECT_TRUE(e.window.isEmpty());
      continue;
    }
    EXPECT_TRUE(WindowRegistry::has(e.window)) << "no window of that name is built";
    // The kind is looked at before the action, so an operation counts as an operation whatever its
    // action is, and tools holds Frame entries of the menus alone.
    if (e.kind == MenuKind::Operation) ++operations;
    else if (e.action == MenuAction::Frame) ++tools;
    else ++items;
  }
  // These floors notice a table or filter that has lost most of its entries, which the loop alone
  // would pass. They are strict: 150 items fail and 151 pass.
  EXPECT_GT(items, 150);
  EXPECT_GT(tools, 0);
  EXPECT_GT(operations, 20);

  // The item without a window cannot be seen or chosen, and choosing it opens nothing.
  frmMain* m = freshMain();
  const MenuEntry* left = findMenuEntry(withoutWindow);
  ASSERT_NE(left, nullptr);
  QAction* a = m->action(withoutWindow);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(a->isEnabled());
  a->trigger();
  EXPECT_TRUE(m->childForms().isEmpty());

  // Each Tools entry with a window opens the one the table names.
  for (const MenuEntry& e : mainMenuTable()) {
    if (e.action != MenuAction::Frame || e.window.isEmpty()) continue;
    SCOPED_TRACE(e.object.toStdString());
    // A new main window for each entry keeps a form opened by the previous entry from being taken
    // for this one's. The pointer m from above is not used from here on.
    frmMain* main = freshMain();
    main->action(e.object)->trigger();
    QWidget* opened = child(e.window);
    // A Tools entry may open its window outside the MDI area, so top-level widgets are searched
    // when no child was found. The list includes widgets that exist but are not shown, hence the
    // visibility test.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!opened && w->isVisible() && w->objectName() == e.window) opened = w;
    EXPECT_NE(opened, nullptr) << e.window.toStdString() << " did not open";
    // A window that is not among the child forms could outlast this main window and be found by a
    // later round, so it is deleted here. Child forms are left to the main window.
    if (opened && !main->childForms().contains(opened)) delete opened;
  }
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(MainMenu, ShortcutsActWhileATextBoxOfAChildWindowHasTheFocus) {
  struct Case {
    Qt::Key key;
    const char* opens;    // the window the shortcut opens, or empty
    const char* message;  // what it says with a child window open, or empty
  };
  // The key for frmAgentPO works with a child form open, while the other three are answered with
  // the request to close all forms. The form added in the loop is what makes that message due.
  const Case cases[] = {
      {Qt::Key_A, "frmAgentPO", ""},
      {Qt::Key_Y, "", "Close All forms and try again!!!!"},
      {Qt::Key_P, "", "Close All forms and try again!!!!"},
      {Qt::Key_N, "", "Close All forms and try again!!!!"},
  };
  standIn("frmAgentPO");
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key | Qt::ControlModifier).toString().toStdString());
    frmMain* m = freshMain();
    auto* form = new QWidget();
    form->setObjectName("frmWithBox");
    auto* box = new QLineEdit("typed text", form);
    (new QVBoxLayout(form))->addWidget(box);
    m->addChild(form);
    box->setFocus();
    // The text must start out unselected, since an empty selection is what later shows that the
    // box did not act on the key.
    box->deselect();
    plat().clear();
    // A focused QLineEdit normally claims editing keys such as Ctrl+A for itself before a shortcut
    // sees them. Had it done so here, selectedText() would be "typed text" and the menu item would
    // not have run.
    QTest::keyClick(box, c.key, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), "");
    EXPECT_EQ(box->text(), "typed text");
    // Looks at the first character: an empty string starts with its terminator, so rows that open
    // no window skip the check.
    if (*c.opens) {
      EXPECT_NE(child(c.opens), nullptr);
    }
    EXPECT_EQ(plat().texts().join('|'), QString(c.message));
  }
  // Keys that no menu item takes stay with the box.
  frmMain* m = freshMain();
  auto* box = new QLineEdit("typed text");
  box->setObjectName("frmBox");
  m->addChild(box);
  box->setFocus();
  // The cursor goes to the start without selecting, so that Shift+End selects all ten characters.
  // The steps build on one another: the cut needs that selection, and the undo needs the cut.
  // Giving one of these keys to a menu item would break the chain.
  box->home(false);
  QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(box->selectedText(), "typed text");
  QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "");
  QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(box->text(), "typed text");
}

TEST_F(MainMenu, CollectionTargetOpensAFreshWindowAtEveryChoiceAndTheOthersStaySingle) {
  frmMain* m = freshMain();
  const auto count = [m](const QString& name) {
    int n = 0;
    for (QWidget* w : m->childForms()) n += w->objectName() == name;
    return n;
  };
  EXPECT_TRUE(findMenuEntry("mnuCollectionTarget")->each);
  const MenuEntry* ii = findMenuEntry("mnuCollectionTargetII");
  // The second entry must be hidden, disabled and without the flag for a new window at each
  // choice; losing one of the three fails the line.
  EXPECT_TRUE(ii->hidden && ii->disabled && !ii->each);
  m->action("mnuCollectionTarget")->trigger();
  m->action("mnuCollectionTarget")->trigger();
  EXPECT_EQ(count("frmrptCollectionTarget"), 2);
  // The backup window has no menu item, only an operation that opens it.
  bool operation = false;
  // The result stays false if no entry names the window. If several did, the last one in the table
  // would decide.
  for (const MenuEntry& e : mainMenuTable())
    if (e.window == "frmrptCollectionTarget_Backup") operation = e.kind == MenuKind::Operation;
  EXPECT_TRUE(operation);
  EXPECT_TRUE(WindowRegistry::has("frmrptCollectionTarget_Backup"));
}

}  // namespace
}  // namespace circ::test
