#include "masters/core/OrganisationReports.h"

#include <vector>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "masters/core/SqlValues.h"

namespace circ {

namespace {

constexpr Rgb kRed = 0xFF0000;

SheetFont arial(double size, bool bold, Rgb colour = SheetColor::Black) {
  SheetFont f;
  f.name = QStringLiteral("ARIAL");
  f.size = size;
  f.bold = bold;
  f.colour = colour;
  return f;
}

// What differs between the two reports' sheets.
struct BlockSheet {
  const ReportLayout* layout;
  int textColumns;  // columns 1..n hold texts
  int firstCount;   // the count columns follow
  int counts;
  int keyColumn;    // 0: none
  QString grandLabel;
  double grandSize;
  bool outlineTotals;
};

void styleTotal(ReportSheet& sheet, const BlockSheet& b, int row, double size) {
  const SheetRange range{row, 1, row, b.layout->columnCount()};
  sheet.setFont(range, arial(size, true, kRed));
  sheet.setAlignment(range, HAlign::Centre, VAlign::Centre);
  sheet.setCellBorders(range);
  if (b.outlineTotals) sheet.setOutline(range);
}

void writeTotal(ReportSheet& sheet, const BlockSheet& b, int row, const QString& label, const std::vector<double>& sums,
                double size) {
  sheet.setText(row, 3, label);
  for (int i = 0; i < b.counts; ++i) sheet.setNumber(row, b.firstCount + i, sums[size_t(i)]);
  styleTotal(sheet, b, row, size);
}

// Unit blocks: heading, rows, Total and an empty row each; the Grand Total after the last.
// A new block starts whenever the unit changes from one row to the next.
int fillBlocks(ReportSheet& sheet, const BlockSheet& b, const QList<OrganisationRow>& rows) {
  const int cols = b.layout->columnCount();
  b.layout->clearBody(sheet);
  int current = 4;
  int serial = 0;
  QString previous;
  bool first = true;
  std::vector<double> unitSums(size_t(b.counts), 0.0), grandSums(size_t(b.counts), 0.0);
  for (const OrganisationRow& r : rows) {
    if (first || r.unitCode != previous) {
      if (current == 4) {
        current = 5;
      } else {
        ++current;
        writeTotal(sheet, b, current, QStringLiteral("Total"), unitSums, 10);
        std::fill(unitSums.begin(), unitSums.end(), 0.0);
        current += 2;
      }
      sheet.setText(current, 1, r.unitName);
      sheet.setFont({current, 1, current, cols}, arial(8, true, kRed));
      previous = r.unitCode;
      serial = 0;
      first = false;
    }
    ++current;
    ++serial;
    sheet.setText(current, 1, QString::number(serial));
    for (int i = 0; i < r.texts.size() && i + 2 <= b.textColumns; ++i)
      if (!r.texts[i].isEmpty()) sheet.setText(current, i + 2, r.texts[i]);
    for (int i = 0; i < b.counts && i < r.counts.size(); ++i) {
      if (!r.counts[i]) continue;
      sheet.setNumber(current, b.firstCount + i, *r.counts[i]);
      unitSums[size_t(i)] += *r.counts[i];
      grandSums[size_t(i)] += *r.counts[i];
    }
    if (b.keyColumn > 0) sheet.setText(current, b.keyColumn, r.key);
    sheet.setFont({current, 1, current, b.textColumns}, arial(8, false));
    const SheetRange counts{current, b.firstCount, current, b.firstCount + b.counts - 1};
    sheet.setFont(counts, arial(10, true));
    sheet.setAlignment(counts, HAlign::Centre, VAlign::Centre);
  }
  ++current;
  writeTotal(sheet, b, current, QStringLiteral("Total"), unitSums, 10);
  current += 2;
  writeTotal(sheet, b, current, b.grandLabel, grandSums, b.grandSize);
  return current;
}

void layOut(ReportSheet& sheet, const ReportLayout& layout, const QString& unitTitle, const QString& title) {
  layout.apply(sheet, {QStringLiteral("ZQ - ") + ProductName(ctx().ProductCode), unitTitle, title});
  sheet.setAlignment({4, 1, 4, layout.columnCount()}, HAlign::Left, VAlign::Centre);
}

QString joinAddress(const QVariant& a, const QVariant& b, const QVariant& c) {
  return a.toString() + ", " + b.toString() + ", " + c.toString();
}
QString dayText(const QVariant& v) { return v.isNull() ? QString() : shortDate(v.toDate()); }
std::optional<int> countOrNone(const QVariant& v) {
  const int n = intOf(v);
  if (n == 0) return std::nullopt;
  return n;
}

// The texts of a report row as both queries select them: unit code and name, two texts, the
// three address parts, `plain` more texts (the creator last), the created date, the modifier
// and the modified date.
OrganisationRow readRow(const QSqlQuery& q, int plain) {
  OrganisationRow r;
  r.unitCode = q.value(0).toString();
  r.unitName = q.value(1).toString();
  r.texts = {r.unitCode, q.value(2).toString(), q.value(3).toString(),
             joinAddress(q.value(4), q.value(5), q.value(6))};
  for (int i = 7; i < 7 + plain; ++i) r.texts << q.value(i).toString();
  r.texts << dayText(q.value(7 + plain)) << q.value(8 + plain).toString() << dayText(q.value(9 + plain));
  return r;
}

// The printed body: the first ten sheet columns in condensed mode.
QList<PrnField> printColumns(int lastWidth) {
  const int widths[] = {10, 10, 10, 25, 8, 12, 20, 10, 10, lastWidth};
  QList<PrnField> out;
  for (int i = 0; i < 10; ++i) out << PrnField{i + 1, widths[i], i == 5 ? QStringLiteral("R") : QStringLiteral("L"), i == 0 ? 0 : 1};
  return out;
}

PrnFrame printout(const ReportSheet& sheet, const BlockSheet& b, int lastRow) {
  PrnFrame f;
  f.fileName = QStringLiteral("rpt");
  f.header = standardPageHeader(sheet, 4, printColumns(15), true);
  f.firstBodyRow = 5;
  f.breakLine = 62;
  // Every row down to the report's last is printed.
  f.kindOf = [lastRow](int row) -> std::optional<RowKind> {
    if (row > lastRow) return std::nullopt;
    return RowKind::Detail;
  };
  const QList<PrnField> body = printColumns(12);
  const ReportSheet* s = &sheet;
  f.writeRow = [s, b, body](PrnReport& out, PrnRow& row) {
    const int r = row.row;
    const QString first = s->text(r, 1), label = s->text(r, 3);
    if (first.isEmpty() && label.isEmpty()) {
      out.emptyLine();
    } else if (first.isEmpty()) {
      // A Total or Grand Total: its label, then the count headers with their sums.
      QStringList sums;
      for (int i = 0; i < b.counts; ++i)
        sums << s->text(4, b.firstCount + i) + ": " + s->text(r, b.firstCount + i);
      out.line(PrnMarker::CondensedOn + PadText(QString(), 22, "L") + PadText(label.trimmed(), 12, "L") +
               PadText(sums.join("   "), PrnReport::kCondensedWidth - 34, "L") + PrnMarker::CondensedOff);
    } else if (s->text(r, 2).isEmpty()) {
      out.line(PrnMarker::EmphasisedOn + PadText(first, 40, "L") + PrnMarker::EmphasisedOff);
    } else {
      out.line(PrnMarker::CondensedOn + PrnReport::fields(*s, r, body) + PrnMarker::CondensedOff);
    }
  };
  return f;
}

// The tables of the year's circulation and master schemas.
struct Schemas {
  explicit Schemas(const WorkingYear& year) : w(yearOrWorking(year)) {}
  QString year(const char* table) const { return qualified(w.finDb, table); }
  QString master(const char* table) const { return qualified(w.masterDb, table); }
  WorkingYear w;
};

BlockSheet unionSheet() {
  return {&unionReportLayout(), 13, 14, 3, 0, QStringLiteral("Grand Total"), 10, true};
}
BlockSheet shakhaSheet() {
  return {&shakhaReportLayout(), 14, 15, 2, 17, QStringLiteral(" Grand Total"), 12, false};
}

}  // namespace

const ReportLayout& unionReportLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              {{"Sl No", 1000}, {"Unit", 1200}, {"Union No", 2500}, {"Union Name", 5000},
                               {"Address", 9000}, {"President", 3500}, {"Mobile", 2500}, {"Secretary", 3500},
                               {"Mobile", 2500}, {"Created By", 3500}, {"Created Date", 3000},
                               {"Modified by", 3000}, {"Modified Date", 3000}, {"No Of Shakhas", 3000},
                               {"JXSS1", 3000}, {"JXSS2", 3000}},
                              // No row markers: the last count is shown and exported like the others.
                              ReportLayout::kNoMarkerColumn);
  return l;
}

