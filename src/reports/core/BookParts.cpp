#include "reports/core/BookParts.h"

#include <algorithm>

#include "common/core/DateFormat.h"
#include "common/core/TextColumns.h"

namespace circ {

void putMoney(ReportSheet& s, int r, int c, Money m) {
  s.setNumber(r, c, m.rounded(2).toDouble());
  s.setNumberFormat(SheetRange::cell(r, c), QStringLiteral("0.00"));
}

Money cellMoney(const ReportSheet& s, int r, int c) {
  const QString t = s.text(r, c).trimmed();
  return t.isEmpty() ? Money() : Money::parse(t);
}

QList<ReportColumn> bookColumns(std::span<const BookColumn> specs) {
  QList<ReportColumn> out;
  for (const BookColumn& c : specs) {
    Q_ASSERT(c.column == int(out.size()) + 1);
    out << ReportColumn{QString::fromLatin1(c.caption), c.width, c.number};
  }
  return out;
}

QList<PrnField> bookFields(std::span<const BookColumn> specs) {
  QList<PrnField> out;
  for (const BookColumn& c : specs)
    if (c.printWidth > 0) out << PrnField{c.column, c.printWidth, QString::fromLatin1(c.printAlign), out.isEmpty() ? 0 : 1};
  return out;
}

QString fieldLine(const QList<PrnField>& layout, const QHash<int, QString>& texts) {
  QString out;
  for (const PrnField& f : layout) out += QString(f.gap, ' ') + PadText(texts.value(f.column), f.width, f.align);
  return out;
}

QString datedTitle(const QString& on, const QString& from, const QDate& a, const QDate& b) {
  return a == b ? on + shortDate(a) : from + shortDate(a) + QStringLiteral(" to ") + shortDate(b);
}

void footerWithTotals(PrnReport& out, int count, const QStringList& totalLines) {
  out.dashLine();
  if (totalLines.isEmpty()) {
    out.emptyLine();
    out.emptyLine();
  } else {
    for (const QString& l : totalLines) out.line(l);
  }
  out.emptyLine();
  out.emptyLine();
  out.line(PadText(PrnReport::kSignature, PrnReport::kLineWidth, QStringLiteral("R")));
  const int written = 1 + int(std::max<qsizetype>(2, totalLines.size())) + 3;
  for (int n = count + written; n < PrnReport::kPageLines; ++n) out.emptyLine();
}

}  // namespace circ
