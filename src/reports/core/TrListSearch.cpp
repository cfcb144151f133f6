// The T R list (documents on leaves, grouped by promoter) and the T R search (one leaf traced).
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <charconv>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/FreedMemory.h"
#include "common/core/ListBlock.h"
#include "common/core/NamedColumns.h"
#include "common/core/ParallelReads.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "common/core/TextIndex.h"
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

// One kind of document written on a leaf, as the list and the search read it: its table (read
// under the alias d) and the joins of the product or head and the agent, the leaf, promoter and
// date columns, its live condition and the columns both show.
struct DocKind {
  QString table, joins, leaf, promoter, date, live, number, agentCode, agentName, productCode, product, payType, amount,
      serial;
  // The table's primary key in order and its running number (empty: a set read whole).
  QStringList key;
  QString running;
  QString from() const { return table + " d" + joins; }
  // Taken while written on a leaf for a promoter, live, within the period (two values bound).
  QString taken() const {
    return date + " BETWEEN ? AND ? AND " + leaf + " <> '' AND " + promoter + " <> '' AND " + live;
  }
};

// Receipt lines, post-dated cheque lines and general receipts (those of the previous and the
// current accounts year); `agentJoin` "JOIN" leaves out a line whose agent is missing, an empty
// one joins no agent (the agent's name column reads the line's unit, by which, with the serial,
// the name is looked up).
QList<DocKind> documentKinds(const TrRecords& r, const QString& agentJoin) {
  const QString product = " JOIN " + r.fin("productmaster") + " pm ON pm.product_code = ";
  const QString agent = agentJoin.isEmpty() ? QString()
                                            : " " + agentJoin + " " + r.fin("circ_agmaster") +
                                                  " a ON a.agent_slno = %1 AND a.unit_code = d.unit_code";
  const QString agentName = agentJoin.isEmpty() ? "d.unit_code" : "CONCAT(a.agent_name, ', ', a.agent_location)";
  const auto withAgent = [&](const QString& serial) { return agent.isEmpty() ? agent : agent.arg(serial); };
  return {
      {r.fin("circ_receipt"), product + "d.rec_product_code" + withAgent("d.rec_agent_serialno"),
       "d.rec_tmp_rec_no", "d.rec_promoter_code", "d.rec_date", trLiveSql(TrDocument::ReceiptLine, "d"),
       "d.rec_master_no", "d.rec_agent_code", agentName, "d.rec_product_code", "pm.product_name", "d.rec_pay_type",
       "d.rec_total", "d.rec_agent_serialno", {"unit_code", "rec_product_code", "rec_no"}, "x_rec_no"},
      {r.fin("circ_pdc"), product + "d.pdc_product_code" + withAgent("d.pdc_agent_serialno"),
       "d.pdc_tmp_rec_no", "d.pdc_promoter_code", "d.created_date", trLiveSql(TrDocument::ChequeLine, "d"),
       "d.pdc_master_no", "d.pdc_agent_code", agentName, "d.pdc_product_code", "pm.product_name", "d.pdc_pay_type",
       "d.pdc_total", "d.pdc_agent_serialno", {"unit_code", "pdc_product_code", "pdc_no"}, "x_pdc_no"},
      {r.generalReceipts(), " JOIN " + r.heads() + " h ON h.ac_code = d.grec_acc_code", "d.grec_tmp_rec_no",
       "d.grec_promoter_code", "d.grec_date", trLiveSql(TrDocument::GeneralReceipt, "d"), "d.grec_no", "''",
       "d.grec_party_name", "d.grec_acc_code", "h.ac_name", "d.grec_pay_type", "d.grec_amount", "''", {}, {}},
  };
}

// The columns both read, in this order (DocField); `book` and `leaf` as each shows them.
enum DocField {
  FUnit, FPromoterCode, FPromoterName, FBook, FLeaf, FNumber, FDate, FCode, FName, FProductCode, FProduct, FMode,
  FAmount, FSerial
};
QString documentSelect(const DocKind& k, const QString& book, const QString& leaf) {
  return "SELECT fp.unit_code AS tunit, " + k.promoter + " AS zcode, fp.promoter_name AS promoter, " + book +
         " AS book, " + leaf + " AS rcpt, " + k.number + " AS rcptno, " + k.date + " AS tdate, " + k.agentCode +
         " AS code, " + k.agentName + " AS name, " + k.productCode + " AS pcode, " + k.product + " AS product, " +
         k.payType + " AS pmode, " + k.amount + " AS amount, " + k.serial + " AS agserial FROM " + k.from();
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
    // The fields kept as texts, each into its member.
    static constexpr std::pair<DocField, QString TrDocumentRow::*> kTexts[] = {
        {FUnit, &TrDocumentRow::unit},       {FPromoterCode, &TrDocumentRow::promoterCode},
        {FPromoterName, &TrDocumentRow::promoterName}, {FBook, &TrDocumentRow::book},
        {FLeaf, &TrDocumentRow::leaf},       {FNumber, &TrDocumentRow::number},
        {FCode, &TrDocumentRow::code},       {FName, &TrDocumentRow::name},
        {FProductCode, &TrDocumentRow::productCode}, {FProduct, &TrDocumentRow::product},
        {FSerial, &TrDocumentRow::serial}};
    TrDocumentRow d;
    for (const auto& [field, member] : kTexts) d.*member = q.text(field);
    d.date = q.date(FDate);
    d.payType = q.toInt(FMode);
    d.amount = Money::parse(q.text(FAmount));
    out.push_back(d);
  }
  return out;
}

namespace L = TrListCol;

// How the list's columns are headed, in sheet order; a width of 0 keeps a column out of sight, the
// others are fitted to their texts.
const QList<ReportColumn>& listColumns() {
  constexpr int Hidden = 0, Fitted = ReportSheet::kDefaultColumnWidth;
  static const QList<ReportColumn> c = namedColumns({
      {L::Serial, {"Sl", Fitted}},
      {L::PromoterCode, {"Promoter Code", Hidden}},
      {L::PromoterName, {"Promoter Name", Hidden}},
      {L::Book, {"Book No", Fitted}},
      {L::Leaf, {"TR No", Fitted}},
      {L::Date, {"Date", Fitted}},
      {L::Code, {"Code", Fitted}},
      {L::Name, {"Agent | Client", Fitted}},
      {L::ProductCode, {"Product Code", Hidden}},
      {L::Product, {"Product | Type", Fitted}},
      {L::Mode, {"Mode", Fitted}},
      {L::Amount, {"Amount", Fitted}},
      {L::Marker, {"", Hidden}},
      {L::AgentSerial, {"Agent Serial", Hidden}},
  });
  return c;
}

}  // namespace

