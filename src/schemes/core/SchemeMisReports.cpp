#include "schemes/core/SchemeMisReports.h"

#include <functional>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/GroupedSheet.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "schemes/core/SchemeCollections.h"

namespace circ {

namespace {

QString periodTitle(const EnrolmentFilter& f) {
  return schemePeriodTitle("Scheme Details Summary on ", "Scheme Details Summary from ", f.from, f.to);
}

void layOutSheet(ReportSheet& s, const ReportLayout& layout, const SchemeSheetTitles& titles) {
  layout.apply(s, schemeTitleRows(titles, kSchemeDetailsTitle));
  alignSchemeHeader(s, layout);
  s.setTopRow(1);
  s.setActiveCell(1, 1);
}

int writeLines(ReportSheet& s, const ReportLayout& layout, const EnrolmentFilter& f, const CollectionSheet& how,
               const QList<CollectionLine>& lines) {
  layout.setTitle(s, periodTitle(f));
  return writeCollectionLines(s, layout, how, lines);
}

// The enrolment sums of the set per key (sumEnrolments: `key`, `columns`, `orderBy`) and the
// key's collections, read at once.
struct KeySums {
  QList<EnrolmentSums> sums;
  SchemeCollectionMap collections;
};
KeySums readKeySums(Db& db, const SchemeEnrolments& set, const QString& key, const QStringList& columns,
                    const QString& orderBy, const CollectionJoin& join) {
  KeySums out;
  runReadsAtOnce(db, {[&](Db& on) { out.sums = sumEnrolments(on, set, key, columns, orderBy); },
                      [&](Db& on) {
                        out.collections =
                            readSchemeCollections(on, set, {key, {}}, ReceiptSources::schemeReports(), join);
                      }});
  return out;
}

// The lines of the enrolment sums per key, each with its key's collections; `fill` writes a
// line's texts from its sums' columns.
using LineTexts = std::function<void(CollectionLine&, const QStringList&)>;
QList<CollectionLine> linesOf(const KeySums& read, const LineTexts& fill, bool eveningPaper = false) {
  const QList<EnrolmentSums>& sums = read.sums;
  const SchemeCollectionMap& collections = read.collections;
  QList<CollectionLine> out;
  for (const EnrolmentSums& e : sums) {
    out << collectionLine(e, collections, eveningPaper);
    fill(out.back(), e.texts);
  }
  return out;
}

// A line in the block of its employees' unit: the unit's code and name the sums' first columns.
void inUnitBlock(CollectionLine& l, const QStringList& t) {
  l.block = t.value(0);
  l.blockName = t.value(1);
}

// ---- summary by unit

const ReportLayout& unitLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              QList<ReportColumn>{{"Sl No", 1200}, {"Unit Name", 7500}} + collectionColumns() +
                                  QList<ReportColumn>{{"", 0}},
                              ReportLayout::kNoMarkerColumn);
  return l;
}

// ---- canvasser-wise

const ReportLayout& canvasserLayout() {
  // As the sheet always stood: the Count column is aligned as text.
  static const ReportLayout l(ReportLayout::Form::Standard,
                              QList<ReportColumn>{{"Sl No", 1250}, {"Name", 5000}, {"Department", 5000}} +
                                  collectionColumns(3500, false) + QList<ReportColumn>{{"", 0}},
                              ReportLayout::kNoMarkerColumn);
  return l;
}

// ---- department summary

const ReportLayout& departmentLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              QList<ReportColumn>{{"Sl No", 1200}, {"Department", 7500}} + collectionColumns() +
                                  QList<ReportColumn>{{"", 0, true}, {"Department", 0, true}},
                              ReportLayout::kNoMarkerColumn);
  return l;
}

// The canvassers of a report: employees of a unit of the unit master, with their departments;
// `units` limits their units.
EnrolmentFilter canvassersOf(EnrolmentFilter f, const std::optional<QStringList>& units) {
  f.canvasserDetails = true;
  f.canvasserUnits = units;
  return f;
}

// The shown name of a department: "OTHERS" for an employee whose department the HR schema lacks.
const QString kDepartmentName = QStringLiteral("IFNULL(MIN(dp.dept_name), 'OTHERS')");

}  // namespace

SchemeSheetTitles corporateTitles(const QString& productName) { return {productName, QStringLiteral("CORPORATE")}; }

// ---- summary by unit

void SchemeUnitSummary::layOut(ReportSheet& s, const QString& productName) {
  layOutSheet(s, unitLayout(), corporateTitles(productName));
}

