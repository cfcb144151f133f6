#pragma once
// The approved other-sales orders of the unit, to start their copies: by start state, sale
// type, subscriber, agent and four periods, with the count per canvassed date and canvasser.
// A double click opens the order in the start window; New opens the enrolment window.
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

#include "othersales/core/StartList.h"
#include "othersales/ui/OtherSalesListForm.h"

namespace circ {

class frmOSStartCopy : public OtherSalesListForm {
  Q_OBJECT
 public:
  frmOSStartCopy();

  QRadioButton *OpAll, *OpStarted, *OpPending;
  QCheckBox* ChEnd;
  QDateEdit *DTEndFrom, *DTEndTo;
  QPushButton *CmNew, *CmView, *Command2;

  void FillList() override;

 protected:
  void ShowReport() override;

 private:
  void writeStartList(const QString& listTitle, const QList<QStringList>& rows);
  othersales::StartListFilter filter() const;
  QString title(bool summary) const;
  QButtonGroup* state_;
};

}  // namespace circ
