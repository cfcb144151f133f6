#pragma once
// A user of the test server that may hold only so many connections at once (MAX_USER_CONNECTIONS),
// with every right: the server refuses it a connection beyond them, as a full server refuses one.
// Dropped when it goes.
#include <QString>

#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

class LimitedUser {
 public:
  LimitedUser(Db& admin, const QString& name, int connections) : admin_(admin), name_(name) {
    admin_.exec("CREATE USER '" + name_ + "'@'127.0.0.1' IDENTIFIED BY 'pw' WITH MAX_USER_CONNECTIONS " +
                QString::number(connections));
    admin_.exec("GRANT ALL PRIVILEGES ON *.* TO '" + name_ + "'@'127.0.0.1'");
  }
  ~LimitedUser() {
    try {
      admin_.exec("DROP USER IF EXISTS '" + name_ + "'@'127.0.0.1'");
    } catch (const DbError&) {
    }
  }
  LimitedUser(const LimitedUser&) = delete;
  LimitedUser& operator=(const LimitedUser&) = delete;

  const QString& name() const { return name_; }
  static QString password() { return QStringLiteral("pw"); }
  // The test server's address as this user, on `schema`.
  ConnectParams params(const QString& schema) const {
    const ServerInfo server = serverInfo();
    ConnectParams p;
    p.server = server.host;
    p.port = server.port;
    p.user = name_;
    p.password = password();
    p.database = schema;
    return p;
  }

 private:
  Db& admin_;
  QString name_;
};

// A workstation signed in as such a user: its connection is the program's shared one until
// back() is called or it goes, when `usual` is again.
class LimitedWorkstation {
 public:
  LimitedWorkstation(Db& admin, Db& usual, const QString& suffix, const QString& schema, int connections)
      : user_(admin, "lim_" + suffix, connections), db_("limited_" + suffix), usual_(usual) {
    db_.open(user_.params(schema));
    Db::setShared(&db_);
  }
  ~LimitedWorkstation() {
    back();
    db_.close();
  }
  LimitedWorkstation(const LimitedWorkstation&) = delete;
  LimitedWorkstation& operator=(const LimitedWorkstation&) = delete;

  void back() { Db::setShared(&usual_); }

 private:
  LimitedUser user_;
  Db db_;
  Db& usual_;
};

}  // namespace circ::test
