// Staged rows are claimed by the values their transfer posts: a row another workstation
// changes between the listing and the transfer is not posted with the old figure nor marked
// done; it waits, as stored now, for the next transfer.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "StagedFixture.h"
#include "copies/core/DatedChangeStore.h"
#include "copies/core/PromoterAmendmentStore.h"
#include "copies/core/StagedTransfer.h"
#include "copies/core/WeekDayStore.h"
#include "copies/ui/frmDatedChangeTransfer.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }  // the 11th is a Tuesday

struct ClaimCase {
  const char* name;
  StagedSource source;
  QString stage;  // the row as listed: 3 more copies on A1's own line
  std::function<QVector<ListedStagedRow>(Db&)> list;
  QString elsewhere;  // what another workstation stores meanwhile: 6 more copies
  QString waiting;    // 1 while the row waits for a transfer
  QString sub = "DEFA1";  // the line's sub code
};

class StagedClaimsTest : public test::StagedFixture {
 protected:
  void SetUp() override {
    StagedFixture::SetUp();
    post({"A1", "S1", "CP00000001", "DEFA1", ""}, dec(1), 5, 0);
    post({"A1", "S1", "CP00000001", "SUB01", ""}, dec(1), 5, 0);
  }
  void changeElsewhere(const QString& sql) {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec(sql);
  }
  int scalar(const QString& sql) { return db().scalar(sql).toInt(); }
  // Tuesday's standing rows of A1's two lines, +3 and +2, as the transfer window lists them.
  QVector<StagedRow> twoWeekDayRowsListed() {
    db().exec("INSERT INTO auto_amendment (unit_code, amendment_product_code, amendment_agent_code, amendment_agent_slno,"
              " amendment_sub_code, amendment_tue, amendment_from_date) VALUES"
              " ('U01', 'ZAV', 'A1', 'S1', 'DEFA1', 3, '2012-12-01'), ('U01', 'ZAV', 'A1', 'S1', 'SUB01', 2, '2012-12-01')");
    QVector<StagedRow> rows;
    for (const ListedStagedRow& l : WeekDayStore(workingCopiesScope()).rowsFor(db(), dec(11))) rows << l.row;
    return rows;
  }
  // Both listed rows of A1 posted (+3 and +2 on 5 copies) and the date closed.
  void expectBothListedRowsPosted(const StagedTransferResult& r) {
    EXPECT_EQ(r.status, StagedTransferResult::Done);
    EXPECT_EQ(r.count(RowOutcome::Posted), 2);
    EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 8);
    EXPECT_EQ(copiesOf("A1", "SUB01", "CP00000001"), 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'WAMEND'"), 1);
  }
  // Back to the fixture's lines: no staged row, no transfer of the 11th.
  void backToTheFixture() {
    for (const char* table : {"spec_amendment", "auto_amendment", "promoter_amendment", "temp_amendment"})
      db().exec(QString("DELETE FROM ") + table);
    db().exec("DELETE FROM circ_finalize WHERE entry_type = 'WAMEND'");
    db().exec("DELETE FROM amendment WHERE amendment_date = '2012-12-11'");
    db().exec("UPDATE circ_ag_copy SET agent_current_copy = 5");
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
  }
};

}  // namespace

