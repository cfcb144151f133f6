// Every window that edits or acts on a stored record, driven as two clerks would drive it:
// (a) a record shown, its row changed at another workstation, then edited and saved: the save
// is refused with the program's message, nothing is written over the other change, and the
// window shows the row as stored; (b) New and then Cancel, another workstation stores its own
// record under the number the window previewed, then every action the window offers: none of
// them touches that record. The windows on no entry base (the agent master, the group editors,
// the priority lists, the holiday master, the deal line edit, the lists that delete or retire a
// row) have a second table: shown, then changed, deleted or put in another state elsewhere, then
// written by their enabled button; and New and Cancel where they begin records. Both tables are
// checked against the window registry, so a new window that edits stored records fails here
// until it has its case or is named with why it needs none.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QMetaObject>
#include <QTableWidget>
#include <QTreeWidget>

#include "common/core/GroupStore.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"
#include "common/ui/EntryForm.h"
#include "common/ui/ListForm.h"
#include "common/ui/MasterForm.h"
#include "common/ui/PriorityReorderForm.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentStore.h"
#include "masters/ui/frmAgentMaster.h"
#include "masters/ui/frmDroppingPointPriority.h"
#include "masters/core/Holidays.h"
#include "masters/ui/frmHoliday.h"
#include "schemes/core/HomeDeliveryDeals.h"
#include "schemes/core/SchemeMaster.h"
#include "schemes/ui/frmEditYQ.h"
#include "schemes/ui/frmSchemeList.h"
#include "StartingRows.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/JournalStore.h"
#include "accounts/core/PdcStore.h"
#include "accounts/core/PdcTransfer.h"
#include "common/core/ClosedDates.h"
#include "copies/core/ReturnStore.h"
#include "othersales/ui/frmOSActivate.h"
#include "othersales/ui/frmOSCRMApprove.h"
#include "othersales/ui/frmJXMaster.h"
#include "othersales/ui/frmOSStartCopy.h"
#include "support/DbTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// How a case's window comes to show its stored record.
enum class Show {
  HandOver,  // as a list window's View hands it over (SelectedCode, then Cancel)
  GridRow,   // a grid master: the record's row of the grid, which the window filled itself
};

// One window. The SQL is run at another workstation; {c}, {m} and {a} stand for the year,
// master and accounts schemas, {key} for the stored record's key and {code} for the number New
// previewed.
struct Case {
  QString window;
  QString table;      // the record's table, as {c}.name
  QString where;      // the record's row, by {key} or {code}
  QString key;        // the stored record (a)
  QString store;      // stores the record under {key} (and what it needs), ";"-separated
  QString box;        // the box an edit changes
  QString change;     // the other workstation's change to the record's row (a)
  QString shownAfter; // what the box shows once the window shows the row as stored
  Show show = Show::GridRow;
  // (b): the control that shows the previewed number, and the record the other workstation
  // stores under it (empty: the window previews no number).
  QString codeControl = QStringLiteral("TxCode");
  QString storeOther;
  // What else the window needs before it is opened (a context, a date handed over).
  std::function<void()> prepare = {};
  // Rows the window needs before it opens (number series, a closed day), run in (a) and (b).
  QString setup = {};
  // New previews the number and goes back to view at once (the window enrols nothing new).
  bool newEndsInView = false;
  // Run once `setup` is stored, with the year schema: what plain statements cannot do (copy
  // spans rebuilt from the history written).
  std::function<void(Db&, const QString&)> settle = {};
  // A window that edits through actions of its own: the step that changes `box` and stores it,
  // in place of Edit, the change and Save (every question answered Yes), and what it shows, its
  // questions and refusal joined by " / " (empty: the program's changed-elsewhere message alone).
  std::function<void(EntryForm*)> editStep = {};
  QString refusal = {};
};

// Windows on the entry base that edit no stored record, and why.
const QStringList kNoStoredRecord = {
    "frmPromoterAmendments",  // rows are only added; Edit is refused
    "frmSchemeComplaints",    // a saved complaint is never edited
    "frmCircDisChq",          // read-only: it stores nothing
    "frmCircPDC",             // Edit is always refused: a stored cheque is never edited
};

// Windows that edit or act on stored records whose case is not written yet: each is a gap in
// this test, listed so that the gap is seen and a new window cannot join it unnoticed. None now.
const QStringList kCaseStillToWrite = {};

// A register of names with a location (well wishers, associations, shakhas, events): the
// record under {key} or {code}, `filled` columns holding a value their checks accept.
Case registerCase(const QString& window, const QString& table, const QString& prefix, const QString& code,
                  const QString& required, const QStringList& filled) {
  const QString columns = "unit_code, " + code + ", " + prefix + "_name, " + prefix + "_location, " + required +
                          (filled.isEmpty() ? "" : ", " + filled.join(", "));
  QStringList extra;
  for (const QString& f : filled) extra << (f.endsWith("_from") || f.endsWith("_to") ? "'2012-12-01'" : "'Ravi'");
  const QString values = "'Named', 'Town', '" + QString(required.endsWith("pdt_code") ? "ZAV" : "99") + "'" +
                         (extra.isEmpty() ? "" : ", " + extra.join(", "));
  const QString insert = "INSERT INTO {c}." + table + " (" + columns + ") VALUES ('U01', '%1', " + values + ")";
  return {window, "{c}." + table, code + " = '{key}' AND unit_code = 'U01'", "ZZ01", insert.arg("{key}"), "TxLocation",
          "UPDATE {c}." + table + " SET " + prefix + "_name = 'Theirs', " + prefix + "_location = 'Market' WHERE " + code +
              " = '{key}'",
          "Market", Show::HandOver, "TxCode", insert.arg("{code}")};
}

// A scheme enrolment of subscriber SB1 of agent AG1 in scheme SCE1 under {key} (the
// enrolment windows of the daily and of the evening paper).
const QString kEnrolment =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
    " VALUES ('AS1', 'U01', 'AGENT ONE', 'TOWN');"
    "INSERT IGNORE INTO {c}.circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
    " VALUES ('U01', 'SB1', 'SUBSCRIBER', 'AG1', 'AS1');"
    "INSERT IGNORE INTO {c}.circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_amt,"
    " sch_bill_type) VALUES ('SCE1', 'Enrol', 'U01', 'ZAV', 1, 100, 1);"
    "INSERT IGNORE INTO {c}.copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code)"
    " VALUES ('CP00000777', 'Enrol', 1, 'SCE1');"
    "INSERT INTO {c}.circ_schemedet (unit_code, sch_slno, sch_reg_no, sch_code, sch_sub_code, sch_from_date,"
    " sch_to_date, sch_status, sch_copies) VALUES ('U01', '{key}', 'R0', 'SCE1', 'SB1', '2012-12-11', '2013-12-10', 0, 1)";

// An agent survey of agent AG1 under {key}, the department's response %1.
const QString kSurvey =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
       " VALUES ('AS1', 'U01', 'AGENT ONE', 'TOWN');"
       "INSERT IGNORE INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
       " VALUES ('U01', 'AS1', 'AG1', 'ZAV');"
       "INSERT IGNORE INTO {c}.surveytype (type_code, type_name, type_active_flag) VALUES ('ST9', 'Visit', 0);"
       "INSERT INTO {c}.circ_survey (unit_code, product_code, survey_slno, survey_date, survey_agent_code,"
       " survey_agent_slno, survey_type, survey_agent_comment, survey_qrx_comment, created_by)"
       " VALUES ('U01', 'ZAV', '{key}', '2012-12-10', 'AG1', 'AS1', 'ST9', 'GOOD', '%1', 1)";

// A journal of agent AG1 under {key}, voucher %1.
const QString kJournal =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
       " VALUES ('AS1', 'U01', 'AGENT ONE', 'TOWN');"
       "INSERT IGNORE INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
       " VALUES ('U01', 'AS1', 'AG1', 'ZAV');"
       "INSERT INTO {c}.circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
       " je_agent_serialno, je_journal_code, je_voucher_no, je_debit_amt, je_credit_amt)"
       " VALUES ('U01', '{key}', 'ZAV', '2012-12-18', 'AG1', 'AS1', 'JE00020', '%1', 0, 40)";

Case enrolmentCase(const QString& window, const QString& key) {
  return {window, "{c}.circ_schemedet", "sch_slno = '{key}' AND unit_code = 'U01'", key, kEnrolment, "TxRegNo",
          "UPDATE {c}.circ_schemedet SET sch_reg_no = 'THEIRS' WHERE sch_slno = '{key}'", "THEIRS", Show::HandOver,
          "LbSerialNo", QString(kEnrolment).replace("'R0'", "'THEIR R'")};
}

// A free copy entry of subscriber SB1 through agent AG1 under {key}, %1 copies.
const QString kFreeCopy =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
    " VALUES ('AS1', 'U01', 'AGENT ONE', 'TOWN');"
    "INSERT IGNORE INTO {c}.circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
    " VALUES ('U01', 'SB1', 'SUBSCRIBER', 'AG1', 'AS1');"
    "INSERT INTO {c}.circ_freedet (unit_code, free_slno, free_sub_code, free_agent_code, free_agent_serialno,"
    " free_pdt_code, free_copies, free_start_date, free_bill, free_remarks) VALUES ('U01', '{key}', 'SB1', 'AG1', 'AS1',"
    " 'ZAV', %1, '2012-12-01', 0, 'GIFT')";

// The amendment and free copy series, and amendments closed up to 8 Dec 2012.
const QString kCopySeries =
    "INSERT IGNORE INTO {c}.numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM00000001'),"
    " ('T_ZAV_AMD_U01', 'TA00000001'), ('FR_U01', 'FRU0100000001');"
    "INSERT IGNORE INTO {c}.circ_finalize (unit_code, product_code, entry_type, entry_date)"
    " VALUES ('U01', 'ZAV', 'AMEND', '2012-12-08')";

// An other-sales order of subscriber SB1 through agent AG1 under {key}, canvassed for shakha SH1.
const QString kOrder =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
    " VALUES ('AS1', 'U01', 'AGENT ONE', 'TOWN');"
    "INSERT IGNORE INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
    " agent_promoter_code, agent_edition_code) VALUES ('U01', 'AS1', 'AG1', 'ZAV', 'FP1', 'ED1');"
    "INSERT IGNORE INTO {c}.circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
    " VALUES ('U01', 'SB1', 'SUBSCRIBER', 'AG1', 'AS1');"
    "INSERT IGNORE INTO {c}.circ_shakha (unit_code, shk_code, shk_name, shk_contact, shk_location)"
    " VALUES ('U01', 'SH1', 'SHAKHA ONE', 'RAMAN', 'EDAPPALLY');"
    "INSERT INTO {c}.circ_jx (unit_code, jx_code, jx_reg_no, jx_pdt_code, jx_sub_code, jx_agent_code, jx_agent_slno,"
    " jx_copy_type, jx_copies, jx_can_by, jx_can_code, jx_can_name, jx_can_date, jx_wel_by, jx_wel_code,"
    " jx_start_date, jx_end_flag, jx_remarks, jx_type) VALUES ('U01', '{key}', 'R-1', 'ZAV', 'SB1', 'AG1', 'AS1',"
    " 'CP00000053', 5, 0, 'AG1', 'AGENT ONE', '2012-11-20', 0, 'SH1', '2012-12-01', 0, 'NOTE', 0)";

// A return of 5 copies of agent AG1 for 5 Dec 2012 under {key}, dated 8 Dec; the agent took
// 20 copies a day from 1 Dec, billing is closed up to 1 Dec and amendments up to 9 Dec.
const QString kReturn =
    "INSERT INTO {c}.circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
    " return_agent_code, return_product_code, return_copies, return_margin, return_sale_copy, return_cancel_flag,"
    " return_remarks) VALUES ('U01', '{key}', '2012-12-08', '2012-12-05', 'AS2', 'AG2', 'ZAV', 5, 2, 20, 0, 'TORN')";
const QString kReturnSetup =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
    " VALUES ('AS2', 'U01', 'AGENT TWO', 'TOWN');"
    "INSERT IGNORE INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
    " agent_margin_copies) VALUES ('U01', 'AS2', 'AG2', 'ZAV', 2);"
    "INSERT IGNORE INTO {c}.numbersetup (no_id, no_value) VALUES ('ZAV_RET_U01', 'RT000001');"
    "INSERT IGNORE INTO {c}.circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES"
    " ('U01', 'ZAV', 'BILL', '2012-12-01'), ('U01', 'ZAV', 'AMEND', '2012-12-09');"
    "INSERT IGNORE INTO {c}.amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
    " amendment_sub_code, amendment_copy_type, amendment_date, amendment_total)"
    " VALUES ('U01', 'AMZZ01', 'ZAV', 'AG2', 'DEFAG2', 'CP00000001', '2012-12-01', 20)";

// Agent AG3's free copy line from 11 Dec 2012: 4 copies under {key}, of reason R01; %1 is the
// day of the row.
const QString kAmendment =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
    " VALUES ('AS3', 'U01', 'AGENT THREE', 'TOWN');"
    "INSERT IGNORE INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
    " VALUES ('U01', 'AS3', 'AG3', 'ZAV');"
    "INSERT IGNORE INTO {c}.circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', 'R01', 'New Shop');"
    "INSERT INTO {c}.amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
    " amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_date, amendment_previous_copies,"
    " amendment_plus, amendment_minus, amendment_total, amendment_reason) VALUES ('U01', '{key}', 'ZAV', 'AG3', 'AS3',"
    " 'DEFAG3', 'CP00000005', '%1', 0, 4, 0, 4, 'R01')";

