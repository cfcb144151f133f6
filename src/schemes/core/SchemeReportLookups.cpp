/*
 * Answers the scheme report windows' lookups in two ways. The grid rows and the enrolment number
 * are read from the database at once, while the department and scheme lookups come back as a
 * LookupRequest holding SQL and column widths for the caller to run. Scheme queries join the
 * master to the copy types in the year's finDb.
 */
#include "schemes/core/SchemeReportLookups.h"

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/SqlPart.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"

namespace circ {

QList<CycleProduct> schemeGridRows(Db& db, const WorkingYear& year, const SchemeGridQuery& g) {
  const QString y = year.finDb;
  QString sql = "SELECT m.sch_code, m.sch_name FROM " + qualified(y, "circ_schememaster") + " m JOIN " +
                qualified(y, "copytypemaster") + " t ON t.copy_scheme_code = m.sch_code WHERE 1 = 1";
  QVariantList p;
  // Each condition with a placeholder must add its value to p in the same step, because the values
  // are bound by position.
  if (g.workingProduct) {
    sql += " AND m.sch_pdt_code = ?";
    p << year.product;
  }
  if (g.otherSalesOnly) sql += " AND m.sch_jx = 1";
  if (g.enabledOnly) sql += " AND m.sch_disabled = 0";
  if (!g.only.isEmpty()) sql += " AND " + boundInList("m.sch_code", g.only, p);
  // The direction goes on both sort keys, so a descending list is the exact reverse of the
  // ascending one.
  const QString dir = g.descending ? QStringLiteral(" DESC") : QString();
  sql += g.byCopyPriority ? " ORDER BY t.copy_priority" + dir + ", t.copy_code" + dir
                          : " ORDER BY m.sch_name" + dir + ", t.copy_code" + dir;
  QSqlQuery q = db.query(sql, p);
  QList<CycleProduct> out;
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

LookupRequest departmentLookup(bool codeShown) {
  LookupRequest r;
  r.sql = "SELECT dept_code, dept_name FROM " + qualified(Config::hrSchema(), "hr_department") +
          " ORDER BY dept_name, dept_code";
  r.displayFields = 2;
  r.title = "Department";
  // The form is as wide as its columns together: 1500 + 4000 = 5500, or 0 + 6000 = 6000 with the
  // code hidden.
  r.formWidth = codeShown ? 5500 : 6000;
  r.columns = codeShown ? QList<LookupColumn>{{1500, "Code"}, {4000, "Department Name"}}
                        : QList<LookupColumn>{{0, "Code"}, {6000, "Department"}};
  return r;
}

LookupRequest schemeLookup(const WorkingYear& year) {
  const QString y = year.finDb;
  LookupRequest r;
  r.sql = "SELECT m.sch_code, m.sch_name, t.copy_code, t.copy_code FROM " + qualified(y, "circ_schememaster") +
          " m JOIN " + qualified(y, "copytypemaster") + " t ON t.copy_scheme_code = m.sch_code"
          " ORDER BY m.sch_code, t.copy_code";
  r.displayFields = 3;
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}, {0, QString()}};
  return r;
}

QString completedEnrolmentNumber(Db& db, const QString& seriesSchema, const QString& unit, const QString& typed) {
  // With a next number of ZQ000123, typing 045 gives ZQ000045.
  return PadLeftWith(typed, NumberSetupValue(db, seriesSchema, "SD_" + unit));
}

}  // namespace circ