// ---- list

namespace {

// The list's kinds of row: heading and detail rows plain, total rows bold, all in Arial 8, the
// amounts right-aligned and centred.
enum TrListRow { Heading, Detail, SubTotal, GrandTotal };

std::vector<CellStyle> listLooks(bool bold) {
  CellStyle plain;
  plain.font = arial8(bold);
  std::vector<CellStyle> looks(L::Count, plain);
  looks[L::Amount - 1].hAlign = HAlign::Right;
  looks[L::Amount - 1].vAlign = VAlign::Centre;
  return looks;
}

}  // namespace

TrList::TrList(Db& db, const QStringList& promoterCodes, const TrPeriod& period)
    : db_(db), promoters_(promoterCodes), period_(period) {}

namespace {

// A large unit's receipt and cheque lines are read in stretches of their primary key at once
// (about linesPerStretch lines each, at most this many a kind): a stretch of days would have the
// server walk the whole table for each.
constexpr int kMostKeyStretches = 24;

// The stretches of `k`'s table along its primary key, as conditions on its alias d with their
// values: rows sampled evenly along its running number, put in the key's order by the server,
// give the bounds; a stretch starts at its bound and ends before the next, so every row lies in
// exactly one. A kind without a key, or a table of fewer rows than a stretch, is one stretch.
// `lines`: the table's lines at most, as its running numbers tell (0 for a kind without them).
std::vector<std::pair<QString, QVariantList>> keyStretches(Db& db, const DocKind& k, int linesPerStretch,
                                                           qint64& lines) {
  std::vector<std::pair<QString, QVariantList>> out;
  lines = 0;
  if (k.key.size() == 3 && !k.running.isEmpty()) {
    const QList<QVariantList> ends =
        db.rows("SELECT MIN(" + k.running + "), MAX(" + k.running + ") FROM " + k.table);
    const qint64 first = ends.isEmpty() ? 0 : ends[0][0].toLongLong(), last = ends.isEmpty() ? 0 : ends[0][1].toLongLong();
    const qint64 span = ends.isEmpty() || ends[0][0].isNull() ? 0 : last - first + 1;
    lines = span;
    const int stretches = int(std::clamp<qint64>(span / std::max(linesPerStretch, 1), 1, kMostKeyStretches));
    if (stretches > 1) {
      const int samples = stretches * 8;
      QStringList picks;
      QVariantList at;
      for (int i = 0; i < samples; ++i) {
        picks << "(SELECT " + k.key.join(", ") + " FROM " + k.table + " WHERE " + k.running + " >= ? ORDER BY " +
                     k.running + " LIMIT 1)";
        at << first + span * i / samples;
      }
      // Samples that met the same row (after a gap in the numbers) count once.
      const QList<QVariantList> sampled = db.rows(picks.join(" UNION ") + " ORDER BY " + k.key.join(", "), at);
      std::vector<QVariantList> bounds;
      for (int i = 1; i < stretches; ++i) {
        const QVariantList& b = sampled.value(qsizetype(sampled.size()) * i / stretches);
        if (b.size() == 3 && (bounds.empty() || bounds.back() != b)) bounds.push_back(b);
      }
      // (a, b, c) >= (x, y, z) and (a, b, c) < (x, y, z) spelled out, which the server reads
      // as ranges of the key.
      const auto beyond = [&](const QVariantList& b, const char* op, const char* last, QVariantList& values) {
        values << b[0] << b[0] << b[1] << b[1] << b[2];
        return QString("(d.%1 %4 ? OR (d.%1 = ? AND (d.%2 %4 ? OR (d.%2 = ? AND d.%3 %5 ?))))")
            .arg(k.key[0], k.key[1], k.key[2], QLatin1String(op), QLatin1String(last));
      };
      for (size_t i = 0; i <= bounds.size(); ++i) {
        QVariantList values;
        QStringList conditions;
        if (i > 0) conditions << beyond(bounds[i - 1], ">", ">=", values);
        if (i < bounds.size()) conditions << beyond(bounds[i], "<", "<", values);
        out.push_back({" AND " + conditions.join(" AND "), values});
      }
    }
  }
  if (out.empty()) out.push_back({QString(), {}});
  return out;
}

// The texts a list reading keeps, each stored once in an index of its own (codes, names and
// amounts repeat over a year's documents), and the column each is read from: the leaf as stored
// (by which its books are found here) or its book (joined on the server), and the leaf as its
// numeric value (as the list shows and orders it).
enum ListText { TPromoter, TStored, TLeaf, TNumber, TCode, TName, TProduct, TAmount, TSerial, kListTexts };
// The columns of a list reading, in this order.
enum ListColumn { CPromoter, CStored, CLeaf, CNumber, CDate, CCode, CName, CProduct, CMode, CAmount, CSerial };
constexpr int kTextColumn[kListTexts] = {CPromoter, CStored, CLeaf, CNumber, CCode, CName, CProduct, CAmount, CSerial};

// One accounts year's leaves: the books of each leaf number as the server tells leaf numbers
// apart (a number may stand in several books).
struct LeafReading {
  QString table;
  TextIndex leaves;  // their keys, kept searchable
  TextIndex books;
  std::vector<qint32> firstOf;                    // per leaf key: its first entry
  std::vector<std::pair<quint32, qint32>> entries;  // a book and the leaf's next entry (-1: none)

