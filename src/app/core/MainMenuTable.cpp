/*
 * Keeps the main window's menu as one flat, ordered list and answers questions about it: which row
 * has an object name, which operation opens a window, which menu a row hangs under, which windows
 * the list names, and whether a row may run for a given product and user. The tree is not stored;
 * it follows from each row's level and position, so the order of the rows is itself data. The list
 * is built once, on first use, and the lookups hand out pointers and indexes into that single
 * constant copy.
 */
#include "app/core/MainMenuTable.h"

#include <QHash>

#include "common/core/Config.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

// The short helpers below all end here, so a row's kind and action are paired in one place. Fields
// not set here stay as MenuEntry itself starts them; a row that needs more, such as a product or
// user condition, chains further calls onto the returned entry in buildTable.
MenuEntry entry(int level, MenuKind kind, const QString& object, const QString& caption, MenuAction action,
                const QString& window) {
  MenuEntry e;
  e.level = level;
  e.kind = kind;
  e.object = object;
  e.caption = caption;
  e.action = action;
  e.window = window;
  return e;
}
// Opens a submenu: the rows that follow with a level one higher belong to it, until another menu
// of the same level begins. For example mnuLocation at level 2 holds the three level 3 rows after
// it. A menu has no action and no window, so menuWindowNames passes over it.
MenuEntry menu(int level, const QString& object, const QString& caption) {
  return entry(level, MenuKind::Menu, object, caption, MenuAction::None, {});
}
// The usual row, which opens a window. The window name need not be unique: frmLedgerII stands
// behind both mnuCircBill and mnuCirLedgerBrivo. The object name should be, because findMenuEntry
// finds a row by it.
MenuEntry item(int level, const QString& object, const QString& caption, const QString& window) {
  return entry(level, MenuKind::Item, object, caption, MenuAction::Open, window);
}
// An item that does nothing when chosen. It has the kind Item, so it differs from item() rows by
// its action and its empty window.
MenuEntry none(int level, const QString& object, const QString& caption) {
  return entry(level, MenuKind::Item, object, caption, MenuAction::None, {});
}
// Like item(), but with the action Frame in place of Open, so the code that runs the entry can
// tell the two apart. The window may be empty, as for mnuUpdateSoftware, so code that reads window
// from a Frame row has to allow for that.
MenuEntry frame(int level, const QString& object, const QString& caption, const QString& window) {
  return entry(level, MenuKind::Item, object, caption, MenuAction::Frame, window);
}
// A row without a window whose action is Popup. The rows built with it all sit under the hidden
// top menus at the end of the menu part of the table, directly or through mnuExport.
MenuEntry popup(int level, const QString& object, const QString& caption) {
  return entry(level, MenuKind::Item, object, caption, MenuAction::Popup, {});
}
// Separators carry an object name although they have no caption, so they can be looked up and
// hidden like other rows; mnuMastersDash2 is one that is hidden. They have a level too, but are
// never taken as a parent.
MenuEntry sep(int level, const QString& object) {
  return entry(level, MenuKind::Separator, object, {}, MenuAction::None, {});
}
// Not part of the tree: the level is 0 as for a top menu, so code that walks the top level must
// also look at the kind. The object name is made from the window, "open_frmOPBal" for frmOPBal,
// which keeps it apart from the menu names. A window can have both a menu row and an operation, as
// frmAmendmentUpdate does, and each row then carries its own conditions.
MenuEntry op(const QString& window) {
  return entry(0, MenuKind::Operation, "open_" + window, {}, MenuAction::Open, window);
}

