/*
 * Draws three 16 by 16 pictures in code, an empty box, a ticked box and a blue disc with a white
 * tick, and hands them out by number.
 */
#include "common/ui/TickImages.h"

#include <QPainter>

namespace circ {

namespace {
QPixmap drawDone() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0, 96, 160));
  g.drawEllipse(2, 2, 12, 12);
  g.setPen(QPen(Qt::white, 2));
  g.drawPolyline(QPolygon({QPoint(5, 8), QPoint(7, 10), QPoint(11, 5)}));
  return p;
}

QPixmap draw(bool ticked) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(Qt::darkGray, 1));
  g.setBrush(Qt::white);
  g.drawRect(1, 1, 13, 13);
  if (ticked) {
    g.setPen(QPen(QColor(0, 128, 0), 2));
    g.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
  }
  return p;
}
}  // namespace

QPixmap tickImage(int position) {
  // Each picture is drawn once, on the first call, and shared afterwards; that call needs a
  // running GUI application, as pixmaps do.
  static const QPixmap unticked = draw(false);
  static const QPixmap ticked = draw(true);
  static const QPixmap done = drawDone();
  switch (position) {
    case 1: return unticked;
    case 2: return ticked;
    case 3: return done;
    // Other positions, 0 included, give a null pixmap.
    default: return {};
  }
}

}  // namespace circ
