// The scheme master window: its checks in order, the new save with everything a scheme needs
// elsewhere, refusals that leave nothing behind, the hand-over and the edit.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "common/core/Audit.h"
#include "common/core/NumberSeries.h"
#include "common/ui/FormParts.h"
#include "schemes/ui/frmSchemeMaster.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;
using test::retype;

namespace {

class SchemeMasterTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SC_U01', 'SCU0100000007'),"
              " ('COPY_NO', 'CP00000200'), ('SCHEME_NO', 'SH0041')");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_priority, product_bill_cycle,"
              " product_isvisible) VALUES ('ZAV', 'Daily', 1, 1, 0), ('ZEV', 'Evening', 2, 1, 0),"
              " ('ZWK', 'Weekly', 3, 0, 0), ('ZHD', 'Hidden', 4, 1, 1)");
    db().exec("INSERT INTO " + accDb + ".acc_accountheads (ac_comp_code, ac_code, ac_name) VALUES"
              " ('ZQ', '410000000000000', 'SCHEMES'), ('ZQ', '410000000000003', 'TAKEN HEAD')");
  }
  QStringList stored(const QString& sql) { return test::storedValues(db(), sql); }
  void tick(QTreeWidget* list, const QString& code) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(1) == code) list->topLevelItem(i)->setCheckState(0, Qt::Checked);
  }
  int rowsOf(const QString& table) { return db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

TEST_F(SchemeMasterTest, ChecksThenSavesTheSchemeWithItsCopyTypeAndHeads) {
  frmSchemeMaster w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(w.CmNew->text(), "Save - F5");
  EXPECT_EQ(w.TxSchemeCode->text(), "SCU0100000007");
  const std::vector<test::Refusal> steps{
      {[] {}, "Please Enter The Scheme Name.   ", w.TxSchemeName},
      {[&] { retype(w.TxSchemeName, " Yearly Offer "); retype(w.TxMonths, "abc"); },
       "Please Specify The Duration of the scheme.   ", w.TxYears},
      {[&] { retype(w.TxMonths, "6 months"); }, "Please Enter the Amount.   ", w.TxAmount},
      {[&] { w.TxAmount->setValue(Money::parse("450")); }, "Please Select One or More Products to Create A Scheme.   ",
       nullptr},
  };
  for (const test::Refusal& s : steps) {
    plat().clear();
    s.act();
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{s.message});
    if (s.focus) {
      EXPECT_EQ(w.focusWidget(), s.focus) << s.message.toStdString();
    }
  }
  // Monthly products that are visible only; a change of cycle empties the assigned list.
  w.CbCycle->setCurrentIndex(1);
  ASSERT_EQ(w.LstAll->topLevelItemCount(), 2);
  tick(w.LstAll, "ZEV");
  tick(w.LstAll, "ZAV");
  w.ImgAdd_Click();
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 2);
  EXPECT_EQ(w.LstAll->topLevelItemCount(), 0);
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(w.TxSchemeCode->text(), "SCU0100000007");

  EXPECT_EQ(stored("SELECT unit_code, sch_pdt_code, sch_code, sch_name, sch_years, sch_months, sch_days, sch_amt,"
                   " sch_bill_type, sch_disabled FROM circ_schememaster"),
            (QStringList{"U01", "ZAV", "SCU0100000007", "Yearly Offer", "0", "6", "0", "450.00", "1", "0"}));
  EXPECT_EQ(stored("SELECT sdet_sch_code, sdet_pdt_code FROM circ_schemedetails ORDER BY sdet_pdt_code"),
            (QStringList{"SCU0100000007", "ZAV", "SCU0100000007", "ZEV"}));
  EXPECT_EQ(stored("SELECT copy_code, copy_name, copy_type, copy_scheme_code FROM copytypemaster"
                   " WHERE copy_scheme_code <> ''"),
            (QStringList{"CP00000200", "Yearly Offer", "1", "SCU0100000007"}));
  EXPECT_EQ(stored("SELECT scheme_code, scheme_name, scheme_ref_code, scheme_sch_code, scheme_status FROM circ_scheme"),
            (QStringList{"SH0041", "Yearly Offer", "J", "SCU0100000007", "0"}));
  EXPECT_EQ(stored("SELECT ac_code, ac_name, ac_system_made, ac_sub_no FROM " + accDb +
                   ".acc_accountheads WHERE ac_sub_no <> ''"),
            (QStringList{"410000000000004", "YEARLY OFFER", "1", "SCU0100000007"}));
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "SC_U01"), "SCU0100000008");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "COPY_NO"), "CP00000201");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "SCHEME_NO"), "SH0042");
}

