#pragma once
// Printed text reports: fixed-width lines in pages of counted lines, written to a ".prn" file
// in the data folder and handed to the installation's spooler.
//
// File: one byte a character in the printer's table (PrnText.h), every line ending in CR LF,
// no form feeds or tabs. Printer modes are marks, written in the file as a backslash and a
// letter (upper case switches the mode on, lower case off); a layout writes them with
// PrnMarker or "\\E"_prn, and a backslash of the text is written twice.
//
// A report describes itself in a PrnFrame and calls printSheet():
//
//   PrnFrame f;
//   f.fileName = "dlist";
//   f.header = standardPageHeader(sheet, 4, columns, false);
//   f.byRowKind = true;  f.firstBodyRow = 5;  f.breakLine = 64;
//   f.writeRow = [&](PrnReport& out, PrnRow& row) { if (row.kind == RowKind::SubTotal) ...; out.line(...); };
//   printSheet(sheet, f);
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "common/core/PrnText.h"
#include "common/core/TextColumns.h"
#include "common/core/ReportSheet.h"

namespace circ {

// One field of a line: a sheet column, its width and alignment ("L", "R", "C"), and the
// blanks written before it.
struct PrnField {
  int column = 1;
  int width = 10;
  QString align = QStringLiteral("L");
  int gap = 0;
};

// A title line of the page header: the text padded left-aligned to `width`, inside its marks.
struct PrnTitleLine {
  QString text;
  int width = 40;
  QString on, off;
};

// The six header lines: three title lines, a dash line, the column header line (complete,
// marks included), a dash line; a report with two-line column headers gives the second line too.
struct PrnPageHeader {
  std::array<PrnTitleLine, 3> titles;
  QString columnLine;
  QString secondColumnLine;  // empty: none
};

class PrnReport {
 public:
  static constexpr int kLineWidth = 80;
  static constexpr int kCondensedWidth = 136;
  static constexpr int kPageLines = 72;
  static inline const QString kSignature = QStringLiteral("Vedaravizur Edavedi   ");

  // `fileName` is the name before ".prn"; the file goes into the data folder.
  explicit PrnReport(const QString& fileName);
  const QString& path() const { return path_; }

  void line(const QString& text);
  void emptyLine() { line(QString()); }
  void dashLine() { line(QString(kLineWidth, '-')); }
  int linesWritten() const { return int(lines_.size()); }
  // The lines written so far, as the file will hold them.
  const QStringList& lines() const { return lines_; }

  // PrnPageHeader: the six header lines.
  void pageHeader(const PrnPageHeader& header);
  // PrnPageFooter: a dash line, two empty lines and the signature line, then one empty line
  // for each whole number from count + 4 up to lastLine.
  void pageFooter(int count, int lastLine = 71);

  // Replaces the file with the lines written; false with the reason on failure. The file is
  // made as long work (LongWork.h) and replaces the old one only once complete: a stop throws
  // BuildCancelled and leaves the old file as it was.
  bool save(QString* error = nullptr);

  // The cells of a sheet row laid out as fields, one after another.
  static QString fields(const ReportSheet& sheet, int row, const QList<PrnField>& layout);

