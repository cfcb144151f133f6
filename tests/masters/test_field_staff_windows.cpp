// Field promoters and territory officers: their masters and lists, what each adds to the
// entry and list bases (checks and their order, duplicates, rights, the officer series, the
// promoter delete, the hand-over and the row written back).
#include <gtest/gtest.h>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/NumberSeries.h"
#include "common/ui/WindowHelpers.h"
#include "masters/ui/FieldStaffLists.h"
#include "masters/ui/TerritoryOfficerMaster.h"
#include "masters/ui/frmFieldPromoterMaster.h"
#include "MastersFixture.h"

using namespace circ;
using test::enterWhole;
using test::retype;

namespace {

class FieldStaffTest : public test::MastersTest {
 protected:
  void SetUp() override {
    MastersTest::SetUp();
    db().exec("INSERT INTO numbersetup VALUES ('INSP_U01', 'INS0009')");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_priority) VALUES "
              "('ZAV', 'Daily', 5), ('BRV', 'Evening', 9)");
    db().exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_add1, ins_product_code) VALUES "
              "('U01', 'INS0001', 'Mathew', 'Kottayam', 'ZAV'), ('U01', 'INS0002', 'Jose', 'Pala', 'ZAV'), "
              "('U02', 'INS0001', 'Other Unit', 'X', 'ZAV'), ('U01', 'INS0003', 'Evening Man', 'Y', 'BRV')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_add1, promoter_ins_code, "
              "promoter_product_code, promoter_master_product) VALUES "
              "('U01', 'FP02', 'Beena', 'Pala', 'INS0001', 'ZAV', 'ZAV'), "
              "('U01', 'FP01', 'Anil', 'Ettumanoor', 'INS0002', 'ZAV', 'BRV'), "
              "('U02', 'XP01', 'Far Away', 'Tvm', 'INS0001', 'ZAV', 'ZAV')");
  }
  void TearDown() override {
    for (const char* n : {"frmFieldPromoterMaster", "frmFieldInspectorMaster"})
      while (QWidget* w = openWindowNamed(n)) delete w;
    MastersTest::TearDown();
  }
  template <class W>
  W* opened(const char* name) {
    return dynamic_cast<W*>(openWindowNamed(name));
  }
};

}  // namespace

// A new promoter: the checks in their order with their focus, the duplicate code of any unit,
// then the stored row (trimmed) with the officer and master product looked up.
TEST_F(FieldStaffTest, PromoterChecksDuplicatesAndSave) {
  frmFieldPromoterMaster w;
  w.show();
  ctx().SelectedCode = "fp01";  // a View of an open window: the Cancel action takes it
  w.CmCancel_Click();
  EXPECT_EQ(w.TxPromoterName->text(), "Anil");
  EXPECT_EQ(w.TxProductName->text(), "Evening");
  EXPECT_EQ(w.TxInspectorName->text(), "Jose");
  QTest::keyClick(&w, Qt::Key_F2);
  // New keeps the master product of the promoter shown, and nothing else.
  EXPECT_EQ(w.TxProductCode->text(), "BRV");
  EXPECT_EQ(w.TxPromoterName->text(), "");
  EXPECT_EQ(w.TxInspectorCode->text(), "");
  test::expectRefusals(
      &w, plat(),
      {{[] {}, "Please enter the promoter code.   ", w.TxPromoterCode},
       {[&] { retype(w.TxPromoterCode, "XP01"); }, "Please enter the Agent name.   ", w.TxPromoterName},
       {[&] { retype(w.TxPromoterName, "Chacko"); }, "Please Enter the address.   ", w.Txaddress1},
       {[&] { retype(w.Txaddress1, "Vaikom"); }, "Please enter the inspector name.   ", w.TxInspectorCode},
       // a code typed by hand leaves the officer's name empty
       {[&] { retype(w.TxInspectorCode, "INS0001"); }, "Please enter the inspector name.   ", w.TxInspectorCode},
       {[&] {
          test::MastersTest::pickNext("Mat");
          QTest::keyClick(w.TxInspectorCode, Qt::Key_F1);
          QTest::keyClick(w.TxProductCode, Qt::Key_Delete);
        },
        "Please Select a Product.   ", w.TxProductCode},
       {[&] { w.TxProductCode->setText("ZAV"); }, "Please Select a Product.  ", w.TxProductCode},
       {[&] {
          test::MastersTest::pickNext("Dai");
          QTest::keyClick(w.TxProductCode, Qt::Key_F1);
        },
        "The Same Promoter code Already Exists.   ", w.TxPromoterCode}});  // another unit's code
  EXPECT_EQ(w.TxInspectorCode->text(), "INS0001");
  EXPECT_EQ(w.TxProductName->text(), "Daily");

  plat().clear();
  retype(w.TxPromoterCode, " FP03 ");
  retype(w.TxShortName, "CH");
  enterWhole(w.TxPromoterName, "Chacko's");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(stored("SELECT unit_code, promoter_code, promoter_name, promoter_add1, promoter_short_code, "
                   "promoter_ins_code, promoter_product_code, promoter_master_product, created_by, created_date "
                   "FROM fieldpromoter WHERE promoter_code = 'FP03'"),
            (QStringList{"U01", "FP03", "Chacko's", "Vaikom", "CH", "INS0001", "ZAV", "ZAV", "1", "2012-12-10"}));
}

