// The individual ledgers, daily and evening paper, maximized in the main window on a laptop's
// 1366x768 screen: every column of the ledger up to the balance shows whole in the sheet, with
// room left for its row scroll bar, beside the product list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "StartingRows.h"
#include "app/ui/frmMain.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "support/DbTest.h"
#include "support/OwnScreen.h"
#include "support/SettledSheets.h"

using namespace circ;
using namespace circ::test;

namespace {

class LedgerFit : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    writeStartingRows(db(), masterDb, circDb, accDb);
  }
};

// The main window maximized on a laptop: its room less a desktop panel and a title bar.
constexpr int kLaptopWidth = 1366, kLaptopHeight = 768 - 40 - 30;

}  // namespace

TEST_F(LedgerFit, TheIndividualLedgersShowTheirBalanceWholeMaximizedOnALaptop) {
  if (!onScreenOfSize({kLaptopWidth, kLaptopHeight}, "LedgerFit.TheIndividualLedgersShowTheirBalanceWholeMaximizedOnALaptop",
                      tmp))
    return;
  for (const auto& [window, product] : {std::pair{"frmIndividualLedger", "ZAV"}, std::pair{"frmIndividualLedgerBRV", "BRV"}}) {
    SCOPED_TRACE(window);
    ctx().ProductCode = product;
    frmMain* m = frmMain::ensure();
    m->showMaximized();
    QApplication::processEvents();
    QPointer<QWidget> w = m->OpenChildForm(window);
    ASSERT_TRUE(w);
    qobject_cast<QMdiSubWindow*>(w->parentWidget())->showMaximized();
    // Show lays the ledger's columns out (without an agent it says so and lists nothing).
    w->findChild<QPushButton*>("CmShow")->click();
    auto* sheet = w->findChild<ReportSheetView*>("FBook");
    settleSheets(w);
    const ReportSheet& s = sheet->sheet();
    int balance = 0;
    for (int c = 1; c <= s.shownColumnCount(); ++c)
      if (s.text(4, c) == QLatin1String("Balance")) balance = c;
    ASSERT_GT(balance, 0);
    auto* body = sheet->findChild<QTableView*>("sheetBody");
    int through = 0;
    for (int c = 0; c < balance; ++c) through += body->isColumnHidden(c) ? 0 : body->columnWidth(c);
    const int scrollBar = body->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_LE(through + scrollBar, sheet->width()) << "columns through the balance in a sheet of " << sheet->width();
    delete m;
  }
}
