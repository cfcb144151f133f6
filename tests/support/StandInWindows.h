#pragma once
// Entry windows standing in for the real ones while a test drives a drill-down: each notes the
// key handed to it ("name:SelectedCode:SelectedDate") as it opens. The registry is restored, and
// the stand-ins closed, when the object goes.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ::test {

class StandInWindows {
 public:
  explicit StandInWindows(const QStringList& names) : names_(names), saved_(WindowRegistry::registered()) {
    for (const QString& name : names)
      WindowRegistry::add(name, [this, name] {
        handed << name + ":" + ctx().SelectedCode + ":" + ctx().SelectedDate;
        auto* w = new QWidget;
        w->setObjectName(name);
        return w;
      });
  }
  ~StandInWindows() {
    closeAll();
    WindowRegistry::restore(saved_);
  }
  StandInWindows(const StandInWindows&) = delete;
  StandInWindows& operator=(const StandInWindows&) = delete;

  // Closes and deletes the open stand-ins, so that the next hand-over opens one anew.
  void closeAll() {
    for (QWidget* t : QApplication::topLevelWidgets())
      if (names_.contains(t->objectName())) {
        t->close();
        t->deleteLater();
      }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QStringList handed;

 private:
  QStringList names_;
  QHash<QString, WindowFactory> saved_;
};

}  // namespace circ::test
