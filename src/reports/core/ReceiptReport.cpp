#include "accounts/core/AgentReceiptSums.h"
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

const ReportLayout& receiptLayout() {
  static const ReportLayout layout(ReportLayout::Form::Standard,
                                   {{"Receipt No", 4000},
                                    {"Date", 3000},
                                    {"Ag.Code", 2500},
                                    {"Agent Name", 6300},
                                    {"Pay Type", 2000},
                                    {"Amount", 3000, true},
                                    {"Bank", 6000},
                                    {"Chq/DD No", 4000},
                                    {"Chq.Date", 4000},
                                    {"Narration", 7000},
                                    {"", 0},
                                    {"Promoter", 7000},
                                    {"Master No", 0}},
                                   kReceiptMarkerColumn);
  return layout;
}

constexpr int kLastColumn = 12;
const QString kDet = QStringLiteral("det");  // ranges across a row stop before the hidden master number

int payTypeOf(const QString& text) {
  const QStringList names{"Cash", "Cheque", "DD", "CARD"};
  return int(names.indexOf(text));
}

}  // namespace

void setReceiptReportSheet(ReportSheet& s, const QString& productName, const QString& unitName) {
  receiptLayout().apply(s, {"ZQ - " + productName, unitName, "Receipt Report"});
  s.setAlignment({4, 7, s.rowCount(), kLastColumn}, HAlign::Left, VAlign::Centre);
  s.setNumberFormat({4, 6, s.rowCount(), 6}, "0.00");
  s.setActiveCell(1, 1);
}

