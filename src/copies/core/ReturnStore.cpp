/*
 * Builds the lookups and lists of the return screens, judges a return against the closed periods
 * and the copies its day has left, and stores it. The date and rule functions take their facts as
 * arguments and touch no database; factsNow and the three writes read those facts and pass them
 * in. A new return and an edit both go through checkReturn, whose refusals refuseReturn turns into
 * exceptions. A transferred field return is instead compared with its listed values and dated by
 * defaultDocumentDate. New codes come from one series per product and unit, and insert and
 * transfer read the closings before they touch that series.
 */
#include "copies/core/ReturnStore.h"

#include <algorithm>

#include <QSqlQuery>

#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

// One statement serves both uses: an entry adds four fields after code and name and two conditions
// that drop agents not open for business. The values bound must follow the order of the question
// marks, product before unit.
LookupRequest returnAgentsLookup(const WorkingYear& year, const QString& typed, bool forEntry) {
  const QString f = ident(year.finDb);
  LookupRequest r;
  r.sql = "SELECT d.agent_code, m.agent_name" +
          QString(forEntry ? ", d.agent_serialno, d.agent_disabled, m.agent_location, d.agent_margin_copies" : "") +
          " FROM " + f + ".circ_agmaster m JOIN " + f +
          ".circ_agdetails d ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code"
          " WHERE d.agent_product_code = ? AND d.unit_code = ?" +
          QString(forEntry ? " AND d.agent_p_disable = 0 AND d.agent_freeze = ''" : "");
  r.params = {year.product, year.unit};
  // With "12" typed, both code and name are matched against "12%", so the pattern is bound twice.
  // The percent sign is added after likeLiteral has treated the typed text, so it stays a
  // wildcard. These two values go after product and unit because their condition is appended last.
  if (!typed.isEmpty()) {
    r.sql += " AND (d.agent_code LIKE ? OR m.agent_name LIKE ?)";
    const QString like = likeLiteral(typed) + "%";
    r.params << like << like;
  }
  r.sql += " ORDER BY d.agent_code";
  // Must equal the number of fields selected above: code and name, plus the four extra ones for an
  // entry.
  r.displayFields = forEntry ? 6 : 2;
  r.title = "Agents";
  r.formWidth = 5000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}};
  return r;
}

// A user has one row per return, hence DISTINCT. The joins are inner, so a user without a row in
// userdetails or hr_employee is not offered. Both days of the range count in full, since the time
// is cut from created_date before it is compared.
LookupRequest fieldReturnUsersLookup(const WorkingYear& year, const QDate& from, const QDate& to) {
  LookupRequest r;
  r.sql = "SELECT DISTINCT u.user_id, e.emp_name FROM " + qualified(year.finDb, "circ_fs_return") + " f"
          " JOIN " + qualified(year.masterDb, "userdetails") + " u ON u.user_id = f.created_by"
          " JOIN " + qualified(year.hrDb, "hr_employee") + " e ON e.emp_slno = u.user_emp_slno"
          " WHERE f.unit_code = ? AND DATE(f.created_date) BETWEEN ? AND ?"
          " AND f.return_transfer_flag = 0 AND f.return_cancel_flag = 0";
  r.params = {year.unit, from, to};
  r.title = QStringLiteral("Field Promoter");
  r.columns = {{0, QStringLiteral("Promoter Code")}, {4000, QStringLiteral("Promoter Name")}};
  return r;
}

