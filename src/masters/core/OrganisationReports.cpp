/*
 * Queries, lays out, fills and prints two reports, one of unions and one of shakhas, through
 * shared code. Database rows become OrganisationRow values, which fillBlocks writes to the sheet
 * in unit blocks with totals, steered by a BlockSheet that says which column holds what. Each
 * written row gets a RowKind, by which printing and the drill keys later read the sheet, so they
 * need a filled one. Select lists, Field enums, readRow's texts and the BlockSheet columns match
 * by position: a change in one has to be carried through the others.
 */
#include "masters/core/OrganisationReports.h"

#include <array>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "common/core/ColumnPrint.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Names.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextColumns.h"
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

// What differs between the two reports' sheets, by the report's column names.
struct BlockSheet {
  // Points at the static layout of the report, which lives until the program ends, so a BlockSheet
  // can be copied freely.
  const ReportLayout* layout;
  int serialColumn;  // the serial; a unit's heading stands here
  QList<int> textColumns;  // the columns the row's texts fill, in the texts' order
  int labelColumn;   // a Total's label
  int lastText;      // the last text column
  int firstCount;    // the count columns follow the texts
  // How many count columns there are, side by side from firstCount. It also sets the size of the
  // sum vectors in fillBlocks.
  int counts;
  int keyColumn;     // 0: none
  QString grandLabel;
  double grandSize;
  bool outlineTotals;
};

// The range runs from the serial column to the layout's last column, so text, count and key cells
// of a total share one look. The outline is added only for the report that asks for it.
void styleTotal(ReportSheet& sheet, const BlockSheet& b, int row, double size) {
  const SheetRange range = SheetRange::row(row, b.serialColumn, b.layout->columnCount());
  sheet.setFont(range, arial(size, true, kRed));
  sheet.setAlignment(range, HAlign::Centre, VAlign::Centre);
  sheet.setCellBorders(range);
  if (b.outlineTotals) sheet.setOutline(range);
}

// `sums` must hold at least b.counts values. Sums of 0 are written as numbers, whereas a detail
// row leaves a cell empty when it has no count.
void writeTotal(ReportSheet& sheet, const BlockSheet& b, int row, RowKind kind, const QString& label,
                const std::vector<double>& sums, double size) {
  sheet.setText(row, b.labelColumn, label);
  for (int i = 0; i < b.counts; ++i) sheet.setNumber(row, b.firstCount + i, sums[size_t(i)]);
  styleTotal(sheet, b, row, size);
  sheet.setRowKind(row, kind);
}