TEST_F(StagedClaimsTest, ARowChangedSinceItWasListedWaitsForTheNextTransfer) {
  const std::vector<ClaimCase> cases = {
      {"specific date", StagedSource::DatedChange,
       "INSERT INTO spec_amendment (unit_code, amendment_product_code, amendment_agent_code, amendment_agent_slno,"
       " amendment_sub_code, amendment_date, amendment_copies) VALUES ('U01', 'ZAV', 'A1', 'S1', 'DEFA1', "
       "'2012-12-11', 3)",
       [](Db& d) { return SpecificDateStore(workingCopiesScope()).rowsFor(d, dec(11)); },
       "UPDATE spec_amendment SET amendment_copies = 6",
       "SELECT COUNT(*) FROM spec_amendment WHERE amendment_transfer_flag = 0"},
      {"week day", StagedSource::WeekDay,
       "INSERT INTO auto_amendment (unit_code, amendment_product_code, amendment_agent_code, amendment_agent_slno,"
       " amendment_sub_code, amendment_tue, amendment_from_date) VALUES ('U01', 'ZAV', 'A1', 'S1', 'DEFA1', 3,"
       " '2012-12-01')",
       [](Db& d) { return WeekDayStore(workingCopiesScope()).rowsFor(d, dec(11)); },
       "UPDATE auto_amendment SET amendment_tue = 6",
       // The date stays open for its week-day transfer.
       "SELECT COUNT(*) = 0 FROM circ_finalize WHERE entry_type = 'WAMEND'"},
      {"promoter canvassed", StagedSource::Promoter,
       "INSERT INTO promoter_amendment (unit_code, amendment_code, amendment_product_code, amendment_date,"
       " amendment_agent_code, amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_plus)"
       " VALUES ('U01', 'PA01', 'ZAV', '2012-12-10', 'A1', 'S1', 'DEFA1', 'CP00000001', 3)",
       [](Db& d) { return PromoterAmendmentStore(workingCopiesScope()).rowsUpTo(d, dec(11)); },
       "UPDATE promoter_amendment SET amendment_plus = 6",
       "SELECT COUNT(*) FROM promoter_amendment WHERE amendment_transfer_flag = 0"},
      // A subscriber's line: the scheduled rows of subscribers are the ones transferred.
      {"scheduled", StagedSource::Scheduled,
       "INSERT INTO temp_amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
       " amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_date,"
       " amendment_previous_copies, amendment_plus, amendment_total, amendment_transfer_flag)"
       " VALUES ('U01', 'T01', 'ZAV', 'A1', 'S1', 'SUB01', 'CP00000001', '2012-12-11', 5, 3, 8, 2)",
       [](Db& d) { return pendingScheduledRows(d, workingCopiesScope(), dec(11)); },
       "UPDATE temp_amendment SET amendment_plus = 6, amendment_total = 11",
       "SELECT COUNT(*) FROM temp_amendment WHERE amendment_transfer_flag = 2", "SUB01"},
  };
  for (const ClaimCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList before = amendments(dec(11));
    db().exec(c.stage);
    const QVector<ListedStagedRow> listed = c.list(db());
    ASSERT_EQ(listed.size(), 1);
    ASSERT_EQ(listed[0].row.plus, 3);
    changeElsewhere(c.elsewhere);

    const StagedTransferResult r = transferStaged(db(), c.source, dec(11), {listed[0].row}, workingCopiesScope());
    EXPECT_EQ(r.count(RowOutcome::TakenElsewhere), 1);
    EXPECT_EQ(r.count(RowOutcome::Posted), 0);
    if (c.source == StagedSource::WeekDay) EXPECT_EQ(r.status, StagedTransferResult::ListChanged);
    EXPECT_EQ(amendments(dec(11)), before);
    EXPECT_EQ(copiesOf("A1", c.sub, "CP00000001"), 5);
    EXPECT_EQ(scalar(c.waiting), 1);

    // Listed again, the row as stored now is transferred.
    const QVector<ListedStagedRow> again = c.list(db());
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].row.plus, 6);
    const StagedTransferResult posted = transferStaged(db(), c.source, dec(11), {again[0].row}, workingCopiesScope());
    EXPECT_EQ(posted.count(RowOutcome::Posted), 1);
    EXPECT_EQ(copiesOf("A1", c.sub, "CP00000001"), 11);

    // Back to the fixture's line for the next source.
    backToTheFixture();
  }
}

// The transfer window: +3 listed, +6 stored elsewhere before Transfer. The window says that a
// row was left, lists the date again with the row as stored now, and transfers it next.
TEST_F(StagedClaimsTest, TheWindowListsAgainWhatWasLeftAndSaysSo) {
  db().exec("INSERT INTO spec_amendment (unit_code, amendment_product_code, amendment_agent_code, amendment_agent_slno,"
            " amendment_sub_code, amendment_date, amendment_copies) VALUES ('U01', 'ZAV', 'A1', 'S1', 'DEFA1',"
            " '2012-12-11', 3), ('U01', 'ZAV', 'A2', 'S2', 'SUB09', '2012-12-11', 4)");
  frmSpecAmendConfirmation w;
  ASSERT_EQ(w.DtAmend->date(), dec(11));
  ASSERT_EQ(w.GrAmend->rows(), 2);
  changeElsewhere("UPDATE spec_amendment SET amendment_copies = 6 WHERE amendment_agent_code = 'A1'");
  plat().clear();
  w.CmUpdate->click();
  EXPECT_EQ(plat().texts(), QStringList{leftForNextTransfer(1)});
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 5);
  EXPECT_EQ(copiesOf("A2", "SUB09", "CP00000001"), 4);
  ASSERT_EQ(w.GrAmend->rows(), 1);
  EXPECT_EQ(w.GrAmend->model()->text(0, 1), "A1");
  EXPECT_EQ(w.GrAmend->model()->text(0, 5), "6");
  EXPECT_TRUE(w.CmUpdate->isEnabled());
  plat().clear();
  w.CmUpdate->click();
  EXPECT_EQ(plat().texts(), QStringList{"Temporary Amendments Transferred.  "});
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 11);
}

