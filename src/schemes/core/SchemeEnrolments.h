#pragma once
// The scheme enrolments a scheme report covers, as one query: the period on one of an enrolment's
// dates, the chosen schemes, the enrolment's unit, the subscriber's unit and agent, the
// canvasser's department, the renewal state, one enrolment or one scheme. The report rows, the
// grouped reports and the collection measure (SchemeCollections) all read sets of this one query:
// a line's collections come from its own enrolments, or from the wider set whose receipts the
// report counts (the scheme-wise report takes the receipts of cancelled enrolments too).
//
// Tables of the set: d circ_schemedet, m circ_schememaster, e hr_employee (the canvasser, left
// joined), s circ_subscribermaster (where a subscriber unit is given), sk / un the shakha and its
// union, a / ad / ed the subscriber's agent, its details and edition, cu / dp the canvasser's unit
// and department (where asked).
#include <functional>
#include <memory>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/CodeWeights.h"
#include "common/core/WorkingContext.h"
#include "common/core/Money.h"
#include "common/core/SqlPart.h"

namespace circ {

class Db;

// The date of an enrolment that a report period applies to: the positions of the windows' date
// kind lists.
enum class EnrolmentDate { Start = 0, End = 1, Entry = 2, Canvassed = 3 };

enum class RenewalChoice {
  Any,
  Renewed,     // sch_renewal not empty
  NotRenewed,  // sch_renewal empty (a null one is neither)
};

struct EnrolmentFilter {
  int dateKind = 0;  // an EnrolmentDate position; any other value sets no period
  QDate from, to;    // both included
  // The chosen schemes (an empty list chooses none); nullopt: every scheme.
  std::optional<QStringList> schemes;
  QString unit;  // the enrolment's unit; empty: any
  std::optional<QStringList> units;  // the enrolment's unit among these; nullopt: any
  // The canvasser's own unit (hr_employee's) among these; nullopt: any.
  std::optional<QStringList> canvasserUnits;
  // Only enrolments canvassed by an employee of a unit of the unit master (cu, joined), with his
  // department (dp, left joined: no row when the HR schema has none for his department code).
  bool canvasserDetails = false;
  // The subscribers are read in this unit and an enrolment without one there is left out (an
  // empty unit leaves out every enrolment); nullopt: the subscriber is not read.
  std::optional<QString> subscriberUnit;
  QString agent;       // the subscriber's delivering agent; empty: any
  QString department;  // the canvasser's department, compared as typed (a trailing blank counts); empty: any
  RenewalChoice renewal = RenewalChoice::Any;
  QString enrolment;   // one enrolment number; empty: any
  QString scheme;      // one scheme; empty: any
  bool withCancelled = false;
  bool employedCanvasser = false;  // only enrolments whose canvasser is an employee of the HR schema
  // Only enrolments with a shakha of this unit whose union is of this unit too; nullopt: no shakha read.
  std::optional<QString> shakhaUnit;
  // Only subscribers whose agent (of the subscriber unit) has details for this product and an
  // edition of that unit and product; nullopt: the agent is not read.
  std::optional<QString> agentProduct;
  // Where the enrolments are read: the year the window hands in (a build on a worker reads it, not
  // the working context).
  WorkingYear year;
};

// One enrolment as the detailed reports show it.
struct SchemeEnrolmentRow {
  QString rowKey;  // the enrolment row's own key (as SchemeEnrolments::kRowKey gives it)
  QString unit, serial, scheme, schemeName, subCode;
  QString subName, add1, add2, add3, phone, agentCode;
  QDate entryDate, fromDate, toDate, canvassDate;
  QString canvasserCode, canvasserName, regNo, payRemarks, renewal;
  QString userName, departmentName;
  QString shakhaName, unionName;
  QString agentName, agentLocation, editionName;
  Money schemeAmount, netAmount, paid, chequePaid, writeOff;
  bool cancelled = false;

  // The Amount of a detailed row: the scheme's amount, or for the evening paper the enrolment's
  // net amount unless that is 0.
  Money amount(bool eveningPaper) const { return eveningPaper && !netAmount.isZero() ? netAmount : schemeAmount; }
  // "name, add1,add2,add3" (a missing part adds nothing).
  QString nameAndAddress() const;
};

// The same row as the driver left it: its texts its UTF-8 bytes (empty for NULL), valid only
// while the row is taken. For a reading of hundreds of thousands of rows that writes the texts
// as they came: a text made of each value and made back into bytes costs more than the reading.
struct SchemeEnrolmentBytes {
  QByteArrayView unit, serial, scheme, schemeName, subCode;
  QByteArrayView subName, add1, add2, add3, phone, agentCode;
  QDate entryDate, fromDate, canvassDate;
  QByteArrayView canvasserName, regNo, payRemarks, renewal, userName, departmentName, shakhaName, unionName;
  QByteArrayView agentName, agentLocation, editionName;
  Money schemeAmount, netAmount, paid, chequePaid, writeOff;

  Money amount(bool eveningPaper) const { return eveningPaper && !netAmount.isZero() ? netAmount : schemeAmount; }
};

class BulkReader;

// The names a row of entries takes from the small tables (scheme, canvasser's department, user,
// the subscriber's agent and edition where the set reads them), read once for all the stretches
// of a report and found here: joined per row they cost the server a look-up each an enrolment.
// Opaque; SchemeEnrolments::entryNames reads them.
struct EntryNames;

class SchemeEnrolments {
 public:
  explicit SchemeEnrolments(EnrolmentFilter filter) : f_(std::move(filter)) {}
  const EnrolmentFilter& filter() const { return f_; }

