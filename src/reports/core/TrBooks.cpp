#include "reports/core/TrBooks.h"

#include "accounts/core/AccountsSchemas.h"
#include "common/core/Db.h"
#include "common/core/DateFormat.h"
#include "common/core/DbBulk.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextIndex.h"
#include "copies/core/AgentStretches.h"
#include "copies/core/CopiesOnDate.h"
#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>
#include "common/core/WorkingContext.h"

namespace circ {

QString trPayMode(int payType) {
  if (payType == 0) return QStringLiteral("Cash");
  if (payType == 1) return QStringLiteral("Cheque");
  return QStringLiteral("DD");
}

QString trLiveSql(TrDocument kind, const QString& a) {
  switch (kind) {
    case TrDocument::ReceiptLine:
    case TrDocument::Receipt:
      return a + ".rec_cancel_flag = 0 AND " + a + ".rec_use_flag = 0";
    case TrDocument::ChequeLine:
      return a + ".pdc_cancel_flag = 0 AND " + a + ".pdc_use_flag = 0 AND " + a + ".pdc_transfer_flag = 0";
    case TrDocument::GeneralReceipt:
      return a + ".grec_cancel_flag = 0";
  }
  return QStringLiteral("1 = 1");
}

QString trElapsedText(const QDateTime& start, const QDateTime& end) {
  qint64 s = std::max<qint64>(0, start.secsTo(end));
  const QString t = QStringLiteral("%1:%2:%3")
                        .arg(s / 3600, 2, 10, QLatin1Char('0'))
                        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                        .arg(s % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("Time taken to Finish Job - ") + t;
}

std::vector<std::pair<QDate, QDate>> trDayStretches(const QDate& from, const QDate& to, int n) {
  std::vector<std::pair<QDate, QDate>> out;
  if (!from.isValid() || !to.isValid()) return out;
  const qint64 days = from.daysTo(to) + 1;
  const qint64 each = (days + n - 1) / n;
  for (QDate a = from; a <= to; a = a.addDays(each)) out.push_back({a, std::min(a.addDays(each - 1), to)});
  return out;
}

std::string_view trTextKey(QByteArrayView stored, QByteArray& folded) {
  bool plain = stored.isEmpty() || stored.back() != ' ';
  for (const char ch : stored)
    if (!plain || uchar(ch) >= 0x80 || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
      plain = false;
      break;
    }
  if (plain) return {stored.data(), size_t(stored.size())};
  folded = codeKey(QString::fromUtf8(stored)).toUtf8();
  return {folded.constData(), size_t(folded.size())};
}

void trClearSheet(ReportSheet& s) {
  s.setFrozenRows(0);
  s.setFrozenColumns(0);
  s.clearAll();
  s.setShowRowHeadings(false);
  s.setShowColumnHeadings(false);
}

// ---- record sets

TrRecords::TrRecords(Db& db, WorkingYear year) : db_(db), year_(std::move(year)) {}

QStringList TrRecords::schemasOf(const QString& table) const {
  auto known = schemas_.constFind(table);
  if (known == schemas_.cend()) known = schemas_.insert(table, accountsSchemas(db_, kPreviousYear | kCurrentYear, table, year_).schemas);
  return *known;
}

QString TrRecords::across(const QString& table, const QString& columns) const {
  QStringList parts;
  for (const QString& s : schemasOf(table)) parts << "SELECT " + columns + " FROM " + qualified(s, table);
  // No schema holds the table: an empty set of the same columns.
  if (parts.isEmpty()) return "(SELECT " + columns + " FROM " + qualified(year_.accDb, table) + " WHERE 0 = 1)";
  return "(" + parts.join(" UNION ") + ")";
}

QString TrRecords::unitBooks() const {
  return across("acc_unit_tmp_rec", "tmp_serialno, tmp_date, tmp_unit_code, tmp_cancel_flag");
}

QString TrRecords::issues() const {
  return across("acc_tmp_rec",
                "tmp_book_no, unit_code, promoter_code, tmp_product_code, temp_date, tmp_start_no, tmp_end_no,"
                " rec_util_date, tmp_return_date, rec_cancel_flag");
}

QString TrRecords::leaves() const {
  return across("acc_tmp_rec_trans", "temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date");
}

QStringList TrRecords::leafTables() const {
  QStringList out;
  for (const QString& s : schemasOf("acc_tmp_rec_trans")) out << qualified(s, "acc_tmp_rec_trans");
  return out;
}

QString TrRecords::generalReceipts() const {
  return across("acc_genreceipt",
                "unit_code, comp_code, grec_no, grec_date, grec_party_name, grec_acc_code, grec_pay_type, grec_amount,"
                " grec_tmp_rec_no, grec_promoter_code, grec_cancel_flag");
}

QString TrRecords::promoters() const {
  return "(SELECT promoter_code, MIN(promoter_name) AS promoter_name, MIN(unit_code) AS unit_code FROM " +
         fin("fieldpromoter") + " GROUP BY promoter_code)";
}

QString TrRecords::heads() const {
  return "(SELECT ac_code, MIN(ac_name) AS ac_name, MAX(ac_sub_no) AS ac_sub_no FROM " +
         qualified(year_.accDb, "acc_accountheads") + " GROUP BY ac_code)";
}

QString TrRecords::fin(const QString& table) const { return qualified(year_.finDb, table); }

QList<TrPromoter> trPromoters(Db& db, const QString& unit, const QString& product, bool byName,
                              const WorkingYear& year) {
  TrRecords r(db, year);
  QString sql = "SELECT p.promoter_code, p.promoter_name FROM " + r.issues() + " i JOIN " + r.promoters() +
                " p ON p.promoter_code = i.promoter_code WHERE 1 = 1";
  QVariantList params;
  if (!unit.isEmpty()) {
    sql += " AND i.unit_code = ?";
    params << unit;
  }
  if (!product.isEmpty()) {
    sql += " AND i.tmp_product_code = ?";
    params << product;
  }
  sql += " GROUP BY p.promoter_code, p.promoter_name ORDER BY ";
  sql += byName ? "p.promoter_name, p.promoter_code" : "p.promoter_code";
  QList<TrPromoter> out;
  BulkReader q(db, sql, params);
  enum { Code, Name };
  while (q.next()) out.append({q.text(Code), q.text(Name)});
  return out;
}

QList<TrPromoter> trProducts(Db& db, const WorkingYear& year) {
  QList<TrPromoter> out;
  QSqlQuery q = db.query("SELECT product_code, product_name FROM " + qualified(year.finDb, "productmaster") +
                         " WHERE product_isvisible = 0 ORDER BY product_code");
  enum { Code, Name };
  while (q.next()) out.append({q.value(Code).toString(), q.value(Name).toString()});
  return out;
}

namespace {

QString yy(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yy")); }
QString longDate(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")); }

// Arial 8 over the used range, the header rows bold.
void baseFonts(ReportSheet& s, int lastRow, int lastCol) {
  s.setFont({1, 1, std::max(lastRow, 1), std::max(lastCol, 1)}, arial8(false));
  s.setFont({1, 1, 2, std::max(lastCol, 1)}, arial8(true));
}

void freezeHeader(ReportSheet& s, int columns) {
  s.setTopRow(1);
  s.setLeftColumn(1);
  s.setActiveCell(3, 1);
  s.setFrozenRows(2);
  s.setFrozenColumns(columns);
}


// A document's date within the period, both days included.
QString between(const QString& column) { return column + " BETWEEN ? AND ?"; }

}  // namespace

// ---- book status


TrBookStatus::TrBookStatus(Db& db, const QString& unit, const QString& product, const TrPeriod& period)
    : db_(db), unit_(unit), product_(product), period_(period) {}

bool TrBookStatus::build() {
  rows_.clear();
  // The period limits the money columns alone: a reversed one still lists every book, its money
  // empty.
  TrRecords r(db_, period_.year);
  // The books of the unit (and, with a product, those handed out for it): one row per issue of
  // that product, one row for a book not handed out yet.
  QString from = " FROM " + r.unitBooks() + " ub LEFT JOIN " + r.issues() + " i ON i.tmp_book_no = ub.tmp_serialno";
  QString where = " WHERE ub.tmp_cancel_flag = 0";
  QVariantList bookParams;
  if (!product_.isEmpty()) {
    where += " AND i.tmp_product_code = ?";
    bookParams << product_;
  }
  if (!unit_.isEmpty()) {
    where += " AND ub.tmp_unit_code = ?";
    bookParams << unit_;
  }
  const QString books = "(SELECT DISTINCT ub.tmp_serialno" + from + where + ")";
  // Every leaf of the books is read once, and the documents of the period straight from their
  // leaf's index, unjoined: the money is matched to its leaf and book and summed here. Joined
  // on the server, each of a year's hundreds of thousands of lines costs a look-up in the
  // leaves and a row of a grouping table (the lines alone stream from their index).
  const QString leafSql = "SELECT t.temp_rec_no, t.rec_no, t.rec_util_flag, t.rec_cancel_flag FROM " + r.leaves() +
                          " t JOIN " + books + " bk ON bk.tmp_serialno = t.temp_rec_no"
                          // A free leaf counts for nothing but its book's having leaves, read apart.
                          " WHERE (t.rec_util_flag <> 0 OR t.rec_cancel_flag <> 0)";
  const QString withLeavesSql = "SELECT bk.tmp_serialno FROM " + books + " bk WHERE EXISTS (SELECT 1 FROM " + r.leaves() +
                                " t WHERE t.temp_rec_no = bk.tmp_serialno)";
  std::vector<QString> withLeaves;
  // A stretch of the books' leaves as read.
  struct BookLeaves {
    QString sql;
    QVariantList params;
    TextIndex books, usedLeaves;  // keys as the server tells them apart
    std::vector<qint64> cancelled, used;  // per book
    std::vector<std::pair<quint32, quint32>> bookOfUsedLeaf;  // (used leaf, book): a leaf may stand in two
    std::vector<quint32> firstOfLeaf;  // per used leaf, where its books begin in bookOfUsedLeaf
  };
  // A large unit's books are read in stretches of their numbers at once (each stretch holds
  // every leaf of its books), and the documents in stretches of days.
  QStringList bookBounds;
  {
    BulkReader q(db_, books.mid(1, books.size() - 2) + " ORDER BY 1", bookParams, 4096);
    QStringList all;
    while (q.next()) all << q.text(0);
    const qsizetype pieces = std::min<qsizetype>(stretches_, all.size() / std::max(booksPerStretch_, 1));
    for (qsizetype i = 1; i < pieces; ++i) bookBounds << all[all.size() * i / pieces];
  }
  std::vector<BookLeaves> leaves(size_t(bookBounds.size() + 1));
  for (qsizetype k = 0; k < qsizetype(leaves.size()); ++k) {
    const SqlPart stretch = inAgentStretch("bk.tmp_serialno", bookBounds, k);
    leaves[size_t(k)].sql = leafSql + (stretch.isEmpty() ? QString() : " AND " + stretch.sql);
    leaves[size_t(k)].params = bookParams + stretch.params;
  }
  // A money column of the sheet.
  enum MoneyColumn : quint8 { CashMoney, ChequeMoney, PdcMoney };
  struct LeafMoney {
    quint32 leaf;
    MoneyColumn column;
    Money amount;
  };
  struct DocumentMoney {
    int kind;  // receipt lines, cheques, general receipts
    QDate from, to;
    TextIndex leaves;
    std::vector<LeafMoney> lines;
  };
  std::vector<DocumentMoney> money;
  for (int kind = 0; kind < 3; ++kind)
    for (const auto& [from, to] : trDayStretches(period_.from, period_.to, kind == 0 && bookBounds.size() > 0 ? 2 : 1))
      money.push_back({kind, from, to, {}, {}});
  // Bound values come in the order they stand: the period, then nothing else.
  const QString moneySql[] = {
      "SELECT d.rec_tmp_rec_no, d.rec_pay_type, d.rec_total FROM " + r.fin("circ_receipt") + " d WHERE " +
          between("d.rec_date") + " AND " + trLiveSql(TrDocument::ReceiptLine, "d") + " AND d.rec_tmp_rec_no <> ''",
      // Every cheque not yet a receipt, whichever view entered it.
      "SELECT d.pdc_tmp_rec_no, 1, d.pdc_total FROM " + r.fin("circ_pdc") + " d WHERE " + between("d.created_date") +
          " AND d.pdc_cancel_flag = 0 AND d.pdc_transfer_flag = 0 AND d.pdc_tmp_rec_no <> ''",
      "SELECT d.grec_tmp_rec_no, d.grec_pay_type, d.grec_amount FROM " + r.generalReceipts() + " d WHERE " +
          between("d.grec_date") + " AND " + trLiveSql(TrDocument::GeneralReceipt, "d") +
          " AND d.grec_tmp_rec_no <> ''"};
  // The statements are made here, on the caller's connection (the schemas they span are asked
  // once), and only run on the reading connections.
  const QString promoters = r.promoters();
  std::vector<DbRead> reads;
  for (BookLeaves& stretch : leaves)
    reads.push_back([&stretch](Db& db) {
      BulkReader q(db, stretch.sql, stretch.params, 4096);
      enum { LeafBook, LeafNumber, UsedFlag, CancelFlag };
      QByteArray folded, lastBook;
      quint32 book = 0;
      while (q.next()) {
        // A book's leaves come one after another.
        const QByteArrayView stored = q.bytes(LeafBook);
        if (stretch.used.empty() || stored != lastBook) {
          book = stretch.books.id(trTextKey(stored, folded));
          lastBook = stored.toByteArray();
        }
        if (book >= stretch.used.size()) {
          stretch.used.resize(book + 1, 0);
          stretch.cancelled.resize(book + 1, 0);
        }
        const qint64 used = q.integer(UsedFlag), cancelled = q.integer(CancelFlag);
        stretch.cancelled[book] += cancelled != 0;
        stretch.used[book] += used != 0;
        if (used == 1 && cancelled == 0)
          stretch.bookOfUsedLeaf.push_back({stretch.usedLeaves.id(trTextKey(q.bytes(LeafNumber), folded)), book});
      }
      // The books of each used leaf, in the order of the leaves.
      std::sort(stretch.bookOfUsedLeaf.begin(), stretch.bookOfUsedLeaf.end());
      stretch.firstOfLeaf.assign(stretch.usedLeaves.size() + 1, 0);
      for (const auto& [leaf, book] : stretch.bookOfUsedLeaf) ++stretch.firstOfLeaf[leaf + 1];
      for (size_t i = 1; i < stretch.firstOfLeaf.size(); ++i) stretch.firstOfLeaf[i] += stretch.firstOfLeaf[i - 1];
    });
  reads.push_back([&](Db& db) {
    BulkReader q(db, withLeavesSql, bookParams, 4096);
    while (q.next()) withLeaves.push_back(q.text(0));
  });
  for (DocumentMoney& m : money)
    reads.push_back([&m, &moneySql](Db& db) {
      BulkReader q(db, moneySql[m.kind], {m.from, m.to}, 4096);
      enum { MoneyLeaf, PayType, Total };
      QByteArray folded;
      while (q.next()) {
        const MoneyColumn column = m.kind == 1 ? PdcMoney : trIsChequePay(q.toInt(PayType)) ? ChequeMoney : CashMoney;
        m.lines.push_back({m.leaves.id(trTextKey(q.bytes(MoneyLeaf), folded)), column, Money::parseBytes(q.bytes(Total))});
      }
    });
  reads.push_back([&](Db& db) {
    BulkReader q(db,
                 "SELECT ub.tmp_serialno, ub.tmp_date, ub.tmp_unit_code, p.promoter_code, i.tmp_product_code,"
                 " p.promoter_name, i.temp_date,"
                 " CAST(i.tmp_end_no AS DECIMAL(30,0)) - CAST(i.tmp_start_no AS DECIMAL(30,0)) + 1,"
                 " CASE WHEN i.rec_util_date IS NULL OR CAST(i.rec_util_date AS CHAR) LIKE '0000%' THEN 'NA'"
                 " ELSE DATE_FORMAT(i.rec_util_date, '%Y-%m-%d %H:%i:%s') END,"
                 " CASE WHEN i.tmp_return_date IS NULL OR CAST(i.tmp_return_date AS CHAR) LIKE '0000%' THEN 'NA'"
                 " ELSE DATE_FORMAT(i.tmp_return_date, '%Y-%m-%d %H:%i:%s') END" +
                     from + " LEFT JOIN " + promoters +
                     " p ON p.promoter_code = i.promoter_code AND i.rec_cancel_flag = 0" + where +
                     " ORDER BY ub.tmp_serialno, i.temp_date, i.promoter_code",
                 bookParams);
    // The select list's fields, in its order.
    enum { Book, IssueDate, Unit, PromoterCode, Product, PromoterName, PromoterDate, Leaves, Completed, Returned };
    while (q.next()) {
      TrStatusRow row;
      row.book = q.text(Book);
      row.issueDate = q.date(IssueDate);
      row.unit = q.text(Unit);
      row.issued = !q.isNull(PromoterCode);
      if (row.issued) {
        row.promoterCode = q.text(PromoterCode);
        row.product = q.text(Product);
        row.promoterName = q.text(PromoterName);
        row.promoterDate = q.date(PromoterDate);
        row.balance = q.integer(Leaves);
        if (q.text(Completed) != QLatin1String("NA")) row.completed = q.text(Completed);
        if (q.text(Returned) != QLatin1String("NA")) row.returned = q.text(Returned);
      }
      rows_.push_back(row);
    }
  });
  runReadsAtOnce(db_, reads);
  if (rows_.empty()) return true;

  // The first sheet row of each book takes its leaf counts and its money.
  TextIndex shown;
  std::vector<size_t> firstRow;
  {
    QByteArray folded, utf8;
    for (size_t i = 0; i < rows_.size(); ++i) {
      utf8 = rows_[i].book.toUtf8();
      if (shown.id(trTextKey(utf8, folded)) == firstRow.size()) firstRow.push_back(i);
    }
  }
  // Per stretch, the sheet row of each of its books (-1: none).
  std::vector<std::vector<qint64>> rowOfBook(leaves.size());
  for (size_t k = 0; k < leaves.size(); ++k) {
    const BookLeaves& stretch = leaves[k];
    rowOfBook[k].assign(stretch.books.size(), -1);
    for (quint32 b = 0; b < stretch.books.size(); ++b) {
      const qint64 at = shown.find(stretch.books.text(b));
      if (at < 0) continue;
      rowOfBook[k][b] = qint64(firstRow[size_t(at)]);
      TrStatusRow& row = rows_[firstRow[size_t(at)]];
      row.cancelled = row.cancelled.value_or(0) + stretch.cancelled[b];
      row.used = row.used.value_or(0) + stretch.used[b];
    }
  }
  // A book whose leaves are all free counts none used or cancelled.
  {
    QByteArray folded, utf8;
    for (const QString& book : withLeaves) {
      utf8 = book.toUtf8();
      const qint64 at = shown.find(trTextKey(utf8, folded));
      if (at < 0) continue;
      TrStatusRow& row = rows_[firstRow[size_t(at)]];
      row.cancelled = row.cancelled.value_or(0);
      row.used = row.used.value_or(0);
    }
  }
  for (const size_t i : firstRow) {
    TrStatusRow& row = rows_[i];
    if (row.cancelled) row.balance = row.balance.value_or(0) - *row.cancelled - *row.used;
  }
  for (DocumentMoney& m : money) {
    // Each leaf the documents name found once among each stretch's used leaves (-1: none).
    std::vector<std::vector<qint64>> usedLeaf(leaves.size(), std::vector<qint64>(m.leaves.size()));
    for (size_t k = 0; k < leaves.size(); ++k)
      for (quint32 l = 0; l < m.leaves.size(); ++l) usedLeaf[k][l] = leaves[k].usedLeaves.find(m.leaves.text(l));
    for (const LeafMoney& line : m.lines)
      for (size_t k = 0; k < leaves.size(); ++k) {
        const qint64 leaf = usedLeaf[k][line.leaf];
        if (leaf < 0) continue;
        const BookLeaves& stretch = leaves[k];
        for (quint32 i = stretch.firstOfLeaf[size_t(leaf)]; i < stretch.firstOfLeaf[size_t(leaf) + 1]; ++i) {
          const qint64 at = rowOfBook[k][stretch.bookOfUsedLeaf[i].second];
          if (at < 0) continue;
          TrStatusRow& row = rows_[size_t(at)];
          std::optional<Money>& cell =
              line.column == PdcMoney ? row.pdc : line.column == ChequeMoney ? row.cheque : row.cash;
          cell = cell.value_or(Money()) + line.amount;
          row.amount = row.amount.value_or(Money()) + line.amount;
        }
      }
  }
  return true;
}

namespace {

namespace S = TrStatusCol;

// How the status sheet's columns are headed and totalled, in sheet order; a width of 0 keeps a
// column out of sight, the others are fitted to their texts. The totals row counts the filled
// cells of a summed text column and sums the figures built (not read back) of a summed figure.
const QList<ReportColumn>& statusColumns() {
  constexpr int Hidden = 0, Fitted = 2000;
  static const QList<ReportColumn> c = namedColumns({
      {S::Serial, {.caption = "Sl", .width = 1000}},
      {S::Book, {.caption = "Book No", .width = Fitted}},
      {S::IssueDate, {.caption = "Issue Date", .width = Fitted, .summed = true}},
      {S::Unit, {.caption = "Unit", .width = Fitted}},
      {S::ReceivedDate, {.caption = "Received Date", .width = Fitted, .summed = true}},
      {S::Product, {.caption = "Product", .width = Fitted}},
      {S::PromoterCode, {.caption = "Prom_Code", .width = Hidden}},
      {S::Promoter, {.caption = "Promoter", .width = Fitted}},
      {S::PromoterDate, {.caption = "Prom Date", .width = Fitted, .summed = true}},
      {S::Balance, {.caption = "Balance", .width = Fitted, .number = true, .summed = true}},
      {S::Completed, {.caption = "Completed Date", .width = Fitted, .summed = true}},
      {S::Returned, {.caption = "Return Date", .width = Fitted, .summed = true}},
      {S::Cancelled, {.caption = "Cancellation", .width = Fitted, .number = true, .summed = true}},
      {S::Used, {.caption = "Used", .width = Fitted, .number = true, .summed = true}},
      {S::Cash, {.caption = "Cash", .width = Fitted, .number = true, .summed = true}},
      {S::Cheque, {.caption = "Chq", .width = Fitted, .number = true, .summed = true}},
      {S::Pdc, {.caption = "PDC", .width = Fitted, .number = true, .summed = true}},
      {S::Amount, {.caption = "Amount", .width = Fitted, .number = true, .summed = true}},
  });
  return c;
}

template <class T>
std::optional<double> shown(const std::optional<T>& v) {
  if (!v) return std::nullopt;
  if constexpr (std::is_same_v<T, Money>) return v->toDouble();
  else return double(*v);
}

// The figure a row puts in a figure column, where it has one.
std::optional<double> statusFigure(const TrStatusRow& r, int column) {
  switch (column) {
    case S::Balance: return shown(r.balance);
    case S::Cancelled: return shown(r.cancelled);
    case S::Used: return shown(r.used);
    case S::Cash: return shown(r.cash);
    case S::Cheque: return shown(r.cheque);
    case S::Pdc: return shown(r.pdc);
    case S::Amount: return shown(r.amount);
    default: return std::nullopt;
  }
}

void hideStatusColumns(ReportSheet& s) {
  for (int c = 1; c <= S::Count; ++c)
    if (statusColumns()[c - 1].width == 0) s.setColumnWidth(c, 0);
}

}  // namespace

void TrBookStatus::writeLayout(ReportSheet& s, const TrPeriod& p) {
  trClearSheet(s);
  s.setColumnCount(S::Count);
  s.setRowCount(2);
  s.setText(1, 1, "T R Status Report (" + yy(p.from) + " to " + yy(p.to) + ")");
  for (int c = 1; c <= S::Count; ++c) {
    s.setText(2, c, statusColumns()[c - 1].caption);
    s.setColumnWidth(c, statusColumns()[c - 1].width);
  }
  baseFonts(s, 2, S::Count);
  s.fitColumnWidths(S::Serial + 1, S::Count, 1, 2);
  hideStatusColumns(s);
  s.setActiveCell(2, 1);
  s.setTopRow(1);
}

void TrBookStatus::write(ReportSheet& s) const {
  writeLayout(s, period_);
  int r = 2;
  for (const TrStatusRow& row : rows_) {
    ++r;
    s.setText(r, S::Serial, QString::number(r - 2));
    s.setText(r, S::Book, row.book);
    s.setText(r, S::IssueDate, longDate(row.issueDate));
    s.setText(r, S::Unit, row.unit);
    if (row.issued) {
      s.setText(r, S::Product, row.product);
      s.setText(r, S::PromoterCode, row.promoterCode);
      s.setText(r, S::Promoter, row.promoterName);
      s.setText(r, S::PromoterDate, longDate(row.promoterDate));
      if (!row.completed.isEmpty()) s.setText(r, S::Completed, row.completed);
      if (!row.returned.isEmpty()) s.setText(r, S::Returned, row.returned);
    }
    for (int c = 1; c <= S::Count; ++c)
      if (statusColumns()[c - 1].number)
        if (const std::optional<double> v = statusFigure(row, c)) s.setNumber(r, c, *v);
  }
  const int last = r;
  if (last >= 3) {
    ++r;
    s.setText(r, S::Serial, "Total | Count");
    const QString R = QString::number(last);
    for (int c = 1; c <= S::Count; ++c) {
      const ReportColumn& look = statusColumns()[c - 1];
      if (!look.summed) continue;
      const QString col = ReportSheet::columnName(c);
      if (!look.number) {
        int n = 0;
        for (int i = 3; i <= last; ++i) n += s.isEmpty(i, c) ? 0 : 1;
        s.setFormula(r, c, "COUNTA(" + col + "3:" + col + R + ")", n);
      } else {
        double sum = 0;
        for (const TrStatusRow& row : rows_) sum += statusFigure(row, c).value_or(0);
        s.setFormula(r, c, "SUM(" + col + "3:" + col + R + ")", sum);
      }
    }
  }
  baseFonts(s, r, S::Count);
  s.setFont({r, 1, r, S::Count}, arial8(true));
  s.fitColumnWidths(S::Serial + 1, S::Count, 1, r);
  hideStatusColumns(s);
  s.setTopRow(1);
  if (last < 3) {
    s.setActiveCell(2, 1);
  } else {
    freezeHeader(s, S::Unit);
    s.setActiveCell(r, 1);
  }
}

// ---- the two summaries

QStringList TrPromoterSummary::promoterCodes() const {
  QStringList out;
  for (const TrPromoter& p : promoters_) out << p.code;
  return out;
}

std::optional<qint64> TrPromoterSummary::cancelled(const QString& promoter) const {
  if (!cancel_.contains(promoter)) return std::nullopt;
  return cancel_.value(promoter);
}

void TrPromoterSummary::clearFigures() {
  pending_.clear();
  cells_.clear();
  cancel_.clear();
}

void TrPromoterSummary::add(const QString& promoter, const QString& key, qint64 n, Money a) {
  TrCell& c = cells_[promoter][key];
  c.count += n;
  c.amount = c.amount + a;
}

std::optional<TrCell> TrPromoterSummary::cell(const QString& promoter, const QString& key) const {
  auto it = cells_.constFind(promoter);
  if (it == cells_.cend() || !it->contains(key)) return std::nullopt;
  return it->value(key);
}

void TrPromoterSummary::readDocuments(const QString& select, const QString& promoterColumn, const QString& dateColumn,
                                      const QString& live, const std::function<QString(const QString&)>& key,
                                      const QString& groupBy, const QVariantList& more, bool byStretches) {
  // Every group is one promoter's, so the promoters can be read in stretches: a list of a
  // thousand values or more the server turns into a joined table of values, and then groups the
  // whole year's documents through a temporary table on disk instead of along the promoter's
  // index. A table without such an index is scanned once for them all.
  QStringList codes = promoterCodes();
  codes.removeDuplicates();  // a promoter twice would be counted in two stretches
  const int stretch = byStretches ? 500 : int(std::max<qsizetype>(codes.size(), 1));
  for (int at = 0; at < codes.size(); at += stretch) {
    QVariantList p{period_.from, period_.to};
    const QString in = boundInList(promoterColumn, codes.mid(at, stretch), p);
    p << more;
    // Placed by key: no order needed.
    auto read = std::make_shared<Pending>();
    read->sql = select.arg(between(dateColumn) + " AND " + in + " AND " + live) + " GROUP BY " + groupBy + " ORDER BY NULL";
    read->params = p;
    read->key = key;
    pending_.push_back(std::move(read));
  }
}

void TrPromoterSummary::readPending() {
  std::vector<DbRead> reads;
  for (const auto& pending : pending_)
    reads.push_back([&read = *pending](Db& db) {
      BulkReader q(db, read.sql, read.params);
      // The fields the statement lists, in its order (the cancelled leaves: promoter and count).
      enum { Promoter, Key, Documents, Sum };
      while (q.next()) {
        const int promoter = read.number(q.text(Promoter));
        if (read.key)
          read.figures.push_back({promoter, read.number(q.text(Key)), q.integer(Documents), Money::parse(q.text(Sum))});
        else
          read.figures.push_back({promoter, 0, q.integer(1), Money()});
      }
    });
  runReadsAtOnce(db_, reads);
  const auto done = std::move(pending_);
  pending_.clear();
  for (const auto& read : done) {
    // Each key turned once.
    QStringList keys;
    if (read->key)
      for (const QString& t : read->texts) keys << read->key(t);
    for (const Pending::Figure& f : read->figures) {
      if (read->key) add(read->texts[f.promoter], keys[f.key], f.count, f.amount);
      else cancel_[read->texts[f.promoter]] += f.count;
    }
  }
}

void TrPromoterSummary::readCancelled(const QString& product) {
  TrRecords r(db_, period_.year);
  QString sql = "SELECT i.promoter_code, COUNT(t.rec_no) FROM " + r.leaves() + " t JOIN " + r.issues() +
                " i ON i.tmp_book_no = t.temp_rec_no WHERE t.rec_cancel_flag = 1 AND " + between("t.rec_status_date");
  QVariantList p{period_.from, period_.to};
  if (!product.isEmpty()) {
    sql += " AND i.tmp_product_code = ?";
    p << product;
  }
  if (!unit_.isEmpty()) {
    sql += " AND t.unit_code = ?";
    p << unit_;
  }
  auto read = std::make_shared<Pending>();
  read->sql = sql + " GROUP BY i.promoter_code";
  read->params = p;
  pending_.push_back(std::move(read));
}

namespace {
namespace Y = TrSummaryCol;
}  // namespace

void TrPromoterSummary::startSheet(ReportSheet& s, const QString& title) const {
  trClearSheet(s);
  s.setText(1, 1, title);
  s.setText(2, Y::Serial, "Sl");
  s.setText(2, Y::Code, "Promoter_Code");
  s.setText(2, Y::Name, "Promoter");
  s.setText(2, Y::Figure, QString());
}

namespace {

// A pair of summary rows summed before they are written: per column the number and the amount
// (none for the cancelled leaves, whose amount cell stays empty), each written once.
class PairSums {
 public:
  explicit PairSums(int columns)
      : number_(size_t(columns) + 1), amount_(size_t(columns) + 1), state_(size_t(columns) + 1, Unused) {}
  void add(int c, double n, std::optional<double> a) {
    if (state_[size_t(c)] == Unused) {
      state_[size_t(c)] = NumberOnly;
      filled_.push_back(c);
    }
    number_[size_t(c)] += n;
    if (a) {
      amount_[size_t(c)] += *a;
      state_[size_t(c)] = WithAmount;
    }
  }
  // Rows `r` and `r + 1`; then the sums start again.
  void write(ReportSheet& s, int r) {
    for (const int c : filled_) {
      s.setNumber(r, c, number_[size_t(c)]);
      if (state_[size_t(c)] == WithAmount) s.setNumber(r + 1, c, amount_[size_t(c)]);
      number_[size_t(c)] = amount_[size_t(c)] = 0;
      state_[size_t(c)] = Unused;
    }
    filled_.clear();
  }

 private:
  enum State : quint8 { Unused, NumberOnly, WithAmount };
  std::vector<double> number_, amount_;
  std::vector<State> state_;
  std::vector<int> filled_;  // in the order first added
};

}  // namespace

void TrPromoterSummary::writePairs(ReportSheet& s, int totalCol, const QHash<QString, int>& columnOf) const {
  const int cancelCol = totalCol + 1;
  s.setText(2, totalCol, "Total");
  s.setText(2, cancelCol, "Cancel");
  s.setColumnCount(cancelCol);
  const int T = 3 + 2 * int(promoters_.size());
  // Each cell is summed here and written once: a year of a large unit's figures is hundreds of
  // thousands of them, each also added to its row's total and to the total rows.
  PairSums row(cancelCol), total(cancelCol);
  int r = 3;
  for (int k = 0; k < promoters_.size(); ++k, r += 2) {
    const TrPromoter& p = promoters_[k];
    s.setText(r, Y::Serial, QString::number(k + 1));
    s.setText(r, Y::Code, p.code);
    s.setText(r, Y::Name, p.name);
    s.setText(r, Y::Figure, "Number");
    s.setText(r + 1, Y::Figure, "Amount");
    // Placed by key: a figure of a day or head without a column is not shown.
    auto cells = cells_.constFind(p.code);
    if (cells != cells_.cend()) {
      for (auto it = cells->cbegin(); it != cells->cend(); ++it) {
        const int fc = columnOf.value(it.key(), 0);
        if (fc == 0) continue;
        for (int x : {fc, totalCol}) {
          row.add(x, double(it->count), it->amount.toDouble());
          total.add(x, double(it->count), it->amount.toDouble());
        }
      }
    }
    if (auto n = cancelled(p.code)) {
      row.add(cancelCol, double(*n), std::nullopt);
      total.add(cancelCol, double(*n), std::nullopt);
    }
    row.write(s, r);
  }
  total.write(s, T);
  s.setText(T, Y::Name, "Total");
  s.setText(T, Y::Figure, "Number");
  s.setText(T + 1, Y::Figure, "Amount");
  const int R = T + 1;
  baseFonts(s, R, cancelCol);
  s.setFont({R - 1, 1, R, cancelCol}, arial8(true));
  s.setColumnWidth(Y::Serial, 1000);
  s.fitColumnWidths(Y::Code, cancelCol, 1, R);
  s.setColumnWidth(Y::Code, 0);
  freezeHeader(s, Y::Figure);
}

// ---- daily summary

TrDailySummary::TrDailySummary(Db& db, const QString& unit, const QString& product, const QString& productName,
                               const TrPeriod& period)
    : TrPromoterSummary(db, unit, period), product_(product), productName_(productName) {}

void TrDailySummary::loadPromoters() { promoters_ = trPromoters(db_, unit_, product_, false, period_.year); }

bool TrDailySummary::build() {
  clearFigures();
  if (!period_.valid() || promoters_.isEmpty()) return false;
  TrRecords r(db_, period_.year);
  const auto day = [](const QString& text) { return text; };
  readDocuments("SELECT d.rec_promoter_code, d.rec_date, COUNT(*), SUM(d.rec_total) FROM " +
                    r.fin("circ_receiptmaster") + " d WHERE %1",
                "d.rec_promoter_code", "d.rec_date", trLiveSql(TrDocument::Receipt, "d"), day,
                "d.rec_promoter_code, d.rec_date", {}, true);
  // A cheque split over several product lines counts once.
  readDocuments("SELECT m.pdc_promoter_code, d.created_date, COUNT(DISTINCT d.pdc_master_no), SUM(d.pdc_total) FROM " +
                    r.fin("circ_pdcmaster") + " m JOIN " + r.fin("circ_pdc") +
                    " d ON d.pdc_master_no = m.pdc_code AND d.unit_code = m.unit_code WHERE %1",
                "m.pdc_promoter_code", "d.created_date", trLiveSql(TrDocument::ChequeLine, "d"), day,
                "m.pdc_promoter_code, d.created_date");
  readDocuments("SELECT d.grec_promoter_code, d.grec_date, COUNT(*), SUM(d.grec_amount) FROM " + r.generalReceipts() +
                    " d WHERE %1",
                "d.grec_promoter_code", "d.grec_date", trLiveSql(TrDocument::GeneralReceipt, "d"), day,
                "d.grec_promoter_code, d.grec_date");
  readCancelled(product_);
  readPending();
  return true;
}

std::optional<TrCell> TrDailySummary::at(const QString& promoter, const QDate& day) const {
  return cell(promoter, sqlDate(day));
}

int TrDailySummary::dayColumn(const QDate& day) const {
  if (!period_.from.isValid() || !period_.to.isValid() || day < period_.from || day > period_.to) return 0;
  return Y::FirstFigure + int(period_.from.daysTo(day));
}

int TrDailySummary::totalColumn() const {
  const bool days = period_.from.isValid() && period_.to.isValid() && period_.from <= period_.to;
  return Y::FirstFigure + (days ? int(period_.from.daysTo(period_.to)) + 1 : 0);
}

void TrDailySummary::write(ReportSheet& s) const {
  QString title = "T R Summary Report | " + yy(period_.from) + " to " + yy(period_.to);
  if (!product_.isEmpty()) title += " | " + productName_;
  if (!unit_.isEmpty()) title += " | " + unit_;
  startSheet(s, title);
  QHash<QString, int> columnOf;
  for (QDate d = period_.from; d.isValid() && period_.to.isValid() && d <= period_.to; d = d.addDays(1)) {
    const int c = dayColumn(d);
    s.setText(2, c, QLocale::c().toString(d, QStringLiteral("d-M-yy")));
    columnOf.insert(sqlDate(d), c);
  }
  writePairs(s, totalColumn(), columnOf);
}

// ---- product summary

TrProductSummary::TrProductSummary(Db& db, const QString& unit, const TrPeriod& period, const Groups& groups)
    : TrPromoterSummary(db, unit, period), groups_(groups) {}

void TrProductSummary::loadLayout() {
  promoters_ = trPromoters(db_, unit_, QString(), false, period_.year);
  heads_.clear();
  if (!groups_.schemes && !groups_.otherIncome) return;
  QStringList conds;
  if (groups_.otherIncome) conds << "h.ac_code LIKE '11%'";
  if (groups_.schemes) conds << "(h.ac_code LIKE '4416%' AND h.ac_sub_no <> '')";
  TrRecords r(db_, period_.year);
  QSqlQuery q = db_.query("SELECT h.ac_code, h.ac_name FROM " + r.heads() +
                          " h WHERE h.ac_code NOT IN ('110000000000000', '441600000000000') AND (" +
                          conds.join(" OR ") + ") ORDER BY h.ac_code");
  enum { Code, Name };
  while (q.next()) heads_.append({q.value(Code).toString(), q.value(Name).toString()});
}

void TrProductSummary::readGroup(bool brivo) {
  TrRecords r(db_, period_.year);
  const QString product = brivo ? " = 'BRV'" : " <> 'BRV'";
  const QString column = brivo ? "B" : "D";
  const auto key = [column](const QString&) { return column; };
  // Distinct leaves of the receipts (an empty leaf number counts as one), then of the cheques.
  // The receipt lines in stretches of promoters, each a range of the lines' promoter index.
  readDocuments("SELECT d.rec_promoter_code, '', COUNT(DISTINCT d.rec_tmp_rec_no), SUM(d.rec_total) FROM " +
                    r.fin("circ_receipt") + " d WHERE %1 AND d.rec_product_code" + product,
                "d.rec_promoter_code", "d.rec_date", trLiveSql(TrDocument::ReceiptLine, "d"), key, "d.rec_promoter_code",
                {}, true);
  readDocuments("SELECT m.pdc_promoter_code, '', COUNT(DISTINCT d.pdc_tmp_rec_no), SUM(d.pdc_total) FROM " +
                    r.fin("circ_pdcmaster") + " m JOIN " + r.fin("circ_pdc") +
                    " d ON d.pdc_master_no = m.pdc_code AND d.unit_code = m.unit_code WHERE %1 AND d.pdc_product_code" +
                    product,
                "m.pdc_promoter_code", "d.created_date", trLiveSql(TrDocument::ChequeLine, "d"), key,
                "m.pdc_promoter_code");
}

bool TrProductSummary::build() {
  clearFigures();
  if (!period_.valid() || promoters_.isEmpty()) return false;
  if (groups_.daily) readGroup(false);
  if (groups_.brivo) readGroup(true);
  // No head qualifies: the general receipts are not read at all.
  if ((groups_.schemes || groups_.otherIncome) && !heads_.isEmpty()) {
    TrRecords r(db_, period_.year);
    QStringList heads;
    for (const TrHead& h : heads_) heads << h.code;
    QVariantList more;
    QString cond = boundInList("d.grec_acc_code", heads, more);
    if (!unit_.isEmpty()) {
      cond += " AND d.unit_code = ?";
      more << unit_;
    }
    readDocuments("SELECT d.grec_promoter_code, d.grec_acc_code, COUNT(d.grec_tmp_rec_no), SUM(d.grec_amount) FROM " +
                      r.generalReceipts() + " d WHERE %1 AND " + cond,
                  "d.grec_promoter_code", "d.grec_date", trLiveSql(TrDocument::GeneralReceipt, "d"),
                  [](const QString& head) { return head; }, "d.grec_promoter_code, d.grec_acc_code", more);
  }
  readCancelled(QString());
  readPending();
  return true;
}

void TrProductSummary::write(ReportSheet& s) const {
  QString title = "T R Summary Report | Product | " + yy(period_.from) + " to " + yy(period_.to);
  if (!unit_.isEmpty()) title += " | " + unit_;
  startSheet(s, title);
  s.setText(2, Y::DailyGroup, "Daily Group");
  s.setText(2, Y::Brivo, "Brivo");
  QHash<QString, int> columnOf{{"D", Y::DailyGroup}, {"B", Y::Brivo}};
  for (int k = 0; k < heads_.size(); ++k) {
    const int c = headColumn(k);
    s.setText(1, c, heads_[k].code);
    s.setText(2, c, heads_[k].name);
    columnOf.insert(heads_[k].code, c);
  }
  writePairs(s, totalColumn(), columnOf);
  // The head codes of row 1 do not show; an unticked group stays out of sight.
  s.setFontColour({1, Y::Code, 1, cancelColumn()}, SheetColor::White);
  if (!groups_.daily) s.setColumnWidth(Y::DailyGroup, 0);
  if (!groups_.brivo) s.setColumnWidth(Y::Brivo, 0);
}

}  // namespace circ
