#pragma once
// The print order laid out: the despatch list (a row per agent under its group's heading, a
// sub total per group and the grand total) and the print order proper (a row per group and
// the total), as report sheets; and the two printouts of those sheets.
#include <QDate>
#include <QString>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "printorder/core/PrintOrder.h"

namespace circ {

// The despatch sheet's columns in sheet order, each named where it is written, printed or read
// back: a column put in between renumbers those after it.
namespace DespatchCol {
enum : int {
  Code = 1, Name, Sale, Scheme,
  BillableFree,  // hidden
  Free,
  Bonus,  // hidden
  Total,
  Marker,  // the rows' markers, neither shown nor exported
  Count = Marker
};
}  // namespace DespatchCol
// The print order sheet's columns, the same way.
namespace PrintOrderCol {
enum : int {
  Edition = 1, Sales,
  Scheme,  // "Spons" for the evening paper
  Free,
  Bonus,  // hidden
  Total,
  Spare,   // never filled, hidden
  Marker,  // the rows' markers, neither shown nor exported
  Count = Marker
};
}  // namespace PrintOrderCol

const ReportLayout& despatchLayout();
const ReportLayout& printOrderLayout(bool eveningPaper);

// Lays the sheets out empty: the despatch sheet with the titles of the product and unit `names`
// and `despatchTitle`; the print order sheet with the title "Print Order".
void layOutDespatch(ReportSheet& sheet, const TitleNames& names, const QString& despatchTitle);
void layOutPrintOrder(ReportSheet& sheet, bool eveningPaper);

// Writes the report into sheets just laid out, titles included; returns the last despatch row
// written (4 when the report is empty).
int fillPrintOrderSheets(ReportSheet& despatch, ReportSheet& printOrder, const PrintOrder& report,
                         const QString& groupName);

// How a despatch list prints a sheet's rows by the kinds its layout left beside them: the fields
// of the detail and the total lines (sub and grand totals) with the printer marks around them and
// around the captions of the page header; a group heading prints emphasised, 35 wide.
struct DespatchListFormat {
  QList<PrnField> detail, total;
  QString detailOn, detailOff;
  QString totalOn = "\\D"_prn, totalOff = "\\d"_prn;
  QString captionsOn = "\\D"_prn, captionsOff = "\\d"_prn;
  bool blankRowsEmpty = false;  // a blank row prints an empty line (else its detail fields)
  int headingColumn = DespatchCol::Code;  // where a group heading's name stands
  int headerRow = 4;
  int firstBodyRow = 5;
};

// The despatch list printout ("dlist"): pages of 72 lines, a new page once a page passes 64.
PrnFrame despatchPrintout(const ReportSheet& despatch);
// The same list of another despatch sheet, printed as `format` says.
PrnFrame despatchPrintout(const ReportSheet& despatch, const DespatchListFormat& format);
// The print order printout (the day of the month): one page of 76 lines, titles from both sheets.
PrnFrame printOrderPrintout(const ReportSheet& despatch, const ReportSheet& printOrder, const QDate& day);

}  // namespace circ
