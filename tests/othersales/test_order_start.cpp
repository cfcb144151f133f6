// Starting an approved order's copies: the order marked, the copies entered now or staged, the
// stop staged at the end date, all together or not at all.
#include <gtest/gtest.h>

#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "othersales/OtherSalesFixture.h"
#include "othersales/core/OrderStart.h"
#include "othersales/core/OtherSalesEntries.h"

namespace circ::test {
namespace {

// Starts approved orders against a test database and compares the rows left behind in the order,
// amendment, staged amendment and agent copy tables. Each test adds an order, calls start and then
// reads the tables back as text, with the fields of a row joined by bars. The start date decides
// whether the copies are entered at once or staged, and the end flag whether a stop is staged too.
// Amendment codes come from two number series set up beforehand, and a start that needs a missing
// series must undo everything. The retain rule at the end is checked without the database.
class OrderStart : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    // The amendments expected below are dated 2012-11-11, the day after the later of these two
    // dates.
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES"
              " ('U01', 'ZAV', 'AMEND', '2012-11-01'), ('U01', 'ZAV', 'AMEND', '2012-11-10')");
    // Each series holds the next code to hand out, so the first amendment gets AM000001 itself.
    // The series with the T_ prefix numbers the staged rows.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM000001'),"
              " ('T_ZAV_AMD_U01', 'TA000001')");
  }
  QStringList amendments() {
    return rows("SELECT amendment_code, amendment_date, amendment_agent_code, amendment_agent_serialno,"
                " amendment_copy_type, amendment_sub_code, amendment_scheme_code, amendment_previous_copies,"
                " amendment_plus, amendment_minus, amendment_total, amendment_use_flag FROM amendment ORDER BY 1");
  }
  QStringList staged() {
    return rows("SELECT amendment_code, amendment_date, amendment_previous_copies, amendment_plus, amendment_minus,"
                " amendment_total, amendment_transfer_flag, amendment_scheme_code, amendment_use_flag"
                " FROM temp_amendment ORDER BY 1");
  }
  // The agent's copy line carries the order's code as its scheme code. The result is empty while
  // no copies have been entered.
  QStringList line() {
    return rows("SELECT agent_current_copy FROM circ_ag_copy WHERE agent_scheme_code = 'JX1'");
  }
  QString order() { return rows("SELECT jx_start_flag, jx_start_date, jx_type, jx_start_by FROM circ_jx").value(0); }
  // The start of the order as a window showing it now starts it.
  StartResult start(const QString& code, OrderType type) {
    return startOrderCopies(db(), WorkingYear::current(), WorkSession::current(),
                            othersales::shownOrder(db(), WorkingYear::current(), code), code, type);
  }
};

TEST_F(OrderStart, StartsNowOrStagedByTheStartDate) {
  // The first two orders start by 2012-11-11 and get their copies at once: 0 + 5 = 5. The third
  // starts a day later, so its 5 copies are staged and the agent has no line yet. End flag 1 adds
  // a staged stop that takes the 5 copies back to 0 on the end date; with end flag 0 nothing is
  // staged.
  struct Case {
    QString start;
    int endFlag;
    QStringList amendments, staged, line;
  } cases[] = {
      {"2012-11-01", 1,
       {"AM000001|2012-11-11|A1|S1|CP00000053|SUB1|JX1|0|5|0|5|0"},
       {"TA000001|2013-05-31|5|0|5|0|2|JX1|0"},
       {"5"}},
      {"2012-11-11", 0, {"AM000001|2012-11-11|A1|S1|CP00000053|SUB1|JX1|0|5|0|5|0"}, {}, {"5"}},
      {"2012-11-12", 1,
       {},
       {"TA000001|2012-11-11|0|5|0|5|2|JX1|0", "TA000002|2013-05-31|5|0|5|0|2|JX1|0"},
       {}},
  };
  for (const Case& c : cases) {
    for (const char* t : {"circ_jx", "amendment", "temp_amendment", "circ_ag_copy"}) db().exec(QString("DELETE FROM ") + t);
    // Puts both series back to their first number so that every case can expect the same codes.
    // The backslash makes the underscore literal, as LIKE would otherwise take it for any
    // character.
    db().exec("UPDATE numbersetup SET no_value = IF(no_id LIKE 'T\\_%', 'TA000001', 'AM000001')");
    addEntry("JX1", "jx_crm_flag = 1, jx_start_date = ?, jx_end_flag = ?, jx_type = 100", {c.start, c.endFlag});
    const StartResult r = start("JX1", OrderType::Retained);
    EXPECT_EQ(r.outcome, StartResult::Started);
    // The order is marked started on 2012-11-11 in all three cases, whatever start date it was
    // entered with, and its type changes from 100 to 1 for a retained order.
    EXPECT_EQ(order(), "1|2012-11-11|1|1") << c.start.toStdString();
    EXPECT_EQ(amendments(), c.amendments) << c.start.toStdString();
    EXPECT_EQ(staged(), c.staged) << c.start.toStdString();
    EXPECT_EQ(line(), c.line) << c.start.toStdString();
  }
}

