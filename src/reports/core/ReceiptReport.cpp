#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ListBlock.h"
#include "common/core/Money.h"
#include "common/core/ParallelReads.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/SqlPart.h"
#include "common/core/TextIndex.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "reports/core/PayTypeSums.h"
#include "reports/core/ReceiptReportStyle.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

// The list prints its columns one blank apart; the narration's caption runs three places past its
// field. Amounts print as the machine rounds them, the dates in ten places.
const ReportLayout& receiptListLayout() {
  namespace C = ReceiptCol;
  static const ReportLayout layout(
      ReportLayout::Form::Standard,
      namedColumns({
          {C::ReceiptNo, {.caption = "Receipt No", .width = 4000, .printWidth = 15}},
          {C::Date, {.caption = "Date", .width = 3000, .printWidth = 10, .printAs = PrintAs::NumericDate}},
          {C::AgentCode, {.caption = "Ag.Code", .width = 2500, .printWidth = 8}},
          {C::AgentName, {.caption = "Agent Name", .width = 6300, .printWidth = 22}},
          {C::PayType, {.caption = "Pay Type", .width = 2000, .printWidth = 8}},
          {C::Amount, {.caption = "Amount", .width = 3000, .number = true, .printWidth = 12, .printAlign = "R",
                       .printAs = PrintAs::FixedTwoDecimals}},
          {C::Bank, {.caption = "Bank", .width = 6000, .printWidth = 20}},
          {C::ChequeNo, {.caption = "Chq/DD No", .width = 4000, .printWidth = 10}},
          {C::ChequeDate, {.caption = "Chq.Date", .width = 4000, .printWidth = 10, .printAs = PrintAs::NumericDate}},
          {C::Narration, {.caption = "Narration", .width = 7000, .printWidth = 12}},
          {C::Marker, {.caption = "", .width = 0}},
          {C::Promoter, {.caption = "Promoter", .width = 7000}},
          {C::MasterNo, {.caption = "Master No", .width = 0}},
      }),
      kReceiptMarkerColumn);
  return layout;
}

namespace {

constexpr int kLastColumn = ReceiptCol::Promoter;
const QString kDet = QStringLiteral("det");  // ranges across a row stop before the hidden master number

// Periods up to about two months read their lines through the index by day; longer ones along
// the primary key (see buildReceiptReport).
constexpr qint64 kDaysReadByDay = 62;

// A code's key as codeKey makes it, added to `out` from the driver's UTF-8 bytes.
void appendCodeKey(std::string& out, QByteArrayView code) {
  qsizetype n = code.size();
  while (n > 0 && code[n - 1] == ' ') --n;
  const QByteArrayView kept = code.first(n);
  if (std::all_of(kept.begin(), kept.end(), [](char ch) { return uchar(ch) < 0x80; })) {
    for (const char ch : kept) out += (ch >= 'A' && ch <= 'Z') ? char(ch + ('a' - 'A')) : ch;
    return;
  }
  out += codeKey(QString::fromUtf8(kept)).toStdString();
}

// The keys of a few codes, one after another in `key`.
std::string_view codesKey(std::string& key, std::initializer_list<QByteArrayView> codes) {
  key.clear();
  for (const QByteArrayView code : codes) {
    if (!key.empty()) key += '\x1f';
    appendCodeKey(key, code);
  }
  return key;
}

int payTypeOf(const QString& text) {
  const QStringList names{"Cash", "Cheque", "DD", "CARD"};
  return int(names.indexOf(text));
}

}  // namespace

void setReceiptReportSheet(ReportSheet& s, const QString& productName, const QString& unitName) {
  receiptListLayout().apply(s, {"ZQ - " + productName, unitName, "Receipt Report"});
  s.setAlignment({4, ReceiptCol::Bank, s.rowCount(), kLastColumn}, HAlign::Left, VAlign::Centre);
  s.setNumberFormat({4, ReceiptCol::Amount, s.rowCount(), ReceiptCol::Amount}, "0.00");
  s.setActiveCell(1, 1);
}