QList<CollectionLine> SchemeUnitSummary::lines(Db& db) const {
  EnrolmentFilter f = filter;
  QStringList codes;
  for (const QStringList& u : units) codes << u.value(0);
  f.units = codes;
  const SchemeEnrolments set(f);
  // The receipts of a unit's line: those recorded in that unit against its enrolments.
  const KeySums read = readKeySums(db, set, "d.unit_code", {}, "d.unit_code", CollectionJoin{});
  const QList<EnrolmentSums>& sums = read.sums;
  const QList<CollectionLine> byUnit = linesOf(read, [](CollectionLine&, const QStringList&) {}, eveningPaper);
  QHash<QString, CollectionLine> of;
  for (int i = 0; i < sums.size(); ++i) of.insert(sums[i].key, byUnit[i]);
  // In the units' order; a unit without enrolments has no line.
  QList<CollectionLine> out;
  for (const QStringList& u : units) {
    const auto it = of.constFind(u.value(0));
    if (it == of.constEnd()) continue;
    CollectionLine l = *it;
    l.texts[2] = u.value(1);
    l.texts[kUnitColumn] = u.value(0);
    out << l;
  }
  return out;
}

int SchemeUnitSummary::write(Db& db, ReportSheet& s) const {
  return writeLines(s, unitLayout(), filter, {}, lines(db));
}

// ---- canvasser-wise

void CanvasserSchemeReport::layOut(ReportSheet& s, const QString& productName) {
  layOutSheet(s, canvasserLayout(), corporateTitles(productName));
}

QList<CollectionLine> CanvasserSchemeReport::lines(Db& db) const {
  const SchemeEnrolments set(
      canvassersOf(filter, unit.isEmpty() ? std::nullopt : std::optional<QStringList>(canvasserReportUnits(unit))));
  // By unit (its code keeps a unit's lines together where two units share a priority), the
  // department code and the name.
  return linesOf(readKeySums(db, set, "e.emp_slno",
                             {"MIN(e.emp_unit_code)", "MIN(cu.unit_name)", "IFNULL(MIN(e.emp_name), 'OTHERS')",
                              kDepartmentName},
                             "MIN(cu.unit_priority), MIN(e.emp_unit_code), MIN(e.emp_dept_code), MIN(e.emp_name), e.emp_slno",
                             CollectionJoin::canvasserReceipts()),
                 [](CollectionLine& l, const QStringList& t) {
                   inUnitBlock(l, t);
                   l.texts = {{2, t.value(2)}, {3, t.value(3)}, {kUnitColumn, t.value(0)}};
                 });
}

int CanvasserSchemeReport::write(Db& db, ReportSheet& s) const {
  return writeLines(s, canvasserLayout(), filter, {4, CollectionBlocks::Headed}, lines(db));
}

// ---- department summary

void DepartmentSchemeSummary::layOut(ReportSheet& s, const QString& productName) {
  layOutSheet(s, departmentLayout(), corporateTitles(productName));
}

QList<CollectionLine> DepartmentSchemeSummary::lines(Db& db) const {
  const SchemeEnrolments set(canvassersOf(filter, unit.isEmpty() ? std::nullopt : std::optional<QStringList>(QStringList{unit})));
  // A department the HR schema lacks is one "OTHERS" line (of its unit).
  const QString department = byDepartment ? QStringLiteral("IFNULL(CONCAT('=', dp.dept_name), '')")
                                          : QStringLiteral("IFNULL(CONCAT('=', dp.dept_code), '')");
  const QString key = byDepartment ? department : "CONCAT(e.emp_unit_code, '|', " + department + ")";
  const QString order = byDepartment ? kDepartmentName + ", " + key
                                     : "MIN(cu.unit_priority), MIN(e.emp_unit_code), " + kDepartmentName + ", " + key;
  CollectionJoin join = CollectionJoin::canvasserReceipts();
  if (byDepartment) {
    // Over all units: every unit's receipts of the chosen schemes.
    join = CollectionJoin{};
    join.sameScheme = false;
    join.sameUnit = false;
    join.schemes = filter.schemes.value_or(QStringList{});
  }
  const KeySums read = readKeySums(
      db, set, key, {"MIN(e.emp_unit_code)", "MIN(cu.unit_name)", kDepartmentName, "IFNULL(MIN(dp.dept_code), '')"},
      order, join);
  return linesOf(read, [](CollectionLine& l, const QStringList& t) {
    inUnitBlock(l, t);
    l.texts = {{2, t.value(2)}, {kUnitColumn, t.value(0)}, {kDepartmentColumn, t.value(3)}};
  });
}

int DepartmentSchemeSummary::write(Db& db, ReportSheet& s) const {
  return writeLines(s, departmentLayout(), filter,
                    {3, byDepartment ? CollectionBlocks::OneTotal : CollectionBlocks::Headed}, lines(db));
}

// ---- contributors

