#include "common/ui/CodeColumns.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>

namespace circ {

const QString kWidestCode = QStringLiteral("PDCBRN000123");

bool namesACode(const QString& caption) {
  const QString c = caption.simplified();
  if (c.isEmpty() || c.size() > 24) return false;
  static const QRegularExpression code(QStringLiteral("(?i)\\bcode\\b"));
  static const QRegularExpression number(QStringLiteral("(?i)\\b(no|number)\\b\\.?$"));
  // A serial count of the rows ("Sl No", a bare "No" or "Number") and counts ("No Of ...") are
  // no codes.
  static const QRegularExpression counter(QStringLiteral("(?i)^((sl|s)\\.?\\s*)?(no|number)\\.?$"));
  static const QRegularExpression count(QStringLiteral("(?i)\\bno\\.?\\s+of\\b"));
  if (count.match(c).hasMatch()) return false;
  if (code.match(c).hasMatch()) return true;
  return number.match(c).hasMatch() && !counter.match(c).hasMatch();
}

int codeWidth(const QFont& font, int margins) { return QFontMetrics(font).horizontalAdvance(kWidestCode) + margins; }

int codeColumnWidth(const QTableView* view) {
  // A cell's text stands inside the style's focus margins on either side.
  const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
  return codeWidth(view->font(), margins);
}

int fitCodeColumns(QTableView* view) {
  const QAbstractItemModel* m = view->model();
  if (!m) return 0;
  const int need = codeColumnWidth(view);
  int added = 0;
  for (int c = 0; c < m->columnCount(); ++c) {
    if (view->isColumnHidden(c) || view->columnWidth(c) == 0) continue;
    if (!namesACode(m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString())) continue;
    if (view->columnWidth(c) >= need) continue;
    added += need - view->columnWidth(c);
    view->setColumnWidth(c, need);
  }
  return added;
}

}  // namespace circ