// A receipt of agent AG4 under {key}, stored without its promoter; promoter PZ1 holds the free
// leaves 301 and 302.
const QString kReceipt =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
    " VALUES ('AS4', 'U01', 'AGENT FOUR', 'TOWN');"
    "INSERT IGNORE INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
    " agent_promoter_code) VALUES ('U01', 'AS4', 'AG4', 'ZAV', 'PZ1');"
    "INSERT IGNORE INTO {c}.fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)"
    " VALUES ('U01', 'PZ1', 'Joseph', 'ZAV');"
    "INSERT IGNORE INTO {a}.acc_tmp_rec (tmp_book_no, promoter_code, tmp_product_code) VALUES ('BZ', 'PZ1', 'ZAV');"
    "INSERT IGNORE INTO {a}.acc_tmp_rec_trans (unit_code, temp_rec_no, rec_no) VALUES ('U01', 'BZ', '301'),"
    " ('U01', 'BZ', '302');"
    "INSERT INTO {c}.circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
    " VALUES ('U01', '{key}', '2012-12-11', 'AG4', 100.00);"
    "INSERT INTO {c}.circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno,"
    " rec_pay_type, rec_chq_type, rec_chq_no, rec_total, rec_master_no, rec_util_flag)"
    " VALUES ('U01', 'ZAV', '2012-12-11', CONCAT('{key}', 'L'), 'AG4', 'AS4', 0, 0, '', 100.00, '{key}', 1)";

