#pragma once
// Reads back a written .xlsx workbook (through unzip): a worksheet's cell values and formulas, columns,
// merges, frozen panes and row heights, as the export tests check them.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace circ::test {

// One member of the workbook's zip archive.
QByteArray zipMember(const QString& file, const QString& member);

// A worksheet as it was written: cell values by reference ("A1"), columns, merges, panes.
struct ReadSheet {
  QMap<QString, QString> values;  // shared strings resolved
  QMap<QString, bool> numeric;
  QMap<QString, QString> formulas;  // cells written as formulas: their formula text
  struct Col {
    int min, max;
    double width;
    bool hidden;
  };
  QList<Col> cols;
  // Whether column `c` (from 1) goes out hidden: a column the file lists no width for is shown.
  bool columnHidden(int c) const {
    for (const Col& col : cols)
      if (col.min <= c && c <= col.max) return col.hidden;
    return false;
  }
  QStringList merges;
  QString frozenTopLeft;
  bool gridLinesShown = true;
  QString dimension;
  QMap<int, double> rowHeights;
};

// Sheet `sheetNo` (from 1) of the workbook.
ReadSheet readBack(const QString& file, int sheetNo = 1);
// Every part of the workbook that says what it holds (its sheets, their cells, looks, widths,
// merges and views, the sheet names and the styles), element by element as written, one line
// each, in a form that does not depend on how the writer stores its texts: a cell's text stands
// in the cell (as an inline string) also when the file keeps it in the shared strings, and the
// rows' spans (a reader's hint only) are left out. Its time stamps and theme are not read.
QString workbookContents(const QString& file);
// Sheet 1 of the workbook saved under `name` in `folder` (the export may add ".xlsx").
ReadSheet readBackSaved(const QString& folder, const QString& name);

}  // namespace circ::test
