#include "reports/core/GeneralReceiptReport.h"

#include "accounts/core/AccountsSchemas.h"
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

using Kind = GeneralReceiptKind;

const QString kDet = QStringLiteral("det");
const QString kStot = QStringLiteral("stot");

QList<ReportColumn> baseColumns() {
  return {{"Receipt No", 3500}, {"Date", 3000},      {" ", 0},          {"Party Name", 6300}, {"Scheme Name", 6300},
          {"Pay Type", 2000},   {"Amount", 4000, true}, {"Bank", 6000},  {"Chq/DD No", 4000},  {"Chq.Date", 4000},
          {"Narration", 7000},  {"", 0},             {"Subscriber Code", 0}};
}

const ReportLayout& layoutOf(Kind kind) {
  static const ReportLayout circ(ReportLayout::Form::Standard, baseColumns(), kGrecMarkerColumn);
  static const ReportLayout postDated(
      ReportLayout::Form::Standard,
      baseColumns() + QList<ReportColumn>{{"Promoter", 7000}, {"Department", 3000}, {"Scheme No", 3000},
                                          {"Scheme Status", 3000}},
      kGrecMarkerColumn);
  static const ReportLayout accounts(
      ReportLayout::Form::Standard,
      baseColumns() + QList<ReportColumn>{{"Promoter", 7000},      {"Department", 3000}, {"Scheme No", 3500},
                                          {"Scheme Status", 3500}, {"Canvassed By", 5000}, {"Entry Date", 3000},
                                          {"Canvassed Date", 4000}, {"Ref No", 4000},    {"Pay Mode", 4000}},
      kGrecMarkerColumn);
  switch (kind) {
    case Kind::PostDated: return postDated;
    case Kind::AccountsYears: return accounts;
    default: return circ;
  }
}

// The columns a row's styling spans: the shown ones of the circulation kinds, all of the others.
int lastStyledColumn(Kind kind) {
  return kind == Kind::OnAccount || kind == Kind::CircYear ? 11 : layoutOf(kind).columnCount();
}

bool accountsKind(Kind kind) { return kind == Kind::PostDated || kind == Kind::AccountsYears; }

QString company(const GeneralReceiptParams& p) {
  return p.kind == Kind::AccountsYears && p.product == QLatin1String("BRV") ? QStringLiteral("WX") : QStringLiteral("ZQ");
}

// The free copies' scheme combination a product's circulation receipts leave out.
QString excludedScheme(const QString& product) {
  if (product == QLatin1String("BRV")) return QStringLiteral("CMB00002");
  if (product == QLatin1String("ZAV")) return QStringLiteral("CMB00005");
  return {};
}

// The conditions of the listed receipts in one schema (g the receipts, h the heads).
QStringList detailConditions(const GeneralReceiptParams& p, QVariantList& params) {
  QStringList where{"g.unit_code = ?", "g.grec_date BETWEEN ? AND ?", "g.grec_cancel_flag = 0"};
  params << p.unit << p.from << p.to;
  switch (p.kind) {
    case Kind::OnAccount:
    case Kind::CircYear:
      if (const QString x = excludedScheme(p.product); !x.isEmpty()) {
        where << "g.grec_scheme_code <> ?";
        params << x;
      }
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
      if (p.dishonouredOnly && p.kind == Kind::AccountsYears) where << "g.grec_dis_flag = 1";
      break;
  }
  if (p.onAccountOnly || p.kind == Kind::OnAccount) where << "COALESCE(g.grec_sub_code, '') = ''";
  return where;
}

// The receipts of one schema joined to their scheme (circulation) or account head.
QString receiptSource(const GeneralReceiptParams& p, const QString& schema, QVariantList& params) {
  if (!accountsKind(p.kind))
    return qualified(schema, "circ_genreceipt") + " g JOIN " + qualified(schema, "circ_scheme") +
           " h ON h.scheme_code = g.grec_scheme_code";
  params << company(p);
  return qualified(schema, p.kind == Kind::PostDated ? "acc_pd_genreceipt" : "acc_genreceipt") + " g JOIN " +
         qualified(schema, "acc_accountheads") + " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = ?";
}

QString headName(Kind kind) { return accountsKind(kind) ? QStringLiteral("h.ac_name") : QStringLiteral("h.scheme_name"); }

WorkingYear yearOf(const GeneralReceiptParams& p) { return yearOrWorking(p.year); }
QString companyOf(const GeneralReceiptParams& p) { return p.company.isEmpty() ? ctx().CompanyCode : p.company; }

