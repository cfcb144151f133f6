/*
 * Builds a receipt list with its totals and a summary per scheme, in several kinds that share one
 * sheet design but differ in tables, conditions and number of columns. The build resolves the
 * schemas, streams the detail query into rows while a PayTypeSums object gathers the amounts, then
 * writes the totals and runs a second query for the summary. Small helpers turn the kind into SQL
 * text and append their bind values to a shared list, so they must be called in the order their
 * placeholders appear in the statement. A marker column tags rows by their role, which the printed
 * list depends on.
 */
#include "reports/core/GeneralReceiptReport.h"

#include "accounts/core/AccountsSchemas.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/Money.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"
#include "reports/core/PayTypeSums.h"
#include "reports/core/ReceiptReportStyle.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

using Kind = GeneralReceiptKind;
namespace C = GrecCol;

const QString kDet = QStringLiteral("det");
const QString kStot = QStringLiteral("stot");

// The kind's last column.
int lastColumnOf(Kind kind) {
  // The result serves both as a column number and as the count of columns to keep, so the columns
  // must be numbered from 1 without gaps.
  switch (kind) {
    case Kind::PostDated: return C::SchemeStatus;
    case Kind::AccountsYears: return C::PayMode;
    default: return C::SubscriberCode;
  }
}

// The kind's columns, captions and widths: the accounts-years kind widens two of the scheme columns.
// The kind's columns, captions and widths: the accounts-years kind widens two of the scheme
// columns. The list prints its columns one blank apart, the cheque date's caption three places past its
// field; the date takes its whole "dd-MMM-yyyy" in 11 places, and the never-filled third column
// gives up the place so the condensed line stays 136 wide.
ReportLayout makeLayout(Kind kind) {
  const bool accounts = kind == Kind::AccountsYears;
  // The ten print widths add up to 127, and the nine single blanks between them bring the line to
  // 136. Widening one printed field therefore means narrowing another.
  const QList<ReportColumn> all = namedColumns({
      {C::ReceiptNo, {.caption = "Receipt No", .width = 3500, .printWidth = 15}},
      {C::Date, {.caption = "Date", .width = 3000, .printWidth = 11}},
      {C::Spare, {.caption = " ", .width = 0, .printWidth = 4}},
      {C::Party, {.caption = "Party Name", .width = 6300, .printWidth = 25}},
      {C::Scheme, {.caption = "Scheme Name", .width = 6300, .printWidth = 8}},
      {C::PayType, {.caption = "Pay Type", .width = 2000, .printWidth = 12}},
      {C::Amount, {.caption = "Amount", .width = 4000, .number = true, .printWidth = 20, .printAlign = "R",
                   .printAs = PrintAs::FixedTwoDecimals}},
      {C::Bank, {.caption = "Bank", .width = 6000, .printWidth = 10}},
      {C::ChequeNo, {.caption = "Chq/DD No", .width = 4000, .printWidth = 10}},
      {C::ChequeDate, {.caption = "Chq.Date", .width = 4000, .printWidth = 12}},
      {C::Narration, {"Narration", 7000}},
      {C::Marker, {"", 0}},
      {C::SubscriberCode, {"Subscriber Code", 0}},
      {C::Promoter, {"Promoter", 7000}},
      {C::Department, {"Department", 3000}},
      {C::SchemeNo, {"Scheme No", accounts ? 3500 : 3000}},
      {C::SchemeStatus, {"Scheme Status", accounts ? 3500 : 3000}},
      {C::CanvassedBy, {"Canvassed By", 5000}},
      {C::EntryDate, {"Entry Date", 3000}},
      {C::CanvassedDate, {"Canvassed Date", 4000}},
      {C::RefNo, {"Ref No", 4000}},
      {C::PayMode, {"Pay Mode", 4000}},
  });
  // Cuts the full list after the kind's last column: the circulation kinds end at Subscriber Code,
  // the post-dated kind at Scheme Status, and the accounts-years kind keeps the whole list.
  return ReportLayout(ReportLayout::Form::Standard, all.mid(0, lastColumnOf(kind)), C::Marker);
}

