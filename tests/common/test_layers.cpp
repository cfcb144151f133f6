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

// The rules take what they work on (the year's schemas, the unit, the product, who works) handed
// in as values; the global working context belongs to the windows and the programs, which may
// change it at any moment. A rules file that still reads it stands on the list below, which only
// shrinks: a file that reads it and is not listed fails, and so does a listed file that no longer
// reads it (take it off the list). Comments and literals are not read; the context's own files
// are left out.
namespace {

// Files of src/*/core still reading the working context.
const QStringList kRulesStillReadingTheContext{};

// `text` with its comments, string literals (raw ones too) and character literals blanked.
QString codeOnly(const QString& text) {
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  const auto wordChar = [&](qsizetype i) { return i >= 0 && (text[i].isLetterOrNumber() || text[i] == '_'); };
  for (qsizetype i = 0; i < n;) {
    const QChar c = text[i];
    if (text.mid(i, 2) == "//") {
      while (i < n && text[i] != '\n') ++i;
    } else if (text.mid(i, 2) == "/*") {
      const qsizetype end = text.indexOf("*/", i + 2);
      i = end < 0 ? n : end + 2;
      out += ' ';
    } else if (c == 'R' && text.mid(i, 2) == "R\"" && !wordChar(i - 1)) {
      const qsizetype open = text.indexOf('(', i + 2);
      const QString close = ')' + text.mid(i + 2, open - i - 2) + '"';
      const qsizetype end = open < 0 ? -1 : text.indexOf(close, open);
      i = end < 0 ? n : end + close.size();
      out += "\"\"";
    } else if (c == '"' || (c == '\'' && !wordChar(i - 1))) {
      // A quote after a digit or letter is a digit separator (1'000), not a literal.
      qsizetype j = i + 1;
      while (j < n && text[j] != c && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
      i = j + 1;
      out += c;
      out += c;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// How many matches of `call` in the code of `text` call this program's free function (plain,
// `circ::` or `::`), leaving out a member or another namespace's function of that name.
int freeCalls(const QString& text, const QRegularExpression& call) {
  static const QRegularExpression before(QStringLiteral(R"re((\.|->|(\w*)\s*::)\s*$)re"));
  const QString code = codeOnly(text);
  int count = 0;
  for (auto it = call.globalMatch(code); it.hasNext();) {
    const auto m = before.match(code.left(it.next().capturedStart()).right(64));
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(1).endsWith("::")) || m.captured(2) == "circ") ++count;
  }
  return count;
}

// How many times the code of `text` calls the global working context (`ctx()`, `circ::ctx()`,
// `::ctx()`).
int contextReads(const QString& text) {
  // The context itself, and the forms that read it when nothing was handed in, called or taken
  // as a function to call later.
  static const QRegularExpression call(QStringLiteral(
      R"re(\b(ctx\s*\(\s*\)|yearOrWorking\b|(WorkingYear|WorkSession|\w+Scope)\s*::\s*current\b)|[=(,]\s*&\s*(circ\s*::\s*)?ctx\b)re"));
  return freeCalls(text, call);
}

// How many times the code of `text` asks who works of the thread's context: the user, the flag or
// the series schema read plainly (the worker's session on a worker, the windows' context
// elsewhere), or a stamp made without the user handed in.
int whoWorksReads(const QString& text) {
  static const QRegularExpression call(QStringLiteral(
      R"re(\b(stamp\s*\(\s*\)|(workingUserId|workingUserTypeFlag|workingSeriesSchema)\b))re"));
  return freeCalls(text, call);
}

bool isTheContextsOwn(const QString& rel) {
  return rel == "common/core/WorkingContext.h" || rel == "common/core/WorkingContext.cpp";
}

}  // namespace

TEST(Layers, WorkingContextCallsAreToldInCodeOnly) {
  const struct {
    const char* text;
    int reads;
  } cases[] = {
      {R"x(const QString unit = ctx().UnitCode;)x", 1},
      {R"x(return circ::ctx().MasterDb + ctx ( ).FinDb;)x", 2},
      {R"x(f(ctx().UnitCode); // ctx().ProductCode)x", 1},
      {"/* ctx() */ int x = 1'000; char q = '\"'; // ctx()", 0},
      {R"x(log("ctx() is read"); s = R"(ctx())";)x", 0},
      {R"x(year.ctx(); p->ctx(); const auto& ctx = c; use(ctx.masterDb);)x", 0},
      {R"x(mycontext(); ctxt(); other::ctx();)x", 0},
      {R"x(const WorkingYear y = yearOrWorking(year); f(WorkSession::current());)x", 2},
      {R"x(use(circ::WorkingYear::current()); CopiesScope s = CopiesScope::current();)x", 2},
      {R"x(s = CopiesScope::of(year, session); y.current(); // WorkingYear::current())x", 0},
      {R"x(auto f = WorkSession::current; WorkingContext& (*get)() = &ctx; use(&circ::ctx);)x", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(contextReads(QString::fromUtf8(c.text)), c.reads) << c.text;
}

namespace {

// Every rules file against `reads`: a file on `listed` still reads (else it is taken off the list),
// any other reads nothing; the list, at most `bound` long, names no file twice nor one gone.
// Records the files and calls found.
void expectOnlyListedRulesRead(const QStringList& listed, qsizetype bound, int (*reads)(const QString&),
                               const std::string& what, const std::string& instead) {
  const QStringList rules = sourcesUnder("core");
  ASSERT_FALSE(rules.isEmpty());
  const QSet<QString> onList(listed.begin(), listed.end());
  EXPECT_EQ(onList.size(), listed.size()) << "a file stands twice on the list";
  // The list as it was made: it only shrinks, and a new rules file takes its values handed in.
  EXPECT_LE(listed.size(), bound);
  int files = 0, calls = 0;
  for (const QString& rel : rules) {
    if (isTheContextsOwn(rel)) continue;
    const int found = reads(sourceText(rel));
    files += found > 0;
    calls += found;
    if (onList.contains(rel)) {
      EXPECT_GT(found, 0) << rel.toStdString() << " no longer " << what << ": take it off the list";
    } else {
      EXPECT_EQ(found, 0) << rel.toStdString() << " " << what << " " << found << " times: " << instead;
    }
  }
  for (const QString& rel : onList)
    EXPECT_TRUE(rules.contains(rel)) << rel.toStdString() << " is gone: take it off the list";
  ::testing::Test::RecordProperty("files", files);
  ::testing::Test::RecordProperty("calls", calls);
}

}  // namespace

TEST(Layers, RulesReadNoWorkingContext) {
  expectOnlyListedRulesRead(kRulesStillReadingTheContext, 0, contextReads, "reads the working context",
                            "hand it what it works on as values");
}

// Who works (user, flag, series schema) is handed in as well: the readings of the thread's context
// belong to the windows and the programs.
namespace {

// Files of src/*/core still asking the thread's context who works: none, and none may start.
const QStringList kRulesStillAskingWhoWorks{};

}  // namespace

TEST(Layers, WhoWorksReadingsAreToldInCodeOnly) {
  const struct {
    const char* text;
    int reads;
  } cases[] = {
      {R"x(const Stamp st = stamp();)x", 1},
      {R"x(const Stamp st = stamp(session); Stamp t = stamp(s_.session); stamp(user);)x", 0},
      {R"x(if (!workingUserTypeFlag()) x(); q = circ::workingUserId(); t = workingSeriesSchema ( );)x", 3},
      {R"x(// stamp() and workingUserId()
           log("workingUserTypeFlag()"); s = R"(stamp())";)x", 0},
      {R"x(row.stamp(); p->workingSeriesSchema(); other::workingUserId(); timestamp(); session.userId;)x", 0},
      {R"x(auto f = workingUserId; run(circ::workingSeriesSchema);)x", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(whoWorksReads(QString::fromUtf8(c.text)), c.reads) << c.text;
}

TEST(Layers, RulesAskNoContextWhoWorks) {
  expectOnlyListedRulesRead(kRulesStillAskingWhoWorks, 0, whoWorksReads, "asks the thread's context who works",
                            "hand it the session (or the user) as a value");
}

// A rules file that declares rules for its tables (static objects nothing calls) marks itself for
// its folder, and the folder's build says so, or a program of the rules libraries alone would
// write those tables without them.
TEST(Layers, TableRulesDeclaredAreKeptInEveryProgram) {
  static const QRegularExpression declaration(QStringLiteral(R"(\bTableRulesDeclaration\s+\w+\s*\()"));
  int declaring = 0;
  for (const QString& rel : sourcesUnder("core")) {
    if (rel.startsWith("common/core/TableRules.")) continue;
    const QString text = sourceText(rel);
    if (!codeOnly(text).contains(declaration)) continue;
    ++declaring;
    const QString folder = rel.section('/', 0, 0);
    EXPECT_TRUE(text.contains("CIRC_TABLE_RULES_OF(" + folder + ")")) << rel.toStdString();
    EXPECT_TRUE(sourceText(folder + "/CMakeLists.txt").contains("TABLE_RULES")) << folder.toStdString();
  }
  EXPECT_GT(declaring, 0);
}
