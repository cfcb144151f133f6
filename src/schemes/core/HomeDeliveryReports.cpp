#include "schemes/core/HomeDeliveryReports.h"

#include <QSqlQuery>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Names.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "schemes/core/CbPrintout.h"

namespace circ {

namespace {

namespace C = DeliveryCol;
const QString kDetailMarker = QStringLiteral("det");

// The lines of the period with their deal and agent, and the receipts of those agents split
// over the deals by the agents' copies in them: one derived table per step.
QString periodLines(const QString& y, const QString& master, const QString& extraCondition) {
  return "SELECT t.unit_code, t.etrans_yq_slno AS slno, t.etrans_agent_code AS ag, IFNULL(t.etrans_copies, 0) AS cp"
         " FROM " + qualified(y, "circ_yqtrans") + " t JOIN " + qualified(y, "circ_yq") +
         " d ON d.yq_slno = t.etrans_yq_slno AND d.unit_code = t.unit_code JOIN " +
         qualified(master, "unitmaster") + " u ON u.unit_code = t.unit_code"
         " WHERE t.etrans_start_date BETWEEN ? AND ?" + extraCondition;
}

// Per deal: its share of each agent's cash and cheque receipts.
QString dealReceipts(const QString& y, const QString& lines) {
  return "SELECT da.unit_code, da.slno, SUM(r.cash * IF(at.tot > 0, da.cp / at.tot, 1 / at.n)) AS cash,"
         " SUM(r.chq * IF(at.tot > 0, da.cp / at.tot, 1 / at.n)) AS chq, MAX(r.ncash) AS ncash, MAX(r.nchq) AS nchq"
         " FROM (SELECT unit_code, slno, ag, SUM(cp) AS cp FROM (" + lines + ") l1 GROUP BY unit_code, slno, ag) da"
         " JOIN (SELECT unit_code, ag, SUM(cp) AS tot, COUNT(*) AS n FROM (SELECT unit_code, slno, ag, SUM(cp) AS cp FROM (" +
         lines + ") l2 GROUP BY unit_code, slno, ag) x GROUP BY unit_code, ag) at ON at.unit_code = da.unit_code"
         " AND at.ag = da.ag JOIN (SELECT unit_code, rec_agent_code AS ag,"
         " SUM(IF(rec_pay_type IN (0, 2), rec_total, 0)) AS cash, SUM(IF(rec_pay_type IN (0, 2), 0, rec_total)) AS chq,"
         " SUM(rec_pay_type IN (0, 2)) AS ncash, SUM(rec_pay_type NOT IN (0, 2)) AS nchq FROM " +
         qualified(y, "circ_receipt") +
         " WHERE rec_date BETWEEN ? AND ? AND rec_product_code = ? AND rec_cancel_flag = 0"
         " GROUP BY unit_code, rec_agent_code) r ON r.unit_code = da.unit_code AND r.ag = da.ag"
         " GROUP BY da.unit_code, da.slno";
}

// Both reports join the receipts grouped per agent to the deal lines. Left to itself the server
// groups them again for every deal line of an agent (a lateral, "split" reading): at 20,000
// agents seconds where one grouping pass over the period's receipts takes a fraction of one.
const QString kReceiptsGroupedOnce = QStringLiteral("SET STATEMENT optimizer_switch = 'split_materialized=off' FOR ");

std::optional<Money> receipts(const QVariant& amount, const QVariant& count) {
  if (count.isNull() || count.toInt() == 0) return std::nullopt;
  return Money::fromVariant(QString::number(amount.toDouble(), 'f', 2));
}

// The figures both queries end their select lists with, in their order, counted from the first
// of them: count, copies, deal amount, cash and its count, cheque and its count.
namespace Figure {
enum : int { Count, Copies, DealAmount, Cash, CashCount, Cheque, ChequeCount };
}  // namespace Figure

DeliveryFigures figuresAt(const QSqlQuery& q, int first) {
  DeliveryFigures f;
  f.count = q.value(first + Figure::Count).toInt();
  f.copies = q.value(first + Figure::Copies).toInt();
  f.dealAmount = Money::fromVariant(q.value(first + Figure::DealAmount));
  f.cash = receipts(q.value(first + Figure::Cash), q.value(first + Figure::CashCount));
  f.cheque = receipts(q.value(first + Figure::Cheque), q.value(first + Figure::ChequeCount));
  return f;
}

// The deal sheet's columns (`deals`) or the unit sheet's: from the schools on they stand to the
// right, the canvasser's name of the deal sheet too.
QList<ReportColumn> columnsOf(bool deals) {
  return namedColumns({{C::Serial, {"Sl No", 1200}},
                       {C::Name, {deals ? "Client Name" : "Unit Name", 9000}},
                       {C::Schools, {deals ? "Schools" : "Count", deals ? 2000 : 1500, true}},
                       {C::Copies, {"Copies", 2000, true}},
                       {C::DealAmount, {"Deal Amount", 3500, true}},
                       {C::Cash, {"Cash", 3500, true}},
                       {C::Cheque, {"Cheque", 3500, true}},
                       {C::Balance, {"Balance", 4000, true}},
                       {C::Canvasser, {deals ? "Canvassed By" : "", deals ? 10000 : 0, true}},
                       {C::DealSerial, {"", 0, deals}},
                       {C::Marker, {"", 0}}});
}
QList<ReportColumn> dealColumns() { return columnsOf(true); }
QList<ReportColumn> unitColumns() { return columnsOf(false); }

QStringList titles(const QString& unitName, const QString& title) {
  return {QStringLiteral("ZQ - ") + ProductName(ctx().ProductCode), unitName, title};
}

// The figures of one row, the count to the balance, added to the totals.
void writeFigures(ReportSheet& s, int r, const DeliveryFigures& f, DeliveryFigures& total, Money& balanceTotal) {
  s.setNumber(r, C::Schools, f.count);
  s.setNumber(r, C::Copies, f.copies);
  s.setNumber(r, C::DealAmount, f.dealAmount.toDouble());
  if (f.cash) s.setNumber(r, C::Cash, f.cash->toDouble());
  if (f.cheque) s.setNumber(r, C::Cheque, f.cheque->toDouble());
  s.setNumber(r, C::Balance, f.balance().toDouble());
  total.count += f.count;
  total.copies += f.copies;
  total.dealAmount = total.dealAmount + f.dealAmount;
  total.cash = total.cash.value_or(Money()) + f.cash.value_or(Money());
  total.cheque = total.cheque.value_or(Money()) + f.cheque.value_or(Money());
  balanceTotal = balanceTotal + f.balance();
}

// The blank row and the grand-total row after the body; the grand-total row.
int finish(ReportSheet& s, const ReportLayout& layout, int last, const DeliveryFigures& total, const Money& balance) {
  layout.finishRow(s, ++last, RowKind::Blank, kDetailMarker);
  const int g = ++last;
  s.setText(g, C::Serial, "Grand Total");
  DeliveryFigures t = total;
  Money unused;
  DeliveryFigures shown;
  writeFigures(s, g, t, shown, unused);
  s.setNumber(g, C::Balance, balance.toDouble());
  layout.finishRow(s, g, RowKind::GrandTotal, rowMarker(RowKind::GrandTotal));
  const int first = layout.firstBodyRow();
  s.setNumberFormat({first, C::Schools, g, C::DealSerial}, "#,##");
  s.setNumberFormat({first, C::Schools, g - 2, C::Schools}, "0");
  s.setRowCount(g + 2);
  if (g >= 16) s.setTopRow(g - 12);
  return g;
}

}  // namespace

Money DeliveryFigures::balance() const { return dealAmount - cash.value_or(Money()) - cheque.value_or(Money()); }

QString deliveryTitle(const QDate& from, const QDate& to) {
  return from == to ? "Solvanti Summary on " + from.toString("dd-MMM-yyyy")
                    : "Solvanti Summary from " + from.toString("dd-MMM-yyyy") + " to " + to.toString("dd-MMM-yyyy");
}

QList<DeliveryDealRow> deliveryDealRows(Db& db, const QString& unit, const QDate& from, const QDate& to,
                                        const WorkingYear& year) {
  const WorkingYear c = yearOrWorking(year);
  const QString y = c.finDb;
  const QString lines = periodLines(y, c.masterDb, " AND d.unit_code = ?");
  const QVariantList lp{from, to, unit};
  const QString sql =
      // The deal's fields, then its figures in Figure's order.
      kReceiptsGroupedOnce + "SELECT d.yq_slno, d.yq_client_name, d.yq_address, d.yq_can_name, COUNT(*), SUM(l.cp), d.yq_deal_amt,"
      " r.cash, r.ncash, r.chq, r.nchq FROM (" + lines + ") l JOIN " + qualified(y, "circ_yq") +
      " d ON d.yq_slno = l.slno AND d.unit_code = l.unit_code LEFT JOIN (" + dealReceipts(y, lines) +
      ") r ON r.unit_code = l.unit_code AND r.slno = l.slno GROUP BY l.unit_code, l.slno ORDER BY l.unit_code, l.slno";
  QSqlQuery q = db.query(sql, lp + lp + lp + QVariantList{from, to, c.product});
  enum Field { Serial, Client, Address, Canvasser, Figures };
  QList<DeliveryDealRow> out;
  while (q.next()) {
    DeliveryDealRow r;
    r.serial = q.value(Serial).toString();
    r.client = q.value(Client).toString();
    r.address = q.value(Address).toString();
    r.canvasser = q.value(Canvasser).toString();
    r.f = figuresAt(q, Figures);
    out << r;
  }
  return out;
}

QList<DeliveryUnitRow> deliveryUnitRows(Db& db, const QDate& from, const QDate& to, const WorkingYear& year) {
  const WorkingYear c = yearOrWorking(year);
  const QString y = c.finDb;
  const QString lines = periodLines(y, c.masterDb, QString());
  const QVariantList lp{from, to};
  const QString sql =
      // The unit's fields, then its figures in Figure's order.
      kReceiptsGroupedOnce + "SELECT l.unit_code, u.unit_name, COUNT(*), SUM(l.cp), MAX(a.amt), MAX(r.cash), MAX(r.ncash), MAX(r.chq),"
      " MAX(r.nchq) FROM (" + lines + ") l JOIN " + qualified(c.masterDb, "unitmaster") +
      " u ON u.unit_code = l.unit_code LEFT JOIN (SELECT unit_code, SUM(yq_deal_amt) AS amt FROM " +
      qualified(y, "circ_yq") + " WHERE yq_date BETWEEN ? AND ? GROUP BY unit_code) a ON a.unit_code = l.unit_code"
      " LEFT JOIN (SELECT unit_code, SUM(cash) AS cash, MAX(ncash) AS ncash, SUM(chq) AS chq, MAX(nchq) AS nchq FROM (" +
      dealReceipts(y, lines) + ") r0 GROUP BY unit_code) r ON r.unit_code = l.unit_code"
      " GROUP BY l.unit_code, u.unit_name, u.unit_priority ORDER BY u.unit_priority";
  QSqlQuery q = db.query(sql, lp + QVariantList{from, to} + lp + lp + QVariantList{from, to, c.product});
  enum Field { Unit, UnitName, Figures };
  QList<DeliveryUnitRow> out;
  while (q.next()) {
    DeliveryUnitRow r;
    r.unit = q.value(Unit).toString();
    r.unitName = q.value(UnitName).toString();
    r.f = figuresAt(q, Figures);
    out << r;
  }
  return out;
}

void layOutDeliveryDeals(ReportSheet& sheet, const QString& unitName) {
  ReportLayout(ReportLayout::Form::Standard, dealColumns(), C::Marker)
      .apply(sheet, titles(unitName, "Solvanti Summary"));
}

void layOutDeliveryUnits(ReportSheet& sheet, const QString& unitName) {
  ReportLayout(ReportLayout::Form::Standard, unitColumns(), C::Marker)
      .apply(sheet, titles(unitName, "Solvanti Summary"));
}

int writeDeliveryDeals(ReportSheet& s, const QString& unitName, const QDate& from, const QDate& to,
                       const QList<DeliveryDealRow>& rows) {
  const ReportLayout layout(ReportLayout::Form::Standard, dealColumns(), C::Marker);
  layout.apply(s, titles(unitName, deliveryTitle(from, to)));
  DeliveryFigures total;
  Money balance;
  int r = layout.headerRow();
  for (const DeliveryDealRow& d : rows) {
    ++r;
    s.setNumber(r, C::Serial, r - layout.headerRow());
    s.setText(r, C::Name, d.client + ", " + d.address);
    writeFigures(s, r, d.f, total, balance);
    s.setText(r, C::Canvasser, d.canvasser);
    s.setText(r, C::DealSerial, d.serial);
    layout.finishRow(s, r, RowKind::Detail, kDetailMarker);
  }
  return finish(s, layout, r, total, balance);
}

int writeDeliveryUnits(ReportSheet& s, const QString& unitName, const QDate& from, const QDate& to,
                       const QList<DeliveryUnitRow>& rows) {
  const ReportLayout layout(ReportLayout::Form::Standard, unitColumns(), C::Marker);
  layout.apply(s, titles(unitName, deliveryTitle(from, to)));
  DeliveryFigures total;
  Money balance;
  int r = layout.headerRow();
  for (const DeliveryUnitRow& u : rows) {
    ++r;
    s.setNumber(r, C::Serial, r - layout.headerRow());
    s.setText(r, C::Name, u.unitName);
    writeFigures(s, r, u.f, total, balance);
    s.setText(r, C::UnitCode, u.unit);
    layout.finishRow(s, r, RowKind::Detail, kDetailMarker);
  }
  return finish(s, layout, r, total, balance);
}

PrnFrame deliveryPrintout(const ReportSheet& sheet) {
  // Each page's own cash and cheque; the grand total is no row of a page.
  return cbPrintout(sheet, {{C::Serial, C::Name, C::Schools, C::Copies, C::DealAmount}, C::Cash, C::Cheque,
                            {C::Balance, C::Canvasser}}, {});
}

}  // namespace circ
