// The T R list (documents on leaves, grouped by promoter) and the T R search (one leaf traced).
#include <QSet>
#include <algorithm>
#include <memory>
#include <charconv>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ListBlock.h"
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
      {r.fin("circ_receipt") + " d" + product + "d.rec_product_code" + withAgent("d.rec_agent_serialno"),
       "d.rec_tmp_rec_no", "d.rec_promoter_code", "d.rec_date", trLiveSql(TrDocument::ReceiptLine, "d"),
       "d.rec_master_no", "d.rec_agent_code", agentName, "d.rec_product_code", "pm.product_name", "d.rec_pay_type",
       "d.rec_total", "d.rec_agent_serialno"},
      {r.fin("circ_pdc") + " d" + product + "d.pdc_product_code" + withAgent("d.pdc_agent_serialno"),
       "d.pdc_tmp_rec_no", "d.pdc_promoter_code", "d.created_date", trLiveSql(TrDocument::ChequeLine, "d"),
       "d.pdc_master_no", "d.pdc_agent_code", agentName, "d.pdc_product_code", "pm.product_name", "d.pdc_pay_type",
       "d.pdc_total", "d.pdc_agent_serialno"},
      {r.generalReceipts() + " d JOIN " + r.heads() + " h ON h.ac_code = d.grec_acc_code", "d.grec_tmp_rec_no",
       "d.grec_promoter_code", "d.grec_date", trLiveSql(TrDocument::GeneralReceipt, "d"), "d.grec_no", "''",
       "d.grec_party_name", "d.grec_acc_code", "h.ac_name", "d.grec_pay_type", "d.grec_amount", "''"},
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

// How the list's columns are headed and whether they stay out of sight, in sheet order.
struct ListColumnSpec {
  int column;
  const char* header;
  bool hidden;
};
const ListColumnSpec kListColumnSpecs[] = {
    {L::Serial, "Sl", false},           {L::PromoterCode, "Promoter Code", true},
    {L::PromoterName, "Promoter Name", true}, {L::Book, "Book No", false},
    {L::Leaf, "TR No", false},          {L::Date, "Date", false},
    {L::Code, "Code", false},           {L::Name, "Agent | Client", false},
    {L::ProductCode, "Product Code", true}, {L::Product, "Product | Type", false},
    {L::Mode, "Mode", false},           {L::Amount, "Amount", false},
    {L::Marker, "", true},              {L::AgentSerial, "Agent Serial", true},
};
static_assert(std::size(kListColumnSpecs) == L::Count);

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

// The receipt lines of a long period are read in stretches of days at once: each stretch's
// statement joins its own share of the lines to their leaves, promoters, agents and products.
constexpr int kReceiptStretches = 8;

// A leaf's numeric value as the server writes a whole decimal: shorter is smaller.
bool leafBefore(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return std::string_view(a.data(), size_t(a.size())) < std::string_view(b.data(), size_t(b.size()));
}

// One reading's documents as read: each field's text stored once (codes, names, books and days
// repeat over a year's documents), a row a run of text numbers.
struct ListReading {
  static constexpr int kFields = FSerial + 1;
  QString sql;
  QVariantList params;
  bool agents = false;  // the agent's name is looked up by the line's unit and agent serial
  TextIndex texts;
  std::vector<quint32> ids;  // rows x kFields
  std::vector<qint32> days;  // per row
  size_t size() const { return days.size(); }
  quint32 id(size_t row, int field) const { return ids[row * kFields + size_t(field)]; }
  QByteArrayView field(size_t row, int field) const {
    const std::string_view t = texts.text(id(row, field));
    return QByteArrayView(t.data(), qsizetype(t.size()));
  }
};

