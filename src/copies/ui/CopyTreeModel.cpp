/*
 * Builds a tree of checkable items from a flat node list and spreads each tick through it. A
 * user's tick arrives as itemChanged, `spread` marks the related nodes, and `ticked` passes the
 * label on. Marking changes items too and would raise itemChanged again, so `busy_` is held while
 * the code itself changes the tree. The node's key, picture and copy line travel in item data
 * roles.
 */
#include "copies/ui/CopyTreeModel.h"

#include <QPainter>

namespace circ {

namespace {

// The colour a ticked node takes by its picture; none for the scheme and free group marks.
std::optional<QColor> pictureColour(int picture) {
  switch (picture) {
    case SalesGroup:
    case RootPicture:
      return QColor(64, 0, 0);
    case AgentPicture:
      return QColor(0, 0, 128);
    case LinePicture:
      return QColor(0, 128, 0);
    default:
      return std::nullopt;
  }
}

// Puts a parent before its children and finishes one branch before the next; callers of `nodes`
// get the lines in this order.
void collect(const QStandardItem* parent, QList<QStandardItem*>& out) {
  for (int r = 0; r < parent->rowCount(); ++r) {
    out << parent->child(r);
    collect(parent->child(r), out);
  }
}

}  // namespace

QIcon treePicture(int picture) {
  static const QList<QColor> colours{QColor(64, 0, 0), QColor(0, 0, 160), QColor(0, 128, 0),
                                     QColor(128, 96, 0), QColor(0, 0, 128), QColor(0, 160, 0)};
  // Pictures count from 1 and the colour list from 0; a number outside 1 to 6 gives an empty icon.
  if (picture < 1 || picture > colours.size()) return {};
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(colours[picture - 1]);
  g.setPen(Qt::NoPen);
  if (picture == LinePicture) g.drawEllipse(2, 2, 8, 8);
  else g.drawRect(1, 1, 10, 10);
  return QIcon(p);
}

CopyTreeModel::CopyTreeModel(QObject* parent) : QStandardItemModel(parent) {
  connect(this, &QStandardItemModel::itemChanged, this, [this](QStandardItem* i) {
    if (busy_) return;
    const QString label = spread(i);
    emit ticked(key(i), label);
  });
}

QStandardItem* CopyTreeModel::add(QStandardItem* parent, const QString& key, const QString& text, int picture) {
  auto* i = new QStandardItem(treePicture(picture), text);
  i->setEditable(false);
  i->setCheckable(true);
  i->setCheckState(Qt::Unchecked);
  i->setData(key, KeyRole);
  i->setData(picture, PictureRole);
  // The earlier value is put back rather than false, so that an `add` called from `fill` does not
  // end the guard `fill` still needs.
  const bool was = busy_;
  busy_ = true;
  (parent ? parent : invisibleRootItem())->appendRow(i);
  busy_ = was;
  return i;
}

void CopyTreeModel::fill(const QList<CopyTreeNode>& nodes) {
  busy_ = true;
  clear();
  QList<QStandardItem*> items;
  for (const CopyTreeNode& n : nodes) {
    // `n.parent` is an index into the nodes already added, so a parent must stand before its
    // children in the list; a negative one puts the node at the top level.
    QStandardItem* i = add(n.parent < 0 ? nullptr : items[n.parent], n.key, n.text, n.picture);
    if (n.picture == LinePicture)
      i->setData(QStringList{n.line.agentCode, n.line.agentSerialNo, n.line.copyType, n.line.subCode, n.line.schemeCode},
                 LineRole);
    items << i;
  }
  busy_ = false;
}

QList<QStandardItem*> CopyTreeModel::nodes() const {
  QList<QStandardItem*> out;
  collect(invisibleRootItem(), out);
  return out;
}

CopyLine CopyTreeModel::line(const QStandardItem* i) {
  const QStringList l = i->data(LineRole).toStringList();
  // Nodes that are not lines carry no LineRole data and come back as an empty CopyLine.
  if (l.size() < 5) return {};
  return {l[0], l[1], l[2], l[3], l[4]};
}

void CopyTreeModel::mark(QStandardItem* i, bool checked, bool byPicture) {
  i->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  QFont f = i->font();
  f.setBold(checked);
  i->setFont(f);
  if (!checked) i->setForeground(QColor(Qt::black));
  else if (byPicture) {
    if (const auto c = pictureColour(picture(i))) i->setForeground(*c);
  }
}

QString CopyTreeModel::spread(QStandardItem* node) {
  const bool was = busy_;
  busy_ = true;
  const bool checked = node->checkState() == Qt::Checked;
  const QList<QStandardItem*> all = nodes();
  // For the root the whole tree is marked before the count below, so its label counts every node;
  // for another node the count sees only earlier ticks and the node itself.
  if (node == root())
    for (QStandardItem* i : all) mark(i, checked, true);
  mark(node, checked, false);
  node->setForeground(checked ? QColor(255, 0, 0) : QColor(Qt::black));
  int count = 0;
  QStandardItem* one = nullptr;
  for (QStandardItem* i : all)
    if (i->checkState() == Qt::Checked) {
      ++count;
      one = i;
    }
  // The node's own key holds this part as well, so it is marked again here: a picture with a
  // colour of its own replaces the red, while the scheme and free groups keep it.
  const QString tail = KeyLastPart(key(node));
  for (QStandardItem* i : all)
    if (key(i).contains(tail)) mark(i, checked, true);
  busy_ = was;
  if (count == 0) return {};
  return count == 1 ? one->text() : QStringLiteral("MULTIPLE COPY TYPES");
}

}  // namespace circ
