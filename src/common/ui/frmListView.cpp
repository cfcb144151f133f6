/*
 * Runs a lookup query into a grid and hands the chosen row back through the lookup results of the
 * working context, not through the dialog's return value. load must find rows before the window is
 * shown; from then on moving the current row, a search hit, Enter, Esc and a double click all end
 * in writeResults. loading_ mutes the selection and search handlers during a load. writeResults
 * and returnRow count rows from 1, the model from 0.
 */
#include "common/ui/frmListView.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPalette>
#include <QSqlRecord>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CodeColumns.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

namespace {
constexpr int kColumns = 11;  // column 0 stays empty and hidden; 1..10 are the query's fields
}

frmListView::frmListView(QWidget* parent) : QDialog(parent) {
  setObjectName("frmListView");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  model_ = new GridModel(kColumns, this);
  model_->setPadding(99, 10, 1);
  GrHelp = new GridView(this);
  GrHelp->setObjectName("GrHelp");
  GrHelp->setModel(model_);
  GrHelp->setFont(QFont("Tahoma", 8));
  GrHelp->setStyleSheet("QTableView { gridline-color: rgb(128,128,128); background: white; }");
  txtSearch = new QLineEdit(this);
  txtSearch->setObjectName("txtSearch");
  // White text on dark red, in every state of the window.
  QPalette search = txtSearch->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    search.setColor(g, QPalette::Base, QColor(128, 64, 64));
    search.setColor(g, QPalette::Text, Qt::white);
  }
  txtSearch->setPalette(search);
  selectAllOnFocus(txtSearch);
  setTabOrder(txtSearch, GrHelp);

  connect(txtSearch, &QLineEdit::textChanged, this, &frmListView::search);
  // The results are written as soon as the current row moves, so a row moved to is already in them
  // when the window is closed by its title bar.
  connect(GrHelp->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& cur) {
            if (!loading_ && cur.isValid()) writeResults(cur.row() + 1);
          });
  connect(GrHelp, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) returnRow(i.row() + 1);
  });
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
}

bool frmListView::load(const LookupRequest& r) {
  QSqlQuery q = Db::shared().query(r.sql, r.params);
  const int fields = q.record().count();
  // A request for 0 fields shows 1, one for 12 shows 10. The check against the query comes before
  // loading_ is set, so its throw leaves nothing to undo.
  const int shown = qBound(1, r.displayFields, 10);
  if (shown > fields) throw DbError(QString("The list asks for %1 fields; its query gives %2.").arg(shown).arg(fields));
  QVector<int> fieldOf(kColumns, -1);
  // Grid column c takes query field c - 1: with 3 fields shown, columns 1 to 3 take fields 0 to 2
  // and the rest stay at -1.
  for (int c = 1; c <= 10; ++c)
    if (c == 1 || c <= shown) fieldOf[c] = c <= fields ? c - 1 : -1;
  loading_ = true;
  model_->load(q, fieldOf, kMaxRows);
  if (model_->recordCount() == 0) {
    loading_ = false;
    return false;
  }
  model_->setRightAligned(2, false);
  model_->setRightAligned(3, false);

  setWindowTitle(r.title);
  const int width = twips(r.formWidth);
  const int gridWidth = twips(r.formWidth - 80);
  setFixedSize(width, twips(5010));
  GrHelp->setGeometry(0, 0, gridWidth, twips(4665));
  txtSearch->setGeometry(0, twips(4665), gridWidth, twips(285));

  QStringList headers{QString()};
  GrHelp->setColumnTwips(0, 0);
  for (int c = 1; c <= 10; ++c) {
    const LookupColumn col = c <= r.columns.size() ? r.columns[c - 1] : LookupColumn{};
    int w = col.width;
    // Room for the vertical scroll bar.
    if (c == 2 && w > 0) w -= 450;
    GrHelp->setColumnTwips(c, w);
    headers << col.header;
  }
  model_->setHeaders(headers);
  // A code column shows its codes whole; the widest other column gives up the room, so the list
  // keeps its size.
  QVector<int> before(kColumns);
  // Noted first, so that a column fitCodeColumns has changed can be told apart and is not asked to
  // give up room.
  for (int c = 0; c < kColumns; ++c) before[c] = GrHelp->columnWidth(c);
  if (const int added = fitCodeColumns(GrHelp); added > 0) {
    int widest = -1;
    for (int c = 1; c < kColumns; ++c)
      if (GrHelp->columnWidth(c) == before[c] && before[c] > 0 && (widest < 0 || before[c] > before[widest])) widest = c;
    // The giving column keeps at least half its width: at 300 wide, 40 added takes it to 260, but
    // 200 added only to 150.
    if (widest > 0) GrHelp->setColumnWidth(widest, std::max(before[widest] - added, before[widest] / 2));
  }

  SearchRow = 1;
  // Row 1 becomes current while loading_ is still set, so the lookup results stay unwritten until
  // the user moves or chooses.
  GrHelp->setCurrentRow(0);
  loading_ = false;
  txtSearch->setFocus();
  return true;
}

