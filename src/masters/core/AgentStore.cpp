#include "masters/core/AgentStore.h"

#include <optional>
#include <utility>

#include <QSet>
#include <algorithm>
#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "masters/core/AgentLookups.h"
#include "masters/core/AgentRules.h"
#include "masters/core/SqlValues.h"

namespace circ {

namespace {

int flag(bool b) { return b ? 1 : 0; }

// A table of the year's circulation schema.
QString in(const WorkingYear& y, const char* table) { return qualified(y.finDb, table); }

// A product listed twice would give the agent two lines of one product.
FieldCheck productListedTwice(const QList<AgentLine>& lines) {
  QSet<QString> seen;
  for (const AgentLine& l : lines) {
    const QString p = trimmedText(l.productCode);
    if (seen.contains(p)) return {"Product " + p + " is listed more than once.   ", "TxProductCode"};
    seen.insert(p);
  }
  return {};
}

QString codeExistsMessage(const AgentLine& l) { return "Agent Code " + trimmedText(l.agentCode) + " Already Exists.   "; }

// Agent codes already used in the unit (any product, by another agent when `serial` is
// given). Locks the index range, so two saves of one code run one after the other.
bool codeTaken(Db& db, const WorkingYear& y, const QList<AgentLine>& lines, const QString& ownSerial) {
  if (lines.isEmpty()) return false;
  QString sql = "SELECT agent_code FROM " + in(y, "circ_agdetails") + " WHERE unit_code = ? AND agent_code IN (";
  QVariantList params{y.unit};
  for (int i = 0; i < lines.size(); ++i) {
    sql += i ? ",?" : "?";
    params << trimmedText(lines[i].agentCode);
  }
  sql += ")";
  if (!ownSerial.isNull()) {
    sql += " AND agent_serialno <> ?";
    params << ownSerial;
  }
  QSqlQuery q = db.query(sql + " FOR UPDATE", params);
  QSet<QString> used;
  while (q.next()) used.insert(q.value(0).toString().toUpper());
  for (const AgentLine& l : lines) {
    if (used.contains(trimmedText(l.agentCode).toUpper())) {
      info(codeExistsMessage(l));
      return true;
    }
  }
  return false;
}

// A unique key refused a line: the code that another workstation stored first.
AgentSaveResult refusedByKey(const WorkingYear& y, const QList<AgentLine>& lines, const DbError& e) {
  try {
    if (codeTaken(Db::shared(), y, lines, QString())) return {false, {{}, "TxAgentCode"}};
  } catch (const DbError&) {
  }
  info(e.text());
  return {};
}

const char* kLineColumns =
    "(unit_code, agent_serialno, agent_code, agent_product_code, agent_promoter_code, agent_edition_code,"
    " agent_vehicle_code, agent_drop_code, agent_doj, agent_comm, agent_comm_per, agent_sec_contr,"
    " agent_sec_contr_per, agent_sal_agent, agent_margin_copies, agent_disabled, agent_status_date, agent_bill,"
    " agent_slip, agent_bill_bonus, agent_area_code, agent_show_target)";

// One multi-row statement for all the lines.
void insertLines(Db& db, const WorkingYear& y, const QString& serial, const QList<AgentLine>& lines) {
  if (lines.isEmpty()) return;
  QString sql = "INSERT INTO " + in(y, "circ_agdetails") + " " + kLineColumns + " VALUES ";
  QVariantList p;
  for (int i = 0; i < lines.size(); ++i) {
    const AgentLine& l = lines[i];
    sql += i ? ",(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)" : "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    p << y.unit << serial << trimmedText(l.agentCode) << trimmedText(l.productCode)
      << trimmedText(l.promoterCode) << trimmedText(l.editionCode) << trimmedText(l.vehicleCode)
      << trimmedText(l.dropCode) << dateOrNull(l.doj) << l.commission.toVariant() << flag(l.commissionPercent)
      << l.securityContribution.toVariant() << flag(l.securityPercent) << flag(l.salaryAgent) << l.marginCopies
      << flag(l.disabled) << dateOrNull(l.statusDate) << flag(l.billPrint) << flag(l.slipNotNeeded)
      << flag(l.billBonusNotNeeded) << trimmedText(l.areaCode) << l.showTarget;
  }
  db.exec(sql, p);
}

// A stored line takes the new values; its code and product stay. The area goes to every line
// of the agent, except with the evening paper as working product, where the line keeps its own.
void updateStoredLine(Db& db, const WorkingYear& y, const QString& serial, const AgentLine& l) {
  const bool eveningPaper = y.product == kEveningPaper;
  QString sql = "UPDATE " + in(y, "circ_agdetails") +
                " SET agent_promoter_code = ?, agent_drop_code = ?, agent_doj = ?, agent_comm_per = ?, agent_comm = ?,"
                " agent_edition_code = ?, agent_sal_agent = ?, agent_margin_copies = ?, agent_vehicle_code = ?,"
                " agent_bill_bonus = ?, agent_bill = ?, agent_disabled = ?, agent_status_date = ?, agent_slip = ?,"
                " agent_sec_contr = ?, agent_sec_contr_per = ?";
  QVariantList p{trimmedText(l.promoterCode), trimmedText(l.dropCode),  dateOrNull(l.doj),
                 flag(l.commissionPercent),   l.commission.toVariant(), exactText(l.editionCode),
                 flag(l.salaryAgent),         l.marginCopies,           exactText(l.vehicleCode),
                 flag(l.billBonusNotNeeded),  flag(l.billPrint),        flag(l.disabled),
                 dateOrNull(l.statusDate),    flag(l.slipNotNeeded),    l.securityContribution.toVariant(),
                 flag(l.securityPercent)};
  if (eveningPaper) {
    sql += ", agent_area_code = ?";
    p << trimmedText(l.areaCode);
  }
  sql += " WHERE unit_code = ? AND agent_serialno = ? AND agent_product_code = ?";
  p << y.unit << serial << trimmedText(l.productCode);
  db.exec(sql, p);
  if (!eveningPaper)
    db.exec(
        "UPDATE " + in(y, "circ_agdetails") + " SET agent_area_code = ? WHERE unit_code = ? AND agent_serialno = ?",
        {trimmedText(l.areaCode), y.unit, serial});
}

void writePhoto(Db& db, const WorkingYear& y, const QString& serial, const QByteArray& photo) {
  db.exec("DELETE FROM " + in(y, "circ_ag_det") + " WHERE unit_code = ? AND agent_slno = ?",
          {y.unit, serial});
  if (!photo.isEmpty())
    db.exec("INSERT INTO " + in(y, "circ_ag_det") + " (unit_code, agent_slno, agent_photo) VALUES (?, ?, ?)",
            {y.unit, serial, photo});
}

bool agentStored(Db& db, const WorkingYear& y, const QString& serial, bool lock) {
  return db
      .query("SELECT 1 FROM " + in(y, "circ_agmaster") + " WHERE unit_code = ? AND agent_slno = ?" +
                 (lock ? " FOR UPDATE" : ""),
             {y.unit, serial})
      .next();
}

// The series may stand at a serial that an interrupted save or another tool left in use. Read as
// stored now (a locking read), not as the save's first reading of the masters saw the tables: a
// serial stored while this save waited for the series counts.
bool serialInUse(Db& db, const WorkingYear& y, const QString& serial) {
  for (const auto& [table, column] : {std::pair{"circ_agmaster", "agent_slno"}, {"circ_agdetails", "agent_serialno"}})
    if (db.query("SELECT 1 FROM " + in(y, table) + " WHERE unit_code = ? AND " + column + " = ? LIMIT 1 FOR UPDATE",
                 {y.unit, serial})
            .next())
      return true;
  return false;
}

// A new agent stored under `provisional` on a cluster, for the serial its series gives it last:
// a serial in use as serialInUse finds it is passed over; the header, its lines and its photo
// take the serial.
ProvisionalRecord lastSerialOf(const WorkingYear& y, const QString& provisional) {
  const QString master = in(y, "circ_agmaster"), details = in(y, "circ_agdetails");
  return {"EXISTS (SELECT 1 FROM " + master + " x WHERE x.unit_code = ? AND x.agent_slno = k.code) OR EXISTS (SELECT 1 FROM " +
              details + " y WHERE y.unit_code = ? AND y.agent_serialno = k.code)",
          {y.unit, y.unit},
          "STRAIGHT_JOIN " + master + " m LEFT JOIN " + details +
              " d ON d.unit_code = m.unit_code AND d.agent_serialno = m.agent_slno LEFT JOIN " +
              in(y, "circ_ag_det") + " p ON p.unit_code = m.unit_code AND p.agent_slno = m.agent_slno",
          {},
          {"m.agent_slno", "d.agent_serialno", "p.agent_slno"},
          "m.unit_code = ? AND m.agent_slno = ?",
          {y.unit, provisional}};
}

// The header columns that both writes set. A new agent keeps the Malayalam texts as typed and
// records whether a second-view user (`session`) stored it; an update clears that flag.
QList<std::pair<const char*, QVariant>> headerValues(const AgentRecord& a, bool newAgent, const WorkSession& session) {
  return {{"agent_name", trimmedText(a.name)},
          {"agent_location", trimmedText(a.location)},
          {"agent_add1", trimmedText(a.address1)},
          {"agent_add2", trimmedText(a.address2)},
          {"agent_add3", trimmedText(a.address3)},
          {"agent_phone", trimmedText(a.phone)},
          {"agent_dob", dateOrNull(a.dob)},
          {"agent_region_code", trimmedText(a.regionCode)},
          {"agent_mal_slip", flag(a.malayalamSlip)},
          {"agent_exc", flag(a.exclusive)},
          {"agent_type", a.agentType},
          {"agent_char", trimmedText(a.character)},
          {"agent_mal_name", newAgent ? exactText(a.malayalamName) : trimmedText(a.malayalamName)},
          {"agent_mal_loc", newAgent ? exactText(a.malayalamLocation) : trimmedText(a.malayalamLocation)},
          {"agent_flag", newAgent ? flag(session.userTypeFlag) : 0},
          {"agent_stall", flag(a.stall)},
          {"agent_sale_type", a.saleType},
          {"agent_bank_code", trimmedText(a.bankCode)},
          {"agent_ac_no", trimmedText(a.accountNo)}};
}

const QString kAgentMissing = QStringLiteral("The Agent does not exist.   ");
const QString kPhotoChangedElsewhere = QStringLiteral(
    "The photo of this agent was changed at another workstation after it was shown. Nothing was stored.   ");

}  // namespace

std::optional<AgentRecord> loadAgent(const QString& serialText, const WorkingYear& y) {
  Db& db = Db::shared();
  const QString serial = serialText.trimmed();
  // The image before the values: a change stored while they are read makes the stored agent
  // differ from it, so the save refuses rather than write what the window shows over it.
  ShownRecord shown = shownAgent(db, serial, y);
  QSqlQuery h = db.query(
      "SELECT m.agent_slno, m.agent_name, m.agent_location, m.agent_add1, m.agent_add2, m.agent_add3, m.agent_phone,"
      " m.agent_dob, m.agent_region_code, r.region_name, m.agent_mal_slip, m.agent_mal_name, m.agent_mal_loc,"
      " m.agent_exc, m.agent_type, m.agent_char, m.agent_stall, m.agent_sale_type, m.agent_bank_code,"
      " b.bank_name, b.bank_location, m.agent_ac_no, m.agent_flag FROM " +
          in(y, "circ_agmaster") + " m LEFT JOIN " + in(y, "circ_region") +
          " r ON r.region_code = m.agent_region_code LEFT JOIN " + qualified(y.masterDb, "bankmaster") +
          " b ON b.bank_code = m.agent_bank_code WHERE m.unit_code = ? AND m.agent_slno = ? AND EXISTS (SELECT 1 "
          "FROM " +
          in(y, "circ_agdetails") + " d WHERE d.unit_code = m.unit_code AND d.agent_serialno = m.agent_slno)",
      {y.unit, serial});
  if (!h.next()) return std::nullopt;
  AgentRecord a;
  a.serial = h.value(0).toString();
  a.name = h.value(1).toString();
  a.location = h.value(2).toString();
  a.address1 = h.value(3).toString();
  a.address2 = h.value(4).toString();
  a.address3 = h.value(5).toString();
  a.phone = h.value(6).toString();
  a.dob = dateOf(h.value(7));
  a.regionCode = h.value(8).toString();
  a.regionName = h.value(9).toString();
  a.malayalamSlip = intOf(h.value(10)) == 1;
  a.malayalamName = h.value(11).toString();
  a.malayalamLocation = h.value(12).toString();
  a.exclusive = intOf(h.value(13)) == 1;
  a.agentType = intOf(h.value(14));
  a.character = h.value(15).toString();
  a.stall = intOf(h.value(16)) == 1;
  a.saleType = h.value(17).isNull() ? kNoSaleType : intOf(h.value(17));
  a.bankCode = h.value(18).toString();
  if (!h.value(19).isNull()) a.bankText = h.value(19).toString() + ", " + h.value(20).toString();
  a.accountNo = h.value(21).toString();
  a.agentFlag = intOf(h.value(22));

  QSqlQuery q = db.query(
      "SELECT d.agent_code, d.agent_product_code, d.agent_promoter_code, d.agent_edition_code, d.agent_vehicle_code,"
      " d.agent_drop_code, d.agent_area_code, d.agent_doj, d.agent_comm, d.agent_comm_per, d.agent_sec_contr,"
      " d.agent_sec_contr_per, d.agent_sal_agent, d.agent_margin_copies, d.agent_disabled, d.agent_status_date,"
      " d.agent_bill, d.agent_slip, d.agent_bill_bonus, d.agent_show_target, p.product_name,"
      " (SELECT MIN(f.promoter_name) FROM " +
          in(y, "fieldpromoter") +
          " f WHERE f.unit_code = d.unit_code AND f.promoter_code = d.agent_promoter_code),"
          " (SELECT MIN(e.edition_name) FROM " +
          in(y, "circ_edition") +
          " e WHERE e.edition_code = d.agent_edition_code AND e.edition_master_edition = d.unit_code"
          " AND e.edition_product_code = ?),"
          " (SELECT MIN(v.vehicle_name) FROM " +
          in(y, "circ_vehiclemaster") +
          " v WHERE v.unit_code = d.unit_code AND v.vehicle_code = d.agent_vehicle_code),"
          " (SELECT MIN(x.drop_name) FROM " +
          in(y, "circ_droppingpoint") +
          " x WHERE x.unit_code = d.unit_code AND x.drop_code = d.agent_drop_code),"
          " (SELECT MIN(a.area_name) FROM " +
          in(y, "circ_area") +
          " a WHERE a.area_code = d.agent_area_code AND a.area_master_unit = d.unit_code),"
          " (SELECT COALESCE(SUM(c.agent_current_copy), 0) FROM " +
          in(y, "circ_ag_copy") +
          " c WHERE c.unit_code = d.unit_code AND c.agent_code = d.agent_code"
          " AND c.agent_product_code = d.agent_product_code)"
          " FROM " +
          in(y, "circ_agdetails") + " d LEFT JOIN " + in(y, "productmaster") +
          " p ON p.product_code = d.agent_product_code WHERE d.unit_code = ? AND d.agent_serialno = ?"
          " ORDER BY d.agent_product_code",
      {y.product, y.unit, serial});
  while (q.next()) {
    AgentLine l;
    l.agentCode = q.value(0).toString();
    l.productCode = q.value(1).toString();
    l.promoterCode = q.value(2).toString();
    l.editionCode = q.value(3).toString();
    l.vehicleCode = q.value(4).toString();
    l.dropCode = q.value(5).toString();
    l.areaCode = q.value(6).toString();
    l.doj = dateOf(q.value(7));
    l.commission = Money::fromVariant(q.value(8));
    l.commissionPercent = intOf(q.value(9)) == 1;
    l.securityContribution = Money::fromVariant(q.value(10));
    l.securityPercent = intOf(q.value(11)) == 1;
    l.salaryAgent = intOf(q.value(12)) == 1;
    l.marginCopies = intOf(q.value(13));
    l.disabled = intOf(q.value(14)) == 1;
    l.statusDate = dateOf(q.value(15));
    l.billPrint = intOf(q.value(16)) == 1;
    l.slipNotNeeded = intOf(q.value(17)) == 1;
    l.billBonusNotNeeded = intOf(q.value(18)) == 1;
    l.showTarget = intOf(q.value(19));
    l.productName = q.value(20).toString();
    l.promoterName = q.value(21).toString();
    l.editionName = q.value(22).toString();
    l.vehicleName = q.value(23).toString();
    l.dropName = q.value(24).toString();
    l.areaName = q.value(25).toString();
    l.currentCopies = intOf(q.value(26));
    a.lines << l;
  }

  QSqlQuery ph = db.query("SELECT agent_photo FROM " + in(y, "circ_ag_det") +
                              " WHERE unit_code = ? AND agent_slno = ? AND LENGTH(agent_photo) > 0 LIMIT 1",
                          {y.unit, serial});
  if (ph.next()) a.photo = ph.value(0).toByteArray();
  a.shown = std::move(shown);
  return a;
}

FieldCheck agentSaveRefusal(const AgentRecord& a, bool edited, const WorkingYear& y) {
  const QList<AgentLine> lines = listedLines(a.lines);
  FieldCheck check = edited ? checkEditedAgent(lines.isEmpty() ? QString() : lines.first().agentCode)
                            : checkNewAgent(newAgentEntryOf(a));
  if (check.ok()) check = checkRegionCode(a.regionCode.trimmed(), y);
  // The lines this save writes: every listed line of a new agent, the changed ones of an edit.
  // Their codes are read against the masters again: another workstation may have moved a
  // dropping point, an area or a promoter since the line was added to the list.
  std::optional<int> billCycle;
  for (const AgentLine& l : lines) {
    if (!check.ok()) break;
    if (edited && !l.changed) continue;
    check = checkLineEntry(lineEntryOf(l));
    if (!check.ok()) break;
    if (!billCycle) billCycle = workingBillCycle(y);
    check = checkLineCodes({.productCode = l.productCode,
                            .promoterCode = l.promoterCode,
                            .editionCode = l.editionCode,
                            .routeCode = l.vehicleCode,
                            .areaCode = l.areaCode,
                            .dropCode = l.dropCode,
                            .workingBillCycle = *billCycle},
                           y);
  }
  if (check.ok()) check = productListedTwice(lines);
  return check;
}

namespace {
// A refusal of the save's rules, told once the save's transaction has ended.
AgentSaveResult refusedField(const FieldCheck& check) {
  info(check.message);
  return {false, check};
}
}  // namespace

AgentSaveResult saveNewAgent(AgentRecord& a, const WorkingYear& y, const WorkSession& session, bool defaultYear) {
  if (!yearOpenForChanges(defaultYear)) return {};
  const QList<AgentLine> lines = listedLines(a.lines);
  try {
    Db& db = Db::shared();
    AgentSaveResult result;
    const QString seriesKey = "AGENT_" + y.unit;
    // On one server the series row is locked first: new agents of the unit queue there, so the
    // code test below sees every agent stored before and takes its range locks alone. On a cluster
    // a save collides with every other node's save of the series that commits while it holds the
    // series' row, so the agent goes in under a provisional serial and takes the series' serial
    // as its last step (every new agent of the unit still writes the series row, so two nodes'
    // saves of one code still collide, and the one run again finds the code stored).
    const bool late = db.knowsOtherServers();
    Transaction::run(db, [&](Transaction& t) {
      const auto inUse = [&](const QString& s) { return serialInUse(db, y, s); };
      QString serial = late ? provisionalCode() : takeNextCode(db, session.seriesSchema, seriesKey, inUse);
      // The rules of an agent, whoever hands it in: nothing is written before they pass (a refusal
      // rolls the serial back). Read once the series is held, so the masters are read as another
      // workstation left them while this save waited.
      refuseUnless(agentSaveRefusal(a, false, y));
      if (codeTaken(db, y, lines, QString())) {
        result = {false, {{}, "TxAgentCode"}};
        return;
      }
      const Stamp s = stamp(session);
      QStringList columns{"unit_code", "agent_slno"};
      QVariantList values{y.unit, serial};
      for (const auto& [column, value] : headerValues(a, true, session)) {
        columns << column;
        values << value;
      }
      columns << "created_by"
              << "created_date"
              << "created_time";
      values << s.by << s.date << s.time;
      db.exec("INSERT INTO " + in(y, "circ_agmaster") + " (" + columns.join(", ") + ") VALUES (" +
                  QStringList(columns.size(), "?").join(",") + ")",
              values);
      insertLines(db, y, serial, lines);
      if (a.photoChanged) {
        // The rows of the agent this save makes: none was shown (a photo row an interrupted save
        // left under the serial goes).
        const UnshownWrites newAgent(db);
        writePhoto(db, y, serial, a.photo);
      }
      if (late) serial = takeCodeLast(db, session.seriesSchema, seriesKey, lastSerialOf(y, serial));
      // Shown from here on as this save stored it: a change elsewhere refuses the next edit.
      ShownRecord stored = shownAgent(db, serial, y);
      t.commit();
      a.serial = serial;
      a.shown = stored;
      result = {true, {}};
    });
    if (result.ok) {
      a.agentFlag = flag(session.userTypeFlag);
      a.photoChanged = false;
    }
    return result;
  } catch (const FieldRefused& r) {
    return refusedField(r.check);
  } catch (const NumberSeriesMissing&) {
    return {};
  } catch (const DbError& e) {
    if (e.isDuplicateKey()) return refusedByKey(y, lines, e);
    info(e.text());
    return {};
  }
}

AgentSaveResult saveEditedAgent(AgentRecord& a, const WorkingYear& y, const WorkSession& session, bool defaultYear) {
  if (!yearOpenForChanges(defaultYear)) return {};
  const QList<AgentLine> lines = listedLines(a.lines);
  const QString serial = trimmedText(a.serial);
  try {
    Db& db = Db::shared();
    AgentSaveResult result;
    ShownRecord after;
    Transaction::run(db, [&](Transaction& t) {
      // Lines are kept only under a stored header.
      if (serial.isEmpty() || !agentStored(db, y, serial, true)) {
        info(kAgentMissing);
        result = {};
        return;
      }
      // The agent the window shows, as it showed it; an agent it never read (a serial only
      // previewed) is not written.
      if (!a.shown.stillAsShown(db)) {
        info(kAgentChangedElsewhere);
        result = {false, {}, true};
        return;
      }
      // The rules once the agent is held: the masters as they stand now.
      refuseUnless(agentSaveRefusal(a, true, y));
      const Stamp s = stamp(session);
      QStringList sets;
      QVariantList values;
      for (const auto& [column, value] : headerValues(a, false, session)) {
        sets << QString(column) + " = ?";
        values << value;
      }
      values << s.by << s.date << s.time << y.unit << serial;
      db.exec("UPDATE " + in(y, "circ_agmaster") + " SET " + sets.join(", ") +
                  ", modified_by = ?, modified_date = ?, modified_time = ? WHERE unit_code = ? AND agent_slno = ?",
              values);

      // In the order the lines were changed: the area each stored line writes to all the agent's
      // lines, and the other-sales orders, end as the line changed last gives them.
      QList<const AgentLine*> changed;
      for (const AgentLine& l : lines)
        if (l.changed) changed << &l;
      std::stable_sort(changed.begin(), changed.end(),
                       [](const AgentLine* a, const AgentLine* b) { return a->changeOrder < b->changeOrder; });
      const AgentLine* lastUpdated = nullptr;
      for (const AgentLine* changedLine : changed) {
        const AgentLine& l = *changedLine;
        const bool stored =
            db.query("SELECT 1 FROM " + in(y, "circ_agdetails") +
                         " WHERE unit_code = ? AND agent_serialno = ? AND agent_product_code = ? FOR UPDATE",
                     {y.unit, serial, trimmedText(l.productCode)})
                .next();
        if (stored) {
          updateStoredLine(db, y, serial, l);
          lastUpdated = &l;
        } else {
          if (codeTaken(db, y, {l}, serial)) {
            result = {false, {{}, "TxAgentCode"}};
            return;
          }
          AgentLine fresh = l;
          fresh.showTarget = 0;
          insertLines(db, y, serial, {fresh});
          // Added in this edit and appended again over itself: that second append changed it.
          if (l.overListed) {
            updateStoredLine(db, y, serial, l);
            lastUpdated = &l;
          }
        }
      }
      // The agent's other-sales orders follow the promoter and edition of the line changed last:
      // columns of theirs that no window shows (the order windows show the agent's line).
      if (lastUpdated) {
        const UnshownWrites followers(db);
        db.exec("UPDATE " + in(y, "circ_jx") +
                    " SET jx_fs_code = ?, jx_agent_region_code = ? WHERE unit_code = ? AND jx_agent_slno = ?",
                {trimmedText(lastUpdated->promoterCode), exactText(lastUpdated->editionCode), y.unit, serial});
      }
      if (a.photoChanged) writePhoto(db, y, serial, a.photo);
      after = shownAgent(db, serial, y);
      t.commit();
      result = {true, {}};
    });
    if (result.ok) {
      a.agentFlag = 0;
      a.photoChanged = false;
      for (AgentLine& l : a.lines) l.changed = false;
      a.shown = after;
    }
    return result;
  } catch (const FieldRefused& r) {
    return refusedField(r.check);
  } catch (const DbError& e) {
    if (e.isDuplicateKey()) return refusedByKey(y, lines, e);
    info(e.text());
    return {};
  }
}

ShownRecord shownAgent(Db& db, const QString& serial, const WorkingYear& y) {
  const QString unit = y.unit;
  return ShownRecord::read(
      db, {{"circ_agmaster",
            {"SELECT * FROM " + in(y, "circ_agmaster") + " WHERE unit_code = ? AND agent_slno = ?", {unit, serial}}},
           {"circ_agdetails",
            {"SELECT * FROM " + in(y, "circ_agdetails") + " WHERE unit_code = ? AND agent_serialno = ?",
             {unit, serial}}},
           // Read as the window reads it: a row without bytes is no photo.
           {"circ_ag_det",
            {"SELECT agent_photo FROM " + in(y, "circ_ag_det") +
                 " WHERE unit_code = ? AND agent_slno = ? AND LENGTH(agent_photo) > 0",
             {unit, serial}}}});
}

bool storeAgentPhoto(const QString& serialText, const QByteArray& photo, ShownRecord& shown, const WorkingYear& y) {
  const QString serial = serialText.trimmed();
  try {
    Db& db = Db::shared();
    // Run again after a deadlock or a lock wait that ended (the agent's record saved elsewhere).
    bool stored = false;
    ShownRecord after = shown;
    Transaction::run(db, [&](Transaction& t) {
      stored = false;
      if (serial.isEmpty() || !agentStored(db, y, serial, true)) {
        info(kAgentMissing);
        return;
      }
      // A photo another workstation stored since this one was shown is not written over, nor is
      // an agent never shown here (a serial only previewed).
      if (!shown.stillAsShown(db, kAgentPhotoPart)) {
        info(kPhotoChangedElsewhere);
        return;
      }
      writePhoto(db, y, serial, photo);
      after.retake(db, kAgentPhotoPart);
      t.commit();
      stored = true;
    });
    if (stored) shown = after;
    return stored;
  } catch (const DbError& e) {
    info(e.text());
    return false;
  }
}

Money agentDueAmount(const QString& agentCode, const WorkingYear& y) {
  const QString code = trimmedText(agentCode);
  return Money::fromVariant(Db::shared().scalar(
      "SELECT SUM(o.os_total_os) FROM " + in(y, "circ_outstanding") +
          " o WHERE o.unit_code = ? AND o.os_agent_code = ? AND o.os_to_date = (SELECT MAX(l.os_to_date) FROM " +
          in(y, "circ_outstanding") + " l WHERE l.unit_code = ? AND l.os_agent_code = ?)",
      {y.unit, code, y.unit, code}));
}

QString dueMessage(const QString& agentName, Money amount) {
  QString digits = (amount < Money() ? -amount : amount).toString();
  while (digits.endsWith('0')) digits.chop(1);
  if (digits.endsWith('.')) digits.chop(1);
  return "Dear Mr. " + agentName + ". Your Due Amount is " + digits + (amount > Money() ? "Dr" : "Cr") +
         " . Thank You , Circulation Dept, Tarvessa";
}

}  // namespace circ