// The week-day transfer claims every listed row at once, as the rows stand when it locks them:
// a change elsewhere to the listed day's figure, the row's cancelling, its later start or its
// removal keeps the whole date open; a change to another day's figure, or the same codes written
// in other case or with trailing blanks (the same line to the server), does not.
TEST_F(StagedClaimsTest, AWeekDayTransferTakesTheListedRowsAsTheyStandWhenItLocksThem) {
  struct Case {
    const char* name;
    QString elsewhere;
    bool posted;
  } cases[] = {
      {"another day's figure", "UPDATE auto_amendment SET amendment_wed = 9 WHERE amendment_sub_code = 'SUB01'", true},
      {"codes in other case, trailing blanks",
       "UPDATE auto_amendment SET amendment_agent_code = 'a1 ', amendment_sub_code = 'sub01  '"
       " WHERE amendment_sub_code = 'SUB01'",
       true},
      {"the day's figure", "UPDATE auto_amendment SET amendment_tue = 4 WHERE amendment_sub_code = 'SUB01'", false},
      {"cancelled", "UPDATE auto_amendment SET amendment_cancel_flag = 1 WHERE amendment_sub_code = 'SUB01'", false},
      {"starts later", "UPDATE auto_amendment SET amendment_from_date = '2012-12-12' WHERE amendment_sub_code = 'SUB01'",
       false},
      {"removed", "DELETE FROM auto_amendment WHERE amendment_sub_code = 'SUB01'", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QVector<StagedRow> rows = twoWeekDayRowsListed();
    ASSERT_EQ(rows.size(), 2);
    changeElsewhere(c.elsewhere);

    const StagedTransferResult r = transferStaged(db(), StagedSource::WeekDay, dec(11), rows, workingCopiesScope());
    EXPECT_EQ(r.status, c.posted ? StagedTransferResult::Done : StagedTransferResult::ListChanged);
    EXPECT_EQ(r.count(RowOutcome::Posted), c.posted ? 2 : 0);
    EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), c.posted ? 8 : 5);
    EXPECT_EQ(copiesOf("A1", "SUB01", "CP00000001"), c.posted ? 7 : 5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'WAMEND'"), c.posted ? 1 : 0);

    backToTheFixture();
  }
}

// Another workstation that holds a listed row, changing its figure, when the transfer starts:
// the transfer waits for it and, the change stored, leaves the date open with nothing posted.
TEST_F(StagedClaimsTest, AWeekDayRowHeldElsewhereWhenTheTransferStartsIsReadAsItIsStored) {
  const QVector<StagedRow> rows = twoWeekDayRowsListed();
  ASSERT_EQ(rows.size(), 2);

  std::promise<void> holding;
  std::thread other([&] {
    Db d("holder_" + suffix);
    test::connectTo(d, circDb);
    d.exec("START TRANSACTION");
    d.exec("UPDATE auto_amendment SET amendment_tue = 6 WHERE amendment_sub_code = 'SUB01'");
    holding.set_value();
    // Long enough for the transfer to be waiting on the row; it waits up to its lock time-out.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    d.exec("COMMIT");
  });
  holding.get_future().wait();
  const StagedTransferResult r = transferStaged(db(), StagedSource::WeekDay, dec(11), rows, workingCopiesScope());
  other.join();
  EXPECT_EQ(r.status, StagedTransferResult::ListChanged);
  EXPECT_EQ(r.count(RowOutcome::Posted), 0);
  EXPECT_EQ(copiesOf("A1", "DEFA1", "CP00000001"), 5);
  EXPECT_EQ(copiesOf("A1", "SUB01", "CP00000001"), 5);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'WAMEND'"), 0);
  EXPECT_TRUE(amendments(dec(11)).isEmpty());
}

