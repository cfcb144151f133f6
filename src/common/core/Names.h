#pragma once
// Small reads every window makes: names of codes, one value of a query, one setting.
// A missing master row shows the administrator message and gives the empty text.
#include <QDate>
#include <QString>
#include <QVariantList>

#include "common/core/Money.h"
#include "common/core/WorkingContext.h"

namespace circ {

// The unit's name in the year's master schema.
QString UnitName(const WorkingYear& year, const QString& unitCode);
// The message UnitName shows for a unit missing from the unit master, for a report that read
// the names in its own query and says it once its sheet is written.
QString unitMasterErrorText();
QString ProductName(const QString& productCode);
// The group's name in the year's master schema.
QString UserGroupName(const WorkingYear& year, const QString& groupCode);
// The head's name of `accountheads`: the name at creation (ac_new_name) for a user of the
// second view (`secondView`, the UserTypeFlag a build was handed), the current name otherwise.
QString AccountHeadName(const QString& accountCode, bool secondView);
// The user's name in the master schema `masterDb` (a reading on a worker hands it in).
QString UserNameById(const QString& userId, const QString& masterDb);
// First column of the first row as text: "0" for NULL, empty when there is no row,
// dates as "dd-MMM-yyyy" (with the time when the value has one).
QString ScalarQuery(const QString& sql, const QVariantList& params = {});
// The value of a setting of the year (settings), by its key; empty when there is none.
QString SettingValue(const WorkingYear& year, const QString& key);
// Debit plus credit of the agent's circulation trial-balance row for exactly that billing
// period in the year's unit; zero when there is none.
Money AgentTBAmount(const WorkingYear& year, const QString& agentCode, const QDate& periodStart,
                    const QDate& periodEnd);
// The same for one product's trial-balance row.
Money AgentTBAmount(const WorkingYear& year, const QString& agentCode, const QDate& periodStart,
                    const QDate& periodEnd, const QString& productCode);

}  // namespace circ
