// "Change Password": the logged-in user replaces the password of their own row.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/core/PasswordChange.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/Registry.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

// The window checks nothing itself: accept hands the texts to changePassword and turns each result
// into a message and a box to return to. Only a successful change closes it.
class frmChangePassword : public QWidget {
 public:
  QLabel* LbUserName;
  QLineEdit* TxCurPwd;
  QLineEdit* TxNewPwd;
  QLineEdit* TxConfirmPwd;
  QPushButton* CmAccept;
  QPushButton* CmClose;

  frmChangePassword() {
    setObjectName("frmChangePassword");
    setWindowTitle("Change Password");
    // No close, minimize or maximize button: the window closes through its own buttons.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* g = new QGridLayout(this);
    // This text is more than a label: accept passes it to changePassword as the user name, so it
    // must stay the bare name.
    LbUserName = new QLabel(Registry::get("Login", "User"), this);
    LbUserName->setObjectName("LbUserName");
    TxCurPwd = passwordBox("TxCurPwd");
    TxNewPwd = passwordBox("TxNewPwd");
    TxConfirmPwd = passwordBox("TxConfirmPwd");
    g->addWidget(new QLabel("User Name", this), 0, 0);
    g->addWidget(LbUserName, 0, 1);
    g->addWidget(new QLabel("Current Password", this), 1, 0);
    g->addWidget(TxCurPwd, 1, 1);
    g->addWidget(new QLabel("New Password", this), 2, 0);
    g->addWidget(TxNewPwd, 2, 1);
    g->addWidget(new QLabel("Confirm Password", this), 3, 0);
    g->addWidget(TxConfirmPwd, 3, 1);
    CmAccept = new QPushButton("&Accept - F5", this);
    CmAccept->setObjectName("CmAccept");
    CmAccept->setAutoDefault(false);
    CmClose = new QPushButton("Close - F9", this);
    CmClose->setObjectName("CmClose");
    CmClose->setAutoDefault(false);
    g->addWidget(CmAccept, 4, 0);
    g->addWidget(CmClose, 4, 1);
    setTabOrder(TxCurPwd, TxNewPwd);
    setTabOrder(TxNewPwd, TxConfirmPwd);
    setTabOrder(TxConfirmPwd, CmAccept);
    setTabOrder(CmAccept, CmClose);

    // Enter walks from box to box and from the last one to the Accept button. It does not submit,
    // so a password is not changed by Enter in a box alone.
    connect(TxCurPwd, &QLineEdit::returnPressed, this, [this] { TxNewPwd->setFocus(); });
    connect(TxNewPwd, &QLineEdit::returnPressed, this, [this] { TxConfirmPwd->setFocus(); });
    connect(TxConfirmPwd, &QLineEdit::returnPressed, this, [this] { CmAccept->setFocus(); });
    connect(CmAccept, &QPushButton::clicked, this, &frmChangePassword::accept);
    connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
    // Taken after the layout is filled, since the size hint depends on the controls in it.
    setFixedSize(sizeHint());
    centreOnFirstShow(this);
    TxCurPwd->setFocus();
  }

 private:
  // The box must exist before the layout and the tab order use it. Selecting all on focus means
  // that when accept sends the user back to a box, typing replaces the rejected text.
  QLineEdit* passwordBox(const QString& name) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    selectAllOnFocus(box);
    return box;
  }

  void accept() {
    PasswordChangeResult r;
    try {
      // The working year and session are read at the click, not when the window was built.
      r = changePassword(WorkingYear::current(), WorkSession::current(), LbUserName->text(), TxCurPwd->text(),
                         TxNewPwd->text(), TxConfirmPwd->text());
    } catch (const DbError& e) {
      // A DbError brings its own text; other exceptions offer only what(), which is read in the
      // local 8-bit encoding. Both handlers return, so `r` is used only when changePassword has
      // finished, and the typed texts stay for another try.
      info(e.text());
      return;
    } catch (const std::exception& e) {
      info(QString::fromLocal8Bit(e.what()));
      return;
    }
    // Each case returns by itself. A refusal puts the focus on the box to correct: the
    // confirmation when the two new texts differ, the new password when it is empty, the current
    // one when it is wrong.
    switch (r) {
      case PasswordChangeResult::NotMatching:
        info("Password not matching.   ");
        TxConfirmPwd->setFocus();
        return;
      case PasswordChangeResult::EmptyNew:
        info("The new password cannot be empty.   ");
        TxNewPwd->setFocus();
        return;
      case PasswordChangeResult::InvalidCurrent:
        info("Invalid Password.  ");
        TxCurPwd->setFocus();
        return;
      // Goes back to the current password because the one typed there no longer matches what is
      // stored.
      case PasswordChangeResult::ChangedElsewhere:
        info("Your password was changed at another workstation after it was checked. Nothing was saved; "
             "please type the current password again.   ");
        TxCurPwd->setFocus();
        return;
      case PasswordChangeResult::Changed:
        // The message comes first, so the user has confirmed it before the window goes.
        info("Your password has been changed succssfully.   ");
        close();
        return;
    }
  }
};

CIRC_REGISTER_WINDOW(frmChangePassword);

}  // namespace circ
