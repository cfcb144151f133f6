/*
 * Turns a filter over scheme enrolments into one FROM and WHERE part and reads detail rows,
 * grouped sums or the employees without a matching enrolment from it. tables() builds that part
 * and from() is the same with the scheme master and the canvasser joined. readRows() selects the
 * detail columns in a fixed order, and both row readers pick them up by position. The byte reader
 * can take the names from maps that entryNames() reads beforehand, which spares the server those
 * joins for each enrolment. When entryNames() returns null, the reader is called without maps and
 * the names come joined with the rows.
 */
#include "schemes/core/SchemeEnrolments.h"

#include <QHash>
#include <optional>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

QString hr(const QString& table) { return qualified(Config::hrSchema(), table); }

}  // namespace

// Grouping gives one row per department code, so a code entered twice cannot double the enrolments
// or employees joined to it; the name that sorts first is shown.
QString departmentNamesTable() {
  return "(SELECT dept_code, MIN(dept_name) AS dept_name FROM " + hr("hr_department") + " GROUP BY dept_code)";
}

// An unknown kind gives an empty string, which tables() takes as "no date condition": the period
// is then ignored and enrolments of any date match.
QString enrolmentDateColumn(int dateKind) {
  switch (dateKind) {
    case int(EnrolmentDate::Start): return QStringLiteral("d.sch_from_date");
    case int(EnrolmentDate::End): return QStringLiteral("d.sch_to_date");
    case int(EnrolmentDate::Entry): return QStringLiteral("d.created_date");
    case int(EnrolmentDate::Canvassed): return QStringLiteral("d.sch_can_date");
    default: return {};
  }
}

// Empty parts keep their commas: name "N", first address line "X" and two empty lines give "N,
// X,,".
QString SchemeEnrolmentRow::nameAndAddress() const { return subName + ", " + add1 + "," + add2 + "," + add3; }

// The form for callers that name m or e in their columns or conditions; both aliases are missing
// when tables() is called with smallTables false.
SqlPart SchemeEnrolments::from(const QString& extraJoins, const QString& extraCondition,
                               const QString& enrolmentIndex) const {
  return tables(extraJoins, extraCondition, enrolmentIndex, true);
}

