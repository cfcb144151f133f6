#include "masters/ui/frmCreatedDetails.h"

#include <QGridLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/Subscribers.h"

namespace circ {

frmCreatedDetails::frmCreatedDetails() {
  setObjectName("frmCreatedDetails");
  setWindowTitle("Created Details");
  auto* grid = new QGridLayout(this);
  auto value = [&](const char* caption, const char* name) {
    auto* l = named(new QLabel(this), name);
    l->setFrameShape(QFrame::Box);
    l->setMinimumWidth(twips(2400));
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(l, row, 1);
    return l;
  };
  LbCreatedBy = value("Created By", "LbCreatedBy");
  LbCreatedDate = value("Created Date", "LbCreatedDate");
  LbCreatedTime = value("Created Time", "LbCreatedTime");
  LbModifiedBy = value("Modified By", "LbModifiedBy");
  LbModifiedDate = value("Modified Date", "LbModifiedDate");
  LbModifiedTime = value("Modified Time", "LbModifiedTime");
  CmClose = named(new QPushButton("Close", this), "CmClose");
  grid->addWidget(CmClose, grid->rowCount(), 1, Qt::AlignRight);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
}

void frmCreatedDetails::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

void frmCreatedDetails::SubGetDetails(const QString& ModuleName, const QString& InputValue) {
  module_ = ModuleName;
  key_ = InputValue;
  CreatedDetails d;
  try {
    d = createdDetails(Db::shared(), ModuleName, InputValue, WorkingYear::current());
  } catch (const DbError& err) {
    info(err.text());
  }
  LbCreatedBy->setText(d.createdBy);
  LbCreatedDate->setText(d.createdDate);
  LbCreatedTime->setText(d.createdTime);
  LbModifiedBy->setText(d.modifiedBy);
  LbModifiedDate->setText(d.modifiedDate);
  LbModifiedTime->setText(d.modifiedTime);
  show();
  raise();
}

CIRC_REGISTER_WINDOW(frmCreatedDetails);

}  // namespace circ
