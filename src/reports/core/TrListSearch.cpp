// The T R list (documents on leaves, grouped by promoter) and the T R search (one leaf traced).
#include <QSet>
#include <charconv>
#include <functional>
#include <string>
#include <unordered_set>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ListBlock.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "reports/core/TrBooks.h"

namespace circ {

namespace {

QString longDate(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

// A leaf column's numeric value: the list orders leaves by it (99 before 100).
QString leafNumber(const QString& column) { return "CAST(" + column + " AS DECIMAL(30,0))"; }

// The leaf column equal to the typed leaf number, as the entry windows store it (the leaf's own
// text), so that the leaf table's index finds it.
QString leafEquals(const QString& column, const QString& typed, QVariantList& params) {
  params << typed;
  return column + " = ?";
}

// One kind of document written on a leaf, as the list and the search read it: its tables (with
// the product or head and the agent joined), the leaf, promoter and date columns, its live
// condition and the columns both show.
struct DocKind {
  QString from, leaf, promoter, date, live, number, agentCode, agentName, productCode, product, payType, amount, serial;
  // Taken while written on a leaf for a promoter, live, within the period (two values bound).
  QString taken() const {
    return date + " BETWEEN ? AND ? AND " + leaf + " <> '' AND " + promoter + " <> '' AND " + live;
  }
};

// Receipt lines, post-dated cheque lines and general receipts (those of the previous and the
// current accounts year); `agentJoin` "JOIN" leaves out a line whose agent is missing.
QList<DocKind> documentKinds(const TrRecords& r, const QString& agentJoin) {
  const QString product = " JOIN " + r.fin("productmaster") + " pm ON pm.product_code = ";
  const QString agent = " " + agentJoin + " " + r.fin("circ_agmaster") +
                        " a ON a.agent_slno = %1 AND a.unit_code = d.unit_code";
  const QString agentName = "CONCAT(a.agent_name, ', ', a.agent_location)";
  return {
      {r.fin("circ_receipt") + " d" + product + "d.rec_product_code" + agent.arg("d.rec_agent_serialno"),
       "d.rec_tmp_rec_no", "d.rec_promoter_code", "d.rec_date", trLiveSql(TrDocument::ReceiptLine, "d"),
       "d.rec_master_no", "d.rec_agent_code", agentName, "d.rec_product_code", "pm.product_name", "d.rec_pay_type",
       "d.rec_total", "d.rec_agent_serialno"},
      {r.fin("circ_pdc") + " d" + product + "d.pdc_product_code" + agent.arg("d.pdc_agent_serialno"),
       "d.pdc_tmp_rec_no", "d.pdc_promoter_code", "d.created_date", trLiveSql(TrDocument::ChequeLine, "d"),
       "d.pdc_master_no", "d.pdc_agent_code", agentName, "d.pdc_product_code", "pm.product_name", "d.pdc_pay_type",
       "d.pdc_total", "d.pdc_agent_serialno"},
      {r.generalReceipts() + " d JOIN " + r.heads() + " h ON h.ac_code = d.grec_acc_code", "d.grec_tmp_rec_no",
       "d.grec_promoter_code", "d.grec_date", trLiveSql(TrDocument::GeneralReceipt, "d"), "d.grec_no", "''",
       "d.grec_party_name", "d.grec_acc_code", "h.ac_name", "d.grec_pay_type", "d.grec_amount", "''"},
  };
}

// The columns both read, in this order; `book` and `leaf` as each shows them.
QString documentSelect(const DocKind& k, const QString& book, const QString& leaf) {
  return "SELECT fp.unit_code AS tunit, " + k.promoter + " AS zcode, fp.promoter_name AS promoter, " + book +
         " AS book, " + leaf + " AS rcpt, " + k.number + " AS rcptno, " + k.date + " AS tdate, " + k.agentCode +
         " AS code, " + k.agentName + " AS name, " + k.productCode + " AS pcode, " + k.product + " AS product, " +
         k.payType + " AS pmode, " + k.amount + " AS amount, " + k.serial + " AS agserial FROM " + k.from;
}

// The rows of `sql`, a row identical in every column to one before it left out (here rather than
// by the server's UNION: its removal of duplicates over wide rows costs more than the reading).
std::vector<TrDocumentRow> readDocumentRows(Db& db, const QString& sql, const QVariantList& params) {
  std::vector<TrDocumentRow> out;
  QSet<QString> seen;
  BulkReader q(db, sql, params);
  const int n = q.columnCount();
  while (q.next()) {
    QString key;
    for (int c = 0; c < n; ++c) key += q.text(c) + QChar(0x1f);
    if (seen.contains(key)) continue;
    seen.insert(key);
    TrDocumentRow d;
    d.unit = q.text(0);
    d.promoterCode = q.text(1);
    d.promoterName = q.text(2);
    d.book = q.text(3);
    d.leaf = q.text(4);
    d.number = q.text(5);
    d.date = q.date(6);
    d.code = q.text(7);
    d.name = q.text(8);
    d.productCode = q.text(9);
    d.product = q.text(10);
    d.payType = q.toInt(11);
    d.amount = Money::parse(q.text(12));
    d.serial = q.text(13);
    out.push_back(d);
  }
  return out;
}

const QStringList kListHeaders{"Sl",   "Promoter Code", "Promoter Name", "Book No",        "TR No",
                               "Date", "Code",          "Agent | Client", "Product Code", "Product | Type",
                               "Mode", "Amount",        QString(),        "Agent Serial"};

}  // namespace

// ---- list

namespace {

// The list's kinds of row: heading and detail rows plain, total rows bold, all in Arial 8, the
// amounts right-aligned and centred.
enum TrListRow { Heading, Detail, SubTotal, GrandTotal };
constexpr int kListColumns = 14, kAmountColumn = 12, kMarkerColumn = 13;

std::vector<CellStyle> listLooks(bool bold) {
  CellStyle plain;
  plain.font = arial8(bold);
  std::vector<CellStyle> looks(kListColumns, plain);
  looks[kAmountColumn - 1].hAlign = HAlign::Right;
  looks[kAmountColumn - 1].vAlign = VAlign::Centre;
  return looks;
}

// A row's identity over every column read, twice hashed: rows alike in all their columns count
// once (the server's removal of duplicates over wide rows costs more than the reading).
struct RowPrint {
  size_t a = 0, b = 0;
  bool operator==(const RowPrint&) const = default;
};
struct RowPrintHash {
  size_t operator()(const RowPrint& p) const { return p.a ^ (p.b * 0x9E3779B97F4A7C15ULL); }
};
RowPrint printOf(const std::string& key) {
  size_t fnv = 1469598103934665603ULL;
  for (const char ch : key) fnv = (fnv ^ uchar(ch)) * 1099511628211ULL;
  return {std::hash<std::string>{}(key), fnv};
}

}  // namespace

TrList::TrList(Db& db, const QStringList& promoterCodes, const TrPeriod& period)
    : db_(db), promoters_(promoterCodes), period_(period) {}

bool TrList::build() {
  rows_.reset();
  documents_ = 0;
  amount_ = Money();
  // An empty promoter list or a reversed period reads nothing.
  if (!period_.valid() || promoters_.isEmpty()) return false;
  TrRecords r(db_, period_.year);
  const QString leaves = r.leaves(), promoters = r.promoters();
  QVariantList p;
  QStringList parts;
  for (const DocKind& k : documentKinds(r, "LEFT JOIN")) {
    p << period_.from << period_.to;
    parts << documentSelect(k, "t.temp_rec_no", "ABS(" + leafNumber(k.leaf) + ")") + " JOIN " + leaves +
                 " t ON t.rec_no = " + k.leaf + " JOIN " + promoters + " fp ON fp.promoter_code = " + k.promoter +
                 " WHERE " + k.taken() + " AND " + boundInList(k.promoter, promoters_, p);
  }
  // Leaves stand in their numeric order within a book (99 before 100); two promoters of one
  // name stay in groups of their own.
  BulkReader q(db_, parts.join(" UNION ALL ") + " ORDER BY promoter, zcode, book, rcpt, tdate, pcode", p);

  auto list = std::make_shared<ListBlock>(kListColumns);
  const std::vector<CellStyle> plain = listLooks(false), bold = listLooks(true);
  for (const auto* looks : {&plain, &plain, &bold, &bold}) list->addRowKind(*looks);
  // The columns read, in documentSelect's order: the texts (the leaf and the amount among them,
  // decimals) are compared and kept as the driver's bytes, the day and the pay type as values.
  enum { Unit, PromoterCode, PromoterName, Book, Leaf, Number, Date, Code, Name, ProductCode, Product, Mode, Amount, Serial };
  std::unordered_set<RowPrint, RowPrintHash> seen;
  std::string key;
  QHash<qint64, QByteArray> dates;  // a year's documents fall on a few hundred days
  const QByteArray modes[] = {trPayMode(0).toUtf8(), trPayMode(1).toUtf8(), trPayMode(2).toUtf8()};
  bool open = false;
  QByteArray group;
  Money groupSum;
  const auto closeGroup = [&] {
    list->startRow(SubTotal).text(4, u"Sub Total").number(kAmountColumn, groupSum.toDouble()).text(kMarkerColumn, u"st");
  };
  char serial[24];
  while (q.next()) {
    key.clear();
    for (int c = 0; c <= Serial; ++c) {
      if (c == Date) {
        const qint64 day = q.isNull(c) ? 0 : q.date(c).toJulianDay();
        key.append(reinterpret_cast<const char*>(&day), sizeof day);
      } else if (c == Mode) {
        const qint64 mode = q.integer(c);
        key.append(reinterpret_cast<const char*>(&mode), sizeof mode);
      } else {
        const QByteArrayView v = q.bytes(c);
        key.append(v.data(), size_t(v.size()));
      }
      key += '\x1f';
    }
    if (!seen.insert(printOf(key)).second) continue;
    const QByteArrayView code = q.bytes(PromoterCode);
    if (!open || code != QByteArrayView(group)) {
      if (open) closeGroup();
      open = true;
      group = code.toByteArray();
      groupSum = Money();
      // The group is headed by the promoter's name (a nameless promoter's heading stays empty).
      const QByteArrayView name = q.bytes(PromoterName);
      list->startRow(Heading);
      if (!name.isEmpty()) list->text(1, name);
      else if (code.isEmpty()) list->text(1, u"(none)");
    }
    ++documents_;
    const QByteArrayView amountText = q.bytes(Amount);
    const Money amount = Money::parse(QString::fromLatin1(amountText.data(), amountText.size()));
    groupSum += amount;
    amount_ += amount;
    const QDate day = q.date(Date);
    auto shown = dates.find(day.toJulianDay());
    if (shown == dates.end()) shown = dates.insert(day.toJulianDay(), longDate(day).toUtf8());
    const int mode = q.toInt(Mode);
    const auto end = std::to_chars(serial, serial + sizeof serial, documents_).ptr;
    list->startRow(Detail)
        .text(1, QByteArrayView(serial, end - serial))
        .text(2, code)
        .text(3, q.bytes(PromoterName))
        .text(4, q.bytes(Book))
        .text(5, q.bytes(Leaf))
        .text(6, QByteArrayView(*shown))
        .text(7, q.bytes(Code))
        .text(8, q.bytes(Name))
        .text(9, q.bytes(ProductCode))
        .text(10, q.bytes(Product))
        .text(11, QByteArrayView(modes[mode == 0 ? 0 : mode == 1 ? 1 : 2]))
        .number(kAmountColumn, amount.toDouble())
        .text(14, q.bytes(Serial));
  }
  if (open) {
    closeGroup();
    list->startRow(GrandTotal).text(4, u"Grand Total").number(kAmountColumn, amount_.toDouble()).text(kMarkerColumn, u"gt");
  }
  list->finish();
  if (documents_ > 0) rows_ = std::move(list);
  return true;
}

void TrList::writeLayout(ReportSheet& s, const QString& title) {
  trClearSheet(s);
  s.setColumnCount(14);
  s.setRowCount(2);
  s.setText(1, 1, title);
  for (int c = 0; c < kListHeaders.size(); ++c) s.setText(2, c + 1, kListHeaders[c]);
  s.setColumnWidth(1, 1000);
}

int TrList::write(ReportSheet& s) const {
  int last = 2;
  if (rows_) {
    s.setRows(3, rows_);
    last = 2 + rows_->rowCount();
  }
  // The list's own look: Arial 8 black, the headers and the total rows bold (the rows' own looks).
  s.setFont({1, 1, 2, 14}, arial8(true));
  s.fitColumnWidths(2, 14, 1, last);
  for (int c : {2, 3, 9, 13, 14}) s.setColumnWidth(c, 0);
  s.setTopRow(1);
  s.setLeftColumn(1);
  if (last > 2) {
    s.setActiveCell(3, 14);
    s.setFrozenRows(2);
  } else {
    s.setActiveCell(2, 14);
  }
  return last;
}

// ---- search

TrSearch::TrSearch(Db& db, const QString& leaf, const TrPeriod& period) : db_(db), leaf_(leaf.trimmed()), period_(period) {}

bool TrSearch::build() {
  docs_.clear();
  free_.reset();
  if (leaf_.isEmpty()) return false;
  TrRecords r(db_, period_.year);
  const QString promoters = r.promoters();
  // A general receipt standing identically in both accounts years shows once.
  QVariantList p;
  QStringList parts;
  for (const DocKind& k : documentKinds(r, "JOIN")) {
    p << period_.from << period_.to;
    parts << documentSelect(k, k.leaf, k.leaf) + " JOIN " + promoters + " fp ON fp.promoter_code = " + k.promoter +
                 " WHERE " + k.taken() + " AND " + leafEquals(k.leaf, leaf_, p);
  }
  docs_ = readDocumentRows(db_, parts.join(" UNION ALL ") + " ORDER BY tdate, rcptno, pcode", p);
  if (!docs_.empty()) return true;

  // No document: a leaf not marked used, of a book issued to a unit within the period.
  QVariantList fp;
  const QString cond = leafEquals("t.rec_no", leaf_, fp);
  fp << period_.from << period_.to;
  BulkReader q(db_,
               "SELECT t.unit_code, t.temp_rec_no, i.tmp_product_code, pm.product_name, i.promoter_code,"
               " p.promoter_name FROM " +
                   r.leaves() + " t LEFT JOIN " + r.issues() + " i ON i.tmp_book_no = t.temp_rec_no LEFT JOIN " +
                   r.unitBooks() + " ub ON ub.tmp_serialno = t.temp_rec_no LEFT JOIN " + r.fin("productmaster") +
                   " pm ON pm.product_code = i.tmp_product_code LEFT JOIN " + promoters +
                   " p ON p.promoter_code = i.promoter_code WHERE t.rec_util_flag = 0 AND " + cond +
                   " AND ub.tmp_date BETWEEN ? AND ? ORDER BY i.temp_date, t.unit_code LIMIT 1",
               fp);
  if (!q.next()) return false;
  TrFreeLeaf f;
  f.unit = q.text(0);
  f.book = q.text(1);
  f.productCode = q.text(2);
  f.product = q.text(3);
  f.promoterCode = q.text(4);
  f.promoterName = q.text(5);
  free_ = f;
  return true;
}

void TrSearch::writeLayout(ReportSheet& s, const QString& title) {
  trClearSheet(s);
  s.setColumnWidth(1, 0);
  s.setText(1, 2, title);
  const QStringList labels{"Unit", "Book No", "Product | Type", "Promoter", "Receipt No",
                           "Date", "Code",    "Agent | Client", "Mode",     "Amount"};
  for (int i = 0; i < labels.size(); ++i) s.setText(i + 2, 2, labels[i]);
  s.setFont({1, 1, s.rowCount(), std::max(s.columnCount(), 2)}, arial8(false));
  s.setFont({1, 1, 1, std::max(s.columnCount(), 2)}, arial8(true));
  s.fitColumnWidths(2, 5, 2, s.rowCount());
  s.setColumnWidth(1, 0);
  s.setTopRow(1);
  s.setLeftColumn(1);
  s.setActiveCell(s.rowCount(), s.columnCount());
  s.setFrozenRows(1);
}

void TrSearch::write(ReportSheet& s) const {
  int c = 2;
  for (const TrDocumentRow& f : docs_) {
    ++c;
    s.setText(2, c, f.unit);
    s.setText(3, c, f.leaf);
    s.setText(4, c, f.product);
    s.setText(5, c, f.promoterName);
    s.setText(6, c, f.number);
    s.setText(7, c, longDate(f.date));
    s.setText(8, c, f.code);
    s.setText(9, c, f.name);
    s.setText(10, c, trPayMode(f.payType));
    s.setNumber(11, c, f.amount.toDouble());
    s.setText(5, 1, f.promoterCode);
    s.setText(8, 1, f.serial);
  }
  if (free_) {
    s.setText(2, 3, free_->unit);
    s.setText(3, 3, free_->book);
    if (!free_->productCode.isEmpty()) {
      s.setText(4, 3, free_->product);
      s.setText(3, 1, free_->productCode);
    }
    if (!free_->promoterCode.isEmpty()) {
      s.setText(5, 3, free_->promoterName);
      s.setText(4, 1, free_->promoterCode);
    }
  }
  const int cols = std::max(s.columnCount(), 3);
  s.setFont({1, 1, s.rowCount(), cols}, arial8(false));
  s.setFont({1, 1, 1, cols}, arial8(true));
  s.fitColumnWidths(2, 5, 2, s.rowCount());
  s.setColumnWidth(1, 0);
  s.setTopRow(1);
  s.setLeftColumn(1);
  s.setActiveCell(s.rowCount(), s.columnCount());
  s.setFrozenRows(1);
}

}  // namespace circ
