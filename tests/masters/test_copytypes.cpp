// The copy types: the fixed types every year holds, and the copy type master.
#include <gtest/gtest.h>

#include "common/core/Audit.h"
#include "common/core/NumberSeries.h"
#include "common/core/CopyTypes.h"
#include "common/core/SchemaLoader.h"
#include "masters/ui/frmCopyTypeMaster.h"
#include "MastersFixture.h"

using namespace circ;
using test::retype;

namespace {

class CopyTypes : public test::MastersTest {
 protected:
  QStringList copyType(const QString& code) {
    return stored("SELECT copy_name, copy_type, copy_scheme_code, copy_other_sale, copy_show_in_amend, "
                  "copy_allow_def, copy_disable, created_by, modified_by FROM copytypemaster WHERE copy_code = ?",
                  {code});
  }
};

}  // namespace

TEST_F(CopyTypes, EveryYearHoldsTheFixedTypes) {
  const QStringList fixed = QStringList{CopyTypeCode::OwnSale, CopyTypeCode::HomeDelivery, CopyTypeCode::BilledFree,
                                        CopyTypeCode::UnbilledFree, CopyTypeCode::Sponsored} +
                            CopyTypeCode::OtherSales;
  const QString older = extraSchema("circulation");
  for (const QString& schema : {circDb, older}) {
    SCOPED_TRACE(schema.toStdString());
    EXPECT_EQ(stored("SELECT copy_code FROM " + schema + ".copytypemaster ORDER BY copy_code"), fixed);
    // Other sales offer exactly their sale types; the home-delivery and billable free types are
    // sales, the unbilled free type counts as free copies.
    EXPECT_EQ(stored("SELECT copy_code FROM " + schema + ".copytypemaster WHERE copy_other_sale = 1 ORDER BY "
                                                         "copy_code"),
              CopyTypeCode::OtherSales);
    EXPECT_EQ(stored("SELECT copy_type FROM " + schema + ".copytypemaster WHERE copy_code IN (?, ?, ?, ?) ORDER BY "
                                                         "copy_code",
                     {CopyTypeCode::OwnSale, CopyTypeCode::HomeDelivery, CopyTypeCode::BilledFree,
                      CopyTypeCode::UnbilledFree}),
              (QStringList{"0", "0", "0", "2"}));
  }
}

// A year schema made while the two types stood in the scheme and free groups is brought to
// the sales group by its update; run again, the update changes nothing.
TEST_F(CopyTypes, OlderYearsTakeTheSalesGroupOnce) {
  db().exec("UPDATE copytypemaster SET copy_type = 1 WHERE copy_code = 'CP00000002'");
  db().exec("UPDATE copytypemaster SET copy_type = 2 WHERE copy_code = 'CP00000003'");
  db().exec("UPDATE copytypemaster SET copy_type = 1 WHERE copy_code = 'CP00000021'");
  const QString update = QStringLiteral(CIRC_DB_DIR) + "/circulation/961_sales_group_copy_types.sql";
  const QString groups = "SELECT CONCAT(copy_code, '|', copy_type) FROM copytypemaster WHERE copy_code IN"
                         " ('CP00000001', 'CP00000002', 'CP00000003', 'CP00000005', 'CP00000021') ORDER BY copy_code";
  const QStringList expected{"CP00000001|0", "CP00000002|0", "CP00000003|0", "CP00000005|2", "CP00000021|1"};
  for (int run = 1; run <= 2; ++run) {
    runSqlFile(admin(), update, circDb);
    EXPECT_EQ(stored(groups), expected) << run;  // another type's group stays the administrator's
  }
}