// A name used by any scheme, or by an account head, stores nothing and advances no series.
TEST_F(SchemeMasterTest, RefusedNamesLeaveNothingBehind) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code) VALUES"
            " ('SCU0200000001', 'Old Offer', 'U02', 'BRV')");
  struct Case {
    const char* name;
    QString message;
  };
  const Case cases[] = {{"Old Offer", kSchemeExistsMessage}, {"taken head", "Account description duplication not allowed.   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmSchemeMaster w;
    w.show();
    w.CmNew_Click();
    retype(w.TxSchemeName, c.name);
    retype(w.TxYears, "1");
    w.TxAmount->setValue(Money::parse("100"));
    w.CbCycle->setCurrentIndex(1);
    tick(w.LstAll, "ZAV");
    w.ImgAdd_Click();
    plat().clear();
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(w.CmNew->text(), "Save - F5");
    EXPECT_EQ(rowsOf("circ_schememaster"), 1);
    for (const char* t : {"circ_schemedetails", "circ_scheme"}) EXPECT_EQ(rowsOf(t), 0) << t;
    EXPECT_EQ(rowsOf("copytypemaster WHERE copy_scheme_code <> ''"), 0);
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "SC_U01"), "SCU0100000007");
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "COPY_NO"), "CP00000200");
  }
}

TEST_F(SchemeMasterTest, HandedOverSchemeIsShownAndEdited) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_amt,"
            " sch_bill_type) VALUES ('SCU0100000001', 'Yearly', 'U01', 'ZAV', 1, 300, 1),"
            " ('SCU0100000002', 'Other', 'U01', 'ZAV', 1, 300, 1)");
  db().exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCU0100000001', 'ZAV')");
  frmSchemeMaster w;
  w.show();
  ctx().SelectedCode = "SCU0100000001";
  w.CmCancel_Click();
  EXPECT_EQ(w.TxSchemeName->text(), "Yearly");
  EXPECT_EQ(w.TxAmount->text(), "300.00");
  // A loaded scheme offers also the products hidden from new schemes.
  QStringList offered;
  for (int i = 0; i < w.LstAll->topLevelItemCount(); ++i) offered << w.LstAll->topLevelItem(i)->text(1);
  EXPECT_EQ(offered, (QStringList{"ZEV", "ZHD"}));

  w.CmEdit_Click();
  retype(w.TxSchemeName, "Other");
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kSchemeExistsOnEditMessage});
  retype(w.TxSchemeName, "Yearly Plus");
  retype(w.TxYears, "2");
  w.TxAmount->setValue(Money::parse("999"));
  tick(w.LstAll, "ZEV");
  w.ImgAdd_Click();
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(stored("SELECT sch_name, sch_years, sch_amt, modified_by FROM circ_schememaster WHERE sch_code = 'SCU0100000001'"),
            (QStringList{"Yearly Plus", "2", "300.00", "1"}));
  EXPECT_EQ(stored("SELECT sdet_pdt_code FROM circ_schemedetails ORDER BY sdet_pdt_code"), (QStringList{"ZAV", "ZEV"}));
}

// An edit changes only a scheme of the working unit, found by its code: another unit's scheme
// (the list shows every unit's) keeps its name, duration and products, and the user is told that
// nothing was stored; Edit with no scheme shown does nothing.
TEST_F(SchemeMasterTest, AnEditStoresOnlyTheUnitsSchemeShown) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_amt,"
            " sch_bill_type) VALUES ('SCU0200000001', 'Far Offer', 'U02', 'ZAV', 1, 300, 1)");
  db().exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U02', 'SCU0200000001', 'ZAV')");
  frmSchemeMaster w;
  w.show();
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_TRUE(plat().messages.empty());

  ctx().SelectedCode = "SCU0200000001";
  w.CmCancel_Click();
  ASSERT_EQ(w.TxSchemeName->text(), "Far Offer");
  w.CmEdit_Click();
  ASSERT_EQ(w.state(), EntryForm::State::EditEntry);
  retype(w.TxSchemeName, "Renamed Here");
  retype(w.TxYears, "3");
  tick(w.LstAll, "ZEV");
  w.ImgAdd_Click();
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kNothingChanged});
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
  EXPECT_EQ(stored("SELECT sch_name, sch_years, unit_code FROM circ_schememaster"), (QStringList{"Far Offer", "1", "U02"}));
  EXPECT_EQ(stored("SELECT unit_code, sdet_pdt_code FROM circ_schemedetails"), (QStringList{"U02", "ZAV"}));
}