namespace {

// Where a contributors sheet puts its columns; the Count, Amount and Balance follow the Target.
struct ContributorColumns {
  int code, name, department, unit, company, target;
};

ContributorColumns contributorColumns(bool voucher) {
  if (voucher) return {2, 3, 4, 5, 0, 6};
  return {8, 2, 3, 10, 9, 4};
}

const ReportLayout& contributorLayout(bool voucher) {
  static const ReportLayout others(ReportLayout::Form::Standard,
                                   {{"Sl No", 1250},
                                    {"Name", 5000},
                                    {"Department", 4000},
                                    // As the sheet always stood: the Target aligned as text, the codes as figures.
                                    {"Target", 2500},
                                    {"Count", 2500, true},
                                    {"Amount", 2500, true},
                                    {"Balance", 2500, true},
                                    {"Emp Code", 2500, true},
                                    {"Company", 2500, true},
                                    {"Unit", ReportSheet::kDefaultColumnWidth, true}},
                                   ReportLayout::kNoMarkerColumn);
  static const ReportLayout vouchers(ReportLayout::Form::Standard,
                                     {{"Sl No", 1250},
                                      {"EmpCode", 2000},
                                      {"Name", 5000},
                                      {"Department", 6000},
                                      {"Unit", 3000},
                                      {"Target", 2500, true},
                                      {"Count", 2500, true},
                                      {"Amount", 2500, true},
                                      {"Balance", 2500, true}},
                                     ReportLayout::kNoMarkerColumn);
  return voucher ? vouchers : others;
}

SheetFont arialBold(double size, Rgb colour) {
  SheetFont f = ReportFonts::body(RowKind::Detail);
  f.size = size;
  f.bold = true;
  f.colour = colour;
  return f;
}

constexpr Rgb kDarkRed = 0xC00000;

}  // namespace

QString ContributorRow::groupName() const {
  if (!product) return departmentName + "-";
  return product->isEmpty() ? departmentName : departmentName + "-" + *product;
}

void SchemeContributors::layOut(ReportSheet& s, bool voucher, const QString& productName, const QString& unitName) {
  layOutSheet(s, contributorLayout(voucher), {productName, unitName});
}

QList<ContributorRow> SchemeContributors::rows(Db& db) const {
  const ContributorFilter& f = f_;
  const WorkingYear year = yearOrWorking(f.year);
  QVariantList v;
  QString on = "d.sch_can_code = e.emp_slno AND " + boundInList("d.sch_code", f.schemes, v);
  const QString dateColumn = enrolmentDateColumn(f.dateKind);
  if (!dateColumn.isEmpty()) {
    on += " AND " + dateColumn + " BETWEEN ? AND ?";
    v << f.from << f.to;
  }
  // The enrolment's conditions stand in the join: an employee without one is still listed.
  QString sql = "SELECT e.emp_unit_code, un.unit_name, dp.dept_name, CONCAT(e.emp_code_char, e.emp_code), e.comp_code,"
                " e.emp_name, e.emp_product_code, COUNT(d.sch_slno), SUM(m.sch_amt) FROM " +
                qualified(Config::hrSchema(), "hr_employee") + " e JOIN " + departmentNamesTable() +
                " dp ON dp.dept_code = e.emp_dept_code LEFT JOIN " + qualified(year.finDb, "circ_schemedet") +
                " d ON " + on + " LEFT JOIN " + qualified(year.finDb, "circ_schememaster") +
                " m ON m.sch_code = d.sch_code LEFT JOIN " + qualified(year.masterDb, "unitmaster") +
                " un ON un.unit_code = e.emp_unit_code WHERE e.emp_disable = 0";
  if (f.voucher) {
    sql += " AND e.emp_type = ? AND e.emp_unit_code = ?";
    v << f.voucherType << f.unit;
  } else {
    sql += " AND e.emp_type <> ? AND e.emp_app_circ = 0 AND e.emp_doj <= ?";
    v << f.voucherType << f.joinedBy;
    if (!f.unit.isEmpty()) {
      sql += " AND e.emp_unit_code = ?";
      v << f.unit;
    }
    if (!f.department.trimmed().isEmpty()) {
      sql += " AND e.emp_dept_code = ?";
      v << f.department.trimmed();
    } else {
      sql += " AND e.emp_dept_code <> ?";
      v << f.excludedDepartment;
    }
  }
  sql += " GROUP BY e.emp_slno";
  if (!f.voucher) {
    // A lower bound leaves out those without an amount; an upper bound alone keeps them.
    QStringList having;
    if (f.atLeast > Money()) {
      having << "SUM(m.sch_amt) >= ?";
      v << f.atLeast.toString();
    }
    if (f.atMost > Money()) {
      having << (f.atLeast > Money() ? QStringLiteral("SUM(m.sch_amt) <= ?")
                                     : QStringLiteral("(SUM(m.sch_amt) <= ? OR SUM(m.sch_amt) IS NULL)"));
      v << f.atMost.toString();
    }
    if (!having.isEmpty()) sql += " HAVING " + having.join(" AND ");
  }
  sql += f.voucher ? QStringLiteral(" ORDER BY MIN(e.emp_dept_code), MIN(e.emp_product_code), MIN(e.emp_name), e.emp_slno")
                   : QStringLiteral(" ORDER BY MIN(e.emp_unit_code), MIN(e.emp_dept_code), MIN(e.emp_product_code),"
                                    " MIN(e.emp_name), e.emp_slno");
  BulkReader q(db, sql, v);
  QList<ContributorRow> out;
  while (q.next()) {
    ContributorRow r;
    r.unit = q.text(0);
    r.unitName = q.text(1);
    r.unitMissing = !r.unit.isEmpty() && q.isNull(1);
    r.departmentName = q.text(2);
    r.code = q.text(3);
    r.company = q.text(4);
    r.name = q.text(5);
    if (!q.isNull(6)) r.product = q.text(6);
    r.count = q.integer(7);
    if (!q.isNull(8)) r.amount = Money::fromVariant(q.value(8));
    out << r;
  }
  return out;
}

