#pragma once
// The report sheet on a window (`FBook`): the sheet's cells drawn with their fonts, fills,
// borders, alignment and number formats; text running on into empty cells beside it; frozen
// rows and columns kept in view in panes of their own; hidden columns; merges.
//
//   auto* FBook = new ReportSheetView(this);
//   FBook->setObjectName("FBook");
//   ReportSheet& s = FBook->sheet();   // fill it; the view follows as events are processed
//   connect(FBook, &ReportSheetView::cellDoubleClicked, this, [](int row, int col) { ... });
#include <QFrame>
#include <array>

#include "common/core/ReportSheet.h"

class QTableView;
class QScrollBar;
class QTimer;

namespace circ {

class ReportSheetModel;

class ReportSheetView : public QFrame {
  Q_OBJECT
 public:
  // The panes: frozen rows and columns (corner), frozen rows, frozen columns, the scrolling body.
  enum Pane { Corner, Top, Left, Main };

  explicit ReportSheetView(QWidget* parent = nullptr);
  ~ReportSheetView() override;

  ReportSheet& sheet() { return *sheet_; }
  const ReportSheet& sheet() const { return *sheet_; }

  // Whether the user may type into cells (a report sheet is not protected).
  void setEditable(bool on);
  // Shows the sheet's pending changes now; otherwise they show within a few hundredths of a
  // second while events are processed.
  void sync();

  QTableView* pane(Pane p) const { return views_[p]; }
  ReportSheetModel* paneModel(Pane p) const { return models_[p]; }
  // The pane that shows a sheet cell, or nullptr.
  QTableView* paneAt(int row, int column) const;

 signals:
  void cellClicked(int row, int column);
  void cellDoubleClicked(int row, int column);

 private:
  void applyRegions();
  void applyGeometry();
  void applyColumns();
  // The pixels column `c` shows in: its width, and for a column headed as codes at least the
  // room its codes need (the sheet keeps its own width for printouts and exports).
  int shownPixels(int c) const;
  void applyRows();
  void applyScroll();
  void applyActive();
  void notePosition();
  void linkScrollBars();

  ReportSheet* sheet_;
  std::array<QTableView*, 4> views_{};
  std::array<ReportSheetModel*, 4> models_{};
  QScrollBar* vbar_ = nullptr;
  QScrollBar* hbar_ = nullptr;
  QTimer* syncTimer_ = nullptr;
  int frozenRows_ = -1, frozenCols_ = -1;
  int columnsApplied_ = -1;
};

}  // namespace circ
