// Enter in the subscriber code box of the other-sales lists (orders, call-centre approval,
// copy start): the code typed in part is made whole from the typed unit's series, then the
// focus moves to the agent code box.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include "OtherSalesFixture.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

const char* const kLists[] = {"frmLumivartaList", "frmCRMApproval", "frmOSStartCopy"};

class ListSubscriberCompletion : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    ctx().CrmDb = extraSchema("crm");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SUB_DOZ', 'SDOZ000000124')");
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'MORNING')");
  }
  void TearDown() override {
    for (const char* n : kLists)
      while (QWidget* x = openWindowNamed(n)) delete x;
    OtherSalesFixture::TearDown();
  }
  QString series() { return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'SUB_DOZ'").toString(); }
};

TEST_F(ListSubscriberCompletion, EnterCompletesTheCodeThenMovesToTheAgent) {
  for (const char* name : kLists) {
    SCOPED_TRACE(name);
    QWidget* w = WindowRegistry::open(name);
    ASSERT_NE(w, nullptr);
    auto* code = w->findChild<QLineEdit*>("TxSubscriberCode");
    auto* subName = w->findChild<QLineEdit*>("TxSubscriberName");
    auto* agent = w->findChild<QLineEdit*>("TxAgentCode");
    ASSERT_TRUE(code && subName && agent);
    plat().clear();

    retype(code, "DOZ45");
    subName->setText("SOMEONE");
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(code->text(), "SDOZ000000045");
    EXPECT_EQ(subName->text(), "");  // the name no longer goes with the code
    EXPECT_EQ(w->focusWidget(), agent);
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(series(), "SDOZ000000124");

    // A unit without a subscriber series: its message, the text stays, the focus still moves.
    retype(code, "KTM45");
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(code->text(), "KTM45");
    EXPECT_EQ(plat().texts(), QStringList{"Error in Number Setup!!!.   \r\nContact System Administrator.   "});
    EXPECT_EQ(w->focusWidget(), agent);

    // An empty box reads no series.
    plat().clear();
    code->clear();
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(plat().messages.empty());
    EXPECT_EQ(w->focusWidget(), agent);
  }
}

}  // namespace
}  // namespace circ::test
