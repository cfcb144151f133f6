/*
 * Asks for a user name and password and opens the window that the login result calls for. The
 * constructor builds the form and wires Enter and the buttons; okAction hands the typed text and
 * the shared working context to attemptLogin and switches on its answer. A refusal leaves the form
 * open for another try, a missing user group ends the program, and the two successful results lead
 * to the product choice or the main window.
 */
#include "app/ui/frmLogin.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/core/Login.h"
#include "app/ui/frmMain.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmLogin::frmLogin(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmLogin");
  setWindowTitle("Tarvessa  (P) Ltd");
  auto* outer = new QVBoxLayout(this);
  auto* img = new QLabel("<b>Circulation</b>", this);
  img->setObjectName("Image1");
  outer->addWidget(img);
  auto* frame = new QGroupBox(this);
  auto* g = new QGridLayout(frame);
  TxtUserName = new QLineEdit(frame);
  TxtUserName->setObjectName("TxtUserName");
  TxtPassword = new QLineEdit(frame);
  TxtPassword->setObjectName("TxtPassword");
  TxtPassword->setEchoMode(QLineEdit::Password);
  g->addWidget(new QLabel("User Name", frame), 0, 0);
  g->addWidget(TxtUserName, 0, 1);
  g->addWidget(new QLabel("Password", frame), 1, 0);
  g->addWidget(TxtPassword, 1, 1);
  CmOk = new QPushButton("&OK", frame);
  CmOk->setObjectName("CmOk");
  CmExit = new QPushButton("E&xit", frame);
  CmExit->setObjectName("CmExit");
  g->addWidget(CmOk, 2, 0);
  g->addWidget(CmExit, 2, 1);
  outer->addWidget(frame);
  // The three calls form a ring of password, Exit, OK, user name and password again, so Tab from
  // the password box reaches Exit before OK.
  setTabOrder(TxtPassword, CmExit);
  setTabOrder(CmExit, CmOk);
  setTabOrder(CmOk, TxtUserName);
  selectAllOnFocus(TxtUserName);
  selectAllOnFocus(TxtPassword);

  TxtUserName->setText(Registry::get("Login", "User"));
  connect(TxtUserName, &QLineEdit::returnPressed, this, [this] { TxtPassword->setFocus(); });
  connect(TxtPassword, &QLineEdit::returnPressed, this, [this] {
    // Leaving the password box here makes a refusal's return to it a real focus change, which a
    // widget already holding the focus would not get.
    CmOk->setFocus();
    okAction();
  });
  connect(CmOk, &QPushButton::clicked, this, &frmLogin::okAction);
  connect(CmExit, &QPushButton::clicked, this, [] { platform().endProgram(); });
  // The size hint covers the whole form only once every widget is in its layout, and centring
  // needs the final size.
  setFixedSize(sizeHint());
  centreOnScreen(this);
  TxtPassword->setFocus();
}

void frmLogin::okAction() {
  LoginResult r;
  PasswordWait wait;
  try {
    r = attemptLogin(ctx(), TxtUserName->text(), TxtPassword->text(), &wait);
  } catch (const DbError& e) {
    critical(e.text());
    return;
  }
  // Once the free tries are used the refusal says how long the next one waits.
  const QString waitNote = wait.waitSeconds > 0 ? "\r\n\r\n" + wrongPasswordWaitText(wait) : QString();
  switch (r) {
    case LoginResult::NoUser:
      critical("Login Denied For This User.   ");
      TxtUserName->setFocus();
      return;
    case LoginResult::InvalidPasswordSuper:
      info("Invalid Password.   " + waitNote);
      // Only this refusal empties the box; the other two that return to it leave the typed
      // password there.
      TxtPassword->clear();
      TxtPassword->setFocus();
      return;
    case LoginResult::InvalidPassword:
      critical("Invalid Password.   " + waitNote);
      TxtPassword->setFocus();
      return;
    case LoginResult::TryLater:
      critical(tryLaterText(wait));
      TxtPassword->setFocus();
      return;
    case LoginResult::NotPermitted:
      critical("Login Denied!.... Please Contact System Administrator.   ");
      return;
    case LoginResult::GroupNotSetUp:
      // Said as a failure of start-up is said (the information icon of the group's own message),
      // and the program ends: it does not open without the user's group.
      info(groupNotSetUpText(ctx().UserGroupCode));
      close();
      platform().endProgram();
      return;
    case LoginResult::ProductChoice: {
      QWidget* choice = WindowRegistry::create("frmProductList");
      if (choice) {
        choice->setAttribute(Qt::WA_DeleteOnClose);
        choice->show();
      }
      break;
    }
    case LoginResult::Main:
      frmMain::ensure()->show();
      break;
  }
  // Only the two successful results get here, as every other case has returned.
  close();
}

}  // namespace circ