// Placeholders are matched by position, so values are appended to the parameters in the order
// their "?" appear in the text: joins first, then conditions. extraCondition goes last in the
// WHERE, which lets a caller append its own values after the returned ones. extraJoins stands
// before the conditions and has no way to pass values, so it must hold no placeholder.
SqlPart SchemeEnrolments::tables(const QString& extraJoins, const QString& extraCondition,
                                 const QString& enrolmentIndex, bool smallTables) const {
  const WorkingYear& year = f_.year;
  const auto fin = [&year](const QString& table) { return qualified(year.finDb, table); };
  SqlPart p;
  QString& sql = p.sql;
  QVariantList& v = p.params;
  sql = " FROM " + fin("circ_schemedet") + " d" +
        (enrolmentIndex.isEmpty() ? QString() : " FORCE INDEX (" + ident(enrolmentIndex) + ")");
  // An enrolment whose scheme is not in the master drops out through the inner join, while one
  // without a known canvasser stays, with e all NULL. The byte reader's look-ups repeat both
  // effects.
  if (smallTables)
    sql += " JOIN " + fin("circ_schememaster") + " m ON m.sch_code = d.sch_code LEFT JOIN " + hr("hr_employee") +
           " e ON e.emp_slno = d.sch_can_code";
  // The alias s exists only through this join; the agent condition and the agent joins below refer
  // to it.
  if (f_.subscriberUnit) {
    sql += " JOIN " + fin("circ_subscribermaster") + " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ?";
    v << *f_.subscriberUnit;
  }
  // Inner joins again: an enrolment without a shakha of this unit, or whose shakha has no union of
  // this unit, is left out. The unit is bound twice, once for each table.
  if (f_.shakhaUnit) {
    sql += " JOIN " + fin("circ_shakhamaster") + " sk ON sk.shakha_id = d.sch_shakha_code AND sk.unit_code = ? JOIN " +
           fin("circ_union") + " un ON un.union_id = sk.shakha_union AND un.unit_code = ?";
    v << *f_.shakhaUnit << *f_.shakhaUnit;
  }
  // Where the small tables are found here, so is the subscriber's agent (EntryNames::agents).
  if (f_.agentProduct && smallTables) {
    const QString unit = f_.subscriberUnit.value_or(year.unit);
    sql += " JOIN " + fin("circ_agmaster") + " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ? JOIN " +
           fin("circ_agdetails") +
           " ad ON ad.agent_serialno = a.agent_slno AND ad.unit_code = ? AND ad.agent_product_code = ? JOIN " +
           fin("circ_edition") +
           " ed ON ed.edition_code = ad.agent_edition_code AND ed.edition_master_edition = ?"
           " AND ed.edition_product_code = ?";
    // In the order of the placeholders: the unit for a and ad, the product for ad, then the unit
    // and the product for ed.
    v << unit << unit << *f_.agentProduct << unit << *f_.agentProduct;
  }

  // The inner join on the canvasser's unit also removes enrolments whose canvasser is unknown,
  // although e itself is left-joined. It needs e, so this option cannot go with smallTables false.
  if (f_.canvasserDetails)
    sql += " JOIN " + qualified(year.masterDb, "unitmaster") + " cu ON cu.unit_code = e.emp_unit_code LEFT JOIN " +
           departmentNamesTable() + " dp ON dp.dept_code = e.emp_dept_code";

  sql += extraJoins;

  // Each condition is added together with its values; moving one without the other would shift the
  // values of the placeholders after it. All conditions are joined by AND, so a scheme and a
  // scheme list, or a unit and a unit list, narrow each other.
  QStringList where;
  const QString dateColumn = enrolmentDateColumn(f_.dateKind);
  // BETWEEN includes both end values, so a period whose From and To are equal still matches that
  // date.
  if (!dateColumn.isEmpty()) {
    where << dateColumn + " BETWEEN ? AND ?";
    v << f_.from << f_.to;
  }
  if (f_.schemes) where << boundInList("d.sch_code", *f_.schemes, v);
  if (!f_.agent.isEmpty()) {
    where << "s.sub_agent_code = ?";
    v << f_.agent;
  }
  if (!f_.unit.isEmpty()) {
    where << "d.unit_code = ?";
    v << f_.unit;
  }
  if (f_.units) where << boundInList("d.unit_code", *f_.units, v);
  if (f_.canvasserUnits) where << boundInList("e.emp_unit_code", *f_.canvasserUnits, v);
  if (!f_.department.isEmpty()) {
    // Taken literally, blanks included: "=" would let a trailing blank match.
    where << "e.emp_dept_code LIKE ?";
    v << likeLiteral(f_.department);
  }
  // A NULL sch_renewal satisfies neither comparison, so such an enrolment appears only when the
  // renewal choice is neither of these two.
  if (f_.renewal == RenewalChoice::Renewed) where << "d.sch_renewal <> ''";
  if (f_.renewal == RenewalChoice::NotRenewed) where << "d.sch_renewal = ''";
  if (!f_.enrolment.isEmpty()) {
    where << "d.sch_slno = ?";
    v << f_.enrolment;
  }
  if (!f_.scheme.isEmpty()) {
    where << "d.sch_code = ?";
    v << f_.scheme;
  }
  if (!f_.withCancelled) where << "d.sch_cancel_flag = 0";
  // Turns the left join to e into an inner one in effect: enrolments without a canvasser in the HR
  // table go.
  if (f_.employedCanvasser) where << "e.emp_slno IS NOT NULL";
  if (!extraCondition.isEmpty()) where << extraCondition;
  // "1 = 1" keeps the WHERE valid when the filter sets no condition.
  sql += " WHERE " + (where.isEmpty() ? QStringLiteral("1 = 1") : where.join(" AND "));
  return p;
}

// Holds the whole result in memory; forEachRow hands over one row at a time and suits large sets
// better.
QList<SchemeEnrolmentRow> SchemeEnrolments::rows(Db& db) const {
  QList<SchemeEnrolmentRow> out;
  forEachRow(db, [&out](const SchemeEnrolmentRow& r) { out << r; });
  return out;
}

void SchemeEnrolments::forEachRow(Db& db, const std::function<void(const SchemeEnrolmentRow&)>& take) const {
  forEachRow(db, take, SqlPart{});
}

