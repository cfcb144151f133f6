#include "common/core/Config.h"

#include <QDir>
#include <QReadWriteLock>
#include <QStandardPaths>

#include "common/core/IniFile.h"

namespace circ {

namespace {
// Read once at load; report builds on worker threads read it too.
QReadWriteLock g_lock;
IniFile g_file;
QString g_path;
QString g_problem;
bool g_loaded = false;

void ensureLoaded() {
  {
    QReadLocker r(&g_lock);
    if (g_loaded) return;
  }
  Config::load();
}

std::optional<QString> raw(const QString& key) {
  ensureLoaded();
  QReadLocker r(&g_lock);
  return g_file.value(key);
}
}  // namespace

QString Config::defaultPath() {
  const QByteArray env = qgetenv("CIRCULATION_CONFIG");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vennora/circulation.ini";
}

bool Config::load(const QString& path) {
  QWriteLocker w(&g_lock);
  g_path = path.isEmpty() ? defaultPath() : path;
  g_problem.clear();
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

QString Config::value(const QString& key, const QString& fallback) { return raw(key).value_or(fallback); }

int Config::intValue(const QString& key, int fallback) {
  bool ok = false;
  const int v = raw(key).value_or(QString()).trimmed().toInt(&ok);
  return ok ? v : fallback;
}

QStringList Config::listValue(const QString& key, const QStringList& fallback) {
  const std::optional<QString> v = raw(key);
  if (!v) return fallback;
  QStringList out;
  for (const QString& s : v->split(','))
    if (!s.trimmed().isEmpty()) out << s.trimmed();
  return out;
}

bool Config::setValue(const QString& key, const QVariant& v) {
  ensureLoaded();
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
  if (d.isEmpty()) d = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  if (d.isEmpty()) d = QDir::homePath() + "/.local/share/Vennora";
  QDir().mkpath(d);
  return d;
}
QString Config::spoolerCommand() { return value("print/spooler", "circulation-spool"); }
QString Config::schemeHeadOfficeUnit() { return value("SchemeHeadOfficeUnit", "DOZ").trimmed(); }
QStringList Config::schemeHeadOfficeCanvasserUnits() { return listValue("SchemeHeadOfficeCanvasserUnits", {"CRP"}); }

namespace {
QString g_rightsPath = QString::fromLatin1(Config::kDefaultRightsPath);
bool g_rightsFromConfiguration = false;
}  // namespace

QString Config::rightsPath() { return g_rightsPath; }

void Config::useRightsFile(const QString& path) { g_rightsPath = path.isEmpty() ? kDefaultRightsPath : path; }

void Config::readRightsFromConfiguration(bool on) { g_rightsFromConfiguration = on; }

QStringList Config::permittedUsers(const QString& action, const QStringList& defaults) {
  if (g_rightsFromConfiguration) return listValue("rights/" + action, defaults);
  // Read as the configuration is read, each time (the administrator may change it meanwhile); a
  // file missing or refused lists nothing.
  IniFile rights;
  QString problem;
  const std::optional<QString> v = rights.read(g_rightsPath, &problem) ? rights.value("rights/" + action) : std::nullopt;
  if (!v) return defaults;
  QStringList out;
  for (const QString& id : v->split(','))
    if (!id.trimmed().isEmpty()) out << id.trimmed();
  return out;
}

bool Config::permits(const QString& action, const QStringList& defaults, const QString& userId) {
  bool ok = false;
  const int id = userId.trimmed().toInt(&ok);
  if (!ok) return false;
  for (const QString& u : permittedUsers(action, defaults)) {
    bool listed = false;
    if (u.toInt(&listed) == id && listed) return true;
  }
  return false;
}

}  // namespace circ
