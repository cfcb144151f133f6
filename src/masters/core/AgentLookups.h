#pragma once
// The F1 lookups of the agent master: each gives the query with its bound values and what the
// lookup window shows (caption, width, column widths and headers in twips). Column 1 of the
// chosen row goes into the code box, column 2 (and 3 for banks) into its name. Each reads the
// year handed in.
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"
#include "masters/core/AgentRules.h"

namespace circ {

LookupQuery regionLookup(const WorkingYear& year);
// Banks whose name or location contains the box's text, taken literally; all banks when empty.
LookupQuery bankLookup(const QString& boxText, const WorkingYear& year);
LookupQuery productLookup(const WorkingYear& year);
// None while the line has no product (F1 then does nothing).
std::optional<LookupQuery> promoterLookup(const QString& lineProduct, const WorkingYear& year);
LookupQuery editionLookup(const QString& lineProduct, const WorkingYear& year);
LookupQuery routeLookup(const QString& lineProduct, const WorkingYear& year);
// Areas of the active products that are billed in the same cycle as the working product.
LookupQuery areaLookup(int workingBillCycle, const WorkingYear& year);
LookupQuery droppingPointLookup(const QString& routeCode, const WorkingYear& year);

// The codes of a product line as the boxes hold them, checked against what their lookups offer:
// a code typed by hand (or anything else typed into a code box) that its master does not hold
// for the unit, product or route is refused naming its box. Empty route passes (the line needs
// none); the other boxes' emptiness is checkLineEntry's.
struct LineCodes {
  QString productCode, promoterCode, editionCode, routeCode, areaCode, dropCode;
  int workingBillCycle = 0;
};
FieldCheck checkLineCodes(const LineCodes& codes, const WorkingYear& year);
// A region code the unit's regions do not hold is refused; an empty one passes.
FieldCheck checkRegionCode(const QString& regionCode, const WorkingYear& year);

// product_bill_cycle of the year's product, read when the agent master opens.
int workingBillCycle(const WorkingYear& year);

}  // namespace circ