// The running index follows the select list of readRows() exactly, from the row key at 0 to the
// cancel flag at 33. A column added, removed or moved there must be changed here at the same
// place, or the fields after it read their neighbours.
void SchemeEnrolments::forEachRow(Db& db, const std::function<void(const SchemeEnrolmentRow&)>& take,
                                  const SqlPart& narrowed) const {
  readRows(
      db,
      [&take](const BulkReader& q) {
        SchemeEnrolmentRow r;
        int i = 0;
        r.rowKey = q.text(i++);
        r.unit = q.text(i++);
        r.serial = q.text(i++);
        r.scheme = q.text(i++);
        r.schemeName = q.text(i++);
        r.subCode = q.text(i++);
        r.subName = q.text(i++);
        r.add1 = q.text(i++);
        r.add2 = q.text(i++);
        r.add3 = q.text(i++);
        r.phone = q.text(i++);
        r.agentCode = q.text(i++);
        r.entryDate = q.date(i++);
        r.fromDate = q.date(i++);
        r.toDate = q.date(i++);
        r.canvassDate = q.date(i++);
        r.canvasserCode = q.text(i++);
        r.canvasserName = q.text(i++);
        r.regNo = q.text(i++);
        r.payRemarks = q.text(i++);
        r.renewal = q.text(i++);
        r.userName = q.text(i++);
        r.departmentName = q.text(i++);
        r.shakhaName = q.text(i++);
        r.unionName = q.text(i++);
        r.agentName = q.text(i++);
        r.agentLocation = q.text(i++);
        r.editionName = q.text(i++);
        r.schemeAmount = Money::fromVariant(q.value(i++));
        r.netAmount = Money::fromVariant(q.value(i++));
        r.paid = Money::fromVariant(q.value(i++));
        r.chequePaid = Money::fromVariant(q.value(i++));
        r.writeOff = Money::fromVariant(q.value(i++));
        r.cancelled = q.toInt(i++) != 0;
        take(r);
      },
      narrowed, {});
}

// The names that would otherwise be joined to each enrolment, kept as the server's bytes. The maps
// describe one filter, so they belong only to the set whose entryNames() built them.
struct EntryNames {
  struct Scheme {
    QByteArray name;
    Money amount;
  };
  // By the key the server compares the codes by (serverCodeKey).
  QHash<QByteArray, Scheme> schemes;
  QHash<QByteArray, QByteArray> departments;  // the canvasser's department name by his code
  // Keyed by the number itself, so no collation plays a part and SmallTableKeys is not needed.
  QHash<qint64, QByteArray> users;
  // The subscriber's agent by his serial, where the set reads him: of the subscriber unit, with
  // details for the product and an edition of that unit and product (each a row of its table's
  // key, so an agent is one row).
  struct Agent {
    QByteArray name, location, edition;
  };
  // Tells "agents were read" from "the set has no agent product": with it set, even an empty map
  // means that subscribers without a found agent are left out.
  bool withAgents = false;
  QHash<QByteArray, Agent> agents;
};

// Reads the code at `at` and the server's weight of it in the next column, and returns the weight
// as the map key. For a plain ASCII code the key computed here must equal that weight; a single
// difference clears alike_ for good, and entryNames() then gives up its maps. Codes with other
// characters are not compared, as their weight is taken from the server anyway.
QByteArray SmallTableKeys::operator()(const BulkReader& q, int at) {
  const QByteArrayView code = q.bytes(at), weighed = q.bytes(at + 1);
  if (plainAscii(code) && serverCodeKey(code) != weighed) alike_ = false;
  return weighed.toByteArray();
}

