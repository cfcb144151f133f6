#pragma once
// A setting typed by hand that the program does not read (misspelt, in another letter case or
// in the wrong section) would be left unused without a word: each file of settings names such
// keys the same way, with the file, the line and the key it is likely taken for.
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace circ {

// What the key `full` ("section/key", or a key of its own) is taken for among the keys the
// program reads from that file (`known`, written the same way): "\"key\" of [section] is not a
// setting the program reads", then "; did you mean \"…\"?" for a known key of its section at
// most two letters away (letter case aside), else " there; it reads \"key\" in [other]." for
// the sections that hold a key of that name, else ".".
QString unknownSettingNote(const QString& full, const QStringList& known);

// "\"key\" of [section]", or "\"key\" (outside the sections)".
QString settingPlace(const QString& full);

// "<path>, line N: <note>".
QString settingAtLine(const QString& path, int line, const QString& note);

// "<path>, line N: <note>" for each key of `keys` (with its line, in the file's order) that
// `known` does not hold.
QStringList unknownSettingLines(const QString& path, const QList<std::pair<QString, int>>& keys,
                                const QStringList& known);

}  // namespace circ
