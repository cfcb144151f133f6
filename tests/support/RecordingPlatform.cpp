#include "support/RecordingPlatform.h"

#include <QDir>
#include <QMutexLocker>

namespace circ::test {

void RecordingPlatform::message(const QString& text, Icon icon, const QString& title) {
  // Workstation threads of a test may report at the same moment.
  QMutexLocker l(&lock_);
  messages.push_back({text, icon, title, false});
}

bool RecordingPlatform::ask(const QString& text, Icon icon, Buttons, const QString& title) {
  QMutexLocker l(&lock_);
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

QString RecordingPlatform::openFileName(const QString&, const QString&, const QString& filter) {
  openFilters << filter;
  return openAnswer;
}

QStringList RecordingPlatform::texts() const {
  QStringList out;
  for (const auto& m : messages) out << m.text;
  return out;
}

}  // namespace circ::test