// Lists only rows neither cancelled nor transferred. Agents are joined on the unit of the year,
// which is how the unit limits the list.
QList<FieldReturn> waitingFieldReturns(Db& db, const WorkingYear& year, const QString& userId, const QDate& from,
                                       const QDate& to, bool perAgent) {
  QList<FieldReturn> out;
  // Without a user the list is empty and no query is run.
  if (userId.trimmed().isEmpty()) return out;
  const QString f = ident(year.finDb);
  // Both column lists fill the same eleven positions, so one reading loop serves them; a column
  // added to one needs its partner in the other. Per agent, returns of 5 and 7 copies become one
  // line of 12, the copy date is NULL and masthead, sale copies and margin are 0. Each MIN is
  // taken on its own, so code, date and serial of a summed line need not belong to the same
  // return.
  const QString cols = perAgent
      ? "MIN(f.return_code), MIN(f.return_pdt_code), MIN(f.created_date), NULL, MIN(f.return_agent_slno),"
        " f.return_agent_code, MIN(CONCAT(m.agent_name, ', ', m.agent_location)), SUM(f.return_copies), 0, 0, 0"
      : "f.return_code, f.return_pdt_code, f.created_date, f.return_copy_date, f.return_agent_slno,"
        " f.return_agent_code, CONCAT(m.agent_name, ', ', m.agent_location), f.return_copies,"
        " COALESCE(f.return_masthead, 0), COALESCE(f.return_sale_copies, 0), COALESCE(f.return_margin, 0)";
  QSqlQuery q = db.query(
      "SELECT " + cols + " FROM " + f + ".circ_fs_return f"
      " JOIN " + f + ".circ_agmaster m ON m.agent_slno = f.return_agent_slno AND m.unit_code = ?"
      " WHERE f.return_pdt_code = 'BRV' AND f.created_by = ? AND DATE(f.created_date) BETWEEN ? AND ?"
      "  AND f.return_cancel_flag = 0 AND f.return_transfer_flag = 0" +
          QString(perAgent ? " GROUP BY f.return_agent_code ORDER BY f.return_agent_code"
                           : " ORDER BY f.created_date, f.return_code"),
      {year.unit, userId.trimmed(), from, to});
  // A NULL copy date, as on each summed line, becomes an invalid QDate.
  while (q.next())
    out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDateTime(), q.value(3).toDate(),
                q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toInt(),
                q.value(8).toInt(), q.value(9).toInt(), q.value(10).toInt()});
  return out;
}

ReturnStore::ReturnStore(const WorkingYear& year, WorkSession session)
    : ReturnStore(year.finDb, year.unit, year.product, std::move(session)) {}

ReturnStore::ReturnStore(QString schema, QString unit, QString product, WorkSession session)
    : schema_(std::move(schema)), unit_(std::move(unit)), product_(std::move(product)), session_(std::move(session)) {}

QString ReturnStore::table() const { return qualified(schema_, "circ_return"); }

// Product "X" in unit "Y" draws its codes from the series "X_RET_Y". insert and transfer both use
// this key, so typed and transferred returns share one run of numbers.
QString ReturnStore::seriesKey() const { return product_ + "_RET_" + unit_; }

// The setting is read as an ISO date (year-month-day); text that does not parse falls back to the
// same day as the default.
QDate ReturnStore::olderSchemaUntil() {
  const QDate d = QDate::fromString(Config::value("returns/older_schema_until", "2012-08-31"), Qt::ISODate);
  return d.isValid() ? d : QDate(2012, 8, 31);
}

// Gives 0 without a query when the agent is blank or the day invalid, so nothing can be returned
// against such a day.
int ReturnStore::dayCopies(Db& db, const QString& agentCode, const QDate& day) const {
  if (agentCode.trimmed().isEmpty() || !day.isValid()) return 0;
  CopiesScope scope{schema_, unit_, product_, true, agentCode.trimmed()};
  SqlPart part;
  // The limit day itself still belongs to the older schema; the day after it is the first read
  // from schema_.
  if (day <= olderSchemaUntil()) {
    // The older year keeps its amendment history only; read the day from it.
    scope.schema = Config::olderYearSchema();
    part = copiesOnDateFromHistorySql(scope, day);
  } else {
    part = copiesOnDateSql(scope, day);
  }
  QVariantList params = part.params;
  // The copy type is bound last because its question mark stands outside the subquery, after those
  // that part brings along.
  params << kDaySaleCopyType;
  return db.scalar("SELECT COALESCE(SUM(a.copies), 0) FROM (" + part.sql + ") a WHERE a.copy_type = ?", params)
      .toInt();
}

// Cancelled returns do not count, so cancelling one frees its copies for the day again. This read
// takes no lock; insert and update run their own sum with FOR UPDATE instead of calling it.
int ReturnStore::returnedCopies(Db& db, const QString& agentCode, const QDate& day, const QString& except) const {
  return db
      .scalar("SELECT COALESCE(SUM(return_copies), 0) FROM " + table() +
                  " WHERE unit_code = ? AND return_product_code = ? AND return_entry_date = ?"
                  " AND return_agent_code = ? AND return_cancel_flag = 0 AND return_code <> ?",
              {unit_, product_, day, storedText(agentCode), storedText(except)})
      .toInt();
}