  void read(Db& db) {
    BulkReader q(db, "SELECT rec_no, temp_rec_no FROM " + table, {}, 4096);
    QByteArray folded;
    qint64 lastBook = -1;
    while (q.next()) {
      const std::string_view key = trTextKey(q.bytes(0), folded);
      const quint32 leaf = leaves.id(key);
      if (leaf >= firstOf.size()) firstOf.resize(size_t(leaf) + 1, -1);
      // A book's leaves come one after another.
      const QByteArrayView book = q.bytes(1);
      const std::string_view bookText(book.data(), size_t(book.size()));
      if (lastBook < 0 || books.text(quint32(lastBook)) != bookText) lastBook = books.id(bookText);
      entries.push_back({quint32(lastBook), firstOf[leaf]});
      firstOf[leaf] = qint32(entries.size() - 1);
    }
    books.freeze();
    entries.shrink_to_fit();
  }
};

// An entry's book once its row is left out.
constexpr quint32 kLeftOutBook = std::numeric_limits<quint32>::max();

// The key under which the server tells a text apart, as bytes (codeKey's): ASCII folded here.
std::string serverKey(std::string_view t) {
  size_t n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  std::string out(t.substr(0, n));
  for (char& c : out) {
    if (uchar(c) >= 0x80) return codeKey(QString::fromUtf8(t.data(), qsizetype(t.size()))).toStdString();
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

// A leaf row standing in two accounts years alike as the server compares rows (its book written
// in another case or with a trailing blank, its unit, flags and day the same) is one row, as the
// union of the years' leaves takes it: the earlier year's book text stays, the later one's is
// left out. Only a book written in more than one way, in more than one year, can meet this
// (seldom any): those books' rows of every year are read again whole and compared here, so that
// the leaves' reading itself keeps its two columns.
void keepLeafRowsOnceAcrossYears(Db& db, const std::vector<std::unique_ptr<LeafReading>>& years) {
  if (years.size() < 2) return;
  // Per year, each book key's first text and whether the year writes it in more ways than one.
  struct Seen {
    std::string_view text;
    bool several = false;
  };
  std::vector<std::unordered_map<std::string, Seen>> seen(years.size());
  for (size_t y = 0; y < years.size(); ++y) {
    seen[y].reserve(years[y]->books.size());
    for (quint32 b = 0; b < years[y]->books.size(); ++b) {
      const std::string_view t = years[y]->books.text(b);
      auto [at, fresh] = seen[y].try_emplace(serverKey(t), Seen{t});
      if (!fresh && at->second.text != t) at->second.several = true;
    }
  }
  // Keys of books standing in more than one year and written in more than one way.
  std::unordered_set<std::string> variants;
  for (size_t y = 1; y < years.size(); ++y)
    for (const auto& [key, later] : seen[y])
      for (size_t x = 0; x < y; ++x) {
        const auto e = seen[x].find(key);
        if (e != seen[x].end() && (e->second.several || later.several || e->second.text != later.text)) {
          variants.insert(key);
          break;
        }
      }
  if (variants.empty()) return;
  const auto view = [](QByteArrayView v) { return std::string_view(v.data(), size_t(v.size())); };
  struct Row {
    std::string book, leaf;  // the book as stored, the leaf as the entries are keyed
    std::string alike;       // book, leaf, unit, flags and day as the server tells rows apart
  };
  std::vector<std::vector<Row>> rows(years.size());
  for (size_t y = 0; y < years.size(); ++y) {
    QStringList books;
    std::unordered_set<std::string> asked;  // the server's list meets their other spellings too
    for (quint32 b = 0; b < years[y]->books.size(); ++b) {
      const std::string_view t = years[y]->books.text(b);
      if (!variants.count(serverKey(t))) continue;
      books << QString::fromUtf8(t.data(), qsizetype(t.size()));
      asked.emplace(t);
    }
    if (books.isEmpty()) continue;
    // Many books are read with the whole table (a list of thousands of values costs more).
    QVariantList p;
    BulkReader q(db,
                 "SELECT temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date FROM " +
                     years[y]->table + (books.size() > 500 ? QString() : " WHERE " + boundInList("temp_rec_no", books, p)),
                 p, 4096);
    QByteArray folded;
    while (q.next()) {
      std::string book(view(q.bytes(0)));
      if (!asked.count(book)) continue;
      std::string leaf(trTextKey(q.bytes(1), folded));
      const QDate day = q.date(5);
      std::string alike = serverKey(book) + '\x1f' + leaf + '\x1f' + serverKey(view(q.bytes(2))) + '\x1f' +
                          std::to_string(q.integer(3)) + '\x1f' + std::to_string(q.integer(4)) + '\x1f' +
                          (q.isNull(5) ? std::string("-") : day.isValid() ? std::to_string(day.toJulianDay()) : "0");
      rows[y].push_back({std::move(book), std::move(leaf), std::move(alike)});
    }
  }
  std::unordered_set<std::string> earlier;  // the rows of the years before
  for (size_t y = 1; y < years.size(); ++y) {
    for (const Row& row : rows[y - 1]) earlier.insert(row.alike);
    // Per leaf and book text of the year: whether one of its rows is no earlier year's row.
    std::map<std::pair<std::string, std::string>, bool> kept;
    for (const Row& row : rows[y]) {
      bool& k = kept[{row.leaf, row.book}];
      k = k || !earlier.count(row.alike);
    }
    LeafReading& leaves = *years[y];
    std::unordered_map<std::string_view, quint32> bookIds;  // the books' lookup is gone once read
    for (quint32 b = 0; b < leaves.books.size(); ++b) bookIds.emplace(leaves.books.text(b), b);
    for (const auto& [at, isKept] : kept) {
      if (isKept) continue;
      const qint64 leaf = leaves.leaves.find(at.first);
      const auto book = bookIds.find(at.second);
      if (leaf < 0 || book == bookIds.end()) continue;
      for (qint32 e = leaves.firstOf[size_t(leaf)]; e >= 0; e = leaves.entries[size_t(e)].second)
        if (leaves.entries[size_t(e)].first == book->second) leaves.entries[size_t(e)].first = kLeftOutBook;
    }
  }
}

// A leaf's numeric value as the server writes a whole decimal: shorter is smaller.
bool leafBefore(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return std::string_view(a.data(), size_t(a.size())) < std::string_view(b.data(), size_t(b.size()));
}

// One reading's documents as read: a row a run of text numbers, its day and pay type as values.
struct ListReading {
  QString sql;
  QVariantList params;
  bool agents = false;  // the name column holds the line's unit: the agent is found by it and the serial
  bool heads = false;   // the product column holds an account head
  bool books = false;   // the stored leaf's column holds its book, joined on the server
  std::array<TextIndex, kListTexts> texts;
  std::vector<quint32> ids;  // rows x kListTexts
  std::vector<qint32> days, modes;
  std::vector<Money> amounts;  // per amount text
  size_t size() const { return days.size(); }
  quint32 id(size_t row, int text) const { return ids[row * kListTexts + size_t(text)]; }
  QByteArrayView field(size_t row, int text) const {
    const std::string_view t = texts[size_t(text)].text(id(row, text));
    return QByteArrayView(t.data(), qsizetype(t.size()));
  }

  void read(Db& db) {
    BulkReader q(db, sql, params);
    std::array<qint64, kListTexts> last;
    last.fill(-1);
    while (q.next()) {
      days.push_back(q.isNull(CDate) ? 0 : qint32(q.date(CDate).toJulianDay()));
      modes.push_back(qint32(q.integer(CMode)));
      for (int t = 0; t < kListTexts; ++t) {
        const QByteArrayView v = q.bytes(kTextColumn[t]);
        const std::string_view text(v.data(), size_t(v.size()));
        // A text like the row's before (the line's unit, a product) is not looked up again.
        if (last[t] < 0 || texts[t].text(quint32(last[t])) != text) last[t] = texts[t].id(text);
        ids.push_back(quint32(last[t]));
      }
    }
    for (TextIndex& t : texts) t.freeze();
    ids.shrink_to_fit();
    days.shrink_to_fit();
    modes.shrink_to_fit();
    amounts.reserve(texts[TAmount].size());
    for (quint32 a = 0; a < texts[TAmount].size(); ++a) {
      const std::string_view t = texts[TAmount].text(a);
      amounts.push_back(Money::parseBytes(QByteArrayView(t.data(), qsizetype(t.size()))));
    }
  }
};

// Per index, the rank of each of its texts over all of them in the order the server sorts its
// text columns (texts alike rank alike).
std::vector<std::vector<int>> textRanks(const std::vector<const TextIndex*>& indexes) {
  struct Seen {
    QString text;
    size_t reading;
    quint32 id;
  };
  std::vector<Seen> seen;
  std::vector<std::vector<int>> out(indexes.size());
  for (size_t k = 0; k < indexes.size(); ++k) {
    const TextIndex& texts = *indexes[k];
    out[k].assign(texts.size(), -1);
    for (quint32 id = 0; id < texts.size(); ++id) {
      const std::string_view t = texts.text(id);
      seen.push_back({QString::fromUtf8(t.data(), qsizetype(t.size())), k, id});
    }
  }
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return compareCodeText(a.text, b.text) < 0; });
  int rank = -1;
  for (size_t n = 0; n < seen.size(); ++n) {
    if (n == 0 || seen[n].text != seen[n - 1].text) ++rank;
    out[seen[n].reading][seen[n].id] = rank;
  }
  return out;
}

// Texts found by a code as the server matches it (promoters, products, heads, agents): each
// name stored once, numbered by its place here.
struct NamesByCode {
  QHash<QString, int> numberOf;
  std::vector<QByteArray> names;
  void add(const QString& key, QByteArrayView name) {
    if (numberOf.contains(key)) return;
    numberOf.insert(key, int(names.size()));
    names.push_back(name.toByteArray());
  }
  int find(const QString& key) const { return numberOf.value(key, -1); }
};

// work(0) .. work(n - 1) on a few threads at once, each taking the next left.
void onThreads(size_t n, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  const auto take = [&] {
    for (size_t i = next++; i < n; i = next++) work(i);
  };
  std::vector<std::jthread> threads;
  for (size_t t = 1; t < std::min<size_t>(n, size_t(kPooledReadConnections + 1)); ++t) threads.emplace_back(take);
  take();
}

// The agent's key: the line's unit and serial as the server tells them apart.
QString agentKey(QByteArrayView unit, QByteArrayView serial) {
  return codeKey(QString::fromUtf8(unit)) + QChar(0x1f) + codeKey(QString::fromUtf8(serial));
}

}  // namespace

