/*
 * Takes the workstation from its stored settings to an open connection and a filled working
 * context. runStartup reports unread settings, copies the schema names from the configuration,
 * connects, compares versions and then reads the financial years; a stop on the way shows the user
 * a message and returns Ended. The schema names have to be set before the years are read, because
 * one of the year tables is looked up in the master schema.
 */
#include "app/core/Startup.h"

#include "common/core/Config.h"
#include "common/core/ConnectionFailure.h"
#include "common/core/DateFormat.h"
#include "common/core/Platform.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {
// The loopback pair only for "127.0.0.1" exactly, the remote pair for any other address.
void credentialsFor(const QString& address, QString& user, QString& password) {
  const bool loopback = address == QLatin1String("127.0.0.1");
  user = loopback ? Config::loopbackUser() : Config::remoteUser();
  password = loopback ? Config::loopbackPassword() : Config::remotePassword();
}
}  // namespace

ConnectParams connectParamsFor(const QString& serverAddress) {
  ConnectParams p;
  p.driver = Config::driver();
  p.server = serverAddress;
  p.port = Config::serverPort();
  credentialsFor(serverAddress, p.user, p.password);
  p.database = Config::defaultSchema();
  p.timeoutSeconds = Config::connectTimeout();
  p.readTimeoutSeconds = p.writeTimeoutSeconds = Config::statementTimeout();
  // The cluster's other nodes, in the order listed: "host" (at the configured port) or "host:port";
  // the workstation's own server is not among them.
  for (const QString& item : Config::clusterServers()) {
    OtherServer o;
    bool hasPort = false;
    // Only an entry with exactly one colon is split: "node2:3307" gives host "node2" and port
    // 3307. One with several colons, such as an IPv6 address, is taken whole as the host, at the
    // configured port.
    const int port = item.count(':') == 1 ? item.section(':', 1).toInt(&hasPort) : 0;
    o.server = hasPort ? item.section(':', 0, 0) : item;
    o.port = hasPort ? port : p.port;
    // Host and port both have to match, so a second node on the same machine at another port stays
    // in the list.
    if (o.server == p.server && o.port == p.port) continue;
    credentialsFor(o.server, o.user, o.password);
    p.otherServers << o;
  }
  return p;
}

// Fills two sets of year fields: the circulation year from the connection's default schema and the
// accounts year from the master schema. Fields whose query finds no row keep the value they had.
void readFinancialYears(Db& db, WorkingContext& c) {
  // Default circulation year: when several rows qualify the last one read wins.
  QSqlQuery q = db.query(
      "SELECT ac_from_date, ac_to_date, ac_period, ac_db_name, ac_default FROM ac_fin_year WHERE ac_default = 1");
  while (q.next()) {
    c.FinFrom = q.value(0).toDate();
    c.FinTo = q.value(1).toDate();
    c.FinPeriod = q.value(2).toString();
    c.FinDb = q.value(3).toString();
    c.FinDb2 = c.FinDb;
    c.FinDefault = q.value(4).toInt() != 0;
  }
  const QString accYears = qualified(c.MasterDb, "ac_fin_year");
  QSqlQuery a = db.query("SELECT ac_db_name, ac_from_date FROM " + accYears + " WHERE ac_default = 1");
  while (a.next()) {
    c.AccDb = a.value(0).toString();
    c.AccFrom = a.value(1).toDate();
  }
  // The previous accounts year is found by its last day: a year starting on 1 April has a
  // predecessor ending on 31 March. A gap between the two years means no match, and AccPrevDb is
  // left alone.
  c.AccPrevTo = c.AccFrom.isValid() ? c.AccFrom.addDays(-1) : QDate();
  QSqlQuery p = db.query("SELECT ac_db_name FROM " + accYears + " WHERE ac_default = 0 AND ac_to_date = ?",
                         {sqlDate(c.AccPrevTo)});
  while (p.next()) c.AccPrevDb = p.value(0).toString();
}

QString noServerAddressText() {
  return QStringLiteral("This workstation has no server address: the setting ServerIp/ServerIP of %1 is not set "
                        "for this system user. Set it with\r\n\r\n    CIRCULATION_CONFIG=%2 circulation-setup "
                        "--workstation SERVER\r\n\r\n(the server's address; 127.0.0.1 when it runs on this "
                        "computer), or ask the administrator.   ")
      .arg(Registry::file(), Config::path());
}

// Empty when both sources have only known keys; runStartup then shows no message.
QString unknownSettingsText() {
  QStringList parts;
  if (const QStringList unknown = Config::unknownKeys(); !unknown.isEmpty())
    parts << QStringLiteral("The installation's configuration has settings the program does not read; they are left "
                            "unused:\r\n\r\n") +
                 unknown.join(QStringLiteral("\r\n"));
  if (const QStringList unknown = Registry::unknownKeys(); !unknown.isEmpty())
    parts << QStringLiteral("This workstation's settings have keys the program does not read; they are left "
                            "unused:\r\n\r\n") +
                 unknown.join(QStringLiteral("\r\n"));
  return parts.join(QStringLiteral("\r\n\r\n"));
}

StartupResult runStartup(Db& db, WorkingContext& c) {
  // A setting typed wrong would otherwise be left unused without a word.
  if (const QString unknown = unknownSettingsText(); !unknown.isEmpty()) info(unknown);
  if (const QString rights = Config::rightsProblem(); !rights.isEmpty()) critical(rights);
  c.AppVersion = kAppVersion;
  // Stored in the workstation's settings because productChoiceCaption reads the version from
  // there.
  Registry::set("Version", "VersionCode", c.AppVersion);
  c.MasterDb = Config::masterSchema();
  c.HrDb = Config::hrSchema();
  c.CrmDb = Config::crmSchema();
  c.DailyBillDb = Config::dailyBillSchema();
  try {
    c.ServerAddress = Registry::get("ServerIp", "ServerIP");
    // Without an address the driver would go to its own default server as the system's user.
    if (c.ServerAddress.trimmed().isEmpty()) {
      info(QStringLiteral("Connecting to the server failed.. Please Try again.. \r\n\r\n") + noServerAddressText());
      return StartupResult::Ended;
    }
    db.open(connectParamsFor(c.ServerAddress));
    // Set as soon as the connection is open, since the handler below uses it to tell a failed
    // login from a query that failed afterwards.
    c.ServerConnected = true;

    QSqlQuery v = db.query("SELECT version_code FROM versionmaster WHERE pack_code = ?", {QStringLiteral("circ")});
    // Only a version that is present and different stops the start; a missing row or a NULL lets
    // it go on.
    if (v.next() && !v.value(0).isNull() && v.value(0).toString() != c.AppVersion) {
      info("You are Currently using  Version [" + c.AppVersion + "].\r\n\r\nTo Download Latest Update, Please Click 'OK' .");
      // The update location is opened only for servers listed as local; with others the user sees
      // just the message. The program ends either way.
      if (Config::localServers().contains(c.ServerAddress)) platform().openExternal(Config::localUpdateUrl());
      return StartupResult::Ended;
    }
    readFinancialYears(db, c);
  } catch (const DbError& e) {
    // A connection the server refused is said as such, with its cause.
    info(c.ServerConnected ? QStringLiteral("Invalid Configuration.    ") : loginFailureText(e));
    return StartupResult::Ended;
  }
  return StartupResult::Ready;
}

}  // namespace circ
