/*
 * Fills four report sheets: enrolments with their collections by unit, by canvasser and by
 * department, and a list of employees against a target amount. In the first three, `lines` builds
 * a filter, readKeySums reads enrolment sums and collections under one key, linesOf joins them,
 * and writeLines puts them on the sheet. The contributors report has its own query, one row per
 * employee, and groups the rows itself while writing. In each report layOut sets up titles and
 * columns and write fills the body, both from the same layout object, so the two must agree on the
 * columns.
 */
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

// Shared by the four reports, which differ only in layout and titles. It ends with the view at the
// top and the first cell active.
void layOutSheet(ReportSheet& s, const ReportLayout& layout, const SchemeSheetTitles& titles) {
  layout.apply(s, schemeTitleRows(titles, kSchemeDetailsTitle));
  alignSchemeHeader(s, layout);
  s.setTopRow(1);
  s.setActiveCell(1, 1);
}

int writeLines(ReportSheet& s, const ReportLayout& layout, const EnrolmentFilter& f, const CollectionSheet& how,
               const QList<CollectionLine>& lines) {
  // The title is set with the lines and not in layOutSheet, because the period comes from the
  // filter, which layOut is not given.
  layout.setTitle(s, periodTitle(f));
  return writeCollectionLines(s, layout, how, lines);
}

// The enrolment sums of the set per key (sumEnrolments: `key`, `columns`, `orderBy`) and the
// key's collections, read at once.
struct KeySums {
  // `sums` keeps the order the query asked for, while `collections` is looked up by key. Both are
  // read with the same key expression, otherwise a line would not find its collections.
  QList<EnrolmentSums> sums;
  SchemeCollectionMap collections;
};
KeySums readKeySums(Db& db, const SchemeEnrolments& set, const QString& key, const QStringList& columns,
                    const QString& orderBy, const CollectionJoin& join) {
  KeySums out;
  // Each read uses the connection it is handed and not `db`, since a Qt database connection
  // belongs to one thread. The two fill different members of `out`, so they need no lock between
  // them.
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
// Gives one line per sum in the same order, so line i belongs to sums[i]; SchemeUnitSummary::lines
// relies on that to pair lines with keys.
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

// The texts of the canvassers' sums, in the order of their columns: the employees' unit first.
enum CanvasserText { TextUnitCode, TextUnitName, TextName, TextDepartment };
// The first two entries have to stay the unit's code and name, as in CanvasserText: inUnitBlock
// reads those positions for both reports.
enum DepartmentText { TextDepartmentUnitCode, TextDepartmentUnitName, TextDepartmentName, TextDepartmentCode };

// A line in the block of its employees' unit: the unit's code and name the sums' first columns.
void inUnitBlock(CollectionLine& l, const QStringList& t) {
  // value() gives an empty text for a position the list lacks, where an index would be out of
  // range.
  l.block = t.value(TextUnitCode);
  l.blockName = t.value(TextUnitName);
}

// ---- summary by unit

namespace U = UnitSummaryCol;
// The shared writing code expects the name in its fixed column and the figures side by side from
// Count on, in CollectionFigure's order. Moving a column in the header without the others stops
// the build here instead of shifting figures on the sheet.
static_assert(U::UnitName == kCollectionNameColumn && U::Balance == U::Count + int(CollectionFigure::Balance));

// Built on the first call and kept, so layOut and write use the same object. The unit code has a
// column of width 0: it takes no room, yet `lines` fills it for whoever reads the sheet.
const ReportLayout& unitLayout() {
  static const ReportLayout l(
      ReportLayout::Form::Standard,
      collectionSheetColumns(U::Columns, U::Count, collectionColumns(),
                             {{U::Serial, {"Sl No", 1200}}, {U::UnitName, {"Unit Name", 7500}}, {U::UnitCode, {"", 0}}}),
      ReportLayout::kNoMarkerColumn);
  return l;
}

// ---- canvasser-wise

namespace V = CanvasserCol;
static_assert(V::Name == kCollectionNameColumn && V::Balance == V::Count + int(CollectionFigure::Balance));

const ReportLayout& canvasserLayout() {
  // As the sheet always stood: the Count column is aligned as text.
  static const ReportLayout l(ReportLayout::Form::Standard,
                              collectionSheetColumns(V::Columns, V::Count, collectionColumns(3500, false),
                                                     {{V::Serial, {"Sl No", 1250}},
                                                      {V::Name, {"Name", 5000}},
                                                      {V::Department, {"Department", 5000}},
                                                      {V::UnitCode, {"", 0}}}),
                              ReportLayout::kNoMarkerColumn);
  return l;
}

// ---- department summary

namespace P = DepartmentSummaryCol;
static_assert(P::Department == kCollectionNameColumn && P::Balance == P::Count + int(CollectionFigure::Balance));

// The unit and department codes stand in columns of width 0; two columns are headed "Department",
// the visible one with the name and the other with the code.
const ReportLayout& departmentLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              collectionSheetColumns(P::Columns, P::Count, collectionColumns(),
                                                     {{P::Serial, {"Sl No", 1200}},
                                                      {P::Department, {"Department", 7500}},
                                                      {P::UnitCode, {"", 0, true}},
                                                      {P::DepartmentCode, {"Department", 0, true}}}),
                              ReportLayout::kNoMarkerColumn);
  return l;
}