bool TrList::build() {
  rows_.reset();
  documents_ = 0;
  amount_ = Money();
  // An empty promoter list or a reversed period reads nothing.
  if (!period_.valid() || promoters_.isEmpty()) return false;
  TrRecords r(db_, period_.year);
  const QString promoters = r.promoters();

  // The promoters in the list's order (by name, then code), as the server orders them, with the
  // names that head their groups; a document whose promoter is not among them is not listed, as
  // the join to the promoters left it out.
  NamesByCode promoterNames;  // numbered by rank
  {
    QVariantList p;
    BulkReader q(db_, "SELECT fp.promoter_code, fp.promoter_name FROM " + promoters + " fp WHERE " +
                          boundInList("fp.promoter_code", promoters_, p) + " ORDER BY fp.promoter_name, fp.promoter_code",
                 p);
    while (q.next()) promoterNames.add(codeKey(q.text(0)), q.bytes(1));
  }

  // The documents unsorted, each without its book or its promoter's, product's or head's name
  // (the leaves' books and the names read once beside them: joined per line they cost the server
  // more than the line, the leaves' three quarters of all its work), the receipt and
  // cheque lines a stretch of their key each, all at once: the server's sort of a year's wide
  // rows through a temporary table on disk costs several times the reading; they are put in the
  // list's order here.
  std::vector<std::unique_ptr<ListReading>> readings;
  const QList<DocKind> kinds = documentKinds(r, QString());
  std::vector<std::vector<std::pair<QString, QVariantList>>> stretchesOf;
  qint64 lines = 0;
  for (const DocKind& kind : kinds) {
    qint64 n = 0;
    stretchesOf.push_back(keyStretches(db_, kind, linesPerStretch_, n));
    lines += n;
  }
  // The leaves' books are found here when the leaves are not many more than the documents (the
  // lines of the listed promoters' share of all promoters); else, as for a few promoters or a
  // unit among many, each document is joined to its leaf on the server.
  bool leavesHere = false;
  if (leavesReadHere_) {
    leavesHere = *leavesReadHere_;
  } else if (!promoterNames.names.empty()) {
    qint64 leafRows = 0;
    for (const QString& schema : r.schemasOf("acc_tmp_rec_trans"))
      leafRows += db_.scalar("SELECT TABLE_ROWS FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"
                             " AND TABLE_NAME = 'acc_tmp_rec_trans'",
                             {schema})
                      .toLongLong();
    const qint64 all = db_.scalar("SELECT COUNT(*) FROM " + promoters + " fp").toLongLong();
    const double share = double(promoterNames.names.size()) / double(std::max<qint64>(all, 1));
    leavesHere = double(leafRows) <= 2.0 * share * double(lines);
  }
  for (int k = 0; k < kinds.size(); ++k) {
    const DocKind& kind = kinds[k];
    const QString select = "SELECT " + kind.promoter + ", " + (leavesHere ? kind.leaf : QString("t.temp_rec_no")) +
                           ", ABS(" + leafNumber(kind.leaf) + "), " + kind.number + ", " + kind.date + ", " +
                           kind.agentCode + ", " + kind.agentName + ", " + kind.productCode + ", " + kind.payType +
                           ", " + kind.amount + ", " + kind.serial + " FROM " + kind.table + " d" +
                           (leavesHere ? QString() : " JOIN " + r.leaves() + " t ON t.rec_no = " + kind.leaf) +
                           " WHERE " + kind.taken();
    for (const auto& [stretch, values] : stretchesOf[size_t(k)]) {
      auto reading = std::make_unique<ListReading>();
      reading->agents = k != 2;
      reading->heads = k == 2;
      reading->books = !leavesHere;
      reading->params << period_.from << period_.to;
      reading->sql = select + " AND " + boundInList(kind.promoter, promoters_, reading->params) + stretch;
      reading->params << values;
      readings.push_back(std::move(reading));
    }
  }
  // Every agent's "name, place" by unit and serial (the list's lines name agents of any unit),
  // the products' and the heads' names by code.
  NamesByCode agentNames, productNames, headNames;
  std::vector<DbRead> reads;
  // Each accounts year's leaves, the longest readings, first.
  std::vector<std::unique_ptr<LeafReading>> leafReadings;
  for (const QString& table : leavesHere ? r.leafTables() : QStringList()) {
    leafReadings.push_back(std::make_unique<LeafReading>());
    leafReadings.back()->table = table;
    reads.push_back([&leaves = *leafReadings.back()](Db& db) { leaves.read(db); });
  }
  // The general receipts, read whole, and the cheque lines go first: the pool takes the
  // readings in the order listed, and the receipt lines' stretches are no longer than they.
  for (auto at = readings.rbegin(); at != readings.rend(); ++at)
    reads.push_back([&reading = **at](Db& db) { reading.read(db); });
  reads.push_back([&, agents = r.fin("circ_agmaster"), products = r.fin("productmaster"), heads = r.heads()](Db& db) {
    BulkReader a(db, "SELECT unit_code, agent_slno, CONCAT(agent_name, ', ', agent_location) FROM " + agents);
    while (a.next()) agentNames.add(agentKey(a.bytes(0), a.bytes(1)), a.bytes(2));
    BulkReader p(db, "SELECT product_code, product_name FROM " + products);
    while (p.next()) productNames.add(codeKey(p.text(0)), p.bytes(1));
    BulkReader h(db, "SELECT ac_code, ac_name FROM " + heads + " h");
    while (h.next()) headNames.add(codeKey(h.text(0)), h.bytes(1));
  });
  runReadsAtOnce(db_, reads);
  keepLeafRowsOnceAcrossYears(db_, leafReadings);
  // What the readings' driver results took goes back before the rows are placed, most of it freed
  // on other threads than those that place them.
  releaseFreedMemory();

  // The list's order: promoter (by name, then code), book, leaf by its value, day, product.
  const auto indexesOf = [&](int text) {
    std::vector<const TextIndex*> out;
    for (const auto& reading : readings) out.push_back(&reading->texts[size_t(text)]);
    return out;
  };
  // The books as each year's leaves or each reading hold them.
  std::vector<const TextIndex*> bookIndexes;
  for (const auto& leaves : leafReadings) bookIndexes.push_back(&leaves->books);
  if (!leavesHere) bookIndexes = indexesOf(TStored);
  const auto codeRank = textRanks(indexesOf(TPromoter)), productRank = textRanks(indexesOf(TProduct)),
             bookRank = textRanks(bookIndexes);
  // A book's text by its rank: the index holding it and its number there.
  std::vector<std::pair<quint32, quint32>> bookOfRank;
  for (quint32 y = 0; y < bookRank.size(); ++y)
    for (quint32 id = 0; id < bookRank[y].size(); ++id) {
      if (bookOfRank.size() <= size_t(bookRank[y][id])) bookOfRank.resize(size_t(bookRank[y][id]) + 1);
      bookOfRank[size_t(bookRank[y][id])] = {y, id};
    }
  const auto bookText = [&](int rank) -> QByteArrayView {
    const auto [y, id] = bookOfRank[size_t(rank)];
    const std::string_view t = bookIndexes[y]->text(id);
    return QByteArrayView(t.data(), qsizetype(t.size()));
  };
  // Per reading and text, the promoter's rank, the product's or head's name and, per unit and
  // serial, the agent's name (-1: none).
  const auto numbersOf = [](const TextIndex& texts, const NamesByCode& names) {
    std::vector<int> out(texts.size());
    for (quint32 id = 0; id < texts.size(); ++id) {
      const std::string_view t = texts.text(id);
      out[id] = names.find(codeKey(QString::fromUtf8(t.data(), qsizetype(t.size()))));
    }
    return out;
  };
  // A leaf's value below its length.
  constexpr quint64 kLeafValue = (1ULL << 56) - 1;
  // Each row's place as numbers, compared without a look back into the readings: a leaf of up to
  // 16 digits as its length and value (the leaves are whole decimals as the server writes them,
  // so shorter is smaller); where any is longer, leaves are compared as texts; a row for each of
  // its leaf's books. A row whose leaf, promoter, product or head is not found is left out, as
  // the joins left it out.
  struct Place {
    quint64 leaf;
    qint32 promoter, code, book, day, product;
    quint16 reading;
    quint32 row;
  };
  std::vector<std::vector<int>> rank(readings.size()), product(readings.size()), agent(readings.size());
  std::vector<std::vector<Place>> placesOf(readings.size());
  std::vector<char> numericLeaves(readings.size(), 1);
  // Whether every leaf is written as its value's own digits would be (no leading zero), so that
  // the list shows it from its value.
  std::vector<char> plainLeaves(readings.size(), 1);
  onThreads(readings.size(), [&](size_t k) {
    const ListReading& reading = *readings[k];
    rank[k] = numbersOf(reading.texts[TPromoter], promoterNames);
    product[k] = numbersOf(reading.texts[TProduct], reading.heads ? headNames : productNames);
    if (reading.agents) {
      // Per row; the lines of a reading name few units, so the agent of the serial under the
      // unit met last is tried first.
      agent[k].resize(reading.size());
      std::vector<std::pair<qint64, int>> bySerial(reading.texts[TSerial].size(), {-1, -1});
      for (size_t i = 0; i < reading.size(); ++i) {
        auto& known = bySerial[reading.id(i, TSerial)];
        if (known.first != qint64(reading.id(i, TName)))
          known = {reading.id(i, TName), agentNames.find(agentKey(reading.field(i, TName), reading.field(i, TSerial)))};
        agent[k][i] = known.second;
      }
    }
    std::vector<Place>& out = placesOf[k];
    out.reserve(reading.size());  // a place a row, unless a leaf stands in several books
    QByteArray folded;
    for (quint32 i = 0; i < reading.size(); ++i) {
      const int promoter = rank[k][reading.id(i, TPromoter)];
      if (promoter < 0 || product[k][reading.id(i, TProduct)] < 0) continue;
      const QByteArrayView leaf = reading.field(i, TLeaf);
      quint64 value = 0;
      if (leaf.size() > 16) numericLeaves[k] = 0;
      if (leaf.isEmpty() || (leaf.size() > 1 && leaf[0] == '0')) plainLeaves[k] = 0;
      for (const char ch : leaf) {
        if (ch < '0' || ch > '9') numericLeaves[k] = 0;
        value = value * 10 + quint64(ch - '0');
      }
      const Place place{quint64(leaf.size()) << 56 | (value & kLeafValue), promoter,
                        codeRank[k][reading.id(i, TPromoter)], -1, reading.days[i],
                        productRank[k][reading.id(i, TProduct)], quint16(k), i};
      if (reading.books) {
        out.push_back(place);
        out.back().book = bookRank[k][reading.id(i, TStored)];
        continue;
      }
      const std::string_view key = trTextKey(reading.field(i, TStored), folded);
      for (size_t y = 0; y < leafReadings.size(); ++y) {
        const LeafReading& leaves = *leafReadings[y];
        const qint64 found = leaves.leaves.find(key);
        if (found < 0) continue;
        for (qint32 e = leaves.firstOf[size_t(found)]; e >= 0; e = leaves.entries[size_t(e)].second) {
          if (leaves.entries[size_t(e)].first == kLeftOutBook) continue;
          out.push_back(place);
          out.back().book = bookRank[y][leaves.entries[size_t(e)].first];
        }
      }
    }
  });
  // The leaves are no longer needed, nor the leaves as stored; the books' texts are.
  for (const auto& leaves : leafReadings) {
    leaves->leaves = TextIndex();
    leaves->firstOf = {};
    leaves->entries = {};
  }
  if (leavesHere)
    for (const auto& reading : readings) reading->texts[TStored] = TextIndex();
  releaseFreedMemory();
  const bool leavesAsNumbers = std::all_of(numericLeaves.begin(), numericLeaves.end(), [](char n) { return n != 0; });
  const bool leavesFromValues =
      leavesAsNumbers && std::all_of(plainLeaves.begin(), plainLeaves.end(), [](char n) { return n != 0; });
  size_t placeCount = 0;
  for (const auto& p : placesOf) placeCount += p.size();
  std::vector<Place> places;
  places.reserve(placeCount);
  for (auto& p : placesOf) {
    places.insert(places.end(), p.begin(), p.end());
    p = {};
  }
  releaseFreedMemory();
  const auto leafOf = [&](const Place& p) { return readings[p.reading]->field(p.row, TLeaf); };
  // Alike in every part of the list's order: rows alike in every column stand among these.
  const auto samePlace = [&](const Place& a, const Place& b) {
    return a.promoter == b.promoter && a.code == b.code && a.book == b.book && a.day == b.day &&
           a.product == b.product && (leavesAsNumbers ? a.leaf == b.leaf : leafOf(a) == leafOf(b));
  };
  // Case variants of one code stay apart, each a group of its own; rows alike in all of it keep
  // the order they were read in.
  std::sort(places.begin(), places.end(), [&](const Place& a, const Place& b) {
    if (a.promoter != b.promoter) return a.promoter < b.promoter;
    if (a.code != b.code) return a.code < b.code;
    if (a.book != b.book) return a.book < b.book;
    if (leavesAsNumbers) {
      if (a.leaf != b.leaf) return a.leaf < b.leaf;
    } else if (const QByteArrayView la = leafOf(a), lb = leafOf(b); la != lb) {
      return leafBefore(la, lb);
    }
    if (a.day != b.day) return a.day < b.day;
    if (a.product != b.product) return a.product < b.product;
    return a.reading != b.reading ? a.reading < b.reading : a.row < b.row;
  });

  // The agent's name of a line, or a general receipt's party.
  const auto nameOf = [&](const Place& p) -> QByteArrayView {
    const ListReading& reading = *readings[p.reading];
    if (!reading.agents) return reading.field(p.row, TName);
    const int a = agent[p.reading][p.row];
    return a < 0 ? QByteArrayView() : QByteArrayView(agentNames.names[size_t(a)]);
  };
  // Rows alike in every column shown or read (the agent's name for the line's unit, the day, pay
  // type and book as values; the names found by code are alike with their codes; the leaf by
  // its value, not as stored) count once; such rows stand together in the list's order.
  const auto sameRow = [&](const Place& a, const Place& b) {
    const ListReading &ra = *readings[a.reading], &rb = *readings[b.reading];
    if (ra.modes[a.row] != rb.modes[b.row] || a.book != b.book) return false;
    for (int t = 0; t < kListTexts; ++t) {
      if (t == TStored) continue;
      if (t == TName) {
        if (nameOf(a) != nameOf(b)) return false;
      } else if (a.reading == b.reading ? ra.id(a.row, t) != rb.id(b.row, t) : ra.field(a.row, t) != rb.field(b.row, t)) {
        return false;
      }
    }
    return true;
  };

  // The rows are laid out in pieces at once, each a block of its own, shown end to end: one
  // thread takes a second over a large unit's year. A piece holds whole promoters' groups.
  const size_t pieces = std::clamp<size_t>(places.size() / size_t(std::max(rowsPerPiece_, 1)), 1,
                                           size_t(kPooledReadConnections + 1));
  std::vector<size_t> starts{0};
  for (size_t i = 1; i < pieces; ++i) {
    size_t at = std::max(starts.back(), places.size() * i / pieces);
    while (at > starts.back() && at < places.size() && places[at].code == places[at - 1].code) ++at;
    if (at > starts.back() && at < places.size()) starts.push_back(at);
  }
  starts.push_back(places.size());
  const size_t pieceCount = starts.size() - 1;
  // First each piece's rows alike in every column are left out and its documents counted and
  // summed, so that every piece knows its first serial and the last the grand total.
  std::vector<char> kept(places.size(), 0);
  std::vector<qint64> counted(pieceCount, 0), groups(pieceCount, 0);
  std::vector<Money> summed(pieceCount);
  const auto onPieces = [&](const std::function<void(size_t)>& work) { onThreads(pieceCount, work); };
  onPieces([&](size_t piece) {
    std::vector<size_t> alike;  // of the rows alike in the list's order, those kept
    qint32 lastCode = -1;
    for (size_t n = starts[piece]; n < starts[piece + 1]; ++n) {
      const Place& place = places[n];
      if (n > starts[piece] && samePlace(places[n - 1], place)) {
        if (std::any_of(alike.begin(), alike.end(), [&](size_t m) { return sameRow(places[m], place); })) continue;
      } else {
        alike.clear();
      }
      alike.push_back(n);
      kept[n] = 1;
      if (counted[piece]++ == 0 || place.code != lastCode) ++groups[piece];
      lastCode = place.code;
      const ListReading& reading = *readings[place.reading];
      summed[piece] += reading.amounts[reading.id(place.row, TAmount)];
    }
  });
  std::vector<qint64> firstSerial(pieceCount, 0);
  for (size_t i = 0; i < pieceCount; ++i) {
    firstSerial[i] = qint64(documents_);
    documents_ += int(counted[i]);
    amount_ += summed[i];
  }

  // The documents' numbers told rows apart and are no longer needed, nor the leaves' texts where
  // each is shown from its value: they go before the rows are laid out.
  for (const auto& reading : readings) {
    reading->texts[TNumber] = TextIndex();
    if (leavesFromValues) reading->texts[TLeaf] = TextIndex();
  }
  releaseFreedMemory();
  const std::vector<CellStyle> plain = listLooks(false), bold = listLooks(true);
  std::vector<std::shared_ptr<ListBlock>> blocks(pieceCount);
  onPieces([&](size_t piece) {
    auto list = std::make_shared<ListBlock>(L::Count);
    for (const auto* looks : {&plain, &plain, &bold, &bold}) list->addRowKind(*looks);
    // Its rows: the documents, a heading and a sub total a group, the grand total after the last.
    const bool last = piece + 1 == pieceCount;
    list->reserve(size_t(counted[piece] + 2 * groups[piece] + (last ? 1 : 0)),
                  size_t(counted[piece] + groups[piece] + (last ? 1 : 0)));
    // The block's number of each text, found on first use: a year's cells repeat their codes,
    // names, books and days by the thousand (the leaves hardly repeat).
    constexpr quint32 kUnknown = std::numeric_limits<quint32>::max();
    std::vector<std::array<std::vector<quint32>, kListTexts>> numbers(readings.size());
    const auto numbered = [&](const Place& p, int t) {
      const ListReading& reading = *readings[p.reading];
      if (t == TLeaf) return list->textNumber(reading.field(p.row, t));
      std::vector<quint32>& known = numbers[p.reading][size_t(t)];
      if (known.empty()) known.assign(reading.texts[size_t(t)].size(), kUnknown);
      quint32& n = known[reading.id(p.row, t)];
      if (n == kUnknown) n = list->textNumber(reading.field(p.row, t));
      return n;
    };
    const auto byNumber = [&](std::vector<quint32>& known, size_t at, QByteArrayView text) {
      if (known.size() <= at) known.resize(at + 1, kUnknown);
      if (known[at] == kUnknown) known[at] = list->textNumber(text);
      return known[at];
    };
    std::vector<quint32> promoterNumbers, bookNumbers, productNumbers, headNumbers, agentNumbers, dayNumbers;
    quint32 modes[3];
    for (int m = 0; m < 3; ++m) modes[m] = list->textNumber(trPayMode(m).toUtf8());
    const quint32 noName = list->textNumber({});  // a missing agent's: the cell stays empty
    const qint64 firstDay = period_.from.toJulianDay();
    bool open = false;
    qint32 group = -1;
    Money groupSum;
    const auto closeGroup = [&] {
      list->startRow(SubTotal)
          .text(L::Book, u"Sub Total")
          .number(L::Amount, groupSum.toDouble())
          .text(L::Marker, u"st");
    };
    qint64 serialNumber = firstSerial[piece];
    for (size_t n = starts[piece]; n < starts[piece + 1]; ++n) {
      if (!kept[n]) continue;
      const Place& place = places[n];
      const ListReading& reading = *readings[place.reading];
      const quint32 row = place.row;
      if (!open || place.code != group) {
        if (open) closeGroup();
        open = true;
        group = place.code;
        groupSum = Money();
        // The group is headed by the promoter's name (a nameless promoter's heading stays empty).
        const QByteArray& name = promoterNames.names[size_t(place.promoter)];
        list->startRow(Heading);
        if (!name.isEmpty()) list->text(L::Serial, QByteArrayView(name));
        else if (reading.field(row, TPromoter).isEmpty()) list->text(L::Serial, u"(none)");
      }
      const Money amount = reading.amounts[reading.id(row, TAmount)];
      groupSum += amount;
      ++serialNumber;
      // The period's days are few: each written out once.
      const qint64 day = place.day;
      quint32 shownDay = kUnknown;
      if (day >= firstDay && size_t(day - firstDay) < dayNumbers.size()) shownDay = dayNumbers[size_t(day - firstDay)];
      if (shownDay == kUnknown) {
        shownDay = list->textNumber(longDate(QDate::fromJulianDay(day)).toUtf8());
        if (day >= firstDay) {
          if (dayNumbers.size() <= size_t(day - firstDay)) dayNumbers.resize(size_t(day - firstDay) + 1, kUnknown);
          dayNumbers[size_t(day - firstDay)] = shownDay;
        }
      }
      const int productName = product[place.reading][reading.id(row, TProduct)];
      const NamesByCode& products = reading.heads ? headNames : productNames;
      const int agentName = reading.agents ? agent[place.reading][row] : -1;
      const int mode = reading.modes[row];
      list->startRow(Detail)
          .digits(L::Serial, quint64(serialNumber))
          .textNumbered(L::PromoterCode, numbered(place, TPromoter))
          .textNumbered(L::PromoterName, byNumber(promoterNumbers, size_t(place.promoter),
                                                  promoterNames.names[size_t(place.promoter)]))
          .textNumbered(L::Book, byNumber(bookNumbers, size_t(place.book), bookText(place.book)));
      if (leavesFromValues) list->digits(L::Leaf, place.leaf & kLeafValue);
      else list->textNumbered(L::Leaf, numbered(place, TLeaf));
      list->textNumbered(L::Date, shownDay)
          .textNumbered(L::Code, numbered(place, TCode))
          .textNumbered(L::Name, !reading.agents ? numbered(place, TName)
                                 : agentName < 0 ? noName
                                                 : byNumber(agentNumbers, size_t(agentName),
                                                            agentNames.names[size_t(agentName)]))
          .textNumbered(L::ProductCode, numbered(place, TProduct))
          .textNumbered(L::Product, byNumber(reading.heads ? headNumbers : productNumbers, size_t(productName),
                                             products.names[size_t(productName)]))
          .textNumbered(L::Mode, modes[mode == 0 ? 0 : mode == 1 ? 1 : 2])
          .number(L::Amount, amount.toDouble())
          .textNumbered(L::AgentSerial, numbered(place, TSerial));
    }
    if (open) closeGroup();
    if (piece + 1 == pieceCount && documents_ > 0)
      list->startRow(GrandTotal)
          .text(L::Book, u"Grand Total")
          .number(L::Amount, amount_.toDouble())
          .text(L::Marker, u"gt");
    list->finish();
    blocks[piece] = std::move(list);
  });
  if (documents_ > 0) {
    auto chained = std::make_shared<ChainedRows>();
    for (auto& b : blocks) chained->add(std::move(b));
    rows_ = std::move(chained);
  }
  return true;
}

