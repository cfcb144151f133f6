// A closing written on one workstation while a save of that kind of entry is under way on
// another: the save either commits before the closing (and the run that closes and then reads
// the entries sees it) or sees the closing and is refused. Never stored behind a closing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>

#include "ReceiptFixture.h"
#include "accounts/core/JournalStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"

using namespace circ;

namespace {

const QDate kSaveDay(2012, 11, 20);
const QDate kMonthEnd(2012, 11, 30);

struct Kind {
  const char* name;
  QString type;          // the closing that guards it
  QString series;        // the series row the save waits on
  QString storedSql;     // entries of the month the closing run reads
  std::function<void(Db&)> save;
};

class ClosingRace : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    db().exec("INSERT INTO accountheads (ac_code, ac_name, ac_dr_cr, ac_aff_sec) VALUES ('JE00003', 'Credit Note', 1, 0)");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_JOUR_U01', 'ZJ000001')");
  }

  std::vector<Kind> kinds() {
    return {
        {"a receipt", FinalizeType::Receipt, "ZAV_CREC_U01",
         "SELECT COUNT(*) FROM circ_receiptmaster WHERE rec_date BETWEEN '2012-11-01' AND '2012-11-30'",
         [](Db& conn) {
           NewReceipt r;
           r.date = kSaveDay;
           r.agentCode = "A1";
           r.agentSerial = "S1";
           r.lines.push_back({"ZAV", Money::parse("123.00")});
           r.total = Money::parse("123.00");
           ReceiptPosting::inTransaction(conn, [&] { ReceiptPosting(conn, workingPosting()).save(r); });
         }},
        {"a journal", FinalizeType::Journal, "ZAV_JOUR_U01",
         "SELECT COUNT(*) FROM circ_journalentry WHERE je_date BETWEEN '2012-11-01' AND '2012-11-30'",
         [](Db& conn) {
           Journal j;
           j.date = kSaveDay;
           j.agentCode = "A1";
           j.agentSerial = "S1";
           j.headCode = "JE00003";
           j.drCr = 1;
           j.amount = Money::parse("45.00");
           j.voucherNo = "V1";
           ReceiptPosting::inTransaction(conn, [&] { workingJournals(conn).insert(j); });
         }},
    };
  }

  bool waitsForLock(const std::atomic_int& connectionId, const std::atomic_bool& done) {
    while (connectionId == 0 && !done) QThread::msleep(1);
    return test::waitsForLock(admin(), connectionId, [&] { return done.load(); });
  }

  // Runs `work` on a workstation of its own; its connection id is published first.
  std::unique_ptr<QThread> workstation(const QString& name, std::atomic_int& id, std::atomic_bool& done,
                                       std::function<void(Db&)> work) {
    const QString schema = circDb, tag = name + "_" + suffix;
    return std::unique_ptr<QThread>(QThread::create([schema, tag, &id, &done, work] {
      Db conn(tag);
      test::connectTo(conn, schema);
      Db::ThreadConnection own(conn);
      id = conn.scalar("SELECT CONNECTION_ID()").toInt();
      work(conn);
      done = true;
    }));
  }

  // Another workstation's save that holds the series row of a kind, until it is let go: a save of
  // that kind, once it has checked its day, waits on it.
  class SeriesHeld {
   public:
    SeriesHeld(const QString& name, const QString& schema, const QString& series) : conn_(name) {
      test::connectTo(conn_, schema);
      tx_ = std::make_unique<Transaction>(conn_);
      conn_.query("SELECT no_value FROM numbersetup WHERE no_id = ? FOR UPDATE", {series});
    }
    void release() {
      tx_->commit();
      tx_.reset();
    }

   private:
    Db conn_;
    std::unique_ptr<Transaction> tx_;
  };

  static QString outcomeOf(const std::function<void()>& save) {
    try {
      save();
      return "stored";
    } catch (const ReceiptRefused& e) {
      return e.message;
    } catch (const DbError& e) {
      return e.text();
    }
  }
};

}  // namespace

