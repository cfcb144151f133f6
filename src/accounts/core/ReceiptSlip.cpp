/*
 * Builds the text of receipt slips as lists of fixed-width lines with printer codes, and sends
 * them to the print system copy by copy. Three families share one path: sales receipts, general
 * receipts and cheque slips each have a builder of lines and a function that prints one copy.
 * printCopies turns the typed copy count into calls of that function, and spoolCopy writes the
 * file, waits for the spooler and then sets the printed flag in the database. The order matters:
 * settings and amount are checked before a file is written, and the flag is touched after the
 * spooler has accepted the job.
 */
#include "accounts/core/ReceiptSlip.h"

#include <tuple>

#include <QDateTime>
#include <QFile>
#include <cmath>

#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/PdcStore.h"
#include "accounts/core/RemitSplit.h"
#include "common/core/AmountInWords.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DateFormat.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/Registry.h"
#include "common/core/TextColumns.h"

namespace circ {

namespace {

QString blanks(int n) { return QString(n, ' '); }

// Empty text, text with other characters and negative numbers all give false, while "0" is
// accepted. The value is written in every case, so it may be used only after true.
bool wholeNumber(const QString& text, int* value) {
  bool ok = false;
  *value = text.trimmed().toInt(&ok);
  return ok && *value >= 0;
}

QString notANumber(const QString& amount) {
  return QStringLiteral("The amount \"%1\" is not a number, so it cannot be written in words.").arg(amount);
}

// The paper feeds of the workstation, which have no default: false, with the message that
// says which one is wanting, when either is not a whole number.
bool feeds(int* forward, int* reverse) {
  // Each key spelt out where it is read, as the check of the store's known keys reads them.
  for (const auto& [key, text, value] : {std::tuple{"RFWD", Registry::get("RECEIPT", "RFWD"), forward},
                                         std::tuple{"RREV", Registry::get("RECEIPT", "RREV"), reverse}}) {
    // The first bad setting ends the check. With RFWD "4" and RREV empty, forward is already 4,
    // the message names RREV and the result is false, so callers must drop both values on false.
    if (wholeNumber(text, value)) continue;
    showPrintFailed(QStringLiteral("The workstation's setting %1 (section RECEIPT, the paper feed around a slip) is "
                                   "not a whole number; it is kept in %2.")
                        .arg(key, Registry::file()));
    return false;
  }
  return true;
}

QString receiptLine(const SlipData& d) {
  const QString date = PadText(d.date.toString("dd-MM-yyyy"), 13, "R");
  // The printer codes are joined on outside PadText, so the padding counts printed characters
  // alone. Putting a code inside the padded text would shift the columns after it.
  QString s = blanks(5) + "\\D"_prn + PadText(d.receiptNo, 15, "L") + "\\d"_prn;
  if (d.security) return s + blanks(27) + PadText("SECURITY", 16, "L") + blanks(2) + date;
  return s + blanks(47) + date;
}

// Always four entries, blank ones for cash (pay type 0), so whatever follows the payment block
// stays at the same height for every pay type.
QStringList payDetails(const SlipData& d) {
  if (d.payType == 0) return {QString(), QString(), QString(), QString()};
  return {blanks(10) + PadText(d.chequeNo, 12, "L") + blanks(10) + PadText(shortDate(d.chequeDate), 15, "L"),
          QString(), QString(), PadText(d.bankName, 40, "L")};
}

}  // namespace

// Both layouts give 24 entries before the forward feed: one for the reverse feeds, then 23 of
// slip. Heading has 5 above the agent line and 3 after the payment block, Telephone has 6 and 2. A
// line added to one part moves everything below it on the form, so it has to be taken out
// elsewhere.
QStringList ReceiptSlip::lines(const SlipData& d, Layout layout, const QString& product, int reverseFeeds,
                               int forwardLines) {
  // The words and the figures are both made from this one value, so they cannot disagree on the
  // slip. Unlike the general and cheque slips, this one takes the leading amount of the text and
  // has no refusal.
  const Money amount = leadingMoney(d.amountText);
  const QString words = PadText(AmountInWords(amount), 80, "L");
  const QString agent = PadText(d.agentCode, 13, "R");
  const QString name = blanks(20) + PadText(d.agentName + ", " + d.location, 40, "L");
  const QString remarks = PadText(d.remarks, 80, "L");
  QStringList out;
  // All reverse feeds go into a single entry, so their number does not change the count of lines
  // that follow.
  out << QString("\\R"_prn).repeated(std::max(0, reverseFeeds));
  if (layout == Layout::Heading) {
    const bool evening = product == QLatin1String("BRV");
    const QString company = evening ? Config::value("company/name_WX", "TARVESSA COMMUNICATIONS PVT LTD")
                                    : Config::value("company/name_ZQ", "TARVESSA PVT LTD");
    const QString cin = Config::value(evening ? "company/cin_WX" : "company/cin_ZQ");
    out << "\\D\\E"_prn + PadText(company, 40, "C") + "\\d\\e"_prn;
    out << "\\C\\D"_prn + PadText("CIN : " + cin, 120, "C") + "\\d\\c"_prn;
    out << QString() << QString() << QString();
    out << blanks(67) + agent << receiptLine(d) << QString() << name << QString() << words << QString() << remarks
        << QString();
    out << "\\E"_prn + blanks(15) + PadText("Rs : ", 5, "R") + PadText(amount.toString(), 12, "L") + "\\e"_prn;
    out << QString();
    out << payDetails(d);
    out << QString() << QString() << QString();
  } else {
    out << QString();
    out << blanks(66) + PadText(Config::value("company/office_phone2"), 14, "L");
    out << QString() << QString() << QString() << QString();
    out << blanks(67) + agent << receiptLine(d) << QString() << name << QString() << words << QString() << remarks
        << QString();
    out << "\\E"_prn + PadText(amount.toString(), 12, "R") + "\\e"_prn;
    out << QString();
    out << payDetails(d);
    out << QString() << QString();
  }
  for (int i = 0; i < forwardLines; ++i) out << QString();
  return out;
}

// Text without a leading number, zero and negative numbers give 0. Halves go to the even
// neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
int ReceiptSlip::copies(const QString& copiesText) {
  const QString n = leadingNumberText(copiesText);
  if (n.isEmpty()) return 0;
  const double v = std::nearbyint(n.toDouble());  // the default rounding: halves to even
  // The limit is applied while the value is still a double, because converting one too large for
  // an int is undefined.
  return v > 0 ? static_cast<int>(std::min(v, 32767.0)) : 0;
}

bool ReceiptSlip::printOne(const WorkingYear& year, const WorkSession& session, const SlipData& d, int copy,
                           QString* path) {
  // Only the value 1 selects Telephone; a missing setting or any other value falls to Heading.
  const Layout layout = Registry::get("PSET", "PSET").trimmed() == QLatin1String("1") ? Layout::Telephone
                                                                                      : Layout::Heading;
  int forward = 0, reverse = 0;
  if (!feeds(&forward, &reverse)) return false;
  // The Telephone layout may have a spooler command of its own and falls back to the common one
  // when none is set.
  const QString command = layout == Layout::Heading ? Config::spoolerCommand()
                                                    : Config::value("print/second_spooler", Config::spoolerCommand());
  std::function<bool(Db&)> mark;
  // Only a Heading slip that has a receipt code is marked as printed. Otherwise mark stays empty,
  // and spoolCopy finishes without opening the database. The lambda may capture by reference
  // because spoolCopy calls it before returning.
  if (layout == Layout::Heading && !d.receiptCode.isEmpty())
    mark = [&](Db& db) {
      return ReceiptPosting(db, PostingScope::of(year, session)).markPrinted(d.shown, d.receiptCode);
    };
  return spoolCopy(lines(d, layout, year.product, reverse, forward), copy, command, path, mark);
}

// True means the print system took the job and no database error followed. An empty mark skips the
// recording. A mark must write through the Db it is handed, as that is the connection whose
// transaction is committed here.
bool ReceiptSlip::spoolCopy(const QStringList& lines, int copy, const QString& command, QString* path,
                            const std::function<bool(Db&)>& mark) {
  // Each copy has its own file: a second copy never replaces one still being read.
  PrnReport out(QString("rcpt_%1_%2").arg(QDateTime::currentDateTime().toString("yyyyMMddHHmmsszzz")).arg(copy));
  for (const QString& l : lines) out.line(l);
  QString why;
  if (!out.save(&why)) {
    showPrintFailed(why);
    return false;
  }
  *path = out.path();
  // The slip counts as printed only once the print system has taken the job; the file has
  // done its work then, and is not left behind.
  why = spoolAndWait(out.path(), command);
  QFile::remove(out.path());
  if (!why.isEmpty()) {
    showPrintFailed(why);
    return false;
  }
  if (!mark) return true;
  try {
    Db& db = Db::shared();
    // Run again after a deadlock or a lock wait that ended (another workstation saving the
    // receipt): the mark only sets the flag, so a second try marks the same rows.
    bool marked = false;
    // The commit depends on the mark's answer: when it returns false, the transaction ends
    // uncommitted and the user is told below. That case still returns true, since the paper has
    // been printed.
    Transaction::run(db, [&](Transaction& t) {
      marked = mark(db);
      if (marked) t.commit();
    });
    if (!marked) info(kSlipNotMarked);
  } catch (const DbError& e) {
    // The slip is on its way to the printer: saying it could not be printed would be untrue.
    info(QStringLiteral("The slip went to the printer, but it could not be recorded as printed: ") + e.text());
    // False here keeps the copy out of printCopies' list, although the slip has gone to the
    // printer.
    return false;
  }
  return true;
}

// Copies are numbered from 1, and a failed one does not stop the rest, so the list can be shorter
// than the count asked for. The paths are a record of copies done: spoolCopy removes each file
// before it returns.
QStringList ReceiptSlip::printCopies(const QString& copiesText, const std::function<bool(int, QString*)>& one) {
  QStringList files;
  const int n = copies(copiesText);
  // A print that prints nothing says so, rather than nothing.
  if (n == 0) info(kNoCopiesText);
  for (int i = 1; i <= n; ++i) {
    QString path;
    if (one(i, &path)) files << path;
  }
  // The number is kept as typed, not as rounded: a leading 2.5 prints two copies and is stored as
  // 2.5. It is stored even when nothing was printed.
  const QString stored = leadingNumberText(copiesText);
  Registry::set("Receipt", "RecCount", stored.isEmpty() ? QStringLiteral("0") : stored);
  return files;
}

QStringList ReceiptSlip::print(const WorkingYear& year, const WorkSession& session, const SlipData& d,
                               const QString& copiesText) {
  return printCopies(copiesText, [&](int copy, QString* path) { return printOne(year, session, d, copy, path); });
}

namespace {
// Lines from the telephone line to the payment block, shared by both layouts; the accounts
// layout has one blank line less under the telephones and one more above the bank.
QStringList generalBody(const GeneralSlipData& d, const Money& inWords, bool accounts) {
  QStringList out;
  out << blanks(32) + PadText(Config::value("company/office_phone1"), 20, "L") + blanks(14) +
             PadText(Config::value("company/office_phone2"), 14, "L");
  out << QString() << QString() << QString();
  if (!accounts) out << QString();
  out << blanks(67) + PadText("GENERAL", 13, "L");
  out << blanks(2) + "\\D"_prn + PadText(d.receiptNo, 15, "L") + "\\d"_prn + blanks(50) + PadText(shortDate(d.date), 13, "L");
  out << QString();
  out << blanks(20) + PadText(d.partyName + ", " + d.add1, 55, "L");
  out << PadText(d.add2 + ", " + d.add3, 80, "L");
  out << PadText(AmountInWords(inWords), 80, "L");
  out << QString();
  out << blanks(17) + PadText(d.schemeName, 40, "L");
  out << QString();
  out << "\\E"_prn + PadText(leadingMoney(d.amountText).toString(), 12, "R") + "\\e"_prn;
  out << QString();
  if (d.payType == 0) {
    out << QString() << QString() << QString() << QString();
  } else {
    out << blanks(10) + PadText(d.chequeNo, 12, "L") + blanks(10) + PadText(shortDate(d.chequeDate), 15, "L");
    out << QString();
    // This extra blank makes up for the one left out under the telephones, so a cheque slip's body
    // has 19 entries in both forms.
    if (accounts) out << QString();
    out << PadText(d.bankName, 40, "L");
  }
  return out;
}

// Parses the whole text strictly and only reports whether it is an amount; the words themselves
// are made in generalBody. On false the generalLines functions return an empty list, which
// printGeneralOne takes as the sign to refuse the print.
bool amountInWords(const GeneralSlipData& d, Money* m) {
  bool strict = false;
  *m = Money::parse(d.amountText.trimmed(), &strict);
  return strict;
}
}  // namespace

QStringList ReceiptSlip::generalLines(const GeneralSlipData& d) {
  Money inWords;
  if (!amountInWords(d, &inWords)) return {};
  QStringList out = generalBody(d, inWords, false);
  // The eight feeds are put in front of the telephone line rather than in an entry of their own,
  // so they add no line to this form.
  out[0] = QString("\\R"_prn).repeated(8) + out[0];
  for (int i = 0; i < 10; ++i) out << QString();
  return out;
}

QStringList ReceiptSlip::generalLines(const GeneralSlipData& d, int reverseFeeds, int forwardLines) {
  Money inWords;
  if (!amountInWords(d, &inWords)) return {};
  QStringList out{QString("\\R"_prn).repeated(reverseFeeds), QString()};
  out += generalBody(d, inWords, true);
  for (int i = 0; i < 3 + forwardLines; ++i) out << QString();
  return out;
}

bool ReceiptSlip::printGeneralOne(const WorkingYear& year, const WorkSession& session, const GeneralSlipData& d,
                                  int copy, QString* path) {
  int forward = 0, reverse = 0;
  // The feed settings are read only for slips that use them, so a workstation without them can
  // still print the form with fixed feeds.
  if (d.feedsFromSettings && !feeds(&forward, &reverse)) return false;
  const QStringList lines = d.feedsFromSettings ? generalLines(d, reverse, forward) : generalLines(d);
  if (lines.isEmpty()) {
    showPrintFailed(notANumber(d.amountText));
    return false;
  }
  std::function<bool(Db&)> mark;
  if (d.marksSchemeReceipt)
    mark = [&](Db& db) { return GeneralReceiptStore(db, year, session).markPrinted(d.shown, d.receiptNo); };
  return spoolCopy(lines, copy, Config::spoolerCommand(), path, mark);
}

QStringList ReceiptSlip::printGeneral(const WorkingYear& year, const WorkSession& session, const GeneralSlipData& d,
                                      const QString& copiesText) {
  return printCopies(copiesText,
                     [&](int copy, QString* path) { return printGeneralOne(year, session, d, copy, path); });
}

QStringList ReceiptSlip::chequeLines(const SlipData& d, int reverseFeeds, int forwardLines) {
  bool strict = false;
  const Money amount = Money::parse(d.amountText.trimmed(), &strict);
  // An empty list means the amount is not a number. A built slip is never empty, so printChequeOne
  // can tell the two apart.
  if (!strict) return {};
  QStringList out{QString("\\R"_prn).repeated(std::max(0, reverseFeeds)), QString()};
  out << blanks(32) + PadText(Config::value("company/office_phone1"), 20, "L") + blanks(14) +
             PadText(Config::value("company/office_phone2"), 14, "L");
  out << QString() << QString() << QString();
  // Works on a copy with security switched off, so receiptLine leaves out the word SECURITY
  // whatever the caller's data says.
  SlipData sales = d;
  sales.security = false;
  out << blanks(67) + PadText(d.agentCode, 13, "R") << receiptLine(sales) << QString();
  out << blanks(20) + PadText(d.agentName + ", " + d.location, 40, "L") << QString();
  out << PadText(AmountInWords(amount), 80, "L") << QString();
  out << PadText(d.remarks, 80, "L") << QString();
  out << "\\E"_prn + PadText(amount.toString(), 12, "R") + "\\e"_prn << QString();
  // Only the cheque pay type prints its number, date and bank.
  SlipData pay = d;
  // Any other pay type is turned into cash on the copy, which makes payDetails return its four
  // blank entries and keeps the slip's height.
  if (pay.payType != 1) pay.payType = 0;
  out << payDetails(pay);
  for (int i = 0; i < 3 + std::max(0, forwardLines); ++i) out << QString();
  return out;
}

bool ReceiptSlip::printChequeOne(const WorkingYear& year, const WorkSession& session, const SlipData& d, int copy,
                                 QString* path) {
  int forward = 0, reverse = 0;
  if (!feeds(&forward, &reverse)) return false;
  const QStringList lines = chequeLines(d, reverse, forward);
  if (lines.isEmpty()) {
    showPrintFailed(notANumber(d.amountText));
    return false;
  }
  // After a save the voucher's lines carry the slip; after a view load the line shown.
  const bool voucher = !d.chequeVoucher.isEmpty();
  const QString code = voucher ? d.chequeVoucher : d.chequeLine;
  // The voucher flag goes along with the code because the same call marks either a voucher's lines
  // or a single line.
  return spoolCopy(lines, copy, Config::spoolerCommand(), path,
                   [&](Db& db) { return PdcStore(db, year, session).markPrinted(d.shown, code, voucher); });
}

QStringList ReceiptSlip::printCheque(const WorkingYear& year, const WorkSession& session, const SlipData& d,
                                     const QString& copiesText) {
  return printCopies(copiesText,
                     [&](int copy, QString* path) { return printChequeOne(year, session, d, copy, path); });
}

}  // namespace circ
