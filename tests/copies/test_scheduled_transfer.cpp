// Scheduled starts and stops (temp_amendment) posted as amendments of a transfer date: staged
// figures as they stand, the owning record closed at a staged total of 0, each row once.
#include <gtest/gtest.h>

#include "StagedFixture.h"
#include "common/core/NumberSeries.h"
#include "copies/core/StagedAmendments.h"
#include "copies/core/StagedTransfer.h"
#include "copies/ui/frmAmendConfirmation.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

QVector<StagedRow> rowsOf(const QVector<ListedStagedRow>& listed) {
  QVector<StagedRow> out;
  for (const ListedStagedRow& l : listed) out << l.row;
  return out;
}

class ScheduledTransferTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    db().exec("INSERT INTO circ_freedet (unit_code, free_slno) VALUES ('U01', 7), ('U01', 8)");
    db().exec("INSERT INTO circ_jx (unit_code, jx_code, jx_copies) VALUES ('U01', 'J5', 2)");
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno) VALUES ('U01', 11)");
    stageRow("T01", "A1", "S1", "SUB01", "CP00000005", "7", dec(5), 1, 0, 1);  // free copy stops
    stageRow("T02", "A1", "S1", "SUB01", "CP00000053", "J5", dec(6), 2, 0, 2);  // other-sales order stops
    stageRow("T03", "A2", "S2", "SUB09", "CP00000002", "11", dec(11), 1, 0, 1);  // subscription stops
    stageRow("T04", "A2", "S2", "SUB09", "CP00000005", "8", dec(4), 0, 2, 0);  // free copy starts
    stageRow("T05", "A1", "S1", "SUB01", "CP00000001", "", dec(9), 5, 0, 1);  // staged after T06
    stageRow("T06", "A1", "S1", "SUB01", "CP00000001", "", dec(3), 3, 2, 0);
    stageRow("T07", "A1", "S1", "SUB01", "CP00000001", "", dec(12), 4, 1, 0);  // after the date
    stageRow("T08", "A1", "S1", "NOSUB", "CP00000001", "", dec(5), 0, 1, 0);   // no subscriber
    stageRow("T09", "A1", "S1", "SUB01", "CP00000001", "", dec(5), 0, 9, 0, 3);  // transferred
  }
  QStringList flags() {
    return test::storedValues(db(), "SELECT CONCAT(amendment_code, ':', amendment_transfer_flag) FROM temp_amendment"
                                    " ORDER BY amendment_code");
  }
  QStringList owners() {
    return test::storedValues(db(), "SELECT CONCAT('free ', free_slno, ':', free_disabled) FROM circ_freedet UNION ALL"
                                    " SELECT CONCAT('order ', jx_code, ':', jx_copies) FROM circ_jx UNION ALL"
                                    " SELECT CONCAT('sub ', sch_slno, ':', sch_status) FROM circ_schemedet");
  }
};

const QStringList kPendingFlags{"T01:2", "T02:2", "T03:2", "T04:2", "T05:2", "T06:2", "T07:2", "T08:2", "T09:3"};

}  // namespace

TEST_F(ScheduledTransferTest, PostsStagedFiguresOnTheDateAndClosesOwnersAtZero) {
  const CopiesScope scope = workingCopiesScope();
  const QVector<ListedStagedRow> listed = pendingScheduledRows(db(), scope, dec(11));
  QStringList codes;
  for (const ListedStagedRow& l : listed) codes << l.row.code;
  // Dated order, then code; rows after the date, without subscriber or taken already are not listed.
  EXPECT_EQ(codes, (QStringList{"T06", "T04", "T01", "T02", "T05", "T03"}));
  EXPECT_TRUE(amendmentsWaitingForTransfer(db(), scope, dec(3)));
  EXPECT_FALSE(amendmentsWaitingForTransfer(db(), scope, dec(2)));

  const StagedTransferResult r = transferStaged(db(), StagedSource::Scheduled, dec(11), rowsOf(listed), scope);
  EXPECT_EQ(r.status, StagedTransferResult::Done);
  EXPECT_EQ(r.count(RowOutcome::Posted), 6);
  EXPECT_EQ(amendments(), (QStringList{"AM000001|A1|SUB01||2012-12-11|3|2|0|5|0",
                                       "AM000002|A2|SUB09|8|2012-12-11|0|2|0|2|0",
                                       "AM000003|A1|SUB01|7|2012-12-11|1|0|1|0|0",
                                       "AM000004|A1|SUB01|J5|2012-12-11|2|0|2|0|0",
                                       "AM000005|A1|SUB01||2012-12-11|5|0|1|4|0",
                                       "AM000006|A2|SUB09|11|2012-12-11|1|0|1|0|0"}));
  // The line keeps the total of the row staged last, whatever the codes' order.
  EXPECT_EQ(copiesOf("A1", "SUB01", "CP00000001"), 4);
  EXPECT_EQ(copiesOf("A2", "SUB09", "CP00000005", "8"), 2);
  EXPECT_EQ(owners(), (QStringList{"free 7:1", "free 8:0", "order J5:0", "sub 11:1"}));
  EXPECT_EQ(flags(), (QStringList{"T01:3", "T02:3", "T03:3", "T04:3", "T05:3", "T06:3", "T07:2", "T08:2", "T09:3"}));
  EXPECT_FALSE(amendmentsWaitingForTransfer(db(), scope, dec(11)));
}

