#pragma once
// Slip copies: for every agent of the working unit and product whose copy slip holds copies,
// the slip's running copies beside the copies its amendments give on the next open amendment
// date, and the difference, so that slips that do not tally stand out.
#include <QDate>
#include <QString>
#include <vector>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct SlipCopiesRow {
  QString agentCode;
  QString agentName;
  int slip = 0;    // running copies of the agent's lines that hold copies
  int copies = 0;  // copies of the sale, scheme and free lines on the slip date
  int difference() const { return slip - copies; }
};

// Every agent with slip copies, in agent-code order, with its copies on `slipDay` (the next
// open amendment day, NextOpenAmendmentDate). Rows flagged unused never count, whoever reads.
std::vector<SlipCopiesRow> computeSlipCopies(Db& db, const QDate& slipDay, const WorkingYear& year);

// The sheet's columns in sheet order, each named where it is written, printed or read back.
namespace SlipCol {
enum : int { Code = 1, Name, Slip, Copies, Difference, Count = Difference };
}  // namespace SlipCol
// The sheet: titles, then from row 5 an agent row each and the total row. No marker column: the
// difference, its last column, is shown and exported like the others.
const ReportLayout& slipCopiesLayout();
// `unitName`: the working unit's, under the company title.
void layOutSlipCopies(ReportSheet& sheet, const QString& unitName);
// Writes the rows into a sheet just laid out, title row 3 with `today`; returns the last row
// (the total row).
int fillSlipCopies(ReportSheet& sheet, const std::vector<SlipCopiesRow>& rows, const QDate& today);
inline constexpr Rgb kSlipMismatch = 0xFF0000;

// The printout "odr": the agent rows and the total row (rows 5 to `lastRow`) in pages of 72.
PrnFrame slipCopiesPrintout(const ReportSheet& sheet, int lastRow);

}  // namespace circ