// Each layout is built once, on the first call, and lives to the end of the program, so callers
// may hold the reference. The on-account kind has no layout of its own and takes the circulation
// one.
const ReportLayout& layoutOf(Kind kind) {
  static const ReportLayout circ = makeLayout(Kind::CircYear);
  static const ReportLayout postDated = makeLayout(Kind::PostDated);
  static const ReportLayout accounts = makeLayout(Kind::AccountsYears);
  switch (kind) {
    case Kind::PostDated: return postDated;
    case Kind::AccountsYears: return accounts;
    default: return circ;
  }
}

// The columns a row's styling spans: the shown ones of the circulation kinds, all of the others.
int lastStyledColumn(Kind kind) {
  // Marker and Subscriber Code, which follow Narration in the circulation kinds, have a width of 0
  // and need no styling.
  return kind == Kind::OnAccount || kind == Kind::CircYear ? C::Narration : layoutOf(kind).columnCount();
}

// Separates the kinds that read accounts tables from those that read circulation tables. It
// decides the joins, the subscription columns and which sum closes the summary.
bool accountsKind(Kind kind) { return kind == Kind::PostDated || kind == Kind::AccountsYears; }

// The product matters to the accounts-years kind alone; post-dated receipts belong to ZQ whatever
// the product.
QString company(const GeneralReceiptParams& p) {
  return p.kind == Kind::AccountsYears && p.product == QLatin1String("BRV") ? QStringLiteral("WX") : QStringLiteral("ZQ");
}

// The free copies' scheme combination a product's circulation receipts leave out.
QString excludedScheme(const QString& product) {
  // An empty result means that nothing is left out, and detailConditions then adds no condition.
  if (product == QLatin1String("BRV")) return QStringLiteral("CMB00002");
  if (product == QLatin1String("ZAV")) return QStringLiteral("CMB00005");
  return {};
}

// The conditions of the listed receipts in one schema (g the receipts, h the heads).
QStringList detailConditions(const GeneralReceiptParams& p, QVariantList& params) {
  // Each condition with a placeholder is added together with its value, so text and values stay in
  // step. The values go behind whatever the caller's list already holds.
  QStringList where{"g.unit_code = ?", "g.grec_date BETWEEN ? AND ?", "g.grec_cancel_flag = 0"};
  params << p.unit << p.from << p.to;
  switch (p.kind) {
    case Kind::OnAccount:
    case Kind::CircYear:
      if (const QString x = excludedScheme(p.product); !x.isEmpty()) {
        where << "g.grec_scheme_code <> ?";
        params << x;
      }
      // The same head field holds a scheme code for the circulation kinds and an account code for
      // the accounts kinds; when empty it does not narrow the list.
      if (!p.head.isEmpty()) {
        where << "g.grec_scheme_code = ?";
        params << p.head;
      }
      break;
    case Kind::PostDated:
    case Kind::AccountsYears:
      where << (p.kind == Kind::PostDated ? "h.ac_sub_no <> ''" : "(h.ac_sub_no <> '' OR h.ac_mod_code = 'CIRC')");
      where << "g.comp_code = ?";
      params << company(p);
      if (!p.head.isEmpty()) {
        where << "g.grec_acc_code = ?";
        params << p.head;
      }
      // Only the accounts-years kind obeys the dishonoured choice; for post-dated receipts it is
      // passed over.
      if (p.dishonouredOnly && p.kind == Kind::AccountsYears) where << "g.grec_dis_flag = 1";
      break;
  }
  // A null subscriber code counts as an empty one. The on-account kind applies this test even when
  // the check box is off.
  if (p.onAccountOnly || p.kind == Kind::OnAccount) where << "COALESCE(g.grec_sub_code, '') = ''";
  return where;
}

