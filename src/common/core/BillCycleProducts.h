#pragma once
// The products that share the working product's bill cycle, for the report product picker.
#include <QList>
#include <QString>

namespace circ {

struct CycleProduct {
  QString code;
  QString name;
};

// The product_bill_cycle of the working product as text, as `schema` (a year schema; empty: the
// connection's default schema) holds it; empty when the product has no row.
QString workingProductBillCycle(const QString& schema = {});

enum class ProductOrder { Code, Priority };

// Active products whose bill cycle is that of the working product, by product code or by
// priority (product_priority, then code). Empty when the working product has no row.
QList<CycleProduct> productsOfWorkingBillCycle(ProductOrder order = ProductOrder::Code);
// The same products as `schema` (a year schema) lists them; the bill cycle is the working
// product's of `cycleSchema` (empty: the default schema).
QList<CycleProduct> productsOfWorkingBillCycleIn(const QString& schema, ProductOrder order = ProductOrder::Code,
                                                 const QString& cycleSchema = {});

// The active periodicals (product_group 1) of the working product's bill cycle, as `schema`
// lists them (empty: the connection's default schema).
// The active daily-group products (product_group 0) of the working bill cycle in the year, by code.
QList<CycleProduct> dailyGroupOfWorkingBillCycle();
QList<CycleProduct> periodicalsOfWorkingBillCycle(const QString& schema = {});

// The products billed by proforma (product_proforma = 1), by product code unless told.
QList<CycleProduct> proformaProducts(ProductOrder order = ProductOrder::Code);

}  // namespace circ
