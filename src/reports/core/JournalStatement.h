#pragma once
// The journal entry statement: the agents' journal lines of the working unit and product over a
// period in double-entry form. Per voucher and account head one head row with the head's summed
// debit and credit, and the voucher's agent lines of that head with their amounts on the opposite
// side (after the head for a head of nature 0, before it for nature 1); then a "Total" row.
#include <QDate>
#include <QString>

#include "common/core/PrnReport.h"

namespace circ {

class Db;
class ReportSheet;

struct JournalStatementParams {
  QString unit, product;
  QDate from, to;
  bool secondView = false;  // the user's UserTypeFlag: lines of either use flag
  QString schema;           // the year's circulation schema
};

struct JournalStatementOutcome {
  int lastRow = 4;
  int linesWithoutHead = 0;  // journal lines whose head the account heads lack: left out
};

// The sheet's columns in sheet order, each named where it is written, printed or read back.
namespace JournalStatementCol {
enum : int {
  Date = 1,
  Code,  // the agent's code, or the head's
  Description, VoucherNo, Debit, Credit,
  Marker,  // the rows' markers, neither shown nor exported
  Count = Marker
};
}  // namespace JournalStatementCol

void setJournalStatementSheet(ReportSheet& s, const QString& productName, const QString& unitName);
JournalStatementOutcome buildJournalStatement(Db& db, ReportSheet& s, const JournalStatementParams& p);
// "je.prn": 80-column lines, 72-line pages with running page totals of debit and credit.
PrnOutcome printJournalStatement(const ReportSheet& s);

}  // namespace circ