QList<Case> entryCases() {
  return {
      // An edit only completes a receipt stored without its promoter, by a promoter and one of
      // the promoter's leaves; a receipt completed elsewhere meanwhile is the window's own refusal.
      {"frmCircReceipt", "{c}.circ_receiptmaster", "rec_code = '{key}' AND unit_code = 'U01'", "ZRZZ0001", kReceipt,
       "TxPromoterCode",
       "UPDATE {c}.circ_receiptmaster SET rec_promoter_code = 'PZ1', rec_tmp_rec_no = '301' WHERE rec_code = '{key}';"
       "UPDATE {c}.circ_receipt SET rec_promoter_code = 'PZ1', rec_tmp_rec_no = '301' WHERE rec_master_no = '{key}';"
       "UPDATE {a}.acc_tmp_rec_trans SET rec_util_flag = 1 WHERE rec_no = '301'",
       "PZ1", Show::HandOver, "LbReceipt", QString(kReceipt).replace("100.00", "55.00"), {},
       "INSERT IGNORE INTO {c}.numbersetup (no_id, no_value) VALUES ('ZAV_CREC_U01', 'ZR000001'),"
       " ('ZAV_CIR_U01', 'ZL000001')",
       false, {},
       [](EntryForm* w) {
         w->CmEdit->click();
         w->findChild<QComboBox*>("CbPaidBy")->setCurrentIndex(1);
         auto* promoter = w->findChild<QLineEdit*>("TxPromoterCode");
         promoter->setText("PZ1");
         QTest::keyClick(promoter, Qt::Key_Return);
         auto* leaves = w->findChild<QComboBox*>("CbTmpRec");
         leaves->setCurrentIndex(leaves->findText("302"));
         w->CmNew->click();
       },
       "You are Not allowed to Edit This Receipt"},
      // Its figures are typed as numbers: the edit types one.
      {"frmAmendments", "{c}.amendment", "amendment_code = '{key}' AND unit_code = 'U01'", "AMZZ0001",
       QString(kAmendment).arg("2012-12-11"), "TxPlus",
       "UPDATE {c}.amendment SET amendment_plus = 6, amendment_total = 6 WHERE amendment_code = '{key}'", "6",
       Show::HandOver, "LbAmendmentCode", QString(kAmendment).arg("2012-12-12"), {}, kCopySeries, false,
       [](Db& db, const QString& year) { rebuildCopySpans(db, year, "U01", "ZAV"); },
       [](EntryForm* w) {
         w->CmEdit->click();
         w->findChild<QLineEdit*>("TxPlus")->setText("5");
         w->CmNew->click();
       }},
      // The call-centre comment is updated by its own button; the window begins no order.
      {"frmOSCRMApprove", "{c}.circ_jx", "jx_code = '{key}' AND unit_code = 'U01'", "JXZZ0002",
       kOrder + ";UPDATE {c}.circ_jx SET jx_comment = 'CALL BACK' WHERE jx_code = '{key}'", "TxComment",
       "UPDATE {c}.circ_jx SET jx_comment = 'THEIRS' WHERE jx_code = '{key}'", "THEIRS", Show::HandOver, QString(),
       QString(), {}, {}, false, {},
       [](EntryForm* w) {
         w->findChild<QLineEdit*>("TxComment")->setText("Mine");
         w->findChild<QPushButton*>("CmUpdateComment")->click();
       },
       "Are you sure you want to Update Comments.? / " + EntryForm::kChangedElsewhere},
      {"frmReturns", "{c}.circ_return", "return_code = '{key}' AND unit_code = 'U01'", "RTZZ0001", kReturn,
       "TxRemarks", "UPDATE {c}.circ_return SET return_copies = 3, return_remarks = 'WET' WHERE return_code = '{key}'",
       "WET", Show::HandOver, "LbReturn", QString(kReturn).replace("'TORN'", "'THEIRS'"), {}, kReturnSetup, false,
       [](Db& db, const QString& year) { rebuildCopySpans(db, year, "U01", "ZAV"); }},
      {"frmJXMaster", "{c}.circ_jx", "jx_code = '{key}' AND unit_code = 'U01'", "JXZZ0001", kOrder, "TxRegNo",
       "UPDATE {c}.circ_jx SET jx_reg_no = 'THEIRS', jx_can_name = 'THEIR AGENT' WHERE jx_code = '{key}'", "THEIRS",
       Show::HandOver, "TxJXCode", QString(kOrder).replace("'R-1'", "'THEIR R'"), {},
       "INSERT IGNORE INTO {c}.numbersetup (no_id, no_value) VALUES ('JX_U01', 'JXU0100000001')", true},
      {"frmFreeCopyDetails", "{c}.circ_freedet", "free_slno = '{key}' AND unit_code = 'U01'", "FRZZ0001",
       QString(kFreeCopy).arg(2), "TxNoCopies",
       "UPDATE {c}.circ_freedet SET free_copies = 7, free_remarks = 'THEIRS' WHERE free_slno = '{key}'", "7",
       Show::HandOver, "LbSerialNo", QString(kFreeCopy).arg(9), {}, kCopySeries},
      enrolmentCase("frmSchemeDetails", "SDZZ0001"),
      enrolmentCase("frmMyBrivo", "SDZZ0002"),
      enrolmentCase("frmBRVSchemeDetails", "SDZZ0003"),
      {"frmCircGeneralReceipt", "{c}.circ_genreceipt", "grec_no = '{key}' AND unit_code = 'U01'", "GRZZ0001",
       "INSERT IGNORE INTO {c}.circ_scheme (unit_code, scheme_code, scheme_name, scheme_ref_code, scheme_sch_code,"
       " scheme_status) VALUES ('U01', 'SH77', 'Yearly', 'J', 'SCE1', 0);"
       "INSERT INTO {c}.circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_sub_code, grec_party_name,"
       " grec_amount, grec_pay_type, grec_print_flag, grec_cancel_flag) VALUES ('U01', '{key}', '2012-12-11', 'SH77',"
       " 'SB1', 'PARTY', 100, 0, 0, 0)",
       "TxSubCode", "UPDATE {c}.circ_genreceipt SET grec_sub_code = 'THEIRS' WHERE grec_no = '{key}'", "THEIRS",
       Show::HandOver, "LbReceipt",
       "INSERT IGNORE INTO {c}.circ_scheme (unit_code, scheme_code, scheme_name, scheme_ref_code, scheme_sch_code,"
       " scheme_status) VALUES ('U01', 'SH77', 'Yearly', 'J', 'SCE1', 0);"
       "INSERT INTO {c}.circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_sub_code, grec_party_name,"
       " grec_amount, grec_pay_type, grec_print_flag, grec_cancel_flag) VALUES ('U01', '{key}', '2012-12-11', 'SH77',"
       " 'SB2', 'THEIRS', 50, 0, 0, 0)"},
      // The accounts general receipt previews no number for New: case (b) does not apply.
      {"frmGeneralReceipt", "{a}.acc_genreceipt", "grec_no = '{key}' AND unit_code = 'U01' AND comp_code = 'ZQ'",
       "GRZZ0002",
       "INSERT IGNORE INTO {a}.acc_accountheads (ac_comp_code, ac_code, ac_name, ac_sub_no) VALUES"
       " ('ZQ', '420000000000002', 'Other Income', '');"
       "INSERT INTO {a}.acc_genreceipt (unit_code, comp_code, grec_no, grec_date, grec_scheme_code, grec_acc_code,"
       " grec_sub_code, grec_party_name, grec_amount, grec_pay_type) VALUES ('U01', 'ZQ', '{key}', '2012-12-11',"
       " '420000000000002', '420000000000002', 'SB1', 'PARTY', 100, 0)",
       "TxSubCode", "UPDATE {a}.acc_genreceipt SET grec_sub_code = 'THEIRS' WHERE grec_no = '{key}'", "THEIRS",
       Show::HandOver, QString(), QString(), [] { ctx().SelectedDate = "11-Dec-2012"; }},
      {"frmSubcriber", "{c}.circ_subscribermaster", "sub_code = '{key}' AND unit_code = 'U01'", "SBZZ0001",
       "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
       " VALUES ('AS1', 'U01', 'AGENT ONE', 'TOWN');"
       "INSERT INTO {c}.circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_agent_code,"
       " sub_agent_serialno) VALUES ('U01', '{key}', 'READER', 'ROAD', 'LANE', 'AG1', 'AS1')",
       "TxAddress2", "UPDATE {c}.circ_subscribermaster SET sub_name = 'THEIRS', sub_add2 = 'MARKET' WHERE sub_code = '{key}'",
       "MARKET", Show::HandOver, "TxSubscriberCode",
       "INSERT INTO {c}.circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_agent_code,"
       " sub_agent_serialno) VALUES ('U01', '{key}', 'THEIRS', 'ROAD', 'LANE', 'AG1', 'AS1')",
       [] { ctx().ProductCode = "BRV"; }},
      {"frmAgentSurvey", "{c}.circ_survey", "survey_slno = '{key}' AND unit_code = 'U01'", "SVZZ0001",
       QString(kSurvey).arg("NOTED"), "TxQrxResponse",
       "UPDATE {c}.circ_survey SET survey_qrx_comment = 'THEIRS' WHERE survey_slno = '{key}'",
       "> THEIRS", Show::HandOver, "LbCode", QString(kSurvey).arg("THEIRS")},
      {"frmGeneralJournal", "{c}.circ_journalentry", "je_code = '{key}' AND unit_code = 'U01'", "JEZZ0001",
       QString(kJournal).arg("V1"), "TxVoucherNo",
       "UPDATE {c}.circ_journalentry SET je_voucher_no = 'THEIRS', je_credit_amt = 90 WHERE je_code = '{key}'", "THEIRS",
       Show::HandOver, "LbJournal", QString(kJournal).arg("THEIRS")},
      {"frmSolvanti", "{c}.circ_yq", "yq_slno = '{key}'", "YQZZ0001",
       "INSERT INTO {c}.circ_yq (unit_code, yq_slno, yq_no, yq_client_name, yq_address, yq_can_by, yq_can_name,"
       " yq_deal_amt, yq_rate, yq_pdt_code, yq_tot_copies, yq_date) VALUES ('U01', '{key}', 'R1', 'CLIENT', 'ROAD', 3,"
       " 'CANVASSER', 1000, 5, 'BRV', 200, '2012-12-09')",
       "TxYqNo", "UPDATE {c}.circ_yq SET yq_no = 'THEIRS', yq_client_name = 'THEIR CLIENT' WHERE yq_slno = '{key}'",
       "THEIRS", Show::HandOver, "LbSerialNo",
       "INSERT INTO {c}.circ_yq (unit_code, yq_slno, yq_no, yq_client_name, yq_address, yq_can_by, yq_can_name,"
       " yq_deal_amt, yq_rate, yq_pdt_code, yq_tot_copies, yq_date) VALUES ('U01', '{key}', 'T1', 'THEIRS', 'LANE', 3,"
       " 'CANVASSER', 500, 5, 'BRV', 100, '2012-12-09')"},
      {"frmAmendReason", "{c}.circ_amd_reason", "reason_id = '{key}'", "ZZ01",
       "INSERT INTO {c}.circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', '{key}', 'Closed')",
       "TxName", "UPDATE {c}.circ_amd_reason SET reason_name = 'Closed down' WHERE reason_id = '{key}'", "Closed down",
       Show::GridRow, "TxCode",
       "INSERT INTO {c}.circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', '{code}', 'Theirs')"},
      {"frmVehicleMaster", "{c}.circ_vehiclemaster", "vehicle_code = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {c}.circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code)"
       " VALUES ('U01', '{key}', 'Van', 'ZAV')",
       "TxName", "UPDATE {c}.circ_vehiclemaster SET vehicle_name = 'Lorry' WHERE vehicle_code = '{key}'", "Lorry",
       Show::GridRow, "TxCode",
       "INSERT INTO {c}.circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code)"
       " VALUES ('U01', '{code}', 'Theirs', 'ZAV')"},
      {"frmUserGroups", "{m}.usergroups", "user_group_code = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {m}.usergroups (unit_code, user_group_code, user_group_name) VALUES ('U01', '{key}', 'Clerks')",
       "TxName", "UPDATE {m}.usergroups SET user_group_name = 'Cashiers' WHERE user_group_code = '{key}'", "Cashiers",
       Show::GridRow, "TxCode",
       "INSERT INTO {m}.usergroups (unit_code, user_group_code, user_group_name) VALUES ('U01', '{code}', 'Theirs')"},
      {"frmAreaMaster", "{c}.circ_area", "area_code = '{key}' AND area_master_unit = 'U01'", "ZZ01",
       "INSERT INTO {c}.circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
       " VALUES ('{key}', 'TOWN', 'U01', 'ZAV', 'AR000001')",
       "TxName", "UPDATE {c}.circ_area SET area_name = 'CITY' WHERE area_code = '{key}'", "CITY", Show::GridRow, "TxCode",
       "INSERT INTO {c}.circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
       " VALUES ('{code}', 'THEIRS', 'U01', 'ZAV', 'AR000001')"},
      {"frmSubEditionMaster", "{c}.circ_edition", "edition_code = '{key}'", "ZZ01",
       "INSERT INTO {c}.circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
       " VALUES ('{key}', 'CITY', 'U01', 'ZAV')",
       "TxName", "UPDATE {c}.circ_edition SET edition_name = 'RURAL' WHERE edition_code = '{key}'", "RURAL"},
      {"frmAccountHeadsMaster", "{c}.accountheads", "ac_code = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {c}.accountheads (unit_code, ac_code, ac_name, ac_dr_cr) VALUES ('U01', '{key}', 'Late Fee', 0)",
       "TxName", "UPDATE {c}.accountheads SET ac_name = 'Penalty' WHERE ac_code = '{key}'", "Penalty", Show::GridRow,
       "TxCode", "INSERT INTO {c}.accountheads (unit_code, ac_code, ac_name, ac_dr_cr) VALUES ('U01', '{code}', 'Theirs', 0)"},
      {"frmProfile", "{c}.circ_pauseprofile", "profile_id = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {c}.circ_pauseprofile (unit_code, profile_id, profile_name, profile_pdt_code)"
       " VALUES ('U01', '{key}', 'Holiday', 'ZAV')",
       "TxName", "UPDATE {c}.circ_pauseprofile SET profile_name = 'Strike' WHERE profile_id = '{key}'", "Strike",
       Show::GridRow, "TxCode",
       "INSERT INTO {c}.circ_pauseprofile (unit_code, profile_id, profile_name, profile_pdt_code)"
       " VALUES ('U01', '{code}', 'Theirs', 'ZAV')"},
      {"frmSurveyType", "{c}.surveytype", "type_code = '{key}'", "ZZ01",
       "INSERT INTO {c}.surveytype (type_code, type_name) VALUES ('{key}', 'Door')", "TxName",
       "UPDATE {c}.surveytype SET type_name = 'Phone' WHERE type_code = '{key}'", "Phone", Show::GridRow, "TxCode",
       "INSERT INTO {c}.surveytype (type_code, type_name) VALUES ('{code}', 'Theirs')"},
      {"frmDistrict", "{c}.districtmaster", "District_code = '{key}'", "ZZ01",
       "INSERT INTO {c}.districtmaster (District_code, District_name) VALUES ('{key}', 'North')", "TxName",
       "UPDATE {c}.districtmaster SET District_name = 'South' WHERE District_code = '{key}'", "South"},
      {"frmProductMaster", "{c}.productmaster", "product_code = '{key}'", "ZZ01",
       "INSERT INTO {c}.productmaster (product_code, product_name, product_bill_cycle, product_priority)"
       " VALUES ('{key}', 'Monthly Digest', 1, 9)",
       "TxName", "UPDATE {c}.productmaster SET product_name = 'Weekly Digest' WHERE product_code = '{key}'",
       "Weekly Digest"},
      {"frmFieldPromoterMaster", "{c}.fieldpromoter", "promoter_code = '{key}' AND unit_code = 'U01'", "FP01",
       "INSERT INTO {c}.fieldinspector (unit_code, ins_code, ins_name, ins_add1, ins_product_code)"
       " VALUES ('U01', 'INS0005', 'Jose', 'Pala', 'ZAV');"
       "INSERT INTO {c}.fieldpromoter (unit_code, promoter_code, promoter_name, promoter_add1, promoter_add2,"
       " promoter_ins_code, promoter_product_code, promoter_master_product)"
       " VALUES ('U01', '{key}', 'Anil', 'Ettumanoor', '', 'INS0005', 'ZAV', 'ZAV')",
       "TxAddress2", "UPDATE {c}.fieldpromoter SET promoter_name = 'Anil Kumar', promoter_add2 = 'Market'"
       " WHERE promoter_code = '{key}'",
       "Market", Show::HandOver, QString()},
      {"frmFieldInspectorMaster", "{c}.fieldinspector", "ins_code = '{key}' AND unit_code = 'U01'", "INS0001",
       "INSERT INTO {c}.fieldinspector (unit_code, ins_code, ins_name, ins_add1, ins_add2, ins_product_code)"
       " VALUES ('U01', '{key}', 'Mathew', 'Kottayam', '', 'ZAV')",
       "TxAddress2", "UPDATE {c}.fieldinspector SET ins_name = 'Mathew K', ins_add2 = 'Market' WHERE ins_code = '{key}'",
       "Market", Show::HandOver, "LbInspectorCode",
       "INSERT INTO {c}.fieldinspector (unit_code, ins_code, ins_name, ins_product_code) VALUES"
       " ('U01', '{code}', 'Theirs', 'ZAV')"},
      {"frmSchemeMaster", "{c}.circ_schememaster", "sch_code = '{key}'", "SCU0199",
       "INSERT INTO {c}.circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_months, sch_days,"
       " sch_amt, sch_bill_type) VALUES ('{key}', 'Yearly', 'U01', 'ZAV', 1, 0, 0, 1200, 1);"
       "INSERT INTO {c}.circ_schemedetails (sdet_sch_code, sdet_pdt_code) VALUES ('{key}', 'ZAV')",
       "TxSchemeName", "UPDATE {c}.circ_schememaster SET sch_name = 'Their Yearly', sch_years = 2 WHERE sch_code = '{key}'",
       "Their Yearly", Show::HandOver, "TxSchemeCode",
       "INSERT INTO {c}.circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_months, sch_days,"
       " sch_amt, sch_bill_type) VALUES ('{code}', 'Theirs', 'U01', 'ZAV', 1, 0, 0, 500, 1);"
       "INSERT INTO {c}.circ_schemedetails (sdet_sch_code, sdet_pdt_code) VALUES ('{code}', 'ZAV')"},
      {"frmThaluk", "{c}.thalukmaster", "Thaluk_code = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {c}.districtmaster (District_code, District_name) VALUES ('D9', 'Hills');"
       "INSERT INTO {c}.thalukmaster (unit_code, Thaluk_code, Thaluk_name, Thaluk_District_code)"
       " VALUES ('U01', '{key}', 'Meenachil', 'D9')",
       "TxName", "UPDATE {c}.thalukmaster SET Thaluk_name = 'Vaikom' WHERE Thaluk_code = '{key}'", "Vaikom"},
      {"frmPanchayath", "{c}.panchayathmaster", "Panchayath_code = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {c}.districtmaster (District_code, District_name) VALUES ('D8', 'Coast');"
       "INSERT INTO {c}.thalukmaster (unit_code, Thaluk_code, Thaluk_name, Thaluk_District_code)"
       " VALUES ('U01', 'T8', 'Shore', 'D8');"
       "INSERT INTO {c}.panchayathmaster (unit_code, Panchayath_code, Panchayath_name, Panchayath_thaluk_code)"
       " VALUES ('U01', '{key}', 'Pala', 'T8')",
       "TxName", "UPDATE {c}.panchayathmaster SET Panchayath_name = 'Erattupetta' WHERE Panchayath_code = '{key}'",
       "Erattupetta"},
      {"frmDroppingPointMaster", "{c}.circ_droppingpoint", "drop_code = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {c}.circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code)"
       " VALUES ('U01', 'V8', 'North Run', 'ZAV');"
       "INSERT INTO {c}.circ_droppingpoint (unit_code, drop_code, drop_name, drop_vehicle, drop_product_code, drop_priority)"
       " VALUES ('U01', '{key}', 'MARKET', 'V8', 'ZAV', 1)",
       "TxName", "UPDATE {c}.circ_droppingpoint SET drop_name = 'CHURCH' WHERE drop_code = '{key}'", "CHURCH",
       Show::GridRow, "TxCode",
       "INSERT INTO {c}.circ_droppingpoint (unit_code, drop_code, drop_name, drop_vehicle, drop_product_code, drop_priority)"
       " VALUES ('U01', '{code}', 'THEIRS', 'V8', 'ZAV', 2)"},
      {"frmCopyTypeMaster", "{c}.copytypemaster", "copy_code = '{key}'", "ZZ01",
       "INSERT INTO {c}.copytypemaster (copy_code, copy_name, copy_type, copy_priority) VALUES ('{key}', 'Gift', 0, 50)",
       "TxName", "UPDATE {c}.copytypemaster SET copy_name = 'Sample' WHERE copy_code = '{key}'", "Sample",
       Show::GridRow, "TxCode",
       "INSERT INTO {c}.copytypemaster (copy_code, copy_name, copy_type, copy_priority) VALUES ('{code}', 'Theirs', 0, 51)"},
      {"frmUserDetails", "{m}.userdetails", "user_id = 77", "CLERK",
       "INSERT INTO {m}.usergroups (unit_code, user_group_code, user_group_name) VALUES ('U01', 'G7', 'Desk');"
       "INSERT INTO {m}.userdetails (unit_code, user_id, user_name, user_group_code) VALUES ('U01', 77, '{key}', 'G7')",
       "TxUserName", "UPDATE {m}.userdetails SET user_name = 'CASHIER' WHERE user_id = 77", "CASHIER"},
      registerCase("frmWellWisherMaster", "circ_wellwisher", "well", "well_code", "well_phone", {}),
      registerCase("frmResAssociationMaster", "circ_resassociation", "ra", "ra_code", "ra_phone", {"ra_contact"}),
      registerCase("frmShakhaMaster", "circ_shakha", "shk", "shk_code", "shk_phone", {"shk_contact"}),
      registerCase("frmEventMaster", "circ_event", "event", "event_code", "event_pdt_code", {"event_from", "event_to"}),
      {"frmUnionMaster", "{c}.circ_union", "union_id = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {c}.districtmaster (District_code, District_name) VALUES ('D6', 'Plains');"
       "INSERT INTO {c}.circ_union (unit_code, union_id, union_name, union_add1, union_add2, union_town, union_pin,"
       " union_district, union_president, union_president_mob, union_secretary, union_secretary_mob)"
       " VALUES ('U01', '{key}', 'Union', 'Road', 'Lane', 'Pala', '686575', 'D6', 'Ravi', '91', 'Sunil', '92')",
       "TxTown", "UPDATE {c}.circ_union SET union_name = 'Theirs', union_town = 'Market' WHERE union_id = '{key}'",
       "Market", Show::HandOver, "TxCode",
       "INSERT INTO {c}.circ_union (unit_code, union_id, union_name, union_town) VALUES ('U01', '{code}', 'Theirs', 'X')"},
      {"frmShakhaMasterNew", "{c}.circ_shakhamaster", "shakha_id = '{key}' AND unit_code = 'U01'", "ZZ01",
       "INSERT INTO {c}.circ_union (unit_code, union_id, union_name, union_town) VALUES ('U01', 'UN77', 'Union', 'X');"
       "INSERT INTO {c}.circ_shakhamaster (unit_code, shakha_id, shakha_no, shakha_name, shakha_add1, shakha_add2,"
       " shakha_town, shakha_pin, shakha_union, shakha_president, shakha_president_mob, shakha_secretary,"
       " shakha_secretary_mob) VALUES ('U01', '{key}', '7', 'Shakha', 'Road', 'Lane', 'Pala', '686575', 'UN77', 'Ravi',"
       " '91', 'Sunil', '92')",
       "TxTown", "UPDATE {c}.circ_shakhamaster SET shakha_name = 'Theirs', shakha_town = 'Market' WHERE shakha_id = '{key}'",
       "Market", Show::HandOver, "TxCode",
       "INSERT INTO {c}.circ_shakhamaster (unit_code, shakha_id, shakha_name, shakha_town) VALUES"
       " ('U01', '{code}', 'Theirs', 'X')"},
  };
}

// ---- Actions on a record's state: starts, decisions, pauses, incentives ----
// Windows that act on a shown record by buttons of their own rather than Edit and Save: the
// action, another workstation's change to the record before it, and what the window says.

// An approved other-sales order of SB1 through AG1 under {key} (kOrder), for the start.
const QString kApprovedOrder = kOrder + ";UPDATE {c}.circ_jx SET jx_crm_flag = 1 WHERE jx_code = '{key}'";

