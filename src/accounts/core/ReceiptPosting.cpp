/*
 * Writes circulation receipts as one voucher row plus a line per product, and keeps the day's
 * trial balance and the receipt leaves in step with them. Window receipts, field-staff collections
 * and cheques falling due each have an entry point; the first and last share one writer, and cash
 * legs go through a single posting routine that cancelling runs again with negative amounts. Steps
 * are separate statements on the caller's connection and refusals are thrown, some after rows are
 * written, so the caller's transaction must cover the whole call. Changes to a stored receipt
 * first compare it with the image the user was shown.
 */
#include "accounts/core/ReceiptPosting.h"

#include <QSqlQuery>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/PaymentRules.h"
#include "common/core/Calendar.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

// The narrations are part of the key by which a day's trial balance row is found. With a changed
// text, cancelling an earlier receipt would no longer find the rows its legs were added to.
const QString kSalesNarration = QStringLiteral("NEWS PAPER SALES");
const QString kCashNarration = QStringLiteral("CASH IN HAND");
const QString kSource = QStringLiteral("CIRC");

// A text for a NOT NULL column: an empty text, never NULL.
QString txt(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Any product other than BRV falls to the second company, an empty or unknown code included; the
// cash head below splits the same way, so the two must stay paired.
QString companyOf(const QString& product) { return product == QLatin1String("BRV") ? "WX" : "ZQ"; }
QString cashHeadOf(const QString& product) {
  return product == QLatin1String("BRV") ? "321000000000001" : "311300000000001";
}

}  // namespace

// A user id that is not a number becomes 0 here, and that is what created_by then stores.
PostingScope PostingScope::of(const WorkingYear& year, const WorkSession& session) {
  return {year.unit,     year.product, year.finDb,          year.accDb, year.accPrevDb, session.userId.toInt(),
          year.masterDb, session.seriesSchema};
}

QString ReceiptPosting::fin(const QString& table) const { return qualified(scope_.finDb, table); }
QString ReceiptPosting::acc(const QString& table) const { return qualified(scope_.accDb, table); }

// The accounts schemas a leaf may live in: this year's, then last year's.
QStringList ReceiptPosting::leafSchemas() const {
  // The order matters to markLeaf, which stops at the first schema where it can make the change.
  // An empty previous-year schema, or one equal to this year's, is left out so that no table is
  // visited twice.
  QStringList out;
  for (const QString& s : {scope_.accDb, scope_.accPrevDb})
    if (!s.isEmpty() && !out.contains(s)) out << s;
  return out;
}

QDate nextReceiptDay(const WorkingYear& year) {
  return ClosedDates(FinalizeType::Receipt, year.unit, year.product, year.finDb)
      .nextOpen(today(), 1, [&](const QDate& d) { return IsHolidayAffRec(year, d); });
}

ReceiptPosting::ReceiptPosting(Db& db, PostingScope scope) : db_(db), scope_(std::move(scope)) {}

QString ReceiptPosting::company(const QString& product) { return companyOf(product); }
QString ReceiptPosting::cashHead(const QString& product) { return cashHeadOf(product); }

void ReceiptPosting::inTransaction(Db& db, const std::function<void()>& work) {
  // The shared run: a rerun does not say its failed attempt's messages twice, and inside a
  // caller's transaction only the caller may start again.
  Transaction::run(
      db,
      [&](Transaction& t) {
        // The commit is reached only when the work returns; a refusal thrown inside it leaves the
        // transaction uncommitted. As the work may be run again, it should not keep results of a
        // failed attempt outside the database.
        work();
        t.commit();
      },
      3);
}

QDate lastClosing(Db& db, const WorkingYear& year, const QString& type) {
  return ClosedDates(type, year.unit, year.product, year.finDb).last(db);
}

namespace {
// The closing day itself is closed too: with a last closing of 10 March, a receipt of the 10th is
// refused and one of the 11th passes. An invalid date means nothing was closed yet, and every day
// passes.
void refuseAfter(const QDate& last, const QDate& day) {
  if (last.isValid() && day <= last) throw ReceiptRefused{kDateFinalizedMessage};
}
}  // namespace

