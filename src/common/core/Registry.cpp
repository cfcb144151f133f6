/*
 * Keeps the settings in an INI file whose name follows from the path of the configuration, unless
 * useFile() has named another. Reads and writes each open a fresh QSettings on file(), while
 * unknownKeys() parses the same file as plain text to learn line numbers. adoptSharedStore() has
 * to run before anything is written to an installation's own store, because it copies nothing once
 * that file exists.
 */
#include "common/core/Registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "common/core/Config.h"
#include "common/core/UnknownSettings.h"

namespace circ {

namespace {
QString g_file;

// Resolving links makes two routes to one existing file compare equal and hash alike.
// canonicalFilePath() is empty for a missing file, so the absolute path serves there.
QString canonical(const QString& path) {
  const QFileInfo f(path);
  return f.exists() ? f.canonicalFilePath() : f.absoluteFilePath();
}

QString folder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vennora"; }

// Nothing is cached between calls, so a change made by useFile() holds from the next access.
std::unique_ptr<QSettings> store() { return std::make_unique<QSettings>(Registry::file(), QSettings::IniFormat); }
}  // namespace

void Registry::useFile(const QString& path) { g_file = path; }

QString Registry::sharedFile() { return folder() + "/Vennora.conf"; }

QString Registry::file() {
  if (!g_file.isEmpty()) return g_file;
  const QString config = canonical(Config::path());
  // The default installation keeps the store it always had.
  if (config == canonical(folder() + "/circulation.ini")) return sharedFile();
  // 16 hex digits are the first 8 bytes of the hash.
  const QByteArray key = QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return folder() + "/installations/" + QString::fromLatin1(key) + ".conf";
}

bool Registry::adoptSharedStore(bool* copied, QString* problem) {
  *copied = false;
  const QString own = file(), shared = sharedFile();
  // Having nothing to copy counts as success, with `copied` left false.
  if (own == shared || QFileInfo::exists(own) || !QFileInfo::exists(shared)) return true;
  // QFile::copy() does not create missing folders.
  QDir().mkpath(QFileInfo(own).absolutePath());
  QFile from(shared);
  if (!from.copy(own)) {
    *problem = QStringLiteral("%1 cannot be copied to %2: %3").arg(shared, own, from.errorString());
    return false;
  }
  *copied = true;
  return true;
}

QStringList Registry::writeSlipDefaults(bool* stored) {
  auto s = store();
  QStringList written;
  for (const auto& [key, value] : {std::pair{"PSET/PSET", "0"}, std::pair{"Receipt/RecCount", "1"},
                                   std::pair{"RECEIPT/RREV", "0"}, std::pair{"RECEIPT/RFWD", "0"}}) {
    // A key that is present with an empty value counts as set and is left alone.
    if (s->contains(key)) continue;
    s->setValue(key, value);
    written << key;
  }
  // setValue() only changes memory; the outcome of writing the file shows in status() after
  // sync(). The returned list names the keys set even if that write failed.
  s->sync();
  if (stored) *stored = s->status() == QSettings::NoError;
  return written;
}

const QStringList& Registry::knownKeys() {
  // A key passed to get() elsewhere but absent from this list would be reported by unknownKeys().
  static const QStringList keys{"ServerIp/ServerIP", "Login/User",   "Version/VersionCode", "PSET/PSET",
                                "Receipt/RecCount",  "RECEIPT/RREV", "RECEIPT/RFWD"};
  return keys;
}

QStringList Registry::unknownKeys() {
  QFile f(file());
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  // Read as the store reads its file: "[section]" lines ([General] holds the keys of no section),
  // "key=value" lines, a "\" in a key standing for "/"; comments and other lines carry no key.
  QList<std::pair<QString, int>> keys;
  QString section;
  int line = 0;
  while (!f.atEnd()) {
    // Counted before any line is skipped, so the number matches the one an editor shows.
    ++line;
    const QString t = QString::fromUtf8(f.readLine()).trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#')) continue;
    if (t.startsWith('[')) {
      const qsizetype end = t.indexOf(']');
      // A heading without its closing bracket still opens a section, named by the rest of the
      // line.
      section = end < 0 ? t.mid(1) : t.mid(1, end - 1);
      if (section == QLatin1String("General")) section.clear();
      continue;
    }
    const qsizetype eq = t.indexOf('=');
    // Skips lines without "=" and lines whose key is empty.
    if (eq <= 0) continue;
    // Outside any section, PSET\PSET=0 yields the key PSET/PSET.
    const QString key = t.left(eq).trimmed().replace('\\', '/');
    keys.append({section.isEmpty() ? key : section + '/' + key, line});
  }
  return unknownSettingLines(file(), keys, knownKeys());
}

QString Registry::get(const QString& section, const QString& key, const QString& fallback) {
  return store()->value(section + "/" + key, fallback).toString();
}

bool Registry::set(const QString& section, const QString& key, const QString& value) {
  auto s = store();
  s->setValue(section + "/" + key, value);
  // Forces the write now, so that the status returned covers this value.
  s->sync();
  return s->status() == QSettings::NoError;
}

}  // namespace circ