// A sponsor deal of SB1 through AG1 under {key}, its incentive %1.
const QString kSponsorDeal =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
    " VALUES ('AS1', 'U01', 'AGENT ONE', 'TOWN');"
    "INSERT IGNORE INTO {c}.circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
    " VALUES ('U01', 'SB1', 'SUBSCRIBER', 'AG1', 'AS1');"
    "INSERT INTO {c}.circ_sponsor (unit_code, spons_code, spons_sub_code, spons_client_name, spons_agent_code,"
    " spons_agent_serialno, spons_pdt_code, spons_inc_amount, spons_deal_amt, spons_copies)"
    " VALUES ('U01', '{key}', 'SB1', 'CLIENT', 'AG1', 'AS1', 'ZAV', %1, 1000, 10)";

QList<Case> actionCases() {
  return {
      // Start Copy over copies changed since the start list showed the order.
      {"frmOSActivate", "{c}.circ_jx", "jx_code = '{key}' AND unit_code = 'U01'", "JXZZ0003", kApprovedOrder,
       "TxCopies", "UPDATE {c}.circ_jx SET jx_copies = 9 WHERE jx_code = '{key}'", "9", Show::HandOver, QString(),
       QString(), {}, kCopySeries, false, {},
       [](EntryForm* w) { w->findChild<QPushButton*>("CmStart")->click(); },
       "Are you sure you want to Start Copy.? / " + EntryForm::kChangedElsewhere},
      // A decision on an order whose sale type changed since it was shown.
      {"frmOSCRMApprove", "{c}.circ_jx", "jx_code = '{key}' AND unit_code = 'U01'", "JXZZ0004", kOrder, "TxSaleType",
       "INSERT IGNORE INTO {c}.copytypemaster (copy_code, copy_name) VALUES ('CP00000054', 'OTHER');"
       "UPDATE {c}.circ_jx SET jx_copy_type = 'CP00000054' WHERE jx_code = '{key}'",
       "CP00000054", Show::HandOver, QString(), QString(), {}, {}, false, {},
       [](EntryForm* w) { w->findChild<QPushButton*>("CmApprove")->click(); },
       "Are you sure you want to Approve.? / " + EntryForm::kChangedElsewhere},
      // Pause over remarks another workstation changed: their remarks are not replaced. (New and
      // Cancel: the window's case above.)
      {"frmFreeCopyDetails", "{c}.circ_freedet", "free_slno = '{key}' AND unit_code = 'U01'", "FRZZ0002",
       QString(kFreeCopy).arg(2), "TxRemarks", "UPDATE {c}.circ_freedet SET free_remarks = 'THEIRS' WHERE free_slno = '{key}'",
       "THEIRS", Show::HandOver, "LbSerialNo", QString(), {}, kCopySeries, false, {},
       [](EntryForm* w) { w->findChild<QPushButton*>("CmDelete")->click(); }},
      // A restart of a paused entry another workstation restarted meanwhile: their copies stay.
      {"frmFreeCopyDetails", "{c}.circ_freedet", "free_slno = '{key}' AND unit_code = 'U01'", "FRZZ0004",
       QString(kFreeCopy).arg(2) + ";UPDATE {c}.circ_freedet SET free_disabled = 1, free_copies = 0 WHERE free_slno = '{key}'",
       "TxNoCopies", "UPDATE {c}.circ_freedet SET free_disabled = 0, free_copies = 6 WHERE free_slno = '{key}'", "6",
       Show::HandOver, "LbSerialNo", QString(), {}, kCopySeries, false, {},
       [](EntryForm* w) {
         w->CmEdit->click();
         w->findChild<QLineEdit*>("TxNoCopies")->setText("4");
         w->CmNew->click();
       }},
      // Stop Copy over copies another workstation lowered since the order was shown.
      {"frmJXMaster", "{c}.circ_jx", "jx_code = '{key}' AND unit_code = 'U01'", "JXZZ0008",
       kOrder + ";UPDATE {c}.circ_jx SET jx_crm_flag = 1, jx_start_flag = 1 WHERE jx_code = '{key}';"
                "INSERT IGNORE INTO {c}.circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', 'R01', 'New Shop')",
       "TxCopies", "UPDATE {c}.circ_jx SET jx_copies = 3 WHERE jx_code = '{key}'", "3", Show::HandOver, QString(),
       QString(), {}, kCopySeries, false, {},
       [](EntryForm* w) {
         static_cast<frmJXMaster*>(w)->setReason("R01", "New Shop");
         w->findChild<QPushButton*>("CmStopCopy")->click();
       },
       "Are you sure you want to Stop the copy of this Entry.? / " + EntryForm::kChangedElsewhere},
      // The incentive figures, updated elsewhere since they were shown.
      {"frmSponsor", "{c}.circ_sponsor", "spons_code = '{key}' AND unit_code = 'U01'", "SPZZ0001",
       QString(kSponsorDeal).arg(10), "TxIncAmt",
       "UPDATE {c}.circ_sponsor SET spons_inc_amount = 77 WHERE spons_code = '{key}'", "77.00", Show::HandOver,
       "LbSerialNo", QString(kSponsorDeal).arg(5), {},
       "INSERT IGNORE INTO {c}.numbersetup (no_id, no_value) VALUES ('SP_U01', 'SPU0100000001')", false, {},
       [](EntryForm* w) {
         auto* incentive = w->findChild<QPushButton*>("CmIncentive");
         incentive->click();
         w->findChild<QLineEdit*>("TxIncAmt")->setText("5");
         incentive->click();
       }},
  };
}

QList<Case> cases() { return entryCases() + actionCases(); }

// ---- End of the actions on a record's state ----

// A window on no entry base that shows stored records and writes them back (a list it writes
// whole, a record of several tables, an action on a listed row). Its SQL is run as in Case.
struct OtherCase {
  QString window;
  QString setup;   // rows stored before the window opens, ";"-separated
  QString clear;   // empties what setup and the cases store, ";"-separated
  QString image;   // the rows the other workstation owns after its change: left as they are
  // Brings the stored record or list into view (the window is shown).
  std::function<void(QWidget*)> show;
  // The enabled button that writes it, as a clerk drives it (every question answered Yes).
  std::function<void(QWidget*)> write;
  struct Elsewhere {
    QString what;
    QString sql;      // at the other workstation
    QString refusal;  // the window's last message (empty: kChangedElsewhere)
  };
  // A change elsewhere, a deletion elsewhere, a state change elsewhere.
  QList<Elsewhere> elsewhere;
  // Made while the write's question waits (the record is read when the write is asked for).
  bool duringQuestion = false;
  // New and then Cancel (empty: the window begins nothing new); `code` reads the number New
  // previewed, `storeOther` stores another workstation's record under it ({code}).
  std::function<void(QWidget*)> newCancel = {};
  std::function<QString(QWidget*)> code = {};
  QString storeOther = {};
};

// The agent AG00001 RAVI with its daily line A100.
const QString kAgent =
    "INSERT INTO {c}.numbersetup (no_id, no_value) VALUES ('AGENT_U01', 'AG00002')"
    " ON DUPLICATE KEY UPDATE no_value = 'AG00002';"
    "INSERT INTO {c}.circ_agmaster (unit_code, agent_slno, agent_name, agent_add1) VALUES ('U01', 'AG00001', 'RAVI', 'ROAD');"
    "INSERT INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
    " ('U01', 'AG00001', 'A100', 'ZAV')";

void clickTableRow(QTableWidget* grid, int row, int column) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
}

