#include "support/RecordingPlatform.h"

#include <QDir>

namespace circ::test {

void RecordingPlatform::message(const QString& text, Icon icon, const QString& title) {
  messages.push_back({text, icon, title, false});
}

bool RecordingPlatform::ask(const QString& text, Icon icon, Buttons, const QString& title) {
  messages.push_back({text, icon, title, true});
  if (answers.empty()) return defaultAnswer;
  bool a = answers.front();
  answers.pop_front();
  return a;
}

bool RecordingPlatform::openExternal(const QString& location) {
  opened << location;
  return true;
}

QString RecordingPlatform::saveFileName(const QString& caption, const QString& folder, const QString& suggested,
                                       const QString& filter) {
  saveCalls.push_back({caption, folder, suggested, filter});
  return acceptSuggested ? QDir(folder).filePath(suggested) : saveAnswer;
}

QStringList RecordingPlatform::texts() const {
  QStringList out;
  for (const auto& m : messages) out << m.text;
  return out;
}

}  // namespace circ::test
