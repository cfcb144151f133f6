#include "reports/core/CollectionMonitor.h"

#include <QLocale>

#include "accounts/core/AccountsSchemas.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "reports/core/BookParts.h"
#include "reports/core/MisSheet.h"

namespace circ {

namespace {

constexpr Rgb kRed = SheetColor::Red;
constexpr Rgb kDarkRed = SheetColor::Maroon;

SheetFont arial(double size, bool bold, Rgb colour = SheetColor::Black) { return sheetFont(size, bold, colour); }

// An accounts source of a statement: its rows' schema and the schema of the heads they meet.
struct AccountsPart {
  QString schema, heads;
  bool current = false;  // the working year's accounts schema
};

// The sources of `sources` that hold `table`, each once: the master and the years' schemas with
// their own heads, a closed year with the working year's heads; schemas the server lacks are
// passed over, and so is `passOver` (the first monitor never reads the previous year, also where
// it stands among the closed years).
QList<AccountsPart> accountsParts(Db& db, const WorkingYear& y, unsigned sources, const QString& table,
                                  const QString& passOver = {}) {
  const QStringList heads = heldSchemas(db, {y.masterDb, y.accPrevDb, y.accDb}, QStringLiteral("acc_accountheads"));
  QList<AccountsPart> out;
  for (const QString& s : accountsSchemas(db, sources, table, y).schemas) {
    if (!passOver.isEmpty() && s == passOver && s != y.accDb && s != y.masterDb) continue;
    AccountsPart p;
    p.schema = s;
    p.current = s == y.accDb;
    const bool ownHeads = s == y.masterDb || p.current || (s == y.accPrevDb && (sources & kPreviousYear));
    p.heads = ownHeads ? s : y.accDb;
    if (heads.contains(p.heads)) out << p;
  }
  return out;
}

// How a monitor's statements move their money, by unit: the groups of one statement.
using UnitGroups = QHash<QString, GroupSums>;

// A month's sum of one accounts part for a unit, with three yes/no kinds of its heads.
struct AccountsRow {
  int source = 0;
  bool current = false;
  QString unit;
  int yearMonth = 0;
  bool flags[3] = {};
  Money amount;
};

// One statement per part, each read on its own: `branch` gives a part's select list from the unit
// on (unit, year-month, three kinds, the sum) with its FROM, WHERE and GROUP BY.
std::vector<SqlPart> accountsStatements(const QList<AccountsPart>& parts,
                                        const std::function<SqlPart(const AccountsPart&)>& branch) {
  std::vector<SqlPart> out;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const SqlPart rest = branch(parts[i]);
    out.push_back({"SELECT ? AS src, ? AS cur, " + rest.sql, QVariantList{int(i), int(parts[i].current)} + rest.params});
  }
  return out;
}

// The statement's rows, read over `db`.
void readAccounts(Db& db, const SqlPart& sql, std::vector<AccountsRow>& out) {
  if (sql.isEmpty()) return;
  BulkReader q(db, sql.sql, sql.params);
  while (q.next()) {
    AccountsRow r;
    r.source = q.toInt(0);
    r.current = q.toInt(1) == 1;
    r.unit = q.text(2);
    r.yearMonth = q.toInt(3);
    for (int k = 0; k < 3; ++k) r.flags[k] = q.toInt(4 + k) == 1;
    r.amount = Money::fromVariant(q.value(7));
    out.push_back(r);
  }
}

}  // namespace

QList<MonitorUnit> CollectionMonitor::unitsShown(Db& db, const QString& masterDb, const QString& userId,
                                                 const QStringList& ticked) {
  QList<MonitorUnit> out;
  for (const QStringList& u : unitsOfUser(db, masterDb, userId))
    if (ticked.contains(u.value(0))) out.append({u.value(0), u.value(1)});
  return out;
}