// Edit: only the listed users; the code stays locked; the edit's checks in their own order;
// the list's current row takes the saved values.
TEST_F(FieldStaffTest, PromoterEditRightsAndWriteBack) {
  frmPromoterList list;
  list.show();
  QTest::keyClick(&list, Qt::Key_F5);
  EXPECT_EQ(test::gridRow(list.gridModel(), 0), (QStringList{"", "FP01", "Anil", "Ettumanoor", "", "", "", "FP01"}));
  list.grid()->setCurrentRow(1);
  QTest::keyClick(&list, Qt::Key_F3);
  auto* w = opened<frmFieldPromoterMaster>("frmFieldPromoterMaster");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TxPromoterName->text(), "Beena");

  struct Right {
    QString user;
    bool edits;
  } rights[] = {{"2", false}, {"472", true}, {"9", true}};
  for (const Right& r : rights) {
    ctx().UserId = r.user;
    QTest::keyClick(w, Qt::Key_F3);
    EXPECT_EQ(w->state() == EntryForm::State::EditEntry, r.edits) << r.user.toStdString();
    EXPECT_TRUE(plat().messages.empty());
    w->cancel();
  }
  QTest::keyClick(w, Qt::Key_F3);
  EXPECT_TRUE(w->TxPromoterCode->isReadOnly());
  test::expectRefusals(w, plat(),
                       {{[&] { w->TxProductName->clear(); }, "Please Select a Product.  ", w->TxProductCode},
                        {[&] { QTest::keyClick(w->TxInspectorCode, Qt::Key_Delete); w->TxProductName->setText("Daily"); },
                         "Please enter the inspector name.   ", w->TxInspectorCode}});
  plat().clear();
  w->TxInspectorCode->setText("INS0002");
  w->TxInspectorName->setText("Jose");
  retype(w->TxPromoterName, "Beena George");
  retype(w->TxPhone, "0481");
  QTest::keyClick(w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(stored("SELECT promoter_name, promoter_phone, promoter_ins_code, modified_by FROM fieldpromoter "
                   "WHERE promoter_code = 'FP02'"),
            (QStringList{"Beena George", "0481", "INS0002", "9"}));
  EXPECT_EQ(test::gridRow(list.gridModel(), 1),
            (QStringList{"", "FP02", "Beena George", "Pala", "", "", "0481", "FP02"}));
}

// A list's View into the open master: a promoter that does not load (its officer is unknown)
// shows its code alone, not the promoter shown before, and an edit of it stores nothing of
// that other promoter.
TEST_F(FieldStaffTest, PromoterViewedAfterAnotherShowsNothingOfIt) {
  db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_add1, promoter_ins_code, "
            "promoter_product_code, promoter_master_product) VALUES ('U01', 'FP03', 'Chitra', 'Vaikom', '', 'ZAV', 'ZAV')");
  frmPromoterList list;
  list.show();
  QTest::keyClick(&list, Qt::Key_F5);
  list.grid()->setCurrentRow(0);
  QTest::keyClick(&list, Qt::Key_F3);
  auto* w = opened<frmFieldPromoterMaster>("frmFieldPromoterMaster");
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->TxPromoterName->text(), "Anil");
  list.grid()->setCurrentRow(2);
  QTest::keyClick(&list, Qt::Key_F3);
  ASSERT_EQ(opened<frmFieldPromoterMaster>("frmFieldPromoterMaster"), w);
  for (QLineEdit* b : {w->TxShortName, w->TxPromoterName, w->Txaddress1, w->TxAddress2, w->TxAddress3, w->TxPhone,
                       w->TxProductCode, w->TxProductName, w->TxInspectorCode, w->TxInspectorName})
    EXPECT_EQ(b->text(), "") << b->objectName().toStdString();
  EXPECT_EQ(w->TxPromoterCode->text(), "FP03");
  QTest::keyClick(w, Qt::Key_F3);
  QTest::keyClick(w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please enter the Agent name.   "});
  EXPECT_EQ(stored("SELECT promoter_name, promoter_add1, promoter_master_product, modified_by FROM fieldpromoter "
                   "WHERE promoter_code = 'FP03'"),
            (QStringList{"Chitra", "Vaikom", "ZAV", "NULL"}));
}

