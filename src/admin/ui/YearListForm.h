#pragma once
// The carry-over windows that list first and then transfer what they listed: the list sheet of
// SheetListForm (header row fixed at the top, one listed record per row from row 2), a transfer
// button beside the list's buttons, and the run part (progress bar, percentage label, worker
// connection, buttons disabled while a run works). The sheet is the hand-over between the list
// and the run: the run reads the records back from the sheet's rows, from row 2 down to the first
// empty Code cell (column 2). Only F5 is a key of these windows: it lists.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "common/ui/SheetListForm.h"

namespace circ {

class TransferRun;

class YearListForm : public SheetListForm {
  Q_OBJECT
 public:
  QPushButton* CmTransfer;
  QPushButton* CmCancel;  // stops a working transfer
  QProgressBar* PBar;
  QLabel* LbPercentage;

  bool busy() const;
  // The column of each list's record code ("Code"), which ends the listed rows.
  static constexpr int kCodeColumn = 2;
  // The texts of `column` for the listed rows: row 2 down to the first empty Code cell.
  QStringList listedColumn(int column) const;

 protected:
  YearListForm(const QString& caption, const ListButtons& buttons, const QString& transferCaption,
               const QString& transferName);

  // Writes the rows (null: an empty cell; numbers as numbers) from row 2 after emptying the sheet
  // below its header; columns 1 to `styledColumns` in the list's Arial 8, left-aligned and
  // vertically centred, the number column (0: none) in Arial 8 right-aligned in "0.00". Returns
  // the last row written.
  int writeListed(const QList<QVariantList>& rows, int styledColumns, int numberColumn);
  virtual void transfer() = 0;

  void ShowReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

  TransferRun* run;
};

}  // namespace circ
