#include "ledgers/core/LedgerSheet.h"

#include <algorithm>
#include <array>
#include <QHash>
#include <memory>
#include <utility>

#include "common/core/DateFormat.h"
#include "common/core/ListBlock.h"
#include "common/core/NamedColumns.h"
#include "common/core/NumberFormat.h"
#include "common/core/ReportLayout.h"

namespace circ {

namespace {
constexpr Rgb kHeadGreen = 0x008000;
constexpr Rgb kTotalTeal = 0x008080;
constexpr Rgb kDueRed = 0xC00000;
constexpr Rgb kSecurityBlue = 0x0000C0;

SheetFont arial8(bool bold, Rgb colour) {
  SheetFont f = ReportFonts::body(RowKind::Detail);
  f.bold = bold;
  f.colour = colour;
  return f;
}

namespace L = LedgerCol;

ReportLayout ledgerLayout(int descriptionWidth, int copiesWidth) {
  // Widths of 3000, 7000 and 2000 twips in 1/256 of a character.
  return ReportLayout(ReportLayout::Form::Standard,
                      namedColumns({
                          {L::Date, {"Date", 5400}},
                          {L::Description, {"Description", descriptionWidth}},
                          {L::Copies, {"Copies", copiesWidth, true}},
                          {L::Debit, {"Debit", 5400, true}},
                          {L::Credit, {"Credit", 5400, true}},
                          {L::Balance, {"Balance", 5400, true}},
                          {L::Marker, {{}, 0, true}},
                      }),
                      kLedgerMarkerColumn);
}

const ReportLayout& layout(LedgerColumns columns) {
  static const ReportLayout withCopies = ledgerLayout(12600, 3600);
  static const ReportLayout wide = ledgerLayout(16200, 0);
  return columns == LedgerColumns::WideDescription ? wide : withCopies;
}

void putCell(ReportSheet& s, int r, int c, const LedgerCell& cell) {
  switch (cell.kind) {
    case LedgerCell::Empty: break;
    case LedgerCell::Text: s.setText(r, c, cell.text); break;
    case LedgerCell::Entry: s.setEntry(r, c, cell.text); break;
    case LedgerCell::Number: s.setNumber(r, c, cell.value.toDouble()); break;
    case LedgerCell::Formula: s.setFormula(r, c, cell.text, cell.value.toDouble()); break;
  }
}

void styleRow(ReportSheet& s, int r, LedgerRowStyle style, int headTo) {
  const QString fmt = QStringLiteral("0.00");
  const SheetRange left = SheetRange::row(r, L::Date, L::Description), right = SheetRange::row(r, L::Copies, L::Marker),
                   all = SheetRange::row(r, L::Date, L::Marker), summed = SheetRange::row(r, L::Copies, L::Credit);
  switch (style) {
    case LedgerRowStyle::Plain: break;
    case LedgerRowStyle::Head: s.setFont(SheetRange::row(r, 1, headTo), arial8(true, kHeadGreen)); break;
    case LedgerRowStyle::Detail:
      s.setAlignment(left, HAlign::Left, VAlign::Centre);
      s.setFont(left, arial8(false, SheetColor::Black));
      s.setAlignment(right, HAlign::Right, VAlign::Centre);
      s.setFont(right, arial8(false, SheetColor::Black));
      s.setNumberFormat(right, fmt);
      break;
    case LedgerRowStyle::Total:
      s.setAlignment(left, HAlign::Left, VAlign::Centre);
      s.setFont(left, arial8(true, kTotalTeal));
      s.setAlignment(summed, HAlign::Right, VAlign::Centre);
      s.setFont(summed, arial8(true, kTotalTeal));
      s.setNumberFormat(summed, fmt);
      break;
    case LedgerRowStyle::BalanceDue:
    case LedgerRowStyle::SecurityBalance:
      s.setAlignment(left, HAlign::Left, VAlign::Centre);
      s.setAlignment(summed, HAlign::Right, VAlign::Centre);
      s.setCellBorders(all);
      s.setFont(all, arial8(true, style == LedgerRowStyle::BalanceDue ? kDueRed : SheetColor::Maroon));
      s.setNumberFormat(all, fmt);
      break;
    case LedgerRowStyle::SecurityHead: s.setFont(left, arial8(true, kSecurityBlue)); break;
    case LedgerRowStyle::Unbilled:
      s.setAlignment(left, HAlign::Left, VAlign::Centre);
      s.setAlignment(right, HAlign::Right, VAlign::Centre);
      s.setFont(all, arial8(true, SheetColor::Maroon));
      break;
    case LedgerRowStyle::SecurityOpening:
      s.setFont(all, arial8(false, SheetColor::Maroon));
      s.setNumberFormat(all, fmt);
      break;
    case LedgerRowStyle::SecurityMovement:
      s.setFont(SheetRange::row(r, L::Description, L::Marker), arial8(false, SheetColor::Maroon));
      s.setNumberFormat(SheetRange::row(r, L::Description, L::Marker), fmt);
      break;
  }
}
}  // namespace

void SetSheet(ReportSheet& sheet, const QString& productName, const QString& unitName, const QString& title,
              const QDate& from, const QDate& to, LedgerColumns columns) {
  layout(columns).apply(sheet, {QStringLiteral("ZQ - ") + productName, unitName,
                         title + shortDate(from) + "  To " + shortDate(to)});
  // The agent code the builder keeps beside the row marker is hidden like the marker.
  sheet.setColumnWidth(kLedgerMarkerColumn + 1, 0);
  sheet.setRowHeight(1, 500);
  sheet.setActiveCell(1, 1);
}

LedgerMark ledgerMark(const QString& marker) {
  static const QHash<QString, LedgerMark> marks{
      {"ag", LedgerMark::AgentHead},     {"BC", LedgerMark::SalesCaption},    {"ss", LedgerMark::SaleLine},
      {"det", LedgerMark::Detail},       {"SOP", LedgerMark::SecurityOpening}, {"ds", LedgerMark::StatementHead},
      {"opbal", LedgerMark::OpeningBalance}, {"OPBAL", LedgerMark::StatementOpening}, {"total", LedgerMark::Total},
      {"bd", LedgerMark::BalanceDue},    {"nb", LedgerMark::NewBill}};
  if (marker.isEmpty()) return LedgerMark::None;
  return marks.value(marker, LedgerMark::Other);
}

namespace {

constexpr int kBlockColumns = kLedgerMarkerColumn + 1;  // the agent code beside the marker

// A kind of row of the block that looks as styleRow lays the row's style on cells: taken from a
// row styled on a sheet of its own, so both ways of writing the rows look alike.
int addLedgerRowKind(ListBlock& block, LedgerRowStyle style, int headTo) {
  ReportSheet scratch;
  styleRow(scratch, 1, style, headTo);
  return block.addRowKindLike(scratch, 1);
}

}  // namespace

void writeLedgerCells(ReportSheet& sheet, const std::vector<LedgerRow>& rows) {
  const int first = LedgerBuilder::kFirstRow;
  sheet.clearFromRow(first);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = first + int(i);
    const LedgerRow& row = rows[i];
    for (int c = L::Date; c <= L::Balance; ++c) putCell(sheet, r, c, row.cells[size_t(c - L::Date)]);
    if (!row.marker.isEmpty()) sheet.setText(r, kLedgerMarkerColumn, row.marker);
    sheet.setRowMark(r, quint8(ledgerMark(row.marker)));
    if (!row.agentCode.isEmpty()) sheet.setText(r, kLedgerMarkerColumn + 1, row.agentCode);
    styleRow(sheet, r, row.style, row.headTo);
  }
  const int last = first - 1 + int(rows.size());
  sheet.setRowCount(last + 3);
  sheet.setActiveCell(last + 3, sheet.columnCount());
}