TEST_F(OrderStart, AddsToAnExistingLineAndMarksRowsOfTheSecondView) {
  // Must be set before the start: it is what turns the last field of the amendment, the use flag,
  // from 0 to 1.
  ctx().UserTypeFlag = true;
  addEntry("JX1", "jx_crm_flag = 1, jx_start_date = '2012-11-01', jx_end_flag = 0");
  // A line with 3 copies for the same agent, product, copy type, subscriber and order. The start
  // must raise it to 3 + 5 = 8 and record 3 as the previous copies, not add a second line.
  db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
            " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U01', 'S1', 'A1', 'ZAV', 'CP00000053',"
            " 'SUB1', 'JX1', 3)");
  start("JX1", OrderType::Fresh);
  EXPECT_EQ(line(), QStringList{"8"});
  EXPECT_EQ(amendments(), QStringList{"AM000001|2012-11-11|A1|S1|CP00000053|SUB1|JX1|3|5|0|8|1"});
  // A second start finds the order started and writes nothing.
  EXPECT_EQ(start("JX1", OrderType::Fresh).outcome, StartResult::AlreadyStarted);
  EXPECT_EQ(amendments().size(), 1);
  EXPECT_EQ(start("NOPE", OrderType::Fresh).outcome, StartResult::NotFound);
}

TEST_F(OrderStart, AFailureLeavesTheOrderAndTheCopiesUntouched) {
  // End flag 1 matters here: without a stop to stage, the missing series would never be asked for
  // and the start would succeed.
  addEntry("JX1", "jx_crm_flag = 1, jx_start_date = '2012-11-01', jx_end_flag = 1");
  // The stop's series is missing: the last write of the start fails.
  db().exec("DELETE FROM numbersetup WHERE no_id = 'T_ZAV_AMD_U01'");
  EXPECT_THROW(start("JX1", OrderType::Fresh), NumberSeriesMissing);
  // The order keeps its start flag of 0, its own start date and its type, and the user who started
  // it stays empty.
  EXPECT_EQ(order(), "0|2012-11-01|0|");
  EXPECT_TRUE(amendments().isEmpty());
  EXPECT_TRUE(line().isEmpty());
  // The number taken for the first amendment is given back too, so the failed start leaves no gap
  // in the series.
  EXPECT_EQ(rows("SELECT no_value FROM numbersetup"), QStringList{"AM000001"});
}

// The limit falls on 25 January 2019, and that day itself is already allowed for other sale types.
// An order made the day before passes only with the one exempt type.
TEST(RetainRule, OlderOrdersMayBeRetainedOnlyOfOneSaleType) {
  struct Case {
    QString saleType;
    QDate created;
    bool allowed;
  } cases[] = {{"CP00000053", QDate(2019, 1, 24), false},
               {kAlwaysRetainable, QDate(2019, 1, 24), true},
               {"CP00000053", QDate(2019, 1, 25), true}};
  for (const Case& c : cases) EXPECT_EQ(retainAllowed(c.saleType, c.created), c.allowed) << c.created.toString().toStdString();
}

}  // namespace
}  // namespace circ::test
