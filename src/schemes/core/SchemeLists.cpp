#include "schemes/core/SchemeLists.h"

#include <QSqlQuery>

#include "common/core/LongWork.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

QString contains(const QString& text) { return "%" + likeLiteral(text) + "%"; }

}  // namespace

QString SchemeListRow::nameAndAddress() const {
  return QStringList{subName, add1, add2, add3, phone}.join(" ,");
}

QList<SchemeListRow> schemeListRows(Db& db, const SchemeListFilter& f) {
  const WorkingYear w = yearOrWorking(f.year);
  const QString y = w.finDb;
  const QString unit = f.unit.isEmpty() ? w.unit : f.unit;
  // The subscriber missing from the listed unit is looked for in the serial's unit, with its
  // agent's row for the working product; only a full match counts, as one row per enrolment.
  // The row comes back as one text of its fields: fetching field by field costs more than the
  // query itself on a unit of 20,000 enrolments. Every field is present (NULL as empty) so the
  // positions hold; what NULL means is decided here.
  QStringList fields{
      "d.sch_slno", "d.sch_sub_code", "m.sch_name", "m.sch_tmp_name", "d.sch_remarks", "d.sch_reg_no",
      "d.sch_can_name", "d.sch_event_code",
      "(SELECT IFNULL(ev.event_name, '0') FROM " + qualified(y, "circ_event") +
          " ev WHERE ev.event_code = d.sch_event_code LIMIT 1)",
      "d.sch_from_date", "d.sch_to_date", "d.sch_status = 1", "d.sch_renewal <> ''",
      "CAST(ROUND(d.sch_inc_paid, 2) AS CHAR)",
      "CASE WHEN s.sub_name IS NOT NULL THEN 1 WHEN s2.sub_code IS NOT NULL THEN 2 ELSE 0 END",
      "IFNULL(s.sub_name, s2.sub_name)", "IFNULL(s.sub_add1, s2.sub_add1)", "IFNULL(s.sub_add2, s2.sub_add2)",
      "IFNULL(s.sub_add3, s2.sub_add3)", "IFNULL(s.sub_phone, s2.sub_phone)",
      "IF(s.sub_name IS NOT NULL, s.sub_agent_code, g2.agent_code)",
      "IF(s.sub_name IS NOT NULL, a.agent_name, a2.agent_name)", "a.agent_location"};
  if (f.callCentre)
    fields << "cm.crm_scheme_slno" << "ist.status_name" << "fst.status_name" << "cm.crm_level IS NOT NULL AND cm.crm_level <> 1"
           << "irs.res_desc" << "frs.res_desc" << "cm.token_no";
  for (QString& e : fields) e = "IFNULL(" + e + ", '')";
  QString sql = "SELECT CONCAT_WS(CHAR(31), " + fields.join(", ") + ")";
  sql += " FROM " + qualified(y, "circ_schemedet") + " d";
  QVariantList p;
  if (f.byProductOfScheme) sql += " JOIN " + qualified(y, "circ_schemedetails") + " sd ON sd.sdet_sch_code = d.sch_code";
  sql += " LEFT JOIN " + qualified(y, "circ_subscribermaster") +
         " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ?"
         " LEFT JOIN " +
         qualified(y, "circ_agmaster") +
         " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ?"
         " LEFT JOIN " +
         qualified(y, "circ_schememaster") + " m ON m.sch_code = d.sch_code";
  p << unit << unit;
  sql += " LEFT JOIN (" + qualified(y, "circ_subscribermaster") + " s2 JOIN " + qualified(y, "circ_agmaster") +
         " a2 ON a2.agent_slno = s2.sub_agent_serialno AND a2.unit_code = s2.unit_code JOIN " +
         qualified(y, "circ_agdetails") +
         " g2 ON g2.agent_serialno = a2.agent_slno AND g2.unit_code = s2.unit_code AND g2.agent_product_code = ?)"
         " ON s.sub_name IS NULL AND s2.unit_code = SUBSTRING(d.sch_slno, 3, 3) AND s2.sub_code = d.sch_sub_code";
  p << w.product;
  if (f.callCentre) {
    const QString crm = Config::crmSchema();
    sql += " LEFT JOIN " + qualified(crm, "crm_master") +
           " cm ON cm.crm_scheme_slno = d.sch_slno AND cm.crm_scheme_code = d.sch_code AND d.unit_code = ?"
           " AND cm.crm_init_entry_status IN ('S00000020', 'S00000021', 'S00000014')"
           " LEFT JOIN " +
           qualified(crm, "crm_trans") +
           " ct ON ct.trans_token_no = cm.token_no AND ct.unit_code = ? AND ct.trans_level = 1"
           " AND ct.trans_entry_status IN ('S00000020', 'S00000021')"
           " LEFT JOIN " +
           qualified(crm, "crm_response") + " irs ON irs.res_code = cm.crm_init_res_code LEFT JOIN " +
           qualified(crm, "crm_response") + " frs ON frs.res_code = cm.crm_res_code LEFT JOIN " +
           qualified(crm, "crm_status") + " ist ON ist.status_code = ct.trans_entry_status LEFT JOIN " +
           qualified(crm, "crm_status") + " fst ON fst.status_code = cm.crm_entry_status";
    // The level-1 transactions are those of the user's own unit, whichever unit is listed.
    p << unit << w.unit;
  }
  sql += " WHERE d.unit_code = ? AND d.sch_cancel_flag = 0";
  p << unit;
  if (f.byProductOfScheme) sql += " AND sd.sdet_pdt_code = ?";
  else sql += " AND d.sch_pdt_code = ?";
  p << w.product;
  if (f.slipsOnly) sql += " AND d.sch_slip = 1";
  auto where = [&](const QString& cond, const QVariant& v) {
    sql += " AND " + cond;
    p << v;
  };
  if (!f.subCode.isEmpty()) where("s.sub_code LIKE ?", contains(f.subCode));
  if (!f.subName.isEmpty()) where("s.sub_name LIKE ?", contains(f.subName));
  if (!f.schemeCode.trimmed().isEmpty()) where("d.sch_code LIKE ?", contains(f.schemeCode.trimmed()));
  if (!f.serial.trimmed().isEmpty()) where("d.sch_slno LIKE ?", contains(f.serial.trimmed()));
  if (!f.agentCode.trimmed().isEmpty()) where("s.sub_agent_code = ?", f.agentCode.trimmed());
  if (!f.eventCode.trimmed().isEmpty()) where("d.sch_event_code = ?", f.eventCode.trimmed());
  if (!f.canvasCode.trimmed().isEmpty()) where("d.sch_can_code = ?", f.canvasCode.trimmed());
  if (f.avoidPaused) sql += " AND d.sch_status <> 1";
  if (f.pausedAlone) sql += " AND d.sch_status = 1";
  if (f.byStart) {
    where("d.sch_from_date >= ?", sqlDate(f.startFrom));
    where("d.sch_from_date <= ?", sqlDate(f.startTo));
  }
  if (f.byEnd) {
    where("d.sch_to_date >= ?", sqlDate(f.endFrom));
    where("d.sch_to_date <= ?", sqlDate(f.endTo));
  }
  sql += " ORDER BY d.sch_slno";

  QSqlQuery q = db.query(sql, p);
  QList<SchemeListRow> out;
  while (q.next()) {
    const QStringList v = q.value(0).toString().split(QChar(31));
    if (v.size() < 23) continue;
    SchemeListRow r;
    r.serial = v[0];
    r.subCode = v[1];
    r.schemeName = v[2];
    r.tmpName = v[3];
    r.remarks = v[4];
    r.regNo = v[5];
    r.canName = v[6];
    r.eventCode = v[7];
    if (!r.eventCode.isEmpty()) r.eventName = v[8];
    r.from = QDate::fromString(v[9], Qt::ISODate);
    r.to = QDate::fromString(v[10], Qt::ISODate);
    r.paused = v[11] == "1";
    r.renewed = v[12] == "1";
    if (!v[13].isEmpty()) r.incPaid = v[13].toDouble();
    r.found = v[14] == "1" ? SchemeListRow::Found::Here
              : v[14] == "2" ? SchemeListRow::Found::SerialUnit
                             : SchemeListRow::Found::None;
    if (r.found != SchemeListRow::Found::None) {
      r.subName = v[15];
      r.add1 = v[16];
      r.add2 = v[17];
      r.add3 = v[18];
      r.phone = v[19];
      r.agentCode = v[20];
      r.agentName = v[21];
      if (r.found == SchemeListRow::Found::Here) r.agentLocation = v[22];
    }
    if (f.callCentre && v.size() >= 30 && !v[23].isEmpty()) {
      r.crm = true;
      r.initialStatus = v[24];
      if (v[26] == "1") r.finalStatus = v[25];
      r.initialResponse = v[27];
      r.finalResponse = v[28];
      r.token = v[29];
    }
    out << r;
  }
  return out;
}