// A row's style and head columns as one number, below kRowLooks.
constexpr int kHeadColumnsKept = 16;
constexpr int kRowLooks = (int(LedgerRowStyle::Unbilled) + 1) * kHeadColumnsKept;

struct LedgerRowsWriter::Block {
  std::shared_ptr<ListBlock> rows = std::make_shared<ListBlock>(kBlockColumns);
  std::array<int, kRowLooks> kinds = [] {  // style and head columns -> the block's kind of row
    std::array<int, kRowLooks> k;
    k.fill(-1);
    return k;
  }();
  std::vector<quint8> marks;
};

namespace {

// The texts of one call's rows as the block's cells take them. Most texts of a unit's bills are
// one string shared by many rows (the builder's fixed words and markers, each bill's agent code,
// name and place, the period): each of those is made UTF-8 and looked up among the block's texts
// once, then known by where its characters lie, which stays true while the rows are at hand. A
// text of one row alone is made UTF-8 in one buffer kept for them all.
class RowTexts {
 public:
  explicit RowTexts(ListBlock& block) : block_(block) {}

  void text(int column, const QString& t) {
    if (t.isEmpty()) return;
    if (t.isDetached()) block_.text(column, utf8(t));
    else block_.textNumbered(column, shared(t).number);
  }
  // An entry as the sheet takes one typed: a number when it reads as one, the text after a
  // leading quote, otherwise the text.
  void entry(int column, const QString& t) {
    if (t.isDetached()) {
      double v = 0;
      if (t.startsWith('\'')) block_.text(column, utf8(QStringView(t).mid(1)));
      else if (parseTypedNumber(t, &v)) block_.number(column, v);
      else block_.text(column, utf8(t));
      return;
    }
    const Shared& s = shared(t);
    if (s.typed) block_.number(column, s.value);
    else if (s.quoted) block_.textNumbered(column, s.unquoted);
    else block_.textNumbered(column, s.number);
  }
  // The mark of a row's marker.
  quint8 mark(const QString& marker) {
    if (marker.isDetached()) return quint8(ledgerMark(marker));
    return shared(marker).mark;
  }

