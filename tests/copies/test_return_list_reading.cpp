// The return list reads its day's returns off the window's thread (a unit whose agents return
// daily lists a row per agent): Cancel, Esc and closing stop the reading.
#include <gtest/gtest.h>

#include <QDateEdit>

#include "ReturnFixture.h"
#include "copies/ui/frmReturnList.h"
#include "support/ListFillStops.h"

using namespace circ;

namespace {

class ReturnListReading : public test::ReturnFixture {};

}  // namespace

TEST_F(ReturnListReading, TheDaysReturnsAreReadOffTheWindowsThreadAndAStopLeavesTheGridAsItWas) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_ret_amt, product_sal_ret_amt)"
            " VALUES ('ZAV', 'Daily', 2.65, 3.9)");
  storedReturn("R1", QDate(2012, 12, 8), QDate(2012, 12, 5), "A1", 5);
  test::expectFillStops(db(), plat(), circDb,
                        {"returns",
                         [] {
                           auto* w = new frmReturnList;
                           w->DtReturn->setDate(QDate(2012, 12, 8));
                           return w;
                         },
                         "circ_return", "R1"});
}