// The canvassers of a report: employees of a unit of the unit master, with their departments;
// `units` limits their units.
EnrolmentFilter canvassersOf(EnrolmentFilter f, const std::optional<QStringList>& units) {
  // `f` is a copy, so the report's own filter stays as it was set. The reports pass nullopt when
  // no unit is chosen.
  f.canvasserDetails = true;
  f.canvasserUnits = units;
  return f;
}

// The shown name of a department: "OTHERS" for an employee whose department the HR schema lacks.
const QString kDepartmentName = QStringLiteral("IFNULL(MIN(dp.dept_name), 'OTHERS')");

}  // namespace

// The three collection reports show this fixed word where the contributors sheet shows the unit's
// name.
SchemeSheetTitles corporateTitles(const QString& productName) { return {productName, QStringLiteral("CORPORATE")}; }

// ---- summary by unit

void SchemeUnitSummary::layOut(ReportSheet& s, const QString& productName) {
  layOutSheet(s, unitLayout(), corporateTitles(productName));
}

QList<CollectionLine> SchemeUnitSummary::lines(Db& db) const {
  // Works on a copy, because the units to read come from the report's own list of code and name,
  // not from the filter it was given.
  EnrolmentFilter f = filter;
  QStringList codes;
  for (const QStringList& u : units) codes << u.value(0);
  f.units = codes;
  const SchemeEnrolments set(f);
  // The receipts of a unit's line: those recorded in that unit against its enrolments.
  const KeySums read = readKeySums(db, set, "d.unit_code", {}, "d.unit_code", CollectionJoin{});
  const QList<EnrolmentSums>& sums = read.sums;
  // No texts are filled here: the name and code are set further down from the report's `units`.
  const QList<CollectionLine> byUnit = linesOf(read, [](CollectionLine&, const QStringList&) {}, eveningPaper);
  QHash<QString, CollectionLine> of;
  // The sums come in unit code order, but the sheet follows `units`, so the lines are first stored
  // by code. With units B, A, C and enrolments in A and B only, the sums give A, B and the result
  // is B, A.
  for (int i = 0; i < sums.size(); ++i) of.insert(sums[i].key, byUnit[i]);
  // In the units' order; a unit without enrolments has no line.
  QList<CollectionLine> out;
  for (const QStringList& u : units) {
    const auto it = of.constFind(u.value(0));
    if (it == of.constEnd()) continue;
    CollectionLine l = *it;
    l.texts[U::UnitName] = u.value(1);
    l.texts[U::UnitCode] = u.value(0);
    out << l;
  }
  return out;
}

int SchemeUnitSummary::write(Db& db, ReportSheet& s) const {
  return writeLines(s, unitLayout(), filter, {U::Serial, U::UnitName, U::Count, U::Count}, lines(db));
}