// Null means "use the joins". The four options tested first all read e, which the query without
// the small tables does not have, so the maps cannot serve such a set.
std::shared_ptr<const EntryNames> SchemeEnrolments::entryNames(Db& db) const {
  if (f_.canvasserDetails || f_.canvasserUnits || !f_.department.isEmpty() || f_.employedCanvasser) return nullptr;
  const WorkingYear& year = f_.year;
  auto names = std::make_shared<EntryNames>();
  SmallTableKeys keyOf;
  {
    // codeWithWeights fills two columns, the code at 0 and its weight at 1, hence the name at 2
    // and the amount at 3. The amount is cast to text because parseBytes reads it from characters;
    // a NULL amount becomes an empty Money.
    BulkReader q(db, "SELECT " + codeWithWeights("sch_code") + ", sch_name, CAST(sch_amt AS CHAR) FROM " +
                         qualified(year.finDb, "circ_schememaster"));
    while (q.next())
      names->schemes.insert(keyOf(q, 0), {q.bytes(2).toByteArray(), q.isNull(3) ? Money() : Money::parseBytes(q.bytes(3))});
  }
  {
    // The department as the report's join finds it; a canvasser without one shows none.
    BulkReader q(db, "SELECT " + codeWithWeights("e.emp_slno") + ", dp.dept_name FROM " + hr("hr_employee") +
                         " e JOIN " + departmentNamesTable() + " dp ON dp.dept_code = e.emp_dept_code");
    while (q.next()) names->departments.insert(keyOf(q, 0), q.bytes(2).toByteArray());
  }
  {
    BulkReader q(db, "SELECT user_id, user_name FROM " + qualified(year.masterDb, "userdetails"));
    while (q.next()) names->users.insert(q.integer(0), q.bytes(1).toByteArray());
  }
  if (f_.agentProduct) {
    // A unit's agents are some thousands, its year's enrolments a hundred thousand: three
    // look-ups an enrolment on the server cost more than reading them once.
    const QString unit = f_.subscriberUnit.value_or(year.unit);
    const auto fin = [&year](const QString& table) { return qualified(year.finDb, table); };
    // The same joins and conditions as in tables(), with the unit chosen by the same fallback; a
    // change to one must be made to the other, or the two ways of reading would list different
    // enrolments.
    BulkReader q(db,
                 "SELECT " + codeWithWeights("a.agent_slno") + ", a.agent_name, a.agent_location, ed.edition_name FROM " +
                     fin("circ_agmaster") + " a JOIN " + fin("circ_agdetails") +
                     " ad ON ad.agent_serialno = a.agent_slno AND ad.unit_code = ? AND ad.agent_product_code = ? JOIN " +
                     fin("circ_edition") +
                     " ed ON ed.edition_code = ad.agent_edition_code AND ed.edition_master_edition = ?"
                     " AND ed.edition_product_code = ? WHERE a.unit_code = ?",
                 {unit, *f_.agentProduct, unit, *f_.agentProduct, unit});
    names->withAgents = true;
    while (q.next())
      names->agents.insert(keyOf(q, 0), {q.bytes(2).toByteArray(), q.bytes(3).toByteArray(), q.bytes(4).toByteArray()});
  }
  // Another collation than the one serverCodeKey weighs plain ASCII codes by: joined as before.
  if (!keyOf.alike()) return nullptr;
  return names;
}

// Gives the same fields with or without `names`. The text is handed over as views into the current
// row or into the maps, so a taker that keeps any of it after the call must copy it.
void SchemeEnrolments::forEachRowOfEntries(Db& db, const std::function<void(const SchemeEnrolmentBytes&)>& take,
                                           const SqlPart& narrowed, const EntryNames* names) const {
  std::optional<FoundByCode<EntryNames::Scheme>> schemeOf;
  std::optional<FoundByCode<QByteArray>> departmentOf;
  std::optional<FoundByCode<EntryNames::Agent>> agentOf;
  // Without names the finders stay unset and are not touched below, since their use is guarded by
  // `names` and `agentOf`.
  if (names) {
    schemeOf.emplace(names->schemes);
    departmentOf.emplace(names->departments);
    if (names->withAgents) agentOf.emplace(names->agents);
  }
  readRows(
      db,
      [&](const BulkReader& q) {
        // A NULL (the columns the set does not read among them) is empty.
        const auto text = [&q](int c) { return q.isNull(c) ? QByteArrayView() : q.bytes(c); };
        const auto money = [&q](int c) { return q.isNull(c) ? Money() : Money::parseBytes(q.bytes(c)); };
        SchemeEnrolmentBytes r;
        const EntryNames::Scheme* scheme = nullptr;
        if (names) {
          // An enrolment of a scheme the master lacks is left out, as the join to it left it out.
          scheme = (*schemeOf)(q.bytes(3), text(35));
          if (!scheme) return;
          r.schemeName = scheme->name;
          r.schemeAmount = scheme->amount;
          // A canvasser without a department, or an unknown user, leaves the name empty and keeps
          // the row, as the left joins do.
          if (const QByteArray* d = (*departmentOf)(q.bytes(16), text(36))) r.departmentName = *d;
          if (!q.isNull(34))
            if (const auto u = names->users.constFind(q.integer(34)); u != names->users.cend()) r.userName = *u;
          // Columns 37 and 38 are selected only when the filter has an agent product, the same
          // condition under which the agents were read.
          if (agentOf) {
            // A subscriber whose agent the joins do not find is left out, as they left him out.
            const EntryNames::Agent* agent = q.isNull(37) ? nullptr : (*agentOf)(q.bytes(37), text(38));
            if (!agent) return;
            r.agentName = agent->name;
            r.agentLocation = agent->location;
            r.editionName = agent->edition;
          }
        } else {
          // With names passed, these columns are NULL placeholders in the query; here they hold
          // the joined values.
          r.schemeName = text(4);
          r.userName = text(21);
          r.departmentName = text(22);
          r.schemeAmount = money(28);
          r.agentName = text(25);
          r.agentLocation = text(26);
          r.editionName = text(27);
        }
        // Positions are written out because not all columns are used: the row key (0), sch_to_date
        // (14) and the cancel flag (33) are skipped, and the canvasser's code (16) serves only the
        // department look-up.
        r.unit = text(1);
        r.serial = text(2);
        r.scheme = text(3);
        r.subCode = text(5);
        r.subName = text(6);
        r.add1 = text(7);
        r.add2 = text(8);
        r.add3 = text(9);
        r.phone = text(10);
        r.agentCode = text(11);
        r.entryDate = q.date(12);
        r.fromDate = q.date(13);
        r.canvassDate = q.date(15);
        r.canvasserName = text(17);
        r.regNo = text(18);
        r.payRemarks = text(19);
        r.renewal = text(20);
        r.shakhaName = text(23);
        r.unionName = text(24);
        r.netAmount = money(29);
        r.paid = money(30);
        r.chequePaid = money(31);
        r.writeOff = money(32);
        take(r);
      },
      narrowed, kEntryOrderIndex, names != nullptr);
}