void refuseClosedDay(Db& db, const WorkingYear& year, const QString& type, const QDate& day) {
  refuseAfter(lastClosing(db, year, type), day);
}

void ReceiptPosting::refuseClosedDay(const QDate& day) const {
  // Read on the save's own connection, in its transaction.
  refuseAfter(ClosedDates(FinalizeType::Receipt, scope_.unit, scope_.product, scope_.finDb).last(db_), day);
}

// The head is looked up for the line's product but under the company of the scope's product, since
// a receipt may carry lines of other products. The lowest code wins when several match, and an
// empty text means there is none.
QString ReceiptPosting::findLedgerHead(const QString& product) const {
  return db_.scalar("SELECT ac_code FROM " + acc("acc_accountheads") +
                                    " WHERE ac_product_code = ? AND ac_comp_code = ? AND ac_mod_code = 'CIRC'"
                                    " AND ac_tag = 'LED' ORDER BY ac_code LIMIT 1",
                                {product, companyOf(scope_.product)})
      .toString()
      .trimmed();
}

// Used when posting, where a missing head must stop the receipt; cancel calls findLedgerHead
// directly, so there a missing head does not throw.
QString ReceiptPosting::ledgerHead(const QString& product) const {
  const QString head = findLedgerHead(product);
  if (head.isEmpty()) throw ReceiptRefused{kNoLedgerHead};
  return head;
}

// Adds one side of an entry to the day's running row for that pair of accounts, or starts the row.
// Amounts are added, never set, so a negative amount takes back an earlier posting: a debit of
// 1500 posted with -500 becomes 1000.
void ReceiptPosting::postLeg(const QString& ac, const QString& opp, const QDate& day, const QString& product,
                             Money debit, Money credit, const QString& narration, bool insertMissing,
                             const QString& comp, const QString& source) {
  const QString company = comp.isEmpty() ? companyOf(scope_.product) : comp;
  const QString from = source.isEmpty() ? kSource : source;
  // The day's row is found and updated by its whole key, narration included, under a row lock:
  // two receipts of a day never make twin rows, and a leg never lands on another's row.
  const QString where =
      " WHERE unit_code = ? AND tb_date = ? AND tb_ac_code = ? AND tb_opp_ac_code = ? AND tb_product_code = ?"
      " AND tb_comp_code = ? AND tb_from_ledger = ? AND tb_narration = ?";
  // The values stand in the order of the marks in the condition above, and both the lookup and the
  // update use them; a new key column has to be added in both places and in the insert below.
  const QVariantList key{scope_.unit, day, ac, opp, product, company, from, narration};
  QSqlQuery q = db_.query("SELECT tb_debit_amt FROM " + acc("acc_trialbalance") + where + " LIMIT 1 FOR UPDATE", key);
  if (q.next()) {
    // The two amounts come first because the SET marks precede those of the WHERE.
    QVariantList p{debit.toVariant(), credit.toVariant()};
    p += key;
    db_.exec("UPDATE " + acc("acc_trialbalance") + " SET tb_debit_amt = tb_debit_amt + ?,"
             " tb_credit_amt = tb_credit_amt + ?" + where, p);
    return;
  }
  // Without a row there is nothing to take back, so cancelling passes false here and no row with a
  // negative amount is started.
  if (!insertMissing) return;
  db_.exec("INSERT INTO " + acc("acc_trialbalance") +
               " (unit_code, tb_comp_code, tb_ac_code, tb_opp_ac_code, tb_date, tb_product_code, tb_debit_amt,"
               " tb_credit_amt, tb_use_flag, tb_narration, tb_from_ledger) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
           {scope_.unit, company, ac, opp, day, product, debit.toVariant(), credit.toVariant(), narration, from});
}

