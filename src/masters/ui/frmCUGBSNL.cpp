#include "masters/ui/frmCUGBSNL.h"

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/StaffDirectory.h"

namespace circ {

namespace {
ReportForm::Buttons buttons() {
  ReportForm::Buttons b;
  b.show = "View All";
  b.print = "Nokia PC Suite";
  b.exportText = "Excel";
  b.close = "Exit";
  b.functionKeys = false;
  return b;
}
}  // namespace

frmCUGBSNL::frmCUGBSNL() : ReportForm(kDirectoryTitle, buttons()) {
  setObjectName("frmCUGBSNL");
  cmdLoad = named(CmShow, "cmdLoad");
  cmdNotepad = named(CmPrint, "cmdNotepad");
  cmdExcel = named(CmExport, "cmdExcel");
  cmdExit = named(CmClose, "cmdExit");
  txtSearch = named(new QLineEdit(this), "txtSearch");
  CmBlackberry = named(new QPushButton("Blackberry", this), "CmBlackberry");
  params->addWidget(new QLabel("Search", this), 0, 0);
  params->addWidget(txtSearch, 0, 1);
  params->addWidget(CmBlackberry, 0, 2);
  connect(CmBlackberry, &QPushButton::clicked, this, &frmCUGBSNL::CmBlackberry_Click);
  FBook = named(new ReportSheetView(this), "FBook");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FrParams);
  outer->addWidget(FBook, 1);
  layOutDirectoryList(FBook->sheet());
  resize(800, 520);
}

void frmCUGBSNL::FormLoad() { layOutDirectoryList(FBook->sheet()); }

void frmCUGBSNL::ShowReport() {
  layOutDirectoryList(FBook->sheet());
  fillDirectoryList(FBook->sheet(), staffDirectory(Db::shared(), WorkingYear::current(), txtSearch->text()));
}

// Any key in the search box empties the list; Enter fills it with the text typed so far.
bool frmCUGBSNL::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver != txtSearch) return false;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    CmShow_Click();
    return true;
  }
  layOutDirectoryList(FBook->sheet());
  return false;
}

void frmCUGBSNL::ExportReport() { SheetExport(FBook->sheet(), {"CUG List", 4, 0, -1}); }

void frmCUGBSNL::PrintReport() {
  const QByteArray contacts = nokiaContacts(FBook->sheet());
  if (contacts.isEmpty()) return;
  const QString folder = exportFolder();
  QDir().mkpath(folder);
  QString path = platform().saveFileName(QString(), folder, "Vodafone", "Text Files (*.txt)");
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".txt";
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(contacts) != contacts.size() || !file.commit())
    info("The file " + QDir::toNativeSeparators(path) + " could not be written.   ");
}

void frmCUGBSNL::CmBlackberry_Click() {
  try {
    layOutBlackberrySheet(FBook->sheet());
    fillBlackberrySheet(FBook->sheet(), staffDirectory(Db::shared(), WorkingYear::current(), txtSearch->text()));
    SheetExport(FBook->sheet(), {"CUG List", 4, 0, -1});
    ShowReport();
  } catch (const DbError& e) {
    info(e.text());
  }
}

CIRC_REGISTER_WINDOW(frmCUGBSNL);

}  // namespace circ
