#include "schemes/core/SchemeDetailReports.h"

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/GroupedSheet.h"
#include "common/core/ListBlock.h"
#include "common/core/Money.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "schemes/core/CbPrintout.h"
#include "schemes/core/SchemeCollections.h"
#include "schemes/core/SchemeDishonours.h"

namespace circ {

namespace {

constexpr int kHeaderRow = 4;

// Body rows r1..r2: "ARIAL" 8, the third column in "0", the columns from `groupedFrom` on in "#,##".
void formatBody(ReportSheet& s, int r1, int r2, int lastColumn, int plainTo, int groupedFrom) {
  if (r2 < r1) return;
  s.setFont({r1, 1, r2, lastColumn}, ReportFonts::body(RowKind::Detail));
  for (int c = plainTo + 1; c < groupedFrom; ++c) s.setNumberFormat({r1, c, r2, c}, "0");
  s.setNumberFormat({r1, groupedFrom, r2, lastColumn}, "#,##");
}

double amount(const Money& m) { return m.toDouble(); }
double rounded(const Money& m) { return m.rounded(2).toDouble(); }

// ---- detailed

// Columns of the detailed report; the other-sales variant puts the phone in column 4, so every
// detailed column from 4 on stands one further right, and its last two are the shakha and union.
int at(DetailSheet kind, int detailedColumn) {
  return kind == DetailSheet::OtherSales && detailedColumn >= 4 ? detailedColumn + 1 : detailedColumn;
}

ReportLayout detailLayout(DetailSheet kind, bool payments) {
  if (kind == DetailSheet::Detailed)
    return ReportLayout(ReportLayout::Form::Standard,
                        {{"Sl No", 1200},        {"Entry Date", 3000},   {"Subscriber Name", 13000},
                         {"Scheme", 5000},       {"Amount", 3000, true}, {"Cash", 3000, true},
                         {"Cheque", 3000, true}, {"PDC", 3000, true},    {"PDC Date", 3000, true},
                         {"Balance", 0},         {"Dis Chq", 3000},      {"Dis Date", 3000},
                         {"Dis Coll", 0},        {"Balance", 2000},      {"Code", 1000},
                         {"Agent Name", 0},      {"Edition", 0},         {"Canvassed by", 3000},
                         {"Copy Date", 4000},    {"Created By", 2000},   {"Reg No.", 4000},
                         {"Sch Slno", 5000},     {"Remarks", 3000},      {"Department", 3000},
                         {"Renewed", 3000},      {"Old Scheme", 3000},   {"New Scheme", 3000},
                         {"Released Date", 3000}, {"Shakha/Union", 10000}});
  // The payment columns are shown, and headed, only when the figures are asked for.
  const int w = payments ? 3000 : 0;
  const auto pay = [payments](const char* caption) { return payments ? QString(caption) : QString(); };
  return ReportLayout(ReportLayout::Form::Standard,
                      {{"Sl No", 1200},          {"Entry Date", 3000},        {"Subscriber Name", 13000},
                       {"Phone", 5000},          {"Scheme", 5000, true},      {"Amount", 3000, true},
                       {pay("Cash"), w, true},   {pay("Cheque"), w, true},    {pay("PDC"), w, true},
                       {pay("PDC Date"), w},     {pay("Balance"), w},         {pay("Dis Chq"), 0},
                       {pay("Dis Date"), w},     {pay("Dis Coll"), w},        {pay("Balance"), 0},
                       {"Code", 2000},           {"Agent Name", 1000},        {"Edition", 0},
                       {"Canvassed by", 0},      {"Copy Date", 3000},         {"Created By", 4000},
                       {"Reg No.", 2000},        {"Sch Slno", 4000},          {"Remarks", 5000},
                       {"Department", 3000},     {"Renewed", 3000},           {"Old Scheme", 3000},
                       {"New Scheme", 3000},     {"Released Date", 3000},     {"Shakha", 3000},
                       {"Union", 8000}});
}

QString subscriberText(const SchemeEnrolmentRow& r, DetailSheet kind) {
  QString t = r.nameAndAddress();
  if (kind == DetailSheet::Detailed && !r.phone.isEmpty()) t += ", Ph : " + r.phone;
  return t;
}

}  // namespace

QStringList schemeTitleRows(const SchemeSheetTitles& t, const QString& third) {
  return {QStringLiteral("ZQ - ") + t.productName, t.unitName, third};
}

void alignSchemeHeader(ReportSheet& s, const ReportLayout& layout) {
  s.setAlignment({kHeaderRow, 1, kHeaderRow, layout.columnCount()}, HAlign::Left, VAlign::Centre);
  layout.alignNumberColumns(s, kHeaderRow, kHeaderRow);
}

void formatSchemeGrandTotal(ReportSheet& s, int row, int lastColumn) {
  SheetFont f = ReportFonts::body(RowKind::GrandTotal);
  f.size = 9;
  const SheetRange r{row, 1, row, lastColumn};
  s.setFont(r, f);
  s.setCellBorders(r);
  s.setNumberFormat(r, "#,##");
}

void finishSchemeSheet(ReportSheet& s, int last, int spare) {
  s.setRowCount(last + spare);
  if (last >= 16) s.setTopRow(last - 12);
}

QString schemePeriodTitle(const QString& onLead, const QString& fromLead, const QDate& from, const QDate& to) {
  return from == to ? onLead + shortDate(from) : fromLead + shortDate(from) + " to " + shortDate(to);
}

int schemeDetailColumns(DetailSheet kind) { return kind == DetailSheet::Detailed ? 29 : 31; }

void layOutSchemeDetails(ReportSheet& s, const SchemeSheetTitles& titles, DetailSheet kind, bool payments) {
  const ReportLayout layout = detailLayout(kind, payments);
  layout.apply(s, schemeTitleRows(titles, kSchemeDetailsTitle));
  alignSchemeHeader(s, layout);
  s.setTopRow(1);
}

int writeSchemeDetails(Db& db, ReportSheet& s, const SchemeEnrolments& set, const SchemeDetailOptions& o) {
  const DetailSheet kind = o.sheet;
  const bool payments = kind == DetailSheet::Detailed || o.payments;
  const ReportLayout layout = detailLayout(kind, payments);
  layout.clearBody(s);
  layout.setTitle(s, schemePeriodTitle("Scheme Details  on ", "Scheme Details from ", o.from, o.to));
  // The collections and dishonours first, then the enrolments one at a time straight into the
  // block: a large unit's rows held as well would cost hundreds of megabytes more.
  SchemeCollectionMap collections;
  SchemeDishonourMap dishonours;
  if (payments) {
    CollectionJoin join;
    join.unit = o.receiptUnit;
    ReceiptSources sources = ReceiptSources::detailedReport();
    // The other-sales report also reads the receipts written in the master schema.
    if (kind == DetailSheet::OtherSales) sources.receipts |= kMasterSchema;
    collections = readSchemeCollections(db, set, {SchemeEnrolments::kRowKey, {}}, sources, join);
    dishonours = readSchemeDishonours(db, set);
  }
  const auto col = [kind](int c) { return at(kind, c); };
  const int last = schemeDetailColumns(kind);
  // A year of a large unit runs to some hundred thousand enrolments: the body stands as a block of
  // compact rows, each looking as the body's format lays it on a row of cells.
  ReportSheet sample;
  formatBody(sample, 1, 1, last, 2, 4);
  auto block = std::make_shared<ListBlock>(last);
  const int detail = block->addRowKindLike(sample, 1);
  // Entry, start and canvass dates fall on a few hundred days: each is written out once.
  QHash<qint64, QByteArray> dateTexts;
  const auto dateText = [&dateTexts](const QDate& d) {
    if (!d.isValid()) return QByteArrayView();
    auto it = dateTexts.find(d.toJulianDay());
    if (it == dateTexts.end()) it = dateTexts.insert(d.toJulianDay(), shortDate(d).toUtf8());
    return QByteArrayView(*it);
  };
  Money total[5];  // Amount, Cash, Cheque, PDC, shown Balance
  int row = kHeaderRow;
  set.forEachRow(db, [&](const SchemeEnrolmentRow& e) {
    ++row;
    ListBlock& b = block->startRow(detail);
    b.number(1, row - kHeaderRow);
    b.text(2, dateText(e.entryDate));
    b.text(3, subscriberText(e, kind));
    if (kind == DetailSheet::OtherSales) b.text(4, e.phone);
    b.text(col(4), e.schemeName);
    const Money amt = e.amount(o.eveningPaper);
    b.number(col(5), amount(amt));
    total[0] += amt;
    if (payments) {
      // An enrolment with no receipt still has its payments at enrolment.
      SchemeCollection c = collections.value(e.rowKey);
      if (!collections.contains(e.rowKey)) {
        c.cashPaid = e.paid;
        c.chequePaid = e.chequePaid;
      }
      b.number(col(6), amount(c.cash()));
      b.number(col(7), amount(c.cheque()));
      if (c.pdc) b.number(col(8), amount(*c.pdc));
      const Money before = c.balance(amt) - (kind == DetailSheet::Detailed ? e.writeOff : Money());
      b.number(col(10), amount(before));
      const SchemeDishonour dis = dishonours.value(e.serial);
      b.number(col(11), amount(dis.total));
      b.text(col(12), dateText(dis.latest));
      const Money shown = (before + dis.total).rounded(2);
      b.number(col(14), amount(shown));
      total[1] += c.cash();
      total[2] += c.cheque();
      total[3] += c.pdc.value_or(Money());
      total[4] += shown;
    }
    b.text(col(15), e.agentCode);
    b.text(col(18), e.canvasserName);
    b.text(col(19), dateText(e.fromDate));
    b.text(col(20), e.userName);
    b.text(col(21), e.regNo);
    b.text(col(22), e.serial);
    b.text(col(23), e.payRemarks);
    b.text(col(24), e.departmentName);
    if (!e.renewal.isEmpty()) {
      b.text(col(25), u"Renewed");
      b.text(col(26), e.renewal);
    }
    b.text(col(28), dateText(e.canvassDate));
    if (kind == DetailSheet::OtherSales) {
      b.text(30, e.shakhaName);
      b.text(31, e.unionName);
    }
  });
  block->finish();
  if (block->rowCount() > 0) s.setRows(kHeaderRow + 1, block);
  const int g = row + 2;
  s.setText(g, 1, "Grand Total");
  const int totalColumns[5] = {col(5), col(6), col(7), col(8), col(14)};
  for (int i = 0; i < 5; ++i) s.setNumber(g, totalColumns[i], rounded(total[i]));
  formatSchemeGrandTotal(s, g, last);
  finishSchemeSheet(s, g);
  return g;
}

// ---- scheme-wise

namespace {

const ReportLayout& summaryLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              QList<ReportColumn>{{"Sl No", 1200}, {"Scheme Name", 11000}} + collectionColumns(4000) +
                                  QList<ReportColumn>{{"", 0, true}},
                              ReportLayout::kNoMarkerColumn);
  return l;
}

}  // namespace