// The receipts of one schema joined to their scheme (circulation) or account head.
QString receiptSource(const GeneralReceiptParams& p, const QString& schema, QVariantList& params) {
  if (!accountsKind(p.kind))
    return qualified(schema, "circ_genreceipt") + " g JOIN " + qualified(schema, "circ_scheme") +
           " h ON h.scheme_code = g.grec_scheme_code";
  // This value belongs to the join's placeholder, which stands before the WHERE clause. Callers
  // must therefore run this method before detailConditions on the same list, or company and unit
  // change places.
  params << company(p);
  return qualified(schema, p.kind == Kind::PostDated ? "acc_pd_genreceipt" : "acc_genreceipt") + " g JOIN " +
         qualified(schema, "acc_accountheads") + " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = ?";
}

QString headName(Kind kind) { return accountsKind(kind) ? QStringLiteral("h.ac_name") : QStringLiteral("h.scheme_name"); }


// One subscription per enrolment number: its promoter through the subscriber's agent of the
// product, and its own particulars (the first of several rows of one number).
SqlPart schemeDetails(const GeneralReceiptParams& p) {
  // Grouping by the enrolment number leaves one row for each. Without it a repeated number would
  // repeat its receipt in the list and count the amount twice.
  const QString fin = p.year.finDb;
  // Subscriber, agent and product details are inner joins, so a subscription lacking one of them
  // counts as not found. The promoter is a left join and may be null on a found one. The six
  // values follow the placeholders: unit three times, product, unit, product.
  return {"SELECT s.sch_slno, MIN(f.promoter_name) AS promoter_name, MIN(s.sch_dept) AS sch_dept,"
          " MIN(s.sch_status) AS sch_status, MIN(s.sch_can_name) AS sch_can_name, MIN(s.created_date) AS created_date,"
          " MIN(s.sch_can_date) AS sch_can_date, MIN(s.sch_reg_no) AS sch_reg_no"
          " FROM " + qualified(fin, "circ_schemedet") + " s"
          " JOIN " + qualified(fin, "circ_subscribermaster") + " sub ON sub.sub_code = s.sch_sub_code AND sub.unit_code = ?"
          " JOIN " + qualified(fin, "circ_agmaster") + " a ON a.agent_slno = sub.sub_agent_serialno AND a.unit_code = ?"
          " JOIN " + qualified(fin, "circ_agdetails") + " d ON d.agent_serialno = a.agent_slno AND d.unit_code = ?"
          "  AND d.agent_product_code = ?"
          " LEFT JOIN " + qualified(fin, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code"
          "  AND f.unit_code = ? AND f.promoter_product_code = ?"
          " GROUP BY s.sch_slno",
          {p.unit, p.unit, p.unit, p.product, p.unit, p.product}};
}

// Holds either the schemas to read or the reason for not building; an empty refusal means go on.
struct Sources {
  QStringList schemas;
  QString refusal;
};

Sources sourcesOf(Db& db, const GeneralReceiptParams& p) {
  // The circulation kinds read the year's own schema without asking the server whether it is
  // there.
  if (!accountsKind(p.kind)) return {{p.year.finDb}, {}};
  // Post-dated receipts are sought in the closed years and the current one, the others in the
  // previous year and the current one.
  const AccountsSchemaList l =
      p.kind == Kind::PostDated ? accountsSchemas(db, kClosedYears | kCurrentYear, "acc_pd_genreceipt", p.year)
                                : accountsSchemas(db, kPreviousYear | kCurrentYear, "acc_genreceipt", p.year);
  // One absent schema refuses the whole report, since a list without that year's receipts would
  // look complete.
  if (!l.missing.isEmpty())
    return {{}, "The accounts schema " + l.missing.join(", ") +
                    (l.missing.size() == 1 ? " is" : " are") + " not on the server: the report is not built.   "};
  return {l.schemas, {}};
}

// The detail query's fields, in its select list's order: the receipt's, then (accounts kinds)
// its subscription's.
namespace Detail {
// Fields are read by position. Those up to SchemeSerial (11) exist for every kind; Promoter (12)
// and later ones are selected for the accounts kinds only and must not be read for the others.
enum : int {
  ReceiptNo, Date, Party, HeadName, PayType, Amount, BankName, ChequeNo, ChequeDate, Remarks, SubscriberCode,
  SchemeSerial, Promoter, Department, Status, CanvassedBy, EntryDate, CanvassedDate, RegNo, FoundSerial
};
}  // namespace Detail

SqlPart detailQuery(const GeneralReceiptParams& p, const QStringList& schemas) {
  const QString bank = qualified(p.year.masterDb, "bankmaster");
  const SqlPart receipts = unionAcross(
      schemas,
      [&](const QString& schema) {
        SqlPart b;
        // The join's value has to enter the list before those of the conditions, so these two
        // calls cannot be swapped.
        const QString from = receiptSource(p, schema, b.params);
        const QStringList where = detailConditions(p, b.params);
        // The bank is a left join, so a receipt without a known bank stays in the list with an
        // empty bank name.
        b.sql = "SELECT g.grec_no, g.grec_date, g.grec_party_name, " + headName(p.kind) +
                " AS head_name, g.grec_pay_type, g.grec_amount, b.bank_name, g.grec_chqddno, g.grec_chqdddate,"
                " g.grec_remarks, g.grec_sub_code, g.grec_schemedet_code FROM " + from +
                " LEFT JOIN " + bank + " b ON b.bank_code = g.grec_bank_code WHERE " + where.join(" AND ");
        return b;
      },
      UnionRows::Distinct);
  // The subscriptions are joined outside the union, so they are worked out once and not once for
  // each schema. Receipts without a subscription remain, with null fields.
  SqlPart q;
  if (accountsKind(p.kind)) {
    const SqlPart details = schemeDetails(p);
    q.sql = "SELECT u.*, sd.promoter_name, sd.sch_dept, sd.sch_status, sd.sch_can_name, sd.created_date,"
            " sd.sch_can_date, sd.sch_reg_no, sd.sch_slno FROM (" + receipts.sql + ") u LEFT JOIN (" + details.sql +
            ") sd ON sd.sch_slno = u.grec_schemedet_code ORDER BY u.grec_date, u.grec_no";
    // The receipts' placeholders come first in the statement, so their values do too.
    q.params = receipts.params + details.params;
  } else {
    q.sql = "SELECT u.* FROM (" + receipts.sql + ") u ORDER BY u.grec_date, u.grec_no";
    q.params = receipts.params;
  }
  return q;
}

// The summary per scheme code: name, number of receipts and amount.
namespace Summary {
enum : int { HeadName, Receipts, Amount };
}  // namespace Summary

// Each kind yields a name, a count and an amount, in the order of the Summary fields. The
// post-dated kind groups over a union and returns its own statement; the others fall through to
// the common grouping at the end.
SqlPart summaryQuery(const GeneralReceiptParams& p, const QStringList& schemas) {
  SqlPart q;
  const QString head = p.head.trimmed();
  switch (p.kind) {
    case Kind::OnAccount: {
      // Every receipt of the range without a scheme master code, cancelled ones too.
      const QString fin = p.year.finDb;
      q.sql = "SELECT MIN(h.scheme_name), COUNT(*), SUM(g.grec_amount) FROM " + qualified(fin, "circ_genreceipt") +
              " g JOIN " + qualified(fin, "circ_scheme") + " h ON h.scheme_code = g.grec_scheme_code"
              " WHERE g.unit_code = ? AND g.grec_date BETWEEN ? AND ? AND g.grec_sch_code = ''";
      q.params << p.unit << p.from << p.to;
      if (!head.isEmpty()) {
        q.sql += " AND g.grec_scheme_code = ?";
        q.params << head;
      }
      break;
    }
    case Kind::CircYear: {
      // The listed receipts themselves, so that its Total is the list's.
      QVariantList params;
      // Using the helpers of the detail query keeps both selections alike, so a new condition
      // there reaches this summary as well.
      const QString from = receiptSource(p, p.year.finDb, params);
      const QStringList where = detailConditions(p, params);
      q.sql = "SELECT MIN(h.scheme_name), COUNT(*), SUM(g.grec_amount) FROM " + from + " WHERE " + where.join(" AND ");
      q.params = params;
      break;
    }
    case Kind::PostDated: {
      // The same schemas as the list; the receipt's company is not tested.
      const SqlPart rows = unionAcross(
          schemas,
          [&](const QString& schema) {
            SqlPart b;
            b.params << QStringLiteral("ZQ");
            // Company, number and date are selected only to tell receipts apart: without them the
            // distinct union would merge two receipts of one scheme with equal amounts, and both
            // count and sum would come out too low.
            b.sql = "SELECT g.comp_code, g.grec_no, g.grec_date, g.grec_scheme_code, h.ac_name, g.grec_amount FROM " +
                    qualified(schema, "acc_pd_genreceipt") + " g JOIN " + qualified(schema, "acc_accountheads") +
                    " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = ?"
                    " WHERE g.unit_code = ? AND g.grec_date BETWEEN ? AND ? AND h.ac_sub_no <> ''"
                    " AND g.grec_cancel_flag = 0";
            b.params << p.unit << p.from << p.to;
            if (!head.isEmpty()) {
              b.sql += " AND h.ac_code = ?";
              b.params << head;
            }
            if (p.onAccountOnly) b.sql += " AND COALESCE(g.grec_sub_code, '') = ''";
            return b;
          },
          UnionRows::Distinct);
      // Returns here because the grouping at the end of the method names the alias g, which does
      // not exist outside the union.
      return {"SELECT MIN(ac_name), COUNT(*), SUM(grec_amount) FROM (" + rows.sql +
                  ") u GROUP BY grec_scheme_code ORDER BY grec_scheme_code",
              rows.params};
    }
    case Kind::AccountsYears: {
      // The current accounts year alone, whatever the check boxes say.
      const QString acc = p.year.accDb;
      q.sql = "SELECT MIN(h.ac_name), COUNT(*), SUM(g.grec_amount) FROM " + qualified(acc, "acc_genreceipt") +
              " g JOIN " + qualified(acc, "acc_accountheads") +
              " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = ? AND h.ac_sub_no <> ''"
              " WHERE g.unit_code = ? AND g.grec_date BETWEEN ? AND ? AND g.grec_cancel_flag = 0";
      q.params << p.company << p.unit << p.from << p.to;
      if (!head.isEmpty()) {
        q.sql += " AND h.ac_code = ?";
        q.params << head;
      }
      break;
    }
  }
  q.sql += " GROUP BY g.grec_scheme_code ORDER BY g.grec_scheme_code";
  return q;
}

// Gives an empty text for a null or an invalid date, so that the cell stays blank.
QString dateText(const BulkReader& q, int column) {
  return q.isNull(column) || !q.date(column).isValid() ? QString() : shortDate(q.date(column));
}

}  // namespace

