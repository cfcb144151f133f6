#pragma once
// Field promoters and territory officers of the year's unit and product (handed in): loading one for its
// master window, the lists, the lookups, and deleting a promoter no agent account names.
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "masters/core/AgentLookups.h"

namespace circ {

struct PromoterRecord {
  QString code, name, shortCode, add1, add2, add3, phone, productCode, productName, insCode, insName;
};
struct InspectorRecord {
  QString code, name, add1, add2, add3, phone;
};

// The promoter of the year's unit with that code, with its officer's name (a promoter whose
// officer is unknown does not load) and its master product's name (empty when unknown).
std::optional<PromoterRecord> loadPromoter(const WorkingYear& year, const QString& code);
// The officer of the year's unit and product with that code.
std::optional<InspectorRecord> loadInspector(const WorkingYear& year, const QString& code);

// Officers of the year's unit and product, by name.
LookupQuery inspectorLookup(const WorkingYear& year);
// Every product of the year, highest priority first.
LookupQuery masterProductLookup(const WorkingYear& year);

// The list queries in the year's schema: every column of the rows, ordered as the lists show
// them (parameters: the unit and the product).
QString promoterListSql(const WorkingYear& year);
QString inspectorListSql(const WorkingYear& year);

// The promoter of that code as its list shows it: `listed` its name, three address lines and
// phone as the list's row holds them.
ShownRecord listedPromoter(const WorkingYear& year, const QString& code, const QStringList& listed);

enum class PromoterDeletion { Deleted, Referred, ChangedElsewhere };
// Deletes the year's unit's promoter with that code unless an agent account of that unit and
// the year's product names it, or it is stored otherwise than `shown` (changed at another
// workstation since it was listed); one transaction, so an account written meanwhile keeps it.
PromoterDeletion deletePromoter(const WorkingYear& year, const QString& code, const ShownRecord& shown);

}  // namespace circ
