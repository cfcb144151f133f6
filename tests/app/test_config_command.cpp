// The scripts read the configuration through the program's own command, so they read every
// value as the program does, and stop on a file the program refuses.
#include <gtest/gtest.h>

#include <functional>

#include <QFile>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "common/core/Config.h"
#include "common/core/Registry.h"

using namespace circ;

namespace {

struct ToolRun {
  int code = -1;
  QString out, err;
};

ToolRun setupTool(const QString& config, const QStringList& args, const QString& configHome = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CIRCULATION_CONFIG", config);
  if (!configHome.isEmpty()) env.insert("XDG_CONFIG_HOME", configHome);
  p.setProcessEnvironment(env);
  p.start(CIRC_SETUP_TOOL, args);
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

class ConfigCommand : public ::testing::Test {
 protected:
  void TearDown() override { Config::load(); }
  QString write(const QByteArray& text) {
    const QString path = dir.filePath("circulation.ini");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(ConfigCommand, PrintsEachValueAsTheProgramReadsIt) {
  const QString path = write(
      "[database]\n"
      "local_server=1\n"
      "loopback_password=ab,cd;ef#gh\n"
      "port=33061\n"
      "[daily_bill]\n"
      "port=4408\n"
      "[paths]\n"
      "data_folder=C:\\data\\circ\n"
      "[company]\n"
      "name_ZQ=TARVESSA PVT LTD, KOCHI\n");
  ASSERT_TRUE(Config::load(path));
  for (const char* key : {"database/local_server", "database/loopback_password", "database/port", "daily_bill/port",
                          "paths/data_folder", "company/name_ZQ", "database/hr_schema"}) {
    SCOPED_TRACE(key);
    const ToolRun r = setupTool(path, {"--value", key});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, Config::value(key) + "\n");
  }
  // A key the file does not give prints the default asked for.
  EXPECT_EQ(setupTool(path, {"--value", "database/hr_schema", "hr0910"}).out, "hr0910\n");
  EXPECT_EQ(setupTool(path, {"--value", "database/port", "1"}).out, "33061\n");
  // The settings store the program uses with this configuration.
  Registry::useFile({});
  EXPECT_EQ(setupTool(path, {"--registry-file"}).out, Registry::file() + "\n");
}

TEST_F(ConfigCommand, ARefusedFileStopsTheScriptWithTheReason) {
  const QString path = write("[database]\nport=33061\nloopback_user circulation\n");
  const ToolRun r = setupTool(path, {"--value", "database/port"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.contains(path + ", line 3: neither a [section], a key=value line nor a comment"))
      << r.err.toStdString();
}

// An installation set up while every installation shared one settings store keeps its server
// address and feeds once it has a store of its own; a store of its own is never replaced, and
// the installation at the default path has nothing to copy.
TEST_F(ConfigCommand, AnInstallationKeepsTheValuesOfTheStoreItSharedBefore) {
  const QString home = dir.filePath("home");
  const QString shared = home + "/Vennora/Vennora.conf";
  ASSERT_TRUE(QDir().mkpath(home + "/Vennora"));
  {
    QSettings s(shared, QSettings::IniFormat);
    s.setValue("ServerIp/ServerIP", "10.0.0.5");
    s.setValue("RECEIPT/RREV", "3");
  }
  const QString path = write("[database]\nlocal_server=1\n");
  const QString own = setupTool(path, {"--registry-file"}, home).out.trimmed();
  ASSERT_TRUE(own.startsWith(home + "/Vennora/installations/")) << own.toStdString();
  ASSERT_FALSE(QFileInfo::exists(own));

  ToolRun r = setupTool(path, {"--adopt-shared-store"}, home);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "The workstation settings of " + shared + " are kept for this installation in " + own +
                       " from now on.\n");
  {
    QSettings s(own, QSettings::IniFormat);
    EXPECT_EQ(s.value("ServerIp/ServerIP").toString(), "10.0.0.5");
    EXPECT_EQ(s.value("RECEIPT/RREV").toString(), "3");
    s.setValue("ServerIp/ServerIP", "10.0.0.6");
  }
  // From then on the store is the installation's own: a second run copies nothing over it.
  r = setupTool(path, {"--adopt-shared-store"}, home);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(QSettings(own, QSettings::IniFormat).value("ServerIp/ServerIP").toString(), "10.0.0.6");
  EXPECT_EQ(QSettings(shared, QSettings::IniFormat).value("ServerIp/ServerIP").toString(), "10.0.0.5");

  // The installation at the default path keeps the shared store itself.
  const QString atDefault = home + "/Vennora/circulation.ini";
  {
    QFile f(atDefault);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  r = setupTool(atDefault, {"--adopt-shared-store"}, home);
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(setupTool(atDefault, {"--registry-file"}, home).out, shared + "\n");
}

// A setting typed wrong by hand is named with its line wherever the file is read, and the file is
// read all the same: the tool prints its value and names the others on its error output.
TEST_F(ConfigCommand, SettingsTheProgramDoesNotReadAreNamedWithTheirLines) {
  const QString path = write(
      "[database]\n"
      "Port=1\n"
      "port=33061\n"
      "pasword=secret\n"
      "[daily_bill]\n"
      "pasword=secret\n"
      "[network]\n"
      "port=3306\n"
      "[rights]\n"
      "finalize_salary_chart=5\n"
      "[print]\n"
      "spooler=circulation-spool -d slips\n");
  ASSERT_TRUE(Config::load(path));
  Config::readRightsFromConfiguration(false);
  const QStringList notes = Config::unknownKeys();
  Config::readRightsFromConfiguration(true);
  const QString at = path + ", line ";
  EXPECT_EQ(notes, (QStringList{
                       at + "2: \"Port\" of [database] is not a setting the program reads; did you mean \"port\"?",
                       at + "4: \"pasword\" of [database] is not a setting the program reads.",
                       at + "6: \"pasword\" of [daily_bill] is not a setting the program reads; did you mean "
                            "\"password\"?",
                       at + "8: \"port\" of [network] is not a setting the program reads there; it reads \"port\" "
                            "in [database] and in [daily_bill].",
                       at + "10: \"finalize_salary_chart\" of [rights] is not read from this file: rights are read "
                            "only from the installation's rights file " +
                           Config::rightsPath() + ".",
                   }));
  // Read all the same: the known keys keep their values, the unknown ones change nothing.
  EXPECT_EQ(Config::serverPort(), 33061);
  EXPECT_EQ(Config::value("daily_bill/password"), "");
  const ToolRun r = setupTool(path, {"--value", "database/port"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "33061\n");
  QStringList said;
  for (const QString& n : notes) said << "circulation-setup: " + n;
  EXPECT_EQ(r.err, said.join('\n') + "\n");

  // A key of its own written under a section is not read there.
  const QString clean = write("[database]\nport=33061\n[print]\ntimeout=5\nClosedAccountsSchemas=x\n");
  ASSERT_TRUE(Config::load(clean));
  EXPECT_EQ(Config::unknownKeys(), QStringList{clean + ", line 5: \"ClosedAccountsSchemas\" of [print] is not a "
                                               "setting the program reads there; it reads \"ClosedAccountsSchemas\" "
                                               "outside the sections."});
  // A file of known settings alone says nothing.
  const QString none = write("ClosedAccountsSchemas=x\n[database]\nport=33061\n[print]\ntimeout=5\n");
  ASSERT_TRUE(Config::load(none));
  EXPECT_EQ(Config::unknownKeys(), QStringList{});
  EXPECT_EQ(setupTool(none, {"--value", "print/timeout"}).err, "");
}

// A key of this workstation's settings typed wrong by hand is named with its file and line as the
// configuration's are, by the tool (every command) and by the store itself, and the store is read
// all the same.
TEST_F(ConfigCommand, WorkstationKeysTheProgramDoesNotReadAreNamedWithTheirLines) {
  const QString path = write("[database]\nport=33061\n");
  const QString home = dir.filePath("home");
  const QString store = setupTool(path, {"--registry-file"}, home).out.trimmed();
  ASSERT_TRUE(store.startsWith(home + "/Vennora/")) << store.toStdString();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(store).absolutePath()));
  {
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[ServerIp]\n"
            "ServerIP=127.0.0.1\n"
            "ServerIp=10.0.0.1\n"
            "[Receipt]\n"
            "RecCount=1\n"
            "RFWD=2\n"
            "\n"
            "[RECEIPT]\n"
            "RREV=0\n"
            "RFWD=0\n"
            "RFDW=1\n"
            "; the last user\n"
            "[Login]\n"
            "Usr=clerk\n"
            "[General]\n"
            "PSET=1\n");
  }
  const QString at = store + ", line ";
  const QStringList notes{
      at + "3: \"ServerIp\" of [ServerIp] is not a setting the program reads; did you mean \"ServerIP\"?",
      at + "6: \"RFWD\" of [Receipt] is not a setting the program reads there; it reads \"RFWD\" in [RECEIPT].",
      at + "11: \"RFDW\" of [RECEIPT] is not a setting the program reads.",
      at + "14: \"Usr\" of [Login] is not a setting the program reads; did you mean \"User\"?",
      at + "16: \"PSET\" (outside the sections) is not a setting the program reads there; it reads \"PSET\" in "
           "[PSET].",
  };
  for (const QStringList& args : {QStringList{"--value", "database/port"}, QStringList{"--registry-file"}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const ToolRun r = setupTool(path, args, home);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, args[0] == "--value" ? QString("33061\n") : store + "\n");
    QStringList said;
    for (const QString& n : notes) said << "circulation-setup: " + n;
    EXPECT_EQ(r.err, said.join('\n') + "\n");
  }
  // The program's own reading names the same lines, and reads the keys it knows.
  Registry::useFile(store);
  EXPECT_EQ(Registry::unknownKeys(), notes);
  EXPECT_EQ(Registry::get("ServerIp", "ServerIP"), "127.0.0.1");
  EXPECT_EQ(Registry::get("RECEIPT", "RFWD"), "0");
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "1");

  // A store of known keys alone says nothing, nor does a store not yet written.
  {
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[ServerIp]\nServerIP=127.0.0.1\n[PSET]\nPSET=0\n[Receipt]\nRecCount=1\n[RECEIPT]\nRREV=0\nRFWD=0\n"
            "[Login]\nUser=clerk\n[Version]\nVersionCode=V13.1\n");
  }
  EXPECT_EQ(Registry::unknownKeys(), QStringList{});
  EXPECT_EQ(setupTool(path, {"--value", "database/port"}, home).err, "");
  ASSERT_TRUE(QFile::remove(store));
  EXPECT_EQ(Registry::unknownKeys(), QStringList{});
}

