#include "common/ui/ReportSheetView.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "common/core/FreedMemory.h"
#include "common/ui/CodeColumns.h"
#include "common/ui/ReportSheetModel.h"

namespace circ {

namespace {

// The headings stand in the frozen rows, or near the top of a sheet without them.
int headingRows(const ReportSheet& s) {
  constexpr int kHeadingRows = 12;
  return std::min(s.rowCount(), std::max(s.frozenRows(), kHeadingRows));
}

constexpr int kPad = 2;           // text margin inside a cell
constexpr int kOverflowReach = 64;  // columns a text may run on into

// Draws a cell as the sheet formats it. Each cell paints only inside its own rectangle; an empty
// cell also paints its part of a text running on from the left, and every cell of a
// centred-across run its part of the run's text, so partial repaints stay right.
class SheetDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* m = static_cast<const ReportSheetModel*>(index.model());
    const ReportSheet* s = m->sheet();
    if (!s) return;
    const auto* view = qobject_cast<const QTableView*>(option.widget);
    const int r = m->sheetRow(index.row()), c = m->sheetColumn(index.column());
    const QRect R = option.rect;
    const CellStyle& st = s->style(r, c);

    p->save();
    if (st.filled) p->fillRect(R, QColor(QRgb(st.fill)));
    if (option.state & QStyle::State_Selected) {
      QColor h = option.palette.color(QPalette::Highlight);
      h.setAlpha(70);
      p->fillRect(R, h);
    }
    const bool textRunsOn = view && paintText(p, view, m, s, r, c, R);
    if (s->showGridLines()) {
      p->setPen(QColor(0xD0, 0xD0, 0xD0));
      // No grid line through a text that runs on into the empty cell beside it.
      if (!textRunsOn) p->drawLine(R.topRight(), R.bottomRight());
      p->drawLine(R.bottomLeft(), R.bottomRight());
    }
    if (st.borders) {
      p->setPen(Qt::black);
      if (st.borders & EdgeLeft) p->drawLine(R.topLeft(), R.bottomLeft());
      if (st.borders & EdgeTop) p->drawLine(R.topLeft(), R.topRight());
      if (st.borders & EdgeRight) p->drawLine(R.topRight(), R.bottomRight());
      if (st.borders & EdgeBottom) p->drawLine(R.bottomLeft(), R.bottomRight());
    }
    p->restore();
  }

 private:
  static bool runsOn(const CellStyle& st, bool number) {
    return !number && !st.wrap && (st.hAlign == HAlign::General || st.hAlign == HAlign::Left);
  }

  // Draws the cell's part of its text and returns whether that text goes on across the cell's
  // right edge into the next cell.
  bool paintText(QPainter* p, const QTableView* view, const ReportSheetModel* m, const ReportSheet* s, int r, int c,
                 const QRect& R) const {
    const int firstCol = m->sheetColumn(0), lastCol = m->sheetColumn(m->columnCount() - 1);
    int src = c;
    if (s->isEmpty(r, c)) {
      src = 0;
      for (int k = c - 1; k >= firstCol && c - k <= kOverflowReach; --k)
        if (!s->isEmpty(r, k)) {
          src = k;
          break;
        }
      // A hidden column's text stays hidden: it runs on into nothing.
      if (!src || s->isColumnHidden(src)) return false;
    }
    const CellStyle& st = s->style(r, src);
    const bool number = s->isNumber(r, src);
    auto x = [&](int col) { return view->columnViewportPosition(m->modelColumn(col)); };
    auto w = [&](int col) { return view->columnWidth(m->modelColumn(col)); };

    QRect area = R;
    Qt::Alignment align = ReportSheetModel::alignment(st, number);
    bool across = false;
    if (st.hAlign == HAlign::CentreAcross && !number) {
      int end = src;
      while (end < lastCol && end - src < kOverflowReach && s->isEmpty(r, end + 1) &&
             s->style(r, end + 1).hAlign == HAlign::CentreAcross)
        ++end;
      if (c > end) return false;
      area = QRect(x(src), R.top(), x(end) + w(end) - x(src), R.height());
      across = c < end;
    } else if (src != c) {
      if (!runsOn(st, number)) return false;
      area = QRect(x(src), R.top(), x(c) + w(c) - x(src), R.height());
    } else if (runsOn(st, number)) {
      area.setWidth(std::max(R.width(), 1 << 14));  // drawn on; the neighbours clip their parts
    }
    const QFont font = m->font(s->styleId(r, src));
    const QString text = s->text(r, src);
    p->setClipRect(R);
    p->setFont(font);
    p->setPen(QColor(QRgb(st.font.colour)));
    int flags = int(align);
    if (st.wrap) flags |= Qt::TextWordWrap;
    p->drawText(area.adjusted(kPad, 0, -kPad, 0), flags, text);
    if (across) return true;
    // A text running on reaches past this cell only into an empty cell it may run into.
    if (!runsOn(st, number) || c >= lastCol || c + 1 - src > kOverflowReach || !s->isEmpty(r, c + 1)) return false;
    return x(src) + kPad + QFontMetrics(font).horizontalAdvance(text) > x(c) + w(c);
  }
};

}  // namespace