void layOutUnionReport(ReportSheet& sheet, const QString& unitName) {
  layOut(sheet, unionReportLayout(), unitName.isEmpty() ? QStringLiteral("ALL UNITS") : unitName,
         QStringLiteral("Union Report"));
}

QList<OrganisationRow> unionReportRows(Db& db, const QString& unitCode, bool allUnits, const WorkingYear& year) {
  const Schemas tables(year);
  // Shakhas per union, and the enrolments credited to a union's shakhas per scheme.
  QString sql =
      "SELECT u.unit_code, um.unit_name, u.union_id, u.union_name, u.union_add1, u.union_add2, u.union_town, "
      "u.union_president, u.union_president_mob, u.union_secretary, u.union_secretary_mob, cu.user_name, "
      "u.created_date, mu.user_name, u.modified_date, IFNULL(sc.n, 0), e.j1, e.j2 FROM " +
      tables.year("circ_union") + " u JOIN " + tables.master("unitmaster") + " um ON um.unit_code = u.unit_code JOIN " +
      tables.master("userdetails") + " cu ON cu.user_id = u.created_by LEFT JOIN " + tables.master("userdetails") +
      " mu ON mu.user_id = u.modified_by LEFT JOIN (SELECT shakha_union, COUNT(*) AS n FROM " +
      tables.year("circ_shakhamaster") +
      " GROUP BY shakha_union) sc ON sc.shakha_union = u.union_id "
      "LEFT JOIN (SELECT s.shakha_union, SUM(d.sch_code = ?) AS j1, SUM(d.sch_code = ?) AS j2 FROM " +
      tables.year("circ_shakhamaster") + " s JOIN " + tables.year("circ_schemedet") +
      " d ON d.sch_shakha_code = s.shakha_id WHERE d.sch_shakha_code <> '' AND d.sch_code IN (?, ?) "
      "GROUP BY s.shakha_union) e ON e.shakha_union = u.union_id";
  QVariantList params{kJxssOneYear, kJxssTwoYears, kJxssOneYear, kJxssTwoYears};
  if (allUnits) {
    sql += " ORDER BY um.unit_priority, u.union_name";
  } else {
    sql += " WHERE u.unit_code = ? ORDER BY u.union_name";
    params << unitCode;
  }
  QSqlQuery q = db.query(sql, params);
  QList<OrganisationRow> out;
  while (q.next()) {
    OrganisationRow r = readRow(q, 5);
    r.counts = {intOf(q.value(15)), countOrNone(q.value(16)), countOrNone(q.value(17))};
    r.key = q.value(2).toString();
    out << r;
  }
  return out;
}