// ---- canvasser-wise

void CanvasserSchemeReport::layOut(ReportSheet& s, const QString& productName) {
  layOutSheet(s, canvasserLayout(), corporateTitles(productName));
}

QList<CollectionLine> CanvasserSchemeReport::lines(Db& db) const {
  // An empty unit sets no limit. Otherwise canvasserReportUnits may turn the chosen unit into a
  // list of units, where the department summary takes the chosen unit alone.
  const SchemeEnrolments set(
      canvassersOf(filter, unit.isEmpty() ? std::nullopt : std::optional<QStringList>(canvasserReportUnits(unit))));
  // By unit (its code keeps a unit's lines together where two units share a priority), the
  // department code and the name; the texts in CanvasserText's order.
  return linesOf(readKeySums(db, set, "e.emp_slno",
                             {"MIN(e.emp_unit_code)", "MIN(cu.unit_name)", "IFNULL(MIN(e.emp_name), 'OTHERS')",
                              kDepartmentName},
                             "MIN(cu.unit_priority), MIN(e.emp_unit_code), MIN(e.emp_dept_code), MIN(e.emp_name), e.emp_slno",
                             CollectionJoin::canvasserReceipts()),
                 [](CollectionLine& l, const QStringList& t) {
                   // Setting the block from the unit code works only because the query sorts by
                   // unit: a unit's lines have to arrive together to stand under one heading.
                   inUnitBlock(l, t);
                   l.texts = {{V::Name, t.value(TextName)},
                              {V::Department, t.value(TextDepartment)},
                              {V::UnitCode, t.value(TextUnitCode)}};
                 });
}

int CanvasserSchemeReport::write(Db& db, ReportSheet& s) const {
  // As the sheet always stood: its third column, the Department, in "0" on the lines.
  return writeLines(s, canvasserLayout(), filter,
                    {V::Serial, V::Name, V::Count, V::Department, CollectionBlocks::Headed}, lines(db));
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
  // By department the key is like "=SALES"; otherwise it is like "U1|=10", or "U1|" for a missing
  // department. The "=" keeps a department whose code or name is empty, "=", apart from a missing
  // one, which is the empty text. Two departments of the same name but different codes share a
  // line by department and have a line each by unit.
  const QString key = byDepartment ? department : "CONCAT(e.emp_unit_code, '|', " + department + ")";
  // Ending with the key gives lines of the same department name a fixed order. By department the
  // unit is left out, since a line can cover several units.
  const QString order = byDepartment ? kDepartmentName + ", " + key
                                     : "MIN(cu.unit_priority), MIN(e.emp_unit_code), " + kDepartmentName + ", " + key;
  CollectionJoin join = CollectionJoin::canvasserReceipts();
  if (byDepartment) {
    // Over all units: every unit's receipts of the chosen schemes.
    join = CollectionJoin{};
    // A line over all units has no single unit or scheme to match a receipt against, so both ties
    // are dropped and the chosen schemes are handed over as a list instead.
    join.sameScheme = false;
    join.sameUnit = false;
    join.schemes = filter.schemes.value_or(QStringList{});
  }
  // The texts in DepartmentText's order.
  const KeySums read = readKeySums(
      db, set, key, {"MIN(e.emp_unit_code)", "MIN(cu.unit_name)", kDepartmentName, "IFNULL(MIN(dp.dept_code), '')"},
      order, join);
  // By department the unit code here is just the lowest among the units on the line, so it does
  // not describe the whole line; write therefore asks for one total and not for unit blocks.
  return linesOf(read, [](CollectionLine& l, const QStringList& t) {
    inUnitBlock(l, t);
    l.texts = {{P::Department, t.value(TextDepartmentName)},
               {P::UnitCode, t.value(TextDepartmentUnitCode)},
               {P::DepartmentCode, t.value(TextDepartmentCode)}};
  });
}

int DepartmentSchemeSummary::write(Db& db, ReportSheet& s) const {
  return writeLines(s, departmentLayout(), filter,
                    {P::Serial, P::Department, P::Count, P::Count,
                     byDepartment ? CollectionBlocks::OneTotal : CollectionBlocks::Headed},
                    lines(db));
}