ReportSheetView::ReportSheetView(QWidget* parent) : QFrame(parent), sheet_(new ReportSheet(this)) {
  setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  auto* delegate = new SheetDelegate(this);
  for (int i = 0; i < 4; ++i) {
    auto* v = new QTableView(this);
    auto* m = new ReportSheetModel(sheet_, this);
    v->setModel(m);
    v->setItemDelegate(delegate);
    v->setShowGrid(false);
    v->setFrameShape(QFrame::NoFrame);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setWordWrap(false);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setMinimumSectionSize(1);
    v->horizontalHeader()->setMinimumSectionSize(1);
    v->verticalHeader()->setDefaultSectionSize(ReportSheetModel::rowPixels(ReportSheet::kDefaultRowHeight));
    v->horizontalHeader()->setDefaultSectionSize(ReportSheetModel::columnPixels(ReportSheet::kDefaultColumnWidth));
    views_[size_t(i)] = v;
    models_[size_t(i)] = m;
    connect(v, &QTableView::clicked, this, [this, m](const QModelIndex& ix) {
      emit cellClicked(m->sheetRow(ix.row()), m->sheetColumn(ix.column()));
    });
    connect(v, &QTableView::doubleClicked, this, [this, m](const QModelIndex& ix) {
      emit cellDoubleClicked(m->sheetRow(ix.row()), m->sheetColumn(ix.column()));
    });
    connect(v->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, m](const QModelIndex& ix) {
      if (ix.isValid())
        sheet_->noteViewPosition(sheet_->topRow(), sheet_->leftColumn(), m->sheetRow(ix.row()),
                                 m->sheetColumn(ix.column()));
    });
  }
  views_[Main]->setObjectName(QStringLiteral("sheetBody"));
  grid->addWidget(views_[Corner], 0, 0);
  grid->addWidget(views_[Top], 0, 1);
  grid->addWidget(views_[Left], 1, 0);
  grid->addWidget(views_[Main], 1, 1);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  grid->addWidget(vbar_, 0, 2, 2, 1);
  grid->addWidget(hbar_, 2, 0, 1, 2);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(1, 1);
  linkScrollBars();

  // A report that fills thousands of rows and lets events run after each one is shown a few
  // dozen times a second, not once a row.
  syncTimer_ = new QTimer(this);
  syncTimer_->setSingleShot(true);
  syncTimer_->setInterval(40);
  connect(syncTimer_, &QTimer::timeout, this, &ReportSheetView::sync);
  connect(sheet_, &ReportSheet::changed, this, [this] {
    if (!syncTimer_->isActive()) syncTimer_->start();
  });
  sheet_->takeChanges();
  applyRegions();
  applyGeometry();
}

ReportSheetView::~ReportSheetView() {
  // Once the window holding the sheet is gone (its other parts too), what its report held goes
  // back to the system.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &releaseFreedMemory, Qt::QueuedConnection);
}

void ReportSheetView::setEditable(bool on) {
  for (size_t i = 0; i < 4; ++i) {
    models_[i]->setEditable(on);
    views_[i]->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers);
  }
}