// Moving a row can change its parent, because the parent is worked out from the rows above it.
// Levels should rise by one at a time, and a submenu's rows should follow their menu directly. For
// example a level 2 row placed right after mnuProductMaster would still count as part of
// mnuAgentMaster, since that is the nearest level 1 menu above it.
QVector<MenuEntry> buildTable() {
  // Conditions are chained onto single rows and are not inherited: mnuBrivoScheme has none of its
  // own, while both of its items carry only("BRV"). A new item under such a menu needs its
  // condition written out again.
  return {
      menu(0, "mnuMasterS", "Masters"),
      item(1, "mnuMAcHeads", "Account Heads", "frmAccountHeadsMaster"),
      none(1, "mnuBankMaster", "BankMaster").hide(),
      item(1, "mnuHolidayMaster", "Holiday Master", "frmHoliday"),
      sep(1, "mnuMSep1"),
      menu(1, "mnuAgentMaster", "Agent Master"),
      item(2, "mnuNewAgents", "Agent Master", "frmAgentList"),
      item(2, "mnuFieldPromoter", "Field Promoter", "frmPromoterList"),
      item(2, "mnuFieldInspector", "Territory Officer", "frmInspectorList"),
      item(2, "mnuAgentSurvey", "Agent Survey", "frmSurveytList").only("ZAV"),
      item(2, "mnuEdition", "Edition", "frmSubEditionMaster"),
      item(2, "mnuVehicle", "Route", "frmVehicleMaster"),
      item(2, "mnuAreaMaster", "Area", "frmAreaMaster"),
      item(2, "mnuAreaPriority", "Area Priority", "frmAreaPriority"),
      item(2, "mnuDroppingPoint", "Dropping Point Master", "frmDroppingPointMaster"),
      item(2, "mnDroppingPointPriority", "Dropping Point Priority", "frmDroppingPointPriority"),
      menu(2, "mnuLocation", "Location"),
      item(3, "mnuDistrictMaster", "District Master", "frmDistrict"),
      item(3, "mnuThalukMaster", "Thaluk Master", "frmThaluk"),
      item(3, "mnuPanchayath", "Panchayath", "frmPanchayath"),
      sep(1, "mnuMasterSep2"),
      item(1, "mnuProductMaster", "Product Master", "frmProductMaster"),
      menu(1, "mnuGroups", "Grouping"),
      item(2, "mnuAgentGroups", "Agent Groups", "frmAgentGroup"),
      item(2, "mnuProductGroups", "Product Goups", "frmProductGroup"),
      item(1, "mnuCopyTypeMaster", "Copy Type Master", "frmCopyTypeMaster"),
      sep(1, "mnuMasterDash1"),
      menu(1, "mnuSubMasters", "Sub Master"),
      item(2, "mnuSubscriberMaster", "Subscriber Master", "frmSubcriberList"),
      item(2, "mnuUnionMaster", "Union Master", "frmUnionList"),
      item(2, "mnuShakhaMaster", "Shakha Master", "frmShakhaListNew"),
      item(2, "mnuResidenceAssociation", "Residence Association", "frmResAssociationList"),
      item(2, "mnuWellWisher", "Well Wisher", "frmWellWisherList"),
      item(2, "mnuEvents", "Event Master", "frmEventList"),
      item(1, "mnuSchemeMaster", "Scheme Master", "frmSchemeList"),
      sep(1, "mnuMasterDash2"),
      item(1, "mnuSchemeDetails", "Scheme Details", "frmSchemeDetailsList").except("BRV"),
      menu(1, "mnuBrivoScheme", "Brivo Scheme"),
      item(2, "mnuBRVQPN", "BRIVO QPN", "frmBRVSchemeDetailsList").only("BRV"),
      item(2, "mnuMyBrivo", "My Brivo", "frmMyBrivoList").only("BRV"),
      item(1, "mnuSchemeAddress", "Scheme Address", "frmSchemeAddressList").hide(),
      item(1, "mnuSchComplaints", "Scheme Complaints", "frmSchemeComplaintList").hide(),
      menu(1, "mnuLumivarta", "Other Sales"),
      item(2, "mnuOSCreate", "Enroll", "frmLumivartaList").only("ZAV"),
      item(2, "mnuOSApproval", "Approve", "frmCRMApproval").only("ZAV"),
      item(2, "mnuOSStart", "Start Copy", "frmOSStartCopy").only("ZAV"),
      item(2, "mnuOSChart", "Other Sales Chart", "frmOSChart"),
      item(2, "OtherSalesChart", "Other Sales Chart (Copy Type)", "frmOSChartCopyType").hide(),
      item(2, "mnuDropChart", "Other Sale Drop Chart", "frmOSDropChart").hide().disable(),
      item(2, "mnuPureSaleDC", "Pure Sale Drop Chart", "frmPureSaleDC"),
      item(1, "mnuSolvanti", "Solvanti", "frmSolvantiList"),
      item(1, "mnuSponsor", "Sponsor Copy", "frmSponsorList"),
      item(1, "mnuFree", "Free Copy", "frmFreeCopyDetailsList"),
      sep(1, "mnuMastersDash2").hide(),
      item(1, "mnuProfile", "Profile", "frmProfile").hide(),
      item(1, "mnuAmdReason", "Amendment Reason", "frmAmendReason"),
      menu(0, "mnuTransactions", "Transactions"),
      menu(1, "mnuAmendments", "Amendments"),
      item(2, "mnuAmendment", "Amendment", "frmAmentmendList"),
      item(2, "mnuAmendmentAutomation", "Amendment Automation", "frmAmendAutomation"),
      item(2, "mnuAmendmentAutomationII", "Week Day Amendments", "frmAutoAmendment"),
      item(2, "mnuSpecificDateAmd", "Specific Date Amendment", "frmSpecificDateAmendment"),
      item(2, "mnuPromoterCanAmend", "Promoter Canvased Amendments", "frmPromoterAmendmentList"),
      sep(2, "mnuTransferAmend"),
      item(2, "mnuAmendmentConfirmation", "Transfer Amendments", "frmAmendConfirmation"),
      item(2, "mnuAutoAmend", "Transfer Week Day Amendments", "frmAutoAmendConfirmation"),
      item(2, "mnuTransferSpecAmend", "Transfer Specific Date Amendments", "frmSpecAmendConfirmation"),
      item(2, "mnuPromoterCanvassedAmendment", "Transfer Promoter Canvassed Amendments", "frmPromoterAmendConfirmation"),
      sep(2, "mnuSpec2"),
      item(2, "mnuReturn", "Returns", "frmReturnList"),
      sep(2, "mnuSalDash"),
      item(2, "mnuSpecialCommChart", "Special Commission Chart", "frmrptSalary"),
      menu(1, "mnuAccounts", "Accounts"),
      item(2, "mnuTrReceipt", "Receipts", "frmCircReceiptList"),
      item(2, "mnuGeneralReceipts", "General Receipts", "frmGeneralReceiptList").hide().disable(),
      item(2, "mnuJournalentry", "Journal Entry", "frmJournalEntryList"),
      item(2, "mnuDisChq", "Dishonour Cheques", "frmDishonourEntryList"),
      item(2, "mnuPostDatedCheques", "Post Dated Cheques", "frmPDCList"),
      item(2, "mnuTransferPDC", "Transfer PD Cheques", "frmTransferPDC"),
      sep(1, "mnuTRDash1"),
      item(1, "mnuTransferTemprec", "Transfer Temp Receipts", "frmTransferTempReceipt").only("BRV"),
      item(1, "mnuTransferTempReturn", "Transfer Temp Return", "frmTransferTempReturn").only("BRV"),
      item(1, "mnuTempCollection", "Temp MyBrivo Collection", "frmTempCollection").only("BRV"),
      menu(1, "mnuFinalize", "Finalize Transactions"),
      item(2, "mnuFinaliseAmendments", "Amendments", "frmFinalizeAmendment"),
      item(2, "mnuFinalizeReceipts", "Receipts", "frmFinalizeReceipt"),
      item(2, "mnuFinalizeJournals", "Journals", "frmFinalizeJournal"),
      menu(0, "mnuReports", "Reports"),
      menu(1, "mnureceiptS", "Accounts Reports"),
      item(2, "mnuRptReceipt", "Receipt", "frmrptReceipt"),
      item(2, "mnureceiptSummary", "Receipt Summary", "frmrptReceiptSummary"),
      item(2, "mnuGroupwiseSummary", "Groupwise Summary", "frmrptGroupwiseReceiptSummary"),
      item(2, "mnuRptGenReceipt", "General Receipt", "frmrptGenReceipt"),
      item(2, "mnuRptGenReceiptII", "General Receipt II", "frmrptGenReceiptNew"),
      item(2, "mnuOnAccGenReceipts", "On Account General Receipts", "frmrptOnAccGenReceipt").hide(),
      sep(2, "mnuRepAccDash1"),
      item(2, "mnuRptPDChq", "Post Dated Cheque", "frmrptPDCII"),
      item(2, "mnuPDGrec", "PD General Receipts", "frmrptPDGenReceipt"),
      item(2, "mnuRptJournalentry", "Journal Entry", "frmrptJournalEntry"),
      item(2, "mnuCreditSummary", "Credit Summary", "frmrptJournalEntrySummary"),
      item(2, "mnuGrecDis", "General Receipts Dishonour", "frmrptDisCheques"),
      item(2, "mnuCollectionSummary", "Collection Summary", "frmrptCollectionSummary").hide(),
      sep(2, "mnuTRDash"),
      item(2, "mnuTRList", "T R List", "frmTRlist"),
      item(2, "mnuTRStatus", "T R Status", "frmTRstatus"),
      item(2, "mnuTrSearch", "T R Search", "frmTRsearch"),
      item(2, "mnuTRStatusSummary", "T R Status Summary", "frmTRsummaryDaily"),
      item(2, "mnuTRSumPDt", "T R Summary - Productwise", "frmTRsummaryProduct"),
      menu(1, "mnuRptBilling", "Billing Reports"),
      item(2, "mnuIndividualLedger", "Individual Ledger", "frmIndividualLedger"),
      item(2, "mnuIndividualLedger2", "Indivudual Ledger 2", "frmIndividualLedger2"),
      item(2, "mnuIndLedgerBRV", "Individual Ledger BRV", "frmIndividualLedgerBRV"),
      item(2, "mnuOnamBonusBRV", "Onam Bonus BRV", "frmrptBRVOnamBonus"),
      sep(2, "mnuBill1Dash"),
      item(2, "mnuCircBill", "Circulation Ledger", "frmLedgerII"),
      item(2, "mnuCircBillAud", "Circulation Ledger Aud", "frmLedgerIIIAud"),
      sep(2, "mnuBill1Dash2"),
      item(2, "mnuCirLedgerBrivo", "Circulation Bill BRIVO", "frmLedgerII"),
      item(2, "mnuCirculationLedger", "Circulation Bill - Daily Group", "frmLedgerIINew"),
      item(2, "mnuCirculationLedgerII", "Circulation Bill - Periodicals", "frmLedgerIINewPeriodicals"),
      item(2, "mnuUnbilled", "Unbilled Report", "frmrptUnbilledChart"),
      menu(1, "mnuProforma", "Proforma"),
      item(2, "mnuIndividualProforma", "Individual Proforma", "frmProformaInvoice").newEachTime(),
      item(2, "mnuProformaInvoiceII", "Proforma Invoice", "frmrptProformaInvoice").newEachTime(),
      sep(2, "mnuProformaDash"),
      item(2, "mnuProformaOS", "Proforma Outstanding", "frmrptProformaOutStanding").newEachTime(),
      item(2, "mnuProformaOSII", "Proforma Outstanding II", "frmrptProformaOutStandingII").hide().newEachTime(),
      item(2, "mnuMonthlyOutstanding", "Monthly Outstanding", "frmrptProformaMonthlyOutStanding"),
      sep(2, "mnuPforDash2"),
      item(2, "mnuCategroyPAnalysis", "Categorywise Proforma Analysis", "frmProformaBillAnalysisII"),
      item(2, "mnuPeriodPforAnalysis", "Periodwise Proforma Analysis", "frmPeriodwiseProformaAnalysis"),
      sep(1, "mnuRptSep1"),
      menu(1, "mnuPeriodicalsII", "Periodicals Report"),
      item(2, "mnuUnitwisePO", "Unitwise Print Order", "frmRptUnitWisePO"),
      item(2, "mnuUnitwiseReport", "Outstanding - Unitwise", "frmrptPeriodicalsOs"),
      menu(1, "mnuVELM", "VELM"),
      item(2, "mnuShakhaRPT", "Shakha", "frmrptShakha"),
      item(2, "mnuUnionRPT", "Union", "frmrptUnion"),
      item(1, "mnuOutstanding", "Outstanding", "frmrptZavOutStanding"),
      item(1, "mnuDetailedOutstanding", "Detailed Outstanding", "frmrptPromoterwiseOutStanding"),
      item(1, "mnuOSCons", "Outstanding Consolidated", "frmrptOutStandingCons"),
      item(1, "mnuOutstandingSummary", "DEBIT/CREDIT Summary", "frmrptAgentwiseOutStandingSummary").except("BRV"),
      item(1, "mnuOutstandingSummaryII", "DEBIT/CREDIT Summary II", "frmrptAgentwiseOutStandingSummaryII"),
      item(1, "mnuAgewiseCreditors", "Agewise Debtors", "frmrptAgewise"),
      item(1, "mnuDebtorsStatement", "Debtors Statement", "frmrptDebtorsStatement").hide(),
      sep(1, "mnuRptSep2"),
      menu(1, "mnuPrintOrder", "Print Order"),
      item(2, "mnuPO", "Print Order", "frmrptPrintOrderSpeed"),
      item(2, "mnuAutoAmendList", "Week Day Amendment", "frmAutoAmentmendList"),
      item(2, "mnuPOCons", "Print Order Consolidated", "frmrptPrintOrderCons"),
      item(2, "mnuSevenDayLNHPO", "Multi Days PrintOrder", "frmrptSevenDayLNHPrintOrderNew"),
      item(2, "mnuMultiDaysPrintOrderII", "Multi Days PrintOrder - Scheme Wise", "frmrptSevenDayLNHPrintOrderNewII"),
      sep(2, "mnuOtherSalesSepI"),
      item(2, "mnuOtherSales", "Other Sales", "frmLumivartaList"),
      item(2, "mnuOtherSalesII", "Other Sales - II", "frmOtherSalesListII"),
      item(2, "mnuAgentPrintOder", "Agent Printorder", "frmAgentPO").key("Ctrl+A"),
      item(2, "mnuPeriodicals", "Periodicals", "frmPeriodicalsPO"),
      sep(2, "mnuPODash"),
      item(2, "mnuRptReturns", "Returns", "frmRptReturn"),
      item(2, "mnuBilledReturns", "Billed Returns", "frmRptBilledReturn"),
      item(2, "mnuUnsoldPO", "Unsold Print Order", "frmrptSevenDayUnsoldPrintOrderII"),
      item(2, "mnuSevenDayPOBRV", "Seven Day Print Order", "frmrptSevenDayPrintOrderBRV"),
      sep(1, "mnRptSep1"),
      item(1, "mnuBonusAgents", "Bonus Agents", "frmrptBonusAgents"),
      item(1, "mnuInSec", "Interest On Security", "frmrptINSECAgents"),
      item(1, "mnuAgentStatus", "Agent Status", "frmAgencyStatus"),
      item(1, "mnuSalaryChart", "Special Commission - BRIVO", "frmrptSpecialCommission"),
      item(1, "mnuSchemeExpiry", "Scheme Expiry", "frmSchemeExpiryList"),
      item(1, "mnuSlipCopies", "Slip Copies", "frmrptSlipCopies").hide(),
      menu(0, "mnuAuditReports", "Audit Reports"),
      item(1, "mnuCashBook", "Cash Book", "frmrptCashBook").newEachTime(),
      item(1, "mnuTrialBalance", "Trial Balance", "frmrptTrialBalance").newEachTime(),
      item(1, "mnuSalesDayBook", "Sales Day Book", "frmrptSalesDayBook"),
      item(1, "mnuPORegister", "Print Order Register", "frmrptPrintOrderRegister"),
      sep(1, "mnuAuditSep1").hide(),
      item(1, "mnuControl", "Control", "frmrptControl").newEachTime(),
      menu(0, "mnuMISReports", "MIS Reports"),
      item(1, "mnuCollectionTarget", "Collection Target", "frmrptCollectionTarget").newEachTime(),
      item(1, "mnuCollectionTargetII", "Collection Target II", "frmrptCollectionTargetII").hide().disable(),
      item(1, "mnuCollectionAnalysisChart", "Collection Analysis Chart", "frmrptCollectionAnalysis").newEachTime(),
      item(1, "mnuMISreceiptSummary", "Collection Analysis Summary", "frmrptMISReceiptSummary"),
      item(1, "mnuPLIncome", "Monthly P & L Income Split", "frmIncomeSplit"),
      item(1, "mnuPLIncomePeriodicals", "Monthly P & L Income Split [Periodicals]", "frmIncomeSplitPeriodicals"),
      item(1, "mnuCollectionMonitor", "Collection Monitor", "frmrptMonthlyPLII").newEachTime(),
      item(1, "mnuCollectionMonitorII", "Collection Monitor II", "frmrptMonthlyPLIII"),
      sep(1, "mnuMISSep02"),
      item(1, "mnuDCMonitor", "Cheque Bounce Monitor", "frmDCmonitor"),
      item(1, "mnuMISDisChqChart", "Dishonoured Cheque Chart", "frmrptMISChqBounceSummary"),
      sep(1, "mnuMISSep01"),
      item(1, "mnuMISSchemeDetailsSum", "Scheme Details -Summary", "frmrptMISSchemedetSummary"),
      item(1, "mnuMISSchemeDetails", "Scheme Details- Scheme Wise", "frmrptMISSchemeDet"),
      item(1, "mnuMISSchemeDetailsDet", "Scheme Details - Detailed Old", "frmrptMISSchemeDetAgentwise").hide(),
      item(1, "mnuMISSchemeDetailsDetCopy", "Scheme Details - Detailed", "frmrptMISSchemeDetAgentwiseCopy").newEachTime(),
      item(1, "mnuMISSchemeDetailsJXSS", "Scheme Details - Detailed [JXSS]", "frmrptMISSchemeDetJXSS"),
      sep(1, "mnuSchemeSplit"),
      item(1, "mnuMerixDept", "Scheme Reports - Department", "frmrptMISSchemedetDeptSummary").newEachTime(),
      item(1, "mnuMerixIndividual", "Scheme Reports - Individual Wise", "frmrptMISSchemedetIndividual").newEachTime(),
      item(1, "mnuMerixIndividual2", "Scheme Reports -Contributors/Non Contributors ", "frmrptMISSchemedetIndividual2"),
      item(1, "mnuSchemeVoucher", "Scheme Reports -Contributors/Non Contributors  Voucher", "frmrptMISSchemedetIndividualVoucher"),
      sep(1, "mnuYqSep1"),
      item(1, "mnuYQSummary", "YQ Details Summary", "frmrptMISYQDetSummary").newEachTime(),
      item(1, "mnuYQDetailed", "YQ Details - Detailed", "frmrptMISYQDet"),
      sep(1, "mnuSep02"),
      item(1, "mnuPeriodwiseBillAnalysis", "Periodwise Bill Analysis", "frmPeriodWiseBillAnalysis"),
      item(1, "mnuCatBillAnalysis", "Category Wise Bill Analysis", "frmBillAnalysis"),
      item(1, "mnuPeriodwiseOutstanding", "Periodwise Outstanding", "frmPeriodWiseOutstanding").hide(),
      sep(1, "muperdash"),
      item(1, "mnuPeriodwiseBillAnalysisII", "Periodwise Bill Analysis II", "frmPeriodWiseBillAnalysisII"),
      item(1, "mnuCatBillAnalysisII", "Category Wise Bill Analysis II", "frmBillAnalysisII"),
      sep(1, "mnuSep03"),
      item(1, "mnuMultiDaysAmendment", "Multi Days Amendment", "frmAmendMultidaysII"),
      item(1, "mnuMultiDaysAmendII", "Multi Days Amendment", "frmAmendMultidaysII_Copy").hide().disable(),
      menu(0, "mnuTools", "Tools"),
      frame(1, "mnuChangeFinancialYear", "Change Financial Year", "frmFinancialYear").key("Ctrl+Y"),
      frame(1, "mnuChangeProduct", "Change Product", "frmProductList").key("Ctrl+P"),
      frame(1, "mnuChangeUnit", "Change Unit", "frmSwitch").key("Ctrl+N"),
      item(1, "mnuUnlock", "Unlock Agent", "frmUnlockAgent"),
      frame(1, "mnuUpdateSoftware", "Update Software", "").superUser(),
      sep(1, "mnuToolsSep2"),
      item(1, "mnuChangePassword", "Change Password", "frmChangePassword"),
      item(1, "mnuAmendmentUpdate", "Tally Slip", "frmAmendmentUpdate"),
      item(1, "mnuCUG", "CUG Numbers", "frmCUGBSNL"),
      menu(0, "mnuAdministrativeTools", "Administrative Tools"),
      item(1, "mnuGenerateBill", "Generate Bill", "frmGenerateBill").except("WKLY").users(UserRule::BillGeneration),
      item(1, "mnuProformaInvoice", "Generate Proforma", "frmProforma"),
      item(1, "mnuPromoterwiseMIS", "Generate PromoterwiseMIS", "frmGeneratePromoterMIS"),
      item(1, "mnuOnamBonus", "Onam Bonus", "frmrptAnnualBonus"),
      item(1, "mnuShort", "Short", "frmShort").superUser(),
      menu(0, "mnuAdmin", "Admin"),
      item(1, "mnuTransferScheme", "Transfer Scheme", "frmTransferScheme").hide().superUser(),
      item(1, "mnuTransferFree", "Transfer Free", "frmTransferFreeCopy").hide().superUser(),
      item(1, "muTransferOtherSales", "Transfer Other Sales", "frmTransferOtherSales").hide().superUser(),
      item(1, "mnuTransferYQ", "Transfer YQ", "frmTransferSolvantiList").hide().superUser(),
      item(1, "mnuTransferData", "Transfer Data", "frmTransferData").superUser(),
      item(1, "mnuTransferTB", "Transfer TB & Security Balance", "frmTransferClosingBalance").hide().superUser(),
      item(1, "mnuUpdateAgMaster", "Update AgentMaster", "frmUpdateDate").hide(),
      // Hidden menus that other windows raise as pop-up menus.
      menu(0, "mnuSubMenu", "SubMenu").hide(),
      popup(1, "mnuSelectAll", "Select All"),
      popup(1, "mnuDeselectAll", "DeSelect All"),
      sep(1, "mnuSubMenuDash1"),
      popup(1, "mnuClearAll", "Clear All"),
      menu(0, "mnuSubMenu2", "SubMenu2").hide(),
      popup(1, "mnuEditYQ", "Edit Solvanti"),
      menu(0, "mnuHelpMenu", "HelpMenu").hide(),
      none(1, "mnuAmendmentOptions", "Options"),
      menu(1, "mnuExport", "Export"),
      popup(2, "mnuRpt", "Report"),
      popup(2, "mnuSummary", "Summary"),

      // Open operations of the main window that no menu entry invokes.
      op("frmABCaudit"),
      op("frmAgmasterTransfer").superUser(),
      op("frmTransferYQ").superUser(),
      op("frmAmendmentUpdate"),
      op("frmLedgerIINew"),
      op("frmDeleteAmendment").users(UserRule::AmendmentDeletion),
      op("frmrptPromoterwiseOutStanding"),
      op("frmrptPromoterwiseOutStandingII"),
      op("frmrptMISSchemedetNonContributors"),
      op("frmOPBal"),
      op("frmrptDisChq"),
      op("frmrptZavCollectionAlanysis"),
      op("frmrptCollectionTarget_Backup"),
      op("frmPeriodicalsLedger"),
      op("frmrptSevenDayLNHPrintOrder"),
      op("frmrptSalaryBkup"),
      op("frmFinalizePDC"),
      op("frmDateSettings"),
      op("frmSchemeAmendTest"),
      op("frmSendSMS"),
      op("frmSurveyType"),
      op("frmUpdateChar"),
      op("frmUserDetails"),
      op("frmUserGroups"),
      op("frmrptPDC"),
      op("frmrptJournalEntryStatement"),
      op("frmCategorywiseProformaAnalysis"),
  };
}

}  // namespace

