// The SMS window against a GSM modem stand-in on a real serial line: a pseudo-terminal pair
// made by socat, the window on one end and the stand-in on the other. The stand-in answers the
// AT commands a modem answers, takes messages in text and in PDU mode, and decodes each as the
// network would; it can keep ringing, and the test can pull the line away.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "common/core/Config.h"
#include "masters/core/SmsModem.h"
#include "masters/ui/frmSendSMS.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

// A message as the stand-in took it.
struct Delivered {
  QString number, text;
  int coding = -1;  // the PDU's data coding: 8 UCS-2; -1 text mode
};

class ModemStandIn : public QObject {
 public:
  explicit ModemStandIn(const QString& device) {
    fd_ = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(fd_, 0) << device.toStdString();
    termios t{};
    tcgetattr(fd_, &t);
    cfmakeraw(&t);
    tcsetattr(fd_, TCSANOW, &t);
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readLine(); });
    connect(&ring_, &QTimer::timeout, this, [this] { write("\r\nRING\r\n"); });
  }
  ~ModemStandIn() override {
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
  }
  // RING every `ms`, as a phone being called does, for as long as the stand-in lives.
  void ringEvery(int ms) { ring_.start(ms); }
  // Runs once the prompt for a message's text has been sent.
  std::function<void()> afterPrompt;

  QList<QByteArray> commands;
  QList<Delivered> delivered;

 private:
  void write(const QByteArray& b) {
    if (fd_ >= 0) [[maybe_unused]] ssize_t n = ::write(fd_, b.constData(), size_t(b.size()));
  }
  void readLine() {
    char buf[1024];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) return;
    in_.append(buf, int(n));
    for (;;) {
      if (body_) {
        const int z = in_.indexOf('\x1A');
        if (z < 0) return;
        take(in_.left(z));
        in_.remove(0, z + 1);
        body_ = false;
        continue;
      }
      const int cr = in_.indexOf('\r');
      if (cr < 0) return;
      const QByteArray command = in_.left(cr);
      in_.remove(0, cr + 1);
      if (in_.startsWith('\n')) in_.remove(0, 1);
      commands << command;
      answer(command);
    }
  }
  void answer(const QByteArray& c) {
    if (c == "AT") return write("\r\nOK\r\n");
    if (c == "AT+CMGF=0" || c == "AT+CMGF=1") {
      pduMode_ = c.endsWith('0');
      return write("\r\nOK\r\n");
    }
    if (c.startsWith("AT+CMGS=")) {
      const QByteArray arg = c.mid(8);
      if (pduMode_) {
        bool ok = false;
        pduLength_ = arg.toInt(&ok);
        if (!ok) return write("\r\nERROR\r\n");
      } else {
        if (!arg.startsWith('"') || !arg.endsWith('"')) return write("\r\nERROR\r\n");
        number_ = QString::fromLatin1(arg.mid(1, arg.size() - 2));
      }
      body_ = true;
      write("\r\n> ");
      if (afterPrompt) afterPrompt();
      return;
    }
    write("\r\nERROR\r\n");
  }
  // The text of a message: as it stands in text mode, decoded from the PDU in PDU mode.
  void take(const QByteArray& body) {
    if (!pduMode_) {
      delivered << Delivered{number_, QString::fromLatin1(body), -1};
      return write("\r\n+CMGS: 1\r\n\r\nOK\r\n");
    }
    const QByteArray pdu = QByteArray::fromHex(body);
    if (pdu.toHex().toUpper() != body || pdu.isEmpty() || pdu.size() - 1 - uchar(pdu[0]) != pduLength_)
      return write("\r\n+CMS ERROR: 304\r\n");
    int at = 1 + uchar(pdu[0]);           // past the service centre
    const uchar first = uchar(pdu[at++]);  // SMS-SUBMIT, with or without a validity period
    if ((first & 0x03) != 0x01) return write("\r\n+CMS ERROR: 304\r\n");
    ++at;  // message reference
    const int digits = uchar(pdu[at++]);
    const uchar type = uchar(pdu[at++]);
    QString number = type == 0x91 ? "+" : "";
    for (int i = 0; i < digits; ++i) {
      const uchar b = uchar(pdu[at + i / 2]);
      number += QChar('0' + ((i % 2) ? (b >> 4) : (b & 0x0F)));
    }
    at += (digits + 1) / 2;
    ++at;  // protocol
    const int coding = uchar(pdu[at++]);
    if ((first & 0x18) == 0x10) ++at;  // relative validity
    const int length = uchar(pdu[at++]);
    const QByteArray ud = pdu.mid(at);
    if (ud.size() != length || coding != 8) return write("\r\n+CMS ERROR: 304\r\n");
    QString text;
    for (int i = 0; i + 1 < ud.size(); i += 2) text += QChar(char16_t((uchar(ud[i]) << 8) | uchar(ud[i + 1])));
    delivered << Delivered{number, text, coding};
    write("\r\n+CMGS: 2\r\n\r\nOK\r\n");
  }

  int fd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QTimer ring_;
  QByteArray in_;
  bool body_ = false, pduMode_ = false;
  int pduLength_ = 0;
  QString number_;
};