void layOutSchemeSummary(ReportSheet& s, const SchemeSheetTitles& titles) {
  summaryLayout().apply(s, schemeTitleRows(titles, kSchemeDetailsTitle));
  alignSchemeHeader(s, summaryLayout());
  s.setTopRow(1);
  s.setActiveCell(1, 1);
}

int writeSchemeSummary(Db& db, ReportSheet& s, const SchemeEnrolments& set, const SchemeSummaryOptions& o) {
  const ReportLayout& layout = summaryLayout();
  layout.setTitle(s, schemePeriodTitle("Scheme Details Summary on ", "Scheme Details Summary from ", o.from, o.to));
  QList<EnrolmentSums> sums;
  SchemeCollectionMap collections;
  // A scheme's receipts are those of its enrolments in the period whatever their state or
  // renewal, canvassed by an employee; what was paid on enrolling stays that of the rows counted.
  // Both read at once.
  EnrolmentFilter receiptsOf = set.filter();
  receiptsOf.withCancelled = true;
  receiptsOf.renewal = RenewalChoice::Any;
  receiptsOf.employedCanvasser = true;
  CollectionJoin join;
  join.unit = o.receiptUnit;
  runReadsAtOnce(db, {[&](Db& on) { sums = sumEnrolments(on, set, "d.sch_code", {"MIN(m.sch_name)"}, "d.sch_code"); },
                      [&](Db& on) {
                        collections = readSchemeCollections(on, SchemeEnrolments(receiptsOf), {"d.sch_code", {}},
                                                            ReceiptSources::schemeReports(), join);
                      }});
  QList<CollectionLine> lines;
  for (const EnrolmentSums& e : sums) {
    CollectionLine l = collectionLine(e, collections, o.eveningPaper);
    l.texts[2] = e.texts.value(0);
    l.texts[kSchemeSummaryCodeColumn] = e.key;
    lines << l;
  }
  return writeCollectionLines(s, layout, {}, lines);
}

