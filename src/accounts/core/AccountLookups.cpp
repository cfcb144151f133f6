/*
 * Builds the queries behind the pick lists of the accounts windows and runs a few small lookups
 * directly. The request builders touch no database: they return SQL text, its bound values and the
 * layout of the list for the caller to run, whereas the functions that take a Db query at once.
 * Schema names are put into the text because identifiers cannot be bound, while typed text is
 * bound as a LIKE pattern. In a builder, the bound values must follow the order of the
 * placeholders, and the column layout the order of the selected fields.
 */
#include "accounts/core/AccountLookups.h"

#include <QSqlQuery>

#include "accounts/core/AccGeneralReceipt.h"
#include "accounts/core/JournalStore.h"
#include "common/core/CategoryLookups.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

// Common base of the agent lists. `conditions` is pasted into the WHERE as SQL, so it must start
// with " AND" and hold no placeholder: the values are bound as product, unit and then the typed
// pattern, and an extra one would shift them.
LookupRequest agentLookupRequest(const WorkingYear& year, const QString& typed, const QString& conditions) {
  LookupRequest r;
  r.sql = "SELECT d.agent_code, m.agent_name, d.agent_serialno, m.agent_location FROM " +
          qualified(year.finDb, "circ_agmaster") + " m JOIN " + qualified(year.finDb, "circ_agdetails") +
          " d ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code"
          " WHERE d.agent_product_code = ? AND d.unit_code = ?" + conditions;
  r.params = {year.product, year.unit};
  if (!typed.isEmpty()) {
    // The parentheses keep the three ORs together; without them a match on name or location would
    // bring in agents of other units and products.
    r.sql += " AND (d.agent_code LIKE ? OR m.agent_name LIKE ? OR m.agent_location LIKE ?)";
    // likeLiteral is applied to the typed text alone, before the outer percent signs are added, as
    // those have to work as wildcards: "12" becomes "%12%".
    const QString like = "%" + likeLiteral(typed) + "%";
    r.params << like << like << like;
  }
  r.sql += " ORDER BY d.agent_code";
  r.displayFields = 4;
  r.title = "Agents";
  r.formWidth = 9000;
  // The serial number has width 0 but still counts among the four fields, so the widths stay lined
  // up with the SELECT.
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "SlNo"}, {4000, "Location"}};
  return r;
}

LookupRequest bankLookupRequest(const WorkingYear& year, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT bank_code, bank_name, bank_location FROM " + qualified(year.masterDb, "bankmaster");
  // With nothing typed all banks are listed. The typed filter is the whole WHERE here, so its OR
  // needs no parentheses; a further condition would make them necessary.
  if (!typed.isEmpty()) {
    r.sql += " WHERE bank_name LIKE ? OR bank_location LIKE ?";
    const QString like = "%" + likeLiteral(typed) + "%";
    r.params = {like, like};
  }
  r.sql += " ORDER BY bank_name, bank_location";
  r.displayFields = 3;
  r.title = "Bank";
  r.formWidth = 9200;
  r.columns = {{1200, "Bank Code"}, {5000, "Bank Name"}, {3000, "Location"}};
  return r;
}

LookupRequest chequeBankLookupRequest(const WorkingYear& year, const QString& typed) {
  // Same query and values as the plain bank list; only captions are replaced, and the first column
  // is there because the base request has filled the layout.
  LookupRequest r = bankLookupRequest(year, typed);
  r.title = "Agents";
  r.columns[0].header = "Agent Code";
  return r;
}

LookupRequest schemeSubscriberLookupRequest(const WorkingYear& year, const QString& schemeCode, const QString& typed,
                                            bool anyColumn) {
  const QString f = ident(year.finDb);
  LookupRequest r;
  r.sql = "SELECT d.sch_sub_code, s.sub_name, s.sub_add1, s.sub_add2, s.sub_add3, d.sch_slno FROM " + f +
          ".circ_schemedet d JOIN " + f + ".circ_subscribermaster s ON s.sub_code = d.sch_sub_code"
          " WHERE d.unit_code = ? AND d.sch_code = ?";
  r.params = {year.unit, schemeCode};
  if (!typed.isEmpty()) {
    const QString like = "%" + likeLiteral(typed) + "%";
    // With anyColumn the text may match name, subscriber code or serial number and is bound three
    // times; otherwise it is matched against the name and bound once. The number of values must
    // change along with the SQL.
    if (anyColumn) {
      r.sql += " AND (s.sub_name LIKE ? OR s.sub_code LIKE ? OR d.sch_slno LIKE ?)";
      r.params << like << like << like;
    } else {
      r.sql += " AND s.sub_name LIKE ?";
      r.params << like;
    }
  }
  r.displayFields = 6;
  r.title = "Scheme";
  r.formWidth = 12000;
  r.columns = {{1500, "Scheme Code"}, {3500, "Scheme Name"}, {2000, "Address"},
               {2000, "Address2 "},   {2000, "Address3"},    {1500, "Scheme Slno"}};
  return r;
}