// The master writes only in the default financial year, as every master does.
TEST_F(SchemeMasterTest, AnOlderYearIsReadOnly) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_amt,"
            " sch_bill_type) VALUES ('SCU0100000001', 'Yearly', 'U01', 'ZAV', 1, 300, 1)");
  ctx().FinDefault = false;
  ctx().SelectedCode = "SCU0100000001";
  frmSchemeMaster w;
  w.show();
  ASSERT_EQ(w.TxSchemeName->text(), "Yearly");
  for (auto press : {&frmSchemeMaster::CmNew_Click, &frmSchemeMaster::CmEdit_Click}) {
    plat().clear();
    (w.*press)();
    EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
    EXPECT_EQ(w.state(), EntryForm::State::Browse);
  }
  EXPECT_EQ(w.TxSchemeCode->text(), "SCU0100000001");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "SC_U01"), "SCU0100000007");
}

// Enter walks the entry from the code to the cycle and on to New/Save.
TEST_F(SchemeMasterTest, EnterWalksTheEntry) {
  frmSchemeMaster w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.CmNew_Click();
  const QList<QWidget*> order{w.TxSchemeCode, w.TxSchemeName, w.TxYears, w.TxMonths, w.TxDays, w.TxAmount, w.CbCycle,
                              w.CmNew};
  for (int i = 0; i + 1 < order.size(); ++i) {
    order[i]->setFocus();
    QTest::keyClick(order[i], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), order[i + 1]) << order[i]->objectName().toStdString();
  }
}

}  // namespace

// The captions of the window: "Duration" over the three duration boxes, the two product lists
// under their titles, and "Delete - F6" in the row of buttons.
TEST_F(SchemeMasterTest, CaptionsOfTheWindow) {
  frmSchemeMaster w;
  w.show();
  const auto titleOf = [](QWidget* list) {
    auto* box = qobject_cast<QGroupBox*>(list->parentWidget());
    return box ? box->title() : QString();
  };
  EXPECT_EQ(titleOf(w.LstAll), "Available Products");
  EXPECT_EQ(titleOf(w.LsvSelected), "Assigned Products");
  EXPECT_EQ(w.LstAll->headerItem()->text(0), "Products");
  EXPECT_EQ(w.LsvSelected->headerItem()->text(0), "Group Members");
  QStringList labels;
  for (QLabel* l : w.findChildren<QLabel*>())
    if (l->isVisible()) labels << l->text();
  for (const char* caption : {"Scheme Code", "Name", "Duration", "Years", "Months", "Days", "Amount", "Billing Cycle"})
    EXPECT_TRUE(labels.contains(caption)) << caption;
  QBoxLayout* bar = layoutHolding(&w, w.CmNew);
  ASSERT_NE(bar, nullptr);
  EXPECT_GE(bar->indexOf(w.CmDelete), 0);
  EXPECT_EQ(w.CmDelete->text(), "Delete - F6");
}

// New and then Cancel leave the previewed code and the typed values on view, but no scheme:
// another workstation that stores its scheme under that code meanwhile keeps it as it stored it,
// since Edit acts only on a scheme loaded or saved here. One saved here is edited as before.
TEST_F(SchemeMasterTest, NewThenCancelLeavesNoSchemeToEdit) {
  frmSchemeMaster w;
  w.show();
  w.CmNew_Click();
  ASSERT_EQ(w.TxSchemeCode->text(), "SCU0100000007");
  retype(w.TxSchemeName, "Mine");
  w.CmCancel_Click();
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_amt,"
               " sch_bill_type) VALUES ('SCU0100000007', 'Their Yearly', 'U01', 'ZAV', 1, 300, 1)");
  }
  plat().clear();
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  w.CmNew_Click();  // a save now would be a new scheme's, never an edit of theirs
  EXPECT_EQ(stored("SELECT sch_name, sch_years FROM circ_schememaster WHERE sch_code = 'SCU0100000007'"),
            (QStringList{"Their Yearly", "1"}));
  w.CmCancel_Click();

  // A code handed over that is not stored leaves nothing to edit either.
  ctx().SelectedCode = "SCU0100000099";
  w.CmCancel_Click();
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  ctx().SelectedCode = "SCU0100000007";
  w.CmCancel_Click();
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
}

