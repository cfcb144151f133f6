/*
 * Fills a sheet with one unit's receipts over a date span, split into cash and cheque per account.
 * buildCollectionSummary loads the products first, because they name, filter and order the
 * circulation and advertisement rows, then hands sorted SectionRow lists to a single Writer whose
 * current row and serial number run on from section to section. Circulation and advertisement
 * receipts add to one Totals, general receipts to another, and the grand total joins the two. The
 * headings and number formats come from setCollectionSummarySheet; the build only clears the body
 * and sets the title, so the sheet has to be set up first.
 */
#include <algorithm>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "reports/core/ReceiptReportStyle.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

namespace C = SummaryCol;

}  // namespace

// The printout puts a blank between two fields.
const ReportLayout& collectionSummaryLayout() {
  // Made once, on first use, and shared by the set-up and the build, so both address the same
  // columns and header row.
  static const ReportLayout layout(ReportLayout::Form::Standard,
                                   namedColumns(QList<NamedColumn>{
                                                    {C::Serial, {.caption = "Sl No", .width = 1500, .printWidth = 6}},
                                                    {C::Name, {.caption = "Account", .width = 13000, .printWidth = 34}},
                                                } +
                                                summaryAmountColumns(4500)),
                                   C::Marker);
  return layout;
}

namespace {

// One summed result row of a section: the account it belongs to and its pay type.
struct SectionRow {
  // Rows of one account must stand next to each other with equal keys; the key decides where a new
  // sheet row starts, and the caption is taken from the first row of each run.
  QString key, caption;
  int payType = 0;
  Money amount;
};

// Serves both as the running amounts of one account row and as the sum over several sections.
struct Totals {
  Money cash, cheque;
};

// Pay types 0 and 2 are cash here; every other one a cheque.
bool isCash(int payType) { return payType == 0 || payType == 2; }

// Writes downwards from `row`, which names the last row used. Each method but heading steps to a
// new row before it writes, so the order of the calls is the order on the sheet.
class Writer {
 public:
  Writer(ReportSheet& s) : s_(s) {}
  int row = 4;

  // A new account row starts whenever the key changes; `zeros` writes 0.00 into its amounts.
  void section(const std::vector<SectionRow>& rows, Totals& totals, bool zeros) {
    // Pay types of one account fold into one sheet row. With 100 of type 0, 50 of type 1 and 30 of
    // type 2, the cash cell reads 100 and then 130, the cheque cell 50 and the total 180.
    QString last;
    bool first = true;
    for (const SectionRow& x : rows) {
      // An empty key equals the initial `last`, so without `first` an account with an empty name
      // at the top would get no row of its own.
      if (first || x.key != last) {
        ++row;
        s_.setText(row, C::Serial, QString::number(serial_++));
        s_.setText(row, C::Name, x.caption);
        markRow(s_, row, C::Marker, RowKind::Detail, "rcpt");
        if (zeros)
          for (int c : {C::Cash, C::Cheque, C::Total}) s_.setNumber(row, c, 0);
        // Only the account's own amounts start again; the caller's totals run on over the accounts
        // and over further calls.
        amounts_ = {};
      }
      first = false;
      last = x.key;
      Money& cell = isCash(x.payType) ? amounts_.cash : amounts_.cheque;
      cell += x.amount;
      (isCash(x.payType) ? totals.cash : totals.cheque) += x.amount;
      // The cell is rewritten with the sum so far, so the last pay type of the account leaves the
      // final figure. Where `zeros` is off, a kind of payment that never occurred leaves its cell
      // blank.
      s_.setNumber(row, isCash(x.payType) ? C::Cash : C::Cheque, cell.toDouble());
      s_.setNumber(row, C::Total, (amounts_.cash + amounts_.cheque).toDouble());
      s_.setFont({row, C::Cash, row, C::Marker}, sheetFont(9, true));
      s_.setAlignment({row, C::Cash, row, C::Marker}, HAlign::Right, VAlign::Centre);
      s_.setNumberFormat({row, C::Cash, row, C::Marker}, "0.00");
    }
  }
  void total(const QString& caption, Money cash, Money cheque) {
    ++row;
    s_.setText(row, C::Name, caption);
    s_.setNumber(row, C::Cash, cash.toDouble());
    s_.setNumber(row, C::Cheque, cheque.toDouble());
    s_.setNumber(row, C::Total, (cash + cheque).toDouble());
    markRow(s_, row, C::Marker, RowKind::SubTotal, "BLD");
    styleTotalRow(s_, {row, C::Serial, row, C::Marker}, sheetFont(9, true, SheetColor::Maroon));
  }
  void spacer() { markRow(s_, ++row, C::Marker, RowKind::Blank, "rcpt"); }
  // Does not step on: the caption goes into the current row, so a spacer called just before
  // becomes the heading row.
  void heading(const QString& caption) {
    s_.setText(row, C::Name, caption);
    markRow(s_, row, C::Marker, RowKind::GroupHeading, "BLD");
    styleTotalRow(s_, {row, C::Serial, row, C::Marker}, sheetFont(9, true, 0x0000FF));
  }

