/*
 * Shows promoters and territory officers in grids whose queries are bound to the working unit and
 * product, and opens the matching master window for a row. Adding a promoter passes two guards,
 * and deleting one goes through deletePromoter, which is given the row as listed and answers with
 * an outcome that decides the message and whether the grid is read again. Officers can be listed
 * and opened but not deleted.
 */
#include "masters/ui/FieldStaffLists.h"

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/FieldStaff.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

frmPromoterList::frmPromoterList() {
  setObjectName("frmPromoterList");
  setCaption("Promoter List", "Field Promoter List");
  setGrid("GrPromoter", {{},
                         {"Code", 1200, "promoter_code"},
                         {"Promoter Name", 4800, "promoter_name"},
                         {"Address 1", 3000, "promoter_add1"},
                         {"Address 2", 2480, "promoter_add2"},
                         {"Address 3", 0, "promoter_add3"},
                         {"Phone", 0, "promoter_phone"},
                         {"promoter_code", 0, "promoter_code"}});
  GrPromoter = grid();
  // The 7 is the position of the zero-width column that repeats promoter_code; a column inserted
  // before it shifts that number, and the officer list is built the same way.
  setDetail("frmFieldPromoterMaster", 7);
  setDelete("CmDelete", [this] { deleteCurrent(); });
  addNewGuard([] { return yearOpenForChanges(); });
  // The year is tested by the guard added before this one; this one tests the user and, unlike the
  // right to delete, tells of a refusal.
  addNewGuard([] {
    if (Config::permits("promoter_creators", {"1", "215", "390", "472"}, ctx().UserId)) return true;
    critical("You are not permitted to perform this task.   ");
    return false;
  });
}

ListForm::Query frmPromoterList::listQuery() const {
  return {promoterListSql(WorkingYear::current()), {ctx().UnitCode, ctx().ProductCode}};
}

void frmPromoterList::deleteCurrent() {
  // A user without the right gets no message; the click simply does nothing.
  if (!Config::permits("promoter_deleters", {"1"}, ctx().UserId)) return;
  const QString code = currentCode();
  if (code.isEmpty()) return;
  const int row = grid()->currentRow();
  QStringList listed;
  // Column 0 is the empty leading entry of setGrid and column 1 the code, so 2 to 6 give five
  // texts in the order name, three addresses, phone. Changing the grid's columns changes what
  // listedPromoter receives.
  for (int c = 2; c <= 6; ++c) listed << gridModel()->text(row, c);  // name, addresses, phone
  const WorkingYear year = WorkingYear::current();
  const PromoterDeletion outcome = deletePromoter(year, code, listedPromoter(year, code, listed));
  if (outcome == PromoterDeletion::Referred) {
    critical("Cannot Delete.!!! Promoter Referred In Agentmaster.   ");
    return;
  }
  if (outcome == PromoterDeletion::ChangedElsewhere) {
    info(kChangedElsewhere);
    // The grid still holds the outdated row, so it is read again; a second attempt then starts
    // from the values as stored.
    FillGrid();
    return;
  }
  platform().message("Promoter Deleted.", Icon::None, kAppTitle);
  FillGrid();
}

frmInspectorList::frmInspectorList() {
  setObjectName("frmInspectorList");
  setCaption("Territory Officer List", "Territory Officer List");
  setGrid("GrInspector", {{},
                          {"Code", 1200, "ins_code"},
                          {"Inspector Name", 3790, "ins_name"},
                          {"Address 1", 4000, "ins_add1"},
                          {"Address 2", 2500, "ins_add2"},
                          {"Address 3", 0, "ins_add3"},
                          {"Phone", 0, "ins_phone"},
                          {"", 0, "ins_code"}});
  GrInspector = grid();
  setDetail("frmFieldInspectorMaster", 7);
  // Promoters point to officers: an officer is never deleted here.
  setDelete("Command2", {});
}

ListForm::Query frmInspectorList::listQuery() const {
  return {inspectorListSql(WorkingYear::current()), {ctx().UnitCode, ctx().ProductCode}};
}

CIRC_REGISTER_WINDOW(frmPromoterList);
CIRC_REGISTER_WINDOW(frmInspectorList);

}  // namespace circ