void ReportSheetView::linkScrollBars() {
  QScrollBar* mv = views_[Main]->verticalScrollBar();
  QScrollBar* mh = views_[Main]->horizontalScrollBar();
  // The outer bars stand for the body's own; the frozen panes follow the body.
  connect(mv, &QScrollBar::rangeChanged, this, [this, mv](int min, int max) {
    vbar_->setRange(min, max);
    vbar_->setPageStep(mv->pageStep());
    vbar_->setVisible(max > min);
  });
  connect(mh, &QScrollBar::rangeChanged, this, [this, mh](int min, int max) {
    hbar_->setRange(min, max);
    hbar_->setPageStep(mh->pageStep());
    hbar_->setVisible(max > min);
  });
  connect(vbar_, &QScrollBar::valueChanged, mv, &QScrollBar::setValue);
  connect(hbar_, &QScrollBar::valueChanged, mh, &QScrollBar::setValue);
  connect(mv, &QScrollBar::valueChanged, vbar_, &QScrollBar::setValue);
  connect(mh, &QScrollBar::valueChanged, hbar_, &QScrollBar::setValue);
  connect(mv, &QScrollBar::valueChanged, views_[Left]->verticalScrollBar(), &QScrollBar::setValue);
  connect(views_[Left]->verticalScrollBar(), &QScrollBar::valueChanged, mv, &QScrollBar::setValue);
  connect(mh, &QScrollBar::valueChanged, views_[Top]->horizontalScrollBar(), &QScrollBar::setValue);
  connect(views_[Top]->horizontalScrollBar(), &QScrollBar::valueChanged, mh, &QScrollBar::setValue);
  connect(mv, &QScrollBar::valueChanged, this, &ReportSheetView::notePosition);
  connect(mh, &QScrollBar::valueChanged, this, &ReportSheetView::notePosition);
  vbar_->hide();
  hbar_->hide();
}

void ReportSheetView::notePosition() {
  const int top = sheet_->frozenRows() + 1 + views_[Main]->verticalScrollBar()->value();
  const int left = sheet_->frozenColumns() + 1 + views_[Main]->horizontalScrollBar()->value();
  sheet_->noteViewPosition(top, left, sheet_->activeRow(), sheet_->activeColumn());
}

QTableView* ReportSheetView::paneAt(int row, int column) const {
  const int F = sheet_->frozenRows(), G = sheet_->frozenColumns();
  if (row < 1 || column < 1 || row > sheet_->rowCount() || column > sheet_->columnCount()) return nullptr;
  return views_[row <= F ? (column <= G ? Corner : Top) : (column <= G ? Left : Main)];
}

void ReportSheetView::sync() {
  syncTimer_->stop();
  const ReportSheet::Changes ch = sheet_->takeChanges();
  if (!ch.any) return;
  applyRegions();
  for (ReportSheetModel* m : models_) m->apply(ch);
  if (ch.sheetSwitched || ch.geometry) {
    applyGeometry();
  } else {
    // Rows added by a report as it fills: only what new rows and columns need. A heading that
    // names a code, or the body's font under it, may come after the columns were laid out (a
    // busy machine shows the sheet between a report's layout and its rows): its column widens then.
    const bool headings = ch.row2 >= ch.row1 && ch.row1 <= headingRows(*sheet_) + 1;
    if ((ch.size && sheet_->shownColumnCount() != columnsApplied_) || headings) applyColumns();
    if (ch.size) applyRows();
  }
  if (ch.sheetSwitched || ch.scroll) applyScroll();
  if (ch.sheetSwitched || ch.active) applyActive();
}

void ReportSheetView::applyRegions() {
  const int F = sheet_->frozenRows(), G = sheet_->frozenColumns();
  if (F == frozenRows_ && G == frozenCols_) return;
  frozenRows_ = F;
  frozenCols_ = G;
  models_[Corner]->setRegion(1, F, 1, G);
  models_[Top]->setRegion(1, F, G + 1, -1);
  models_[Left]->setRegion(F + 1, -1, 1, G);
  models_[Main]->setRegion(F + 1, -1, G + 1, -1);
}

void ReportSheetView::applyColumns() {
  const ReportSheet& s = *sheet_;
  for (size_t i = 0; i < 4; ++i) {
    QTableView* v = views_[i];
    ReportSheetModel* m = models_[i];
    for (int mc = 0; mc < m->columnCount(); ++mc) {
      const int w = s.isMarkerColumn(m->sheetColumn(mc)) ? 0 : s.columnWidth(m->sheetColumn(mc));
      if (v->isColumnHidden(mc) != (w == 0)) v->setColumnHidden(mc, w == 0);
      const int px = w > 0 ? shownPixels(m->sheetColumn(mc)) : 0;
      if (w > 0 && v->columnWidth(mc) != px) v->setColumnWidth(mc, px);
    }
  }
  columnsApplied_ = s.shownColumnCount();
}

void ReportSheetView::setShownWidth(int column, int width256) {
  shownWidths_.insert(column, width256);
  applyGeometry();
}

