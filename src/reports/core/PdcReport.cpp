/*
 * Builds the sheet of post-dated cheques, prints it, and finds the receipt a listed cheque became.
 * Both kinds share one path, and `older` picks the layout, parts of the cheque query and whether
 * the agents are read within the unit; setting up, building and printing a sheet should therefore
 * get the same value. The build first reads agents, product rows and banks into hashes, then walks
 * the cheques once, matching them in memory and summing as it writes. A second query gives the
 * month's figures that close the summary.
 */
#include "reports/core/PdcReport.h"

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/Money.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"
#include "reports/core/PayTypeSums.h"
#include "reports/core/ReceiptReportStyle.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

namespace C = PdcCol;
// Both kinds print as the receipt list, whose total lines name its columns.
static_assert(int(C::ReceiptNo) == int(ReceiptCol::ReceiptNo) && int(C::AgentCode) == int(ReceiptCol::AgentCode) &&
              int(C::Amount) == int(ReceiptCol::Amount));

// The columns, captions and widths: the older kind's receipt number narrower, its amount wider;
// it prints the number in 12 places and the agent in 25 where the newer prints 15 and 22.
ReportLayout makeLayout(bool older) {
  return ReportLayout(
      ReportLayout::Form::Standard,
      namedColumns({
          {C::ReceiptNo, {.caption = "Receipt No", .width = older ? 3000 : 3200, .printWidth = older ? 12 : 15}},
          {C::Date, {.caption = "Date", .width = 3000, .printWidth = 10, .printAs = PrintAs::NumericDate}},
          {C::AgentCode, {.caption = "Ag.Code", .width = 2500, .printWidth = 8}},
          {C::AgentName, {.caption = "Agent Name", .width = 6300, .printWidth = older ? 25 : 22}},
          {C::PayType, {.caption = "Pay Type", .width = 2000, .printWidth = 8}},
          {C::Amount, {.caption = "Amount", .width = older ? 5000 : 3000, .number = true, .printWidth = 12,
                       .printAlign = "R", .printAs = PrintAs::FixedTwoDecimals}},
          {C::Bank, {.caption = "Bank", .width = 6000, .printWidth = 20}},
          {C::ChequeNo, {.caption = "Chq/DD No", .width = 4000, .printWidth = 10}},
          {C::ChequeDate, {.caption = "Chq.Date", .width = 4000, .printWidth = 10, .printAs = PrintAs::NumericDate}},
          {C::Narration, {.caption = "Narration", .width = 7000, .printWidth = 12}},
          {C::Marker, {.caption = "", .width = 0}},
      }),
      C::Marker);
}

const ReportLayout& layoutOf(bool older) {
  // Each layout is made once, on first use, and lives as long as the program, so callers may hold
  // the reference.
  static const ReportLayout current = makeLayout(false);
  static const ReportLayout older_ = makeLayout(true);
  return older ? older_ : current;
}

// The cheque query's fields, in its select list's order.
namespace Cheque {
// Fields are read by position, from No at 0 to Remarks at 10. A field added to the select list
// needs its name at the same place here, or every later one reads its neighbour.
enum : int { No, SecondNo, Date, AgentCode, Serial, PayType, Total, BankCode, ChequeNo, ChequeDate, Remarks };
}  // namespace Cheque

// The position in the list is the stored pay type: 0, 1 or 2. Other text, including another letter
// case, gives -1, which the build takes as no choice of mode.
int payTypeOf(const QString& text) { return int(QStringList{"Cash", "Cheque", "DD"}.indexOf(text)); }

}  // namespace