QList<ReportColumn> collectionColumns(int pdcWidth, bool countAligned) {
  return {{"Count", 1500, countAligned}, {"Amount", 3500, true}, {"Cash", 3500, true},
          {"Cheque", 3500, true},        {"PDC", pdcWidth, true}, {"Balance", 4000, true}};
}

CollectionLine collectionLine(const EnrolmentSums& e, const SchemeCollectionMap& collections, bool eveningPaper) {
  CollectionLine l;
  l.count = e.count;
  l.amount = eveningPaper ? e.netAmount : e.schemeAmount;
  // A key without receipts still has its payments at enrolment.
  l.collected = collections.value(e.key);
  l.collected.cashPaid = e.cashPaid;
  l.collected.chequePaid = e.chequePaid;
  return l;
}

int writeCollectionLines(ReportSheet& s, const ReportLayout& layout, const CollectionSheet& how,
                         const QList<CollectionLine>& lines) {
  layout.clearBody(s);
  const int c = how.countColumn;
  const int last = layout.columnCount();
  GroupedSheetOptions o;
  o.serialColumn = 1;
  for (int i = 0; i < 6; ++i) o.totals.insert(c + i, TotalRule::Sum);
  o.detailMarker = o.blankMarker = o.grandMarker = QString();
  o.grandFont = ReportFonts::body(RowKind::GrandTotal);
  o.grandFont->size = 9;
  o.blankRowsBeforeGrand = 1;  // the row of "det"
  o.derive = [](TotalBlock& b) {
    for (GroupedLine& l : b.lines)
      for (Money& m : l.numbers) m = m.rounded(2);
  };
  if (how.blocks != CollectionBlocks::None) {
    GroupLevel units;
    units.heading = how.blocks == CollectionBlocks::Headed && !lines.isEmpty();
    units.headingColumn = 2;
    units.headingMarker = units.totalMarker = QString();
    units.headingFont = ReportFonts::body(RowKind::Detail);
    units.headingFont->bold = true;
    units.headingFont->colour = SheetColor::Maroon;
    units.totalCaption = QStringLiteral("Total");
    units.totalCaptionColumn = 2;
    units.totalFont = ReportFonts::body(RowKind::Detail);
    units.totalFont->bold = true;
    units.totalFont->colour = SheetColor::Teal;
    units.blankRowsAfterTotal = 1;
    o.levels = {units};
  }
  GroupedSheet g(o);
  const auto blockOf = [&how](const CollectionLine& l) {
    return how.blocks == CollectionBlocks::Headed ? QStringList{l.block} : QStringList{QString()};
  };
  for (const CollectionLine& l : lines) {
    GroupedItem& it = g.add(blockOf(l), {l.blockName});
    for (auto t = l.texts.begin(); t != l.texts.end(); ++t) it.text(t.key(), t.value());
    it.count(c, l.count).number(c + 1, l.amount).number(c + 2, l.collected.cash()).number(c + 3, l.collected.cheque());
    if (l.collected.pdc) it.number(c + 4, *l.collected.pdc);
    it.number(c + 5, l.collected.balance(l.amount));
  }
  // A report without lines still closes its blocks with a total of zeros.
  if (lines.isEmpty() && how.blocks != CollectionBlocks::None) g.addEmptyGroup({QString()});
  const GroupedResult out = g.write(s, layout);
  const int grand = out.lastRow;
  if (out.lastRow > out.firstRow) s.setNumberFormat({out.firstRow, c, out.lastRow - 1, last}, "#,##");
  for (const GroupedRow& r : out.rows)
    if (r.kind == GroupedRowKind::Detail) s.setNumberFormat({r.row, 3, r.row, 3}, "0");
  // The row before the Grand Total is marked beyond the report's columns, for the report alone.
  s.setMarkerColumn(11);
  s.setText(grand - 1, 11, "det");
  formatSchemeGrandTotal(s, grand, last);
  finishSchemeSheet(s, grand);
  return grand;
}

