// Boxes stored by windows that are not master windows take no more characters than their
// columns hold: a long text stops at the box, and what the box holds is stored whole, instead
// of the save failing on the server's "Data too long" or the text being cut short unseen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "accounts/ui/frmCircGeneralReceipt.h"
#include "accounts/ui/frmCircPDC.h"
#include "accounts/ui/frmCircReceipt.h"
#include "accounts/ui/frmGeneralJournal.h"
#include "common/core/Db.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "copies/ui/frmReturns.h"
#include "masters/ui/RegisterForms.h"
#include "masters/ui/TerritoryOfficerMaster.h"
#include "masters/ui/frmAgentSurvey.h"
#include "masters/ui/frmFieldPromoterMaster.h"
#include "masters/ui/frmProductGroup.h"
#include "masters/ui/frmSubcriber.h"
#include "masters/ui/frmVehicleMaster.h"
#include "othersales/ui/frmFreeCopyDetails.h"
#include "othersales/ui/frmJXMaster.h"
#include "othersales/ui/frmOSActivate.h"
#include "othersales/ui/frmOSCRMApprove.h"
#include "othersales/ui/frmSponsor.h"
#include "schemes/ui/SchemeDialogs.h"
#include "schemes/ui/frmMyBrivo.h"
#include "schemes/ui/frmSchemeDetails.h"
#include "schemes/ui/frmSchemeMaster.h"
#include "schemes/ui/frmSolvanti.h"
#include "RegisterFixture.h"

using namespace circ;

namespace {

class ColumnLimitTest : public test::RegisterTest {
 protected:
  void TearDown() override {
    for (const RegisterKind* k : allRegisters())
      while (QWidget* w = openWindowNamed(k->masterForm)) delete w;
    for (const char* n : {"frmSubcriber", "frmFieldPromoterMaster"})
      while (QWidget* w = openWindowNamed(n)) delete w;
    RegisterTest::TearDown();
  }
  // The column's length as the server declares it (characters).
  int columnLength(const QString& table, const QString& column) {
    return db()
        .scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.columns WHERE table_schema = ? AND "
                "table_name = ? AND column_name = ?",
                {ctx().FinDb, table, column})
        .toInt();
  }
  // Types a text longer than the column into the box: the box keeps the column's length of it.
  void typePastLimit(QLineEdit* box, const QString& table, const QString& column) {
    const int n = columnLength(table, column);
    ASSERT_GT(n, 0) << column.toStdString();
    test::retype(box, QString("Nq").repeated(n / 2 + 6));
    ASSERT_EQ(box->text().size(), n) << column.toStdString();
  }
  using Boxes = std::vector<std::pair<QLineEdit*, QString>>;
  // Saves the entry begun in `w` and finds each box's text stored whole in its column of the
  // row whose `keyColumn` holds what `key` shows after the save.
  void expectStoredWhole(EntryForm* w, const Boxes& boxes, const QString& table, const QString& keyColumn,
                         QLineEdit* key) {
    plat().clear();
    w->newSave();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    ASSERT_EQ(w->state(), EntryForm::State::Browse);
    for (const auto& [box, column] : boxes)
      EXPECT_EQ(storedText(table, column, keyColumn, key->text()), box->text()) << column.toStdString();
  }
  QString storedText(const QString& table, const QString& column, const QString& keyColumn, const QString& key) {
    return db()
        .scalar("SELECT " + ident(column) + " FROM " + ident(table) + " WHERE " + ident(keyColumn) + " = ?", {key})
        .toString();
  }
};

}  // namespace

