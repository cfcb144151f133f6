#pragma once
// The temporary receipt (T R) books that units hand to field promoters, as the five T R reports
// read them: the unit books, the promoter issues and the leaves (kept in the current and the
// previous accounts schema, as the receipt windows keep them), and the documents written on the
// leaves (receipt lines and receipts, post-dated cheque lines and general receipts).
//
// Each report is a builder that runs a few grouped queries (figures joined to the promoter and
// book sets in SQL) and then writes its sheet; figures are placed by key (promoter and day, book,
// head), so a result whose promoter or book has no sheet row is left out, never misplaced.
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string_view>
#include <vector>

#include "common/core/WorkingContext.h"
#include "common/core/Money.h"
#include "common/core/SqlPart.h"

namespace circ {

class Db;
class ReportSheet;

// ---- shared pieces

// How the T R list and search show a pay type: 0 "Cash", 1 "Cheque", any other "DD".
QString trPayMode(int payType);
// The status report's money column of a pay type: cheques (1) under "Chq", all others "Cash".
inline bool trIsChequePay(int payType) { return payType == 1; }

// The documents that carry a leaf number.
enum class TrDocument { ReceiptLine, Receipt, ChequeLine, GeneralReceipt };
// The condition a document meets while it counts (alias: the table's alias): not cancelled; use
// flag 0 for receipts and cheque lines, whoever runs the report; a cheque line not yet turned
// into a receipt.
QString trLiveSql(TrDocument kind, const QString& alias);

// The period cut into at most `n` stretches of whole days, end to end (none when reversed).
std::vector<std::pair<QDate, QDate>> trDayStretches(const QDate& from, const QDate& to, int n);

// A leaf's or book's number as the server's text columns tell them apart (without regard to case
// or trailing blanks), from its stored bytes: those themselves when they hold no letter and end
// in no blank, as leaf numbers do, else their folded form kept in `folded`.
std::string_view trTextKey(QByteArrayView stored, QByteArray& folded);

// Empties a T R sheet, contents and formats, with no frozen panes and no headings.
void trClearSheet(ReportSheet& s);

// "Time taken to Finish Job - HH:MM:SS" for the time from `start` to `end`.
QString trElapsedText(const QDateTime& start, const QDateTime& end);

// The record sets the reports join, as derived tables over the accounts schemas that hold them.
class TrRecords {
 public:
  TrRecords(Db& db, WorkingYear year);
  // (tmp_serialno, tmp_date, tmp_unit_code, tmp_cancel_flag)
  QString unitBooks() const;
  // (tmp_book_no, unit_code, promoter_code, tmp_product_code, temp_date, tmp_start_no, tmp_end_no,
  //  rec_util_date, tmp_return_date, rec_cancel_flag)
  QString issues() const;
  // (temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date)
  QString leaves() const;
  // General receipts of the previous and the current accounts year (a row standing in both once).
  QString generalReceipts() const;
  // Each accounts schema's table of leaves, qualified (none when no schema holds it).
  QStringList leafTables() const;
  // The accounts schemas of the previous and the current year that hold `table`, asked once.
  QStringList schemasOf(const QString& table) const;
  // One row per promoter code of the circulation year: (promoter_code, promoter_name, unit_code).
  QString promoters() const;
  // One row per account head code of the current accounts year: (ac_code, ac_name, ac_sub_no).
  QString heads() const;
  QString fin(const QString& table) const;

 private:
  QString across(const QString& table, const QString& columns) const;
  Db& db_;
  WorkingYear year_;
  // The accounts schemas holding each table, asked once.
  mutable QHash<QString, QStringList> schemas_;
};

struct TrPromoter {
  QString code, name;
};
// The promoters holding a promoter issue of `unit` and `product` (empty: any), with a row in
// `fieldpromoter`, one per code; ordered by code, or by name then code.
// `year`: the year's schemas handed in.
QList<TrPromoter> trPromoters(Db& db, const QString& unit, const QString& product, bool byName,
                              const WorkingYear& year);

// The product box of the T R windows: the visible products by code.
QList<TrPromoter> trProducts(Db& db, const WorkingYear& year);

struct TrPeriod {
  QDate from, to;
  // The year's schemas the reports read, as the window handed them in.
  WorkingYear year;
  bool valid() const { return from.isValid() && to.isValid() && from <= to; }
};

// ---- book status

// The status sheet's columns in sheet order, named where they are laid out, written, totalled
// and read back; their headers and totals are declared once beside the writer.
namespace TrStatusCol {
enum : int {
  Serial = 1, Book, IssueDate, Unit, ReceivedDate, Product, PromoterCode, Promoter, PromoterDate, Balance, Completed,
  Returned, Cancelled, Used, Cash, Cheque, Pdc, Amount, Count = Amount
};
}  // namespace TrStatusCol

struct TrStatusRow {
  QString book, unit, product, promoterCode, promoterName, completed, returned;
  QDate issueDate, promoterDate;
  std::optional<qint64> balance, cancelled, used;
  std::optional<Money> cash, cheque, pdc, amount;
  bool issued = false;  // a live promoter issue fills the promoter columns
};

class TrBookStatus {
 public:
  TrBookStatus(Db& db, const QString& unit, const QString& product, const TrPeriod& period);
  // Runs the queries; the period limits only the money columns (a reversed one leaves them
  // empty). True when the run ended.
  bool build();
  const std::vector<TrStatusRow>& rows() const { return rows_; }
  // Title, headers, the book rows and (with at least one book) the totals row.
  static void writeLayout(ReportSheet& s, const TrPeriod& p);
  void write(ReportSheet& s) const;
  // A large unit's books are read in up to `stretches` stretches at once, of at least `books`
  // books each (fewer where the unit holds fewer); smaller ones show the stretches' edges.
  void setStretches(int stretches, int books) {
    stretches_ = stretches;
    booksPerStretch_ = books;
  }

