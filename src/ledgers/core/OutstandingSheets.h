#pragma once
// The sheets of the agewise debtors and the period's outstanding: three title rows, two header
// rows (4 and 5), agents from row 6; and their printouts, made from the sheet alone, on 71-line
// pages of 28 agents.
#include <QString>
#include <vector>

#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/AgentOutstanding.h"

namespace circ {

constexpr int kOutstandingFirstRow = 6;

// The two sheets' columns in sheet order, named where they are laid out, written, styled,
// printed and read back: a column put in between renumbers those after it. Each sheet declares
// its columns once (outstandingLayout), beside the writers.
namespace AgewiseCol {
enum : int { Code = 1, Name, Opening, Bill, Collection, Closing, Recent, Previous, Oldest, Count = Oldest };
}  // namespace AgewiseCol
namespace OutstandingCol {
enum : int {
  Code = 1, Name, Short, Security, Ledger, Bill, Copies,
  Spare,   // empty and hidden
  Marker,  // the rows' markers for the printout, hidden
  Count = Marker
};
}  // namespace OutstandingCol
enum class OutstandingKind { Agewise, Period };

// The sheet's declared columns: two header rows, widths, formats and how the printout shows them.
const ReportLayout& outstandingLayout(OutstandingKind kind);

// Lays out the titles and headers, an earlier Show's rows dropped.
void setOutstandingSheet(ReportSheet& sheet, OutstandingKind kind, const QString& productName,
                         const QString& unitName);

// Writes the agents from row 6 (after clearing the body); returns the last row written
// (5 when none).
int writeAgewise(ReportSheet& sheet, const std::vector<AgewiseAgent>& agents);
// The agents, an empty row and the "Grand Total" row; returns the total's row.
int writeOutstanding(ReportSheet& sheet, const std::vector<OutstandingAgent>& agents);

// The lines of a printout made from a sheet, on pages counted in lines: the three titles of rows 1
// to 3, and the footer that fills each page.
class PrnPages {
 public:
  explicit PrnPages(const ReportSheet& sheet) : s_(sheet) {}
  QStringList lines;
  int count = 0;  // lines of the current page

  void dashes() { lines << QString(80, '-'); }
  void titles();
  // A dash line (the last page: an empty line), two empty lines and the signature, then empty
  // lines up to `pageLines`.
  void footer(bool last, int pageLines);
  // Two empty lines and the signature, then empty lines up to `pageLines`.
  void signature(int pageLines);
  // Writes the lines to a print file of its own name and hands it to the spooler; a failure
  // shows "File Cannot be Printed.   ".
  bool print(const QString& prefix, QString* path = nullptr) const;

 private:
  const ReportSheet& s_;
};

struct OutstandingPrint {
  QString path;
  bool printed = false;
  int stopRow = 0;  // the first sheet row not printed
};

// The printout's lines made from the sheet, and the same written to a print file of its own name
// and handed to the spooler.
QStringList outstandingPrintLines(const ReportSheet& sheet, OutstandingKind kind, int* stopRow = nullptr);
OutstandingPrint printOutstanding(const ReportSheet& sheet, OutstandingKind kind);

}  // namespace circ
