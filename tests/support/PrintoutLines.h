#pragma once
// The lines of a printout as the print wrote them, to compare with a checked-in printout.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace circ::test {

// The lines of a printout, each keeping its CR; the file must end with CR LF.
inline QList<QByteArray> fileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray all = f.readAll();
  EXPECT_TRUE(all.endsWith("\r\n")) << path.toStdString();
  all.chop(2);
  return all.split('\n');
}

}  // namespace circ::test
