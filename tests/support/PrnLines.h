#pragma once
// The lines of a printed report file, their CR LF endings taken off.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace circ::test {

inline QList<QByteArray> prnLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = f.readAll().split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

}  // namespace circ::test