LookupRequest receiptAgentLookupRequest(const WorkingYear& year, const QString& typed) {
  // Product "BRV" asks for agents neither disabled nor frozen, other products for those with
  // agent_stall set; agent_p_disable must be 0 in both cases.
  const bool evening = year.product == QLatin1String("BRV");
  return agentLookupRequest(year, typed, QString(" AND d.agent_p_disable = 0") +
                                       (evening ? " AND d.agent_disabled = 0 AND d.agent_freeze = ''"
                                                : " AND m.agent_stall = 1"));
}

LookupRequest chequeAgentLookupRequest(const WorkingYear& year, const QString& typed) {
  // The list opened with nothing typed is narrowed to agents with agent_stall set. Typed text
  // lifts that limit, so an agent missing from the open list can still be found by typing.
  return agentLookupRequest(year, typed, !typed.isEmpty() ? " AND d.agent_p_disable = 0"
                                                    : " AND d.agent_p_disable = 0 AND m.agent_stall = 1");
}

LookupRequest journalAgentLookupRequest(const WorkingYear& year, const QString& typed) {
  // IFNULL lets a NULL agent_freeze count as not frozen; a plain comparison with '' would drop
  // such agents.
  QString conditions = " AND IFNULL(d.agent_freeze, '') = ''";
  if (year.product != QLatin1String("BRV")) conditions += " AND m.agent_stall = 1";
  return agentLookupRequest(year, typed, conditions);
}

namespace {
// The promoters as the accounts windows show them.
LookupRequest promoterRequest(const QString& sql, const QVariantList& params) {
  // Filled by position, so the values depend on the order of LookupRequest's members. The code has
  // width 0 and the name takes the whole width.
  return {sql, params, 2, "Field Promoter", 6000, {{0, "Promoter Code"}, {6000, "Promoter Name"}}};
}
}  // namespace

LookupRequest promoterLookupRequest(const WorkingYear& year, const QString& typed) {
  QString sql =
      "SELECT promoter_code, promoter_name FROM " + qualified(year.finDb, "fieldpromoter") + " WHERE unit_code = ?";
  QVariantList params{year.unit};
  const QString p = year.product;
  // For "ZAV" and "BRV" all promoters of the unit are listed; for another working product, only
  // those filed under 'ZAV'. That code is a literal in the SQL, so the typed pattern remains the
  // second bound value.
  if (p != QLatin1String("ZAV") && p != QLatin1String("BRV")) sql += " AND promoter_product_code = 'ZAV'";
  // Trimmed first, so that typing only blanks gives the full list and not a search for blanks.
  const QString t = typed.trimmed();
  if (!t.isEmpty()) {
    sql += " AND promoter_name LIKE ?";
    params << "%" + likeLiteral(t) + "%";
  }
  return promoterRequest(sql + " ORDER BY promoter_name", params);
}

LookupRequest unitPromoterLookupRequest(const WorkingYear& year) {
  // Filters by unit alone, whatever the working product.
  return promoterRequest("SELECT promoter_code, promoter_name FROM " + qualified(year.finDb, "fieldpromoter") +
                             " WHERE unit_code = ? ORDER BY promoter_name",
                         {year.unit});
}

namespace {
// Expects a query not yet stepped: the loop begins with next(), so a row already fetched would be
// missing from the result.
QStringList firstColumn(QSqlQuery q) {
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}
}  // namespace

QStringList freeLeaves(Db& db, const WorkingYear& year, const QString& promoterCode) {
  // Books and leaves of this year, of last year, and this year's books with last year's leaves.
  QStringList parts;
  QVariantList params;
  // Without a schema for last year this year's stands in for it. The three SELECTs are then
  // identical, and UNION folds their rows into one list.
  const QString acc = year.accDb, prev = year.accPrevDb.isEmpty() ? year.accDb : year.accPrevDb;
  for (const auto& [books, leaves] : {std::pair{acc, acc}, {prev, prev}, {acc, prev}}) {
    // A leaf is free when it is neither used nor cancelled and its book has not been returned.
    // UNION, not UNION ALL, lists a leaf number found by more than one pair once.
    parts << "SELECT t.rec_no FROM " + qualified(books, "acc_tmp_rec") + " b JOIN " +
                 qualified(leaves, "acc_tmp_rec_trans") +
                 " t ON b.tmp_book_no = t.temp_rec_no WHERE t.unit_code = ? AND b.promoter_code = ?"
                 " AND t.rec_util_flag = 0 AND t.rec_cancel_flag = 0 AND b.tmp_return_flag = 0";
    // Two values for each pair of schemas, six in all, in step with the SELECT just added.
    params << year.unit << promoterCode.trimmed();
  }
  return firstColumn(db.query(parts.join(" UNION "), params));
}

