#pragma once
// The receipt slip: a fixed-position text form in one of two layouts (the company heading, or
// the office telephone number), one file per copy, handed to the layout's print program. A
// copy is marked printed only once the print system has accepted its job, and its file is
// removed once the print program is done with it.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct SlipData {
  QString receiptNo;    // as the window shows it
  QString receiptCode;  // the voucher whose lines the first layout marks printed
  QDate date;
  QString agentCode, agentName, location;
  QString amountText;
  QString remarks;
  int payType = 0;
  QString chequeNo;
  QDate chequeDate;
  QString bankName;
  bool security = false;
  // Post-dated cheque slips: the line shown (after a view load) or the voucher just saved,
  // whose lines the print marks.
  QString chequeLine, chequeVoucher;
  // The receipt or cheque as the window showed it: a slip of one changed since prints, but is
  // not marked printed.
  ShownRecord shown;
};

// The slip of a general receipt, from the values its window shows.
struct GeneralSlipData {
  QString receiptNo;
  QDate date;
  QString partyName, add1, add2, add3;
  QString schemeName;
  QString amountText;
  int payType = 0;
  QString chequeNo;
  QDate chequeDate;
  QString bankName;
  // The accounts layout: the reverse feeds on a line of their own and the forward lines at
  // the end come from the RREV and RFWD settings.
  bool feedsFromSettings = false;
  // A printed slip marks the scheme subscriber's receipt of its number printed (circ_genreceipt).
  bool marksSchemeReceipt = true;
  // The scheme receipt as the window showed it (see SlipData::shown).
  ShownRecord shown;
};

// A slip printed whose record was changed at another workstation after it was shown.
inline const QString kSlipNotMarked = QStringLiteral(
    "The slip went to the printer, but it was not recorded as printed: the receipt was changed at another "
    "workstation after it was shown.   ");

// Print with no copy asked for in the copies box.
inline const QString kNoCopiesText =
    QStringLiteral("No slip is printed: the \"Nos\" box asks for no copy. Type the number of copies to print in "
                   "\"Nos\" and press Print again.   ");

class ReceiptSlip {
 public:
  enum class Layout { Heading, Telephone };  // PrintReceiptSlip, PrintReceiptSlip2

  // The lines of one slip, without line ends; the heading names the company of `product`.
  static QStringList lines(const SlipData& d, Layout layout, const QString& product, int reverseFeeds,
                           int forwardLines);
  // The copies the copies box asks for: its leading number, halves to even; 0 for none.
  static int copies(const QString& copiesText);

  // Prints the copies (PSET, RREV and RFWD read for each), then stores the copies value.
  // Returns the files of the copies the print system accepted (gone by then). A copy that
  // fails shows "File Cannot be Printed.   " with the reason, marks nothing, and is skipped.
  // The year's product heads the slip; the marks are the year's unit's, by the session's user.
  static QStringList print(const WorkingYear& year, const WorkSession& session, const SlipData& d,
                           const QString& copiesText);

  // The lines of a general receipt's slip; empty when the amount is not a number in full
  // (its words cannot be formed).
  static QStringList generalLines(const GeneralSlipData& d);
  // The same slip in the accounts layout, with its feeds.
  static QStringList generalLines(const GeneralSlipData& d, int reverseFeeds, int forwardLines);
  // Prints the copies of a general receipt's slip, each accepted one marking the stored receipt
  // printed, then stores the copies value. Returns the files of the accepted copies.
  static QStringList printGeneral(const WorkingYear& year, const WorkSession& session, const GeneralSlipData& d,
                                  const QString& copiesText);

  // The lines of a post-dated cheque's slip: the office telephones, no heading; the cheque
  // details only for the cheque pay type. Empty when the amount is not a number in full.
  static QStringList chequeLines(const SlipData& d, int reverseFeeds, int forwardLines);
  // Prints the copies, each marking the cheque line (or the voucher's lines) printed.
  static QStringList printCheque(const WorkingYear& year, const WorkSession& session, const SlipData& d,
                                 const QString& copiesText);

 private:
  static bool printOne(const WorkingYear& year, const WorkSession& session, const SlipData& d, int copy,
                       QString* path);
  static bool printGeneralOne(const WorkingYear& year, const WorkSession& session, const GeneralSlipData& d,
                              int copy, QString* path);
  static bool printChequeOne(const WorkingYear& year, const WorkSession& session, const SlipData& d, int copy,
                             QString* path);
  // One copy: `lines` written to a file of its own, handed to `command` and waited for, then,
  // once the print system has accepted it, `mark` run in a transaction of its own (when given);
  // a mark that finds the record changed since it was shown marks nothing (false) and the slip,
  // printed, says so. A failure shows "File Cannot be Printed.   " and the reason.
  static bool spoolCopy(const QStringList& lines, int copy, const QString& command, QString* path,
                        const std::function<bool(Db&)>& mark);
  // Runs `one` for every copy the copies box asks for, then stores the copies value.
  static QStringList printCopies(const QString& copiesText, const std::function<bool(int, QString*)>& one);
};

}  // namespace circ