// The one detail query behind both readers. Columns that a set does not read are selected as NULL
// instead of being dropped, so a position means the same column for each filter; the look-up
// columns from 34 on stand at the end for that reason. Rows come by entry date, then enrolment
// number, with sch_row_id deciding between equals.
void SchemeEnrolments::readRows(Db& db, const std::function<void(const BulkReader&)>& take, const SqlPart& narrowed,
                                const QString& enrolmentIndex, bool namesHere) const {
  // The two names come with the rows: one join each, not a query per row.
  const QString departments =
      f_.canvasserDetails ? QString() : " LEFT JOIN " + departmentNamesTable() + " dp ON dp.dept_code = e.emp_dept_code";
  // With canvasserDetails, tables() already joins dp, so `departments` is empty then; a second
  // join would repeat the alias and the query would fail. With namesHere neither the departments
  // nor the users are joined.
  SqlPart f = namesHere ? tables({}, narrowed.sql, enrolmentIndex, false)
                        : from(departments + " LEFT JOIN " + qualified(f_.year.masterDb, "userdetails") +
                                   " u ON u.user_id = d.created_by",
                               narrowed.sql, enrolmentIndex);
  // The narrowing condition is the last one in the WHERE, so its values go last; the select list
  // and the ORDER BY bind none.
  f.params << narrowed.params;
  const bool sub = f_.subscriberUnit.has_value();
  const auto subCol = [sub](const char* c) { return sub ? QString("s.") + c : QStringLiteral("NULL"); };
  const auto small = [namesHere](const char* c) { return namesHere ? QStringLiteral("NULL") : QString(c); };
  const QString sql =
      "SELECT " + kRowKey +
      ", d.unit_code, d.sch_slno, d.sch_code, " + small("m.sch_name") + ", d.sch_sub_code, " + subCol("sub_name") + ", " +
      subCol("sub_add1") + ", " + subCol("sub_add2") + ", " + subCol("sub_add3") + ", " + subCol("sub_phone") + ", " +
      subCol("sub_agent_code") +
      ", d.created_date, d.sch_from_date, d.sch_to_date, d.sch_can_date, d.sch_can_code, d.sch_can_name,"
      " d.sch_reg_no, d.sch_pay_remarks, d.sch_renewal, " + small("u.user_name") + ", " + small("dp.dept_name") + ", " +
      (f_.shakhaUnit ? QStringLiteral("sk.shakha_name, un.union_name") : QStringLiteral("NULL, NULL")) + ", " +
      (f_.agentProduct && !namesHere ? QStringLiteral("a.agent_name, a.agent_location, ed.edition_name")
                                     : QStringLiteral("NULL, NULL, NULL")) +
      ", " + small("m.sch_amt") + ", d.sch_net_amt, d.sch_paid_amt, d.sch_chq_paid_amt, d.sch_write_off, d.sch_cancel_flag" +
      (namesHere ? ", d.created_by, " + weighedUnlessAscii("d.sch_code") + ", " + weighedUnlessAscii("d.sch_can_code")
                 : QString()) +
      (namesHere && f_.agentProduct ? ", s.sub_agent_serialno, " + weighedUnlessAscii("s.sub_agent_serialno") : QString()) +
      f.sql +
      " ORDER BY d.created_date, d.sch_slno, d.sch_row_id";
  BulkReader q(db, sql, f.params);
  while (q.next()) take(q);
}

