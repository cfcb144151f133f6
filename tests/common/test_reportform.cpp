#include <gtest/gtest.h>

#include <QPushButton>
#include <QtTest/QTest>

#include "common/core/Db.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/ReportForm.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

// A report window that records what the base asks of it.
class Probe : public ReportForm {
 public:
  explicit Probe(const Buttons& b = {}) : ReportForm("Probe Report", b) {}
  QStringList calls;
  bool failShow = false;

 protected:
  void FormLoad() override { calls << "load"; }
  void ShowReport() override {
    calls << (hourglassShown() ? "show busy" : "show");
    if (failShow) throw DbError("Table 'x' doesn't exist");
  }
  void PrintReport() override { calls << "print"; }
  void ExportReport() override { calls << "export"; }
};

class ReportFormTest : public test::DbTest {};

}  // namespace

TEST_F(ReportFormTest, FunctionKeysPressTheButtonsAndShowRunsUnderTheHourglass) {
  Probe w;
  EXPECT_EQ(w.windowTitle(), "Probe Report");
  EXPECT_EQ(w.CmShow->text(), "Show - F5");
  EXPECT_EQ(w.CmPrint->text(), "Print - F7");
  EXPECT_EQ(w.CmExport->text(), "Excel - F11");
  EXPECT_EQ(w.CmClose->text(), "Close - F9");
  w.show();
  w.hide();
  w.show();
  for (Qt::Key k : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F11}) QTest::keyClick(&w, k);
  EXPECT_EQ(w.calls, QStringList({"load", "show busy", "print", "export"}));
  EXPECT_FALSE(hourglassShown());
  // A disabled button's key does nothing.
  w.CmPrint->setEnabled(false);
  QTest::keyClick(&w, Qt::Key_F7);
  EXPECT_EQ(w.calls.size(), 4);
  QTest::keyClick(&w, Qt::Key_F9);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(ReportFormTest, ShowAndPrintAreRefusedWhileBusyAndShowShowsADatabaseError) {
  Probe w;
  w.show();
  {
    Hourglass busy;  // another action of the window is running
    w.CmShow->click();
    w.CmPrint->click();  // a print would read the sheet being built
  }
  EXPECT_EQ(w.calls, QStringList{"load"});
  w.failShow = true;
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Table 'x' doesn't exist"});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_FALSE(hourglassShown());
}

TEST_F(ReportFormTest, WindowsWithoutFunctionKeysActByClickOnly) {
  ReportForm::Buttons b;
  b.functionKeys = false;
  b.exportText = "Export- F11";
  Probe w(b);
  w.show();
  for (Qt::Key k : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F11, Qt::Key_F9}) QTest::keyClick(&w, k);
  EXPECT_EQ(w.calls, QStringList{"load"});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.CmExport->text(), "Export- F11");
  for (QPushButton* b2 : {w.CmShow, w.CmPrint, w.CmExport}) b2->click();
  EXPECT_EQ(w.calls, QStringList({"load", "show busy", "print", "export"}));
}