// Reads this year's books and leaves only, sorted by leaf number. It goes by the used and
// cancelled flags and does not look at tmp_return_flag, as freeLeaves does; the promoter code is
// bound as given, without trimming.
QStringList freeLeavesOfYear(Db& db, const WorkingYear& year, const QString& promoterCode) {
  const QString m = ident(year.accDb);
  return firstColumn(db.query(
      "SELECT t.rec_no FROM " + m + ".acc_tmp_rec r JOIN " + m + ".acc_tmp_rec_trans t ON r.tmp_book_no = t.temp_rec_no"
      " WHERE t.unit_code = ? AND r.promoter_code = ? AND t.rec_util_flag = 0 AND t.rec_cancel_flag = 0"
      " ORDER BY t.rec_no",
      {year.unit, promoterCode}));
}

QDate lastDishonour(Db& db, const WorkingYear& year, const QString& agentCode, const QString& agentSerial) {
  // Looks back 210 days, and the limit itself is left out: on 30 July of a common year it falls on
  // 1 January, so an entry of 2 January counts and one of 1 January does not. Cancelled entries
  // are ignored, and the newest of the rest is taken.
  const QVariant d = db.scalar(
      "SELECT je_date FROM " + qualified(year.finDb, "circ_journalentry") +
          " WHERE je_agent_code = ? AND unit_code = ? AND je_agent_serialno = ? AND je_date > ?"
          " AND je_journal_code = ? AND je_cancel_flag = 0 ORDER BY je_date DESC LIMIT 1",
      {agentCode, year.unit, agentSerial.trimmed(), today().addDays(-210), kDishonourHead});
  // An invalid date tells the caller that there is no such entry within the period.
  return d.isValid() && !d.isNull() ? d.toDate() : QDate();
}

LookupRequest productLookupRequest(const WorkingYear& year) {
  return productHelpLookup(qualified(year.finDb, "productmaster"));
}

QString productName(Db& db, const WorkingYear& year, const QString& productCode) {
  QSqlQuery q = db.query("SELECT product_name FROM " + qualified(year.finDb, "productmaster") +
                             " WHERE product_code = ?",
                         {productCode});
  // A code that is not in the product master gives a null string, not an error.
  return q.next() ? q.value(0).toString() : QString();
}

int workingBillCycle(Db& db, const WorkingYear& year) {
  // Goes by the working product of the year. A NULL cycle becomes 0 through toInt, so 0 does not
  // prove that a cycle of 0 is stored.
  return db.scalar("SELECT product_bill_cycle FROM " + qualified(year.finDb, "productmaster") +
                       " WHERE product_code = ?",
                   {year.product})
      .toInt();
}

LookupRequest schemeLookupRequest(const WorkingYear& year) {
  LookupRequest r;
  r.sql = "SELECT scheme_code, scheme_name, scheme_sch_code FROM " + qualified(year.finDb, "circ_scheme") +
          " ORDER BY scheme_name";
  r.displayFields = 3;
  r.title = "Scheme";
  r.formWidth = 7200;
  // The third field, scheme_sch_code, has no caption and width 0; it is in the row for the caller,
  // not for display.
  r.columns = {{1200, "Scheme Code"}, {6000, "Scheme Name"}, {0, QString()}};
  return r;
}

LookupRequest receiptHeadLookupRequest(const WorkingYear& year, const QString& typed) {
  LookupRequest r;
  // Codes ending in nine zeros are left out: 311300000000000 would be dropped, whereas the cash
  // head 311300000000001 stays.
  r.sql = "SELECT ac_code, ac_name, ac_sub_no FROM " + qualified(year.accDb, "acc_accountheads") +
          " WHERE ac_comp_code = ? AND ac_code NOT LIKE '%000000000' AND (ac_name LIKE ? OR ac_code LIKE ?)"
          " ORDER BY ac_name";
  // The name may match anywhere but the code only from its start: "31" is bound as "%31%" and as
  // "31%". With nothing typed both patterns become plain wildcards.
  r.params = {kGrecCompany, "%" + likeLiteral(typed) + "%", likeLiteral(typed) + "%"};
  r.displayFields = 3;
  r.title = "Type";
  r.formWidth = 6000;
  r.columns = {{0, "Type"}, {6000, "Type Name"}, {0, QString()}};
  return r;
}