 private:
  Db& db_;
  QString unit_, product_;
  TrPeriod period_;
  std::vector<TrStatusRow> rows_;
  int stretches_ = 3, booksPerStretch_ = 4000;
};

// ---- the two summaries: a pair of rows per promoter ("Number", "Amount") and the total pair

// The summaries' fixed columns; the day (daily) or group and head (product) columns follow from
// FirstFigure, then "Total" and "Cancel" (totalColumn(), cancelColumn()).
namespace TrSummaryCol {
enum : int { Serial = 1, Code, Name, Figure, FirstFigure, DailyGroup = FirstFigure, Brivo };
}  // namespace TrSummaryCol

struct TrCell {
  qint64 count = 0;
  Money amount;
};

class TrPromoterSummary {
 public:
  const QList<TrPromoter>& promoters() const { return promoters_; }
  QStringList promoterCodes() const;
  std::optional<qint64> cancelled(const QString& promoter) const;

 protected:
  TrPromoterSummary(Db& db, const QString& unit, const TrPeriod& period) : db_(db), unit_(unit), period_(period) {}
  void clearFigures();
  void add(const QString& promoter, const QString& key, qint64 n, Money a);
  std::optional<TrCell> cell(const QString& promoter, const QString& key) const;
  // Counts and sums of the documents of the sheet's promoters in the period: `select` gives the
  // promoter, the figure's key (as `key` turns it), the count and the amount, with "%1" where the
  // period, promoter and live conditions go; `more` are the values bound after those. With
  // `byStretches`, one statement per stretch of promoters (for a table with an index led by the
  // promoter); else one statement for them all. The statements wait for readPending.
  void readDocuments(const QString& select, const QString& promoterColumn, const QString& dateColumn,
                     const QString& live, const std::function<QString(const QString&)>& key, const QString& groupBy,
                     const QVariantList& more = {}, bool byStretches = false);
  // Leaves cancelled in the period, by the promoter holding their book (the leaf's unit, the
  // issue's product); a promoter without a sheet row is left out when written. It too waits.
  void readCancelled(const QString& product);
  // Runs the statements asked for since the last call at once, then adds their figures here.
  void readPending();
  // Rows from 3: the pairs, then the total pair; every figure added to its cell, the row's
  // Total column and the total rows; the fonts, widths and frozen panes of both summaries.
  // `totalCol`: the "Total" column after the figures', "Cancel" after it.
  void writePairs(ReportSheet& s, int totalCol, const QHash<QString, int>& columnOf) const;
  // Clears the sheet and writes the title and the first four headers.
  void startSheet(ReportSheet& s, const QString& title) const;

  Db& db_;
  QString unit_;
  TrPeriod period_;
  QList<TrPromoter> promoters_;

 private:
  // A statement asked for and the figures it read: (promoter, key, count, amount), or for the
  // cancelled leaves (promoter, "", count, none).
  struct Pending {
    QString sql;
    QVariantList params;
    std::function<QString(const QString&)> key;  // empty: the cancelled leaves
    // The promoters and keys each stored once (a year's figures repeat them by the thousand).
    struct Figure {
      int promoter, key;
      qint64 count;
      Money amount;
    };
    std::vector<Figure> figures;
    QStringList texts;
    QHash<QString, int> numberOf;
    int number(const QString& text) {
      auto it = numberOf.constFind(text);
      if (it == numberOf.cend()) {
        it = numberOf.insert(text, int(texts.size()));
        texts << text;
      }
      return *it;
    }
  };
  std::vector<std::shared_ptr<Pending>> pending_;
  QHash<QString, QHash<QString, TrCell>> cells_;
  QHash<QString, qint64> cancel_;
};

class TrDailySummary : public TrPromoterSummary {
 public:
  TrDailySummary(Db& db, const QString& unit, const QString& product, const QString& productName,
                 const TrPeriod& period);
  // The promoter rows (also for the empty layout).
  void loadPromoters();
  // The figures; false (nothing read) for a reversed period or no promoter.
  bool build();
  // Per promoter code and day, receipts + cheques + general receipts together.
  std::optional<TrCell> at(const QString& promoter, const QDate& day) const;
  // A day's column (0: outside the period), the "Total" after the days and "Cancel" after it.
  int dayColumn(const QDate& day) const;
  int totalColumn() const;
  int cancelColumn() const { return totalColumn() + 1; }
  // The layout and whatever figures were built.
  void write(ReportSheet& s) const;

