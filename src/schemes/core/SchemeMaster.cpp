/*
 * Stores, reads, changes and retires schemes, using SQL on the year's finance schema. insertScheme
 * and updateScheme work inside a transaction the caller has open and report a refusal by throwing,
 * so a failure part way is undone only by that caller's rollback; disableScheme runs a transaction
 * of its own. A new scheme is checked first, then takes its code, which the account head, copy
 * type, receipt head and product rows written after it refer to. An update locks the scheme's row,
 * compares it through loadScheme with what the window showed, and only then writes. The list and
 * the duration text only read or format.
 */
#include "schemes/core/SchemeMaster.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "common/core/AccountHeads.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

// Every series code, skipping codes a row already holds.
QString takeCode(Db& db, const WorkingYear& year, const WorkSession& session, const QString& key, const QString& table,
                 const QString& column) {
  // The callback answers whether a candidate is in use: SELECT 1 gives a valid value only when
  // some row holds that code.
  return takeNextCode(db, session.seriesSchema, key, [&](const QString& c) {
    return db.scalar("SELECT 1 FROM " + qualified(year.finDb, table) + " WHERE " + ident(column) + " = ?", {c})
        .isValid();
  });
}

// Only adds rows, so updateScheme has to delete the old ones before calling it.
void insertProducts(Db& db, const WorkingYear& year, const QString& code, const QStringList& products) {
  for (const QString& p : products)
    db.exec("INSERT INTO " + qualified(year.finDb, "circ_schemedetails") +
                " (unit_code, sdet_sch_code, sdet_pdt_code) VALUES (?, ?, ?)",
            {year.unit, code, p.trimmed()});
}

// FOR UPDATE makes this a locking read in the caller's transaction. A null `except` is replaced
// because it would be bound as SQL NULL, and a comparison with NULL is never true: no duplicate
// would then be found for a new scheme.
bool nameTaken(Db& db, const WorkingYear& year, const QString& name, const QString& except) {
  return db
      .scalar("SELECT 1 FROM " + qualified(year.finDb, "circ_schememaster") +
                  " WHERE sch_name = ? AND sch_name <> ? FOR UPDATE",
              {name, except.isNull() ? QStringLiteral("") : except})
      .isValid();
}

// What the window shows of a scheme: the products in any order, the name as stored (trimmed).
bool sameScheme(SchemeEntry a, SchemeEntry b) {
  // Both entries are taken by value, so sorting leaves the callers' lists in their own order.
  a.products.sort();
  b.products.sort();
  return a.code.trimmed() == b.code.trimmed() && a.name.trimmed() == b.name.trimmed() && a.years == b.years &&
         a.months == b.months && a.days == b.days && a.amount == b.amount && a.billType == b.billType &&
         a.products == b.products;
}

}  // namespace

