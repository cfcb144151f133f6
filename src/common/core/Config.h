#pragma once
// The installation's configuration: an INI file outside the program's text, read exactly as
// typed (IniFile). Its path comes from CIRCULATION_CONFIG, else circulation.ini in the user's
// configuration folder.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace circ {

class Config {
 public:
  // Loads the file at `path` (empty: the default path). A missing file gives the defaults.
  // False when the file is refused: problem() says its line and why, and every value is its
  // default; the program does not start on such a file.
  static bool load(const QString& path = {});
  static QString defaultPath();
  static const QString& path();
  static const QString& problem();

  // The settings of the file the program does not read (a key misspelt, in the wrong letter
  // case or in another section), each "<path>, line N: ..." in the file's order. The file is
  // read all the same: such a line is left unused, and the program and the set-up tool say so.
  static QStringList unknownKeys();
  // Every setting the program reads from the configuration: "section/key", or a key of its own.
  static const QStringList& knownKeys();

  static QString value(const QString& key, const QString& fallback = {});
  static int intValue(const QString& key, int fallback);
  static QStringList listValue(const QString& key, const QStringList& fallback = {});
  // Only tests and the set-up tool write values (a list as its items joined by commas). False,
  // with a warning, when the value cannot stand on one line or the file cannot be written.
  static bool setValue(const QString& key, const QVariant& v);

  // Named values used across the program.
  static QString driver();               // ODBC driver name
  static int serverPort();               // 0: driver default
  static QString loopbackUser();
  static QString loopbackPassword();
  static QString remoteUser();
  static QString remotePassword();
  static int connectTimeout();           // seconds
  static int statementTimeout();         // seconds a statement waits for the server
  static QString defaultSchema();        // the connection's default circulation schema
  static QString masterSchema();         // vennora
  static QString hrSchema();
  static QString crmSchema();
  static QString dailyBillSchema();
  // The circulation schema of the older year (circulation0809): the carry-overs, the returns of
  // its issue dates, its holidays, security balances and scheme receipts read it.
  static QString olderYearSchema();
  static QStringList localServers();
  // The nodes of the installation's cluster ("host" or "host:port"), where a workstation goes when
  // its own server stops answering; empty for one server.
  static QStringList clusterServers();
  static QString localUpdateUrl();
  static QString internetUpdateUrl();
  static QString dataFolder();           // where reports, exports and pictures are written
  static QString spoolerCommand();
  // The head office of the scheme reports (default "DOZ") and the units whose canvassers'
  // scheme receipts are kept under it (default "CRP").
  static QString schemeHeadOfficeUnit();
  static QStringList schemeHeadOfficeCanvasserUnits();
  // Per-action lists of permitted user ids, with the defaults the program has always used. They
  // come from the installation's rights file (its [rights] section), which lies outside the user's
  // home where the user cannot write, never from the user's own configuration: a user cannot widen
  // a right of their own.
  static QStringList permittedUsers(const QString& action, const QStringList& defaults);
  // Whether `userId` is on that list; ids are compared as numbers ("019" is user 19).
  static bool permits(const QString& action, const QStringList& defaults, const QString& userId);
  // The installation's rights file: kDefaultRightsPath unless a test named another (never a
  // setting the user can change).
  static QString rightsPath();
  // Why the rights file is not read (empty: it is read, or there is none): anyone but its owner
  // may write it or its folder, or its owner is neither root nor the installation's administrator
  // (the owner of the configuration file). Such a file could widen anybody's rights, so while it
  // stands so every action it could list is the super user's alone.
  static QString rightsProblem();
  static void useRightsFile(const QString& path);
  static constexpr const char* kDefaultRightsPath = "/etc/vennora/circulation-rights.ini";
  // Tests only: the rights are read from the configuration file itself, which the test writes, as
  // if it were the installation's rights file.
  static void readRightsFromConfiguration(bool on);
};

}  // namespace circ
