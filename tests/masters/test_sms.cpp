// Sending a text message through the modem, without a modem: a pseudo-terminal pair whose
// slave side is the configured device, and the test answering on the master side.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSocketNotifier>
#include <QtTest/QTest>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "common/core/Config.h"
#include "masters/core/SmsModem.h"
#include "masters/ui/frmSendSMS.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

// The modem's side of the line: each command received (a line, or the text up to Ctrl-Z) is
// answered with the next scripted reply; an empty reply answers nothing, kHangUp closes the
// modem's side (the device is gone: reading or writing the port fails).
class PtyModem : public QObject {
 public:
  explicit PtyModem(QList<QByteArray> replies) : replies_(std::move(replies)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    slaveName_ = QString::fromLocal8Bit(ptsname(master_));
    // Kept open, so the master side never sees the line hang up between two sends.
    holder_ = ::open(slaveName_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readCommands(); });
  }
  ~PtyModem() override {
    delete notifier_;
    ::close(holder_);
    if (master_ >= 0) ::close(master_);
  }
  static inline const QByteArray kHangUp = "<hang up>";
  const QString& slave() const { return slaveName_; }
  void write(const QByteArray& b) { EXPECT_EQ(::write(master_, b.constData(), b.size()), b.size()); }
  QList<QByteArray> commands;

 private:
  void readCommands() {
    char buf[512];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return;
    in_.append(buf, int(n));
    for (;;) {
      int end = in_.indexOf("\r\n");
      int cut = end < 0 ? -1 : end + 2;
      if (const int z = in_.indexOf('\x1A'); z >= 0 && (cut < 0 || z < end)) cut = z + 1;
      if (cut < 0) return;
      commands << in_.left(cut);
      in_.remove(0, cut);
      const QByteArray reply = replies_.value(next_++);
      if (reply == kHangUp) {
        delete notifier_;
        notifier_ = nullptr;
        ::close(master_);
        master_ = -1;
        return;
      }
      if (!reply.isEmpty()) write(reply);
    }
  }
  QList<QByteArray> replies_;
  int next_ = 0;
  int master_ = -1, holder_ = -1;
  QString slaveName_;
  QByteArray in_;
  QSocketNotifier* notifier_ = nullptr;
};

class SmsTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    SmsModem::setTiming({100, 100, 5});
  }
  void TearDown() override {
    SmsModem::setTiming({});
    DbTest::TearDown();
  }
  static void waitForEnd(frmSendSMS& w) { QTRY_VERIFY_WITH_TIMEOUT(!w.sending(), 120000); }
};

const QByteArray kOk = "\r\nOK\r\n";

}  // namespace

