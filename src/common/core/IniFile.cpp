#include "common/core/IniFile.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace circ {

namespace {

const QString kGeneral = QStringLiteral("General");

bool isComment(const QString& trimmed) { return trimmed.startsWith(';') || trimmed.startsWith('#'); }
bool isSection(const QString& trimmed) { return trimmed.startsWith('['); }

struct Parsed {
  QHash<QString, std::pair<QString, int>> values;  // full key -> value, line index
  QHash<QString, int> sectionEnd;                  // section ("" alone) -> its last line of content
  int firstSection = -1;                           // the first named section's header
};

// The lines' values; false with "line N: reason" for the first line that cannot be read.
bool parse(const QStringList& lines, Parsed* out, QString* problem) {
  QString section;
  for (int i = 0; i < lines.size(); ++i) {
    const QString t = lines[i].trimmed();
    const auto refuse = [&](const QString& reason) {
      *problem = QStringLiteral("line %1: %2").arg(i + 1).arg(reason);
      return false;
    };
    if (t.isEmpty() || isComment(t)) continue;
    if (isSection(t)) {
      if (!t.endsWith(']')) return refuse(QStringLiteral("a section name must end with \"]\""));
      const QString name = t.mid(1, t.size() - 2).trimmed();
      if (name.isEmpty()) return refuse(QStringLiteral("a section needs a name"));
      if (name.contains('/')) return refuse(QStringLiteral("a section name cannot hold \"/\""));
      section = name == kGeneral ? QString() : name;
      if (!section.isEmpty() && out->firstSection < 0) out->firstSection = i;
      out->sectionEnd[section] = i;
      continue;
    }
    const int eq = t.indexOf('=');
    if (eq < 0) return refuse(QStringLiteral("neither a [section], a key=value line nor a comment"));
    const QString key = t.left(eq).trimmed();
    if (key.isEmpty()) return refuse(QStringLiteral("a value without a key"));
    if (key.contains('/')) return refuse(QStringLiteral("a key cannot hold \"/\""));
    const QString full = section.isEmpty() ? key : section + '/' + key;
    if (const auto it = out->values.constFind(full); it != out->values.constEnd())
      return refuse(QStringLiteral("\"%1\" is given a second time (first on line %2)").arg(full).arg(it->second + 1));
    out->values.insert(full, {t.mid(eq + 1).trimmed(), i});
    out->sectionEnd[section] = i;
  }
  return true;
}

}  // namespace

QString IniFile::sectionOf(const QString& key) {
  const int slash = key.indexOf('/');
  return slash < 0 ? QString() : key.left(slash);
}

bool IniFile::read(const QString& path, QString* problem) {
  path_ = path;
  lines_.clear();
  values_.clear();
  QFile f(path);
  if (!f.exists()) return true;
  if (!f.open(QIODevice::ReadOnly)) {
    *problem = path + QStringLiteral(": ") + f.errorString();
    return false;
  }
  QByteArray bytes = f.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QList<QByteArray> raw = bytes.split('\n');
  if (!raw.isEmpty() && raw.back().isEmpty()) raw.removeLast();
  QStringList lines;
  for (int i = 0; i < raw.size(); ++i) {
    QByteArray& l = raw[i];
    if (l.endsWith('\r')) l.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(l);
    if (utf8.hasError()) {
      *problem = QStringLiteral("%1, line %2: not UTF-8 text").arg(path).arg(i + 1);
      return false;
    }
    lines << text;
  }
  Parsed p;
  QString why;
  if (!parse(lines, &p, &why)) {
    *problem = path + QStringLiteral(", ") + why;
    return false;
  }
  lines_ = lines;
  for (auto it = p.values.cbegin(); it != p.values.cend(); ++it) values_.insert(it.key(), {it->first, it->second});
  return true;
}

std::optional<QString> IniFile::value(const QString& key) const {
  const auto it = values_.constFind(key);
  if (it == values_.constEnd()) return std::nullopt;
  return it->value;
}

QList<std::pair<QString, int>> IniFile::keys() const {
  QList<std::pair<QString, int>> out;
  for (auto it = values_.cbegin(); it != values_.cend(); ++it) out.append({it.key(), it->line + 1});
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return out;
}

bool IniFile::setValue(const QString& key, const QString& value, QString* problem) {
  if (value.contains('\n') || value.contains('\r')) {
    *problem = QStringLiteral("the value of %1 cannot hold a line break").arg(key);
    return false;
  }
  const QString section = sectionOf(key);
  const QString name = section.isEmpty() ? key : key.mid(section.size() + 1);
  QStringList lines = lines_;
  if (const auto it = values_.constFind(key); it != values_.constEnd()) {
    // The key as it was typed (its indentation and spelling) keeps its line.
    const QString& old = lines[it->line];
    lines[it->line] = old.left(old.indexOf('=')).trimmed() + '=' + value;
  } else {
    Parsed p;
    QString why;
    parse(lines, &p, &why);
    const QString line = name + '=' + value;
    if (const auto end = p.sectionEnd.constFind(section); end != p.sectionEnd.constEnd()) {
      lines.insert(*end + 1, line);
    } else if (section.isEmpty()) {
      // Keys of their own stand before the first section.
      lines.insert(p.firstSection < 0 ? lines.size() : p.firstSection, line);
    } else {
      if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines << QString();
      lines << '[' + section + ']' << line;
    }
  }
  Parsed p;
  QString why;
  if (!parse(lines, &p, &why)) {
    *problem = path_ + QStringLiteral(", ") + why;
    return false;
  }
  const QStringList before = lines_;
  lines_ = lines;
  if (!write(problem)) {
    lines_ = before;
    return false;
  }
  values_.clear();
  for (auto it = p.values.cbegin(); it != p.values.cend(); ++it) values_.insert(it.key(), {it->first, it->second});
  return true;
}

bool IniFile::write(QString* problem) const {
  const bool existed = QFileInfo::exists(path_);
  const QFileDevice::Permissions kept = existed ? QFile::permissions(path_) : QFileDevice::Permissions();
  QSaveFile f(path_);
  QByteArray out = lines_.join('\n').toUtf8();
  if (!out.isEmpty()) out += '\n';
  if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit()) {
    *problem = path_ + QStringLiteral(": ") + f.errorString();
    return false;
  }
  // The file holds the database passwords: a new one is the owner's alone.
  QFile::setPermissions(path_, existed ? kept : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return true;
}

}  // namespace circ
