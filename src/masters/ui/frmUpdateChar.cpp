#include "masters/ui/frmUpdateChar.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentCharacters.h"

namespace circ {

namespace {
ReportForm::Buttons buttons() {
  ReportForm::Buttons b;
  b.show = "Update";
  b.print = "Clear  All Values";
  b.exportText = "Excel";
  b.functionKeys = false;
  return b;
}
}  // namespace

frmUpdateChar::frmUpdateChar() : ReportForm(QStringLiteral("Update Agent Character"), buttons()) {
  setObjectName("frmUpdateChar");
  cmdUpdate = named(CmShow, "cmdUpdate");
  CmClear = named(CmPrint, "CmClear");
  cmdExcel = named(CmExport, "cmdExcel");
  // Clear is no print: it starts its own run, outside the base's print action.
  disconnect(CmClear, &QPushButton::clicked, this, &ReportForm::CmPrint_Click);
  connect(CmClear, &QPushButton::clicked, this, &frmUpdateChar::CmClear_Click);
  // The window has Update, Clear and Excel only: it is closed by its frame.
  CmClose->hide();
  dtpDate = named(new DateBox(today(), this), "dtpDate");
  dtpDate->setDisplayFormat("dd/MM/yyyy");
  params->addWidget(dtpDate, 0, 0);
  FBook = named(new ReportSheetView(this), "FBook");
  layOutCharacterSheet(FBook->sheet());
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FrParams);
  outer->addWidget(FBook, 1);
  resize(640, 480);
}

// The update rewrites every agent's letters in one transaction, off the window's thread: a stop
// before its commit rolls it back whole, one after it says the letters stay stored and shows them.
// A second Update meanwhile does nothing (the base's busy guard).
void frmUpdateChar::ShowReport() {
  const QDateTime started = now();
  const QDate day = today();
  auto sections = std::make_shared<std::optional<QList<CharacterSection>>>();
  auto lay = [this, sections, day] {
    if (!*sections) return;
    lastRow_ = fillCharacterSheet(FBook->sheet(), **sections);
    dtpDate->setDate(characterWindows(day).bonusFrom);
  };
  startSave([day, year = WorkingYear::current(), sections](Db& db, const std::atomic_bool&) {
              sections->emplace(updateAgentCharacters(db, day, year));
            },
            [this, lay, started] {
              lay();
              const int secs = int(started.secsTo(now()));
              info("Time taken to update Agency Character - " + QTime(0, 0).addSecs(secs).toString("HH:mm:ss"),
                   windowTitle());
            },
            lay);
}

void frmUpdateChar::CmClear_Click() {
  // Nothing while an update or a clearing runs (the base's busy guard does so for Update).
  if (isBuilding()) return;
  if (!Config::permits("character_clearers", {"1", "125"}, ctx().UserId)) {
    critical("You are not allowed to Perform this Task.   ");
    return;
  }
  if (!platform().ask("Are you sure you want to Clear All LNH Values", Icon::Information, ::circ::Buttons::YesNo,
                      kCompanyTitle))
    return;
  // Off the window's thread like the update; a database error's text is shown by the base.
  startSave([year = WorkingYear::current()](Db& db, const std::atomic_bool&) { clearAgentCharacters(db, year); },
            [this] { info("Agent Character Values Cleared.   "); }, [] {});
}

void frmUpdateChar::ExportReport() { SheetExport(FBook->sheet(), {"Agency Character", 4, lastRow_, -1}); }

CIRC_REGISTER_WINDOW(frmUpdateChar);

}  // namespace circ
