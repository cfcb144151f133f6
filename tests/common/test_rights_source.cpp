// The rights lists of the program come from the installation's rights file, outside the user's
// home, never from the user's own configuration file, which the user can edit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/core/Config.h"

using namespace circ;

namespace {

// The process's rights as a real workstation reads them, for the length of a test.
class RightsOfTheInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Config::load(dir.filePath("circulation.ini"));
    Config::readRightsFromConfiguration(false);
    Config::useRightsFile(dir.filePath("rights.ini"));
  }
  void TearDown() override {
    Config::useRightsFile({});
    Config::readRightsFromConfiguration(true);
  }
  // The installation's rights file as its administrator types it.
  static void write(const QString& file, const QString& action, const QString& ids) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("[rights]\n" + action + "=" + ids + "\n").toUtf8());
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(RightsOfTheInstallation, TheUsersOwnFileCannotWidenARight) {
  const QStringList defaults{"7", "8"};  // the salary chart's finalize
  const QString action = "finalize_salary_chart";
  struct Case {
    const char* name;
    QString userFile;    // the user's own configuration's list, empty: none
    QString rightsFile;  // the installation's list, empty: none
    QStringList permitted, refused;
  };
  const Case cases[] = {
      {"nothing listed: the defaults", {}, {}, {"7", "08"}, {"5", "1"}},
      {"the user's own file lists the user", "5, 7", {}, {"7", "8"}, {"5"}},
      {"the installation lists others", "5", "9, 12", {"9", "012"}, {"5", "7", "8"}},
      {"the installation lists the user", {}, "5", {"5"}, {"7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(dir.filePath("circulation.ini"));
    QFile::remove(dir.filePath("rights.ini"));
    Config::load(dir.filePath("circulation.ini"));
    if (!c.userFile.isEmpty()) Config::setValue("rights/" + action, c.userFile);
    if (!c.rightsFile.isEmpty()) write(dir.filePath("rights.ini"), action, c.rightsFile);
    for (const QString& u : c.permitted) EXPECT_TRUE(Config::permits(action, defaults, u)) << u.toStdString();
    for (const QString& u : c.refused) EXPECT_FALSE(Config::permits(action, defaults, u)) << u.toStdString();
  }
}

// The installation's rights file is not in the user's home, and no setting or variable of the
// user's moves it there.
TEST_F(RightsOfTheInstallation, TheRightsFileLiesOutsideTheUsersHome) {
  Config::useRightsFile({});
  qputenv("CIRCULATION_CONFIG", QFile::encodeName(dir.filePath("elsewhere.ini")));
  Config::load();
  Config::setValue("rights/path", dir.filePath("mine.ini"));
  const QString path = Config::rightsPath();
  EXPECT_EQ(path, QString(Config::kDefaultRightsPath));
  EXPECT_FALSE(path.startsWith(QDir::homePath() + "/")) << path.toStdString();
  EXPECT_FALSE(path.startsWith(dir.path())) << path.toStdString();
}