LookupRequest schemeListAgentLookup(const QString& unit, const QString& typed) {
  const WorkingContext& c = ctx();
  LookupRequest r;
  r.sql = "SELECT g.agent_code, a.agent_name, a.agent_slno FROM " + qualified(c.FinDb, "circ_agmaster") + " a JOIN " +
          qualified(c.FinDb, "circ_agdetails") +
          " g ON g.agent_serialno = a.agent_slno WHERE g.agent_product_code = ? AND g.unit_code = ?";
  r.params = {c.ProductCode, unit};
  if (!typed.isEmpty()) {
    r.sql += " AND (g.agent_code LIKE ? OR a.agent_name LIKE ?)";
    r.params << contains(typed) << contains(typed);
  }
  r.sql += " ORDER BY g.agent_code";
  r.displayFields = 3;
  r.title = "Agents";
  r.formWidth = 5000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "Agent Serialno"}};
  return r;
}

LookupRequest schemeListSchemeLookup(const QString& typed, bool anyProduct) {
  const WorkingContext& c = ctx();
  LookupRequest r;
  r.sql = "SELECT sch_code, sch_name FROM " + qualified(c.FinDb, "circ_schememaster") + " WHERE 1 = 1";
  if (!anyProduct) {
    r.sql += " AND sch_pdt_code = ?";
    r.params << c.ProductCode;
  }
  if (!typed.trimmed().isEmpty()) {
    r.sql += " AND sch_name LIKE ?";
    r.params << contains(typed.trimmed());
  }
  r.sql += " ORDER BY sch_name";
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}};
  return r;
}

