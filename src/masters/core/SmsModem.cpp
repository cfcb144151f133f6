#include "masters/core/SmsModem.h"

#include <QSerialPort>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include "common/core/Config.h"

namespace circ {

namespace {
SmsModem::Timing g_timing;

QByteArray toDevice(const QString& s) {
  QStringEncoder e(QStringConverter::System);
  return e(s);
}
QString fromDevice(const QByteArray& b) {
  QStringDecoder d(QStringConverter::System);
  return d(b);
}

}  // namespace

void SmsModem::setTiming(const Timing& t) { g_timing = t; }
SmsModem::Timing SmsModem::timing() { return g_timing; }

QString SmsModem::device() { return Config::value("sms/device", "/dev/ttyS1"); }
QString SmsModem::defaultNumber() { return Config::value("sms/default_number", ""); }

SmsModem::SmsModem(QObject* parent) : QObject(parent) {
  window_.setSingleShot(true);
  silentWait_.setSingleShot(true);
  connect(&window_, &QTimer::timeout, this, &SmsModem::readWindowEnded);
  connect(&silentWait_, &QTimer::timeout, this, &SmsModem::startRead);
}

SmsModem::~SmsModem() = default;

QString SmsModem::failureText(const QString& reply) {
  if (reply.isEmpty()) return "No answer from phone";
  if (replyHasError(reply)) return "Phone returned an error.";
  if (replyHasCmsError(reply)) return "A network error occurred.";
  return "Unexpected response: \"" + reply + "\"";
}

bool SmsModem::needsUcs2(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7E || (c.unicode() < 0x20 && c != '\r' && c != '\n')) return true;
  return false;
}

QByteArray SmsModem::ucs2Pdu(const QString& number, const QString& text, QString* problem) {
  const bool international = number.startsWith('+');
  const QString digits = international ? number.mid(1) : number;
  if (digits.isEmpty() || digits.size() > 20 || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; })) {
    *problem = QStringLiteral("A message in letters beyond English goes only to a number of digits (with a leading + "
                              "for an international number).");
    return {};
  }
  if (text.size() > 70) {
    *problem = QStringLiteral("A message in letters beyond English holds at most 70 characters; this one has %1.")
                   .arg(text.size());
    return {};
  }
  auto hex = [](int octet) { return QByteArray::number(octet, 16).rightJustified(2, '0').toUpper(); };
  // No service centre of our own; SMS-SUBMIT with a relative validity; message reference 0.
  QByteArray pdu = "00" "11" "00";
  pdu += hex(int(digits.size())) + (international ? "91" : "81");
  QByteArray bcd = digits.toLatin1();
  if (bcd.size() % 2) bcd += 'F';
  for (qsizetype i = 0; i < bcd.size(); i += 2) pdu += bcd.mid(i + 1, 1) + bcd.mid(i, 1);
  // Protocol 0, UCS-2, valid for four days.
  pdu += "00" "08" "AA";
  QByteArray ud;
  for (QChar c : text) ud += hex(c.unicode() >> 8) + hex(c.unicode() & 0xFF);
  pdu += hex(int(ud.size() / 2)) + ud;
  return pdu;
}

void SmsModem::send(const QString& number, const QString& text) {
  if (busy()) return;
  number_ = number;
  text_ = text;
  pdu_.clear();
  if (needsUcs2(text)) {
    QString problem;
    pdu_ = ucs2Pdu(number, text, &problem);
    if (pdu_.isEmpty()) {
      emit logLine(problem);
      emit finished(Outcome::Failed, problem);
      return;
    }
  }
  buffer_.clear();
  port_ = std::make_unique<QSerialPort>();
  port_->setPortName(device());
  port_->setBaudRate(QSerialPort::Baud19200);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::HardwareControl);
  if (!port_->open(QIODevice::ReadWrite)) {
    const QString m = portErrorText();
    port_.reset();
    emit finished(Outcome::PortError, m);
    return;
  }
  // Lines a device refuses (a pseudo-terminal has neither) are noted; the modem may still answer.
  if (!port_->setDataTerminalReady(true)) emit logLine("DTR not set: " + port_->errorString());
  if (!port_->setRequestToSend(true)) emit logLine("RTS not set: " + port_->errorString());
  port_->clearError();
  connect(port_.get(), &QSerialPort::readyRead, this, [this] { buffer_ += port_->readAll(); });
  // A write or read that fails once the port is open (the device gone, a line error) ends the
  // send as a port that cannot be opened does.
  connect(port_.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
    if (e == QSerialPort::NoError || !port_ || stage_ == Stage::Idle) return;
    // The line went away (the modem unplugged or switched off): the port's own words for it
    // ("Inappropriate ioctl for device") go to the log.
    emit logLine(portErrorText());
    emit logLine(kStoppedAnswering);
    finish(Outcome::PortError, kStoppedAnswering);
  });
  stage_ = Stage::At;
  sendLine("AT\r\n");
}

