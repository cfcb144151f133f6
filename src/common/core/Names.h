#pragma once
// Small reads every window makes: names of codes, one value of a query, one setting.
// A missing master row shows the administrator message and gives the empty text.
#include <QString>
#include <QVariantList>

namespace circ {

QString UnitName(const QString& unitCode);
QString ProductName(const QString& productCode);
QString UserGroupName(const QString& groupCode);
QString UserNameById(const QString& userId);
// First column of the first row as text: "0" for NULL, empty when there is no row,
// dates as "dd-MMM-yyyy" (with the time when the value has one).
QString ScalarQuery(const QString& sql, const QVariantList& params = {});
QString SettingValue(const QString& key);

}  // namespace circ
