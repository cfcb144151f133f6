#include "common/core/ParallelReads.h"

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "common/core/BuildStop.h"
#include "common/core/ConnectionFailure.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkerSession.h"

namespace circ {

namespace {

// One reading's place in a run of readings at once: done by the caller or by one pooled worker.
struct Run {
  const Db* like = nullptr;
  QString key;  // how `like` connects: a pooled connection opened otherwise is opened again
  const std::vector<DbRead>* reads = nullptr;
  std::vector<std::exception_ptr> failures;
  std::vector<char> notOpened;
  std::vector<std::optional<DbError>> refused;  // why a worker's connection was not opened
  // The worker's session when a worker hands out the readings: they read as it does.
  std::optional<WorkSession> session;
  // What the workers' readings asked to show: no window is on their threads, so it is shown on
  // the caller's once the run is over (or kept there, when the caller is itself a build's worker).
  std::vector<messagehold::Kept> kept;
  std::atomic<size_t> next{0};  // the next reading nobody has taken yet
  std::mutex m;
  std::condition_variable cv;
  int working = 0;  // workers not yet done with this run
};

// The server ends no connection for idleness sooner than this (its least wait_timeout): one
// used again within it is not tried first.
constexpr std::chrono::seconds kMayHaveEnded{1};

// A thread with a connection of its own, kept for the next run of readings.
class Worker {
 public:
  explicit Worker(int n) : name_(QStringLiteral("parallel_read_%1").arg(n)), thread_([this] { loop(); }) {}
  ~Worker() {
    {
      std::lock_guard<std::mutex> l(m_);
      quit_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  // Gives the worker reading `first` of `run`, then whatever readings of it are left.
  void start(Run* run, size_t first) {
    {
      std::lock_guard<std::mutex> l(m_);
      run_ = run;
      first_ = first;
    }
    cv_.notify_one();
  }

 private:
  void loop() {
    std::unique_ptr<Db> db;
    QString key;
    std::chrono::steady_clock::time_point lastUsed;
    for (;;) {
      Run* run = nullptr;
      size_t first = 0;
      {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return quit_ || run_; });
        if (quit_ && !run_) break;
        run = run_;
        first = first_;
      }
      // The connection is opened on this thread (the only one that uses it), like the caller's.
      if (!db || key != run->key) {
        db.reset();
        auto own = std::make_unique<Db>(name_);
        try {
          own->openLike(*run->like);
          db = std::move(own);
          key = run->key;
        } catch (const DbError& e) {
          run->notOpened[first] = 1;
          run->refused[first] = e;
        } catch (...) {
          run->notOpened[first] = 1;
        }
      } else if (std::chrono::steady_clock::now() - lastUsed > kMayHaveEnded) {
        // A connection kept idle since an earlier run may have been ended meanwhile (the server
        // ends those idle past its wait_timeout): it is tried before any reading runs on it, so
        // that one the server then refuses again leaves its reading to the caller whole, as one
        // that could not be opened does.
        try {
          db->scalar("SELECT 1");
        } catch (const DbError& e) {
          db.reset();
          run->notOpened[first] = 1;
          run->refused[first] = e;
        } catch (...) {
          db.reset();
          run->notOpened[first] = 1;
        }
      }
      if (db) {
        Db::ThreadConnection thread(*db);
        std::optional<WorkerThreadMark> mark;
        if (run->session) mark.emplace(*run->session);
        // A build's readings stop with it: its stop reaches this connection too.
        BuildControl* control = run->like->control();
        bool attached = false;
        std::vector<messagehold::Kept> kept;
        {
          messagehold::KeepOnWorker hold(kept);
          for (size_t i = first; i < run->reads->size(); i = run->next.fetch_add(1)) {
            try {
              if (control && !attached) {
                control->attach(*db);
                attached = true;
              }
              (*run->reads)[i](*db);
            } catch (...) {
              run->failures[i] = std::current_exception();
            }
          }
        }
        if (attached) control->detach(*db);
        lastUsed = std::chrono::steady_clock::now();
        if (!kept.empty()) {
          std::lock_guard<std::mutex> l(run->m);
          run->kept.insert(run->kept.end(), kept.begin(), kept.end());
        }
      }
      {
        std::lock_guard<std::mutex> l(m_);
        run_ = nullptr;
      }
      {
        // Told under the run's lock: the caller ends the run (on its stack) only after this.
        std::lock_guard<std::mutex> l(run->m);
        --run->working;
        run->cv.notify_all();
      }
    }
  }

