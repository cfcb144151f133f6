#pragma once
// Sending one text message through a GSM modem on a serial port with the text-mode AT commands:
// AT, AT+CMGF=1, AT+CMGS="<number>" answered by the "> " prompt, then the text and Ctrl-Z.
// Driven by the port's readyRead and timers (nothing blocks): each reply is read in windows of
// one second for as long as a window brings new text; the result of the text is awaited in at
// most five passes, with a two-second wait after each silent one.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QSerialPort;

namespace circ {

class SmsModem : public QObject {
  Q_OBJECT
 public:
  struct Timing {
    int readWindowMs = 1000;
    int silentWaitMs = 2000;
    int resultPasses = 5;
  };
  // Tests shorten the windows; the sequence and its decisions stay the same.
  static void setTiming(const Timing& t);
  static Timing timing();

  // The device of the modem ("[sms] device", the second serial port by default).
  static QString device();
  static QString defaultNumber();

  explicit SmsModem(QObject* parent = nullptr);
  ~SmsModem() override;

  void send(const QString& number, const QString& text);
  bool busy() const { return stage_ != Stage::Idle; }

  enum class Outcome { Submitted, Failed, PortError };

  // Reply tests: a case-sensitive search anywhere in the reply.
  static bool replyHasOk(const QString& r) { return r.contains("\r\nOK\r\n"); }
  static bool replyHasError(const QString& r) { return r.contains("\r\nERROR\r\n"); }
  static bool replyHasCmsError(const QString& r) { return r.contains("\r\n+CMS ERROR:"); }
  static bool replyIsFailure(const QString& r) { return replyHasError(r) || replyHasCmsError(r); }
  static QString failureText(const QString& reply);

 signals:
  // A line of the conversation ("<< " sent, ">> " received, failures, waits).
  void logLine(const QString& text);
  // The end of a send: the message to show (empty: none).
  void finished(SmsModem::Outcome outcome, const QString& message);

 private:
  enum class Stage { Idle, At, TextMode, Recipient, Text };
  void sendLine(const QByteArray& text);
  void startRead();
  void readWindowEnded();
  void replyRead(const QString& reply);
  void resultPass(const QString& reply);
  void fail(const QString& reply);
  void finish(Outcome o, const QString& message);
  // "Error: " and the port's error number and text.
  QString portErrorText() const;

  std::unique_ptr<QSerialPort> port_;
  QTimer window_;
  QTimer silentWait_;
  QByteArray buffer_;  // ReceiveBuffer
  QString reply_;      // the reply being read
  QString collected_;  // everything since the text
  QString number_, text_;
  Stage stage_ = Stage::Idle;
  int pass_ = 0;
};

}  // namespace circ