// For 500 in cash, the cash head is debited 500 against the product's ledger head, and the ledger
// head credited 500 against cash. The ledger head is resolved first, so a missing one refuses
// before either leg is written. The cash head follows the scope's product, not the line's.
void ReceiptPosting::postCash(const QString& product, const QDate& day, Money amount) {
  const QString head = ledgerHead(product);
  const QString cash = cashHeadOf(scope_.product);
  postLeg(cash, head, day, product, amount, Money(), kSalesNarration);
  postLeg(head, cash, day, product, Money(), amount, kCashNarration);
}

// Sets a leaf to used (1) or free (0). An empty leaf is accepted and ignored, as a receipt need
// not have one.
void ReceiptPosting::markLeaf(const QString& leaf, int flag) {
  if (leaf.trimmed().isEmpty()) return;
  // A leaf lives in one accounts schema; it is changed there, under a lock, only when it is in
  // the state the change expects (free to be used, used to be freed).
  for (const QString& s : leafSchemas()) {
    const QString t = qualified(s, "acc_tmp_rec_trans");
    QSqlQuery q = db_.query("SELECT rec_util_flag FROM " + t + " WHERE unit_code = ? AND rec_no = ? FOR UPDATE",
                            {scope_.unit, leaf.trimmed()});
    bool found = false;
    // A row already in the wanted state does not count as found. Taking a leaf whose flag is 1
    // therefore finds nothing in this schema and goes on to the next.
    while (q.next())
      if (q.value(0).toInt() != flag) found = true;
    if (!found) continue;
    db_.exec("UPDATE " + t + " SET rec_util_flag = ?, rec_status_date = ? WHERE unit_code = ? AND rec_no = ?"
             " AND rec_util_flag <> ?",
             {flag, today(), scope_.unit, leaf.trimmed(), flag});
    return;
  }
  // Only taking a leaf can fail: one that is unknown or already used refuses the receipt. Freeing
  // a leaf that is not found as used is passed over silently.
  if (flag == 1) throw ReceiptRefused{kLeafNotFree};
}

// The series belongs to the scope's product and unit, so product BRV in unit 01 draws from
// BRV_CREC_01. The callback reports whether a code is already stored for the unit.
QString ReceiptPosting::takeVoucherCode() {
  const QString t = fin("circ_receiptmaster");
  return takeNextCode(db_, scope_.seriesSchema, scope_.product + "_CREC_" + scope_.unit, [&](const QString& code) {
    return db_.scalar("SELECT 1 FROM " + t + " WHERE unit_code = ? AND rec_code = ?", {scope_.unit, code}).isValid();
  });
}

// Line codes have a series per product, here the line's own and not the scope's, and are checked
// within that product; two products may hold the same line code.
QString ReceiptPosting::takeLineCode(const QString& product) {
  const QString t = fin("circ_receipt");
  return takeNextCode(db_, scope_.seriesSchema, product + "_CIR_" + scope_.unit, [&](const QString& code) {
    return db_.scalar("SELECT 1 FROM " + t + " WHERE unit_code = ? AND rec_product_code = ? AND rec_no = ?",
                      {scope_.unit, product, code})
        .isValid();
  });
}

