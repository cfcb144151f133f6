#pragma once
// The MIS windows' layout: the sheet with a tick panel on its right, the parameter frame with the
// buttons along the bottom.
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace circ {

inline void layOutSheetAndPanel(QWidget* window, QWidget* sheet, QWidget* panel, QWidget* params) {
  auto* top = new QHBoxLayout;
  top->addWidget(sheet, 1);
  top->addWidget(panel);
  auto* outer = new QVBoxLayout(window);
  outer->addLayout(top, 1);
  outer->addWidget(params);
  window->resize(744, 447);
}

}  // namespace circ
