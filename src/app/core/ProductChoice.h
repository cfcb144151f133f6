#pragma once
// The product a user works with: the products offered, and what a choice changes.
#include <QList>
#include <QString>

#include "common/core/WorkingContext.h"

namespace circ {

struct ProductItem {
  QString code;
  QString name;
};

// Visible and active products in their priority order.
QList<ProductItem> choosableProducts();
// "WX" for the evening paper, "ZQ" for every other product.
QString companyCodeFor(const QString& productCode);
// Makes `productCode` the product of `c` (and its company code).
void applyProductChoice(WorkingContext& c, const QString& productCode);
// The main window's caption after a product choice, with `productName` the name of `c`'s product.
QString productChoiceCaption(const WorkingContext& c, const QString& productName);

}  // namespace circ
