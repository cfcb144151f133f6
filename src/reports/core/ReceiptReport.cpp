#include <QScopeGuard>
#include <memory>
#include <vector>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ListBlock.h"
#include "common/core/Money.h"
#include "common/core/ReportLayout.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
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
  // The receipts are read alone and their agents, promoters and banks looked up here: the server's
  // joins per line cost three times the reading of a year's lines.
  struct ListAgent {
    QByteArray name, promoter;  // "name, location"
  };
  QHash<QString, ListAgent> agents;  // by serial number and product, as the server tells them apart
  const auto agentKey = [](const QString& serial, const QString& product) {
    return codeKey(serial) + QChar(0x1f) + codeKey(product);
  };
  {
    QVariantList ap{p.unit, p.unit};
    QString asql = "SELECT d.agent_serialno, d.agent_product_code, m.agent_name, m.agent_location, f.promoter_name"
                   " FROM " + qualified(fin, "circ_agdetails") + " d"
                   " JOIN " + qualified(fin, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?"
                   " JOIN " + qualified(fin, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = ?";
    if (!p.groupCode.isEmpty()) {
      asql += " JOIN (SELECT DISTINCT agdet_agent_code FROM " + qualified(fin, "agentgroupdetails") +
              " WHERE agdet_group_code = ?) g ON g.agdet_agent_code = d.agent_code";
      ap << p.groupCode;
    }
    QStringList awhere{"d.unit_code = ?"};
    ap << p.unit;
    awhere << boundInList("d.agent_product_code", p.products, ap);
    if (p.sponsorOnly) awhere << "m.agent_sale_type = 2";
    BulkReader q(db, asql + " WHERE " + awhere.join(" AND "), ap);
    while (q.next()) {
      ListAgent& a = agents[agentKey(q.text(0), q.text(1))];
      a.name = q.bytes(2).toByteArray() + ", " + q.bytes(3).toByteArray();
      a.promoter = q.bytes(4).toByteArray();
    }
  }
  QHash<QString, QByteArray> banks;
  {
    BulkReader q(db, "SELECT bank_code, bank_name FROM " + qualified(year.masterDb, "bankmaster"));
    while (q.next())
      if (!q.isNull(0)) banks.insert(codeKey(q.text(0)), q.bytes(1).toByteArray());
  }
  QVariantList params;
  QString sql =
      "SELECT r.rec_no, r.x_rec_no, r.rec_date, r.rec_agent_code, r.rec_agent_serialno, r.rec_product_code,"
      " r.rec_pay_type, r.rec_total, r.rec_bank_code, r.rec_chq_no, r.rec_chq_date, r.rec_remarks, r.rec_master_no"
      " FROM " + qualified(fin, "circ_receipt") + " r";
  QStringList where{"r.unit_code = ?", "r.rec_date BETWEEN ? AND ?", "r.rec_cancel_flag = 0"};
  params << p.unit << p.from << p.to;
  where << boundInList("r.rec_product_code", p.products, params);
  if (p.security && !p.sales) where << "r.rec_sales_security = 1";
  if (p.sales && !p.security) where << "r.rec_sales_security = 0";
  if (const int pay = payTypeOf(p.payType); pay >= 0) {
    where << "r.rec_pay_type = ?";
    params << pay;
  }
  if (!p.agentCode.trimmed().isEmpty()) {
    where << "r.rec_agent_code = ?";
    params << p.agentCode.trimmed();
  }
  if (!p.secondView) where << "r.rec_use_flag = 0";
  sql += " WHERE " + where.join(" AND ") +
         (p.secondView ? " ORDER BY r.rec_date, r.x_rec_no" : " ORDER BY r.rec_date, r.rec_product_code, r.rec_no");

  // A year of a large unit runs to hundreds of thousands of lines: the body stands as a block of
  // compact rows, each kind of row looking as the looks below lay it on cells.
  enum ListRow { Line, Plain, LineTotal, Summary };
  ReportSheet sample;
  sample.setFont({1, 1, 1, kLastColumn}, sheetFont(8));
  sample.setNumberFormat({1, 1, 1, kLastColumn}, "0.00");
  sample.setAlignment({1, 6, 1, 6}, HAlign::Right, VAlign::Centre);
  styleTotalRow(sample, {3, 1, 3, kLastColumn}, sheetFont(9, true, SheetColor::Maroon));
  styleTotalRow(sample, {4, 3, 4, 6}, sheetFont(9, true, SheetColor::Maroon));
  sample.setOutline({4, 3, 4, 6});
  auto block = std::make_shared<ListBlock>(kReceiptMasterColumn);
  for (const int r : {1, 2, 3, 4}) block->addRowKindLike(sample, r);
  int row = 4;
  std::vector<RowKind> kinds;  // each row's kind, as the printout and the drill-down read them
  const auto next = [&](ListRow look, RowKind kind) -> ListBlock& {
    ++row;
    kinds.push_back(kind);
    return block->startRow(look);
  };
  // What was read stands on the sheet, also when a reading fails.
  bool shown = false;
  const auto show = [&] {
    if (shown) return;
    shown = true;
    block->finish();
    s.setRows(5, block);
    for (size_t i = 0; i < kinds.size(); ++i) s.setRowKind(5 + int(i), kinds[i]);
  };
  const auto onFailure = qScopeGuard(show);
  Money cash, cheque, dd, grand;
  {
    // A year's lines fall on a few hundred days: each date is written out once.
    QHash<qint64, QByteArray> dateTexts;
    const auto dateText = [&dateTexts](const QDate& d) {
      auto it = dateTexts.find(d.toJulianDay());
      if (it == dateTexts.end()) it = dateTexts.insert(d.toJulianDay(), shortDate(d).toUtf8());
      return QByteArrayView(*it);
    };
    static const QByteArray payNames[] = {"Cash", "Cheque", "DD"};
    BulkReader q(db, sql, params);
    while (q.next()) {
      // A line whose agent the unit does not list (for the product, with its promoter) is none.
      if (q.isNull(4) || q.isNull(5)) continue;
      const auto agent = agents.constFind(agentKey(q.text(4), q.text(5)));
      if (agent == agents.constEnd()) continue;
      ListBlock& b = next(Line, RowKind::Detail);
      // The second view numbers its lines by x_rec_no, a number column.
      if (p.secondView) b.text(1, q.text(1));
      else b.text(1, q.bytes(0));
      b.text(2, dateText(q.date(2))).text(3, q.bytes(3)).text(4, QByteArrayView(agent->name));
      const int pay = q.toInt(6);
      const Money amount = Money::fromVariant(q.value(7));
      if (pay == 0) cash += amount;
      else if (pay == 1) cheque += amount;
      else if (pay == 2) dd += amount;
      if (pay >= 0 && pay <= 2) b.text(5, QByteArrayView(payNames[pay]));
      b.number(6, amount.toDouble());
      grand += amount;
      // Bank and cheque belong to cheques and drafts only, whatever a cash line holds.
      if (pay == 1 || pay == 2) {
        if (!q.isNull(8)) {
          const auto bank = banks.constFind(codeKey(q.text(8)));
          if (bank != banks.constEnd()) b.text(7, QByteArrayView(*bank));
        }
        b.text(8, q.bytes(9));
        if (!q.isNull(10) && q.date(10).isValid()) b.text(9, dateText(q.date(10)));
      }
      b.text(10, q.bytes(11)).text(kReceiptMarkerColumn, kDet).text(12, QByteArrayView(agent->promoter));
      b.text(kReceiptMasterColumn, q.bytes(12));
    }
  }
  if (row > 4) {
    next(Plain, RowKind::Blank).text(kReceiptMarkerColumn, u"det");
    next(LineTotal, RowKind::GrandTotal).text(1, u"Grand Total").number(6, grand.toDouble()).text(kReceiptMarkerColumn, u"gtot");
  }
  // Two empty rows and the summary's rows print as sub totals.
  for (int i = 0; i < 2; ++i) next(Plain, RowKind::SubTotal).text(kReceiptMarkerColumn, u"stot");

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
  for (const auto& [caption, amount] : summary)
    next(Summary, RowKind::SubTotal).text(3, caption).number(6, amount.toDouble()).text(kReceiptMarkerColumn, u"stot");
  show();
  if (row >= 16) s.setTopRow(row - 12);
  return row;
}

QString receiptDrillKey(const ReportSheet& s, int row, bool secondView) {
  if (row < 5 || s.rowKind(row) != RowKind::Detail || s.text(row, kReceiptMasterColumn).isEmpty()) return {};
  return secondView ? s.text(row, 1) : s.text(row, kReceiptMasterColumn);
}

}  // namespace circ
