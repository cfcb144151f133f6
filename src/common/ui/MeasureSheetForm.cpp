#include "common/core/LongWork.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/MeasureSheetForm.h"

#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"

namespace circ {

MeasureSheetForm::MeasureSheetForm(const Setup& setup) : ReportForm(setup.caption, setup.buttons), setup_(setup) {
  FBook = named(new ReportSheetView(this), "FBook");
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(FBook, 1);
  lay->addWidget(FrParams);
  FrParams->setFixedHeight(60);
  CmPrint->setVisible(setup.printable || setup.printButton);
  CmShow->setVisible(setup.showButton);
  resize(790, 456);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, &MeasureSheetForm::FBook_DblClick);
}

void MeasureSheetForm::ShowReport() {
  Build b = build();
  buildSheet(
      FBook->sheet(),
      [write = std::move(b.write)](Db& db, ReportSheet& copy) {
        write(db, copy);
        return copy.rowCount();
      },
      [this, laid = std::move(b.laid)](int) {
        HeaderRow = 4;
        if (laid) laid();
      },
      // The error's text is shown; the sheet keeps its frame without figures.
      [this](ReportSheet&) {
        layOutFrame(FBook->sheet());
        HeaderRow = 4;
      });
}

void MeasureSheetForm::FBook_DblClick(int /*row*/, int column) {
  if (!setup_.hidesColumns || HeaderRow < 4 || column < 1) return;
  ReportSheet& s = FBook->sheet();
  s.setColumnWidth(column, 0);
  finish(s);
}

void MeasureSheetForm::PrintReport() {
  if (!setup_.printable) return;
  PrnReport out(setup_.printFile);
  // Laid out and written as long work; only a whole file reaches the spooler.
  const ReportSheet& sheet = FBook->sheet();
  const bool saved = madeAsLongWork([&] {
    print(sheet, out);
    return out.save();
  });
  if (!saved) {
    info(kPrintFailedText);
    return;
  }
  handToSpooler(out.path());
}

void MeasureSheetForm::ExportReport() {
  ReportSheet& s = FBook->sheet();
  QString name = windowTitle();
  if (setup_.exportName == ExportName::UnitAndCaption) name = ctx().UnitCode + " " + name;
  else if (setup_.exportName == ExportName::CaptionAndUnit) name += " " + ctx().UnitCode;
  SheetExportRequest request{name, 4, HeaderRow > 3 ? s.rowCount() : 0, 3};
  if (!setup_.exportTellsResult) {
    SheetExport(s, request);
    return;
  }
  if (hourglassShown()) return;
  request.tellResult = true;
  s.setSheetName(0, windowTitle());
  // The workbook shows the grid lines the sheet on screen leaves out.
  s.setShowGridLines(true);
  SheetExport(s, request);
  s.setShowGridLines(false);
}

bool MeasureSheetForm::onKey(QKeyEvent* e, QWidget*) {
  // Esc does not close a sheet; F7 prints only where the window prints (its button, where it
  // shows one, does nothing either).
  if (e->key() == Qt::Key_F7 && !setup_.printable) {
    pressButton(CmPrint);
    return true;
  }
  return e->key() == Qt::Key_Escape;
}

}  // namespace circ
