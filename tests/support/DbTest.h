#pragma once
// Base of every test that touches the database: the master, circulation, accounts and HR
// schemas of the process's slot on the run's private server (see TestSlot), as a fresh creation
// leaves them, the shared connection opened on them, a working context, a recording platform
// with a fixed clock and a settings store of its own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "support/RecordingPlatform.h"

namespace circ::test {

struct ServerInfo {
  QString host;
  int port = 0;
  QString user;
  QString password;
};
// The run's server, as the harness wrote it down.
ServerInfo serverInfo();
// Opens `db` on the test server with `schema` as its default schema.
void connectTo(Db& db, const QString& schema, int timeoutSeconds = 10);

// Watches on `watcher` until the connection `connectionId` has run one statement for a while,
// which in the tests' small tables means it waits for a lock (true); false once `finished`
// says so or after 15 s.
bool waitsForLock(Db& watcher, int connectionId, const std::function<bool()>& finished = {});

// The rows of a query, each its columns' texts joined by "|" (a null as the empty text).
QStringList queryRows(Db& db, const QString& sql, const QVariantList& params = {});

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The working context of an ordinary session: user 1 in unit "U01", product "ZAV",
  // the default year 2012-13 of the test's circulation schema.
  void setDefaultContext();
  // Schema kinds beyond master, circulation and accounts (db/<kind>), made on demand as a fresh
  // creation leaves them; `tag` tells apart two schemas of one kind.
  QString extraSchema(const QString& kind, const QString& tag = QString());

  // Runs `work` at the same moment on `workers` connections of their own to the test's
  // circulation schema (as many workstations), each on its own thread, where the connection
  // is also the thread's shared one (Db::shared()); `n` counts from 1. With `cluster` each
  // knows another node, as workstations of a cluster do (test::workstationParams).
  // Returns the texts of the errors they ended with.
  QStringList onWorkstations(int workers, const std::function<void(Db& conn, int n)>& work, bool cluster = false);

  Db& db() { return *db_; }
  Db& admin() { return *admin_; }
  RecordingPlatform& plat() { return platform_; }

  QString suffix;
  QString masterDb, circDb, accDb, hrDb;
  QTemporaryDir tmp;

 private:
  std::unique_ptr<Db> admin_;
  std::unique_ptr<Db> db_;
  RecordingPlatform platform_;
  QStringList created_;
};

}  // namespace circ::test
