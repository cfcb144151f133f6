/*
 * Stores journals of one unit and product and keeps the dishonour flags of receipts in step with
 * them. A journal under the dishonour head goes through lockDishonouredReceipt, which locks and
 * tests the receipt, and then markDishonour, which sets the flags on its master and lines. A new
 * journal is tested before it is written, an edited one after, so a refused edit may already have
 * changed the journal row. The caller must therefore hold a transaction open around each save and
 * roll it back on an exception.
 */
#include "accounts/core/JournalStore.h"

#include <QSqlQuery>

#include "accounts/core/ReceiptPosting.h"
#include "common/core/ClosedDates.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"

namespace circ {

namespace {
// A null text becomes an empty one, as Qt would bind it as NULL. It does not trim; callers trim
// the fields where blanks must not be stored.
QString txt(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

}  // namespace

JournalStore::JournalStore(Db& db, WorkingYear year, WorkSession session)
    : db_(db), year_(std::move(year)), session_(std::move(session)) {}

QString JournalStore::fin(const QString& table) const { return qualified(year_.finDb, table); }

// Each product and unit counts on its own: product "P1" in unit "U1" numbers from "P1_JOUR_U1".
QString JournalStore::seriesKey(const WorkingYear& year) { return year.product + "_JOUR_" + year.unit; }

QDate JournalStore::lastBilled() const { return lastClosing(db_, year_, FinalizeType::Bill); }

// The first failing field is the one reported. A code without a name counts as a code that matched
// nothing, so the names must be filled even though only the codes are stored. The amount must be
// above zero on either side; debit() and credit() supply the two stored amounts.
FieldCheck checkJournal(const Journal& j) {
  const auto refuse = [](const QString& message, const QString& field) { return FieldCheck{message, field}; };
  if (j.agentCode.trimmed().isEmpty()) return refuse("Please Enter the Agent Code.   ", "TxAgentCode");
  if (j.agentName.trimmed().isEmpty()) return refuse("Please Enter the Agent code correctly.   ", "TxAgentCode");
  if (j.amount <= Money()) return refuse("Please Enter the amount.   ", "TxAmount");
  if (j.voucherNo.trimmed().isEmpty()) return refuse("Please enter the voucher no.  ", "TxVoucherNo");
  if (j.headCode.trimmed().isEmpty() || j.headName.trimmed().isEmpty())
    return refuse("Please Select the journal Entry Head.   ", "TxJournalCode");
  return {};
}

// Lets the store run checkJournal on a journal whose names were not filled in. Each name repeats
// its code, so head "H1" without a name passes while a blank code is still refused. The journal is
// taken by value, which leaves the caller's own untouched.
Journal namedByCodes(Journal j) {
  j.agentName = j.agentCode;
  j.headName = j.headCode;
  return j;
}

QString JournalStore::insert(const Journal& j) {
  refuseUnless(checkJournal(namedByCodes(j)));
  refuseClosedDay(db_, year_, FinalizeType::Journal, j.date);
  // Tested before a number is taken, so a refused dishonour uses none. Only lines of the working
  // product count here, and a new journal cannot have set the mark itself.
  if (j.headCode == kDishonourHead) lockDishonouredReceipt(j, false, false);
  const QString unit = year_.unit, product = year_.product;
  const QString t = fin("circ_journalentry");
  // A code has to be free within the unit and product, whatever the date; the callback answers
  // true for one already used.
  const QString code = takeNextCode(db_, session_.seriesSchema, seriesKey(year_), [&](const QString& c) {
    return db_.scalar("SELECT 1 FROM " + t + " WHERE unit_code = ? AND je_product_code = ? AND je_code = ?",
                      {unit, product, c})
        .isValid();
  });
  // je_use_flag records the session's user type flag as 1 or 0. journalListRows leaves out the
  // rows with 1 unless asked for them.
  db_.exec("INSERT INTO " + t +
               " (unit_code, je_code, je_product_code, je_date, je_agent_code, je_agent_serialno, je_journal_code,"
               " je_voucher_no, je_debit_amt, je_credit_amt, je_narration, je_aff_sec, created_by, created_date,"
               " created_time, je_use_flag, je_chq_no, je_rec_no, je_bank_code)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {unit, code, product, j.date, txt(j.agentCode), txt(j.agentSerial.trimmed()), txt(j.headCode),
            txt(j.voucherNo), j.debit().toVariant(), j.credit().toVariant(), txt(j.narration.trimmed()), j.affSec,
            session_.userId.toInt(), today(), now().time(), session_.userTypeFlag ? 1 : 0, txt(j.chequeNo.trimmed()),
            txt(j.receiptNo.trimmed()), txt(j.bankCode.trimmed())});
  if (j.headCode == kDishonourHead) markDishonour(j, false);
  return code;
}

// Selects every column, so a change to any of them counts as a change of the journal. The key
// includes the date, as in the WHERE of update, so the comparison and the write address the same
// journal.
SqlPart JournalStore::image(const WorkingYear& year, const QString& code, const QDate& date) {
  return {"SELECT * FROM " + qualified(year.finDb, "circ_journalentry") +
              " WHERE je_product_code = ? AND je_code = ? AND unit_code = ? AND je_date = ?",
          {year.product, code.trimmed(), year.unit, date}};
}

int JournalStore::update(const ShownRecord& shown, const QString& code, const QDate& loadedDate, const Journal& j) {
  // The journal first, locked and compared with what the window showed: one changed or gone
  // since is not written over.
  shown.check(db_);
  refuseUnless(checkJournal(namedByCodes(j)));
  const QDate billed = lastBilled();
  // The last billed day itself is closed to edits. With billing up to 10 March, a journal of the
  // 10th is refused, and so is one moved from the 11th to the 9th; from the 11th to the 12th
  // passes. When nothing has been billed the date is invalid and the test is skipped.
  if (billed.isValid() && (loadedDate <= billed || j.date <= billed)) throw JournalRefused{kBilledJournal};
  // A journal of a closed day stays there, and none is moved into one.
  refuseClosedDay(db_, year_, FinalizeType::Journal, loadedDate);
  refuseClosedDay(db_, year_, FinalizeType::Journal, j.date);
  const QString t = fin("circ_journalentry");
  // A dishonour journal edited marked its receipt itself: its own mark does not refuse it.
  QSqlQuery was = db_.query("SELECT je_journal_code, je_rec_no FROM " + t +
                                " WHERE je_product_code = ? AND je_code = ? AND unit_code = ? AND je_date = ? FOR UPDATE",
                            {year_.product, code, year_.unit, loadedDate});
  // Read before the update below, which overwrites both columns. It holds only when the stored
  // journal was a dishonour of this same receipt: an edit that keeps receipt R5 may find it
  // marked, but one that moves from R5 to R6 is refused if R6 is already dishonoured.
  const bool ownMark = was.next() && was.value(0).toString() == kDishonourHead &&
                       was.value(1).toString().trimmed() == j.receiptNo.trimmed();
  // The row is found by the date it was loaded with, because je_date is itself being set to the
  // new date.
  const int changed = db_.exec(
      "UPDATE " + t +
          " SET je_agent_code = ?, je_agent_serialno = ?, je_voucher_no = ?, je_journal_code = ?, je_aff_sec = ?,"
          " je_date = ?, je_debit_amt = ?, je_credit_amt = ?, je_narration = ?, je_chq_no = ?, je_rec_no = ?,"
          " je_bank_code = ?, modified_by = ?, modified_date = ?, modified_time = ?"
          " WHERE je_product_code = ? AND je_code = ? AND unit_code = ? AND je_date = ?",
      {txt(j.agentCode), txt(j.agentSerial.trimmed()), txt(j.voucherNo.trimmed()), txt(j.headCode), j.affSec, j.date,
       j.debit().toVariant(), j.credit().toVariant(), txt(j.narration.trimmed()), txt(j.chequeNo.trimmed()),
       txt(j.receiptNo.trimmed()), txt(j.bankCode.trimmed()), session_.userId.toInt(), today(), now().time(),
       year_.product, code, year_.unit, loadedDate});
  // When no row was changed, no receipt is marked. An edit covers the receipt's lines of every
  // product, unlike insert.
  if (changed > 0 && j.headCode == kDishonourHead) {
    lockDishonouredReceipt(j, true, ownMark);
    markDishonour(j, true);
  }
  return changed;
}

namespace {

// The dishonoured receipt's lines still in force: those of the receipt with the cheque, not
// cancelled, of the agent (of the working product unless `everyProduct`).
SqlPart dishonouredLines(const WorkingYear& year, const QString& set, const Journal& j, bool everyProduct) {
  // The caller passes the start of the statement, so the SELECT that locks the lines and the
  // UPDATE that marks them share one condition. That start must hold no placeholder of its own,
  // since the values bound here begin with the receipt number.
  SqlPart p{set + " WHERE rec_master_no = ? AND rec_chq_no = ? AND rec_cancel_flag = 0 AND unit_code = ?"
                  " AND rec_agent_code = ?",
            {j.receiptNo.trimmed(), j.chequeNo.trimmed(), year.unit, j.agentCode.trimmed()}};
  if (!everyProduct) {
    p.sql += " AND rec_product_code = ?";
    p.params << year.product;
  }
  return p;
}

}  // namespace

// Must run before markDishonour, with the same journal and product choice, so that the lines
// marked are the lines tested. It throws when the receipt cannot be dishonoured and writes nothing
// itself.
void JournalStore::lockDishonouredReceipt(const Journal& j, bool everyProduct, bool ownMark) {
  // A dishonour that names no receipt marks none.
  if (j.receiptNo.trimmed().isEmpty()) return;
  // The receipt's state read again under its lock (the receipt first, in the order a
  // cancellation takes them): still in force, still holding the cheque, not dishonoured yet.
  QSqlQuery m = db_.query("SELECT rec_cancel_flag, rec_dis_flag FROM " + fin("circ_receiptmaster") +
                              " WHERE rec_code = ? AND unit_code = ? AND rec_agent_code = ? FOR UPDATE",
                          {j.receiptNo.trimmed(), year_.unit, j.agentCode.trimmed()});
  // False both when no master row matches the receipt, unit and agent and when the receipt is
  // cancelled.
  const bool receiptStands = m.next() && m.value(0).toInt() == 0;
  bool dishonoured = receiptStands && m.value(1).toInt() != 0;
  const SqlPart lines = dishonouredLines(year_, "SELECT rec_dis_flag FROM " + fin("circ_receipt"), j, everyProduct);
  QSqlQuery l = db_.query(lines.sql + " FOR UPDATE", lines.params);
  bool holdsCheque = false;
  // One marked line is enough: lines with flags 0 and 1 make the receipt dishonoured even if its
  // master is unmarked.
  while (l.next()) {
    holdsCheque = true;
    if (l.value(0).toInt() != 0) dishonoured = true;
  }
  // A wrong cheque number matches no line, so it is refused here in the same way as a cancelled or
  // unknown receipt.
  if (!receiptStands || !holdsCheque) throw JournalRefused{kDishonouredReceiptGone};
  // The edited journal's own mark is let through, as otherwise no dishonour could be saved a
  // second time.
  if (dishonoured && !ownMark) throw JournalRefused{kReceiptAlreadyDishonoured};
  // The marks below write the receipt in the state just read under its lock.
  db_.noteShownChecked("circ_receiptmaster");
  db_.noteShownChecked("circ_receipt");
}

void JournalStore::markDishonour(const Journal& j, bool everyProduct) {
  // The same test as in lockDishonouredReceipt: where that one locked nothing, nothing is marked.
  if (j.receiptNo.trimmed().isEmpty()) return;
  const QString unit = year_.unit;
  const SqlPart lines =
      dishonouredLines(year_, "UPDATE " + fin("circ_receipt") + " SET rec_dis_flag = 1", j, everyProduct);
  // The lines are written before the master, the reverse of the locking order. That does no harm,
  // since the locks on both are already held.
  db_.exec(lines.sql, lines.params);
  db_.exec("UPDATE " + fin("circ_receiptmaster") +
               " SET rec_dis_flag = 1 WHERE rec_code = ? AND unit_code = ? AND rec_agent_code = ?",
           {j.receiptNo.trimmed(), unit, j.agentCode.trimmed()});
}

std::optional<Journal> JournalStore::load(const QString& code, const QDate& date) const {
  const QString unit = year_.unit;
  QString where = "j.je_code = ? AND j.unit_code = ?";
  // The first unit belongs to the agent join, which stands before the WHERE; code and unit then
  // follow in the order of its conditions, and the date or product comes last.
  QVariantList p{unit, code, unit};
  // With a date the product is not looked at. Without one the search stays in the working product,
  // and if the code occurs on several dates the latest is taken.
  if (date.isValid()) {
    where += " AND j.je_date = ?";
    p << date;
  } else {
    where += " AND j.je_product_code = ?";
    p << year_.product;
  }
  // Agent and head are inner joins, so a journal whose agent or head is no longer found loads as
  // nothing. A missing bank only leaves the bank text empty.
  QSqlQuery q = db_.query(
      "SELECT j.*, a.agent_name, h.ac_name, h.ac_dr_cr, h.ac_aff_sec, b.bank_name, b.bank_location"
      " FROM " + fin("circ_journalentry") + " j"
      " JOIN " + fin("circ_agmaster") + " a ON a.agent_slno = j.je_agent_serialno AND a.unit_code = ?"
      " JOIN " + fin("accountheads") + " h ON h.ac_code = j.je_journal_code"
      " LEFT JOIN " + qualified(year_.masterDb, "bankmaster") + " b ON b.bank_code = j.je_bank_code"
      " WHERE " + where + " ORDER BY j.je_date DESC LIMIT 1",
      p);
  if (!q.next()) return std::nullopt;
  const auto v = [&](const char* c) { return q.value(c); };
  Journal j;
  j.code = v("je_code").toString();
  j.date = v("je_date").toDate();
  j.agentCode = v("je_agent_code").toString();
  j.agentSerial = v("je_agent_serialno").toString();
  j.agentName = v("agent_name").toString();
  j.headCode = v("je_journal_code").toString();
  j.headName = v("ac_name").toString();
  j.drCr = v("ac_dr_cr").toInt();
  // Taken from the account head as it stands now, not from the je_aff_sec stored with the journal.
  j.affSec = v("ac_aff_sec").toInt();
  const Money debit = Money::fromVariant(v("je_debit_amt"));
  // The amount is on one side of the row: debit 0 and credit 250 load as 250. The side itself is
  // told by drCr, which comes from the head.
  j.amount = debit.isZero() ? Money::fromVariant(v("je_credit_amt")) : debit;
  j.voucherNo = v("je_voucher_no").toString();
  j.narration = v("je_narration").toString();
  j.chequeNo = v("je_chq_no").toString();
  j.receiptNo = v("je_rec_no").toString();
  j.bankCode = v("je_bank_code").toString();
  if (!v("bank_name").isNull()) j.bankText = v("bank_name").toString() + "," + v("bank_location").toString();
  return j;
}

std::optional<JournalHeadFlags> journalHeadFlags(Db& db, const QString& headCode) {
  // The table is named without a schema, so it is read from the connection's current database.
  QSqlQuery q = db.query("SELECT ac_dr_cr, ac_aff_sec FROM accountheads WHERE ac_code = ?", {headCode});
  if (!q.next()) return std::nullopt;
  return JournalHeadFlags{q.value(0).toInt(), q.value(1).toInt()};
}

SqlPart journalListRows(const WorkingYear& year, const QDate& day, bool everyProduct, bool withUnused,
                        bool dishonours) {
  const QString f = ident(year.finDb);
  SqlPart p;
  p.sql =
      "SELECT j.je_code, j.je_agent_code, a.agent_name, h.ac_name, j.je_voucher_no,"
      " CAST(IFNULL(j.je_debit_amt, 0) AS DECIMAL(16,2)) AS debit,"
      " CAST(IFNULL(j.je_credit_amt, 0) AS DECIMAL(16,2)) AS credit"
      " FROM " + f + ".circ_journalentry j"
      " JOIN " + f + ".circ_agmaster a ON a.agent_slno = j.je_agent_serialno AND a.unit_code = ?"
      " JOIN " + f + ".accountheads h ON h.ac_code = j.je_journal_code"
      " WHERE j.je_date = ? AND j.unit_code = ? AND j.je_cancel_flag = 0";
  // In the order of the text: the unit of the agent join, then the day and unit of the WHERE. Each
  // optional condition below adds its text and its value together, which keeps the two aligned.
  p.params = {year.unit, day, year.unit};
  if (!everyProduct) {
    p.sql += " AND j.je_product_code = ?";
    p.params << year.product;
  }
  if (!withUnused) p.sql += " AND j.je_use_flag = 0";
  if (dishonours) {
    p.sql += " AND j.je_journal_code = ?";
    p.params << kDishonourHead;
  }
  // Added last, as the optional conditions must all come before the ORDER BY.
  p.sql += " ORDER BY j.je_code";
  return p;
}

}  // namespace circ
