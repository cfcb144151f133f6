#pragma once
// The products that share the working product's bill cycle, for the report product picker.
#include <QList>
#include <QString>

namespace circ {

struct CycleProduct {
  QString code;
  QString name;
};

// The product_bill_cycle of the working product as text; empty when the product has no row.
QString workingProductBillCycle();

enum class ProductOrder { Code, Priority };

// Active products whose bill cycle is that of the working product, by product code or by
// priority (product_priority, then code). Empty when the working product has no row.
QList<CycleProduct> productsOfWorkingBillCycle(ProductOrder order = ProductOrder::Code);

// The products billed by proforma (product_proforma = 1), by product code unless told.
QList<CycleProduct> proformaProducts(ProductOrder order = ProductOrder::Code);

}  // namespace circ
