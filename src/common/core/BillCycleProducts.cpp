/*
 * Finds products in two steps: one query reads the bill cycle of a given product, a second lists
 * the active products with that cycle number. The two steps may read productmaster from different
 * schemas, so each function settles where the cycle comes from and where the list comes from. The
 * proforma list skips the first step.
 */
#include "common/core/BillCycleProducts.h"

#include "common/core/Db.h"
#include "common/core/Names.h"

namespace circ {

QString productBillCycle(const QString& product, const QString& schema) {
  return ScalarQuery("SELECT product_bill_cycle FROM " +
                         (schema.isEmpty() ? QStringLiteral("productmaster") : qualified(schema, "productmaster")) +
                         " WHERE product_code = ?",
                     {product});
}

namespace {
// `condition` and `table` become part of the SQL text, so values belong in `params`, one for each
// ? and in the same order.
QList<CycleProduct> productsWhere(const QString& condition, const QVariantList& params,
                                  ProductOrder order = ProductOrder::Code,
                                  const QString& table = QStringLiteral("productmaster")) {
  QList<CycleProduct> out;
  QSqlQuery q = Db::shared().query("SELECT product_code, product_name FROM " + table + " WHERE " + condition +
                                       (order == ProductOrder::Priority ? " ORDER BY product_priority, product_code"
                                                                        : " ORDER BY product_code"),
                                   params);
  while (q.next()) out.append({q.value(0).toString(), q.value(1).isNull() ? QString() : q.value(1).toString()});
  return out;
}
}  // namespace

QList<CycleProduct> productsOfWorkingBillCycle(const QString& product, ProductOrder order) {
  const QString cycle = productBillCycle(product);
  // Without this return an empty cycle would turn into 0 and list the products of cycle 0.
  if (cycle.isEmpty()) return {};
  return productsWhere("product_bill_cycle = ? AND product_active = 0", {cycle.toInt()}, order);
}

QList<CycleProduct> productsOfWorkingBillCycleIn(const QString& product, const QString& schema, ProductOrder order,
                                                 const QString& cycleSchema) {
  // If the product has cycle 3 here, the list holds the products with cycle 3 in `schema`, even if
  // `schema` gives the product itself another cycle.
  const QString cycle = productBillCycle(product, cycleSchema);
  if (cycle.isEmpty()) return {};
  return productsWhere("product_bill_cycle = ? AND product_active = 0", {cycle.toInt()}, order,
                       qualified(schema, "productmaster"));
}

QList<CycleProduct> periodicalsOfWorkingBillCycle(const QString& product, const QString& schema) {
  // The cycle comes from the default schema even when `schema` is given; only the list is read
  // from `schema`.
  const QString cycle = productBillCycle(product);
  if (cycle.isEmpty()) return {};
  return productsWhere("product_bill_cycle = ? AND product_active = 0 AND product_group = 1", {cycle.toInt()},
                       ProductOrder::Code,
                       schema.isEmpty() ? QStringLiteral("productmaster") : qualified(schema, "productmaster"));
}

QList<CycleProduct> dailyGroupOfWorkingBillCycle(const WorkingYear& year) {
  // Read from the default schema, while the list below comes from the year's own.
  const QString cycle = productBillCycle(year.product);
  if (cycle.isEmpty()) return {};
  return productsWhere("product_bill_cycle = ? AND product_active = 0 AND product_group = 0", {cycle.toInt()},
                       ProductOrder::Code, qualified(year.finDb, "productmaster"));
}

// Does not test product_active, so inactive products are listed too.
QList<CycleProduct> proformaProducts(ProductOrder order) { return productsWhere("product_proforma = 1", {}, order); }

}  // namespace circ
