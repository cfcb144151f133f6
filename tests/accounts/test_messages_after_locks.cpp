// A cheque save that finds no number series says so only once its transaction has ended:
// meanwhile another workstation adds the series row without waiting.
#include <gtest/gtest.h>

#include "PdcFixture.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/NumberSeries.h"
#include "support/LockProbe.h"

using namespace circ;

namespace {
class ChequeMessagesAfterLocks : public test::PdcFixture {};
}  // namespace

TEST_F(ChequeMessagesAfterLocks, AMissingSeriesLocksNothingWhileItsMessageShows) {
  db().exec("DELETE FROM numbersetup WHERE no_id = 'CPDC_U01'");
  test::LockProbe probe(plat(), circDb,
                        {"INSERT INTO numbersetup (no_id, no_value) VALUES ('CPDC_U01', 'CP000001')",
                         "SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_PD_U01' FOR UPDATE"});
  EXPECT_THROW(savePdc(cheque({{"ZAV", "600.00"}})), NumberSeriesMissing);
  const QString missing = "Error in Number Setup!!!.   \r\nContact System Administrator.   ";
  EXPECT_EQ(plat().texts(), QStringList{missing});
  EXPECT_EQ(probe.shown, QStringList{missing});
  EXPECT_TRUE(probe.failures.isEmpty()) << probe.failures.join("\n").toStdString();
  EXPECT_TRUE(rows("SELECT pdc_code FROM circ_pdcmaster").isEmpty());
}

// A receipt save the server ends as a deadlock runs again: what its failed attempt said is not
// said twice, and it shows once the run has ended.
TEST_F(ChequeMessagesAfterLocks, AReceiptSaveRunAgainSaysItsMessagesOnce) {
  int attempts = 0;
  ReceiptPosting::inTransaction(db(), [&] {
    ++attempts;
    info("attempt");
    if (attempts == 1) throw DbError("Deadlock found when trying to get lock", 1213);
  });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(plat().texts(), QStringList{"attempt"});
}