// socat's pseudo-terminal pair: the window's end and the modem's end.
class SerialLine {
 public:
  SerialLine() {
    if (QStandardPaths::findExecutable("socat").isEmpty()) return;
    phone = dir.filePath("phone");
    modem = dir.filePath("modem");
    socat.start("socat", {"pty,raw,echo=0,link=" + phone, "pty,raw,echo=0,link=" + modem});
    QDeadlineTimer ready(20000);
    while (!(QFileInfo::exists(phone) && QFileInfo::exists(modem)) && !ready.hasExpired()) QThread::msleep(20);
  }
  ~SerialLine() { pullOut(); }
  bool available() const { return !phone.isEmpty(); }
  // The line goes away, as an unplugged modem's does.
  void pullOut() {
    if (socat.state() == QProcess::NotRunning) return;
    socat.terminate();
    socat.waitForFinished(10000);
  }
  QTemporaryDir dir;
  QProcess socat;
  QString phone, modem;
};

class SmsStandIn : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    SmsModem::setTiming({100, 100, 5, 2000});
  }
  void TearDown() override {
    SmsModem::setTiming({});
    DbTest::TearDown();
  }
  static void waitForEnd(frmSendSMS& w) { QTRY_VERIFY_WITH_TIMEOUT(!w.sending(), 120000); }
  // Sends as the clerk does and waits for the end of it.
  void send(frmSendSMS& w, const QString& number, const QString& text) {
    w.show();
    w.txtNumber->setText(number);
    w.txtMessage->setText(text);
    plat().clear();
    w.btnSend->click();
    waitForEnd(w);
  }
};

const QString kMalayalam = QString::fromUtf8("\u0d2c\u0d3f\u0d7d \u0d24\u0d41\u0d15 Rs 1500");

}  // namespace

