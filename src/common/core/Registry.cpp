#include "common/core/Registry.h"

#include <QCryptographicHash>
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

std::unique_ptr<QSettings> store() { return std::make_unique<QSettings>(Registry::file(), QSettings::IniFormat); }
}  // namespace

void Registry::useFile(const QString& path) { g_file = path; }

QString Registry::file() {
  if (!g_file.isEmpty()) return g_file;
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vennora";
  const QString config = canonical(Config::path());
  // The default installation keeps the store it always had.
  if (config == canonical(folder + "/circulation.ini")) return folder + "/Vennora.conf";
  const QByteArray key = QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return folder + "/installations/" + QString::fromLatin1(key) + ".conf";
}

QString Registry::get(const QString& section, const QString& key, const QString& fallback) {
  return store()->value(section + "/" + key, fallback).toString();
}

void Registry::set(const QString& section, const QString& key, const QString& value) {
  auto s = store();
  s->setValue(section + "/" + key, value);
  s->sync();
}

}  // namespace circ
