#pragma once
// The promoter amendment list: the canvassed changes of a day (of one agent when chosen) in the
// list sheet; F5 with "Reverse Amendment" ticked shows the day's reverse amendments of scheme
// combinations, F11 its amendments of scheme combinations, each under its own headers and
// narrowed to the chosen combination. New starts an entry in the promoter amendment window.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "common/ui/SheetListForm.h"

namespace circ {

class frmPromoterAmendmentList : public SheetListForm {
  Q_OBJECT
 public:
  frmPromoterAmendmentList();

  QDateEdit* TxDate;
  QCheckBox* ChReverse;
  QLineEdit* TxScheme;
  QLabel* LbSchemeName;
  QLineEdit* TxAgentCode;
  QLabel* LbAgentName;
  QPushButton* CmSearch;

  enum class View { Promoter, Reverse, Combination };
  void showView(View v);

 protected:
  RowsReader listReader() override;
  QString exportName() const override;
  void newRecord() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void layColumns(View v);
  View view_ = View::Promoter;
};

}  // namespace circ