// The shared writer of window receipts and cheques falling due. It touches neither the trial
// balance nor the leaf, which are left to the caller. The closed day is tested before a code is
// asked for.
SavedReceipt ReceiptPosting::write(const NewReceipt& r) {
  refuseClosedDay(r.date);
  SavedReceipt out;
  // The voucher series is locked first, then the line series in product order: one order for
  // every save, so two saves wait for each other instead of deadlocking.
  out.code = takeVoucherCode();
  const QString unit = scope_.unit;
  const int use = r.useFlag ? 1 : 0;
  db_.exec("INSERT INTO " + fin("circ_receiptmaster") +
               " (unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_cancel_flag, rec_use_flag,"
               " rec_tmp_rec_no, rec_promoter_code, rec_card_no, rec_name, rec_card_exp_date)"
               " VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)",
           {unit, out.code, r.date, txt(r.agentCode.trimmed()), r.total.toVariant(), use, txt(r.leaf), txt(r.promoterCode),
            txt(r.cardNo.trimmed()), txt(r.cardName.trimmed()), r.cardExpiry});
  // Line codes are taken in the order of r.lines, so the product order that keeps saves from
  // deadlocking must come from whoever fills the list.
  for (const ReceiptLine& line : r.lines) {
    // A product without an amount gets no row and uses up no line code, so lineNos can be shorter
    // than r.lines. With amounts 300, 0 and 200, two lines are written.
    if (line.amount.isZero()) continue;
    const QString product = line.productCode.trimmed();
    const QString no = takeLineCode(product);
    // The voucher row carries the use flag whenever it is set, the lines only when flagLines is
    // set too; a cheque transfer clears flagLines, so its lines are stored with 0. The cheque's
    // number goes to rec_pdc_no, by which cancel knows that no legs were posted.
    db_.exec("INSERT INTO " + fin("circ_receipt") +
                 " (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type,"
                 " rec_sales_security, rec_bank_code, rec_chq_type, rec_chq_no, rec_chq_date, rec_remarks, rec_total,"
                 " rec_status, rec_cancel_flag, rec_scheme_code, created_by, created_date, created_time, rec_use_flag,"
                 " rec_util_flag, rec_master_no, rec_tmp_rec_no, rec_promoter_code, rec_card_no, rec_name,"
                 " rec_card_exp_date, rec_pdc_no)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {unit, product, r.date, no, txt(r.agentCode.trimmed()), txt(r.agentSerial.trimmed()), r.payType, r.security ? 1 : 0,
              txt(r.bankCode.trimmed()), r.chequeType, txt(r.chequeNo.trimmed()), r.chequeDate, txt(r.remarks.trimmed()),
              line.amount.toVariant(), r.status.toVariant(), txt(r.schemeCode), scope_.userId, today(),
              now().time(), r.flagLines ? use : 0, r.utilFlag, out.code, txt(r.leaf), txt(r.promoterCode),
              txt(r.cardNo.trimmed()), txt(r.cardName.trimmed()), r.cardExpiry, txt(r.pdcNo.trimmed())});
    out.lineNos << no;
  }
  return out;
}

// A position with no name gives an empty text.
QString ReceiptPosting::payTypeName(int position) const {
  return payTypeNames(db_, scope_.masterDb).value(position);
}

// Checks the fields before anything is written, then writes, posts and takes the leaf last. A leaf
// that is no longer free therefore throws when the receipt rows already stand, and only a rollback
// by the caller removes them.
SavedReceipt ReceiptPosting::save(const NewReceipt& r) {
  refuseUnless(receiptSaveRefusal(r, payTypeName(r.payType)));
  const SavedReceipt out = write(r);
  // Pay type 0 is cash; the other types post no legs here. The zero test must match the one in
  // write, so that legs exist just for the stored lines.
  if (r.payType == 0)
    for (const ReceiptLine& line : r.lines)
      if (!line.amount.isZero()) postCash(line.productCode.trimmed(), r.date, line.amount);
  markLeaf(r.leaf, 1);
  return out;
}

// Unlike save, this runs no field checks, posts no legs and does not mark the leaf.
SavedReceipt ReceiptPosting::fromCheque(const NewReceipt& r) { return write(r); }

