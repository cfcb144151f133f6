// The scripts read the configuration through the program's own command, so they read every
// value as the program does, and stop on a file the program refuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/core/Config.h"
#include "common/core/Registry.h"

using namespace circ;

namespace {

struct ToolRun {
  int code = -1;
  QString out, err;
};

ToolRun setupTool(const QString& config, const QStringList& args) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CIRCULATION_CONFIG", config);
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