// ---- contributors

namespace {

// Where a contributors sheet puts its columns, by the sheet's names; `caption` is its second
// column, where the headings and totals stand. The voucher sheet has no company.
struct ContributorColumns {
  // A company of 0 means the sheet has no such column, and write tests for it before setting the
  // cell.
  int serial, caption, code, name, department, unit, company, target, count, amount, balance, last;
};

// The values are given by position, so they must follow the struct's order of fields. The caption
// is the code column on the voucher sheet and the name column on the other, each being the second
// column there.
ContributorColumns contributorColumns(bool voucher) {
  if (voucher) {
    namespace C = VoucherContributorCol;
    return {C::Serial, C::Code, C::Code, C::Name, C::Department, C::Unit, 0, C::Target, C::Count, C::Amount,
            C::Balance, C::Columns};
  }
  namespace C = ContributorCol;
  return {C::Serial, C::Name,  C::Code,   C::Name,    C::Department, C::Unit,
          C::Company, C::Target, C::Count, C::Amount, C::Balance,    C::Columns};
}

const ReportLayout& contributorLayout(bool voucher) {
  namespace C = ContributorCol;
  namespace W = VoucherContributorCol;
  // Both layouts are built on the first call, whichever is asked for, and the flag only picks one
  // at the end.
  static const ReportLayout others(ReportLayout::Form::Standard,
                                   placedColumns(C::Columns,
                                                 {{C::Serial, {"Sl No", 1250}},
                                                  {C::Name, {"Name", 5000}},
                                                  {C::Department, {"Department", 4000}},
                                                  // As the sheet always stood: the Target aligned as
                                                  // text, the codes as figures.
                                                  {C::Target, {"Target", 2500}},
                                                  {C::Count, {"Count", 2500, true}},
                                                  {C::Amount, {"Amount", 2500, true}},
                                                  {C::Balance, {"Balance", 2500, true}},
                                                  {C::Code, {"Emp Code", 2500, true}},
                                                  {C::Company, {"Company", 2500, true}},
                                                  {C::Unit, {"Unit", ReportSheet::kDefaultColumnWidth, true}}}),
                                   ReportLayout::kNoMarkerColumn);
  static const ReportLayout vouchers(ReportLayout::Form::Standard,
                                     placedColumns(W::Columns, {{W::Serial, {"Sl No", 1250}},
                                                                {W::Code, {"EmpCode", 2000}},
                                                                {W::Name, {"Name", 5000}},
                                                                {W::Department, {"Department", 6000}},
                                                                {W::Unit, {"Unit", 3000}},
                                                                {W::Target, {"Target", 2500, true}},
                                                                {W::Count, {"Count", 2500, true}},
                                                                {W::Amount, {"Amount", 2500, true}},
                                                                {W::Balance, {"Balance", 2500, true}}}),
                                     ReportLayout::kNoMarkerColumn);
  return voucher ? vouchers : others;
}

// Starts from the body font of a detail row and changes size, weight and colour, so the typeface
// follows the report's other text.
SheetFont arialBold(double size, Rgb colour) {
  SheetFont f = ReportFonts::body(RowKind::Detail);
  f.size = size;
  f.bold = true;
  f.colour = colour;
  return f;
}

constexpr Rgb kDarkRed = 0xC00000;

}  // namespace

// A missing product and an empty one give different names: "SALES-" for a null, "SALES" for an
// empty text, "SALES-A1" for A1. The name is also the group's key in write, so the two stay
// separate groups.
QString ContributorRow::groupName() const {
  if (!product) return departmentName + "-";
  return product->isEmpty() ? departmentName : departmentName + "-" + *product;
}

// `voucher` has to match the filter's own flag: write chooses its layout and columns from the
// filter, not from what was laid out.
void SchemeContributors::layOut(ReportSheet& s, bool voucher, const QString& productName, const QString& unitName) {
  layOutSheet(s, contributorLayout(voucher), {productName, unitName});
}