int buildReceiptReport(Db& db, ReportSheet& s, const ReceiptReportParams& p) {
  namespace C = ReceiptCol;
  const ReportLayout& layout = receiptListLayout();
  layout.clearBody(s);
  const QString dates = p.from == p.to ? "on " + shortDate(p.from) : "from " + shortDate(p.from) + " to " + shortDate(p.to);
  layout.setTitle(s, (p.security ? "Receipt Report [Including Security Contribution] " : "Receipt Report ") + dates);

  const WorkingYear& year = p.year;
  const QString fin = year.finDb;
  // The receipts are read alone and their agents, promoters and banks looked up here: the server's
  // joins per line cost three times the reading of a year's lines. Codes are keyed as the server
  // tells them apart, from the driver's bytes.
  struct ListAgent {
    QByteArray name, promoter;  // "name, location"
  };
  TextIndex agentKeys;  // by serial number and product
  std::vector<ListAgent> agents;
  TextIndex bankKeys;
  std::vector<QByteArray> banks;
  const auto readLookups = [&](Db& on) {
    std::string key;
    QVariantList ap{p.unit, p.unit};
    QString asql = "SELECT d.agent_serialno, d.agent_product_code, m.agent_name, m.agent_location, f.promoter_name"
                   " FROM " + qualified(fin, "circ_agdetails") + " d"
                   " JOIN " + qualified(fin, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?"
                   " JOIN " + qualified(fin, "fieldpromoter") + " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = ?";
    if (!p.groupCode.isEmpty()) {
      asql += " JOIN (SELECT DISTINCT agdet_agent_code FROM " + qualified(fin, "agentgroupdetails") +
              " WHERE agdet_group_code = ?) g ON g.agdet_agent_code = d.agent_code";
      ap << p.groupCode;
    }
    QStringList awhere{"d.unit_code = ?"};
    ap << p.unit;
    awhere << boundInList("d.agent_product_code", p.products, ap);
    if (p.sponsorOnly) awhere << "m.agent_sale_type = 2";
    {
      BulkReader q(on, asql + " WHERE " + awhere.join(" AND "), ap);
      while (q.next()) {
        const quint32 id = agentKeys.id(codesKey(key, {q.bytes(0), q.bytes(1)}));
        if (id == agents.size()) agents.emplace_back();
        ListAgent& a = agents[id];
        a.name = q.bytes(2).toByteArray() + ", " + q.bytes(3).toByteArray();
        a.promoter = q.bytes(4).toByteArray();
      }
    }
    BulkReader q(on, "SELECT bank_code, bank_name FROM " + qualified(year.masterDb, "bankmaster"));
    while (q.next()) {
      if (q.isNull(0)) continue;
      if (bankKeys.id(codesKey(key, {q.bytes(0)})) == banks.size()) banks.push_back(q.bytes(1).toByteArray());
    }
  };

  // The lines are read a product at a time, the products at once and beside the look-ups. A long
  // period reads them along the primary key: through the index by day every line costs a second
  // look-up, three times the whole reading over a year. They are put in the list's order here
  // (by day, product and receipt number; the second view by day and x_rec_no): the server's sort
  // of a year's wide rows costs three times their reading.
  QStringList products;  // each once, in the order of the server's text columns
  {
    QSet<QString> seen;
    for (const QString& code : p.products)
      if (!seen.contains(codeKey(code))) {
        seen.insert(codeKey(code));
        products << code;
      }
    std::stable_sort(products.begin(), products.end(),
                     [](const QString& a, const QString& b) { return compareCodeText(a, b) < 0; });
  }
  const bool longPeriod = p.agentCode.trimmed().isEmpty() && p.from.daysTo(p.to) > kDaysReadByDay;
  const auto linesSql = [&](const QString& product, QVariantList& params) {
    QString sql =
        "SELECT r.rec_no, r.x_rec_no, r.rec_date, r.rec_agent_code, r.rec_agent_serialno, r.rec_product_code,"
        " r.rec_pay_type, r.rec_total, r.rec_bank_code, r.rec_chq_no, r.rec_chq_date, r.rec_remarks, r.rec_master_no"
        " FROM " + qualified(fin, "circ_receipt") + " r" + (longPeriod ? " FORCE INDEX (PRIMARY)" : "");
    QStringList where{"r.unit_code = ?", "r.rec_date BETWEEN ? AND ?", "r.rec_cancel_flag = 0", "r.rec_product_code = ?"};
    params << p.unit << p.from << p.to << product;
    if (p.security && !p.sales) where << "r.rec_sales_security = 1";
    if (p.sales && !p.security) where << "r.rec_sales_security = 0";
    if (const int pay = payTypeOf(p.payType); pay >= 0) {
      where << "r.rec_pay_type = ?";
      params << pay;
    }
    if (!p.agentCode.trimmed().isEmpty()) {
      where << "r.rec_agent_code = ?";
      params << p.agentCode.trimmed();
    }
    if (!p.secondView) where << "r.rec_use_flag = 0";
    return sql + " WHERE " + where.join(" AND ") + (p.secondView ? "" : " ORDER BY r.rec_no");
  };
  // A product's lines as read: their numbers, their agent's and bank's keys as numbers of the
  // piece's own, and their texts one after another in one arena.
  struct ReadLine {
    qint64 day = 0, chqDay = 0, order = 0;  // order: the place in the product's lines, or x_rec_no
    Money amount;
    qint32 agent = 0, bank = -1, pay = -1;
    quint32 at = 0;  // receipt number, agent code, cheque number, remarks, master number
  };
  struct Piece {
    std::vector<ReadLine> lines;
    std::vector<char> arena;
    TextIndex agentKeys, bankKeys;
  };
  std::vector<Piece> pieces(size_t(products.size()));
  const auto readPiece = [&](Piece& piece, const QString& product, Db& on) {
    std::string key;
    const auto keep = [&piece](QByteArrayView v) {
      const quint32 n = quint32(v.size());
      piece.arena.insert(piece.arena.end(), reinterpret_cast<const char*>(&n), reinterpret_cast<const char*>(&n) + sizeof n);
      piece.arena.insert(piece.arena.end(), v.begin(), v.end());
    };
    QVariantList params;
    BulkReader q(on, linesSql(product, params), params);
    while (q.next()) {
      if (q.isNull(4) || q.isNull(5)) continue;
      ReadLine& l = piece.lines.emplace_back();
      l.agent = qint32(piece.agentKeys.id(codesKey(key, {q.bytes(4), q.bytes(5)})));
      l.day = q.date(2).toJulianDay();
      l.order = p.secondView ? q.integer(1) : qint64(piece.lines.size());
      l.pay = q.toInt(6);
      l.amount = Money::parseBytes(q.bytes(7));
      // Bank and cheque belong to cheques and drafts only, whatever a cash line holds.
      const bool cheque = l.pay == 1 || l.pay == 2;
      if (cheque && !q.isNull(8)) l.bank = qint32(piece.bankKeys.id(codesKey(key, {q.bytes(8)})));
      if (cheque && !q.isNull(10) && q.date(10).isValid()) l.chqDay = q.date(10).toJulianDay();
      l.at = quint32(piece.arena.size());
      // The second view numbers its lines by x_rec_no, a number column.
      if (p.secondView) keep(QByteArray::number(q.integer(1)));
      else keep(q.bytes(0));
      keep(q.bytes(3));
      keep(cheque ? q.bytes(9) : QByteArrayView());
      keep(q.bytes(11));
      keep(q.bytes(12));
    }
  };
  {
    std::vector<DbRead> reads{readLookups};
    for (size_t i = 0; i < pieces.size(); ++i)
      reads.push_back([&, i](Db& on) { readPiece(pieces[i], products[qsizetype(i)], on); });
    runReadsAtOnce(db, reads);
  }
  // Each line's agent and bank among the looked-up ones; a line whose agent the unit does not
  // list (for the product, with its promoter) is none.
  struct Placed {
    qint64 day, product, order;
    quint32 piece, line;
  };
  std::vector<Placed> placed;
  for (quint32 k = 0; k < pieces.size(); ++k) {
    Piece& piece = pieces[k];
    const auto found = [](const TextIndex& local, const TextIndex& looked) {
      std::vector<qint32> to(local.size());
      for (quint32 id = 0; id < local.size(); ++id) to[id] = qint32(looked.find(local.text(id)));
      return to;
    };
    const std::vector<qint32> agentOf = found(piece.agentKeys, agentKeys), bankOf = found(piece.bankKeys, bankKeys);
    for (quint32 i = 0; i < piece.lines.size(); ++i) {
      ReadLine& l = piece.lines[i];
      l.agent = agentOf[size_t(l.agent)];
      if (l.agent < 0) continue;
      if (l.bank >= 0) l.bank = bankOf[size_t(l.bank)];
      placed.push_back({l.day, p.secondView ? 0 : qint64(k), l.order, k, i});
    }
  }
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.product != b.product) return a.product < b.product;
    return a.order < b.order;
  });

  // A year of a large unit runs to hundreds of thousands of lines: the body stands as a block of
  // compact rows, each kind of row looking as the looks below lay it on cells.
  enum ListRow { Line, Plain, LineTotal, Summary };
  ReportSheet sample;
  sample.setFont({1, 1, 1, kLastColumn}, sheetFont(8));
  sample.setNumberFormat({1, 1, 1, kLastColumn}, "0.00");
  sample.setAlignment({1, C::Amount, 1, C::Amount}, HAlign::Right, VAlign::Centre);
  styleTotalRow(sample, {3, 1, 3, kLastColumn}, sheetFont(9, true, SheetColor::Maroon));
  styleTotalRow(sample, {4, C::AgentCode, 4, C::Amount}, sheetFont(9, true, SheetColor::Maroon));
  sample.setOutline({4, C::AgentCode, 4, C::Amount});
  auto block = std::make_shared<ListBlock>(kReceiptMasterColumn);
  for (const int r : {1, 2, 3, 4}) block->addRowKindLike(sample, r);
  int row = 4;
  std::vector<RowKind> kinds;  // each row's kind, as the printout and the drill-down read them
  const auto next = [&](ListRow look, RowKind kind) -> ListBlock& {
    ++row;
    kinds.push_back(kind);
    return block->startRow(look);
  };
  // What was read stands on the sheet, also when a reading fails.
  bool shown = false;
  const auto show = [&] {
    if (shown) return;
    shown = true;
    block->finish();
    s.setRows(5, block);
    for (size_t i = 0; i < kinds.size(); ++i) s.setRowKind(5 + int(i), kinds[i]);
  };
  const auto onFailure = qScopeGuard(show);
  PayTypeSums sums;
  {
    // A year's lines fall on a few hundred days: each date is written out once.
    QHash<qint64, QByteArray> dateTexts;
    const auto dateText = [&dateTexts](qint64 day) {
      auto it = dateTexts.find(day);
      if (it == dateTexts.end()) it = dateTexts.insert(day, shortDate(QDate::fromJulianDay(day)).toUtf8());
      return QByteArrayView(*it);
    };
    for (const Placed& at : placed) {
      const Piece& piece = pieces[at.piece];
      const ReadLine& l = piece.lines[at.line];
      const ListAgent& agent = agents[size_t(l.agent)];
      quint32 from = l.at;
      const auto taken = [&piece, &from] {
        quint32 n;
        std::memcpy(&n, piece.arena.data() + from, sizeof n);
        const QByteArrayView v(piece.arena.data() + from + sizeof n, qsizetype(n));
        from += quint32(sizeof n) + n;
        return v;
      };
      ListBlock& b = next(Line, RowKind::Detail);
      b.text(C::ReceiptNo, taken());
      b.text(C::Date, dateText(l.day)).text(C::AgentCode, taken()).text(C::AgentName, QByteArrayView(agent.name));
      sums.add(l.pay, l.amount);
      if (!PayTypeSums::name(l.pay).isEmpty()) b.text(C::PayType, PayTypeSums::name(l.pay));
      b.number(C::Amount, l.amount.toDouble());
      if (l.bank >= 0) b.text(C::Bank, QByteArrayView(banks[size_t(l.bank)]));
      b.text(C::ChequeNo, taken());
      if (l.chqDay != 0) b.text(C::ChequeDate, dateText(l.chqDay));
      b.text(C::Narration, taken()).text(kReceiptMarkerColumn, kDet).text(C::Promoter, QByteArrayView(agent.promoter));
      b.text(kReceiptMasterColumn, taken());
    }
  }
  if (row > 4) {
    next(Plain, RowKind::Blank).text(kReceiptMarkerColumn, u"det");
    next(LineTotal, RowKind::GrandTotal).text(C::ReceiptNo, u"Grand Total").number(C::Amount, sums.grand.toDouble()).text(kReceiptMarkerColumn, u"gtot");
  }
  // Two empty rows and the summary's rows print as sub totals.
  for (int i = 0; i < 2; ++i) next(Plain, RowKind::SubTotal).text(kReceiptMarkerColumn, u"stot");

  // The month-to-date rows: the unit's month of the chosen products, no other filter.
  ReceiptSumsRequest month;
  month.schema = fin;
  month.units = {p.unit};
  month.from = QDate(p.to.year(), p.to.month(), 1);
  month.to = p.to;
  month.products = p.products;
  month.by = {ReceiptKey::Kind};
  month.security = SecurityReceipts::Both;
  month.countFlaggedRows = p.secondView;
  const QHash<QString, Money> mtd = p.products.isEmpty() ? QHash<QString, Money>() : AgentReceiptSums(db).sums(month);
  const QString upto = p.to.toString("MMMM") + " Upto " + p.to.toString("dd-MM-yyyy");
  const QList<QPair<QString, Money>> summary =
      sums.totals() +
      QList<QPair<QString, Money>>{{"Receipts of " + upto, mtd.value("0")}, {"Sec. Receipts of " + upto, mtd.value("1")}};
  for (const auto& [caption, amount] : summary)
    next(Summary, RowKind::SubTotal).text(C::AgentCode, caption).number(C::Amount, amount.toDouble()).text(kReceiptMarkerColumn, u"stot");
  show();
  if (row >= 16) s.setTopRow(row - 12);
  return row;
}

QString receiptDrillKey(const ReportSheet& s, int row, bool secondView) {
  if (row < 5 || s.rowKind(row) != RowKind::Detail || s.text(row, kReceiptMasterColumn).isEmpty()) return {};
  return secondView ? s.text(row, ReceiptCol::ReceiptNo) : s.text(row, kReceiptMasterColumn);
}

}  // namespace circ
