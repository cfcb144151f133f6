// The product lists of the windows that read the working year: working in another year than the
// connection's default one, each lists that year's products of the working product's bill cycle,
// and the windows that take the bill cycle from the year take it there too.
#include <gtest/gtest.h>

#include <memory>

#include "common/ui/ProductTickGrid.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class YearProductsTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    year = extraSchema("circulation", "other");
    // The default year: the evening paper billed monthly beside the daily and the weekly.
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 0, 1), ('WKLY', 'Weekly', 1, 0, 2),"
              " ('BRV', 'Evening', 1, 0, 3)");
    // The year worked in: a new daily, and the evening papers billed weekly.
    db().exec("INSERT INTO " + year +
              ".productmaster (product_code, product_name, product_bill_cycle, product_active, product_priority)"
              " VALUES ('ZAV', 'Daily', 1, 0, 2), ('NEW', 'New Daily', 1, 0, 1), ('BRV', 'Evening', 0, 0, 4),"
              " ('BR9', 'Evening Nine', 0, 0, 3)");
  }
  // The products the window lists as it opens in `product`, working in the other year.
  QStringList listed(const QString& window, const QString& product) {
    ctx().ProductCode = product;
    ctx().FinDb = year;
    std::unique_ptr<QWidget> w(WindowRegistry::create(window));
    ctx().FinDb = circDb;
    ctx().ProductCode = "ZAV";
    if (!w) {
      ADD_FAILURE() << window.toStdString() << " is not registered";
      return {};
    }
    const auto* grid = w->findChild<ProductTickGrid*>();
    if (!grid) {
      ADD_FAILURE() << window.toStdString() << " has no product list";
      return {};
    }
    return grid->tickedProducts();
  }
  QString year;
};

}  // namespace

TEST_F(YearProductsTest, WindowsReadingTheYearListItsProducts) {
  struct Case {
    const char* window;
    QString product;
    QStringList products;
  };
  const std::vector<Case> cases = {
      // The individual ledgers: the evening paper's takes its bill cycle in the year too.
      {"frmIndividualLedger", "ZAV", {"NEW", "ZAV"}},
      {"frmIndividualLedgerBRV", "BRV", {"BR9", "BRV"}},
      // The debit/credit summaries, by priority.
      {"frmrptAgentwiseOutStandingSummary", "ZAV", {"NEW", "ZAV"}},
      {"frmrptAgentwiseOutStandingSummaryII", "ZAV", {"NEW", "ZAV"}},
      {"frmrptOutStandingSummary", "ZAV", {"NEW", "ZAV"}},
      {"frmrptJournalEntrySummary", "ZAV", {"NEW", "ZAV"}},
      // The audit books take the bill cycle in the year.
      {"frmrptTrialBalance", "ZAV", {"NEW", "ZAV"}},
      {"frmrptTrialBalance", "BRV", {"BR9", "BRV"}},
      // The collection target and the shortfall, by code.
      {"frmrptCollectionTarget", "ZAV", {"NEW", "ZAV"}},
      {"frmShort", "ZAV", {"NEW", "ZAV"}},
      // The circulation ledger and the control statement read the default schema, the bill cycle
      // and the products both.
      {"frmLedgerII", "ZAV", {"BRV", "WKLY", "ZAV"}},
      {"frmrptControl", "ZAV", {"BRV", "WKLY", "ZAV"}},
      {"frmrptControl", "BRV", {"BRV", "WKLY", "ZAV"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.product.toStdString());
    EXPECT_EQ(listed(c.window, c.product), c.products);
  }
}
