// The return list: the returns of one document date of the unit and product with their
// values at the product's rates and the totals; View opens the chosen return.
#include <gtest/gtest.h>

#include <QApplication>

#include "ReturnFixture.h"
#include "copies/ui/frmReturnList.h"
#include "copies/ui/frmReturns.h"

using namespace circ;

namespace {

// Stores returns straight into the database, opens the list window, sets its date and presses F5,
// then reads the grid, the totals and what View opens. Rows are listed by return code, and the
// search boxes move the current row among them. View passes through the shared context, whose
// chosen code must be empty again afterwards. The last test needs neither window nor database, as
// it checks only how an amount is written.
QDate dec(int d) { return QDate(2012, 12, d); }

class ReturnListTest : public test::ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_ret_amt, product_sal_ret_amt)"
              " VALUES ('ZAV', 'Daily', 2.65, 3.9), ('BRV', 'Evening', 1, 1)");
  }
  void TearDown() override {
    // View's windows are not held by the fixture, so they are found among the application's
    // top-level windows and deleted before the database fixture goes down.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (qobject_cast<frmReturns*>(t)) delete t;
    // Reset here because the member itself would be destroyed only after the base TearDown has
    // run.
    list.reset();
    ReturnFixture::TearDown();
  }
  std::unique_ptr<frmReturnList> list;
};

}  // namespace

TEST_F(ReturnListTest, DayReturnsValuedWithTotals) {
  // Stored before R1, so the expected order cannot come from the order of entry.
  storedReturn("R2", dec(8), dec(5), "A1", 5);             // 5 at 2.65
  storedReturn("R1", dec(8), dec(5), "A1", 9);             // 8 at 2.65, 1 at 3.9
  // The sale of 10 less the margin of 2 gives 8 copies at 2.65, the next 2 take 3.9, and the 2
  // beyond the sale take 2.65 again: 26.5 + 7.8 = 34.3.
  storedReturn("R3", dec(8), dec(6), "A2", 12, 10, 2, 0, "S2");  // 2 at 3.9, 10 at 2.65
  storedReturn("R4", dec(8), dec(6), "A1", 4, 10, 10);     // margin covers the sale
  storedReturn("R5", dec(8), dec(6), "A1", 7, 10, 2, 1);   // cancelled
  storedReturn("R6", dec(9), dec(6), "A1", 7);             // another date
  storedReturn("R7", dec(8), dec(6), "A9", 7, 10, 2, 0, "S9");  // agent unknown in the unit
  // Written directly to set another unit for R8 and another product for R9; date and agent would
  // otherwise put both in the list.
  db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
            " return_agent_code, return_product_code, return_copies) VALUES"
            " ('U02', 'R8', '2012-12-08', '2012-12-06', 'S1', 'A1', 'ZAV', 3),"
            " ('U01', 'R9', '2012-12-08', '2012-12-06', 'S1', 'A1', 'BRV', 3)");

  list.reset(new frmReturnList);
  list->show();
  EXPECT_EQ(list->DtReturn->date(), dec(10));
  struct Case {
    QDate day;
    QList<QStringList> rows;
    QString copies, amount;
  } cases[] = {
      {dec(8),
       {{"R1", "A1", "Ravi Stores", "", "9", "2", "25.1"},
        {"R2", "A1", "Ravi Stores", "", "5", "2", "13.25"},
        {"R3", "A2", "Mini Agency", "", "12", "2", "34.3"},
        {"R4", "A1", "Ravi Stores", "", "4", "10", "15.6"}},
       "30", "88.25"},
      {dec(7), {}, "0", "0.00"},
  };
  // The full day comes first, so the empty day also shows that old rows and totals are cleared.
  for (const Case& c : cases) {
    list->DtReturn->setDate(c.day);
    QTest::keyClick(list.get(), Qt::Key_F5);
    for (int r = 0; r < c.rows.size(); ++r)
      EXPECT_EQ(test::gridRow(list->gridModel(), r).mid(1, 7), c.rows[r]) << r;
    // The row after the last expected one must be blank, which catches a surplus return such as
    // the cancelled R5.
    EXPECT_TRUE(list->gridModel()->text(int(c.rows.size()), 1).isEmpty());
    EXPECT_EQ(list->TxCopies->text(), c.copies);
    // The total keeps two places, "0.00" for an empty day, while the rows drop trailing zeros, as
    // in "25.1".
    EXPECT_EQ(list->TxAmount->text(), c.amount);
  }
}

TEST_F(ReturnListTest, CodeAndNameSearchTheAgencyCodeAndName) {
  storedReturn("R1", dec(8), dec(5), "A1", 5);
  storedReturn("R2", dec(8), dec(6), "A2", 12, 10, 2, 0, "S2");
  list.reset(new frmReturnList);
  list->show();
  list->DtReturn->setDate(dec(8));
  QTest::keyClick(list.get(), Qt::Key_F5);
  struct Case {
    QLineEdit* box;
    QString typed;
    int row;
  };
  // R1 of A1 stands in row 0 and R2 of A2 in row 1. Typing "R2" must give row 0, since the box
  // matches the agency's code and not the return's.
  for (const Case& c : {Case{list->TxCode, "a2", 1}, Case{list->TxCode, "", 0}, Case{list->TxSearch, "mini", 1},
                        Case{list->TxSearch, "ravi", 0}, Case{list->TxCode, "R2", 0}}) {
    SCOPED_TRACE((c.box->objectName() + " " + c.typed).toStdString());
    c.box->setText(c.typed);
    EXPECT_EQ(list->grid()->currentRow(), c.row);
  }
}

TEST_F(ReturnListTest, ViewOpensTheChosenReturnInViewMode) {
  storedReturn("R1", dec(8), dec(5), "A1", 9);
  storedReturn("R2", dec(8), dec(6), "A1", 4, 16, 2);
  list.reset(new frmReturnList);
  list->show();
  list->DtReturn->setDate(dec(8));
  QTest::keyClick(list.get(), Qt::Key_F5);
  // Row 1 goes first, so the second pass has to show a different return from the one already
  // opened.
  for (const auto& [row, code, copies] : {std::tuple{1, "R2", "4"}, std::tuple{0, "R1", "9"}}) {
    list->grid()->setCurrentRow(row);
    list->CmView_Click();
    frmReturns* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* r = qobject_cast<frmReturns*>(t)) w = r;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->LbReturn->text(), code);
    EXPECT_EQ(w->TxCopies->text(), copies);
    // The New caption and the disabled copies box are the signs of view mode.
    EXPECT_EQ(w->CmNew->text(), "New - F2");
    EXPECT_FALSE(w->TxCopies->isEnabled());
  }
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  // An empty row opens nothing new.
  list->grid()->setCurrentRow(5);
  // Only rows 0 and 1 hold returns, so row 5 has no code to pass on.
  list->CmView_Click();
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
}

TEST(ReturnListAmountTest, PlainNumberWithoutTrailingZeros) {
  struct Case {
    const char* money;
    const char* shown;
  } cases[] = {{"13.25", "13.25"}, {"29", "29"}, {"25.10", "25.1"}, {"0", "0"}, {"-7.95", "-7.95"}, {"0.005", "0.005"}};
  // Zeros are cut only after the decimal point: "25.10" becomes "25.1", while "0" stays and
  // "0.005" keeps its third place.
  for (const Case& c : cases) EXPECT_EQ(frmReturnList::plainAmount(Money::parse(c.money)), c.shown) << c.money;
}
