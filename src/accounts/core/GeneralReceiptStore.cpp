/*
 * Numbers, stores, edits, cancels and reads back the general receipts of one unit. An edit or a
 * cancellation compares the stored receipt with the one the window showed, and like a new receipt
 * it is refused on a closed day before anything is written. The comparison rests on one column
 * list shared by image and shownOfDay, so a receipt shown from the day list and one shown alone
 * are judged alike. The row locks taken here protect the later write only while the caller's
 * transaction stays open.
 */
#include "accounts/core/GeneralReceiptStore.h"

#include <QSqlQuery>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/GeneralReceiptRules.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/ClosedDates.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"

namespace circ {

namespace {
// Qt binds a null QString as SQL NULL, so it is made an empty text first; other texts are stored
// trimmed.
QString txt(const QString& s) { return s.isNull() ? QStringLiteral("") : s.trimmed(); }
}  // namespace

GeneralReceiptStore::GeneralReceiptStore(Db& db, WorkingYear year, WorkSession session)
    : db_(db), year_(std::move(year)), session_(std::move(session)) {}

QString GeneralReceiptStore::fin(const QString& table) const { return qualified(year_.finDb, table); }

QString GeneralReceiptStore::seriesKey(const QString& unit) { return "GRCPT_" + unit; }

QString GeneralReceiptStore::takeNumber(Db& db, const WorkingYear& year, const WorkSession& session) {
  const QString unit = year.unit;
  // The accounts table is looked for first because a year may have no accounts schema, or one
  // without this table, and the query below would then fail.
  const bool accounts = !year.accDb.isEmpty() && tableExists(db, year.accDb, "acc_genreceipt");
  // The callback answers whether a number is already used. One found only among the accounts
  // receipts counts as used too, since both kinds draw on this series.
  return takeNextCode(db, session.seriesSchema, seriesKey(unit), [&](const QString& no) {
    if (db.scalar("SELECT 1 FROM " + qualified(year.finDb, "circ_genreceipt") + " WHERE unit_code = ? AND grec_no = ?",
                  {unit, no})
            .isValid())
      return true;
    return accounts && db.scalar("SELECT 1 FROM " + qualified(year.accDb, "acc_genreceipt") +
                                     " WHERE unit_code = ? AND grec_no = ?",
                                 {unit, no})
                           .isValid();
  });
}

QString GeneralReceiptStore::insert(const GeneralReceipt& r) {
  // The receipt holds the pay type as a number while the rules go by its name, so the name is
  // looked up first.
  refuseUnless(checkSchemeReceipt(entryOf(r, payTypeNames(db_, year_).value(r.payType)), false));
  refuseClosedDay(db_, year_, FinalizeType::Receipt, r.date);
  const QString no = takeNumber(db_, year_, session_);
  // The cancel flag is written as a literal 0, so 22 columns are filled from 21 bound values;
  // remarks and the values after it stand one place earlier in the list than their columns do.
  db_.exec("INSERT INTO " + fin("circ_genreceipt") +
               " (unit_code, grec_no, grec_date, grec_sch_code, grec_sub_code, grec_schemedet_code, grec_party_name,"
               " grec_party_add1, grec_party_add2, grec_party_add3, grec_scheme_code, grec_amount, grec_pay_type,"
               " grec_chq_type, grec_chqddno, grec_chqdddate, grec_bank_code, grec_cancel_flag, grec_remarks,"
               " created_by, created_date, created_time)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)",
           {year_.unit, no, r.date, txt(r.schemeLink), txt(r.subCode), txt(r.schemeDetCode), txt(r.partyName),
            txt(r.add1), txt(r.add2), txt(r.add3), txt(r.schemeCode), r.amount.toVariant(), r.payType, r.chequeType,
            txt(r.chequeNo), r.chequeDate, txt(r.bankCode), txt(r.remarks), session_.userId.toInt(), today(),
            now().time()});
  return no;
}

namespace {
// The day a receipt is stored on, read under its lock; invalid when there is none.
QDate storedDay(Db& db, const WorkingYear& year, const QString& no) {
  return db.scalar("SELECT grec_date FROM " + qualified(year.finDb, "circ_genreceipt") +
                       " WHERE grec_no = ? AND unit_code = ? FOR UPDATE",
                   {no.trimmed(), year.unit})
      .toDate();
}
}  // namespace

int GeneralReceiptStore::update(const ShownRecord& shown, const QString& no, const GeneralReceipt& r, bool withHead) {
  // Compared before the field rules run, so a user whose receipt was changed elsewhere hears of
  // that first.
  shown.check(db_);
  refuseUnless(checkSchemeReceipt(entryOf(r, payTypeNames(db_, year_).value(r.payType)), true));
  // A receipt of a closed day stays as it was closed, and none is moved into one.
  if (const QDate day = storedDay(db_, year_, no); day.isValid())
    refuseClosedDay(db_, year_, FinalizeType::Receipt, day);
  // An edit without a date is held to the stored day alone. The statement below does not write
  // grec_date; the given date is only checked.
  if (r.date.isValid()) refuseClosedDay(db_, year_, FinalizeType::Receipt, r.date);
  QString sql = "UPDATE " + fin("circ_genreceipt") + " SET ";
  QVariantList p;
  // The column and its value are added together and ahead of the rest, which keeps values and
  // placeholders in step. Party, amount and cheque fields of r are not among the columns written,
  // whatever the caller put in them.
  if (withHead) {
    sql += "grec_scheme_code = ?, ";
    p << txt(r.schemeCode);
  }
  sql += "grec_sch_code = ?, grec_sub_code = ?, grec_schemedet_code = ?, modified_by = ?, modified_date = ?,"
         " modified_time = ? WHERE grec_no = ? AND unit_code = ?";
  p << txt(r.schemeLink) << txt(r.subCode) << txt(r.schemeDetCode) << session_.userId.toInt() << today()
    << now().time() << no.trimmed() << year_.unit;
  return db_.exec(sql, p);
}

namespace {
// These columns decide what counts as a change. The print flag is absent, so a receipt printed
// since it was shown still compares as equal, and cancel has to read that flag itself.
const QString kShownColumns =
    "grec_date, grec_pdt_code, grec_sch_code, grec_sub_code, grec_schemedet_code, grec_party_name, grec_party_add1,"
    " grec_party_add2, grec_party_add3, grec_scheme_code, grec_amount, grec_pay_type, grec_chq_type,"
    " grec_chqddno, grec_chqdddate, grec_bank_code, grec_cancel_flag, grec_remarks";
}  // namespace

SqlPart GeneralReceiptStore::image(const WorkingYear& year, const QString& no) {
  return image(year.finDb, year.unit, no);
}

SqlPart GeneralReceiptStore::image(const QString& finDb, const QString& unit, const QString& no) {
  return {"SELECT " + kShownColumns + " FROM " + qualified(finDb, "circ_genreceipt") + " WHERE grec_no = ? AND unit_code = ?",
          {no.trimmed(), unit}};
}

ShownRecords GeneralReceiptStore::shownOfDay(const QString& finDb, const QString& unit, const QDate& day) {
  // The first part reads the whole day with the number as its leading column; the function after
  // it builds the image of a single receipt. It captures the schema and unit by value because it
  // is called after this method has returned.
  return {{{"SELECT grec_no, " + kShownColumns + " FROM " + qualified(finDb, "circ_genreceipt") +
                " WHERE grec_date = ? AND unit_code = ?",
            {day, unit}}},
          [finDb, unit](const QString& no) { return QList<ShownRecord::Part>{ShownRecord::partOf(image(finDb, unit, no))}; }};
}

std::optional<GeneralReceipt> GeneralReceiptStore::load(const QString& no) const {
  // The scheme is an inner join: a receipt whose scheme head is not in circ_scheme is reported as
  // not found, while one without a known bank loads with an empty bank name. Nothing filters on
  // the cancel flag, so cancelled receipts load too.
  QSqlQuery q = db_.query("SELECT g.*, b.bank_name, s.scheme_name, s.scheme_sch_code FROM " + fin("circ_genreceipt") +
                              " g LEFT JOIN " + qualified(year_.masterDb, "bankmaster") +
                              " b ON b.bank_code = g.grec_bank_code JOIN " + fin("circ_scheme") +
                              " s ON s.scheme_code = g.grec_scheme_code WHERE g.grec_no = ? AND g.unit_code = ?",
                          {no.trimmed(), year_.unit});
  if (!q.next()) return std::nullopt;
  const auto v = [&](const char* c) { return q.value(c).toString(); };
  GeneralReceipt r;
  r.no = v("grec_no");
  r.date = q.value("grec_date").toDate();
  r.schemeCode = v("grec_scheme_code");
  // Taken from the scheme head as it is now, not from the receipt's own grec_sch_code; insert and
  // update store this value in that column.
  r.schemeLink = v("scheme_sch_code");
  r.schemeDetCode = v("grec_schemedet_code");
  r.subCode = v("grec_sub_code");
  r.schemeName = v("scheme_name");
  r.partyName = v("grec_party_name");
  r.add1 = v("grec_party_add1");
  r.add2 = v("grec_party_add2");
  r.add3 = v("grec_party_add3");
  r.bankCode = v("grec_bank_code");
  r.bankName = v("bank_name");
  r.remarks = v("grec_remarks");
  r.payType = q.value("grec_pay_type").toInt();
  r.chequeType = q.value("grec_chq_type").toInt();
  r.chequeNo = v("grec_chqddno");
  r.chequeDate = q.value("grec_chqdddate").toDate();
  r.amount = Money::fromVariant(q.value("grec_amount"));
  return r;
}

bool GeneralReceiptStore::cancel(const ShownRecord& shown, const QString& no) {
  // Matches the receipt only while it is not cancelled, and locks it so that the flag and day read
  // here still hold at the update below.
  QSqlQuery q = db_.query("SELECT grec_print_flag, grec_date FROM " + fin("circ_genreceipt") +
                              " WHERE grec_no = ? AND unit_code = ? AND grec_cancel_flag = 0 FOR UPDATE",
                          {no.trimmed(), year_.unit});
  const bool live = q.next();
  // Tested before the comparison, so a printed receipt is refused with its own message even if it
  // was changed as well.
  if (live && q.value(0).toInt() == 1) throw GeneralReceiptRefused{kPrintedReceipt};
  // As shown: one changed, cancelled or gone since is not cancelled over it.
  shown.check(db_);
  // Reached without a live row only when the comparison passed, for instance when the window
  // already showed the receipt as cancelled.
  if (!live) return false;
  refuseClosedDay(db_, year_, FinalizeType::Receipt, q.value(1).toDate());
  return db_.exec("UPDATE " + fin("circ_genreceipt") + " SET grec_cancel_flag = 1 WHERE grec_no = ? AND unit_code = ?",
                  {no.trimmed(), year_.unit}) > 0;
}

bool GeneralReceiptStore::markPrinted(const ShownRecord& shown, const QString& no) {
  if (!shown.stillAsShown(db_)) return false;
  // The print flag is not one of the compared columns, so the same shown record still matches
  // after this update.
  db_.exec("UPDATE " + fin("circ_genreceipt") + " SET grec_print_flag = 1 WHERE grec_no = ? AND unit_code = ?",
           {no.trimmed(), year_.unit});
  return true;
}

SqlPart generalReceiptListRows(const WorkingYear& year, const QDate& day) {
  const QString f = ident(year.finDb);
  // A pay type other than 0, 1 or 2, or NULL, gives an empty text. NULL amounts and remarks become
  // 0 and '' so that the list has no gaps.
  return {"SELECT g.grec_no, g.grec_party_name, g.grec_party_add1, s.scheme_name,"
          " CASE g.grec_pay_type WHEN 0 THEN 'Cash' WHEN 1 THEN 'Cheque' WHEN 2 THEN 'DD' ELSE '' END AS type_text,"
          " CAST(IFNULL(g.grec_amount, 0) AS DECIMAL(16,2)) AS amount, IFNULL(g.grec_remarks, '') AS remarks"
          " FROM " + f + ".circ_genreceipt g JOIN " + f + ".circ_scheme s ON s.scheme_code = g.grec_scheme_code"
          " WHERE g.grec_date = ? AND g.unit_code = ? AND g.grec_cancel_flag = 0 ORDER BY g.grec_no",
          {day, year.unit}};
}

}  // namespace circ