// One box or more of each window base: the declared boxes of entry windows with their own
// saves, the boxes an entry window stores through its declared values, the register windows,
// the group windows and the route master.
TEST_F(ColumnLimitTest, EachBoxTakesTheLengthOfItsColumn) {
  struct Case {
    std::function<QWidget*()> make;
    const char* box;
    const char* table;
    const char* column;
  };
  const auto registerWindow = [] { return WindowRegistry::open("frmEventMaster"); };
  const std::vector<Case> cases{
      {[] { return new frmSubcriber; }, "TxName", "circ_subscribermaster", "sub_name"},
      {[] { return new frmSubcriber; }, "TxEMail", "circ_subscribermaster", "sub_email"},
      {[] { return new frmAgentSurvey; }, "TxAgentResponse", "circ_survey", "survey_agent_comment"},
      {[] { return new frmAgentSurvey; }, "TxQrxResponse", "circ_survey", "survey_qrx_comment"},
      {[] { return new frmAgentSurvey; }, "TxOtherComment", "circ_survey_trans", "agent_comment"},
      {[] { return new frmFieldPromoterMaster; }, "TxPromoterName", "fieldpromoter", "promoter_name"},
      {[] { return new frmFieldPromoterMaster; }, "TxShortName", "fieldpromoter", "promoter_short_code"},
      {[] { return new frmFieldInspectorMaster; }, "Txaddress1", "fieldinspector", "ins_add1"},
      {registerWindow, "TxName", "circ_event", "event_name"},
      {[] { return new frmProductGroup; }, "TxProductGroup", "productgroup", "group_name"},
      {[] { return new frmVehicleMaster; }, "TxVehicleNumber", "circ_vehiclemaster", "vehicle_no"},
      {[] { return new frmGeneralJournal; }, "TxNarration", "circ_journalentry", "je_narration"},
      {[] { return new frmGeneralJournal; }, "TxVoucherNo", "circ_journalentry", "je_voucher_no"},
      {[] { return new frmCircReceipt; }, "TxRemarks", "circ_receipt", "rec_remarks"},
      {[] { return new frmCircReceipt; }, "TxChqNo", "circ_receipt", "rec_chq_no"},
      {[] { return new frmCircPDC; }, "TxRemarks", "circ_pdc", "pdc_remarks"},
      {[] { return new frmCircGeneralReceipt; }, "TxAddress1", "circ_genreceipt", "grec_party_add1"},
      {[] { return new frmReturns; }, "TxRemarks", "circ_return", "return_remarks"},
      {[] { return new frmFreeCopyDetails; }, "TxRemarks", "circ_freedet", "free_remarks"},
      {[] { return new frmSponsor; }, "TXClientAdress", "circ_sponsor", "spons_client_address"},
      {[] { return new frmSponsor; }, "TxCanvasCode", "circ_sponsor", "spons_can_code"},
      {[] { return new frmSchemeDetails; }, "TxRegNo", "circ_schemedet", "sch_reg_no"},
      {[] { return new frmSchemeDetails; }, "TxCanvasCode", "circ_schemedet", "sch_can_code"},
      {[] { return new frmSchemeDetails; }, "TxEventCode", "circ_schemedet", "sch_event_code"},
      {[] { return new frmSchemeDetails; }, "TxShakhacode", "circ_schemedet", "sch_shakha_code"},
      {[] { return new frmMyBrivo; }, "TxEventCode", "circ_schemedet", "sch_event_code"},
      {[] { return new frmSolvanti; }, "TxClientName", "circ_yq", "yq_client_name"},
      {[] { return new frmSolvanti; }, "TxCanvasCode", "circ_yq", "yq_can_code"},
      {[] { return new frmSchemeMaster; }, "TxSchemeName", "circ_schememaster", "sch_name"},
      {[] { return new frmJXMaster; }, "TxRegNo", "circ_jx", "jx_reg_no"},
      {[] { return new frmJXMaster; }, "TxCanvasName", "circ_jx", "jx_can_name"},
      {[] { return new frmJXMaster; }, "TxServiceName", "circ_jx", "jx_service_name"},
      {[] { return new frmOSCRMApprove; }, "TxComment", "circ_jx", "jx_comment"},
      {[] { return new frmOSCRMApprove; }, "TxCircComment", "circ_jx", "jx_circ_comment"},
      {[] { return new frmOSActivate; }, "TxCircComment", "circ_jx", "jx_circ_comment"},
      {[] { return new frmPayments; }, "TxPayRemarks", "circ_schemedet", "sch_pay_remarks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " -> " + c.table + "." + c.column);
    std::unique_ptr<QWidget> w(c.make());
    ASSERT_NE(w, nullptr);
    w->show();
    auto* box = w->findChild<QLineEdit*>(c.box);
    ASSERT_NE(box, nullptr);
    const int n = columnLength(c.table, c.column);
    ASSERT_GT(n, 0);
    ASSERT_LT(n, 32767);  // a real limit, not the box's own
    EXPECT_EQ(box->maxLength(), n);
    EXPECT_EQ(box->text(), "");  // nothing of how the boxes were matched shows
  }
}

// Every register window: each text box typed past its column is stored whole at the limit.
TEST_F(ColumnLimitTest, RegisterEntriesTypedPastTheirColumnsAreStoredWhole) {
  for (const RegisterKind* k : allRegisters()) {
    SCOPED_TRACE(k->masterForm.toStdString());
    auto* w = static_cast<RegisterMasterForm*>(WindowRegistry::open(k->masterForm));
    ASSERT_NE(w, nullptr);
    w->CmNew_Click();
    ASSERT_EQ(w->state(), EntryForm::State::NewEntry);
    Boxes typed;
    for (const RegisterField& f : k->fields) {
      if (f.kind == RegisterFieldKind::Date) continue;
      if (f.kind == RegisterFieldKind::Lookup) {
        w->box(f.box)->setText("K1");
        continue;
      }
      typePastLimit(w->box(f.box), k->table, f.column);
      typed.push_back({w->box(f.box), f.column});
    }
    expectStoredWhole(w, typed, k->table, k->codeColumn, w->TxCode);
  }
}

// An entry window with its own save (the subscriber) and one stored through its declared values
// (the field promoter): the longest entries are stored whole.
TEST_F(ColumnLimitTest, EntriesTypedPastTheirColumnsAreStoredWhole) {
  addAgents();
  {
    auto* w = static_cast<frmSubcriber*>(WindowRegistry::open("frmSubcriber"));
    w->CmNew_Click();
    ASSERT_EQ(w->state(), EntryForm::State::NewEntry);
    const Boxes boxes{{w->TxName, "sub_name"},     {w->TxAddress1, "sub_add1"}, {w->TxAddress2, "sub_add2"},
                      {w->TxAddress3, "sub_add3"}, {w->TxPhone, "sub_phone"},   {w->TxEMail, "sub_email"}};
    for (const auto& [box, column] : boxes) typePastLimit(box, "circ_subscribermaster", column);
    test::MastersTest::pickNext("Raman");
    w->TxAgentCode->setFocus();
    QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
    ASSERT_EQ(w->TxAgentCode->text(), "A011");
    expectStoredWhole(w, boxes, "circ_subscribermaster", "sub_code", w->TxSubscriberCode);
  }
  {
    db().exec("INSERT INTO productmaster (product_code, product_name, product_priority) VALUES ('ZAV', 'Daily', 5)");
    db().exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_add1, ins_product_code) VALUES "
              "('U01', 'INS0001', 'Mathew', 'Kottayam', 'ZAV')");
    auto* w = static_cast<frmFieldPromoterMaster*>(WindowRegistry::open("frmFieldPromoterMaster"));
    w->CmNew_Click();
    ASSERT_EQ(w->state(), EntryForm::State::NewEntry);
    const Boxes boxes{
        {w->TxPromoterCode, "promoter_code"}, {w->TxPromoterName, "promoter_name"}, {w->Txaddress1, "promoter_add1"},
        {w->TxAddress2, "promoter_add2"},     {w->TxAddress3, "promoter_add3"},     {w->TxPhone, "promoter_phone"},
        {w->TxShortName, "promoter_short_code"}};
    for (const auto& [box, column] : boxes) typePastLimit(box, "fieldpromoter", column);
    test::MastersTest::pickNext("Mat");
    QTest::keyClick(w->TxInspectorCode, Qt::Key_F1);
    test::MastersTest::pickNext("Dai");
    QTest::keyClick(w->TxProductCode, Qt::Key_F1);
    expectStoredWhole(w, boxes, "fieldpromoter", "promoter_code", w->TxPromoterCode);
  }
}

