#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "common/ui/WindowRegistry.h"
#include "support/PrivateSettings.h"

namespace {
// What a test leaves behind is undone after it, so a test binary run whole gives what each of
// its tests gives alone: the windows it replaced with stand-ins are put back, and the windows it
// left open (the program's own, which close themselves away) are closed.
class RestoreWindows : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { saved_ = circ::WindowRegistry::registered(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    circ::WindowRegistry::restore(saved_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!w->parentWidget() && w->testAttribute(Qt::WA_DeleteOnClose)) left << w;
    for (const QPointer<QWidget>& w : left) delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QHash<QString, circ::WindowFactory> saved_;
};

// Nor does a setting or settings file of a case reach the next case of the process.
class FreshSettings : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshSettings(circ::test::PrivateSettings& s) : settings_(s) {}
  void OnTestEnd(const ::testing::TestInfo&) override { settings_.renew(); }

 private:
  circ::test::PrivateSettings& settings_;
};
}  // namespace

int main(int argc, char** argv) {
  // Settings of the run's own, never the user's.
  circ::test::PrivateSettings settings;
  // Real widgets, no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new RestoreWindows);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(settings));
  return RUN_ALL_TESTS();
}
