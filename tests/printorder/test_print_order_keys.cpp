// The keys of the print order and the agent print order, as their tables give them: the
// print order binds none of the function keys its captions name (F5 in the date box shows
// nothing) and Enter walks date, group box and Show; in the agent print order only F1 acts in
// the agent box (Enter neither moves on nor shows), and Esc elsewhere closes the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/ui/CaptionKeys.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

class PrintOrderKeys : public test::DbTest {
 protected:
  void SetUp() override {
    test::DbTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
  }
  QWidget* open(const QString& name) {
    QWidget* w = WindowRegistry::create(name);
    EXPECT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return w;
  }
  static QWidget* focused() { return QApplication::focusWidget(); }
};

}  // namespace

TEST_F(PrintOrderKeys, ThePrintOrdersKeysAreItsCaptionsAndEnterWalksOn) {
  QPointer<QWidget> w = open("frmrptPrintOrderSpeed");
  auto* date = w->findChild<QDateEdit*>("DtFrom");
  auto* route = w->findChild<QLineEdit*>("TxRoute");
  auto* show = w->findChild<QPushButton*>("CmShow");
  // Esc does nothing; Enter walks on.
  date->setFocus();
  QTest::keyClick(date, Qt::Key_Escape);
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(date->hasFocus());
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  QTest::keyClick(date, Qt::Key_Return);
  EXPECT_TRUE(route->hasFocus());
  QTest::keyClick(route, Qt::Key_Return);
  EXPECT_TRUE(show->hasFocus());
  // Each function key a caption names presses its button, Close's last.
  for (const char* name : {"CmShow", "CmPrint", "CmExport", "CmClose"}) {
    auto* button = w->findChild<QPushButton*>(name);
    SCOPED_TRACE(button->text().toStdString());
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyClick(date, Qt::Key(keyNamedIn(button->text())));
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_TRUE(w);
  }
  EXPECT_FALSE(w->isVisible());
  delete w;
}

TEST_F(PrintOrderKeys, TheAgentPrintOrderClosesOnEscOutsideTheAgentBox) {
  QPointer<QWidget> w = open("frmAgentPO");
  auto* agent = w->findChild<QLineEdit*>("TxAgentCode");
  auto* date = w->findChild<QDateEdit*>("DtFrom");
  agent->setFocus();
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_F5}) {
    SCOPED_TRACE(QKeySequence(key).toString().toStdString());
    QTest::keyClick(agent, key);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(focused(), agent);
  }
  date->setFocus();
  QTest::keyClick(date, Qt::Key_Escape);
  EXPECT_TRUE(!w || !w->isVisible());
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  delete w;
}