  // " FROM ... WHERE ...": the set's tables and conditions with their values; `extraJoins` (joins
  // without values) stand after the set's own, `extraCondition` (without values) is one more
  // condition of the WHERE, which is always there; `enrolmentIndex` (an index of
  // circ_schemedet) is the one the enrolments are read by, where given.
  SqlPart from(const QString& extraJoins = {}, const QString& extraCondition = {},
               const QString& enrolmentIndex = {}) const;
  // The rows in entry order (entry date, then enrolment number), with the canvasser's
  // department name and the name of the user who entered each.
  QList<SchemeEnrolmentRow> rows(Db& db) const;
  // The same rows one at a time, in the same order, none kept: a large unit's year of them held
  // at once costs hundreds of megabytes.
  void forEachRow(Db& db, const std::function<void(const SchemeEnrolmentRow&)>& take) const;
  // The same for the rows that also meet `narrowed` (a condition over the set's tables with its
  // values): a stretch of the set read on a connection of its own.
  void forEachRow(Db& db, const std::function<void(const SchemeEnrolmentRow&)>& take, const SqlPart& narrowed) const;
  // The same for a stretch of entry dates (`narrowed` over d.created_date alone): read through
  // the index of the entry order, which gives the rows in the set's order as they are read. The
  // server would otherwise read the whole table and sort the stretch, for every stretch.
  // `names` (entryNames, read beforehand) finds the small tables' names here; null: joined.
  void forEachRowOfEntries(Db& db, const std::function<void(const SchemeEnrolmentBytes&)>& take,
                           const SqlPart& narrowed, const EntryNames* names = nullptr) const;
  // The small tables' names for forEachRowOfEntries, one statement each; null where the set's
  // conditions need the canvasser joined (his unit or department, employed canvassers only).
  std::shared_ptr<const EntryNames> entryNames(Db& db) const;

  // The index of circ_schemedet in the entry order (created_date, sch_slno, then the row id).
  static inline const QString kEntryOrderIndex = QStringLiteral("ix_sch_entry_order");

  // The key of one enrolment row, as SQL over the set's tables.
  static inline const QString kRowKey = QStringLiteral("CAST(d.sch_row_id AS CHAR)");

 private:
  // The rows' statement run, each row handed on as the reader holds it.
  // `namesHere`: the scheme, canvasser and user are not joined; their codes come as columns 3, 16
  // and 34, with the server's weights of the first two (for codes not plain ASCII) as 35 and 36;
  // nor is the subscriber's agent, where asked: his serial and its weights as 37 and 38.
  void readRows(Db& db, const std::function<void(const BulkReader&)>& take, const SqlPart& narrowed,
                const QString& enrolmentIndex, bool namesHere = false) const;
  // from() without the scheme master and the canvasser where `smallTables` is false.
  SqlPart tables(const QString& extraJoins, const QString& extraCondition, const QString& enrolmentIndex,
                 bool smallTables) const;

  EnrolmentFilter f_;
};

// The keys of a small table's rows read with codeWithWeights (at columns `at` and `at + 1`):
// alike() stays true while every plain ASCII code's weights are those serverCodeKey gives, which
// a collation other than the one it weighs by would not give.
class SmallTableKeys {
 public:
  QByteArray operator()(const BulkReader& q, int at);
  bool alike() const { return alike_; }

 private:
  bool alike_ = true;
};
// A small table's rows (by serverCodeKey) found by a code as read, each code's row kept once
// found: a reading's codes are few, its rows many. Null where none.
template <typename Value>
class FoundByCode {
 public:
  explicit FoundByCode(const QHash<QByteArray, Value>& table) : table_(&table) {}
  const Value* operator()(QByteArrayView code, QByteArrayView weighed) {
    const auto it = found_.constFind(QByteArray::fromRawData(code.data(), code.size()));
    if (it != found_.cend()) return *it;
    const auto row = table_->constFind(serverCodeKey(code, weighed));
    const Value* v = row == table_->cend() ? nullptr : &*row;
    found_.insert(code.toByteArray(), v);
    return v;
  }

 private:
  const QHash<QByteArray, Value>* table_;
  QHash<QByteArray, const Value*> found_;
};

// The enrolments of a set summed per key.
struct EnrolmentSums {
  QString key;
  QStringList texts;  // the asked columns
  qint64 count = 0;
  Money schemeAmount, netAmount, cashPaid, chequePaid;  // sums of sch_amt, sch_net_amt and the payments
};
// One grouped query: per `key` (SQL over the set's tables) its sums and `columns` (SQL giving one
// value per key), in the order of `orderBy`.
QList<EnrolmentSums> sumEnrolments(Db& db, const SchemeEnrolments& set, const QString& key,
                                   const QStringList& columns, const QString& orderBy);

// The column of circ_schemedet (as d) that a date kind compares; empty for none.
QString enrolmentDateColumn(int dateKind);

// The HR departments as a derived table (dept_code, dept_name), one name per code: the HR schema
// may hold a code once per company.
QString departmentNamesTable();

// The employees of `units` (hr_employee of the HR schema, with a department there) who
// canvassed none of the enrolments of the set, by department code and name.
struct EmployeeRow {
  QString serial, name, departmentCode, departmentName, unit;
};
QList<EmployeeRow> employeesWithoutEnrolments(Db& db, const SchemeEnrolments& enrolments, const QStringList& units);

// The units whose employees a list of unit `unit` names: the head office's list also names the
// units whose canvassers' receipts the head office takes (settings SchemeHeadOfficeUnit,
// SchemeHeadOfficeCanvasserUnits); any other text names itself.
QStringList employeeUnitsOf(const QString& unit);

}  // namespace circ
