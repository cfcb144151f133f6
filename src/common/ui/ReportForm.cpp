#include "common/ui/ReportForm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

ReportForm::ReportForm(const QString& caption, const Buttons& b) : functionKeys_(b.functionKeys) {
  setWindowTitle(caption);
  FrParams = named(new QFrame(this), "FrParams");
  FrParams->setFrameShape(QFrame::StyledPanel);
  params = new QGridLayout;
  CmShow = named(new QPushButton(b.show), "CmShow");
  CmPrint = named(new QPushButton(b.print), "CmPrint");
  CmExport = named(new QPushButton(b.exportText), "CmExport");
  CmClose = named(new QPushButton(b.close), "CmClose");
  auto* buttons = buttons_ = new QHBoxLayout;
  for (QPushButton* button : {CmShow, CmPrint, CmExport, CmClose}) buttons->addWidget(button);
  auto* inner = new QVBoxLayout(FrParams);
  inner->addLayout(params);
  inner->addStretch();
  inner->addLayout(buttons);

  connect(CmShow, &QPushButton::clicked, this, &ReportForm::CmShow_Click);
  connect(CmPrint, &QPushButton::clicked, this, &ReportForm::CmPrint_Click);
  connect(CmExport, &QPushButton::clicked, this, &ReportForm::CmExport_Click);
  connect(CmClose, &QPushButton::clicked, this, &ReportForm::CmClose_Click);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return handleKey(e, r); });
}

void ReportForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (loaded_) return;
  loaded_ = true;
  CentreForm(this);
  FormLoad();
}

void ReportForm::CmShow_Click() {
  if (hourglassShown()) return;
  Hourglass h;
  try {
    ShowReport();
  } catch (const DbError& err) {
    info(err.text());
  }
}

void ReportForm::insertIntoButtonRow(int index, QWidget* widget) { buttons_->insertWidget(index, widget); }

void ReportForm::CmPrint_Click() {
  // A print reads the sheet a build is still writing: it waits as Show does.
  if (hourglassShown()) return;
  PrintReport();
}

void ReportForm::CmExport_Click() { ExportReport(); }

// A build that lets events through must not lose its window under it.
void ReportForm::CmClose_Click() {
  if (hourglassShown()) return;
  close();
}

bool ReportForm::handleKey(QKeyEvent* e, QWidget* receiver) {
  if (onKey(e, receiver)) return true;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (QWidget* next = enterNext_.value(receiver)) {
      next->setFocus();
      return true;
    }
  }
  if (!functionKeys_) return false;
  QPushButton* button = nullptr;
  switch (e->key()) {
    case Qt::Key_F5: button = CmShow; break;
    case Qt::Key_F7: button = CmPrint; break;
    case Qt::Key_F11: button = CmExport; break;
    case Qt::Key_F9: button = CmClose; break;
    default: return false;
  }
  if (button->isEnabled()) button->click();
  return true;
}

}  // namespace circ
