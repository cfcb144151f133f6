#include "ledgers/core/DetailedOutstanding.h"

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/GroupedSheet.h"
#include "common/core/NumberFormat.h"
#include "common/core/PrnText.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "ledgers/core/OutstandingSheets.h"

namespace circ {

namespace {
constexpr int kColumns = 19;
const QString kDet = QStringLiteral("det");

QList<ReportColumn> columns() {
  QList<ReportColumn> c;
  for (int i = 1; i <= kColumns; ++i) c << ReportColumn{{}, 0, i >= 3};
  return c;
}
}  // namespace

LookupRequest detailedGroupLookup(DetailedCategory category, const QString& schema, const QString& unit,
                                  const QString& product) {
  LookupRequest r;
  if (category == DetailedCategory::Promoter) {
    r.sql = "SELECT promoter_code, promoter_name FROM " + qualified(schema, "fieldpromoter") +
            " WHERE unit_code = ? AND promoter_name <> '' AND promoter_product_code = ? ORDER BY promoter_name";
    r.params = {unit, product};
    r.title = QStringLiteral("Field Promoter");
    r.columns = {{0, QStringLiteral("Promoter Code")}, {4000, QStringLiteral("Promoter Name")}};
  } else {
    r.sql = "SELECT master_code, master_area FROM " + qualified(schema, "circ_area_master") + " ORDER BY master_code";
    r.title = QStringLiteral("Area Group");
    r.columns = {{0, QStringLiteral("Code")}, {4000, QStringLiteral("Group Name")}};
  }
  r.formWidth = 4000;
  return r;
}

std::vector<DetailedRow> readDetailedOutstanding(Db& db, const DetailedOutstandingRequest& r) {
  const QString& s = r.schema;
  QString groupColumns, groupJoin, order = "d.agent_code";
  QVariantList p{r.product, r.unit, r.unit};
  QVariantList joinParams;
  if (r.category == DetailedCategory::Promoter) {
    groupColumns = ", d.agent_promoter_code, f.promoter_name";
    groupJoin = " JOIN " + qualified(s, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = ?";
    joinParams << r.unit;
    order = "f.promoter_priority, d.agent_promoter_code, d.agent_code";
  } else if (r.category == DetailedCategory::Area) {
    groupColumns = ", d.agent_area_code, ar.area_name";
    // The area of the agent's own product: an area code kept for several products lists its
    // agents once.
    groupJoin = " JOIN " + qualified(s, "circ_area") +
                " ar ON ar.area_code = d.agent_area_code AND ar.area_master_unit = ? AND ar.area_product_code = d.agent_product_code";
    joinParams << r.unit;
    order = "d.agent_area_code, d.agent_code";
  } else {
    groupColumns = ", '', ''";
  }
  QString sql = "SELECT o.os_agent_code, m.agent_name, m.agent_location, o.os_lastday_copy, o.os_op_bal, o.os_prev_bill,"
                " o.os_receipt, o.os_ret_copy, o.os_ret_amt, o.os_sale_copy, o.os_sale_amt, o.os_debit, o.os_credit,"
                " o.os_closing_bal, o.os_sec_bal, o.os_sec, o.os_sec_contr" + groupColumns + " FROM " +
                qualified(s, "circ_outstanding") + " o JOIN " + qualified(s, "circ_agdetails") +
                " d ON d.agent_code = o.os_agent_code AND d.agent_product_code = ? AND d.unit_code = ? JOIN " +
                qualified(s, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?" + groupJoin +
                " WHERE o.unit_code = ? AND o.os_from_date >= ? AND o.os_to_date <= ? AND o.product_code = ?";
  p << joinParams << r.unit << r.from << r.to << r.product;
  if (r.narrowed && r.category == DetailedCategory::Promoter) {
    sql += " AND d.agent_promoter_code = ?";
    p << r.groupCode.trimmed();
  } else if (r.narrowed && r.category == DetailedCategory::Area) {
    sql += " AND ar.area_master_area = ?";
    p << r.groupCode.trimmed();
  }
  const bool oneStatus = r.active != r.inactive;
  if (oneStatus) {
    sql += " AND d.agent_disabled = ?";
    p << (r.active ? 0 : 1);
  }
  if (r.stall != r.agent) {
    sql += " AND m.agent_stall = ?";
    p << (r.stall ? 1 : 0);
  }
  // Agents entered with the use flag stay hidden from users without the flag.
  if (!r.seesFlagged) sql += " AND d.agent_use_flag = 0";
  sql += " ORDER BY " + order;
  std::vector<DetailedRow> out;
  BulkReader q(db, sql, p);
  while (q.next()) {
    DetailedRow d;
    d.agentCode = q.text(0);
    d.name = q.text(1) + "," + q.text(2);
    d.copies = q.integer(3);
    d.opening = Money::fromVariant(q.value(4));
    d.previousBill = Money::fromVariant(q.value(5));
    d.receipt = Money::fromVariant(q.value(6));
    d.returnCopies = q.integer(7);
    d.returnAmount = Money::fromVariant(q.value(8));
    d.saleCopies = q.integer(9);
    d.sale = Money::fromVariant(q.value(10));
    d.debit = Money::fromVariant(q.value(11));
    d.credit = Money::fromVariant(q.value(12));
    d.closing = Money::fromVariant(q.value(13));
    d.securityBalance = Money::fromVariant(q.value(14));
    d.security = Money::fromVariant(q.value(15));
    d.securityContribution = Money::fromVariant(q.value(16));
    d.groupCode = q.text(17);
    d.groupName = q.text(18);
    out.push_back(std::move(d));
  }
  return out;
}

QString detailedTitle(DetailedCategory category, const QString& code, const QString& name) {
  if (code.isEmpty()) return QStringLiteral("Promoter Wise Outstanding Report ");
  return (category == DetailedCategory::Promoter ? QStringLiteral("Promoter Wise Outstanding Report ")
                                                 : QStringLiteral("Area Wise Outstanding Report ")) +
         "[" + name.trimmed() + "]";
}

void setDetailedSheet(ReportSheet& sheet, const QString& productName, const QString& unitName, const QString& title,
                      const QDate& to) {
  const QString none;
  const std::vector<TwoRowHead> heads{
      {"Code", none, 1750},     {"Agent Name", none, 8000}, {"Copy", to.toString("dd-MM-yy"), 2000},
      {"Op. ", "Bal.", 2500},   {"Prev", "Bill", 2500},     {"Recpt", none, 2500},
      {"Ret.", "Copy", 2500},   {"Ret.", "Amt.", 2500},     {"Sale", "Copy", 2500},
      {"Amount", none, 2500},   {"Debit", "Adj", 2500},     {"Credit", "Adj", 2500},
      {"Total", "O/S", 2500},   {"Cl.", "Bal.", 2500},      {"Sec.", "Bal.", 2500},
      {none, none, 0},          {"SHORT.", "", 2500},       {"Sec.", "", 2500},
      {"Sec Contr.", "", 2500}};
  layOutTwoRowHeads(sheet, {"ZQ - " + productName, unitName, title}, heads);
}

int writeDetailedOutstanding(ReportSheet& sheet, const std::vector<DetailedRow>& rows, bool grouped) {
  const int first = kOutstandingFirstRow;
  sheet.clearFromRow(first);
  GroupedSheetOptions o;
  GroupLevel level;
  // A heading comes with a group's first row: an empty report has none.
  level.heading = grouped && !rows.empty();
  level.headingMarker = QStringLiteral("pname");
  level.totalCaption = QStringLiteral("Sub Total");
  level.totalMarker = QStringLiteral("subtot");
  level.lastTotalMarker = QStringLiteral("endtot");
  level.totalFont = arial8(true, SheetColor::Maroon);
  level.blankRowsBeforeTotal = 1;
  level.blankRowsAfterTotal = 1;
  o.levels = {level};
  for (int c = 3; c <= 15; ++c) o.totals[c] = TotalRule::Sum;
  o.totals[17] = o.totals[19] = TotalRule::Sum;
  for (int c = 3; c <= kColumns; ++c) o.numberFormats[c] = c == 3 || c == 7 || c == 9 ? "0" : "0.00";
  o.detailMarker = kDet;
  o.blankMarker = kDet;
  o.grandMarker = QString();
  o.grandFont = arial8(true, SheetColor::Maroon);
  GroupedSheet g(o);
  // A report without rows still closes with its zero sub-total.
  if (rows.empty()) g.addEmptyGroup({QString()}, {QString()});
  for (size_t i = 0; i < rows.size(); ++i) {
    const DetailedRow& r = rows[i];
    const QString key = grouped ? r.groupCode : QString();
    GroupedItem& it = g.add({key}, {grouped ? r.groupCode + " - " + r.groupName : QString()});
    it.text(1, r.agentCode).text(2, r.name);
    it.count(3, r.copies).number(4, r.opening).number(5, r.previousBill).number(6, r.receipt);
    it.count(7, r.returnCopies).number(8, r.returnAmount).count(9, r.saleCopies).number(10, r.sale);
    it.number(11, r.debit).number(12, r.credit).number(13, r.totalOutstanding()).number(14, r.closing);
    it.number(15, r.securityBalance).number(17, r.shortAmount()).number(18, r.security);
    it.number(19, r.securityContribution);
    // An all-zero row gives way to the next of its group (it still counts in the sums); the
    // last of a group has none to give way to and stands in the place of the blank row before
    // the total. The first row of an ungrouped report stays.
    bool zero = r.copies == 0 && r.returnCopies == 0 && r.saleCopies == 0;
    for (Money m : {r.opening, r.previousBill, r.receipt, r.returnAmount, r.sale, r.debit, r.credit,
                    r.totalOutstanding(), r.closing, r.securityBalance})
      zero = zero && m.isZero();
    const bool lastOfGroup = i + 1 == rows.size() || (grouped && rows[i + 1].groupCode != r.groupCode);
    if (zero && (grouped || i > 0)) (lastOfGroup ? it.inPlaceOfBlank : it.summedOnly) = true;
  }
  const ReportLayout layout(ReportLayout::Form::Standard, columns(), kDetailedMarkerColumn);
  const GroupedResult written = g.write(sheet, layout, first);
  // The final sub-total ten rows below the top of the view.
  for (auto it = written.rows.rbegin(); it != written.rows.rend(); ++it)
    if (it->kind == GroupedRowKind::Total) {
      if (it->row > 15) sheet.setTopRow(it->row - 10);
      break;
    }
  int row = written.lastRow + 2;  // one empty row after the grand total
  const SheetFont maroon = arial8(true, SheetColor::Maroon);
  for (const QString& line : {QStringLiteral("Formula"),
                              QStringLiteral("Collectable = (Previous Bill - Current Return + Debit Adjustment - Credit "
                                             "Adjustment) "),
                              QStringLiteral("Short = Collectable - Collection")}) {
    sheet.setText(row, 1, line);
    sheet.setFont(SheetRange::row(row, 1, kColumns), maroon);
    ++row;
  }
  sheet.setText(row - 1, kDetailedMarkerColumn, QStringLiteral("endtot"));
  return row - 1;
}

namespace {
struct PrintedColumn {
  int column, width;
  const char* align;
};
const PrintedColumn kPrinted[] = {{1, 8, "L"},  {2, 22, "L"}, {3, 8, "R"},   {4, 12, "R"}, {5, 8, "R"},
                                  {6, 8, "R"},  {7, 6, "R"},  {8, 10, "R"},  {9, 10, "R"}, {10, 10, "R"},
                                  {13, 10, "R"}, {14, 10, "R"}, {15, 10, "R"}};

// A cell as printed: its text, or its number formatted "0.00" where the column prints so.
QString cellText(const ReportSheet& s, int row, int column, bool twoDecimals) {
  if (s.isNumber(row, column) || !s.text(row, column).isEmpty()) {
    if (!twoDecimals) return s.isNumber(row, column) ? formatSheetNumber(s.number(row, column), "0") : s.text(row, column);
    if (s.isNumber(row, column)) return formatSheetNumber(s.number(row, column), "0.00");
    return s.text(row, column);
  }
  return {};
}

QString fields(const ReportSheet& s, int row, bool total, bool lastTotal, bool heading) {
  QString out;
  for (const PrintedColumn& c : kPrinted) {
    if (total && c.column == 1) {
      out += PadText(s.text(row, 1), 30, "L");
      continue;
    }
    if (total && c.column == 2) continue;
    const bool copies = c.column == 3 || c.column == 7 || (c.column == 9 && !lastTotal);
    out += PadText(heading ? s.text(row, c.column) : cellText(s, row, c.column, !copies), c.width, c.align);
  }
  return out;
}
}  // namespace

QStringList detailedPrintLines(const ReportSheet& sheet) {
  PrnPages pages(sheet);
  constexpr int kPageLines = 71;
  auto header = [&] {
    pages.titles();
    pages.lines << "\\D\\C"_prn + fields(sheet, 4, false, false, true) + "\\d\\c"_prn;
    pages.lines << "\\D\\C"_prn + fields(sheet, 5, false, false, true) + "\\d\\c"_prn;
    pages.dashes();
    pages.count = 7;
  };
  auto footer = [&] {
    pages.signature(kPageLines);
  };
  header();
  for (int r = kOutstandingFirstRow; r <= sheet.rowCount(); ++r) {
    if (pages.count >= 62) {
      footer();
      header();
    }
    const QString marker = sheet.text(r, kDetailedMarkerColumn);
    if (marker.isEmpty()) break;
    if (marker == "subtot" || marker == "endtot") {
      pages.dashes();
      pages.lines << "\\C"_prn + fields(sheet, r, true, marker == "endtot", false) + "\\c"_prn;
      pages.dashes();
      pages.count += 3;
      if (marker == "subtot") {
        footer();
        header();
      }
    } else if (marker == "pname") {
      pages.lines << "\\E"_prn + PadText(sheet.text(r, 1), 35, "L") + "\\e"_prn;
      ++pages.count;
    } else {
      pages.lines << "\\C"_prn + fields(sheet, r, false, false, false) + "\\c"_prn;
      ++pages.count;
    }
  }
  footer();
  return pages.lines;
}

bool printDetailedOutstanding(const ReportSheet& sheet) {
  PrnPages pages(sheet);
  pages.lines = detailedPrintLines(sheet);
  return pages.print(QStringLiteral("os"));
}

}  // namespace circ
