#pragma once
// The lines of a printed report file, their CR LF endings taken off.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/PrnText.h"

namespace circ::test {

// Lines held in memory as the .prn file spells them (marks as a backslash and a letter).
inline QStringList prnFileLines(const QStringList& lines) {
  QStringList out;
  for (const QString& l : lines) out << prnFileText(l);
  return out;
}

inline QList<QByteArray> prnLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = f.readAll().split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

// The printed file is the expected one, line by line, and has `lines` lines.
inline void expectPrintedAs(const QString& gotPath, const QString& expectedPath, int lines) {
  QFile got(gotPath), expected(expectedPath);
  ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << gotPath.toStdString();
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expectedPath.toStdString();
  const QList<QByteArray> gotLines = got.readAll().split('\n'), wanted = expected.readAll().split('\n');
  EXPECT_EQ(gotLines.size(), lines + 1);
  ASSERT_EQ(gotLines.size(), wanted.size());
  for (int i = 0; i < gotLines.size(); ++i) EXPECT_EQ(gotLines[i], wanted[i]) << "line " << i + 1;
}

}  // namespace circ::test