// ---- older detailed

namespace {

const ReportLayout& olderLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              {{"Sl No", 1200},
                               {"Entry Date", 3000},
                               {"Subscriber Name", 7500},
                               {"Scheme", 7500},
                               {"Amount", 3000, true},
                               {"Cash", 3000, true},
                               {"Cheque", 3000, true},
                               // Headed as the sheet always was; the report has no post-dated figure.
                               {"PDC", 3000, true},
                               {"Balance", 3000, true},
                               {"Code", 2500},
                               {"Agent Name", 9000},
                               {"Edition", 6000},
                               {"Canvassed by", 4000},
                               {"Copy Date", 3000},
                               {"Created By", 4000},
                               {"Reg No.", 2000},
                               {"Sch Slno", 4000},
                               {"", 0}},
                              kOlderDetailMarkerColumn);
  return l;
}

}  // namespace

void layOutOlderSchemeDetails(ReportSheet& s, const SchemeSheetTitles& titles) {
  olderLayout().apply(s, schemeTitleRows(titles, kSchemeDetailsTitle));
  alignSchemeHeader(s, olderLayout());
  s.setTopRow(1);
  s.setActiveCell(1, 1);
}

int writeOlderSchemeDetails(Db& db, ReportSheet& s, const SchemeEnrolments& set, const SchemeEnrolments& receiptsOf,
                            const QString& receiptUnit, const QDate& from, const QDate& to) {
  const ReportLayout& layout = olderLayout();
  layout.clearBody(s);
  layout.setTitle(s, schemePeriodTitle("Scheme Details  on ", "Scheme Details from ", from, to));
  const QList<SchemeEnrolmentRow> rows = set.rows(db);
  SchemeCollectionMap receipts;
  if (!rows.isEmpty()) {
    // The year schema's receipts alone, keyed by subscriber and scheme.
    CollectionJoin join;
    join.unit = receiptUnit;
    receipts = readSchemeCollections(db, receiptsOf, {"CONCAT(d.sch_sub_code, '|', d.sch_code)", {}},
                                     ReceiptSources{}, join);
  }
  Money total[4];  // Amount, Cash, Cheque, Balance
  int row = kHeaderRow;
  for (const SchemeEnrolmentRow& e : rows) {
    ++row;
    s.setNumber(row, 1, row - kHeaderRow);
    s.setText(row, 2, shortDate(e.entryDate));
    s.setText(row, 3, e.nameAndAddress());
    s.setText(row, 4, e.schemeName);
    s.setNumber(row, 5, amount(e.schemeAmount));
    const SchemeCollection c = receipts.value(e.subCode + "|" + e.scheme);
    // A kind of receipt the row has none of leaves its cell empty.
    if (c.cashReceived) s.setNumber(row, 6, amount(c.cashReceipts));
    if (c.chequeReceived) s.setNumber(row, 7, amount(c.chequeReceipts));
    const Money balance = e.schemeAmount - c.cashReceipts - c.chequeReceipts;
    s.setNumber(row, 9, amount(balance));
    s.setText(row, 10, e.agentCode);
    s.setText(row, 11, e.agentName + ",  " + e.agentLocation);
    s.setText(row, 12, e.editionName);
    s.setText(row, 13, e.canvasserName);
    s.setText(row, 14, shortDate(e.fromDate));
    s.setText(row, 15, e.userName);
    s.setText(row, 16, e.regNo);
    s.setText(row, 17, e.serial);
    markRow(s, row, kOlderDetailMarkerColumn, RowKind::Detail, "det");
    total[0] += e.schemeAmount;
    total[1] += c.cashReceipts;
    total[2] += c.chequeReceipts;
    total[3] += balance;
  }
  formatBody(s, kHeaderRow + 1, row, kOlderDetailColumns, 2, 4);
  // The blank row between the rows and the total goes to the print too; the total is its last line.
  markRow(s, ++row, kOlderDetailMarkerColumn, RowKind::Blank, "det");
  const int g = ++row;
  s.setText(g, 1, "Grand Total");
  const int columns[4] = {5, 6, 7, 9};
  for (int i = 0; i < 4; ++i) s.setNumber(g, columns[i], rounded(total[i]));
  formatSchemeGrandTotal(s, g, kOlderDetailColumns);
  markRow(s, g, kOlderDetailMarkerColumn, RowKind::GrandTotal, "gtot");
  finishSchemeSheet(s, g);
  return g;
}