// The table is the same for all products and users; conditions are stored in the rows and tested
// later by checkMenuConditions. The reference stays valid until the program's static objects are
// destroyed, so callers may keep pointers to entries and need not copy the list.
const QVector<MenuEntry>& mainMenuTable() {
  // A local static is built by the first call, and the language guarantees that this happens once
  // even if several threads call at the same time. As the vector is const it is never resized,
  // which is what keeps indexes and entry addresses stable.
  static const QVector<MenuEntry> table = buildTable();
  return table;
}

// Finds a row by its exact object name, case included, and returns null for a name that is not in
// the table. The pointer leads into the shared table, so the caller must not delete it. Operations
// are found as well, under their "open_" name.
const MenuEntry* findMenuEntry(const QString& object) {
  // The index is filled once, on the first lookup, and is not refreshed. That is enough because
  // the table cannot change after it has been built.
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    const auto& t = mainMenuTable();
    // insert() replaces an existing key, so if two rows shared an object name, the later one would
    // be found and the earlier one could no longer be reached through this function.
    for (int i = 0; i < t.size(); ++i) h.insert(t[i].object, i);
    return h;
  }();
  // The explicit -1 is needed: without it a missing name would give 0, which is the position of
  // the first row, mnuMasterS.
  const int i = index.value(object, -1);
  return i < 0 ? nullptr : &mainMenuTable()[i];
}

