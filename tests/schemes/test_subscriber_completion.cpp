// Enter in the subscriber code box of the scheme lists and the evening paper's lists: the code
// typed in part is made whole from the typed unit's series, then the focus moves to the list's
// first date.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

struct ListWindow {
  const char* name;
  const char* next;  // where Enter leaves the focus
};
const ListWindow kLists[] = {{"frmSchemeDetailsList", "DtFrom"},
                             {"frmSchemeExpiryList", "DTEndFrom"},
                             {"frmSchemeAddressList", "DtFrom"},
                             {"frmMyBrivoList", "DtFrom"},
                             {"frmBRVSchemeDetailsList", "DtFrom"}};

class SchemeListSubscriberCompletion : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SUB_U01', 'SUB000001')");
  }
  void TearDown() override {
    for (const ListWindow& l : kLists)
      while (QWidget* x = openWindowNamed(l.name)) delete x;
    DbTest::TearDown();
  }
};

TEST_F(SchemeListSubscriberCompletion, EnterCompletesTheCodeThenMovesToTheDates) {
  for (const ListWindow& l : kLists) {
    SCOPED_TRACE(l.name);
    plat().clear();
    QWidget* w = WindowRegistry::open(l.name);
    ASSERT_NE(w, nullptr);
    auto* code = w->findChild<QLineEdit*>("TxSubscriberCode");
    auto* subName = w->findChild<QLineEdit*>("TxSubscriberName");
    QWidget* next = w->findChild<QWidget*>(l.next);
    ASSERT_TRUE(code && subName && next);

    retype(code, "u0145");
    subName->setText("SOMEONE");
    code->setFocus();
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_EQ(code->text(), "SUB000045");
    EXPECT_EQ(subName->text(), "");
    EXPECT_EQ(w->focusWidget(), next);
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();

    // Text longer than a code is not cut; a unit without a series keeps the text as typed.
    for (const QString& typed : {QString("U01000000045"), QString("X9945")}) {
      plat().clear();
      retype(code, typed);
      code->setFocus();
      QTest::keyClick(code, Qt::Key_Return);
      EXPECT_EQ(code->text(), typed);
      EXPECT_EQ(w->focusWidget(), next);
    }
    EXPECT_EQ(plat().texts(), QStringList{"Error in Number Setup!!!.   \r\nContact System Administrator.   "});
  }
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'SUB_U01'").toString(), "SUB000001");
}

}  // namespace
}  // namespace circ::test
