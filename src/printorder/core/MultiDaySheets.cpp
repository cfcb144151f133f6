#include "printorder/core/MultiDaySheets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <future>
#include <limits>
#include <memory>

#include "common/core/ColumnPrint.h"
#include "common/core/DateFormat.h"
#include "common/core/ListBlock.h"
#include "printorder/core/PrintOrderSheets.h"

namespace circ {

namespace {

QString dateHeader(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yy")); }

SheetFont rowFont(RowKind kind, bool bold, Rgb colour) {
  SheetFont f = ReportFonts::body(kind);
  f.bold = bold;
  f.colour = colour;
  return f;
}

// What a fill of the multi-day or unsold sheets starts from: both layouts, the report's dates,
// whether any was reported, and where the dates and "Diff" stand.
struct Filling {
  ReportLayout dl, sl;
  bool reported;
  int dates, first, diff;
};

// Empties both bodies and titles them for the unit and the despatch sheet's report (`heading`
// and the range).
Filling startFilling(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                     const MultiDaySheetSpec& spec, const QString& unitName, const QString& heading) {
  Filling f{multiDayDespatchLayout(spec), multiDaySummaryLayout(spec), report.anyReported(),
            int(report.dates.size()), spec.firstDateColumn(), spec.diffColumn()};
  f.dl.clearBody(despatch);
  f.sl.clearBody(summary);
  for (ReportSheet* s : {&despatch, &summary}) {
    s->setText(2, 1, unitName);
    s->setFont(SheetRange::cell(2, 1), ReportFonts::title(2));
  }
  despatch.setText(3, 1, heading + " " + shortDate(spec.from) + " To " + shortDate(spec.to));
  return f;
}

// An agent's texts from the code on, as the cells and the block write them: its name and
// location, its promoter, its area where the report shows one (`area`) and its edition.
template <class Line>
void agentTexts(Line& line, const MultiDayAgent& a, bool area) {
  line.text(MultiDayCol::Code, a.code).text(MultiDayCol::NameLocation, a.name + QStringLiteral(", ") + a.location);
  line.text(MultiDayCol::Promoter, a.promoterName);
  if (area) line.text(MultiDayCol::Area, a.areaName);
  line.text(MultiDayCol::Edition, a.editionName);
}

// A line of figures a date, as the cells and the block write it: `put(d, figure)` for each of
// the `dates` that holds one (`positiveOnly`: one above 0) and, where a date was reported, the
// line's Diff as `put(dates, diff)`.
template <class Put>
void dayFigures(const DayCells& cells, int dates, bool reported, bool positiveOnly, const Put& put) {
  for (int d = 0; d < dates; ++d)
    if (cells[d] && (!positiveOnly || *cells[d] > 0)) put(d, *cells[d]);
  if (reported) put(dates, dayDiff(cells).value_or(0));
}

// An agent's share on each date it returned copies of: 0 where it took none that day.
template <class Put>
void dayShares(const DayCells& back, const DayCells& copies, int dates, const Put& put) {
  for (int d = 0; d < dates; ++d)
    if (back[d]) put(d, sharePercent(*back[d], copies[d].value_or(0)).value_or(0));
}

// Serials and captions in column 1, summary names in 2; every reported date and "Diff" summed.
GroupedSheetOptions dateTotals(const MultiDayReport& report, const MultiDaySheetSpec& spec) {
  GroupedSheetOptions o;
  o.serialColumn = MultiDayCol::Serial;
  o.serialAsText = true;
  o.captionColumn = MultiDayCol::Serial;
  o.summarySerialColumn = MultiDaySummaryCol::Serial;
  o.summaryNameColumn = MultiDaySummaryCol::Category;
  for (int i = 0; i < int(report.dates.size()); ++i)
    if (!report.holidays[i]) o.totals.insert(spec.firstDateColumn() + i, TotalRule::Sum);
  if (report.anyReported()) o.totals.insert(spec.diffColumn(), TotalRule::Sum);
  return o;
}

// How the day columns print (width 0: not at all).
struct DayPrint {
  int width = 0;
  QString align = QStringLiteral("L");
};

// The day columns every multi-day sheet ends with: a figure a date, the difference, and LNH where
// the span has one (the hidden marker goes after), each printed as `printed` says.
void appendDayColumns(QList<ReportColumn>& cols, const MultiDaySheetSpec& spec, int dayWidth, bool withLnh,
                      const DayPrint& printed = {}) {
  const auto day = [&](const QString& caption, int width, bool number) {
    cols.append({.caption = caption, .width = width, .number = number, .printWidth = printed.width,
                 .printAlign = printed.align});
  };
  for (const QDate& d : spec.dates) day(dateHeader(d), dayWidth, true);
  day("Diff", ReportSheet::kDefaultColumnWidth, true);
  if (withLnh && spec.hasLnh()) day("LNH", 2000, false);
}

// The despatch list's line holds eleven fields from the name on, whatever the sheet holds there.
constexpr int kLastListedColumn = MultiDayCol::NameLocation + 10;

}  // namespace

ReportLayout multiDayDespatchLayout(const MultiDaySheetSpec& spec) {
  const DayPrint listed{10, QStringLiteral("R")};
  QList<ReportColumn> cols{
      {.caption = "Sl.No", .width = 1200, .printWidth = 10},
      {.caption = "Code", .width = 1800, .printWidth = 15},
      {.caption = "Agent Name & Location", .width = 10000, .printWidth = 10, .printAlign = "R"},
      {.caption = "Promoter", .width = 5000, .printWidth = 10, .printAlign = "R"},
      {.caption = "", .width = spec.rules.areaNameColumn ? 5000 : 0, .printWidth = 10, .printAlign = "R"},
      {.caption = "Edition", .width = 6000, .printWidth = 10, .printAlign = "R"}};
  if (spec.rules.blocks) cols.append({.caption = "", .width = 1000, .printWidth = 10, .printAlign = "R"});
  if (!spec.despatchCaptionsOnly) appendDayColumns(cols, spec, 2000, true, listed);
  // The hidden marker names the row's kind for the printout and is never printed itself.
  cols.append({.caption = "", .width = 0});
  for (int c = kLastListedColumn + 1; c <= cols.size(); ++c) cols[c - 1].printWidth = 0;
  return ReportLayout(ReportLayout::Form::Standard, cols);
}

ReportLayout multiDaySummaryLayout(const MultiDaySheetSpec& spec) {
  QList<ReportColumn> cols{{"Sl.No", 1200}, {"Category", 5000}, {"", 0}, {"", 0}, {"", 0}};
  if (spec.rules.blocks) cols.append({{"", 0}, {"", 1000}});  // hidden 6, the marks in 7
  if (!spec.summaryCaptionsOnly)
    appendDayColumns(cols, spec, spec.pickMode ? ReportSheet::kDefaultColumnWidth : 2000, false);
  cols.append({"", 0});
  return ReportLayout(ReportLayout::Form::Standard, cols);
}

namespace {

// An earlier report's rows below the captions go before a layout is applied: the layout aligns
// its number columns down to the sheet's last row, which over the tens of thousands of rows of a
// large unit's earlier Show made a styled cell of every date of every row (hundreds of MB) that
// the new body, a block of rows, never shows. Rows that Avoid Zero hid are shown again with them.
void applyBelowCaptionsOnly(const ReportLayout& layout, ReportSheet& sheet, const QStringList& titles) {
  sheet.setRowCount(std::min(sheet.rowCount(), layout.headerRow()));
  layout.apply(sheet, titles);
}

}  // namespace

void layOutMultiDaySheets(ReportSheet& despatch, ReportSheet& summary, const MultiDaySheetSpec& spec) {
  QStringList titles = standardTitles(
      spec.titleNames, "Multi Days Print Order From " + shortDate(spec.from) + "   To " + shortDate(spec.to));
  applyBelowCaptionsOnly(multiDayDespatchLayout(spec), despatch, titles);
  titles[2] = spec.rules.summaryTitle(spec.category);
  applyBelowCaptionsOnly(multiDaySummaryLayout(spec), summary, titles);
}

namespace {

// The grouped body of the multi-day print order: its date totals and its groups by category.
GroupedSheetOptions multiDayOptions(const MultiDayReport& report, const MultiDaySheetSpec& spec) {
  GroupedSheetOptions o = dateTotals(report, spec);
  o.summaryNumberShift = -1;
  switch (report.category) {
    case MultiDayCategory::Promoter:
    case MultiDayCategory::Edition:
    case MultiDayCategory::Area:
    case MultiDayCategory::Inspector:
    case MultiDayCategory::Bureau:
    case MultiDayCategory::Subarea: {
      GroupLevel g;
      g.headingFont = rowFont(RowKind::GroupHeading, true, SheetColor::Maroon);
      g.keyWhenNoName = false;
      g.totalCaption = QStringLiteral("SubTotal");
      g.totalFont = rowFont(RowKind::SubTotal, true, SheetColor::Black);
      g.blankRowsAfterTotal = 1;
      g.summaryFont = rowFont(RowKind::Detail, false, SheetColor::Maroon);
      o.levels = {g};
      break;
    }
    case MultiDayCategory::Route: {
      // Agents in route order without headings; one SubTotal after the last.
      GroupLevel g;
      g.heading = false;
      g.totalCaption = QStringLiteral("SubTotal");
      g.totalFont = rowFont(RowKind::SubTotal, true, SheetColor::Black);
      g.blankRowsAfterTotal = 1;
      g.inSummary = false;
      o.levels = {g};
      break;
    }
    case MultiDayCategory::None:
      // Two empty rows between the last agent and the Grand Total, as under a group.
      o.blankRowsBeforeGrand = 2;
      o.summaryBlankRowsBeforeGrand = 0;
      break;
  }
  if (report.agents.empty()) {
    // No agent: the Grand Total stands where it would three rows below a last agent.
    o.blankRowsBeforeGrand = 2;
    o.summaryBlankRowsBeforeGrand = 0;
  }

  return o;
}

// The sheets' ends and where they show, once their bodies are written (the despatch sheet's
// Grand Total in `grandRow`, rows of its own below it in the evening paper's).
void finishMultiDaySheets(ReportSheet& despatch, ReportSheet& summary, MultiDaySheets& out, const ReportLayout& dl,
                          const MultiDaySheetSpec& spec, bool reported, int grandRow) {
  // The despatch sheet ends five rows below the row after its Grand Total and shows that row
  // twelve rows down, its last cell active; the summary reaches at least its window's last row
  // (never cutting a row off) and shows the row after its Grand Total seven rows down.
  out.rowCounter = reported ? grandRow + 1 : 4;
  despatch.setRowCount(grandRow + 6);
  if (grandRow + 1 > 12) despatch.setTopRow(grandRow + 1 - 12);
  despatch.setActiveCell(grandRow + 6, dl.columnCount() - 1);
  const int summaryNext = out.summary.lastRow + 1;
  summary.setRowCount(std::max(spec.rules.summaryLastRow, out.summary.lastRow));
  if (summaryNext > 7) summary.setTopRow(summaryNext - 7);
}

}  // namespace

MultiDaySheets fillMultiDaySheetCells(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                  const MultiDaySheetSpec& spec, const QString& unitName) {
  const auto [dl, sl, reported, dates, first, diff] =
      startFilling(despatch, summary, report, spec, unitName, QStringLiteral("Multi Days From"));

  GroupedSheetOptions o = multiDayOptions(report, spec);
  GroupedSheet g(o);
  const bool route = report.category == MultiDayCategory::Route;
  for (const MultiDayAgent& a : report.agents) {
    GroupedItem& it = route ? g.add({QString()}) : g.add({a.groupCode}, {a.groupName});
    agentTexts(it, a, spec.rules.areaNameColumn);
    dayFigures(a.copies, dates, reported, false, [&, dates = dates, diff = diff](int d, int n) {
      it.count(d < dates ? MultiDayCol::FirstDate + d : diff, n);
    });
    if (spec.lnhColumn && !spec.rules.lnhAlways) it.text(diff + 1, a.character);
  }

  MultiDaySheets out;
  out.despatch = g.write(despatch, dl);
  out.summary = g.writeSummary(summary, sl);
  finishMultiDaySheets(despatch, summary, out, dl, spec, reported, out.despatch.lastRow);
  return out;
}

namespace {

// A body whose agents take a line or a few of a figure a date, as a block of rows: each kind of
// row looks, is marked and kinded as a row of a small report written as cells. The agents' lines
// keep their figures as whole numbers a date (and a Diff) and their few texts; every other row
// (headings, totals, blank rows) stands in a block of compact rows. A large unit's agents over
// most of a year thus take four bytes a date and line, not a cell's slot, index and number.
class AgentDayRows : public SheetRows {
 public:
  AgentDayRows(int columns, int markerColumn, int firstDateColumn, int dates)
      : others_(std::make_unique<ListBlock>(columns)), marker_(markerColumn), firstDate_(firstDateColumn),
        dates_(dates) {}
  void addKind(const ReportSheet& sample, int row) {
    others_->addRowKindLike(sample, row);
    kinds_.push_back(sample.rowKind(row));
    kindTexts_.emplace_back();
    const QString marker = sample.rawText(row, marker_);
    if (!marker.isEmpty()) kindTexts_.back().push_back({marker_, marker});
  }
  // A text every row of `kind` holds.
  void kindText(int kind, int column, const QString& text) {
    if (!text.isEmpty()) kindTexts_[size_t(kind)].push_back({column, text});
  }
  // Room for this many agents' lines, so that their figures are not copied as they grow.
  void reserveLines(size_t lines) {
    figures_.reserve(lines * size_t(dates_ + 1));
    textsFrom_.reserve(lines + 1);
    lineKinds_.reserve(lines);
  }
  // A row of the block other than an agent's line.
  ListBlock& start(int kind) {
    lookRows();
    rowKinds_.push_back(quint8(kind));
    rows_.push_back(quint32(others_->rowCount()));
    others_->startRow(kind);
    for (const TextCell& t : kindTexts_[size_t(kind)]) others_->text(t.column, QStringView(t.text));
    return *others_;
  }
  // A whole line of figures and texts, as a grouped body writes it.
  void line(int kind, const GroupedLine& l) {
    ListBlock& b = start(kind);
    for (auto it = l.texts.begin(); it != l.texts.end(); ++it) b.text(it.key(), QStringView(it.value()));
    for (auto it = l.numbers.begin(); it != l.numbers.end(); ++it) b.number(it.key(), it.value().toDouble());
  }
  // An agent's line of `kind`: its figures empty until set.
  AgentDayRows& agentLine(int kind) {
    lookRows();
    rowKinds_.push_back(quint8(kind));
    rows_.push_back(kAgentLine | quint32(lineKinds_.size()));
    lineKinds_.push_back(quint8(kind));
    if (textsFrom_.empty()) textsFrom_.push_back(0);
    textsFrom_.push_back(textsFrom_.back());
    figures_.resize(figures_.size() + size_t(dates_ + 1), kNone);
    return *this;
  }
  // A text of the agent's line started last; an empty text leaves the cell empty.
  AgentDayRows& text(int column, const QString& t) {
    if (t.isEmpty()) return *this;
    texts_.push_back({column, t});
    ++textsFrom_.back();
    return *this;
  }
  // The figure of date `d` (from 0) of the agent's line started last; `d` == dates: its Diff.
  AgentDayRows& figure(int d, int value) {
    figures_[figures_.size() - size_t(dates_ + 1) + size_t(d)] = value;
    return *this;
  }
  // The figures of agent line `line` (from 0, in the order started): a slot a date, then the
  // Diff, each empty until set. Lines of their own may be set from threads of their own once
  // every line is started.
  qint32* lineFigures(size_t line) { return figures_.data() + line * size_t(dates_ + 1); }
  int rows() const { return int(rows_.size()); }
  // The rows are complete: stands them on the sheet from `firstRow`, each row's kind beside it.
  static void lay(std::shared_ptr<AgentDayRows> body, ReportSheet& sheet, int firstRow) {
    body->finish();
    sheet.setRows(firstRow, body);
    for (size_t i = 0; i < body->rowKinds_.size(); ++i)
      if (const std::optional<RowKind> kind = body->kinds_[body->rowKinds_[i]])
        sheet.setRowKind(firstRow + int(i), *kind);
  }

