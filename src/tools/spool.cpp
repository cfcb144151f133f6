// circulation-spool [-d printer] file.prn
// Prints a text report on a dot-matrix printer through CUPS; exits non-zero when it cannot.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "common/core/EscP.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString error;
  const int code = circ::runSpooler(app.arguments().mid(1), &error);
  if (code != 0) std::fprintf(stderr, "circulation-spool: %s\n", qPrintable(error));
  return code;
}
