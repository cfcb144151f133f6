#pragma once
// The copy tree of the automation window as an item model: a tick box on every node, and a
// tick spreading to every node whose key holds the last "-" part of the ticked node's key, so
// ticking an agent ticks his lines under every copy type and ticking a type ticks its lines.
#include <QStandardItemModel>

#include "copies/core/CopyTree.h"

namespace circ {

class CopyTreeModel : public QStandardItemModel {
  Q_OBJECT
 public:
  enum Role { KeyRole = Qt::UserRole + 1, PictureRole, LineRole };

  explicit CopyTreeModel(QObject* parent = nullptr);
  void fill(const QList<CopyTreeNode>& nodes);
  // Adds a node without spreading; returns it.
  QStandardItem* add(QStandardItem* parent, const QString& key, const QString& text, int picture);

  QStandardItem* root() const { return invisibleRootItem()->child(0); }
  // Every node in the order it was added (depth first).
  QList<QStandardItem*> nodes() const;
  static QString key(const QStandardItem* i) { return i->data(KeyRole).toString(); }
  static int picture(const QStandardItem* i) { return i->data(PictureRole).toInt(); }
  static CopyLine line(const QStandardItem* i);

  // What a tick (or an untick) of the node does to the tree; returns the text the label
  // "Selected Copy Type" shows: the one ticked node's text, "MULTIPLE COPY TYPES" or nothing,
  // counted before the tick spreads.
  QString spread(QStandardItem* node);

 signals:
  // A box changed by the user has spread; `label` as spread() returns it.
  void ticked(const QString& key, const QString& label);

 private:
  void mark(QStandardItem* i, bool checked, bool byPicture);
  bool busy_ = false;
};

// The node pictures 1 to 6.
QIcon treePicture(int picture);

}  // namespace circ