TEST_F(SmsTest, ConversationsAndTheirOutcomes) {
  struct Case {
    const char* name;
    QList<QByteArray> replies;
    QString message;
    Icon icon;
    int commands;
  } cases[] = {
      {"an echoing modem", {"AT\r\r\nOK\r\n", "AT+CMGF=1\r\r\nOK\r\n", "AT+CMGS=\"9400\"\r\r\n> ", "\r\n+CMGS: 12\r\n" + kOk},
       "Message was submitted successfully.", Icon::Information, 4},
      {"prompt followed by more", {kOk, kOk, "\r\n> more"}, "Unexpected response: \"\r\n> more\"", Icon::Critical, 3},
      {"ERROR", {"\r\nERROR\r\n"}, "Phone returned an error.", Icon::Critical, 1},
      {"+CMS ERROR", {kOk, kOk, "\r\n> ", "\r\n+CMS ERROR: 500\r\n"}, "A network error occurred.", Icon::Critical, 4},
      {"silence", {}, "No answer from phone", Icon::Critical, 1},
      {"a reference without OK", {kOk, kOk, "\r\n> ", "\r\n+CMGS: 12\r\n"},
       "Unexpected response: \"\r\n+CMGS: 12\r\n\"", Icon::Critical, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyModem modem(c.replies);
    Config::setValue("sms/device", modem.slave());
    frmSendSMS w;
    w.show();
    w.txtNumber->setText("9400");
    w.txtMessage->setText("Hello");
    plat().clear();
    w.btnSend->click();
    EXPECT_FALSE(w.btnQuit->isEnabled());
    waitForEnd(w);
    ASSERT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(plat().messages[0].icon, c.icon);
    const QList<QByteArray> sent{"AT\r\n", "AT+CMGF=1\r\n", "AT+CMGS=\"9400\"\r\n", "Hello\x1A"};
    EXPECT_EQ(modem.commands, sent.mid(0, c.commands));
    EXPECT_TRUE(w.btnSend->isEnabled());
    EXPECT_TRUE(w.txtNumber->isEnabled());
    EXPECT_TRUE(w.txtLog->toPlainText().contains(" << AT")) << w.txtLog->toPlainText().toStdString();
  }
}

// The final OK comes in the third pass: the two silent passes before it are logged, and the
// window cannot be closed while it waits.
TEST_F(SmsTest, FinalOkInTheThirdPass) {
  PtyModem modem({kOk, kOk, "\r\n> "});
  Config::setValue("sms/device", modem.slave());
  frmSendSMS w;
  w.show();
  int silent = 0;
  QObject::connect(w.txtLog, &QPlainTextEdit::textChanged, &w, [&] {
    const int now = w.txtLog->toPlainText().count("Nothing new received, waiting 2s...");
    if (now == 2 && silent == 1) modem.write(kOk);
    silent = now;
  });
  w.btnSend->click();
  w.close();
  EXPECT_TRUE(w.isVisible());  // refused while sending
  waitForEnd(w);
  EXPECT_EQ(plat().texts(), QStringList{"Message was submitted successfully."});
  EXPECT_EQ(w.txtLog->toPlainText().count("Nothing new received, waiting 2s..."), 2);
  w.close();
  EXPECT_FALSE(w.isVisible());
}

// A port that cannot be opened: the error's number and text, and the window usable again.
TEST_F(SmsTest, PortThatCannotBeOpened) {
  Config::setValue("sms/device", tmp.filePath("no-such-port"));
  frmSendSMS w;
  w.SetValues("9876", "Due");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.txtMessage->text(), "Due");
  w.btnSend->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().startsWith("Error: ")) << plat().lastText().toStdString();
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_TRUE(w.btnSend->isEnabled());
  // The agent master reaches SetValues by name.
  EXPECT_TRUE(QMetaObject::invokeMethod(&w, "SetValues", Q_ARG(QString, "1"), Q_ARG(QString, "x")));
  EXPECT_EQ(w.txtNumber->text(), "1");
}

// The device fails after the port is open (the modem's side hangs up after "AT+CMGF=1"): the
// send ends at once saying the modem stopped answering, the port's error number and text in
// the log, not as a silent phone.
TEST_F(SmsTest, ADeviceThatFailsOnceOpenEndsWithTheError) {
  SmsModem::setTiming({2000, 2000, 5});
  PtyModem modem({kOk, PtyModem::kHangUp});
  Config::setValue("sms/device", modem.slave());
  frmSendSMS w;
  w.show();
  w.btnSend->click();
  waitForEnd(w);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().lastText(), "The modem stopped answering.");
  const QString log = w.txtLog->toPlainText();
  EXPECT_TRUE(log.contains(QRegularExpression(" Error: \\d+ - [^\\n]+\\n[^\\n]* The modem stopped answering\\.\\s*$")))
      << log.toStdString();
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_FALSE(w.txtLog->toPlainText().contains("No answer from phone")) << w.txtLog->toPlainText().toStdString();
  EXPECT_TRUE(w.btnSend->isEnabled());
  EXPECT_TRUE(w.btnQuit->isEnabled());
}
