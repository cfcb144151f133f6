#include <gtest/gtest.h>

#include <QApplication>

#include "support/PrivateSettings.h"

int main(int argc, char** argv) {
  // Settings of the run's own, never the user's.
  const circ::test::PrivateSettings settings;
  // Real widgets, no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
