#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

// The folders of src/ stand on one another in one direction only, and none but the program's
// start-up stands on the application frame: read off the includes of every source file.
namespace {

using Graph = QHash<QString, QSet<QString>>;

Graph folderIncludes() {
  const QString src = QStringLiteral(CIRC_TEST_SOURCE_DIR "/../src");
  static const QRegularExpression include(QStringLiteral("^\\s*#include \"([a-z]+)/"));
  Graph g;
  QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString folder = QDir(src).relativeFilePath(path).section('/', 0, 0);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    g[folder];
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
      const auto m = include.match(line);
      if (m.hasMatch() && m.captured(1) != folder) g[folder].insert(m.captured(1));
    }
  }
  return g;
}

// A path from `from` back to itself, or empty.
QStringList cycleThrough(const Graph& g, const QString& from) {
  QStringList path{from};
  QSet<QString> seen;
  std::function<bool(const QString&)> walk = [&](const QString& at) {
    for (const QString& next : g.value(at)) {
      if (next == from) {
        path << next;
        return true;
      }
      if (seen.contains(next)) continue;
      seen.insert(next);
      path << next;
      if (walk(next)) return true;
      path.removeLast();
    }
    return false;
  };
  return walk(from) ? path : QStringList{};
}

}  // namespace

TEST(Layers, FoldersStandOnEachOtherOneWayOnly) {
  const Graph g = folderIncludes();
  ASSERT_TRUE(g.contains("common"));
  for (auto it = g.begin(); it != g.end(); ++it) {
    const QStringList cycle = cycleThrough(g, it.key());
    EXPECT_TRUE(cycle.isEmpty()) << cycle.join(" -> ").toStdString();
    if (it.key() != "app" && it.key() != "main") EXPECT_FALSE(it.value().contains("app")) << it.key().toStdString();
  }
  EXPECT_TRUE(g.value("common").isEmpty()) << QStringList(g.value("common").values()).join(", ").toStdString();
}