LookupRequest journalHeadLookupRequest(const QString& typed, bool dishonour) {
  LookupRequest r;
  // The table has no schema in front, unlike those of the other lists here, so it is looked up in
  // the connection's default schema.
  r.sql = "SELECT ac_code, ac_name FROM accountheads WHERE ac_code LIKE ?";
  r.params = {likeLiteral(typed) + "%"};
  // Either the dishonour head alone or every head but that one. The typed prefix applies in both
  // cases, so with `dishonour` set a text that does not begin that head's code finds nothing.
  r.sql += dishonour ? " AND ac_code = ?" : " AND ac_code <> ?";
  r.params << kDishonourHead;
  r.sql += " ORDER BY ac_code";
  r.title = "Journal Head";
  r.formWidth = 5000;
  r.columns = {{1000, "Code"}, {4000, "Journal Head"}};
  return r;
}

LookupRequest journalChequeLookupRequest(const WorkingYear& year, const QString& chequeNo, const QString& agentCode) {
  const QString f = ident(year.finDb);
  LookupRequest r;
  // One row for each uncancelled receipt line of exactly this cheque number, for the working
  // product. The receipt master gives no field; its join drops lines that have no master in the
  // same unit.
  r.sql = "SELECT r.rec_master_no, r.rec_date, r.rec_chq_no, b.bank_code, CONCAT(b.bank_name, ',', b.bank_location)"
          " FROM " + f + ".circ_receipt r"
          " JOIN " + f + ".circ_receiptmaster m ON m.rec_code = r.rec_master_no AND m.unit_code = r.unit_code"
          " JOIN " + qualified(year.masterDb, "bankmaster") + " b ON b.bank_code = r.rec_bank_code"
          " WHERE r.rec_chq_no = ? AND r.unit_code = ? AND r.rec_product_code = ? AND r.rec_agent_code = ?"
          " AND r.rec_cancel_flag = 0";
  r.params = {chequeNo, year.unit, year.product, agentCode};
  r.displayFields = 5;
  r.title = "Receipts";
  r.formWidth = 12000;
  r.columns = {{3000, "Receipt No"}, {3000, "Date"}, {3000, "Chq No"}, {0, "Bank Code"}, {3000, "Bank"}};
  return r;
}

LookupRequest dishonourChequeLookupRequest(const WorkingYear& year, const QString& chequeNo, const QString& agentCode) {
  const QString f = ident(year.finDb);
  LookupRequest r;
  // One row for each master receipt, whatever the product: lines of 300 and 200 under one receipt
  // show as 500. The other fields are wrapped in MIN because they are not in the GROUP BY, and
  // MySQL's ONLY_FULL_GROUP_BY mode rejects bare columns there.
  r.sql = "SELECT r.rec_master_no, MIN(r.rec_date), MIN(r.rec_chq_no), MIN(b.bank_code),"
          " CONCAT(MIN(b.bank_name), ', ', MIN(b.bank_location)), SUM(r.rec_total)"
          " FROM " + f + ".circ_receipt r"
          " JOIN " + f + ".circ_receiptmaster m ON m.rec_code = r.rec_master_no AND m.unit_code = r.unit_code"
          "  AND m.rec_agent_code = r.rec_agent_code"
          " JOIN " + qualified(year.masterDb, "bankmaster") + " b ON b.bank_code = r.rec_bank_code"
          " WHERE r.rec_chq_no = ? AND r.unit_code = ? AND r.rec_agent_code = ? AND r.rec_cancel_flag = 0"
          " GROUP BY r.rec_master_no ORDER BY r.rec_master_no";
  r.params = {chequeNo, year.unit, agentCode};
  r.displayFields = 6;
  r.title = "Product Help";
  r.formWidth = 13500;
  r.columns = {{3000, "Receipt No"}, {3000, "Date"}, {3000, "Chq No"}, {0, "Bank Code"}, {3000, "Bank"},
               {1500, "Amount"}};
  return r;
}

QStringList payTypeNames(Db& db, const WorkingYear& year) { return payTypeNames(db, year.masterDb); }

QStringList payTypeNames(Db& db, const QString& masterDb) {
  QStringList names;
  // Only the order of the codes survives, not the codes themselves. AccGeneralReceipt takes the
  // pay type as a position in this list, 0 being the first name, so a gap in the codes would shift
  // the names after it.
  QSqlQuery q = db.query("SELECT payment_name FROM " + qualified(masterDb, "paymenttype") + " ORDER BY payment_code");
  while (q.next()) names << q.value(0).toString();
  return names;
}

}  // namespace circ