// An agent with 50 day copies and 30 returned has 20 left. The result can be negative, for
// instance when the day's copies were lowered after returns were stored.
int ReturnStore::availableCopies(Db& db, const QString& agentCode, const QDate& day, const QString& except) const {
  return dayCopies(db, agentCode, day) - returnedCopies(db, agentCode, day, except);
}

namespace {
// Today, but no later than seven days after the last closed billing date.
QDate todayWithinAWeekOfTheBill(const QDate& today, const QDate& lastBill) {
  // With a last bill on the 10th, a today of the 25th becomes the 17th, while the 15th stays as it
  // is. Without a bill today is returned unchanged.
  return lastBill.isValid() && today > lastBill.addDays(7) ? lastBill.addDays(7) : today;
}
}  // namespace

// Takes the later of the capped today and the first date allowed. With a last bill on the 10th,
// the 11th gives the 12th, the 15th gives the 15th and the 25th gives the 17th. Without any bill
// the result is two days after today, because firstDocumentDate then counts from today.
QDate ReturnStore::defaultDocumentDate(const QDate& today, const QDate& lastBill) {
  // A date the save would refuse is not proposed.
  return std::max(todayWithinAWeekOfTheBill(today, lastBill), firstDocumentDate(today, lastBill));
}

QDate ReturnStore::firstDocumentDate(const QDate& today, const QDate& lastBill) {
  return (lastBill.isValid() ? lastBill : today).addDays(2);
}

QDate ReturnStore::lastBillDate() const {
  return ClosedDates(FinalizeType::Bill, unit_, product_, schema_).last();
}

namespace {
// An invalid date loses to a valid one, so a unit with only one kind of closing still gets that
// date. The result is invalid only when both are.
QDate later(const QDate& a, const QDate& b) {
  if (!a.isValid()) return b;
  return b.isValid() && b > a ? b : a;
}
}  // namespace

QDate ReturnStore::lastBillOrProformaDate() const {
  return later(ClosedDates(FinalizeType::Bill, unit_, product_, schema_).last(),
               ClosedDates(FinalizeType::Proforma, unit_, product_, schema_).last());
}

QDate ReturnStore::lastBillOrProformaDate(Db& db) const {
  return later(ClosedDates(FinalizeType::Bill, unit_, product_, schema_).last(db),
               ClosedDates(FinalizeType::Proforma, unit_, product_, schema_).last(db));
}

// With a last closing on the 10th the first open day is the 12th, so a date on the 11th is closed
// too. Both dates must pass: testing just the new one would let a billed return be moved out of
// its period.
bool ReturnStore::editOpen(const QDate& stored, const QDate& changed, const QDate& lastClosed) {
  if (!lastClosed.isValid()) return true;
  const QDate firstOpen = lastClosed.addDays(2);
  return stored >= firstOpen && changed >= firstOpen;
}

// The first date itself is accepted: after a bill on the 10th, the 12th passes and the 11th is
// refused with a message naming the 12th. An empty FieldCheck means accepted.
FieldCheck checkReturnDate(const QDate& date, const QDate& today, const QDate& lastBill) {
  // Each refusal of the period says which dates are taken.
  const QDate first = ReturnStore::firstDocumentDate(today, lastBill);
  if (date >= first) return {};
  return {kCannotAddReturnMessage + "\r\nThe Date of a new return is " + shortDate(first) + " or later.   ", {}, true};
}

