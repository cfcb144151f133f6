/*
 * Builds and runs the queries behind the order list, the approval list and its summary, and
 * prepares the lookups for agents, sale types and subscribers. A list query starts as fixed SQL
 * with its bound values; Conditions then appends the chosen filters to both, so text and values
 * stay in step. The order list is cut into stretches of codes that are read at once into separate
 * blocks and chained under one running serial, while the approval list is read in a single pass.
 * Rows are read by position, so each select list is tied to the code that reads it.
 */
#include "othersales/core/OtherSalesList.h"

#include <QHash>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/WorkingContext.h"

namespace circ::othersales {

namespace {

// "ram" becomes "%ram%" and is found anywhere in the column; an empty text becomes "%%", which
// matches every value except NULL.
QString contains(const QString& typed) { return "%" + likeLiteral(typed) + "%"; }

// The filter conditions the lists share, appended to a query with its bound values.
struct Conditions {
  // Both members refer to the caller's variables, so conditions land directly in its query. That
  // query must already hold its first condition, as each addition begins with AND, and nothing
  // such as ORDER BY may follow it yet.
  QString& sql;
  QVariantList& params;
  void add(const QString& cond, const QVariantList& values = {}) {
    sql += " AND " + cond;
    params += values;
  }
  // An empty box adds nothing. Code and name of the subscriber match on a part, sale type and
  // agent code only as a whole. The conditions use the aliases j and s, so the query must join
  // both. As s is left joined in the lists, a subscriber condition also drops orders without a row
  // in s, because LIKE on NULL is not true.
  void boxes(const QString& saleType, const QString& subCode, const QString& subName, const QString& agentCode) {
    if (!saleType.isEmpty()) add("j.jx_copy_type = ?", {saleType});
    if (!subCode.isEmpty()) add("s.sub_code LIKE ?", {contains(subCode)});
    if (!subName.isEmpty()) add("s.sub_name LIKE ?", {contains(subName)});
    if (!agentCode.trimmed().isEmpty()) add("j.jx_agent_code = ?", {agentCode.trimmed()});
  }
  // Both end days are included. Once a range is set, rows with NULL in the column drop out;
  // without one they stay.
  void range(const std::optional<DayRange>& r, const QString& column) {
    if (r) add(column + " BETWEEN ? AND ?", {sqlDate(r->from), sqlDate(r->to)});
  }
};

// The C locale keeps the result the same whatever the machine's regional settings are. An invalid
// date gives an empty text.
QString dayText(const QDate& d, const QString& format) {
  return d.isValid() ? QLocale::c().toString(d, format) : QString();
}

// The order list's fields, in its column order from Code on, straight into `block`'s cells,
// every text stored once; the few hundred days are written out once each.
void readOrderRows(Db& db, const QString& sql, const QVariantList& params, const CellStyle& look, ListBlock& block) {
  namespace C = OrderListCol;
  const int kind = block.addRowKind(std::vector<CellStyle>(size_t(C::TokenNo), look));
  // Maps a Julian day to the number of its text in the block. A day that occurs in 5,000 rows is
  // formatted at the first of them, and the others only refer to that number.
  QHash<qint64, quint32> days;
  // A few stretches are read at once: each reader's buffers kept small.
  BulkReader q(db, sql, params, 128);
  while (q.next()) {
    block.startRow(kind);
    for (int c = C::Code; c <= C::TokenNo; ++c) {
      // Code is field 0 of the query, so the select list in orderListBlock must run exactly as
      // OrderListCol does from Code to TokenNo.
      const int field = c - C::Code;
      // The date columns are taken as one unbroken range, from FromDate to CanvassedDate; a column
      // of another type placed between them would be read as a date.
      if (c >= C::FromDate && c <= C::CanvassedDate) {
        const QDate d = q.date(field);
        // A NULL date, such as the end date of an order without the end flag, leaves its cell
        // without text.
        if (!d.isValid()) continue;
        auto it = days.find(d.toJulianDay());
        if (it == days.end()) it = days.insert(d.toJulianDay(), block.textNumber(shortDate(d).toUtf8()));
        block.textNumbered(c, *it);
      } else if (c == C::Copies) {
        block.text(c, QByteArrayView(QByteArray::number(q.integer(field))));
      } else {
        block.text(c, q.bytes(field));
      }
    }
  }
  block.finish();
}

// Blocks of rows shown end to end with the row's number from 1 as a number in `column`.
class SerialRows : public ChainedRows {
 public:
  explicit SerialRows(int column) : column_(column) {}
  // The serial is worked out from the position in the whole chain and not stored, since a block
  // filled alongside others cannot know how many rows come before it. With blocks of 500 and 480
  // rows, the second block's first row is row 500 and shows 501.
  Cell cell(int row, int column) const override {
    Cell out = ChainedRows::cell(row, column);
    if (column == column_ && row >= 0 && row < rowCount()) {
      out.kind = ReportSheet::CellKind::Number;
      out.number = row + 1;
    }
    return out;
  }
  // The last serial is the widest, counted as a block counts its numbers.
  double widestText(int column) const override {
    if (column != column_) return ChainedRows::widestText(column);
    // Must come before the style lookup, which would otherwise ask for the cell of row -1.
    if (rowCount() == 0) return 0;
    // For 12,345 rows in a font of size 12 this gives 5 digits * 12 / 10 = 6.
    const double size = styles()[size_t(cell(rowCount() - 1, column).style)].font.size;
    return QString::number(rowCount()).size() * size / 10.0;
  }