// Per reading, the rank of each text standing in `field` of its rows, over all the readings in
// the order the server sorts its text columns (texts alike rank alike).
std::vector<std::vector<int>> fieldRanks(const std::vector<std::unique_ptr<ListReading>>& readings, int field) {
  struct Seen {
    QString text;
    size_t reading;
    quint32 id;
  };
  std::vector<Seen> seen;
  std::vector<std::vector<int>> out(readings.size());
  for (size_t k = 0; k < readings.size(); ++k) {
    const ListReading& r = *readings[k];
    out[k].assign(r.texts.size(), -1);
    for (size_t i = 0; i < r.size(); ++i) {
      int& mark = out[k][r.id(i, field)];
      if (mark == 0) continue;
      mark = 0;
      seen.push_back({QString::fromUtf8(r.field(i, field)), k, r.id(i, field)});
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

}  // namespace

bool TrList::build() {
  rows_.reset();
  documents_ = 0;
  amount_ = Money();
  // An empty promoter list or a reversed period reads nothing.
  if (!period_.valid() || promoters_.isEmpty()) return false;
  TrRecords r(db_, period_.year);
  const QString leaves = r.leaves(), promoters = r.promoters();

  // The promoters in the list's order (by name, then code), as the server orders them.
  QHash<QString, int> promoterRank;
  {
    QVariantList p;
    BulkReader q(db_, "SELECT fp.promoter_code FROM " + promoters + " fp WHERE " +
                          boundInList("fp.promoter_code", promoters_, p) + " ORDER BY fp.promoter_name, fp.promoter_code",
                 p);
    while (q.next()) promoterRank.insert(codeKey(q.text(0)), int(promoterRank.size()));
  }

  // The documents unsorted, a kind (or a stretch of the receipt lines' days) a reading, all at
  // once: the server's sort of a year's wide rows through a temporary table on disk costs several
  // times the reading; they are put in the list's order here.
  std::vector<std::unique_ptr<ListReading>> readings;
  // The agents' names are read once, not joined to each line: a lookup of the agent's row per
  // line costs the server more than the rest of the line's reading.
  const QList<DocKind> kinds = documentKinds(r, QString());
  for (int k = 0; k < kinds.size(); ++k) {
    const DocKind& kind = kinds[k];
    const auto stretches = trDayStretches(period_.from, period_.to, k == 0 ? kReceiptStretches : 1);
    for (const auto& [from, to] : stretches) {
      auto reading = std::make_unique<ListReading>();
      reading->agents = k != 2;
      reading->params << from << to;
      reading->sql = documentSelect(kind, "t.temp_rec_no", "ABS(" + leafNumber(kind.leaf) + ")") + " JOIN " + leaves +
                     " t ON t.rec_no = " + kind.leaf + " JOIN " + promoters + " fp ON fp.promoter_code = " +
                     kind.promoter + " WHERE " + kind.taken() + " AND " +
                     boundInList(kind.promoter, promoters_, reading->params);
      readings.push_back(std::move(reading));
    }
  }
  // Every agent's "name, place" by unit and serial (the list's lines name agents of any unit).
  QHash<QString, QByteArray> agentNames;
  const auto agentKey = [](QByteArrayView unit, QByteArrayView serial) {
    return codeKey(QString::fromUtf8(unit)) + QChar(0x1f) + codeKey(QString::fromUtf8(serial));
  };
  std::vector<DbRead> reads{[&, agents = r.fin("circ_agmaster")](Db& db) {
    BulkReader q(db, "SELECT unit_code, agent_slno, CONCAT(agent_name, ', ', agent_location) FROM " + agents);
    while (q.next()) agentNames.insert(agentKey(q.bytes(0), q.bytes(1)), q.bytes(2).toByteArray());
  }};
  for (const auto& reading : readings)
    reads.push_back([&reading = *reading](Db& db) {
      BulkReader q(db, reading.sql, reading.params);
      const auto view = [](QByteArrayView v) { return std::string_view(v.data(), size_t(v.size())); };
      // The day is kept as a value, its text empty; the pay types are few.
      const quint32 noText = reading.texts.id({});
      QHash<qint64, quint32> modes;
      while (q.next()) {
        reading.days.push_back(q.isNull(FDate) ? 0 : qint32(q.date(FDate).toJulianDay()));
        for (int c = 0; c < ListReading::kFields; ++c) {
          if (c == FDate) {
            reading.ids.push_back(noText);
          } else if (c == FMode) {
            // The pay type is a number column: kept as its digits.
            const qint64 payType = q.integer(FMode);
            auto known = modes.constFind(payType);
            if (known == modes.cend()) {
              char mode[24];
              const auto end = std::to_chars(mode, mode + sizeof mode, payType).ptr;
              known = modes.insert(payType, reading.texts.id(std::string_view(mode, size_t(end - mode))));
            }
            reading.ids.push_back(*known);
          } else {
            reading.ids.push_back(reading.texts.id(view(q.bytes(c))));
          }
        }
      }
      reading.texts.freeze();
      reading.ids.shrink_to_fit();
      reading.days.shrink_to_fit();
    });
  runReadsAtOnce(db_, reads);

  // The list's order: promoter (by name, then code), book, leaf by its value, day, product.
  const auto codeRank = fieldRanks(readings, FPromoterCode), bookRank = fieldRanks(readings, FBook),
             productRank = fieldRanks(readings, FProductCode);
  // A promoter the ordering did not return (taken on since) comes after the others, by code.
  std::vector<std::vector<int>> rank(readings.size());
  for (size_t k = 0; k < readings.size(); ++k) {
    const ListReading& reading = *readings[k];
    rank[k].assign(reading.texts.size(), 0);
    for (quint32 id = 0; id < reading.texts.size(); ++id)
      if (codeRank[k][id] >= 0) {
        const std::string_view code = reading.texts.text(id);
        rank[k][id] = promoterRank.value(codeKey(QString::fromUtf8(code.data(), qsizetype(code.size()))),
                                         int(promoterRank.size()));
      }
  }
  // Each row's place as numbers, compared without a look back into the readings: a leaf of up to
  // 16 digits as its length and value (the leaves are whole decimals as the server writes them,
  // so shorter is smaller); where any is longer, leaves are compared as texts.
  struct Place {
    quint64 leaf;
    qint32 promoter, code, book, day, product;
    quint16 reading;
    quint32 row;
  };
  std::vector<Place> places;
  bool leavesAsNumbers = true;
  for (quint32 k = 0; k < readings.size(); ++k) {
    const ListReading& r = *readings[k];
    for (quint32 i = 0; i < r.size(); ++i) {
      const QByteArrayView leaf = r.field(i, FLeaf);
      quint64 value = 0;
      if (leaf.size() > 16) leavesAsNumbers = false;
      for (const char ch : leaf) {
        if (ch < '0' || ch > '9') leavesAsNumbers = false;
        value = value * 10 + quint64(ch - '0');
      }
      places.push_back({quint64(leaf.size()) << 56 | (value & ((1ULL << 56) - 1)), rank[k][r.id(i, FPromoterCode)],
                        codeRank[k][r.id(i, FPromoterCode)], bookRank[k][r.id(i, FBook)], r.days[i],
                        productRank[k][r.id(i, FProductCode)], quint16(k), i});
    }
  }
  const auto leafOf = [&](const Place& p) { return readings[p.reading]->field(p.row, FLeaf); };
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

  // Per reading, the agent's name of each unit and serial its lines name (a missing agent: none).
  std::vector<QHash<quint64, QByteArray>> namesOf(readings.size());
  const auto nameOf = [&](const ListReading& reading, size_t k, quint32 row) -> QByteArrayView {
    if (!reading.agents) return reading.field(row, FName);
    // The name column holds the line's own unit (the unit column is its promoter's).
    const quint64 pair = quint64(reading.id(row, FName)) << 32 | reading.id(row, FSerial);
    auto it = namesOf[k].constFind(pair);
    if (it == namesOf[k].cend())
      it = namesOf[k].insert(pair, agentNames.value(agentKey(reading.field(row, FName), reading.field(row, FSerial))));
    return QByteArrayView(*it);
  };

  auto list = std::make_shared<ListBlock>(L::Count);
  const std::vector<CellStyle> plain = listLooks(false), bold = listLooks(true);
  for (const auto* looks : {&plain, &plain, &bold, &bold}) list->addRowKind(*looks);
  // Per reading, the block's number of each of its texts (and the amount each reads as), found
  // on first use: a year's cells repeat their codes, names, books and amounts by the thousand.
  constexpr quint32 kUnknown = std::numeric_limits<quint32>::max();
  std::vector<std::vector<quint32>> blockText(readings.size());
  std::vector<QHash<quint32, Money>> amountOf(readings.size());  // a few hundred amounts repeat
  for (size_t k = 0; k < readings.size(); ++k) blockText[k].assign(readings[k]->texts.size(), kUnknown);
  const auto numbered = [&](quint32 k, quint32 row, int field) {
    const quint32 id = readings[k]->id(row, field);
    quint32& n = blockText[k][id];
    if (n == kUnknown) n = list->textNumber(readings[k]->field(row, field));
    return n;
  };
  std::vector<QHash<quint64, quint32>> nameNumbers(readings.size());  // per pair, the block's number of the name
  const auto nameNumber = [&](quint32 k, quint32 row) {
    const ListReading& reading = *readings[k];
    if (!reading.agents) return numbered(k, row, FName);
    const quint64 pair = quint64(reading.id(row, FName)) << 32 | reading.id(row, FSerial);
    auto it = nameNumbers[k].constFind(pair);
    if (it == nameNumbers[k].cend()) it = nameNumbers[k].insert(pair, list->textNumber(nameOf(reading, k, row)));
    return *it;
  };
  // Rows alike in every column read (the agent's name for the line's unit, the day as a value)
  // count once; such rows stand together in the list's order.
  const auto sameRow = [&](const Place& a, const Place& b) {
    const ListReading &ra = *readings[a.reading], &rb = *readings[b.reading];
    for (int c = 0; c <= FSerial; ++c) {
      if (c == FDate) continue;  // compared as the place's day
      if (c == FName) {
        if (nameOf(ra, a.reading, a.row) != nameOf(rb, b.reading, b.row)) return false;
      } else if (a.reading == b.reading ? ra.id(a.row, c) != rb.id(b.row, c) : ra.field(a.row, c) != rb.field(b.row, c)) {
        return false;
      }
    }
    return true;
  };
  QHash<qint64, quint32> dates;  // a year's documents fall on a few hundred days
  quint32 modes[3];
  for (int m = 0; m < 3; ++m) modes[m] = list->textNumber(trPayMode(m).toUtf8());
  bool open = false;
  QByteArray group;
  Money groupSum;
  const auto closeGroup = [&] {
    list->startRow(SubTotal)
        .text(L::Book, u"Sub Total")
        .number(L::Amount, groupSum.toDouble())
        .text(L::Marker, u"st");
  };
  char serial[24];
  std::vector<size_t> kept;  // of the rows alike in the list's order, those written
  for (size_t n = 0; n < places.size(); ++n) {
    const Place& place = places[n];
    if (n > 0 && samePlace(places[n - 1], place)) {
      if (std::any_of(kept.begin(), kept.end(), [&](size_t m) { return sameRow(places[m], place); })) continue;
    } else {
      kept.clear();
    }
    kept.push_back(n);
    const quint32 k = place.reading, row = place.row;
    const ListReading& rows = *readings[k];
    const QByteArrayView code = rows.field(row, FPromoterCode);
    if (!open || code != QByteArrayView(group)) {
      if (open) closeGroup();
      open = true;
      group = code.toByteArray();
      groupSum = Money();
      // The group is headed by the promoter's name (a nameless promoter's heading stays empty).
      const QByteArrayView name = rows.field(row, FPromoterName);
      list->startRow(Heading);
      if (!name.isEmpty()) list->text(L::Serial, name);
      else if (code.isEmpty()) list->text(L::Serial, u"(none)");
    }
    ++documents_;
    auto amount = amountOf[k].constFind(rows.id(row, FAmount));
    if (amount == amountOf[k].cend())
      amount = amountOf[k].insert(rows.id(row, FAmount), Money::parseBytes(rows.field(row, FAmount)));
    groupSum += *amount;
    amount_ += *amount;
    const qint64 day = rows.days[row];
    auto shown = dates.find(day);
    if (shown == dates.end()) shown = dates.insert(day, list->textNumber(longDate(QDate::fromJulianDay(day)).toUtf8()));
    const int mode = rows.field(row, FMode).toInt();
    const auto end = std::to_chars(serial, serial + sizeof serial, documents_).ptr;
    list->startRow(Detail)
        .text(L::Serial, QByteArrayView(serial, end - serial))
        .textNumbered(L::PromoterCode, numbered(k, row, FPromoterCode))
        .textNumbered(L::PromoterName, numbered(k, row, FPromoterName))
        .textNumbered(L::Book, numbered(k, row, FBook))
        .textNumbered(L::Leaf, numbered(k, row, FLeaf))
        .textNumbered(L::Date, *shown)
        .textNumbered(L::Code, numbered(k, row, FCode))
        .textNumbered(L::Name, nameNumber(k, row))
        .textNumbered(L::ProductCode, numbered(k, row, FProductCode))
        .textNumbered(L::Product, numbered(k, row, FProduct))
        .textNumbered(L::Mode, modes[mode == 0 ? 0 : mode == 1 ? 1 : 2])
        .number(L::Amount, amount->toDouble())
        .textNumbered(L::AgentSerial, numbered(k, row, FSerial));
  }
  if (open) {
    closeGroup();
    list->startRow(GrandTotal)
        .text(L::Book, u"Grand Total")
        .number(L::Amount, amount_.toDouble())
        .text(L::Marker, u"gt");
  }
  list->finish();
  if (documents_ > 0) rows_ = std::move(list);
  return true;
}

void TrList::writeLayout(ReportSheet& s, const QString& title) {
  trClearSheet(s);
  s.setColumnCount(L::Count);
  s.setRowCount(2);
  s.setText(1, 1, title);
  for (const ListColumnSpec& c : kListColumnSpecs) s.setText(2, c.column, QString::fromLatin1(c.header));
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
  for (const ListColumnSpec& c : kListColumnSpecs)
    if (c.hidden) s.setColumnWidth(c.column, 0);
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
