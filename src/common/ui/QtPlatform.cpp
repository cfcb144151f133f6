/*
 * Carries out the program's platform requests with Qt dialogs and desktop services. The message
 * boxes and the save dialog take the active window as parent and hold the caller until the user
 * answers, while events go on being handled. Answers come back as plain values, so callers need
 * not know Qt's button codes.
 */
#include "common/ui/QtPlatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace circ {

namespace {
QMessageBox::Icon qtIcon(Icon i) {
  switch (i) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    default: return QMessageBox::NoIcon;
  }
}
}  // namespace

void QtPlatform::message(const QString& text, Icon icon, const QString& title) {
  QMessageBox box(qtIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

// Closing the box or pressing Esc counts as Cancel or No, so it gives false.
bool QtPlatform::ask(const QString& text, Icon icon, Buttons buttons, const QString& title) {
  const auto std = buttons == Buttons::OkCancel ? (QMessageBox::Ok | QMessageBox::Cancel)
                                                : (QMessageBox::Yes | QMessageBox::No);
  QMessageBox box(qtIcon(icon), title, text, std, QApplication::activeWindow());
  const int r = box.exec();
  return r == QMessageBox::Yes || r == QMessageBox::Ok;
}

bool QtPlatform::openExternal(const QString& location) {
  // A relative name that exists under the home folder becomes a file URL; otherwise Qt reads the
  // text as an absolute path or a web address.
  const QUrl url = QUrl::fromUserInput(location, QDir::homePath());
  return QDesktopServices::openUrl(url);
}

void QtPlatform::endProgram() {
  // Windows are closed before the event loop is told to end, so their close events still run. The
  // result is not looked at: exit(0) follows even when a window refuses to close.
  QApplication::closeAllWindows();
  QCoreApplication::exit(0);
}

QString QtPlatform::saveFileName(const QString& caption, const QString& folder, const QString& suggested,
                                 const QString& filter) {
  // The exports ask their own overwrite question, so the dialog asks none.
  return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, QDir(folder).filePath(suggested), filter,
                                      nullptr, QFileDialog::DontConfirmOverwrite);
}

}  // namespace circ