QStringList CollectionMonitor::incomeLabels(MonitorVariant v) {
  if (v == MonitorVariant::First) return {"SALES DAILY", "BOOKS & PERIODICALS", "SCHEME"};
  return {"SALES DAILY", "BOOKS & PERIODICALS", "OTHER INCOME", "MERIX SCHEME"};
}

int CollectionMonitor::setSheet(ReportSheet& s, MonitorVariant v, const QList<MonitorUnit>& units, bool unitsTicked) {
  s.setColumnCount(std::max(s.columnCount(), 125));
  misTitles(s, QStringLiteral("All Units"), QStringLiteral("ALL UNITS"), QStringLiteral("Collection Monitor"));
  const QList<ReportColumn> declared = columns(units);
  for (int c = 1; c <= 2; ++c) s.setColumnWidth(c, declared[c - 1].width);
  s.clearFromRow(5);
  if (!unitsTicked) return 4;
  const int total = kFirstUnitColumn + int(units.size());
  writeColumnHeads(s, 4, declared);
  s.setColumnCount(total);
  s.setText(5, 2, QStringLiteral("INCOME"));
  s.setFont(SheetRange::cell(5, 2), arial(9, true, kRed));
  const QStringList labels = incomeLabels(v);
  for (int i = 0; i < labels.size(); ++i) {
    const int r = kFirstIncomeRow + i;
    s.setText(r, 1, QString::number(i + 1));
    s.setText(r, 2, labels[i]);
    s.setFont(SheetRange::row(r, 1, total), arial(8, false));
  }
  const int totalRow = CollectionMonitor::totalRow(v);
  s.setText(totalRow, 2, QStringLiteral("Total"));
  s.setFont(SheetRange::row(totalRow, 1, total), arial(9, true, kDarkRed));
  misHeaderRow(s, total);
  const SheetRange figures{4, kFirstUnitColumn, s.rowCount(), total};
  s.setAlignment(figures, HAlign::Right, VAlign::Centre, false);
  s.setNumberFormat(figures, QStringLiteral("0.00"));
  s.setFrozenRows(4);
  s.setShowHeadingsAndGrid(false);
  s.setActiveCell(1, 1);
  return totalRow;
}

QList<ReportColumn> CollectionMonitor::columns(const QList<MonitorUnit>& units) {
  const auto figures = [](int column, const QString& caption) {
    return misFigureColumn(MisPrintForm::PageTotals, column,
                           {.caption = caption, .width = 3500, .number = true, .format = "0.00"});
  };
  QList<ReportColumn> out{{.width = 1200, .printWidth = 10},
                          {.caption = "Description", .width = 6000, .printWidth = 21, .printGap = 1}};
  for (const MonitorUnit& u : units) out << figures(int(out.size()) + 1, u.code);
  out << figures(int(out.size()) + 1, QStringLiteral("Total"));
  return out;
}

MisPrintRows CollectionMonitor::printRows(MonitorVariant v) {
  MisPrintRows out{{5, RowKind::GroupHeading}};
  const int total = totalRow(v);
  for (int r = kFirstIncomeRow; r < total; ++r) out.append({r, RowKind::Detail});
  out.append({total, RowKind::GrandTotal});
  return out;
}

QString CollectionMonitor::exportName(const QString& caption, const QDate& from) {
  return caption + " [ALL UNITS]" + QLocale::c().toString(from, QStringLiteral(" MMMM-yyyy"));
}

CollectionMonitor::CollectionMonitor(Db& db, CollectionMonitorParams p) : db_(db), p_(std::move(p)) {}

