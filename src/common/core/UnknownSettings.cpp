/*
 * Builds the messages for setting keys that are not among the known ones. Each key is split into
 * section and name, then compared with every known setting to find a near spelling in the same
 * section or the same name in another. The line-by-line report passes each unknown key through
 * that search and puts the path and line number in front.
 */
#include "common/core/UnknownSettings.h"

#include <algorithm>

#include <QSet>

namespace circ {

namespace {
// The number of single-letter changes between two keys, letter case aside.
int editDistance(const QString& a, const QString& b) {
  const QString x = a.toLower(), y = b.toLower();
  // One row is reused: after round i, row[j] is the distance between the first i letters of x and
  // the first j of y.
  QList<int> row(y.size() + 1);
  for (int j = 0; j <= y.size(); ++j) row[j] = j;
  for (int i = 1; i <= x.size(); ++i) {
    int diagonal = row[0];
    row[0] = i;
    for (int j = 1; j <= y.size(); ++j) {
      const int above = row[j];
      // Before this assignment row[j] still belongs to the previous round and row[j - 1] to this
      // one; `diagonal` saves the previous round's row[j - 1], already overwritten.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[y.size()];
}

std::pair<QString, QString> split(const QString& full) {
  // Only the first slash divides: "a/b/c" is key "b/c" of section "a".
  const int slash = full.indexOf('/');
  return slash < 0 ? std::pair{QString(), full} : std::pair{full.left(slash), full.mid(slash + 1)};
}
}  // namespace

QString settingPlace(const QString& full) {
  const auto [section, key] = split(full);
  return section.isEmpty() ? QStringLiteral("\"%1\" (outside the sections)").arg(key)
                           : QStringLiteral("\"%1\" of [%2]").arg(key, section);
}

QString unknownSettingNote(const QString& full, const QStringList& known) {
  const auto [section, key] = split(full);
  QString close;
  int best = 3;
  QStringList elsewhere;
  for (const QString& k : known) {
    const auto [knownSection, knownKey] = split(k);
    if (knownSection == section) {
      // Close: letter case aside, at most two letters differ and no more than a third of the
      // shorter key's.
      const int d = editDistance(key, knownKey);
      // "sevrer" against "server" has distance 2 and limit 6 / 3 = 2, so it is offered; "prot"
      // against "port" also has 2, but its limit is 1. Keys under three letters match only by
      // letter case. On a tie the earlier known key stays.
      if (d < best && d <= int(std::min(key.size(), knownKey.size())) / 3) {
        best = d;
        close = knownKey;
      }
    } else if (knownKey == key) {
      elsewhere << (knownSection.isEmpty() ? QStringLiteral("outside the sections") : "in [" + knownSection + "]");
    }
  }
  QString note = settingPlace(full) + QStringLiteral(" is not a setting the program reads");
  // A near spelling in the same section wins over the same key found elsewhere.
  if (!close.isEmpty()) return note + QStringLiteral("; did you mean \"%1\"?").arg(close);
  if (!elsewhere.isEmpty())
    return note + QStringLiteral(" there; it reads \"%1\" %2.").arg(key, elsewhere.join(QStringLiteral(" and ")));
  return note + '.';
}

QString settingAtLine(const QString& path, int line, const QString& note) {
  return QStringLiteral("%1, line %2: %3").arg(path).arg(line).arg(note);
}

QStringList unknownSettingLines(const QString& path, const QList<std::pair<QString, int>>& keys,
                                const QStringList& known) {
  // Names match exactly, letter case included, so a key differing only in case is reported.
  const QSet<QString> names(known.cbegin(), known.cend());
  QStringList out;
  for (const auto& [key, line] : keys)
    if (!names.contains(key))
      out << settingAtLine(path, line, unknownSettingNote(key, known));
  return out;
}

}  // namespace circ