 private:
  QString product_, productName_;
};

struct TrHead {
  QString code, name;
};

class TrProductSummary : public TrPromoterSummary {
 public:
  struct Groups {
    bool daily = true, brivo = true, schemes = true, otherIncome = false;
  };
  TrProductSummary(Db& db, const QString& unit, const TrPeriod& period, const Groups& groups);
  void loadLayout();  // promoters and head columns
  bool build();
  const QList<TrHead>& heads() const { return heads_; }
  // The k-th head's column (after the two groups') and the total after the heads.
  int headColumn(int k) const { return TrSummaryCol::Brivo + 1 + k; }
  int totalColumn() const { return headColumn(int(heads_.size())); }
  int cancelColumn() const { return totalColumn() + 1; }
  // Column keys: "D" daily group, "B" Brivo, or a head code.
  std::optional<TrCell> at(const QString& promoter, const QString& column) const { return cell(promoter, column); }
  void write(ReportSheet& s) const;

 private:
  void readGroup(bool brivo);
  Groups groups_;
  QList<TrHead> heads_;
};

// ---- list

// A document written on a leaf, as the list and the search show it.
struct TrDocumentRow {
  QString unit;  // the unit of its promoter
  QString promoterCode, promoterName;
  QString book;  // the list: the book the leaf belongs to; the search: the leaf as stored
  QString leaf;  // the list: the leaf's numeric value; the search: the leaf as stored
  QString number;  // receipt, cheque or general receipt number
  QDate date;
  QString code, name;  // agent code and "name, place", or no code and the party's name
  QString productCode, product;  // product, or the account head of a general receipt
  int payType = 0;
  Money amount;
  QString serial;  // the agent's serial number
};

class SheetRows;

// The list's columns in sheet order; their headers and looks are declared once beside the writer.
namespace TrListCol {
enum : int {
  Serial = 1, PromoterCode, PromoterName, Book, Leaf, Date, Code, Name, ProductCode, Product, Mode, Amount,
  Marker,  // the total rows' markers, hidden
  AgentSerial, Count = AgentSerial
};
}  // namespace TrListCol

class TrList {
 public:
  // `promoterCodes`: the promoters reported (the window's promoter box: one, or all it lists).
  TrList(Db& db, const QStringList& promoterCodes, const TrPeriod& period);
  // Reads the documents straight into the list's rows (grouped by promoter with "Sub Total" rows
  // and the "Grand Total"): a year of a large unit is hundreds of thousands of them.
  bool build();
  int documentCount() const { return documents_; }
  Money amount() const { return amount_; }
  static void writeLayout(ReportSheet& s, const QString& title);
  // Shows the rows on the sheet from row 3, as a block the sheet does not copy; returns the last row.
  int write(ReportSheet& s) const;
  // A large unit's receipt and cheque lines are read in stretches of about `lines` lines each,
  // and the rows laid out in pieces of at least `rows` documents (whole promoters); smaller
  // figures show the stretches' and pieces' edges.
  void setStretches(int lines, int rows) {
    linesPerStretch_ = lines;
    rowsPerPiece_ = rows;
  }
  // The leaves' books found here (true) or joined to each document on the server (false); unset,
  // as many leaves as the documents read tell.
  void setLeavesReadHere(std::optional<bool> here) { leavesReadHere_ = here; }

 private:
  Db& db_;
  QStringList promoters_;
  TrPeriod period_;
  std::shared_ptr<const SheetRows> rows_;
  int linesPerStretch_ = 40000, rowsPerPiece_ = 20000;
  std::optional<bool> leavesReadHere_;
  int documents_ = 0;
  Money amount_;
};

// ---- search

// The search sheet stands on its side: a row per field, a column per document found (or the free
// leaf) from FirstDocument; the hidden first column keeps the codes beside the names shown.
namespace TrSearchRow {
enum : int { Title = 1, Unit, Book, Product, Promoter, Number, Date, Code, Name, Mode, Amount, Last = Amount };
}  // namespace TrSearchRow
namespace TrSearchCol {
enum : int { Codes = 1, Label, FirstDocument };
}  // namespace TrSearchCol

struct TrFreeLeaf {
  QString unit, book, productCode, product, promoterCode, promoterName;
};

class TrSearch {
 public:
  TrSearch(Db& db, const QString& leaf, const TrPeriod& period);
  // The documents written on the leaf; when none, the free leaf. False when neither is found.
  bool build();
  const std::vector<TrDocumentRow>& documents() const { return docs_; }
  const std::optional<TrFreeLeaf>& freeLeaf() const { return free_; }
  static void writeLayout(ReportSheet& s, const QString& title);
  void write(ReportSheet& s) const;

 private:
  Db& db_;
  QString leaf_;
  TrPeriod period_;
  std::vector<TrDocumentRow> docs_;
  std::optional<TrFreeLeaf> free_;
};

}  // namespace circ
