#pragma once
// Grouped report bodies: ordered detail rows with their group keys go in; the sheet rows come
// out, laid on a ReportLayout (whose row kinds give fonts and markers): per group a heading row,
// the detail rows with running serial numbers, and a total row ("Sub Total", "Group Total"), then
// "Grand Total"; and the summary sheet with one row per group. Every total is summed here, in
// exact Money, from the rows handed in, never read back from cells; the written rows are also
// returned as a model, so printouts and exports walk the same rows the user sees.
//
// A group starts whenever an item's key at a level differs from the item before (so the items
// come in report order). A first group whose key is empty is a group like any other: its heading
// shows `emptyName` ("(none)") and it gets its total and summary row, so summary rows stay paired
// with their groups. Groups without detail rows are declared with addEmptyGroup. A note (addNote)
// is a row of its own among the details, such as a heading that does not start a group.
//
//   GroupedSheetOptions opts;
//   opts.levels = {GroupLevel{}};                       // promoter groups
//   opts.serialColumn = 1;
//   opts.totals = {{4, TotalRule::Sum}, {5, TotalRule::Sum}};
//   GroupedSheet g(opts);
//   for (const Row& r : rows) {
//     GroupedItem& it = g.add({r.promoter}, {r.promoterCode + " - " + r.promoterName});
//     it.text(2, r.agentCode).text(3, r.name).number(4, r.balance).number(5, r.bill);
//   }
//   const GroupedResult out = g.write(sheet, layout);           // on the current sheet
//   sheet.setCurrentSheet(1);
//   g.writeSummary(sheet, summaryLayout);
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <deque>
#include <optional>
#include <vector>

#include "common/core/ColumnMap.h"
#include "common/core/Money.h"
#include "common/core/ReportLayout.h"

namespace circ {

// How a column is totalled; columns without a rule stay empty on total rows.
enum class TotalRule {
  Sum,          // the sum of the column's numbers
  SumPositive,  // the sum of its numbers above 0 (a ledger balance that counts only debts)
};

// One sheet row of a detail item (most items have one; a block of "S", "U", "%" rows has three).
struct GroupedLine {
  ColumnMap<QString> texts;  // column: text
  ColumnMap<Money> numbers;  // column: number; absent: an empty cell
};

// One detail: an agent's row, or its block of rows.
struct GroupedItem {
  QStringList keys;   // the group key at each level, outermost first
  QStringList names;  // the heading text of each level's group, when the item starts it (empty: the key)
  std::vector<GroupedLine> lines{1};
  bool summedOnly = false;  // counts in every total but gets no sheet row (an all-zero row left out)
  // The group's last item written on the first blank row before its total (that blank row is
  // not written).
  bool inPlaceOfBlank = false;
  bool note = false;        // a row of its own (addNote): no serial number, in no total, not counted
  std::optional<QString> marker;  // this row's marker in place of the detail marker
  std::optional<SheetFont> font;  // this item's font in place of the detail font