QString schemeDepartment(const QString& dept) {
  static const QStringList labels{"Advt -ZAV", "ADVT -BRV", "CIRC -ZAV", "CIRC-BRV", "EDIT-ZAV",
                                  "EDIT-BRV",  "DTP",       "PRODUCTION", "ADMIN",  "ACCOUNTS"};
  // The stored text is a position in the list: "2" gives "CIRC -ZAV", while "10", a negative
  // number, an empty text or letters give an empty label.
  bool ok = false;
  const int n = dept.trimmed().toInt(&ok);
  return ok && n >= 0 && n < labels.size() ? labels[n] : QString();
}

void setGeneralReceiptSheet(ReportSheet& s, GeneralReceiptKind kind, const QString& title1, const QString& title2) {
  const ReportLayout& layout = layoutOf(kind);
  layout.apply(s, {title1, title2, "General Receipt Report"});
  const int head = layout.headerRow();
  s.setAlignment({head, C::PayType, s.rowCount(), C::PayType}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({head, C::PayType, s.rowCount(), C::PayType}, "0.00");
  // Aligns everything from Amount onwards to the left, the amounts too; the build sets the amount
  // cells it fills back to the right.
  s.setAlignment({head, C::Amount, s.rowCount(), layout.columnCount()}, HAlign::Left, VAlign::Centre);
  s.setTopRow(4);
  s.setActiveCell(1, 1);
}

GeneralReceiptOutcome buildGeneralReceiptReport(Db& db, ReportSheet& s, const GeneralReceiptParams& p) {
  const ReportLayout& layout = layoutOf(p.kind);
  layout.clearBody(s);
  const QString dates = p.from == p.to ? "on " + shortDate(p.from) : "from " + shortDate(p.from) + " to " + shortDate(p.to);
  const Sources sources = sourcesOf(db, p);
  // Leaves before the title is set, with the body already empty, so a refused run does not show a
  // new period over an empty sheet.
  if (!sources.refusal.isEmpty()) return {layout.headerRow(), sources.refusal};
  layout.setTitle(s, (p.kind == Kind::OnAccount ? "On Account General Receipt Report " : "General Receipt Report ") +
                         dates);

  const int last = lastStyledColumn(p.kind);
  const int head = layout.headerRow(), first = layout.firstBodyRow();
  int row = head;
  // Fed by every detail row through writeLine; it later supplies the grand total, the totals by
  // pay type and the closing figure of the circulation kinds.
  PayTypeSums sums;
  {
    const SqlPart q = detailQuery(p, sources.schemas);
    BulkReader r(db, q.sql, q.params);
    while (r.next()) {
      ++row;
      s.setText(row, C::ReceiptNo, r.text(Detail::ReceiptNo));
      s.setText(row, C::Date, dateText(r, Detail::Date));
      s.setText(row, C::Party, r.text(Detail::Party));
      s.setText(row, C::Scheme, r.text(Detail::HeadName));
      // Bank and cheque particulars belong to cheques and drafts, whatever a cash row holds.
      if (sums.writeLine(s, row, C::PayType, C::Amount, r.toInt(Detail::PayType),
                         Money::fromVariant(r.value(Detail::Amount)))) {
        s.setText(row, C::Bank, r.text(Detail::BankName));
        s.setText(row, C::ChequeNo, r.text(Detail::ChequeNo));
        s.setText(row, C::ChequeDate, dateText(r, Detail::ChequeDate));
      }
      s.setText(row, C::Narration, r.text(Detail::Remarks));
      markRow(s, row, C::Marker, RowKind::Detail, kDet);
      s.setText(row, C::SubscriberCode, r.text(Detail::SubscriberCode));
      if (accountsKind(p.kind)) {
        s.setText(row, C::SchemeNo, r.text(Detail::SchemeSerial));
        // The serial is the join's key, so it is null only when no subscription matched. An empty
        // promoter would not tell that, as a found subscription may lack one.
        if (!r.isNull(Detail::FoundSerial)) {  // a subscription found
          s.setText(row, C::Promoter, r.text(Detail::Promoter));
          s.setText(row, C::Department, schemeDepartment(r.text(Detail::Department)));
          // The post-dated layout ends at Scheme Status, so the columns behind it exist for the
          // accounts-years kind alone.
          if (p.kind == Kind::AccountsYears) {
            s.setText(row, C::SchemeStatus,
                      !r.isNull(Detail::Status) && r.toInt(Detail::Status) == 0 ? "Live" : "Paused");
            s.setText(row, C::CanvassedBy, r.text(Detail::CanvassedBy));
            s.setText(row, C::EntryDate, dateText(r, Detail::EntryDate));
            s.setText(row, C::CanvassedDate, dateText(r, Detail::CanvassedDate));
            s.setText(row, C::RefNo, r.text(Detail::RegNo));
          }
        }
      }
    }
  }
  // Without receipts the styling range would end above its start, so styling and Grand Total are
  // both left out. With the header in row 4, three receipts end in row 7, row 8 is blank and the
  // Grand Total stands in row 9.
  if (row > head) {
    s.setFont({first, 1, row, last}, sheetFont(8));
    s.setAlignment({first, C::Amount, row, C::Amount}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({first, C::Amount, row, C::Amount}, "0.00");
    markRow(s, ++row, C::Marker, RowKind::Blank, kDet);
    ++row;
    s.setText(row, C::ReceiptNo, "Grand Total");
    s.setNumber(row, C::Amount, sums.grand.rounded(2).toDouble());
    markRow(s, row, C::Marker, RowKind::GrandTotal, "gtot");
    styleTotalRow(s, {row, 1, row, last}, sheetFont(9, true, SheetColor::Maroon));
  }
  // These two empty rows carry a marker because a row without one would end the printed list
  // before the pay-type totals.
  for (int i = 0; i < 2; ++i) markRow(s, ++row, C::Marker, RowKind::SubTotal, kStot);
  const int firstTotal = row + 1;
  for (const auto& [caption, amount] : sums.totals()) {
    ++row;
    s.setText(row, C::Party, caption);
    s.setNumber(row, C::Amount, amount.rounded(2).toDouble());
    markRow(s, row, C::Marker, RowKind::SubTotal, kStot);
    styleTotalRow(s, {row, C::Party, row, C::Amount}, sheetFont(9, true, SheetColor::Maroon));
  }
  s.setOutline({firstTotal, C::Party, row, C::Amount});

  // One row without a kind ends the printout; the summary stays on the sheet. Its scheme names
  // stand in the party column, its numbers of receipts in the pay-type column.
  row += 2;
  s.setText(row, C::Party, "Scheme Type");
  s.setText(row, C::PayType, "Nos");
  s.setText(row, C::Amount, "Amount");
  markRow(s, row, C::Marker, RowKind::SubTotal, kStot);
  styleTotalRow(s, {row, C::Party, row, C::Amount}, sheetFont(9, true));
  s.setAlignment({row, C::Scheme, row, C::Amount}, HAlign::Right, VAlign::Centre);

  // Both add up the summary rows as they are read, apart from the sums of the detail list.
  long long count = 0;
  Money summed;
  {
    const SqlPart q = summaryQuery(p, sources.schemas);
    BulkReader r(db, q.sql, q.params);
    while (r.next()) {
      ++row;
      const Money amount = Money::fromVariant(r.value(Summary::Amount));
      s.setText(row, C::Party, r.text(Summary::HeadName));
      s.setNumber(row, C::PayType, double(r.integer(Summary::Receipts)));
      s.setNumber(row, C::Amount, amount.rounded(2).toDouble());
      markRow(s, row, C::Marker, RowKind::SubTotal, kStot);
      s.setFont({row, C::Party, row, C::Amount}, sheetFont(9));
      s.setAlignment({row, C::PayType, row, C::Amount}, HAlign::Right, VAlign::Centre);
      s.setNumberFormat({row, C::Amount, row, C::Amount}, "0.00");
      count += r.integer(Summary::Receipts);
      // Adds the rounded amounts so that the total agrees with the figures shown: two amounts of
      // 10.004 appear as 10.00 each and give 20.00, where the raw sum would round to 20.01.
      summed += amount.rounded(2);
    }
  }
  markRow(s, ++row, C::Marker, RowKind::SubTotal, kStot);
  ++row;
  s.setText(row, C::Party, "Total");
  // The count comes from the summary rows for every kind, even where the amount beside it is taken
  // from the list.
  s.setNumber(row, C::PayType, double(count));
  // The circulation kinds close with the list's grand total, the accounts kinds with their rows'.
  s.setNumber(row, C::Amount, (accountsKind(p.kind) ? summed : sums.grand).rounded(2).toDouble());
  markRow(s, row, C::Marker, RowKind::SubTotal, kStot);
  styleTotalRow(s, {row, C::Party, row, C::Amount}, sheetFont(9, true));
  // The column was laid out with two decimals, which a number of receipts does not need.
  s.setNumberFormat({row, C::PayType, row, C::PayType}, "0");
  s.setAlignment({row, C::PayType, row, C::Amount}, HAlign::Right, VAlign::Centre);
  // Keeps the closing total in view as the thirteenth visible row: a total in row 40 puts row 28
  // on top. In a shorter report the top row stays as it was.
  if (row >= 16) s.setTopRow(row - 12);
  return {row, {}};
}

// One layout serves all kinds because the print widths belong to the columns they share. In the
// grand total the caption takes 15 places, the gap 10 and the amount 25, so the line ends at place
// 50.
PrnOutcome printGeneralReceiptList(const ReportSheet& s) {
  // Every kind prints the same leading columns. The grand total's amount stands ten places past
  // its caption; a sub total gives the receipts' count under the scheme.
  return printCondensedList(
      s, layoutOf(Kind::CircYear),
      {.grandTotal = {{.column = C::ReceiptNo, .printWidth = 15}, {.column = C::Amount, .printWidth = 25, .printGap = 10}},
       .subTotal = {{.column = C::Party, .printWidth = 25},
                    {.column = C::Scheme, .printWidth = 5, .printAlign = "R"},
                    {.column = C::Amount, .printWidth = 15}}});
}

// Without typed text it lists every scheme by name; otherwise it lists those whose name begins
// with the text, by code. The text is bound as a value, but a % or _ in it still works as a
// wildcard.
LookupRequest circSchemeLookup(const WorkingYear& year, const QString& typed) {
  const QString table = qualified(year.finDb, "circ_scheme");
  LookupRequest r{typed.isEmpty() ? "SELECT scheme_code, scheme_name FROM " + table + " ORDER BY scheme_name"
                                  : "SELECT scheme_code, scheme_name FROM " + table +
                                        " WHERE scheme_name LIKE CONCAT(?, '%') ORDER BY scheme_code",
                  {},
                  2,
                  "Scheme",
                  5000,
                  {{1000, "Scheme Code"}, {4000, "Scheme Name"}}};
  // The value is added only when the statement has a placeholder for it; a count that does not
  // match would make the query fail.
  if (!typed.isEmpty()) r.params << typed;
  return r;
}

// Typed text is looked for anywhere in the head's name, unlike the scheme lookup, which matches
// the beginning. The company limits the list in both cases.
LookupRequest accountHeadLookup(const WorkingYear& year, const QString& typed, const QString& company) {
  const QString table = qualified(year.accDb, "acc_accountheads");
  // With nothing typed, codes are chosen by pattern: the underscore stands for exactly one
  // character, and codes ending in nine zeros are left out. The company is bound first because its
  // placeholder precedes the typed text's.
  LookupRequest r{"SELECT ac_code, ac_name FROM " + table + " WHERE ac_comp_code = ? AND " +
                      (typed.isEmpty() ? QStringLiteral("ac_code LIKE '11000_0000000%' AND ac_code NOT LIKE '%000000000'")
                                       : QStringLiteral("ac_name LIKE CONCAT('%', ?, '%')")) +
                      " ORDER BY ac_name",
                  {company},
                  2,
                  "Scheme",
                  10500,
                  {{1500, "Scheme Code"}, {9000, "Scheme Name"}}};
  if (!typed.isEmpty()) r.params << typed;
  return r;
}

}  // namespace circ