// Turns one field-staff collection into a voucher with a single line of the scope's product, then
// posts its cash legs. It writes its own rows because these carry returns and masthead, which the
// shared writer does not store.
SavedReceipt ReceiptPosting::transfer(const FieldStaffReceipt& r, const QDate& date) {
  const QString unit = scope_.unit;
  const QString product = scope_.product;
  const QString recNo = r.recNo.trimmed();
  SavedReceipt out;
  // The series first (the one lock order of every receipt save), then the collection itself.
  out.code = takeVoucherCode();
  // The row stays locked until the transaction ends, so of two workstations transferring the same
  // collection the second waits, then reads the flag already set and is refused.
  QSqlQuery q = db_.query("SELECT rec_transfer_flag, rec_cancel_flag, rec_agent_code, rec_agent_slno, rec_pay_type,"
                          " rec_amount, rec_chq_no, rec_chq_date, rec_bank_code, rec_sales_security, rec_return,"
                          " rec_masthead FROM " + fin("circ_fs_receipt") +
                              " WHERE rec_no = ? AND unit_code = ? AND rec_product_code = ? FOR UPDATE",
                          {recNo, unit, product});
  if (!q.next() || q.value(0).toInt() != 0 || q.value(1).toInt() != 0) throw ReceiptRefused{kAlreadyTransferred};
  // The collection is taken as it was listed, or not at all: one changed since waits for the
  // next transfer.
  const auto money = [&](int i) { return q.value(i).isNull() ? Money() : Money::fromVariant(q.value(i)); };
  // Stored texts are compared untrimmed, so the listed values must be handed over just as they
  // were read. A null amount counts as zero on the stored side.
  if (q.value(2).toString() != r.agentCode || q.value(3).toString() != r.agentSerial || q.value(4).toInt() != r.payType ||
      money(5) != r.amount || q.value(6).toString() != r.chequeNo || q.value(7).toDate() != r.chequeDate ||
      q.value(8).toString() != r.bankCode || q.value(9).toInt() != r.security || money(10) != r.returns ||
      money(11) != r.masthead)
    throw ReceiptRefused{kChangedSinceListed};
  refuseClosedDay(date);
  // The collection's number takes the place of the leaf number on the voucher and on its line.
  db_.exec("INSERT INTO " + fin("circ_receiptmaster") +
               " (unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_tmp_rec_no, rec_promoter_code)"
               " VALUES (?, ?, ?, ?, ?, ?, ?)",
           {unit, out.code, date, txt(r.agentCode.trimmed()), r.amount.toVariant(), recNo, txt(r.promoterCode.trimmed())});
  const QString no = takeLineCode(product);
  // The line names neither rec_util_flag nor rec_pdc_no, so both take the table's defaults. Cancel
  // picks lines whose legs it must take back by a rec_util_flag of 0, or cash, together with an
  // empty rec_pdc_no.
  db_.exec("INSERT INTO " + fin("circ_receipt") +
               " (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type,"
               " rec_sales_security, rec_bank_code, rec_chq_no, rec_chq_date, rec_total, rec_master_no, rec_tmp_rec_no,"
               " rec_promoter_code, rec_scheme_code, rec_return, rec_masthead, created_by, created_date, created_time)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {unit, product, date, no, txt(r.agentCode.trimmed()), txt(r.agentSerial.trimmed()), r.payType, r.security,
            txt(r.bankCode.trimmed()), txt(r.chequeNo.trimmed()), r.chequeDate, r.amount.toVariant(), out.code, recNo,
            txt(r.promoterCode.trimmed()), kSchemeCode, r.returns.toVariant(), r.masthead.toVariant(), scope_.userId,
            today(), now().time()});
  out.lineNos << no;
  // Set in the same transaction as the receipt, so the collection counts as transferred only if
  // its receipt is kept.
  db_.exec("UPDATE " + fin("circ_fs_receipt") + " SET rec_transfer_flag = 1, rec_transfer_date = ?"
           " WHERE rec_no = ? AND unit_code = ? AND rec_product_code = ?",
           {date, recNo, unit, product});
  // Both legs, whatever the pay type, so the accounts stay balanced.
  postCash(product, date, r.amount);
  return out;
}

// Looks at the scope's product alone and does not test the cancel flag, so a cancelled line also
// counts.
bool ReceiptPosting::voucherHasLines(const QString& code) const {
  return db_.scalar("SELECT 1 FROM " + fin("circ_receipt") +
                        " WHERE rec_product_code = ? AND unit_code = ? AND rec_master_no = ? LIMIT 1",
                    {scope_.product, scope_.unit, code})
      .isValid();
}