void CollectionMonitor::read() {
  cells_.clear();
  if (p_.units.isEmpty()) return;
  const WorkingYear& y = p_.year;
  const bool first = p_.variant == MonitorVariant::First;
  QStringList units;
  for (const MonitorUnit& u : p_.units) units << u.code;

  // The circulation money: one statement's groups per unit (each month of the period its own).
  MisMoney money(db_, {units, p_.from, p_.to});
  const QStringList booksLeftOut = first ? QStringList{"ZAV", "BRV"} : QStringList{"ZAV", "BRV", "DLYII"};
  // The accounts: scheme receipts and the bounces debited to the heads "44160...", by unit,
  // month and kind of head; each source schema's month its own group. Read beside the
  // circulation's money, each over a connection of its own.
  const unsigned receiptSources = first ? (kMasterSchema | kClosedYears | kCurrentYear) : (kPreviousYear | kCurrentYear);
  const unsigned bounceSources = kMasterSchema | kClosedYears | kCurrentYear;
  const QString notRead = first ? y.accPrevDb : QString();
  const auto between = [&](SqlPart& b, const QString& unitColumn, const QDate& from, const QDate& to) {
    b.params << from << to;
    return " BETWEEN ? AND ? AND " + boundInList(unitColumn, units, b.params);
  };
  const auto dates = [&](SqlPart& b, const QString& unitColumn) { return between(b, unitColumn, p_.from, p_.to); };
  // The general receipts of the company, live ones, a month a statement, the months read at once,
  // each summed by unit and month on eight classes of scheme heads: the bits of their kinds
  // (MERIX 1, of the group "GR0000001" 2, of the evening paper 4).
  const QList<AccountsPart> receiptSchemas =
      accountsParts(db_, y, receiptSources, QStringLiteral("acc_genreceipt"), notRead);
  QHash<QString, HeadClasses> schemeHeads;
  for (const AccountsPart& a : receiptSchemas)
    if (!schemeHeads.contains(a.heads))
      schemeHeads.insert(a.heads, readHeadClasses(db_,
                                                   {"SELECT ac_comp_code, ac_code, (ac_scheme_type = 'MERIX')"
                                                    " + 2 * (ac_circ_group = 'GR0000001') + 4 * (ac_product_code = 'BRV') FROM " +
                                                        qualified(a.heads, "acc_accountheads") + " WHERE ac_sub_no <> ''",
                                                    {}},
                                                   8));
  struct ReceiptsRead {
    int part;
    QDate from, to;
  };
  std::vector<ReceiptsRead> receiptReads;
  for (const auto& [from, to] : monthStretches(p_.from, p_.to))
    for (qsizetype i = 0; i < receiptSchemas.size(); ++i) receiptReads.push_back({int(i), from, to});
  const std::vector<SqlPart> bouncesSql = accountsStatements(
      accountsParts(db_, y, bounceSources, QStringLiteral("acc_trialbalance"), notRead), [&](const AccountsPart& a) {
        SqlPart b;
        b.sql = "t.unit_code, t.ym, h.ac_circ_group = 'GR0000001', 0, h.ac_product_code = 'BRV', SUM(t.debit)"
                " FROM (SELECT unit_code, tb_ac_code, tb_comp_code, EXTRACT(YEAR_MONTH FROM tb_date) AS ym,"
                " SUM(tb_debit_amt) AS debit FROM " + qualified(a.schema, "acc_trialbalance") +
                " WHERE tb_comp_code = 'ZQ' AND tb_ac_code LIKE '44160%' AND tb_date" + dates(b, "unit_code") +
                " GROUP BY 1, 2, 3, 4) t JOIN " + qualified(a.heads, "acc_accountheads") +
                " h ON h.ac_code = t.tb_ac_code AND h.ac_comp_code = t.tb_comp_code"
                " WHERE h.ac_sub_no <> '' OR h.ac_event_no <> '' GROUP BY 3, 4, 5, 7";
        return b;
      });
  std::vector<std::vector<AccountsRow>> receiptParts(receiptReads.size()), bounceParts(bouncesSql.size());
  std::vector<DbRead> accounts;
  for (size_t i = 0; i < receiptReads.size(); ++i)
    accounts.push_back([&, i](Db& db) {
      const ReceiptsRead& at = receiptReads[i];
      const AccountsPart& a = receiptSchemas[at.part];
      GeneralReceiptsRequest r;
      r.schema = a.schema;
      r.from = at.from;
      r.to = at.to;
      r.units = units;
      r.byUnit = true;
      r.company = QStringLiteral("ZQ");
      r.liveOnly = true;
      r.classes = *schemeHeads.constFind(a.heads);
      for (const GeneralReceiptSum& g : readGeneralReceipts(db, r))
        for (size_t kinds = 0; kinds < g.byClass.size(); ++kinds) {
          if (!g.byClass[kinds]) continue;
          AccountsRow row;
          row.source = at.part;
          row.current = a.current;
          row.unit = g.unit;
          row.yearMonth = g.yearMonth;
          for (int k = 0; k < 3; ++k) row.flags[k] = (kinds >> k) & 1;
          row.amount = *g.byClass[kinds];
          receiptParts[i].push_back(row);
        }
    });
  for (size_t i = 0; i < bouncesSql.size(); ++i)
    accounts.push_back([&, i](Db& db) { readAccounts(db, bouncesSql[i], bounceParts[i]); });
  money.readCirculation({y.finDb}, y.finDb, false, accounts);
  std::vector<AccountsRow> receiptRows, bounceRows;
  for (const auto& part : receiptParts) receiptRows.insert(receiptRows.end(), part.begin(), part.end());
  for (const auto& part : bounceParts) bounceRows.insert(bounceRows.end(), part.begin(), part.end());

  UnitGroups daily, sponsored, homeDelivery, books;                       // receipts
  UnitGroups dailyBounces, sponsoredBounces, homeBounces, booksBounces;  // journals
  // Every agent's money, then the sponsored and home-delivery agents' daily money.
  const auto all = [&](const std::vector<MisSum>& rows, UnitGroups& zav, UnitGroups& others) {
    for (const MisSum& r : rows) {
      if (r.product == QLatin1String("ZAV")) zav[r.unit].add(r.source, r.yearMonth, r.amount);
      if (!booksLeftOut.contains(r.product)) others[r.unit].add(r.source, r.yearMonth, r.amount);
    }
  };
  const auto kinds = [](const std::vector<MisSum>& rows, UnitGroups& spons, UnitGroups& home) {
    for (const MisSum& r : rows) {
      if (r.product != QLatin1String("ZAV")) continue;
      if (r.agentClass & kSponsoredDaily) spons[r.unit].add(r.source, r.yearMonth, r.amount);
      if (r.agentClass & kHomeDelivery) home[r.unit].add(r.source, r.yearMonth, r.amount);
    }
  };
  all(money.receipts(), daily, books);
  all(money.dishonours(), dailyBounces, booksBounces);
  kinds(money.classReceipts(), sponsored, homeDelivery);
  kinds(money.classDishonours(), sponsoredBounces, homeBounces);

  UnitGroups schemeReceipts, merixReceipts, schemeBounces, merixBounces;
  for (const AccountsRow& r : receiptRows) {
    const bool merix = r.flags[0], group1 = r.flags[1], brv = r.flags[2];
    if (first || !merix) schemeReceipts[r.unit].add(r.source, r.yearMonth, r.amount);
    else if (!group1 && !(r.current && brv)) merixReceipts[r.unit].add(r.source, r.yearMonth, r.amount);
  }
  for (const AccountsRow& r : bounceRows) {
    const bool group1 = r.flags[0], brv = r.flags[2];
    if (first || group1) schemeBounces[r.unit].add(r.source, r.yearMonth, r.amount);
    else if (!(r.current && brv)) merixBounces[r.unit].add(r.source, r.yearMonth, r.amount);
  }

  // Where each reading's money goes, by row: receipts pass over a month of nothing, journals
  // and bounces never do. The first monitor books its sponsored agents under BOOKS &
  // PERIODICALS, the second under OTHER INCOME; both move the home-delivery agents' money into
  // their third row.
  struct Move {
    const UnitGroups* groups;
    int row, sign;
    Guard guard;
  };
  const Guard receipt = Guard::SkipZero, journal = Guard::Always;
  const int salesDaily = 0, booksRow = 1, moved = 2, merixRow = 3, sponsoredTo = first ? booksRow : moved;
  QList<Move> moves{{&daily, salesDaily, 1, receipt},
                    {&sponsored, salesDaily, -1, receipt},
                    {&sponsored, sponsoredTo, 1, receipt},
                    {&homeDelivery, salesDaily, -1, receipt},
                    {&homeDelivery, moved, 1, receipt},
                    {&dailyBounces, salesDaily, -1, journal},
                    {&sponsoredBounces, salesDaily, 1, journal},
                    {&sponsoredBounces, sponsoredTo, -1, journal},
                    {&homeBounces, salesDaily, 1, journal},
                    {&homeBounces, moved, -1, journal},
                    {&books, booksRow, 1, receipt},
                    {&booksBounces, booksRow, -1, journal},
                    {&schemeReceipts, moved, 1, receipt},
                    {&schemeBounces, moved, -1, journal}};
  if (!first) moves << Move{&merixReceipts, merixRow, 1, receipt} << Move{&merixBounces, merixRow, -1, journal};
  for (const QString& u : units) {
    MonthCells cells(int(incomeLabels(p_.variant).size()));
    for (const Move& m : moves) cells.applyAllTo(m.row, m.groups->value(u), m.sign, m.guard);
    cells_.insert(u, cells);
  }
}