// A scheme this window saved is compared, at its next edit, with the scheme as stored by that
// save: the amount, which an edit does not store, does not make the window's own save look like
// another workstation's change; a change stored elsewhere after the save still refuses.
TEST_F(SchemeMasterTest, TheNextEditComparesWithTheSchemeAsItsSaveStoredIt) {
  db().exec("INSERT INTO circ_schememaster (sch_code, sch_name, unit_code, sch_pdt_code, sch_years, sch_amt,"
            " sch_bill_type) VALUES ('SCU0100000001', 'Yearly', 'U01', 'ZAV', 1, 300, 1)");
  db().exec("INSERT INTO circ_schemedetails (unit_code, sdet_sch_code, sdet_pdt_code) VALUES ('U01', 'SCU0100000001', 'ZAV')");
  const QString scheme = "SELECT sch_name, sch_years, sch_amt FROM circ_schememaster WHERE sch_code = 'SCU0100000001'";
  frmSchemeMaster w;
  w.show();
  ctx().SelectedCode = "SCU0100000001";
  w.CmCancel_Click();
  w.CmEdit_Click();
  retype(w.TxYears, "2");
  w.TxAmount->setValue(Money::parse("999"));
  plat().clear();
  w.CmNew_Click();
  ASSERT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  ASSERT_EQ(stored(scheme), (QStringList{"Yearly", "2", "300.00"}));

  w.CmEdit_Click();
  retype(w.TxYears, "3");
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(stored(scheme), (QStringList{"Yearly", "3", "300.00"}));

  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("UPDATE circ_schememaster SET sch_name = 'Their Yearly' WHERE sch_code = 'SCU0100000001'");
  }
  plat().clear();
  w.CmEdit_Click();
  retype(w.TxYears, "4");
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
  EXPECT_EQ(stored(scheme), (QStringList{"Their Yearly", "3", "300.00"}));
}

// The window's rules are the save's: each refused in the window's order, by the function and by
// insertScheme itself, which stores nothing and takes no code.
TEST_F(SchemeMasterTest, EachRuleRefusesInTheWindowsOrderAndTheSaveTakesNoCode) {
  const struct {
    const char* what;
    std::function<void(SchemeEntry&)> change;
    QString refusal;  // message@box; empty: taken
  } cases[] = {
      {"no name, and nothing else either", [](SchemeEntry& e) { e = SchemeEntry{}; e.name = "  "; },
       "Please Enter The Scheme Name.   @TxSchemeName"},
      {"no duration", [](SchemeEntry& e) { e.years = 0; },
       "Please Specify The Duration of the scheme.   @TxYears"},
      {"days alone are a duration", [](SchemeEntry& e) {
         e.years = 0;
         e.days = 10;
       },
       ""},
      {"no amount, before the products",
       [](SchemeEntry& e) {
         e.amount = Money();
         e.products.clear();
       },
       "Please Enter the Amount.   @TxAmount"},
      {"no product", [](SchemeEntry& e) { e.products.clear(); },
       "Please Select One or More Products to Create A Scheme.   @"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SchemeEntry e;
    e.name = "Festival Offer";
    e.years = 1;
    e.amount = Money::parse("100");
    e.billType = 1;
    e.products = {"ZAV"};
    c.change(e);
    const FieldCheck check = checkSchemeEntry(e);
    EXPECT_EQ(check.ok() ? QString() : check.message + "@" + check.field, c.refusal);
    if (c.refusal.isEmpty()) continue;
    QString refusal;
    try {
      Transaction::run(db(), [&](Transaction& t) {
        insertScheme(db(), WorkingYear::current(), WorkSession::current(), e);
        t.commit();
      });
    } catch (const FieldRefused& r) {
      refusal = r.check.message + "@" + r.check.field;
    }
    EXPECT_EQ(refusal, c.refusal);
    for (const char* t : {"circ_schememaster", "circ_schemedetails", "circ_scheme"}) EXPECT_EQ(rowsOf(t), 0) << t;
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "SC_U01"), "SCU0100000007");
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "COPY_NO"), "CP00000200");
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "SCHEME_NO"), "SH0041");
  }
}
