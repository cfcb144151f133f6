#pragma once
// What the program asks of the desktop: message boxes, the clock, the shell, ending the run,
// the save- and open-file dialogs. The Qt implementation lives in common_ui; tests install a recording one.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>
#include <cstddef>

namespace circ {

// The title of the confirmation questions.
inline const QString kCompanyTitle = QStringLiteral("Tarvessa (P) Ltd. ");
// The title of message boxes that name no title of their own.
inline const QString kAppTitle = QStringLiteral("Circulation");

enum class Icon { None, Information, Critical, Question, Exclamation };
enum class Buttons { Ok, YesNo, OkCancel };

class Platform {
 public:
  virtual ~Platform() = default;
  virtual void message(const QString& text, Icon icon, const QString& title) = 0;
  // True for Yes or OK.
  virtual bool ask(const QString& text, Icon icon, Buttons buttons, const QString& title) = 0;
  virtual QDate today() const { return QDate::currentDate(); }
  virtual QDateTime now() const { return QDateTime::currentDateTime(); }
  // Opens a location with the desktop's default handler.
  virtual bool openExternal(const QString& location) = 0;
  // Ends the program (every window closes).
  virtual void endProgram() = 0;
  // The save-file dialog; empty when cancelled.
  virtual QString saveFileName(const QString& caption, const QString& folder, const QString& suggested,
                               const QString& filter) = 0;
  // The open-file dialog; empty when cancelled.
  virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
  // A window's build on a worker leaves the user free meanwhile; a scripted user (the tests)
  // waits for it where it was started, as a user who waits for the rows would.
  virtual bool awaitsWork() const { return false; }
};

// The installed platform, behind the hold of messages below.
Platform& platform();
void setPlatform(Platform* p);

// A message box shown while this thread holds a transaction open would keep the transaction's
// row locks until the user closes it, and other workstations waiting for those rows would fail.
// So a message asked for then is held, and shown once the thread's last transaction has ended
// (committed or rolled back): a save records its refusal, ends, then says it. A question
// cannot wait for its answer: no question is asked inside a transaction.
// Transaction calls these; windows and rules never need to.
namespace messagehold {
void transactionBegun();
// Shows what is held once no transaction is open and no rerun of one may follow.
void transactionEnded();
// This thread holds a transaction open.
bool transactionOpen();
// Around the attempts of a transaction that may be run again: what an attempt held inside its
// transaction is dropped when the attempt is run again (the rerun says it again); the rest,
// what the connection told as it opened again among them, shows when the run ends.
class Reruns {
 public:
  Reruns();
  ~Reruns();
  Reruns(const Reruns&) = delete;
  Reruns& operator=(const Reruns&) = delete;
  void attemptBegins();
  void attemptRunAgain();

 private:
  std::size_t mark_ = 0;
};

// A window's build or run on a worker thread shows nothing there: what it asks to show (a
// refusal, "Transferred") is kept in order and shown on the window's thread once the run has
// ended, before the window goes on. A question cannot wait there: it is answered No, and its
// text is kept with the messages.
struct Kept {
  QString text;
  Icon icon;
  QString title;
};
class KeepOnWorker {
 public:
  explicit KeepOnWorker(std::vector<Kept>& into);
  ~KeepOnWorker();
  KeepOnWorker(const KeepOnWorker&) = delete;
  KeepOnWorker& operator=(const KeepOnWorker&) = delete;

 private:
  std::vector<Kept>* previous_;
};
// On the window's thread: shows what a worker kept, in order.
void showKept(const std::vector<Kept>& kept);
}  // namespace messagehold

// Short forms used all over the windows.
inline void info(const QString& text, const QString& title = kAppTitle) {
  platform().message(text, Icon::Information, title);
}
inline void critical(const QString& text, const QString& title = kAppTitle) {
  platform().message(text, Icon::Critical, title);
}
inline bool askYesNo(const QString& text, const QString& title = kCompanyTitle) {
  return platform().ask(text, Icon::Question, Buttons::YesNo, title);
}
inline QDate today() { return platform().today(); }
inline QDateTime now() { return platform().now(); }

}  // namespace circ
