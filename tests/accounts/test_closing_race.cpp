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
           ReceiptPosting::inTransaction(conn, [&] { ReceiptPosting(conn).save(r); });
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
           ReceiptPosting::inTransaction(conn, [&] { JournalStore(conn).insert(j); });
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
    Db holder("holder_" + suffix);
    test::connectTo(holder, circDb);
    auto hold = std::make_unique<Transaction>(holder);
    holder.query("SELECT no_value FROM numbersetup WHERE no_id = ? FOR UPDATE", {k.series});

    std::atomic_int saverId{0}, closerId{0};
    std::atomic_bool saved{false}, closed{false};
    QString outcome;
    int seen = -1;
    auto saver = workstation("saver", saverId, saved, [&](Db& conn) { outcome = outcomeOf([&] { k.save(conn); }); });
    saver->start();
    ASSERT_TRUE(waitsForLock(saverId, saved)) << "the save did not wait on its series row";

    auto closer = workstation("closer", closerId, closed, [&](Db& conn) {
      ClosedDates(k.type, "U01", "ZAV", circDb).close(conn, kMonthEnd, {}, kMonthEnd);
      seen = conn.scalar(k.storedSql).toInt();
    });
    closer->start();
    // The closing either waits for the save or (the fault) is written at once.
    waitsForLock(closerId, closed);
    hold->commit();
    hold.reset();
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
    ClosedDates(k.type, "U01", "ZAV", circDb).close(closing, kMonthEnd, {}, kMonthEnd);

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