// Another workstation saves while a week-day transfer holds the day's standing rows: the week-day
// entry window's new line for another agent, and standing rows of another product of the unit.
// Each save meets the transfer at its worst moment (the rows read and locked, nothing posted
// yet); it may wait for the transfer, but then it is stored as saved, and the transfer posts
// the listed rows and closes the date.
TEST_F(StagedClaimsTest, SavesOfOtherWeekDayRowsDuringATransferAreStoredAfterIt) {
  const QString schema = circDb, tag = suffix;
  struct Save {
    const char* name;
    std::function<void(Db&)> run;
    int otherAgent;    // Tuesday's copies of A2 in ZAV afterwards
    int otherProduct;  // Tuesday's copies of ZZX afterwards
  } saves[] = {
      {"the entry window, another agent's new line",
       [&](Db& d) {
         const WeekDayLine l{"A2", "S2", "DEFA2", "", {0, 0, 4, 0, 0, 0, 0}, dec(1)};
         const CopiesScope s{schema, "U01", "ZAV", false, {}, WorkSession::current()};
         WeekDayStore(s).save(d, {l}, {LineMark::New}, WeekDayStore(s).load(d));
       },
       4, 2},
      {"another product's new row, next to the transfer's rows",
       [&](Db& d) {
         d.exec("INSERT INTO auto_amendment (unit_code, amendment_product_code, amendment_agent_code,"
                " amendment_agent_slno, amendment_sub_code, amendment_tue, amendment_from_date) VALUES"
                " ('U01', 'ZZX', '00', 'S5', 'DEF00', 2, '2012-12-01')");
       },
       0, 4},
      {"another product's row changed",
       [&](Db& d) {
         d.exec("UPDATE auto_amendment SET amendment_tue = 7 WHERE unit_code = 'U01' AND amendment_product_code = 'ZZX'"
                " AND amendment_agent_code = 'A9'");
       },
       0, 8},
  };
  for (const Save& s : saves) {
    SCOPED_TRACE(s.name);
    db().exec("INSERT INTO auto_amendment (unit_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_slno, amendment_sub_code, amendment_tue, amendment_from_date) VALUES"
              " ('U01', 'ZZX', 'A0', 'S0', 'DEFA0', 1, '2012-12-01'), ('U01', 'ZZX', 'A9', 'S9', 'DEFA9', 1, '2012-12-01')");
    const QVector<StagedRow> rows = twoWeekDayRowsListed();
    ASSERT_EQ(rows.size(), 2);
    std::atomic_int id{0};
    std::atomic_bool finished{false};
    QString failed;
    std::unique_ptr<std::thread> other;
    const StagedTransferResult r =
        transferStaged(db(), StagedSource::WeekDay, dec(11), rows, workingCopiesScope(), [&](int) {
          if (other) return;
          other = std::make_unique<std::thread>([&] {
            try {
              Db d("saver_" + tag);
              test::connectTo(d, schema);
              id = d.scalar("SELECT CONNECTION_ID()").toInt();
              s.run(d);
            } catch (const DbError& e) {
              failed = e.text();
            }
            finished = true;
          });
          while (id == 0 && !finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          Db watcher("watcher_" + suffix);
          test::connectTo(watcher, circDb);
          test::waitsForLock(watcher, id, [&] { return finished.load(); });
        });
    ASSERT_TRUE(other);
    other->join();
    EXPECT_EQ(failed, "");
    expectBothListedRowsPosted(r);
    EXPECT_EQ(scalar("SELECT SUM(amendment_tue) FROM auto_amendment WHERE amendment_product_code = 'ZAV'"
                     " AND amendment_agent_code = 'A2'"),
              s.otherAgent);
    EXPECT_EQ(scalar("SELECT SUM(amendment_tue) FROM auto_amendment WHERE amendment_product_code = 'ZZX'"), s.otherProduct);
    backToTheFixture();
  }
}

// Another workstation holds a standing row the transfer does not list (another agent's, being
// changed) when the transfer starts: the transfer may wait for it, then posts its listed rows
// and closes the date; the other row is stored as changed there.
TEST_F(StagedClaimsTest, AnUnlistedWeekDayRowHeldElsewhereDoesNotStopTheTransfer) {
  const QVector<StagedRow> rows = twoWeekDayRowsListed();
  ASSERT_EQ(rows.size(), 2);
  db().exec("INSERT INTO auto_amendment (unit_code, amendment_product_code, amendment_agent_code, amendment_agent_slno,"
            " amendment_sub_code, amendment_tue, amendment_from_date) VALUES ('U01', 'ZAV', 'A2', 'S2', 'DEFA2', 1,"
            " '2013-01-01')");
  const int transferId = db().scalar("SELECT CONNECTION_ID()").toInt();
  std::atomic_bool transferred{false};
  std::promise<void> holding;
  const QString schema = circDb, tag = suffix;
  std::thread other([&] {
    Db d("holder_" + tag);
    test::connectTo(d, schema);
    d.exec("START TRANSACTION");
    d.exec("UPDATE auto_amendment SET amendment_tue = 6 WHERE unit_code = 'U01' AND amendment_product_code = 'ZAV'"
           " AND amendment_agent_code = 'A2'");
    holding.set_value();
    Db watcher("watcher_" + tag);
    test::connectTo(watcher, schema);
    test::waitsForLock(watcher, transferId, [&] { return transferred.load(); });
    d.exec("COMMIT");
  });
  holding.get_future().wait();
  const StagedTransferResult r = transferStaged(db(), StagedSource::WeekDay, dec(11), rows, workingCopiesScope());
  transferred = true;
  other.join();
  expectBothListedRowsPosted(r);
  EXPECT_EQ(scalar("SELECT amendment_tue FROM auto_amendment WHERE amendment_agent_code = 'A2'"), 6);
}
