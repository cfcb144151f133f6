#pragma once
// The detailed outstanding: every agent's outstanding rows of the working unit and product whose
// period lies within From..To, ungrouped (by agent code) or grouped by field promoter or by area,
// narrowed to one promoter or area group, by agent status and by stall or agent. One query with
// every value bound; the sheet (headings, group sub-totals, the final sub-total, the grand total
// and the formula footnote) is written through GroupedSheet, which sums every total from the rows;
// the printout is made from the sheet alone.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

enum class DetailedCategory { None = -1, Promoter = 0, Area = 1 };

struct DetailedOutstandingRequest {
  QString schema, unit, product;
  QDate from, to;
  DetailedCategory category = DetailedCategory::None;
  QString groupCode;       // one promoter or area group (trimmed)
  bool narrowed = false;   // the group code was chosen through its lookup
  bool active = false, inactive = false;  // exactly one: only active / only disabled agents
  bool stall = false, agent = false;      // exactly one: only stalls / only other agents
  bool seesFlagged = false;               // the user sees agents entered with the use flag
};

struct DetailedRow {
  QString groupCode, groupName;
  QString agentCode, name;  // name: agent name, ",", location
  qint64 copies = 0, returnCopies = 0, saleCopies = 0;
  Money opening, previousBill, receipt, returnAmount, sale, debit, credit, closing, securityBalance, security,
      securityContribution;
  // Opening less receipts and returns, plus debits less credits.
  Money totalOutstanding() const { return opening - receipt - returnAmount + debit - credit; }
  // What was collectable (previous bill less returns, plus debits less credits) less receipts.
  Money shortAmount() const { return previousBill - returnAmount + debit - credit - receipt; }
};

inline const QString kDetailedPeriodMessage = QStringLiteral("Please select the billing period.  ");

// The sheet's columns in sheet order, each named where it is written, totalled, printed or read
// back: a column put in between renumbers those after it. Their captions, widths, formats, totals
// and printed widths are declared once, beside the writer.
namespace DetailedCol {
enum : int {
  Code = 1, Name, Copies, Opening, PreviousBill, Receipt, ReturnCopies, ReturnAmount, SaleCopies, Sale, Debit,
  Credit, TotalOutstanding, Closing, SecurityBalance,
  Marker,  // the rows' markers, neither shown nor exported
  Short, Security, SecurityContribution,
  Count = SecurityContribution
};
}  // namespace DetailedCol
constexpr int kDetailedMarkerColumn = DetailedCol::Marker;

// The F1 lookup of the group code: the field promoters of the unit and product by name ("Field
// Promoter"), or every area group ("Area Group"); columns: code (hidden), name.
LookupRequest detailedGroupLookup(DetailedCategory category, const QString& schema, const QString& unit,
                                  const QString& product);

std::vector<DetailedRow> readDetailedOutstanding(Db& db, const DetailedOutstandingRequest& r);

// The title of row 3: by promoter or by area, the chosen group's name in brackets when a code
// is given.
QString detailedTitle(DetailedCategory category, const QString& code, const QString& name);
// Lays the sheet out (titles, two heading rows, 19 columns, the marker column hidden), the rows of
// an earlier Show dropped unless `keepRows` (a period chosen between two Shows).
void setDetailedSheet(ReportSheet& sheet, const QString& productName, const QString& unitName, const QString& title,
                      const QDate& to, bool keepRows = false);
// Writes the report from row 6 (after clearing the body); returns the last row written (the
// footnote's last line).
int writeDetailedOutstanding(ReportSheet& sheet, const std::vector<DetailedRow>& rows, bool grouped);

// The printout made from the sheet by its rows' kinds: 7-line page headers, 71-line pages,
// 132-character condensed lines, a new page after each group sub-total but the last; printing
// stops at the grand total (or the first row no layout finished).
QStringList detailedPrintLines(const ReportSheet& sheet);
// The same written to the print file "os…" and handed to the spooler; false (with the message)
// when it could not be printed.
bool printDetailedOutstanding(const ReportSheet& sheet);

}  // namespace circ
