#include "common/core/Registry.h"

#include <QSettings>
#include <memory>

namespace circ {

namespace {
QString g_file;

std::unique_ptr<QSettings> store() {
  if (!g_file.isEmpty()) return std::make_unique<QSettings>(g_file, QSettings::IniFormat);
  return std::make_unique<QSettings>("Vennora", "Vennora");
}
}  // namespace

void Registry::useFile(const QString& path) { g_file = path; }

QString Registry::get(const QString& section, const QString& key, const QString& fallback) {
  return store()->value(section + "/" + key, fallback).toString();
}

void Registry::set(const QString& section, const QString& key, const QString& value) {
  auto s = store();
  s->setValue(section + "/" + key, value);
  s->sync();
}

}  // namespace circ