// The first rule broken decides the answer, so the order of the tests is part of the behaviour. An
// edit in a closed period, for example, is told so before its copies are judged.
FieldCheck checkReturn(const ReturnDoc& d, const ReturnFacts& f) {
  const auto told = [](const QString& message, const QString& field) { return FieldCheck{message, field}; };
  const auto critical = [](const QString& message, const QString& field) { return FieldCheck{message, field, true}; };
  if (d.agentCode.isEmpty()) return told("Please Enter Agent Code.   ", "TxAgentCode");
  // An issue date of tomorrow is answered as a date not yet entered.
  if (d.issueDate == f.today.addDays(1)) return told("Please Enter the Return Date   ", "DTEntry");
  if (d.copies == 0) return told("Please Enter the Return Copies.   ", "TxCopies");
  // A return moved out of a billed period, or into one, is credited twice or never.
  if (f.edited && !f.editOpen) return critical(kCannotEditReturnMessage, {});
  // When no figure was set, the copies are not judged at all, which differs from a figure of 0. A
  // return equal to what is left passes: 20 of 20 is accepted, 21 is refused.
  if (f.available) {
    if (*f.available < d.copies) return critical(kReturnExceedsMessage, "TxCopies");
    if (*f.available == 0)
      return critical("You Cannot Enter The Return Copies if the Sale Copy For the Day is Zero.   ", "TxCopies");
  }
  // Applies to edits as well. Once a bill is closed, an edit that update found open passes here
  // too, since its closing date is never earlier than lastBill.
  if (const FieldCheck date = checkReturnDate(d.date, f.today, f.lastBill); !date.ok()) return date;
  // Nothing closed for amendments: no issue date is final yet.
  if (!f.lastAmend.isValid())
    return critical(kCannotAddReturnMessage +
                        "\r\nNo day's amendments are finalized yet: a Return Date is taken once they are.   ",
                    "DTEntry");
  // The last finalized day itself is accepted. Later days are refused because their copies may
  // still be amended.
  if (d.issueDate > f.lastAmend)
    return critical(kCannotAddReturnMessage + "\r\nThe Return Date is " + shortDate(f.lastAmend) +
                        " or earlier, the last day whose amendments are finalized.   ",
                    "DTEntry");
  return {};
}

namespace {
// A refusal of the rules inside a save: a closed period and the day's copies told by the
// store's own refusals (the window shows the copies left), the rest by the field refused.
void refuseReturn(const FieldCheck& check, int left) {
  // The two constants are recognised by their whole text. Adding words to either message inside
  // checkReturn would make that refusal arrive as a FieldRefused instead of the store's own
  // exception.
  if (check.ok()) return;
  if (check.message == kCannotEditReturnMessage) throw ReturnBilled{};
  if (check.message == kReturnExceedsMessage) throw ReturnExceedsDay{left};
  throw FieldRefused{check};
}
}  // namespace

// Leaves available unset, edited false and editOpen true, which fits a new return; insert and
// update fill in what differs. It must run on the save's own connection, so that the closings are
// read within its transaction.
ReturnFacts ReturnStore::factsNow(Db& db) const {
  ReturnFacts f;
  f.today = today();
  f.lastBill = ClosedDates(FinalizeType::Bill, unit_, product_, schema_).last(db);
  f.lastAmend = ClosedDates(FinalizeType::Amend, unit_, product_, schema_).last(db);
  return f;
}

void ReturnStore::insert(Db& db, ReturnDoc& doc) const {
  // Run again after a deadlock or a lock wait that ended (the first saves of a unit's returns at
  // once make its closing row together); inside a caller's save the caller runs it again.
  Transaction::run(db, [&](Transaction& t) {
    // The closings first (their shared locks), then the series: one order for every save.
    ReturnFacts facts = factsNow(db);
    // Every new return of the unit holds the series first, so one counted here sees each stored
    // before it; the day's rows are read locked, past this transaction's snapshot.
    const std::optional<QString> series = lockSeries(db, session_.seriesSchema, seriesKey());
    const int returned = db.scalar("SELECT COALESCE(SUM(return_copies), 0) FROM " + table() +
                                       " WHERE unit_code = ? AND return_product_code = ? AND return_entry_date = ?"
                                       " AND return_agent_code = ? AND return_cancel_flag = 0 FOR UPDATE",
                                   {unit_, product_, doc.issueDate, storedText(doc.agentCode)})
                             .toInt();
    // Set for each new return, so the copies rule is always judged here. With 50 day copies and 30
    // already returned, a return of 21 throws ReturnExceedsDay carrying 20.
    facts.available = dayCopies(db, doc.agentCode, doc.issueDate) - returned;
    refuseReturn(checkReturn(doc, facts), *facts.available);
    // Taken after the rules have passed, with the series value locked above. The callback reports
    // codes already present in the unit, whatever their product and cancelled ones included. Each
    // rerun of the transaction assigns doc.code anew.
    doc.code = takeLockedCode(db, session_.seriesSchema, seriesKey(), series, [&](const QString& c) {
      return rowExists(db, "SELECT 1 FROM " + table() + " WHERE unit_code = ? AND return_code = ?", {unit_, c});
    });
    insertAudited(db, session_, table(),
                  {{"unit_code", unit_},
                   {"return_code", doc.code},
                   {"return_date", doc.date},
                   {"return_entry_date", doc.issueDate},
                   {"return_agent_serialno", doc.agentSerial.trimmed()},
                   {"return_agent_code", storedText(doc.agentCode)},
                   {"return_product_code", product_},
                   {"return_remarks", storedText(doc.remarks)},
                   {"return_copies", doc.copies},
                   {"return_margin", doc.margin},
                   {"return_cancel_flag", 0},
                   {"return_sale_copy", doc.saleCopies}});
    t.commit();
  });
}