// The year's enrolments are joined to the employees and not the other way round, so people who
// brought in nothing are listed too. The department join is an inner one: an employee whose
// department it does not find is left out. The list stays in the query's order, which write
// depends on.
QList<ContributorRow> SchemeContributors::rows(Db& db) const {
  const ContributorFilter& f = f_;
  const WorkingYear& year = f.year;
  // Values are bound by position, so they must be added in the order their marks stand in the
  // statement: schemes, dates, the employee conditions, then the amount bounds.
  QVariantList v;
  QString on = "d.sch_can_code = e.emp_slno AND " + boundInList("d.sch_code", f.schemes, v);
  const QString dateColumn = enrolmentDateColumn(f.dateKind);
  // An empty column name means the chosen kind of date sets no period, and the enrolments are then
  // counted whatever their dates.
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
  // The voucher list is one employee type in one unit, with the unit always required. The other
  // list takes the remaining types, limited by joining date, and may run over all units.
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
    // A chosen department replaces the exclusion, so the department normally left out can still be
    // listed by choosing it.
    if (!f.department.trimmed().isEmpty()) {
      sql += " AND e.emp_dept_code = ?";
      v << f.department.trimmed();
    } else {
      sql += " AND e.emp_dept_code <> ?";
      v << f.excludedDepartment;
    }
  }
  // Brings an employee's enrolments together in one row, with their count and the sum of their
  // scheme amounts.
  sql += " GROUP BY e.emp_slno";
  if (!f.voucher) {
    // A lower bound leaves out those without an amount; an upper bound alone keeps them.
    QStringList having;
    // A bound of zero counts as not set. Voucher lists are not narrowed by amount at all.
    if (f.atLeast > Money()) {
      having << "SUM(m.sch_amt) >= ?";
      v << f.atLeast.toString();
    }
    if (f.atMost > Money()) {
      // An employee without enrolments has a NULL sum, and NULL <= 500 is not true, so an upper
      // bound of 500 alone needs the extra test to keep them. With a lower bound of 100 as well,
      // NULL >= 100 already drops them and the plain test is enough.
      having << (f.atLeast > Money() ? QStringLiteral("SUM(m.sch_amt) <= ?")
                                     : QStringLiteral("(SUM(m.sch_amt) <= ? OR SUM(m.sch_amt) IS NULL)"));
      v << f.atMost.toString();
    }
    if (!having.isEmpty()) sql += " HAVING " + having.join(" AND ");
  }
  // write opens unit headings and groups as the values change from row to row, so the sort has to
  // bring units, departments and products together. The employee number at the end settles equal
  // names.
  sql += f.voucher ? QStringLiteral(" ORDER BY MIN(e.emp_dept_code), MIN(e.emp_product_code), MIN(e.emp_name), e.emp_slno")
                   : QStringLiteral(" ORDER BY MIN(e.emp_unit_code), MIN(e.emp_dept_code), MIN(e.emp_product_code),"
                                    " MIN(e.emp_name), e.emp_slno");
  BulkReader q(db, sql, v);
  // The select list's fields, in its order.
  enum Field { Unit, UnitName, DepartmentName, Code, Company, Name, Product, Count, Amount };
  QList<ContributorRow> out;
  while (q.next()) {
    ContributorRow r;
    r.unit = q.text(Unit);
    r.unitName = q.text(UnitName);
    // True only for an employee who has a unit code that the unit master does not know; one
    // without a code is not counted as missing.
    r.unitMissing = !r.unit.isEmpty() && q.isNull(UnitName);
    r.departmentName = q.text(DepartmentName);
    r.code = q.text(Code);
    r.company = q.text(Company);
    r.name = q.text(Name);
    // Null is kept apart from an empty text here because groupName treats them differently.
    if (!q.isNull(Product)) r.product = q.text(Product);
    // COUNT of a column skips nulls, so an employee whose left join found no enrolment gets 0 and
    // not 1.
    r.count = q.integer(Count);
    // Stays unset when there was nothing to sum; balance and write then use zero.
    if (!q.isNull(Amount)) r.amount = Money::fromVariant(q.value(Amount));
    out << r;
  }
  return out;
}