  int rowCount() const override { return int(rows_.size()); }
  int columnCount() const override { return others_->columnCount(); }
  const std::vector<CellStyle>& styles() const override { return others_->styles(); }
  // Not kept: these sheets' widths are their layouts', never fitted to their texts (a fitting
  // would ask each cell).
  double widestText(int) const override { return -1; }
  Cell cell(int row, int column) const override {
    if (row < 0 || row >= rowCount()) return {};
    const quint32 at = rows_[size_t(row)];
    if (!(at & kAgentLine)) return others_->cell(int(at), column);
    const quint32 l = at & ~kAgentLine;
    // Its look is that of its kind's empty row.
    Cell out = others_->cell(lineKinds_[l], column);
    if (column >= firstDate_ && column <= firstDate_ + dates_) {
      const qint32 v = figures_[size_t(l) * size_t(dates_ + 1) + size_t(column - firstDate_)];
      if (v != kNone) {
        out.kind = ReportSheet::CellKind::Number;
        out.number = v;
        return out;
      }
    }
    for (quint32 t = textsFrom_[l]; t < textsFrom_[l + 1]; ++t)
      if (texts_[t].column == column) return textCell(out, texts_[t].text);
    for (const TextCell& t : kindTexts_[lineKinds_[l]])
      if (t.column == column) return textCell(out, t.text);
    return out;
  }

