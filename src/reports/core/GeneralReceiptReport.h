#pragma once
// The general receipt reports: the receipts against schemes of a unit over a period, each with
// its pay particulars (and, for the accounts-schema kinds, the scheme subscription behind it),
// then the grand total, the pay-type totals and a summary per scheme. Four kinds share one
// builder and differ only in their source, filters and columns:
//   OnAccount   the circulation year's receipts taken without a subscriber;
//   CircYear    the circulation year's receipts, optionally on account only;
//   PostDated   the post-dated receipts of the closed and the current accounts years;
//   AccountsYears the receipts of the previous and the current accounts years.
// The receipts of several schemas are read as one UNION (a row standing identically in two of
// them counts once); every value is bound.
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/core/Lookup.h"
#include "common/core/PrnReport.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

enum class GeneralReceiptKind { OnAccount, CircYear, PostDated, AccountsYears };

// The sheet's columns in sheet order, each named where it is written, styled, printed or read
// back: a column put in between renumbers those after it. The circulation kinds end at the
// subscriber code, the post-dated kind at the scheme status, the accounts-years kind at the pay
// mode. Their captions and widths are declared once, beside the writer.
namespace GrecCol {
enum : int {
  ReceiptNo = 1, Date,
  Spare,  // never filled, hidden
  Party, Scheme, PayType, Amount, Bank, ChequeNo, ChequeDate, Narration,
  Marker,          // the rows' markers, neither shown nor exported
  SubscriberCode,  // hidden
  Promoter, Department, SchemeNo, SchemeStatus, CanvassedBy, EntryDate, CanvassedDate, RefNo, PayMode,
  Count = PayMode
};
}  // namespace GrecCol
constexpr int kGrecMarkerColumn = GrecCol::Marker;

struct GeneralReceiptParams {
  GeneralReceiptKind kind = GeneralReceiptKind::CircYear;
  QString unit;
  QDate from, to;
  QString head;  // scheme code (circulation kinds) or account head code; empty: every head
  bool onAccountOnly = false;
  bool dishonouredOnly = false;  // AccountsYears only
  QString product;               // the working product
  // The year's schemas and the company read, handed in by the window.
  WorkingYear year;
  QString company;
};

struct GeneralReceiptOutcome {
  int lastRow = 4;
  QString refusal;  // a configured schema the server lacks: nothing built
};

// SetSheet: columns, the three titles ("General Receipt Report" in row 3) and the header row.
void setGeneralReceiptSheet(ReportSheet& s, GeneralReceiptKind kind, const QString& title1, const QString& title2);
// Rows from 5: the receipts ("det"), a blank "det" row and the grand total ("gtot") when there
// are any, the pay-type block ("stot"), one unmarked row, and the scheme summary ("stot").
// A database error ends it (DbError) with the rows written so far.
GeneralReceiptOutcome buildGeneralReceiptReport(Db& db, ReportSheet& s, const GeneralReceiptParams& p);

// "rpt.prn": the receipts, the grand total and the pay-type block, condensed, 72-line pages,
// up to the first row without a marker.
PrnOutcome printGeneralReceiptList(const ReportSheet& s);

// The department a scheme subscription was canvassed for ("" outside 0-9).
QString schemeDepartment(const QString& dept);

// The scheme heads of the circulation year: by the start of their name, or all by name.
LookupRequest circSchemeLookup(const WorkingYear& year, const QString& typed);
// The account heads of a company in the current accounts year: those whose name holds the text,
// or without one the scheme heads (codes 11000?0000000..., not ending in nine zeros).
LookupRequest accountHeadLookup(const WorkingYear& year, const QString& typed, const QString& company);

}  // namespace circ