LookupRequest schemeListSubscriberLookup(const QString& unit, const QString& agentCode, const QString& typed,
                                         bool ofProduct) {
  const WorkingContext& c = ctx();
  LookupRequest r;
  r.sql = "SELECT sub_code, sub_name, CONCAT(IFNULL(sub_add1, ''), ',', IFNULL(sub_add2, ''), ',', IFNULL(sub_add3, ''))"
          " FROM " +
          qualified(c.FinDb, "circ_subscribermaster") + " WHERE unit_code = ?";
  r.params = {unit};
  if (ofProduct) {
    r.sql += " AND sub_pdt_code = ?";
    r.params << c.ProductCode;
  }
  if (!typed.isEmpty()) {
    r.sql += " AND (sub_code LIKE ? OR sub_name LIKE ? OR sub_add1 LIKE ?)";
    r.params << contains(typed) << contains(typed) << contains(typed);
  }
  if (!agentCode.trimmed().isEmpty()) {
    r.sql += " AND sub_agent_code = ?";
    r.params << agentCode.trimmed();
  }
  r.sql += " ORDER BY sub_code";
  r.displayFields = 3;
  r.title = "Subscriber";
  r.formWidth = 11500;
  r.columns = {{1700, "Code"}, {2800, "Agent Name"}, {8000, "Address"}};
  return r;
}

LookupRequest schemeListEventLookup() {
  LookupRequest r;
  r.sql = "SELECT event_code, event_name, event_from, event_to FROM " + qualified(ctx().FinDb, "circ_event") +
          " ORDER BY event_code";
  r.displayFields = 4;
  r.title = "Event";
  r.formWidth = 8500;
  r.columns = {{1500, "Code"}, {4000, "Name"}, {1500, "From"}, {1500, " To"}};
  return r;
}

