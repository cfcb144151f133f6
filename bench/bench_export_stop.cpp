// How soon a stop lands in a long export and a long printout: a bill sheet of 18 rows an agent
// (360,000 rows at 20,000 agents) written as a workbook and laid out as a printout on a worker of
// its own, the way a window's Print and Export run them, stopped halfway and (the export) while
// its workbook is packed. Prints the whole write, its packing once the rows are written (most of
// it), and what each stop took from being asked to the worker's end; checks a stopped export left
// no file and a stopped printout wrote none, and checks the whole workbook's values, read back
// from the file, against the sheet's. Beside them, the writer's floor: the same rows written by
// libxlsxwriter alone, row by row to its own file as the export writes them, and kept in memory
// until the packing. The figures' times are whole runs; what each says is the stop's own.
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <thread>

#include "BenchSupport.h"
#include "PlainWorkbook.h"
#include "WrittenWorkbook.h"
#include "common/core/BuildStop.h"
#include "common/core/LongWork.h"
#include "common/core/PrnReport.h"
#include "common/core/WorkbookWriter.h"

using namespace circ;

namespace {

void fillBills(ReportSheet& s, int agents) {
  s.setText(1, 1, "Periodicals Bills");
  int r = 2;
  for (int a = 0; a < agents; ++a)
    for (int line = 0; line < 18; ++line, ++r) {
      s.setText(r, 1, QStringLiteral("AG%1").arg(a, 5, 10, QLatin1Char('0')));
      s.setText(r, 2, QStringLiteral("Agent %1, Market Road").arg(a));
      for (int c = 3; c <= 9; ++c) s.setNumber(r, c, (a * 31 + line * 7 + c) % 1000 + 0.5);
      s.setText(r, 10, QStringLiteral("det"));
    }
}

// The same rows by libxlsxwriter alone, one look for every cell: what writing them costs the
// library itself, with no sheet to read. `rowsToFile`: each row goes to the library's file as it
// is written, as the export writes them; else every cell is kept until the packing.
QString plainWrite(int agents, const QString& path, bool rowsToFile) {
  bench::PlainWorkbook w(path, rowsToFile);
  lxw_worksheet* ws = w.sheet;
  lxw_format* f = w.look;
  worksheet_write_string(ws, 0, 0, "Periodicals Bills", f);
  char code[32], agent[64];
  lxw_row_t r = 1;
  for (int a = 0; a < agents; ++a)
    for (int line = 0; line < 18; ++line, ++r) {
      std::snprintf(code, sizeof code, "AG%05d", a);
      std::snprintf(agent, sizeof agent, "Agent %d, Market Road", a);
      worksheet_write_string(ws, r, 0, code, f);
      worksheet_write_string(ws, r, 1, agent, f);
      for (int c = 3; c <= 9; ++c) worksheet_write_number(ws, r, lxw_col_t(c - 1), (a * 31 + line * 7 + c) % 1000 + 0.5, f);
      worksheet_write_string(ws, r, 9, "det", f);
    }
  const QString failed = w.close();
  return failed.isEmpty() ? QString::number(r) + " rows" : failed;
}

// Runs long work on a thread of its own and stops it once `stopAt` of its total is done (never
// when 0), as the window's worker and its Cancel would; notes when the stop was asked.
class HalfwayRunner : public LongWorkRunner {
 public:
  explicit HalfwayRunner(double stopAt) : stopAt_(stopAt) {}
  bool runLong(const LongWorkFn& work) override {
    BuildControl control;
    std::atomic_bool stopped{false}, ended{false};
    std::thread worker([&] {
      try {
        work(control);
      } catch (const BuildCancelled&) {
        stopped = true;
      }
      ended = true;
    });
    while (!ended) {
      const BuildControl::Shown s = control.shown();
      if (stopAt_ > 0 && !control.stopped() && s.total > 0 && s.done >= s.total * stopAt_) {
        asked.start();
        control.cancel(nullptr);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (s.total > 0 && s.done >= s.total && !rowsDone.isValid()) rowsDone.start();
    }
    worker.join();
    return !stopped;
  }
  QElapsedTimer asked, rowsDone;

 private:
  double stopAt_;
};

// Runs `work` as long work stopped once `at` of it is done: whether it was stopped, and what the
// stop took from being asked to the worker's end.
struct Stopped {
  bool stopped = false;
  QString said;
};
Stopped stoppedAt(double at, const std::function<void()>& work) {
  HalfwayRunner runner(at);
  const LongWorkScope scope(&runner);
  Stopped s;
  try {
    work();
  } catch (const BuildCancelled&) {
    s.stopped = true;
  }
  const double ms = runner.asked.isValid() ? runner.asked.nsecsElapsed() / 1e6 : -1;
  s.said = QStringLiteral("stop landed %1 ms after it was asked").arg(ms, 0, 'f', 1);
  return s;
}

void run(int agents) {
  ReportSheet sheet;
  fillBills(sheet, agents);
  QTemporaryDir dir;
  bench::printIntoOwnFolder(dir);
  const QString out = dir.filePath("out");
  QDir().mkpath(out);
  const QString path = QDir(out).filePath("bills.xlsx");
  const QString rows = QString::number(sheet.rowCount()) + " rows";

  // The whole write on the worker, and the packing after its last row.
  std::vector<double> packing;
  QString wholeError;
  bench::report("export, the whole workbook written", 3, [&] {
    HalfwayRunner whole(0);
    const LongWorkScope scope(&whole);
    runLongWork([&](BuildControl& control) { wholeError = writeXlsx(sheet, path, &control); });
    packing.push_back(whole.rowsDone.isValid() ? whole.rowsDone.nsecsElapsed() / 1e6 : 0);
    return rows;
  });
  // A whole export that failed or left no file wrote nothing to time.
  bench::check("the whole export leaves its file", wholeError.isEmpty() && QFile::exists(path), true);
  std::sort(packing.begin(), packing.end());
  bench::printFigure("export, packing after the last row",
                     {packing.front(), packing[packing.size() / 2], packing.back(), bench::peakKb()});
  // Every value of the file, read back plainly, is the sheet's, and none of the sheet's is missing.
  const bench::WrittenSheet written = bench::compareWritten(sheet, 0, path);
  bench::Figures::run().checked("the workbook holds the sheet's values", written.same(), written.text());
  QFile::remove(path);

  const QString plain = QDir(out).filePath("plain.xlsx");
  bench::report("the writer's floor: libxlsxwriter alone, rows to its file", 3, [&] { return plainWrite(agents, plain, true); });
  bench::report("the writer's floor: libxlsxwriter alone, rows in memory", 3, [&] { return plainWrite(agents, plain, false); });
  QFile::remove(plain);

  bool exportLeftNothing = true;
  const auto exportIt = [&] { runLongWork([&](BuildControl& control) { writeXlsx(sheet, path, &control); }); };
  const auto noFile = [&] { return QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty(); };
  bench::report("export stopped halfway (run; the stop's own time beside)", 3, [&] {
    const Stopped s = stoppedAt(0.5, exportIt);
    exportLeftNothing = exportLeftNothing && s.stopped && noFile();
    return s.said;
  });
  bench::check("a stopped export leaves no file", exportLeftNothing, true);

  // Stopped once its rows are written: the packing is given up at once and its file removed
  // when the packing thread ends.
  bool packingLeftNothing = true;
  bench::report("export stopped while packing (run, until its file is gone)", 3, [&] {
    const Stopped s = stoppedAt(1.0, exportIt);
    for (int i = 0; i < 3000 && !noFile(); ++i) QThread::msleep(10);
    packingLeftNothing = packingLeftNothing && s.stopped && noFile();
    return s.said;
  });
  bench::check("an export stopped while packing leaves no file once packed", packingLeftNothing, true);

  PrnFrame f;
  f.fileName = "bills";
  f.markerColumn = 10;
  f.firstBodyRow = 2;
  f.breakLine = 64;
  const QList<PrnField> fields{{1, 8}, {2, 30, "L", 1}, {3, 10, "R"}, {4, 10, "R"}, {9, 10, "R"}};
  f.writeRow = [&sheet, &fields](PrnReport& out, PrnRow& row) { out.line(PrnReport::fields(sheet, row.row, fields)); };
  const QString prn = QDir(dir.path()).filePath("bills.prn");
  bool printWroteNothing = true;
  bench::report("printout stopped halfway (run; the stop's own time beside)", 3, [&] {
    const Stopped s = stoppedAt(0.5, [&] { printSheet(sheet, f); });
    printWroteNothing = printWroteNothing && s.stopped && !QFileInfo::exists(prn);
    return s.said;
  });
  bench::check("a stopped printout writes no file", printWroteNothing, true);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(agents); });
}