int fillUnionReport(ReportSheet& sheet, const QList<OrganisationRow>& rows) {
  return fillBlocks(sheet, unionSheet(), rows);
}

QString unionDrillKey(const ReportSheet& sheet, int row) {
  // Only union rows carry their unit in column 2; headings and totals hand over nothing.
  if (row < 5 || sheet.text(row, 2).isEmpty()) return {};
  return sheet.text(row, 3);
}

PrnFrame unionPrintout(const ReportSheet& sheet, int lastRow) { return printout(sheet, unionSheet(), lastRow); }

const ReportLayout& shakhaReportLayout() {
  static const ReportLayout l(ReportLayout::Form::Standard,
                              {{"Sl No", 1200}, {"Unit", 2500}, {"Shakha No", 2500}, {"Shakha Name", 3000},
                               {"Address", 9000}, {"Union", 5000}, {"President", 3500}, {"Mobile", 2500},
                               {"Secretary", 3500}, {"Mobile", 2500}, {"Created By", 3500},
                               {"Created Date", 3000}, {"Modified by", 3000}, {"Modified Date", 3000},
                               {"JXSS 1Yr", 3000}, {"JXSS 2Yr", 3000}, {"Id", 0}});
  return l;
}

void layOutShakhaReport(ReportSheet& sheet, const QString& unitName) {
  layOut(sheet, shakhaReportLayout(), unitName, QStringLiteral("Shakha Report"));
}