TEST_F(ScheduledTransferTest, RefusedOrFailedTransferWritesNothing) {
  const CopiesScope scope = workingCopiesScope();
  const QVector<StagedRow> rows = rowsOf(pendingScheduledRows(db(), scope, dec(11)));

  closeAmendDay(dec(11));
  EXPECT_EQ(transferStaged(db(), StagedSource::Scheduled, dec(11), rows, scope).status,
            StagedTransferResult::DateFinalized);
  db().exec("DELETE FROM circ_finalize");

  db().exec("DELETE FROM numbersetup WHERE no_id = 'ZAV_AMD_U01'");
  EXPECT_THROW(transferStaged(db(), StagedSource::Scheduled, dec(11), rows, scope), NumberSeriesMissing);
  EXPECT_TRUE(plat().lastText().startsWith("Error in Number Setup!!!.   "));

  EXPECT_TRUE(amendments().isEmpty());
  EXPECT_EQ(flags(), kPendingFlags);
  EXPECT_EQ(owners(), (QStringList{"free 7:0", "free 8:0", "order J5:2", "sub 11:0"}));
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_ag_copy").toInt(), 0);
}

TEST_F(ScheduledTransferTest, TwoWorkstationsPostEachRowOnce) {
  const CopiesScope scope = workingCopiesScope();
  int posted[3] = {0, 0, 0};
  const QStringList errors = onWorkstations(2, [&](Db& conn, int n) {
    const StagedTransferResult r =
        transferStaged(conn, StagedSource::Scheduled, dec(11), rowsOf(pendingScheduledRows(conn, scope, dec(11))), scope);
    posted[n] = r.count(RowOutcome::Posted);
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(posted[1] + posted[2], 6);
  EXPECT_EQ(amendments().size(), 6);
  EXPECT_EQ(copiesOf("A1", "SUB01", "CP00000001"), 4);
  EXPECT_EQ(flags(), (QStringList{"T01:3", "T02:3", "T03:3", "T04:3", "T05:3", "T06:3", "T07:2", "T08:2", "T09:3"}));
}

TEST_F(ScheduledTransferTest, WindowPostsTheRowsMarkedToPost) {
  frmAmendConfirmation w;
  EXPECT_EQ(w.DtAmend->date(), dec(11));
  ASSERT_EQ(w.GrAmend->rows(), 6);
  EXPECT_EQ(test::gridRow(w.GrAmend->model(), 0),
            (QStringList{"", "A1", "SUB01", "Thomas", "SALE", "3", "2", "0", "5", "S1", "CP00000001", "", "0", "T06", ""}));
  w.GrAmend->flip(0);  // T06 held back
  w.GrAmend->flip(1);
  w.GrAmend->flip(1);  // T04 taken in again
  // A date changed after opening posts the listed rows on it.
  w.DtAmend->setDate(dec(12));
  EXPECT_EQ(w.GrAmend->rows(), 6);
  w.CmUpdate->click();
  EXPECT_EQ(plat().lastText(), "Temporary Amendments Transferred.  ");
  EXPECT_FALSE(w.CmUpdate->isEnabled());
  QStringList marks;
  for (int r = 0; r < w.GrAmend->rows(); ++r) marks << QString::number(w.GrAmend->flag(r));
  EXPECT_EQ(marks, (QStringList{"1", "2", "2", "2", "2", "2"}));
  EXPECT_EQ(flags(), (QStringList{"T01:3", "T02:3", "T03:3", "T04:3", "T05:3", "T06:2", "T07:2", "T08:2", "T09:3"}));
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT amendment_date) FROM amendment WHERE amendment_date = '2012-12-12'").toInt(), 1);
  EXPECT_EQ(amendments().size(), 5);
}

TEST_F(ScheduledTransferTest, WindowRefusals) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool afterOpening;
    QString message;
  } cases[] = {
      {"another year", [] { ctx().FinDefault = false; }, false,
       "You Are Not Allowed to Modify the Data of this Financial Year.   "},
      {"nothing pending", [this] { db().exec("UPDATE temp_amendment SET amendment_transfer_flag = 3"); }, false,
       "No Amendmends to Update"},
      {"closed after opening", [this] { closeAmendDay(dec(11)); }, true, "This Date is already finalized.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx().FinDefault = true;
    db().exec("DELETE FROM circ_finalize");
    db().exec("UPDATE temp_amendment SET amendment_transfer_flag = IF(amendment_code = 'T09', 3, 2)");
    if (!c.afterOpening) c.arrange();
    frmAmendConfirmation w;
    if (c.afterOpening) c.arrange();
    plat().clear();
    w.CmUpdate->click();
    EXPECT_EQ(plat().lastText(), c.message);
    EXPECT_TRUE(w.CmUpdate->isEnabled());
    EXPECT_TRUE(amendments().isEmpty());
  }
}

