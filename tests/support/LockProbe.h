#pragma once
// Another workstation at the moment a message shows: a connection of its own, waiting at most
// one second for a row lock, runs the given statements while each message or question is shown
// (the recording platform's onShow). A save that shows its message while its transaction still
// holds the rows makes them fail ("Lock wait timeout exceeded"): `failures` says which.
#include <QStringList>
#include <memory>

#include "common/core/Db.h"
#include "support/RecordingPlatform.h"

namespace circ::test {

class LockProbe {
 public:
  // The statements run on `schema` inside a transaction of the probe's own that is rolled back,
  // so an insert into a locked gap leaves nothing behind.
  LockProbe(RecordingPlatform& plat, const QString& schema, QStringList statements);
  ~LockProbe();
  LockProbe(const LockProbe&) = delete;
  LockProbe& operator=(const LockProbe&) = delete;

  QStringList failures;  // "message | statement | error"
  QStringList shown;     // the messages during which the probe ran

 private:
  RecordingPlatform& plat_;
  std::unique_ptr<Db> other_;
  QStringList statements_;
};

}  // namespace circ::test
