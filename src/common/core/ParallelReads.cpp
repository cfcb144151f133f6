#include "common/core/ParallelReads.h"

#include <QString>
#include <atomic>
#include <exception>
#include <thread>

#include "common/core/BuildStop.h"
#include "common/core/Db.h"

namespace circ {

void runReadsAtOnce(Db& db, const std::vector<DbRead>& reads) {
  if (reads.empty()) return;
  if (reads.size() == 1 || db.inTransaction()) {
    for (const DbRead& r : reads) r(db);
    return;
  }
  static std::atomic<unsigned> serial{0};
  const size_t n = reads.size();
  std::vector<std::exception_ptr> failures(n);
  std::vector<char> notOpened(n, 0);
  std::vector<std::thread> threads;
  threads.reserve(n - 1);
  for (size_t i = 1; i < n; ++i)
    threads.emplace_back([&, i] {
      Db own("parallel_read_" + QString::number(serial.fetch_add(1)));
      try {
        own.openLike(db);
      } catch (...) {
        notOpened[i] = 1;
        return;
      }
      Db::ThreadConnection thread(own);
      try {
        // A build's readings stop with it.
        if (BuildControl* c = db.control()) c->attach(own);
        reads[i](own);
      } catch (...) {
        failures[i] = std::current_exception();
      }
      if (BuildControl* c = own.control()) c->detach(own);
    });
  try {
    reads[0](db);
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& t : threads) t.join();
  for (size_t i = 1; i < n; ++i) {
    if (!notOpened[i] || failures[0]) continue;
    try {
      reads[i](db);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  }
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace circ
