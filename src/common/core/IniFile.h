#pragma once
// The installation's configuration file as the administrator types it: "[section]" lines,
// "key=value" lines, comments (";" or "#" first on the line) and blank lines, UTF-8.
// A value is the text after the first "=" with the blanks around it taken off and nothing
// else: commas, semicolons, "#", quotes and backslashes belong to it. Keys before the first
// section (or in [General]) stand alone. A file that cannot be read so is refused whole,
// with its line and the reason, rather than read in part.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace circ {

class IniFile {
 public:
  // Reads `path` (a missing file is an empty one). False, and `problem` ("<path>, line N:
  // <reason>"), when the file is refused; the values are then empty.
  bool read(const QString& path, QString* problem);

  // `key` is "section/key", or a key of its own.
  std::optional<QString> value(const QString& key) const;
  // Every key of the file with the number of its line (from 1), in the file's order.
  QList<std::pair<QString, int>> keys() const;

  // Sets a value and writes the file back with its other lines as they were. False, with the
  // reason, when the value cannot stand on one line or the file cannot be written.
  bool setValue(const QString& key, const QString& value, QString* problem);

 private:
  struct Entry {
    QString value;
    int line = 0;  // index into lines_
  };
  static QString sectionOf(const QString& key);
  bool write(QString* problem) const;

  QString path_;
  QStringList lines_;
  QHash<QString, Entry> values_;
};

}  // namespace circ