  QString name_;
  std::mutex m_;
  std::condition_variable cv_;
  Run* run_ = nullptr;
  size_t first_ = 0;
  bool quit_ = false;
  std::thread thread_;
};

// The workstation's few pooled connections: a run takes the idle ones and gives them back.
class Pool {
 public:
  static Pool* instance() {
    static std::once_flag once;
    static Pool* pool = nullptr;
    std::call_once(once, [] {
      // The connections end before the application does: the driver is gone after it.
      if (!QCoreApplication::instance()) return;
      pool = new Pool;
      qAddPostRoutine([] { pool->stop(); });
    });
    return pool;
  }
  std::vector<Worker*> take(size_t most) {
    std::lock_guard<std::mutex> l(m_);
    std::vector<Worker*> out;
    if (stopped_) return out;
    while (out.size() < most && !idle_.empty()) {
      out.push_back(idle_.back());
      idle_.pop_back();
    }
    while (out.size() < most && int(all_.size()) < kPooledReadConnections) {
      all_.push_back(std::make_unique<Worker>(int(all_.size())));
      out.push_back(all_.back().get());
    }
    return out;
  }
  void give(const std::vector<Worker*>& workers) {
    std::lock_guard<std::mutex> l(m_);
    idle_.insert(idle_.end(), workers.begin(), workers.end());
  }

 private:
  void stop() {
    std::vector<std::unique_ptr<Worker>> all;
    {
      std::lock_guard<std::mutex> l(m_);
      stopped_ = true;
      idle_.clear();
      all.swap(all_);
    }
    all.clear();  // each worker closes its connection on its own thread
  }
  std::mutex m_;
  std::vector<std::unique_ptr<Worker>> all_;
  std::vector<Worker*> idle_;
  bool stopped_ = false;
};

}  // namespace

void runReadsAtOnce(Db& db, const std::vector<DbRead>& reads) {
  if (reads.empty()) return;
  Pool* pool = reads.size() > 1 && !db.inTransaction() ? Pool::instance() : nullptr;
  const std::vector<Worker*> workers = pool ? pool->take(reads.size() - 1) : std::vector<Worker*>{};
  if (workers.empty()) {
    for (const DbRead& r : reads) r(db);
    return;
  }
  Run run;
  run.like = &db;
  run.key = db.database().databaseName();
  run.reads = &reads;
  run.failures.resize(reads.size());
  run.notOpened.assign(reads.size(), 0);
  run.refused.resize(reads.size());
  if (const WorkSession* s = workerSession()) run.session = *s;
  // Reading 0 is the caller's, reading k the k-th worker's; whoever is free takes the rest.
  run.next = workers.size() + 1;
  run.working = int(workers.size());
  for (size_t k = 0; k < workers.size(); ++k) workers[k]->start(&run, k + 1);
  for (size_t i = 0; i < reads.size(); i = run.next.fetch_add(1)) {
    try {
      reads[i](db);
    } catch (...) {
      run.failures[i] = std::current_exception();
    }
  }
  {
    std::unique_lock<std::mutex> l(run.m);
    run.cv.wait(l, [&run] { return run.working == 0; });
  }
  pool->give(workers);
  // A reading whose worker could not connect runs on the caller's connection, and the user is
  // told why the work took longer: once on a build's thread, and on the windows' thread once until
  // the server gives the connections again.
  static thread_local bool refusalTold = false;
  const DbError* refusal = nullptr;
  for (size_t i = 1; i < reads.size(); ++i) {
    if (!run.notOpened[i]) continue;
    if (run.refused[i] && !refusal) refusal = &*run.refused[i];
    if (run.failures[0]) continue;
    try {
      reads[i](db);
    } catch (...) {
      run.failures[i] = std::current_exception();
    }
  }
  for (const messagehold::Kept& k : run.kept) platform().message(k.text, k.icon, k.title);
  if (!refusal) refusalTold = false;
  else if (!refusalTold) {
    refusalTold = true;
    info(readingsRefusedText(*refusal));
  }
  for (const std::exception_ptr& f : run.failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace circ
