/*
 * Keeps post-dated cheques as one voucher row in circ_pdcmaster and a circ_pdc row for each
 * product line with an amount, tied to it by pdc_master_no. A save checks the payment, takes the
 * voucher's number, then writes the lines under numbers of their own and marks the leaf last. A
 * cancel locks its rows, looks for a reason to refuse, compares them with what the window showed
 * and only then sets the flags. No transaction is opened or committed here: the caller must hold
 * one, or the locks and a refusal's rollback have no effect.
 */
#include "accounts/core/PdcStore.h"

#include <QSqlQuery>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/PaymentRules.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"

namespace circ {

namespace {

// Qt binds a null QString as SQL NULL; this stores an empty string in its place.
QString txt(const QString& s) { return s.isNull() ? QStringLiteral("") : s.trimmed(); }

}  // namespace

PdcStore::PdcStore(Db& db, WorkingYear year, WorkSession session)
    : db_(db), year_(std::move(year)), session_(std::move(session)) {}

QString PdcStore::fin(const QString& table) const { return qualified(year_.finDb, table); }

bool PdcStore::mayCancelLine(const QString& userId) {
  return Config::permits(QStringLiteral("PdcCancelUsers"), {QStringLiteral("1")}, userId);
}

bool PdcStore::mayDeleteVoucher(const QString& userId) {
  return Config::permits(QStringLiteral("PdcDeleteUsers"), {QStringLiteral("1")}, userId);
}

// Only builds the statement and its values. Consolidated still gives a row for each line but takes
// agent, amount and flags from the voucher: with lines of 300 for this product and 200 for
// another, the plain list shows 300 and the consolidated one 500.
PdcStore::Query PdcStore::dayList(const WorkingYear& year, bool second, const QDate& day, bool consolidated) {
  const QString f = ident(year.finDb);
  QString sql = QString("SELECT c.pdc_no AS number, ") + (consolidated ? "m.pdc_agent_code" : "c.pdc_agent_code") +
                " AS agent_code, a.agent_name AS agent_name,"
                " CASE WHEN c.pdc_pay_type = 0 THEN 'Cash' ELSE 'Cheque' END AS type_text, " +
                (consolidated ? "IFNULL(m.pdc_total, 0)" : "IFNULL(c.pdc_total, 0)") +
                " AS amount, CASE WHEN c.pdc_sales_security = 0 THEN 'Sales' ELSE 'Security' END AS mode,"
                " CONCAT(IFNULL(b.bank_name, ''), ', ', IFNULL(b.bank_location, '')) AS remarks, '' AS names_voucher, " +
                (second ? "c.x_pdc_no" : "c.pdc_no") + " AS hand_over"
                " FROM " + f + ".circ_pdc c";
  if (consolidated)
    sql += " JOIN " + f + ".circ_pdcmaster m ON m.pdc_code = c.pdc_master_no AND m.unit_code = c.unit_code";
  // The inner joins drop a line whose agent has no entry for this product. The bank is a left
  // join, so a cash line or an unknown bank is still listed, with remarks of just a comma.
  sql += " JOIN " + f + ".circ_agmaster a ON a.agent_slno = c.pdc_agent_serialno AND a.unit_code = c.unit_code"
         " JOIN " + f + ".circ_agdetails d ON d.agent_serialno = a.agent_slno AND d.agent_product_code = ?"
         "  AND d.unit_code = c.unit_code"
         " LEFT JOIN " + qualified(year.masterDb, "bankmaster") + " b ON b.bank_code = c.pdc_bank_code"
         " WHERE c.pdc_date = ? AND c.unit_code = ? AND c.pdc_product_code = ?";
  // cancelLine flags the line alone and cancelVoucher both levels, so the flags must come from the
  // level the list shows.
  const QString flags = consolidated ? "m." : "c.";
  sql += " AND " + flags + "pdc_cancel_flag = 0";
  if (!second) sql += " AND " + flags + "pdc_use_flag = 0";
  sql += " ORDER BY c.pdc_no";
  // The values follow the question marks: the product of the agent join comes first, then day,
  // unit and the line's product.
  return {sql, {year.product, day, year.unit, year.product}};
}

bool PdcStore::previewTaken(const QString& previewCode, const QDate& date) const {
  // An empty preview is never taken. The date is part of the test, so the same code stored on
  // another day does not count here.
  return !previewCode.trimmed().isEmpty() &&
         db_.scalar("SELECT 1 FROM " + fin("circ_pdcmaster") + " WHERE unit_code = ? AND pdc_code = ? AND pdc_date = ?",
                    {year_.unit, previewCode.trimmed(), date})
             .isValid();
}

QString PdcStore::save(const NewReceipt& p, const QString& productGroup, const QString& previewCode) {
  const QString unit = year_.unit;
  // The cheque window's rules in its order: the fields, the code shown, the spread.
  const AgentPaymentEntry e = paymentEntryOf(p, payTypeNames(db_, year_).value(p.payType));
  // All three refusals stand before the first series is touched, so a refused payment takes no
  // number.
  refuseUnless(checkChequePayment(e));
  if (previewTaken(previewCode, p.date)) throw ReceiptRefused{kPdcDuplicate};
  refuseUnless(checkSpread(e.total, e.remitted));
  // The voucher series is locked first, then the line series in grid order.
  const QString code = takeNextCode(db_, session_.seriesSchema, "CPDC_" + unit, [&](const QString& c) {
    // Tells the series whether a candidate is already used in this unit, on any date. The code
    // stored is the one taken here, which may differ from the preview the window showed.
    return db_.scalar("SELECT 1 FROM " + fin("circ_pdcmaster") + " WHERE unit_code = ? AND pdc_code = ?", {unit, c})
        .isValid();
  });
  db_.exec("INSERT INTO " + fin("circ_pdcmaster") +
               " (unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_total, pdc_cancel_flag, pdc_use_flag,"
               " pdc_tmp_rec_no, pdc_promoter_code) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?)",
           {unit, code, p.date, txt(p.agentCode), p.total.toVariant(), p.useFlag ? 1 : 0, txt(p.leaf),
            txt(p.promoterCode)});
  for (const ReceiptLine& line : p.lines) {
    // A product given nothing gets neither a number nor a row: amounts of 300, 0 and 200 use two
    // line numbers. The spread checked above still adds up to the voucher's total.
    if (line.amount.isZero()) continue;
    const QString product = line.productCode.trimmed();
    // Each product has its own series in the unit, so two products may hold the same line number.
    // A lookup by pdc_no therefore needs the product too.
    const QString no = takeNextCode(db_, session_.seriesSchema, product + "_PD_" + unit, [&](const QString& c) {
      return db_.scalar("SELECT 1 FROM " + fin("circ_pdc") +
                            " WHERE unit_code = ? AND pdc_product_code = ? AND pdc_no = ?",
                        {unit, product, c})
          .isValid();
    });
    // Every line repeats the cheque's bank, number and dates, but carries only its own share of
    // the amount; the full total is on the voucher. The literal 0 for pdc_sales_security is what
    // dayList shows as Sales.
    db_.exec("INSERT INTO " + fin("circ_pdc") +
                 " (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno, pdc_pay_type,"
                 " pdc_sales_security, pdc_bank_code, pdc_chq_type, pdc_chq_no, pdc_chq_date, pdc_remarks, pdc_total,"
                 " pdc_status, pdc_cancel_flag, pdc_scheme_code, created_by, created_date, created_time,"
                 " pdc_util_flag, pdc_transfer_flag, pdc_master_no, pdc_tmp_rec_no, pdc_promoter_code)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, '0', 0, ?, ?, ?)",
             {unit, product, p.date, no, txt(p.agentCode), txt(p.agentSerial), p.payType, txt(p.bankCode),
              p.chequeType, txt(p.chequeNo), p.chequeDate, txt(p.remarks), line.amount.toVariant(),
              p.status.toVariant(), txt(productGroup), session_.userId.toInt(), today(), now().time(), code,
              txt(p.leaf), txt(p.promoterCode)});
  }
  // The leaf is marked in the one accounts schema that holds it.
  ReceiptPosting(db_, PostingScope::of(year_, session_)).markLeaf(p.leaf, 1);
  // The voucher's code, not a line's; the lines are found from it through pdc_master_no.
  return code;
}

// Finds one line of the year's unit and product. Cancelled lines are returned too, since no flag
// is tested, while a line whose agent has no entry for the product gives nullopt because of the
// inner joins.
std::optional<StoredPdcLine> PdcStore::load(const QString& code) const {
  const QString f = ident(year_.finDb);
  const bool second = session_.userTypeFlag;
  QSqlQuery q = db_.query(
      "SELECT c.pdc_date, c.pdc_no, c.x_pdc_no, c.pdc_master_no, c.pdc_agent_serialno, c.pdc_agent_code,"
      " a.agent_name, a.agent_location, c.pdc_bank_code, b.bank_name, b.bank_location, c.pdc_remarks,"
      " c.pdc_pay_type, c.pdc_chq_type, c.pdc_chq_no, c.pdc_chq_date, c.pdc_total, c.pdc_status, c.pdc_tmp_rec_no"
      " FROM " + f + ".circ_pdc c"
      " JOIN " + f + ".circ_agmaster a ON a.agent_slno = c.pdc_agent_serialno AND a.unit_code = c.unit_code"
      " JOIN " + f + ".circ_agdetails d ON d.agent_serialno = c.pdc_agent_serialno AND d.unit_code = c.unit_code"
      "  AND d.agent_product_code = ?"
      " LEFT JOIN " + qualified(year_.masterDb, "bankmaster") + " b ON b.bank_code = c.pdc_bank_code"
      " WHERE " + (second ? "c.x_pdc_no = ?" : "c.pdc_no = ?") +
      " AND c.unit_code = ? AND c.pdc_product_code = ? LIMIT 1",
      {year_.product, code.trimmed(), year_.unit, year_.product});
  if (!q.next()) return std::nullopt;
  StoredPdcLine l;
  // Columns are read by position, so a column added to the SELECT anywhere but at its end shifts
  // the indexes below.
  l.date = q.value(0).toDate();
  l.lineNo = q.value(1).toString();
  // A second-view user searches by and sees x_pdc_no, while lineNo keeps the pdc_no that the
  // cancel and print statements look for.
  l.shownNo = second ? q.value(2).toString() : l.lineNo;
  l.masterNo = q.value(3).toString();
  l.agentSerial = q.value(4).toString();
  l.agentCode = q.value(5).toString();
  l.agentName = q.value(6).toString();
  l.location = q.value(7).toString();
  l.bankCode = q.value(8).toString();
  l.bankName = q.value(9).toString() + ", " + q.value(10).toString();
  l.remarks = q.value(11).toString();
  l.payType = q.value(12).toInt();
  l.chequeType = q.value(13).toInt();
  l.chequeNo = q.value(14).toString();
  l.chequeDate = q.value(15).toDate();
  l.amount = Money::fromVariant(q.value(16));
  l.status = Money::fromVariant(q.value(17));
  l.leaf = q.value(18).toString();
  return l;
}

namespace {
// The columns whose change makes a shown cheque out of date. pdc_print_flag is not among them, so
// printing a slip does not by itself make a window's copy stale; cancelLine reads that flag
// separately.
const QString kShownLineColumns =
    "unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno, pdc_pay_type,"
    " pdc_sales_security, pdc_bank_code, pdc_chq_type, pdc_chq_no, pdc_chq_date, pdc_remarks, pdc_total,"
    " pdc_status, pdc_cancel_flag, pdc_scheme_code, pdc_util_flag, pdc_transfer_flag, pdc_master_no,"
    " pdc_tmp_rec_no, pdc_promoter_code, pdc_use_flag";
}  // namespace

QList<ShownRecord::Part> PdcStore::shownParts(const WorkingYear& year, const QString& code, bool byVoucher,
                                             bool everyProduct) {
  return shownParts(year.finDb, year.unit, year.product, code, byVoucher, everyProduct);
}

QList<ShownRecord::Part> PdcStore::shownParts(const QString& finDb, const QString& unit, const QString& product,
                                             const QString& code, bool byVoucher, bool everyProduct) {
  // Line numbers repeat between products, so a request across every product always goes by the
  // voucher number, whatever byVoucher says.
  QString where = QString(" WHERE unit_code = ? AND ") + (byVoucher || everyProduct ? "pdc_master_no = ?" : "pdc_no = ?");
  QVariantList p{unit, code.trimmed()};
  if (!everyProduct) {
    where += " AND pdc_product_code = ?";
    p << product;
  }
  // The voucher query has its own unit mark ahead of the shared condition, so its values are unit,
  // unit, code and, for one product, the product.
  QVariantList voucher{unit};
  voucher += p;
  const QString lines = qualified(finDb, "circ_pdc");
  // Lines first, then the voucher rows they belong to, so a change at either level shows in the
  // comparison.
  return {ShownRecord::partOf({"SELECT " + kShownLineColumns + " FROM " + lines + where, p}),
          ShownRecord::partOf({"SELECT * FROM " + qualified(finDb, "circ_pdcmaster") +
                                   " WHERE unit_code = ? AND pdc_code IN (SELECT pdc_master_no FROM " + lines + where + ")",
                               voucher})};
}

ShownRecords PdcStore::shownOfDay(const QString& finDb, const QString& unit, const QString& product, const QDate& day) {
  const QString lines = qualified(finDb, "circ_pdc");
  const QVariantList p{unit, day, product};
  // Fetches a whole day in two queries instead of two for each line. They must give the same
  // columns in the same order of parts as shownParts, with the line number in front to tell which
  // line a row belongs to.
  return {{{"SELECT pdc_no, " + kShownLineColumns + " FROM " + lines +
                " WHERE unit_code = ? AND pdc_date = ? AND pdc_product_code = ?",
            p},
           {"SELECT DISTINCT l.pdc_no, m.* FROM " + qualified(finDb, "circ_pdcmaster") + " m JOIN " + lines +
                " l ON l.pdc_master_no = m.pdc_code AND l.unit_code = m.unit_code"
                " WHERE l.unit_code = ? AND l.pdc_date = ? AND l.pdc_product_code = ?",
            p}},
          [finDb, unit, product](const QString& no) { return shownParts(finDb, unit, product, no, false, false); }};
}

// Cancels one line, or with byVoucher the voucher's lines of this product only; other products'
// lines and the voucher row stay as they are. Returns false when no line in force was found.
bool PdcStore::cancelLine(const ShownRecord& shown, const QString& code, bool byVoucher) {
  // The locking read and the update share this condition, so the rows flagged are the ones that
  // were locked and tested.
  const QString where = QString(" WHERE unit_code = ? AND pdc_product_code = ? AND ") +
                        (byVoucher ? "pdc_master_no = ?" : "pdc_no = ?") + " AND pdc_cancel_flag = 0";
  const QVariantList key{year_.unit, year_.product, code.trimmed()};
  // Read under lock in the cancel's transaction: a slip printed or a transfer made meanwhile
  // at another workstation refuses the cancel.
  QSqlQuery q = db_.query("SELECT pdc_print_flag, pdc_transfer_flag FROM " + fin("circ_pdc") + where + " FOR UPDATE",
                          key);
  bool found = false;
  // Every row is tested before any is written: one printed or transferred line refuses the cancel
  // for all of them.
  while (q.next()) {
    found = true;
    if (q.value(0).toInt() == 1) throw ReceiptRefused{kPdcPrinted};
    // Its receipt would stay while the cheque showed as cancelled.
    if (q.value(1).toInt() == 1) throw ReceiptRefused{kPdcTransferred};
  }
  // The cheque as shown: one changed, cancelled or gone since is not cancelled over it.
  shown.check(db_);
  if (!found) return false;
  db_.exec("UPDATE " + fin("circ_pdc") + " SET pdc_cancel_flag = 1" + where, key);
  return true;
}

// Cancels the voucher with its lines of every product. The voucher row is locked first, and one
// that is missing or cancelled already is refused as gone.
void PdcStore::cancelVoucher(const ShownRecord& shown, const QString& voucher) {
  const QString unit = year_.unit;
  QSqlQuery m = db_.query("SELECT pdc_cancel_flag FROM " + fin("circ_pdcmaster") +
                              " WHERE unit_code = ? AND pdc_code = ? FOR UPDATE",
                          {unit, voucher.trimmed()});
  if (!m.next() || m.value(0).toInt() != 0) throw ReceiptRefused{kPdcGone};
  // One transferred line, of whichever product, is enough to keep the whole voucher.
  const QVariant moved = db_.scalar("SELECT 1 FROM " + fin("circ_pdc") +
                                        " WHERE unit_code = ? AND pdc_master_no = ? AND pdc_transfer_flag = 1"
                                        " LIMIT 1 FOR UPDATE",
                                    {unit, voucher.trimmed()});
  if (moved.isValid()) throw ReceiptRefused{kPdcTransferred};
  shown.check(db_);
  // Both levels are flagged because the plain day list reads the line's flag and the consolidated
  // one the voucher's.
  db_.exec("UPDATE " + fin("circ_pdc") + " SET pdc_cancel_flag = 1 WHERE unit_code = ? AND pdc_master_no = ?",
           {unit, voucher.trimmed()});
  db_.exec("UPDATE " + fin("circ_pdcmaster") + " SET pdc_cancel_flag = 1 WHERE unit_code = ? AND pdc_code = ?",
           {unit, voucher.trimmed()});
}

// A cheque that has changed since it was shown gives false and is left unmarked, so the caller
// must look at the result. The flag set here is the one that makes cancelLine refuse afterwards.
bool PdcStore::markPrinted(const ShownRecord& shown, const QString& code, bool byVoucher) {
  if (!shown.stillAsShown(db_)) return false;
  db_.exec("UPDATE " + fin("circ_pdc") + " SET pdc_print_flag = 1 WHERE unit_code = ? AND " +
               (byVoucher ? "pdc_master_no = ?" : "pdc_no = ?"),
           {year_.unit, code.trimmed()});
  return true;
}

}  // namespace circ