 private:
  ReportSheet& s_;
  int serial_ = 1;
  Totals amounts_;
};

struct ProductInfo {
  QString name;
  // Read as text and converted; a text that is not a number counts as 0 and sorts with the
  // products of priority 0.
  double priority = 0;
};

// The circulation receipts of a schema's receipt table per product, kind and pay type, in the
// products' priority order; products the year does not list are left out.
std::vector<SectionRow> circulationRows(Db& db, const QString& schema, const QHash<QString, ProductInfo>& products,
                                        const CollectionSummaryParams& p) {
  ReceiptSumsRequest r;
  r.schema = schema;
  r.units = {p.unit};
  r.from = p.from;
  r.to = p.to;
  r.by = {ReceiptKey::Product, ReceiptKey::Kind, ReceiptKey::PayType};
  r.security = SecurityReceipts::Both;
  std::vector<ReceiptSum> sums = AgentReceiptSums(db).read(r);
  // Goes before the sort and the captions, both of which look the product up by its code.
  std::erase_if(sums, [&](const ReceiptSum& x) { return !products.contains(x.key[0]); });
  // The product code breaks ties of priority, so two products of equal priority do not mix their
  // rows and split one account over several sheet rows. Kind and then pay type keep each account's
  // rows together.
  std::sort(sums.begin(), sums.end(), [&](const ReceiptSum& a, const ReceiptSum& b) {
    const double pa = products.value(a.key[0]).priority, pb = products.value(b.key[0]).priority;
    if (pa != pb) return pa < pb;
    if (a.key[0] != b.key[0]) return a.key[0] < b.key[0];
    if (a.key[1] != b.key[1]) return a.key[1] < b.key[1];
    return a.payType < b.payType;
  });
  std::vector<SectionRow> out;
  for (const ReceiptSum& x : sums) {
    const QString name = products.value(x.key[0]).name;
    const bool sales = x.key[1] == QLatin1String("0");
    // The separator keeps name and kind apart in the key, and the kind gives the sales and the
    // security receipts of one product a row each.
    out.push_back({name + '\x1f' + x.key[1],
                   sales ? "Circulation (" + name + ")(SALES)" : "Circulation  (" + name + " ) (SECURITY)", x.payType,
                   x.amount});
  }
  return out;
}

}  // namespace

// The number format and the alignment reach from the header down to the sheet's row count at this
// moment.
void setCollectionSummarySheet(ReportSheet& s, const QString& productName, const QString& unitName) {
  collectionSummaryLayout().apply(s, {"ZQ - " + productName, unitName, "Collection Summary Report "});
  const int head = collectionSummaryLayout().headerRow();
  s.setNumberFormat({head, C::Cash, s.rowCount(), C::Marker}, "0.00");
  s.setAlignment({head, C::Cash, s.rowCount(), C::Marker}, HAlign::Right, VAlign::Centre);
  s.setActiveCell(1, 1);
}

