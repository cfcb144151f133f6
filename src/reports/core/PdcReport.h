#pragma once
// The post-dated cheque reports: the cheque lines of a unit over a period, their pay-mode totals
// and the cheque receipts of the end day's month. Two kinds on one builder: the report of chosen
// products, one pay mode and one agent, and the older one of the working product, which leaves
// out the lines already turned into receipts.
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/core/PrnReport.h"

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
};

// SetSheet: the titles ("Receipt Report" in row 3), widths and header row.
void setPdcReportSheet(ReportSheet& s, bool older, const QString& productName, const QString& unitName);
// The cheque rows ("det"), a blank "det" row and the grand total ("gtot") when there are any,
// then the summary ("stot"): the mode totals and the month's sales and security receipts. The
// last row written; a database error ends it with the rows written so far.
int buildPdcReport(Db& db, ReportSheet& s, const PdcReportParams& p);
// "rpt.prn" of either kind.
PrnOutcome printPdcReport(const ReportSheet& s, bool older);
// The receipt a post-dated cheque of the unit became (its voucher code, as the receipt window
// finds a receipt), or empty when the cheque has not been turned into one.
QString receiptOfCheque(Db& db, const QString& unit, const QString& pdcNo);

}  // namespace circ
