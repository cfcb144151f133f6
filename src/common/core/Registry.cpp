#include "common/core/Registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "common/core/Config.h"

namespace circ {

namespace {
QString g_file;

QString canonical(const QString& path) {
  const QFileInfo f(path);
  return f.exists() ? f.canonicalFilePath() : f.absoluteFilePath();
}

QString folder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vennora"; }

std::unique_ptr<QSettings> store() { return std::make_unique<QSettings>(Registry::file(), QSettings::IniFormat); }
}  // namespace

void Registry::useFile(const QString& path) { g_file = path; }

QString Registry::sharedFile() { return folder() + "/Vennora.conf"; }

QString Registry::file() {
  if (!g_file.isEmpty()) return g_file;
  const QString config = canonical(Config::path());
  // The default installation keeps the store it always had.
  if (config == canonical(folder() + "/circulation.ini")) return sharedFile();
  const QByteArray key = QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return folder() + "/installations/" + QString::fromLatin1(key) + ".conf";
}

bool Registry::adoptSharedStore(bool* copied, QString* problem) {
  *copied = false;
  const QString own = file(), shared = sharedFile();
  if (own == shared || QFileInfo::exists(own) || !QFileInfo::exists(shared)) return true;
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
    if (s->contains(key)) continue;
    s->setValue(key, value);
    written << key;
  }
  s->sync();
  if (stored) *stored = s->status() == QSettings::NoError;
  return written;
}

QString Registry::get(const QString& section, const QString& key, const QString& fallback) {
  return store()->value(section + "/" + key, fallback).toString();
}

bool Registry::set(const QString& section, const QString& key, const QString& value) {
  auto s = store();
  s->setValue(section + "/" + key, value);
  s->sync();
  return s->status() == QSettings::NoError;
}

}  // namespace circ
