// A test run keeps its settings to itself: the per-user store, the installation's
// configuration and the data folder that the program would use lie in the run's own temporary
// folder, and the files of the user who runs the tests are neither created nor changed.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "common/core/Config.h"
#include "common/core/Registry.h"

using namespace circ;

namespace {

// The real home folder, whatever the environment of the run says.
QString realHome() {
  const passwd* pw = getpwuid(getuid());
  return pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath();
}

// What a file of the user's looks like: missing, or its size and last change.
QString fileState(const QString& path) {
  const QFileInfo f(path);
  if (!f.exists()) return "missing";
  return QString::number(f.size()) + " " + f.lastModified().toString(Qt::ISODateWithMs);
}

// The run's own folder: the parent of its configuration home.
QString ownFolder() { return QFileInfo(qEnvironmentVariable("XDG_CONFIG_HOME")).absolutePath(); }

bool inside(const QString& path, const QString& folder) {
  return !folder.isEmpty() && QFileInfo(path).absoluteFilePath().startsWith(QDir(folder).absolutePath() + "/");
}

}  // namespace

TEST(OwnSettings, TheProgramsStoresLieInTheRunsOwnFolder) {
  const QString own = ownFolder();
  ASSERT_FALSE(qEnvironmentVariable("XDG_CONFIG_HOME").isEmpty());
  ASSERT_FALSE(inside(own, realHome())) << own.toStdString();
  const QString userStore = realHome() + "/.config/Vennora/Vennora.conf";
  const QString userConfig = realHome() + "/.config/Vennora/circulation.ini";
  const QString before = fileState(userStore), configBefore = fileState(userConfig);

  // The store the program uses when nobody points it elsewhere, as the login window writes it.
  Registry::useFile({});
  Registry::set("Login", "User", "written-by-a-test");
  EXPECT_EQ(Registry::get("Login", "User"), "written-by-a-test");
  EXPECT_TRUE(inside(Registry::file(), own)) << Registry::file().toStdString();
  EXPECT_TRUE(QFileInfo::exists(Registry::file()));

  // The installation's configuration at its default path, and the data folder it gives.
  EXPECT_TRUE(inside(Config::defaultPath(), own)) << Config::defaultPath().toStdString();
  Config::load();
  EXPECT_TRUE(inside(Config::path(), own));
  Config::setValue("database/port", 1);
  EXPECT_TRUE(inside(Config::dataFolder(), own)) << Config::dataFolder().toStdString();

  EXPECT_EQ(fileState(userStore), before);
  EXPECT_EQ(fileState(userConfig), configBefore);
}