void frmListView::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  txtSearch->setFocus();
  if (!scrolled_) {
    scrolled_ = true;
    // The list opens scrolled towards its end; row 1 stays the current row.
    const int n = model_->recordCount();
    // With 20 rows the fifth (index 4) comes to the top.
    if (n > 15) GrHelp->scrollRowToTop(n - 16);
  }
}

void frmListView::ShowForm(const LookupRequest& request) {
  frmListView w(QApplication::activeWindow());
  if (!w.load(request)) return;
  if (w.parentWidget()) CentreForm(&w);
  w.exec();
}

QStringList frmListView::pick(const LookupRequest& request) {
  WorkingContext& c = ctx();
  // ShowForm writes nothing when the query has no rows; without this clear the texts of an earlier
  // lookup would be returned.
  c.clearLookupResults();
  ShowForm(request);
  QStringList out;
  for (int i = 1; i <= 7; ++i) out << c.lookupResult(i);
  c.clearLookupResults();
  return out;
}

void frmListView::writeResults(int row) {
  WorkingContext& c = ctx();
  for (int i = 1; i <= 7; ++i) c.lookupResult(i) = model_->text(row - 1, i);
}

void frmListView::returnRow(int row) {
  writeResults(row);
  accept();
}

void frmListView::search(const QString& text) {
  if (loading_) return;
  if (text.isEmpty()) {
    GrHelp->scrollToTop();
    GrHelp->setCurrentRow(0);
    // Cleared after the move to row 1, because that move can itself write the row's texts through
    // the selection handler.
    ctx().LookupResult1.clear();
    ctx().LookupResult2.clear();
    return;
  }
  const QString wanted = text.toUpper();
  const int rows = model_->rowCount();
  SearchRow = 1;
  // The first match wins and the scan ends at a row whose column 1 is empty. Case is ignored: "ab"
  // finds "Abbey".
  while (SearchRow <= rows && !model_->text(SearchRow - 1, 1).isEmpty()) {
    if (model_->text(SearchRow - 1, 2).left(text.size()).toUpper() == wanted) {
      const int r = SearchRow - 1;
      GrHelp->scrollRowToTop(r);
      GrHelp->setCurrentRow(r);
      writeResults(SearchRow);
      return;
    }
    ++SearchRow;
  }
}

bool frmListView::onKey(QKeyEvent* e, QWidget* receiver) {
  const int k = e->key();
  if (k == Qt::Key_Escape) {
    // Esc does not abandon the list: it hands back the row at SearchRow, which moving through the
    // grid does not change.
    returnRow(SearchRow);
    return true;
  }
  const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
  if (receiver == txtSearch) {
    if (enter) {
      returnRow(SearchRow);
      return true;
    }
    if (k == Qt::Key_Down) {
      GrHelp->setFocus();
      return true;
    }
  } else if (enter && (receiver == GrHelp || GrHelp->isAncestorOf(receiver))) {
    returnRow(GrHelp->currentRow() + 1);
    return true;
  }
  return false;
}

}  // namespace circ
