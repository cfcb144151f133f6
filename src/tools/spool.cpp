// circulation-spool [-d printer] [-t seconds] file.prn
// Prints a text report on a dot-matrix printer: the printer marks become ESC/P codes and the
// result goes to CUPS as one raw job. Ends 0 once CUPS has accepted the job, 1 with the
// reason on standard error when it has not (within the time bound, 15 seconds unless -t
// says otherwise), 2 on wrong arguments.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "common/core/EscP.h"
#include "tools/CupsJob.h"

namespace {
QByteArray g_tooLong;

// The library's own waits have bounds of their own (some of a minute): the whole exchange is
// bounded here.
void outOfTime(int) {
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, g_tooLong.constData(), size_t(g_tooLong.size()));
  ::_exit(1);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString printer;
  int seconds = 15;
  QStringList files;
  bool usable = true;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("-d") && i + 1 < args.size()) printer = args[++i];
    else if (args[i] == QLatin1String("-t") && i + 1 < args.size()) usable = (seconds = args[++i].toInt()) > 0 && usable;
    else files << args[i];
  }
  if (!usable || files.size() != 1) {
    std::fprintf(stderr, "usage: circulation-spool [-d printer] [-t seconds] file.prn\n");
    return 2;
  }
  QFile f(files.first());
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(files.first()), qPrintable(f.errorString()));
    return 1;
  }
  g_tooLong = (circ::tooLongText(seconds) + "\n").toLocal8Bit();
  std::signal(SIGALRM, outOfTime);
  ::alarm(unsigned(seconds));
  const QString reason =
      circ::sendRawJob(circ::escpFromPrn(f.readAll()), printer, QFileInfo(files.first()).fileName(), seconds);
  if (reason.isEmpty()) return 0;
  std::fprintf(stderr, "%s\n", qPrintable(reason));
  return 1;
}
