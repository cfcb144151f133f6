/*
 * Stores, edits and loads general receipts, and keeps the trial balance legs of a receipt in step
 * with its row. A save first passes its refusals (field rules, closed day) and writes afterwards;
 * new receipts and full edits both build their legs through one posting helper. The legs carry a
 * text made from the receipt number, and a full edit uses that text to find and replace them.
 * Number, day, unit and company together pick out the receipt, both for the edit's row lock and
 * for the comparison with what was shown. Nothing here commits, so a throw leaves it to the
 * caller's transaction to undo what was written.
 */
#include "accounts/core/AccGeneralReceipt.h"

#include <QSqlQuery>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/GeneralReceiptRules.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/Platform.h"

namespace circ {

namespace {
// Turns an unset QString into an empty one, so that a text column is given '' and not the null
// that Qt would bind for a null QString.
QString txt(const QString& s) { return s.isNull() ? QStringLiteral("") : s.trimmed(); }
// Ties a receipt to its legs: receipt " 12 " gives "GREC12". post() writes under this text and the
// full edit deletes by it, so a change of form here would leave the legs already stored out of
// reach.
QString source(const QString& no) { return "GREC" + no.trimmed(); }
bool holdsReceipts(Db& db, const QString& schema) { return tableExists(db, schema, "acc_genreceipt"); }
// The scheme of an account head (its ac_sub_no): empty for a head of no scheme or one not in the chart.
QString headScheme(Db& db, const QString& accDb, const QString& head) {
  return db.scalar("SELECT ac_sub_no FROM " + qualified(accDb, "acc_accountheads") +
                       " WHERE ac_code = ? AND ac_comp_code = ?",
                   {txt(head), kGrecCompany})
      .toString()
      .trimmed();
}
}  // namespace

// The connection is kept by reference and must outlive this object; year and session are own
// copies.
AccGeneralReceipt::AccGeneralReceipt(Db& db, WorkingYear year, WorkSession session)
    : db_(db), year_(std::move(year)), session_(std::move(session)) {}

QString AccGeneralReceipt::acc(const QString& table) const { return qualified(year_.accDb, table); }

bool AccGeneralReceipt::mayEditFully(const QString& userId) {
  return Config::permits("ReceiptEditUsers", {"1"}, userId);
}

QStringList AccGeneralReceipt::closedSchemas() {
  // The names end up in the SQL text as identifiers, which cannot be bound as parameters. An entry
  // that fails the identifier check is dropped silently, and the rest of the list still counts.
  const QStringList names = Config::listValue(
      "ClosedAccountsSchemas", {"accs_10_11", "accs_12_13", "accs_13_14", "accs_14_15", "accs_15_16", "accs_16_17",
                                "accs_17_18", "accs_18_19", "accs_19_20"});
  QStringList out;
  for (const QString& n : names)
    if (isSafeIdentifier(n.trimmed())) out << n.trimmed();
  return out;
}

QDate AccGeneralReceipt::lastClosing() const {
  // MAX over no rows gives NULL, which comes back as an invalid date and means that nothing is
  // closed. The share lock reads the latest committed closing and holds off changes to the rows
  // read until the transaction ends.
  const QVariant v = db_.scalar("SELECT MAX(entry_date) FROM " + qualified(year_.finDb, "acc_finalize") +
                                    " WHERE entry_type = 'GREC' AND unit_code = ? AND comp_code = ? LOCK IN SHARE MODE",
                                {year_.unit, kGrecCompany});
  return v.isNull() ? QDate() : v.toDate();
}

QString AccGeneralReceipt::SaveNewReceipt(const AccReceipt& r) {
  // payType is used as a position in the list of names, not looked up as a code; value() gives an
  // empty name for a position outside the list instead of failing.
  refuseUnless(checkAccountsReceipt(entryOf(r, payTypeNames(db_, year_).value(r.payType)), false));
  const QDate closed = lastClosing();
  // The closing day itself is closed: with a closing on 31 March, a receipt of 31 March is refused
  // and one of 1 April goes through. Without a closing nothing is refused here.
  if (closed.isValid() && r.date <= closed) throw ReceiptRefused{kDateFinalizedMessage};
  const QString no = GeneralReceiptStore::takeNumber(db_, year_, session_);
  // The scheme follows the head stored, whether it was looked up or typed.
  const QString scheme = headScheme(db_, year_.accDb, r.acHead);
  // The head is bound twice, for grec_acc_code and for grec_scheme_code, while its scheme goes
  // into grec_sch_code. grec_cancel_flag is the literal 0 in the middle of the list, so the bound
  // values go straight from bank code to remarks.
  db_.exec("INSERT INTO " + acc("acc_genreceipt") +
               " (unit_code, comp_code, grec_no, grec_pdt_code, grec_acc_code, grec_date, grec_sub_code,"
               " grec_schemedet_code, grec_party_name, grec_party_add1, grec_party_add2, grec_party_add3,"
               " grec_scheme_code, grec_sch_code, grec_amount, grec_pay_type, grec_chq_type, grec_chqddno,"
               " grec_chqdddate, grec_bank_code, grec_cancel_flag, grec_remarks, grec_tmp_rec_no, grec_promoter_code,"
               " created_by, created_date, created_time, grec_sub_unit)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)",
           {year_.unit, kGrecCompany, no, txt(r.productCode), txt(r.acHead), r.date, txt(r.subCode),
            txt(r.schemeDetCode), txt(r.partyName), txt(r.add1), txt(r.add2), txt(r.add3), txt(r.acHead),
            scheme, r.amount.toVariant(), r.payType, r.chequeType, txt(r.chequeNo), r.chequeDate,
            txt(r.bankCode), txt(r.remarks), txt(r.leaf), txt(r.promoterCode), session_.userId.toInt(), today(),
            now().time(), year_.unit});
  ReceiptPosting(db_, PostingScope::of(year_, session_)).markLeaf(r.leaf, 1);
  // Pay type 0 is cash, the one kind posted at entry. Other kinds get legs in a full edit that
  // names a transfer bank.
  if (r.payType == 0) {
    AccReceipt stored = r;
    // post() derives the source of the legs from the receipt's own number, so the copy must carry
    // the number just taken and not what the caller had in r.no.
    stored.no = no;
    post(stored, kGrecCashHead, (r.partyName + "," + r.add1).trimmed(), no);
  }
  return no;
}

// Writes the two mirrored legs of one receipt, each naming the other's head as its counterpart.
// For 500 in cash against head H, the cash head gets 500 as debit and H gets 500 as credit, so the
// pair balances. It does not look for earlier legs; a caller that posts again must delete them
// first.
void AccGeneralReceipt::post(const AccReceipt& s, const QString& debitHead, const QString& debitNarration,
                             const QString& creditNarration) {
  ReceiptPosting p(db_, PostingScope::of(year_, session_));
  const QString from = source(s.no);
  p.postLeg(debitHead, s.acHead, s.date, s.productCode, s.amount, Money(), debitNarration, true, kGrecCompany, from);
  p.postLeg(s.acHead, debitHead, s.date, s.productCode, Money(), s.amount, creditNarration, true, kGrecCompany, from);
}

QList<ShownRecord::Part> AccGeneralReceipt::shownParts(const WorkingYear& year, const QString& no, const QDate& date) {
  // Takes the whole row, so a change in any column since it was shown counts, under the same four
  // keys that SaveEditedReceipt locks.
  return {ShownRecord::partOf({"SELECT * FROM " + qualified(year.accDb, "acc_genreceipt") +
                                   " WHERE grec_no = ? AND unit_code = ? AND comp_code = ? AND grec_date = ?",
                               {no.trimmed(), year.unit, kGrecCompany, date}})};
}

bool AccGeneralReceipt::SaveEditedReceipt(const ShownRecord& shown, const AccReceipt& r, bool fullEdit) {
  const QString unit = year_.unit;
  const QString no = r.no.trimmed();
  const QVariantList stamp{session_.userId.toInt(), today(), now().time()};
  // The receipt is its number on its day: the same number may stand on another day, and a
  // number that was only previewed may be another workstation's receipt. No such row: nothing
  // is written.
  QSqlQuery q = db_.query("SELECT grec_amount, grec_pdt_code, grec_party_name, grec_party_add1 FROM " +
                              acc("acc_genreceipt") +
                              " WHERE grec_no = ? AND unit_code = ? AND comp_code = ? AND grec_date = ? FOR UPDATE",
                          {no, unit, kGrecCompany, r.date});
  if (!q.next()) return false;
  // Compared only once the row is locked; before the lock, another workstation could still change
  // the row between this check and the update.
  shown.check(db_);
  refuseUnless(checkAccountsReceipt(entryOf(r, payTypeNames(db_, year_).value(r.payType)), true));
  // A receipt of a closed day stays as it was closed (its day is its key: the stored day and the
  // day saved are one), also when the closing was made after the edit was opened.
  const QDate closed = lastClosing();
  if (closed.isValid() && r.date <= closed) throw ReceiptRefused{kDateFinalizedMessage};
  // A restricted edit keeps the scheme passed in; a full edit replaces it with the scheme of the
  // head.
  QString scheme = txt(r.schemeCode);
  if (fullEdit) {
    scheme = headScheme(db_, year_.accDb, r.acHead);
    // The legs follow the stored receipt, so receipt and legs never diverge.
    AccReceipt stored = r;
    stored.no = no;
    // Amount and product come from the locked row, head and payment from the edit. If 500 is
    // stored and r says 700, the legs are posted with 500, since the update below does not touch
    // the amount.
    stored.amount = Money::fromVariant(q.value(0));
    stored.productCode = q.value(1).toString();
    // The old legs go before any are posted, or a second full edit would leave two pairs. They
    // also go when the new payment gets no legs at all.
    db_.exec("DELETE FROM " + acc("acc_trialbalance") +
                 " WHERE unit_code = ? AND tb_date = ? AND tb_comp_code = ? AND tb_from_ledger = ?",
             {unit, stored.date, kGrecCompany, source(no)});
    // The order must follow the placeholders: ten column values, the three of the stamp, then the
    // four keys of the row.
    QVariantList p{txt(r.acHead), txt(r.acHead), scheme, txt(r.schemeDetCode), r.payType, r.chequeType,
                   txt(r.chequeNo), r.chequeDate, txt(r.bankCode), txt(r.transferBank)};
    p += stamp;
    p << no << unit << kGrecCompany << r.date;
    db_.exec("UPDATE " + acc("acc_genreceipt") +
                 " SET grec_scheme_code = ?, grec_acc_code = ?, grec_sch_code = ?, grec_schemedet_code = ?,"
                 " grec_pay_type = ?, grec_chq_type = ?, grec_chqddno = ?, grec_chqdddate = ?, grec_bank_code = ?,"
                 " grec_bank_ac_code = ?, modified_by = ?, modified_date = ?, modified_time = ?"
                 " WHERE grec_no = ? AND unit_code = ? AND comp_code = ? AND grec_date = ?",
             p);
    const QString narration = q.value(2).toString().trimmed() + "," + q.value(3).toString().trimmed();
    // Cash debits the cash head, another payment the bank head it was paid into. With neither, the
    // receipt is left without legs.
    if (r.payType == 0) post(stored, kGrecCashHead, narration, narration);
    else if (!r.transferBank.trimmed().isEmpty()) post(stored, r.transferBank.trimmed(), narration, narration);
  }
  // Without a subscriber there are no scheme links to write; true still tells the caller that the
  // receipt was found.
  if (r.subCode.trimmed().isEmpty()) return true;
  QStringList schemas = closedSchemas();
  schemas << year_.accDb;
  // This year's schema may also stand in the configured list; it is to be updated once.
  schemas.removeDuplicates();
  for (const QString& s : schemas) {
    // A listed schema the server does not hold is passed over.
    if (!holdsReceipts(db_, s)) continue;
    QVariantList p{txt(r.acHead), scheme, txt(r.subCode), txt(r.schemeDetCode)};
    p += stamp;
    p << no << unit << r.date;
    db_.exec("UPDATE " + qualified(s, "acc_genreceipt") +
                 " SET grec_scheme_code = ?, grec_sch_code = ?, grec_sub_code = ?, grec_schemedet_code = ?,"
                 " modified_by = ?, modified_date = ?, modified_time = ? WHERE grec_no = ? AND unit_code = ?"
                 " AND grec_date = ?",
             p);
  }
  return true;
}

std::optional<AccReceipt> AccGeneralReceipt::LoadReceipt(const QString& no, const QDate& date) const {
  QStringList schemas;
  // Last year's schema may be unset or the same as this year's; either way each schema is read
  // once.
  for (const QString& s : {year_.accPrevDb, year_.accDb})
    if (!s.isEmpty() && !schemas.contains(s) && holdsReceipts(db_, s)) schemas << s;
  if (schemas.isEmpty()) return std::nullopt;
  QStringList selects;
  QVariantList p;
  for (const QString& s : schemas) {
    // The bank is a LEFT JOIN so that a receipt without a bank is still found. The head is an
    // inner join: a receipt whose head is not in that schema's chart is not returned.
    selects << "SELECT g.*, b.bank_name, h.ac_name, h.ac_sub_no FROM " + qualified(s, "acc_genreceipt") +
                   " g LEFT JOIN " + qualified(year_.masterDb, "bankmaster") + " b ON b.bank_code = g.grec_bank_code"
                   " JOIN " + qualified(s, "acc_accountheads") + " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = ?"
                   " WHERE g.grec_no = ? AND g.comp_code = ? AND g.unit_code = ? AND g.grec_date = ?";
    // Five values for each SELECT, in the order of its placeholders; the company comes first
    // because the join on the heads stands before the WHERE. Two schemas make ten values.
    p << kGrecCompany << no.trimmed() << kGrecCompany << year_.unit << date;
  }
  QSqlQuery q = db_.query(selects.join(" UNION ALL "), p);
  if (!q.next()) return std::nullopt;
  const auto v = [&](const char* c) { return q.value(c).toString(); };
  AccReceipt r;
  r.no = v("grec_no");
  r.date = q.value("grec_date").toDate();
  r.productCode = v("grec_pdt_code");
  r.acHead = v("grec_scheme_code");
  r.acName = v("ac_name");
  r.schemeCode = v("grec_sch_code");
  r.subCode = v("grec_sub_code");
  r.schemeDetCode = v("grec_schemedet_code");
  r.partyName = v("grec_party_name");
  r.add1 = v("grec_party_add1");
  r.add2 = v("grec_party_add2");
  r.add3 = v("grec_party_add3");
  r.amount = Money::fromVariant(q.value("grec_amount"));
  r.payType = q.value("grec_pay_type").toInt();
  r.chequeType = q.value("grec_chq_type").toInt();
  r.chequeNo = v("grec_chqddno");
  r.chequeDate = q.value("grec_chqdddate").toDate();
  r.bankCode = v("grec_bank_code");
  r.bankName = v("bank_name");
  r.transferBank = v("grec_bank_ac_code");
  r.remarks = v("grec_remarks");
  r.leaf = v("grec_tmp_rec_no");
  r.promoterCode = v("grec_promoter_code");
  // The name is read from this year's chart of accounts, also for a receipt found in last year's
  // schema.
  if (!r.transferBank.isEmpty())
    r.transferBankName = db_.scalar("SELECT ac_name FROM " + acc("acc_accountheads") +
                                        " WHERE ac_code = ? AND ac_comp_code = ?",
                                    {r.transferBank, kGrecCompany})
                             .toString();
  return r;
}

}  // namespace circ
