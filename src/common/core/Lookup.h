#pragma once
// What a code box asks of the lookup window: a query with its bound values, how many of its
// fields to show, the title, the width and up to ten column widths (twips) and headers.
#include <QList>
#include <QString>
#include <QVariantList>

namespace circ {

struct LookupColumn {
  int width = 0;  // twips; 0 hides the column
  QString header;
};

struct LookupRequest {
  QString sql;
  QVariantList params;
  int displayFields = 2;
  QString title;
  int formWidth = 4000;
  QList<LookupColumn> columns;  // grid columns 1 to 10, in order; missing ones are hidden
};

}  // namespace circ
