#include "schemes/core/BrivoEntries.h"

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

QString startClosedEditMessage(const QDate& from) {
  return "Amendments For " + shortDate(from) +
         " Already Finalized .So You Cannot Edit The Subscriber And Starting Date of this Scheme.   ";
}

QString qpnSchemeCode() { return Config::value("schemes/qpn_scheme_code", "SCTVM00000120"); }

EnrolResult saveBrivoEntry(Db& db, Enrolment e) {
  e.seriesPrefix = QStringLiteral("ZW_");
  e.phoneNeeded = false;
  e.olderYearRight = BrivoRights::OlderYearEntry;
  e.olderYearDefaults = BrivoRights::OlderYearEntryDefaults;
  return saveEnrolment(db, e);
}

QString saveQpnEntry(Db& db, const QpnEntry& e) {
  const WorkingContext& c = ctx();
  const QString table = qualified(c.FinDb2, "circ_schemedet");
  QString serial;
  try {
    Transaction::run(db, [&](Transaction& t) {
      serial = takeNextCode(db, "BSD_" + c.UnitCode, [&](const QString& code) {
        return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND sch_slno = ?", {c.UnitCode, code})
            .isValid();
      });
      const Stamp st = stamp();
      db.exec("INSERT INTO " + table +
                  " (unit_code, sch_slno, sch_code, sch_pdt_code, sch_sub_code, sch_from_date, sch_to_date,"
                  " sch_can_flag, sch_can_code, sch_can_name, sch_can_date, sch_reg_no, sch_event_code, sch_net_amt,"
                  " created_by, created_date, created_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {c.UnitCode.trimmed(), serial, storedText(e.schemeCode), c.ProductCode, e.subCode, e.from,
               e.from, e.canFlag, storedText(e.canCode), storedText(e.canName), e.canDate, storedText(e.regNo),
               storedText(e.eventCode), e.amount.toVariant(), st.by, st.date, st.time});
      t.commit();
    });
  } catch (const DbError& err) {
    info(err.text(), QString());
    return {};
  } catch (const NumberSeriesMissing&) {
    return {};
  }
  return serial;
}

bool saveQpnEdit(Db& db, const QString& serial, const QpnEntry& e) {
  return db.exec("UPDATE " + qualified(ctx().FinDb2, "circ_schemedet") +
                     " SET sch_reg_no = ?, sch_can_flag = ?, sch_can_code = ?, sch_can_name = ?, sch_can_date = ?,"
                     " sch_from_date = ?, sch_to_date = ?, sch_inc_amt = ?, sch_inc_paid = ?, sch_event_code = ?,"
                     " sch_remarks = ? WHERE sch_slno = ? AND unit_code = ?",
                 {e.regNo, e.canFlag, e.canCode, e.canName, e.canDate, e.from, e.from,
                  e.incAmt.toVariant(), e.incPaid.toVariant(), storedText(e.eventCode), storedText(e.remarks),
                  serial.trimmed(), ctx().UnitCode}) > 0;
}

LookupRequest brivoSchemeLookup(const QString& typed, bool qpn) {
  const WorkingContext& c = ctx();
  LookupRequest r;
  r.sql = "SELECT m.sch_code, m.sch_name, t.copy_code" + QString(qpn ? "" : ", m.scheme_copies") + " FROM " +
          qualified(c.FinDb, "circ_schememaster") + " m JOIN " + qualified(c.FinDb, "copytypemaster") +
          " t ON t.copy_scheme_code = m.sch_code WHERE m.sch_disabled = 0 AND m.sch_pdt_code = ? AND m.sch_code " +
          (qpn ? "= ?" : "<> ?");
  r.params = {c.ProductCode, qpnSchemeCode()};
  if (!typed.trimmed().isEmpty()) {
    r.sql += " AND m.sch_name LIKE ?";
    r.params << "%" + likeLiteral(typed.trimmed()) + "%";
  }
  r.sql += " ORDER BY m.sch_name";
  r.displayFields = qpn ? 3 : 4;
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}, {0, ""}, {0, ""}};
  return r;
}

