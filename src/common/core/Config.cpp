/*
 * Keeps the installation's settings in memory and hands them out through getters that carry their
 * own fallbacks. The configuration file is loaded on first use; after that, each value is looked
 * up through raw() under a shared lock, and load and setValue take the lock exclusively. User
 * rights take another path: unless they are switched to the configuration, permittedUsers reads a
 * separate rights file at each call, after rightsProblem has checked who owns it and who may write
 * it. permits then looks for one user's id in the resulting list.
 */
#include "common/core/Config.h"

#include <algorithm>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QReadWriteLock>
#include <QSet>
#include <QStandardPaths>

#include "common/core/IniFile.h"
#include "common/core/UnknownSettings.h"

namespace circ {

namespace {
// Read once at load; report builds on worker threads read it too.
QReadWriteLock g_lock;
// Read under a shared g_lock, replaced or changed under an exclusive one.
IniFile g_file;
QString g_path;
QString g_problem;
bool g_loaded = false;
// Where the rights are read: the installation's rights file, or (tests) the configuration.
QString g_rightsPath = QString::fromLatin1(Config::kDefaultRightsPath);
bool g_rightsFromConfiguration = false;

void ensureLoaded() {
  {
    // The inner block releases the shared lock before load asks for the exclusive one; a thread
    // holding the first while waiting for the second would block itself for good.
    QReadLocker r(&g_lock);
    if (g_loaded) return;
  }
  Config::load();
}

// An empty optional means the key was not found, which is what makes the callers choose their
// fallback.
std::optional<QString> raw(const QString& key) {
  ensureLoaded();
  QReadLocker r(&g_lock);
  return g_file.value(key);
}
}  // namespace

QString Config::defaultPath() {
  // The environment variable wins over the standard folder; set but empty, it counts as unset.
  const QByteArray env = qgetenv("CIRCULATION_CONFIG");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vennora/circulation.ini";
}

bool Config::load(const QString& path) {
  QWriteLocker w(&g_lock);
  g_path = path.isEmpty() ? defaultPath() : path;
  g_problem.clear();
  // Set even if the read below fails, so a missing file is not tried again at every lookup; only
  // another call of load reads it anew.
  g_loaded = true;
  return g_file.read(g_path, &g_problem);
}

const QString& Config::problem() {
  ensureLoaded();
  return g_problem;
}

const QString& Config::path() {
  ensureLoaded();
  return g_path;
}

// Must be kept in step with the keys the program reads: one left out here is reported by
// unknownKeys although it works.
const QStringList& Config::knownKeys() {
  static const QStringList keys = [] {
    QStringList out;
    const auto section = [&](const QString& name, const QStringList& names) {
      // Keys outside a section have no prefix: "database/port", but plain "SchemeHeadOfficeUnit".
      for (const QString& k : names) out << (name.isEmpty() ? k : name + '/' + k);
    };
    section("database", {"driver", "port", "loopback_user", "loopback_password", "remote_user", "remote_password",
                         "connect_timeout", "statement_timeout", "servers", "default_schema", "master_schema",
                         "hr_schema", "crm_schema", "daily_bill_schema", "older_year_schema", "local_server"});
    section("network", {"local_servers", "local_update_url", "internet_update_url"});
    section("paths", {"data_folder"});
    section("print", {"spooler", "second_spooler", "timeout"});
    section("company", {"name_ZQ", "name_WX", "cin_ZQ", "cin_WX", "office_phone1", "office_phone2"});
    section("daily_bill", {"server", "port", "user", "password", "issue_code"});
    section("returns", {"older_schema_until"});
    section("YearTransfer", {"CutOverDate", "SchemeSerials", "ClosingTrialBalanceFrom", "ClosingTrialBalanceTo",
                             "OutstandingFrom", "OutstandingTo", "ProformaOutstandingFrom", "ProformaOpeningFrom",
                             "ProformaOpeningTo", "ProformaPeriodFrom", "ProformaPeriodTo", "ProformaOpeningAgents",
                             "PromoterAnalysisStart"});
    section("target", {"excluded_agents", "security_per_copy"});
    section("sms", {"device", "default_number"});
    section("directory", {"contact_company"});
    section("onam_bonus", {"year_from", "year_to", "balance_from", "balance_to", "settlement_from", "settlement_to"});
    section("special_commission", {"cut_over", "half_month_unit", "old_amount", "old_amount_head_office"});
    section("schemes", {"carry_over_date", "qpn_scheme_code"});
    section("settings", {"OtherSalesHeadOfficeSubscriber", "OtherSalesDefaultSubscribers"});
    section({}, {"ClosedAccountsSchemas", "SchemeHeadOfficeUnit", "SchemeHeadOfficeCanvasserUnits"});
    return out;
  }();
  return keys;
}

QStringList Config::unknownKeys() {
  ensureLoaded();
  QReadLocker r(&g_lock);
  const QSet<QString> known(knownKeys().cbegin(), knownKeys().cend());
  QStringList out;
  for (const auto& [key, line] : g_file.keys()) {
    if (known.contains(key)) continue;
    if (!key.startsWith(QLatin1String("rights/"))) {
      // Rights entries are not in the known list, so they are told apart by prefix: noted as
      // unread below, or passed over in silence when the configuration is the source of the
      // rights.
      out << settingAtLine(g_path, line, unknownSettingNote(key, knownKeys()));
    } else if (!g_rightsFromConfiguration) {
      out << settingAtLine(g_path, line,
                           settingPlace(key) + QStringLiteral(" is not read from this file: rights are read only "
                                                              "from the installation's rights file %1.")
                                                   .arg(Config::rightsPath()));
    }
  }
  return out;
}

QString Config::value(const QString& key, const QString& fallback) { return raw(key).value_or(fallback); }

int Config::intValue(const QString& key, int fallback) {
  bool ok = false;
  // A missing key becomes an empty text, which fails to convert just as "60s" does, and both give
  // the fallback; " 60 " gives 60.
  const int v = raw(key).value_or(QString()).trimmed().toInt(&ok);
  return ok ? v : fallback;
}

QStringList Config::listValue(const QString& key, const QStringList& fallback) {
  const std::optional<QString> v = raw(key);
  // The fallback is for a missing key only. A key that is present but holds nothing except blanks
  // and commas gives an empty list; "a, ,b" gives "a" and "b".
  if (!v) return fallback;
  QStringList out;
  for (const QString& s : v->split(','))
    if (!s.trimmed().isEmpty()) out << s.trimmed();
  return out;
}

bool Config::setValue(const QString& key, const QVariant& v) {
  // Has to come before the write lock, as it takes the same lock itself. Loading first also keeps
  // a later first lookup from reading the file over the new value.
  ensureLoaded();
  // Lists are joined the way listValue splits them, so an element that contains a comma comes back
  // as two.
  const QString text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(',') : v.toString();
  QWriteLocker w(&g_lock);
  QString why;
  if (g_file.setValue(key, text, &why)) return true;
  qWarning("%s", qPrintable(why));
  return false;
}

QString Config::driver() { return value("database/driver", "MariaDB Unicode"); }
int Config::serverPort() { return intValue("database/port", 0); }
QString Config::loopbackUser() { return value("database/loopback_user"); }
QString Config::loopbackPassword() { return value("database/loopback_password"); }
QString Config::remoteUser() { return value("database/remote_user"); }
QString Config::remotePassword() { return value("database/remote_password"); }
int Config::connectTimeout() { return intValue("database/connect_timeout", 120); }
int Config::statementTimeout() { return intValue("database/statement_timeout", 60); }
QString Config::defaultSchema() { return value("database/default_schema", "circulation1213"); }
QString Config::masterSchema() { return value("database/master_schema", "vennora"); }
QString Config::hrSchema() { return value("database/hr_schema", "hr0910"); }
QString Config::crmSchema() { return value("database/crm_schema", "crm2017"); }
QString Config::dailyBillSchema() { return value("database/daily_bill_schema", "qrx2019"); }
QString Config::olderYearSchema() { return value("database/older_year_schema", "circulation0809"); }
QStringList Config::localServers() {
  return listValue("network/local_servers", {"127.0.0.1", "192.168.1.10", "192.168.1.11"});
}
QStringList Config::clusterServers() { return listValue("database/servers"); }
QString Config::localUpdateUrl() { return value("network/local_update_url", "http://192.168.1.10/update/"); }
QString Config::internetUpdateUrl() { return value("network/internet_update_url", "https://www.example.com/"); }
QString Config::dataFolder() {
  QString d = value("paths/data_folder");
  // Tries the setting, then Qt's folder for application data, then a fixed folder under the home
  // directory; the chosen one is created if absent.
  if (d.isEmpty()) d = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  if (d.isEmpty()) d = QDir::homePath() + "/.local/share/Vennora";
  QDir().mkpath(d);
  return d;
}
QString Config::spoolerCommand() { return value("print/spooler", "circulation-spool"); }
QString Config::schemeHeadOfficeUnit() { return value("SchemeHeadOfficeUnit", "DOZ").trimmed(); }
QStringList Config::schemeHeadOfficeCanvasserUnits() { return listValue("SchemeHeadOfficeCanvasserUnits", {"CRP"}); }

QString Config::rightsPath() { return g_rightsPath; }

namespace {
// Written by the group or others (a folder with the sticky bit lets nobody replace another's file).
bool othersMayWrite(const struct stat& st, bool folder) {
  // Mode 0664 counts as writable by others because of the group bit, 0644 does not.
  if (!(st.st_mode & (S_IWGRP | S_IWOTH))) return false;
  // The sticky bit excuses a folder only: a folder of mode 1777 passes, a file with that bit does
  // not.
  return !(folder && (st.st_mode & S_ISVTX));
}
}  // namespace

// Returns an empty text when nothing speaks against reading the rights, else the full message for
// the user. The file's mode is checked first, then its owner, then its folder, and the first
// objection is the one reported.
QString Config::rightsProblem() {
  if (g_rightsFromConfiguration) return {};
  const QByteArray file = QFile::encodeName(g_rightsPath);
  struct stat st {};
  if (::stat(file.constData(), &st) != 0) return {};  // none: the program's default lists
  struct stat config {};
  const bool haveConfig = ::stat(QFile::encodeName(path()).constData(), &config) == 0;
  // Root is accepted in any case, the configuration's owner only if that file could be examined.
  const auto ownerOk = [&](uid_t uid) { return uid == 0 || (haveConfig && uid == config.st_uid); };
  const QString why = QStringLiteral("The rights file %1 is not read: %2. Until it is set so that only its owner (root "
                                     "or the installation's administrator) can write it, every right it could list "
                                     "is the super user's alone (sudo chown root:root %1; sudo chmod 644 %1).   ");
  // The mask drops the file type bits, and the number is written as four octal digits, such as
  // 0664.
  if (othersMayWrite(st, false))
    return why.arg(g_rightsPath, QStringLiteral("users other than its owner may write it (mode %1)")
                                     .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
  if (!ownerOk(st.st_uid))
    return why.arg(g_rightsPath, QStringLiteral("it belongs to the user with id %1, who is neither root nor the "
                                                "owner of the installation's configuration %2")
                                     .arg(st.st_uid)
                                     .arg(path()));
  // Whoever can write the folder can replace a file they cannot write, so the file's own mode is
  // not enough.
  const QString folder = QFileInfo(g_rightsPath).absolutePath();
  struct stat dir {};
  if (::stat(QFile::encodeName(folder).constData(), &dir) == 0 && (othersMayWrite(dir, true) || !ownerOk(dir.st_uid)))
    return why.arg(g_rightsPath, QStringLiteral("its folder %1 may be written by users other than root or the "
                                                "installation's administrator, who could put another file there")
                                     .arg(folder));
  return {};
}

// An empty path goes back to the default rights file.
void Config::useRightsFile(const QString& path) { g_rightsPath = path.isEmpty() ? kDefaultRightsPath : path; }

void Config::readRightsFromConfiguration(bool on) { g_rightsFromConfiguration = on; }

QStringList Config::permittedUsers(const QString& action, const QStringList& defaults) {
  // With this switch on, the rights file and its checks play no part.
  if (g_rightsFromConfiguration) return listValue("rights/" + action, defaults);
  // A file others may have written widens no one's right: the super user's alone.
  if (!rightsProblem().isEmpty()) return {QStringLiteral("1")};
  // Read as the configuration is read, each time (the administrator may change it meanwhile); a
  // file missing or refused lists nothing.
  IniFile rights;
  QString problem;
  const std::optional<QString> v = rights.read(g_rightsPath, &problem) ? rights.value("rights/" + action) : std::nullopt;
  // The defaults stand in when the file cannot be read or has no entry for this action. An entry
  // that is present but empty replaces them and permits nobody.
  if (!v) return defaults;
  QStringList out;
  for (const QString& id : v->split(','))
    if (!id.trimmed().isEmpty()) out << id.trimmed();
  return out;
}

bool Config::permits(const QString& action, const QStringList& defaults, const QString& userId) {
  bool ok = false;
  // Ids are compared as numbers, so "07" and "7" are the same user; an id that is not a number is
  // refused outright.
  const int id = userId.trimmed().toInt(&ok);
  if (!ok) return false;
  for (const QString& u : permittedUsers(action, defaults)) {
    bool listed = false;
    // toInt gives 0 for an entry it cannot read; without the `listed` test such an entry would
    // permit a user with id 0.
    if (u.toInt(&listed) == id && listed) return true;
  }
  return false;
}

}  // namespace circ