// Unit blocks: heading, rows, Total and an empty row each; the Grand Total after the last.
// A new block starts whenever the unit changes from one row to the next.
int fillBlocks(ReportSheet& sheet, const BlockSheet& b, const QList<OrganisationRow>& rows) {
  const int cols = b.layout->columnCount();
  b.layout->clearBody(sheet);
  // Standing on the header row means that no block has been opened yet; the test below relies on
  // it to skip the Total before the first unit.
  int current = b.layout->headerRow();
  int serial = 0;
  QString previous;
  // Needed besides `previous`: a first row with an empty unit code would equal the empty start
  // value and get no heading.
  bool first = true;
  std::vector<double> unitSums(size_t(b.counts), 0.0), grandSums(size_t(b.counts), 0.0);
  for (const OrganisationRow& r : rows) {
    // Rows must arrive with each unit's rows together. A unit that returns after another one gets
    // a second heading and a second Total.
    if (first || r.unitCode != previous) {
      if (current == b.layout->headerRow()) {
        current = b.layout->firstBodyRow();
      } else {
        // `current` is the last row written, so each step moves on before writing. If the first
        // body row is 6 and the unit has two rows, the heading is in 6, the rows in 7 and 8, the
        // Total in 9, the empty row in 10 and the next heading in 11.
        ++current;
        writeTotal(sheet, b, current, RowKind::SubTotal, QStringLiteral("Total"), unitSums, 10);
        // Cleared only after the Total has been written. The grand sums are kept, as they run over
        // the whole report.
        std::fill(unitSums.begin(), unitSums.end(), 0.0);
        sheet.setRowKind(++current, RowKind::Blank);
        ++current;
      }
      sheet.setText(current, b.serialColumn, r.unitName);
      sheet.setFont(SheetRange::row(current, b.serialColumn, cols), arial(8, true, kRed));
      sheet.setRowKind(current, RowKind::GroupHeading);
      previous = r.unitCode;
      // Serial numbers start again at 1 under each unit.
      serial = 0;
      first = false;
    }
    ++current;
    ++serial;
    sheet.setText(current, b.serialColumn, QString::number(serial));
    // The nth text goes to the nth text column, and the shorter of the two lists ends the loop.
    // Empty texts are not written, so their cells stay as clearBody left them.
    for (int i = 0; i < r.texts.size() && i < b.textColumns.size(); ++i)
      if (!r.texts[i].isEmpty()) sheet.setText(current, b.textColumns[i], r.texts[i]);
    for (int i = 0; i < b.counts && i < r.counts.size(); ++i) {
      // Tests whether there is a count, not whether it is zero: a count of 0 that is present is
      // written and added.
      if (!r.counts[i]) continue;
      sheet.setNumber(current, b.firstCount + i, *r.counts[i]);
      unitSums[size_t(i)] += *r.counts[i];
      grandSums[size_t(i)] += *r.counts[i];
    }
    // Only the shakha report has a key column; with 0 the row's key is not written to the sheet.
    if (b.keyColumn > 0) sheet.setText(current, b.keyColumn, r.key);
    sheet.setFont(SheetRange::row(current, b.serialColumn, b.lastText), arial(8, false));
    // With firstCount 14 and three counts, the range is columns 14 to 16.
    const SheetRange counts = SheetRange::row(current, b.firstCount, b.firstCount + b.counts - 1);
    sheet.setFont(counts, arial(10, true));
    sheet.setAlignment(counts, HAlign::Centre, VAlign::Centre);
    sheet.setRowKind(current, RowKind::Detail);
  }
  // Closes the last unit, which no following row has closed. For an empty list the Total, the
  // empty row and the Grand Total still follow the header row directly, with sums of 0.
  ++current;
  writeTotal(sheet, b, current, RowKind::SubTotal, QStringLiteral("Total"), unitSums, 10);
  sheet.setRowKind(++current, RowKind::Blank);
  ++current;
  writeTotal(sheet, b, current, RowKind::GrandTotal, b.grandLabel, grandSums, b.grandSize);
  // The row of the Grand Total, which is the last one written.
  return current;
}

void layOut(ReportSheet& sheet, const ReportLayout& layout, const QString& productCode, const QString& unitTitle,
            const QString& title) {
  layout.apply(sheet, {QStringLiteral("ZQ - ") + ProductName(productCode), unitTitle, title});
  sheet.setAlignment(SheetRange::row(layout.headerRow(), 1, layout.columnCount()), HAlign::Left, VAlign::Centre);
}

// The separators stand even beside an empty part: "A", "" and "C" give "A, , C".
QString joinAddress(const QVariant& a, const QVariant& b, const QVariant& c) {
  return a.toString() + ", " + b.toString() + ", " + c.toString();
}
// A null date, such as that of a record never modified, gives an empty text, which fillBlocks then
// leaves out.
QString dayText(const QVariant& v) { return v.isNull() ? QString() : shortDate(v.toDate()); }
// Turns 0 into "no count", so the cell stays empty instead of showing a zero. The sums are not
// affected.
std::optional<int> countOrNone(const QVariant& v) {
  const int n = intOf(v);
  if (n == 0) return std::nullopt;
  return n;
}

// The fields both queries select first; each query's own follow.
namespace LeadField {
// The values are positions in the select list, from 0 for the unit code to 6 for the town. Next is
// 7, where each query's own Field enum goes on.
enum : int { UnitCode, UnitName, Number, Name, Address1, Address2, Town, Next };
}  // namespace LeadField