// A Malayalam message reaches the network as those letters (UCS-2); an English one goes in text
// mode as the modem has always had it.
TEST_F(SmsStandIn, MalayalamGoesAsUcs2AndEnglishAsText) {
  SerialLine line;
  if (!line.available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh installs it)";
  struct Case {
    QString number, text;
    Delivered expected;
    QList<QByteArray> commands;
  } cases[] = {
      {"+919400012345", kMalayalam, {"+919400012345", kMalayalam, 8}, {"AT", "AT+CMGF=0", "AT+CMGS=44"}},
      {"9400012345", QString::fromUtf8("D\u00e9j\u00e0 vu"), {"9400012345", QString::fromUtf8("D\u00e9j\u00e0 vu"), 8},
       {"AT", "AT+CMGF=0", "AT+CMGS=27"}},
      {"9400012345", "Bill Rs 1500", {"9400012345", "Bill Rs 1500", -1}, {"AT", "AT+CMGF=1", "AT+CMGS=\"9400012345\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ModemStandIn modem(line.modem);
    Config::setValue("sms/device", line.phone);
    frmSendSMS w;
    send(w, c.number, c.text);
    EXPECT_EQ(plat().texts(), QStringList{"Message was submitted successfully."});
    EXPECT_EQ(modem.commands, c.commands);
    ASSERT_EQ(modem.delivered.size(), 1);
    EXPECT_EQ(modem.delivered[0].number, c.expected.number);
    EXPECT_EQ(modem.delivered[0].text, c.expected.text);
    EXPECT_EQ(modem.delivered[0].coding, c.expected.coding);
  }
}

// What one message cannot carry is said before anything is sent.
TEST_F(SmsStandIn, AUcs2MessageThatCannotGoIsRefusedBeforeSending) {
  SerialLine line;
  if (!line.available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh installs it)";
  ModemStandIn modem(line.modem);
  Config::setValue("sms/device", line.phone);
  struct Case {
    QString number, text, message;
  } cases[] = {
      {"94000 12345", kMalayalam,
       "A message in letters beyond English goes only to a number of digits (with a leading + for an international "
       "number)."},
      {"9400012345", kMalayalam.repeated(5), "A message in letters beyond English holds at most 70 characters; this one has 75."},
  };
  for (const Case& c : cases) {
    frmSendSMS w;
    send(w, c.number, c.text);
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
    EXPECT_TRUE(w.btnSend->isEnabled());
  }
  QTest::qWait(300);
  EXPECT_TRUE(modem.commands.isEmpty());
}

// A device that keeps talking cannot hold the window: every reply is read for a bounded time
// and judged as it stands (a prompt followed by RING is not the prompt), and the window can be
// closed at the end.
TEST_F(SmsStandIn, AModemThatKeepsRingingCannotHoldTheWindow) {
  SerialLine line;
  if (!line.available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh installs it)";
  ModemStandIn modem(line.modem);
  modem.ringEvery(50);
  Config::setValue("sms/device", line.phone);
  frmSendSMS w;
  send(w, "9400012345", kMalayalam);
  ASSERT_EQ(plat().texts().size(), 1);
  // The prompt came with RING around it (before or after, as the rings fell).
  EXPECT_TRUE(plat().lastText().startsWith("Unexpected response: \"")) << plat().lastText().toStdString();
  EXPECT_TRUE(plat().lastText().contains("\r\n> ") && plat().lastText().contains("\r\nRING\r\n"));
  EXPECT_EQ(modem.commands, (QList<QByteArray>{"AT", "AT+CMGF=0", "AT+CMGS=43"}));
  EXPECT_TRUE(modem.delivered.isEmpty());
  // Each of the three replies was cut at the bound, RING after RING.
  EXPECT_EQ(w.txtLog->toPlainText().count("Still receiving after 2 s; the reply is taken as it stands."), 3);
  w.close();
  EXPECT_FALSE(w.isVisible());
}

// The line goes away after the prompt: the window says the modem stopped answering.
TEST_F(SmsStandIn, ALineThatGoesAwaySaysTheModemStoppedAnswering) {
  SerialLine line;
  if (!line.available()) GTEST_SKIP() << "socat is not installed (scripts/install-deps.sh installs it)";
  ModemStandIn modem(line.modem);
  modem.afterPrompt = [&] { QTimer::singleShot(0, [&] { line.pullOut(); }); };
  Config::setValue("sms/device", line.phone);
  frmSendSMS w;
  send(w, "9400012345", "Bill Rs 1500");
  EXPECT_EQ(plat().texts(), QStringList{"The modem stopped answering."});
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_TRUE(modem.delivered.isEmpty());
  EXPECT_TRUE(w.btnSend->isEnabled());
  EXPECT_TRUE(w.btnQuit->isEnabled());
}