LookupRequest brivoSubscriberLookup(const QString& typed, bool qpn) {
  LookupRequest r = subscriberLookup(typed);
  if (qpn) {
    // The product condition goes after the typed text's, so its parameter comes last.
    r.sql.replace(" ORDER BY", " AND sub_pdt_code = ? ORDER BY");
    r.params << ctx().ProductCode;
  }
  return r;
}

LookupRequest brivoEventLookup(bool qpn) {
  LookupRequest r;
  r.sql = "SELECT event_code, event_name, event_from, event_to FROM " + qualified(ctx().FinDb, "circ_event");
  if (qpn) {
    r.sql += " WHERE event_pdt_code = ?";
    r.params = {ctx().ProductCode};
  }
  r.sql += " ORDER BY event_code";
  r.displayFields = 4;
  r.title = "Event";
  r.formWidth = 8500;
  r.columns = {{1500, "Code"}, {4000, "Name"}, {1500, "From"}, {1500, " To"}};
  return r;
}

LookupRequest canvasserAgentLookup(const QString& typed) {
  const WorkingContext& c = ctx();
  LookupRequest r;
  r.sql = "SELECT d.agent_code, m.agent_name, d.agent_serialno, m.agent_location,"
          " CONCAT(m.agent_add1, ',', m.agent_add2, ',', m.agent_add3) FROM " +
          qualified(c.FinDb, "circ_agmaster") + " m JOIN " + qualified(c.FinDb, "circ_agdetails") +
          " d ON d.agent_serialno = m.agent_slno WHERE d.agent_product_code = ? AND d.unit_code = ?"
          " AND d.agent_disabled = 0";
  r.params = {c.ProductCode, c.UnitCode};
  if (!typed.isEmpty()) {
    const QString like = "%" + likeLiteral(typed) + "%";
    r.sql += " AND (d.agent_code LIKE ? OR m.agent_name LIKE ? OR m.agent_location LIKE ? OR m.agent_add1 LIKE ?)";
    r.params << like << like << like << like;
  }
  r.sql += " ORDER BY d.agent_code";
  r.displayFields = 5;
  r.title = "Agents";
  r.formWidth = 12000;
  r.columns = {{700, "Code"}, {2800, "Agent Name"}, {2000, "Serialno"}, {1500, "Location"}, {6000, "Address"}};
  return r;
}

LookupRequest canvasserStaffLookup(const QString& typed) {
  const QString hr = Config::hrSchema(), master = Config::masterSchema();
  LookupRequest r;
  r.sql = "SELECT CONCAT(e.emp_code_char, e.emp_code), e.emp_name, dp.dept_name, dg.desig_name, co.comp_name,"
          " u.unit_name, e.emp_slno FROM " +
          qualified(hr, "hr_employee") + " e LEFT JOIN " + qualified(hr, "hr_department") +
          " dp ON dp.dept_code = e.emp_dept_code AND dp.comp_code = 'ZQ' LEFT JOIN " +
          qualified(hr, "hr_designation") + " dg ON dg.desig_code = e.emp_desig_code AND dg.comp_code = 'ZQ' LEFT JOIN " +
          qualified(master, "acc_companymaster") + " co ON co.comp_code = e.comp_code LEFT JOIN " +
          qualified(master, "unitmaster") + " u ON u.unit_code = e.emp_unit_code";
  if (!typed.trimmed().isEmpty()) {
    r.sql += " WHERE e.emp_name LIKE ?";
    r.params << "%" + likeLiteral(typed.trimmed()) + "%";
  }
  r.sql += " ORDER BY e.emp_name";
  r.displayFields = 7;
  r.title = "Provider";
  r.formWidth = 14000;
  r.columns = {{1000, "Code"}, {3000, "Name"}, {2000, ""}, {3000, ""}, {3000, ""}, {2000, ""}, {2000, ""}};
  return r;
}

LookupRequest canvasserPromoterLookup() {
  LookupRequest r;
  r.sql = "SELECT promoter_code, promoter_name FROM " + qualified(ctx().FinDb, "fieldpromoter") +
          " WHERE unit_code = ? ORDER BY promoter_name";
  r.params = {ctx().UnitCode};
  r.displayFields = 2;
  r.title = "Field Promoter";
  r.formWidth = 4000;
  r.columns = {{0, "Promoter Code"}, {4000, "Promoter Name"}};
  return r;
}

}  // namespace circ
