#pragma once
// A written workbook's sheet read back plainly (its XML streamed out of the file by unzip, never
// through the program's writer) and set against the report sheet it was written from: every
// value the file holds against the sheet's cell there, and the sheet's values the file lacks.
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>
#include <cmath>

#include "common/core/ReportSheet.h"

namespace circ::bench {

struct WrittenSheet {
  qint64 fileValues = 0;   // cells of the file holding a value
  qint64 sheetValues = 0;  // cells of the sheet holding one (not hidden under a merge)
  qint64 differing = 0;    // values of the file that are not the sheet's
  QString first;           // the first that differs, said
  bool same() const { return differing == 0 && fileValues == sheetValues; }
  QString text() const {
    return QStringLiteral("%1 values in the file, %2 in the sheet, %3 differing%4")
        .arg(fileValues)
        .arg(sheetValues)
        .arg(differing)
        .arg(first.isEmpty() ? QString() : QStringLiteral(" (first: %1)").arg(first));
  }
};

namespace written {

inline ReportSheet::Cell sheetCell(const ReportSheet::SheetData& s, int r, int c) {
  if (s.inBlock(r) && c <= s.block->columnCount()) {
    const ReportSheet::Cell b = s.blockCell(r, c);
    if (b.kind != ReportSheet::CellKind::Empty) return b;
  }
  if (size_t(r) <= s.cells.size() && size_t(c) <= s.cells[size_t(r - 1)].size()) return s.cells[size_t(r - 1)][size_t(c - 1)];
  return {};
}

// A merge hides every cell but its first.
inline bool hidden(const ReportSheet::SheetData& s, int r, int c) {
  for (const SheetRange& m : s.merges)
    if (m.contains(r, c) && !(r == m.row1 && c == m.col1)) return true;
  return false;
}

// A number that is none goes out as its text, unless it is a formula's (then it has no value).
inline bool hasValue(const ReportSheet::Cell& c) {
  return c.kind == ReportSheet::CellKind::Text ||
         (c.kind == ReportSheet::CellKind::Number && (std::isfinite(c.num) || c.text.isEmpty()));
}

inline QByteArray member(const QString& file, const QString& name) {
  QProcess unzip;
  unzip.start("unzip", {"-p", file, name});
  unzip.waitForFinished(-1);
  return unzip.readAllStandardOutput();
}

}  // namespace written

// Sheet `index` (from 0) of `book` against its sheet in the workbook `file`.
inline WrittenSheet compareWritten(const ReportSheet& book, int index, const QString& file) {
  using namespace written;
  const ReportSheet::SheetData& s = book.sheetData(index);
  WrittenSheet out;
  // The texts a file keeps apart from its cells.
  QStringList shared;
  {
    QXmlStreamReader ss(member(file, "xl/sharedStrings.xml"));
    while (!ss.atEnd())
      if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t") shared << ss.readElementText();
  }
  const auto differs = [&](int r, int c, const QString& what) {
    if (out.differing++ == 0) out.first = ReportSheet::columnName(c) + QString::number(r) + ": " + what;
  };
  QProcess unzip;
  unzip.start("unzip", {"-p", file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1)});
  QXmlStreamReader x;
  int row = 0, col = 0;
  QString type, value;
  bool inValue = false, hasV = false;
  for (;;) {
    const bool running = unzip.state() != QProcess::NotRunning;
    if (running) unzip.waitForReadyRead(1000);
    const QByteArray chunk = unzip.readAllStandardOutput();
    if (!chunk.isEmpty()) x.addData(chunk);
    while (!x.atEnd()) {
      const QXmlStreamReader::TokenType t = x.readNext();
      if (t == QXmlStreamReader::StartElement) {
        const QStringView n = x.name();
        if (n == u"c") {
          const QString ref = x.attributes().value("r").toString();
          int k = 0;
          col = 0;
          while (k < ref.size() && ref[k].isLetter()) col = col * 26 + (ref[k++].unicode() - 'A' + 1);
          row = ref.mid(k).toInt();
          type = x.attributes().value("t").toString();
          hasV = false;
        } else if (n == u"v" || (n == u"t" && type == u"inlineStr")) {
          inValue = true;
          value.clear();
        }
      } else if (t == QXmlStreamReader::Characters && inValue) {
        value += x.text();
      } else if (t == QXmlStreamReader::EndElement) {
        const QStringView n = x.name();
        if (n == u"v" || n == u"t") {
          inValue = false;
          hasV = type != u"str" || !value.isEmpty();
        } else if (n == u"c" && hasV) {
          ++out.fileValues;
          const ReportSheet::Cell want = sheetCell(s, row, col);
          if (type == u"s" || type == u"inlineStr" || type == u"str") {
            const QString got = type == u"s" ? shared.value(value.toInt()) : value;
            const QString w = want.kind == ReportSheet::CellKind::Text ? want.text
                              : want.kind == ReportSheet::CellKind::Number && !std::isfinite(want.num) ? QByteArray::number(want.num)
                                                                                                         : QString("(no text)");
            if (got != w) differs(row, col, QStringLiteral("\"%1\" against \"%2\"").arg(got, w));
          } else {
            const double got = value.toDouble();
            if (want.kind != ReportSheet::CellKind::Number || std::abs(got - want.num) > 1e-9 * std::max(1.0, std::abs(want.num)))
              differs(row, col, QStringLiteral("%1 against %2").arg(value, want.kind == ReportSheet::CellKind::Number ? QString::number(want.num, 'g', 17) : QString("(no number)")));
          }
        }
      }
    }
    if (!running && chunk.isEmpty()) break;
  }
  const int rows = std::max(int(s.cells.size()), s.block ? s.blockFirst + s.blockRows - 1 : 0);
  for (int r = 1; r <= rows; ++r) {
    int cols = size_t(r) <= s.cells.size() ? int(s.cells[size_t(r - 1)].size()) : 0;
    if (s.inBlock(r)) cols = std::max(cols, s.block->columnCount());
    for (int c = 1; c <= cols; ++c) {
      const ReportSheet::Cell v = sheetCell(s, r, c);
      if (hasValue(v) && !hidden(s, r, c)) ++out.sheetValues;
    }
  }
  return out;
}

}  // namespace circ::bench