namespace {
// What counts as a change to a line since it was shown. The print flag is left out, so printing a
// receipt does not make an open window's image stale. The day read and the single read both use
// this list, because images with different columns could not be compared.
const QString kShownLineColumns =
    "unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type,"
    " rec_sales_security, rec_bank_code, rec_chq_type, rec_chq_no, rec_chq_date, rec_remarks, rec_total, rec_status,"
    " rec_cancel_flag, rec_scheme_code, rec_use_flag, rec_util_flag, rec_master_no, rec_tmp_rec_no,"
    " rec_promoter_code, rec_card_no, rec_name, rec_card_exp_date, rec_dis_flag, rec_pdc_no, rec_return,"
    " rec_masthead";
}  // namespace

// Reads the images for a whole day in two queries instead of two per receipt. The subquery picks
// vouchers having a line of the product on that day, but the outer queries then take those
// vouchers whole, lines of other products included, as the single read does. The first column of
// each query is the receipt code that its rows belong to.
ShownRecords ReceiptPosting::shownOfDay(const QString& finDb, const QString& unit, const QString& product,
                                       const QDate& day) {
  const QString lines = qualified(finDb, "circ_receipt");
  const QString ofDay = " IN (SELECT rec_master_no FROM " + lines +
                        " WHERE unit_code = ? AND rec_date = ? AND rec_product_code = ?)";
  return {{{"SELECT m.rec_code, m.* FROM " + qualified(finDb, "circ_receiptmaster") + " m WHERE m.unit_code = ?"
            " AND m.rec_code" + ofDay,
            {unit, unit, day, product}},
           {"SELECT rec_master_no, " + kShownLineColumns + " FROM " + lines + " WHERE unit_code = ? AND rec_master_no" +
                ofDay,
            {unit, unit, day, product}}},
          [finDb, unit](const QString& code) { return shownParts(finDb, unit, code); }};
}

// The voucher part takes every column, so any change to that row counts, while the lines are
// limited to the listed columns.
QList<ShownRecord::Part> ReceiptPosting::shownParts(const QString& finDb, const QString& unit,
                                                   const QString& receiptCode) {
  // The lines in their key order, so the image does not depend on how the server reads them.
  const QString code = receiptCode.trimmed();
  return {ShownRecord::partOf({"SELECT * FROM " + qualified(finDb, "circ_receiptmaster") +
                                   " WHERE rec_code = ? AND unit_code = ?",
                               {code, unit}}),
          ShownRecord::partOf({"SELECT " + kShownLineColumns + " FROM " + qualified(finDb, "circ_receipt") +
                                   " WHERE rec_master_no = ? AND unit_code = ? ORDER BY rec_product_code, rec_no",
                               {code, unit}})};
}

QList<ShownRecord::Part> ReceiptPosting::shownParts(const QString& receiptCode) const {
  return shownParts(scope_.finDb, scope_.unit, receiptCode);
}

// Adds a promoter and leaf to a receipt stored without a promoter. The voucher row is locked
// first, so two users completing the same receipt go one after the other and the second finds the
// promoter filled in.
void ReceiptPosting::attachPromoter(const ShownRecord& shown, const QString& receiptCode, const QString& promoterCode,
                                    const QString& leaf) {
  const QString unit = scope_.unit;
  QSqlQuery q = db_.query("SELECT rec_promoter_code, rec_cancel_flag FROM " + fin("circ_receiptmaster") +
                              " WHERE rec_code = ? AND unit_code = ? FOR UPDATE",
                          {receiptCode, unit});
  if (!q.next()) throw ReceiptRefused{kReceiptNotFound};
  // Completed once, and never once cancelled: a leaf taken here would name no receipt.
  if (!q.value(0).toString().trimmed().isEmpty() || q.value(1).toInt() != 0) throw ReceiptRefused{kNotAllowedToEdit};
  // Must come before the updates, which change columns that belong to the image.
  shown.check(db_);
  db_.exec("UPDATE " + fin("circ_receipt") + " SET rec_tmp_rec_no = ?, rec_promoter_code = ?"
           " WHERE rec_master_no = ? AND unit_code = ?",
           {txt(leaf), txt(promoterCode), receiptCode, unit});
  db_.exec("UPDATE " + fin("circ_receiptmaster") + " SET rec_tmp_rec_no = ?, rec_promoter_code = ?"
           " WHERE rec_code = ? AND unit_code = ?",
           {txt(leaf), txt(promoterCode), receiptCode, unit});
  // A leaf that is not free throws here, after both updates, and relies on the caller's rollback;
  // an empty leaf passes.
  markLeaf(leaf, 1);
}

