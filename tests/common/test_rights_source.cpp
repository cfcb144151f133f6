// The rights lists of the program come from the installation's rights file, outside the user's
// home, never from the user's own configuration file, which the user can edit.
#include <gtest/gtest.h>
#include <unistd.h>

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

// A rights file that anyone but its owner may write, or whose owner is neither root nor the
// installation's administrator, is not read: it could widen anybody's right. Which file and why
// is said, and while it stands so only the super user has the rights it could list.
TEST_F(RightsOfTheInstallation, ARightsFileOthersMayWriteIsNotRead) {
  const QString file = dir.filePath("rights.ini");
  const QString action = "finalize_salary_chart";
  const QStringList defaults{"7", "8"};
  write(file, action, "5");
  {
    QFile config(dir.filePath("circulation.ini"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  }
  Config::load(dir.filePath("circulation.ini"));
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  EXPECT_EQ(Config::rightsProblem(), "");
  EXPECT_TRUE(Config::permits(action, defaults, "5"));

  const QString why = "The rights file " + file + " is not read: %1. Until it is set so that only its owner (root or "
                      "the installation's administrator) can write it, every right it could list is the super "
                      "user's alone (sudo chown root:root " + file + "; sudo chmod 644 " + file + ").   ";
  struct Case {
    const char* name;
    QFileDevice::Permissions file, folder;
    QString reason;
  } cases[] = {
      {"the group may write it", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup,
       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, "users other than its owner may write it (mode 0660)"},
      {"anyone may write it", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther,
       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, "users other than its owner may write it (mode 0606)"},
      {"anyone may write its folder", QFile::ReadOwner | QFile::WriteOwner,
       QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther,
       "its folder " + dir.path() +
           " may be written by users other than root or the installation's administrator, who could put another "
           "file there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QFile::setPermissions(file, c.file));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), c.folder));
    EXPECT_EQ(Config::rightsProblem(), why.arg(c.reason));
    EXPECT_FALSE(Config::permits(action, defaults, "5"));
    EXPECT_FALSE(Config::permits(action, defaults, "7"));  // not the defaults either
    EXPECT_TRUE(Config::permits(action, defaults, "1"));
  }
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  // Owned by a user who is neither root nor the owner of the configuration (a test run as root
  // can hand it over).
  ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  if (::geteuid() != 0) GTEST_SKIP() << "handing a file to another user needs root";
  ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
  EXPECT_EQ(Config::rightsProblem(),
            why.arg("it belongs to the user with id 65534, who is neither root nor the owner of the installation's "
                    "configuration " + dir.filePath("circulation.ini")));
  EXPECT_FALSE(Config::permits(action, defaults, "5"));
  // The installation's administrator, the owner of its configuration, may own it.
  ASSERT_EQ(::chown(QFile::encodeName(dir.filePath("circulation.ini")).constData(), 65534, 65534), 0);
  EXPECT_EQ(Config::rightsProblem(), "");
  EXPECT_TRUE(Config::permits(action, defaults, "5"));
}
