#pragma once
// The multi-day print order laid out: the despatch sheet (an agent a row under its group's
// heading, a column per report date, "Diff" and "LNH", a SubTotal per group and the Grand Total)
// and the summary sheet (a row per group and the Grand Total), written through GroupedSheet;
// Avoid Zero over the written agent rows; and the despatch list printout of the sheet.
//
// Despatch columns: 1 "Sl.No", 2 "Code", 3 "Agent Name & Location", 4 "Promoter", 5 the area
// (hidden where a window shows none), 6 "Edition", then a column per date from 7, "Diff", "LNH"
// (where the report has it) and the row marker (hidden). Summary columns: 1 "Sl.No",
// 2 "Category", 3 to 5 hidden, a column per date from 6, "Diff" and the marker (hidden).
#include <QDate>
#include <QList>
#include <QString>

#include "common/core/GroupedSheet.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "printorder/core/MultiDayPrintOrder.h"

namespace circ {

// The despatch sheet's fixed columns ("S", "U", "%" of a block in Marks, where the dates start one
// further), the evening paper's agent sheet's, and the summary's.
namespace MultiDayCol {
enum : int { Serial = 1, Code, NameLocation, Promoter, Area, Edition, Marks, FirstDate = Marks };
}  // namespace MultiDayCol
namespace EveningCol {
enum : int { Serial = 1, Code, NameLocation, Mark, FirstDate };
}  // namespace EveningCol
namespace MultiDaySummaryCol {
enum : int { Serial = 1, Category, FirstDate = 6 };  // 3 to 5 hidden
}  // namespace MultiDaySummaryCol

struct MultiDaySheetSpec {
  MultiDayRules rules;
  MultiDayCategory category = MultiDayCategory::None;
  QList<QDate> dates;      // one column each
  bool pickMode = false;   // the summary's date columns keep the default width
  bool lnhColumn = false;  // a character was chosen (the scheme-wise window always has the column)
  QDate from, to;          // the range the titles name
  TitleNames titleNames;   // the product and unit the titles name
  // A refused layout stops after the fixed captions, with no date, "Diff" or "LNH" column: both
  // sheets for a range over the limit, the summary for pick mode without a date.
  bool despatchCaptionsOnly = false;
  bool summaryCaptionsOnly = false;

  // Where blocks of rows "S", "U" and "%" are written, column 7 holds those marks and the dates
  // start one column further.
  // The evening paper's agent sheet has four fixed columns ("#" the marks).
  int firstDateColumn() const {
    return rules.kind == MultiDayKind::EveningPaper ? EveningCol::FirstDate
           : rules.blocks                           ? MultiDayCol::Marks + 1
                                                    : MultiDayCol::FirstDate;
  }
  int diffColumn() const { return firstDateColumn() + int(dates.size()); }
  bool hasLnh() const { return lnhColumn || rules.lnhAlways; }
  int lnhColumnNumber() const { return hasLnh() ? diffColumn() + 1 : 0; }
};

ReportLayout multiDayDespatchLayout(const MultiDaySheetSpec& spec);
ReportLayout multiDaySummaryLayout(const MultiDaySheetSpec& spec);

// Lays both sheets out empty: titles ("ZQ - " and the product, the working unit, the range or
// the summary's title), captions and widths.
void layOutMultiDaySheets(ReportSheet& despatch, ReportSheet& summary, const MultiDaySheetSpec& spec);

struct MultiDaySheets {
  GroupedResult despatch, summary;
  // The row after the despatch Grand Total; 4 when no date was reported (the exports then find
  // no details).
  int rowCounter = 4;
};

// Writes the report into sheets just laid out for the same spec; `unitName` heads both. The
// despatch body stands as a block of rows (ReportSheet::setRows) that reads as the cells
// fillMultiDaySheetCells writes; its result's rows hold no cells.
MultiDaySheets fillMultiDaySheets(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                  const MultiDaySheetSpec& spec, const QString& unitName);
// The same body written cell by cell, its rows returned with their cells: the looks the block takes.
MultiDaySheets fillMultiDaySheetCells(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                      const MultiDaySheetSpec& spec, const QString& unitName);

// The blocks of the unsold print order: per agent, SubTotal and Grand Total (and per summary
// category) a row "S" of copies, "U" of returned copies and "%" of their share. The despatch
// body stands as a block of rows (ReportSheet::setRows) that reads as the cells
// fillMultiDayBlockCells writes; its result holds no rows, only where the body starts and ends
// and the Grand Total's figures.
MultiDaySheets fillMultiDayBlocks(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                  const MultiDaySheetSpec& spec, const QString& unitName);
// The same body written cell by cell, its rows returned: the looks the block takes.
MultiDaySheets fillMultiDayBlockCells(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                      const MultiDaySheetSpec& spec, const QString& unitName);

// The evening paper's seven-day print order: the agent sheet (per agent a row "S" of copies and
// "U" of returns under the serial, code and name, and "%" of each date's share, coloured red
// above 7 % and green up to it; a SubTotal row per group; the Grand Total, "Return Total" and
// "Return %" rows) and the compact summary (a row per group and the Grand Total).
void layOutEveningPaperSheets(ReportSheet& despatch, ReportSheet& summary, const MultiDaySheetSpec& spec);
MultiDaySheets fillEveningPaperSheets(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                      const MultiDaySheetSpec& spec, const QString& unitName);
// The share of an agent's date: its returns over its copies in percent to two places, written
// in its shortest form ("8.33%", "12.5%", "25%"); whether it stands above 7 %.
QString eveningShareText(int returned, int copies);
bool eveningShareAbove(int returned, int copies);

// Avoid Zero: ticked, the agent rows whose copies are all 0 are hidden; unticked, every row is
// shown. The shown agent rows are numbered 1, 2, 3 in column 1 either way.
void applyAvoidZero(ReportSheet& despatch, const MultiDaySheets& written, const MultiDayReport& report, bool on);

// The despatch list ("dlist") of a despatch sheet: condensed detail lines of the code (15) and
// columns 3 to 13 (10 each), total lines of the caption (25) and columns 3 to 13.
PrnFrame multiDayDespatchList(const ReportSheet& despatch, const MultiDaySheetSpec& spec);

}  // namespace circ
