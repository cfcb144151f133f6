// Times a receipt's cancel with and without the compare of the receipt as shown: N cash receipts
// of two lines (300 unless --receipts tells), half cancelled with the image the list takes when
// the cancel is asked (read, then compared under the locks), half with an image of nothing (no
// compare), alternately, each in its own transaction; also the image's reading alone. Every
// receipt is checked cancelled, and its legs taken back, at the end.
#include "BenchSupport.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/ShownRecord.h"

using namespace circ;

namespace {

struct Timing {
  std::vector<double> ms;
  void add(qint64 ns) { ms.push_back(ns / 1e6); }
  double mean() const {
    double s = 0;
    for (double v : ms) s += v;
    return ms.empty() ? 0 : s / ms.size();
  }
  double median() const {
    std::vector<double> v = ms;
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int receipts = std::max(2, bench::argValue(app.arguments(), "--receipts", 300));
  try {
    bench::BenchDatabase base(bench::serverInfoPath(app.arguments()));
    Db& db = base.db();
    const QString accDb = base.extraSchema("accounts");
    ctx().AccDb = accDb;
    db.exec("INSERT INTO productmaster (product_code, product_name, product_priority) VALUES ('ZAV', 'Daily', 1),"
            " ('BRV', 'Evening', 2)");
    db.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_CREC_U01', 'ZR000001'), ('ZAV_CIR_U01', 'ZL000001'),"
            " ('BRV_CIR_U01', 'BL000001')");
    db.exec("INSERT INTO " + accDb + ".acc_accountheads (ac_comp_code, ac_code, ac_mod_code, ac_tag, ac_product_code)"
            " VALUES ('ZQ', '120100000000001', 'CIRC', 'LED', 'ZAV'), ('ZQ', '120100000000009', 'CIRC', 'LED', 'BRV')");
    const PostingScope scope = PostingScope::of(WorkingYear::current(), WorkSession::current());
    QStringList codes;
    for (int i = 0; i < receipts; ++i) {
      NewReceipt r;
      r.date = QDate(2012, 12, 1).addDays(i % 20);
      r.agentCode = QString("A%1").arg(i % 50, 4, 10, QChar('0'));
      r.agentSerial = QString("S%1").arg(i % 50, 4, 10, QChar('0'));
      r.lines = {{"ZAV", Money::parse("100.00")}, {"BRV", Money::parse("50.00")}};
      r.total = Money::parse("150.00");
      ReceiptPosting::inTransaction(db, [&] { codes << ReceiptPosting(db, scope).save(r).code; });
    }
    Timing withCompare, withoutCompare, reading;
    QElapsedTimer t;
    for (int i = 0; i < codes.size(); ++i) {
      const QString& code = codes[i];
      const bool compared = i % 2 == 0;
      t.start();
      const ShownRecord shown =
          compared ? ShownRecord::read(db, ReceiptPosting(db, scope).shownParts(code)) : ShownRecord::of({}, {});
      if (compared) reading.add(t.nsecsElapsed());
      t.start();
      ReceiptPosting::inTransaction(db, [&] { ReceiptPosting(db, scope).cancel(shown, code); });
      (compared ? withCompare : withoutCompare).add(t.nsecsElapsed());
    }
    const int live = db.scalar("SELECT COUNT(*) FROM circ_receiptmaster WHERE rec_cancel_flag = 0").toInt();
    const QString legs = db.scalar("SELECT CONCAT(SUM(tb_debit_amt), '/', SUM(tb_credit_amt)) FROM " + accDb +
                                   ".acc_trialbalance").toString();
    std::printf("receipts cancelled: %d (still live: %d; trial balance debit/credit after: %s)\n", int(codes.size()), live,
                qPrintable(legs));
    std::printf("cancel with the compare:    mean %.3f ms, median %.3f ms (%d cancels)\n", withCompare.mean(),
                withCompare.median(), int(withCompare.ms.size()));
    std::printf("cancel without the compare: mean %.3f ms, median %.3f ms (%d cancels)\n", withoutCompare.mean(),
                withoutCompare.median(), int(withoutCompare.ms.size()));
    std::printf("the image read as the cancel is asked: mean %.3f ms, median %.3f ms\n", reading.mean(), reading.median());
    return live == 0 ? 0 : 1;
  } catch (const DbError& e) {
    std::printf("failed: %s\n", qPrintable(e.text()));
    return 1;
  }
}