QString SmsModem::portErrorText() const {
  return QString("Error: %1 - %2").arg(int(port_->error())).arg(port_->errorString());
}

void SmsModem::sendLine(const QByteArray& text) {
  buffer_.clear();
  emit logLine("<< " + fromDevice(text));
  port_->write(text);
  if (!port_) return;  // the write failed and ended the send
  reply_.clear();
  startRead();
}

void SmsModem::startRead() {
  reading_.start();
  continueRead();
}

void SmsModem::continueRead() { window_.start(g_timing.readWindowMs); }

void SmsModem::readWindowEnded() {
  if (!port_) return;
  buffer_ += port_->readAll();
  if (!port_) return;  // the read failed and ended the send
  const QByteArray taken = buffer_;
  buffer_.clear();
  if (!taken.isEmpty()) reply_ += fromDevice(taken);
  if (!taken.isEmpty() && reading_.elapsed() < g_timing.readLimitMs) {
    continueRead();
    return;
  }
  if (!taken.isEmpty())
    emit logLine(QStringLiteral("Still receiving after %1 s; the reply is taken as it stands.")
                     .arg(g_timing.readLimitMs / 1000.0));
  const QString reply = reply_;
  reply_.clear();
  if (!reply.isEmpty()) emit logLine(">> " + reply);
  replyRead(reply);
}

void SmsModem::replyRead(const QString& reply) {
  switch (stage_) {
    case Stage::At:
    case Stage::TextMode:
      if (!replyHasOk(reply)) return fail(reply);
      if (stage_ == Stage::At) {
        stage_ = Stage::TextMode;
        sendLine(pdu_.isEmpty() ? "AT+CMGF=1\r\n" : "AT+CMGF=0\r\n");
      } else {
        stage_ = Stage::Recipient;
        // PDU mode names the PDU's length in octets, the service centre's octet not counted.
        sendLine(pdu_.isEmpty() ? toDevice("AT+CMGS=\"" + number_ + "\"\r\n")
                                : "AT+CMGS=" + QByteArray::number(pdu_.size() / 2 - 1) + "\r\n");
      }
      return;
    case Stage::Recipient: {
      // The prompt must end the reply and stand in it only there.
      const int at = reply.indexOf("> ");
      if (at < 0 || at != reply.size() - 2) return fail(reply);
      stage_ = Stage::Text;
      pass_ = 1;
      collected_.clear();
      sendLine((pdu_.isEmpty() ? toDevice(text_) : pdu_) + QByteArray(1, '\x1A'));
      return;
    }
    case Stage::Text:
      resultPass(reply);
      return;
    case Stage::Idle:
      return;
  }
}

void SmsModem::resultPass(const QString& reply) {
  collected_ += reply;
  if (replyHasOk(collected_)) return finish(Outcome::Submitted, "Message was submitted successfully.");
  if (replyIsFailure(collected_)) return fail(collected_);
  if (reply.isEmpty()) emit logLine("Nothing new received, waiting 2s...");
  if (++pass_ > g_timing.resultPasses) {
    // The last pass waits too before the outcome.
    if (reply.isEmpty()) {
      QTimer::singleShot(g_timing.silentWaitMs, this, [this] { fail(collected_); });
      return;
    }
    return fail(collected_);
  }
  if (reply.isEmpty()) silentWait_.start(g_timing.silentWaitMs);
  else startRead();
}

void SmsModem::fail(const QString& reply) {
  const QString text = failureText(reply);
  emit logLine(text);
  finish(Outcome::Failed, text);
}

void SmsModem::finish(Outcome o, const QString& message) {
  window_.stop();
  silentWait_.stop();
  stage_ = Stage::Idle;
  if (port_) {
    // The port may be the sender of the signal that ends the send: it goes once that returns.
    port_->disconnect(this);
    port_->close();
    port_.release()->deleteLater();
  }
  emit finished(o, message);
}

}  // namespace circ