Money SchemeContributors::balance(const ContributorRow& r) const {
  const Money b = f_.target - r.amount.value_or(Money());
  return b < Money() ? Money() : b;
}

SchemeContributors::Written SchemeContributors::write(Db& db, ReportSheet& s) const {
  const bool voucher = f_.voucher;
  const ReportLayout& layout = contributorLayout(voucher);
  layout.clearBody(s);
  layout.setTitle(s, schemePeriodTitle("Scheme Details Summary on ", "Scheme Details Summary from ", f_.from, f_.to));
  const QList<ContributorRow> employees = rows(db);
  const ContributorColumns c = contributorColumns(voucher);
  const int last = layout.columnCount();

  GroupedSheetOptions o;
  o.serialColumn = 1;
  o.serialAsText = true;
  o.captionColumn = 2;
  for (int i = 0; i < 4; ++i) o.totals.insert(c.target + i, TotalRule::Sum);
  o.detailMarker = o.blankMarker = o.grandMarker = QString();
  o.grandCaption = QStringLiteral("Total");
  o.grandFont = arialBold(9, SheetColor::Maroon);
  o.derive = [](TotalBlock& b) {
    for (GroupedLine& l : b.lines)
      for (Money& m : l.numbers) m = m.rounded(2);
  };
  GroupLevel groups;
  groups.heading = !employees.isEmpty();
  groups.headingColumn = 2;
  groups.headingMarker = groups.totalMarker = QString();
  groups.headingFont = arialBold(8, SheetColor::Maroon);
  groups.emptyName = QString();
  groups.totalCaption = QStringLiteral("Total");
  groups.totalFont = arialBold(8, SheetColor::Teal);
  groups.blankRowsAfterTotal = 1;
  o.levels = {groups};
  GroupedSheet g(o);

  // The other types' units stand under headings of their own (a unit without a code under
  // none); a heading does not end the group open above it, whose total follows the heading.
  QString headedUnit;
  Written written;
  for (const ContributorRow& r : employees) {
    if (!voucher && !r.unit.isEmpty() && r.unit != headedUnit) {
      headedUnit = r.unit;
      if (r.unitMissing) written.missingUnits << r.unit;
      GroupedItem& h = g.addNote();
      h.text(2, r.unitName).nextLine();
      h.font = arialBold(12, kDarkRed);
    }
    const QString group = r.groupName();
    GroupedItem& it = g.add({group}, {group});
    it.text(c.name, r.name).text(c.department, r.departmentName).text(c.code, r.code).text(c.unit, r.unit);
    if (c.company > 0) it.text(c.company, r.company);
    it.number(c.target, f_.target)
        .count(c.target + 1, r.count)
        .number(c.target + 2, r.amount.value_or(Money()))
        .number(c.target + 3, balance(r));
  }
  if (employees.isEmpty()) g.addEmptyGroup({QString()});
  const GroupedResult out = g.write(s, layout);
  const int grand = out.lastRow;
  // Every line in "#,##" (a zero shows empty); a unit heading keeps its own font.
  if (grand > out.firstRow) s.setNumberFormat({out.firstRow, 1, grand - 1, last}, "#,##");
  formatSchemeGrandTotal(s, grand, last);
  finishSchemeSheet(s, grand);
  written.totalRow = grand;
  return written;
}

}  // namespace circ