 private:
  struct TextCell {
    int column;
    QString text;
  };
  static constexpr quint32 kAgentLine = 0x80000000u;
  static constexpr qint32 kNone = std::numeric_limits<qint32>::min();

  static Cell textCell(Cell c, const QString& text) {
    c.kind = ReportSheet::CellKind::Text;
    c.text = text;
    return c;
  }
  // The first rows of the block, an empty row of each kind, give the looks of the agents' lines.
  void lookRows() {
    if (others_->rowCount() > 0 || rows_.size() > 0) return;
    for (size_t k = 0; k < kinds_.size(); ++k) others_->startRow(int(k));
  }
  void finish() {
    lookRows();
    others_->finish();
    figures_.shrink_to_fit();
    texts_.shrink_to_fit();
  }

  std::unique_ptr<ListBlock> others_;
  int marker_, firstDate_, dates_;
  std::vector<std::optional<RowKind>> kinds_;
  std::vector<std::vector<TextCell>> kindTexts_;  // per kind: its marker and the texts every row of it holds
  std::vector<quint8> rowKinds_;                  // per row
  std::vector<quint32> rows_;                     // per row: a row of the block, or kAgentLine and a line
  std::vector<quint8> lineKinds_;                 // per agent line
  std::vector<quint32> textsFrom_;                // per agent line, its first text (one more at the end)
  std::vector<TextCell> texts_;
  std::vector<qint32> figures_;                   // per agent line: a figure per date and the Diff
};

// The agents of a report in its groups' order: a group starts where an agent's group differs
// from the one before (one group of all where the report is not grouped).
struct AgentRun {
  size_t from, to;
};
std::vector<AgentRun> groupRuns(const MultiDayReport& report, bool grouped) {
  std::vector<AgentRun> runs;
  for (size_t i = 0; i < report.agents.size(); ++i) {
    if (!runs.empty() && (!grouped || report.agents[i].groupCode == report.agents[runs.back().from].groupCode))
      runs.back().to = i + 1;
    else
      runs.push_back({i, i + 1});
  }
  return runs;
}

// A group's heading as a grouped body heads it: its name; an empty code and name "(none)", a
// code without a name nothing.
QString groupHeading(const MultiDayAgent& lead) {
  return !lead.groupName.isEmpty() ? lead.groupName : lead.groupCode.isEmpty() ? QStringLiteral("(none)") : QString();
}

// Adds one group's figures (`cellsOf` an agent: its copies or its returns) to `sums`, a slot a
// date and the last their Diff, each agent's line as it is written (`positiveOnly` as there).
template <class Cells>
void addRunFigures(qint64* sums, const MultiDayReport& report, const AgentRun& run, bool reported, bool positiveOnly,
                   const Cells& cellsOf) {
  const int dates = int(report.dates.size());
  for (size_t i = run.from; i < run.to; ++i)
    dayFigures(cellsOf(report.agents[i]), dates, reported, positiveOnly, [sums](int d, int n) { sums[d] += n; });
}
const DayCells& copiesOf(const MultiDayAgent& a) { return a.copies; }

// A group's summed line: each date's sum from `first` on and, where a date was reported, the
// Diff's in `diff`.
void countSums(GroupedItem& it, const qint64* sums, int dates, bool reported, int first, int diff) {
  for (int d = 0; d < dates; ++d) it.count(first + d, sums[d]);
  if (reported) it.count(diff, sums[dates]);
}

// Two agents in one promoter's group over the spec's dates, copies and returns 1 on every date.
MultiDayReport sampleReport(const MultiDayReport& report) {
  MultiDayReport r;
  r.dates = report.dates;
  r.holidays = report.holidays;
  r.category = MultiDayCategory::Promoter;
  for (const char* code : {"A", "B"}) {
    MultiDayAgent a;
    a.code = a.name = a.location = a.promoterName = a.editionName = a.areaName = a.character = QString::fromLatin1(code);
    a.groupCode = a.groupName = QStringLiteral("G");
    a.copies = a.returns = DayCells(int(r.dates.size()), 1);
    r.agents.push_back(std::move(a));
  }
  return r;
}

// A kind of row of a written body: its kind and the line of its block.
struct SampleKind {
  GroupedRowKind kind;
  int line;
};
using CellFill = MultiDaySheets (*)(ReportSheet&, ReportSheet&, const MultiDayReport&, const MultiDaySheetSpec&,
                                    const QString&);

// The sample report written as cells by `fill` over the spec's columns, and each of `kinds` taken
// into the body's kinds of row (in that order) from its first row of that kind.
void takeSampleKinds(AgentDayRows& body, CellFill fill, const MultiDaySheetSpec& spec, const MultiDayReport& report,
                     const std::vector<SampleKind>& kinds) {
  ReportSheet sample, sampleSummary;
  MultiDaySheetSpec sampleSpec = spec;
  sampleSpec.category = MultiDayCategory::Promoter;
  layOutMultiDaySheets(sample, sampleSummary, sampleSpec);
  const MultiDaySheets written = fill(sample, sampleSummary, sampleReport(report), sampleSpec, QString());
  for (const SampleKind& k : kinds) {
    const auto row = std::find_if(written.despatch.rows.begin(), written.despatch.rows.end(),
                                  [&](const GroupedRow& g) { return g.kind == k.kind && g.line == k.line; });
    body.addKind(sample, row == written.despatch.rows.end() ? 0 : row->row);
  }
}

// The multi-day body's kinds of row.
enum MultiDayRow { MHeading, MAgent, MTotal, MBlank, MGrand };

}  // namespace

MultiDaySheets fillMultiDaySheets(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                  const MultiDaySheetSpec& spec, const QString& unitName) {
  // A large unit over most of a year runs to tens of thousands of rows of hundreds of dates:
  // the body stands as a block of compact rows that reads, prints and exports as the cells
  // fillMultiDaySheetCells writes, each kind of row looking as a small report written so. The
  // totals and the summary come from a grouped body of one summed item per group.
  const auto [dl, sl, reported, dates, first, diff] =
      startFilling(despatch, summary, report, spec, unitName, QStringLiteral("Multi Days From"));
  const GroupedSheetOptions o = multiDayOptions(report, spec);
  const bool levels = !o.levels.empty();
  const bool headings = levels && o.levels.front().heading;
  const std::vector<AgentRun> runs = groupRuns(report, report.category != MultiDayCategory::Route && levels);
  GroupedSheet totals(o);
  {
    std::vector<qint64> copies(size_t(dates) + 1);
    for (const AgentRun& run : runs) {
      std::fill(copies.begin(), copies.end(), 0);
      addRunFigures(copies.data(), report, run, reported, false, copiesOf);
      const MultiDayAgent& lead = report.agents[run.from];
      GroupedItem& it = report.category == MultiDayCategory::Route ? totals.add({QString()})
                                                                   : totals.add({lead.groupCode}, {lead.groupName});
      it.summedOnly = true;
      countSums(it, copies.data(), dates, reported, MultiDayCol::FirstDate, diff);
    }
  }
  const std::vector<TotalBlock> blocks = totals.totals();  // every group's, then the Grand Total

  const auto body = std::make_shared<AgentDayRows>(dl.columnCount(), dl.markerColumn(), MultiDayCol::FirstDate, dates);
  takeSampleKinds(*body, fillMultiDaySheetCells, spec, report,
                  {{GroupedRowKind::Heading, 0}, {GroupedRowKind::Detail, 0}, {GroupedRowKind::Total, 0},
                   {GroupedRowKind::Blank, 0}, {GroupedRowKind::GrandTotal, 0}});
  body->reserveLines(report.agents.size());
  MultiDaySheets out;
  const int firstRow = dl.firstBodyRow();
  out.despatch.firstRow = firstRow;
  // The rows as a grouped body returns them, without their cells: Avoid Zero walks them.
  auto note = [&](GroupedRowKind kind, int item = -1) {
    GroupedRow r;
    r.row = firstRow + body->rows() - 1;
    r.kind = kind;
    r.item = item;
    out.despatch.rows.push_back(std::move(r));
  };
  int serial = 0;
  for (size_t g = 0; g < runs.size(); ++g) {
    if (headings) {
      body->start(MHeading).text(MultiDayCol::Serial, QStringView(groupHeading(report.agents[runs[g].from])));
      note(GroupedRowKind::Heading);
    }
    for (size_t i = runs[g].from; i < runs[g].to; ++i) {
      const MultiDayAgent& a = report.agents[i];
      AgentDayRows& row = body->agentLine(MAgent);
      row.text(MultiDayCol::Serial, QString::number(++serial));
      agentTexts(row, a, spec.rules.areaNameColumn);
      dayFigures(a.copies, dates, reported, false, [&row](int d, int n) { row.figure(d, n); });
      if (spec.lnhColumn && !spec.rules.lnhAlways) row.text(diff + 1, a.character);
      note(GroupedRowKind::Detail, int(i));
    }
    if (levels) {
      body->line(MTotal, blocks[g].lines.front());
      note(GroupedRowKind::Total);
      for (int b = 0; b < o.levels.front().blankRowsAfterTotal; ++b) {
        body->start(MBlank);
        note(GroupedRowKind::Blank);
      }
    }
  }
  for (int b = 0; b < o.blankRowsBeforeGrand; ++b) {
    body->start(MBlank);
    note(GroupedRowKind::Blank);
  }
  body->line(MGrand, blocks.back().lines.front());
  note(GroupedRowKind::GrandTotal);
  const int rows = body->rows();
  AgentDayRows::lay(body, despatch, firstRow);

  out.despatch.lastRow = firstRow + rows - 1;
  out.despatch.grand = blocks.back();
  out.summary = totals.writeSummary(summary, sl);
  finishMultiDaySheets(despatch, summary, out, dl, spec, reported, out.despatch.lastRow);
  return out;
}

namespace {

constexpr Rgb kDarkRed = 0x800000;
constexpr Rgb kBlue = 0x0000FF;
const QString kMarks[3] = {QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("%")};

// Colours the "U" and "%" rows of the written blocks from column 7 on, and frames each block.
// The summary's category blocks stay regular; the totals of the despatch sheet are bold.
void styleBlocks(ReportSheet& sheet, const GroupedResult& written, int lastColumn, bool summary) {
  for (const GroupedRow& r : written.rows) {
    if (r.kind == GroupedRowKind::Heading || r.kind == GroupedRowKind::Blank) continue;
    SheetFont f = ReportFonts::body(RowKind::Detail);
    f.bold = r.kind == GroupedRowKind::GrandTotal || (!summary && r.kind == GroupedRowKind::Total);
    f.colour = r.line == 1 ? kDarkRed : r.line == 2 ? kBlue : SheetColor::Black;
    sheet.setFont({r.row, r.line == 0 ? 1 : int(MultiDayCol::Marks), r.row, lastColumn}, f);
    sheet.setAlignment(SheetRange::cell(r.row, MultiDayCol::Marks), HAlign::Centre, VAlign::Centre);
    sheet.setCellBorders({r.row, MultiDayCol::Marks, r.row, lastColumn});
  }
}

// The grouped body of the unsold print order: its totals, their shares and Diff, its groups.
GroupedSheetOptions unsoldOptions(const MultiDayReport& report, const MultiDaySheetSpec& spec) {
  const bool reported = report.anyReported();
  const int dates = int(report.dates.size());
  const int first = spec.firstDateColumn();
  const int diff = spec.diffColumn();
  GroupedSheetOptions o = dateTotals(report, spec);
  // A total's "%" row is its own returns over its own copies; its "Diff" the change of that share.
  o.derive = [=](TotalBlock& b) {
    b.lines.resize(3);
    for (int k = 0; k < 3; ++k) b.lines[size_t(k)].texts[MultiDayCol::Marks] = kMarks[k];
    // A block without agents still shows its returns as 0.
    for (auto it = b.lines[0].numbers.begin(); it != b.lines[0].numbers.end(); ++it) b.lines[1].numbers[it.key()] += Money();
    GroupedLine& pct = b.lines[2];
    pct.numbers.clear();
    auto share = [&](int column) -> std::optional<int> {
      const auto copies = b.lines[0].numbers.constFind(column);
      if (copies == b.lines[0].numbers.constEnd()) return std::nullopt;
      return sharePercent(b.lines[1].numbers.value(column).toDouble(), copies->toDouble());
    };
    for (int i = 0; i < dates; ++i)
      if (const auto p = share(first + i)) pct.numbers[first + i] = Money::fromThousandths(qint64(*p) * 1000);
    if (reported && dates > 0) {
      const int change = share(first + dates - 1).value_or(0) - share(first).value_or(0);
      pct.numbers[diff] = Money::fromThousandths(qint64(change) * 1000);
    }
  };
  GroupLevel& g = o.levels.emplace_back();
  g.totalCaption = QStringLiteral("SubTotal");
  g.totalFont = rowFont(RowKind::SubTotal, true, SheetColor::Black);
  if (report.category == MultiDayCategory::None) {
    // The agents close with one SubTotal block; the summary holds the Grand Total alone.
    g.heading = false;
    g.inSummary = false;
  } else {
    g.headingFont = rowFont(RowKind::GroupHeading, true, kDarkRed);
    g.keyWhenNoName = false;
  }
  o.blankRowsBeforeGrand = report.agents.empty() ? 3 : 1;
  o.summaryBlankRowsBeforeGrand = 0;

  return o;
}

// The sheets' ends and where they show, once their bodies are written.
void finishBlockSheets(ReportSheet& despatch, ReportSheet& summary, MultiDaySheets& out, const ReportLayout& dl,
                       const ReportLayout& sl, bool reported) {
  const int last = out.despatch.lastRow;
  out.rowCounter = reported ? last + 1 : 4;
  despatch.setRowCount(last);
  summary.setRowCount(out.summary.lastRow);
  if (last > 11) despatch.setTopRow(last - 11);
  if (out.summary.lastRow > 11) summary.setTopRow(out.summary.lastRow - 11);
  despatch.setActiveCell(5, dl.columnCount() - 1);
  summary.setActiveCell(5, sl.columnCount() - 1);
}

}  // namespace

MultiDaySheets fillMultiDayBlockCells(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                  const MultiDaySheetSpec& spec, const QString& unitName) {
  const auto [dl, sl, reported, dates, first, diff] =
      startFilling(despatch, summary, report, spec, unitName, QStringLiteral("Unsold Print Order"));

  GroupedSheet sheet(unsoldOptions(report, spec));
  for (const MultiDayAgent& a : report.agents) {
    const bool grouped = report.category != MultiDayCategory::None;
    GroupedItem& it = grouped ? sheet.add({a.groupCode}, {a.groupName}) : sheet.add({QString()});
    agentTexts(it, a, false);
    it.text(MultiDayCol::Marks, kMarks[0]);
    if (spec.hasLnh()) it.text(spec.lnhColumnNumber(), a.character);
    const auto put = [&, dates = dates, first = first, diff = diff](int d, int n) {
      it.count(d < dates ? first + d : diff, n);
    };
    // A date on which the agent takes no copies leaves its S cell empty.
    dayFigures(a.copies, dates, reported, true, put);
    it.nextLine().text(MultiDayCol::Marks, kMarks[1]);
    const DayCells& back = a.returns.size() == dates ? a.returns : DayCells(dates);
    dayFigures(back, dates, reported, false, put);
    it.nextLine().text(MultiDayCol::Marks, kMarks[2]);
    dayShares(back, a.copies, dates, put);
  }

  MultiDaySheets out;
  out.despatch = sheet.write(despatch, dl);
  out.summary = sheet.writeSummary(summary, sl);
  styleBlocks(despatch, out.despatch, dl.columnCount() - 1, false);
  styleBlocks(summary, out.summary, sl.columnCount() - 1, true);
  finishBlockSheets(despatch, summary, out, dl, sl, reported);
  return out;
}

namespace {

// The unsold print order's agents are filled in at most this many pieces at once.
constexpr size_t kFillPieces = 5;

// The kinds of row of the unsold print order's block.
enum UnsoldRow { UHeading, UAgentS, UAgentU, UAgentP, UTotalS, UTotalU, UTotalP, UBlank, UGrandS, UGrandU, UGrandP };

}  // namespace

MultiDaySheets fillMultiDayBlocks(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                  const MultiDaySheetSpec& spec, const QString& unitName) {
  // A large unit over most of a year runs to tens of thousands of rows of hundreds of dates:
  // the body stands as a block of compact rows that reads, prints and exports as the cells
  // fillMultiDayBlockCells writes, each kind of row looking as a small report written so. The
  // totals and the summary come from a grouped body of one summed item per group, so that every
  // total and share is worked out as there.
  const auto [dl, sl, reported, dates, first, diff] =
      startFilling(despatch, summary, report, spec, unitName, QStringLiteral("Unsold Print Order"));
  const bool grouped = report.category != MultiDayCategory::None;
  const std::vector<AgentRun> runs = groupRuns(report, grouped);
  const DayCells none(dates);
  auto returnsOf = [&](const MultiDayAgent& a) -> const DayCells& { return a.returns.size() == dates ? a.returns : none; };
  const GroupedSheetOptions o = unsoldOptions(report, spec);
  // A large unit's agents are gone through in a few pieces at once (their groups' sums, then
  // their lines' figures): a year of 20,000 agents is millions of figures. Each piece writes only
  // what is its own.
  const size_t pieces = std::clamp<size_t>(report.agents.size(), 1, kFillPieces);
  auto inPieces = [&](size_t count, const auto& work) {
    const size_t n = std::min(pieces, std::max<size_t>(count, 1));
    std::vector<std::future<void>> others;
    for (size_t p = 1; p < n; ++p)
      others.push_back(std::async(std::launch::async, [&, p] { work(count * p / n, count * (p + 1) / n); }));
    work(0, count / n);
    for (std::future<void>& f : others) f.get();
  };
  // Per group: the copies per date and their Diff, then the returns per date and their Diff.
  std::vector<std::vector<qint64>> runSums(runs.size());
  inPieces(runs.size(), [&](size_t from, size_t to) {
    for (size_t g = from; g < to; ++g) {
      std::vector<qint64>& sums = runSums[g];
      sums.assign(size_t(dates + 1) * 2, 0);
      // A date on which an agent takes no copies adds nothing to the copies.
      addRunFigures(sums.data(), report, runs[g], reported, true, copiesOf);
      addRunFigures(sums.data() + dates + 1, report, runs[g], reported, false, returnsOf);
    }
  });
  GroupedSheet totals(o);
  for (size_t g = 0; g < runs.size(); ++g) {
    const qint64* const copies = runSums[g].data();
    const qint64* const back = copies + dates + 1;
    const MultiDayAgent& lead = report.agents[runs[g].from];
    GroupedItem& it = grouped ? totals.add({lead.groupCode}, {lead.groupName}) : totals.add({QString()});
    it.summedOnly = true;
    countSums(it, copies, dates, reported, first, diff);
    countSums(it.nextLine(), back, dates, reported, first, diff);
  }
  runSums = {};
  const std::vector<TotalBlock> blocks = totals.totals();  // every group's, then the Grand Total

  const auto body = std::make_shared<AgentDayRows>(dl.columnCount(), dl.markerColumn(), first, dates);
  std::vector<SampleKind> kinds{{GroupedRowKind::Heading, 0}};
  for (const GroupedRowKind k : {GroupedRowKind::Detail, GroupedRowKind::Total})
    for (int line = 0; line < 3; ++line) kinds.push_back({k, line});
  kinds.push_back({GroupedRowKind::Blank, 0});
  for (int line = 0; line < 3; ++line) kinds.push_back({GroupedRowKind::GrandTotal, line});
  takeSampleKinds(*body, fillMultiDayBlockCells, spec, report, kinds);
  for (int k = 0; k < 3; ++k) body->kindText(UAgentS + k, MultiDayCol::Marks, kMarks[k]);
  body->reserveLines(report.agents.size() * 3);
  auto putTotal = [&](int firstKind, const TotalBlock& t) {
    for (size_t l = 0; l < t.lines.size() && l < 3; ++l) body->line(firstKind + int(l), t.lines[l]);
  };
  int serial = 0;
  // The rows in order, an agent's three lines (its "S", "U" and "%") started with its texts; their
  // figures are set afterwards, agent i's lines being the agent lines 3i to 3i + 2.
  for (size_t g = 0; g < runs.size(); ++g) {
    if (grouped) body->start(UHeading).text(MultiDayCol::Serial, QStringView(groupHeading(report.agents[runs[g].from])));
    for (size_t i = runs[g].from; i < runs[g].to; ++i) {
      const MultiDayAgent& a = report.agents[i];
      AgentDayRows& s = body->agentLine(UAgentS);
      s.text(MultiDayCol::Serial, QString::number(++serial));
      agentTexts(s, a, false);
      if (spec.hasLnh()) s.text(spec.lnhColumnNumber(), a.character);
      body->agentLine(UAgentU);
      body->agentLine(UAgentP);
    }
    putTotal(UTotalS, blocks[g]);
  }
  for (int b = 0; b < o.blankRowsBeforeGrand; ++b) body->start(UBlank);
  putTotal(UGrandS, blocks.back());
  inPieces(report.agents.size(), [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const MultiDayAgent& a = report.agents[i];
      qint32* const s = body->lineFigures(3 * i);
      qint32* const u = body->lineFigures(3 * i + 1);
      qint32* const p = body->lineFigures(3 * i + 2);
      // A date on which the agent takes no copies leaves its S cell empty.
      dayFigures(a.copies, dates, reported, true, [s](int d, int n) { s[d] = n; });
      const DayCells& back = returnsOf(a);
      dayFigures(back, dates, reported, false, [u](int d, int n) { u[d] = n; });
      dayShares(back, a.copies, dates, [p](int d, int n) { p[d] = n; });
    }
  });
  const int firstRow = dl.firstBodyRow();
  const int rows = body->rows();
  AgentDayRows::lay(body, despatch, firstRow);

