#pragma once
// Reading and driving the two check lists and the group list of a group window.
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/ui/TickImages.h"

namespace circ::test {

// One text per entry, top to bottom.
template <class Text>
QStringList entries(const QTreeWidget* list, Text text) {
  QStringList out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out << text(list->topLevelItem(i));
  return out;
}

// The texts of one column.
inline QStringList column(const QTreeWidget* list, int c) {
  return entries(list, [c](const QTreeWidgetItem* e) { return e->text(c); });
}

// The member codes the entries carry.
inline QStringList codes(const QTreeWidget* list) {
  return entries(list, [](const QTreeWidgetItem* e) { return e->data(0, Qt::UserRole).toString(); });
}

inline QStringList rowTexts(const QTreeWidget* list, int row) {
  QStringList out;
  for (int c = 0; c < list->columnCount(); ++c) out << list->topLevelItem(row)->text(c);
  return out;
}

inline QStringList headers(const QTreeWidget* list) {
  QStringList out;
  for (int c = 0; c < list->columnCount(); ++c) out << list->headerItem()->text(c);
  return out;
}

// The tick picture of each entry: 0 none, 1 or 2 the picture shown, -1 any other picture.
inline QList<int> pictures(const QTreeWidget* list) {
  QList<int> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QVariant shown = list->topLevelItem(i)->data(0, Qt::DecorationRole);
    const QImage image = qvariant_cast<QPixmap>(shown).toImage();
    out << (shown.isNull() ? 0 : image == tickImage(1).toImage() ? 1 : image == tickImage(2).toImage() ? 2 : -1);
  }
  return out;
}

// Ticks the entry with that member code.
inline void tick(QTreeWidget* list, const QString& code) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == code)
      list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

inline int ticked(const QTreeWidget* list) {
  int n = 0;
  for (int i = 0; i < list->topLevelItemCount(); ++i) n += list->topLevelItem(i)->checkState(0) != Qt::Unchecked;
  return n;
}

// A real click on the group list's row of that group code (column 4).
inline void chooseGroup(QTableWidget* grid, const QString& code) {
  for (int r = 0; r < grid->rowCount(); ++r) {
    if (!grid->item(r, 4) || grid->item(r, 4)->text() != code) continue;
    const QRect cell = grid->visualItemRect(grid->item(r, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    return;
  }
  ADD_FAILURE() << "group not listed: " << code.toStdString();
}

}  // namespace circ::test
