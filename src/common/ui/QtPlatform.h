#pragma once
#include "common/core/Platform.h"

namespace circ {

// Message boxes, the desktop's open, the save dialog and the end of the run, on Qt.
class QtPlatform : public Platform {
 public:
  void message(const QString& text, Icon icon, const QString& title) override;
  bool ask(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
  bool openExternal(const QString& location) override;
  void endProgram() override;
  QString saveFileName(const QString& caption, const QString& folder, const QString& suggested,
                       const QString& filter) override;
  QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
};

}  // namespace circ