LookupRequest canvasserAgentLookup(const QString& typed) {
  const WorkingContext& c = ctx();
  LookupRequest r;
  r.sql = "SELECT g.agent_code, a.agent_name, a.agent_slno, a.agent_location,"
          " CONCAT(IFNULL(a.agent_add1, ''), ',', IFNULL(a.agent_add2, ''), ',', IFNULL(a.agent_add3, '')) FROM " +
          qualified(c.FinDb, "circ_agmaster") + " a JOIN " + qualified(c.FinDb, "circ_agdetails") +
          " g ON g.agent_serialno = a.agent_slno WHERE g.agent_product_code = ? AND g.unit_code = ?"
          " AND g.agent_disabled = 0";
  r.params = {c.ProductCode, c.UnitCode};
  if (!typed.isEmpty()) {
    r.sql += " AND (g.agent_code LIKE ? OR a.agent_name LIKE ? OR a.agent_location LIKE ? OR a.agent_add1 LIKE ?)";
    for (int i = 0; i < 4; ++i) r.params << contains(typed);
  }
  r.sql += " ORDER BY g.agent_code";
  r.displayFields = 5;
  r.title = "Agents";
  r.formWidth = 12000;
  r.columns = {{700, "Code"}, {2800, "Agent Name"}, {2000, "Serialno"}, {1500, "Location"}, {6000, "Address"}};
  return r;
}

LookupRequest canvasserStaffLookup(const QString& typed, bool activeOnly) {
  const WorkingContext& c = ctx();
  const QString hr = c.HrDb.isEmpty() ? Config::hrSchema() : c.HrDb;
  LookupRequest r;
  r.sql = "SELECT CONCAT(e.emp_code_char, e.emp_code), e.emp_name, dp.dept_name, dg.desig_name, cm.comp_name,"
          " um.unit_name, e.emp_slno FROM " +
          qualified(hr, "hr_employee") + " e LEFT JOIN " + qualified(hr, "hr_department") +
          " dp ON dp.dept_code = e.emp_dept_code AND dp.comp_code = 'ZQ' LEFT JOIN " +
          qualified(hr, "hr_designation") + " dg ON dg.desig_code = e.emp_desig_code AND dg.comp_code = 'ZQ' LEFT JOIN " +
          qualified(c.MasterDb, "acc_companymaster") + " cm ON cm.comp_code = e.comp_code LEFT JOIN " +
          qualified(c.MasterDb, "unitmaster") + " um ON um.unit_code = e.emp_unit_code";
  r.sql += activeOnly ? " WHERE e.emp_disable = 0" : " WHERE 1 = 1";
  if (!typed.trimmed().isEmpty()) {
    r.sql += " AND e.emp_name LIKE ?";
    r.params << contains(typed.trimmed());
  }
  r.sql += " ORDER BY e.emp_name";
  r.displayFields = 7;
  r.title = "Provider";
  r.formWidth = 14000;
  r.columns = {{1000, "Code"}, {3000, "Name"}, {2000, ""}, {3000, ""}, {3000, ""}, {2000, ""}, {2000, ""}};
  return r;
}

bool printSchemeSlips(const ReportSheet& sheet, QString* path) {
  using namespace PrnMarker;
  PrnReport out(QStringLiteral("sch"));
  auto cell = [&](int row, int col, int width) { return PadText(sheet.text(row, col), width, QStringLiteral("L")); };
  auto blank = [&](int n) {
    for (int i = 0; i < n; ++i) out.emptyLine();
  };
  namespace E = ExpiryCol;
  runLongWork([&](BuildControl& control) {
    for (int r = 2; r <= sheet.rowCount() && !sheet.text(r, E::Serial).isEmpty(); ++r) {
      control.stopIfAsked();
      blank(7);
      for (int c = E::SlipName; c <= E::SlipPhone; ++c)
        out.line(QString(50, ' ') + DoubleStrikeOn + cell(r, c, 30) + DoubleStrikeOff);
      blank(11);
      out.line(QString(45, ' ') + DoubleStrikeOn + EmphasisedOn + CondensedOn + cell(r, E::Scheme, 30) +
               DoubleStrikeOff + EmphasisedOff + CondensedOff);
      blank(1);
      out.line(QString(7, ' ') + CondensedOn + EmphasisedOn + DoubleStrikeOn + cell(r, E::ToDate, 20) + EmphasisedOff +
               DoubleStrikeOff + CondensedOff);
      blank(10);
      out.line(QStringLiteral("Regn No : ") + DoubleStrikeOn + cell(r, E::Code, 20) + QStringLiteral("SL No : ") +
               cell(r, E::SlNo, 20) + DoubleStrikeOff);
      blank(35);
    }
  });
  if (path) *path = out.path();
  if (!out.save()) {
    info(kPrintFailedText);
    return false;
  }
  return handToSpooler(out.path());  // says so itself when it fails
}

}  // namespace circ