TEST_F(CopyTypes, NewTypeSkipsTheStoredCodes) {
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code, copy_priority) VALUES "
            "('CP00000186', 'ONAM SCHEME', 1, 'SCH01', 0), ('CP00000187', 'ODD', 7, '', 4)");
  db().exec("INSERT INTO numbersetup VALUES ('COPY_NO', 'CP00000185')");
  frmCopyTypeMaster w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Copy Type Master");
  EXPECT_EQ(w.LbHeading->text(), "Copy Type  Master");
  // By priority, the class named; the type stays choosable in view mode.
  EXPECT_EQ(test::gridRow(w.gridModel(), 0), (QStringList{"", "CP00000186", "ONAM SCHEME", "Scheme", "1"}));
  EXPECT_EQ(test::gridRow(w.gridModel(), 4), (QStringList{"", "CP00000187", "ODD", "", "7"}));
  EXPECT_EQ(w.CbType->count(), 3);
  EXPECT_EQ(w.CbType->currentIndex(), -1);
  EXPECT_TRUE(w.CbType->isEnabled());
  EXPECT_FALSE(w.TxName->isEnabled());

  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(w.TxCode->text(), "CP00000185");
  EXPECT_EQ(w.focusWidget(), w.TxName);
  test::expectRefusals(&w, plat(), {
      {[] {}, "Please Enter the scheme.   ", w.TxName},
      {[&] { retype(w.TxName, " onam scheme "); }, "Please Select the Sale Type.   ", w.CbType},
      // Any type's name, whatever its class.
      {[&] { w.CbType->setCurrentIndex(0); }, "The Same scheme Already Exists.   ", w.TxName},
  });
  plat().clear();
  retype(w.TxName, " Pure Sale ");
  QTest::keyClick(w.TxName, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.CbType);
  w.CbType->setCurrentIndex(2);
  QTest::keyClick(w.CbType, Qt::Key_Return);
  QTest::keyClick(w.CmNew, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // CP00000185 to 187 are held: the fixed other-sales type and two later ones.
  EXPECT_EQ(w.TxCode->text(), "CP00000188");
  EXPECT_EQ(copyType("CP00000188"), (QStringList{"Pure Sale", "2", "", "0", "0", "0", "0", "1", "NULL"}));
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, kCopyTypeSeries), "CP00000189");
  EXPECT_EQ(copyType(CopyTypeCode::OtherSales.last())[0], "OTHER SALES 185");
  EXPECT_EQ(w.gridModel()->recordCount(), 16);
  // Cancel empties the type too.
  QTest::keyClick(&w, Qt::Key_F8);
  EXPECT_EQ(w.CbType->currentIndex(), -1);
}

TEST_F(CopyTypes, AnEditChangesNameAndClassOnlyAndOnlyInTheDefaultYear) {
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code, copy_priority) VALUES "
            "('CP00000186', 'ONAM SCHEME', 1, 'SCH01', 0), ('CP00000187', 'ODD', 7, '', 4)");
  frmCopyTypeMaster w;
  w.show();
  // Edit is allowed in an older year; its save is not.
  ctx().FinDefault = false;
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.TxCode->text(), "CP00000186");
  EXPECT_EQ(w.CbType->currentText(), "Scheme");
  QTest::keyClick(&w, Qt::Key_F5);
  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(plat().texts(), (QStringList{kYearClosedMessage, kYearClosedMessage}));
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_EQ(w.state(), MasterForm::State::EditEntry);
  ctx().FinDefault = true;

  // A click does not pick another type during an edit.
  w.GrProfile->setCurrentRow(2);
  w.gridClick(2);
  EXPECT_EQ(w.TxCode->text(), "CP00000186");
  plat().clear();
  retype(w.TxName, "sale ");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"scheme Name Already Exists.   "});
  plat().clear();
  retype(w.TxName, " Onam Free ");
  w.CbType->setCurrentIndex(2);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // The scheme the type carries stays.
  EXPECT_EQ(copyType("CP00000186"), (QStringList{"Onam Free", "2", "SCH01", "0", "0", "0", "0", "NULL", "1"}));
  EXPECT_EQ(test::gridRow(w.gridModel(), 0), (QStringList{"", "CP00000186", "Onam Free", "Free", "2"}));

  // A class the list does not offer is kept when no class is chosen.
  w.GrProfile->setCurrentRow(w.gridModel()->findRow(1, "CP00000187"));
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.CbType->currentIndex(), -1);
  retype(w.TxName, "Odd Copies");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(copyType("CP00000187").mid(0, 2), (QStringList{"Odd Copies", "7"}));

  // Esc closes.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}
