/*
 * Replays the given statements on a second connection inside the platform's onShow hook, filing
 * each error under the message being shown.
 */
#include "support/LockProbe.h"

#include <atomic>

#include "support/DbTest.h"
#include "support/ShownWrites.h"

namespace circ::test {

LockProbe::LockProbe(RecordingPlatform& plat, const QString& schema, QStringList statements)
    : plat_(plat), statements_(std::move(statements)) {
  static std::atomic_int n{0};
  other_ = std::make_unique<Db>(QString("lock_probe_%1").arg(++n));
  connectTo(*other_, schema);
  notTheProgram(*other_);
  other_->exec("SET SESSION innodb_lock_wait_timeout = 1");
  plat_.onShow = [this](const RecordedMessage& m) {
    shown << m.text;
    try {
      Transaction t(*other_);
      for (const QString& s : statements_) {
        // Caught for each statement, so a lock timeout on one does not keep the later ones from
        // being tried.
        try {
          other_->query(s);
        } catch (const DbError& e) {
          failures << m.text + " | " + s + " | " + e.text();
        }
      }
    } catch (const DbError& e) {
      failures << m.text + " | " + e.text();
    }
  };
}

LockProbe::~LockProbe() {
  // The hook captures this, so it is cleared before the members go.
  plat_.onShow = nullptr;
  theProgramAgain(*other_);
}

}  // namespace circ::test
