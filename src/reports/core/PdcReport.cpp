#include "reports/core/PdcReport.h"

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/Money.h"
#include "common/core/ReportLayout.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"
#include "reports/core/ReceiptReportStyle.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

constexpr int kMarker = 11;

const ReportLayout& layoutOf(bool older) {
  const auto columns = [](int first, int amount) {
    return QList<ReportColumn>{{"Receipt No", first}, {"Date", 3000},      {"Ag.Code", 2500},   {"Agent Name", 6300},
                               {"Pay Type", 2000},    {"Amount", amount, true}, {"Bank", 6000}, {"Chq/DD No", 4000},
                               {"Chq.Date", 4000},    {"Narration", 7000}, {"", 0}};
  };
  static const ReportLayout current(ReportLayout::Form::Standard, columns(3200, 3000), kMarker);
  static const ReportLayout older_(ReportLayout::Form::Standard, columns(3000, 5000), kMarker);
  return older ? older_ : current;
}

int payTypeOf(const QString& text) { return int(QStringList{"Cash", "Cheque", "DD"}.indexOf(text)); }

}  // namespace

void setPdcReportSheet(ReportSheet& s, bool older, const QString& productName, const QString& unitName) {
  layoutOf(older).apply(s, {"ZQ - " + productName, unitName, "Receipt Report"});
  s.setAlignment({4, 6, s.rowCount(), 6}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({4, 6, s.rowCount(), 6}, "0.00");
  s.setAlignment({4, 7, s.rowCount(), kMarker}, HAlign::Left, VAlign::Centre);
  s.setActiveCell(1, 1);
}

int buildPdcReport(Db& db, ReportSheet& s, const PdcReportParams& p) {
  const ReportLayout& layout = layoutOf(p.older);
  layout.clearBody(s);
  const QString from = shortDate(p.from), to = shortDate(p.to);
  layout.setTitle(s, p.older          ? "Post Dated Cheque Report from " + from + " to " + to
                     : p.from == p.to ? "Receipt Report on " + from
                                      : "Receipt Report from " + from + " to " + to);
  const WorkingYear y = yearOrWorking(p.year);
  const QString fin = y.finDb;
  // The older report joins the agents without their unit, the newer within it.
  QVariantList params;
  QString sql = "SELECT c.pdc_no, c.x_pdc_no, c.pdc_date, c.pdc_agent_code, m.agent_name, c.pdc_pay_type, c.pdc_total,"
                " b.bank_name, c.pdc_chq_no, c.pdc_chq_date, c.pdc_remarks FROM " + qualified(fin, "circ_pdc") + " c"
                " JOIN " + qualified(fin, "circ_agmaster") + " m ON m.agent_slno = c.pdc_agent_serialno";
  if (!p.older) {
    sql += " AND m.unit_code = ?";
    params << p.unit;
  }
  sql += " JOIN " + qualified(fin, "circ_agdetails") +
         " d ON d.agent_serialno = c.pdc_agent_serialno AND d.agent_product_code = ?";
  params << p.product;
  if (!p.older) {
    sql += " AND d.unit_code = ?";
    params << p.unit;
  }
  sql += " LEFT JOIN " + qualified(y.masterDb, "bankmaster") + " b ON b.bank_code = c.pdc_bank_code";
  QStringList where{"c.unit_code = ?", "c.pdc_date BETWEEN ? AND ?", "c.pdc_cancel_flag = 0"};
  params << p.unit << p.from << p.to;
  where << boundInList("c.pdc_product_code", p.products, params);
  if (p.older) where << "c.pdc_transfer_flag = 0";
  if (const int pay = payTypeOf(p.payMode); pay >= 0 && !p.older) {
    where << "c.pdc_pay_type = ?";
    params << pay;
  }
  if (!p.agentCode.isEmpty()) {
    where << "c.pdc_agent_code = ?";
    params << p.agentCode.trimmed();
  }
  if (!p.secondView) where << "c.pdc_use_flag = 0";
  const bool byX = p.secondView && !p.older;
  sql += " WHERE " + where.join(" AND ") +
         (byX ? " ORDER BY c.pdc_date, c.x_pdc_no"
              : p.older ? " ORDER BY c.pdc_date, c.pdc_no" : " ORDER BY c.pdc_date, c.pdc_product_code, c.pdc_no");

  static const QString payNames[] = {QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("DD")};
  int row = 4;
  Money cash, cheque, dd, grand;
  {
    BulkReader q(db, sql, params);
    while (q.next()) {
      ++row;
      s.setText(row, 1, q.text(byX ? 1 : 0));
      s.setText(row, 2, shortDate(q.date(2)));
      s.setText(row, 3, q.text(3));
      s.setText(row, 4, q.text(4));
      const int pay = q.toInt(5);
      const Money amount = Money::fromVariant(q.value(6));
      if (pay >= 0 && pay <= 2) s.setText(row, 5, payNames[pay]);
      if (pay == 0) cash += amount;
      else if (pay == 1) cheque += amount;
      else if (pay == 2) dd += amount;
      grand += amount;
      s.setNumber(row, 6, amount.rounded(2).toDouble());
      if (pay == 1 || pay == 2) {
        s.setText(row, 7, q.text(7));
        s.setText(row, 8, q.text(8));
        if (!q.isNull(9) && q.date(9).isValid()) s.setText(row, 9, shortDate(q.date(9)));
        s.setText(row, 10, q.text(10));
      }
      markRow(s, row, kMarker, RowKind::Detail, "det");
    }
  }
  if (row > 4) {
    s.setFont({5, 1, row, kMarker}, sheetFont(8));
    s.setNumberFormat({5, 6, row, 6}, "0.00");
    s.setAlignment({5, 6, row, 6}, HAlign::Right, VAlign::Centre);
    markRow(s, ++row, kMarker, RowKind::Blank, "det");
    ++row;
    s.setText(row, 1, "Grand Total");
    s.setNumber(row, 6, grand.rounded(2).toDouble());
    markRow(s, row, kMarker, RowKind::GrandTotal, "gtot");
    styleTotalRow(s, {row, 1, row, kMarker}, sheetFont(9, true, SheetColor::Maroon));
  }
  for (int i = 0; i < 2; ++i) markRow(s, ++row, kMarker, RowKind::SubTotal, "stot");

  // The month's sales and security cheques in one grouped query; no mode, agent or From day.
  QVariantList monthParams{p.unit, QDate(p.to.year(), p.to.month(), 1), p.to};
  QString monthSql = "SELECT pdc_sales_security, SUM(pdc_total) FROM " + qualified(fin, "circ_pdc") +
                     " WHERE unit_code = ? AND pdc_date BETWEEN ? AND ? AND pdc_cancel_flag = 0 AND " +
                     boundInList("pdc_product_code", p.products, monthParams);
  if (!p.secondView) monthSql += " AND pdc_use_flag = 0";
  monthSql += " GROUP BY pdc_sales_security";
  Money sales, security;
  {
    BulkReader m(db, monthSql, monthParams);
    while (m.next()) {
      if (m.toInt(0) == 0) sales = Money::fromVariant(m.value(1));
      else if (m.toInt(0) == 1) security = Money::fromVariant(m.value(1));
    }
  }
  const QString upto = p.to.toString("MMMM") + " Upto " + p.to.toString("dd-MM-yyyy");
  const QList<QPair<QString, Money>> summary{{"Cash Total", cash},
                                              {"Cheque Total", cheque},
                                              {"DD Total", dd},
                                              {"Grand Total", grand},
                                              {"Receipts of " + upto, sales},
                                              {"Sec. Receipts of " + upto, security}};
  for (const auto& [caption, amount] : summary) {
    ++row;
    s.setText(row, 3, caption);
    s.setNumber(row, 6, amount.rounded(2).toDouble());
    markRow(s, row, kMarker, RowKind::SubTotal, "stot");
    styleTotalRow(s, {row, 3, row, 6}, sheetFont(9, true, SheetColor::Maroon));
  }
  if (row >= 16) s.setTopRow(row - 12);
  return row;
}

ChequeReceipt receiptOfCheque(Db& db, const QString& unit, const QString& listedNo, bool bySecondNo) {
  ChequeReceipt out;
  if (listedNo.trimmed().isEmpty()) return out;
  const QString fin = ctx().FinDb;
  // A receipt cancelled and made again keeps the cheque's number: the standing one comes first.
  QSqlQuery q = db.query(
      "SELECT r.rec_master_no, r.x_rec_no FROM " + qualified(fin, "circ_pdc") + " c JOIN " + qualified(fin, "circ_pdc") +
          " v ON v.unit_code = c.unit_code AND (v.pdc_no = c.pdc_no OR (c.pdc_master_no <> ''"
          " AND v.pdc_master_no = c.pdc_master_no)) JOIN " +
          qualified(fin, "circ_receipt") + " r ON r.unit_code = v.unit_code AND r.rec_pdc_no = v.pdc_no"
          " WHERE " + QString(bySecondNo ? "c.x_pdc_no = ?" : "c.unit_code = ? AND c.pdc_no = ?") +
          " ORDER BY r.rec_cancel_flag, r.rec_product_code = ? DESC, r.rec_product_code = c.pdc_product_code DESC,"
          " r.x_rec_no LIMIT 1",
      bySecondNo ? QVariantList{listedNo.trimmed(), ctx().ProductCode}
                 : QVariantList{unit, listedNo.trimmed(), ctx().ProductCode});
  if (q.next()) out = {q.value(0).toString(), q.value(1).toString()};
  return out;
}

PrnOutcome printPdcReport(const ReportSheet& s, bool older) {
  if (!older) return printReceiptList(s);
  const QString L = QStringLiteral("L"), R = QStringLiteral("R");
  // The older report's number and agent fields: 12 and 25 places.
  CondensedList l;
  l.columns = {{1, 12, L, 0}, {2, 10, L, 1}, {3, 8, L, 1},  {4, 25, L, 1}, {5, 8, L, 1},
               {6, 12, R, 1}, {7, 20, L, 1}, {8, 10, L, 1}, {9, 10, L, 1}, {10, 15, L, 1}};
  l.amountColumn = 6;
  l.shortDateColumns = {2, 9};
  l.grandTotal = {{1, 15, L, 0}, {6, 25, R, 0}};
  l.subTotal = {{3, 25, L, 0}, {6, 15, R, 1}};
  return printCondensedList(s, l);
}


}  // namespace circ