// The save has tested its day and waits on its series row (held by another save) when the
// month is closed and the closing run reads the month's entries. The closing waits for the
// save: the run then reads the entry that was stored.
TEST_F(ClosingRace, ASaveUnderWayIsStoredBeforeTheClosingAndTheRunReadsIt) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    SeriesHeld hold("holder_" + suffix, circDb, k.series);

    std::atomic_int saverId{0}, closerId{0};
    std::atomic_bool saved{false}, closed{false};
    QString outcome;
    int seen = -1;
    auto saver = workstation("saver", saverId, saved, [&](Db& conn) { outcome = outcomeOf([&] { k.save(conn); }); });
    saver->start();
    ASSERT_TRUE(waitsForLock(saverId, saved)) << "the save did not wait on its series row";

    auto closer = workstation("closer", closerId, closed, [&](Db& conn) {
      ClosedDates(k.type, "U01", "ZAV", circDb).close(conn, ctx().userIdNumber(), kMonthEnd, {}, kMonthEnd);
      seen = conn.scalar(k.storedSql).toInt();
    });
    closer->start();
    // The closing either waits for the save or (the fault) is written at once.
    waitsForLock(closerId, closed);
    hold.release();
    saver->wait();
    closer->wait();

    const int stored = db().scalar(k.storedSql).toInt();
    EXPECT_EQ(outcome, "stored");
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(seen, stored) << "an entry was stored behind the closing, unseen by the run that closed";
    db().exec("DELETE FROM circ_finalize");
  }
}

// A closing not yet committed (inside a bill run's transaction) when the save tests its day:
// the save waits for it and is then refused; nothing of it is stored.
TEST_F(ClosingRace, ASaveWaitsForAClosingUnderWayAndIsRefused) {
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(k.name);
    Db closing("closing_" + suffix);
    test::connectTo(closing, circDb);
    auto run = std::make_unique<Transaction>(closing);
    ClosedDates(k.type, "U01", "ZAV", circDb).close(closing, ctx().userIdNumber(), kMonthEnd, {}, kMonthEnd);

    std::atomic_int saverId{0};
    std::atomic_bool saved{false};
    QString outcome;
    auto saver = workstation("saver", saverId, saved, [&](Db& conn) { outcome = outcomeOf([&] { k.save(conn); }); });
    saver->start();
    EXPECT_TRUE(waitsForLock(saverId, saved)) << "the save did not wait for the closing under way";
    run->commit();
    run.reset();
    saver->wait();

    EXPECT_EQ(outcome, kDateFinalizedMessage);
    EXPECT_EQ(db().scalar(k.storedSql).toInt(), 0);
    db().exec("DELETE FROM circ_finalize");
  }
}

// Saves follow one another without a pause: one is under way when the closing comes, the next
// begins while the closing waits for it. The closing waits only for the save under way; the next
// save waits for the closing and is then refused. (Saves that locked the gap where the closing
// goes let each new save pass a waiting closing, so a stream of saves held it off for good.) The
// second round finds the closing rows this process saw gone, as after a schema set back.
TEST_F(ClosingRace, TheClosingGoesBeforeTheSavesThatComeAfterIt) {
  for (int round = 1; round <= 2; ++round)
  for (const Kind& k : kinds()) {
    SCOPED_TRACE(std::string(k.name) + (round == 1 ? "" : ", the closing rows set back"));
    const int storedBefore = db().scalar(k.storedSql).toInt();
    SeriesHeld hold("holder_" + suffix, circDb, k.series);

    std::atomic_int firstId{0}, closerId{0}, nextId{0};
    std::atomic_bool firstDone{false}, closed{false}, nextDone{false};
    QString first, next;
    auto underWay = workstation("under_way", firstId, firstDone, [&](Db& conn) { first = outcomeOf([&] { k.save(conn); }); });
    underWay->start();
    ASSERT_TRUE(waitsForLock(firstId, firstDone)) << "the save did not wait on its series row";
    auto closer = workstation("closer", closerId, closed, [&](Db& conn) {
      ClosedDates(k.type, "U01", "ZAV", circDb).close(conn, ctx().userIdNumber(), kMonthEnd, {}, kMonthEnd);
    });
    closer->start();
    ASSERT_TRUE(waitsForLock(closerId, closed)) << "the closing did not wait for the save under way";
    auto after = workstation("after", nextId, nextDone, [&](Db& conn) { next = outcomeOf([&] { k.save(conn); }); });
    after->start();
    ASSERT_TRUE(waitsForLock(nextId, nextDone));
    hold.release();
    underWay->wait();
    closer->wait();
    after->wait();

    EXPECT_EQ(first, "stored");
    EXPECT_EQ(next, kDateFinalizedMessage) << "a save that came after the closing went before it";
    EXPECT_EQ(db().scalar(k.storedSql).toInt(), storedBefore + 1);
    db().exec("DELETE FROM circ_finalize");
    db().exec("DELETE FROM closing_gate");
  }
}