std::optional<Money> CollectionMonitor::figure(const QString& unit, int row) const {
  const auto it = cells_.constFind(unit);
  if (it == cells_.cend() || row < 0 || row >= it->count()) return std::nullopt;
  return it->at(row);
}

int CollectionMonitor::write(ReportSheet& s) const {
  if (p_.units.isEmpty()) return 5;
  const bool first = p_.variant == MonitorVariant::First;
  const int rows = int(incomeLabels(p_.variant).size());
  const int totalRow = kFirstIncomeRow + rows;
  const int totalColumn = kFirstUnitColumn + int(p_.units.size());
  const int counter = totalRow - 1;
  s.setText(3, 1, "Collection Monitor [ALL UNITS] For the Month of " + shortDate(p_.from));
  const SheetRange labels{kFirstIncomeRow, 1, first ? 15 : totalRow, 2};
  s.setFont(labels, arial(8, false));
  s.setAlignment(labels, HAlign::Left, VAlign::Centre, false);
  s.setRowCount(counter + 10);
  if (first) {
    // The first monitor shows whole numbers with group separators, the Total row too.
    const SheetRange figures{5, kFirstUnitColumn, s.rowCount(), totalColumn};
    s.setFont(figures, arial(8, false));
    s.setAlignment(figures, HAlign::Right, VAlign::Centre, false);
    s.setNumberFormat(figures, QStringLiteral("#,##"));
  }
  MonthCells rowTotals(rows), columnTotals(int(p_.units.size()) + 1);
  for (int k = 0; k < p_.units.size(); ++k) {
    const MonthCells cells = cells_.value(p_.units[k].code, MonthCells(rows));
    for (int i = 0; i < rows; ++i) {
      const std::optional<Money>& v = cells.at(i);
      if (!v) continue;
      s.setNumber(kFirstIncomeRow + i, kFirstUnitColumn + k, v->toDouble());
      // The totals add the cells that hold something other than 0.
      if (v->isZero()) continue;
      rowTotals.add(i, *v);
      columnTotals.add(k, *v);
    }
  }
  for (int i = 0; i < rows; ++i)
    if (const auto& v = rowTotals.at(i)) {
      s.setNumber(kFirstIncomeRow + i, totalColumn, v->toDouble());
      if (!v->isZero()) columnTotals.add(int(p_.units.size()), *v);
    }
  for (int k = 0; k <= p_.units.size(); ++k)
    if (const auto& v = columnTotals.at(k)) s.setNumber(totalRow, kFirstUnitColumn + k, v->toDouble());
  return counter;
}

}  // namespace circ