int buildReceiptReport(Db& db, ReportSheet& s, const ReceiptReportParams& p) {
  const ReportLayout& layout = receiptLayout();
  layout.clearBody(s);
  const QString dates = p.from == p.to ? "on " + shortDate(p.from) : "from " + shortDate(p.from) + " to " + shortDate(p.to);
  layout.setTitle(s, (p.security ? "Receipt Report [Including Security Contribution] " : "Receipt Report ") + dates);

  const WorkingYear year = p.year.finDb.isEmpty() ? WorkingYear::current() : p.year;
  const QString fin = year.finDb;
  QVariantList params{p.unit, p.unit, p.unit};
  QString sql =
      "SELECT r.rec_no, r.x_rec_no, r.rec_date, r.rec_agent_code, m.agent_name, m.agent_location, r.rec_pay_type,"
      " r.rec_total, b.bank_name, r.rec_chq_no, r.rec_chq_date, r.rec_remarks, f.promoter_name, r.rec_master_no"
      " FROM " + qualified(fin, "circ_receipt") + " r"
      " JOIN " + qualified(fin, "circ_agmaster") + " m ON m.agent_slno = r.rec_agent_serialno AND m.unit_code = ?"
      " JOIN " + qualified(fin, "circ_agdetails") + " d ON d.agent_serialno = r.rec_agent_serialno"
      "  AND d.agent_product_code = r.rec_product_code AND d.unit_code = ?"
      " JOIN " + qualified(fin, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = ?";
  if (!p.groupCode.isEmpty()) {
    sql += " JOIN (SELECT DISTINCT agdet_agent_code FROM " + qualified(fin, "agentgroupdetails") +
           " WHERE agdet_group_code = ?) g ON g.agdet_agent_code = d.agent_code";
    params << p.groupCode;
  }
  sql += " LEFT JOIN " + qualified(year.masterDb, "bankmaster") + " b ON b.bank_code = r.rec_bank_code";
  QStringList where{"r.unit_code = ?", "r.rec_date BETWEEN ? AND ?", "r.rec_cancel_flag = 0"};
  params << p.unit << p.from << p.to;
  where << boundInList("r.rec_product_code", p.products, params);
  if (p.security && !p.sales) where << "r.rec_sales_security = 1";
  if (p.sales && !p.security) where << "r.rec_sales_security = 0";
  if (const int pay = payTypeOf(p.payType); pay >= 0) {
    where << "r.rec_pay_type = ?";
    params << pay;
  }
  if (p.sponsorOnly) where << "m.agent_sale_type = 2";
  if (!p.agentCode.trimmed().isEmpty()) {
    where << "r.rec_agent_code = ?";
    params << p.agentCode.trimmed();
  }
  if (!p.secondView) where << "r.rec_use_flag = 0";
  sql += " WHERE " + where.join(" AND ") +
         (p.secondView ? " ORDER BY r.rec_date, r.x_rec_no" : " ORDER BY r.rec_date, r.rec_product_code, r.rec_no");

  int row = 4;
  Money cash, cheque, dd, grand;
  {
    // A year's lines fall on a few hundred days: each date is written out once.
    QHash<qint64, QString> dateTexts;
    const auto dateText = [&dateTexts](const QDate& d) {
      auto it = dateTexts.find(d.toJulianDay());
      if (it == dateTexts.end()) it = dateTexts.insert(d.toJulianDay(), shortDate(d));
      return *it;
    };
    static const QString payNames[] = {QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("DD")};
    BulkReader q(db, sql, params);
    while (q.next()) {
      ++row;
      s.setText(row, 1, q.text(p.secondView ? 1 : 0));
      s.setText(row, 2, dateText(q.date(2)));
      s.setText(row, 3, q.text(3));
      s.setText(row, 4, q.text(4) + ", " + q.text(5));
      const int pay = q.toInt(6);
      const Money amount = Money::fromVariant(q.value(7));
      if (pay == 0) cash += amount;
      else if (pay == 1) cheque += amount;
      else if (pay == 2) dd += amount;
      if (pay >= 0 && pay <= 2) s.setText(row, 5, payNames[pay]);
      s.setNumber(row, 6, amount.toDouble());
      grand += amount;
      // Bank and cheque belong to cheques and drafts only, whatever a cash line holds.
      if (pay == 1 || pay == 2) {
        s.setText(row, 7, q.text(8));
        s.setText(row, 8, q.text(9));
        if (!q.isNull(10) && q.date(10).isValid()) s.setText(row, 9, dateText(q.date(10)));
      }
      s.setText(row, 10, q.text(11));
      markRow(s, row, kReceiptMarkerColumn, RowKind::Detail, kDet);
      s.setText(row, 12, q.text(12));
      s.setText(row, kReceiptMasterColumn, q.text(13));
    }
  }
  if (row > 4) {
    // The lines styled as one block: a range format is one pass over it.
    s.setFont({5, 1, row, kLastColumn}, sheetFont(8));
    s.setNumberFormat({5, 1, row, kLastColumn}, "0.00");
    s.setAlignment({5, 6, row, 6}, HAlign::Right, VAlign::Centre);
    markRow(s, ++row, kReceiptMarkerColumn, RowKind::Blank, kDet);
    ++row;
    s.setText(row, 1, "Grand Total");
    s.setNumber(row, 6, grand.toDouble());
    markRow(s, row, kReceiptMarkerColumn, RowKind::GrandTotal, "gtot");
    styleTotalRow(s, {row, 1, row, kLastColumn}, sheetFont(9, true, SheetColor::Maroon));
  }
  // Two empty rows and the summary's rows print as sub totals.
  for (int i = 0; i < 2; ++i) markRow(s, ++row, kReceiptMarkerColumn, RowKind::SubTotal, "stot");

  // The month-to-date rows: the unit's month of the chosen products, no other filter.
  ReceiptSumsRequest month;
  month.schema = fin;
  month.units = {p.unit};
  month.from = QDate(p.to.year(), p.to.month(), 1);
  month.to = p.to;
  month.products = p.products;
  month.by = {ReceiptKey::Kind};
  month.security = SecurityReceipts::Both;
  month.countFlaggedRows = p.secondView;
  const QHash<QString, Money> mtd = p.products.isEmpty() ? QHash<QString, Money>() : AgentReceiptSums(db).sums(month);
  const QString upto = p.to.toString("MMMM") + " Upto " + p.to.toString("dd-MM-yyyy");
  const QList<QPair<QString, Money>> summary{{"Cash Total", cash},
                                              {"Cheque Total", cheque},
                                              {"DD Total", dd},
                                              {"Grand Total", grand},
                                              {"Receipts of " + upto, mtd.value("0")},
                                              {"Sec. Receipts of " + upto, mtd.value("1")}};
  for (const auto& [caption, amount] : summary) {
    ++row;
    s.setText(row, 3, caption);
    s.setNumber(row, 6, amount.toDouble());
    markRow(s, row, kReceiptMarkerColumn, RowKind::SubTotal, "stot");
    const SheetRange cells{row, 3, row, 6};
    styleTotalRow(s, cells, sheetFont(9, true, SheetColor::Maroon));
    s.setOutline(cells);
  }
  if (row >= 16) s.setTopRow(row - 12);
  return row;
}

QString receiptDrillKey(const ReportSheet& s, int row, bool secondView) {
  if (row < 5 || s.rowKind(row) != RowKind::Detail || s.text(row, kReceiptMasterColumn).isEmpty()) return {};
  return secondView ? s.text(row, 1) : s.text(row, kReceiptMasterColumn);
}

}  // namespace circ