QList<OtherCase> otherCases() {
  const QString agentClear = "DELETE FROM {c}.circ_agmaster;DELETE FROM {c}.circ_agdetails;DELETE FROM {c}.circ_ag_det";
  return {
      {"frmAgentMaster", kAgent, agentClear,
       "SELECT * FROM {c}.circ_agmaster;SELECT * FROM {c}.circ_agdetails;SELECT agent_slno FROM {c}.circ_ag_det",
       [](QWidget* w) {
         ctx().SelectedCode = "AG00001";
         static_cast<frmAgentMaster*>(w)->CmCancel_Click();
       },
       [](QWidget* w) {
         QTest::keyClick(w, Qt::Key_F3);
         if (auto* name = w->findChild<QLineEdit*>("TxAgentName"); name && name->isEnabled()) name->setText("MINE");
         QTest::keyClick(w, Qt::Key_F5);
         QTest::keyClick(w, Qt::Key_F8);
       },
       {{"a change", "UPDATE {c}.circ_agmaster SET agent_name = 'THEIRS' WHERE agent_slno = 'AG00001'",
         kAgentChangedElsewhere},
        {"a deletion", "DELETE FROM {c}.circ_agmaster WHERE agent_slno = 'AG00001'", "The Agent does not exist.   "},
        {"a state change", "UPDATE {c}.circ_agdetails SET agent_disabled = 1 WHERE agent_serialno = 'AG00001'",
         kAgentChangedElsewhere}},
       false,
       [](QWidget* w) {
         QTest::keyClick(w, Qt::Key_F2);
         QTest::keyClick(w, Qt::Key_F8);
       },
       [](QWidget* w) { return w->findChild<QLabel*>("LbSerialNo")->text(); },
       "INSERT INTO {c}.circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', '{code}', 'THEIRS');"
       "INSERT INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
       " ('U01', '{code}', 'T100', 'ZAV')"},
      {"frmProductGroup",
       "INSERT IGNORE INTO {m}.userdetails (unit_code, user_id, user_name) VALUES ('U01', 1, 'admin');"
       "INSERT INTO {c}.productgroup (unit_code, group_code, group_name, created_by) VALUES ('U01', 'G1', 'PAPERS', 1);"
       "INSERT INTO {c}.productgroupdetails VALUES ('U01', 'G1', 'ZAV')",
       "DELETE FROM {c}.productgroup;DELETE FROM {c}.productgroupdetails",
       "SELECT * FROM {c}.productgroup;SELECT * FROM {c}.productgroupdetails",
       [](QWidget* w) {
         auto* grid = w->findChild<QTableWidget*>("GrGroup");
         for (int r = 0; r < grid->rowCount(); ++r)
           if (grid->item(r, 4) && grid->item(r, 4)->text() == "G1") clickTableRow(grid, r, 1);
       },
       [](QWidget* w) {
         w->findChild<QPushButton*>("CmEdit")->click();
         w->findChild<QPushButton*>("CmNew")->click();
       },
       {{"a change", "UPDATE {c}.productgroup SET group_name = 'THEIRS' WHERE group_code = 'G1'", {}},
        {"a deletion", "DELETE FROM {c}.productgroup WHERE group_code = 'G1'", kGroupGoneMessage},
        {"a member added", "INSERT INTO {c}.productgroupdetails VALUES ('U01', 'G1', 'BRV')", {}}},
       false,
       [](QWidget* w) {
         w->findChild<QPushButton*>("CmNew")->click();
         w->findChild<QPushButton*>("CmCancel")->click();
       },
       [](QWidget* w) { return w->findChild<QLabel*>("LbSerialNo")->text(); },
       "INSERT INTO {c}.productgroup (unit_code, group_code, group_name, created_by) VALUES ('U01', '{code}', 'THEIRS', 1);"
       "INSERT INTO {c}.productgroupdetails VALUES ('U01', '{code}', 'BRV')"},
      {"frmAreaPriority",
       "INSERT INTO {c}.circ_area (area_code, area_name, area_master_unit, area_product_code, area_priority) VALUES"
       " ('A1', 'North', 'U01', 'ZAV', 1), ('A2', 'South', 'U01', 'ZAV', 2)",
       "DELETE FROM {c}.circ_area", "SELECT area_code, area_priority FROM {c}.circ_area",
       [](QWidget*) {},
       [](QWidget* w) {
         auto* grid = w->findChild<QTableWidget*>("GrPriority");
         grid->setCurrentCell(0, PriorityReorderForm::ColName);
         w->findChild<QPushButton*>("CmDown")->click();
         w->findChild<QPushButton*>("CmSave")->click();
       },
       {{"a change", "UPDATE {c}.circ_area SET area_priority = 5 WHERE area_code = 'A1'", {}},
        {"a state change", "UPDATE {c}.circ_area SET area_priority = NULL WHERE area_code = 'A2'", {}}}},
      {"frmDroppingPointPriority",
       "INSERT INTO {c}.circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code) VALUES"
       " ('U01', 'V1', 'Coast', 'ZAV');"
       "INSERT INTO {c}.circ_droppingpoint (unit_code, drop_code, drop_name, drop_vehicle, drop_product_code,"
       " drop_priority) VALUES ('U01', 'D1', 'Church', 'V1', 'ZAV', 1.00001), ('U01', 'D2', 'Bridge', 'V1', 'ZAV', 1.00002)",
       "DELETE FROM {c}.circ_droppingpoint;DELETE FROM {c}.circ_vehiclemaster",
       "SELECT drop_code, drop_priority FROM {c}.circ_droppingpoint",
       [](QWidget* w) {
         auto* p = static_cast<frmDroppingPointPriority*>(w);
         p->TvDropPoint_Click(p->TvDropPoint->topLevelItem(0)->child(0));
       },
       [](QWidget* w) {
         auto* grid = w->findChild<QTableWidget*>("GrPriority");
         grid->setCurrentCell(0, PriorityReorderForm::ColName);
         w->findChild<QPushButton*>("CmDown")->click();
         w->findChild<QPushButton*>("CmSave")->click();
       },
       {{"a change", "UPDATE {c}.circ_droppingpoint SET drop_priority = 7 WHERE drop_code = 'D2'", {}}}},
      {"frmHoliday",
       "INSERT INTO {c}.holiday_master (unit_code, product_code, holiday_date, holiday_desc, holiday_aff_rec) VALUES"
       " ('U01', 'ZAV', '2012-08-15', 'Independence Day', 0), ('U01', 'ZAV', '2012-10-02', 'Gandhi Jayanti', 1)",
       "DELETE FROM {c}.holiday_master", "SELECT holiday_date, holiday_desc, holiday_aff_rec FROM {c}.holiday_master",
       [](QWidget*) {},
       [](QWidget* w) {
         static_cast<frmHoliday*>(w)->list()->removeHoliday(0);
         w->findChild<QPushButton*>("CmUpdate")->click();
       },
       {{"a change", "UPDATE {c}.holiday_master SET holiday_desc = 'THEIRS' WHERE holiday_date = '2012-10-02'", {}},
        {"a deletion", "DELETE FROM {c}.holiday_master WHERE holiday_date = '2012-10-02'", {}},
        {"a state change", "UPDATE {c}.holiday_master SET holiday_aff_rec = 0 WHERE holiday_date = '2012-10-02'", {}},
        {"a day stored", "INSERT INTO {c}.holiday_master (unit_code, product_code, holiday_date, holiday_desc)"
                         " VALUES ('U01', 'ZAV', '2013-01-26', 'Republic Day')", {}}}},
      {"frmEditYQ",
       "INSERT INTO {c}.circ_yq (unit_code, yq_slno, yq_no, yq_client_name, yq_pdt_code, yq_date) VALUES"
       " ('U01', 'YQ9', 'R9', 'CLIENT', 'BRV', '2012-12-09');"
       "INSERT INTO {c}.circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_agent_serialno,"
       " etrans_sub_code, etrans_dist_agent_code, etrans_dist_agent_serialno, etrans_copies) VALUES"
       " ('U01', 'YQ9', 'A1', 'S1', 'DEFAULT', 'A1', 'S1', 5)",
       "DELETE FROM {c}.circ_yq;DELETE FROM {c}.circ_yqtrans",
       "SELECT * FROM {c}.circ_yqtrans;SELECT COUNT(*) FROM {c}.amendment",
       [](QWidget* w) {
         SolvantiDeal d;
         d.yqSerialNo = "YQ9";
         d.agentCode = "A1";
         d.agentSerialNo = "S1";
         d.subCode = "DEFAULT";
         d.copies = "5";
         d.distAgCode = "A1";
         d.distAgSlNo = "S1";
         static_cast<frmEditYQ*>(w)->SetForm(d);
       },
       [](QWidget* w) {
         auto* e = static_cast<frmEditYQ*>(w);
         e->cmdUpdate->click();
         e->TxCopies->setText("9");
         e->cmdUpdate->click();
       },
       {{"a change", "UPDATE {c}.circ_yqtrans SET etrans_copies = 7 WHERE etrans_yq_slno = 'YQ9'", {}},
        {"a deletion", "DELETE FROM {c}.circ_yqtrans WHERE etrans_yq_slno = 'YQ9'", kDealLineNotStored},
        {"a state change", "UPDATE {c}.circ_yqtrans SET etrans_dist_agent_code = 'A2' WHERE etrans_yq_slno = 'YQ9'", {}}}},
      {"frmSchemeList",
       "INSERT INTO {c}.circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_amt,"
       " sch_bill_type) VALUES ('SCZ1', 'Yearly', 'U01', 'ZAV', 1, 1200, 1)",
       "DELETE FROM {c}.circ_schememaster", "SELECT * FROM {c}.circ_schememaster",
       [](QWidget* w) {
         auto* l = static_cast<frmSchemeList*>(w);
         l->CmShow->click();
         int row = 2;
         while (row < 50 && l->FbScheme->sheet().text(row, SchemeListCol::Code) != "SCZ1") ++row;
         l->FbScheme->sheet().noteViewPosition(1, 1, row, 1);
       },
       [](QWidget* w) { static_cast<frmSchemeList*>(w)->CmDisable->click(); },
       {{"a change", "UPDATE {c}.circ_schememaster SET sch_name = 'Theirs' WHERE sch_code = 'SCZ1'", {}},
        {"a state change", "UPDATE {c}.circ_schememaster SET sch_disabled = 1 WHERE sch_code = 'SCZ1'", {}}}},
      {"frmPromoterList",
       "INSERT INTO {c}.fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
       " ('U01', 'PZ9', 'Anil', 'ZAV')",
       "DELETE FROM {c}.fieldpromoter", "SELECT * FROM {c}.fieldpromoter",
       [](QWidget* w) {
         auto* l = static_cast<ListForm*>(w);
         QTest::keyClick(w, Qt::Key_F5);
         for (int r = 0; r < l->gridModel()->recordCount(); ++r)
           if (l->gridModel()->text(r, 1) == "PZ9") l->grid()->setCurrentRow(r);
       },
       [](QWidget* w) { static_cast<ListForm*>(w)->CmDelete->click(); },
       {{"a change", "UPDATE {c}.fieldpromoter SET promoter_name = 'Anil Kumar' WHERE promoter_code = 'PZ9'", {}}}},
      // The start list opens the listed order in the start window, whose Start Copy writes it.
      {"frmOSStartCopy", kCopySeries + ";" + QString(kApprovedOrder).replace("{key}", "JXZZ0010"),
       "DELETE FROM {c}.circ_jx;DELETE FROM {c}.amendment;DELETE FROM {c}.temp_amendment;DELETE FROM {c}.circ_ag_copy",
       "SELECT * FROM {c}.circ_jx;SELECT COUNT(*) FROM {c}.amendment;SELECT COUNT(*) FROM {c}.temp_amendment;"
       "SELECT COUNT(*) FROM {c}.circ_ag_copy",
       [](QWidget* w) {
         auto* l = static_cast<frmOSStartCopy*>(w);
         l->OpAll->click();
         for (int r = 1; r < 50; ++r)
           if (l->FbScheme->sheet().text(r, 3) == "JXZZ0010") emit l->FbScheme->cellDoubleClicked(r, 3);
       },
       [](QWidget*) {
         for (QWidget* top : QApplication::topLevelWidgets())
           if (auto* start = qobject_cast<frmOSActivate*>(top); start && start->isVisible()) start->CmStart->click();
       },
       {{"a change", "UPDATE {c}.circ_jx SET jx_copies = 9 WHERE jx_code = 'JXZZ0010'", {}},
        {"a deletion", "DELETE FROM {c}.circ_jx WHERE jx_code = 'JXZZ0010'", EntryForm::kNothingChanged},
        {"a rejection", "UPDATE {c}.circ_jx SET jx_crm_flag = 2 WHERE jx_code = 'JXZZ0010'",
         frmOSActivate::kNoLongerApproved},
        {"a reset", "UPDATE {c}.circ_jx SET jx_crm_flag = 0, jx_crm_by = '0', jx_crm_date = NULL WHERE jx_code = 'JXZZ0010'",
         frmOSActivate::kNoLongerApproved}}},
  };
}

// A register list's Delete: the record read as it is asked for, changed while its question waits.
OtherCase registerListCase(const QString& window, const QString& table, const QString& code, const QString& name,
                           const QString& insert) {
  return {window, insert, "DELETE FROM {c}." + table, "SELECT * FROM {c}." + table,
          [](QWidget* w) {
            auto* l = static_cast<ListForm*>(w);
            QTest::keyClick(w, Qt::Key_F5);
            for (int r = 0; r < l->gridModel()->recordCount(); ++r)
              if (l->gridModel()->text(r, 1) == "ZZ9") l->grid()->setCurrentRow(r);
          },
          [](QWidget* w) { static_cast<ListForm*>(w)->CmDelete->click(); },
          {{"a change", "UPDATE {c}." + table + " SET " + name + " = 'Theirs' WHERE " + code + " = 'ZZ9'", {}}},
          true};
}

QList<OtherCase> registerListCases() {
  return {
      registerListCase("frmWellWisherList", "circ_wellwisher", "well_code", "well_name",
                       "INSERT INTO {c}.circ_wellwisher (unit_code, well_code, well_name, well_location, well_phone)"
                       " VALUES ('U01', 'ZZ9', 'Named', 'Town', '99')"),
      registerListCase("frmResAssociationList", "circ_resassociation", "ra_code", "ra_name",
                       "INSERT INTO {c}.circ_resassociation (unit_code, ra_code, ra_name, ra_location, ra_phone, ra_contact)"
                       " VALUES ('U01', 'ZZ9', 'Named', 'Town', '99', 'Ravi')"),
      registerListCase("frmShakhaList", "circ_shakha", "shk_code", "shk_name",
                       "INSERT INTO {c}.circ_shakha (unit_code, shk_code, shk_name, shk_location, shk_phone, shk_contact)"
                       " VALUES ('U01', 'ZZ9', 'Named', 'Town', '99', 'Ravi')"),
      registerListCase("frmEventList", "circ_event", "event_code", "event_name",
                       "INSERT INTO {c}.circ_event (unit_code, event_code, event_name, event_location, event_pdt_code,"
                       " event_from, event_to) VALUES ('U01', 'ZZ9', 'Named', 'Town', 'ZAV', '2012-12-01', '2012-12-02')"),
      registerListCase("frmUnionList", "circ_union", "union_id", "union_name",
                       "INSERT INTO {c}.circ_union (unit_code, union_id, union_name, union_town) VALUES"
                       " ('U01', 'ZZ9', 'Named', 'Town')"),
      registerListCase("frmShakhaListNew", "circ_shakhamaster", "shakha_id", "shakha_name",
                       "INSERT INTO {c}.circ_shakhamaster (unit_code, shakha_id, shakha_name, shakha_town) VALUES"
                       " ('U01', 'ZZ9', 'Named', 'Town')"),
  };
}

// The receipt RLZ1 of agent AG4 (two lines, cash), the cheque voucher CPZ1 of agent AG4 with
// its line PDZ1, and the scheme receipt GRZ1: the rows the account lists cancel.
const QString kAccountAgent =
    "INSERT IGNORE INTO {c}.circ_agmaster (agent_slno, unit_code, agent_name, agent_location)"
    " VALUES ('AS4', 'U01', 'AGENT FOUR', 'TOWN');"
    "INSERT IGNORE INTO {c}.circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
    " VALUES ('U01', 'AS4', 'AG4', 'ZAV')";
const QString kListedReceipt = kAccountAgent +
    ";INSERT INTO {c}.circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
    " VALUES ('U01', 'RLZ1', '2012-12-11', 'AG4', 150.00);"
    "INSERT INTO {c}.circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno,"
    " rec_pay_type, rec_total, rec_master_no, rec_util_flag) VALUES"
    " ('U01', 'ZAV', '2012-12-11', 'RLZ1A', 'AG4', 'AS4', 0, 100.00, 'RLZ1', 1),"
    " ('U01', 'BRV', '2012-12-11', 'RLZ1B', 'AG4', 'AS4', 0, 50.00, 'RLZ1', 1)";
const QString kListedCheque = kAccountAgent +
    ";INSERT INTO {c}.circ_pdcmaster (unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_total)"
    " VALUES ('U01', 'CPZ1', '2012-12-10', 'AG4', 600.00);"
    "INSERT INTO {c}.circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno,"
    " pdc_pay_type, pdc_chq_no, pdc_chq_date, pdc_total, pdc_master_no) VALUES"
    " ('U01', 'ZAV', '2012-12-10', 'PDZ1', 'AG4', 'AS4', 1, '4455', '2012-12-10', 600.00, 'CPZ1')";
const QString kListedSchemeReceipt =
    "INSERT IGNORE INTO {c}.circ_scheme (unit_code, scheme_code, scheme_name) VALUES ('U01', 'SCZ9', 'Yearly');"
    "INSERT INTO {c}.circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_party_name, grec_amount,"
    " grec_pay_type) VALUES ('U01', 'GRZ1', '2012-12-11', 'SCZ9', 'PARTY', 250.00, 0)";
const QString kReceiptDayClosed =
    "INSERT INTO {c}.circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', 'ZAV', 'RCPT',"
    " '2012-12-11')";

// The list's row of `code` (column 1) made current, once the list of `day` is filled.
void listRowOf(QWidget* w, const QDate& day, const QString& code) {
  auto* l = static_cast<ListForm*>(w);
  if (auto* date = w->findChild<QDateEdit*>("DtReceipt")) date->setDate(day);
  QTest::keyClick(w, Qt::Key_F5);
  for (int r = 0; r < l->gridModel()->recordCount(); ++r)
    if (l->gridModel()->text(r, 1) == code) l->grid()->setCurrentRow(r);
}

// The lists whose Cancel takes the record as their row showed it.
const QStringList kListsCancelling = {"frmCircReceiptList", "frmPDCList", "frmGeneralReceiptList"};

