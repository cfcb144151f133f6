#pragma once
// Sends one text message through the GSM modem and logs the conversation. The agent master
// hands over the number and a message with SetValues.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "masters/core/SmsModem.h"

namespace circ {

class frmSendSMS : public QWidget {
  Q_OBJECT
 public:
  explicit frmSendSMS(QWidget* parent = nullptr);
  Q_INVOKABLE void SetValues(QString xMNo, QString xMsg);
  void btnSend_Click();
  bool sending() const { return modem_.busy(); }

  QLineEdit *txtNumber, *txtMessage;
  QPlainTextEdit* txtLog;
  QPushButton *btnSend, *btnQuit;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void LogModemLine(const QString& text);
  void setSending(bool on);
  SmsModem modem_;
};

}  // namespace circ