// The texts of a report row in the order of the report's text columns: the unit code, the number, the
// name, the address, the report's `own` texts (the creator last), the created date, the
// modifier and the modified date.
OrganisationRow readRow(const QSqlQuery& q, std::initializer_list<int> own, int created, int modifier, int modified) {
  namespace F = LeadField;
  OrganisationRow r;
  r.unitCode = q.value(F::UnitCode).toString();
  r.unitName = q.value(F::UnitName).toString();
  // The order here has to be that of textColumns in the report's BlockSheet. A union has four
  // leading texts, five own ones and the last three, which makes the twelve columns listed in
  // unionSheet; a shakha has its union's name besides and so thirteen.
  r.texts = {r.unitCode, q.value(F::Number).toString(), q.value(F::Name).toString(),
             joinAddress(q.value(F::Address1), q.value(F::Address2), q.value(F::Town))};
  for (int field : own) r.texts << q.value(field).toString();
  r.texts << dayText(q.value(created)) << q.value(modifier).toString() << dayText(q.value(modified));
  return r;
}

PrnFrame printout(const ReportSheet& sheet, const BlockSheet& b) {
  // The declared printed columns in condensed mode, one blank apart; the last caption runs three
  // characters past its field. Every row the report wrote is printed, down to the Grand Total.
  PrnFrame f = tablePrintout(sheet, *b.layout,
                             {.fileName = "rpt", .condensed = true, .breakLine = 62, .gap = 1, .lastCaptionWider = 3});
  const int headerRow = b.layout->headerRow();
  // The frame's writeRow keeps this pointer, so the sheet must outlive the returned frame. The
  // BlockSheet is copied into it instead.
  const ReportSheet* s = &sheet;
  // `body` takes a copy of the table's own row writer before writeRow is replaced. Detail rows are
  // passed on to it, and the other kinds are printed here.
  f.writeRow = [s, b, body = f.writeRow, headerRow](PrnReport& out, PrnRow& row) {
    const int r = row.row;
    switch (*row.kind) {
      case RowKind::Blank:
        out.emptyLine();
        break;
      case RowKind::SubTotal:
      case RowKind::GrandTotal: {
        // Its label, then the count headers with their sums.
        QStringList sums;
        // Builds the text from the captions in the header row, for example "JXSS1: 4   JXSS2: 7"
        // with three blanks between the sums.
        for (int i = 0; i < b.counts; ++i)
          sums << s->text(headerRow, b.firstCount + i) + ": " + s->text(r, b.firstCount + i);
        // The fields are 22 blanks, 12 characters of label and the rest: 22 + 12 = 34, so the line
        // fills the condensed width exactly. The label is trimmed because the shakha report's
        // Grand Total begins with a blank.
        out.line(PrnMarker::CondensedOn + PadText(QString(), 22, "L") +
                 PadText(s->text(r, b.labelColumn).trimmed(), 12, "L") +
                 PadText(sums.join("   "), PrnReport::kCondensedWidth - 34, "L") + PrnMarker::CondensedOff);
        break;
      }
      case RowKind::GroupHeading:
        out.line(PrnMarker::EmphasisedOn + PadText(s->text(r, b.serialColumn), 40, "L") + PrnMarker::EmphasisedOff);
        break;
      case RowKind::Detail:
        body(out, row);
        break;
    }
  };
  return f;
}

// The tables of the year's circulation and master schemas.
struct Schemas {
  // Keeps its own copy of the year, so the object does not depend on the caller's.
  explicit Schemas(const WorkingYear& year) : w(year) {}
  QString year(const char* table) const { return qualified(w.finDb, table); }
  QString master(const char* table) const { return qualified(w.masterDb, table); }
  WorkingYear w;
};

