/*
 * Checks receipt slips from the text on the paper to the mark in the database. The layout tests
 * compare the lines of a slip one by one, with feeds and column widths. The printing tests put a
 * shell command in place of the spooler and follow the order of a print: the file is written, the
 * spooler takes it, and only then are the stored rows marked as printed. The mark depends on
 * SlipData::shown, the record as it was read for the window, so a test has to store the rows
 * before it reads that record.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <iostream>

#include "ReceiptFixture.h"
#include "support/HeldRow.h"
#include "support/PrivateCups.h"
#include "support/PrnLines.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/PdcStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "common/core/AmountInWords.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/Registry.h"

using namespace circ;

namespace {

// `shown` isn't filled here. That is enough for tests that only build lines; a test that prints
// has to set it, as shownSlip() does for a receipt.
SlipData slip(int payType, bool security) {
  SlipData d;
  d.receiptNo = "ZR000007";
  d.receiptCode = "ZR000007";
  d.date = QDate(2012, 12, 11);
  d.agentCode = "A1";
  d.agentName = "Ravi Stores";
  d.location = "Kottayam";
  d.amountText = "1500.50";
  d.remarks = "Nov bill";
  d.payType = payType;
  d.chequeNo = "000123";
  d.chequeDate = QDate(2012, 12, 9);
  d.bankName = "State Bank, Pala";
  d.security = security;
  return d;
}

QString sp(int n) { return QString(n, ' '); }

class ReceiptSlipTest : public test::ReceiptFixture {
 protected:
  // The slip of receipt ZR000007 with the receipt as its window shows it now.
  SlipData shownSlip(int payType, bool security) {
    // The record is read at the time of the call. Rows stored or changed later count as changes
    // made since the slip was shown, so call this after the rows are in place.
    SlipData d = slip(payType, security);
    d.shown = ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(d.receiptCode));
    return d;
  }
};

}  // namespace

TEST_F(ReceiptSlipTest, BothLayoutsLineByLine) {
  Config::setValue("company/cin_ZQ", "U22121KL1999PTC012345");
  Config::setValue("company/office_phone2", "0481-2560001");
  // Padded to 80 columns and, through the last argument, cut there when the words are longer.
  const QString words = AmountInWords(Money::parse("1500.50")).leftJustified(80, ' ', true);
  const QString name = sp(20) + QString("Ravi Stores, Kottayam").leftJustified(40);
  // 67 blanks and a field of 13 make 80 columns, with the code at the right edge.
  const QString agent = sp(67) + QString("A1").rightJustified(13);
  const QString remarks = QString("Nov bill").leftJustified(80);
  const QString cheque = sp(10) + QString("000123").leftJustified(12) + sp(10) + QString("09-Dec-2012").leftJustified(15);
  const QString bank = QString("State Bank, Pala").leftJustified(40);
  // Without the printer codes this is 5 + 8 + 7 + 47 + 13 = 80 columns. In the security line
  // below, 27 + 16 + 2 = 45 columns stand in place of the 47, so its date begins two columns
  // further left.
  const QString sales = sp(5) + "\\DZR000007" + sp(7) + "\\d" + sp(47) + QString("11-12-2012").rightJustified(13);
  const QString security = sp(5) + "\\DZR000007" + sp(7) + "\\d" + sp(27) + QString("SECURITY").leftJustified(16) +
                           sp(2) + QString("11-12-2012").rightJustified(13);
  // The name is centred in 40 columns: 12 + 16 + 12. The line below is centred in 120, where 27
  // characters leave 93 blanks; they are split 46 and 47, the odd one on the right.
  const QString heading = "\\D\\E" + sp(12) + "TARVESSA PVT LTD" + sp(12) + "\\d\\e";
  const QString cinLine = "\\C\\D" + sp(46) + "CIN : U22121KL1999PTC012345" + sp(47) + "\\d\\c";

  struct Case {
    const char* name;
    ReceiptSlip::Layout layout;
    int payType;
    bool security;
    // rrev is the number of \\R codes on the first line, which stays as an empty line when it is
    // 0. rfwd is the number of empty lines added at the end.
    int rrev, rfwd;
    QStringList lines;
  };
  // A slip has 24 lines before the forward feed in both layouts, with or without a cheque: the
  // cash case ends its 24 with empty lines where the cheque and the bank would stand. Feeds of 0,
  // 5 and 1 therefore give 24, 29 and 25 lines. The count matters because the next slip starts
  // where this one ends.
  const std::vector<Case> cases = {
      {"heading, cash, three reverse feeds", ReceiptSlip::Layout::Heading, 0, false, 3, 0,
       {"\\R\\R\\R", heading, cinLine, "", "", "", agent, sales, "", name, "", words, "", remarks, "",
        "\\E" + sp(15) + "Rs : " + QString("1500.50").leftJustified(12) + "\\e", "", "", "", "", "", "", "", ""}},
      {"heading, cheque, security, five lines after", ReceiptSlip::Layout::Heading, 1, true, 0, 5,
       {"", heading, cinLine, "", "", "", agent, security, "", name, "", words, "", remarks, "",
        "\\E" + sp(15) + "Rs : " + QString("1500.50").leftJustified(12) + "\\e", "", cheque, "", "", bank, "", "", "",
        "", "", "", "", ""}},
      {"telephone, cheque", ReceiptSlip::Layout::Telephone, 2, false, 1, 1,
       {"\\R", "", sp(66) + QString("0481-2560001").leftJustified(14), "", "", "", "", agent, sales, "", name, "",
        words, "", remarks, "", "\\E" + QString("1500.50").rightJustified(12) + "\\e", "", cheque, "", "", bank, "", "",
        ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::prnFileLines(ReceiptSlip::lines(slip(c.payType, c.security), c.layout, ctx().ProductCode, c.rrev, c.rfwd)), c.lines);
  }
  // The evening paper's heading names its own company.
  ctx().ProductCode = "BRV";
  // Index 1 is the heading, as index 0 is the feed line. The longer name of 31 characters leaves 9
  // of the 40 columns, 4 on the left and 5 on the right.
  EXPECT_EQ(prnFileText(ReceiptSlip::lines(slip(0, false), ReceiptSlip::Layout::Heading, ctx().ProductCode, 0, 0)[1]),
            "\\D\\E" + sp(4) + "TARVESSA COMMUNICATIONS PVT LTD" + sp(5) + "\\d\\e");
}

TEST_F(ReceiptSlipTest, CopiesOfTheCopiesBox) {
  // The number at the start of the text counts and the rest is ignored, so 1x gives 1. Halves go
  // to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Negative numbers and texts without a
  // number give 0.
  const std::vector<std::pair<QString, int>> cases = {
      {"", 0}, {"abc", 0}, {"2", 2}, {"2.5", 2}, {"3.5", 4}, {"-1", 0}, {"1x", 1}};
  for (const auto& [text, n] : cases) EXPECT_EQ(ReceiptSlip::copies(text), n) << text.toStdString();
}

TEST_F(ReceiptSlipTest, PrintWritesAFilePerCopyMarksTheLinesAndStoresTheCount) {
  // A spooler that keeps a copy of every file it is given.
  const QString spooled = tmp.filePath("spooled");
  QDir().mkpath(spooled);
  // The file's path follows the command, so cp copies it into the folder. Both spooler settings
  // lead there, whichever of them a layout uses.
  Config::setValue("print/spooler", "cp -t \"" + spooled + "\"");
  Config::setValue("print/second_spooler", "cp -t \"" + spooled + "\"");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "2");
  storedReceipt("ZL000010", "ZAV", {2012, 12, 11}, "1000");
  // The update has no WHERE, so it reaches every line stored so far. It is repeated after the
  // second line, and ZL000011 is stored only after that, which keeps it out of voucher ZR000007.
  db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000007'");
  storedReceipt("WL000010", "WKLY", {2012, 12, 11}, "500.50");
  db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000007'");
  storedReceipt("ZL000011", "ZAV", {2012, 12, 11}, "5");  // another receipt

  const QStringList files = ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), shownSlip(0, false), "2");
  ASSERT_EQ(files.size(), 2);
  EXPECT_NE(files[0], files[1]);
  for (const QString& f : files) {
    // Printed, so no longer in the data folder; the spooler had it whole.
    EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    QFile file(QDir(spooled).filePath(QFileInfo(f).fileName()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // 24 lines of the slip and the 2 of RFWD, each ended by a carriage return and a line feed.
    EXPECT_EQ(text.count("\r\n"), 26);
    EXPECT_TRUE(text.contains("TARVESSA PVT LTD"));
  }
  EXPECT_EQ(QDir(Config::dataFolder()).entryList({"rcpt_*.prn"}), QStringList{});
  // Both lines of the voucher are marked although they belong to different products, and the line
  // of the other receipt isn't.
  EXPECT_EQ(rows("SELECT rec_no, rec_print_flag FROM circ_receipt ORDER BY rec_no"),
            (QStringList{"WL000010|1", "ZL000010|1", "ZL000011|0"}));
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "2");

  // The second layout marks nothing; an empty box prints nothing and stores 0.
  db().exec("UPDATE circ_receipt SET rec_print_flag = 0");
  // Switches print() to the second layout. The flags were set back to 0 just before, so the sum
  // below shows whether this print marked a line.
  Registry::set("PSET", "PSET", "1");
  EXPECT_EQ(ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), shownSlip(0, false), "1").size(), 1);
  EXPECT_EQ(db().scalar("SELECT SUM(rec_print_flag) FROM circ_receipt").toInt(), 0);
  EXPECT_TRUE(ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), shownSlip(0, false), "").isEmpty());
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "0");

  // Feeds that are not whole numbers fail the copy with the message, and say which.
  Registry::set("RECEIPT", "RFWD", "x");
  // Only the message of the next print should be looked at.
  plat().clear();
  EXPECT_TRUE(ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), shownSlip(0, false), "1").isEmpty());
  EXPECT_EQ(plat().lastText(), "File Cannot be Printed.   \n\nThe workstation's setting RFWD (section RECEIPT, the paper "
                               "feed around a slip) is not a whole number; it is kept in " +
                                   Registry::file() + ".");
}

// A slip is marked printed only once the print system has taken its job: a queue that does not
// exist, a spooler that fails or one that does not finish in time leave both kinds of receipt
// unmarked (so a general receipt can still be cancelled), say why, and leave no file behind.
TEST_F(ReceiptSlipTest, ASlipIsMarkedPrintedOnlyOnceThePrintSystemTookIt) {
  // The cases that need a print system run against this private one, so no printer of the machine
  // is used. Where it can't be set up, missing() gives the reason and those cases are skipped,
  // while the other two still run.
  test::PrivateCups cups;
  const bool haveCups = cups.missing().isEmpty();
  if (haveCups) cups.addRawQueue("slips");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  // Two seconds, far less than the 30 the last case sleeps, so that case ends on the time limit.
  Config::setValue("print/timeout", 2);
  storedReceipt("ZL000010", "ZAV", {2012, 12, 11}, "1000");
  db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000007'");
  db().exec("INSERT INTO circ_genreceipt (grec_no, unit_code, grec_print_flag) VALUES ('GR00007', 'U01', 0)");
  GeneralSlipData general;
  general.receiptNo = "GR00007";
  general.date = QDate(2012, 12, 11);
  general.partyName = "Walk In";
  general.amountText = "1250";
  // The general receipt has its own stored image, which plays the part that the shown parts play
  // for a circulation receipt.
  general.shown = ShownRecord::read(db(), {ShownRecord::partOf(GeneralReceiptStore::image(WorkingYear::current(), "GR00007"))});
  const QString spool = QString(CIRC_SPOOL_TOOL);
  struct Case {
    const char* name;
    QString spooler;
    bool accepted;
    // Only the start is compared, because more text may follow it. An accepted case has no reason
    // and expects no message at all.
    QString reason;  // the start of it
    bool needsCups;
  } cases[] = {
      {"a raw queue of the print system", spool + " -d slips", true, "", true},
      {"a queue that does not exist", spool + " -d nosuchqueue", false,
       "The print system (CUPS at " + cups.server() + ") has no printer \"nosuchqueue\"", true},
      {"a spooler that fails", "false", false, "The spooler \"false\" ended with exit code 1.", false},
      {"a spooler that does not finish in time", "sh -c \"sleep 30\" spooler", false,
       "The spooler \"sh\" did not finish within 2 seconds; the print was stopped.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsCups && !haveCups) {
      std::cout << "skipped, " << cups.missing().toStdString() << "\n";
      continue;
    }
    Config::setValue("print/spooler", c.spooler);
    // The accepted case sets both flags to 1. Without this reset a later case would find that mark
    // and seem to have recorded a refused print.
    db().exec("UPDATE circ_receipt SET rec_print_flag = 0");
    db().exec("UPDATE circ_genreceipt SET grec_print_flag = 0");
    plat().clear();
    SlipData circulation = shownSlip(0, false);
    // \\C is one of the codes used in the slip's own heading lines, so typed text that holds it
    // must not be taken for a code.
    circulation.location = "12\\C MARKET ROAD";  // as typed: never a printer mode
    EXPECT_EQ(ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), circulation, "1").size(), c.accepted ? 1 : 0);
    EXPECT_EQ(ReceiptSlip::printGeneral(WorkingYear::current(), WorkSession::current(), general, "1").size(), c.accepted ? 1 : 0);
    const QString flag = c.accepted ? "1" : "0";
    EXPECT_EQ(rows("SELECT rec_print_flag FROM circ_receipt"), QStringList{flag});
    EXPECT_EQ(rows("SELECT grec_print_flag FROM circ_genreceipt"), QStringList{flag});
    if (c.accepted) {
      EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
      // Two jobs are expected in the order of the calls above: the circulation slip first, the
      // general one second.
      const QList<QByteArray> jobs = cups.jobs("slips", 2);
      ASSERT_EQ(jobs.size(), 2);
      EXPECT_TRUE(jobs[0].contains("TARVESSA PVT LTD"));
      // The name line reaches the printer as typed, no printer code in it.
      EXPECT_TRUE(jobs[0].split('\n').contains(QByteArray(20, ' ') +
                                               QByteArray("Ravi Stores, 12\\C MARKET ROAD").leftJustified(40) + '\r'));
      EXPECT_TRUE(jobs[1].contains("GENERAL"));
    } else {
      // One message for either kind of slip, as both calls were refused.
      ASSERT_EQ(plat().texts().size(), 2);
      for (const QString& t : plat().texts())
        EXPECT_TRUE(t.startsWith("File Cannot be Printed.   \n\n" + c.reason)) << t.toStdString();
    }
    EXPECT_EQ(QDir(Config::dataFolder()).entryList({"rcpt_*.prn"}), QStringList{});
  }
}

// The program is closed while a slip waits for its spooler: the end is not held, the print is
// stopped and not recorded, and the reason says what stopped it (not a bound that never passed);
// a copy begun after that is stopped at once, the same way.
TEST_F(ReceiptSlipTest, TheProgramsEndStopsASlipAndSaysSo) {
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  // Longer than the 30 seconds the spooler sleeps, so the time limit can't be what stops the
  // print.
  Config::setValue("print/timeout", 60);
  Config::setValue("print/spooler", "sh -c \"sleep 30\" spooler");
  storedReceipt("ZL000010", "ZAV", {2012, 12, 11}, "1000");
  db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000007'");
  plat().clear();
  // Asks the application to end 300 ms from now, while the first copy waits for its spooler.
  QTimer::singleShot(300, [] { QCoreApplication::exit(0); });
  // Two copies are asked for: the first is stopped in the middle of its wait, the second begins
  // when the end is already under way. Neither counts as printed.
  EXPECT_TRUE(ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), shownSlip(0, false), "2").isEmpty());
  // Back to a program that runs, for what follows in this process.
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  // The timer of zero set above ends this loop as soon as it runs; without it exec() would not
  // return.
  QCoreApplication::exec();
  // One message for each copy, with the same text.
  ASSERT_EQ(plat().texts().size(), 2);
  for (const QString& t : plat().texts())
    EXPECT_EQ(t, "File Cannot be Printed.   \n\nThe program was closing before the spooler \"sh\" finished; the "
                 "print was stopped.");
  EXPECT_EQ(rows("SELECT rec_print_flag FROM circ_receipt"), QStringList{"0"});
  EXPECT_EQ(QDir(Config::dataFolder()).entryList({"rcpt_*.prn"}), QStringList{});
}

// Another workstation holds the receipt's lines at the moment the print is to be recorded: the
// slip is on its way to the printer, so the message says that, and that it was not recorded.
TEST_F(ReceiptSlipTest, ARecordThatCannotBeWrittenIsSaidAsIt) {
  const QString spooled = tmp.filePath("spooled");
  QDir().mkpath(spooled);
  Config::setValue("print/spooler", "cp -t \"" + spooled + "\"");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  storedReceipt("ZL000010", "ZAV", {2012, 12, 11}, "1000");
  db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000007'");
  // A second connection is needed because a session isn't held up by its own row locks.
  Db other("other_" + suffix);
  test::connectTo(other, circDb);
  // The transaction keeps the locks of the FOR UPDATE below until the ROLLBACK; with autocommit
  // they would be gone when the query ended.
  other.exec("START TRANSACTION");
  other.query("SELECT rec_no FROM circ_receipt WHERE rec_master_no = 'ZR000007' FOR UPDATE");
  // The print records its mark through db(), so a wait of one second makes it give up on the held
  // rows quickly.
  db().exec("SET SESSION innodb_lock_wait_timeout = 1");
  plat().clear();
  // The result is empty although the spooler took the file: a copy that couldn't be recorded isn't
  // returned as printed.
  EXPECT_TRUE(ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), shownSlip(0, false), "1").isEmpty());
  other.exec("ROLLBACK");
  db().exec("SET SESSION innodb_lock_wait_timeout = 20");
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().lastText().startsWith("The slip went to the printer, but it could not be recorded as printed: "))
      << plat().lastText().toStdString();
  // Read after the other session has let go, so the 0 is the stored state and no mark arrived
  // late.
  EXPECT_EQ(rows("SELECT rec_print_flag FROM circ_receipt"), QStringList{"0"});
  EXPECT_EQ(QDir(spooled).entryList({"rcpt_*.prn"}).size(), 1);  // it did reach the spooler
}

// Another workstation holds the receipt's lines when the print is to be recorded, until the
// record has waited for them in vain and been started again: the print is recorded, once, and
// nothing is said.
TEST_F(ReceiptSlipTest, ARecordThatWaitedInVainForTheReceiptIsRunAgainAndStored) {
  const QString spooled = tmp.filePath("spooled");
  QDir().mkpath(spooled);
  Config::setValue("print/spooler", "cp -t \"" + spooled + "\"");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  storedReceipt("ZL000010", "ZAV", {2012, 12, 11}, "1000");
  db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000007'");
  plat().clear();
  QStringList printed;
  // The helper holds the voucher's line through a connection of its own while the lambda prints. A
  // result of at least 1 is required, so that the test can't pass with a print that never had to
  // start its record again.
  EXPECT_GE(test::runsAgainPastHeldRow(db(), circDb, "receipt_holder_" + suffix,
                                       "SELECT rec_no FROM circ_receipt WHERE rec_master_no = 'ZR000007' FOR UPDATE", {},
                                       [&] { printed = ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), shownSlip(0, false), "1"); }),
            1);
  EXPECT_EQ(printed.size(), 1);
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_EQ(rows("SELECT rec_print_flag FROM circ_receipt"), QStringList{"1"});
  // One file in the folder: starting the record again must not send the slip to the spooler a
  // second time.
  EXPECT_EQ(QDir(spooled).entryList({"rcpt_*.prn"}).size(), 1);
}

TEST_F(ReceiptSlipTest, ChequeSlipLineByLine) {
  Config::setValue("company/office_phone1", "0481-2560000-EXTENSION-99");
  Config::setValue("company/office_phone2", "0481-2560001");
  SlipData d = slip(1, true);
  d.receiptNo = "CP000003";
  d.agentCode = "A12";
  d.amountText = "1500";
  // The first number is cut to 20 characters, here written as 19 and the final I. With 32 blanks
  // before it, 14 after it and a field of 14 for the second number the line is 80 columns, which
  // is checked at the end.
  const QString phones = sp(32) + QString("0481-2560000-EXTENS") + "I" + sp(14) + QString("0481-2560001").leftJustified(14);
  const QString agent = sp(77) + "A12";
  const QString number = sp(5) + "\\DCP000003" + sp(7) + "\\d" + sp(47) + QString("11-12-2012").rightJustified(13);
  const QString name = sp(20) + QString("Ravi Stores, Kottayam").leftJustified(40);
  const QString words = AmountInWords(Money::parse("1500")).leftJustified(80, ' ', true);
  const QString remarks = QString("Nov bill").leftJustified(80);
  // The amount text 1500 is printed with two decimals. Five blanks and seven characters fill a
  // field of 12.
  const QString amount = "\\E" + sp(5) + "1500.00\\e";
  const QString cheque = sp(10) + QString("000123").leftJustified(12) + sp(10) + QString("09-Dec-2012").leftJustified(15);
  const QString bank = QString("State Bank, Pala").leftJustified(40);
  // The 17 lines common to the three cases. With the 10 of a tail they make 27: the slip's 24 and
  // the forward feed of 3.
  const QStringList head{"\\R\\R", "", phones, "", "", "", agent, number, "", name, "", words, "", remarks, "",
                         amount, ""};
  struct Case {
    const char* name;
    int payType;
    QStringList tail;
  };
  // Only pay type 1 prints the cheque here, unlike ReceiptSlip::lines, where the telephone case
  // prints it for pay type 2. The empty tails keep the length of the slip the same.
  const std::vector<Case> cases = {
      {"cheque", 1, {cheque, "", "", bank, "", "", "", "", "", ""}},
      {"cash prints the same number of lines, empty", 0, {"", "", "", "", "", "", "", "", "", ""}},
      {"another pay type prints no cheque either", 2, {"", "", "", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.payType = c.payType;
    EXPECT_EQ(test::prnFileLines(ReceiptSlip::chequeLines(d, 2, 3)), head + c.tail);
  }
  EXPECT_EQ(phones.size(), 80);
  // An amount that is not a number in full gives no slip.
  d.amountText = "";
  // An empty list means there is nothing to print, so a caller has to expect it and not count on a
  // first line.
  EXPECT_TRUE(ReceiptSlip::chequeLines(d, 0, 0).isEmpty());
}

TEST_F(ReceiptSlipTest, ChequePrintMarksTheVoucherAfterASaveAndTheLineAfterALoad) {
  // The command true ends at once with exit code 0, so the print counts as taken and the marks can
  // be checked without any output.
  Config::setValue("print/spooler", "true");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  // Two vouchers with a ZAV and a BRV line each, so that marking a whole voucher and marking a
  // single line give different results.
  db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_master_no) VALUES"
            " ('U01', 'ZAV', '2012-12-20', 'ZP1', 'CP1'), ('U01', 'BRV', '2012-12-20', 'BP1', 'CP1'),"
            " ('U01', 'ZAV', '2012-12-20', 'ZP2', 'CP2'), ('U01', 'BRV', '2012-12-20', 'BP2', 'CP2')");
  SlipData saved = slip(1, false);
  // After a save the slip stands for the whole voucher: both lines of CP1 are to be marked, the
  // BRV one too.
  saved.chequeVoucher = "CP1";
  saved.shown = ShownRecord::read(db(), PdcStore::shownParts(WorkingYear::current(), "CP1", true, true));
  SlipData viewed = slip(1, false);
  // After a load only the line shown is named. ZP2 is marked and BP2, of the same voucher, stays
  // at 0.
  viewed.chequeLine = "ZP2";
  viewed.shown = ShownRecord::read(db(), PdcStore::shownParts(WorkingYear::current(), "ZP2", false));
  QStringList files = ReceiptSlip::printCheque(WorkingYear::current(), WorkSession::current(), saved, "2");
  files += ReceiptSlip::printCheque(WorkingYear::current(), WorkSession::current(), viewed, "1");
  EXPECT_EQ(files.size(), 3);
  // A set drops equal names, so a size of 3 proves that no two copies shared a file, even across
  // the two calls.
  EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), 3);
  EXPECT_EQ(rows("SELECT pdc_no, pdc_print_flag FROM circ_pdc ORDER BY pdc_no"),
            (QStringList{"BP1|1", "BP2|0", "ZP1|1", "ZP2|1"}));
  // The count of the last print, 1, has replaced the 2 of the one before.
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "1");
}

// A slip of a receipt, scheme receipt or cheque that another workstation changed, cancelled or
// added to after it was shown: the slip prints, the stored rows are not marked printed, and the
// message says both.
TEST_F(ReceiptSlipTest, ASlipOfARecordChangedSinceItWasShownPrintsButIsNotMarked) {
  Config::setValue("print/spooler", "true");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  // The changes touch lines, voucher rows and flags in turn. The cancelled receipt changes only
  // circ_receiptmaster and the dishonoured one only its line, so the shown record has to cover
  // both tables for these cases to be noticed.
  const struct {
    const char* name;
    QString elsewhere;
    int kind;  // 0 the receipt, 1 the scheme receipt, 2 the cheque line
  } cases[] = {
      {"a receipt line changed", "UPDATE circ_receipt SET rec_total = 900 WHERE rec_no = 'ZL000010'", 0},
      {"a receipt cancelled", "UPDATE circ_receiptmaster SET rec_cancel_flag = 1", 0},
      {"a receipt dishonoured", "UPDATE circ_receipt SET rec_dis_flag = 1", 0},
      {"a scheme receipt changed", "UPDATE circ_genreceipt SET grec_party_name = 'THEIRS'", 1},
      {"a scheme receipt cancelled", "UPDATE circ_genreceipt SET grec_cancel_flag = 1", 1},
      {"a cheque changed", "UPDATE circ_pdc SET pdc_chq_no = '999'", 2},
      {"a cheque transferred", "UPDATE circ_pdc SET pdc_transfer_flag = 1", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows are stored again under the same numbers for every case, so the changed ones of the
    // case before must go first.
    for (const char* t : {"circ_receipt", "circ_receiptmaster", "circ_genreceipt", "circ_pdc"}) db().exec(QString("DELETE FROM ") + t);
    storedReceipt("ZL000010", "ZAV", {2012, 12, 11}, "1000");
    db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000007'");
    db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
              " VALUES ('U01', 'ZR000007', '2012-12-11', 'A1', 1000)");
    db().exec("INSERT INTO circ_genreceipt (grec_no, unit_code, grec_print_flag) VALUES ('GR00007', 'U01', 0)");
    db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_master_no) VALUES"
              " ('U01', 'ZAV', '2012-12-20', 'ZP1', 'CP1')");
    // The three shown records are read before the change is made. Read after it, they would match
    // the stored rows and the slip would be marked.
    SlipData receipt = shownSlip(0, false);
    GeneralSlipData general;
    general.receiptNo = "GR00007";
    general.date = QDate(2012, 12, 11);
    general.partyName = "Walk In";
    general.amountText = "1250";
    general.shown = ShownRecord::read(db(), {ShownRecord::partOf(GeneralReceiptStore::image(WorkingYear::current(), "GR00007"))});
    SlipData cheque = slip(1, false);
    cheque.chequeLine = "ZP1";
    cheque.shown = ShownRecord::read(db(), PdcStore::shownParts(WorkingYear::current(), "ZP1", false));
    db().exec(c.elsewhere);
    plat().clear();
    // Only the slip of the changed kind is printed, but all three tables are checked below, so a
    // mark set in a wrong table would show as well.
    const QStringList printed = c.kind == 0   ? ReceiptSlip::print(WorkingYear::current(), WorkSession::current(), receipt, "1")
                                : c.kind == 1 ? ReceiptSlip::printGeneral(WorkingYear::current(), WorkSession::current(), general, "1")
                                              : ReceiptSlip::printCheque(WorkingYear::current(), WorkSession::current(), cheque, "1");
    // The copy still counts as printed, because the spooler took it; only the mark is withheld,
    // and kSlipNotMarked is the one message.
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(plat().texts(), QStringList{kSlipNotMarked});
    EXPECT_EQ(rows("SELECT DISTINCT rec_print_flag FROM circ_receipt"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT grec_print_flag FROM circ_genreceipt"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT pdc_print_flag FROM circ_pdc"), QStringList{"0"});
  }
}
