#pragma once
// The one generic pick list: a query's rows in a grid, a search box that finds rows by the
// start of their second column, and columns 1 to 7 of the chosen row handed back in
// LookupResult1..7 of the working context. Modal.
#include <QDialog>
#include <QLineEdit>

#include "common/core/Lookup.h"
#include "common/ui/GridModel.h"

namespace circ {

class KeyPreview;

class frmListView : public QDialog {
  Q_OBJECT
 public:
  explicit frmListView(QWidget* parent = nullptr);

  // Runs the query; when it has rows, shows them modally and returns once the window has
  // closed. Without rows nothing is shown and LookupResult1..7 are left as they are.
  // A database error (or more fields asked for than the query has) throws DbError.
  static void ShowForm(const LookupRequest& request);
  // ShowForm with LookupResult1..7 emptied before and after: columns 1 to 7 of the chosen row
  // (empty texts when the query found nothing).
  static QStringList pick(const LookupRequest& request);

  // Reads the query into this window; false when it has no rows. (ShowForm = load + exec.)
  bool load(const LookupRequest& request);

  GridView* GrHelp;
  QLineEdit* txtSearch;
  // The search position, counted from 1 as the grid's body rows are.
  int SearchRow = 1;
  GridModel* model() const { return model_; }

  static constexpr int kMaxRows = 32767;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void search(const QString& text);
  void returnRow(int row);  // row counted from 1
  void writeResults(int row);
  bool onKey(QKeyEvent* e, QWidget* receiver);
  GridModel* model_;
  bool loading_ = false;
  bool scrolled_ = false;
};

}  // namespace circ