PrnFrame olderSchemeDetailsPrintout(const ReportSheet& sheet) {
  CbPrintRules rules;
  rules.shownNumbers = true;
  rules.runningTotals = true;
  return cbPrintout(sheet, rules);
}

// ---- non-contributors

namespace {

const ReportLayout& nonContributorLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              {{"Sl No", 1250}, {"Name", 5000}, {"Department", 5000}, {"Unit", 1500}});
  return l;
}

}  // namespace

void layOutNonContributors(ReportSheet& s, const QString& productName) {
  nonContributorLayout().apply(s, schemeTitleRows({productName, QStringLiteral("CORPORATE")}, kNonContributorsTitle));
  s.setTopRow(1);
  s.setActiveCell(1, 1);
}

int writeNonContributors(ReportSheet& s, const QDate& from, const QDate& to, const QList<EmployeeRow>& employees) {
  const ReportLayout& layout = nonContributorLayout();
  layout.clearBody(s);
  layout.setTitle(s, schemePeriodTitle("Non Contributor's List on ", "Non Contributor's List from ", from, to));
  int row = kHeaderRow;
  for (const EmployeeRow& e : employees) {
    ++row;
    s.setNumber(row, 1, row - kHeaderRow);
    s.setText(row, 2, e.name);
    s.setText(row, 3, e.departmentName);
    s.setText(row, 4, e.unit);
  }
  if (row > kHeaderRow) s.setFont({kHeaderRow + 1, 1, row, kNonContributorColumns}, ReportFonts::body(RowKind::Detail));
  finishSchemeSheet(s, row, 5);
  return row;
}

}  // namespace circ
