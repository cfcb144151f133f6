// Times the shared sheet code alone, without a server: the outstanding II report's rows made in
// the program for N agents (50 promoters, 20 areas) are written on both sheets through the
// grouped sheet and the layouts, then the same book is exported as a workbook and printed as a
// text report. Each size is run in one program so the figures compare side by side; the write
// per row is printed against the smallest size, which a sheet whose writing grows only with its
// rows keeps near 1. Checks that each size's grand total is the plain sum of its rows, and that
// the exported workbook's values, read back from the file, are the book's.
// Usage:
//   build/bench/bench_sheet_write [--agents 5000,20000] [--runs 5]
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "WrittenWorkbook.h"
#include "common/core/PrnReport.h"
#include "common/core/WorkbookWriter.h"
#include "ledgers/core/ProformaOutstandingSheets.h"

using namespace circ;

namespace {

std::vector<ProformaOutstandingRow> madeRows(int agents) {
  std::vector<ProformaOutstandingRow> rows;
  rows.reserve(size_t(agents));
  // As the reading orders them: by promoter, then agent.
  for (int p = 1; p <= 50; ++p)
    for (int i = p; i <= agents; i += 50) {
      ProformaOutstandingRow r;
      r.agent = QString("A%1").arg(i, 5, 10, QLatin1Char('0'));
      r.name = QString("Agent %1").arg(i);
      r.location = QStringLiteral("Town");
      r.promoterCode = QString("P%1").arg(p, 3, 10, QLatin1Char('0'));
      r.promoterName = QString("Promoter %1").arg(p);
      r.areaCode = QString("AR%1").arg(1 + i % 20, 2, 10, QLatin1Char('0'));
      r.areaName = QString("Area %1").arg(1 + i % 20);
      r.opening = Money::fromThousandths(qint64(500 + i % 90) * 1000);
      r.prevShort = Money::fromThousandths(15000);
      r.prevBill = Money::fromThousandths(120000);
      r.returnCopies = i % 3;
      r.returnAmount = Money::fromThousandths(12000);
      r.collectable = Money::fromThousandths(135000);
      r.receipt = Money::fromThousandths(100000);
      r.shortAmount = Money::fromThousandths(20000);
      r.closing = Money::fromThousandths(qint64(520 + i % 90) * 1000);
      rows.push_back(r);
    }
  return rows;
}

// The median of the runs, and (in `best`) the fastest: on a loaded machine the fastest run is the
// one least slowed by others.
template <class F> double medianMs(int runs, F&& work, double* best = nullptr) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    work();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  if (best) *best = ms.front();
  return ms[ms.size() / 2];
}

struct Figures {
  int agents = 0, rows = 0;
  double write = 0, exportMs = 0, print = 0;
  double bestWrite = 0, bestExport = 0, bestPrint = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QList<int> sizes;
  const int i = args.indexOf("--agents");
  for (const QString& s : (i >= 0 && i + 1 < args.size() ? args[i + 1] : QStringLiteral("5000,20000")).split(','))
    sizes << s.toInt();
  const int runs = bench::argValue(args, "--runs", 5);
  // --only write: the writing alone (for a profiler).
  const int only = args.indexOf("--only");
  const QString part = only >= 0 && only + 1 < args.size() ? args[only + 1] : QString();
  auto wanted = [&](const char* p) { return part.isEmpty() || part == QLatin1String(p); };
  QTemporaryDir folder;
  bench::printIntoOwnFolder(folder);
  bool agreed = true;
  std::vector<Figures> all;
  for (const int agents : sizes) {
    bench::resetPeakMemory();
    const std::vector<ProformaOutstandingRow> rows = madeRows(agents);
    ReportSheet book;
    const ProformaSheetChoice choice{"Unit U01", "01-Oct-2012 To 07-Oct-2012", 0, {}, {}};
    Figures f;
    f.agents = agents;
    int lastSubTotal = 0;
    f.write = medianMs(runs, [&] {
      for (int s : {0, 1}) layOutOutstandingII(book, s, choice);
      lastSubTotal = writeOutstandingII(book, rows, ProformaCategory::Promoter);
    }, &f.bestWrite);
    book.setCurrentSheet(0);
    f.rows = book.rowCount();
    // The grand total's closing (the row after the last sub total's blank) against the rows' sum.
    Money closing;
    for (const ProformaOutstandingRow& r : rows) closing += r.closing;
    double shown = 0;
    for (int r = lastSubTotal; r <= book.rowCount(); ++r)
      if (book.text(r, OutstandingIICol::Name) == "Grand Total" || book.text(r, 1) == "Grand Total")
        shown = book.number(r, OutstandingIICol::Closing);
    if (std::abs(shown - closing.toDouble()) > 0.0005) {
      std::printf("DISAGREE at %d agents: grand total closing %.3f, rows sum %.3f\n", agents, shown, closing.toDouble());
      agreed = false;
    }
    const QString path = folder.filePath("sheet.xlsx");
    if (wanted("export")) f.exportMs = medianMs(runs, [&] {
      const QString failed = writeXlsx(book, path);
      if (failed.isEmpty()) return;
      std::printf("export failed: %s\n", qPrintable(failed));
      agreed = false;
    }, &f.bestExport);
    if (wanted("export"))
      for (int s : {0, 1}) {
        const bench::WrittenSheet w = bench::compareWritten(book, s, path);
        std::printf("%6d agents, sheet %d of the workbook: %s: %s\n", agents, s + 1, w.same() ? "agree" : "DISAGREE",
                    qPrintable(w.text()));
        agreed = agreed && w.same();
      }
    PrnFrame frame;
    frame.fileName = "sheetwrite";
    const QList<PrnField> fields{{1, 5, "R"}, {2, 7}, {3, 26}, {4, 10, "R"}, {10, 10, "R"}, {13, 10, "R"}};
    frame.header = standardPageHeader(book, 5, fields, true);
    frame.firstBodyRow = 6;
    frame.breakLine = 64;
    frame.markerOf = [&](int r) { return r <= book.rowCount() ? QStringLiteral("det") : QString(); };
    frame.writeRow = [&](PrnReport& out, PrnRow& row) { out.line(PrnReport::fields(book, row.row, fields)); };
    if (wanted("print")) f.print = medianMs(runs, [&] { printSheet(book, frame); }, &f.bestPrint);
    all.push_back(f);
    std::printf("%6d agents, %6d rows: write %7.1f ms (best %7.1f), export %7.1f ms (best %7.1f), print %7.1f ms"
                " (best %7.1f), the program's peak %lld MB\n",
                agents, f.rows, f.write, f.bestWrite, f.exportMs, f.bestExport, f.print, f.bestPrint,
                static_cast<long long>(bench::peakKb() / 1024));
  }
  for (const Figures& f : all) {
    const Figures& base = all.front();
    const double k = double(f.rows) / base.rows;
    std::printf("%6d agents against %d: rows x%.2f; write x%.2f, export x%.2f, print x%.2f (per row x%.2f / x%.2f / x%.2f)\n",
                f.agents, base.agents, k, f.write / base.write, f.exportMs / base.exportMs, f.print / base.print,
                f.write / base.write / k, f.exportMs / base.exportMs / k, f.print / base.print / k);
  }
  return agreed ? 0 : 1;
}