// One subscription per enrolment number: its promoter through the subscriber's agent of the
// product, and its own particulars (the first of several rows of one number).
SqlPart schemeDetails(const GeneralReceiptParams& p) {
  const QString fin = yearOf(p).finDb;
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

struct Sources {
  QStringList schemas;
  QString refusal;
};

Sources sourcesOf(Db& db, const GeneralReceiptParams& p) {
  if (!accountsKind(p.kind)) return {{yearOf(p).finDb}, {}};
  const AccountsSchemaList l =
      p.kind == Kind::PostDated ? accountsSchemas(db, kClosedYears | kCurrentYear, "acc_pd_genreceipt", yearOf(p))
                                : accountsSchemas(db, kPreviousYear | kCurrentYear, "acc_genreceipt", yearOf(p));
  if (!l.missing.isEmpty())
    return {{}, "The accounts schema " + l.missing.join(", ") +
                    (l.missing.size() == 1 ? " is" : " are") + " not on the server: the report is not built.   "};
  return {l.schemas, {}};
}

SqlPart detailQuery(const GeneralReceiptParams& p, const QStringList& schemas) {
  const QString bank = qualified(yearOf(p).masterDb, "bankmaster");
  const SqlPart receipts = unionAcross(
      schemas,
      [&](const QString& schema) {
        SqlPart b;
        const QString from = receiptSource(p, schema, b.params);
        const QStringList where = detailConditions(p, b.params);
        b.sql = "SELECT g.grec_no, g.grec_date, g.grec_party_name, " + headName(p.kind) +
                " AS head_name, g.grec_pay_type, g.grec_amount, b.bank_name, g.grec_chqddno, g.grec_chqdddate,"
                " g.grec_remarks, g.grec_sub_code, g.grec_schemedet_code FROM " + from +
                " LEFT JOIN " + bank + " b ON b.bank_code = g.grec_bank_code WHERE " + where.join(" AND ");
        return b;
      },
      UnionRows::Distinct);
  SqlPart q;
  if (accountsKind(p.kind)) {
    const SqlPart details = schemeDetails(p);
    q.sql = "SELECT u.*, sd.promoter_name, sd.sch_dept, sd.sch_status, sd.sch_can_name, sd.created_date,"
            " sd.sch_can_date, sd.sch_reg_no, sd.sch_slno FROM (" + receipts.sql + ") u LEFT JOIN (" + details.sql +
            ") sd ON sd.sch_slno = u.grec_schemedet_code ORDER BY u.grec_date, u.grec_no";
    q.params = receipts.params + details.params;
  } else {
    q.sql = "SELECT u.* FROM (" + receipts.sql + ") u ORDER BY u.grec_date, u.grec_no";
    q.params = receipts.params;
  }
  return q;
}

// The summary per scheme code: name, number of receipts and amount.
SqlPart summaryQuery(const GeneralReceiptParams& p, const QStringList& schemas) {
  SqlPart q;
  const QString head = p.head.trimmed();
  switch (p.kind) {
    case Kind::OnAccount: {
      // Every receipt of the range without a scheme master code, cancelled ones too.
      const QString fin = yearOf(p).finDb;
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
      const QString from = receiptSource(p, yearOf(p).finDb, params);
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
      return {"SELECT MIN(ac_name), COUNT(*), SUM(grec_amount) FROM (" + rows.sql +
                  ") u GROUP BY grec_scheme_code ORDER BY grec_scheme_code",
              rows.params};
    }
    case Kind::AccountsYears: {
      // The current accounts year alone, whatever the check boxes say.
      const QString acc = yearOf(p).accDb;
      q.sql = "SELECT MIN(h.ac_name), COUNT(*), SUM(g.grec_amount) FROM " + qualified(acc, "acc_genreceipt") +
              " g JOIN " + qualified(acc, "acc_accountheads") +
              " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = ? AND h.ac_sub_no <> ''"
              " WHERE g.unit_code = ? AND g.grec_date BETWEEN ? AND ? AND g.grec_cancel_flag = 0";
      q.params << companyOf(p) << p.unit << p.from << p.to;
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

QString dateText(const BulkReader& q, int column) {
  return q.isNull(column) || !q.date(column).isValid() ? QString() : shortDate(q.date(column));
}

}  // namespace

QString schemeDepartment(const QString& dept) {
  static const QStringList labels{"Advt -ZAV", "ADVT -BRV", "CIRC -ZAV", "CIRC-BRV", "EDIT-ZAV",
                                  "EDIT-BRV",  "DTP",       "PRODUCTION", "ADMIN",  "ACCOUNTS"};
  bool ok = false;
  const int n = dept.trimmed().toInt(&ok);
  return ok && n >= 0 && n < labels.size() ? labels[n] : QString();
}

void setGeneralReceiptSheet(ReportSheet& s, GeneralReceiptKind kind, const QString& title1, const QString& title2) {
  const ReportLayout& layout = layoutOf(kind);
  layout.apply(s, {title1, title2, "General Receipt Report"});
  s.setAlignment({4, 6, s.rowCount(), 6}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({4, 6, s.rowCount(), 6}, "0.00");
  s.setAlignment({4, 7, s.rowCount(), layout.columnCount()}, HAlign::Left, VAlign::Centre);
  s.setTopRow(4);
  s.setActiveCell(1, 1);
}

GeneralReceiptOutcome buildGeneralReceiptReport(Db& db, ReportSheet& s, const GeneralReceiptParams& p) {
  const ReportLayout& layout = layoutOf(p.kind);
  layout.clearBody(s);
  const QString dates = p.from == p.to ? "on " + shortDate(p.from) : "from " + shortDate(p.from) + " to " + shortDate(p.to);
  const Sources sources = sourcesOf(db, p);
  if (!sources.refusal.isEmpty()) return {4, sources.refusal};
  layout.setTitle(s, (p.kind == Kind::OnAccount ? "On Account General Receipt Report " : "General Receipt Report ") +
                         dates);

  const int last = lastStyledColumn(p.kind);
  static const QString payNames[] = {QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("DD")};
  int row = 4;
  Money cash, cheque, dd, grand;
  {
    const SqlPart q = detailQuery(p, sources.schemas);
    BulkReader r(db, q.sql, q.params);
    while (r.next()) {
      ++row;
      s.setText(row, 1, r.text(0));
      s.setText(row, 2, dateText(r, 1));
      s.setText(row, 4, r.text(2));
      s.setText(row, 5, r.text(3));
      const int pay = r.toInt(4);
      const Money amount = Money::fromVariant(r.value(5));
      if (pay >= 0 && pay <= 2) s.setText(row, 6, payNames[pay]);
      if (pay == 0) cash += amount;
      else if (pay == 1) cheque += amount;
      else if (pay == 2) dd += amount;
      grand += amount;
      s.setNumber(row, 7, amount.rounded(2).toDouble());
      // Bank and cheque particulars belong to cheques and drafts, whatever a cash row holds.
      if (pay == 1 || pay == 2) {
        s.setText(row, 8, r.text(6));
        s.setText(row, 9, r.text(7));
        s.setText(row, 10, dateText(r, 8));
      }
      s.setText(row, 11, r.text(9));
      markRow(s, row, kGrecMarkerColumn, RowKind::Detail, kDet);
      s.setText(row, 13, r.text(10));
      if (accountsKind(p.kind)) {
        s.setText(row, 16, r.text(11));
        if (!r.isNull(19)) {  // a subscription found
          s.setText(row, 14, r.text(12));
          s.setText(row, 15, schemeDepartment(r.text(13)));
          if (p.kind == Kind::AccountsYears) {
            s.setText(row, 17, !r.isNull(14) && r.toInt(14) == 0 ? "Live" : "Paused");
            s.setText(row, 18, r.text(15));
            s.setText(row, 19, dateText(r, 16));
            s.setText(row, 20, dateText(r, 17));
            s.setText(row, 21, r.text(18));
          }
        }
      }
    }
  }
  if (row > 4) {
    s.setFont({5, 1, row, last}, sheetFont(8));
    s.setAlignment({5, 7, row, 7}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({5, 7, row, 7}, "0.00");
    markRow(s, ++row, kGrecMarkerColumn, RowKind::Blank, kDet);
    ++row;
    s.setText(row, 1, "Grand Total");
    s.setNumber(row, 7, grand.rounded(2).toDouble());
    markRow(s, row, kGrecMarkerColumn, RowKind::GrandTotal, "gtot");
    styleTotalRow(s, {row, 1, row, last}, sheetFont(9, true, SheetColor::Maroon));
  }
  for (int i = 0; i < 2; ++i) markRow(s, ++row, kGrecMarkerColumn, RowKind::SubTotal, kStot);
  const int firstTotal = row + 1;
  for (const auto& [caption, amount] : {std::pair{QStringLiteral("Cash Total"), cash},
                                        std::pair{QStringLiteral("Cheque Total"), cheque},
                                        std::pair{QStringLiteral("DD Total"), dd},
                                        std::pair{QStringLiteral("Grand Total"), grand}}) {
    ++row;
    s.setText(row, 4, caption);
    s.setNumber(row, 7, amount.rounded(2).toDouble());
    markRow(s, row, kGrecMarkerColumn, RowKind::SubTotal, kStot);
    styleTotalRow(s, {row, 4, row, 7}, sheetFont(9, true, SheetColor::Maroon));
  }
  s.setOutline({firstTotal, 4, row, 7});

  // One row without a kind ends the printout; the summary stays on the sheet.
  row += 2;
  s.setText(row, 4, "Scheme Type");
  s.setText(row, 6, "Nos");
  s.setText(row, 7, "Amount");
  markRow(s, row, kGrecMarkerColumn, RowKind::SubTotal, kStot);
  styleTotalRow(s, {row, 4, row, 7}, sheetFont(9, true));
  s.setAlignment({row, 5, row, 7}, HAlign::Right, VAlign::Centre);

  long long count = 0;
  Money summed;
  {
    const SqlPart q = summaryQuery(p, sources.schemas);
    BulkReader r(db, q.sql, q.params);
    while (r.next()) {
      ++row;
      const Money amount = Money::fromVariant(r.value(2));
      s.setText(row, 4, r.text(0));
      s.setNumber(row, 6, double(r.integer(1)));
      s.setNumber(row, 7, amount.rounded(2).toDouble());
      markRow(s, row, kGrecMarkerColumn, RowKind::SubTotal, kStot);
      s.setFont({row, 4, row, 7}, sheetFont(9));
      s.setAlignment({row, 6, row, 7}, HAlign::Right, VAlign::Centre);
      s.setNumberFormat({row, 7, row, 7}, "0.00");
      count += r.integer(1);
      summed += amount.rounded(2);
    }
  }
  markRow(s, ++row, kGrecMarkerColumn, RowKind::SubTotal, kStot);
  ++row;
  s.setText(row, 4, "Total");
  s.setNumber(row, 6, double(count));
  // The circulation kinds close with the list's grand total, the accounts kinds with their rows'.
  s.setNumber(row, 7, (accountsKind(p.kind) ? summed : grand).rounded(2).toDouble());
  markRow(s, row, kGrecMarkerColumn, RowKind::SubTotal, kStot);
  styleTotalRow(s, {row, 4, row, 7}, sheetFont(9, true));
  s.setNumberFormat({row, 6, row, 6}, "0");
  s.setAlignment({row, 6, row, 7}, HAlign::Right, VAlign::Centre);
  if (row >= 16) s.setTopRow(row - 12);
  return {row, {}};
}

PrnOutcome printGeneralReceiptList(const ReportSheet& s) {
  const QString L = QStringLiteral("L"), R = QStringLiteral("R");
  // The date takes its whole "dd-MMM-yyyy" in 11 places; the never-filled third column gives up
  // the place so the condensed line stays 136 wide.
  CondensedList l;
  l.columns = {{1, 15, L, 0}, {2, 11, L, 1}, {3, 4, L, 1},  {4, 25, L, 1}, {5, 8, L, 1},
               {6, 12, L, 1}, {7, 20, R, 1}, {8, 10, L, 1}, {9, 10, L, 1}, {10, 15, L, 1}};
  l.lastDetailWidth = 12;
  l.amountColumn = 7;
  l.grandTotal = {{1, 15, L, 0}, {7, 25, R, 10}};
  l.subTotal = {{4, 25, L, 0}, {5, 5, R, 1}, {7, 15, R, 1}};
  return printCondensedList(s, l);
}

LookupRequest circSchemeLookup(const QString& typed) {
  const QString table = qualified(ctx().FinDb, "circ_scheme");
  LookupRequest r{typed.isEmpty() ? "SELECT scheme_code, scheme_name FROM " + table + " ORDER BY scheme_name"
                                  : "SELECT scheme_code, scheme_name FROM " + table +
                                        " WHERE scheme_name LIKE CONCAT(?, '%') ORDER BY scheme_code",
                  {},
                  2,
                  "Scheme",
                  5000,
                  {{1000, "Scheme Code"}, {4000, "Scheme Name"}}};
  if (!typed.isEmpty()) r.params << typed;
  return r;
}

LookupRequest accountHeadLookup(const QString& typed, const QString& company) {
  const QString table = qualified(ctx().AccDb, "acc_accountheads");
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