 private:
  int column_;
};

}  // namespace

// CONCAT returns NULL as soon as one part is NULL, hence the COALESCE around each line. The
// separators stay even for missing lines: 'A', NULL, 'C' gives 'A , ,C'.
QString addressColumns(const QString& a) {
  return "CONCAT(COALESCE(" + a + ".sub_add1, ''), ' ,', COALESCE(" + a + ".sub_add2, ''), ' ,', COALESCE(" + a +
         ".sub_add3, ''))";
}

// Adds the subscriber as another unit keeps it, under the alias o. The text must follow the joins
// of j and s, whose columns it uses, and it brings one question mark for the product, which the
// caller binds at that position. The inner joins inside mean that a subscriber without an agent,
// or whose agent has no account for the product, is not found. While s has a name the IF yields
// NULL, which equals nothing, and all columns of o are NULL.
QString otherUnitSubscriberJoin(const QString& unitExpr, const QString& schema) {
  const auto year = [&schema](const char* table) { return qualified(schema, table); };
  return " LEFT JOIN (SELECT s2.unit_code, s2.sub_code, s2.sub_name, s2.sub_phone, " + addressColumns("s2") +
         " AS addr, g2.agent_code, a2.agent_name FROM " + year("circ_subscribermaster") + " s2 JOIN " +
         year("circ_agmaster") + " a2 ON a2.unit_code = s2.unit_code AND a2.agent_slno = s2.sub_agent_serialno JOIN " +
         year("circ_agdetails") +
         " g2 ON g2.unit_code = s2.unit_code AND g2.agent_serialno = a2.agent_slno AND g2.agent_product_code = ?) o"
         // No key at all while the working unit keeps the subscriber: no lookup is made.
         " ON o.unit_code = IF(s.sub_name IS NULL, " + unitExpr + ", NULL) AND o.sub_code = j.jx_sub_code";
}

// Goes from an employee's serial to the department, using the alias plus "_e" for the employee:
// "dc" also takes "dc_e". Two uses in one query therefore need different aliases. Grouping by
// dept_code leaves one row per department, so a code stored twice cannot double the orders. A NULL
// serial matches no employee, and the order stays with an empty department.
QString departmentJoin(const QString& alias, const QString& employeeSlno, const QString& hr) {
  const QString e = alias + "_e";
  return " LEFT JOIN " + qualified(hr, "hr_employee") + " " + e + " ON " + e + ".emp_slno = " + employeeSlno +
         " LEFT JOIN (SELECT dept_code, MIN(dept_name) AS dept_name FROM " + qualified(hr, "hr_department") +
         " GROUP BY dept_code) " + alias + " ON " + alias + ".dept_code = " + e + ".emp_dept_code";
}

// Tells two cases apart: no department joined gives NULL, a department whose name is NULL gives
// '0'.
QString departmentName(const QString& alias) {
  return "IF(" + alias + ".dept_code IS NULL, NULL, COALESCE(" + alias + ".dept_name, '0'))";
}

// Works in three steps: build the filtered query once, cut the unit's codes into stretches, then
// run the query for each stretch and chain the blocks. The SQL and its values are complete before
// the cutting starts, so each stretch carries the same filters.
std::shared_ptr<SheetRows> orderListBlock(Db& db, const OrderListFilter& f, const WorkingYear& working,
                                          const CellStyle& look, int ordersPerStretch) {
  const auto year = [&working](const QString& t) { return qualified(working.finDb, t); };
  // The product comes first because the first question mark in the text is the one inside
  // otherUnit; the unit and product of the WHERE are added after it.
  QVariantList p{working.product};
  // The subscriber kept by the unit of the order's serial, with its agent.
  const QString otherUnit = otherUnitSubscriberJoin("SUBSTRING(j.jx_slno, 3, 3)", working.finDb);
  const QString crm = working.crmDb;
  // The columns stand in the order of OrderListCol from Code on. The sale type is an inner join,
  // so an order whose type has no row is not listed, while missing subscribers, agents and call
  // records only leave fields empty. The other unit is taken from characters 3 to 5 of jx_slno:
  // 'AB012345' gives '012'.
  QString sql =
      "SELECT j.jx_code, t.copy_name, IF(COALESCE(s.sub_name, '') <> '', s.sub_name, o.sub_name),"
      " IF(COALESCE(s.sub_name, '') <> '', " + addressColumns("s") + ", CONCAT(o.addr, ' ')),"
      " CONCAT('    ', COALESCE(IF(COALESCE(s.sub_name, '') <> '', s.sub_phone, o.sub_phone), '')),"
      " j.jx_copies, j.jx_start_date, IF(j.jx_end_flag = 1, j.jx_end_date, NULL), j.created_date, j.jx_can_date,"
      " IF(COALESCE(s.sub_name, '') <> '', j.jx_agent_code, o.agent_code),"
      " IF(COALESCE(s.sub_name, '') <> '', a.agent_name, o.agent_name),"
      " IF(j.jx_copies = 0, 'Paused', 'Live'), j.jx_sub_code, j.jx_reg_no, j.jx_can_name,"
      " IF(j.jx_can_by = 4, dc.dept_name, NULL), j.jx_service_name, ds.dept_name,"
      " si.status_name, IF(cr.crm_level IS NOT NULL AND cr.crm_level <> 1, sf.status_name, NULL),"
      " ri.res_desc, rf.res_desc, cr.token_no FROM " +
      year("circ_jx") + " j JOIN " + qualified(working.finDb, "copytypemaster") +
      " t ON t.copy_code = j.jx_copy_type LEFT JOIN " + year("circ_subscribermaster") +
      " s ON s.sub_code = j.jx_sub_code AND s.unit_code = j.unit_code LEFT JOIN " + year("circ_agmaster") +
      " a ON a.agent_slno = j.jx_agent_slno AND a.unit_code = j.unit_code" + otherUnit +
      departmentJoin("dc", "IF(j.jx_can_by = 4, j.jx_can_code, NULL)", working.hrDb) + departmentJoin("ds", "j.jx_service_code", working.hrDb) +
      // One call record per order: the one with the highest token among those carrying its code
      // (an anti-join on the code's index, rather than a subquery run twice per order).
      " LEFT JOIN " + qualified(crm, "crm_master") + " cr ON cr.crm_scheme_code = j.jx_code AND NOT EXISTS (SELECT 1 FROM " +
      qualified(crm, "crm_master") + " x WHERE x.crm_scheme_code = cr.crm_scheme_code AND x.token_no > cr.token_no)"
      " LEFT JOIN " + qualified(crm, "crm_status") + " si ON si.status_code = cr.crm_init_entry_status"
      " LEFT JOIN " + qualified(crm, "crm_status") + " sf ON sf.status_code = cr.crm_entry_status"
      " LEFT JOIN " + qualified(crm, "crm_response") + " ri ON ri.res_code = cr.crm_init_res_code"
      " LEFT JOIN " + qualified(crm, "crm_response") + " rf ON rf.res_code = cr.crm_res_code"
      " WHERE j.unit_code = ? AND j.jx_cancel_flag = 0 AND j.jx_pdt_code = ?";
  p << working.unit << working.product;
  Conditions w{sql, p};
  w.boxes(f.saleType, f.subCode, f.subName, f.agentCode);
  // The two switches exclude each other; with both set no order can match and the list is empty.
  if (f.avoidPaused) w.add("j.jx_copies <> 0");
  if (f.pausedAlone) w.add("j.jx_copies = 0");
  w.range(f.canvassed, "j.jx_can_date");
  w.range(f.created, "j.created_date");
  w.range(f.start, "j.jx_start_date");
  w.range(f.end, "j.jx_end_date");

  // A large unit's orders are read in stretches of their codes at once, each stretch on a
  // connection of its own into a block of its own, the blocks shown end to end: the server's
  // joins of every order take seconds on one connection. The stretches' bounds are codes of the
  // unit's orders in the server's order, so the stretches meet without a gap or an overlap.
  QStringList bounds;  // the first code of each stretch after the first
  {
    // Takes all codes of the unit, including orders the filters will leave out. Bounds need only
    // be codes in the server's order, so stretches may hold different numbers of listed rows.
    QStringList codes;
    BulkReader q(db, "SELECT jx_code FROM " + year("circ_jx") + " WHERE unit_code = ? ORDER BY jx_code",
                 {working.unit});
    while (q.next()) codes << q.text(0);
    // With 12,000 codes and 5,000 per stretch this gives 2 pieces, if the connections allow it,
    // and the one bound is codes[6000]. The inner max prevents a division by zero, and the lower
    // limit of 1 leaves a unit without orders with one stretch and no bound.
    const qsizetype pieces = std::clamp<qsizetype>(codes.size() / std::max(ordersPerStretch, 1), 1,
                                                   kPooledReadConnections + 1);
    for (qsizetype i = 1; i < pieces; ++i) bounds << codes[codes.size() * i / pieces];
  }
  namespace C = OrderListCol;
  // There is one block more than there are bounds, since n bounds separate n + 1 stretches.
  std::vector<std::shared_ptr<ListBlock>> blocks;
  for (qsizetype i = 0; i <= bounds.size(); ++i) blocks.push_back(std::make_shared<ListBlock>(C::TokenNo));
  std::vector<DbRead> reads;
  for (qsizetype i = 0; i <= bounds.size(); ++i) {
    QString stretch = sql;
    // Each stretch works on its own copy of text and values. It includes its lower bound and
    // excludes its upper one, so the code at a bound belongs to the later stretch. The first has
    // no lower and the last no upper limit, which places codes stored after the bounds were read
    // as well.
    QVariantList values = p;
    if (i > 0) {
      stretch += " AND j.jx_code >= ?";
      values << bounds[i - 1];
    }
    if (i < bounds.size()) {
      stretch += " AND j.jx_code < ?";
      values << bounds[i];
    }
    // Sorting inside the stretch is enough for the whole list, because the blocks are chained in
    // the order of their bounds.
    stretch += " ORDER BY j.jx_code";
    // Text, values and block are captured by value, `look` by reference, so the reads must be
    // finished before this function returns. Each read fills only its own block, so the readers
    // share no rows.
    reads.push_back([block = blocks[size_t(i)], stretch, values, &look](Db& conn) {
      readOrderRows(conn, stretch, values, look, *block);
    });
  }
  runReadsAtOnce(db, reads);
  auto rows = std::make_shared<SerialRows>(C::SlNo);
  // Added in the order of the stretches, whichever read finished first; the serials and the
  // sorting by code depend on this.
  for (auto& b : blocks) rows->add(std::move(b));
  return rows;
}

// The same rows as plain texts, without the serial column: the loop starts at Code, so the first
// text of a row is the order's code.
QList<QStringList> orderListRows(Db& db, const OrderListFilter& f, const WorkingYear& working) {
  const std::shared_ptr<SheetRows> block = orderListBlock(db, f, working);
  QList<QStringList> out;
  out.reserve(block->rowCount());
  for (int r = 0; r < block->rowCount(); ++r) {
    QStringList row;
    for (int c = OrderListCol::Code; c <= OrderListCol::TokenNo; ++c) row << block->cell(r, c).text;
    out << row;
  }
  return out;
}

// One query returns 27 fields: 0 to 25 are the shown columns, and 26 is the raw decision flag,
// kept beside them in the row.
QList<ApprovalRow> approvalListRows(Db& db, const ApprovalFilter& f, const WorkingYear& working) {
  const auto year = [&working](const QString& t) { return qualified(working.finDb, t); };
  // Bound first for the question mark in otherUnitSubscriberJoin, which stands before those of the
  // WHERE.
  QVariantList p{working.product};
  const QString users = qualified(working.masterDb, "userdetails");
  // The first matching WHEN names the status: flag 1, started, 0 copies gives 'Paused', and the
  // same with 5 copies 'BILLED'. Flag 0 falls through to an empty text. Orders with jx_crm_flag 3
  // are left out whatever status is chosen.
  QString sql =
      "SELECT t.copy_name, j.jx_code,"
      " CASE WHEN j.jx_crm_flag = 1 AND j.jx_start_flag = 0 THEN 'APPROVED'"
      " WHEN j.jx_crm_flag = 1 AND j.jx_start_flag = 1 AND j.jx_copies > 0 THEN 'BILLED'"
      " WHEN j.jx_crm_flag = 1 AND j.jx_start_flag = 1 AND j.jx_copies = 0 THEN 'Paused'"
      " WHEN j.jx_crm_flag = 2 THEN 'REJECTED' WHEN j.jx_crm_flag = 4 THEN 'PENDING' ELSE '' END,"
      " j.jx_can_date, j.created_date, IF(s.sub_name IS NOT NULL, s.sub_name, o.sub_name),"
      " IF(s.sub_name IS NOT NULL, " + addressColumns("s") + ", IF(o.sub_code IS NULL, NULL, CONCAT(o.addr, ' '))),"
      " IF(s.sub_name IS NOT NULL OR o.sub_code IS NOT NULL,"
      " CONCAT('    ', COALESCE(IF(s.sub_name IS NOT NULL, s.sub_phone, o.sub_phone), '')), NULL),"
      " j.jx_copies, IF(j.jx_start_flag = 1, j.jx_start_date, NULL),"
      " IF(s.sub_name IS NOT NULL, j.jx_agent_code, o.agent_code), IF(s.sub_name IS NOT NULL, a.agent_name, o.agent_name),"
      " IF(j.jx_copies = 0, 'Paused', 'Live'), j.jx_sub_code, j.jx_reg_no, j.jx_can_name,"
      " IF(j.jx_can_by = 4, " + departmentName("dc") + ", NULL), um.user_name, j.jx_crm_date, j.jx_comment, uc.user_name,"
      " j.jx_crc_date, j.jx_circ_comment, uu.user_name, j.jx_cc_date,"
      " CASE j.jx_type WHEN 0 THEN 'Fresh' WHEN 1 THEN 'Retained' ELSE '' END, j.jx_crm_flag FROM " +
      year("circ_jx") + " j JOIN " + year("copytypemaster") + " t ON t.copy_code = j.jx_copy_type LEFT JOIN " +
      year("circ_subscribermaster") + " s ON s.sub_code = j.jx_sub_code AND s.unit_code = j.unit_code LEFT JOIN " +
      year("circ_agmaster") + " a ON a.agent_slno = j.jx_agent_slno AND a.unit_code = j.unit_code" +
      // The unit an entry's code names keeps its subscriber when the working unit does not.
      otherUnitSubscriberJoin("SUBSTRING(j.jx_code, 3, 3)", working.finDb) + departmentJoin("dc", "IF(j.jx_can_by = 4, j.jx_can_code, NULL)", working.hrDb) +
      " LEFT JOIN " + users + " um ON um.user_id = j.jx_crm_by LEFT JOIN " + users +
      " uc ON uc.user_id = j.jx_crc_by LEFT JOIN " + users + " uu ON uu.user_id = j.jx_cc_by" +
      " WHERE j.unit_code = ? AND j.jx_cancel_flag = 0 AND j.jx_pdt_code = ? AND j.jx_crm_flag <> 3";
  p << working.unit << working.product;
  Conditions w{sql, p};
  w.boxes(f.saleType, f.subCode, f.subName, f.agentCode);
  // Approved asks for orders not yet started, Billed for started ones. Billed does not test the
  // copies, so it also brings the rows whose status column reads 'Paused'. Any other option adds
  // no condition.
  switch (f.status) {
    case StatusOption::UnApproved: w.add("j.jx_crm_flag = 0"); break;
    case StatusOption::Approved: w.add("j.jx_crm_flag = 1 AND j.jx_start_flag = 0"); break;
    case StatusOption::Rejected: w.add("j.jx_crm_flag = 2"); break;
    case StatusOption::Pending: w.add("j.jx_crm_flag = 4"); break;
    case StatusOption::Billed: w.add("j.jx_crm_flag = 1 AND j.jx_start_flag = 1"); break;
    default: break;
  }
  w.range(f.canvassed, "j.jx_can_date");
  w.range(f.created, "j.created_date");
  w.range(f.start, "j.jx_start_date");
  if (f.type == TypeOption::Fresh) w.add("j.jx_type = 0");
  if (f.type == TypeOption::Retained) w.add("j.jx_type = 1");
  // Has to come after the last condition, since Conditions only appends at the end of the text.
  sql += " ORDER BY j.jx_code";

  BulkReader q(db, sql, p);
  QList<ApprovalRow> out;
  while (q.next()) {
    ApprovalRow r;
    r.columns.reserve(26);
    for (int i = 0; i < 26; ++i) {
      switch (i) {
        // The case numbers are positions in the select list: the canvassing, creation and start
        // dates here, the dates of the decision and the two comments below in their own format. A
        // column inserted into the query moves these numbers, the count of 26 and the index of the
        // flag.
        case 3: case 4: case 9: r.columns << shortDate(q.date(i)); break;
        case 18: case 21: case 24: r.columns << dayText(q.date(i), "dd-MM-yyyy"); break;
        default: r.columns << q.text(i);
      }
    }
    r.crmFlag = q.toInt(26);
    out << r;
  }
  return out;
}

// `where` is pasted in as text and its question marks are filled from `params` in order. Only
// circ_jx is read, under the alias j, so conditions on other tables cannot be used. Orders with a
// NULL date or name are grouped together like any other value.
QList<SummaryGroup> canvassSummary(Db& db, const QString& where, const QVariantList& params, const WorkingYear& working) {
  // A large unit has nearly one group an order, each holding a canvasser's name of up to 150
  // characters: a table of the groups outgrows the server's memory for temporary tables and is
  // written to disk. The orders sorted in the groups' own order are counted as they come instead.
  // The groups, as many as a hundred thousand, are read in blocks.
  BulkReader q(db,
               "SELECT SQL_BIG_RESULT j.jx_can_date, j.jx_can_name, COUNT(*) FROM " +
                   qualified(working.finDb, "circ_jx") + " j WHERE " + where +
                   " GROUP BY j.jx_can_date, j.jx_can_name ORDER BY j.jx_can_date, j.jx_can_name",
               params);
  QList<SummaryGroup> out;
  while (q.next()) out << SummaryGroup{q.date(0), q.text(1), q.toInt(2)};
  return out;
}

// Here `sql` is only the text after WHERE, which canvassSummary completes. The filter's boxes are
// not applied, as their subscriber conditions need the alias s. Approved counts orders with flag 1
// whether started or not, where approvalListRows takes only those not started.
QList<SummaryGroup> approvalSummary(Db& db, const ApprovalFilter& f, const WorkingYear& working) {
  QString sql = "j.unit_code = ? AND j.jx_pdt_code = ? AND j.jx_cancel_flag = 0 AND j.jx_crm_flag <> 3";
  QVariantList p{working.unit, working.product};
  Conditions w{sql, p};
  if (f.status == StatusOption::UnApproved) w.add("j.jx_crm_flag = 0");
  if (f.status == StatusOption::Approved) w.add("j.jx_crm_flag = 1");
  if (f.status == StatusOption::Rejected) w.add("j.jx_crm_flag = 2");
  w.range(f.canvassed, "j.jx_can_date");
  w.range(f.created, "j.created_date");
  w.range(f.start, "j.jx_start_date");
  return canvassSummary(db, sql, p, working);
}

std::optional<SubscriberAgent> subscriberAgent(Db& db, const QString& subCode, const WorkingYear& working) {
  const auto year = [&working](const QString& t) { return qualified(working.finDb, t); };
  // The EXISTS belongs to the join and not to the WHERE: an agent without an account is dropped,
  // but the subscriber's row remains and its name can still be returned.
  QSqlQuery q = db.query(
      "SELECT s.sub_name, s.sub_agent_code, s.sub_agent_serialno, a.agent_name, a.agent_location FROM " +
          year("circ_subscribermaster") + " s LEFT JOIN " + year("circ_agmaster") +
          " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = s.unit_code"
          // An agent without a product account of the unit is not taken.
          " AND EXISTS (SELECT 1 FROM " + year("circ_agdetails") +
          " d WHERE d.agent_serialno = a.agent_slno AND d.unit_code = a.unit_code)"
          " WHERE s.sub_code = ? AND s.unit_code = ?",
      {subCode, working.unit});
  if (!q.next()) return std::nullopt;
  SubscriberAgent r{q.value(0).toString()};
  // A NULL agent name is the sign that no agent was joined. The result then holds only the
  // subscriber's name, and the last field is set to true only when an agent was found.
  if (!q.value(3).isNull())
    r = {r.subName, q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), true};
  return r;
}