// The office bearers and who made and changed the record, which both reports show one after
// another with the same looks, each under the report's own column.
struct BearerColumns {
  // Both instances below are filled by position, so the order of these members must match their
  // initialisers.
  int president, presidentMobile, secretary, secretaryMobile, createdBy, createdDate, modifiedBy, modifiedDate;
  // The order matches the end of each row's texts as readRow builds them: president to creator,
  // then created date, modifier and modified date.
  QList<int> columns() const {
    return {president, presidentMobile, secretary, secretaryMobile, createdBy, createdDate, modifiedBy, modifiedDate};
  }
  // The looks, with how the report prints its president, the president's mobile, the secretary,
  // the secretary's mobile and the creator (a width of 0: not printed).
  struct Printed {
    int width;
    const char* align = "L";
  };
  // `p` holds five entries, for the president through the creator. The two dates and the modifier
  // take no print width from the report.
  QList<NamedColumn> looks(const std::array<Printed, 5>& p) const {
    return {{president, {"President", 3500, false, {}, {}, false, p[0].width, p[0].align}},
            {presidentMobile, {"Mobile", 2500, false, {}, {}, false, p[1].width, p[1].align}},
            {secretary, {"Secretary", 3500, false, {}, {}, false, p[2].width, p[2].align}},
            {secretaryMobile, {"Mobile", 2500, false, {}, {}, false, p[3].width, p[3].align}},
            {createdBy, {"Created By", 3500, false, {}, {}, false, p[4].width, p[4].align}},
            {createdDate, {"Created Date", 3000}},
            {modifiedBy, {"Modified by", 3000}},
            {modifiedDate, {"Modified Date", 3000}}};
  }
};
constexpr BearerColumns kUnionBearers{UnionCol::President, UnionCol::PresidentMobile, UnionCol::Secretary,
                                      UnionCol::SecretaryMobile, UnionCol::CreatedBy, UnionCol::CreatedDate,
                                      UnionCol::ModifiedBy, UnionCol::ModifiedDate};
constexpr BearerColumns kShakhaBearers{ShakhaCol::President, ShakhaCol::PresidentMobile, ShakhaCol::Secretary,
                                       ShakhaCol::SecretaryMobile, ShakhaCol::CreatedBy, ShakhaCol::CreatedDate,
                                       ShakhaCol::ModifiedBy, ShakhaCol::ModifiedDate};

// The members are given in the order BlockSheet declares them. The number of counts, Jxss2 -
// Shakhas + 1, is right only while those columns stand side by side, and it has to match the three
// counts unionReportRows puts in each row. The key column is 0 because the union's number, already
// shown, serves as its key.
BlockSheet unionSheet() {
  namespace C = UnionCol;
  return {&unionReportLayout(),
          C::Serial,
          QList<int>{C::Unit, C::UnionNo, C::UnionName, C::Address} << kUnionBearers.columns(),
          C::UnionNo,
          C::ModifiedDate,
          C::Shakhas,
          C::Jxss2 - C::Shakhas + 1,
          0,
          QStringLiteral("Grand Total"),
          10,
          true};
}
// Has two counts, where unions have three, and writes the shakha's id into the Id column for
// drilling. The totals get no outline, and the Grand Total is set in size 12.
BlockSheet shakhaSheet() {
  namespace C = ShakhaCol;
  return {&shakhaReportLayout(),
          C::Serial,
          QList<int>{C::Unit, C::ShakhaNo, C::ShakhaName, C::Address, C::Union} << kShakhaBearers.columns(),
          C::ShakhaNo,
          C::ModifiedDate,
          C::Jxss1,
          C::Jxss2 - C::Jxss1 + 1,
          C::Id,
          QStringLiteral(" Grand Total"),
          12,
          false};
}

}  // namespace