// A canvasser's code and name are filled by the canvasser lookups (agents, promoters, territory
// officers, employees) into boxes as long as the columns that store them: every code and name
// those lookups give fits whole, so a box never cuts a picked canvasser short.
TEST_F(ColumnLimitTest, EveryCanvasserALookupGivesFitsTheColumnsThatStoreIt) {
  const auto length = [&](const QString& schema, const QString& table, const QString& column) {
    const int n = db().scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.columns WHERE table_schema = ? "
                              "AND table_name = ? AND column_name = ?",
                              {schema, table, column})
                      .toInt();
    EXPECT_GT(n, 0) << table.toStdString() << "." << column.toStdString();
    return n;
  };
  const QString fin = ctx().FinDb;
  struct Given {
    const char* what;
    int code, name;
  };
  const std::vector<Given> given{
      {"agent", length(fin, "circ_agdetails", "agent_code"), length(fin, "circ_agmaster", "agent_name")},
      {"promoter", length(fin, "fieldpromoter", "promoter_code"), length(fin, "fieldpromoter", "promoter_name")},
      {"territory officer", length(fin, "fieldinspector", "ins_code"), length(fin, "fieldinspector", "ins_name")},
      {"employee", length(hrDb, "hr_employee", "emp_code_char") + length(hrDb, "hr_employee", "emp_code"),
       length(hrDb, "hr_employee", "emp_name")},
  };
  const std::vector<std::tuple<const char*, const char*, const char*>> stores{
      {"circ_schemedet", "sch_can_code", "sch_can_name"},
      {"circ_jx", "jx_can_code", "jx_can_name"},
      {"circ_sponsor", "spons_can_code", "spons_can_name"},
      {"circ_yq", "yq_can_code", "yq_can_name"},
  };
  for (const auto& [table, codeColumn, nameColumn] : stores)
    for (const Given& g : given) {
      SCOPED_TRACE(std::string(g.what) + " -> " + table);
      EXPECT_LE(g.code, length(fin, table, codeColumn));
      EXPECT_LE(g.name, length(fin, table, nameColumn));
    }
}
