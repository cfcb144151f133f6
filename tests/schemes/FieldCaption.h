#pragma once
// The caption a user reads for an entry control: the label just before it on its line, or else
// the label at the head of its row of the entry grid.
#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace circ::test {

namespace detail {
inline bool holds(QLayout* l, QWidget* w) {
  for (int i = 0; i < l->count(); ++i) {
    QLayoutItem* it = l->itemAt(i);
    if (it->widget() == w || (it->layout() && holds(it->layout(), w))) return true;
  }
  return false;
}
}  // namespace detail

inline QString captionOf(QWidget* w) {
  for (QLayout* line : w->window()->findChildren<QLayout*>()) {
    const int at = line->indexOf(w);
    if (at <= 0 || qobject_cast<QGridLayout*>(line)) continue;
    if (auto* l = qobject_cast<QLabel*>(line->itemAt(at - 1)->widget())) return l->text();
  }
  for (QGridLayout* g : w->window()->findChildren<QGridLayout*>())
    for (int i = 0; i < g->count(); ++i) {
      QLayoutItem* it = g->itemAt(i);
      if (it->widget() != w && !(it->layout() && detail::holds(it->layout(), w))) continue;
      int row, col, rs, cs;
      g->getItemPosition(i, &row, &col, &rs, &cs);
      QLayoutItem* head = g->itemAtPosition(row, 0);
      auto* l = head ? qobject_cast<QLabel*>(head->widget()) : nullptr;
      return l ? l->text() : QString();
    }
  return {};
}

}  // namespace circ::test
