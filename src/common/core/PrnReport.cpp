/*
 * Lays out fixed-width report pages as text lines in memory, writes them to a file in one go and
 * starts a spooler process on that file. printSheet drives the path: header, body rows and footers
 * go into a PrnReport, save turns its lines into bytes, and handToSpooler gets the path only after
 * a successful save. Running spoolers are children of one owner object, through which the
 * functions at the end wait for them, count them or let them go. handToSpooler leaves its process
 * to signals and a timer, while spoolAndWait keeps its own and deletes it before returning.
 */
#include "common/core/PrnReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QEventLoop>
#include <QTimer>

#include "common/core/Config.h"
#include "common/core/LongWork.h"
#include "common/core/Platform.h"

namespace circ {

PrnReport::PrnReport(const QString& fileName)
    : path_(QDir(Config::dataFolder()).filePath(fileName + QStringLiteral(".prn"))) {}

void PrnReport::line(const QString& text) { lines_ << text; }

void PrnReport::pageHeader(const PrnPageHeader& h) {
  for (const PrnTitleLine& t : h.titles) line(t.on + PadText(t.text, t.width, QStringLiteral("L")) + t.off);
  dashLine();
  line(h.columnLine);
  // This makes the header seven lines instead of six, so a frame that uses it needs a matching
  // countAfterHeader: printSheet starts its count from there and does not measure the header.
  if (!h.secondColumnLine.isEmpty()) line(h.secondColumnLine);
  dashLine();
}

void PrnReport::pageFooter(int count, int lastLine) {
  dashLine();
  emptyLine();
  emptyLine();
  line(PadText(kSignature, kLineWidth, QStringLiteral("R")));
  // With lastLine 71 a page comes to 72 lines: at count 60 the four lines above make 64, and n
  // runs from 64 to 71 for eight more. From count 68 on nothing is added.
  for (int n = count + 4; n <= lastLine; ++n) emptyLine();
}

bool PrnReport::save(QString* error) {
  bool saved = false;
  QString why;
  runLongWork([this, &saved, &why](BuildControl& control) {
    QByteArray data;
    const qint64 total = lines_.size();
    control.report(0, total, QStringLiteral("Lines"));
    for (qint64 i = 0; i < total; ++i) {
      if ((i & 255) == 0) {
        control.stopIfAsked();
        control.report(i, total);
      }
      data += printerBytes(lines_[i]);
      data += "\r\n";
    }
    // Last chance to stop: the bytes are still only in memory and the file has not been opened.
    control.stopIfAsked();
    // QSaveFile writes a temporary file and puts it in place of path_ only in commit. The first
    // step to fail ends the condition below, so errorString tells of that step.
    QSaveFile f(path_);
    // A spooler may still be reading the previous file; it keeps it while this one replaces it.
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
      why = f.errorString();
      return;
    }
    saved = true;
  });
  if (!saved && error) *error = why;
  return saved;
}

QString PrnReport::fields(const ReportSheet& sheet, int row, const QList<PrnField>& layout) {
  QString out;
  for (const PrnField& f : layout) out += QString(f.gap, ' ') + PadText(sheet.text(row, f.column), f.width, f.align);
  return out;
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
  // Lines of this footer: with three totals 1 + 3 + 3 = 7, so at count 60 n runs from 67 to 71 and
  // the page ends at 72 lines.
  const int written = 1 + int(std::max<qsizetype>(2, totalLines.size())) + 3;
  for (int n = count + written; n < PrnReport::kPageLines; ++n) out.emptyLine();
}

PrnPageHeader standardPageHeader(const ReportSheet& sheet, int headerRow, const QList<PrnField>& columns,
                                 bool condensed) {
  PrnPageHeader h;
  h.titles[0] = {sheet.text(1, 1), 40, "\\E\\D"_prn, "\\e\\d"_prn};
  h.titles[1] = {sheet.text(2, 1), 40, "\\E\\C"_prn, "\\e\\c"_prn};
  h.titles[2] = condensed ? PrnTitleLine{sheet.text(3, 1), PrnReport::kCondensedWidth, "\\D\\C"_prn,
                                         "\\d\\c"_prn}
                          : PrnTitleLine{sheet.text(3, 1), 40, "\\E\\D\\C"_prn, "\\e\\d\\c"_prn};
  // The captions go through the same field layout as body rows printed with these columns, so they
  // stand above their values.
  const QString captions = PrnReport::fields(sheet, headerRow, columns);
  h.columnLine = condensed ? "\\C\\D"_prn + captions + "\\d\\c"_prn
                           : "\\D"_prn + captions + "\\d"_prn;
  return h;
}