int leadingCount(const QString& text) {
  // "12 months" gives 12 and "  7" gives 7; "about 3" and "-3" give 0 because the digits must come
  // first. A number too large for an int also gives 0, as toInt fails.
  static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Stops at the first rule broken, so one message is shown at a time; the empty result at the end
// means the entry passes.
FieldCheck checkSchemeEntry(const SchemeEntry& e) {
  if (e.name.trimmed().isEmpty()) return {"Please Enter The Scheme Name.   ", "TxSchemeName"};
  // Testing the sum lets one part carry the duration: 0, 6, 0 passes and 0, 0, 0 is refused.
  if (e.years + e.months + e.days == 0) return {"Please Specify The Duration of the scheme.   ", "TxYears"};
  if (e.amount.isZero()) return {"Please Enter the Amount.   ", "TxAmount"};
  if (e.products.isEmpty()) return {"Please Select One or More Products to Create A Scheme.   ", {}};
  return {};
}

QString insertScheme(Db& db, const WorkingYear& year, const WorkSession& session, const SchemeEntry& e) {
  // Refusals come before takeCode, so a scheme turned down here or for its name uses up no number
  // of the series.
  refuseUnless(checkSchemeEntry(e));
  const QString name = e.name.trimmed();
  if (nameTaken(db, year, name, QString())) throw SchemeRefusal(kSchemeExistsMessage);
  const QString code = takeCode(db, year, session, "SC_" + year.unit, "circ_schememaster", "sch_code");
  const Stamp st = stamp(session);
  db.exec("INSERT INTO " + qualified(year.finDb, "circ_schememaster") +
              " (unit_code, sch_pdt_code, sch_code, sch_name, sch_years, sch_months, sch_days, sch_amt, sch_bill_type,"
              " created_by, created_date, created_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {year.unit.trimmed(), year.product, code, name, e.years, e.months, e.days, e.amount.toVariant(), e.billType,
           st.by, st.date, st.time});
  QString headName = e.name;
  // The scheme's code is handed over here and stored below in copy_scheme_code and
  // scheme_sch_code; it is what ties these records to the scheme, so it must be taken before them.
  CreateAccountHead(db, year, session, kSchemeAccountGroup, headName, 1, code);
  const QString copyCode = takeCode(db, year, session, "COPY_NO", "copytypemaster", "copy_code");
  db.exec("INSERT INTO " + qualified(year.finDb, "copytypemaster") +
              " (copy_code, copy_name, copy_type, copy_scheme_code, created_by, created_date, created_time)"
              " VALUES (?, ?, 1, ?, ?, ?, ?)",
          {copyCode, name, code, st.by, st.date, st.time});
  // The receipt head has two codes: its own from the SCHEME_NO series in scheme_code, and the
  // scheme's in scheme_sch_code.
  const QString head = takeCode(db, year, session, "SCHEME_NO", "circ_scheme", "scheme_code");
  db.exec("INSERT INTO " + qualified(year.finDb, "circ_scheme") +
              " (unit_code, scheme_code, scheme_name, scheme_ref_code, scheme_sch_code, scheme_status, created_by,"
              " created_date, created_time) VALUES (?, ?, ?, 'J', ?, 0, ?, ?, ?)",
          {year.unit, head, name, code, st.by, st.date, st.time});
  insertProducts(db, year, code, e.products);
  return code;
}

int updateScheme(Db& db, const WorkingYear& year, const WorkSession& session, const SchemeEntry& e,
                 const QString& oldName, const SchemeEntry& shown) {
  const QString code = e.code.trimmed();
  // Without a code there is nothing to lock or change, and the caller sees the same 0 as for an
  // unknown scheme.
  if (code.isEmpty()) return 0;
  // The row lock lasts until the caller's transaction ends, so the comparison and the writes below
  // see the same stored scheme.
  if (!db.scalar("SELECT 1 FROM " + qualified(year.finDb, "circ_schememaster") +
                     " WHERE unit_code = ? AND sch_code = ? FOR UPDATE",
                 {year.unit, code})
           .isValid())
    return 0;
  // Read under the lock: a change stored elsewhere since the window showed the scheme is not
  // written over.
  if (!sameScheme(loadScheme(db, year, code).entry, shown)) throw SchemeChangedElsewhere{};
  const QString name = e.name.trimmed();
  // The old name is left out of the test, otherwise saving a scheme without renaming it would
  // clash with itself.
  if (nameTaken(db, year, name, oldName.trimmed())) throw SchemeRefusal(kSchemeExistsOnEditMessage);
  const Stamp st = stamp(session);
  // The unit's own scheme only: another unit's scheme (the list shows them all) keeps its name,
  // duration and products.
  const int changed =
      db.exec("UPDATE " + qualified(year.finDb, "circ_schememaster") +
                  " SET sch_name = ?, sch_years = ?, sch_months = ?, sch_days = ?, sch_bill_type = ?, modified_by = ?,"
                  " modified_date = ?, modified_time = ? WHERE unit_code = ? AND sch_code = ?",
              {name, e.years, e.months, e.days, e.billType, st.by, st.date, st.time, year.unit, code});
  if (changed == 0) return 0;
  // The product set is replaced, not compared: going from A, B to B, C deletes both rows and
  // inserts B and C.
  db.exec("DELETE FROM " + qualified(year.finDb, "circ_schemedetails") + " WHERE sdet_sch_code = ?", {code});
  insertProducts(db, year, code, e.products);
  return changed;
}

