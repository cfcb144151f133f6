#pragma once
// Runs `work(1)` ... `work(n)` on n threads at once and waits for all of them: two
// workstations saving at the same moment.
#include <QThread>
#include <functional>
#include <vector>

namespace circ::test {

inline void runTogether(int n, const std::function<void(int)>& work) {
  std::vector<QThread*> threads;
  for (int i = 1; i <= n; ++i) threads.push_back(QThread::create(work, i));
  for (QThread* t : threads) t->start();
  for (QThread* t : threads) {
    t->wait();
    delete t;
  }
}

}  // namespace circ::test