// The account lists that cancel a listed receipt or cheque: the record is changed, removed,
// cancelled, dishonoured, printed, transferred or closed while the cancel's question waits (and
// for the lists that keep what their rows showed, before Cancel is asked).
QList<OtherCase> accountListCases() {
  const auto deleteButton = [](QWidget* w) { static_cast<ListForm*>(w)->CmDelete->click(); };
  const QString chequeClear = "DELETE FROM {c}.circ_pdc;DELETE FROM {c}.circ_pdcmaster";
  const QString chequeImage = "SELECT * FROM {c}.circ_pdcmaster;SELECT * FROM {c}.circ_pdc";
  const QList<OtherCase::Elsewhere> chequeElsewhere = {
      {"a change", "UPDATE {c}.circ_pdc SET pdc_chq_no = '9999' WHERE pdc_no = 'PDZ1'", {}},
      {"a deletion", "DELETE FROM {c}.circ_pdc WHERE pdc_no = 'PDZ1'", {}},
      {"a cancel", "UPDATE {c}.circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_no = 'PDZ1'", {}},
      {"a slip printed", "UPDATE {c}.circ_pdc SET pdc_print_flag = 1 WHERE pdc_no = 'PDZ1'", kPdcPrinted},
      {"a transfer", "UPDATE {c}.circ_pdc SET pdc_transfer_flag = 1 WHERE pdc_no = 'PDZ1'", kPdcTransferred}};
  // The transfer window deletes a voucher whole, printed or not; one deleted or cancelled
  // elsewhere leaves nothing to delete.
  const QList<OtherCase::Elsewhere> voucherElsewhere = {
      chequeElsewhere[0],
      {"a deletion", "DELETE FROM {c}.circ_pdcmaster WHERE pdc_code = 'CPZ1'", kPdcGone},
      {"a cancel", "UPDATE {c}.circ_pdcmaster SET pdc_cancel_flag = 1 WHERE pdc_code = 'CPZ1'", kPdcGone},
      {"a line cancelled", "UPDATE {c}.circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_no = 'PDZ1'", {}},
      chequeElsewhere[4]};
  QList<OtherCase> cases = {
      {"frmCircReceiptList", kListedReceipt,
       "DELETE FROM {c}.circ_receiptmaster;DELETE FROM {c}.circ_receipt;DELETE FROM {c}.circ_finalize",
       "SELECT * FROM {c}.circ_receiptmaster;SELECT * FROM {c}.circ_receipt",
       [](QWidget* w) {
         w->findChild<QCheckBox*>("ChConsolidated")->setChecked(true);
         listRowOf(w, {2012, 12, 11}, "RLZ1");
       },
       deleteButton,
       {{"a change", "UPDATE {c}.circ_receipt SET rec_total = 90.00 WHERE rec_no = 'RLZ1B'", {}},
        {"a deletion", "DELETE FROM {c}.circ_receiptmaster WHERE rec_code = 'RLZ1'", kReceiptNotFound},
        {"a cancel", "UPDATE {c}.circ_receiptmaster SET rec_cancel_flag = 1 WHERE rec_code = 'RLZ1'", kReceiptNotFound},
        {"a dishonour", "UPDATE {c}.circ_receiptmaster SET rec_dis_flag = 1 WHERE rec_code = 'RLZ1'", {}},
        {"the day closed", kReceiptDayClosed, kDateFinalizedMessage}},
       true},
      {"frmPDCList", kListedCheque, chequeClear, chequeImage,
       [](QWidget* w) { listRowOf(w, {2012, 12, 10}, "PDZ1"); }, deleteButton, chequeElsewhere, true},
      {"frmTransferPDC", kListedCheque, chequeClear, chequeImage,
       [](QWidget* w) { listRowOf(w, {2012, 12, 10}, "PDZ1"); }, deleteButton, voucherElsewhere, true},
      // Transfer: the voucher's lines are claimed by the values listed.
      {"frmTransferPDC", kListedCheque, chequeClear, chequeImage,
       [](QWidget* w) { listRowOf(w, {2012, 12, 10}, "PDZ1"); },
       [](QWidget* w) { w->findChild<QPushButton*>("CmTransfer")->click(); },
       {{"a change", "UPDATE {c}.circ_pdc SET pdc_total = 650.00 WHERE pdc_no = 'PDZ1'", kPdcChangedSinceListed},
        {"a deletion", "DELETE FROM {c}.circ_pdc WHERE pdc_no = 'PDZ1'", kPdcGone},
        {"a cancel", "UPDATE {c}.circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_no = 'PDZ1'", kPdcGone},
        {"a transfer", "UPDATE {c}.circ_pdc SET pdc_transfer_flag = 1 WHERE pdc_no = 'PDZ1'", kPdcGone}},
       true},
      {"frmGeneralReceiptList", kListedSchemeReceipt,
       "DELETE FROM {c}.circ_genreceipt;DELETE FROM {c}.circ_finalize",
       "SELECT * FROM {c}.circ_genreceipt;SELECT COUNT(*) FROM {c}.circ_genreceipt",
       [](QWidget* w) { listRowOf(w, {2012, 12, 11}, "GRZ1"); }, deleteButton,
       {{"a change", "UPDATE {c}.circ_genreceipt SET grec_party_name = 'THEIRS' WHERE grec_no = 'GRZ1'", {}},
        {"a deletion", "DELETE FROM {c}.circ_genreceipt WHERE grec_no = 'GRZ1'", {}},
        {"a cancel", "UPDATE {c}.circ_genreceipt SET grec_cancel_flag = 1 WHERE grec_no = 'GRZ1'", {}},
        {"a slip printed", "UPDATE {c}.circ_genreceipt SET grec_print_flag = 1 WHERE grec_no = 'GRZ1'", kPrintedReceipt},
        {"the day closed", kReceiptDayClosed, kDateFinalizedMessage}},
       true},
  };
  // The cancels again, each change made after the list was shown and before Cancel is asked:
  // the list compares the record as its row showed it.
  for (const OtherCase& c : QList<OtherCase>(cases))
    if (kListsCancelling.contains(c.window)) {
      OtherCase shownBefore = c;
      shownBefore.duringQuestion = false;
      cases << shownBefore;
    }
  return cases;
}

// Windows on no entry base that write no record a window showed, by the base they stand on or
// by name, with why. Every other registered window has its case above.
const QList<QPair<QString, QString>> kOtherWritesNoShownRecord = {
    {"circ::ReportForm", "shows readings; the report windows that write are named below"},
    {"circ::TransferForm", "claims each staged row by the values it posts (a changed row waits)"},
    {"circ::YearRunForm", "a carry-over between years: writes rows no window showed"},
    {"circ::GenerationForm", "a run: writes its own rows from the stored ones"},
    {"circ::FinalizeForm", "closes a period: writes closing rows only"},
    {"circ::SwitchGridForm", "switches the working year or unit: writes nothing"},
    {"frmSendSMS", "sends a message: writes nothing"},
    {"frmCreatedDetails", "shows who stored a record: writes nothing"},
    {"frmPeriodWiseOutstanding", "a reading: writes nothing"},
    {"frmJournalEntryList", "lists journals: writes nothing (the journal window's save checks its journal)"},
    {"frmDishonourEntryList", "lists dishonour journals: writes nothing (the journal window's save checks)"},
    {"frmrptSalary", "saves a new period's rows once (refused once the period is closed): no row a window showed"},
    {"frmrptSalaryBkup", "saves a new period's rows once (refused once the period is closed): no row a window showed"},
    {"frmReturnList", "lists returns: writes nothing (its Delete has no action; the returns window's save checks)"},
    {"frmInspectorList",
     "lists territory officers: writes nothing (its Delete has no action; the officer window's save checks)"},
    {"frmDummyChild", "a test stand-in"},
    {"frmTestFixed", "a test stand-in"},
    {"frmTestGrowing", "a test stand-in"},
    {"frmTestGrowing2", "a test stand-in"},
    {"frmUnlockAgent", "repairs the agent series' own serial, read again under the series' lock"},
    {"frmTempCollection", "a reading: writes nothing"},
    {"frmTransferData", "a transfer between years: writes rows no window showed"},
    {"frmChangePassword", "the user's own password, compared under the lock with the one checked"},
    {"frmSchemeStatus", "a reading: writes nothing"},
    {"frmDateSettings", "the workstation's own date settings (the registry), no table"},
    {"frmAgmasterTransfer", "a transfer between years: writes rows no window showed"},
    {"frmProducts", "a picker: writes nothing"},
    {"frmProductList", "a picker: writes nothing"},
    {"frmAgentPO", "a reading: writes nothing"},
    {"frmUpdateChar", "rebuilds every agent's letters: a run over rows no window showed"},
    {"frmShort", "generates the month's short list: a run"},
    {"frmTransferSolvantiList", "a transfer: claims each staged row by the values it posts"},
    {"frmTransferFreeCopy", "a transfer: claims each staged row by the values it posts"},
    {"frmTransferYQ", "a transfer between years"},
    {"frmTransferScheme", "a transfer between years"},
};

// Windows on no entry base whose case is a test of their own folder (its fixture is theirs).
const QList<QPair<QString, QString>> kOtherCaseInItsOwnTest = {
    {"frmAgentGroup", "AgentGroupWindow.AnEditOfAGroupChangedElsewhereIsRefusedAndShowsItAfresh (the billed agents)"},
    {"frmDeleteAmendment", "AmendmentDeletion.ARowChangedElsewhereWhileTheDeletionWaitsIsNotDeleted (the day's amendments)"},
    {"frmAmendAutomation", "AutomationWindow.AWriteOverLinesOrAProfileChangedElsewhereStoresNothing (the copy tree)"},
    {"frmAutoAmendment", "WeekDayEntryTest.ASaveOrDisableOverRowsChangedElsewhereSinceListedWritesNothing"},
    {"frmSpecificDateAmendment", "DatedChangeTest.ASaveOverRowsChangedElsewhereSinceListedWritesNothing"},
    {"frmrptSpecialCommission",
     "SavedChartTest.AnEditOrFinaliseOverRowsEditedElsewhereSinceTheChartWasShownWritesNothing"},
    {"frmPayments", "SchemeDialogTest.PaymentsSetElsewhereAfterTheyWereShownAreNotWrittenOver,"
                    " SchemeDialogTest.AReceiptLinkedElsewhereAfterThePaymentsWereShownIsNotTakenOver"},
    {"frmAmendmentUpdate", "TallySlip.ARebuildOverLinesChangedElsewhereSinceShownWritesNothing (the agent's lines)"},
};

// Buttons of a report window that only read, find or open (a sheet list's Delete, Command2, is
// connected to nothing): any other enabled button with a caption writes, and its window is named.
const QStringList kReadingButtons = {
    "CmShow", "CmPrint", "CmExport", "CmExcel", "CmClose", "CmCancel", "CmCancelFill", "CmStopBuild", "cmdDisplay",
    "cmdExcel", "cmdExit", "CmSearch", "cmdSearch", "CmView", "CmNew", "Command2", "CmSwitch", "CmShowPannel",
    "CmHideProducts", "CmShowProducts", "ToggleButton1", "CmSelectAll", "CmSaleType", "CmUnits", "CmdUnit", "CmSale",
    "CmAdd", "CmShowList", "cmdLoad", "cmdNotepad", "CmBlackberry", "CmTest", "CmAgCopy", "CmReset", "CmShow1"};

QString filled(QString sql, const QMap<QString, QString>& with) {
  for (auto it = with.begin(); it != with.end(); ++it) sql.replace("{" + it.key() + "}", it.value());
  return sql;
}

// Closes every window a click left open (lookups, dialogs, windows opened beside).
void closeOthers(QWidget* keep) {
  for (int round = 0; round < 3; ++round) {
    if (QWidget* m = QApplication::activeModalWidget(); m && m != keep) m->close();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != keep && top->isVisible()) top->close();
    QApplication::processEvents();
  }
}

QString shownText(QWidget* w, const QString& name) {
  if (auto* b = w->findChild<QLineEdit*>(name)) return b->text();
  if (auto* l = w->findChild<QLabel*>(name)) return l->text();
  return {};
}

class EditConformance : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    writeStartingRows(db(), masterDb, circDb, accDb);
  }

  QString sql(const QString& s, const QString& key = {}, const QString& code = {}) {
    return filled(s, {{"c", circDb}, {"m", masterDb}, {"a", accDb}, {"key", key}, {"code", code}});
  }
  void run(const QString& statements, const QString& key = {}, const QString& code = {}) {
    for (const QString& s : statements.split(';', Qt::SkipEmptyParts))
      if (!s.trimmed().isEmpty()) admin().exec(sql(s, key, code));
  }
  // The record's row as stored, every column.
  QStringList image(const Case& c, const QString& key, const QString& code = {}) {
    return queryRows(admin(), sql("SELECT * FROM " + c.table + " WHERE " + c.where, key, code));
  }

  // The window of the case, shown on its own.
  EntryForm* open(const Case& c) {
    setDefaultContext();
    if (c.prepare) c.prepare();
    run(c.setup);
    if (c.settle) c.settle(admin(), circDb);
    QWidget* w = WindowRegistry::create(c.window);
    if (!w) return nullptr;
    w->setObjectName(c.window);
    w->show();
    QApplication::processEvents();
    return qobject_cast<EntryForm*>(w);
  }

  // The case's record stored and shown in its window; null (the failure told) when the window is
  // on no entry base or does not show it.
  EntryForm* showingStored(const Case& c) {
    run(c.store, c.key);
    EntryForm* w = open(c);
    if (!w) ADD_FAILURE() << "not a window on the entry base";
    else if (!showStored(w, c)) {
      ADD_FAILURE() << "the record is not shown";
      delete w;
      w = nullptr;
    }
    return w;
  }

  // The case's edit of the shown record: its own step (every question answered Yes), or Edit, the
  // box changed and Save. The messages left are the step's, the save's, or those of an Edit that
  // refused (then false).
  bool editAndSave(EntryForm* w, const Case& c, QLineEdit* box) {
    plat().clear();
    if (c.editStep) {
      plat().defaultAnswer = true;
      c.editStep(w);
      plat().defaultAnswer = false;
      return true;
    }
    w->CmEdit->click();
    if (w->state() != EntryForm::State::EditEntry) return false;
    box->setText("Mine");
    plat().clear();
    w->CmNew->click();
    return true;
  }

  // Shows the stored record: true when the window shows it.
  bool showStored(EntryForm* w, const Case& c) {
    if (c.show == Show::HandOver) {
      ctx().SelectedCode = c.key;
      w->CmCancel_Click();
      return true;
    }
    auto* m = qobject_cast<MasterForm*>(w);
    if (!m) return false;
    const int row = m->gridModel()->findRow(1, c.key);
    if (row < 0) return false;
    m->grid()->setCurrentRow(row);
    return true;
  }
};

}  // namespace