  MultiDaySheets out;
  out.despatch.firstRow = firstRow;
  out.despatch.lastRow = firstRow + rows - 1;
  out.despatch.grand = blocks.back();
  out.summary = totals.writeSummary(summary, sl);
  styleBlocks(summary, out.summary, sl.columnCount() - 1, true);
  finishBlockSheets(despatch, summary, out, dl, sl, reported);
  return out;
}

namespace {

ReportLayout eveningDespatchLayout(const MultiDaySheetSpec& spec) {
  QList<ReportColumn> cols{{"Sl.No", 1200}, {"Code", 1800}, {"Agent Name & Location", 10000}, {"#", 500}};
  appendDayColumns(cols, spec, 2000, true);
  cols.append({"", 0});
  return ReportLayout(ReportLayout::Form::Standard, cols);
}

ReportLayout eveningSummaryLayout(const MultiDaySheetSpec& spec) {
  QList<ReportColumn> cols{{"Sl.No", 1200}, {"Category", 5000}, {"", 0}};
  appendDayColumns(cols, spec, 2000, false);
  cols.append({"", 0});
  return ReportLayout(ReportLayout::Form::Compact, cols);
}

QString eveningSummaryTitle(MultiDayCategory c) {
  return c == MultiDayCategory::None ? QStringLiteral("Monthly Sales Confirmation Summary")
                                     : categoryText(c) + QStringLiteral("wise Monthly Sales Confirmation Summary");
}

constexpr Rgb kShareRed = 0xC00000;
constexpr Rgb kShareGreen = 0x008000;

}  // namespace

QString eveningShareText(int returned, int copies) {
  const double share = std::round(double(returned) * 10000.0 / copies) / 100.0;
  return QString::number(share) + QStringLiteral("%");
}

bool eveningShareAbove(int returned, int copies) { return sharePercent(returned, copies).value_or(0) > 7; }

void layOutEveningPaperSheets(ReportSheet& despatch, ReportSheet& summary, const MultiDaySheetSpec& spec) {
  applyBelowCaptionsOnly(eveningDespatchLayout(spec), despatch,
                         standardTitles(spec.titleNames, "Monthly Sales Confirmation Statement From " +
                                                             shortDate(spec.from) + "   To " + shortDate(spec.to)));
  applyBelowCaptionsOnly(eveningSummaryLayout(spec), summary, {eveningSummaryTitle(spec.category)});
}

MultiDaySheets fillEveningPaperSheets(ReportSheet& despatch, ReportSheet& summary, const MultiDayReport& report,
                                      const MultiDaySheetSpec& spec, const QString& unitName) {
  const ReportLayout dl = eveningDespatchLayout(spec);
  const ReportLayout sl = eveningSummaryLayout(spec);
  dl.clearBody(despatch);
  sl.clearBody(summary);
  despatch.setText(2, 1, unitName);
  despatch.setFont(SheetRange::cell(2, 1), ReportFonts::title(2));
  despatch.setText(3, 1, "Monthly Sales Confirmation List From " + shortDate(spec.from) + " To " + shortDate(spec.to));

  const bool reported = report.anyReported();
  const int dates = int(report.dates.size());
  const int first = spec.firstDateColumn();
  const int diff = spec.diffColumn();
  const bool grouped = report.category != MultiDayCategory::None;
  const SheetFont maroonBold = rowFont(RowKind::GrandTotal, true, SheetColor::Maroon);

  GroupedSheetOptions o = dateTotals(report, spec);
  o.summaryNumberShift = -1;
  o.grandFont = maroonBold;
  // A SubTotal is one row of copies; the Grand Total adds the returns and their share.
  o.derive = [&](TotalBlock& b) {
    if (b.level >= 0) {
      b.lines.resize(1);
      return;
    }
    b.lines.resize(3);
    GroupedLine& back = b.lines[1];
    back.numbers.remove(diff);
    back.texts[EveningCol::Serial] = QStringLiteral("Return Total");
    GroupedLine& share = b.lines[2];
    share.numbers.clear();
    share.texts = {{EveningCol::Serial, QStringLiteral("Return %")}};
    for (int i = 0; i < dates; ++i) {
      const int column = first + i;
      if (!b.lines[0].numbers.contains(column)) continue;
      back.numbers[column] += Money();
      const auto p = sharePercent(qint64(back.numbers.value(column).toDouble()), qint64(b.lines[0].numbers.value(column).toDouble()));
      if (p) share.texts[column] = QString::number(*p) + QStringLiteral("%");
    }
  };
  if (grouped) {
    GroupLevel g;
    g.headingFont = maroonBold;
    g.keyWhenNoName = false;
    g.totalCaption = QStringLiteral("SubTotal");
    g.totalFont = maroonBold;
    g.blankRowsAfterTotal = 1;
    g.summaryFont = rowFont(RowKind::Detail, false, SheetColor::Maroon);
    o.levels = {g};
  }
  // No agent: the Grand Total stands where the layout of blocks would put it.
  o.blankRowsBeforeGrand = report.agents.empty() ? (grouped ? 4 : 2) : 0;
  o.summaryBlankRowsBeforeGrand = 0;

  GroupedSheet sheet(o);
  for (const MultiDayAgent& a : report.agents) {
    GroupedItem& it = grouped ? sheet.add({a.groupCode}, {a.groupName}) : sheet.add({});
    const QString nameLocation = a.name + QStringLiteral(", ") + a.location;
    it.text(EveningCol::Code, a.code).text(EveningCol::NameLocation, nameLocation).text(EveningCol::Mark, QStringLiteral("S"));
    // The letter of an agent of character L, N or H; none for another character.
    const QString letter = a.character.trimmed().toUpper();
    if (spec.hasLnh() && (letter == "L" || letter == "N" || letter == "H")) it.text(spec.lnhColumnNumber(), letter);
    for (int i = 0; i < dates; ++i)
      if (a.copies[i]) it.count(first + i, *a.copies[i]);
    if (reported) it.count(diff, dayDiff(a.copies).value_or(0));
    it.nextLine().text(EveningCol::Code, a.code).text(EveningCol::NameLocation, nameLocation);
    it.text(EveningCol::Mark, QStringLiteral("U"));
    const bool withReturns = a.returns.size() == dates;
    for (int i = 0; i < dates && withReturns; ++i)
      if (a.returns[i]) it.count(first + i, *a.returns[i]);
    it.nextLine().text(EveningCol::Mark, QStringLiteral("%"));
    for (int i = 0; i < dates && withReturns; ++i)
      if (a.returns[i] && a.copies[i].value_or(0) > 0) it.text(first + i, eveningShareText(*a.returns[i], *a.copies[i]));
  }

  MultiDaySheets out;
  out.despatch = sheet.write(despatch, dl);
  out.summary = sheet.writeSummary(summary, sl);
  // The summary's Grand Total is the copies' row alone.
  const int summaryGrand = out.summary.lastRow - 2;
  summary.clearRange({summaryGrand + 1, 1, out.summary.lastRow, sl.columnCount()});
  out.summary.rows.resize(out.summary.rows.size() - 2);
  out.summary.lastRow = summaryGrand;

  const int lastColumn = dl.columnCount() - 1;
  for (const GroupedRow& r : out.despatch.rows) {
    if (r.kind != GroupedRowKind::Detail) continue;
    const MultiDayAgent& a = report.agents[size_t(r.item)];
    if (r.line == 0) {
      // the serial on the "U" row too
      despatch.setText(r.row + 1, EveningCol::Serial, r.cells.texts.value(EveningCol::Serial));
      despatch.setFontColour({r.row, EveningCol::Serial, r.row, EveningCol::NameLocation}, SheetColor::White);
      despatch.setOutline({r.row, 1, r.row + 2, lastColumn});
    } else if (r.line == 1) {
      SheetFont f = rowFont(RowKind::Detail, true, 0x0000FF);
      despatch.setFont({r.row, EveningCol::Mark, r.row, lastColumn}, f);
    } else {
      for (int i = 0; i < dates; ++i)
        if (a.returns.size() == dates && a.returns[i] && a.copies[i].value_or(0) > 0) {
          SheetFont f = rowFont(RowKind::Detail, true, eveningShareAbove(*a.returns[i], *a.copies[i]) ? kShareRed : kShareGreen);
          despatch.setFont(SheetRange::cell(r.row, first + i), f);
          despatch.setAlignment(SheetRange::cell(r.row, first + i), HAlign::Right, VAlign::Centre);
        }
    }
    despatch.setBold(SheetRange::cell(r.row, EveningCol::Mark), true);
  }
  for (const GroupedRow& r : out.despatch.rows)
    if (r.kind == GroupedRowKind::Total || r.kind == GroupedRowKind::GrandTotal)
      despatch.setCellBorders({r.row, 1, r.row, lastColumn});

  // Its Grand Total stands above the "Return Total" and "Return %" rows.
  finishMultiDaySheets(despatch, summary, out, dl, spec, reported, out.despatch.lastRow - 2);
  return out;
}

namespace {

// A block of rows with its agents' serials laid over one column: Avoid Zero numbers the shown
// agents again without writing the block anew.
class SerialOverlay : public SheetRows {
 public:
  SerialOverlay(std::shared_ptr<const SheetRows> base, int column, std::vector<int> serials)
      : base_(std::move(base)), column_(column), serials_(std::move(serials)) {}
  const std::shared_ptr<const SheetRows>& base() const { return base_; }
  const std::vector<int>& serials() const { return serials_; }
  int rowCount() const override { return base_->rowCount(); }
  int columnCount() const override { return base_->columnCount(); }
  const std::vector<CellStyle>& styles() const override { return base_->styles(); }
  Cell cell(int row, int column) const override {
    Cell c = base_->cell(row, column);
    if (column == column_ && row >= 0 && size_t(row) < serials_.size() && serials_[size_t(row)] > 0) {
      c.kind = ReportSheet::CellKind::Text;
      c.text = QString::number(serials_[size_t(row)]);
      c.number = 0;
    }
    return c;
  }
  // The serials stay as short as the block's own: its widths hold.
  double widestText(int column) const override { return base_->widestText(column); }

