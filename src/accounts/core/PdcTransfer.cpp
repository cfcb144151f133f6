#include "accounts/core/PdcTransfer.h"

#include <QSqlQuery>
#include <optional>
#include <algorithm>

#include "accounts/core/PdcStore.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/ShownRecord.h"

namespace circ {

PdcTransferScope PdcTransferScope::of(const WorkingYear& year, const WorkSession& session,
                                      const QString& productGroup) {
  return {year.finDb, year.unit, session.userTypeFlag, productGroup, PostingScope::of(year, session)};
}

PdcTransfer::PdcTransfer(Db& db, PdcTransferScope scope) : db_(db), scope_(std::move(scope)) {}

namespace {

// The due lines as the list shows them, and as the transfer claims them: the same joins and
// flags, so a voucher is transferred with exactly the lines it was listed with. Marks: the unit,
// then those the caller adds.
QString dueLinesFrom(const QString& f, bool secondView) {
  // Second-view users see the lines of live vouchers whatever the line's own flags. The voucher
  // is its own unit's: another unit's voucher of the same code would list the line twice.
  const QString flags = secondView ? " AND m.pdc_cancel_flag = 0" : " AND c.pdc_cancel_flag = 0 AND c.pdc_use_flag = 0";
  return " FROM " + f + ".circ_pdc c"
         " JOIN " + f + ".circ_pdcmaster m ON m.pdc_code = c.pdc_master_no AND m.unit_code = c.unit_code"
         " JOIN " + f + ".circ_agmaster a ON a.agent_slno = c.pdc_agent_serialno AND a.unit_code = c.unit_code"
         " JOIN " + f + ".circ_agdetails d ON d.agent_serialno = a.agent_slno AND d.agent_product_code = c.pdc_product_code"
         "  AND d.unit_code = c.unit_code"
         " JOIN " + f + ".productmaster p ON p.product_code = c.pdc_product_code"
         " WHERE c.unit_code = ? AND c.pdc_transfer_flag = 0" + flags;
}

}  // namespace

QVector<DuePdcLine> PdcTransfer::due(const QDate& upTo) const {
  QSqlQuery q = db_.query(
      "SELECT c.pdc_no, c.pdc_agent_code, a.agent_name, c.pdc_pay_type, c.pdc_total, c.pdc_chq_date,"
      " c.pdc_product_code, c.pdc_remarks, c.pdc_master_no, m.pdc_total, c.pdc_chq_no, c.pdc_tmp_rec_no,"
      " c.pdc_promoter_code" +
          dueLinesFrom(ident(scope_.finDb), scope_.useFlag) + " AND c.pdc_date <= ?"
          " ORDER BY c.pdc_agent_code, c.pdc_chq_no, p.product_priority, c.pdc_no",
      {scope_.unit, upTo});
  QVector<DuePdcLine> out;
  QString agent, cheque;
  Money group;
  int position = 0;
  const auto close = [&] {
    if (out.isEmpty()) return;
    out.back().endsGroup = true;
    out.back().groupTotal = group;
  };
  while (q.next()) {
    const QString a = q.value(1).toString(), c = q.value(10).toString();
    if (!out.isEmpty() && (a != agent || c != cheque)) {
      close();
      group = Money();
      position = 0;
    }
    agent = a;
    cheque = c;
    DuePdcLine l;
    l.pdcNo = q.value(0).toString();
    l.agentCode = a;
    l.agentName = q.value(2).toString();
    l.payType = q.value(3).toInt();
    l.amount = q.value(4).isNull() ? Money() : Money::fromVariant(q.value(4));
    l.chequeDate = q.value(5).toDate();
    l.productCode = q.value(6).toString();
    l.remarks = q.value(7).toString();
    l.masterNo = q.value(8).toString();
    l.voucherTotal = q.value(9).isNull() ? Money() : Money::fromVariant(q.value(9));
    l.leaf = q.value(11).toString();
    l.promoterCode = q.value(12).toString();
    l.position = ++position;
    group += l.amount;
    out << l;
  }
  close();
  return out;
}

SavedReceipt PdcTransfer::transfer(const QString& voucher, const QDate& receiptDate, const QVector<DuePdcLine>* listed) {
  const QString f = ident(scope_.finDb);
  const QString unit = scope_.unit;
  // The voucher's lines locked first, then read as the list reads them: a transfer or cancel
  // made meanwhile at another workstation leaves nothing to take, and only the lines the list
  // shows become receipts.
  db_.rows("SELECT c.x_pdc_no FROM " + f + ".circ_pdc c WHERE c.unit_code = ? AND c.pdc_master_no = ? FOR UPDATE",
           {unit, voucher.trimmed()});
  QSqlQuery q = db_.query(
      "SELECT c.pdc_no, c.pdc_product_code, c.pdc_total, c.pdc_agent_code, c.pdc_agent_serialno, c.pdc_pay_type,"
      " c.pdc_sales_security, c.pdc_bank_code, c.pdc_chq_type, c.pdc_chq_no, c.pdc_chq_date, c.pdc_util_flag,"
      " c.pdc_tmp_rec_no, c.pdc_promoter_code, c.x_pdc_no" +
          dueLinesFrom(f, scope_.useFlag) + " AND c.pdc_master_no = ?"
          " ORDER BY p.product_priority, c.pdc_product_code LOCK IN SHARE MODE",
      {unit, voucher.trimmed()});
  NewReceipt r;
  bool first = true;
  int matched = 0;
  bool asListed = true;
  QVariantList claimed;
  while (q.next()) {
    claimed << q.value(14);
    if (listed) {
      // Each line is posted with the values it was listed with, or the voucher waits.
      const auto it = std::find_if(listed->begin(), listed->end(),
                                   [&](const DuePdcLine& l) { return l.pdcNo == q.value(0).toString(); });
      if (it == listed->end() || it->productCode != q.value(1).toString() ||
          it->amount != Money::fromVariant(q.value(2)) || it->agentCode != q.value(3).toString() ||
          it->payType != q.value(5).toInt() || it->chequeDate != q.value(10).toDate() ||
          it->leaf != q.value(12).toString() || it->promoterCode != q.value(13).toString())
        asListed = false;
      else
        ++matched;
    }
    if (first) {
      // The first line's cheque values serve the whole receipt, as the voucher shares them.
      r.date = receiptDate;
      r.pdcNo = q.value(0).toString();
      r.agentCode = q.value(3).toString();
      r.agentSerial = q.value(4).toString();
      r.payType = q.value(5).toInt();
      r.security = q.value(6).toInt() != 0;
      r.bankCode = q.value(7).toString();
      r.chequeType = q.value(8).toInt();
      r.chequeNo = q.value(9).toString();
      r.chequeDate = q.value(10).toDate();
      r.remarks = shortDate(r.chequeDate);
      r.utilFlag = q.value(11).toInt();
      r.leaf = q.value(12).toString();
      r.promoterCode = q.value(13).toString();
      first = false;
    }
    const Money amount = Money::fromVariant(q.value(2));
    r.lines.push_back({q.value(1).toString(), amount});
    r.total += amount;
  }
  if (first) throw ReceiptRefused{kPdcGone};
  if (listed && (!asListed || matched != listed->size())) throw ReceiptRefused{kPdcChangedSinceListed};
  // The lines are claimed as listed (compared above under their locks); a transfer of a
  // voucher no list showed writes lines no window showed.
  std::optional<UnshownWrites> unlisted;
  if (listed) db_.noteShownChecked("circ_pdc");
  else unlisted.emplace(db_);
  r.useFlag = scope_.useFlag;
  r.flagLines = false;
  r.schemeCode = scope_.schemeCode;
  const SavedReceipt saved = ReceiptPosting(db_, scope_.posting).fromCheque(r);
  // The lines claimed above, and only those.
  QVariantList marked{unit};
  marked << claimed;
  db_.exec("UPDATE " + f + ".circ_pdc SET pdc_transfer_flag = 1 WHERE unit_code = ? AND x_pdc_no IN (" +
               QStringList(claimed.size(), QStringLiteral("?")).join(", ") + ")",
           marked);
  return saved;
}

}  // namespace circ
