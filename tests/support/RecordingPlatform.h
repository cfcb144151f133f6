#pragma once
// The platform as tests see it: every message recorded, questions answered from a script,
// a fixed clock, opened locations and the end of the program recorded.
#include <QMutex>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "common/core/Platform.h"

namespace circ::test {

struct RecordedMessage {
  QString text;
  Icon icon;
  QString title;
  bool question = false;
  // Shown while the thread held a transaction open (its locks then wait for the user).
  bool inTransaction = false;
};

class RecordingPlatform : public Platform {
 public:
  void message(const QString& text, Icon icon, const QString& title) override;
  bool ask(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
  QDate today() const override { return now_.date(); }
  QDateTime now() const override { return now_; }
  bool openExternal(const QString& location) override;
  void endProgram() override { ended = true; }
  QString saveFileName(const QString&, const QString&, const QString& suggested, const QString&) override;
  // Records the filter offered and returns `openAnswer`.
  QString openFileName(const QString&, const QString&, const QString& filter) override;
  // A build a window starts on a worker is waited for where it started, unless a test watches
  // the window while it builds.
  bool awaitsWork() const override { return awaitWork; }
  bool awaitWork = true;

  // Answers for the next questions, in order; when the script is empty, `defaultAnswer`.
  void answer(bool yes) { answers.push_back(yes); }
  void setNow(const QDateTime& t) { now_ = t; }

  QStringList texts() const;
  QString lastText() const { return messages.empty() ? QString() : messages.back().text; }
  void clear() { messages.clear(); }

  std::vector<RecordedMessage> messages;
  // Runs as each message or question shows, while the user would be reading it.
  std::function<void(const RecordedMessage&)> onShow;
  std::deque<bool> answers;
  bool defaultAnswer = true;
  // What the open dialog returns (empty means cancelled), and the filters it offered.
  QString openAnswer;
  QStringList openFilters;
  QStringList opened;
  bool ended = false;
  // What the save dialog returns; empty means cancelled. With `acceptSuggested` it returns the
  // proposed name in the offered folder, as a user who just presses Save.
  QString saveAnswer;
  bool acceptSuggested = false;
  struct SaveCall {
    QString caption, folder, suggested, filter;
  };
  std::vector<SaveCall> saveCalls;

 private:
  QMutex lock_;
  QDateTime now_{QDate(2012, 12, 10), QTime(10, 30, 0)};
};

}  // namespace circ::test
