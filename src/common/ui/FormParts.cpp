#include "common/ui/FormParts.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace circ {

QLabel* headingLabel(const QString& text, QWidget* parent) {
  auto* l = named(new QLabel(text, parent), "LbHeading");
  QFont f = l->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  l->setFont(f);
  return l;
}

QBoxLayout* centredPair(QWidget* a, QWidget* b) {
  auto* column = new QVBoxLayout;
  column->addStretch();
  column->addWidget(a);
  column->addWidget(b);
  column->addStretch();
  return column;
}

}  // namespace circ