QList<OrganisationRow> shakhaReportRows(Db& db, const QString& unitCode, const QString& unionId,
                                        const WorkingYear& year) {
  const Schemas tables(year);
  QString sql =
      "SELECT s.unit_code, um.unit_name, s.shakha_no, s.shakha_name, s.shakha_add1, s.shakha_add2, s.shakha_town, "
      "u.union_name, s.shakha_president, s.shakha_president_mob, s.shakha_secretary, s.shakha_secretary_mob, "
      "cu.user_name, s.created_date, mu.user_name, s.modified_date, e.j1, e.j2, s.shakha_id FROM " +
      tables.year("circ_shakhamaster") + " s JOIN " + tables.master("unitmaster") + " um ON um.unit_code = s.unit_code JOIN " +
      tables.year("circ_union") + " u ON u.union_id = s.shakha_union JOIN " + tables.master("userdetails") +
      " cu ON cu.user_id = s.created_by LEFT JOIN " + tables.master("userdetails") +
      " mu ON mu.user_id = s.modified_by "
      "LEFT JOIN (SELECT sch_shakha_code, unit_code, SUM(sch_code = ?) AS j1, SUM(sch_code = ?) AS j2 FROM " +
      tables.year("circ_schemedet") +
      " WHERE sch_code IN (?, ?) GROUP BY sch_shakha_code, unit_code) e "
      "ON e.sch_shakha_code = s.shakha_id AND e.unit_code = s.unit_code WHERE 1 = 1";
  QVariantList params{kJxssOneYear, kJxssTwoYears, kJxssOneYear, kJxssTwoYears};
  if (!unitCode.isEmpty()) {
    sql += " AND s.unit_code = ?";
    params << unitCode;
  }
  if (!unionId.isEmpty()) {
    sql += " AND s.shakha_union = ?";
    params << unionId;
  }
  sql += " ORDER BY um.unit_priority, s.shakha_union, s.shakha_name";
  QSqlQuery q = db.query(sql, params);
  QList<OrganisationRow> out;
  while (q.next()) {
    OrganisationRow r = readRow(q, 6);
    r.counts = {countOrNone(q.value(16)), countOrNone(q.value(17))};
    r.key = q.value(18).toString();
    out << r;
  }
  return out;
}

int fillShakhaReport(ReportSheet& sheet, const QList<OrganisationRow>& rows) {
  return fillBlocks(sheet, shakhaSheet(), rows);
}

QString shakhaDrillKey(const ReportSheet& sheet, int row) { return row < 5 ? QString() : sheet.text(row, 17); }

PrnFrame shakhaPrintout(const ReportSheet& sheet, int lastRow) { return printout(sheet, shakhaSheet(), lastRow); }

QString organisationExportName(const QString& caption, const QDate& day) {
  return caption + QStringLiteral("Report as on ") + shortDate(day);
}

}  // namespace circ