// Built once, on the first call, and shared afterwards; the BlockSheet keeps its address. The
// columns are named by their UnionCol value, and the bearers' part comes from kUnionBearers with
// this report's print widths.
const ReportLayout& unionReportLayout() {
  namespace C = UnionCol;
  static const ReportLayout l(ReportLayout::Form::Standard,
                              namedColumns(QList<NamedColumn>{{C::Serial, {.caption = "Sl No", .width = 1000, .printWidth = 10}},
                                                              {C::Unit, {.caption = "Unit", .width = 1200, .printWidth = 10}},
                                                              {C::UnionNo, {.caption = "Union No", .width = 2500, .printWidth = 10}},
                                                              {C::UnionName, {.caption = "Union Name", .width = 5000, .printWidth = 25}},
                                                              {C::Address, {.caption = "Address", .width = 9000, .printWidth = 8}}}
                                           << kUnionBearers.looks({{{12, "R"}, {20}, {10}, {10}, {12}}})
                                           << QList<NamedColumn>{{C::Shakhas, {"No Of Shakhas", 3000}},
                                                                 {C::Jxss1, {"JXSS1", 3000}},
                                                                 {C::Jxss2, {"JXSS2", 3000}}}),
                              // No row markers: the last count is shown and exported like the others.
                              ReportLayout::kNoMarkerColumn);
  return l;
}

void layOutUnionReport(ReportSheet& sheet, const QString& unitName, const QString& productCode) {
  // An empty unit name stands for the report over all units and is titled so.
  layOut(sheet, unionReportLayout(), productCode, unitName.isEmpty() ? QStringLiteral("ALL UNITS") : unitName,
         QStringLiteral("Union Report"));
}

// Shakhas and enrolments are each grouped by union in a subquery before the join; joined directly,
// every shakha would be repeated for each enrolment and counted too often. SUM over a comparison
// counts its matches, as a true comparison is 1. A union whose unit or creator is not found is
// left out, while one without a modifier is kept with null there.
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
  // Two codes for the sums, then the same two for the IN list, in the order of the question marks.
  // The unit's code comes last because its condition is added at the end of the statement.
  QVariantList params{kJxssOneYear, kJxssTwoYears, kJxssOneYear, kJxssTwoYears};
  // With allUnits set, unitCode is ignored, and the unit's priority leads the sort to bring the
  // units in order.
  if (allUnits) {
    sql += " ORDER BY um.unit_priority, u.union_name";
  } else {
    sql += " WHERE u.unit_code = ? ORDER BY u.union_name";
    params << unitCode;
  }
  // The select list's order after the leading fields.
  enum Field : int {
    // Runs from 7 for the president to 17 for the second scheme count. Fields are read by position
    // because user_name is selected twice, once for the creator and once for the modifier.
    President = LeadField::Next, PresidentMobile, Secretary, SecretaryMobile, Creator, Created, Modifier, Modified,
    Shakhas, Jxss1, Jxss2
  };
  QSqlQuery q = db.query(sql, params);
  QList<OrganisationRow> out;
  while (q.next()) {
    OrganisationRow r = readRow(q, {President, PresidentMobile, Secretary, SecretaryMobile, Creator}, Created, Modifier,
                                Modified);
    // The number of shakhas is shown even when it is 0, while a scheme without enrolments leaves
    // its cell empty.
    r.counts = {intOf(q.value(Shakhas)), countOrNone(q.value(Jxss1)), countOrNone(q.value(Jxss2))};
    r.key = q.value(LeadField::Number).toString();
    out << r;
  }
  return out;
}

int fillUnionReport(ReportSheet& sheet, const QList<OrganisationRow>& rows) {
  return fillBlocks(sheet, unionSheet(), rows);
}

// The kind has to be tested because a Total writes its label into the union number's column:
// without the test, "Total" would be handed over as a union.
QString unionDrillKey(const ReportSheet& sheet, int row) {
  // Only union rows open a union; headings and totals hand over nothing.
  if (sheet.rowKind(row) != RowKind::Detail) return {};
  return sheet.text(row, UnionCol::UnionNo);
}

PrnFrame unionPrintout(const ReportSheet& sheet) { return printout(sheet, unionSheet()); }