// Every registered window on the entry base has its case, or is among those that edit no
// stored record (or those whose case is still to be written).
TEST_F(EditConformance, EveryWindowThatEditsStoredRecordsHasItsCase) {
  QStringList listed;
  for (const Case& c : cases()) listed << c.window;
  QStringList missing;
  for (const QString& name : WindowRegistry::names()) {
    QPointer<QWidget> w = WindowRegistry::create(name);
    if (!w) continue;
    if (qobject_cast<EntryForm*>(w.data()) && !listed.contains(name) && !kNoStoredRecord.contains(name) &&
        !kCaseStillToWrite.contains(name))
      missing << name;
    delete w.data();
    closeOthers(nullptr);
  }
  missing.sort();
  EXPECT_EQ(missing.join(", ").toStdString(), "");
  for (const QString& name : listed + kNoStoredRecord + kCaseStillToWrite)
    EXPECT_TRUE(WindowRegistry::has(name)) << name.toStdString();
  for (const QString& name : kCaseStillToWrite) EXPECT_FALSE(listed.contains(name)) << name.toStdString() << " has its case";
}

// (a) Shown, changed at another workstation, edited and saved: refused with the message,
// nothing written, the row shown as stored.
TEST_F(EditConformance, AnEditOfARecordChangedElsewhereAfterItWasShownIsRefused) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.window.toStdString());
    QPointer<EntryForm> w = showingStored(c);
    ASSERT_TRUE(w);
    run(c.change, c.key);
    const QStringList changed = image(c, c.key);
    ASSERT_EQ(changed.size(), 1);
    auto* box = w->findChild<QLineEdit*>(c.box);
    ASSERT_TRUE(box);
    ASSERT_TRUE(editAndSave(w, c, box)) << "Edit refused";
    EXPECT_EQ(plat().texts().join(" / ").toStdString(),
              (c.refusal.isEmpty() ? EntryForm::kChangedElsewhere : c.refusal).toStdString());
    EXPECT_EQ(image(c, c.key), changed) << "written over";
    EXPECT_EQ(box->text().toStdString(), c.shownAfter.toStdString());
    closeOthers(nullptr);
    delete w.data();
  }
}

// (a) with the record deleted at another workstation after it was shown: the edit or action is
// refused in the program's words (changed elsewhere, or the record not found, at Edit or at the
// save), and nothing is stored under the record's key again.
TEST_F(EditConformance, AnEditOfARecordDeletedElsewhereAfterItWasShownIsRefused) {
  const QStringList refusals{EntryForm::kChangedElsewhere, EntryForm::kNothingChanged, kReceiptNotFound};
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.window.toStdString());
    QPointer<EntryForm> w = showingStored(c);
    ASSERT_TRUE(w);
    run("DELETE FROM " + c.table + " WHERE " + c.where, c.key);
    ASSERT_EQ(image(c, c.key), QStringList{});
    auto* box = w->findChild<QLineEdit*>(c.box);
    ASSERT_TRUE(box);
    editAndSave(w, c, box);
    ASSERT_FALSE(plat().texts().isEmpty()) << "nothing said";
    EXPECT_TRUE(refusals.contains(plat().texts().last())) << plat().texts().join(" / ").toStdString();
    EXPECT_EQ(image(c, c.key), QStringList{}) << "stored again";
    closeOthers(nullptr);
    delete w.data();
  }
}

// (b) New and then Cancel, another workstation stores its record under the number previewed,
// then every action the window offers: that record is left as it was stored.
TEST_F(EditConformance, NoActionAfterNewAndCancelTouchesTheRecordStoredUnderThePreviewedNumber) {
  plat().defaultAnswer = true;  // every question is answered Yes
  for (const Case& c : cases()) {
    if (c.storeOther.isEmpty()) continue;
    SCOPED_TRACE(c.window.toStdString());
    QPointer<EntryForm> w = open(c);
    ASSERT_TRUE(w);
    w->CmNew->click();
    closeOthers(w);
    ASSERT_EQ(w->state() == EntryForm::State::Browse, c.newEndsInView);
    const QString code = shownText(w, c.codeControl).trimmed();
    ASSERT_FALSE(code.isEmpty()) << "no number previewed";
    if (!c.newEndsInView) w->CmCancel->click();
    ASSERT_EQ(w->state(), EntryForm::State::Browse);
    run(c.storeOther, code, code);
    const QStringList theirs = image(c, code);
    ASSERT_EQ(theirs.size(), 1);
    // Edit, and a save of what it leaves in the boxes. Only a grid master has a record to edit
    // then: the grid's row, which it read from storage.
    w->CmEdit->click();
    if (c.show != Show::GridRow) EXPECT_EQ(w->state(), EntryForm::State::Browse) << "Edit took the previewed number";
    if (w && w->state() == EntryForm::State::EditEntry) {
      if (auto* box = w->findChild<QLineEdit*>(c.box); box && box->isEnabled()) box->setText("Mine");
      w->CmNew->click();
      if (w && w->state() != EntryForm::State::Browse) w->CmCancel->click();
    }
    // Every other button the window offers.
    if (w)
      for (QPointer<QPushButton> b : w->findChildren<QPushButton*>()) {
        if (!w || !b || b == w->CmNew || b == w->CmCancel || b == w->CmClose || b == w->CmEdit) continue;
        if (!b->isVisible() || !b->isEnabled()) continue;
        SCOPED_TRACE(b->objectName().toStdString());
        b->click();
        closeOthers(w);
        if (w && w->state() != EntryForm::State::Browse) w->CmCancel->click();
      }
    EXPECT_EQ(image(c, code), theirs);
    closeOthers(nullptr);
    delete w.data();
  }
}

// ---- A record's state changed elsewhere before an action on it ----
// (c) A window shows a record (or has an entry under way on it), another workstation changes
// its state (rejects, resets, starts, pauses, cancels it, or closes its bill), then the window's
// action: refused with the program's message, and nothing of what the readings show is written.

namespace {

struct StateCase {
  const char* name;
  QString window;
  QString setup;  // rows stored before the window opens
  QString key;    // the record, handed over to the window unless `before` begins an entry of its own
  std::function<void(EntryForm*)> before;  // what the clerk does first (may be empty)
  QString elsewhere;                        // the other workstation's change
  std::function<void(EntryForm*)> act;      // the action, every question answered Yes
  QString shown;                            // the messages, joined by " / "
  QString watched;  // ";"-separated readings the refused action leaves as they were
  std::function<void(Db&, const QString&)> settle = {};
  bool handOver = true;
};

void click(EntryForm* w, const char* button) { w->findChild<QPushButton*>(button)->click(); }
void type(EntryForm* w, const char* box, const QString& text) { w->findChild<QLineEdit*>(box)->setText(text); }

// The copies a start or a pause would write for the record {key}.
const QString kCopyRows =
    "SELECT COUNT(*) FROM {c}.amendment WHERE amendment_scheme_code = '{key}';"
    "SELECT COUNT(*) FROM {c}.temp_amendment WHERE amendment_scheme_code = '{key}';"
    "SELECT COUNT(*) FROM {c}.circ_ag_copy WHERE agent_scheme_code = '{key}'";

// A cheque receipt RMZZ1 of agent AG1, cheque C77 on the daily's line.
const QString kChequeReceipt =
    "INSERT INTO {c}.circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
    " VALUES ('U01', 'RMZZ1', '2012-12-01', 'AG1', 200);"
    "INSERT INTO {c}.circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno,"
    " rec_total, rec_master_no, rec_chq_no, rec_bank_code, rec_pay_type) VALUES ('U01', 'ZAV', '2012-12-01',"
    " 'RLZZ1', 'AG1', 'AS1', 200, 'RMZZ1', 'C77', 'B1', 1)";

// A new dishonour journal of cheque C77 of receipt RMZZ1, as the cheque lookup leaves it.
void dishonourOfTheCheque(EntryForm* w) {
  w->CmNew->click();
  type(w, "TxAgentCode", "AG1");
  type(w, "TxAgentName", "AGENT ONE");
  w->findChild<QLabel*>("LbSerialNo")->setText("AS1");
  type(w, "TxJournalCode", kDishonourHead);
  type(w, "TxJournalName", "CHEQUE DISHONOURED");
  type(w, "TxChqNo", "C77");
  w->findChild<QLabel*>("LbReceipt")->setText("RMZZ1");
  type(w, "TxAmount", "200");
  type(w, "TxVoucherNo", "DC1");
}

// A general receipt of 11 Dec under {key}: the scheme subscribers' and the accounts company's.
const QString kSchemeReceiptToEdit =
    "INSERT IGNORE INTO {c}.circ_scheme (unit_code, scheme_code, scheme_name, scheme_ref_code, scheme_sch_code,"
    " scheme_status) VALUES ('U01', 'SH77', 'Yearly', 'J', 'SCE1', 0);"
    "INSERT INTO {c}.circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_sub_code, grec_party_name,"
    " grec_amount, grec_pay_type, grec_print_flag, grec_cancel_flag) VALUES ('U01', '{key}', '2012-12-11', 'SH77',"
    " 'SB1', 'PARTY', 100, 0, 0, 0)";
const QString kAccountsReceiptToEdit =
    "INSERT IGNORE INTO {a}.acc_accountheads (ac_comp_code, ac_code, ac_name, ac_sub_no) VALUES"
    " ('ZQ', '420000000000002', 'Other Income', '');"
    "INSERT INTO {a}.acc_genreceipt (unit_code, comp_code, grec_no, grec_date, grec_scheme_code, grec_acc_code,"
    " grec_sub_code, grec_party_name, grec_amount, grec_pay_type) VALUES ('U01', 'ZQ', '{key}', '2012-12-11',"
    " '420000000000002', '420000000000002', 'SB1', 'PARTY', 100, 0)";
const QString kClosedReceiptDay =
    "INSERT INTO {c}.circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', 'ZAV', 'RCPT',"
    " '2012-12-11')";

// Edit, and another subscriber typed.
void editSubscriber(EntryForm* w) {
  w->CmEdit->click();
  type(w, "TxSubCode", "SBX");
}

QList<StateCase> stateCases() {
  const QString order = "SELECT jx_crm_flag, jx_start_flag, jx_start_date, jx_type FROM {c}.circ_jx"
                        " WHERE jx_code = '{key}';" + kCopyRows;
  return {
      {"an order rejected at the call centre", "frmOSActivate", kCopySeries + ";" + kApprovedOrder, "JXZZ0005", {},
       "UPDATE {c}.circ_jx SET jx_crm_flag = 2 WHERE jx_code = '{key}'", [](EntryForm* w) { click(w, "CmStart"); },
       "Are you sure you want to Start Copy.? / " + frmOSActivate::kNoLongerApproved, order},
      {"an order reset at the call centre", "frmOSActivate", kCopySeries + ";" + kApprovedOrder, "JXZZ0006", {},
       "UPDATE {c}.circ_jx SET jx_crm_flag = 0, jx_crm_by = '0', jx_crm_date = NULL WHERE jx_code = '{key}'",
       [](EntryForm* w) { click(w, "CmStart"); },
       "Are you sure you want to Start Copy.? / " + frmOSActivate::kNoLongerApproved, order},
      {"an order started at another workstation", "frmOSCRMApprove", kOrder, "JXZZ0007", {},
       "UPDATE {c}.circ_jx SET jx_crm_flag = 1, jx_start_flag = 1 WHERE jx_code = '{key}'",
       [](EntryForm* w) { click(w, "CmReject"); },
       "Are you sure you want to Reject.? / " + frmOSCRMApprove::kStartedMeanwhile,
       "SELECT jx_crm_flag, jx_crm_by, jx_crm_date FROM {c}.circ_jx WHERE jx_code = '{key}'"},
      {"a free copy paused at another workstation", "frmFreeCopyDetails", kCopySeries + ";" + QString(kFreeCopy).arg(2),
       "FRZZ0003", {},
       "UPDATE {c}.circ_freedet SET free_disabled = 1, free_copies = 0, free_remarks = 'THEIRS'"
       " WHERE free_slno = '{key}'",
       [](EntryForm* w) { click(w, "CmDelete"); }, EntryForm::kChangedElsewhere,
       "SELECT * FROM {c}.circ_freedet WHERE free_slno = '{key}';" + kCopyRows},
      {"a return whose bill closed while it is edited", "frmReturns", kReturnSetup + ";" + kReturn, "RTZZ0002",
       [](EntryForm* w) {
         w->CmEdit->click();
         type(w, "TxRemarks", "Mine");
       },
       "INSERT INTO {c}.circ_finalize (unit_code, product_code, entry_type, entry_date)"
       " VALUES ('U01', 'ZAV', 'BILL', '2012-12-09')",
       [](EntryForm* w) { w->CmNew->click(); }, kCannotEditReturnMessage,
       "SELECT * FROM {c}.circ_return WHERE return_code = '{key}'",
       [](Db& db, const QString& year) { rebuildCopySpans(db, year, "U01", "ZAV"); }},
      {"a dishonoured receipt cancelled after its cheque was looked up", "frmGeneralJournal",
       QString(kJournal).arg("V1") + ";" + kChequeReceipt, "JEZZ0002",
       [](EntryForm* w) {
         w->CmNew->click();
         type(w, "TxAgentCode", "AG1");
         type(w, "TxAgentName", "AGENT ONE");
         w->findChild<QLabel*>("LbSerialNo")->setText("AS1");
         type(w, "TxJournalCode", kDishonourHead);
         type(w, "TxJournalName", "CHEQUE DISHONOURED");
         type(w, "TxChqNo", "C77");  // as the cheque lookup leaves it
         w->findChild<QLabel*>("LbReceipt")->setText("RMZZ1");
         type(w, "TxAmount", "200");
         type(w, "TxVoucherNo", "DC1");
       },
       "UPDATE {c}.circ_receipt SET rec_cancel_flag = 1 WHERE rec_master_no = 'RMZZ1';"
       "UPDATE {c}.circ_receiptmaster SET rec_cancel_flag = 1 WHERE rec_code = 'RMZZ1'",
       [](EntryForm* w) { w->CmNew->click(); }, kDishonouredReceiptGone,
       "SELECT COUNT(*) FROM {c}.circ_journalentry WHERE je_journal_code = 'JE00011';"
       "SELECT rec_dis_flag FROM {c}.circ_receipt WHERE rec_master_no = 'RMZZ1';"
       "SELECT rec_dis_flag FROM {c}.circ_receiptmaster WHERE rec_code = 'RMZZ1'",
       {}, false},
      {"a receipt dishonoured at another workstation after its cheque was looked up", "frmGeneralJournal",
       QString(kJournal).arg("V1") +
           ";DELETE FROM {c}.circ_receiptmaster WHERE rec_code = 'RMZZ1';DELETE FROM {c}.circ_receipt"
           " WHERE rec_master_no = 'RMZZ1';" + kChequeReceipt,
       "JEZZ0003", dishonourOfTheCheque,
       "INSERT INTO {c}.circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
       " je_agent_serialno, je_journal_code, je_debit_amt, je_chq_no, je_rec_no) VALUES ('U01', 'JEZZ0099', 'ZAV',"
       " '2012-12-11', 'AG1', 'AS1', 'JE00011', 200, 'C77', 'RMZZ1');"
       "UPDATE {c}.circ_receipt SET rec_dis_flag = 1 WHERE rec_master_no = 'RMZZ1';"
       "UPDATE {c}.circ_receiptmaster SET rec_dis_flag = 1 WHERE rec_code = 'RMZZ1'",
       [](EntryForm* w) { w->CmNew->click(); }, kReceiptAlreadyDishonoured,
       "SELECT COUNT(*), SUM(je_debit_amt) FROM {c}.circ_journalentry WHERE je_journal_code = 'JE00011';"
       "SELECT rec_dis_flag FROM {c}.circ_receipt WHERE rec_master_no = 'RMZZ1'",
       {}, false},
      {"a scheme receipt whose day closed while it is edited", "frmCircGeneralReceipt", kSchemeReceiptToEdit, "GRZZ0005",
       editSubscriber, kClosedReceiptDay, [](EntryForm* w) { w->CmNew->click(); }, kDateFinalizedMessage,
       "SELECT * FROM {c}.circ_genreceipt"},
      {"an accounts receipt whose day closed while it is edited", "frmGeneralReceipt", kAccountsReceiptToEdit, "GRZZ0006",
       [](EntryForm* w) {
         ctx().SelectedDate = "11-Dec-2012";
         ctx().SelectedCode = "GRZZ0006";
         w->CmCancel_Click();
         editSubscriber(w);
       },
       "INSERT INTO {c}.acc_finalize (unit_code, comp_code, entry_type, entry_date) VALUES ('U01', 'ZQ', 'GREC',"
       " '2012-12-11')",
       [](EntryForm* w) { w->CmNew->click(); }, kDateFinalizedMessage, "SELECT * FROM {a}.acc_genreceipt", {}, false},
  };
}

}  // namespace

