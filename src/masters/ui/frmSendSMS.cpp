#include "masters/ui/frmSendSMS.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmSendSMS::frmSendSMS(QWidget* parent) : QWidget(parent) {
  setObjectName("frmSendSMS");
  setWindowTitle("Send SMS");
  auto* g = new QGridLayout(this);
  txtNumber = named(new QLineEdit(SmsModem::defaultNumber(), this), "txtNumber");
  txtMessage = named(new QLineEdit("This is a test message. Have a nice day!", this), "txtMessage");
  txtLog = named(new QPlainTextEdit(this), "txtLog");
  txtLog->setReadOnly(true);
  btnSend = named(new QPushButton("Send", this), "btnSend");
  btnQuit = named(new QPushButton("Quit", this), "btnQuit");
  g->addWidget(new QLabel("Recipient (Phone number):", this), 0, 0);
  g->addWidget(txtNumber, 0, 1);
  g->addWidget(new QLabel("Message:", this), 1, 0);
  g->addWidget(txtMessage, 1, 1);
  g->addWidget(txtLog, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnSend);
  buttons->addWidget(btnQuit);
  g->addLayout(buttons, 3, 0, 1, 2);
  connect(btnSend, &QPushButton::clicked, this, &frmSendSMS::btnSend_Click);
  connect(btnQuit, &QPushButton::clicked, this, &QWidget::close);
  connect(&modem_, &SmsModem::logLine, this, &frmSendSMS::LogModemLine);
  connect(&modem_, &SmsModem::finished, this, [this](SmsModem::Outcome o, const QString& message) {
    setSending(false);
    if (o == SmsModem::Outcome::Submitted) info(message);
    else critical(message);
  });
  centreOnFirstShow(this);
  SelectAllText(txtNumber);
}

void frmSendSMS::SetValues(QString xMNo, QString xMsg) {
  txtNumber->setText(xMNo);
  txtMessage->setText(xMsg);
  show();
}

void frmSendSMS::setSending(bool on) {
  for (QWidget* w : QList<QWidget*>{txtNumber, txtMessage, btnSend, btnQuit}) w->setEnabled(!on);
}

void frmSendSMS::btnSend_Click() {
  if (modem_.busy()) return;
  txtLog->clear();
  setSending(true);
  modem_.send(txtNumber->text(), txtMessage->text());
}

void frmSendSMS::LogModemLine(const QString& text) {
  txtLog->moveCursor(QTextCursor::End);
  txtLog->insertPlainText(now().toString("dd-MM-yyyy HH:mm:ss") + " " + text + "\r\n");
  txtLog->moveCursor(QTextCursor::End);
}

// No closing while a message is being sent.
void frmSendSMS::closeEvent(QCloseEvent* e) {
  if (modem_.busy()) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

CIRC_REGISTER_WINDOW(frmSendSMS);

}  // namespace circ