// Every source file of the program, with its text.
static void forEachSourceFile(const std::function<void(const QString& path, const QString& text)>& look) {
  QDirIterator it(QString(CIRC_TEST_SOURCE_DIR) + "/../src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    look(path, QString::fromUtf8(f.readAll()));
  }
}

// Every setting the program's code reads is one the program knows, so that none is named as
// unknown when it is typed right.
TEST(ConfigKeys, EveryKeyTheCodeReadsIsKnown) {
  static const QRegularExpression literal(
      QStringLiteral("\\b(?:Config::)?(?:value|intValue|listValue|setting)\\(\\s*(?:QStringLiteral\\()?\"([A-Za-z_]+/"
                     "[A-Za-z0-9_]+)\""));
  // Helpers that read a setting of one section by its name alone.
  const QList<std::pair<QString, QString>> sections{{"admin/core/YearTransfer.cpp", "YearTransfer"},
                                                     {"pay/core/OnamBonus.cpp", "onam_bonus"}};
  static const QRegularExpression named(QStringLiteral("\\bdateSetting\\(\\s*\"([A-Za-z0-9_]+)\""));
  QSet<QString> found;
  forEachSourceFile([&](const QString& path, const QString& text) {
    if (!text.contains("Config")) return;
    for (auto m = literal.globalMatch(text); m.hasNext();) found.insert(m.next().captured(1));
    for (const auto& [file, section] : sections)
      if (path.endsWith(file))
        for (auto m = named.globalMatch(text); m.hasNext();) found.insert(section + "/" + m.next().captured(1));
  });
  ASSERT_GT(found.size(), 40);
  for (const QString& key : found)
    if (!key.startsWith("rights/")) EXPECT_TRUE(Config::knownKeys().contains(key)) << key.toStdString();
  for (const char* alone : {"ClosedAccountsSchemas", "SchemeHeadOfficeUnit", "SchemeHeadOfficeCanvasserUnits"})
    EXPECT_TRUE(Config::knownKeys().contains(alone)) << alone;
}

