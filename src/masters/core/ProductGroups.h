#pragma once
// Product groups: named sets of the products of one product's billing cycle, kept in
// `productgroup` and `productgroupdetails` of the year schema, codes from the series
// "PG_" + unit. Groups made by a group administrator are changed only by administrators and
// deleted by nobody.
#include "common/core/GroupKind.h"
#include "common/core/WorkingContext.h"

namespace circ {

inline const QString kProductGroupStartFirst =
    QStringLiteral("Please Click New Group to Create New Product Groups.  ");
inline const QString kProductGroupEmpty =
    QStringLiteral("Please Select One or More Products to Create A Group.   ");

// Whether the user is a group administrator (an installation setting; user 1 by default).
bool isGroupAdministrator(const QString& userId);

// For the year (its unit, product and schemas) and the user (`userId`) the window hands in.
class ProductGroupKind : public GroupKind {
 public:
  ProductGroupKind(WorkingYear year, QString userId);
  QString formName() const override { return QStringLiteral("frmProductGroup"); }
  QString caption() const override { return QStringLiteral("Product Group"); }
  QString heading() const override { return QStringLiteral("Product Groups"); }
  QString frameCaption() const override { return QStringLiteral("Product Groups Information"); }
  QString availableTitle() const override { return QStringLiteral("Available Products"); }
  QString assignedTitle() const override { return QStringLiteral("Assigned Products"); }
  QList<GroupColumn> availableColumns() const override;
  QList<GroupColumn> assignedColumns() const override;
  QList<int> groupColumnTwips() const override { return {0, 3000, 1650, 0, 0}; }
  QString startEntryFirstMessage() const override { return kProductGroupStartFirst; }
  QString emptyGroupMessage() const override { return kProductGroupEmpty; }

  void open(Db& db) override;
  GroupTables tables() const override;
  QList<GroupListing> groups(Db& db) const override;
  QList<GroupItem> available(Db& db, const QStringList& except) const override;
  QList<GroupItem> members(Db& db, const QString& groupCode) const override;

  Refusal editRefusal(const QString& creatorId) const override;
  Refusal deleteRefusal(const QString& creatorId) const override;
  // A new group's name is stored in capitals; a changed one as typed.
  QString newGroupName(const QString& typed) const override { return typed.trimmed().toUpper(); }

  // The billing cycle whose products the available list offers (that of the year's product).
  int GroupCycle = 0;

 private:
  WorkingYear year_;
  QString userId_;
};

}  // namespace circ