// The creator has a print width of 0 and so shows on the sheet but not in print. The Id column has
// a sheet width of 0, yet its text is there for shakhaDrillKey to read.
const ReportLayout& shakhaReportLayout() {
  namespace C = ShakhaCol;
  static const ReportLayout l(ReportLayout::Form::Standard,
                              namedColumns(QList<NamedColumn>{{C::Serial, {.caption = "Sl No", .width = 1200, .printWidth = 10}},
                                                              {C::Unit, {.caption = "Unit", .width = 2500, .printWidth = 10}},
                                                              {C::ShakhaNo, {.caption = "Shakha No", .width = 2500, .printWidth = 10}},
                                                              {C::ShakhaName, {.caption = "Shakha Name", .width = 3000, .printWidth = 25}},
                                                              {C::Address, {.caption = "Address", .width = 9000, .printWidth = 8}},
                                                              {C::Union, {"Union", 5000, false, {}, {}, false, 12, "R"}}}
                                           << kShakhaBearers.looks({{{20}, {10}, {10}, {12}, {0}}})
                                           << QList<NamedColumn>{{C::Jxss1, {"JXSS 1Yr", 3000}},
                                                                 {C::Jxss2, {"JXSS 2Yr", 3000}},
                                                                 {C::Id, {"Id", 0}}}),
                              // No row markers: the Id is a key, hidden by its width alone.
                              ReportLayout::kNoMarkerColumn);
  return l;
}

void layOutShakhaReport(ReportSheet& sheet, const QString& unitName, const QString& productCode) {
  layOut(sheet, shakhaReportLayout(), productCode, unitName, QStringLiteral("Shakha Report"));
}

// An empty unit code or union id leaves that filter out, so with both empty every unit's shakhas
// are listed. Enrolments are grouped and joined by shakha and unit together, so an enrolment
// counts only for a shakha of its own unit. A shakha whose unit, union or creator is not found is
// left out.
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
  // These four belong to the subquery, which stands before the WHERE conditions; the filters'
  // values are therefore appended after them, unit first and union second.
  QVariantList params{kJxssOneYear, kJxssTwoYears, kJxssOneYear, kJxssTwoYears};
  if (!unitCode.isEmpty()) {
    sql += " AND s.unit_code = ?";
    params << unitCode;
  }
  if (!unionId.isEmpty()) {
    sql += " AND s.shakha_union = ?";
    params << unionId;
  }
  // Added after the filters, since ORDER BY has to follow the whole WHERE clause. Within a unit,
  // shakhas of one union stay together.
  sql += " ORDER BY um.unit_priority, s.shakha_union, s.shakha_name";
  // The select list's order after the leading fields.
  enum Field : int {
    // Starts at 7 with the union's name, so the president is at 8 here and not at 7 as in the
    // union query; the id, selected last, is at 18.
    Union = LeadField::Next, President, PresidentMobile, Secretary, SecretaryMobile, Creator, Created, Modifier,
    Modified, Jxss1, Jxss2, Id
  };
  QSqlQuery q = db.query(sql, params);
  QList<OrganisationRow> out;
  while (q.next()) {
    OrganisationRow r = readRow(q, {Union, President, PresidentMobile, Secretary, SecretaryMobile, Creator}, Created,
                                Modifier, Modified);
    r.counts = {countOrNone(q.value(Jxss1)), countOrNone(q.value(Jxss2))};
    // The id, not the shakha number shown in the row, identifies the record. fillBlocks writes it
    // to the Id column.
    r.key = q.value(Id).toString();
    out << r;
  }
  return out;
}

int fillShakhaReport(ReportSheet& sheet, const QList<OrganisationRow>& rows) {
  return fillBlocks(sheet, shakhaSheet(), rows);
}

// Only shakha rows carry an id; headings and totals hand over nothing.
QString shakhaDrillKey(const ReportSheet& sheet, int row) {
  // On rows that are not details the result is empty, so a caller can take an empty key as nothing
  // to open.
  return sheet.rowKind(row) == RowKind::Detail ? sheet.text(row, ShakhaCol::Id) : QString();
}

PrnFrame shakhaPrintout(const ReportSheet& sheet) { return printout(sheet, shakhaSheet()); }

// No blank is put between caption and "Report", so the caption has to end with its own: "Union "
// gives "Union Report as on " and the day.
QString organisationExportName(const QString& caption, const QDate& day) {
  return caption + QStringLiteral("Report as on ") + shortDate(day);
}

}  // namespace circ
