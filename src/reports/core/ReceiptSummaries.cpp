#include <algorithm>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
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

const ReportLayout& summaryLayout() {
  static const ReportLayout layout(ReportLayout::Form::Standard,
                                   namedColumns({{C::Serial, {"Sl.No", 1200}},
                                                           {C::Name, {"Unit Name", 10000}},
                                                           {C::Cash, {"Cash", 3000, true}},
                                                           {C::Cheque, {"Cheque", 3000, true}},
                                                           {C::Total, {"Total", 3000, true}},
                                                           {C::Marker, {"", 0}}}),
                                   C::Marker);
  return layout;
}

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
  s.setText(row, C::Serial, caption);
  amounts(s, row, c);
  markRow(s, row, C::Marker, kind, "gtot");
  styleTotalRow(s, {row, C::Serial, row, C::Marker}, font);
}

void grandTotal(ReportSheet& s, int row, const CashAndCheque& c) {
  totalRow(s, row, "Grand Total", c, sheetFont(9, true, SheetColor::Maroon), RowKind::GrandTotal);
}

void startBody(ReportSheet& s, const QDate& from, const QDate& to) {
  summaryLayout().clearBody(s);
  summaryLayout().setTitle(s, receiptSummaryTitle(from, to, s.text(1, 1).mid(5)));
}

}  // namespace

void setReceiptSummarySheet(ReportSheet& s, const QString& productName) {
  summaryLayout().apply(s, {"ZQ - " + productName, "CORPORATE", "Receipt Report"});
  s.setAlignment({summaryLayout().headerRow(), C::Serial, s.rowCount(), C::Name}, HAlign::Left, VAlign::Centre);
  s.setActiveCell(1, 1);
}

QString receiptSummaryTitle(const QDate& from, const QDate& to, const QString& productName) {
  const QString dates = from == to ? "on " + shortDate(from) : "from " + shortDate(from) + " And " + shortDate(to);
  return "Receipt Summary " + dates + "   [" + productName + "]";
}

int buildReceiptSummary(Db& db, ReportSheet& s, const ReceiptSummaryParams& p) {
  startBody(s, p.from, p.to);
  ReceiptSumsRequest r;
  r.schema = p.year.finDb;  // empty: the working year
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

int buildGroupwiseSummary(Db& db, ReportSheet& s, const GroupwiseParams& p) {
  startBody(s, p.from, p.to);
  const QString fin = p.year.finDb.isEmpty() ? ctx().FinDb : p.year.finDb;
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
    if (p.secondView || p.stallOnly) r.leaveOutPayTypes = {1};
  } else if (areaMode) {
    r.by = {ReceiptKey::Unit, ReceiptKey::AreaGroup, ReceiptKey::Promoter, ReceiptKey::PayType};
    if (!p.secondView && p.stallOnly) r.agentProduct = QStringLiteral("ZAV");
    if (p.secondView && !p.stallOnly) r.leaveOutPayTypes = {1};
  }
  QHash<QString, CashAndCheque> sums;
  std::vector<ReceiptSum> rows;
  if ((promoterMode || areaMode) && !units.isEmpty()) {
    rows = AgentReceiptSums(db).read(r);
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
    const QString product = !p.categoryCode.isEmpty() ? p.workingProduct
                            : p.workingProduct == QLatin1String("BRV") ? QStringLiteral("BRV")
                                                                       : QStringLiteral("ZAV");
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
        for (const ReceiptSum& x : rows)
          if (x.key.value(0) == u.code && x.key.value(1) == g.code && !codes.contains(x.key.value(2)) &&
              promoterNames.contains(joinedKey({u.code, x.key.value(2)})))
            codes << x.key.value(2);
        std::sort(codes.begin(), codes.end());
        for (const QString& code : codes) {
          ++row;
          s.setText(row, C::Name, promoterNames.value(joinedKey({u.code, code})));
          add(row, sums.value(joinedKey({u.code, g.code, code})));
        }
        totalRow(s, ++row, "Sub Total", sub, subFont);
        sub = {};
      }
    }
    markRow(s, ++row, C::Marker, RowKind::Blank, "det");
  }
  markRow(s, ++row, C::Marker, RowKind::Blank, "det");
  grandTotal(s, ++row, grand);
  return row;
}

}  // namespace circ
