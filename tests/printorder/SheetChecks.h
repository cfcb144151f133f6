#pragma once
// Checks of the print order windows' results: sheet rows as texts, printouts against the
// checked-in files line by line, and exported workbooks read back cell by cell.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QStringList>

#include "common/core/ReportSheet.h"
#include "support/PrintoutLines.h"
#include "support/WorkbookReadBack.h"

namespace circ::test {

// The texts of a sheet row, columns 1 to `cols`.
inline QStringList cells(const ReportSheet& s, int r, int cols) {
  QStringList out;
  for (int c = 1; c <= cols; ++c) out << s.text(r, c);
  return out;
}

inline void expectSameLines(const QString& got, const QString& expected) {
  const QList<QByteArray> g = fileLines(got), e = fileLines(expected);
  ASSERT_FALSE(e.isEmpty()) << expected.toStdString();
  ASSERT_EQ(g.size(), e.size());
  for (int i = 0; i < g.size(); ++i) EXPECT_EQ(g[i], e[i]) << "line " << i + 1;
}

// The workbook written from `s` holds exactly the sheet's cells, numbers as numbers, its rows'
// markers too, in a column the workbook hides.
inline void expectWorkbookHolds(const QString& file, const ReportSheet& s) {
  const ReadSheet w = readBack(file);
  int held = 0;
  for (int r = 1; r <= s.rowCount(); ++r)
    for (int c = 1; c <= s.columnCount(); ++c) {
      if (s.isEmpty(r, c)) continue;
      const QString ref = QChar('A' + c - 1) + QString::number(r);
      ++held;
      if (s.isMarkerColumn(c)) {
        EXPECT_TRUE(w.columnHidden(c)) << ref.toStdString() << " is a marker";
      }
      EXPECT_EQ(w.values.value(ref), s.text(r, c)) << ref.toStdString();
      EXPECT_EQ(w.numeric.value(ref), s.isNumber(r, c)) << ref.toStdString();
    }
  EXPECT_EQ(w.values.size(), held);
}

// Every cell of two sheets alike: kind, value, look; each row's kind; size, view and widths.
inline void expectSameSheet(const ReportSheet& got, const ReportSheet& cells, const std::string& what) {
  ASSERT_EQ(got.rowCount(), cells.rowCount()) << what;
  ASSERT_EQ(got.columnCount(), cells.columnCount()) << what;
  EXPECT_EQ(got.topRow(), cells.topRow()) << what;
  EXPECT_EQ(got.activeRow(), cells.activeRow()) << what;
  EXPECT_EQ(got.activeColumn(), cells.activeColumn()) << what;
  EXPECT_EQ(got.markerColumn(), cells.markerColumn()) << what;
  EXPECT_EQ(got.shownColumnCount(), cells.shownColumnCount()) << what;
  for (int c = 1; c <= cells.columnCount(); ++c) EXPECT_EQ(got.columnWidth(c), cells.columnWidth(c)) << what << " col " << c;
  int differing = 0;
  for (int r = 1; r <= cells.rowCount() && differing < 10; ++r) {
    EXPECT_EQ(got.rowKind(r), cells.rowKind(r)) << what << " row " << r;
    for (int c = 1; c <= cells.columnCount(); ++c) {
      const bool same = got.kind(r, c) == cells.kind(r, c) && got.text(r, c) == cells.text(r, c) &&
                        got.number(r, c) == cells.number(r, c) && got.style(r, c) == cells.style(r, c);
      if (!same) ++differing;
      EXPECT_TRUE(same) << what << " R" << r << "C" << c << ": '" << got.text(r, c).toStdString() << "' against '"
                        << cells.text(r, c).toStdString() << "'";
    }
  }
}


}  // namespace circ::test