PrnOutcome printSheet(const ReportSheet& sheet, const PrnFrame& frame) {
  PrnOutcome result;
  PrnReport out(frame.fileName);
  bool saved = false;
  QString why;
  runLongWork([&](BuildControl& control) {
    const int rows = sheet.rowCount();
    control.report(0, rows, QStringLiteral("Rows"));
    for (int pass = 0; pass < std::max(frame.passes, 1); ++pass) {
      if (frame.beginPass) frame.beginPass(pass);
      const PrnPageHeader header = frame.headerOf ? frame.headerOf(pass) : frame.header;
      out.pageHeader(header);
      int count = frame.countAfterHeader;
      int r = frame.firstBodyRow;
      for (; r <= sheet.rowCount(); ++r) {
        control.stopIfAsked();
        control.report(r, rows);
        PrnRow row;
        row.row = r;
        row.pass = pass;
        if (frame.byRowKind || frame.kindOf) {
          // Giving kindOf is enough to print by kinds, and it wins over the sheet's own row kinds.
          row.kind = frame.kindOf ? frame.kindOf(r) : sheet.rowKind(r);
          // Leaves before the page break test, so a full page is not followed by one with only a
          // header and footer.
          if (!row.kind) break;
        } else {
          row.marker = frame.markerOf ? frame.markerOf(r) : sheet.text(r, frame.markerColumn);
          if (row.marker.isEmpty()) break;
        }
        // The break is tested before a row, so one row's lines never split over two pages.
        if (frame.breakLine > 0 && count > frame.breakLine) {
          // With breakLine 64, a count of 64 still takes another row and 65 does not; the standard
          // footer then adds 4 + 3 lines to reach 72.
          if (frame.footer) frame.footer(out, count);
          else out.pageFooter(count, frame.lastLine);
          out.pageHeader(header);
          count = frame.countAfterHeader;
        }
        row.firstBodyRow = r == frame.firstBodyRow;
        const int before = out.linesWritten();
        if (frame.writeRow) frame.writeRow(out, row);
        // A countAdded of 0 is a real answer and leaves the count alone; only a negative one falls
        // back to the lines writeRow added.
        count += row.countAdded >= 0 ? row.countAdded : out.linesWritten() - before;
        // Comes on top of the loop's own step: at row 10 a skipRows of 2 continues with row 13.
        r += std::max(row.skipRows, 0);
      }
      // The row that ended the body, or one past rowCount() when the sheet ran out. With several
      // passes the last one's value stays.
      result.stopRow = r;
      if (frame.lastFooter) frame.lastFooter(out, count);
      else if (frame.footer) frame.footer(out, count);
      else out.pageFooter(count, frame.lastLine);
    }
    saved = out.save(&why);
  });
  // Only a file written whole reaches the spooler, from the window's thread.
  if (!saved) {
    showPrintFailed(why);
    return result;
  }
  // True means only that the spooler started; a later failure arrives as a message and does not
  // change this result.
  result.printed = handToSpooler(out.path());
  return result;
}

// ---- the spooler hand-over

namespace {

int boundSeconds() { return std::max(1, Config::intValue("print/timeout", 20)); }

// Owner of the spoolers still running.
QObject* spoolers() {
  // The application owns this object, and the QPointer turns null when it is deleted, so a later
  // call makes a new owner instead of using a dead one.
  static QPointer<QObject> owner;
  if (!owner) {
    owner = new QObject(QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { releaseSpoolers(); });
  }
  return owner;
}

// The spooler of `command` on `path`, started; null with the reason when it cannot start.
QProcess* startSpooler(const QString& path, const QString& command, QString* reason) {
  QStringList args = QProcess::splitCommand(command);
  if (args.isEmpty()) {
    *reason = QStringLiteral("No spooler is configured ([print] spooler).");
    return nullptr;
  }
  QString program = args.takeFirst();
  // Our own spooler is installed beside the program.
  if (!program.contains('/')) {
    // A bare name is tried beside the program first; if no executable file is there, the name
    // stays as it is for the system's search path.
    const QFileInfo local(QDir(QCoreApplication::applicationDirPath()).filePath(program));
    if (local.isFile() && local.isExecutable()) program = local.absoluteFilePath();
  }
  args << path;
  auto* p = new QProcess(spoolers());
  p->setProgram(program);
  p->setArguments(args);
  p->setStandardInputFile(QProcess::nullDevice());
  p->setStandardOutputFile(QProcess::nullDevice());
  // Standard error is not redirected, because outcome reads the spooler's own words from it.
  p->start();
  if (!p->waitForStarted()) {
    *reason = QStringLiteral("The spooler \"%1\" cannot be started: %2").arg(program, p->errorString());
    delete p;
    return nullptr;
  }
  return p;
}

// What became of a spooler that has ended: empty when it printed.
QString outcome(QProcess* p) {
  const QString said = QString::fromLocal8Bit(p->readAllStandardError()).trimmed().left(2000);
  // Success is judged by the exit alone, so warnings from a spooler that ended with 0 are dropped.
  if (p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0) return {};
  if (!said.isEmpty()) return said;
  if (p->exitStatus() != QProcess::NormalExit)
    return QStringLiteral("The spooler \"%1\" stopped unexpectedly.").arg(p->program());
  return QStringLiteral("The spooler \"%1\" ended with exit code %2.").arg(p->program()).arg(p->exitCode());
}

QString overBound(QProcess* p, int seconds) {
  return QStringLiteral("The spooler \"%1\" did not finish within %2; the print was stopped.")
      .arg(p->program(), seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds));
}

