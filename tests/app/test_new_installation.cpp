// A new installation: the set-up tool run on an empty server of its own, then the program
// started and logged in on it as a new user would. Every number series on the program's list
// gives a code, every journal head the code names has its name, every account head that
// receipts, postings and the bill run write is in the chart of both accounts years, the first
// scheme is saved with its head under the scheme group, and a bank can be chosen, all without
// a message.
#include <QDirIterator>
#include <QSet>

#include "NewInstallationFixture.h"
#include "accounts/core/AccGeneralReceipt.h"
#include "accounts/core/AccountLookups.h"
#include "accounts/core/ReceiptPosting.h"
#include "app/core/StartingData.h"
#include "common/core/AccountHeads.h"
#include "common/core/Names.h"
#include "common/core/NumberSeries.h"
#include "schemes/core/SchemeMaster.h"

using namespace circ;
using namespace circ::test;

namespace {

// Every journal head code ("JE" and five digits) written in the program's sources, but for
// the lists of starting data themselves.
QStringList journalHeadsInTheCode() {
  static const QRegularExpression head(QStringLiteral("\\bJE\\d{5}\\b"));
  QSet<QString> found;
  QDirIterator it(QString(CIRC_TEST_SOURCE_DIR) + "/../src", {"*.cpp", "*.h"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith("/app/core/StartingData.cpp") || path.endsWith("/common/core/SeriesList.cpp")) continue;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = head.globalMatch(text); m.hasNext();) found.insert(m.next().captured());
  }
  QStringList out(found.begin(), found.end());
  out.sort();
  return out;
}

}  // namespace

TEST_F(NewInstallation, SetUpGivesEverySeriesAndHeadTheCodeUses) {
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  WorkingContext& c = ctx();
  ASSERT_EQ(c.UnitCode, "DOZ");
  ASSERT_FALSE(c.AccDb.isEmpty());
  ASSERT_FALSE(c.AccPrevDb.isEmpty());

  // Every series of the list for every product billed on its own and every unit: shown, and
  // taken in a save. The Sunday product beside them carries the daily's Sunday lines, at the
  // Sunday rate, offered nowhere.
  const QStringList products =
      column(*db, "SELECT product_code FROM productmaster WHERE product_code <> 'SUN' ORDER BY product_code");
  const QStringList units = column(*db, "SELECT unit_code FROM " + qualified(c.MasterDb, "unitmaster"));
  ASSERT_EQ(products, (QStringList{"BRV", "WKLY", "ZAV"}));
  EXPECT_EQ(column(*db, "SELECT CONCAT_WS(' ', p.product_name, p.product_active, p.product_isvisible,"
                        " p.product_bill_cycle, p.product_group, p.product_rate = s.set_val) FROM productmaster p,"
                        " settings s WHERE p.product_code = 'SUN' AND s.set_key = 'SUNDAYDAILY'"),
            QStringList{"SUNDAY 1 1 1 0 1"});
  const auto rows = seriesRows(products, units);
  ASSERT_FALSE(rows.isEmpty());
  for (const auto& [key, first] : rows) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, key), first);
    Transaction t(*db);
    EXPECT_EQ(takeNextCode(*db, ctx().FinDb2, key), first);
  }  // rolled back

  // Every journal head the code names has its name, and new heads are numbered after them.
  const QStringList heads = journalHeadsInTheCode();
  ASSERT_GT(heads.size(), 10);
  for (const QString& code : heads) EXPECT_FALSE(AccountHeadName(code, false).isEmpty()) << code.toStdString();
  EXPECT_GT(NumberSetupValue(Db::shared(), ctx().FinDb2, "JE_CODE"), heads.last());

  // The heads receipts, the accounts postings and the bill run write: a head of every role
  // for every product in both companies, and the cash heads, in this year's and last year's chart.
  for (const QString& acc : {c.AccDb, c.AccPrevDb}) {
    for (const QString company : {"ZQ", "WX"})
      for (const QString& product : products)
        for (const QString& tag : kProductHeadTags)
          EXPECT_EQ(column(*db,
                           "SELECT ac_code FROM " + qualified(acc, "acc_accountheads") +
                               " WHERE ac_product_code = ? AND ac_comp_code = ? AND ac_mod_code = 'CIRC' AND ac_tag = ?",
                           {product, company, tag})
                        .size(),
                    1)
              << (acc + " " + company + " " + product + " " + tag).toStdString();
    for (const char* product : {"ZAV", "BRV"}) {
      c.ProductCode = product;
      EXPECT_EQ(column(*db, "SELECT ac_name FROM " + qualified(acc, "acc_accountheads") +
                                " WHERE ac_code = ? AND ac_comp_code = ?",
                       {ReceiptPosting::cashHead(c.ProductCode), ReceiptPosting::company(c.ProductCode)})
                    .size(),
                1)
          << product;
    }
    c.ProductCode = "ZAV";
    EXPECT_EQ(column(*db, "SELECT ac_name FROM " + qualified(acc, "acc_accountheads") +
                              " WHERE ac_code = ? AND ac_comp_code = 'ZQ'",
                     {kGrecCashHead})
                  .size(),
              1);
  }
  // The first scheme is saved, with its copy type and its head under the scheme group.
  {
    Transaction t(*db);
    SchemeEntry e;
    e.name = "Daily Savings";
    e.years = 1;
    e.amount = Money::fromVariant("1200");
    e.billType = 1;
    e.products = {"ZAV"};
    EXPECT_EQ(insertScheme(*db, WorkingYear::current(), WorkSession::current(), e), "SCDOZ00000001");
    EXPECT_EQ(column(*db, "SELECT ac_code FROM " + qualified(c.AccDb, "acc_accountheads") + " WHERE ac_name = ?",
                     {"DAILY SAVINGS"}),
              QStringList{"410000000000001"});
  }  // rolled back
  // A cheque's bank can be chosen.
  const LookupRequest banks = bankLookupRequest(WorkingYear::current(), {});
  EXPECT_FALSE(column(*db, banks.sql, banks.params).isEmpty());

  EXPECT_EQ(plat.texts(), QStringList{});
  EXPECT_EQ(unlistedSeriesKeys(), QStringList{});
}

TEST(StartingDataLists, JournalHeadsAreTheOnesTheCodeNames) {
  // The list set-up writes is the list of heads the program's code names, no more and no less.
  QStringList listed;
  for (const JournalHead& h : journalHeads()) listed << h.code;
  EXPECT_EQ(listed, journalHeadsInTheCode());
}

TEST(StartingDataLists, EverySeriesOfTheListIsKnownAndOthersAreNoted) {
  for (const auto& [key, first] : seriesRows({"ZAV", "WKLY"}, {"DOZ", "U01"})) {
    EXPECT_TRUE(isListedSeries(key)) << key.toStdString();
    EXPECT_FALSE(first.contains('{')) << first.toStdString();
  }
  EXPECT_TRUE(isListedSeries("T_ZAV_AMD_DOZ"));
  EXPECT_FALSE(isListedSeries("ZAV_NEW_DOZ"));
  EXPECT_FALSE(isListedSeries("AMD"));
  forgetUnlistedSeriesKeys();
  noteSeriesKey("ZAV_AMD_DOZ");
  noteSeriesKey("ZAV_NEW_DOZ");
  noteSeriesKey("ZAV_NEW_DOZ");
  EXPECT_EQ(unlistedSeriesKeys(), QStringList{"ZAV_NEW_DOZ"});
  forgetUnlistedSeriesKeys();
  EXPECT_TRUE(unlistedSeriesKeys().isEmpty());
}
