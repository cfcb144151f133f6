#pragma once
// The post-dated cheque reports: the cheque lines of a unit over a period, their pay-mode totals
// and the cheque receipts of the end day's month. Two kinds on one builder: the report of chosen
// products, one pay mode and one agent, and the older one of the working product, which leaves
// out the lines already turned into receipts.
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/core/PrnReport.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

struct PdcReportParams {
  bool older = false;
  QString unit;
  QStringList products;
  QDate from, to;
  QString payMode;    // "Cash", "Cheque" or "DD"; any other text: every mode
  QString agentCode;  // empty: every agent
  QString product;    // the working product (the agents' product)
  bool secondView = false;  // the user's UserTypeFlag
  // The year's schemas read, handed in by the window.
  WorkingYear year;
};

// The sheet's columns in sheet order, each named where it is written, styled, printed or read
// back; the receipt list's own, whose printout both kinds share. Their captions, widths and
// print widths are declared once, beside the writer.
namespace PdcCol {
enum : int {
  ReceiptNo = 1, Date, AgentCode, AgentName, PayType, Amount, Bank, ChequeNo, ChequeDate, Narration,
  Marker,  // the rows' markers, neither shown nor exported
  Count = Marker
};
}  // namespace PdcCol

// SetSheet: the titles ("Receipt Report" in row 3), widths and header row.
void setPdcReportSheet(ReportSheet& s, bool older, const QString& productName, const QString& unitName);
// The cheque rows ("det"), a blank "det" row and the grand total ("gtot") when there are any,
// then the summary ("stot"): the mode totals and the month's sales and security receipts. The
// last row written; a database error ends it with the rows written so far.
int buildPdcReport(Db& db, ReportSheet& s, const PdcReportParams& p);
// The receipt a listed cheque became, as each kind of user's receipt window finds it: by its
// voucher code, or by its line's second number (a second-view user's). The receipt carries the
// first cheque of the cheque's voucher, so every cheque of the voucher finds it; a standing
// receipt before a cancelled one, the working product's line first, then the cheque's own. The
// cheque is named as the sheet lists it: by its second number (`bySecondNo`), or by its number in
// `unit`. Empty when the cheque is not a receipt yet.
struct ChequeReceipt {
  QString voucher, secondNo;
};
ChequeReceipt receiptOfCheque(Db& db, const WorkingYear& year, const QString& unit, const QString& listedNo,
                              bool bySecondNo);
// "rpt.prn" of either kind: the receipt list over the kind's declared columns.
PrnOutcome printPdcReport(const ReportSheet& s, bool older);

}  // namespace circ
