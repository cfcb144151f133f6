/*
 * Reads the products a user may pick and puts a pick into the caller's working context, where the
 * company code follows from the product code. The caption takes unit, user and user type from that
 * context, but the product name has to be passed in.
 */
#include "app/core/ProductChoice.h"

#include "common/core/Db.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"

namespace circ {

QList<ProductItem> choosableProducts() {
  QList<ProductItem> out;
  QSqlQuery q = Db::shared().query(
      "SELECT product_code, product_name FROM productmaster WHERE product_isvisible = 0 AND product_active = 0 "
      "ORDER BY product_priority");
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

QString companyCodeFor(const QString& productCode) { return productCode == "BRV" ? "WX" : "ZQ"; }

void applyProductChoice(WorkingContext& c, const QString& productCode) {
  c.ProductCode = productCode;
  c.CompanyCode = companyCodeFor(productCode);
}

QString productChoiceCaption(const WorkingContext& c, const QString& productName) {
  // The version is the one runStartup stored in the workstation's settings. A set user type flag
  // puts asterisks round the user part.
  const QString version = Registry::get("Version", "VersionCode");
  const QString gap(12, ' ');
  return productName + QString(6, ' ') + "Tarvessa (Pvt.) LTD " + QString(4, ' ') + c.CurrentUnitName + gap +
         (c.UserTypeFlag ? "*[User : " : "[User : ") + c.CurrentUserName + (c.UserTypeFlag ? " ]*" : " ]") +
         "     [" + version + "]" + "     [" + productName + "]";
}

}  // namespace circ
