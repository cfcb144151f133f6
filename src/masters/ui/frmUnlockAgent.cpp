/*
 * Shows which agent the unit's number series currently points at, with its details in a two-column
 * grid, and releases that number on request. The constructor builds the window and then calls fill
 * only if the series has a value; CmUnlock_Click releases the number and calls fill again. Both
 * catch database errors and show their text, so the window stays usable.
 */
#include "masters/ui/frmUnlockAgent.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "common/ui/WorkingSeries.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentNumberUnlock.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

frmUnlockAgent::frmUnlockAgent(QWidget* parent) : QWidget(parent) {
  setObjectName("frmUnlockAgent");
  setWindowTitle("Unlock Agent");
  auto* outer = new QVBoxLayout(this);
  auto* labels = new QGridLayout;
  // Adds a caption with a sunken value label beside it and returns the label. The row number is
  // read once, before either is added, because adding the caption raises the row count and the
  // value would land one row lower.
  auto shown = [&](const char* name, const char* caption) {
    auto* l = named(new QLabel(this), name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    const int row = labels->rowCount();
    labels->addWidget(new QLabel(caption, this), row, 0);
    labels->addWidget(l, row, 1);
    return l;
  };
  LbSerialNo = shown("LbSerialNo", "Serial No");
  LbName = shown("LbName", "Name");
  LbLocation = shown("LbLocation", "Location");
  outer->addLayout(labels);
  GrList = named(new GridView(this), "GrList");
  model_ = new GridModel(2, this);
  model_->setPadding(10, 10, 0);
  GrList->setModel(model_);
  GrList->horizontalHeader()->hide();
  GrList->setColumnTwips(0, 1200);
  GrList->setColumnTwips(1, 3210);
  GrList->setMinimumWidth(GrList->visibleWidth() + 24);
  outer->addWidget(GrList);
  auto* buttons = new QHBoxLayout;
  CmUnlock = named(new QPushButton("Unlock Agent", this), "CmUnlock");
  CmClose = named(new QPushButton("Close", this), "CmClose");
  buttons->addWidget(CmUnlock);
  buttons->addWidget(CmClose);
  outer->addLayout(buttons);
  connect(CmUnlock, &QPushButton::clicked, this, &frmUnlockAgent::CmUnlock_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  centreOnFirstShow(this);
  try {
    // The series message when the unit has no agent series.
    if (workingSeriesValue(agentSeriesKey(ctx().UnitCode)).isEmpty()) return;
    // Reached only with a series value; otherwise labels and grid stay blank.
    fill();
  } catch (const DbError& e) {
    info(e.text());
  }
}

void frmUnlockAgent::fill() {
  const AgentNumberState s = agentNumberState(Db::shared(), WorkingYear::current());
  LbSerialNo->setText(s.serial);
  LbName->setText(s.name);
  LbLocation->setText(s.location);
  QVector<QStringList> rows;
  for (const QStringList& d : s.details) rows << d;
  model_->setRecords(rows);
}

void frmUnlockAgent::CmUnlock_Click() {
  // Checked before anything is written, so a year closed for changes leaves the series untouched.
  if (!yearOpenForChanges()) return;
  try {
    unlockAgentNumber(Db::shared(), WorkingYear::current());
    info("Agent Master is Open for Updation.   ");
    // Reads the state again, as the release may have changed what the labels show. An error above
    // skips both this and the message.
    fill();
  } catch (const DbError& e) {
    info(e.text());
  }
}

CIRC_REGISTER_WINDOW(frmUnlockAgent);

}  // namespace circ