LookupRequest listAgentLookup(const QString& typed, const WorkingYear& working) {
  const auto year = [&working](const QString& t) { return qualified(working.finDb, t); };
  LookupRequest r;
  // The inner join limits the list to agents with an account for the working product. The typed
  // text is bound twice, once for the code and once for the name.
  r.sql = "SELECT g.agent_code, a.agent_name, g.agent_serialno FROM " + year("circ_agmaster") + " a JOIN " +
          year("circ_agdetails") +
          " g ON g.agent_serialno = a.agent_slno AND g.unit_code = a.unit_code"
          " WHERE a.unit_code = ? AND g.agent_product_code = ? AND (g.agent_code LIKE ? OR a.agent_name LIKE ?)"
          " ORDER BY g.agent_code";
  r.params = {working.unit, working.product, contains(typed), contains(typed)};
  r.displayFields = 3;
  r.title = "Agents";
  r.formWidth = 5000;
  // The serial has width 0 but is still one of the three fields, so it comes with the chosen row.
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "Agent Serialno"}};
  return r;
}

LookupRequest saleTypeLookup(const QString& typed) {
  LookupRequest r;
  // The sale types of the connection's default schema, whichever year is open.
  r.sql = "SELECT copy_code, copy_name FROM copytypemaster WHERE copy_other_sale = 1 AND copy_name LIKE ?"
          " ORDER BY copy_name";
  // The typed text is trimmed here, so blanks around it do not spoil the match; blanks alone list
  // every other-sale type that has a name.
  r.params = {contains(typed.trimmed())};
  r.displayFields = 2;
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}};
  return r;
}