void setPdcReportSheet(ReportSheet& s, bool older, const QString& productName, const QString& unitName) {
  const ReportLayout& layout = layoutOf(older);
  layout.apply(s, {"ZQ - " + productName, unitName, "Receipt Report"});
  const int head = layout.headerRow();
  // The ranges start at the header row, so the captions are aligned with their columns.
  s.setAlignment({head, C::Amount, s.rowCount(), C::Amount}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({head, C::Amount, s.rowCount(), C::Amount}, "0.00");
  s.setAlignment({head, C::Bank, s.rowCount(), C::Marker}, HAlign::Left, VAlign::Centre);
  s.setActiveCell(1, 1);
}

int buildPdcReport(Db& db, ReportSheet& s, const PdcReportParams& p) {
  const ReportLayout& layout = layoutOf(p.older);
  // Rows of an earlier, longer build would otherwise stay below the new ones.
  layout.clearBody(s);
  const QString from = shortDate(p.from), to = shortDate(p.to);
  layout.setTitle(s, p.older          ? "Post Dated Cheque Report from " + from + " to " + to
                     : p.from == p.to ? "Receipt Report on " + from
                                      : "Receipt Report from " + from + " to " + to);
  const WorkingYear& y = p.year;
  const QString fin = y.finDb;
  // The older report joins the agents without their unit, the newer within it. The agents' names,
  // their rows of the product and the banks are read beside the cheques and met here: the server's
  // join looked each up once per cheque (0.7 s of 1.4 s for 80,000 cheques at 20,000 agents).
  QVariantList params;
  QString sql = "SELECT c.pdc_no, c.x_pdc_no, c.pdc_date, c.pdc_agent_code, c.pdc_agent_serialno, c.pdc_pay_type,"
                " c.pdc_total, c.pdc_bank_code, c.pdc_chq_no, c.pdc_chq_date, c.pdc_remarks FROM " +
                qualified(fin, "circ_pdc") + " c";
  // Values are bound by position, so each condition must be added together with its values and in
  // the same order. boundInList takes `params` for this reason, and its place between the dates
  // and the later conditions matters.
  QStringList where{"c.unit_code = ?", "c.pdc_date BETWEEN ? AND ?", "c.pdc_cancel_flag = 0"};
  params << p.unit << p.from << p.to;
  where << boundInList("c.pdc_product_code", p.products, params);
  if (p.older) where << "c.pdc_transfer_flag = 0";
  // Cash is 0, so the test must be >= 0. The older report ignores the mode.
  if (const int pay = payTypeOf(p.payMode); pay >= 0 && !p.older) {
    where << "c.pdc_pay_type = ?";
    params << pay;
  }
  if (!p.agentCode.isEmpty()) {
    where << "c.pdc_agent_code = ?";
    params << p.agentCode.trimmed();
  }
  // Without the second view only cheques with use flag 0 are listed; with it the flag is not
  // tested.
  if (!p.secondView) where << "c.pdc_use_flag = 0";
  // This choice sets both the sort order and the number written in the first column, so the two
  // agree.
  const bool byX = p.secondView && !p.older;
  sql += " WHERE " + where.join(" AND ") +
         (byX ? " ORDER BY c.pdc_date, c.x_pdc_no"
              : p.older ? " ORDER BY c.pdc_date, c.pdc_no" : " ORDER BY c.pdc_date, c.pdc_product_code, c.pdc_no");

  // Codes meet as the server's join matches them: case and trailing blanks aside.
  const auto fold = [](const QString& code) {
    // "ab1  " and "AB1" both become "AB1", while a leading blank still tells codes apart. Keys
    // must be folded both when a hash is filled and when it is searched, or matches are lost.
    QString c = code.toUpper();
    while (c.endsWith(' ')) c.chop(1);
    return c;
  };
  QHash<QString, QStringList> names;  // agent serial (as the server matches it): each row's name
  QHash<QString, int> productRows;    // agent serial: its rows of the product
  QHash<QString, QString> banks;      // bank code (as the server matches it): name
  // The reads may run at the same time, so each uses only the connection handed to it, binds its
  // own values and fills its own hash. A read added here must keep to that.
  const std::vector<DbRead> lookups{
      [&](Db& on) {
        QVariantList ps;
        QString q = "SELECT agent_slno, agent_name FROM " + qualified(fin, "circ_agmaster");
        if (!p.older) {
          q += " WHERE unit_code = ?";
          ps << p.unit;
        }
        // Without the unit condition a serial may bring names from several units; the order makes
        // their lines come out by unit.
        BulkReader r(on, q + " ORDER BY unit_code", ps, 4096);
        while (r.next()) names[fold(r.text(0))] << r.text(1);
      },
      [&](Db& on) {
        QVariantList ps{p.product};
        QString q = "SELECT agent_serialno FROM " + qualified(fin, "circ_agdetails") + " WHERE agent_product_code = ?";
        if (!p.older) {
          q += " AND unit_code = ?";
          ps << p.unit;
        }
        BulkReader r(on, q, ps, 4096);
        while (r.next()) ++productRows[fold(r.text(0))];
      },
      [&](Db& on) {
        BulkReader r(on, "SELECT bank_code, bank_name FROM " + qualified(y.masterDb, "bankmaster"), {}, 4096);
        while (r.next()) banks.insert(fold(r.text(0)), r.text(1));
      }};
  // The cheque loop below searches all three hashes, so the reads have to be finished first.
  runReadsAtOnce(db, lookups);

  const int head = layout.headerRow(), first = layout.firstBodyRow();
  int row = head;
  PayTypeSums sums;
  {
    BulkReader q(db, sql, params, 4096);
    while (q.next()) {
      const QString serial = fold(q.text(Cheque::Serial));
      const int rowsOfProduct = productRows.value(serial);
      const auto agent = names.constFind(serial);
      // As with an inner join, a cheque whose agent has no name row or no row of the product is
      // left out of the lines and the sums. An unknown bank only leaves its name blank.
      if (rowsOfProduct == 0 || agent == names.cend()) continue;
      const QString bank = banks.value(fold(q.text(Cheque::BankCode)));
      // One line for each pair of product row and agent name, as a join gives: 2 product rows and
      // 3 names make 6 lines, and each adds its amount to the sums.
      for (int copy = 0; copy < rowsOfProduct; ++copy)
        for (const QString& agentName : *agent) {
      ++row;
      s.setText(row, C::ReceiptNo, q.text(byX ? Cheque::SecondNo : Cheque::No));
      s.setText(row, C::Date, shortDate(q.date(Cheque::Date)));
      s.setText(row, C::AgentCode, q.text(Cheque::AgentCode));
      s.setText(row, C::AgentName, agentName);
      // writeLine also adds to the sums, so it must run once per line. It returns false for cash
      // and unknown pay types, whose bank, cheque and narration cells stay empty.
      if (sums.writeLine(s, row, C::PayType, C::Amount, q.toInt(Cheque::PayType),
                         Money::fromVariant(q.value(Cheque::Total)))) {
        s.setText(row, C::Bank, bank);
        s.setText(row, C::ChequeNo, q.text(Cheque::ChequeNo));
        if (!q.isNull(Cheque::ChequeDate) && q.date(Cheque::ChequeDate).isValid())
          s.setText(row, C::ChequeDate, shortDate(q.date(Cheque::ChequeDate)));
        s.setText(row, C::Narration, q.text(Cheque::Remarks));
      }
      markRow(s, row, C::Marker, RowKind::Detail, "det");
        }
    }
  }
  // Only when a cheque was written is there a body to style and total. Cheques in rows 5 to 7
  // would put the blank row at 8 and the grand total at 9.
  if (row > head) {
    s.setFont({first, 1, row, C::Marker}, sheetFont(8));
    s.setNumberFormat({first, C::Amount, row, C::Amount}, "0.00");
    s.setAlignment({first, C::Amount, row, C::Amount}, HAlign::Right, VAlign::Centre);
    markRow(s, ++row, C::Marker, RowKind::Blank, "det");
    ++row;
    s.setText(row, C::ReceiptNo, "Grand Total");
    // The amounts are summed unrounded and rounded only when written, so the total can differ
    // slightly from the sum of the rounded lines.
    s.setNumber(row, C::Amount, sums.grand.rounded(2).toDouble());
    markRow(s, row, C::Marker, RowKind::GrandTotal, "gtot");
    styleTotalRow(s, {row, 1, row, C::Marker}, sheetFont(9, true, SheetColor::Maroon));
  }
  // Two empty rows set the summary apart. With no cheques they follow the header directly, and the
  // summary starts three rows below it.
  for (int i = 0; i < 2; ++i) markRow(s, ++row, C::Marker, RowKind::SubTotal, "stot");

  // The month's sales and security cheques in one grouped query; no mode, agent or From day.
  QVariantList monthParams{p.unit, QDate(p.to.year(), p.to.month(), 1), p.to};
  enum MonthField { SalesOrSecurity, Total };
  // For an end day of 17 May this covers 1 to 17 May. Neither the transfer flag nor the agent
  // match is tested, so the month's figures need not agree with the listed lines.
  QString monthSql = "SELECT pdc_sales_security, SUM(pdc_total) FROM " + qualified(fin, "circ_pdc") +
                     " WHERE unit_code = ? AND pdc_date BETWEEN ? AND ? AND pdc_cancel_flag = 0 AND " +
                     boundInList("pdc_product_code", p.products, monthParams);
  if (!p.secondView) monthSql += " AND pdc_use_flag = 0";
  monthSql += " GROUP BY pdc_sales_security";
  Money sales, security;
  {
    BulkReader m(db, monthSql, monthParams);
    while (m.next()) {
      // Grouping gives each value one row, so the sum is assigned, not added. Values other than 0
      // and 1 are passed over.
      if (m.toInt(SalesOrSecurity) == 0) sales = Money::fromVariant(m.value(Total));
      else if (m.toInt(SalesOrSecurity) == 1) security = Money::fromVariant(m.value(Total));
    }
  }
  const QString upto = p.to.toString("MMMM") + " Upto " + p.to.toString("dd-MM-yyyy");
  const QList<QPair<QString, Money>> summary =
      sums.totals() + QList<QPair<QString, Money>>{{"Receipts of " + upto, sales}, {"Sec. Receipts of " + upto, security}};
  for (const auto& [caption, amount] : summary) {
    ++row;
    s.setText(row, C::AgentCode, caption);
    s.setNumber(row, C::Amount, amount.rounded(2).toDouble());
    markRow(s, row, C::Marker, RowKind::SubTotal, "stot");
    styleTotalRow(s, {row, C::AgentCode, row, C::Amount}, sheetFont(9, true, SheetColor::Maroon));
  }
  // Brings the end of a long list into view: a last row of 40 puts row 28 at the top. Shorter
  // sheets are not scrolled.
  if (row >= 16) s.setTopRow(row - 12);
  return row;
}

ChequeReceipt receiptOfCheque(Db& db, const WorkingYear& year, const QString& unit, const QString& listedNo,
                              bool bySecondNo) {
  ChequeReceipt out;
  // A blank number would match no listed cheque, so the query is spared.
  if (listedNo.trimmed().isEmpty()) return out;
  // In the query `c` is the listed cheque, `v` each cheque of its voucher including itself, and
  // `r` the receipt carrying v's number. The test for an empty voucher code keeps cheques without
  // one from matching each other. A comparison sorted DESC puts its matches first, and LIMIT 1
  // keeps the best row. The bound values follow the placeholders: the unit comes first only when
  // searching by the cheque's own number.
  const QString& fin = year.finDb;
  // A receipt cancelled and made again keeps the cheque's number: the standing one comes first.
  QSqlQuery q = db.query(
      "SELECT r.rec_master_no, r.x_rec_no FROM " + qualified(fin, "circ_pdc") + " c JOIN " + qualified(fin, "circ_pdc") +
          " v ON v.unit_code = c.unit_code AND (v.pdc_no = c.pdc_no OR (c.pdc_master_no <> ''"
          " AND v.pdc_master_no = c.pdc_master_no)) JOIN " +
          qualified(fin, "circ_receipt") + " r ON r.unit_code = v.unit_code AND r.rec_pdc_no = v.pdc_no"
          " WHERE " + QString(bySecondNo ? "c.x_pdc_no = ?" : "c.unit_code = ? AND c.pdc_no = ?") +
          " ORDER BY r.rec_cancel_flag, r.rec_product_code = ? DESC, r.rec_product_code = c.pdc_product_code DESC,"
          " r.x_rec_no LIMIT 1",
      bySecondNo ? QVariantList{listedNo.trimmed(), year.product}
                 : QVariantList{unit, listedNo.trimmed(), year.product});
  // With no row found, both fields stay empty, which callers read as no receipt.
  if (q.next()) out = {q.value(0).toString(), q.value(1).toString()};
  return out;
}

PrnOutcome printPdcReport(const ReportSheet& s, bool older) { return printReceiptListOn(s, layoutOf(older)); }


}  // namespace circ
