// The connections a workstation holds while real report windows read their parts at once: two
// income split windows building together stay within the workstation's own, one per building
// window and the few pooled ones, use the pooled ones again Show after Show, and show the same
// figures; a window whose pooled readings the server refuses reads them over its build's own
// connection, gives the same figures and says why, once a Show.
#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <memory>

#include "common/core/ConnectionFailure.h"
#include "common/core/Db.h"
#include "common/core/ParallelReads.h"
#include "common/ui/DateBox.h"
#include "common/ui/ReportSheetView.h"
#include "reports/MisIncomeFixture.h"
#include "reports/ui/IncomeSplitForms.h"
#include "support/LimitedUser.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

class ReportConnections : public MisIncomeTest {
 protected:
  // Both income split windows over April and May, every unit.
  void openWindows() {
    daily = std::make_unique<frmIncomeSplit>();
    periodicals = std::make_unique<frmIncomeSplitPeriodicals>();
    for (IncomeSplitForm* w : windows()) w->show();
    daily->DtFrom->setDate({2012, 4, 1});
    daily->DtTo->setDate({2012, 5, 31});
    periodicals->DTFrom->setDate({2012, 4, 1});
    periodicals->DTTo->setDate({2012, 5, 31});
  }
  std::vector<IncomeSplitForm*> windows() const { return {daily.get(), periodicals.get()}; }
  // Every cell of a window's sheet, row by row.
  static QStringList figures(IncomeSplitForm* w) {
    const ReportSheet& s = w->FBook->sheet();
    return sheetRows(s, 1, s.rowCount(), s.columnCount());
  }
  // The connections `user` holds on the server now, by id.
  std::vector<qint64> heldBy(const LimitedUser& user) {
    std::vector<qint64> ids;
    for (const QVariantList& r :
         admin().rows("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = ? ORDER BY ID", {user.name()}))
      ids.push_back(r[0].toLongLong());
    return ids;
  }
  // Waits (at most 5 s) until `user` holds no more than `most` connections: a closed one leaves
  // the server's list a moment later.
  std::vector<qint64> settledAt(const LimitedUser& user, size_t most) {
    std::vector<qint64> ids = heldBy(user);
    for (int i = 0; i < 250 && ids.size() > most; ++i) {
      QTest::qWait(20);
      ids = heldBy(user);
    }
    return ids;
  }

  std::unique_ptr<frmIncomeSplit> daily;
  std::unique_ptr<frmIncomeSplitPeriodicals> periodicals;
};

// A user the server allows exactly the connections of a workstation with two windows building
// (its own, the two builds' and the pooled ones). A second workstation holds the agents' master
// locked, so both builds and every pooled reading wait on the server together: the count reaches
// that bound and never passes it (the server would refuse it, and the window say so), and the
// figures are those read with connections to spare. Show after Show the workstation keeps its own
// and the same pooled connections; only the builds' come new.
TEST_F(ReportConnections, TwoWindowsBuildingAtOnceHoldTheirOwnTheBuildsAndTheFewPooledOnesAgainAndAgain) {
  openWindows();
  std::vector<QStringList> want;
  for (IncomeSplitForm* w : windows()) {
    w->CmShow->click();  // built to its end: the platform awaits the work
    want.push_back(figures(w));
    EXPECT_GT(want.back().size(), 30);
  }
  ASSERT_TRUE(plat().texts().isEmpty()) << plat().texts().join('\n').toStdString();

  const int allowed = 1 + 2 + kPooledReadConnections;
  const LimitedUser user(admin(), "rc_" + suffix, allowed);
  Db own("rc_own_" + suffix);
  own.open(user.params(circDb));
  Db::setShared(&own);
  Db holder("rc_holder_" + suffix);
  holder.openLike(db());
  plat().awaitWork = false;
  int most = 0;
  QTimer sampler;
  sampler.setInterval(2);
  QObject::connect(&sampler, &QTimer::timeout, [&] { most = std::max(most, int(heldBy(user).size())); });
  std::vector<qint64> kept;
  for (int show = 0; show < 3; ++show) {
    SCOPED_TRACE(show);
    most = 0;
    holder.exec("LOCK TABLES circ_agmaster WRITE");
    sampler.start();
    for (IncomeSplitForm* w : windows()) {
      w->CmShow->click();
      EXPECT_TRUE(w->isBuilding());
    }
    for (int i = 0; i < 3000 && most < allowed; ++i) QTest::qWait(5);
    EXPECT_EQ(most, allowed);
    holder.exec("UNLOCK TABLES");
    for (IncomeSplitForm* w : windows()) w->waitForBuild();
    sampler.stop();
    EXPECT_LE(most, allowed);
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('\n').toStdString();
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(figures(windows()[k]), want[k]) << k;
    // The builds' connections closed: the workstation's own and the pooled ones stay.
    const std::vector<qint64> held = settledAt(user, size_t(1 + kPooledReadConnections));
    EXPECT_EQ(held.size(), size_t(1 + kPooledReadConnections));
    if (show == 0) kept = held;
    else EXPECT_EQ(held, kept) << "the pooled connections are used again, not opened anew";
  }
  Db::setShared(&db());
  daily.reset();
  periodicals.reset();
  holder.close();
  own.close();
}

// A user the server allows only the workstation's own connection and one build's: the pooled
// connections are refused. Each Show reads every part over the build's own connection, shows the
// figures read with connections to spare, and says why it took longer once.
TEST_F(ReportConnections, AWindowWhosePooledReadingsAreRefusedShowsTheSameFiguresAndSaysSoOnceAShow) {
  openWindows();
  std::vector<QStringList> want;
  for (IncomeSplitForm* w : windows()) {
    w->CmShow->click();
    want.push_back(figures(w));
  }
  ASSERT_TRUE(plat().texts().isEmpty()) << plat().texts().join('\n').toStdString();

  const LimitedUser user(admin(), "rr_" + suffix, 2);
  Db own("rr_own_" + suffix);
  own.open(user.params(circDb));
  Db::setShared(&own);
  // The cause as the server gives it to this user: one connection more than it allows.
  QString cause;
  {
    Db probe("rr_probe_" + suffix), beyond("rr_beyond_" + suffix);
    probe.open(user.params(circDb));
    try {
      beyond.open(user.params(circDb));
      ADD_FAILURE() << "the server gave the user a third connection";
    } catch (const DbError& e) {
      cause = readingsRefusedText(e);
    }
    probe.close();
  }
  settledAt(user, 1);
  for (int show = 0; show < 2; ++show) {
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(QString("show %1 window %2").arg(show).arg(k).toStdString());
      // The build before's own connection is closed, but the server may still count it a moment.
      ASSERT_EQ(settledAt(user, 1).size(), size_t(1));
      plat().clear();
      windows()[k]->CmShow->click();
      EXPECT_EQ(plat().texts(), QStringList{cause});
      EXPECT_EQ(figures(windows()[k]), want[k]);
    }
  }
  Db::setShared(&db());
  daily.reset();
  periodicals.reset();
  own.close();
}

}  // namespace
}  // namespace circ::test