int ReportSheetView::shownPixels(int c) const {
  const ReportSheet& s = *sheet_;
  const int px = ReportSheetModel::columnPixels(shownWidths_.value(c, s.columnWidth(c)));
  for (int r = 1, headings = headingRows(s); r <= headings; ++r) {
    if (s.isNumber(r, c) || !namesACode(s.text(r, c))) continue;
    // The codes under the heading are drawn in the body's font.
    const QFont body = models_[Main]->font(s.styleId(std::min(r + 1, std::max(s.rowCount(), 1)), c));
    return std::max(px, codeWidth(body, 2 * kPad + 1));
  }
  return px;
}

void ReportSheetView::applyRows() {
  const ReportSheet& s = *sheet_;
  const auto& data = s.sheetData(s.currentSheet());
  // Only rows given a height of their own differ from the default.
  for (size_t i = 0; i < 4; ++i) {
    QTableView* v = views_[i];
    ReportSheetModel* m = models_[i];
    for (size_t r = 0; r < data.rowHeight.size(); ++r) {
      const int mr = m->modelRow(int(r) + 1);
      const int px = ReportSheetModel::rowPixels(s.rowHeight(int(r) + 1));
      if (mr >= 0 && mr < m->rowCount() && v->rowHeight(mr) != px) v->setRowHeight(mr, px);
    }
  }
  if (s.showRowHeadings()) {
    const int numberWidth = fontMetrics().horizontalAdvance(QString::number(std::max(s.rowCount(), 9))) + 10;
    for (QTableView* v : views_)
      if (v->verticalHeader()->width() != numberWidth) v->verticalHeader()->setFixedWidth(numberWidth);
  }
}

void ReportSheetView::applyGeometry() {
  const ReportSheet& s = *sheet_;
  const int F = s.frozenRows(), G = s.frozenColumns();
  const bool rowHeads = s.showRowHeadings(), colHeads = s.showColumnHeadings();
  applyColumns();
  applyRows();
  for (int i = 0; i < 4; ++i) {
    QTableView* v = views_[size_t(i)];
    ReportSheetModel* m = models_[size_t(i)];
    v->horizontalHeader()->setVisible(colHeads && (i == Corner || i == Top || F == 0));
    v->verticalHeader()->setVisible(rowHeads && (i == Corner || i == Left || G == 0));
    v->clearSpans();
    for (const SheetRange& g : s.merges()) {
      const int r0 = m->modelRow(g.row1), c0 = m->modelColumn(g.col1);
      if (r0 >= 0 && c0 >= 0 && m->modelRow(g.row2) < m->rowCount() && m->modelColumn(g.col2) < m->columnCount())
        v->setSpan(r0, c0, g.row2 - g.row1 + 1, g.col2 - g.col1 + 1);
    }
  }

  int frozenHeight = 0, frozenWidth = 0;
  for (int r = 1; r <= std::min(F, s.rowCount()); ++r) frozenHeight += ReportSheetModel::rowPixels(s.rowHeight(r));
  for (int c = 1; c <= std::min(G, s.columnCount()); ++c)
    frozenWidth += s.columnWidth(c) > 0 ? shownPixels(c) : 0;
  if (colHeads) frozenHeight += views_[Top]->horizontalHeader()->sizeHint().height();
  if (rowHeads) frozenWidth += views_[Left]->verticalHeader()->width();
  views_[Corner]->setVisible(F > 0 && G > 0);
  views_[Top]->setVisible(F > 0);
  views_[Left]->setVisible(G > 0);
  views_[Corner]->setFixedSize(frozenWidth, frozenHeight);
  views_[Top]->setFixedHeight(frozenHeight);
  views_[Left]->setFixedWidth(frozenWidth);
  layout()->activate();
}

void ReportSheetView::applyScroll() {
  const int F = sheet_->frozenRows(), G = sheet_->frozenColumns();
  views_[Main]->verticalScrollBar()->setValue(std::max(sheet_->topRow() - F - 1, 0));
  views_[Main]->horizontalScrollBar()->setValue(std::max(sheet_->leftColumn() - G - 1, 0));
}

void ReportSheetView::applyActive() {
  // A report that puts the active cell on its marker column shows the last column shown.
  const int r = sheet_->activeRow(), c = std::min(sheet_->activeColumn(), std::max(sheet_->shownColumnCount(), 1));
  QTableView* v = paneAt(r, c);
  if (!v) return;
  auto* m = static_cast<ReportSheetModel*>(v->model());
  v->selectionModel()->setCurrentIndex(m->index(m->modelRow(r), m->modelColumn(c)), QItemSelectionModel::NoUpdate);
}

}  // namespace circ
