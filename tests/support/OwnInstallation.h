#pragma once
// An installation's master and circulation schemas on a server of the test's own (OwnServer), which
// the test may put in any state (a full disk, read only, its limits lowered) without touching the
// run's shared server. The program's shared connection signs in as a clerk, a user with only the
// rights an installation gives the program's user, and the working context is an ordinary
// session's (user 1, unit "U01", product "ZAV", the year of the circulation schema).
#include <QRandomGenerator>
#include <memory>

#include "common/core/Db.h"
#include "common/core/SchemaLoader.h"
#include "support/OwnServer.h"
#include "support/SessionContext.h"

namespace circ::test {

class OwnInstallation {
 public:
  // `under`: the folder the server's own folder is made in (see OwnServer).
  explicit OwnInstallation(const QString& under = QString()) : server_(true, under) {}
  ~OwnInstallation() {
    if (Db::hasShared() && shared_ && &Db::shared() == shared_.get()) Db::setShared(nullptr);
  }
  OwnInstallation(const OwnInstallation&) = delete;
  OwnInstallation& operator=(const OwnInstallation&) = delete;

  // Starts the server, lays out the schemas, makes the clerk and opens the shared connection as
  // the clerk; false (with failure()) when the server does not start.
  bool start() {
    if (!server_.start()) return false;
    root_ = std::make_unique<Db>("own_installation_root");
    root_->open(server_.params());
    loadSchema(*root_, CIRC_DB_DIR, "master", masterDb);
    loadSchema(*root_, CIRC_DB_DIR, "circulation", circDb);
    root_->close();
    root_->open(server_.params(circDb));
    clerkPassword_ = QString::number(QRandomGenerator::global()->generate64(), 36);
    root_->exec("CREATE USER 'clerk'@'127.0.0.1' IDENTIFIED BY '" + clerkPassword_ + "'");
    for (const QString& schema : {masterDb, circDb})
      root_->exec("GRANT SELECT, INSERT, UPDATE, DELETE, CREATE TEMPORARY TABLES, LOCK TABLES, EXECUTE ON " +
                  ident(schema) + ".* TO 'clerk'@'127.0.0.1'");
    shared_ = std::make_unique<Db>("DbConnection");
    shared_->open(clerk());
    Db::setShared(shared_.get());
    setSessionContext(masterDb, circDb);
    ctx().FinFrom = QDate(2012, 4, 1);
    ctx().FinTo = QDate(2013, 3, 31);
    return true;
  }
  const QString& failure() const { return server_.failure(); }

  // The server's own user (every right), on the circulation schema.
  Db& root() { return *root_; }
  // The program's shared connection, as the clerk.
  Db& db() { return *shared_; }
  // A connection of the clerk's (another workstation's), on the circulation schema.
  ConnectParams clerk() const {
    ConnectParams p = server_.params(circDb);
    p.user = "clerk";
    p.password = clerkPassword_;
    return p;
  }
  ConnectParams rootParams() const { return server_.params(circDb); }
  OwnServer& server() { return server_; }

  const QString masterDb = QStringLiteral("own_master");
  const QString circDb = QStringLiteral("own_circ");

 private:
  OwnServer server_;
  std::unique_ptr<Db> root_;
  std::unique_ptr<Db> shared_;
  QString clerkPassword_;
};

}  // namespace circ::test
