// The copies a bill run bills are the agent's whatever case its lines' codes were stored in, or
// with a trailing blank: the server matches them to the agent, and so does the run.
#include <gtest/gtest.h>

#include "billing/BillFixture.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate jul(int d) { return QDate(2024, 7, d); }

class BillCodesTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    agent("A1", "S1", {"ZAV"});
    amend("AM0001", "ZAV", "A1", "S1", QDate(2024, 6, 1), 10);
    // Lines of A1 loaded under its code in small letters, with a trailing blank: a subscriber
    // line of 3 and a billed scheme line of 2 from the 3rd.
    amend("AM0002", "ZAV", "a1", "S1", QDate(2024, 6, 1), 3, "CP00000001", "SUB1");
    amend("AM0003", "ZAV", "A1 ", "s1 ", jul(3), 2, "CP00000001", "SUB2");
  }
};

}  // namespace

TEST_F(BillCodesTest, LinesStoredUnderTheAgentsCodeOtherwiseAreBilledToIt) {
  ASSERT_EQ(runBill(request(jul(1), jul(4), {"ZAV"})), "");
  EXPECT_EQ(stored("SELECT bill_copies FROM zav_billdetails WHERE bill_ac_code = 'BILL' ORDER BY bill_date"),
            (QStringList{"13", "13", "15", "15"}));
  EXPECT_EQ(stored("SELECT DISTINCT bill_agent_code FROM zav_billdetails"), QStringList{"A1"});
}
