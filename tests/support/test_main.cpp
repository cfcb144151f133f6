#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/WindowRegistry.h"

namespace {
// Windows a test replaced with stand-ins are put back after it, so a test binary run whole
// gives what each of its tests gives alone.
class RestoreWindows : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { saved_ = circ::WindowRegistry::registered(); }
  void OnTestEnd(const ::testing::TestInfo&) override { circ::WindowRegistry::restore(saved_); }
  QHash<QString, circ::WindowFactory> saved_;
};
}  // namespace

int main(int argc, char** argv) {
  // Real widgets, no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreWindows);
  return RUN_ALL_TESTS();
}