 private:
  std::shared_ptr<const SheetRows> base_;
  int column_;
  std::vector<int> serials_;  // per row: 0 the block's own cell
};

}  // namespace

void applyAvoidZero(ReportSheet& despatch, const MultiDaySheets& written, const MultiDayReport& report, bool on) {
  // The body may stand as a block of rows: its serials are laid over it (a row it hides keeps the
  // serial it showed last, as a written cell does).
  const ReportSheet::SheetData& data = despatch.sheetData(despatch.currentSheet());
  std::shared_ptr<const SheetRows> block = data.block;
  const int first = data.blockFirst;
  std::vector<int> serials;
  if (block) {
    if (const auto* laid = dynamic_cast<const SerialOverlay*>(block.get())) {
      serials = laid->serials();
      block = laid->base();
    } else {
      serials.assign(size_t(block->rowCount()), 0);
    }
  }
  int serial = 0;
  for (const GroupedRow& r : written.despatch.rows) {
    const bool agent = r.kind == GroupedRowKind::Detail && r.item >= 0 && r.item < int(report.agents.size());
    const bool hidden = on && agent && allZero(report.agents[size_t(r.item)].copies);
    despatch.setRowHeight(r.row, hidden ? 0 : ReportSheet::kDefaultRowHeight);
    if (!agent || hidden) continue;
    ++serial;
    if (block && r.row >= first && r.row - first < int(serials.size()))
      serials[size_t(r.row - first)] = serial;
    else
      despatch.setText(r.row, MultiDayCol::Serial, QString::number(serial));
  }
  if (block) despatch.setRows(first, std::make_shared<SerialOverlay>(block, MultiDayCol::Serial, std::move(serials)));
}

PrnFrame multiDayDespatchList(const ReportSheet& despatch, const MultiDaySheetSpec& spec) {
  const ReportLayout l = multiDayDespatchLayout(spec);
  DespatchListFormat f;
  f.detail = printFields(l.columns());
  // A sheet whose columns end before the line's last field leaves the fields past them blank, as
  // wide as its last: they read past the sheet's columns (its marker among them is not printed).
  constexpr qsizetype kListedFields = kLastListedColumn;
  for (int past = int(l.columns().size()) + 1; f.detail.size() < kListedFields; ++past)
    f.detail.append({past, f.detail.last().width, f.detail.last().align});
  // A total's caption runs across the serial's and the code's fields.
  f.total = f.detail;
  f.total[0].width += f.total[1].width;
  f.total.removeAt(1);
  f.detailOn = PrnMarker::CondensedOn;
  f.detailOff = PrnMarker::CondensedOff;
  f.totalOn = f.captionsOn = PrnMarker::CondensedOn + PrnMarker::DoubleStrikeOn;
  f.totalOff = f.captionsOff = PrnMarker::DoubleStrikeOff + PrnMarker::CondensedOff;
  f.blankRowsEmpty = true;
  f.headerRow = l.headerRow();
  f.firstBodyRow = l.firstBodyRow();
  return despatchPrintout(despatch, f);
}

}  // namespace circ
