// The installation's configuration reads back exactly as the administrator typed it, or is
// refused whole with its line and the reason; writing a value keeps the file's other lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/core/Config.h"
#include "common/core/Registry.h"

using namespace circ;

namespace {

// Each test writes an ini text into a temporary directory of its own, loads it through Config and
// compares what the static getters, the problem text or the file's bytes then give. Config and
// Registry hold one state for the whole process, so a load replaces what the load before it left,
// and TearDown must put both back for the tests that follow. Loading also chooses the Registry's
// store, which the last test relies on.
class ConfigFile : public ::testing::Test {
 protected:
  void TearDown() override {
    // The order matters: a load moves the Registry to the store of the loaded installation, so the
    // Registry is reset after it.
    Config::load();
    Registry::useFile({});
  }
  // Writing again under the same name replaces the file. The QFile closes as it goes out of scope,
  // so the text is on disk before a caller loads the path. The check is EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  QString write(const QByteArray& text, const QString& name = "circulation.ini") {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
  }
  // Read without text mode, so line endings compare byte for byte; a file that cannot be opened
  // reads as empty.
  QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(ConfigFile, ValuesReadBackAsTyped) {
  // Keys above the first section and keys under [General] are both read by their bare name. Blanks
  // around key and value go, as does the carriage return after 45, while quotes, backslashes,
  // later equals signs and a ; or # inside a value stay.
  const QByteArray file =
      "; the installation of the Kochi office\n"
      "# a comment of the other kind\n"
      "ClosedAccountsSchemas=accs_10_11, accs_11_12\n"
      "\n"
      "[database]\n"
      "loopback_password=ab,cd\n"
      "remote_password = x;y#z \n"
      "  statement_timeout\t=\t45\r\n"
      "default_schema=\n"
      "driver=\"MariaDB Unicode\"\n"
      "[company]\n"
      "name_ZQ=TARVESSA PVT LTD, KOCHI\n"
      "office_phone2=0484 = 2560001\n"
      "[paths]\n"
      "data_folder=C:\\data\\circ\n"
      "[General]\n"
      "SchemeHeadOfficeUnit=DOZ\n"
      "[sms]\n"
      "default_number=+91 94000 00000 ;ext\n";
  ASSERT_TRUE(Config::load(write(file))) << Config::problem().toStdString();
  EXPECT_EQ(Config::problem(), "");
  struct Case {
    const char* key;
    QString value;
  } cases[] = {
      {"database/loopback_password", "ab,cd"},
      {"database/remote_password", "x;y#z"},
      {"database/statement_timeout", "45"},
      {"database/default_schema", ""},
      {"database/driver", "\"MariaDB Unicode\""},
      {"company/name_ZQ", "TARVESSA PVT LTD, KOCHI"},
      {"company/office_phone2", "0484 = 2560001"},
      {"paths/data_folder", "C:\\data\\circ"},
      {"SchemeHeadOfficeUnit", "DOZ"},
      {"ClosedAccountsSchemas", "accs_10_11, accs_11_12"},
      {"sms/default_number", "+91 94000 00000 ;ext"},
  };
  // The fallback tells a missing key from an empty one: default_schema gives "", the absent port
  // gives "fallback".
  for (const Case& c : cases) EXPECT_EQ(Config::value(c.key, "fallback"), c.value) << c.key;
  EXPECT_EQ(Config::value("database/port", "fallback"), "fallback");
  EXPECT_EQ(Config::statementTimeout(), 45);
  EXPECT_EQ(Config::listValue("ClosedAccountsSchemas"), (QStringList{"accs_10_11", "accs_11_12"}));
  // A key given with an empty value is an empty list, not the default one.
  EXPECT_EQ(Config::listValue("database/default_schema", {"x"}), QStringList{});
  // Sections and keys keep their case.
  EXPECT_EQ(Config::value("Database/loopback_password", "fallback"), "fallback");
}

TEST_F(ConfigFile, AFileThatCannotBeReadAsItStandsIsRefusedWithItsLine) {
  struct Case {
    const char* name;
    QByteArray text;
    QString problem;
  } cases[] = {
      {"a line without =", "[database]\nport=3306\nloopback_user circulation\n",
       "line 3: neither a [section], a key=value line nor a comment"},
      {"a key given twice", "[database]\nport=3306\n\n[paths]\ndata_folder=/x\n[database]\nport=3307\n",
       "line 7: \"database/port\" is given a second time (first on line 2)"},
      {"a section left open", "[database\nport=1\n", "line 1: a section name must end with \"]\""},
      {"a section without a name", "[ ]\n", "line 1: a section needs a name"},
      {"a value without a key", "[database]\n=secret\n", "line 2: a value without a key"},
      {"a key with a slash", "[database]\nschemas/hr=hr0910\n", "line 2: a key cannot hold \"/\""},
      {"text that is not UTF-8", "[company]\nname_ZQ=TARVESSA\xff\n", "line 2: not UTF-8 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = write(c.text);
    EXPECT_FALSE(Config::load(path));
    // The whole message is compared, so it may name a key but cannot carry a value such as
    // "secret".
    EXPECT_EQ(Config::problem(), path + ", " + c.problem);
    // Nothing of a refused file is used.
    EXPECT_EQ(Config::intValue("database/port", -1), -1);
  }
  // A missing file is no file: the defaults.
  EXPECT_TRUE(Config::load(dir.filePath("none.ini")));
  // The last refusal left a problem text; a load that succeeds must clear it.
  EXPECT_EQ(Config::problem(), "");
  EXPECT_EQ(Config::masterSchema(), "vennora");
}

TEST_F(ConfigFile, WritingAValueKeepsTheOtherLines) {
  const QString path = write(
      "; kept\n"
      "[database]\n"
      "  port = 3306\n"
      "driver=MariaDB Unicode\n"
      "\n"
      "[paths]\n"
      "data_folder=C:\\data\n");
  ASSERT_TRUE(Config::load(path));
  // Only the changed line is written anew, so "  port = 3306" loses its blanks and becomes
  // "port=33061".
  EXPECT_TRUE(Config::setValue("database/port", 33061));
  // A new key joins the end of its section, before the blank line that parts it from [paths].
  // Nothing is quoted or escaped.
  EXPECT_TRUE(Config::setValue("database/loopback_password", "p,w;1#\\"));
  // No [print] section exists yet, so one is added at the end of the file after a blank line.
  EXPECT_TRUE(Config::setValue("print/spooler", "circulation-spool -d slips"));
  // A key without a section must stand above the first section header, or it would be read as part
  // of that section.
  EXPECT_TRUE(Config::setValue("ClosedAccountsSchemas", QStringList{"a", "b"}));
  // A value is one line of the file, so a line break in it is refused and nothing is stored.
  EXPECT_FALSE(Config::setValue("company/name_ZQ", "two\nlines"));
  EXPECT_EQ(contents(path),
            "; kept\n"
            "ClosedAccountsSchemas=a,b\n"
            "[database]\n"
            "port=33061\n"
            "driver=MariaDB Unicode\n"
            "loopback_password=p,w;1#\\\n"
            "\n"
            "[paths]\n"
            "data_folder=C:\\data\n"
            "\n"
            "[print]\n"
            "spooler=circulation-spool -d slips\n");
  // What was written reads back the same, also from the file.
  ASSERT_TRUE(Config::load(path));
  EXPECT_EQ(Config::loopbackPassword(), "p,w;1#\\");
  EXPECT_EQ(Config::serverPort(), 33061);
  EXPECT_EQ(Config::listValue("ClosedAccountsSchemas"), (QStringList{"a", "b"}));
  EXPECT_EQ(Config::value("company/name_ZQ", "none"), "none");
  // A new file holds passwords: it is its owner's alone.
  const QString fresh = dir.filePath("fresh.ini");
  ASSERT_TRUE(Config::load(fresh));
  EXPECT_TRUE(Config::setValue("database/loopback_password", "s"));
  // The mask keeps just the read and write bits of group and others, and all four must be off.
  EXPECT_EQ(QFile::permissions(fresh) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFileDevice::Permissions());
}

// Two installations run by one system user keep their own server address and last user; the
// installation at the default path keeps the store it always had.
TEST_F(ConfigFile, EachInstallationHasItsOwnSettingsStore) {
  Registry::useFile({});
  ASSERT_TRUE(Config::load(write("", "first.ini")));
  const QString first = Registry::file();
  Registry::set("ServerIp", "ServerIP", "10.0.0.1");
  Registry::set("Login", "User", "clerk1");
  ASSERT_TRUE(Config::load(write("", "second.ini")));
  EXPECT_NE(Registry::file(), first);
  EXPECT_EQ(Registry::get("ServerIp", "ServerIP"), "");
  EXPECT_EQ(Registry::get("Login", "User"), "");
  Registry::set("ServerIp", "ServerIP", "10.0.0.2");
  // Loaded again without being rewritten: the path alone leads back to the first store and its
  // values.
  ASSERT_TRUE(Config::load(dir.filePath("first.ini")));
  EXPECT_EQ(Registry::file(), first);
  EXPECT_EQ(Registry::get("ServerIp", "ServerIP"), "10.0.0.1");
  EXPECT_EQ(Registry::get("Login", "User"), "clerk1");

  const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Without this variable the path below would begin at the root directory.
  ASSERT_FALSE(home.isEmpty());
  ASSERT_TRUE(Config::load(home + "/Vennora/circulation.ini"));
  EXPECT_EQ(Registry::file(), home + "/Vennora/Vennora.conf");
}
