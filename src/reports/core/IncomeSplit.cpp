#include "reports/core/IncomeSplit.h"

#include <QHash>

#include "accounts/core/AccountsSchemas.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "reports/core/BookParts.h"
#include "reports/core/MisSheet.h"

namespace circ {

namespace {

constexpr Rgb kRed = SheetColor::Red;         // section headings
constexpr Rgb kDarkRed = SheetColor::Maroon;  // totals and the "INCOME" heading

SheetFont arial(double size, bool bold, Rgb colour = SheetColor::Black) { return sheetFont(size, bold, colour); }

const QString kZav = QStringLiteral("ZAV");
const QString kBrv = QStringLiteral("BRV");

// What a line adds up.
enum class Src {
  None,
  DailyReceipts,      // the daily's receipts, every agent
  SponsReceipts,      // the daily's receipts of sponsored agents
  YqReceipts,         // the daily's receipts of home-delivery agents
  DailyBounces,       // the daily's dishonoured cheques
  SponsBounces,
  YqBounces,
  OtherReceipts,      // receipts of products other than the daily and the evening paper
  OtherBounces,
  SchemeDaily,        // general receipts on scheme heads of the daily group
  SchemePeriodicals,  // of the products billed by proforma
  SchemeBounces,      // debits on the scheme and event heads "44160..."
  BrvReceipts,
  BrvBounces,
  BrvSponsor,         // the evening paper's receipts of its sponsor agents
};

struct LineSpec {
  QString label;
  IncomeStyle style;
  Src src;
  int sign;
  Guard guard;
};

struct SectionSpec {
  QString heading;
  IncomeStyle headingStyle;
  QList<LineSpec> lines;
  bool productRowsAfterFirst = false;  // the periodicals' rows of each other product
  bool carriesSponsorReceipts = false; // its first line takes the daily's sponsor receipts
};

// The income split's line table, in sheet order. A section stands two rows below the one
// above; its TOTAL sums its own lines, month by month.
QList<SectionSpec> sections(IncomeSplitVariant v) {
  const bool periodicals = v == IncomeSplitVariant::Periodicals;
  const Guard skip = Guard::SkipZero, always = Guard::Always;
  return {
      {"SALES DAILY",
       IncomeStyle::Heading,
       {{"DAILY RECEIPTS", IncomeStyle::Plain, Src::DailyReceipts, 1, skip},
        {"LESS SPONS RECEIPT", IncomeStyle::Plain, Src::SponsReceipts, -1, skip},
        {"LESS YQ RECEIPT", IncomeStyle::Plain, Src::YqReceipts, -1, skip},
        {"LESS CHQ BOUNCE", IncomeStyle::Plain, Src::DailyBounces, -1, always},
        {"ADD SPONS CHQ BOUNCE", IncomeStyle::Plain, Src::SponsBounces, 1, always},
        {"ADD YQ CHQ BOUNCE", IncomeStyle::Plain, Src::YqBounces, 1, always}}},
      {"BOOKS PERIODICALS & SPONSOR",
       IncomeStyle::Heading,
       {{periodicals ? "SPONSOR RECEIPTS" : "RECEIPTS", IncomeStyle::PlainRow,
         periodicals ? Src::None : Src::OtherReceipts, 1, skip},
        {"LESS CHQ BOUNCE", IncomeStyle::PlainRow, Src::OtherBounces, -1, always},
        {"LESS SPONS CHQ BOUNCE", IncomeStyle::PlainRow, Src::SponsBounces, -1, always}},
       periodicals,
       true},
      {"SCHEMES ",
       IncomeStyle::CellHeading,
       {{"SCHEME RECEIPTS - DAILY", IncomeStyle::PlainRow, Src::SchemeDaily, 1, skip},
        {"SCHEME RECEIPTS - PERIODICALS", IncomeStyle::PlainRow, Src::SchemePeriodicals, 1, skip},
        {"SCHEME CHQ BOUNCE", IncomeStyle::PlainCell, Src::SchemeBounces, -1, always},
        {"ADD YQ RECEIPT", IncomeStyle::PlainCell, Src::YqReceipts, 1, skip},
        {"LESS YQ CHQ BOUNCE", IncomeStyle::PlainCell, Src::YqBounces, -1, always}}},
      {"SALES BRIVO",
       IncomeStyle::CellHeading,
       {{"BRIVO - RECEIPTS", IncomeStyle::PlainCell, Src::BrvReceipts, 1, skip},
        {"LESS BRIVO CHQ BOUNCE", IncomeStyle::PlainCell, Src::BrvBounces, -1, always},
        {periodicals ? "LESS BRIVO SPONSOR CHQ BOUNCE" : "LESS BRV SPONS/QPN", IncomeStyle::PlainCell,
         Src::BrvSponsor, -1, skip}}},
      {"ANNUAL BOOKS", IncomeStyle::CellHeading, {{"RECEIPTS", IncomeStyle::PlainCell, Src::None, 1, skip}}},
  };
}

}  // namespace

IncomeSplit::IncomeSplit(Db& db, IncomeSplitParams p)
    : db_(db),
      p_(std::move(p)),
      axis_(p_.from, p_.to),
      money_(db, {p_.unit.isEmpty() ? QStringList{} : QStringList{p_.unit}, p_.from, p_.to}) {}

QString IncomeSplit::heading(IncomeSplitVariant v, const QDate& from, const QDate& to) {
  const QString kind = v == IncomeSplitVariant::Daily ? QStringLiteral("Daily") : QStringLiteral("Periodicals");
  const QString tail = QStringLiteral("    GENERAL EXPENSE SPLIT - ZAV");
  if (from == to) return "Sales - " + kind + " SPLIT For the Month of " + shortDate(from) + tail;
  return "Sales - " + kind + " SPLIT From " + shortDate(from) + " To " + shortDate(to) + tail;
}

QString IncomeSplit::title(const QDate& from, const QDate& to) {
  if (from == to) return "CIRCULATION INCOME For the Month of " + shortDate(from);
  return "CIRCULATION INCOME  from " + shortDate(from) + " to " + shortDate(to);
}

QList<ReportColumn> IncomeSplit::columns(IncomeSplitVariant v, const QDate& from, const QDate& to) {
  const MonthAxis months(from, to);
  const int width = v == IncomeSplitVariant::Periodicals ? 3000 : 3500;
  QList<ReportColumn> out{{.width = 1200, .printWidth = 10},
                          {.caption = "Description", .width = 6000, .printWidth = 21, .printGap = 1}};
  for (int k = 0; k < months.count(); ++k)
    out << misFigureColumn(MisPrintForm::PageTotals, kFirstMonthColumn + k,
                           {.caption = months.header(k, QStringLiteral("MMM yyyy")), .width = width, .number = true,
                            .format = "0.00"});
  return out;
}

void IncomeSplit::setSheet(ReportSheet& s, const IncomeSplitSheet& u) {
  s.setColumnCount(std::max(s.columnCount(), 125));
  s.setTopRow(4);
  misTitles(s, "ZQ - " + u.workingUnitName, u.unitName, std::nullopt);
  s.setFrozenRows(4);
  s.clearFromRow(5);
  const MonthAxis months(u.from, u.to);
  writeColumnHeads(s, 4, columns(u.variant, u.from, u.to));
  if (!months.isEmpty()) s.setColumnCount(kFirstMonthColumn + months.count() - 1);
  const int last = s.columnCount();
  s.setRowCount(100);
  misHeaderRow(s, last);
  const SheetRange figures{4, kFirstMonthColumn, s.rowCount(), last};
  s.setAlignment(figures, HAlign::Right, VAlign::Centre, false);
  s.setNumberFormat(figures, QStringLiteral("0.00"));
  s.setActiveCell(1, 1);
  s.setShowHeadingsAndGrid(false);
}

void IncomeSplit::read() {
  const WorkingYear& c = p_.year;
  const bool periodicals = p_.variant == IncomeSplitVariant::Periodicals;
  // The sources, each schema once: the older year (where the server holds it), then this year.
  QStringList circ{c.finDb}, acc{c.accDb};
  if (periodicals) {
    const OlderYear older = olderYear(db_, c);
    circ.prepend(older.circulation);
    acc.prepend(older.accounts);
  }
  circSources_ = heldSchemas(db_, circ, QStringLiteral("circ_receipt"));
  accSources_ = heldSchemas(db_, acc, QStringLiteral("acc_genreceipt"));
  olderRead_.clear();
  for (const QString& s : circSources_ + accSources_)
    if (s != c.finDb && s != c.accDb) olderRead_ << s;

  if (axis_.isEmpty()) {
    lines_.clear();
    return;
  }
  // The scheme receipts and bounces of the accounts, each source's month its own group.
  schemeDaily_ = schemePeriodicals_ = schemeBounces_ = GroupSums();
  const QStringList heads = heldSchemas(db_, accSources_, QStringLiteral("acc_accountheads"));
  QStringList withHeads;
  for (const QString& s : accSources_)
    if (heads.contains(s)) withHeads << s;
  const auto unitCondition = [&](const QString& column, QVariantList& p) {
    if (p_.unit.isEmpty()) return QString();
    p << p_.unit;
    return " AND " + column + " = ?";
  };
  // One statement per schema and stretch of dates, each read over a connection of its own beside
  // the circulation's. The accounts' readings go first: the circulation's are many and short.
  std::vector<DbRead> accounts;
  struct Stretch {
    QString schema;
    QDate from, to;
  };
  const auto readEach = [&](const std::vector<Stretch>& stretches,
                            const std::function<SqlPart(const Stretch&)>& statement,
                            const std::function<void(size_t, BulkReader&)>& take) {
    for (size_t i = 0; i < stretches.size(); ++i) {
      const Stretch& at = stretches[i];
      const SqlPart sql = unionAcross({at.schema}, [&](const QString&) { return statement(at); }, UnionRows::All);
      if (sql.isEmpty()) continue;
      accounts.push_back([sql, take, i](Db& db) {
        BulkReader q(db, sql.sql, sql.params);
        while (q.next()) take(i, q);
      });
    }
  };
  // The general receipts a month a statement, the months read at once rather than the year on one
  // connection after every other reading, on two classes of heads: scheme heads and those of the
  // module CIRC, of the products the year's product master bills plainly (0) or by proforma (1).
  // The periodicals line takes the company's receipts, cancelled ones too; the daily line of a
  // unit only the company's live ones, of every unit every receipt.
  std::vector<Stretch> schemeStretches;
  std::vector<HeadClasses> schemeHeads;
  for (const QString& schema : withHeads) {
    schemeHeads.push_back(readHeadClasses(
        db_,
        {"SELECT h.ac_comp_code, h.ac_code, p.product_proforma FROM " + qualified(schema, "acc_accountheads") +
             " h JOIN " + qualified(c.finDb, "productmaster") +
             " p ON p.product_code = h.ac_product_code AND p.product_proforma IN (0, 1)"
             " WHERE (h.ac_sub_no <> '' OR h.ac_mod_code = 'CIRC')" +
             (p_.unit.isEmpty() ? QStringLiteral(" AND (p.product_proforma = 0 OR h.ac_comp_code = 'ZQ')") : QString()),
         {}},
        2));
    for (const auto& [from, to] : monthStretches(p_.from, p_.to)) schemeStretches.push_back({schema, from, to});
  }
  // Each statement's rows go into groups of their own, added up once every reading has ended.
  std::vector<GroupSums> daily(schemeStretches.size()), periodicalSchemes(schemeStretches.size());
  for (size_t i = 0; i < schemeStretches.size(); ++i) {
    accounts.push_back([&, i](Db& db) {
      const Stretch& at = schemeStretches[i];
      GeneralReceiptsRequest r;
      r.schema = at.schema;
      r.from = at.from;
      r.to = at.to;
      if (!p_.unit.isEmpty()) {
        r.units = {p_.unit};
        r.company = QStringLiteral("ZQ");
      }
      r.classes = schemeHeads[size_t(withHeads.indexOf(at.schema))];
      const int source = int(accSources_.indexOf(at.schema));
      for (const GeneralReceiptSum& g : readGeneralReceipts(db, r)) {
        const int k = axis_.indexOfYearMonth(g.yearMonth);
        if (g.byClass[0] && (p_.unit.isEmpty() || !g.cancelled)) daily[i].add(source, k, *g.byClass[0]);
        if (g.byClass[1]) periodicalSchemes[i].add(source, k, *g.byClass[1]);
      }
    });
  }
  // The bounces are few postings read along their heads' index: a statement per schema.
  std::vector<Stretch> postings;
  for (const QString& schema : heldSchemas(db_, withHeads, QStringLiteral("acc_trialbalance")))
    postings.push_back({schema, p_.from, p_.to});
  std::vector<GroupSums> bounces(postings.size());
  readEach(
      postings,
      [&](const Stretch& at) {
        const QString& schema = at.schema;
        SqlPart b;
        b.params << accSources_.indexOf(schema);
        b.sql = "SELECT ? AS src, t.ym, SUM(t.debit) FROM (SELECT tb_ac_code, tb_comp_code,"
                " EXTRACT(YEAR_MONTH FROM tb_date) AS ym, SUM(tb_debit_amt) AS debit FROM " +
                qualified(schema, "acc_trialbalance") + " WHERE tb_ac_code LIKE '44160%' AND tb_date BETWEEN ? AND ?";
        b.params << at.from << at.to;
        b.sql += unitCondition("unit_code", b.params);
        b.sql += " GROUP BY 1, 2, 3) t JOIN " + qualified(schema, "acc_accountheads") +
                 " h ON h.ac_code = t.tb_ac_code AND h.ac_comp_code = t.tb_comp_code"
                 " WHERE h.ac_sub_no <> '' OR h.ac_event_no <> ''";
        b.sql += " GROUP BY 2";
        return b;
      },
      [&](size_t at, BulkReader& q) {
        bounces[at].add(q.toInt(0), axis_.indexOfYearMonth(q.toInt(1)), Money::fromVariant(q.value(2)));
      });
  money_.readCirculation(circSources_, c.finDb, periodicals, accounts);
  for (const GroupSums& g : daily) schemeDaily_.addAll(g);
  for (const GroupSums& g : periodicalSchemes) schemePeriodicals_.addAll(g);
  for (const GroupSums& g : bounces) schemeBounces_.addAll(g);

  productNames_.clear();
  if (periodicals) {
    QSqlQuery q = db_.query("SELECT product_code, product_name FROM " + qualified(c.finDb, "productmaster") +
                            " ORDER BY product_name, product_code");
    while (q.next()) productNames_.append({q.value(0).toString(), q.value(1).toString()});
  }
  build();
}

void IncomeSplit::build() {
  const bool periodicals = p_.variant == IncomeSplitVariant::Periodicals;
  const int n = axis_.count();
  const int current = int(circSources_.indexOf(p_.year.finDb));
  QHash<int, GroupSums> by;  // Src -> groups
  QHash<QString, GroupSums> olderByProduct, currentByProduct;
  const int brvSponsor = periodicals ? kSponsorDealBrivo : kSponsoredBrivo;
  for (const MisSum& r : money_.receipts()) {
    const int k = axis_.indexOfYearMonth(r.yearMonth);
    if (k < 0) continue;
    if (r.product == kZav) {
      by[int(Src::DailyReceipts)].add(r.source, k, r.amount);
    } else if (r.product == kBrv) {
      by[int(Src::BrvReceipts)].add(r.source, k, r.amount);
    } else {
      by[int(Src::OtherReceipts)].add(r.source, k, r.amount);
      (r.source == current ? currentByProduct : olderByProduct)[r.product].add(r.source, k, r.amount);
    }
  }
  for (const MisSum& r : money_.classReceipts()) {
    const int k = axis_.indexOfYearMonth(r.yearMonth);
    if (k < 0) continue;
    const auto add = [&](Src s) { by[int(s)].add(r.source, k, r.amount); };
    if (r.product == kZav) {
      if (r.agentClass & kSponsoredDaily) add(Src::SponsReceipts);
      if (r.agentClass & kHomeDelivery) add(Src::YqReceipts);
    } else if (r.product == kBrv && (r.agentClass & brvSponsor)) {
      add(Src::BrvSponsor);
    }
  }
  for (const MisSum& r : money_.dishonours()) {
    const int k = axis_.indexOfYearMonth(r.yearMonth);
    if (k < 0) continue;
    by[int(r.product == kZav ? Src::DailyBounces : r.product == kBrv ? Src::BrvBounces : Src::OtherBounces)].add(
        r.source, k, r.amount);
  }
  for (const MisSum& r : money_.classDishonours()) {
    const int k = axis_.indexOfYearMonth(r.yearMonth);
    if (k < 0 || r.product != kZav) continue;
    if (r.agentClass & kSponsoredDaily) by[int(Src::SponsBounces)].add(r.source, k, r.amount);
    if (r.agentClass & kHomeDelivery) by[int(Src::YqBounces)].add(r.source, k, r.amount);
  }
  by[int(Src::SchemeDaily)] = schemeDaily_;
  by[int(Src::SchemePeriodicals)] = schemePeriodicals_;
  by[int(Src::SchemeBounces)] = schemeBounces_;

  // The periodicals' product rows: one per product name of the year's product master, in name
  // order; a month of this year that sums to nothing or less stays out. A product named as row 17
  // adds into row 17 wherever it falls in name order, never a second row of that label.
  QList<std::pair<QString, GroupSums>> products;
  GroupSums namedAsReceiptsRow;
  const QString receiptsRowLabel = sections(p_.variant)[1].lines[0].label;
  if (periodicals) {
    for (const auto& [code, name] : productNames_) {
      // The lines' products keyed as the server tells codes apart.
      GroupSums g = olderByProduct.value(misProductKey(code));
      g.addAll(currentByProduct.value(misProductKey(code)).filtered([](const Money& m) { return m > Money(); }));
      if (g.isEmpty()) continue;
      if (name == receiptsRowLabel) namedAsReceiptsRow.addAll(g);
      else if (!products.isEmpty() && products.back().first == name) products.back().second.addAll(g);
      else products.append({name, g});
    }
  }

  lines_.clear();
  lines_.append({kIncomeRow, QStringLiteral("INCOME"), RowKind::GroupHeading, IncomeStyle::Income, MonthCells(n)});
  int row = kIncomeRow;
  const GroupSums sponsorReceipts = by.value(int(Src::SponsReceipts));
  for (const SectionSpec& sec : sections(p_.variant)) {
    row += 2;
    lines_.append({row, sec.heading, RowKind::GroupHeading, sec.headingStyle, MonthCells(n)});
    const qsizetype firstLine = lines_.size();
    for (int i = 0; i < sec.lines.size(); ++i) {
      const LineSpec& l = sec.lines[i];
      IncomeLine line{++row, l.label, RowKind::Detail, l.style, MonthCells(n)};
      if (i == 0 && sec.carriesSponsorReceipts) {
        line.cells.apply(sponsorReceipts, 1, Guard::SkipZero);
        line.cells.apply(namedAsReceiptsRow, 1, Guard::SkipZero);
      }
      if (l.src != Src::None) line.cells.apply(by.value(int(l.src)), l.sign, l.guard);
      lines_.append(line);
      if (i == 0 && sec.productRowsAfterFirst)
        for (const auto& [name, groups] : products) {
          IncomeLine p{++row, name, RowKind::Detail, IncomeStyle::PlainRow, MonthCells(n)};
          p.cells.apply(groups, 1, Guard::SkipZero);
          lines_.append(p);
        }
    }
    IncomeLine total{++row, QStringLiteral("TOTAL"), RowKind::SubTotal, IncomeStyle::Total, MonthCells(n)};
    std::vector<const MonthCells*> parts;
    for (qsizetype i = firstLine; i < lines_.size(); ++i) parts.push_back(&lines_[i].cells);
    total.cells.setSumOf(parts);
    lines_.append(total);
  }
}

int IncomeSplit::write(ReportSheet& s) const {
  const int last = s.columnCount();
  s.setText(3, 1, title(p_.from, p_.to));
  for (const SheetRange& labels : {SheetRange{6, 1, 15, 2}, SheetRange{19, 1, 25, 2}}) {
    s.setFont(labels, arial(8, false));
    s.setAlignment(labels, HAlign::Left, VAlign::Centre, false);
  }
  const SheetRange figures{4, kFirstMonthColumn, s.rowCount(), last};
  s.setFont(figures, arial(8, false));
  s.setAlignment(figures, HAlign::Right, VAlign::Centre, false);
  s.setNumberFormat(figures, QStringLiteral("#,##"));
  int lastRow = 4;
  for (const IncomeLine& l : lines_) {
    s.setText(l.row, 2, l.label);
    const SheetRange across = SheetRange::row(l.row, 2, last);
    switch (l.style) {
      case IncomeStyle::Income: s.setFont(across, arial(10, true, kDarkRed)); break;
      case IncomeStyle::Heading: s.setFont(across, arial(8, true, kRed)); break;
      case IncomeStyle::CellHeading: s.setFont(SheetRange::cell(l.row, 2), arial(8, true, kRed)); break;
      case IncomeStyle::Plain: break;
      case IncomeStyle::PlainRow: s.setFont(across, arial(8, false)); break;
      case IncomeStyle::PlainCell: s.setFont(SheetRange::cell(l.row, 2), arial(8, false)); break;
      case IncomeStyle::Total:
        s.setFont(across, arial(8, true, kDarkRed));
        if (last >= kFirstMonthColumn)
          s.setNumberFormat(SheetRange::row(l.row, kFirstMonthColumn, last), QStringLiteral("#,##"));
        break;
    }
    for (int k = 0; k < l.cells.count(); ++k)
      if (const auto& v = l.cells.at(k)) s.setNumber(l.row, kFirstMonthColumn + k, v->toDouble());
    lastRow = l.row;
  }
  s.setTopRow(std::max(1, lastRow - 15));
  s.setRowCount(lastRow + 10);
  return lastRow;
}

MisPrintRows IncomeSplit::printRows() const {
  MisPrintRows out;
  int next = kIncomeRow;
  for (const IncomeLine& l : lines_) {
    for (; next < l.row; ++next) out.append({next, RowKind::Blank});
    out.append({l.row, l.kind});
    next = l.row + 1;
  }
  return out;
}

}  // namespace circ
