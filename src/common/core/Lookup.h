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

// A lookup whose window shows every column its query gives: the query with its bound values,
// the caption, the width and the columns' widths and headers (twips).
struct LookupQuery {
  QString sql;
  QVariantList params;
  QString caption;
  int width = 4000;
  QList<LookupColumn> columns;  // columns 1..n of the lookup window

  // What the lookup window is asked to show: every column of the query.
  LookupRequest request() const {
    return {sql, params, static_cast<int>(columns.size()), caption, width, columns};
  }
};

}  // namespace circ
