#include "common/core/PrnReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>

#include "common/core/Config.h"
#include "common/core/Platform.h"

namespace circ {

PrnReport::PrnReport(const QString& fileName)
    : path_(QDir(Config::dataFolder()).filePath(fileName + QStringLiteral(".prn"))) {}

void PrnReport::line(const QString& text) {
  QString t = text;
  // Pages are made by counting lines: no control character may reach the file.
  for (QChar& ch : t)
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) ch = ' ';
  data_ += t.toLatin1();
  data_ += "\r\n";
  ++lines_;
}

void PrnReport::pageHeader(const PrnPageHeader& h) {
  for (const PrnTitleLine& t : h.titles) line(t.on + PadText(t.text, t.width, QStringLiteral("L")) + t.off);
  dashLine();
  line(h.columnLine);
  if (!h.secondColumnLine.isEmpty()) line(h.secondColumnLine);
  dashLine();
}

void PrnReport::pageFooter(int count, int lastLine) {
  dashLine();
  emptyLine();
  emptyLine();
  line(PadText(kSignature, kLineWidth, QStringLiteral("R")));
  for (int n = count + 4; n <= lastLine; ++n) emptyLine();
}

bool PrnReport::save(QString* error) {
  QSaveFile f(path_);
  // A spooler may still be reading the previous file; it keeps it while this one replaces it.
  if (!f.open(QIODevice::WriteOnly) || f.write(data_) != data_.size() || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

QString PrnReport::fields(const ReportSheet& sheet, int row, const QList<PrnField>& layout) {
  QString out;
  for (const PrnField& f : layout) out += QString(f.gap, ' ') + PadText(sheet.text(row, f.column), f.width, f.align);
  return out;
}

PrnPageHeader standardPageHeader(const ReportSheet& sheet, int headerRow, const QList<PrnField>& columns,
                                 bool condensed) {
  PrnPageHeader h;
  h.titles[0] = {sheet.text(1, 1), 40, QStringLiteral("\\E\\D"), QStringLiteral("\\e\\d")};
  h.titles[1] = {sheet.text(2, 1), 40, QStringLiteral("\\E\\C"), QStringLiteral("\\e\\c")};
  h.titles[2] = condensed ? PrnTitleLine{sheet.text(3, 1), PrnReport::kCondensedWidth, QStringLiteral("\\D\\C"),
                                         QStringLiteral("\\d\\c")}
                          : PrnTitleLine{sheet.text(3, 1), 40, QStringLiteral("\\E\\D\\C"), QStringLiteral("\\e\\d\\c")};
  const QString captions = PrnReport::fields(sheet, headerRow, columns);
  h.columnLine = condensed ? QStringLiteral("\\C\\D") + captions + QStringLiteral("\\d\\c")
                           : QStringLiteral("\\D") + captions + QStringLiteral("\\d");
  return h;
}

PrnOutcome printSheet(const ReportSheet& sheet, const PrnFrame& frame) {
  PrnOutcome result;
  PrnReport out(frame.fileName);
  for (int pass = 0; pass < std::max(frame.passes, 1); ++pass) {
    if (frame.beginPass) frame.beginPass(pass);
    const PrnPageHeader header = frame.headerOf ? frame.headerOf(pass) : frame.header;
    out.pageHeader(header);
    int count = frame.countAfterHeader;
    int r = frame.firstBodyRow;
    for (; r <= sheet.rowCount(); ++r) {
      PrnRow row;
      row.row = r;
      row.pass = pass;
      row.marker = frame.markerOf ? frame.markerOf(r) : sheet.text(r, frame.markerColumn);
      if (row.marker.isEmpty()) break;
      // The break is tested before a row, so one row's lines never split over two pages.
      if (frame.breakLine > 0 && count > frame.breakLine) {
        if (frame.footer) frame.footer(out, count);
        else out.pageFooter(count, frame.lastLine);
        out.pageHeader(header);
        count = frame.countAfterHeader;
      }
      row.firstBodyRow = r == frame.firstBodyRow;
      const int before = out.linesWritten();
      if (frame.writeRow) frame.writeRow(out, row);
      count += row.countAdded >= 0 ? row.countAdded : out.linesWritten() - before;
      r += std::max(row.skipRows, 0);
    }
    result.stopRow = r;
    if (frame.lastFooter) frame.lastFooter(out, count);
    else if (frame.footer) frame.footer(out, count);
    else out.pageFooter(count, frame.lastLine);
  }
  if (!out.save()) {
    info(kPrintFailedText);
    return result;
  }
  result.printed = handToSpooler(out.path());
  return result;
}

// ---- the spooler hand-over

namespace {

// Owner of the running spooler processes; they end with the program at the latest.
QObject* spoolers() {
  static QPointer<QObject> owner;
  if (!owner) {
    owner = new QObject(QCoreApplication::instance());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { waitForSpoolers(); });
  }
  return owner;
}

}  // namespace

bool handToSpooler(const QString& path) { return handToSpooler(path, Config::spoolerCommand()); }

bool handToSpooler(const QString& path, const QString& command) {
  QStringList args = QProcess::splitCommand(command);
  if (args.isEmpty()) {
    info(kPrintFailedText);
    return false;
  }
  QString program = args.takeFirst();
  // Our own spooler is installed beside the program.
  if (!program.contains('/')) {
    const QFileInfo local(QDir(QCoreApplication::applicationDirPath()).filePath(program));
    if (local.isFile() && local.isExecutable()) program = local.absoluteFilePath();
  }
  args << path;

  auto* p = new QProcess(spoolers());
  p->setProgram(program);
  p->setArguments(args);
  p->setStandardInputFile(QProcess::nullDevice());
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p->start();
  if (!p->waitForStarted()) {
    delete p;
    info(kPrintFailedText);
    return false;
  }
  QObject::connect(p, &QProcess::finished, p, [p](int code, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || code != 0) info(kPrintFailedText);
    p->deleteLater();
  });
  return true;
}

void waitForSpoolers(int msecs) {
  if (!QCoreApplication::instance()) return;
  for (QProcess* p : spoolers()->findChildren<QProcess*>())
    if (p->state() != QProcess::NotRunning) p->waitForFinished(msecs);
}

}  // namespace circ
