/*
 * Starts the program: the platform is set and the configuration loaded, then startup runs on one
 * shared database connection before the splash window and event loop. A refused configuration
 * exits with 1, an ended startup with 0.
 */
#include <QApplication>

#include "app/core/Startup.h"
#include "app/ui/frmSplash.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/QtPlatform.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Vennora");
  QApplication::setApplicationName("Vennora");

  circ::QtPlatform platform;
  circ::setPlatform(&platform);
  // A configuration read in part would connect with half its settings.
  if (!circ::Config::load()) {
    circ::critical("The installation's configuration is refused: " + circ::Config::problem());
    return 1;
  }

  circ::Db db("DbConnection");
  circ::Db::setShared(&db);
  if (circ::runStartup(db, circ::ctx()) == circ::StartupResult::Ended) return 0;

  auto* splash = new circ::frmSplash();
  splash->show();
  const int rc = app.exec();
  // The connection is a local of main, so the shared pointer is cleared before it is destroyed.
  circ::Db::setShared(nullptr);
  return rc;
}
