/*
 * Fills the receipt summary sheets: one with a row per unit, the other with each unit's promoters
 * or its area groups and their promoters. Both builders clear the body, describe the wanted
 * receipts in a ReceiptSumsRequest, turn the sums read into cash and cheque pairs looked up by
 * joined code keys, and write downwards from row 5, returning the last row written. The area mode
 * sums its receipts here instead of through AgentReceiptSums. The sheet must be laid out by
 * setReceiptSummarySheet first, because the title takes the product name from row 1. Totals are
 * added up as Money and become doubles only when a cell is written.
 */
#include <algorithm>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"
#include "reports/core/ReceiptReportStyle.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

namespace C = SummaryCol;
constexpr Rgb kRed = 0xC00000;
constexpr Rgb kBlue = 0x0000FF;

}  // namespace

QList<NamedColumn> summaryAmountColumns(int width) {
  const auto amount = [width](const char* caption) {
    return ReportColumn{.caption = caption, .width = width, .number = true, .printWidth = 12, .printAlign = "R",
                        .printAs = PrintAs::FixedTwoDecimals};
  };
  return {{C::Cash, amount("Cash")}, {C::Cheque, amount("Cheque")}, {C::Total, amount("Total")}, {C::Marker, {"", 0}}};
}

// The printout puts a blank between the serial and the name only.
const ReportLayout& receiptSummaryLayout() {
  // Built on the first call and kept for the whole run, so callers may hold the reference.
  static const ReportLayout layout(ReportLayout::Form::Standard,
                                   namedColumns(QList<NamedColumn>{
                                                    {C::Serial, {.caption = "Sl.No", .width = 1200, .printWidth = 5}},
                                                    {C::Name, {.caption = "Unit Name", .width = 10000, .printWidth = 38,
                                                               .printGap = 1}},
                                                } +
                                                summaryAmountColumns(3000)),
                                   C::Marker);
  return layout;
}

