#pragma once
// The copy lines the automation window offers, as a tree: the root, each copy type, and under
// it the type's lines (an own-sale agent with its default line under him). Every line node
// carries its copy line's full key, so a row made from it changes that line and no other.
#include <QDate>
#include <QList>
#include <QString>

#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

// Pictures of the nodes: the copy group + 1 for a copy type, 4 the root, 5 an agent, 6 a line.
enum TreePicture { SalesGroup = 1, SchemesGroup = 2, FreeGroup = 3, RootPicture = 4, AgentPicture = 5, LinePicture = 6 };

struct CopyTreeNode {
  int parent = -1;  // index in the list; -1 for the root
  QString key;
  QString text;
  int picture = 0;
  CopyLine line;  // line nodes only
};

inline const QString kRootKey = QStringLiteral("CT");

// The nodes in the order they are added: the root, then each copy type (by group, then name;
// only the home-delivery type for the daily) followed by its lines. Lines of sales and scheme
// types hold copies; free lines are listed whatever their copies. One query per kind of line.
QList<CopyTreeNode> copyTreeNodes(Db& db, const QDate& amendmentDate, const CopiesScope& scope);

// The last piece of a node key: after the last "-"; the whole key without one.
QString KeyLastPart(const QString& key);

}  // namespace circ