// Never below zero: with a target of 1000, an amount of 400 leaves 600, and 1200 leaves 0 and not
// -200. Without an amount the whole target is still open.
Money SchemeContributors::balance(const ContributorRow& r) const {
  const Money b = f_.target - r.amount.value_or(Money());
  return b < Money() ? Money() : b;
}

// Returns the row of the grand total and the unit codes the unit master lacks. Those codes are
// gathered only for the non-voucher list, where units have headings.
SchemeContributors::Written SchemeContributors::write(Db& db, ReportSheet& s) const {
  const bool voucher = f_.voucher;
  const ReportLayout& layout = contributorLayout(voucher);
  // The body is emptied first so that a longer earlier list leaves no rows below the new one.
  layout.clearBody(s);
  layout.setTitle(s, schemePeriodTitle("Scheme Details Summary on ", "Scheme Details Summary from ", f_.from, f_.to));
  const QList<ContributorRow> employees = rows(db);
  const ContributorColumns c = contributorColumns(voucher);
  const int last = c.last;

  GroupedSheetOptions o;
  o.serialColumn = c.serial;
  o.serialAsText = true;
  o.captionColumn = c.caption;
  // Balances are added up as they stand on the lines. With a target of 1000 and amounts of 1200
  // and 400 they are 0 and 600, so the total shows 600, although total target less total amount is
  // 2000 - 1600 = 400.
  for (int column : {c.target, c.count, c.amount, c.balance}) o.totals.insert(column, TotalRule::Sum);
  // The layouts have no marker column, so the row markers are left empty here and for the groups.
  o.detailMarker = o.blankMarker = o.grandMarker = QString();
  o.grandCaption = QStringLiteral("Total");
  o.grandFont = arialBold(9, SheetColor::Maroon);
  // Rounds the numbers of a block's lines to two decimals.
  o.derive = [](TotalBlock& b) {
    for (GroupedLine& l : b.lines)
      for (Money& m : l.numbers) m = m.rounded(2);
  };
  GroupLevel groups;
  // An empty list still gets one unnamed group below, so that there is something to total; its
  // heading is switched off.
  groups.heading = !employees.isEmpty();
  groups.headingColumn = c.caption;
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
    // The rows come sorted by unit, so comparing with the last headed unit gives one heading per
    // unit and notes a missing unit once. Rows without a unit code leave `headedUnit` alone.
    if (!voucher && !r.unit.isEmpty() && r.unit != headedUnit) {
      headedUnit = r.unit;
      if (r.unitMissing) written.missingUnits << r.unit;
      GroupedItem& h = g.addNote();
      h.text(c.caption, r.unitName).nextLine();
      h.font = arialBold(12, kDarkRed);
    }
    const QString group = r.groupName();
    // The key is the department and product text without the unit, so a change of unit alone does
    // not give a new key.
    GroupedItem& it = g.add({group}, {group});
    it.text(c.name, r.name).text(c.department, r.departmentName).text(c.code, r.code).text(c.unit, r.unit);
    if (c.company > 0) it.text(c.company, r.company);
    // The same target is set on every employee's line, so a group of three with a target of 1000
    // totals 3000.
    it.number(c.target, f_.target)
        .count(c.count, r.count)
        .number(c.amount, r.amount.value_or(Money()))
        .number(c.balance, balance(r));
  }
  if (employees.isEmpty()) g.addEmptyGroup({QString()});
  const GroupedResult out = g.write(s, layout);
  const int grand = out.lastRow;
  // Every line in "#,##" (a zero shows empty); a unit heading keeps its own font.
  if (grand > out.firstRow) s.setNumberFormat({out.firstRow, c.serial, grand - 1, last}, "#,##");
  // The line format stops at the row above the grand total, which gets its own format here once
  // its row is known.
  formatSchemeGrandTotal(s, grand, last);
  finishSchemeSheet(s, grand);
  written.totalRow = grand;
  return written;
}

}  // namespace circ
