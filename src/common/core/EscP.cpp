#include "common/core/EscP.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace circ {

QByteArray escpFromPrn(const QByteArray& prn) {
  QByteArray out;
  out.reserve(prn.size() + 16);
  out += "\x1b@";
  for (qsizetype i = 0; i < prn.size(); ++i) {
    const char ch = prn[i];
    if (ch == '\\' && i + 1 < prn.size()) {
      const char m = prn[i + 1];
      const char* code = nullptr;
      switch (m) {
        case 'E': code = "\x1b" "E"; break;
        case 'e': code = "\x1b" "F"; break;
        case 'C': code = "\x0f"; break;
        case 'c': code = "\x12"; break;
        case 'D': code = "\x1b" "G"; break;
        case 'd': code = "\x1b" "H"; break;
        case 'R': code = "\x1b" "j" "\x24"; break;
        default: break;
      }
      if (code) {
        out += code;
        ++i;
        continue;
      }
    }
    out += ch;
  }
  return out;
}

QString sendRawToCups(const QByteArray& data, const QString& printer, const QString& lpProgram) {
  QStringList args{QStringLiteral("-o"), QStringLiteral("raw")};
  if (!printer.isEmpty()) args << QStringLiteral("-d") << printer;
  QProcess lp;
  lp.setProcessChannelMode(QProcess::MergedChannels);
  lp.start(lpProgram, args);
  if (!lp.waitForStarted()) return lpProgram + QStringLiteral(": ") + lp.errorString();
  lp.write(data);
  lp.closeWriteChannel();
  // lp returns once CUPS has queued the job; a queue that does not answer is a failure.
  if (!lp.waitForFinished(120000)) {
    lp.kill();
    lp.waitForFinished();
    return lpProgram + QStringLiteral(" did not finish.");
  }
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    const QString said = QString::fromLocal8Bit(lp.readAll()).trimmed();
    return said.isEmpty() ? QStringLiteral("%1 failed with exit code %2.").arg(lpProgram).arg(lp.exitCode()) : said;
  }
  return {};
}

int runSpooler(const QStringList& arguments, QString* error, const QString& lpProgram) {
  QString printer;
  QStringList files;
  for (int i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == QLatin1String("-d") && i + 1 < arguments.size())
      printer = arguments[++i];
    else
      files << arguments[i];
  }
  if (files.size() != 1) {
    *error = QStringLiteral("usage: circulation-spool [-d printer] file.prn");
    return 2;
  }
  const QString file = files.first();
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = file + QStringLiteral(": ") + f.errorString();
    return 1;
  }
  *error = sendRawToCups(escpFromPrn(f.readAll()), printer, lpProgram);
  return error->isEmpty() ? 0 : 1;
}

}  // namespace circ
