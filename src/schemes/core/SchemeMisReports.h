#pragma once
// The scheme MIS reports: the summary by unit, the canvasser-wise report, the department summary
// and the contributors reports (the employees measured against a target, those who canvassed
// nothing among them). The three summaries read their lines from one grouped enrolment query and
// their Cash, Cheque and PDC from one collection query over the same enrolment set
// (SchemeCollections), keyed by the line's key; the contributors reports are one query over the
// employees with their enrolments left joined.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/Money.h"
#include "schemes/core/SchemeDetailReports.h"
#include "schemes/core/SchemeEnrolments.h"

namespace circ {

class Db;
class ReportSheet;

// Rows 1 and 2 of the summaries' sheets: "ZQ - " and the product's name, "CORPORATE".
SchemeSheetTitles corporateTitles(const QString& productName);

// ---- the summary by unit: per unit the user may work in, the enrolments of that unit and what
// was collected against them in it; the hidden UnitCode column holds the unit code for the
// drill-down.

namespace UnitSummaryCol {
enum : int { Serial = 1, UnitName, Count, Amount, Cash, Cheque, Pdc, Balance, UnitCode, Columns = UnitCode };
}  // namespace UnitSummaryCol

class SchemeUnitSummary {
 public:
  static constexpr int kColumns = UnitSummaryCol::Columns;
  static constexpr int kUnitColumn = UnitSummaryCol::UnitCode;

  // The period, the chosen schemes, the scheme and department boxes and the renewal choice.
  EnrolmentFilter filter;
  QList<QStringList> units;  // the units reported (code, name), in their order
  bool eveningPaper = false;  // the Amount is the enrolments' net amount

  static void layOut(ReportSheet& sheet, const QString& productName);
  QList<CollectionLine> lines(Db& db) const;
  // Title row 3, the lines, "det" and the Grand Total; returns the Grand Total's row.
  int write(Db& db, ReportSheet& sheet) const;
};

// ---- the canvasser-wise report: per canvassing employee (of a unit of the unit master) his
// enrolments and what was collected against them, in blocks of the employees' units; the hidden
// UnitCode column holds the employee's unit.

namespace CanvasserCol {
enum : int {
  Serial = 1, Name, Department, Count, Amount, Cash, Cheque, Pdc, Balance, UnitCode, Columns = UnitCode
};
}  // namespace CanvasserCol

class CanvasserSchemeReport {
 public:
  static constexpr int kColumns = CanvasserCol::Columns;
  static constexpr int kUnitColumn = CanvasserCol::UnitCode;

  // The period, the chosen schemes, the renewal choice and the drill-down's department.
  EnrolmentFilter filter;
  QString unit;  // the canvassers' unit (a paired unit's with the head office's); empty: all

  static void layOut(ReportSheet& sheet, const QString& productName);
  QList<CollectionLine> lines(Db& db) const;
  int write(Db& db, ReportSheet& sheet) const;
};

// ---- the department summary: per unit and department of the canvassing employees (or, by
// department, per department name over all units) the enrolments and their collections; the
// hidden UnitCode and DepartmentCode columns hold them for the drill-down.

namespace DepartmentSummaryCol {
enum : int {
  Serial = 1, Department, Count, Amount, Cash, Cheque, Pdc, Balance, UnitCode, DepartmentCode,
  Columns = DepartmentCode
};
}  // namespace DepartmentSummaryCol

class DepartmentSchemeSummary {
 public:
  static constexpr int kColumns = DepartmentSummaryCol::Columns;
  static constexpr int kUnitColumn = DepartmentSummaryCol::UnitCode;
  static constexpr int kDepartmentColumn = DepartmentSummaryCol::DepartmentCode;

  EnrolmentFilter filter;
  QString unit;  // the canvassers' unit; empty: all
  bool byDepartment = false;  // one line per department name over the units, one Total line

  static void layOut(ReportSheet& sheet, const QString& productName);
  QList<CollectionLine> lines(Db& db) const;
  int write(Db& db, ReportSheet& sheet) const;
};

// ---- the contributors reports: every active employee (of the voucher type alone, or of every
// other type) with the enrolments he canvassed of the chosen schemes in the period, beside the
// target and the balance still missing to reach it; in groups of department and product.

inline const QString kVoucherEmployeeType = QStringLiteral("EMPT000000002");
// The department the report of the other types leaves out unless it is asked for.
inline const QString kContributorsExcludedDepartment = QStringLiteral("DPTZQTVM0007");

struct ContributorFilter {
  bool voucher = false;  // the employees of `voucherType` alone; else every other type
  QString voucherType = kVoucherEmployeeType;
  int dateKind = 0;      // an EnrolmentDate position; any other value sets no period
  QDate from, to;
  QStringList schemes;
  // The employees' unit, compared as given. The voucher report always reads one (an empty one
  // lists the employees without a unit); the other: empty, every unit.
  QString unit;
  // The other types only: the department (empty: every one but the excluded one), the last
  // joining date, and the amount range (a zero bound sets none; with a lower bound above zero the
  // employees who canvassed nothing are left out).
  QString department;
  QString excludedDepartment = kContributorsExcludedDepartment;
  QDate joinedBy;
  Money atLeast, atMost;
  Money target;
  WorkingYear year;  // the year the window hands in
};

struct ContributorRow {
  QString unit, unitName, departmentName, code, company, name;
  bool unitMissing = false;  // a unit code the unit master has no row of
  std::optional<QString> product;  // none: the HR row has no product
  qint64 count = 0;
  std::optional<Money> amount;  // none: no enrolment with a scheme amount
  QString groupName() const;    // the department's name, "-" and the product when there is one
};

// The sheets' columns: the other types' report and the voucher employees' one.
namespace ContributorCol {
enum : int { Serial = 1, Name, Department, Target, Count, Amount, Balance, Code, Company, Unit, Columns = Unit };
}  // namespace ContributorCol
namespace VoucherContributorCol {
enum : int { Serial = 1, Code, Name, Department, Unit, Target, Count, Amount, Balance, Columns = Balance };
}  // namespace VoucherContributorCol

class SchemeContributors {
 public:
  explicit SchemeContributors(ContributorFilter f) : f_(std::move(f)) {}
  const ContributorFilter& filter() const { return f_; }

  static int columns(bool voucher) { return voucher ? VoucherContributorCol::Columns : ContributorCol::Columns; }
  // Row 2 is the unit box's name.
  static void layOut(ReportSheet& sheet, bool voucher, const QString& productName, const QString& unitName);
  // One row per employee: by unit, department, product and name (the voucher report without the unit).
  QList<ContributorRow> rows(Db& db) const;
  // The balance of a line: the target less the amount, never below 0.
  Money balance(const ContributorRow& r) const;
  // Title row 3, the groups with their totals (the other types' units under their headings) and
  // the report total. A unit missing from the unit master heads its employees with an empty
  // line; the build says nothing itself, the window reports the units afterwards.
  struct Written {
    int totalRow = 0;           // the report total's row
    QStringList missingUnits;   // in the order of their headings
  };
  Written write(Db& db, ReportSheet& sheet) const;

 private:
  ContributorFilter f_;
};

}  // namespace circ
