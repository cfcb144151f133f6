#include "schemes/core/SchemeDetailReports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <limits>
#include <optional>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/GroupedSheet.h"
#include "common/core/ListBlock.h"
#include "common/core/Money.h"
#include "common/core/NamedColumns.h"
#include "common/core/NumberFormat.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "schemes/core/CbPrintout.h"
#include "schemes/core/SchemeCollections.h"
#include "schemes/core/SchemeDishonours.h"

namespace circ {

namespace {

// An enrolment's dates fall on a few hundred days: each is written out once, and its text shared
// by every row of the stretch.
class DateTexts {
 public:
  QByteArrayView operator()(const QDate& d) {
    if (!d.isValid()) return {};
    auto it = texts_.find(d.toJulianDay());
    if (it == texts_.end()) it = texts_.insert(d.toJulianDay(), shortDate(d).toUtf8());
    return QByteArrayView(*it);
  }

 private:
  QHash<qint64, QByteArray> texts_;
};

constexpr int kHeaderRow = 4;

// Body rows r1..r2: "ARIAL" 8, the columns after `plainTo` and before `groupedFrom` in "0", those
// from `groupedFrom` on in "#,##".
void formatBody(ReportSheet& s, int r1, int r2, int lastColumn, int plainTo, int groupedFrom) {
  if (r2 < r1) return;
  s.setFont({r1, 1, r2, lastColumn}, ReportFonts::body(RowKind::Detail));
  for (int c = plainTo + 1; c < groupedFrom; ++c) s.setNumberFormat({r1, c, r2, c}, "0");
  s.setNumberFormat({r1, groupedFrom, r2, lastColumn}, "#,##");
}

double amount(const Money& m) { return m.toDouble(); }
double rounded(const Money& m) { return m.rounded(2).toDouble(); }

// ---- detailed

namespace D = SchemeDetailCol;
namespace X = OtherSalesDetailCol;

// How each column of the two sheets is headed and looks, in sheet order. The other-sales variant
// puts its Phone before the Scheme, so its columns from the Scheme on stand one further right
// (schemeDetailColumn), and ends with the shakha and the union; it heads and shows its payment
// columns only when the figures are asked for. As the sheets always stood: from the agent's code
// on the other-sales widths are those of the detailed report's column before. No row markers: the
// last column (Shakha/Union, or the other-sales variant's Union) is shown.
ReportLayout detailLayout(DetailSheet kind, bool payments) {
  if (kind == DetailSheet::Detailed) {
    static const QList<ReportColumn> detailed = namedColumns({
        {D::Serial, {"Sl No", 1200}},
        {D::EntryDate, {"Entry Date", 3000}},
        {D::Subscriber, {"Subscriber Name", 13000}},
        {D::Scheme, {"Scheme", 5000}},
        {D::Amount, {"Amount", 3000, true}},
        {D::Cash, {"Cash", 3000, true}},
        {D::Cheque, {"Cheque", 3000, true}},
        {D::Pdc, {"PDC", 3000, true}},
        {D::PdcDate, {"PDC Date", 3000, true}},
        {D::BalanceBeforeDishonours, {"Balance", 0}},
        {D::DishonouredCheques, {"Dis Chq", 3000}},
        {D::DishonourDate, {"Dis Date", 3000}},
        {D::DishonourCollected, {"Dis Coll", 0}},
        {D::Balance, {"Balance", 2000}},
        {D::AgentCode, {"Code", 1000}},
        {D::AgentName, {"Agent Name", 0}},
        {D::Edition, {"Edition", 0}},
        {D::Canvasser, {"Canvassed by", 3000}},
        {D::CopyDate, {"Copy Date", 4000}},
        {D::CreatedBy, {"Created By", 2000}},
        {D::RegNo, {"Reg No.", 4000}},
        {D::Enrolment, {"Sch Slno", 5000}},
        {D::Remarks, {"Remarks", 3000}},
        {D::Department, {"Department", 3000}},
        {D::Renewed, {"Renewed", 3000}},
        {D::OldScheme, {"Old Scheme", 3000}},
        {D::NewScheme, {"New Scheme", 3000}},
        {D::ReleasedDate, {"Released Date", 3000}},
        {D::ShakhaUnion, {"Shakha/Union", 10000}},
    });
    return ReportLayout(ReportLayout::Form::Standard, detailed, ReportLayout::kNoMarkerColumn);
  }
  const auto at = [](int detailedColumn) { return schemeDetailColumn(DetailSheet::OtherSales, detailedColumn); };
  // A payment column left out keeps its place, empty and out of sight.
  const auto pay = [payments](ReportColumn c) {
    if (!payments) {
      c.caption = QString();
      c.width = 0;
    }
    return c;
  };
  return ReportLayout(ReportLayout::Form::Standard,
                      namedColumns({
                          {D::Serial, {"Sl No", 1200}},
                          {D::EntryDate, {"Entry Date", 3000}},
                          {D::Subscriber, {"Subscriber Name", 13000}},
                          {X::Phone, {"Phone", 5000}},
                          {at(D::Scheme), {"Scheme", 5000, true}},
                          {at(D::Amount), {"Amount", 3000, true}},
                          {at(D::Cash), pay({"Cash", 3000, true})},
                          {at(D::Cheque), pay({"Cheque", 3000, true})},
                          {at(D::Pdc), pay({"PDC", 3000, true})},
                          {at(D::PdcDate), pay({"PDC Date", 3000})},
                          {at(D::BalanceBeforeDishonours), pay({"Balance", 3000})},
                          {at(D::DishonouredCheques), pay({"Dis Chq", 0})},
                          {at(D::DishonourDate), pay({"Dis Date", 3000})},
                          {at(D::DishonourCollected), pay({"Dis Coll", 3000})},
                          {at(D::Balance), pay({"Balance", 0})},
                          {at(D::AgentCode), {"Code", 2000}},
                          {at(D::AgentName), {"Agent Name", 1000}},
                          {at(D::Edition), {"Edition", 0}},
                          {at(D::Canvasser), {"Canvassed by", 0}},
                          {at(D::CopyDate), {"Copy Date", 3000}},
                          {at(D::CreatedBy), {"Created By", 4000}},
                          {at(D::RegNo), {"Reg No.", 2000}},
                          {at(D::Enrolment), {"Sch Slno", 4000}},
                          {at(D::Remarks), {"Remarks", 5000}},
                          {at(D::Department), {"Department", 3000}},
                          {at(D::Renewed), {"Renewed", 3000}},
                          {at(D::OldScheme), {"Old Scheme", 3000}},
                          {at(D::NewScheme), {"New Scheme", 3000}},
                          {at(D::ReleasedDate), {"Released Date", 3000}},
                          {X::Shakha, {"Shakha", 3000}},
                          {X::Union, {"Union", 8000}},
                      }),
                      ReportLayout::kNoMarkerColumn);
}

// The Subscriber column, "name, add1,add2,add3" (SchemeEnrolmentRow::nameAndAddress) and in the
// detailed report ", Ph : " and the phone where there is one, written into `t`.
QByteArrayView subscriberText(QByteArray& t, const SchemeEnrolmentBytes& r, DetailSheet kind) {
  t.clear();
  t.append(r.subName).append(", ").append(r.add1).append(',').append(r.add2).append(',').append(r.add3);
  if (kind == DetailSheet::Detailed && !r.phone.isEmpty()) t.append(", Ph : ").append(r.phone);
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

int schemeDetailColumns(DetailSheet kind) {
  return kind == DetailSheet::Detailed ? int(SchemeDetailCol::Count) : int(OtherSalesDetailCol::Count);
}

int schemeDetailColumn(DetailSheet kind, int detailedColumn) {
  return kind == DetailSheet::OtherSales && detailedColumn >= OtherSalesDetailCol::Phone ? detailedColumn + 1
                                                                                         : detailedColumn;
}

void layOutSchemeDetails(ReportSheet& s, const SchemeSheetTitles& titles, DetailSheet kind, bool payments) {
  const ReportLayout layout = detailLayout(kind, payments);
  layout.apply(s, schemeTitleRows(titles, kSchemeDetailsTitle));
  alignSchemeHeader(s, layout);
  s.setTopRow(1);
}

namespace {

// How many stretches of the enrolments' entry dates the detailed report reads, a few at once:
// short ones keep little of the server's results waiting in the driver at a time, and a
// connection done with its readings early (the receipts') still finds a stretch to take.
constexpr int kDetailStretches = 12;

// The set's enrolments in stretches of their entry dates (the first with those without one), so
// that read one after another in the report's order they give its rows in order.
std::vector<SqlPart> entryStretches(Db& db, const SchemeEnrolments& set, int count) {
  BulkReader q(db, "SELECT MIN(created_date), MAX(created_date) FROM " +
                       qualified(set.filter().year.finDb, "circ_schemedet"),
               {});
  if (!q.next() || q.isNull(0)) return {SqlPart{}};
  const QDate first = q.date(0);
  const qint64 days = first.daysTo(q.date(1)) + 1;
  const int n = int(std::clamp<qint64>(days, 1, count));
  if (n == 1) return {SqlPart{}};
  std::vector<SqlPart> out;
  for (int i = 0; i < n; ++i) {
    const QDate from = first.addDays(days * i / n), to = first.addDays(days * (i + 1) / n);
    if (i == 0) out.push_back({"(d.created_date IS NULL OR d.created_date < ?)", {to}});
    else if (i + 1 == n) out.push_back({"d.created_date >= ?", {from}});
    else out.push_back({"d.created_date >= ? AND d.created_date < ?", {from, to}});
  }
  return out;
}

// What an enrolment's payment figures are made from, kept while the readings run: its codes as
// read (unit, serial, scheme, subscriber, one after another) and its amounts.
struct FigureSource {
  quint32 at;
  std::array<quint8, 4> length;
  Money amount, paid, chequePaid, writeOff;
};

// A stretch of the detailed report: its rows as a block, and what their figures are made from.
struct DetailStretch {
  std::shared_ptr<ListBlock> block;
  std::vector<FigureSource> figures;
  std::vector<char> codes;
};

// The detailed report's body: the stretches' blocks one after another, with the serial numbers
// and the payment figures, known only once every reading is done, laid over them.
class DetailBody : public SheetRows {
 public:
  DetailBody(std::vector<DetailStretch>& stretches, std::vector<int> overlaid, int dishonourDateColumn)
      : overlaid_(std::move(overlaid)), dateColumn_(dishonourDateColumn) {
    int rows = 0;
    for (DetailStretch& p : stretches) {
      starts_.push_back(rows);
      rows += p.block->rowCount();
      parts_.push_back(p.block);
    }
    rows_ = rows;
    columns_ = parts_.front()->columnCount();
    slotOf_.assign(size_t(columns_) + 1, -1);
    for (size_t i = 0; i < overlaid_.size(); ++i) slotOf_[size_t(overlaid_[i])] = int(i);
    values_.assign(size_t(rows_) * overlaid_.size(), std::numeric_limits<double>::quiet_NaN());
    dates_.resize(size_t(rows_));
    widest_.assign(size_t(columns_) + 1, 0);
  }
  // The row a stretch's first row stands on.
  int startOf(size_t stretch) const { return starts_[stretch]; }
  // Rows of different stretches may be laid over from threads of their own.
  void setNumber(int row, int column, double value) {
    values_[size_t(row) * overlaid_.size() + size_t(slotOf_[size_t(column)])] = value;
  }
  void setDate(int row, const QDate& d) {
    if (d.isValid()) dates_[size_t(row)] = d;
  }
  // The widths of the laid-over columns: a number's shown text is longest at the column's
  // extremes (its largest amount, or its most negative one).
  void finish() {
    if (rows_ == 0) return;
    const size_t n = overlaid_.size();
    std::vector<double> least(n, std::numeric_limits<double>::infinity()),
        most(n, -std::numeric_limits<double>::infinity());
    for (size_t at = 0; at < values_.size(); at += n)
      for (size_t i = 0; i < n; ++i) {
        const double v = values_[at + i];
        if (std::isnan(v)) continue;
        least[i] = std::min(least[i], v);
        most[i] = std::max(most[i], v);
      }
    for (size_t i = 0; i < n; ++i) {
      if (least[i] > most[i]) continue;
      const CellStyle& look = lookOf(overlaid_[i]);
      for (double v : {least[i], most[i]})
        widen(overlaid_[i], int(formatSheetNumber(v, look.numberFormat).size()), look);
    }
    for (const QDate& d : dates_)
      if (d.isValid()) {
        widen(dateColumn_, int(shortDate(d).size()), lookOf(dateColumn_));
        break;
      }
  }

  int rowCount() const override { return rows_; }
  int columnCount() const override { return columns_; }
  Cell cell(int row, int column) const override {
    const auto [part, local] = at(row);
    Cell c = parts_[size_t(part)]->cell(local, column);
    if (column == dateColumn_ && dates_[size_t(row)].isValid()) {
      c.kind = ReportSheet::CellKind::Text;
      c.text = shortDate(dates_[size_t(row)]);
    } else if (column >= 1 && column <= columns_ && slotOf_[size_t(column)] >= 0) {
      const double v = values_[size_t(row) * overlaid_.size() + size_t(slotOf_[size_t(column)])];
      if (!std::isnan(v)) {
        c.kind = ReportSheet::CellKind::Number;
        c.number = v;
      }
    }
    return c;
  }
  const std::vector<CellStyle>& styles() const override { return parts_.front()->styles(); }
  double widestText(int column) const override {
    if (column < 1 || column > columns_) return 0;
    double w = widest_[size_t(column)];
    for (const auto& p : parts_) w = std::max(w, p->widestText(column));
    return w;
  }

 private:
  std::pair<int, int> at(int row) const {
    const int part = int(std::upper_bound(starts_.begin(), starts_.end(), row) - starts_.begin()) - 1;
    return {part, row - starts_[size_t(part)]};
  }
  // Every row is of the one kind of detail row: a column's look is that of its first row.
  const CellStyle& lookOf(int column) const { return styles()[size_t(cell(0, column).style)]; }
  void widen(int column, int characters, const CellStyle& look) {
    widest_[size_t(column)] = std::max(widest_[size_t(column)], characters * look.font.size / 10.0);
  }

  std::vector<std::shared_ptr<ListBlock>> parts_;
  std::vector<int> starts_;
  int rows_ = 0, columns_ = 0;
  std::vector<int> overlaid_;
  std::vector<int> slotOf_;
  std::vector<double> values_;  // rows x overlaid columns; NaN: empty
  std::vector<QDate> dates_;    // the dishonour date of each row
  int dateColumn_;
  std::vector<double> widest_;
};

}  // namespace

int writeSchemeDetails(Db& db, ReportSheet& s, const SchemeEnrolments& set, const SchemeDetailOptions& o) {
  const DetailSheet kind = o.sheet;
  const bool payments = kind == DetailSheet::Detailed || o.payments;
  const ReportLayout layout = detailLayout(kind, payments);
  layout.clearBody(s);
  layout.setTitle(s, schemePeriodTitle("Scheme Details  on ", "Scheme Details from ", o.from, o.to));
  const auto col = [kind](int c) { return schemeDetailColumn(kind, c); };
  const int last = schemeDetailColumns(kind);
  // A year of a large unit runs to some hundred thousand enrolments: the body stands as blocks of
  // compact rows, each looking as the body's format lays it on a row of cells. The enrolments are
  // read in stretches of their entry dates, at once with the receipts of every source and the
  // dishonours, each on a connection of its own; the rows go straight into the stretches' blocks
  // (a large unit's rows held as well would cost hundreds of megabytes more) and their payment
  // figures are laid over them once everything is read.
  ReportSheet sample;
  // From the Scheme on (the other-sales Phone) in "#,##".
  formatBody(sample, 1, 1, last, D::EntryDate, D::Scheme);
  std::vector<SqlPart> stretchOf = entryStretches(db, set, kDetailStretches);
  // The schemes', departments' and users' names, read once here, are found for every stretch.
  const std::shared_ptr<const EntryNames> names = set.entryNames(db);
  std::vector<DetailStretch> stretches(stretchOf.size());
  std::vector<DbRead> reads;
  std::optional<ReceiptSums> receipts;
  SchemeDishonourMap dishonours;
  // The receipts go first: their sums, the longest chain of the readings, are made on the
  // connection of the last one while the stretches are still being read.
  if (payments) {
    CollectionJoin join;
    join.unit = o.receiptUnit;
    ReceiptSources sources = ReceiptSources::detailedReport();
    // The other-sales report also reads the receipts written in the master schema.
    if (kind == DetailSheet::OtherSales) sources.receipts |= kMasterSchema;
    receipts.emplace(db, set, sources, join);
    for (DbRead& r : receipts->reads()) reads.push_back(std::move(r));
    reads.push_back([&](Db& on) { dishonours = readSchemeDishonours(on, set); });
  }
  for (size_t i = 0; i < stretches.size(); ++i) {
    DetailStretch* part = &stretches[i];
    part->block = std::make_shared<ListBlock>(last);
    const int detail = part->block->addRowKindLike(sample, 1);
    reads.push_back([&, part, detail, i](Db& on) {
      DetailStretch& p = *part;
      ListBlock& b = *p.block;
      DateTexts dateText;
      QByteArray subscriber;
      set.forEachRowOfEntries(
          on,
          [&](const SchemeEnrolmentBytes& e) {
            b.startRow(detail);
            b.text(D::EntryDate, dateText(e.entryDate));
            b.text(D::Subscriber, subscriberText(subscriber, e, kind));
            if (kind == DetailSheet::OtherSales) b.text(X::Phone, e.phone);
            b.text(col(D::Scheme), e.schemeName);
            const Money amt = e.amount(o.eveningPaper);
            b.number(col(D::Amount), amount(amt));
            b.text(col(D::AgentCode), e.agentCode);
            b.text(col(D::Canvasser), e.canvasserName);
            b.text(col(D::CopyDate), dateText(e.fromDate));
            b.text(col(D::CreatedBy), e.userName);
            b.text(col(D::RegNo), e.regNo);
            b.text(col(D::Enrolment), e.serial);
            b.text(col(D::Remarks), e.payRemarks);
            b.text(col(D::Department), e.departmentName);
            if (!e.renewal.isEmpty()) {
              b.text(col(D::Renewed), u"Renewed");
              b.text(col(D::OldScheme), e.renewal);
            }
            b.text(col(D::ReleasedDate), dateText(e.canvassDate));
            if (kind == DetailSheet::OtherSales) {
              b.text(X::Shakha, e.shakhaName);
              b.text(X::Union, e.unionName);
            }
            FigureSource f{quint32(p.codes.size()), {}, amt, e.paid, e.chequePaid, e.writeOff};
            const QByteArrayView codes[4] = {e.unit, e.serial, e.scheme, e.subCode};
            for (size_t c = 0; c < 4; ++c) {
              f.length[c] = quint8(std::min<qsizetype>(codes[c].size(), 255));
              p.codes.insert(p.codes.end(), codes[c].begin(), codes[c].begin() + f.length[c]);
            }
            p.figures.push_back(f);
          },
          stretchOf[i], names.get());
      b.finish();
    });
  }
  runReadsAtOnce(db, reads);
  if (receipts) receipts->finish(db);

  std::vector<int> overlaid{D::Serial};
  if (payments)
    for (int c : {D::Cash, D::Cheque, D::Pdc, D::BalanceBeforeDishonours, D::DishonouredCheques, D::Balance})
      overlaid.push_back(col(c));
  auto body = std::make_shared<DetailBody>(stretches, overlaid, col(D::DishonourDate));
  // Each stretch's figures are laid over its rows on a thread of its own: the receipts' sums and
  // the dishonours are only read from here on.
  using Totals = std::array<Money, 5>;  // Amount, Cash, Cheque, PDC, shown Balance
  const SchemeDishonourMap& dishonoured = dishonours;
  const auto layOver = [&](size_t stretch) {
    DetailStretch& p = stretches[stretch];
    Totals total;
    int row = body->startOf(stretch);
    for (const FigureSource& f : p.figures) {
      const char* at = p.codes.data() + f.at;
      QByteArrayView code[4];
      for (size_t c = 0; c < 4; ++c) {
        code[c] = QByteArrayView(at, f.length[c]);
        at += f.length[c];
      }
      body->setNumber(row, D::Serial, row + 1);
      total[0] += f.amount;
      if (payments) {
        // An enrolment with no receipt still has its payments at enrolment.
        SchemeCollection c;
        c.cashPaid = f.paid;
        c.chequePaid = f.chequePaid;
        receipts->collect(c, {code[0], code[1], code[2], code[3], std::nullopt});
        body->setNumber(row, col(D::Cash), amount(c.cash()));
        body->setNumber(row, col(D::Cheque), amount(c.cheque()));
        if (c.pdc) body->setNumber(row, col(D::Pdc), amount(*c.pdc));
        const Money before = c.balance(f.amount) - (kind == DetailSheet::Detailed ? f.writeOff : Money());
        body->setNumber(row, col(D::BalanceBeforeDishonours), amount(before));
        const SchemeDishonour dis = dishonoured.value(QString::fromUtf8(code[1]));
        body->setNumber(row, col(D::DishonouredCheques), amount(dis.total));
        body->setDate(row, dis.latest);
        const Money shown = (before + dis.total).rounded(2);
        body->setNumber(row, col(D::Balance), amount(shown));
        total[1] += c.cash();
        total[2] += c.cheque();
        total[3] += c.pdc.value_or(Money());
        total[4] += shown;
      }
      ++row;
    }
    p.figures = {};
    p.codes = {};
    return total;
  };
  std::vector<std::future<Totals>> laid;
  for (size_t i = 1; i < stretches.size(); ++i) laid.push_back(std::async(std::launch::async, layOver, i));
  Totals total = layOver(0);
  for (std::future<Totals>& t : laid) {
    const Totals part = t.get();
    for (size_t i = 0; i < total.size(); ++i) total[i] += part[i];
  }
  const int row = body->rowCount();
  body->finish();
  if (body->rowCount() > 0) s.setRows(kHeaderRow + 1, body);
  const int g = kHeaderRow + row + 2;
  s.setText(g, D::Serial, "Grand Total");
  const int totalColumns[5] = {col(D::Amount), col(D::Cash), col(D::Cheque), col(D::Pdc), col(D::Balance)};
  for (int i = 0; i < 5; ++i) s.setNumber(g, totalColumns[i], rounded(total[i]));
  formatSchemeGrandTotal(s, g, last);
  finishSchemeSheet(s, g);
  return g;
}

// ---- scheme-wise

namespace {

namespace W = SchemeSummaryCol;
static_assert(W::SchemeName == kCollectionNameColumn && W::Balance == W::Count + int(CollectionFigure::Balance));

const ReportLayout& summaryLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              collectionSheetColumns(W::Columns, W::Count, collectionColumns(4000),
                                                     {{W::Serial, {"Sl No", 1200}},
                                                      {W::SchemeName, {"Scheme Name", 11000}},
                                                      {W::SchemeCode, {"", 0, true}}}),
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
    l.texts[W::SchemeName] = e.texts.value(0);
    l.texts[W::SchemeCode] = e.key;
    lines << l;
  }
  return writeCollectionLines(s, layout, {W::Serial, W::SchemeName, W::Count, W::Count}, lines);
}

QList<ReportColumn> placedColumns(int count, std::initializer_list<std::pair<int, ReportColumn>> columns) {
  QList<ReportColumn> out(count);
  for (const auto& [column, c] : columns) out[column - 1] = c;
  return out;
}

QList<ReportColumn> collectionSheetColumns(int count, int countColumn, const QList<ReportColumn>& figures,
                                          std::initializer_list<std::pair<int, ReportColumn>> others) {
  QList<ReportColumn> out = placedColumns(count, others);
  for (int i = 0; i < figures.size(); ++i) out[countColumn - 1 + i] = figures[i];
  return out;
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
  using F = CollectionFigure;
  const auto at = [&how](CollectionFigure f) { return how.column(f); };
  const int last = layout.columnCount();
  GroupedSheetOptions o;
  o.serialColumn = how.serialColumn;
  for (int i = 0; i < kCollectionFigures; ++i) o.totals.insert(at(CollectionFigure(i)), TotalRule::Sum);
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
    units.headingColumn = how.captionColumn;
    units.headingMarker = units.totalMarker = QString();
    units.headingFont = ReportFonts::body(RowKind::Detail);
    units.headingFont->bold = true;
    units.headingFont->colour = SheetColor::Maroon;
    units.totalCaption = QStringLiteral("Total");
    units.totalCaptionColumn = how.captionColumn;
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
    it.count(at(F::Count), l.count).number(at(F::Amount), l.amount);
    it.number(at(F::Cash), l.collected.cash()).number(at(F::Cheque), l.collected.cheque());
    if (l.collected.pdc) it.number(at(F::Pdc), *l.collected.pdc);
    it.number(at(F::Balance), l.collected.balance(l.amount));
  }
  // A report without lines still closes its blocks with a total of zeros.
  if (lines.isEmpty() && how.blocks != CollectionBlocks::None) g.addEmptyGroup({QString()});
  const GroupedResult out = g.write(s, layout);
  const int grand = out.lastRow;
  if (out.lastRow > out.firstRow) s.setNumberFormat({out.firstRow, at(F::Count), out.lastRow - 1, last}, "#,##");
  const int w = how.wholeColumn;
  for (const GroupedRow& r : out.rows)
    if (r.kind == GroupedRowKind::Detail) s.setNumberFormat({r.row, w, r.row, w}, "0");
  // The row before the Grand Total is marked beyond the report's columns, for the report alone.
  s.setMarkerColumn(kCollectionMarkerColumn);
  s.setText(grand - 1, kCollectionMarkerColumn, "det");
  formatSchemeGrandTotal(s, grand, last);
  finishSchemeSheet(s, grand);
  return grand;
}

// ---- older detailed

namespace {

namespace O = OlderDetailCol;

// The first nine columns print (cb.prn): the leading ones as the sheet shows them, the amounts
// with two decimals.
const ReportLayout& olderLayout() {
  constexpr PrintAs kAmount = PrintAs::TwoDecimals;
  static const ReportLayout l(ReportLayout::Form::Standard,
                              placedColumns(O::Marker, {{O::Serial, {.caption = "Sl No", .width = 1200, .printWidth = 14}},
                                                        {O::EntryDate, {.caption = "Entry Date", .width = 3000, .printWidth = 14}},
                                                        {O::Subscriber, {.caption = "Subscriber Name", .width = 7500, .printWidth = 9}},
                                                        {O::Scheme, {.caption = "Scheme", .width = 7500, .printWidth = 8}},
                                                        {O::Amount, {.caption = "Amount", .width = 3000, .number = true, .printWidth = 10}},
                                                        {O::Cash, {.caption = "Cash", .width = 3000, .number = true, .printWidth = 12, .printAlign = "R", .printAs = kAmount}},
                                                        {O::Cheque, {.caption = "Cheque", .width = 3000, .number = true, .printWidth = 12, .printAlign = "R", .printAs = kAmount}},
                                                        // Headed as the sheet always was; the report has
                                                        // no post-dated figure.
                                                        {O::Pdc, {.caption = "PDC", .width = 3000, .number = true, .printWidth = 12, .printAlign = "R", .printAs = kAmount}},
                                                        {O::Balance, {.caption = "Balance", .width = 3000, .number = true, .printWidth = 12, .printAlign = "R", .printAs = kAmount}},
                                                        {O::AgentCode, {"Code", 2500}},
                                                        {O::AgentName, {"Agent Name", 9000}},
                                                        {O::Edition, {"Edition", 6000}},
                                                        {O::Canvasser, {"Canvassed by", 4000}},
                                                        {O::CopyDate, {"Copy Date", 3000}},
                                                        {O::CreatedBy, {"Created By", 4000}},
                                                        {O::RegNo, {"Reg No.", 2000}},
                                                        {O::Enrolment, {"Sch Slno", 4000}},
                                                        {O::Marker, {"", 0}}}),
                              O::Marker);
  return l;
}

}  // namespace

void layOutOlderSchemeDetails(ReportSheet& s, const SchemeSheetTitles& titles) {
  olderLayout().apply(s, schemeTitleRows(titles, kSchemeDetailsTitle));
  alignSchemeHeader(s, olderLayout());
  s.setTopRow(1);
  s.setActiveCell(1, 1);
}

namespace {

// The older report's body: the stretches' blocks end to end, each row's Sl No its number from 1
// (a number, as the report always wrote it).
class OlderBody : public SheetRows {
 public:
  explicit OlderBody(std::shared_ptr<ChainedRows> rows) : rows_(std::move(rows)) {}
  int rowCount() const override { return rows_->rowCount(); }
  int columnCount() const override { return rows_->columnCount(); }
  Cell cell(int row, int column) const override {
    Cell c = rows_->cell(row, column);
    if (column == O::Serial && c.kind != ReportSheet::CellKind::Empty) {
      c.kind = ReportSheet::CellKind::Number;
      c.number = row + 1;
      c.text.clear();
    }
    return c;
  }
  const std::vector<CellStyle>& styles() const override { return rows_->styles(); }
  double widestText(int column) const override { return rows_->widestText(column); }

