#pragma once
// Field promoters and territory officers of the working unit and product: loading one for its
// master window, the lists, the lookups, and deleting a promoter no agent account names.
#include <QString>
#include <QStringList>
#include <optional>

#include "common/core/ShownRecord.h"
#include "masters/core/AgentLookups.h"

namespace circ {

struct PromoterRecord {
  QString code, name, shortCode, add1, add2, add3, phone, productCode, productName, insCode, insName;
};
struct InspectorRecord {
  QString code, name, add1, add2, add3, phone;
};

// The promoter of the working unit with that code, with its officer's name (a promoter whose
// officer is unknown does not load) and its master product's name (empty when unknown).
std::optional<PromoterRecord> loadPromoter(const QString& code);
// The officer of the working unit and product with that code.
std::optional<InspectorRecord> loadInspector(const QString& code);

// Officers of the working unit and product, by name.
LookupQuery inspectorLookup();
// Every product, highest priority first.
LookupQuery masterProductLookup();

// The list queries: every column of the rows, ordered as the lists show them.
QString promoterListSql();
QString inspectorListSql();

// The promoter of that code as its list shows it: `listed` its name, three address lines and
// phone as the list's row holds them.
ShownRecord listedPromoter(const QString& code, const QStringList& listed);

enum class PromoterDeletion { Deleted, Referred, ChangedElsewhere };
// Deletes the working unit's promoter with that code unless an agent account of the working
// unit and product names it, or it is stored otherwise than `shown` (changed at another
// workstation since it was listed); one transaction, so an account written meanwhile keeps it.
PromoterDeletion deletePromoter(const QString& code, const ShownRecord& shown);

}  // namespace circ
