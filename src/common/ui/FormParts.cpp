#include "common/ui/FormParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

#include "common/core/Platform.h"
#include "common/ui/DateBox.h"

namespace circ {

QDateEdit* dayBox(const QString& name, QWidget* parent) {
  auto* d = named(new DateBox(today(), parent), name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}

QLabel* headingLabel(const QString& text, QWidget* parent) {
  auto* l = named(new QLabel(text, parent), "LbHeading");
  QFont f = l->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  l->setFont(f);
  return l;
}

QLabel* shownLabel(const QString& name, QWidget* parent) {
  auto* l = named(new QLabel(parent), name);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(60);
  return l;
}

QBoxLayout* layoutHolding(QWidget* form, QWidget* w) {
  for (QBoxLayout* l : form->findChildren<QBoxLayout*>())
    if (l->indexOf(w) >= 0) return l;
  return nullptr;
}

QBoxLayout* centredPair(QWidget* a, QWidget* b) {
  auto* column = new QVBoxLayout;
  column->addStretch();
  column->addWidget(a);
  column->addWidget(b);
  column->addStretch();
  return column;
}

QWidget* canvasserKindNext(const QComboBox* kind, int others, QWidget* code, QWidget* name) {
  if (kind->currentIndex() != others) return code;
  code->setEnabled(false);
  return name;
}

}  // namespace circ