namespace {

QStringList codesOf(const QList<SummaryUnit>& units) {
  QStringList out;
  for (const SummaryUnit& u : units) out << u.code;
  return out;
}

// Cash, cheque and their total as numbers.
void amounts(ReportSheet& s, int row, const CashAndCheque& c) {
  s.setNumber(row, C::Cash, c.cash.toDouble());
  s.setNumber(row, C::Cheque, c.cheque.toDouble());
  s.setNumber(row, C::Total, c.total().toDouble());
}

// A detail row's look: Arial 8 black, names left, amounts right, "0.00".
void detailLook(ReportSheet& s, int row) {
  s.setFont({row, C::Serial, row, C::Total}, sheetFont(8, false, SheetColor::Black, "Arial"));
  s.setAlignment({row, C::Serial, row, C::Name}, HAlign::Left, VAlign::Centre);
  s.setAlignment({row, C::Cash, row, C::Total}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({row, C::Cash, row, C::Total}, "0.00");
}

// A sub total or the grand total; both keep the grand total's marker.
void totalRow(ReportSheet& s, int row, const QString& caption, const CashAndCheque& c, const SheetFont& font,
              RowKind kind = RowKind::SubTotal) {
  // The caption stands in the serial column, as a total has no number of its own. Sub totals and
  // the grand total share marker text and differ by their RowKind.
  s.setText(row, C::Serial, caption);
  amounts(s, row, c);
  markRow(s, row, C::Marker, kind, "gtot");
  styleTotalRow(s, {row, C::Serial, row, C::Marker}, font);
}

void grandTotal(ReportSheet& s, int row, const CashAndCheque& c) {
  totalRow(s, row, "Grand Total", c, sheetFont(9, true, SheetColor::Maroon), RowKind::GrandTotal);
}

// Clears the old body, then writes the title. The product name is read back from the sheet:
// setReceiptSummarySheet puts "ZQ - " and the name in row 1, and mid(5) cuts off those five
// characters, so "ZQ - Daily" gives "Daily". A change to that prefix must be made in both places.
void startBody(ReportSheet& s, const QDate& from, const QDate& to) {
  receiptSummaryLayout().clearBody(s);
  receiptSummaryLayout().setTitle(s, receiptSummaryTitle(from, to, s.text(1, 1).mid(5)));
}

// The request's sums per unit, area group, promoter and pay type (r.by as the area mode asks),
// summed here: the server's grouped join meets the agent's row and its area once per line (1.3 s
// of 240,000 lines at 20,000 agents), while the agents' rows and the bare lines read in a fraction
// of that, the lines of each unit at once on the pooled connections.
std::vector<ReceiptSum> areaGroupSums(Db& db, const ReceiptSumsRequest& r) {
  // Keeps the parts of a key apart: without it unit "1" with agent "23" and unit "12" with agent
  // "3" would both read "123".
  const QChar sep(0x1f);
  // Codes meet as the server's join matches them: case and trailing blanks aside.
  const auto fold = [](const QString& code) {
    // "ab1 " and "AB1" both become "AB1". Only the look-up keys are folded; the sums returned
    // carry the unit code as requested and the group and promoter as stored, since the caller
    // compares them exactly.
    QString c = code.toUpper();
    while (c.endsWith(' ')) c.chop(1);
    return c;
  };
  // unit, agent code, product: promoter and area group ("" for none, as the grouped join gives).
  QHash<QString, std::pair<QString, QString>> agents;
  {
    QVariantList params;
    // The area is joined with LEFT JOIN so that an agent without a matching area still keeps its
    // promoter, with an empty group. The values in params must stand in the order of the question
    // marks: the units first, then the product.
    QString sql = "SELECT d.unit_code, d.agent_code, d.agent_product_code, COALESCE(d.agent_promoter_code, ''),"
                  " COALESCE(ar.area_master_area, '') FROM " + qualified(r.schema, "circ_agdetails") + " d LEFT JOIN " +
                  qualified(r.schema, "circ_area") +
                  " ar ON ar.area_master_unit = d.unit_code AND ar.area_product_code = d.agent_product_code"
                  " AND ar.area_code = d.agent_area_code WHERE " + boundInList("d.unit_code", r.units, params);
    if (!r.agentProduct.isEmpty()) {
      sql += " AND d.agent_product_code = ?";
      params << r.agentProduct;
    }
    BulkReader q(db, sql, params, 4096);
    while (q.next())
      agents.insert(fold(q.text(0)) + sep + fold(q.text(1)) + sep + fold(q.text(2)), {q.text(3), q.text(4)});
  }
  struct Sum {
    QStringList key;
    int payType;
    Money amount;
  };
  // One slot per unit, sized before the reads start. Each read writes to its own slot and only
  // looks things up in the finished agents table, so the reads need no lock between them.
  std::vector<QHash<QString, Sum>> perUnit(r.units.size());
  std::vector<DbRead> reads;
  for (int u = 0; u < int(r.units.size()); ++u)
    reads.push_back([&, u](Db& on) {
      QVariantList params;
      QString sql = "SELECT r.rec_agent_code, r.rec_product_code, r.rec_pay_type, r.rec_total FROM " +
                    qualified(r.schema, "circ_receipt") + " r";
      if (r.stallAgentsOnly)
        sql += " JOIN " + qualified(r.schema, "circ_agmaster") +
               " m ON m.unit_code = r.unit_code AND m.agent_slno = r.rec_agent_serialno AND m.agent_stall = 1";
      // Only sales receipts that are not cancelled count here. The conditions are spelled out by
      // hand, so a request field not used in this function, such as agentsInListedAreasOnly, has
      // no effect on the area sums. Each condition with a question mark must be added in step with
      // its value in params.
      QStringList where{"r.unit_code = ?", "r.rec_cancel_flag = 0", "r.rec_date BETWEEN ? AND ?",
                        "r.rec_sales_security = 0"};
      params << r.units[u] << r.from << r.to;
      if (!r.products.isEmpty()) where << boundInList("r.rec_product_code", r.products, params);
      if (!r.countFlaggedRows) where << "r.rec_use_flag = 0";
      for (int pay : r.leaveOutPayTypes) {
        where << "r.rec_pay_type <> ?";
        params << pay;
      }
      QHash<QString, Sum>& out = perUnit[size_t(u)];
      const QString unit = r.units[u];
      BulkReader q(on, sql + " WHERE " + where.join(" AND "), params, 4096);
      while (q.next()) {
        if (q.isNull(3)) continue;  // SUM leaves NULL totals out
        // With agentProduct set, the agent is looked up under that one product whatever the
        // receipt's own product is. With "ZAV", a receipt of another product goes to the promoter
        // and area group of the agent's "ZAV" row.
        const QString product = r.agentProduct.isEmpty() ? q.text(1) : r.agentProduct;
        const auto agent = agents.constFind(fold(unit) + sep + fold(q.text(0)) + sep + fold(product));
        // A receipt whose agent is not found is still summed, under an empty promoter and group.
        const QString promoter = agent == agents.cend() ? QString() : agent->first;
        const QString group = agent == agents.cend() ? QString() : agent->second;
        const int pay = q.toInt(2);
        Sum& s = out[group + sep + promoter + sep + QString::number(pay)];
        // An empty key marks an entry just created by the look-up above. Its parts stand in the
        // order of r.by in area mode: unit, group, promoter; buildGroupwiseSummary reads them by
        // position.
        if (s.key.isEmpty()) s = {{unit, group, promoter}, pay, Money()};
        s.amount += Money::fromVariant(q.value(3));
      }
    });
  runReadsAtOnce(db, reads);
  std::vector<ReceiptSum> rows;
  // Units keep the order of the request, but within a unit the hash gives the sums in no fixed
  // order.
  for (const auto& unitSums : perUnit)
    for (const Sum& s : unitSums) rows.push_back({s.key, s.payType, s.amount});
  return rows;
}

}  // namespace

// Run this before either builder: it lays out the titles and header. The left alignment runs from
// the header row to the sheet's last row at the time of the call.
void setReceiptSummarySheet(ReportSheet& s, const QString& productName) {
  receiptSummaryLayout().apply(s, {"ZQ - " + productName, "CORPORATE", "Receipt Report"});
  s.setAlignment({receiptSummaryLayout().headerRow(), C::Serial, s.rowCount(), C::Name}, HAlign::Left, VAlign::Centre);
  s.setActiveCell(1, 1);
}

QString receiptSummaryTitle(const QDate& from, const QDate& to, const QString& productName) {
  const QString dates = from == to ? "on " + shortDate(from) : "from " + shortDate(from) + " And " + shortDate(to);
  return "Receipt Summary " + dates + "   [" + productName + "]";
}

// With three units the details fill rows 5 to 7, the blank row is 8 and the grand total 9, which
// is returned. With no units nothing is queried and a zero grand total stands in row 6.
int buildReceiptSummary(Db& db, ReportSheet& s, const ReceiptSummaryParams& p) {
  startBody(s, p.from, p.to);
  ReceiptSumsRequest r;
  r.schema = p.year.finDb;
  r.units = codesOf(p.units);
  r.from = p.from;
  r.to = p.to;
  r.products = p.products;
  r.by = {ReceiptKey::Unit, ReceiptKey::PayType};
  r.countFlaggedRows = p.secondView;
  const auto perUnit =
      r.units.isEmpty() ? QHash<QString, CashAndCheque>()
                        : cashAndCheque(AgentReceiptSums(db).read(r), PayTypeSplit::ChequeIsPayType1);
  int row = 4, serial = 0;
  CashAndCheque all;
  for (const SummaryUnit& u : p.units) {
    ++row;
    // A unit without receipts is missing from the sums and gets zeros, so every unit still has its
    // row.
    const CashAndCheque c = perUnit.value(u.code);
    s.setText(row, C::Serial, QString::number(++serial));
    s.setText(row, C::Name, u.name);
    amounts(s, row, c);
    markRow(s, row, C::Marker, RowKind::Detail, "det");
    detailLook(s, row);
    all.cash += c.cash;
    all.cheque += c.cheque;
  }
  markRow(s, ++row, C::Marker, RowKind::Blank, "det");
  grandTotal(s, ++row, all);
  return row;
}

// The category decides the body. With None no sums are read: each unit gives just a blank row, and
// the grand total is zero. In Promoter mode one unit with two promoters fills row 5 with its
// heading, 6 and 7 with the promoters, 8 with the sub total, 9 and 10 with blanks and 11 with the
// grand total.
int buildGroupwiseSummary(Db& db, ReportSheet& s, const GroupwiseParams& p) {
  startBody(s, p.from, p.to);
  const QString& fin = p.year.finDb;
  const QStringList units = codesOf(p.units);
  const bool promoterMode = p.category == SummaryCategory::Promoter;
  const bool areaMode = p.category == SummaryCategory::Area;

  // Which receipts count follows the user's view and the Stall box.
  ReceiptSumsRequest r;
  r.schema = fin;
  r.units = units;
  r.from = p.from;
  r.to = p.to;
  r.products = p.products;
  r.countFlaggedRows = p.secondView;
  r.stallAgentsOnly = p.stallOnly;
  if (promoterMode) {
    r.by = {ReceiptKey::Unit, ReceiptKey::Promoter, ReceiptKey::PayType};
    r.agentProduct = p.workingProduct;
    r.agentsInListedAreasOnly = p.secondView && p.stallOnly;
    // Pay type 1, the cheques, is left out here if either flag is set; in area mode below it is
    // left out only for the second view without the stall restriction.
    if (p.secondView || p.stallOnly) r.leaveOutPayTypes = {1};
  } else if (areaMode) {
    r.by = {ReceiptKey::Unit, ReceiptKey::AreaGroup, ReceiptKey::Promoter, ReceiptKey::PayType};
    if (!p.secondView && p.stallOnly) r.agentProduct = QStringLiteral("ZAV");
    if (p.secondView && !p.stallOnly) r.leaveOutPayTypes = {1};
  }
  QHash<QString, CashAndCheque> sums;
  std::vector<ReceiptSum> rows;
  if ((promoterMode || areaMode) && !units.isEmpty()) {
    rows = areaMode ? areaGroupSums(db, r) : AgentReceiptSums(db).read(r);
    // The split is not the one buildReceiptSummary asks for, so the Cash and Cheque columns of the
    // two sheets need not agree. The joined keys follow r.by without the pay type: unit and
    // promoter, or unit, group and promoter.
    sums = cashAndCheque(rows, PayTypeSplit::CashIsPayType0);
  }

  // The promoters of the units: those listed in Promoter mode, every one for their names.
  struct Promoter {
    QString unit, code, name;
  };
  QList<Promoter> promoters;
  QHash<QString, QString> promoterNames;  // unit \x1f code: name
  if ((promoterMode || areaMode) && !units.isEmpty()) {
    QVariantList params;
    QString sql = "SELECT unit_code, promoter_code, promoter_name, promoter_product_code FROM " +
                  qualified(fin, "fieldpromoter") + " WHERE " + boundInList("unit_code", units, params) +
                  " ORDER BY unit_code, promoter_code";
    // Picks whose promoters are listed. A chosen promoter is sought under the working product;
    // without a choice the list is that of "BRV" when this is the working product, and of "ZAV"
    // for any other.
    const QString product = !p.categoryCode.isEmpty() ? p.workingProduct
                            : p.workingProduct == QLatin1String("BRV") ? QStringLiteral("BRV")
                                                                       : QStringLiteral("ZAV");
    // These number the columns of the SELECT above and must keep its order.
    enum Field { Unit, Code, Name, Product };
    BulkReader q(db, sql, params);
    while (q.next()) {
      const Promoter pr{q.text(Unit), q.text(Code), q.text(Name)};
      promoterNames.insert(joinedKey({pr.unit, pr.code}), pr.name);
      if (promoterMode && q.text(Product) == product && (p.categoryCode.isEmpty() || pr.code == p.categoryCode))
        promoters << pr;
    }
  }
  struct AreaGroup {
    QString code, name;
  };
  // The groups are not tied to a unit: the same list is repeated under each one.
  QList<AreaGroup> groups;
  if (areaMode) {
    QVariantList params;
    QString sql = "SELECT master_code, master_area FROM " + qualified(fin, "circ_area_master");
    if (!p.categoryCode.isEmpty()) {
      sql += " WHERE master_code = ?";
      params << p.categoryCode;
    }
    enum Field { Code, Name };
    BulkReader q(db, sql + " ORDER BY master_code", params);
    while (q.next()) groups << AreaGroup{q.text(Code), q.text(Name)};
  }

  int row = 4, serial = 0;
  CashAndCheque grand, sub;
  // Writes a detail row and adds it to both running totals. The grand total is therefore the sum
  // of the rows shown: receipts of a promoter that gets no row are not in it.
  const auto add = [&](int at, const CashAndCheque& c) {
    amounts(s, at, c);
    markRow(s, at, C::Marker, RowKind::Detail, "det");
    detailLook(s, at);
    for (CashAndCheque* t : {&grand, &sub}) {
      t->cash += c.cash;
      t->cheque += c.cheque;
    }
  };
  const SheetFont subFont = sheetFont(8, true, kRed);
  for (const SummaryUnit& u : p.units) {
    if (promoterMode || areaMode) {
      sub = {};
      ++row;
      // The count runs on over all units, and a heading uses up a number though it shows "#": the
      // first promoter of the first unit is numbered 2.
      ++serial;
      s.setText(row, C::Serial, "#");
      s.setText(row, C::Name, u.name);
      s.setFont({row, C::Serial, row, C::Marker}, sheetFont(8, true, SheetColor::Maroon));
    }
    if (promoterMode) {
      bool any = false;
      for (const Promoter& pr : promoters) {
        if (pr.unit != u.code) continue;
        any = true;
        ++row;
        s.setText(row, C::Serial, QString::number(++serial));
        s.setText(row, C::Name, pr.name);
        const QString key = joinedKey({u.code, pr.code});
        // A promoter without receipts keeps empty amounts and gets no row kind. Such rows, like
        // the headings, are why printReceiptSummary has to be given the last row for this sheet.
        if (sums.contains(key)) add(row, sums.value(key));
        else detailLook(s, row);
      }
      if (any) totalRow(s, ++row, "Sub Total", sub, subFont);
    } else if (areaMode) {
      for (const AreaGroup& g : groups) {
        ++row;
        s.setText(row, C::Name, g.name);
        s.setFont({row, C::Serial, row, C::Name}, sheetFont(10, true, kBlue, "Arial"));
        s.setAlignment({row, C::Serial, row, C::Name}, HAlign::Left, VAlign::Centre);
        s.setFont({row, C::Cash, row, C::Total}, sheetFont(8, false, SheetColor::Black, "Arial"));
        s.setAlignment({row, C::Cash, row, C::Total}, HAlign::Right, VAlign::Centre);
        s.setNumberFormat({row, C::Cash, row, C::Total}, "0.00");
        ++row;  // stays empty
        // The group's promoters that have receipts and are promoters of the unit, by code.
        QStringList codes;
        // The sums hold one entry per pay type, so a promoter with both cash and cheques turns up
        // twice and is taken once.
        for (const ReceiptSum& x : rows)
          if (x.key.value(0) == u.code && x.key.value(1) == g.code && !codes.contains(x.key.value(2)) &&
              promoterNames.contains(joinedKey({u.code, x.key.value(2)})))
            codes << x.key.value(2);
        // Gives the promoters a steady order, which the sums do not have.
        std::sort(codes.begin(), codes.end());
        for (const QString& code : codes) {
          ++row;
          s.setText(row, C::Name, promoterNames.value(joinedKey({u.code, code})));
          add(row, sums.value(joinedKey({u.code, g.code, code})));
        }
        // Unlike Promoter mode, a group gets its sub total even when no promoter stands under it,
        // then with zeros.
        totalRow(s, ++row, "Sub Total", sub, subFont);
        // The next group starts from zero; the grand total runs on.
        sub = {};
      }
    }
    markRow(s, ++row, C::Marker, RowKind::Blank, "det");
  }
  // Together with the blank row that closes the last unit, this leaves two blank rows above the
  // grand total.
  markRow(s, ++row, C::Marker, RowKind::Blank, "det");
  grandTotal(s, ++row, grand);
  return row;
}

}  // namespace circ
