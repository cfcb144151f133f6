/*
 * Formats money cells and print lines, holds rows in memory to hand on in report order, and cuts
 * date ranges into months. HeldRows packs field bytes into one arena with a list of offsets, so
 * readings can be filled apart, joined with append and walked through a list of row indexes while
 * the rows stay put. PageTotals sums printed rows, and its footer callback prints the sums as they
 * stand when a page closes.
 */
#include "reports/core/BookParts.h"

#include <algorithm>
#include <cmath>

#include "common/core/DateFormat.h"
#include "common/core/TextColumns.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

void putMoney(ReportSheet& s, int r, int c, Money m) {
  s.setNumber(r, c, m.rounded(2).toDouble());
  s.setNumberFormat(SheetRange::cell(r, c), QStringLiteral("0.00"));
}

Money cellMoney(const ReportSheet& s, int r, int c) {
  const QString t = s.text(r, c).trimmed();
  return t.isEmpty() ? Money() : Money::parse(t);
}

QString fieldLine(const QList<PrnField>& layout, const QHash<int, QString>& texts) {
  QString out;
  // A text whose column is not in the layout is dropped without notice.
  for (const PrnField& f : layout) out += QString(f.gap, ' ') + PadText(texts.value(f.column), f.width, f.align);
  return out;
}

void HeldRows::add(qint64 day, std::initializer_list<QByteArrayView> fields) {
  Q_ASSERT(int(fields.size()) == fields_);
  days_.push_back(day);
  for (const QByteArrayView f : fields) {
    arena_.insert(arena_.end(), f.begin(), f.end());
    // Each entry is the end of one field and the start of the next, so an empty field simply
    // repeats the offset.
    starts_.push_back(arena_.size());
  }
}

void HeldRows::append(const HeldRows& other) {
  Q_ASSERT(other.fields_ == fields_);
  const quint64 base = arena_.size();
  arena_.insert(arena_.end(), other.arena_.begin(), other.arena_.end());
  // Skips the other's leading 0, which equals the last offset here. With 4 bytes held, offsets 0,
  // 2, 5 add 6 and 9.
  for (size_t i = 1; i < other.starts_.size(); ++i) starts_.push_back(base + other.starts_[i]);
  days_.insert(days_.end(), other.days_.begin(), other.days_.end());
}

std::vector<quint32> HeldRows::ordered(int f, bool whole) const {
  std::vector<quint32> order(size());
  for (quint32 i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](quint32 a, quint32 b) { return days_[a] < days_[b]; });
  const auto before = [&](quint32 a, quint32 b) {
    const QByteArrayView x = field(a, f), y = field(b, f);
    // Text that is no whole number converts to 0 and ties with a real 0.
    if (whole) return x.toLongLong() < y.toLongLong();
    return compareCodeText(QString::fromUtf8(x), QString::fromUtf8(y)) < 0;
  };
  // Within a day the rows mostly came in order already: only then is each day sorted.
  bool sorted = true;
  // Asks whether the later row belongs before the earlier one, so equal neighbours still count as
  // in order.
  for (size_t i = 1; i < order.size() && sorted; ++i)
    sorted = days_[order[i - 1]] != days_[order[i]] || !before(order[i], order[i - 1]);
  if (!sorted)
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
      return days_[a] != days_[b] ? days_[a] < days_[b] : before(a, b);
    });
  return order;
}

BookRowKinds::BookRowKinds(const ReportSheet& sample, std::initializer_list<int> sampleRows)
    : columns_(sample.columnCount()) {
  // Looks and kinds are filled in step, so index k means the same sample row in both.
  for (const int r : sampleRows) {
    std::vector<CellStyle> looks;
    for (int c = 1; c <= columns_; ++c) looks.push_back(sample.style(r, c));
    looks_.push_back(std::move(looks));
    kinds_.push_back(sample.rowKind(r));
  }
}

std::shared_ptr<ListBlock> BookRowKinds::block() const {
  auto b = std::make_shared<ListBlock>(columns_);
  for (const std::vector<CellStyle>& looks : looks_) b->addRowKind(looks);
  return b;
}

std::vector<std::pair<QDate, QDate>> monthStretches(const QDate& from, const QDate& to) {
  std::vector<std::pair<QDate, QDate>> out;
  // An invalid start or one after the end gives an empty list. 15 Jan to 3 Mar gives 15–31 Jan,
  // all of February and 1–3 Mar.
  for (QDate a = from; a.isValid() && a <= to;) {
    const QDate monthEnd(a.year(), a.month(), a.daysInMonth());
    const QDate b = std::min(monthEnd, to);
    out.push_back({a, b});
    a = b.addDays(1);
  }
  return out;
}

QString datedTitle(const QString& on, const QString& from, const QDate& a, const QDate& b) {
  return a == b ? on + shortDate(a) : from + shortDate(a) + QStringLiteral(" to ") + shortDate(b);
}

void PageTotals::add(const ReportSheet& sheet, int row) {
  firstTotal += cellMoney(sheet, row, first);
  secondTotal += cellMoney(sheet, row, second);
}

void PageTotals::closePages(PrnFrame& frame) {
  // Reads the totals when called, so a page's rows must be added before its footer is written.
  frame.footer = [this](PrnReport& out, int count) {
    QStringList totals;
    if (!firstTotal.isZero() && !secondTotal.isZero())
      totals << on +
                    fieldLine(fields, {{caption, QStringLiteral("Page Total")},
                                       {first, firstTotal.toString()},
                                       {second, secondTotal.toString()}}) +
                    off
             << QString(PrnReport::kLineWidth, '-');
    footerWithTotals(out, count, totals);
  };
  frame.lastFooter = [](PrnReport& out, int count) { footerWithTotals(out, count, {}); };
}

}  // namespace circ