// Flags the voucher and its lines as cancelled, takes their legs out of the trial balance and
// frees the leaf. Rows are kept, not deleted. The voucher is locked before its flag is read, so a
// second cancel finds it set and cannot take the legs back twice.
void ReceiptPosting::cancel(const ShownRecord& shown, const QString& receiptCode) {
  const QString unit = scope_.unit;
  QSqlQuery m = db_.query("SELECT rec_date, rec_tmp_rec_no, rec_cancel_flag FROM " + fin("circ_receiptmaster") +
                              " WHERE rec_code = ? AND unit_code = ? FOR UPDATE",
                          {receiptCode, unit});
  if (!m.next() || m.value(2).toInt() != 0) throw ReceiptRefused{kReceiptNotFound};
  const QDate day = m.value(0).toDate();
  const QString leaf = m.value(1).toString();
  // The receipt's own date is tested, not today's, because the legs are taken out of that day's
  // rows.
  refuseClosedDay(day);
  // The voucher and its lines as shown (a line added, changed, dishonoured or cancelled since
  // refuses): the legs taken back are those of the receipt the clerk chose to cancel.
  shown.check(db_);
  // The legs posted for the lines: cash lines of the receipt window (rec_util_flag 1), every
  // line of a field-staff transfer; a cheque falling due (its cheque line kept) posted none.
  QSqlQuery l = db_.query("SELECT rec_product_code, rec_total FROM " + fin("circ_receipt") +
                              " WHERE rec_master_no = ? AND unit_code = ? AND rec_cancel_flag = 0"
                              " AND (rec_pay_type = 0 OR rec_util_flag = 0) AND rec_pdc_no = ''"
                              " ORDER BY rec_product_code",
                          {receiptCode, unit});
  // Collected before the lines are flagged below, since the query takes only lines not yet
  // cancelled; read afterwards it would find none and the legs would stay.
  QVector<ReceiptLine> posted;
  while (l.next()) posted.push_back({l.value(0).toString(), Money::fromVariant(l.value(1))});
  db_.exec("UPDATE " + fin("circ_receipt") + " SET rec_cancel_flag = 1 WHERE rec_master_no = ? AND unit_code = ?",
           {receiptCode, unit});
  db_.exec("UPDATE " + fin("circ_receiptmaster") + " SET rec_cancel_flag = 1 WHERE rec_code = ? AND unit_code = ?",
           {receiptCode, unit});
  // Each leg is posted again with the sign reversed and the same accounts, day and narration as in
  // postCash, so it meets the same row. For a line of 500, both the debit and the credit drop by
  // 500.
  for (const ReceiptLine& p : posted) {
    const QString l = findLedgerHead(p.productCode);
    if (l.isEmpty()) continue;
    postLeg(cashHeadOf(scope_.product), l, day, p.productCode, -p.amount, Money(), kSalesNarration, false);
    postLeg(l, cashHeadOf(scope_.product), day, p.productCode, Money(), -p.amount, kCashNarration, false);
  }
  markLeaf(leaf, 0);
}

// Returns false with nothing written when the receipt has changed, where cancel would refuse by
// throwing. The lines of every product of the receipt are marked, and the voucher row, whose
// columns all belong to the image, is left alone.
bool ReceiptPosting::markPrinted(const ShownRecord& shown, const QString& receiptCode) {
  if (!shown.stillAsShown(db_)) return false;
  db_.exec("UPDATE " + fin("circ_receipt") + " SET rec_print_flag = 1 WHERE rec_master_no = ? AND unit_code = ?",
           {receiptCode.trimmed(), scope_.unit});
  return true;
}

}  // namespace circ