// Looks through the operations alone, so a window that has just a menu row, such as frmHoliday,
// gives null. Upper and lower case do not matter here, unlike in findMenuEntry: "frmopbal" finds
// the row of frmOPBal. The first match in table order is returned.
const MenuEntry* findOpenOperation(const QString& window) {
  // The loop variable must stay a reference. With a copy, the address returned would belong to a
  // local that is gone when the function ends.
  for (const MenuEntry& e : mainMenuTable())
    if (e.kind == MenuKind::Operation && e.window.compare(window, Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

// Gives the position of the menu a row belongs to, or -1 when it has none. Calling it again on the
// result climbs to the top: mnuDistrictMaster at position 17 gives 16 (mnuLocation), 16 gives 5
// (mnuAgentMaster), 5 gives 0 (mnuMasterS), and 0 gives -1.
int parentMenuIndex(int index) {
  const auto& t = mainMenuTable();
  // The range tests stand first so that t[index] is not read for a bad index. That lets a caller
  // pass on a -1 from an earlier call and get -1 back.
  if (index < 0 || index >= t.size() || t[index].kind == MenuKind::Operation || t[index].level == 0) return -1;
  // The search runs backwards because the nearest menu one level up is the right one: mnuDisChq
  // has to find mnuAccounts, not mnuAmendments, which is also at level 1 but further up. It does
  // not stop at a higher menu on the way. A level 2 row put directly after mnuTransactions would
  // therefore be given mnuLumivarta, a submenu of mnuMasterS.
  for (int i = index - 1; i >= 0; --i)
    if (t[i].kind == MenuKind::Menu && t[i].level == t[index].level - 1) return i;
  // Reached when no menu one level up stands above the row. As the table begins with a level 0
  // menu, a level 1 row always finds a parent.
  return -1;
}

// Lists each window once, in the order in which the table first names it. Operations are included,
// since their action is Open, and so are hidden rows and rows limited to a product or user: no
// condition is tested here.
QStringList menuWindowNames() {
  QStringList out;
  // The test for an empty name is there for Frame rows without a window, such as
  // mnuUpdateSoftware. Names are compared with case when duplicates are dropped, so two spellings
  // of one window would both be listed. Searching the result for each row is slow in principle,
  // but the table has just a few hundred rows.
  for (const MenuEntry& e : mainMenuTable())
    if ((e.action == MenuAction::Open || e.action == MenuAction::Frame) && !e.window.isEmpty() &&
        !out.contains(e.window))
      out << e.window;
  return out;
}

// Decides from the values passed in and from Config whether an entry may run. The product
// conditions come first and the user rule last, so mnuGenerateBill in product "WKLY" ends with
// Silent before the user is looked at. Whether the row is hidden or disabled plays no part in the
// answer. NotAllowed comes from the bill generation rule alone; the other refusals are Silent, and
// callers can treat the two differently.
MenuCheck checkMenuConditions(const MenuEntry& e, const WorkingYear& year, const WorkSession& session) {
  // An empty onlyProduct means no limit. Without the isEmpty test, rows that name no product would
  // be refused in every product that has a code. For mnuMyBrivo, limited to "BRV", a year with
  // product "ZAV" returns Silent here.
  if (!e.onlyProduct.isEmpty() && year.product != e.onlyProduct) return MenuCheck::Silent;
  // The reverse condition: mnuSchemeDetails, which excepts "BRV", is refused in that product and
  // passes in the others. The isEmpty test keeps a row without an exception from matching a year
  // whose product is still empty.
  if (!e.notProduct.isEmpty() && year.product == e.notProduct) return MenuCheck::Silent;
  // Each entry has one user rule. There is no default branch, so a rule that lacks a case of its
  // own would run on to Go; a new UserRule value needs its case added here.
  switch (e.user) {
    case UserRule::Anyone: break;
    case UserRule::SuperUser:
      // The super user is the one with id 1, the same test attemptLogin makes. An id that is empty
      // or not a number converts to 0 and is refused.
      if (session.userId.toInt() != 1) return MenuCheck::Silent;
      break;
    case UserRule::BillGeneration:
      // The ids are passed as text, like session.userId, together with the name of the setting;
      // the decision is made in Config::permits and not by comparing the list here.
      if (!Config::permits("bill_generation", {"1", "19", "215", "218", "229", "372", "601"}, session.userId))
        return MenuCheck::NotAllowed;
      break;
    case UserRule::AmendmentDeletion:
      // Works like the bill generation rule with its own setting and ids, but a refusal gives
      // Silent. In the table this rule is used by the operation for frmDeleteAmendment, which has
      // no product condition, so the user alone decides there.
      if (!Config::permits("amendment_deletion", {"1", "125"}, session.userId)) return MenuCheck::Silent;
      break;
  }
  // Reached when no condition has refused the entry. A row with no product limit and the rule
  // Anyone comes straight here without Config being asked.
  return MenuCheck::Go;
}

}  // namespace circ