// One row per key. `key`, `columns` and `orderBy` enter the SQL as text and are not bound, so they
// must be SQL expressions, never typed-in values. An extra column should be an aggregate or be
// fixed by the key, as the rows are grouped by the key alone. A NULL amount adds nothing but its
// row still counts: amounts of 500 and NULL give count 2 and sum 500.
QList<EnrolmentSums> sumEnrolments(Db& db, const SchemeEnrolments& set, const QString& key,
                                   const QStringList& columns, const QString& orderBy) {
  const SqlPart f = set.from();
  QString sql = "SELECT " + key + ", COUNT(*), SUM(IFNULL(m.sch_amt, 0)), SUM(IFNULL(d.sch_net_amt, 0)),"
                " SUM(IFNULL(d.sch_paid_amt, 0)), SUM(IFNULL(d.sch_chq_paid_amt, 0))";
  for (const QString& c : columns) sql += ", " + c;
  sql += f.sql + " GROUP BY " + key + " ORDER BY " + orderBy;
  BulkReader q(db, sql, f.params);
  QList<EnrolmentSums> out;
  while (q.next()) {
    EnrolmentSums e;
    e.key = q.text(0);
    e.count = q.integer(1);
    e.schemeAmount = Money::fromVariant(q.value(2));
    e.netAmount = Money::fromVariant(q.value(3));
    e.cashPaid = Money::fromVariant(q.value(4));
    e.chequePaid = Money::fromVariant(q.value(5));
    // The key, the count and the four sums take columns 0 to 5, so the extra ones start at 6.
    for (int i = 0; i < columns.size(); ++i) e.texts << q.text(6 + i);
    out << e;
  }
  return out;
}

// Any unit but the head office stands for itself. The head office comes first, followed by its
// configured canvasser units without repeats: head H with K, H, K configured gives H, K.
QStringList employeeUnitsOf(const QString& unit) {
  const QString head = Config::schemeHeadOfficeUnit();
  if (unit != head) return {unit};
  QStringList out{head};
  for (const QString& u : Config::schemeHeadOfficeCanvasserUnits())
    if (!out.contains(u)) out << u;
  return out;
}

// An employee is listed when no enrolment passing the whole filter carries his code. One with only
// cancelled enrolments is therefore listed unless the filter takes cancelled ones in.
QList<EmployeeRow> employeesWithoutEnrolments(Db& db, const SchemeEnrolments& enrolments, const QStringList& units) {
  // The set's own canvasser join is not wanted here: its enrolments are matched to each employee.
  const SqlPart f = enrolments.from({}, "d.sch_can_code = ee.emp_slno");
  // The subquery stands before the unit list in the text, so the set's values come first and
  // boundInList appends the units after them.
  QVariantList p = f.params;
  // NOT EXISTS: an enrolment without a canvasser code leaves the others listed. An employee whose
  // department the HR table lacks is still listed, under "OTHERS".
  QString sql = "SELECT ee.emp_slno, ee.emp_name, ee.emp_dept_code, dp.dept_name, ee.emp_unit_code FROM " +
                hr("hr_employee") + " ee LEFT JOIN " + departmentNamesTable() +
                " dp ON dp.dept_code = ee.emp_dept_code WHERE NOT EXISTS (SELECT 1" + f.sql + ") AND " +
                boundInList("ee.emp_unit_code", units, p) + " ORDER BY ee.emp_dept_code, ee.emp_name, ee.emp_slno";
  BulkReader q(db, sql, p);
  QList<EmployeeRow> out;
  while (q.next()) {
    EmployeeRow r;
    r.serial = q.text(0);
    r.name = q.isNull(1) ? QStringLiteral("OTHERS") : q.text(1);
    r.departmentCode = q.text(2);
    r.departmentName = q.isNull(3) ? QStringLiteral("OTHERS") : q.text(3);
    r.unit = q.text(4);
    out << r;
  }
  return out;
}

}  // namespace circ
