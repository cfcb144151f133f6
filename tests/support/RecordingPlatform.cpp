/*
 * Stands in for the user: what the program shows or asks is noted, and replies come from values
 * the test set beforehand. Messages and questions share one list, filled under the lock, and each
 * then goes to the test's hook.
 */
#include "support/RecordingPlatform.h"

#include <QDir>
#include <QMutexLocker>

namespace circ::test {

void RecordingPlatform::message(const QString& text, Icon icon, const QString& title) {
  const RecordedMessage m{text, icon, title, false, messagehold::transactionOpen()};
  {
    // Workstation threads of a test may report at the same moment.
    QMutexLocker l(&lock_);
    messages.push_back(m);
  }
  // The lock is released by now, so the hook may itself cause another message without deadlocking
  // on the non-recursive mutex.
  if (onShow) onShow(m);
}

bool RecordingPlatform::ask(const QString& text, Icon icon, Buttons, const QString& title) {
  const RecordedMessage m{text, icon, title, true, messagehold::transactionOpen()};
  bool a = defaultAnswer;
  {
    QMutexLocker l(&lock_);
    messages.push_back(m);
    // With answers {false} and a default of true, the first question gets false and the second
    // true.
    if (!answers.empty()) {
      a = answers.front();
      answers.pop_front();
    }
  }
  // This question's answer is already taken, so one the hook queues serves a later question.
  if (onShow) onShow(m);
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