TEST_F(EditConformance, AnActionOnARecordWhoseStateChangedElsewhereIsRefused) {
  for (const StateCase& c : stateCases()) {
    SCOPED_TRACE(c.name);
    setDefaultContext();
    run(c.setup, c.key);
    if (c.settle) c.settle(admin(), circDb);
    QPointer<QWidget> top = WindowRegistry::create(c.window);
    auto* w = qobject_cast<EntryForm*>(top.data());
    ASSERT_TRUE(w) << "not a window on the entry base";
    w->show();
    QApplication::processEvents();
    if (c.handOver) {
      ctx().SelectedCode = c.key;
      w->CmCancel_Click();
    }
    if (c.before) c.before(w);
    run(c.elsewhere, c.key);
    const auto read = [&] {
      QStringList out;
      for (const QString& q : c.watched.split(';', Qt::SkipEmptyParts)) out << queryRows(admin(), sql(q, c.key)).join(',');
      return out;
    };
    const QStringList readings = read();
    plat().clear();
    plat().defaultAnswer = true;
    c.act(w);
    plat().defaultAnswer = false;
    EXPECT_EQ(plat().texts().join(" / ").toStdString(), c.shown.toStdString());
    EXPECT_EQ(read(), readings) << "written";
    closeOthers(nullptr);
    delete top.data();
  }
}

// ---- End of the state changes elsewhere ----

namespace {

class OtherConformance : public EditConformance {
 protected:
  // The rows of `image`, each statement's rows joined.
  QStringList rows(const QString& image) {
    QStringList all;
    for (const QString& q : image.split(';', Qt::SkipEmptyParts)) all << queryRows(admin(), sql(q));
    return all;
  }
  QPointer<QWidget> openOther(const OtherCase& c) {
    setDefaultContext();
    run(c.clear);
    run(c.setup);
    QPointer<QWidget> w = WindowRegistry::create(c.window);
    if (!w) return w;
    w->setObjectName(c.window);
    w->show();
    QApplication::processEvents();
    c.show(w);
    return w;
  }
};

QList<OtherCase> allOtherCases() { return otherCases() + registerListCases() + accountListCases(); }

}  // namespace

// Every registered window: on the entry base (the cases above), with a case of its own below or in
// its folder's tests, or named as writing no record a window showed (by its base or its name); a
// report window with a button that writes is named.
TEST_F(EditConformance, EveryRegisteredWindowIsCoveredOrNamed) {
  QStringList named;
  for (const OtherCase& c : allOtherCases()) named << c.window;
  for (const auto& l : {kOtherWritesNoShownRecord, kOtherCaseInItsOwnTest})
    for (const auto& [name, why] : l) named << name;
  QStringList missing, reportWriters;
  for (const QString& name : WindowRegistry::names()) {
    QPointer<QWidget> w = WindowRegistry::create(name);
    if (!w) continue;
    QStringList chain;
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) chain << m->className();
    const bool entry = qobject_cast<EntryForm*>(w.data()) != nullptr;
    const bool byName = named.contains(name);
    const bool byBase = std::any_of(chain.begin(), chain.end(), [&](const QString& k) { return named.contains(k); });
    if (!entry && !byName && !byBase) missing << name;
    if (!byName && chain.contains("circ::ReportForm"))
      for (QPushButton* b : w->findChildren<QPushButton*>())
        if (!b->text().isEmpty() && !kReadingButtons.contains(b->objectName())) reportWriters << name + "." + b->objectName();
    delete w.data();
    closeOthers(nullptr);
  }
  missing.sort();
  reportWriters.sort();
  EXPECT_EQ(missing.join(", ").toStdString(), "");
  EXPECT_EQ(reportWriters.join(", ").toStdString(), "");
  for (const auto& [name, why] : kOtherCaseInItsOwnTest) EXPECT_TRUE(WindowRegistry::has(name)) << name.toStdString();
  for (const OtherCase& c : allOtherCases()) EXPECT_TRUE(WindowRegistry::has(c.window)) << c.window.toStdString();
}

// (a) for the windows on no entry base: shown, changed, deleted or put into another state at
// another workstation (while the write's question waits, for a write that reads the record as it
// is asked for), then written: refused with the window's message, nothing written over the other
// workstation's rows.
TEST_F(OtherConformance, AWriteOverARecordChangedElsewhereAfterItWasShownIsRefused) {
  plat().defaultAnswer = true;
  for (const OtherCase& c : allOtherCases()) {
    for (const OtherCase::Elsewhere& e : c.elsewhere) {
      SCOPED_TRACE((c.window + ": " + e.what).toStdString());
      QPointer<QWidget> w = openOther(c);
      ASSERT_TRUE(w);
      QStringList theirs;
      plat().clear();
      if (c.duringQuestion) {
        plat().onShow = [&](const RecordedMessage& m) {
          if (!m.question || !theirs.isEmpty()) return;
          run(e.sql);
          theirs = rows(c.image);
        };
      } else {
        run(e.sql);
        theirs = rows(c.image);
      }
      c.write(w);
      plat().onShow = nullptr;
      ASSERT_FALSE(theirs.isEmpty()) << "the other workstation's change was not made";
      ASSERT_FALSE(plat().texts().isEmpty()) << "nothing said";
      EXPECT_EQ(plat().texts().last().toStdString(), (e.refusal.isEmpty() ? kChangedElsewhere : e.refusal).toStdString());
      EXPECT_EQ(rows(c.image), theirs) << "written over";
      closeOthers(nullptr);
      delete w.data();
    }
  }
}

// A list's Cancel refused over a record changed at another workstation after the list showed it
// shows the list afresh: the next Cancel compares with the record as the list now shows it, and
// cancels it.
TEST_F(OtherConformance, AListShownAfreshAfterARefusedCancelCancelsTheRecordAsNowShown) {
  const QMap<QString, QString> cancelled = {
      {"frmCircReceiptList", "SELECT rec_cancel_flag FROM {c}.circ_receiptmaster WHERE rec_code = 'RLZ1'"},
      {"frmPDCList", "SELECT pdc_cancel_flag FROM {c}.circ_pdc WHERE pdc_no = 'PDZ1'"},
      {"frmGeneralReceiptList", "SELECT grec_cancel_flag FROM {c}.circ_genreceipt WHERE grec_no = 'GRZ1'"}};
  plat().defaultAnswer = true;
  int done = 0;
  for (const OtherCase& c : accountListCases()) {
    if (!cancelled.contains(c.window) || c.duringQuestion) continue;
    SCOPED_TRACE(c.window.toStdString());
    QPointer<QWidget> w = openOther(c);
    ASSERT_TRUE(w);
    run(c.elsewhere.first().sql);
    plat().clear();
    c.write(w);
    ASSERT_FALSE(plat().texts().isEmpty());
    EXPECT_EQ(plat().texts().last().toStdString(), kChangedElsewhere.toStdString());
    EXPECT_EQ(rows(cancelled[c.window]), QStringList{"0"}) << "cancelled over the other workstation's change";
    // The list read again (its first row the record), the same Cancel asked once more.
    plat().clear();
    c.write(w);
    ASSERT_FALSE(plat().texts().isEmpty());
    EXPECT_NE(plat().texts().last(), kChangedElsewhere);
    EXPECT_EQ(rows(cancelled[c.window]), QStringList{"1"});
    closeOthers(nullptr);
    delete w.data();
    ++done;
  }
  EXPECT_EQ(done, cancelled.size());
}

// (b) for the windows on no entry base that begin new records: New and then Cancel, another
// workstation stores its record under the number previewed, then the window's write and every
// other enabled button: that record is left as it was stored.
TEST_F(OtherConformance, NoActionAfterNewAndCancelTouchesTheRecordStoredUnderThePreviewedNumber) {
  plat().defaultAnswer = true;
  for (const OtherCase& c : allOtherCases()) {
    if (!c.newCancel) continue;
    SCOPED_TRACE(c.window.toStdString());
    QPointer<QWidget> w = openOther(c);
    ASSERT_TRUE(w);
    c.newCancel(w);
    closeOthers(w);
    const QString code = c.code(w).trimmed();
    ASSERT_FALSE(code.isEmpty()) << "no number previewed";
    run(c.storeOther, code, code);
    const QStringList theirs = rows(c.image);
    c.write(w);
    for (QPointer<QPushButton> b : w->findChildren<QPushButton*>()) {
      if (!w || !b || !b->isVisible() || !b->isEnabled()) continue;
      if (b->objectName() == "CmClose" || b->objectName().startsWith("CmCancel")) continue;
      SCOPED_TRACE(b->objectName().toStdString());
      b->click();
      closeOthers(w);
    }
    EXPECT_EQ(rows(c.image), theirs);
    closeOthers(nullptr);
    delete w.data();
  }
}
