/*
 * Builds the bill analysis sheets, whose rows are measures and whose columns are periods, units or
 * members, closed by a total column. A frame function first fixes titles, labels, serials,
 * separators and the rule of each row's total. A build function then reads stored analysis rows
 * with SELECTs, puts them in hashes and turns them into columns of the same MeasureSheet. laySheet
 * writes that value to the grid and ends with finishSheet, which takes the hidden columns from the
 * grid and so can be called again to renew the total and the red figures. printSheet reads its
 * text from the grid, so it needs a sheet already laid.
 */
#include "billing/core/BillAnalysisSheet.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <functional>

#include "common/core/ClosedDates.h"
#include "common/core/ColumnPrint.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "common/core/UnitsOfUser.h"

namespace circ::analysis {

// Maps the index of the chosen category. The order belongs to this sheet alone: 0 is the unit here
// but the promoter in categoryWiseCategory, so an index must go to the function of its own sheet.
// An index outside 0 to 4 gives None, for which periodColumns still makes a column per period but
// leaves the figures blank.
Category periodWiseCategory(int n) {
  switch (n) {
    case 0: return Category::Unit;
    case 1: return Category::Promoter;
    case 2: return Category::Inspector;
    case 3: return Category::Bureau;
    case 4: return Category::Route;
    default: return Category::None;
  }
}

// Promoter and unit change places against the period-wise order; 2 to 4 agree. With None,
// buildCategoryWise returns a built sheet without columns.
Category categoryWiseCategory(int n) {
  switch (n) {
    case 0: return Category::Promoter;
    case 1: return Category::Unit;
    case 2: return Category::Inspector;
    case 3: return Category::Bureau;
    case 4: return Category::Route;
    default: return Category::None;
  }
}

// The second sheets know only three categories, and index 2 means the area here, where the first
// sheets have the inspector. Indexes 3 and 4 fall to None.
Category periodWiseCategoryII(int n) {
  switch (n) {
    case 0: return Category::Unit;
    case 1: return Category::Promoter;
    case 2: return Category::Area;
    default: return Category::None;
  }
}

Category categoryWiseCategoryII(int n) {
  switch (n) {
    case 0: return Category::Promoter;
    case 1: return Category::Unit;
    case 2: return Category::Area;
    default: return Category::None;
  }
}

namespace {

constexpr Rgb kDarkBlue = 0x000080;  // the titles' dark blue
constexpr Rgb kDarkRed = 0xC00000;   // negative figures

// The row is the sheet's own row number and serves directly as the index into
// MeasureSheet::labels, so moving a measure means changing its number here, in the block tables
// and in the total rules alike.
struct Label {
  int row;
  const char* text;
};
// The labels both sheets share; the category-wise sheet names five rows otherwise.
constexpr Label kLabels[] = {
    {5, "No of Billing Days"}, {7, "Prev Sale Copies"}, {8, "Previous Average Sale Copies"}, {10, "Sale Copies"},
    {11, "Avg Sale Copies"}, {12, "Solvanti"}, {13, "Average Solvanti"}, {14, "Scheme Copies"},
    {15, "Avg Scheme Copies"}, {16, "Sponsor Copies"}, {17, "Avg Sponsor Copies"}, {18, "Billable Free Copies"},
    {19, "Avg Billable Free Copies"}, {20, "Free Copies"}, {21, "Avg Free Copies"}, {22, "Total Print Order"},
    {23, "AVG Print Order"}, {25, "Unsold Copies Previous Billing Period"}, {26, "Previous Unsold Copies %"},
    {27, "Previous Unsold Amount"}, {28, "Unsold Copies"}, {29, "Unsold %"}, {30, "Current Unsold Amount"},
    {32, "Bill Amount Current Billing Period"}, {33, "Bill Amount Previous Billing Period"},
    {34, "Debit Adjustments"}, {35, "Credit Adjustments"}, {36, "Collectable"},
    {37, "Collection Current Billing Period"}, {38, "Short / Excess Amount"},
    {39, "Curent Outstanding [Active agents]"}, {40, "Curent Outstanding [Inactive agents]"},
    {41, "Total Outstanding"}, {43, "Total no of Active agents"}, {44, "No of new agents"},
    {45, "No of Copies increased [New Agt]"}, {46, "No of Inactive agents"},
    {47, "No of Copies decreased [Inactive Agt]"}, {48, "Total no of Active Salary Agents"},
    {49, "No of new  Salary Agents"}, {50, "No of Inactive Salary Agents"}, {52, "Total Positive Sale Copies"},
    {53, "Total Negative Sale Copies"}, {54, "Net Progress Of Sale Copies"}};
// Laid over kLabels by frame, so these entries must be applied after the shared ones; a row not
// named here keeps the shared label.
constexpr Label kCategoryWiseLabels[] = {{10, "Total Sale Copies"},
                                         {14, "Total Scheme Copies"},
                                         {20, "Total Free Copies"},
                                         {28, "Unsold Copies Current Billing Period"},
                                         {29, "Current Unsold Copies %"}};

// The blocks of measure rows that carry borders.
constexpr std::pair<int, int> kBlocks[] = {{5, 5}, {7, 8}, {10, 23}, {25, 30}, {32, 41}, {43, 50}, {52, 54}};

// The common ground of both first sheets. Serials are counted over the rows that are not
// separators, so they run on without a gap across the blocks, and a change to isSeparatorRow
// renumbers the rows below it.
MeasureSheet frame(const SheetContext& ctx, bool categoryWise) {
  MeasureSheet m;
  m.titles[0] = QStringLiteral("ZQ - ") + ctx.productName;
  m.titles[1] = QStringLiteral("CORPORATE");
  for (const Label& l : kLabels) m.labels[l.row] = QString::fromLatin1(l.text);
  if (categoryWise)
    for (const Label& l : kCategoryWiseLabels) m.labels[l.row] = QString::fromLatin1(l.text);
  int serial = 0;
  for (int r = kFirstMeasureRow + 1; r <= kLastMeasureRow; ++r) {
    m.separators[size_t(r)] = isSeparatorRow(r);
    if (!isSeparatorRow(r)) m.serials[size_t(r)] = ++serial;
  }
  // Set after the loop, so row 6 is a separator whatever isSeparatorRow says of it.
  m.separators[6] = true;
  m.blocks.assign(std::begin(kBlocks), std::end(kBlocks));
  // The rows concerned are still filled and totalled. The flag only makes laySheet give rows 12 to
  // 15 a height of 0, and printSheet leaves out rows of that height.
  m.hideEveningRows = ctx.product == QLatin1String("BRV");
  // Billing days are not added up across columns: totalColumn clears this cell, and only
  // daysOfAll, where it is set, puts a number back.
  m.totals[5].rule = TotalRule::Nothing;
  return m;
}

bool namesUnit(const QString& unit) { return !unit.trimmed().isEmpty() && unit != QLatin1String("ALL"); }

// For n = 3 this gives "?, ?, ?". For 0 it gives an empty text, which would leave "IN ()" in the
// SQL, so the callers test their lists for emptiness before they build the condition.
QString placeholders(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

QString table(Category c) {
  switch (c) {
    case Category::Unit: return QStringLiteral("circ_unit_bill_analysis");
    case Category::Promoter: return QStringLiteral("circ_promoter_bill_analysis");
    case Category::Inspector: return QStringLiteral("circ_inspector_bill_analysis");
    case Category::Bureau: return QStringLiteral("circ_bureau_bill_analysis");
    case Category::Route: return QStringLiteral("circ_route_bill_analysis");
    case Category::Area: return QStringLiteral("circ_area_bill_analysis");
    case Category::None: break;
  }
  return {};
}

// The column that picks one member within a unit. Unit has none, as its rows are found by
// unit_code alone; the empty result must not reach a condition, and periodColumns handles units
// and promoters in branches of their own.
QString memberKey(Category c) {
  switch (c) {
    case Category::Promoter: return QStringLiteral("promoter_code");
    case Category::Inspector: return QStringLiteral("inspector_code");
    case Category::Bureau: return QStringLiteral("bureau_code");
    case Category::Route: return QStringLiteral("route_code");
    case Category::Area: return QStringLiteral("bill_area_code");
    default: return {};
  }
}

// The control character keeps the two parts apart. Without it unit "A1" with code "2" and unit "A"
// with code "12" would both become "A12", and one member would show the other's figures.
QString key(const QString& a, const QString& b) { return a + QChar(0x1F) + b; }

// Rows of a source table of the working product, by the conditions given.
std::vector<AnalysisRow> readRows(Db& db, const SheetContext& ctx, Category c, const QString& where,
                                  const QVariantList& params) {
  // The product is bound first because its placeholder comes first in the statement. The params
  // must follow in the order of the placeholders in `where`, and a `where` with an OR needs its
  // own brackets, since it is joined on with AND.
  QVariantList p{ctx.product};
  p << params;
  QSqlQuery q = db.query("SELECT * FROM " + qualified(ctx.schema, table(c)) + " WHERE bill_product_code = ? AND " + where, p);
  std::vector<AnalysisRow> rows;
  while (q.next()) {
    AnalysisRow r = AnalysisRow::read(q);
    // The figures are held as numbers, so the end date of a promoter's period is kept as its
    // Julian day number. Callers compare it with the day before a period's start to find the row
    // of the preceding period.
    if (c == Category::Promoter) r.values.insert(QStringLiteral("stop"), double(q.value("bill_stop").toDate().toJulianDay()));
    rows.push_back(std::move(r));
  }
  return rows;
}

const QString kPeriodTitle = QStringLiteral("Period Wise Bill Analysis - ");
const QString kCategoryTitle = QStringLiteral("Category Wise Bill Analysis - ");

}  // namespace

// Works out the total column for the columns shown, in an order that matters: sums or averages
// first, then the rows that carry no total or a zero, then the percentages, which need finished
// sums, and last the common billing days.
MeasureColumn MeasureSheet::totalColumn(const std::vector<bool>& shown) const {
  MeasureColumn t;
  // A column beyond the end of `shown` counts as shown, so an empty vector takes in all columns.
  const auto isShown = [&](size_t i) { return i >= shown.size() || shown[i]; };
  int count = 0;
  for (size_t i = 0; i < columns.size(); ++i) count += isShown(i) ? 1 : 0;
  for (int row = 7; row <= lastRow; ++row) {
    if (!isMeasureRow(row)) continue;
    // An average divides by the number of columns shown, including those without a stored row.
    // Three columns with 30, 60 and 90 give 180 / 3 = 60; if no column is shown the result is 0
    // and nothing is divided by zero.
    const bool average = totals[row].rule == TotalRule::Average;
    double sum = 0;
    for (size_t i = 0; i < columns.size(); ++i)
      if (isShown(i)) sum += average ? columns[i].figures.value(row) : columns[i].figures.at(row);
    t.set(row, average ? (count > 0 ? sum / count : 0) : sum);
  }
  for (int row = kFirstMeasureRow; row <= lastRow; ++row) {
    const RowTotal& rule = totals[row];
    if (rule.rule == TotalRule::Nothing) t.number[row].reset();
    else if (rule.rule == TotalRule::Zero) t.set(row, 0);
  }
  // The percentages of the totals, from the sums above.
  const MeasureColumn sums = t;
  // Read from the copy, so a percentage already written cannot enter the next one. With 120 in the
  // numerator row and 4000 in the denominator row the total shows 120 * 100 / 4000 = 3. If a row
  // listed in `positive` is not above 0, nothing is divided and the row keeps the value of the
  // first loop. The denominator must therefore be listed in `positive`.
  for (int row = kFirstMeasureRow; row <= lastRow; ++row) {
    const RowTotal& rule = totals[row];
    if (rule.rule != TotalRule::Percent) continue;
    const bool ok = std::all_of(rule.positive.begin(), rule.positive.end(), [&](int r) { return sums.at(r) > 0; });
    if (ok) t.set(row, sums.at(rule.numerator) * 100 / sums.at(rule.denominator));
  }
  // Comes last because row 5 was cleared above under its Nothing rule.
  if (daysOfAll) t.set(5, *daysOfAll);
  return t;
}

// The third title set here is provisional: periodColumns replaces it once it has found periods and
// the category is known. It stays on a sheet without periods or with no category.
MeasureSheet periodWiseFrame(const SheetContext& ctx, const PeriodWiseParams& p) {
  MeasureSheet m = frame(ctx, false);
  m.titles[2] = p.unit.trimmed().isEmpty() ? kPeriodTitle : kPeriodTitle + p.unit;
  m.totals[26] = {TotalRule::Percent, 25, 10, {10}};
  m.totals[29] = {TotalRule::Percent, 28, 10, {7, 28, 10}};
  // These rows show 0 in the total column in place of the sum over the periods.
  for (int row : {43, 48, 50}) m.totals[row].rule = TotalRule::Zero;
  return m;
}

// Units keep the default label width and total header and return early; the other categories get a
// wider label column and a total headed "TOTAL". The category must be read with
// categoryWiseCategory, as buildCategoryWise does, or frame and columns would disagree.
MeasureSheet categoryWiseFrame(const SheetContext& ctx, const CategoryWiseParams& p) {
  MeasureSheet m = frame(ctx, true);
  const Category c = categoryWiseCategory(p.category);
  // finishSheet looks for negative figures down to this row only, so those in rows 52 to 54 stay
  // black on this sheet.
  m.lastMarkedRow = 50;
  m.totals[26] = {TotalRule::Percent, 25, 7, {7}};
  m.totals[29] = {TotalRule::Percent, 28, 10, {10}};
  if (c == Category::Unit) {
    m.titles[2] = namesUnit(p.unit) ? kCategoryTitle + p.unit + " " + p.period : kCategoryTitle + p.period;
    m.totalWidth = 2750;
    return m;
  }
  m.labelWidth = 6500;
  m.totalHeader = QStringLiteral("TOTAL");
  m.totalWidth = 3500;
  if (namesUnit(p.unit)) {
    m.titles[2] = kCategoryTitle + p.unit + "   " + p.period;
  } else {
    QString suffix;
    if (c == Category::Promoter) suffix = QStringLiteral(" - [FIELD PROMOTER]");
    else if (c == Category::Inspector) suffix = QStringLiteral(" - [FIELD INSPECTOR]");
    else if (c == Category::Bureau) suffix = QStringLiteral(" - [BUREAU]");
    // For routes without a named unit the suffix is empty, so the third title stays empty and
    // laySheet writes no text for it.
    if (!suffix.isEmpty()) m.titles[2] = kCategoryTitle + "All Units" + suffix + "   " + p.period;
  }
  return m;
}

namespace {

// The second sheets' fourteen measures: row, serial of the period-wise and the category-wise
// sheet, and the label (the category-wise sheet names rows 13 and 14 otherwise).
struct SecondRow {
  int row, periodSerial, categorySerial;
  const char* label;
};
// The serials are stored, not counted, because the two sheets number differently: the
// category-wise one goes from 1 to 3, so row 8 is number 2 on one sheet and 3 on the other.
constexpr SecondRow kSecondRows[] = {
    {7, 1, 1, "Avg Sale Copies"},           {8, 2, 3, "Avg Sponsor Copies"},
    {9, 3, 4, "Avg Billable Free Copies"},  {10, 4, 5, "Avg Free Copies"},
    {11, 5, 6, "AVG Print Order"},          {13, 6, 7, "Avg Unsold Copies"},
    {14, 7, 8, "Unsold %"},                 {15, 8, 9, "Current Unsold Amount"},
    {17, 9, 10, "Collectable"},             {18, 10, 11, "Collection Current Billing Period"},
    {19, 11, 12, "Short / Excess Amount"},  {21, 12, 13, "Total no of Active agents"},
    {22, 13, 14, "No of new agents"},       {23, 14, 15, "No of Copies increased [New Agt]"}};
constexpr std::pair<int, int> kSecondBlocks[] = {{5, 5}, {7, 11}, {13, 15}, {17, 19}, {21, 23}};

// Unlike the first sheets, the measures end at row 23 while the grid may be longer. Rows from 24
// to sheetRows get fonts, alignment and formats in laySheet but no figures. The last marked row
// must stay within sheetRows, since finishSheet reads cells down to it.
MeasureSheet secondFrame(const SheetContext& ctx, SheetKind kind) {
  const bool cw = kind == SheetKind::CategoryWise;
  MeasureSheet m;
  m.titles[0] = QStringLiteral("ZQ - ") + ctx.productName;
  m.titles[1] = QStringLiteral("CORPORATE");
  m.lastRow = 23;
  m.sheetRows = cw ? 60 : 25;
  m.lastMarkedRow = cw ? 50 : 25;
  for (int r : {6, 12, 16, 20}) m.separators[size_t(r)] = true;
  m.labels[5] = QStringLiteral("No of Billing Days");
  for (const SecondRow& r : kSecondRows) {
    m.labels[r.row] = QString::fromLatin1(r.label);
    m.serials[r.row] = cw ? r.categorySerial : r.periodSerial;
  }
  if (cw) {
    m.labels[13] = QStringLiteral("Avg Unsold Copies Current Billing Period");
    m.labels[14] = QStringLiteral("Current Unsold Copies %");
  }
  m.blocks.assign(std::begin(kSecondBlocks), std::end(kSecondBlocks));
  m.totals[5].rule = TotalRule::Nothing;
  return m;
}

// Replaces the rule of every measure listed in kSecondRows, the percentage of row 14 included: its
// total is the mean of the columns' percentages, so 2 and 4 give 3, not a share worked out from
// the totals. Row 5 is not in the table and keeps its Nothing rule. Call it after secondFrame, on
// whose rules it builds.
void averageOfColumns(MeasureSheet& m) {
  for (const SecondRow& r : kSecondRows) m.totals[r.row].rule = TotalRule::Average;
  m.totalHeader = QStringLiteral("Average");
}

}  // namespace

MeasureSheet periodWiseFrameII(const SheetContext& ctx, const PeriodWiseParams& p) {
  MeasureSheet m = secondFrame(ctx, SheetKind::PeriodWise);
  m.titles[2] = p.unit.trimmed().isEmpty() ? kPeriodTitle : kPeriodTitle + p.unit;
  averageOfColumns(m);
  return m;
}

MeasureSheet categoryWiseFrameII(const SheetContext& ctx, const CategoryWiseParams& p) {
  MeasureSheet m = secondFrame(ctx, SheetKind::CategoryWise);
  const Category c = categoryWiseCategoryII(p.category);
  // Units are the only category here whose last column is an average. The others go on below and
  // get a "TOTAL" column, in which row 14 is worked out afresh from rows 13 and 7.
  if (c == Category::Unit) {
    m.titles[2] = namesUnit(p.unit) ? kCategoryTitle + p.unit + " " + p.period : kCategoryTitle + p.period;
    averageOfColumns(m);
    m.totalWidth = 2750;
    return m;
  }
  m.labelWidth = 6500;
  m.totalHeader = QStringLiteral("TOTAL");
  m.totalWidth = 3500;
  m.boldSerials = true;
  // The unsold share of the totals.
  m.totals[14] = {TotalRule::Percent, 13, 7, {13, 7}};
  if (namesUnit(p.unit)) m.titles[2] = kCategoryTitle + p.unit + "   " + p.period;
  else if (c == Category::Promoter) m.titles[2] = kCategoryTitle + "All Units - [FIELD PROMOTER]   " + p.period;
  else if (c == Category::Area) m.titles[2] = kCategoryTitle + "All Units - [AREA]   " + p.period;
  return m;
}

namespace {

// How a report turns the stored rows of its category into columns: a unit's or a member's
// (inspector, bureau, route, area) own row, a promoter's own row and the row of the period
// that ended the day before it (either may be missing).
struct Fillers {
  // A report sets only the functions its category will call; buildCategoryWise leaves `member` and
  // `promoter` empty when it shows units. Calling an empty std::function throws, so a new path
  // through periodColumns or unitColumns needs its filler set first.
  std::function<MeasureColumn(const AnalysisRow&)> unit, member;
  std::function<MeasureColumn(const AnalysisRow*, const AnalysisRow*)> promoter;
};

// The period-wise sheet of one unit, promoter or member: one column per period the sheet's unit
// closed for the product in the range, every row read with one query.
MeasureSheet periodColumns(Db& db, const SheetContext& ctx, const PeriodWiseParams& p, MeasureSheet m, Category c,
                           const Fillers& fill) {
  // The range runs from the first day of the first period to the last day of the last one. A text
  // that does not yield the date needed ends in a DbError before any query is made.
  const QDate first = parseEntryPeriod(p.firstPeriod).first;
  const QDate last = parseEntryPeriod(p.lastPeriod).second;
  if (!first.isValid() || !last.isValid())
    throw DbError(QStringLiteral("The billing periods \"%1\" and \"%2\" are not periods of two dates.").arg(p.firstPeriod, p.lastPeriod));
  const QString unit = p.unit.isEmpty() ? ctx.workingUnit : p.unit;

  // The periods the unit closed for the product, each text once, in the order of its closing.
  QSqlQuery q = db.query("SELECT entry_period, MIN(entry_date) FROM " + qualified(ctx.schema, "circ_finalize") +
                             " WHERE product_code = ? AND entry_type = ? AND unit_code = ? AND entry_date BETWEEN ? AND ?"
                             " GROUP BY entry_period ORDER BY MIN(entry_date), entry_period",
                         {ctx.product, FinalizeType::Bill, unit, first, last});
  // The range is tested against entry_date, not against the days named in the period text. The
  // order of this list becomes the order of the columns.
  QStringList periods;
  while (q.next()) periods << q.value(0).toString();
  // Returns a finished sheet without columns, and also keeps the IN lists below from being empty.
  if (periods.isEmpty()) {
    m.built = true;
    return m;
  }

  static const QHash<Category, QString> titles{{Category::Unit, "Unit Wise Bill Analysis  - "},
                                               {Category::Promoter, "Promoter Wise Bill Analysis - "},
                                               {Category::Inspector, "Inspector Wise Bill Analysis - "},
                                               {Category::Bureau, "Bureau Wise Bill Analysis - "},
                                               {Category::Route, "Route Wise Bill Analysis - "},
                                               {Category::Area, "Area Wise Bill Analysis - "}};
  // Every category but None gets its own title in place of the frame's. All six must be in the
  // hash, because a lookup of a missing key would give an empty text.
  if (c == Category::Unit) m.titles[2] = titles[c] + p.unit;
  else if (c != Category::None) m.titles[2] = titles[c] + p.memberName + " - " + p.unit;

  QVariantList periodParams;
  for (const QString& s : periods) periodParams << s;
  QHash<QString, AnalysisRow> own, endedOn;  // by period text; by the day the period ended
  if (c == Category::Unit) {
    for (AnalysisRow& r : readRows(db, ctx, c, "unit_code = ? AND bill_period IN (" + placeholders(periods.size()) + ")",
                                   QVariantList{unit} + periodParams))
      own.insert(r.period, std::move(r));
  } else if (c == Category::Promoter) {
    QVariantList days;
    // The day before each period's start is the day on which the preceding period must have ended.
    // A period starting on 1 August asks for the row that ended on 31 July. This brings in the row
    // before the first column as well, although its period is not in the list.
    for (const QString& s : periods) days << parseEntryPeriod(s).first.addDays(-1);
    for (AnalysisRow& r : readRows(db, ctx, c,
                                   "unit_code = ? AND promoter_code = ? AND (bill_period IN (" + placeholders(periods.size()) +
                                       ") OR bill_stop IN (" + placeholders(days.size()) + "))",
                                   QVariantList{unit, p.memberCode} + periodParams + days)) {
      // The copy into `endedOn` has to come before the move into `own`, which empties the row. A
      // row fetched only for its end day also lands in `own`, under a period text that the column
      // loop does not ask for. Where two rows share a key, the later one replaces the earlier.
      endedOn.insert(QString::number(qint64(r["stop"])), r);
      own.insert(r.period, std::move(r));
    }
  } else if (c != Category::None) {
    for (AnalysisRow& r : readRows(db, ctx, c,
                                   "unit_code = ? AND " + memberKey(c) + " = ? AND bill_period IN (" +
                                       placeholders(periods.size()) + ")",
                                   QVariantList{unit, p.memberCode} + periodParams))
      own.insert(r.period, std::move(r));
  }

  // Every closed period gets a column, with or without a stored row, so a gap in the data shows as
  // an empty column and does not shift the others.
  for (const QString& period : periods) {
    SheetColumn col;
    col.header = parseEntryPeriod(period).second.toString(QStringLiteral("dd-MMM-yy"));
    col.width = 2350;
    const auto it = own.constFind(period);
    const AnalysisRow* row = it == own.constEnd() ? nullptr : &*it;
    if (c == Category::Unit) {
      if (row) col.figures = fill.unit(*row);
    } else if (c == Category::Promoter) {
      // The predecessor is found by date, not by its place in the list. For a period starting on 1
      // April only a row that ended on 31 March counts; one that ended in February leaves `prev`
      // at the end and the filler receives a null pointer.
      const QString before = QString::number(parseEntryPeriod(period).first.addDays(-1).toJulianDay());
      const auto prev = endedOn.constFind(before);
      col.figures = fill.promoter(row, prev == endedOn.constEnd() ? nullptr : &*prev);
    } else if (c != Category::None && row) {
      col.figures = fill.member(*row);
    }
    m.columns.push_back(std::move(col));
  }
  m.built = true;
  return m;
}

// The bill amount of the period before a promoter's: the base of its collectable.
double precedingBill(const AnalysisRow* preceding) { return preceding ? (*preceding)["bill_current_amount"] : 0; }

// Shared by both second sheets; `kind` is captured by value because the functions outlive this
// call. A promoter without a row of its own gets an empty column even if a preceding row exists,
// while a missing preceding row counts as a bill amount of 0. `member` handles areas only, the one
// category of these sheets that uses it.
Fillers secondFillers(SheetKind kind) {
  Fillers f;
  f.unit = [kind](const AnalysisRow& r) { return unitColumnII(r, kind); };
  f.member = [](const AnalysisRow& r) { return areaColumnII(r); };
  f.promoter = [kind](const AnalysisRow* own, const AnalysisRow* preceding) {
    return own ? promoterColumnII(*own, precedingBill(preceding), kind) : MeasureColumn();
  };
  return f;
}

}  // namespace

MeasureSheet buildPeriodWise(Db& db, const SheetContext& ctx, const PeriodWiseParams& p) {
  Fillers f;
  f.unit = [](const AnalysisRow& r) { return unitColumn(r, UnitColumnOptions::periodWise()); };
  f.member = [](const AnalysisRow& r) { return memberColumn(r); };
  // Both pointers are passed on as they are, so promoterColumn has to accept null for either.
  f.promoter = [](const AnalysisRow* own, const AnalysisRow* prev) { return promoterColumn(own, prev); };
  return periodColumns(db, ctx, p, periodWiseFrame(ctx, p), periodWiseCategory(p.category), f);
}

MeasureSheet buildPeriodWiseII(Db& db, const SheetContext& ctx, const PeriodWiseParams& p) {
  return periodColumns(db, ctx, p, periodWiseFrameII(ctx, p), periodWiseCategoryII(p.category),
                       secondFillers(SheetKind::PeriodWise));
}

namespace {

// The unit is the member's own and forms half of the key to its stored row, so equal codes in two
// units stay two members. For routes it is filled from edition_master_edition.
struct Member {
  QString code, name, unit;
};

// The order of the result is the order of the columns: promoters and inspectors by code, bureaus
// and routes by name. Where the unit condition is optional, the SQL text and the parameter list
// switch on the same `named` and must be changed together. Bureaus are not filtered by product.
// Categories without a list of members give an empty result.
std::vector<Member> members(Db& db, const SheetContext& ctx, Category c, const CategoryWiseParams& p) {
  const bool named = namesUnit(p.unit);
  QSqlQuery q;
  const QString& s = ctx.schema;
  switch (c) {
    case Category::Promoter:
      // With a unit: the promoters who sold copies in the period; for all units every promoter.
      if (named)
        q = db.query("SELECT a.promoter_code, f.promoter_name, a.unit_code FROM " + qualified(s, "circ_promoter_bill_analysis") +
                         " a JOIN " + qualified(s, "fieldpromoter") +
                         " f ON f.unit_code = a.unit_code AND f.promoter_code = a.promoter_code"
                         " WHERE a.unit_code = ? AND f.promoter_product_code = ? AND a.bill_product_code = ?"
                         " AND a.bill_period = ? AND a.bill_sale_copies > 0 ORDER BY a.promoter_code",
                     {p.unit, ctx.product, ctx.product, p.period});
      else
        q = db.query("SELECT promoter_code, promoter_name, unit_code FROM " + qualified(s, "fieldpromoter") +
                         " WHERE promoter_product_code = ? ORDER BY promoter_code, unit_code",
                     {ctx.product});
      break;
    case Category::Inspector:
      q = db.query("SELECT ins_code, ins_name, unit_code FROM " + qualified(s, "fieldinspector") +
                       " WHERE ins_product_code = ?" + (named ? " AND unit_code = ?" : "") + " ORDER BY ins_code, unit_code",
                   named ? QVariantList{ctx.product, p.unit} : QVariantList{ctx.product});
      break;
    case Category::Bureau:
      q = db.query("SELECT bureau_code, bureau_name, unit_code FROM " + qualified(s, "bureaumaster") +
                       (named ? " WHERE unit_code = ?" : "") + " ORDER BY bureau_name, unit_code, bureau_code",
                   named ? QVariantList{p.unit} : QVariantList{});
      break;
    case Category::Route:
      q = db.query("SELECT edition_code, edition_name, edition_master_edition FROM " + qualified(s, "circ_edition") +
                       " WHERE edition_product_code = ?" + (named ? " AND edition_master_edition = ?" : "") +
                       " ORDER BY edition_name, edition_code",
                   named ? QVariantList{ctx.product, p.unit} : QVariantList{ctx.product});
      break;
    default:
      return {};
  }
  std::vector<Member> out;
  while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
  return out;
}

}  // namespace

// A route is headed by the place after the first "- " of its name; a name without one whole.
QString routeHeader(const QString& name) {
  // "12 - Main Road" has "- " at index 3, so the text from index 5 is returned: "Main Road". With
  // "A - B - C" the rest, "B - C", stays whole.
  const int at = name.indexOf(QLatin1String("- "));
  return at < 0 ? name : name.mid(at + 2);
}

QList<QStringList> unitsOfSheetUser(Db& db, const SheetContext& ctx) {
  return unitsOfUser(db, ctx.masterDb, ctx.userId);
}

namespace {

// The units of the user by priority; only the sheet's unit among them where `chosenOnly` and the
// sheet names one.
QStringList sheetUnits(Db& db, const SheetContext& ctx, const CategoryWiseParams& p, bool chosenOnly) {
  // Starts from the user's own units, so a chosen unit that is not among them gives an empty list
  // and a sheet without columns, not the figures of that unit.
  QStringList codes;
  for (const QStringList& u : unitsOfSheetUser(db, ctx))
    if (!chosenOnly || !namesUnit(p.unit) || u.value(0) == p.unit) codes << u.value(0);
  return codes;
}

// The stored rows of the period (and, for promoters, of the period that ended the day before it)
// by unit and member; of one unit where `unit` is given.
void readMemberRows(Db& db, const SheetContext& ctx, const CategoryWiseParams& p, Category c, const QString& unit,
                    const QString& extraWhere, const QVariantList& extraParams, QHash<QString, AnalysisRow>& own,
                    QHash<QString, AnalysisRow>& previous) {
  const QDate before = p.from.addDays(-1);
  // The brackets are needed because AND binds tighter than OR: without them the product condition
  // put in front would apply only to the period and the unit condition added below only to the end
  // day.
  QString where = c == Category::Promoter ? QStringLiteral("(bill_period = ? OR bill_stop = ?)") : QStringLiteral("bill_period = ?");
  QVariantList params{p.period};
  if (c == Category::Promoter) params << before;
  // From here the conditions and their parameters grow side by side, first the unit, then the
  // extra ones; the order of the values must stay that of the placeholders. `extraWhere` has to
  // begin with " AND", as it is appended unchanged.
  if (!unit.isEmpty()) {
    where += QStringLiteral(" AND unit_code = ?");
    params << unit;
  }
  where += extraWhere;
  params << extraParams;
  for (AnalysisRow& r : readRows(db, ctx, c, where, params)) {
    const QString k = key(r.unit, r.member);
    // The two tests are separate: the preceding row goes to `previous` only, since its period text
    // differs, and cannot overwrite the current one in `own`. The copy is made before the move on
    // the next step. For other categories `previous` stays empty.
    if (c == Category::Promoter && qint64(r["stop"]) == before.toJulianDay()) previous.insert(k, r);
    if (r.period == p.period) own.insert(k, std::move(r));
  }
}

// The pointer leads into the hash itself, so it holds only while the hash lives and is not
// changed. The callers finish filling their hashes before the first lookup.
const AnalysisRow* find(const QHash<QString, AnalysisRow>& rows, const QString& k) {
  const auto it = rows.constFind(k);
  return it == rows.constEnd() ? nullptr : &*it;
}

// One column per unit with its row of the period.
MeasureSheet unitColumns(Db& db, const SheetContext& ctx, const CategoryWiseParams& p, MeasureSheet m,
                         const QStringList& codes, const Fillers& fill) {
  QHash<QString, AnalysisRow> rows;
  if (!codes.isEmpty()) {
    QVariantList params{p.period};
    for (const QString& u : codes) params << u;
    for (AnalysisRow& r : readRows(db, ctx, Category::Unit,
                                   "bill_period = ? AND unit_code IN (" + placeholders(codes.size()) + ")", params))
      rows.insert(r.unit, std::move(r));
  }
  // Columns follow the order of `codes`, not that of the rows read, and a unit without a row in
  // the period keeps an empty column.
  for (const QString& u : codes) {
    SheetColumn col{u, 2500, {}};
    if (const AnalysisRow* r = find(rows, u)) col.figures = fill.unit(*r);
    m.columns.push_back(std::move(col));
  }
  m.built = true;
  return m;
}

}  // namespace

MeasureSheet buildCategoryWise(Db& db, const SheetContext& ctx, const CategoryWiseParams& p) {
  MeasureSheet m = categoryWiseFrame(ctx, p);
  const Category c = categoryWiseCategory(p.category);
  if (c == Category::Unit) {
    // Every unit of the user, whatever the unit handed over.
    Fillers f;
    f.unit = [](const AnalysisRow& r) { return unitColumn(r, UnitColumnOptions::categoryWise()); };
    return unitColumns(db, ctx, p, std::move(m), sheetUnits(db, ctx, p, false), f);
  }
  if (c == Category::None) {
    m.built = true;
    return m;
  }

  const std::vector<Member> list = members(db, ctx, c, p);
  QHash<QString, AnalysisRow> own, previous;
  // A named unit narrows the read to its rows; otherwise the rows of all units are read at once
  // and each member picks its own by key.
  if (!list.empty()) readMemberRows(db, ctx, p, c, namesUnit(p.unit) ? p.unit : QString(), {}, {}, own, previous);
  const int width = c == Category::Bureau ? 4000 : c == Category::Route ? 3000 : 3500;
  for (const Member& mem : list) {
    SheetColumn col{c == Category::Route ? routeHeader(mem.name) : mem.name, width, {}};
    // Every member reads the rows of its own unit.
    const QString k = key(mem.unit, mem.code);
    const AnalysisRow* row = find(own, k);
    if (c == Category::Promoter) {
      col.figures = promoterColumn(row, find(previous, k));
    } else if (row) {
      col.figures = memberColumn(*row);
      // Routes and bureaus show the billing days of the last member with a row on every column.
      if (c == Category::Route || c == Category::Bureau) m.daysOfAll = (*row)["bill_days"];
    }
    m.columns.push_back(std::move(col));
  }
  // Only after the loop is the final value known. If the members have 30 days, 31 days and no row,
  // all three columns show 31, including those filled before the last value was met.
  if (m.daysOfAll)
    for (SheetColumn& col : m.columns) col.figures.set(5, *m.daysOfAll);
  m.built = true;
  return m;
}

MeasureSheet buildCategoryWiseII(Db& db, const SheetContext& ctx, const CategoryWiseParams& p) {
  MeasureSheet m = categoryWiseFrameII(ctx, p);
  const Category c = categoryWiseCategoryII(p.category);
  const Fillers fill = secondFillers(SheetKind::CategoryWise);
  if (c == Category::Unit) return unitColumns(db, ctx, p, std::move(m), sheetUnits(db, ctx, p, true), fill);

  QHash<QString, AnalysisRow> own, previous;
  if (c == Category::Area) {
    // Each unit's city and rural groups, side by side.
    static const std::pair<QString, QString> groups[] = {{QStringLiteral("AR000001"), QStringLiteral("-CTY")},
                                                         {QStringLiteral("AR000002"), QStringLiteral("-RUR")}};
    const QStringList units = sheetUnits(db, ctx, p, true);
    if (!units.isEmpty()) {
      // The values go in as the units first and then the two area groups, matching the two IN
      // lists of the condition handed to readMemberRows.
      QVariantList params;
      for (const QString& u : units) params << u;
      params << groups[0].first << groups[1].first;
      readMemberRows(db, ctx, p, c, {}, " AND unit_code IN (" + placeholders(units.size()) + ") AND bill_area_code IN (?, ?)",
                     params, own, previous);
    }
    // Units A and B give the columns A-CTY, A-RUR, B-CTY and B-RUR; a group without a stored row
    // still takes its place, so the pairs stay together.
    for (const QString& u : units)
      for (const auto& [group, suffix] : groups) {
        SheetColumn col{u + suffix, 3500, {}};
        if (const AnalysisRow* r = find(own, key(u, group))) col.figures = fill.member(*r);
        m.columns.push_back(std::move(col));
      }
  } else if (c == Category::Promoter) {
    // The promoters of one unit: the chosen one, else the working unit.
    const QString unit = namesUnit(p.unit) ? p.unit : ctx.workingUnit;
    // There is no condition on copies sold here, unlike the first sheet with a named unit, so a
    // promoter without a row in the period appears with an empty column.
    QSqlQuery q = db.query("SELECT promoter_code, promoter_name FROM " + qualified(ctx.schema, "fieldpromoter") +
                               " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_code",
                           {unit, ctx.product});
    std::vector<Member> list;
    while (q.next()) list.push_back({q.value(0).toString(), q.value(1).toString(), unit});
    if (!list.empty()) readMemberRows(db, ctx, p, c, unit, {}, {}, own, previous);
    for (const Member& mem : list) {
      const QString k = key(mem.unit, mem.code);
      m.columns.push_back({mem.name, 3500, fill.promoter(find(own, k), find(previous, k))});
    }
  }
  m.built = true;
  return m;
}

namespace {

// A number takes precedence over a text. Clearing the cell when there is neither matters on a
// repeated finishSheet, which would otherwise leave an old total standing.
void writeCell(ReportSheet& s, int row, int col, const MeasureColumn& figures) {
  if (figures.number[row]) s.setNumber(row, col, *figures.number[row]);
  else if (!figures.text[row].isEmpty()) s.setText(row, col, figures.text[row]);
  else s.clearCell(row, col);
}

SheetFont titleFont(double size) {
  SheetFont f;
  f.name = QStringLiteral("Book Antiqua");
  f.size = size;
  f.bold = true;
  f.colour = kDarkBlue;
  return f;
}

SheetFont arial(bool bold, Rgb colour = SheetColor::Black) {
  SheetFont f = arial8(bold, colour);
  f.name = QStringLiteral("ARIAL");
  return f;
}

// The sheet's columns as its layout and its printout read them: the serial and the description,
// one figure column per member or period, then the Total. The printout's figures have two decimals.
QList<ReportColumn> measureColumns(const MeasureSheet& m) {
  namespace C = MeasureSheetCol;
  const auto figures = [](const QString& header, int width) {
    return ReportColumn{.caption = header, .width = width, .number = true, .format = "#,##", .printWidth = 12,
                        .printAlign = "R", .printAs = PrintAs::FixedTwoDecimals};
  };
  // The list has no gap at its front: sheet column c is read as entry c - 1. It must therefore
  // hold an entry for every column up to MeasureSheet::lastColumn(), which laySheet uses as its
  // bound.
  QList<ReportColumn> out =
      namedColumns({{C::Serial, {.caption = "Sl No", .width = 1200, .format = "0", .printWidth = 5}},
                    {C::Description, {.caption = "DESCRIPTION", .width = m.labelWidth, .printWidth = 38, .printGap = 1}}});
  for (const SheetColumn& c : m.columns) out << figures(c.header, c.width);
  out << figures(m.totalHeader, m.totalWidth);
  return out;
}

}  // namespace

void laySheet(ReportSheet& s, const MeasureSheet& m) {
  namespace C = MeasureSheetCol;
  // Everything is set again from an empty grid, so the function can be called for another sheet on
  // the same ReportSheet without traces of widths, heights or texts of the earlier one.
  s.clearAll();
  const int totalCol = m.lastColumn();
  const int rows = m.sheetRows;
  s.setRowCount(rows);
  s.setColumnCount(totalCol);
  for (int c = C::Serial; c <= totalCol; ++c) s.setColumnWidth(c, ReportSheet::kDefaultColumnWidth);
  s.setShowHeadingsAndGrid(false);
  s.setRowHeight(1, 500);
  for (int r = 2; r <= rows; ++r) s.setRowHeight(r, ReportSheet::kDefaultRowHeight);
  const double sizes[] = {14, 10, 8};
  for (int i = 0; i < 3; ++i) {
    if (!m.titles[i].isEmpty()) s.setText(i + 1, C::Serial, m.titles[i]);
    s.setFont(SheetRange::cell(i + 1, C::Serial), titleFont(sizes[i]));
  }
  s.setFrozenRows(4);
  s.setFrozenColumns(C::Description);
  const QList<ReportColumn> columns = measureColumns(m);
  for (int c = C::Serial; c <= C::Description; ++c) {
    s.setColumnWidth(c, columns[c - 1].width);
    s.setText(4, c, columns[c - 1].caption);
  }
  for (int r = kFirstMeasureRow; r <= m.lastRow; ++r) {
    if (!m.isMeasureRow(r)) continue;
    // The first measure row carries a star in place of a number, which is why frame starts its
    // count one row later.
    if (r == kFirstMeasureRow) s.setText(r, C::Serial, QStringLiteral("*"));
    else if (m.serials[size_t(r)] > 0) s.setNumber(r, C::Serial, m.serials[size_t(r)]);
    s.setText(r, C::Description, m.labels[r]);
    // Height 0 hides the rows yet keeps their cells, so their figures remain readable in the grid.
    if (m.hideEveningRows && r >= 12 && r <= 15) s.setRowHeight(r, 0);
  }
  for (int c = C::FirstFigure; c <= totalCol; ++c) {
    s.setColumnWidth(c, columns[c - 1].width);
    s.setText(4, c, columns[c - 1].caption);
  }
  for (size_t i = 0; i < m.columns.size(); ++i)
    for (int r = kFirstMeasureRow; r <= m.lastRow; ++r) writeCell(s, r, m.figureColumn(i), m.columns[i].figures);

  s.setFont(SheetRange::row(4, C::Serial, totalCol), arial(true));
  s.setCellBorders(SheetRange::row(4, C::Serial, totalCol));
  s.setFill(SheetRange::row(4, C::Serial, totalCol), SheetColor::LightGrey);
  // Applies to the whole serial column, but the right alignment set further down for rows from 5
  // on overrides it, so only the heading in row 4 stays left. The order of the two calls decides
  // this.
  s.setAlignment({4, C::Serial, rows, C::Serial}, HAlign::Left, VAlign::Centre);
  s.setNumberFormat({4, C::Serial, rows, C::Serial}, QStringLiteral("0"));
  s.setAlignment({4, C::FirstFigure, rows, totalCol}, HAlign::Right, VAlign::Centre);
  s.setAlignment({5, C::Serial, rows, C::Serial}, HAlign::Right, VAlign::Centre);
  s.setFont({5, C::Serial, rows, C::Serial}, arial(m.boldSerials));
  s.setNumberFormat({5, C::FirstFigure, rows, totalCol}, QStringLiteral("#,##"));
  // The borders begin at the description, so the serial numbers stand outside the boxes.
  for (const auto& [from, to] : m.blocks) {
    s.setCellBorders({from, C::Description, to, totalCol});
    s.setOutline({from, C::Description, to, totalCol});
  }
  // Must follow the column figures and the fonts: it reads the cells back to find negative
  // numbers, and its red would be lost under a later font call.
  finishSheet(s, m);
  s.setActiveCell(rows, totalCol);
}

void finishSheet(ReportSheet& s, const MeasureSheet& m) {
  namespace C = MeasureSheetCol;
  const int totalCol = m.lastColumn();
  std::vector<bool> shown(m.columns.size());
  // The grid, not the MeasureSheet, knows which columns are hidden. Calling this function again
  // after hiding or showing a column gives a total of the columns now in view.
  for (size_t i = 0; i < m.columns.size(); ++i) shown[i] = !s.isColumnHidden(m.figureColumn(i));
  const MeasureColumn total = m.totalColumn(shown);
  for (int r = kFirstMeasureRow; r <= m.lastRow; ++r)
    if (m.isMeasureRow(r)) writeCell(s, r, totalCol, total);
  if (m.daysOfAll)
    for (int c = C::FirstFigure; c <= totalCol; ++c) s.setNumber(5, c, *m.daysOfAll);
  // Black everywhere first, so a figure no longer negative loses its red.
  s.setFont({5, C::Description, m.sheetRows, totalCol}, arial(false));
  // The total column is included, so a negative total turns red too. The range may reach below the
  // last measure; the isNumber test passes over cells that hold no number.
  for (int r = kFirstMeasureRow; r <= m.lastMarkedRow; ++r)
    for (int c = C::FirstFigure; c <= totalCol; ++c)
      if (s.isNumber(r, c) && s.number(r, c) < 0) s.setFont(SheetRange::cell(r, c), arial(false, kDarkRed));
  s.setFont(SheetRange::row(4, C::Serial, totalCol), arial(true));
}

// Prints the sheet in pages of three figure columns each, repeating serial and description at the
// left. Figures come from the grid, so the total is the one finishSheet last wrote; `m` supplies
// only the columns' print layout and the rows to visit.
void printSheet(const ReportSheet& s, const MeasureSheet& m, PrnReport& out, PageEnd end) {
  namespace C = MeasureSheetCol;
  const QList<ReportColumn> columns = measureColumns(m);
  // The smaller of both counts, so neither the grid nor the list of columns is read beyond its
  // end.
  const int last = std::min(s.columnCount(), int(columns.size()));
  // The leading fields, then a run of three figure fields; a last run short of three is filled
  // out with blank fields.
  const auto line = [&](int r, int first, bool captions) {
    // If a run starts at column 6 and the last column is 7, columns 6 and 7 are printed and the
    // loop adds one blank field of the print width for column 8. Headings and figures use the same
    // function and so stay aligned.
    const int runLast = std::min(first + 2, last);
    QString text = printedRow(s, r, columns, {.first = C::Serial, .last = C::Description, .captions = captions});
    if (first <= runLast) text += printedRow(s, r, columns, {.first = first, .last = runLast, .captions = captions});
    for (int c = std::max(first, runLast + 1); c < first + 3; ++c) text += QString(columns.last().printWidth, ' ');
    return text;
  };
  // Runs of three figure columns; the last run ends with the Total column.
  for (int first = C::FirstFigure; first == C::FirstFigure || first <= last; first += 3) {
    PrnPageHeader h;
    h.titles[0] = {s.text(1, 1), 40, PrnMarker::EmphasisedOn + PrnMarker::DoubleStrikeOn,
                   PrnMarker::EmphasisedOff + PrnMarker::DoubleStrikeOff};
    h.titles[1] = {s.text(2, 1), 40, PrnMarker::EmphasisedOn + PrnMarker::CondensedOn,
                   PrnMarker::EmphasisedOff + PrnMarker::CondensedOff};
    h.titles[2] = {s.text(3, 1), PrnReport::kCondensedWidth, PrnMarker::DoubleStrikeOn + PrnMarker::CondensedOn,
                   PrnMarker::DoubleStrikeOff + PrnMarker::CondensedOff};
    h.columnLine = PrnMarker::DoubleStrikeOn + line(4, first, true) + PrnMarker::DoubleStrikeOff;
    // Taken before the header is written, so that the line count given to the footer includes the
    // header's own lines.
    const int pageStart = out.linesWritten();
    out.pageHeader(h);
    int counter = kFirstMeasureRow;
    for (int r = kFirstMeasureRow; r <= m.lastRow; ++r) {
      // Separator rows and rows of height 0 take up no line on paper.
      if (!m.isMeasureRow(r) || s.rowHeight(r) == 0) continue;
      out.line(line(r, first, false));
      // Holds the number of the sheet row after the last one printed, for instance 24 when row 23
      // is the last. It is not a count of lines: skipped rows do not lower it. Only a page end
      // other than FullPage uses it; FullPage goes by the lines really written.
      counter = r + 1;
    }
    if (end == PageEnd::FullPage) out.pageFooter(out.linesWritten() - pageStart, PrnReport::kPageLines - 1);
    else out.pageFooter(counter, PrnReport::kPageLines);
  }
}

}  // namespace circ::analysis
