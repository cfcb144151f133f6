#pragma once
// The schemas a test process works in. A run's server holds one slot for each process that runs
// at the same moment; a process takes a free slot for its whole life (a named lock of the
// server), so no two processes ever share one. A slot's schemas are made once per run and, before
// each case, brought back to what a fresh creation leaves: every table emptied, the rows the
// scripts insert put back, sequence values back at their start, and a table a case dropped,
// changed or added made as the scripts make it, or dropped. What a fresh creation leaves is read
// from templates that the run makes once, by the scripts (CIRC_TEST_TEMPLATES names a set of a
// test's own).
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>

#include "common/core/Db.h"

namespace circ::test {

class TestSlot {
 public:
  // The slot of this process, taken on first use: the first free one of the run, or the private
  // one CIRC_TEST_SLOT names (waited for while another process holds it).
  static TestSlot& held();

  // Part of every schema name of the slot, and of no other slot's.
  const QString& suffix() const { return suffix_; }

  // Ends the connections still open on the slot's schemas, of a process before that was killed
  // in a case (they could still write, or hold locks a renewal waits for). Before the first
  // connection of a case is opened.
  void endStaleConnections(Db& admin);
  // Makes each schema (a kind of db/ and the schema's name) what a fresh creation leaves.
  void renew(Db& admin, const QList<std::pair<QString, QString>>& schemas);
  // Drops the slot's schemas that are neither in `keep` nor extra schemas (tx..._suffix):
  // schemas a case made of its own.
  void dropOthers(Db& admin, const QStringList& keep);

  TestSlot(const TestSlot&) = delete;
  TestSlot& operator=(const TestSlot&) = delete;

 private:
  TestSlot(std::unique_ptr<Db> lock, QString lockName, QString suffix);

  std::unique_ptr<Db> lock_;  // holds the slot's lock while the process lives
  QString lockName_;
  QString suffix_;
};

}  // namespace circ::test
