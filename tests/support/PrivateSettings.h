#pragma once
// Settings of the process's own. A test or benchmark keeps the installation's configuration,
// the per-user settings store ("Vennora") and the data folder in a temporary folder that goes
// with it, so that it never reads or writes the settings of the user who runs it. Made before
// anything reads a setting (the first line of main, or a static object).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include "common/core/Config.h"
#include "common/core/Registry.h"

namespace circ::test {

class PrivateSettings {
 public:
  PrivateSettings() : dir_(QDir::tempPath() + "/circ-settings-XXXXXX") {
    const QString root = dir_.path();
    // Where Qt puts the per-user stores, configuration and data of this process.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + "/cache"));
    qputenv("XDG_STATE_HOME", QFile::encodeName(root + "/state"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + "/runtime"));
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat})
      QSettings::setPath(f, QSettings::UserScope, root + "/config");
    // The installation's configuration and the settings store, named outright as well.
    qputenv("CIRCULATION_CONFIG", QFile::encodeName(root + "/circulation.ini"));
    renew();
  }
  // Throws away every setting and file written so far, so that the next case of the process
  // starts from none, as a process of its own would.
  void renew() {
    const QString root = dir_.path();
    QDir dir(root);
    for (const QString& e : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      const QString path = dir.filePath(e);
      if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
      else
        QFile::remove(path);
    }
    for (const char* sub : {"config", "data", "cache", "state", "runtime"}) QDir().mkpath(root + "/" + sub);
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Config::load();
    // The rights a test sets go into the configuration the test writes.
    Config::readRightsFromConfiguration(true);
    Registry::useFile(root + "/registry.ini");
  }
  PrivateSettings(const PrivateSettings&) = delete;
  PrivateSettings& operator=(const PrivateSettings&) = delete;

  // The folder every setting of the process lives in.
  QString folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace circ::test