// Looks by code alone, whatever the unit or the disabled mark. An unknown code gives a record with
// `found` false and the entry's defaults.
SchemeRecord loadScheme(Db& db, const WorkingYear& year, const QString& code) {
  SchemeRecord r;
  QSqlQuery q = db.query("SELECT sch_code, sch_name, sch_years, sch_months, sch_days, sch_amt, sch_bill_type FROM " +
                             qualified(year.finDb, "circ_schememaster") + " WHERE sch_code = ?",
                         {code.trimmed()});
  if (!q.next()) return r;
  r.found = true;
  r.entry.code = q.value(0).toString();
  r.entry.name = q.value(1).toString();
  r.entry.years = q.value(2).toInt();
  r.entry.months = q.value(3).toInt();
  r.entry.days = q.value(4).toInt();
  r.entry.amount = Money::fromVariant(q.value(5));
  r.entry.billType = q.value(6).toInt();
  QSqlQuery p =
      db.query("SELECT d.sdet_pdt_code, p.product_name FROM " + qualified(year.finDb, "circ_schemedetails") +
                   " d JOIN " + qualified(year.finDb, "productmaster") +
                   " p ON p.product_code = d.sdet_pdt_code WHERE d.sdet_sch_code = ? ORDER BY p.product_priority",
               {code.trimmed()});
  // Both lists grow from the same row, so productNames[i] is the name of products[i].
  while (p.next()) {
    r.entry.products << p.value(0).toString();
    r.productNames << p.value(1).toString();
  }
  return r;
}

// Only the largest part is shown: 1, 6, 0 gives "1 Years" and 0, 6, 10 gives " 6 Months". Months
// and days start with a space, years do not; three zeros give an empty text.
QString durationText(int years, int months, int days) {
  if (years > 0) return QString::number(years) + " Years";
  if (months > 0) return " " + QString::number(months) + " Months";
  if (days > 0) return " " + QString::number(days) + " days";
  return {};
}

QList<QStringList> schemeListRows(Db& db, const WorkingYear& year) {
  QSqlQuery q =
      db.query("SELECT sch_code, sch_name, sch_years, sch_months, sch_days, sch_amt, sch_bill_type FROM " +
                   qualified(year.finDb, "circ_schememaster") + " WHERE sch_disabled = 0 AND sch_pdt_code = ?",
               {year.product});
  // The fields follow the select list's order; a column added to the query has to be added here in
  // the same place.
  enum Field { SchCode, SchName, SchYears, SchMonths, SchDays, SchAmt, SchBillType };
  QList<QStringList> out;
  while (q.next()) {
    // The row starts at Code, as the serial number is not part of it: 6 - 2 + 1 = 5 values, and
    // Amount, column 5, is element 3.
    QStringList r(SchemeListCol::BillCycle - SchemeListCol::Code + 1);
    const auto at = [&r](int column) -> QString& { return r[column - SchemeListCol::Code]; };
    at(SchemeListCol::Code) = q.value(SchCode).toString();
    at(SchemeListCol::Name) = q.value(SchName).toString();
    at(SchemeListCol::Duration) = durationText(q.value(SchYears).toInt(), q.value(SchMonths).toInt(), q.value(SchDays).toInt());
    at(SchemeListCol::Amount) = Money::fromVariant(q.value(SchAmt)).toString(2);
    // A null cycle converts to 0 and so reads as Weekly; a number other than 0 reads as Monthly.
    at(SchemeListCol::BillCycle) = q.value(SchBillType).toInt() == 0 ? "Weekly" : "Monthly";
    out << r;
  }
  return out;
}

bool disableScheme(Db& db, const WorkingYear& year, const QString& code, const QString& listedName) {
  // As the list showed it: active, under that name.
  const ShownRecord listed = ShownRecord::of(
      {{"circ_schememaster",
        {"SELECT sch_name, sch_disabled FROM " + qualified(year.finDb, "circ_schememaster") + " WHERE sch_code = ?",
         {code.trimmed()}}}},
      {{{listedName, 0}}});
  bool disabled = false;
  Transaction::run(db, [&](Transaction& t) {
    // The comparison is made inside the transaction that does the update. If the record differs,
    // the block returns without a commit and `disabled` stays false for the caller.
    disabled = listed.stillAsShown(db);
    if (!disabled) return;
    db.exec("UPDATE " + qualified(year.finDb, "circ_schememaster") + " SET sch_disabled = 1 WHERE sch_code = ?",
            {code.trimmed()});
    t.commit();
  });
  return disabled;
}

}  // namespace circ
