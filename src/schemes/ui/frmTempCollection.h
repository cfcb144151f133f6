#pragma once
// The scheme collections a field promoter recorded in the field-staff program, for a period,
// all of them or the pending or utilized ones, with their cash and cheque totals.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "common/ui/GridModel.h"

namespace circ {

class frmTempCollection : public QWidget {
  Q_OBJECT
 public:
  frmTempCollection();
  ~frmTempCollection() override;

  QDateEdit *DTFrom, *DTTo;
  QLineEdit* TxPromoterCode;
  QRadioButton *OptShowAll, *OptUtil, *OptPending;
  GridView* GrReceipt;
  QList<QLabel*> ImgStatus;  // the marks beside the 16 visible rows
  QLabel *LbCash, *LbChq;
  QPushButton *CmShow, *CmClose;

  // The chosen promoter's user id (only the lookup sets it).
  QString promoter() const { return promoter_; }
  void pickPromoter();
  void ListCollections();
  // Totals over every row and the marks of the rows now in sight.
  void GrReceipt_Scroll();

 private:
  bool onKey(QKeyEvent* e, QWidget* receiver);
  GridModel* model_;
  QString promoter_;
};

}  // namespace circ
