/*
 * Builds the grid window shared by the switching forms and turns a button click, a double click or
 * Enter into one call of the derived class's switchRow. The derived constructor calls fill with
 * its reader; later each trigger goes through switchCurrentRow, which copies the current row as
 * text. Hidden columns travel along in that copy, so a form can carry keys the user does not see.
 */
#include "app/ui/SwitchGridForm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

SwitchGridForm::SwitchGridForm(const QString& name, const QString& title, const QList<int>& widths, int rows) {
  setObjectName(name);
  setWindowTitle(title);
  noMinMaxButtons(this);

  GrUnit = new QTableWidget(rows, widths.size(), this);
  GrUnit->setObjectName("GrUnit");
  GrUnit->horizontalHeader()->hide();
  GrUnit->verticalHeader()->hide();
  GrUnit->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrUnit->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrUnit->setSelectionMode(QAbstractItemView::SingleSelection);
  int visible = 0;
  for (int c = 0; c < widths.size(); ++c) {
    // Widths of {0, 2800, 0, 0, 0} show column 1 alone, so `visible` ends as twips(2800). The sum
    // then sets both the grid's minimum width and the fixed window size.
    if (widths[c] == 0) {
      GrUnit->setColumnHidden(c, true);
    } else {
      GrUnit->setColumnWidth(c, twips(widths[c]));
      visible += twips(widths[c]);
    }
  }
  GrUnit->setMinimumWidth(visible + 24);
  // The grid has the focus while the user moves through it, so the filter has to catch Enter
  // before the grid handles the key itself.
  GrUnit->installEventFilter(this);
  CmSwitch = new QPushButton("Switch", this);
  CmSwitch->setObjectName("CmSwitch");

  auto* lay = new QVBoxLayout(this);
  lay->addWidget(GrUnit);
  lay->addWidget(CmSwitch, 0, Qt::AlignRight);

  connect(CmSwitch, &QPushButton::clicked, this, &SwitchGridForm::switchCurrentRow);
  connect(GrUnit, &QTableWidget::cellDoubleClicked, this, [this] { switchCurrentRow(); });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc closes this window only while the focus is in it or in one of its children.
  esc->setContext(Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, this, &QWidget::close);
  setFixedSize(visible + 60, 260);
  centreOnFirstShow(this);
}

void SwitchGridForm::fill(const std::function<QList<QStringList>()>& read) {
  QList<QStringList> rows;
  try {
    // A failed read leaves `rows` empty: after the message the window still opens, with blank
    // rows.
    rows = read();
  } catch (const DbError& e) {
    info(e.text());
  }
  // The grid only grows. Three rows read into a grid of twelve leave nine blank ones, which
  // switchCurrentRow passes over.
  if (rows.size() > GrUnit->rowCount()) GrUnit->setRowCount(rows.size());
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size() && c < GrUnit->columnCount(); ++c)
      GrUnit->setItem(r, c, new QTableWidgetItem(rows[r][c]));
  // Column 1 is made current because column 0 may be hidden.
  GrUnit->setCurrentCell(0, 1);
}

void SwitchGridForm::switchCurrentRow() {
  const int r = GrUnit->currentRow();
  if (r < 0) return;
  QStringList cells;
  // A cell that was never filled has no item, so it is read as an empty text.
  for (int c = 0; c < GrUnit->columnCount(); ++c) cells << (GrUnit->item(r, c) ? GrUnit->item(r, c)->text() : QString());
  if (cells.value(0).isEmpty()) return;
  switchRow(cells);
}

bool SwitchGridForm::eventFilter(QObject* o, QEvent* e) {
  if (o == GrUnit && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      switchCurrentRow();
      // Returning true ends the event here, so the grid does not act on the same key press.
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace circ
