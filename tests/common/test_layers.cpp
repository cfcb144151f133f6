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
    if (it.key() != "app" && it.key() != "main") {
      EXPECT_FALSE(it.value().contains("app")) << it.key().toStdString();
    }
  }
  EXPECT_TRUE(g.value("common").isEmpty()) << QStringList(g.value("common").values()).join(", ").toStdString();
}

// Windows hold no SQL: every statement and every lookup request is built by the rules of its
// folder (src/<folder>/core), and those rules hold no widgets. SQL text is told by the words a
// statement is made of, inside a string literal of a window's source.
namespace {

QStringList sourcesUnder(const QString& kind) {
  const QString src = QStringLiteral(CIRC_TEST_SOURCE_DIR "/../src");
  QStringList out;
  QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString rel = QDir(src).relativeFilePath(it.next());
    if (rel.section('/', 1, 1) == kind) out << rel;
  }
  out.sort();
  return out;
}

QString sourceText(const QString& rel) {
  QFile f(QStringLiteral(CIRC_TEST_SOURCE_DIR "/../src/") + rel);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The first string literal of `text` that reads as SQL, or empty.
QString sqlLiteralIn(const QString& text) {
  static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
  static const QRegularExpression sql(QStringLiteral(
      R"re(\b(SELECT|INSERT\s+INTO|DELETE\s+FROM|REPLACE\s+INTO|UPDATE\s+\w|TRUNCATE|CREATE\s+TABLE|DROP\s+TABLE|WHERE|JOIN|ORDER\s+BY|GROUP\s+BY|FOR\s+UPDATE|VALUES\s*\()\b|^\s*(UPDATE|SET|AND|OR)\s*$|\bSET\s+\w+\s*=|\b(AND|OR)\s+[\w.]+\s*(=|<>|<|>|LIKE\b|IS\b|IN\b)|\b(IFNULL|COALESCE|CONCAT)\s*\()re"));
  for (auto it = literal.globalMatch(text); it.hasNext();) {
    const QString s = it.next().captured(1);
    if (sql.match(s).hasMatch()) return s;
  }
  return {};
}

}  // namespace

TEST(Layers, SqlTextIsTold) {
  // The test's own reading of a source: statements in their usual shapes, and captions that
  // only share a word with SQL.
  const struct {
    const char* text;
    bool sql;
  } cases[] = {
      {R"x(r.sql = "SELECT a, b FROM " + t;)x", true},
      {R"x(db.exec("DELETE FROM " + t + " WHERE x = ?", {v});)x", true},
      {R"x(q = "UPDATE " + t + " SET a = ?";)x", true},
      {R"x(q = "INSERT INTO t (a) VALUES (?)";)x", true},
      {R"x(s = prefix + " ORDER BY a_code";)x", true},
      {R"x(s = loaded + " FOR UPDATE";)x", true},
      {R"x(lookup(code, " AND d.agent_stall = 1");)x", true},
      {R"x(label = "Code AND Name";)x", false},
      {R"x(title = "CANVASSED FROM " + date;)x", false},
      {R"x(title = "STARTING " + s + "FROM ";)x", false},
      {R"x(caption = "Select a product";)x", false},
      {R"x(info("Updated.");)x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!sqlLiteralIn(QString::fromUtf8(c.text)).isEmpty(), c.sql) << c.text;
}

TEST(Layers, WindowsHoldNoSql) {
  const QStringList windows = sourcesUnder("ui");
  ASSERT_FALSE(windows.isEmpty());
  for (const QString& rel : windows) {
    const QString found = sqlLiteralIn(sourceText(rel));
    EXPECT_TRUE(found.isEmpty()) << rel.toStdString() << ": \"" << found.toStdString() << "\"";
  }
}

TEST(Layers, RulesHoldNoWidgets) {
  static const QRegularExpression widgetInclude(QStringLiteral(
      R"re(^\s*#include\s*(<(QtWidgets/|QWidget|QDialog|QMainWindow|QApplication|QMessageBox|QLineEdit|QComboBox|QLabel|QPushButton|QCheckBox|QRadioButton|QTableView|QTableWidget|QTreeView|QTreeWidget|QHeaderView|QLayout|QHBoxLayout|QVBoxLayout|QGridLayout|QFormLayout|QSpinBox|QDateEdit|QTextEdit|QPlainTextEdit|QScrollArea|QFrame|QGroupBox|QTabWidget|QMenu)\b|"[a-z]+/ui/))re"),
      QRegularExpression::MultilineOption);
  const QStringList rules = sourcesUnder("core");
  ASSERT_FALSE(rules.isEmpty());
  for (const QString& rel : rules) {
    const auto m = widgetInclude.match(sourceText(rel));
    EXPECT_FALSE(m.hasMatch()) << rel.toStdString() << ": " << m.captured(0).trimmed().toStdString();
  }
}
