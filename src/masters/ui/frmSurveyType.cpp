/*
 * Sets up a code and name list over the surveytype table by handing captions, column names and
 * messages to CodeNameForm; the grid pointer and the code series are set before the window opens.
 */
#include "masters/ui/frmSurveyType.h"

#include "common/core/Db.h"
#include "masters/core/MasterRules.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmSurveyType::frmSurveyType()
    : CodeNameForm({"Survey Type", "Type", "GrType", 1300, 4825, "Type", "type_code", "type_name"},
                   {kSurveyTypeMissing, "The Same Type Already Exists.   ",
                    "Type Already Exists.   "}) {
  GrType = grid();
  setCodeSeries([] { return QStringLiteral("STYPE_DOZ"); });
  openWindow();
}

QString frmSurveyType::table() const { return qualified(ctx().FinDb, "surveytype"); }
QString frmSurveyType::listTable() const { return QStringLiteral("surveytype"); }

CIRC_REGISTER_WINDOW(frmSurveyType);

}  // namespace circ