void TrList::writeLayout(ReportSheet& s, const QString& title) {
  trClearSheet(s);
  s.setColumnCount(L::Count);
  s.setRowCount(2);
  s.setText(1, 1, title);
  for (int c = 1; c <= L::Count; ++c) s.setText(2, c, listColumns()[c - 1].caption);
  s.setColumnWidth(L::Serial, 1000);
}

int TrList::write(ReportSheet& s) const {
  int last = 2;
  if (rows_) {
    s.setRows(3, rows_);
    last = 2 + rows_->rowCount();
  }
  // The list's own look: Arial 8 black, the headers and the total rows bold (the rows' own looks).
  s.setFont({1, 1, 2, L::Count}, arial8(true));
  s.fitColumnWidths(L::Serial + 1, L::Count, 1, last);
  for (int c = 1; c <= L::Count; ++c)
    if (listColumns()[c - 1].width == 0) s.setColumnWidth(c, 0);
  s.setTopRow(1);
  s.setLeftColumn(1);
  if (last > 2) {
    s.setActiveCell(3, L::Count);
    s.setFrozenRows(2);
  } else {
    s.setActiveCell(2, L::Count);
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
  enum { Unit, Book, ProductCode, Product, PromoterCode, PromoterName };
  TrFreeLeaf f;
  f.unit = q.text(Unit);
  f.book = q.text(Book);
  f.productCode = q.text(ProductCode);
  f.product = q.text(Product);
  f.promoterCode = q.text(PromoterCode);
  f.promoterName = q.text(PromoterName);
  free_ = f;
  return true;
}

namespace {
namespace SR = TrSearchRow;
namespace SC = TrSearchCol;
// The fields' labels, a row each from Unit.
const char* const kSearchLabels[] = {"Unit", "Book No", "Product | Type", "Promoter", "Receipt No",
                                     "Date", "Code",    "Agent | Client", "Mode",     "Amount"};
static_assert(std::size(kSearchLabels) == SR::Last - SR::Unit + 1);
// The columns the fields' widths are fitted over: the labels and the first three documents.
constexpr int kSearchFittedTo = SC::FirstDocument + 2;
}  // namespace

void TrSearch::writeLayout(ReportSheet& s, const QString& title) {
  trClearSheet(s);
  s.setColumnWidth(SC::Codes, 0);
  s.setText(SR::Title, SC::Label, title);
  for (int r = SR::Unit; r <= SR::Last; ++r) s.setText(r, SC::Label, QString::fromLatin1(kSearchLabels[r - SR::Unit]));
  s.setFont({1, 1, s.rowCount(), std::max(s.columnCount(), int(SC::Label))}, arial8(false));
  s.setFont({1, 1, 1, std::max(s.columnCount(), int(SC::Label))}, arial8(true));
  s.fitColumnWidths(SC::Label, kSearchFittedTo, SR::Unit, s.rowCount());
  s.setColumnWidth(SC::Codes, 0);
  s.setTopRow(1);
  s.setLeftColumn(1);
  s.setActiveCell(s.rowCount(), s.columnCount());
  s.setFrozenRows(1);
}

void TrSearch::write(ReportSheet& s) const {
  int c = SC::FirstDocument;
  for (const TrDocumentRow& f : docs_) {
    s.setText(SR::Unit, c, f.unit);
    s.setText(SR::Book, c, f.leaf);
    s.setText(SR::Product, c, f.product);
    s.setText(SR::Promoter, c, f.promoterName);
    s.setText(SR::Number, c, f.number);
    s.setText(SR::Date, c, longDate(f.date));
    s.setText(SR::Code, c, f.code);
    s.setText(SR::Name, c, f.name);
    s.setText(SR::Mode, c, trPayMode(f.payType));
    s.setNumber(SR::Amount, c, f.amount.toDouble());
    s.setText(SR::Promoter, SC::Codes, f.promoterCode);
    s.setText(SR::Code, SC::Codes, f.serial);
    ++c;
  }
  // A free leaf keeps its product's and its promoter's codes a row above their names.
  if (free_) {
    s.setText(SR::Unit, SC::FirstDocument, free_->unit);
    s.setText(SR::Book, SC::FirstDocument, free_->book);
    if (!free_->productCode.isEmpty()) {
      s.setText(SR::Product, SC::FirstDocument, free_->product);
      s.setText(SR::Book, SC::Codes, free_->productCode);
    }
    if (!free_->promoterCode.isEmpty()) {
      s.setText(SR::Promoter, SC::FirstDocument, free_->promoterName);
      s.setText(SR::Product, SC::Codes, free_->promoterCode);
    }
  }
  const int cols = std::max(s.columnCount(), int(SC::FirstDocument));
  s.setFont({1, 1, s.rowCount(), cols}, arial8(false));
  s.setFont({1, 1, 1, cols}, arial8(true));
  s.fitColumnWidths(SC::Label, kSearchFittedTo, SR::Unit, s.rowCount());
  s.setColumnWidth(SC::Codes, 0);
  s.setTopRow(1);
  s.setLeftColumn(1);
  s.setActiveCell(s.rowCount(), s.columnCount());
  s.setFrozenRows(1);
}

}  // namespace circ