void stop(QProcess* p) {
  // Must come before kill: otherwise the finished handler would run as well and report the same
  // print a second time.
  p->disconnect();
  p->kill();
  p->waitForFinished(5000);
}

}  // namespace

void showPrintFailed(const QString& reason) {
  info(reason.isEmpty() ? kPrintFailedText : kPrintFailedText + QStringLiteral("\n\n") + reason);
}

bool handToSpooler(const QString& path) { return handToSpooler(path, Config::spoolerCommand()); }

bool handToSpooler(const QString& path, const QString& command) {
  QString reason;
  QProcess* p = startSpooler(path, command, &reason);
  if (!p) {
    showPrintFailed(reason);
    return false;
  }
  const int seconds = boundSeconds();
  // A child of the process, so it goes when the process object is deleted.
  auto* bound = new QTimer(p);
  bound->setSingleShot(true);
  QObject::connect(bound, &QTimer::timeout, p, [p, seconds] {
    const QString why = overBound(p, seconds);
    stop(p);
    // Deleted later, not here: the timer whose signal is running belongs to p.
    p->deleteLater();
    showPrintFailed(why);
  });
  QObject::connect(p, &QProcess::finished, p, [p] {
    const QString why = outcome(p);
    p->deleteLater();
    if (!why.isEmpty()) showPrintFailed(why);
  });
  bound->start(seconds * 1000);
  return true;
}

QString spoolAndWait(const QString& path, const QString& command) {
  QString reason;
  QProcess* p = startSpooler(path, command, &reason);
  if (!p) return reason;
  const int seconds = boundSeconds();
  bool overTime = false;
  // A spooler that has already ended sends no further finished signal, so a loop begun for it
  // would wait until the time bound.
  if (p->state() != QProcess::NotRunning) {
    QEventLoop loop;
    QObject::connect(p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(seconds * 1000, &loop, [&] {
      overTime = true;
      loop.quit();
    });
    // A clerk cannot print again or close the window meanwhile. The program's end ends the
    // wait at once (and any wait begun after it): the end is never held for a print.
    if (p->state() != QProcess::NotRunning) loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (p->state() != QProcess::NotRunning) {
    // Still running without overTime means that something other than the timer or the spooler's
    // end left the loop.
    reason = overTime ? overBound(p, seconds)
                      : QStringLiteral("The program was closing before the spooler \"%1\" finished; the print was "
                                       "stopped.")
                            .arg(p->program());
    stop(p);
  } else {
    reason = outcome(p);
  }
  delete p;
  return reason;
}

void waitForSpoolers(int msecs) {
  if (!QCoreApplication::instance()) return;
  for (QProcess* p : spoolers()->findChildren<QProcess*>())
    if (p->state() != QProcess::NotRunning) p->waitForFinished(msecs);
  // Handlers run by the wait only schedule deletion; this carries it out without returning to the
  // event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void releaseSpoolers() {
  if (!QCoreApplication::instance()) return;
  for (QProcess* p : spoolers()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    if (p->state() == QProcess::NotRunning) continue;
    // Left to run on: a QProcess that is destroyed stops its process, so this one never is.
    p->disconnect();
    // A timer left running would still kill the spooler at its bound.
    for (QTimer* t : p->findChildren<QTimer*>()) t->stop();
    p->setParent(nullptr);
  }
}

// Released spoolers no longer belong to the owner and are not counted.
int spoolersRunning() {
  if (!QCoreApplication::instance()) return 0;
  int n = 0;
  for (QProcess* p : spoolers()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
    if (p->state() != QProcess::NotRunning) ++n;
  return n;
}

}  // namespace circ