// Every value the code reads from or writes to this workstation's settings is on the store's
// list of keys, spelt out where it is read, and every key on the list is one the code reads: a
// key read under another name would be named as unknown to the site that typed it right.
TEST(ConfigKeys, EveryWorkstationKeyTheCodeReadsIsKnown) {
  static const QRegularExpression call(QStringLiteral("\\bRegistry::(?:get|set)\\("));
  static const QRegularExpression literal(
      QStringLiteral("\\bRegistry::(?:get|set)\\(\\s*\"([A-Za-z0-9_]+)\"\\s*,\\s*\"([A-Za-z0-9_]+)\""));
  // The store's own writes name their keys whole.
  static const QRegularExpression pair(QStringLiteral("std::pair\\{\"([A-Za-z0-9_]+/[A-Za-z0-9_]+)\""));
  QSet<QString> found;
  forEachSourceFile([&](const QString& path, const QString& text) {
    const bool store = path.endsWith("common/core/Registry.cpp");
    int calls = 0, spelt = 0;
    for (auto m = call.globalMatch(text); m.hasNext(); m.next()) ++calls;
    for (auto m = literal.globalMatch(text); m.hasNext(); ++spelt) {
      const QRegularExpressionMatch k = m.next();
      found.insert(k.captured(1) + "/" + k.captured(2));
    }
    // The store's own file defines them.
    if (!store) EXPECT_EQ(calls, spelt) << path.toStdString() << ": a workstation key read by a name not spelt out";
    if (store)
      for (auto m = pair.globalMatch(text); m.hasNext();) found.insert(m.next().captured(1));  });

  ASSERT_GE(found.size(), 7);
  const QSet<QString> known(Registry::knownKeys().cbegin(), Registry::knownKeys().cend());
  for (const QString& key : found) EXPECT_TRUE(known.contains(key)) << key.toStdString();
  for (const QString& key : known) EXPECT_TRUE(found.contains(key)) << key.toStdString() << " is read nowhere";
}
