#pragma once
// A test that needs a screen of a given size: the offscreen screen is fixed when the program
// starts, so the test runs again in a program of its own on such a screen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace circ::test {

// True when the primary screen is `size`: the test goes on here. Otherwise (and not already
// in the run on such a screen) runs the test named `filter` again on a screen of that size,
// checks that it passed, and returns false: the test ends here.
inline bool onScreenOfSize(const QSize& size, const QString& filter, const QTemporaryDir& tmp) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  if (screen == size) return true;
  EXPECT_FALSE(qEnvironmentVariableIsSet("CIRC_OWN_SCREEN_RUN"))
      << "the offscreen screen is " << screen.width() << "x" << screen.height();
  if (qEnvironmentVariableIsSet("CIRC_OWN_SCREEN_RUN")) return false;
  const QString config = tmp.filePath(QString("screen-%1x%2.json").arg(size.width()).arg(size.height()));
  QFile f(config);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QString(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,)"
                  R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
              .arg(size.width())
              .arg(size.height())
              .toUtf8());
  f.close();
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config);
  env.insert("CIRC_OWN_SCREEN_RUN", "1");
  run.setProcessEnvironment(env);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
  EXPECT_TRUE(run.waitForFinished(240000));
  const QString out = QString::fromUtf8(run.readAll());
  EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
  return false;
}

}  // namespace circ::test
