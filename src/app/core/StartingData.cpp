/*
 * Fills the schemas with their first rows through the caller's connection; most writers build a
 * list of rows and leave it to insertMissing to skip those already there. Order matters: number
 * series and product heads are made from the product and unit rows found at the time of the call,
 * so those tables have to be filled first. addWorkingUnit follows that order itself, inserting the
 * unit before it calls the series and region writers. writeReturnAmounts is the exception, as it
 * overwrites values in an existing product row. No transaction is opened here, so keeping several
 * writes together is up to the caller.
 */
#include "app/core/StartingData.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/SeriesList.h"

namespace circ {

namespace {

// INSERT IGNORE of `rows` (values in `columns` order) into the qualified `table`.
void insertMissing(Db& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows) {
  // With no rows the statement would end after VALUES and be a syntax error. Callers rely on this
  // when everything is already there.
  if (rows.isEmpty()) return;
  // One group of placeholders per row: two columns give "?, ?, ", less its last two characters, in
  // brackets "(?, ?)".
  const QString one = "(" + QString("?, ").repeated(int(columns.size())).chopped(2) + ")";
  QStringList tuples;
  QVariantList params;
  // Values are bound by position across all rows, so each row needs exactly as many values as
  // there are columns; a short row would shift every value after it.
  for (const QVariantList& r : rows) {
    tuples << one;
    params += r;
  }
  // IGNORE skips a row that collides with a unique key, which is what keeps existing values. It
  // also turns many other data errors into warnings, so a bad value does not stop the insert.
  db.exec("INSERT IGNORE INTO " + table + " (" + columns.join(", ") + ") VALUES " + tuples.join(", "), params);
}

QStringList firstColumn(Db& db, const QString& sql) {
  QStringList out;
  QSqlQuery q = db.query(sql);
  while (q.next()) out << q.value(0).toString();
  return out;
}

struct Product {
  QString code, name;
};

// The products billed on their own: the Sunday product's lines are the daily's, under its series
// and heads.
QList<Product> products(Db& db, const QString& circSchema) {
  QList<Product> out;
  QSqlQuery q = db.query("SELECT product_code, product_name FROM " + qualified(circSchema, "productmaster") +
                         " WHERE product_code <> 'SUN' ORDER BY product_priority, product_code");
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

}  // namespace

// Called once per unit. The two area groups have fixed codes and are the same on each call, while
// the region codes contain the unit: unit "U1" gets "RGU11" and "RGU12".
void writeStartingData(Db& db, const QString& circSchema, const QString& unitCode) {
  const QString c = ident(circSchema);
  // Every area belongs to one of these groups: the city and the rural group.
  db.exec("INSERT IGNORE INTO " + c + ".circ_area_master (master_code, master_area) VALUES (?, ?), (?, ?)",
          {"AR000001", "City", "AR000002", "Rural"});
  // Demo regions of the unit (a Malayalam slip asks for one).
  db.exec("INSERT IGNORE INTO " + c + ".circ_region (region_code, region_name, unit_code) VALUES (?, ?, ?), (?, ?, ?)",
          {"RG" + unitCode + "1", "North Region", unitCode, "RG" + unitCode + "2", "South Region", unitCode});
}

// Can be called again after a product or unit is added: the full set of series is built each time
// and only the new ones go in, so a series already counting keeps its number.
void writeNumberSeries(Db& db, const QString& circSchema, const QString& masterSchema) {
  QStringList productCodes;
  for (const Product& p : products(db, circSchema)) productCodes << p.code;
  const QStringList units =
      firstColumn(db, "SELECT unit_code FROM " + qualified(masterSchema, "unitmaster") + " ORDER BY unit_code");
  QList<QVariantList> rows;
  for (const auto& [key, first] : seriesRows(productCodes, units)) rows.append({key, first});
  insertMissing(db, qualified(circSchema, "numbersetup"), {"no_id", "no_value"}, rows);
}

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers.
const QList<JournalHead>& journalHeads() {
  // Heads whose use the program knows carry their role as a name; the others a name for the
  // installation to change in the account heads window.
  static const QList<JournalHead> heads{
      {"JE00004", "TRANSFER FROM SECURITY", 1},
      {"JE00005", "TRANSFER TO SECURITY", 0},
      {"JE00011", "CHEQUE DISHONOURED", 0},
      {"JE00014", "JOURNAL HEAD 14", 0},
      {"JE00019", "JOURNAL HEAD 19", 0},
      {"JE00020", "JOURNAL HEAD 20", 1},
      {"JE00023", "OPENING BALANCE DEBIT", 0},
      {"JE00024", "OPENING BALANCE CREDIT", 1},
      {"JE00027", "CURRENT BILL ADJUSTMENT", 0},
      {"JE00028", "BILLABLE FREE COPIES CREDIT", 1},
      {"JE00029", "HOME DELIVERY TRANSFER INCENTIVE", 1},
      {"JE00031", "BILL BONUS", 1},
      {"JE00032", "SCHEME COMMISSION", 1},
      {"JE00040", "JOURNAL HEAD 40", 1},
      {"JE00041", "BILLABLE FREE COPIES ALLOWANCE", 1},
      {"JE00045", "EVENING PAPER SECURITY DEBIT", 0},
      {"JE00046", "EVENING PAPER SECURITY CREDIT", 1},
      {"JE00053", "JOURNAL HEAD 53", 0},
      {"JE00055", "SPECIAL DISCOUNT", 1},
      {"JE00060", "SECURITY ADJUSTMENT", 1},
      {"JE00061", "JOURNAL HEAD 61", 0},
  };
  return heads;
}

// The name goes into both ac_name and ac_new_name, so the two start out equal.
void writeJournalHeads(Db& db, const QString& circSchema, const QString& unitCode) {
  QList<QVariantList> rows;
  for (const JournalHead& h : journalHeads()) rows.append({unitCode, h.code, h.name, h.drCr, h.name});
  insertMissing(db, qualified(circSchema, "accountheads"), {"unit_code", "ac_code", "ac_name", "ac_dr_cr", "ac_new_name"},
                rows);
}

// Works in two passes. The first writes the fixed rows of both companies, the second adds the
// product heads and takes its numbers from what the table then holds. Both companies get heads for
// every product in the list, whichever company a product belongs to.
void writeAccountHeads(Db& db, const QString& accSchema, const QString& circSchema) {
  const QString table = qualified(accSchema, "acc_accountheads");
  struct Group {
    QString code, name, tag;
  };
  // Groups end in nine zeros; a group's heads share its first ten digits.
  const QList<Group> groups{{"130000000000000", "SUNDRY DEBTORS - AGENTS", "LED"},
                            {"220000000000000", "SECURITY DEPOSITS OF AGENTS", "SEC"},
                            {"510000000000000", "NEWSPAPER SALES", "BILL"},
                            {"620000000000000", "INTEREST ON SECURITY DEPOSITS", "INSEC"}};
  const QList<Product> all = products(db, circSchema);
  QList<QVariantList> rows;
  for (const QString& company : {QStringLiteral("ZQ"), QStringLiteral("WX")}) {
    // Group rows carry no module, tag or product, so the search for a product's head below cannot
    // mistake one for a head.
    for (const Group& g : groups) rows.append({company, g.code, g.name, "", "", "", ""});
    const bool zq = company == QLatin1String("ZQ");
    const QString cash = zq ? kCashHeadZQ : kCashHeadWX;
    // The cash group is derived from the cash head: "311300000000001" keeps its first ten digits
    // and gets five zeros, "311300000000000".
    rows.append({company, cash.left(10) + "00000", "CASH AND BANK", "", "", "", ""});
    rows.append({company, cash, "CASH", "", "", "", ""});
    // Every subscription scheme gets its head under this group.
    if (zq) rows.append({company, kSchemeGroup, "SUBSCRIPTION SCHEMES", "", "", "", ""});
  }
  insertMissing(db, table, {"ac_comp_code", "ac_code", "ac_name", "ac_mod_code", "ac_tag", "ac_product_code", "ac_sub_no"},
                rows);

  // A head of each role for each product, numbered on within its group; a product that
  // already has its head of a role keeps it.
  for (const QString& company : {QStringLiteral("ZQ"), QStringLiteral("WX")}) {
    for (const Group& g : groups) {
      const QString prefix = g.code.left(10);
      // The highest number in use under the prefix, counting heads of any module, so that a number
      // already taken is not given out again. The group row itself ends in "00000" and counts as
      // 0.
      int last = db.scalar("SELECT COALESCE(MAX(CAST(RIGHT(ac_code, 5) AS UNSIGNED)), 0) FROM " + table +
                               " WHERE ac_comp_code = ? AND LEFT(ac_code, 10) = ?",
                           {company, prefix})
                     .toInt();
      QList<QVariantList> heads;
      for (const Product& p : all) {
        // A head is recognised by company, product, module and tag, not by its name or number, so
        // a renamed head still counts as there.
        const bool has = db.scalar("SELECT 1 FROM " + table +
                                       " WHERE ac_comp_code = ? AND ac_product_code = ? AND ac_mod_code = 'CIRC'"
                                       " AND ac_tag = ? LIMIT 1",
                                   {company, p.code, g.tag})
                             .isValid();
        if (has) continue;
        // The number moves on only for a product that needs a head. In the debtors group with
        // nothing but its group row, the first product gets "130000000000001" and the second
        // "130000000000002"; if those two exist, a third product added later gets
        // "130000000000003".
        heads.append({company, prefix + QString("%1").arg(++last, 5, 10, QChar('0')),
                      (p.name + " - " + g.name).toUpper(), "CIRC", g.tag, p.code, ""});
      }
      insertMissing(db, table,
                    {"ac_comp_code", "ac_code", "ac_name", "ac_mod_code", "ac_tag", "ac_product_code", "ac_sub_no"},
                    heads);
    }
  }
}

void writeDemoBank(Db& db, const QString& masterSchema) {
  insertMissing(db, qualified(masterSchema, "bankmaster"), {"bank_code", "bank_name", "bank_location"},
                {{"BK0001", "DEMO BANK", "MAIN BRANCH"}});
}

// Both statements select from the row of product 'ZAV', so without that product nothing is written
// and the call has to be made again once it is there.
void writeBillSettings(Db& db, const QString& circSchema) {
  // No other rate is known to a new installation: its Sundays are billed at the daily rate
  // until the installation sets its own.
  db.exec("INSERT IGNORE INTO " + qualified(circSchema, "settings") +
              " (set_key, set_val) SELECT ?, product_rate FROM " +
              qualified(circSchema, "productmaster") + " WHERE product_code = 'ZAV'",
          {kSundayRateKey});
  // Comes after the setting, because the Sunday product takes its rate from it.
  writeSundayProduct(db, circSchema);
}

// The rate is the setting when its trimmed text is digits with an optional decimal part, such as
// "4.50"; for "4,50", "-1" or a missing setting the subquery gives NULL and COALESCE falls back to
// the daily's rate. The value 1 in both flags keeps the product out of choosableProducts, which
// asks for 0.
void writeSundayProduct(Db& db, const QString& circSchema) {
  const QString products = qualified(circSchema, "productmaster");
  db.exec("INSERT INTO " + products +
              " (product_code, product_name, product_bill_cycle, product_active, product_isvisible, product_priority,"
              " product_group, product_rate)"
              " SELECT 'SUN', 'SUNDAY', z.product_bill_cycle, 1, 1, z.product_priority, 0, COALESCE((SELECT"
              " CAST(TRIM(set_val) AS DECIMAL(12,3)) FROM " + qualified(circSchema, "settings") +
              " WHERE set_key = ? AND TRIM(set_val) REGEXP '^[0-9]+([.][0-9]+)?$'), z.product_rate) FROM " + products +
              " z WHERE z.product_code = 'ZAV' AND NOT EXISTS (SELECT 1 FROM " + products +
              " o WHERE o.product_code = 'SUN' OR o.product_name = 'SUNDAY')",
          {kSundayRateKey});
}

// Everything is checked before the update, so a refusal leaves the row untouched. An empty string
// means the amounts were written.
QString writeReturnAmounts(Db& db, const QString& circSchema, const QString& code, const QString& amount,
                           const QString& saleAmount, QString* written) {
  // Accepts "0", "4.5" and "4.50"; refuses "-1", ".5", "4.505", an empty text and more than nine
  // digits before the point.
  static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}([.][0-9]{1,2})?$"));
  for (const QString& a : {amount, saleAmount})
    if (!number.match(a).hasMatch())
      return QStringLiteral("An amount is a number of up to two decimals, such as 4.50 (not \"%1\").").arg(a);
  const QString products = qualified(circSchema, "productmaster");
  // An update that matches no row is not an error in SQL, so an unknown code would otherwise be
  // reported as a success.
  if (!db.scalar("SELECT 1 FROM " + products + " WHERE product_code = ?", {code}).isValid())
    return QStringLiteral("No product has the code %1.").arg(code);
  db.exec("UPDATE " + products + " SET product_ret_amt = ?, product_sal_ret_amt = ? WHERE product_code = ?",
          {amount, saleAmount, code});
  // Read back from the table, so the caller can show what the columns hold and not merely what was
  // typed.
  if (written) {
    const QList<QVariantList> rows = db.rows("SELECT product_ret_amt, product_sal_ret_amt FROM " + products +
                                                 " WHERE product_code = ?",
                                             {code});
    if (!rows.isEmpty()) *written = rows[0].value(0).toString() + " and " + rows[0].value(1).toString();
  }
  return {};
}

QString addWorkingUnit(Db& db, const QString& masterSchema, const QString& circSchema, const QString& code,
                       const QString& name) {
  // A unit code is part of series keys and view names: letters and digits only.
  static const QRegularExpression unitCode(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
  if (!unitCode.match(code).hasMatch()) return QStringLiteral("A unit code is 1 to 10 letters or digits.");
  // The length is taken before trimming, so blanks at the ends count towards the 100; the name is
  // stored without them.
  if (name.trimmed().isEmpty() || name.size() > 100) return QStringLiteral("A unit name is 1 to 100 characters.");
  const QString units = qualified(masterSchema, "unitmaster");
  // The new unit goes last: after priorities 1 and 2 it gets 3, and in an empty table 1, since MAX
  // still returns one row there and COALESCE makes its NULL 0.
  db.exec("INSERT IGNORE INTO " + units +
              " (unit_code, unit_name, unit_priority) SELECT ?, ?, COALESCE(MAX(unit_priority), 0) + 1 FROM " + units,
          {code, name.trimmed()});
  db.exec("INSERT IGNORE INTO " + qualified(masterSchema, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {code});
  // Needs the unit's row in place, because the units are read from unitmaster; run earlier, it
  // would leave the new unit without series. For a unit already there, these calls fill in
  // whatever rows it lacks.
  writeNumberSeries(db, circSchema, masterSchema);
  writeStartingData(db, circSchema, code);
  return {};
}

}  // namespace circ