// New from the list: the year and the create right; Delete: the delete right (silent), an agent
// account of the unit and product keeps the promoter; others do not.
TEST_F(FieldStaffTest, PromoterListNewAndDelete) {
  db().exec("INSERT INTO circ_agdetails (agent_serialno, unit_code, agent_code, agent_product_code, "
            "agent_promoter_code) VALUES (1, 'U01', 'A1', 'ZAV', 'FP01'), (2, 'U01', 'A2', 'BRV', 'FP02')");
  frmPromoterList list;
  list.show();
  struct NewCase {
    bool finDefault;
    QString user;
    QString message;
  } news[] = {
      {false, "1", kYearClosedMessage},
      {true, "9", "You are not permitted to perform this task.   "},  // may edit, may not create
      {true, "390", ""},
  };
  for (const NewCase& c : news) {
    ctx().FinDefault = c.finDefault;
    ctx().UserId = c.user;
    plat().clear();
    QTest::keyClick(&list, Qt::Key_F2);
    EXPECT_EQ(plat().texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
    auto* w = opened<frmFieldPromoterMaster>("frmFieldPromoterMaster");
    EXPECT_EQ(w && w->state() == EntryForm::State::NewEntry, c.message.isEmpty()) << c.user.toStdString();
  }

  QTest::keyClick(&list, Qt::Key_F5);
  struct DeleteCase {
    QString user;
    int row;
    QStringList messages;
    QStringList left;
  } deletes[] = {
      {"9", 1, {}, {"FP01", "FP02", "XP01"}},  // not a deleter: nothing, silently
      {"1", 0, {"Cannot Delete.!!! Promoter Referred In Agentmaster.   "}, {"FP01", "FP02", "XP01"}},
      {"1", 1, {"Promoter Deleted."}, {"FP01", "XP01"}},  // named only under another product
  };
  for (const DeleteCase& d : deletes) {
    ctx().UserId = d.user;
    plat().clear();
    list.grid()->setCurrentRow(d.row);
    list.CmDelete->click();
    EXPECT_EQ(plat().texts(), d.messages) << d.user.toStdString();
    EXPECT_EQ(stored("SELECT promoter_code FROM fieldpromoter ORDER BY promoter_code"), d.left);
  }
  EXPECT_EQ(plat().messages[0].icon, Icon::None);
  EXPECT_EQ(list.gridModel()->recordCount(), 1);  // refilled
}

// Officers: the series code previewed and taken again at the save (another workstation took
// the previewed one meanwhile), names unique in every unit, an edit tests no box.
TEST_F(FieldStaffTest, InspectorSeriesDuplicatesAndEdits) {
  frmInspectorList list;
  list.show();
  QTest::keyClick(&list, Qt::Key_F5);
  // By name, the unit's and product's only.
  EXPECT_EQ(test::gridRow(list.gridModel(), 0), (QStringList{"", "INS0002", "Jose", "Pala", "", "", "", "INS0002"}));
  EXPECT_EQ(list.gridModel()->recordCount(), 2);
  EXPECT_EQ(list.findChild<QPushButton*>("Command2")->text(), "Delete - F6");
  QTest::keyClick(&list, Qt::Key_F2);
  auto* w = opened<frmFieldInspectorMaster>("frmFieldInspectorMaster");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->LbInspectorCode->text(), "INS0009");
  EXPECT_EQ(w->focusWidget(), w->TxInspectorName);
  test::expectRefusals(w, plat(),
                       {{[] {}, "Please enter the Agent name.   ", w->TxInspectorName},
                        {[&] { retype(w->TxInspectorName, "Other Unit"); }, "Please Enter the address.   ", w->Txaddress1},
                        {[&] { retype(w->Txaddress1, "Kumily"); }, "The Same Inspector Already Exists.   ",
                         w->TxInspectorName}});
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "INSP_U01"), "INS0009");
  {
    // Another workstation saves an officer between this one's New and Save.
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    Transaction t(other);
    const QString code = takeNextCode(other, ctx().FinDb2, "INSP_U01");
    other.exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_product_code) VALUES ('U01', ?, "
               "'Desk Two', 'ZAV')",
               {code});
    t.commit();
  }
  plat().clear();
  retype(w->TxInspectorName, " Thomas ");
  QTest::keyClick(w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w->LbInspectorCode->text(), "INS0010");
  EXPECT_EQ(stored("SELECT ins_code, ins_name FROM fieldinspector WHERE unit_code = 'U01' AND ins_name IN "
                   "('Desk Two', 'Thomas') ORDER BY ins_code"),
            (QStringList{"INS0009", "Desk Two", "INS0010", "Thomas"}));
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "INSP_U01"), "INS0011");
  EXPECT_EQ(list.gridModel()->recordCount(), 2);  // listed after the next F5

  // Edit: the own name passes, another officer's is refused, empty boxes pass.
  ctx().UserId = "9";
  QTest::keyClick(w, Qt::Key_F3);
  ASSERT_EQ(w->state(), EntryForm::State::EditEntry);
  retype(w->TxInspectorName, "Jose");
  QTest::keyClick(w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Inspector Already Exists.   "});
  plat().clear();
  retype(w->TxInspectorName, "Thomas");
  w->Txaddress1->clear();
  QTest::keyClick(w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(stored("SELECT ins_add1, modified_by FROM fieldinspector WHERE ins_code = 'INS0010'"),
            (QStringList{"", "9"}));
  ctx().UserId = "215";  // may edit promoters, not officers
  QTest::keyClick(w, Qt::Key_F3);
  EXPECT_EQ(w->state(), EntryForm::State::Browse);

  // Without a series row New shows the number-setup message and stays in view.
  db().exec("DELETE FROM numbersetup");
  plat().clear();
  QTest::keyClick(w, Qt::Key_F2);
  EXPECT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
}

// The record a master shows is the one its save compares with: changed at another workstation
// after the list's View showed it (before Edit), or after this window saved it, an edit of it
// is refused, nothing written, and the window shows it as stored; saved again, the edit goes in.
TEST_F(FieldStaffTest, AMasterChangedElsewhereAfterItWasShownRefusesTheEdit) {
  struct Case {
    const char* name;
    std::function<QWidget*()> view;  // the list's View of the record
    QString table, key, nameColumn, phoneColumn, addColumn;
    std::function<QLineEdit*(QWidget*)> nameBox, address2;
  };
  std::vector<std::unique_ptr<QWidget>> lists;
  // The list's first row viewed: the master it opens.
  const auto viewFirst = [&]<class List>(std::vector<std::unique_ptr<QWidget>>& keep, const char* master) {
    auto* list = new List;
    keep.emplace_back(list);
    list->show();
    QTest::keyClick(list, Qt::Key_F5);
    list->grid()->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_F3);
    return openWindowNamed(master);
  };
  const QList<Case> cases = {
      {"field promoter",
       [&] { return viewFirst.operator()<frmPromoterList>(lists, "frmFieldPromoterMaster"); },
       "fieldpromoter", "promoter_code = 'FP01'", "promoter_name", "promoter_phone", "promoter_add2",
       [](QWidget* w) { return static_cast<frmFieldPromoterMaster*>(w)->TxPromoterName; },
       [](QWidget* w) { return static_cast<frmFieldPromoterMaster*>(w)->TxAddress2; }},
      {"field officer",
       [&] { return viewFirst.operator()<frmInspectorList>(lists, "frmFieldInspectorMaster"); },
       "fieldinspector", "ins_code = 'INS0002' AND unit_code = 'U01'", "ins_name", "ins_phone", "ins_add2",
       [](QWidget* w) { return static_cast<frmFieldInspectorMaster*>(w)->TxInspectorName; },
       [](QWidget* w) { return static_cast<frmFieldInspectorMaster*>(w)->TxAddress2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString image = "SELECT " + c.nameColumn + ", COALESCE(" + c.phoneColumn + ", ''), COALESCE(" + c.addColumn +
                          ", '') FROM " + c.table + " WHERE " + c.key;
    const auto elsewhere = [&](const QString& set) {
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      other.exec("UPDATE " + c.table + " SET " + set + " WHERE " + c.key);
    };
    auto* w = dynamic_cast<EntryForm*>(c.view());
    ASSERT_NE(w, nullptr);
    const QString shownName = c.nameBox(w)->text();
    ASSERT_FALSE(shownName.isEmpty());
    elsewhere(c.nameColumn + " = 'Anil Kumar', " + c.phoneColumn + " = '999'");
    plat().clear();
    QTest::keyClick(w, Qt::Key_F3);
    ASSERT_EQ(w->state(), EntryForm::State::EditEntry);
    retype(c.address2(w), "Near Church");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
    EXPECT_EQ(stored(image), (QStringList{"Anil Kumar", "999", ""}));
    EXPECT_EQ(c.nameBox(w)->text(), "Anil Kumar");

    // Made again on the record as stored, the edit goes in.
    plat().clear();
    retype(c.address2(w), "Near Church");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(stored(image), (QStringList{"Anil Kumar", "999", "Near Church"}));

    // Changed elsewhere after this window saved it: the next edit is refused too.
    elsewhere(c.phoneColumn + " = '111'");
    plat().clear();
    QTest::keyClick(w, Qt::Key_F3);
    retype(c.address2(w), "By the Bridge");
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
    EXPECT_EQ(stored(image), (QStringList{"Anil Kumar", "111", "Near Church"}));
    w->cancel();
  }
}