 private:
  struct Shared {
    qsizetype size = 0;
    quint32 number = 0;    // among the block's texts
    bool typed = false;    // as an entry: a number
    double value = 0;
    bool quoted = false;   // as an entry: the text after its leading quote
    quint32 unquoted = 0;
    quint8 mark = 0;       // as a marker
  };
  const Shared& shared(const QString& t) {
    auto it = seen_.find(t.constData());
    if (it != seen_.end() && it->size == t.size()) return *it;
    Shared s;
    s.size = t.size();
    s.number = block_.textNumber(utf8(t));
    s.quoted = t.startsWith('\'');
    if (s.quoted) s.unquoted = block_.textNumber(utf8(QStringView(t).mid(1)));
    else s.typed = parseTypedNumber(t, &s.value);
    s.mark = quint8(ledgerMark(t));
    return *seen_.insert(t.constData(), s);
  }
  // The text as UTF-8, valid until the next call.
  QByteArrayView utf8(QStringView t) {
    buffer_.resize(t.size());
    char* out = buffer_.data();
    for (const QChar ch : t) {
      if (ch.unicode() >= 0x80) {
        buffer_ = t.toUtf8();
        return buffer_;
      }
      *out++ = char(ch.unicode());
    }
    return buffer_;
  }

  ListBlock& block_;
  QHash<const QChar*, Shared> seen_;
  QByteArray buffer_;
};

}  // namespace

LedgerRowsWriter::LedgerRowsWriter() : d_(std::make_unique<Block>()) {}
LedgerRowsWriter::~LedgerRowsWriter() = default;

void LedgerRowsWriter::add(const std::vector<LedgerRow>& rows) {
  ListBlock& block = *d_->rows;
  RowTexts texts(block);
  d_->marks.reserve(d_->marks.size() + rows.size());
  for (const LedgerRow& row : rows) {
    int& kind = d_->kinds[size_t(int(row.style) * kHeadColumnsKept + std::clamp(row.headTo, 0, kHeadColumnsKept - 1))];
    if (kind < 0) kind = addLedgerRowKind(block, row.style, row.headTo);
    block.startRow(kind);
    for (int c = 0; c < 6; ++c) {
      const LedgerCell& cell = row.cells[size_t(c)];
      switch (cell.kind) {
        case LedgerCell::Empty: break;
        case LedgerCell::Text: texts.text(c + 1, cell.text); break;
        case LedgerCell::Entry: texts.entry(c + 1, cell.text); break;
        case LedgerCell::Number: block.number(c + 1, cell.value.toDouble()); break;
        case LedgerCell::Formula: break;  // never in a block (see writeLedgerRows)
      }
    }
    texts.text(kLedgerMarkerColumn, row.marker);
    texts.text(kLedgerMarkerColumn + 1, row.agentCode);
    d_->marks.push_back(texts.mark(row.marker));
  }
}

void LedgerRowsWriter::lay(ReportSheet& sheet) {
  const std::unique_ptr<Block> d = std::exchange(d_, std::make_unique<Block>());
  if (d->marks.empty()) {
    writeLedgerCells(sheet, {});
    return;
  }
  const int first = LedgerBuilder::kFirstRow;
  sheet.clearFromRow(first);
  d->rows->finish();
  sheet.setRows(first, std::move(d->rows));
  for (size_t i = 0; i < d->marks.size(); ++i) sheet.setRowMark(first + int(i), d->marks[i]);
  const int last = first - 1 + int(d->marks.size());
  sheet.setRowCount(last + 3);
  sheet.setActiveCell(last + 3, sheet.columnCount());
}

void writeLedgerRows(ReportSheet& sheet, const std::vector<LedgerRow>& rows) {
  // A unit's bills run to hundreds of thousands of rows: they stand as a block of compact rows,
  // which the views, the printed bills and the export read as cells. A statement with formulas
  // (one agent's, a few dozen rows) keeps its cells.
  const bool formulas = std::any_of(rows.begin(), rows.end(), [](const LedgerRow& row) {
    return std::any_of(row.cells.begin(), row.cells.end(),
                       [](const LedgerCell& c) { return c.kind == LedgerCell::Formula; });
  });
  if (formulas || rows.empty()) {
    writeLedgerCells(sheet, rows);
    return;
  }
  LedgerRowsWriter w;
  w.add(rows);
  w.lay(sheet);
}

}  // namespace circ