 private:
  QString path_;
  QStringList lines_;  // made into the printer's bytes as the file is written
};

// The page footer of a printout that shows running totals: a dash line, the total lines (none: two
// empty lines), two empty lines and the signature, then empty lines to the page's end.
void footerWithTotals(PrnReport& out, int count, const QStringList& totalLines);

// The usual page header: the first cells of sheet rows 1 to 3 as titles marked "\E\D", "\E\C"
// and "\E\D\C" (a condensed report: "\D\C", 136 wide), then the header row's captions in the
// detail columns inside "\D" ("\C\D" ... "\d\c" when condensed).
PrnPageHeader standardPageHeader(const ReportSheet& sheet, int headerRow, const QList<PrnField>& columns,
                                 bool condensed = false);

// One body row as the frame hands it to the report: the report writes its lines and may say
// how many lines it adds to the count (default: the lines it wrote) and how many sheet rows
// after it to pass over.
struct PrnRow {
  int row = 0;
  int pass = 0;  // the pass of a report printed in several passes (PrnFrame::passes)
  QString marker;
  std::optional<RowKind> kind;  // the row's kind, where the frame prints by kinds
  bool firstBodyRow = false;
  int countAdded = -1;
  int skipRows = 0;
};

struct PrnFrame {
  QString fileName;
  PrnPageHeader header;
  int markerColumn = 1;
  // When given, the marker of a row in place of the marker column's text (reports whose sheet
  // has no marker column name their body rows themselves).
  std::function<QString(int row)> markerOf;
  // Prints by the rows' kinds (ReportSheet::rowKind, or kindOf where the report decides them)
  // in place of markers: the body ends at the first row without a kind.
  bool byRowKind = false;
  std::function<std::optional<RowKind>(int row)> kindOf;
  int firstBodyRow = 5;
  int breakLine = 0;         // a count above it starts a new page before the next row; 0: one page
  int countAfterHeader = 6;  // the standard arithmetic: 72-line pages
  int lastLine = 71;
  std::function<void(PrnReport&, PrnRow&)> writeRow;
  // A footer of the report's own in place of the standard one (it fills the page itself);
  // `count` is the page's line count before it.
  std::function<void(PrnReport&, int count)> footer;
  // The footer of the last page where it differs from the others' (a page total left out).
  std::function<void(PrnReport&, int count)> lastFooter;
  // A report whose columns do not fit one line prints its body again for each further set of
  // columns, all in one file: `passes` times, each from a new page with its own header
  // (`headerOf`, else `header`) and its own last footer; `beginPass` runs before each.
  int passes = 1;
  std::function<PrnPageHeader(int pass)> headerOf;
  std::function<void(int pass)> beginPass;
};

struct PrnOutcome {
  bool printed = false;
  int stopRow = 0;  // the first sheet row not printed
};

// Writes the report (header, body rows until the first empty marker, page breaks, footer),
// saves the file and hands it to the spooler. Any failure shows "File Cannot be Printed.   ".
// The pages are laid out and the file written as long work (LongWork.h): `frame`'s functions
// read the sheet and what they were handed, never a widget. A stop throws BuildCancelled before
// anything reaches the spooler.
PrnOutcome printSheet(const ReportSheet& sheet, const PrnFrame& frame);

// The hand-over to the spooler: the installation's command ("[print] spooler") started with
// the file's path as its last argument, no shell involved. A spooler ends 0 once the print
// system has the job; one still running after the bound ("[print] timeout", 20 seconds) is
// stopped. A failure says "File Cannot be Printed.   " and, under it, the reason: the
// spooler's own words (its standard error), or what became of it.

// Starts the spooler and returns at once (reports: the window does not wait). False, with
// the message, when it cannot be started; a spooler that fails or passes the bound shows the
// message then.
bool handToSpooler(const QString& path);
// The same with a spooler command of the caller's (a second print program of the installation).
bool handToSpooler(const QString& path, const QString& command);

// Runs the spooler and waits for its end, within the bound (receipt slips: their print is
// recorded only once the print system has accepted it). The windows keep painting meanwhile,
// but take no input. The program's end does not wait: a spooler still running then is stopped.
// Empty when accepted, else the reason; shows no message.
QString spoolAndWait(const QString& path, const QString& command);

// Waits for the spoolers still running (tests), each at most `msecs`.
void waitForSpoolers(int msecs = 60000);
// At the end of the program the spoolers still running are left to finish on their own: the
// program never waits for them (each has its bound; ours, circulation-spool, its own too).
void releaseSpoolers();
int spoolersRunning();

// "File Cannot be Printed.   ", with the reason under it when there is one.
void showPrintFailed(const QString& reason = {});

inline const QString kPrintFailedText = QStringLiteral("File Cannot be Printed.   ");

}  // namespace circ
