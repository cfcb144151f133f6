#pragma once
// The products that share the bill cycle of the product worked in (handed in by the window), for
// the report product picker.
#include <QList>
#include <QString>

#include "common/core/WorkingContext.h"

namespace circ {

struct CycleProduct {
  QString code;
  QString name;
};

// The product_bill_cycle of `product` as text, as `schema` (a year schema; empty: the
// connection's default schema) holds it; empty when the product has no row.
QString productBillCycle(const QString& product, const QString& schema = {});

enum class ProductOrder { Code, Priority };

// Active products whose bill cycle is that of `product`, by product code or by priority
// (product_priority, then code). Empty when `product` has no row.
QList<CycleProduct> productsOfWorkingBillCycle(const QString& product, ProductOrder order = ProductOrder::Code);
// The same products as `schema` (a year schema) lists them; the bill cycle is `product`'s of
// `cycleSchema` (empty: the default schema).
QList<CycleProduct> productsOfWorkingBillCycleIn(const QString& product, const QString& schema,
                                                 ProductOrder order = ProductOrder::Code,
                                                 const QString& cycleSchema = {});

// The active daily-group products (product_group 0) of the bill cycle of the year's product, as
// the year lists them, by code.
QList<CycleProduct> dailyGroupOfWorkingBillCycle(const WorkingYear& year);
// The active periodicals (product_group 1) of `product`'s bill cycle, as `schema` lists them
// (empty: the connection's default schema).
QList<CycleProduct> periodicalsOfWorkingBillCycle(const QString& product, const QString& schema = {});

// The products billed by proforma (product_proforma = 1), by product code unless told.
QList<CycleProduct> proformaProducts(ProductOrder order = ProductOrder::Code);

}  // namespace circ
