#include "schemes/core/SchemeCollections.h"

#include "accounts/core/AccountsSchemas.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/WorkingContext.h"
#include "schemes/core/SchemeEnrolments.h"

namespace circ {

namespace {

// The 27 receipt columns every source gives, in this order. This system's accounts receipts keep
// no print mark: their branch gives 0 in its place.
QString receiptColumns(bool printMark) {
  return QStringLiteral(
             "unit_code, grec_no, grec_date, grec_party_name, grec_party_add1, grec_party_add2, grec_party_add3,"
             " grec_scheme_code, grec_amount, grec_pay_type, grec_chq_type, grec_chqddno, grec_chqdddate,"
             " grec_bank_code, grec_cancel_flag, created_by, created_date, created_time, modified_by, modified_date,"
             " modified_time, grec_remarks, ") +
         (printMark ? QStringLiteral("grec_print_flag") : QStringLiteral("0 AS grec_print_flag")) +
         QStringLiteral(", grec_sub_code, grec_sch_code, grec_pdt_code, grec_schemedet_code");
}

SqlPart branch(const QString& kind, const QString& table, bool printMark, const QString& condition,
               const std::optional<QString>& unit) {
  // A cancelled receipt counts nowhere: dropping it before the union leaves its twin's fate alone.
  SqlPart b{"SELECT '" + kind + "' AS rec_pd, " + receiptColumns(printMark) + " FROM " + table +
                " WHERE grec_cancel_flag = 0 AND grec_schemedet_code <> ''" + condition,
            {}};
  if (unit) {
    b.sql += " AND unit_code = ?";
    b.params << *unit;
  }
  return b;
}

}  // namespace

ReceiptSources ReceiptSources::detailedReport() {
  ReceiptSources s;
  s.receipts = kClosedYears | kPreviousYear | kCurrentYear;
  s.postDated = kCurrentYear;
  return s;
}

ReceiptSources ReceiptSources::schemeReports() {
  ReceiptSources s;
  s.receipts = kMasterSchema | kPreviousYear | kCurrentYear;
  s.postDated = kMasterSchema | kCurrentYear;
  s.undishonouredOnly = true;
  return s;
}

CollectionJoin CollectionJoin::canvasserReceipts() {
  CollectionJoin j;
  j.sameUnit = false;
  const QStringList paired = Config::schemeHeadOfficeCanvasserUnits();
  QVariantList v;
  const QString isPaired = boundInList("e.emp_unit_code", paired, v);
  j.receiptUnitOf = {"IF(" + isPaired + ", ?, d.unit_code)", v + QVariantList{Config::schemeHeadOfficeUnit()}};
  QVariantList c;
  j.collects = {"(" + boundInList("e.emp_unit_code", paired, c) + " OR d.unit_code = e.emp_unit_code)", c};
  return j;
}

QStringList canvasserReportUnits(const QString& unit) {
  if (!Config::schemeHeadOfficeCanvasserUnits().contains(unit)) return {unit};
  return {Config::schemeHeadOfficeUnit(), unit};
}

SqlPart schemeReceiptRows(Db& db, const ReceiptSources& sources, const std::optional<QString>& unit) {
  QList<SqlPart> parts{branch("R", qualified(ctx().FinDb, "circ_genreceipt"), true, {}, unit)};
  const QString dis = sources.undishonouredOnly ? QStringLiteral(" AND grec_dis_flag = 0") : QString();
  for (const QString& s : accountsSchemas(db, sources.receipts, "acc_genreceipt").schemas)
    parts << branch("R", qualified(s, "acc_genreceipt"), false, dis, unit);
  for (const QString& s : accountsSchemas(db, sources.postDated, "acc_pd_genreceipt").schemas)
    parts << branch("P", qualified(s, "acc_pd_genreceipt"), true, " AND grec_transfer_flag = 0", unit);
  // UNION, not UNION ALL: a receipt standing identically in two sources counts once.
  return unionOf(parts, UnionRows::Distinct);
}

SchemeCollectionMap readSchemeCollections(Db& db, const SchemeEnrolments& enrolments, const SqlPart& key,
                                          const ReceiptSources& sources, const CollectionJoin& join) {
  const SqlPart set = enrolments.from();
  SqlPart en{"SELECT " + key.sql + " AS k, d.unit_code, d.sch_slno, d.sch_code, d.sch_sub_code, d.sch_paid_amt,"
                 " d.sch_chq_paid_amt",
             key.params};
  if (!join.receiptUnitOf.isEmpty()) {
    en.sql += ", " + join.receiptUnitOf.sql + " AS rcpt_unit";
    en.params << join.receiptUnitOf.params;
  }
  if (!join.collects.isEmpty()) {
    en.sql += ", " + join.collects.sql + " AS collects";
    en.params << join.collects.params;
  }
  en.sql += set.sql;
  en.params << set.params;

  const SqlPart receipts = schemeReceiptRows(db, sources, join.unit);
  QString on = "r.grec_schemedet_code = en.sch_slno AND r.grec_sub_code = en.sch_sub_code";
  QVariantList onParams;
  if (join.sameScheme) on += " AND r.grec_sch_code = en.sch_code";
  if (join.sameUnit) on += " AND r.unit_code = en.unit_code";
  if (join.unit) {
    on += " AND r.unit_code = ?";
    onParams << *join.unit;
  }
  if (!join.receiptUnitOf.isEmpty()) on += " AND (en.rcpt_unit IS NULL OR r.unit_code = en.rcpt_unit)";
  if (!join.collects.isEmpty()) on += " AND en.collects";
  if (join.schemes) on += " AND " + boundInList("r.grec_sch_code", *join.schemes, onParams);

  // The enrolment payments of each key (kind "E"), then its receipts by kind and pay type.
  const QString sql =
      "WITH en AS (" + en.sql +
      "), rc AS (SELECT rec_pd, unit_code, grec_schemedet_code, grec_sub_code, grec_sch_code, grec_pay_type,"
      " SUM(IFNULL(grec_amount, 0)) AS amt FROM (" + receipts.sql +
      ") u GROUP BY rec_pd, unit_code, grec_schemedet_code, grec_sub_code, grec_sch_code, grec_pay_type)"
      " SELECT k, 'E', 0, SUM(IFNULL(sch_paid_amt, 0)), SUM(IFNULL(sch_chq_paid_amt, 0)) FROM en GROUP BY k"
      " UNION ALL SELECT en.k, r.rec_pd, r.grec_pay_type, SUM(r.amt), 0 FROM en JOIN rc r ON " + on +
      " GROUP BY en.k, r.rec_pd, r.grec_pay_type";
  BulkReader q(db, sql, en.params + receipts.params + onParams);
  SchemeCollectionMap out;
  while (q.next()) {
    SchemeCollection& c = out[q.text(0)];
    const QString kind = q.text(1);
    const Money amount = Money::fromVariant(q.value(3));
    if (kind == QLatin1String("E")) {
      c.cashPaid += amount;
      c.chequePaid += Money::fromVariant(q.value(4));
      continue;
    }
    const int payType = q.toInt(2);
    if (payType == 0 || payType == 2) {
      c.cashReceipts += amount;
      c.cashReceived = true;
    } else if (kind == QLatin1String("R")) {
      c.chequeReceipts += amount;
      c.chequeReceived = true;
    } else {
      c.pdc = c.pdc.value_or(Money()) + amount;
    }
  }
  return out;
}

}  // namespace circ
