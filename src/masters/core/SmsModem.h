#pragma once
// Sending one text message through a GSM modem on a serial port with the text-mode AT commands:
// AT, AT+CMGF=1, AT+CMGS="<number>" answered by the "> " prompt, then the text and Ctrl-Z.
// A text with any character beyond ASCII (Malayalam) goes in PDU mode as UCS-2 instead:
// AT+CMGF=0, AT+CMGS=<length>, then the PDU in hex and Ctrl-Z; text mode would send its bytes
// in the modem's own character set, where they are not those letters.
// Driven by the port's readyRead and timers (nothing blocks): each reply is read in windows of
// one second for as long as a window brings new text, but never longer than readLimitMs (a
// device that keeps talking, RING after RING, cannot hold the window); the result of the text
// is awaited in at most five passes, with a two-second wait after each silent one.
#include <QByteArray>
#include <QElapsedTimer>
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
    int readLimitMs = 10000;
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

  // Whether the text goes as UCS-2: it holds a character beyond printable ASCII.
  static bool needsUcs2(const QString& text);
  // The SMS-SUBMIT PDU of a UCS-2 message in hex (the service centre the modem's own), or
  // empty with the reason: the number must be digits (a leading + for an international
  // number) and the text at most 70 characters, all one message holds.
  static QByteArray ucs2Pdu(const QString& number, const QString& text, QString* problem);
  static inline const QString kStoppedAnswering = QStringLiteral("The modem stopped answering.");

 signals:
  // A line of the conversation ("<< " sent, ">> " received, failures, waits).
  void logLine(const QString& text);
  // The end of a send: the message to show (empty: none).
  void finished(SmsModem::Outcome outcome, const QString& message);

 private:
  enum class Stage { Idle, At, TextMode, Recipient, Text };
  void sendLine(const QByteArray& text);
  void startRead();
  void continueRead();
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
  QByteArray pdu_;  // the text as a UCS-2 PDU; empty: text mode
  QElapsedTimer reading_;
  Stage stage_ = Stage::Idle;
  int pass_ = 0;
};

}  // namespace circ