// An empty result means nothing was taken over. If neither flag is set, the row was gone or
// already transferred.
QString ReturnStore::transfer(Db& db, const FieldReturn& row, const QDate& today, bool* changed, bool* cancelled) const {
  QString code;
  Transaction::run(db, [&](Transaction& t) {
    // The body can run more than once, so a code or flag left by an attempt that was rolled back
    // must not reach the caller.
    code.clear();
    if (changed) *changed = false;
    if (cancelled) *cancelled = false;
    const QString field = qualified(schema_, "circ_fs_return");
    const QVariantList key{row.tempNo.trimmed(), unit_, product_};
    // Another workstation may have taken the row since it was listed, cancelled it or changed it:
    // it is taken with the values it was listed with, or not at all.
    QSqlQuery q = db.query("SELECT return_copy_date, return_agent_slno, return_agent_code, return_copies,"
                           " COALESCE(return_masthead, 0), COALESCE(return_sale_copies, 0), COALESCE(return_margin, 0),"
                           " return_transfer_flag, return_cancel_flag"
                           " FROM " + field + " WHERE return_code = ? AND unit_code = ? AND return_pdt_code = ?"
                           " FOR UPDATE",
                           key);
    // Transferred is tested before cancelled, so a row carrying both flags counts as taken and
    // leaves cancelled false.
    if (!q.next() || q.value(7).toInt() != 0) return;
    if (q.value(8).toInt() != 0) {
      if (cancelled) *cancelled = true;
      return;
    }
    // NULL amounts are read as 0 here just as in the listing, so they do not pass for a change.
    // The row must come from the listing per return: a line summed per agent has no copy date and
    // would not match a stored row that has one.
    if (q.value(0).toDate() != row.copyDate || q.value(1).toString() != row.agentSerial ||
        q.value(2).toString() != row.agentCode || q.value(3).toInt() != row.copies ||
        q.value(4).toInt() != row.masthead || q.value(5).toInt() != row.saleCopies ||
        q.value(6).toInt() != row.margin) {
      if (changed) *changed = true;
      return;
    }
    // Under the closing's lock: nothing is dated into a period a bill closed meanwhile.
    const QDate on = defaultDocumentDate(today, ClosedDates(FinalizeType::Bill, unit_, product_, schema_).last(db));
    // The closing was read first, then the series, the same order as in insert; turning it round
    // could let two saves wait for each other.
    code = takeNextCode(db, session_.seriesSchema, seriesKey(), [&](const QString& c) {
      return rowExists(db, "SELECT 1 FROM " + table() + " WHERE unit_code = ? AND return_code = ?", {unit_, c});
    });
    // The issue date is the field row's copy date, while the document date is the one worked out
    // above. return_temp_no ties the return back to the field row.
    insertAudited(db, session_, table(),
                  {{"unit_code", unit_},
                   {"return_code", code},
                   {"return_date", on},
                   {"return_entry_date", row.copyDate},
                   {"return_agent_serialno", row.agentSerial.trimmed()},
                   {"return_agent_code", storedText(row.agentCode)},
                   {"return_product_code", product_},
                   {"return_copies", row.copies},
                   {"return_masthead", row.masthead},
                   {"return_margin", row.margin},
                   {"return_sale_copy", row.saleCopies},
                   {"return_temp_no", row.tempNo.trimmed().toInt()}});
    // In the same transaction as the insert, so a return and its mark are stored together or not
    // at all. The flag is what keeps a second transfer from taking the row again. The code comes
    // first in the values because SET precedes WHERE.
    db.exec("UPDATE " + field + " SET return_transfer_flag = 1, return_transfer_no = ?"
            " WHERE return_code = ? AND unit_code = ? AND return_pdt_code = ?",
            QVariantList{code} + key);
    t.commit();
  });
  return code;
}