// On a refusal the body is already emptied but the title is still the earlier one; the caller gets
// the reason in `refusal` and no rows.
CollectionSummaryOutcome buildCollectionSummary(Db& db, ReportSheet& s, const CollectionSummaryParams& p) {
  CollectionSummaryOutcome out;
  collectionSummaryLayout().clearBody(s);
  const WorkingYear& year = p.year;
  const QString master = year.masterDb, fin = year.finDb;
  // The outside tables are filled by another system; one missing stops the report before it starts.
  for (const char* table : {"circ_receipt", "advt_receipt"}) {
    if (!tableExists(db, master, table)) {
      out.refusal = "The table " + master + "." + table +
                    " of the outside receipts is not on the server: the collection summary cannot be built.   ";
      return out;
    }
  }
  collectionSummaryLayout().setTitle(s, "Collection Summary Report on " + shortDate(p.from));

  QHash<QString, ProductInfo> products;
  {
    enum Field { Code, Name, Priority };
    BulkReader q(db, "SELECT product_code, product_name, product_priority FROM " + qualified(fin, "productmaster"));
    while (q.next()) products.insert(q.text(Code), {q.text(Name), q.text(Priority).toDouble()});
  }
  Writer w(s);
  Totals circulation, general;
  // Two separate calls, so a product with receipts in both schemas shows one row for each, while
  // both add to the same totals.
  w.section(circulationRows(db, fin, products, p), circulation, true);
  w.section(circulationRows(db, master, products, p), circulation, true);

  std::vector<SectionRow> advertisements;
  {
    enum Field { Product, PayType, Amount };
    // One row per product and pay type, cancelled and flagged receipts left out, both end dates
    // included.
    BulkReader q(db,
                 "SELECT rec_product_code, rec_pay_type, SUM(rec_total) FROM " + qualified(master, "advt_receipt") +
                     " WHERE unit_code = ? AND rec_cancel_flag = 0 AND rec_use_flag = 0 AND rec_date BETWEEN ? AND ?"
                     " GROUP BY rec_product_code, rec_pay_type",
                 {p.unit, p.from, p.to});
    while (q.next())
      if (products.contains(q.text(Product)))
        advertisements.push_back({q.text(Product), "Advertisement(" + products.value(q.text(Product)).name + " )",
                                  q.toInt(PayType), Money::fromVariant(q.value(Amount))});
  }
  // The key still holds the product code here, which the priority lookup needs. It becomes the
  // name only after the sort, so neighbouring products of the same name then share one row.
  std::sort(advertisements.begin(), advertisements.end(), [&](const SectionRow& a, const SectionRow& b) {
    const double pa = products.value(a.key).priority, pb = products.value(b.key).priority;
    if (pa != pb) return pa < pb;
    if (a.key != b.key) return a.key < b.key;
    return a.payType < b.payType;
  });
  // The account is the product's name.
  for (SectionRow& x : advertisements) x.key = products.value(x.key).name;
  w.section(advertisements, circulation, false);
  // Covers the circulation receipts of both schemas and the advertisements.
  w.total("Total", circulation.cash, circulation.cheque);
  w.spacer();
  w.spacer();

  // Cancelled receipts count for this test but not for the sums below, so a span holding nothing
  // but cancelled ones still shows the heading and a total of 0.
  const bool anyGeneral = !db.scalar("SELECT 1 FROM " + qualified(fin, "circ_genreceipt") +
                                         " WHERE unit_code = ? AND grec_date BETWEEN ? AND ? LIMIT 1",
                                     {p.unit, p.from, p.to})
                               .isNull();
  if (anyGeneral) {
    // Takes the second of the two spacer rows, leaving one blank row above it.
    w.heading("General Receipts");
    std::vector<SectionRow> schemes;
    enum Field { SchemeCode, PayType, Amount, SchemeName };
    // Grouped by scheme code, so the name has to come through MAX. The section breaks on the name,
    // and neighbouring codes with the same name run into one row.
    BulkReader q(db,
                 "SELECT g.grec_scheme_code, g.grec_pay_type, SUM(g.grec_amount), MAX(s.scheme_name) FROM " +
                     qualified(fin, "circ_genreceipt") + " g JOIN " + qualified(fin, "circ_scheme") +
                     " s ON s.scheme_code = g.grec_scheme_code"
                     " WHERE g.unit_code = ? AND g.grec_date BETWEEN ? AND ? AND g.grec_cancel_flag = 0"
                     " GROUP BY g.grec_scheme_code, g.grec_pay_type ORDER BY g.grec_scheme_code, g.grec_pay_type",
                 {p.unit, p.from, p.to});
    while (q.next())
      schemes.push_back({q.text(SchemeName), q.text(SchemeName), q.toInt(PayType), Money::fromVariant(q.value(Amount))});
    w.section(schemes, general, true);
    w.total("Total", general.cash, general.cheque);
  }
  w.spacer();
  // Without general receipts `general` is still 0 and the grand total repeats the first one.
  w.total("Grand Total", circulation.cash + general.cash, circulation.cheque + general.cheque);
  // Scrolls so that the closing rows are in view: a last row of 30 puts row 18 at the top. Shorter
  // reports keep their position.
  if (w.row >= 16) s.setTopRow(w.row - 12);
  out.lastRow = w.row;
  return out;
}

}  // namespace circ