  // Writes into the last line.
  GroupedItem& text(int column, const QString& s) {
    lines.back().texts[column] = s;
    return *this;
  }
  GroupedItem& number(int column, Money m) {
    lines.back().numbers[column] = m;
    return *this;
  }
  GroupedItem& count(int column, qint64 n) { return number(column, Money::fromThousandths(n * 1000)); }
  // Starts the next line of a block.
  GroupedItem& nextLine() {
    lines.emplace_back();
    return *this;
  }
};

// The figures of one total row (block): the sums per line, to be completed by a derive callback
// with what is not a plain sum (percentages from the block's own sums, averages).
struct TotalBlock {
  int level = -1;  // the group's level, -1 for the grand total
  QString key, name;
  std::vector<GroupedLine> lines;  // numbers: the sums; texts: the caption on line 0
  int items = 0;                   // detail items under it, summed-only ones included
  bool summary = false;            // a row of the summary sheet (its figures may be shown otherwise)
};

// A marker cell: unset, the row kind's own (ReportLayout::rowMarker); set empty, no marker.
using MarkerText = std::optional<QString>;

// The rows of one grouping level, outermost first.
struct GroupLevel {
  bool heading = true;
  int headingColumn = 1;        // where the heading text goes (also the summary's name column)
  int summaryHeadingColumn = 0; // an outer level's heading on the summary sheet; 0: headingColumn
  MarkerText headingMarker;     // default "edname"
  std::optional<SheetFont> headingFont;  // default: the GroupHeading kind's font
  QString emptyName = QStringLiteral("(none)");  // heading of a group whose key and name are empty
  bool keyWhenNoName = true;    // a group with a key but no name is headed by its key (else empty)
  bool total = true;
  QString totalCaption = QStringLiteral("Sub Total");
  int totalCaptionColumn = 0;   // where totalCaption goes; 0: the sheet's captionColumn
  MarkerText totalMarker;       // default "subtot"
  MarkerText lastTotalMarker;   // the marker of the report's last group's total ("endtot"); unset: totalMarker
  bool totalMarkerIsName = false;  // the total row's marker is the group's name
  std::optional<SheetFont> totalFont;  // default: the SubTotal kind's font
  int blankRowsBeforeTotal = 0;
  std::optional<int> blankRowsBeforeLastTotal;  // the report's last group's total; unset: blankRowsBeforeTotal
  int blankRowsAfterTotal = 0;
  bool blankAfterLastTotal = true;  // the report's last group also gets blankRowsAfterTotal
  bool totalAfterLast = true;       // the report's last group gets its total row (else only the others)
  bool inSummary = true;        // the level's groups get summary rows
  std::optional<SheetFont> summaryFont;  // the summary rows of the innermost level; default: Detail's
};

struct GroupedSheetOptions {
  // The totals and number formats the report's declared columns give (`summed`, `format`).
  void takeColumns(const QList<ReportColumn>& columns) {
    for (int c = 1; c <= columns.size(); ++c) {
      if (columns[c - 1].summed) totals[c] = TotalRule::Sum;
      if (!columns[c - 1].format.isEmpty()) numberFormats[c] = columns[c - 1].format;
    }
  }
  std::vector<GroupLevel> levels;  // none: an ungrouped body (details and the grand total)
  QHash<int, TotalRule> totals;    // the totalled columns
  QHash<int, QString> numberFormats;  // column: number format of its numbers, on every row kind
  int captionColumn = 1;           // where "Sub Total" and "Grand Total" go
  int serialColumn = 0;            // 0: no serial numbers
  bool serialAsText = false;
  bool serialPerGroup = false;     // numbering starts again in each innermost group
  MarkerText detailMarker = QStringLiteral("det");
  std::optional<SheetFont> detailFont;  // default: the Detail kind's font
  MarkerText blankMarker;          // the marker of blank rows; default "x"
  bool grandTotal = true;
  QString grandCaption = QStringLiteral("Grand Total");
  MarkerText grandMarker;          // default "gtot"
  std::optional<SheetFont> grandFont;  // default: the GrandTotal kind's font
  int blankRowsBeforeGrand = 0;
  // The summary sheet: its rows numbered 1, 2, 3 (as numbers) in this column (0: none); the group
  // names in this column (0: the level's heading column); the figures this many columns to the
  // right of the body's (negative: to the left).
  int summarySerialColumn = 0;
  bool summarySerialAsText = false;
  int summaryNameColumn = 0;
  int summaryNumberShift = 0;
  std::optional<int> summaryBlankRowsBeforeGrand;  // unset: blankRowsBeforeGrand
  // Completes total blocks (also the grand total and the summary rows) beyond the plain sums.
  std::function<void(TotalBlock&)> derive;
};

enum class GroupedRowKind { Heading, Detail, Total, GrandTotal, Blank };

// One written sheet row.
struct GroupedRow {
  int row = 0;  // sheet row
  GroupedRowKind kind = GroupedRowKind::Detail;
  int level = -1;  // the group's level (headings, totals); -1 for details, blanks and the grand total
  QString key, name;  // the group's key and name (headings, totals)
  int item = -1;      // the detail item's index in the order added (details)
  int line = 0;       // the line of a block
  GroupedLine cells;  // what was written (numbers and texts, serial and caption included)
};

struct GroupedResult {
  std::vector<GroupedRow> rows;
  int firstRow = 0, lastRow = 0;  // lastRow: firstRow - 1 when nothing was written
  TotalBlock grand;               // the grand total's figures, also when not written
};

class GroupedSheet {
 public:
  explicit GroupedSheet(GroupedSheetOptions opts);
  ~GroupedSheet();
  GroupedSheet(const GroupedSheet&) = delete;
  GroupedSheet& operator=(const GroupedSheet&) = delete;

  // A detail item under the groups `keys` (one per level), starting a group at each level whose
  // key differs from the item before; `names` head the groups it starts. The item stays in place
  // (the reference stays good) while more are added.
  GroupedItem& add(const QStringList& keys, const QStringList& names = {});
  // A group of the innermost level that starts here, also when its key equals the group before,
  // and has no detail items (it still gets its heading, zero totals and summary row).
  void addEmptyGroup(const QStringList& keys, const QStringList& names = {});
  // A note written where it is added: after the details of the open innermost group so far (it
  // starts and ends no group, so that group's total follows it), or, before any group is open,
  // ahead of the first group's heading.
  GroupedItem& addNote();

  // Writes the body on the sheet's current sheet from `firstRow` (default: the layout's first
  // body row) down; the rows are styled and marked through the layout.
  GroupedResult write(ReportSheet& sheet, const ReportLayout& layout, int firstRow = 0) const;
  // The summary on the sheet's current sheet: for each group of the innermost level one row with
  // its name (in its level's heading column) and totals; for each outer group a heading row
  // before its groups and a total row after them; then the grand total.
  GroupedResult writeSummary(ReportSheet& sheet, const ReportLayout& layout, int firstRow = 0) const;
  // The totals of every group, outermost first in report order, then the grand total.
  std::vector<TotalBlock> totals() const;

 private:
  struct Node;
  struct Writer;
  Node& openPath(const QStringList& keys, const QStringList& names, bool newInnermost);
  GroupedSheetOptions opt_;
  std::unique_ptr<Node> root_;
  std::vector<Node*> open_;  // the open group at each level
  std::deque<GroupedItem> lead_;  // notes added before any group was open
  int items_ = 0;
};

}  // namespace circ