// Holds each column that update writes, plus the cancel flag so that a cancellation is noticed. A
// column newly written by update belongs here too, or a change made to it elsewhere would be
// overwritten unseen.
SqlPart ReturnStore::image(const QString& code) const {
  return {"SELECT return_date, return_entry_date, return_agent_code, return_agent_serialno, return_remarks,"
          " return_copies, return_margin, return_sale_copy, return_cancel_flag FROM " +
              table() + " WHERE return_code = ? AND unit_code = ? AND return_product_code = ?",
          {code.trimmed(), unit_, product_}};
}

// The return's own code is left out, so an edit does not conflict with itself. Neither insert nor
// update calls this; a caller that wants the warning has to ask before saving.
bool ReturnStore::conflicts(Db& db, const ReturnDoc& doc) const {
  return rowExists(db,
                   "SELECT 1 FROM " + table() +
                       " WHERE unit_code = ? AND return_product_code = ? AND return_code <> ? AND return_date = ?"
                       " AND return_entry_date = ? AND return_agent_code = ? AND return_cancel_flag = 0",
                   {unit_, product_, storedText(doc.code), doc.date, doc.issueDate, storedText(doc.agentCode)});
}

int ReturnStore::update(Db& db, const ShownRecord& shown, const ReturnDoc& doc) const {
  // The return as shown (locked by the compare): one changed, cancelled or gone since is not
  // written over.
  shown.check(db);
  const QVariantList key{doc.code.trimmed(), unit_, product_};
  QSqlQuery q = db.query("SELECT return_date, return_copies, return_entry_date, return_agent_code FROM " + table() +
                             " WHERE return_code = ? AND unit_code = ? AND return_product_code = ? FOR UPDATE",
                         key);
  // No such return in this unit and product: nothing is written and 0 rows are reported.
  if (!q.next()) return 0;
  ReturnFacts facts = factsNow(db);
  facts.edited = true;
  // Judged on the document date stored now, not on the one shown, and against the later of the
  // bill and proforma closings, whereas facts.lastBill holds the bill alone.
  facts.editOpen = editOpen(q.value(0).toDate(), doc.date, lastBillOrProformaDate(db));
  // More copies, or another day's, fit in what the day has left beside its other returns, those
  // stored at other workstations meanwhile included (read locked, past the snapshot); fewer of
  // the same day are taken whatever the day holds.
  const bool moreOrElsewhere = doc.copies > q.value(1).toInt() || q.value(2).toDate() != doc.issueDate ||
                               q.value(3).toString().trimmed() != doc.agentCode.trimmed();
  if (doc.copies > 0 && moreOrElsewhere) {
    // The return itself is left out of the sum, otherwise its old copies would count against its
    // new ones.
    const int others = db.scalar("SELECT COALESCE(SUM(return_copies), 0) FROM " + table() +
                                     " WHERE unit_code = ? AND return_product_code = ? AND return_entry_date = ?"
                                     " AND return_agent_code = ? AND return_cancel_flag = 0 AND return_code <> ?"
                                     " FOR UPDATE",
                                 {unit_, product_, doc.issueDate, storedText(doc.agentCode), doc.code.trimmed()})
                           .toInt();
    facts.available = dayCopies(db, doc.agentCode, doc.issueDate) - others;
  }
  // The 0 is a mere filler: the copies refusal, the one that uses this number, arises only when
  // available was set.
  refuseReturn(checkReturn(doc, facts), facts.available.value_or(0));
  // The cancel flag and masthead are not among the columns written, so they keep their stored
  // values.
  return updateAudited(db, session_, table(),
                       {{"return_entry_date", doc.issueDate},
                        {"return_date", doc.date},
                        {"return_agent_code", storedText(doc.agentCode)},
                        {"return_agent_serialno", doc.agentSerial.trimmed()},
                        {"return_remarks", storedText(doc.remarks)},
                        {"return_copies", doc.copies},
                        {"return_margin", doc.margin},
                        {"return_sale_copy", doc.saleCopies}},
                       {{"return_code", doc.code.trimmed()}, {"unit_code", unit_}, {"return_product_code", product_}});
}

}  // namespace circ