TEST_F(ScheduledTransferTest, OpenedForAUnitProductAndDate) {
  frmAmendConfirmation* w = frmAmendConfirmation::openFor("U01", "ZAV", dec(5));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DtAmend->date(), dec(5));
  QStringList codes;
  for (int r = 0; r < w->GrAmend->rows(); ++r) codes << w->GrAmend->model()->text(r, 13);
  EXPECT_EQ(codes, (QStringList{"T06", "T04", "T01"}));
  EXPECT_EQ(frmAmendConfirmation::openFor("U01", "BRV", dec(5)), w);
  EXPECT_EQ(w->GrAmend->rows(), 0);
  w->close();
  delete w;
}

// A day of a large unit holds staged rows for every agent: Show reads them on the window's worker.
// While a second workstation holds the staged rows the window stays live, its bar counting and
// Cancel on, the date box waiting; Cancel, Esc or closing the window stops the reading with no
// word and the grid keeps the rows it had. Let go, Show lists the date's rows.
TEST_F(ScheduledTransferTest, ShowReadsTheDatesRowsOnTheWorkerAndCancelEscOrClosingStopsIt) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const test::Stop stop : test::kStops) {
    SCOPED_TRACE(test::name(stop));
    frmAmendConfirmation w;
    w.show();
    ASSERT_EQ(w.GrAmend->rows(), 6);
    plat().clear();
    plat().awaitWork = false;
    test::HeldTable held(circDb, "temp_amendment", QString("staged_%1").arg(int(stop)));
    w.CmShow->click();
    EXPECT_TRUE(w.busy());
    EXPECT_TRUE(w.CmCancel->isEnabled());
    EXPECT_FALSE(w.DtAmend->isEnabled());
    EXPECT_TRUE(test::HeldTable::liveWhile([&] { return w.busy(); }));
    test::stopBy(stop, w.CmCancel, &w, &w);
    for (int i = 0; i < 50 && w.busy(); ++i) QTest::qWait(10);
    EXPECT_FALSE(w.busy()) << "stopped within half a second";
    EXPECT_FALSE(w.CmCancel->isEnabled());
    EXPECT_TRUE(w.DtAmend->isEnabled());
    EXPECT_EQ(w.isVisible(), stop != test::Stop::CloseWindow);
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(w.GrAmend->rows(), 6);
    held.release();
    plat().awaitWork = true;
    db().exec("UPDATE temp_amendment SET amendment_transfer_flag = 3 WHERE amendment_code = 'T06'");
    w.CmShow->click();
    EXPECT_EQ(w.GrAmend->rows(), 5);
    db().exec("UPDATE temp_amendment SET amendment_transfer_flag = 2 WHERE amendment_code = 'T06'");
  }
}

// Opened for a unit, product and date (the finalising window does so for the day it cannot
// close) while the window's own listing of its proposed date still reads: that listing gives way,
// and the window lists the date asked for.
TEST_F(ScheduledTransferTest, OpenedForADateWhileItsOwnListingReadsListsThatDate) {
  struct Case {
    const char* name;
    QString product;
    QDate date;
    QStringList codes;
  } cases[] = {
      {"newly opened", "ZAV", dec(5), {"T06", "T04", "T01"}},
      {"open, another product", "BRV", dec(6), {}},
  };
  frmAmendConfirmation* w = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat().awaitWork = false;
    if (w) w->Show();  // the open window lists again as the finalising window opens it
    w = frmAmendConfirmation::openFor("U01", c.product, c.date);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 500 && w->busy(); ++i) QTest::qWait(10);
    ASSERT_FALSE(w->busy());
    plat().awaitWork = true;
    EXPECT_EQ(w->DtAmend->date(), c.date);
    QStringList codes;
    for (int r = 0; r < w->GrAmend->rows(); ++r) codes << w->GrAmend->model()->text(r, 13);
    EXPECT_EQ(codes, c.codes);
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  }
  w->close();
  delete w;
}