namespace {

// The subscribers of the unit of `year` whose code, name or first address line holds the typed
// text, by code; `where` narrows them further.
LookupRequest subscriberLookup(const WorkingYear& year, const QString& typed, const QString& where,
                               const QVariantList& params, const QString& nameHeader, int cap = 0) {
  LookupRequest r;
  // The brackets around the three LIKEs keep the unit condition valid for each of them, and
  // `where` as well. `where` must start with " AND", and its values are bound after the unit and
  // the three copies of the typed text.
  r.sql = "SELECT sub_code, sub_name, CONCAT(sub_add1, ',', sub_add2, ',', sub_add3) FROM " +
          qualified(year.finDb, "circ_subscribermaster") + " WHERE unit_code = ? AND (sub_code LIKE ? OR sub_name LIKE ? OR sub_add1 LIKE ?)" +
          where + " ORDER BY sub_code";
  // A cap of 0 means no limit. The limit applies after the sorting, so the lowest codes are the
  // ones kept.
  if (cap > 0) r.sql += " LIMIT " + QString::number(cap);
  r.params = QVariantList{year.unit, contains(typed), contains(typed), contains(typed)} + params;
  r.displayFields = 3;
  r.title = "Subscriber";
  r.formWidth = 11500;
  r.columns = {{1700, "Code"}, {2800, nameHeader}, {8000, "Address"}};
  return r;
}

}  // namespace

// A blank agent code lists the subscribers of all agents; otherwise the trimmed code must equal
// sub_agent_code exactly.
LookupRequest listSubscriberLookup(const WorkingYear& year, const QString& typed, const QString& agentCode,
                                   const QString& nameHeader) {
  if (agentCode.trimmed().isEmpty()) return subscriberLookup(year, typed, {}, {}, nameHeader);
  return subscriberLookup(year, typed, " AND sub_agent_code = ?", {agentCode.trimmed()}, nameHeader);
}

// Returns at most 16,000 matches, the first by code; a subscriber beyond that is reached by typing
// more of the code, name or address.
LookupRequest freeCopySubscriberLookup(const WorkingYear& year, const QString& typed) {
  return subscriberLookup(year, typed, {}, {}, "Subscriber Name", 16000);
}

// Narrows the list to subscribers whose own product code is the working product, without a cap on
// the rows.
LookupRequest sponsorSubscriberLookup(const WorkingYear& year, const QString& typed) {
  return subscriberLookup(year, typed, " AND sub_pdt_code = ?", {year.product}, "Subscriber Name");
}

}  // namespace circ::othersales