 private:
  std::shared_ptr<ChainedRows> rows_;
};

}  // namespace

int writeOlderSchemeDetails(Db& db, ReportSheet& s, const SchemeEnrolments& set, const SchemeEnrolments& receiptsOf,
                            const QString& receiptUnit, const QDate& from, const QDate& to) {
  const ReportLayout& layout = olderLayout();
  layout.clearBody(s);
  layout.setTitle(s, schemePeriodTitle("Scheme Details  on ", "Scheme Details from ", from, to));
  // The year schema's receipts alone, keyed by subscriber and scheme, and beside them the small
  // tables' names and the stretches' bounds.
  CollectionJoin join;
  join.unit = receiptUnit;
  SchemeCollectionMap receipts;
  std::vector<SqlPart> stretchOf;
  std::shared_ptr<const EntryNames> names;
  runReadsAtOnce(db, {[&](Db& on) {
                        receipts = readSchemeCollections(on, receiptsOf, {"CONCAT(d.sch_sub_code, '|', d.sch_code)", {}},
                                                         ReceiptSources{}, join);
                      },
                      [&](Db& on) {
                        stretchOf = entryStretches(on, set, kDetailStretches);
                        names = set.entryNames(on);
                      }});
  // A large unit's year is some hundred thousand enrolments: read in stretches of their entry
  // dates at once, each straight into a block of compact rows (held as rows of cells, and read
  // as texts first, they cost hundreds of megabytes), the small tables' names found here.
  ReportSheet sample;
  formatBody(sample, 1, 1, O::Columns, O::EntryDate, O::Scheme);
  using Totals = std::array<Money, 4>;  // Amount, Cash, Cheque, Balance
  std::vector<std::shared_ptr<ListBlock>> blocks(stretchOf.size());
  std::vector<Totals> totals(stretchOf.size());
  std::vector<DbRead> reads;
  for (size_t i = 0; i < stretchOf.size(); ++i) {
    blocks[i] = std::make_shared<ListBlock>(O::Marker);
    const int detail = blocks[i]->addRowKindLike(sample, 1);
    reads.push_back([&, i, detail](Db& on) {
      ListBlock& b = *blocks[i];
      Totals& total = totals[i];
      const quint32 det = b.textNumber("det");
      DateTexts dateText;
      QByteArray subscriber, agent;
      set.forEachRowOfEntries(
          on,
          [&](const SchemeEnrolmentBytes& e) {
            b.startRow(detail);
            b.text(O::EntryDate, dateText(e.entryDate));
            // "name, add1,add2,add3", without the phone.
            subscriber.clear();
            subscriber.append(e.subName).append(", ").append(e.add1).append(',').append(e.add2).append(',').append(e.add3);
            b.text(O::Subscriber, subscriber);
            b.text(O::Scheme, e.schemeName);
            b.number(O::Amount, amount(e.schemeAmount));
            const SchemeCollection c = receipts.value(QString::fromUtf8(e.subCode) + u'|' + QString::fromUtf8(e.scheme));
            // A kind of receipt the row has none of leaves its cell empty.
            if (c.cashReceived) b.number(O::Cash, amount(c.cashReceipts));
            if (c.chequeReceived) b.number(O::Cheque, amount(c.chequeReceipts));
            const Money balance = e.schemeAmount - c.cashReceipts - c.chequeReceipts;
            b.number(O::Balance, amount(balance));
            b.text(O::AgentCode, e.agentCode);
            agent.clear();
            agent.append(e.agentName).append(",  ").append(e.agentLocation);
            b.text(O::AgentName, agent);
            b.text(O::Edition, e.editionName);
            b.text(O::Canvasser, e.canvasserName);
            b.text(O::CopyDate, dateText(e.fromDate));
            b.text(O::CreatedBy, e.userName);
            b.text(O::RegNo, e.regNo);
            b.text(O::Enrolment, e.serial);
            b.textNumbered(O::Marker, det);
            total[0] += e.schemeAmount;
            total[1] += c.cashReceipts;
            total[2] += c.chequeReceipts;
            total[3] += balance;
          },
          stretchOf[i], names.get());
      b.finish();
    });
  }
  runReadsAtOnce(db, reads);
  auto chained = std::make_shared<ChainedRows>();
  Totals total;
  for (size_t i = 0; i < blocks.size(); ++i) {
    chained->add(blocks[i]);
    for (size_t k = 0; k < total.size(); ++k) total[k] += totals[i][k];
  }
  const int rows = chained->rowCount();
  chained->numberColumn(O::Serial, rows);
  int row = kHeaderRow;
  if (rows > 0) {
    s.setRows(kHeaderRow + 1, std::make_shared<OlderBody>(chained));
    for (int r = 1; r <= rows; ++r) s.setRowKind(kHeaderRow + r, RowKind::Detail);
    row += rows;
  }
  // The blank row between the rows and the total goes to the print too; the total is its last line.
  markRow(s, ++row, O::Marker, RowKind::Blank, "det");
  const int g = ++row;
  s.setText(g, O::Serial, "Grand Total");
  const int columns[4] = {O::Amount, O::Cash, O::Cheque, O::Balance};
  for (int i = 0; i < 4; ++i) s.setNumber(g, columns[i], rounded(total[i]));
  formatSchemeGrandTotal(s, g, O::Columns);
  markRow(s, g, O::Marker, RowKind::GrandTotal, "gtot");
  finishSchemeSheet(s, g);
  return g;
}

PrnFrame olderSchemeDetailsPrintout(const ReportSheet& sheet) {
  namespace O = OlderDetailCol;
  return cbPrintout(sheet, olderLayout().columns(), {.cash = O::Cash, .cheque = O::Cheque, .runningTotals = true});
}

// ---- non-contributors

namespace {

const ReportLayout& nonContributorLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              placedColumns(NonContributorCol::Columns, {{NonContributorCol::Serial, {"Sl No", 1250}},
                                                                         {NonContributorCol::Name, {"Name", 5000}},
                                                                         {NonContributorCol::Department, {"Department", 5000}},
                                                                         {NonContributorCol::Unit, {"Unit", 1500}}}),
                              ReportLayout::kNoMarkerColumn);  // the unit is shown and exported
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
    s.setNumber(row, NonContributorCol::Serial, row - kHeaderRow);
    s.setText(row, NonContributorCol::Name, e.name);
    s.setText(row, NonContributorCol::Department, e.departmentName);
    s.setText(row, NonContributorCol::Unit, e.unit);
  }
  if (row > kHeaderRow)
    s.setFont({kHeaderRow + 1, NonContributorCol::Serial, row, NonContributorCol::Columns}, ReportFonts::body(RowKind::Detail));
  finishSchemeSheet(s, row, 5);
  return row;
}

}  // namespace circ
