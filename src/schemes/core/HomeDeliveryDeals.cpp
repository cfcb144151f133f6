/*
 * Stores, edits, loads and lists home-delivery deals, and enters the copies of their lines in the
 * copies model. New lines go through insertLines and then have their copies posted or staged under
 * the deal's serial, so the serial must be known first. A stored line's copies change through
 * editDealLine, which posts only the difference. The last closed day decides what is posted at
 * once and what waits. saveNewDeal and editDealLine open their own transaction through saved,
 * while updateDealIn works inside its caller's.
 */
#include "schemes/core/HomeDeliveryDeals.h"

#include <QSqlQuery>
#include <cmath>

#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "common/core/Counts.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/CopyPosting.h"
#include "copies/core/StagedAmendments.h"

namespace circ {

namespace {

// A refusal inside a save's transaction, its message not yet shown.
struct Refused {
  QString message;
};

// Builds the key under which a line's copies are kept, with the deal's serial as scheme code.
// Posting, staging and the search for staged copies use it alike, so they meet on the same line. A
// blank sub code becomes "DEFAULT", as insertLines stores it.
CopyLine copyLineOf(const QString& serial, const DealLine& l) {
  return storedForm(CopyLine{l.agentCode, l.agentSerialNo, kDealCopyType,
                             l.subCode.trimmed().isEmpty() ? kDealDefaultSub : l.subCode, serial});
}

// The copies of a line enter the copies model: posted on its start day when that is the first
// open day (or, with nothing closed, today or earlier), staged for the transfer otherwise.
void enterLineCopies(Db& db, const CopiesScope& scope, const QString& serial, const DealLine& l, const QDate& closed) {
  const CopyLine line = copyLineOf(serial, l);
  // With 10 June closed, a line starting on 11 June is posted and one starting on 12 June is
  // staged. With nothing closed, a start of today or earlier is posted.
  const bool now = closed.isValid() ? l.start == closed.addDays(1) : l.start <= today();
  if (now) {
    CopyChange c;
    c.line = line;
    c.date = l.start;
    c.plus = l.copies;
    c.sameDay = SameDayRule::NewRow;
    postCopyChangeIn(db, c, scope);
  } else {
    stageCopyChange(db, scope, line, l.start, 0, l.copies, 0);
  }
}

void insertLines(Db& db, const WorkingYear& year, const QString& serial, const QList<DealLine>& lines) {
  const QString table = qualified(year.finDb, "circ_yqtrans");
  for (const DealLine& l : lines) {
    // Lines loaded from storage already have their row; inserting them again would double them.
    if (l.stored) continue;
    db.exec("INSERT INTO " + table +
                " (unit_code, etrans_yq_slno, etrans_agent_code, etrans_sub_code, etrans_start_date,"
                " etrans_dist_agent_code, etrans_comm, etrans_status, etrans_status_date, etrans_copies,"
                " etrans_agent_serialno, etrans_dist_agent_serialno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {year.unit, serial, storedText(l.agentCode),
             l.subCode.trimmed().isEmpty() ? kDealDefaultSub : storedText(l.subCode), l.start,
             storedText(l.distAgentCode), l.comm.toVariant(), l.status, l.statusDate.isValid() ? QVariant(l.statusDate) : QVariant(QMetaType(QMetaType::QDate)),
             l.copies, storedText(l.agentSerialNo), storedText(l.distAgentSerialNo)});
  }
}

// Runs `work` in one transaction; a database error or refusal rolls it back and is shown.
template <typename Work>
bool saved(Db& db, Work&& work) {
  // The commit comes only after `work` has returned, so an exception thrown from it skips the
  // commit. Exceptions of other types than those caught here go on to the caller.
  try {
    Transaction::run(db, [&](Transaction& t) {
      work();
      t.commit();
    });
    return true;
  } catch (const Refused& r) {
    info(r.message);
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
  }
  return false;
}

// The last day closed for amendments of the year's unit and product. The date is invalid when no
// day is closed, so callers test it before adding a day.
QDate lastClosed(const WorkingYear& year) {
  return ClosedDates(FinalizeType::Amend, year.unit, year.product, year.finDb).last();
}

// Where a deal's copies are staged: the year's unit and product, the rows the session's user sees.
CopiesScope stagingScope(const WorkingYear& year, const WorkSession& session) {
  return {year.finDb, year.unit, year.product, session.userTypeFlag, {}, session};
}

}  // namespace

int dealCopies(const Money& amount, const Money& rate) {
  // A rate of zero or less gives 0 instead of a division. An amount of 1000 at a rate of 400 is
  // 2.5 and gives 3 copies; 900 at 400 is 2.25 and gives 2.
  if (rate.toDouble() <= 0) return 0;
  return static_cast<int>(std::round(amount.toDouble() / rate.toDouble()));
}

// Returns at the first failure, so the order of the tests is the order in which the user meets the
// messages. An empty result means that the deal passed.
FieldCheck checkNewDeal(const Deal& d) {
  const auto refuse = [](const QString& message, const QString& field) { return FieldCheck{message, field}; };
  // Only text that is not there at all counts as missing.
  if (d.clientName.isEmpty()) return refuse("Please Enter The Client Name.   ", "TxClientName");
  if (d.address.isEmpty()) return refuse("Please Enter the Client Address.   ", "TxClientAddress");
  if (d.canName.isEmpty()) return refuse("Please Enter the Canvas Name.  ", "TxCanvasName");
  if (d.groups.isEmpty()) return refuse("Please Enter the Group Details.   ", kDealGroupCode);
  Money total;
  for (const DealGroup& g : d.groups) total = total + g.amount;
  // The comparison is exact: groups of 600 and 400 pass for a deal of 1000, while 600 and 399 are
  // refused.
  if (total != d.dealAmt) return refuse(" The Deal Amount Must be equal to the Deal amount Total.   ", kDealGroupAmount);
  if (d.lines.isEmpty()) return refuse("Please Enter the Solvanti School Details.   ", kDealSchool);
  return {};
}

DealSaved saveNewDeal(Db& db, const WorkingYear& year, const WorkSession& session, const Deal& d) {
  refuseUnless(checkNewDeal(d));
  DealSaved r;
  const QDate closed = lastClosed(year);
  // Start dates are tested before the transaction, so a refusal here takes no number from the
  // series. With 10 June closed, a start on 10 June is refused and one on 11 June passes; an
  // invalid start is refused in either case.
  for (int i = 0; i < d.lines.size(); ++i) {
    const QDate start = d.lines[i].start;
    if (!start.isValid() || (closed.isValid() && start <= closed)) {
      info(start.isValid() ? kDateFinalizedMessage : QStringLiteral("Please Enter the Start Date.   "));
      r.refusedLine = i;
      return r;
    }
  }
  const QString deals = qualified(year.finDb, "circ_yq");
  r.ok = saved(db, [&] {
    // The number is taken inside the transaction, and the lambda tells whether a code already
    // belongs to a deal of this unit. The rows and copies below are keyed by the serial, so this
    // step comes first.
    r.serial = takeNextCode(db, session.seriesSchema, "YQ_" + year.unit, [&](const QString& code) {
      return db.scalar("SELECT 1 FROM " + deals + " WHERE unit_code = ? AND yq_slno = ?", {year.unit, code}).isValid();
    });
    const Stamp st = stamp(session);
    db.exec("INSERT INTO " + deals +
                " (unit_code, yq_slno, yq_no, yq_client_name, yq_address, yq_can_by, yq_can_code, yq_can_name,"
                " yq_deal_amt, yq_rate, yq_pdt_code, yq_tot_copies, yq_date, yq_incentive, created_by, created_date,"
                " created_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {year.unit.trimmed(), r.serial, storedText(d.no), storedText(d.clientName), storedText(d.address),
             d.canBy, storedText(d.canCode), storedText(d.canName), d.dealAmt.toVariant(), d.rate.toVariant(),
             storedText(d.productCode), d.totCopies, d.date, d.incentive.toVariant(), st.by, st.date, st.time});
    insertLines(db, year, r.serial, d.lines);
    for (const DealGroup& g : d.groups)
      db.exec("INSERT INTO " + qualified(year.finDb, "circ_yqgroups") +
                  " (unit_code, egtrans_yq_slno, egtrans_yq_group, egtrans_amount) VALUES (?, ?, ?, ?)",
              {year.unit, r.serial, g.code, g.amount.toVariant()});
    for (const DealLine& l : d.lines) enterLineCopies(db, stagingScope(year, session), r.serial, l, closed);
  });
  // The serial may have been set before a later step failed; clearing it keeps a caller from
  // taking it for a stored deal.
  if (!r.ok) r.serial.clear();
  return r;
}

// The caller owns the transaction and must roll it back on DbError, since some rows may be written
// by then. The deal's groups and the lines marked stored are not written; only added lines get a
// row and copies.
void updateDealIn(Db& db, const WorkingYear& year, const WorkSession& session, const Deal& d) {
  for (const DealLine& l : d.lines)
    if (!l.stored && !l.start.isValid()) throw DbError(QStringLiteral("Please Enter the Start Date.   "));
  const Stamp st = stamp(session);
  const QString deals = qualified(year.finDb, "circ_yq");
  // A deal of another unit (shown from a report) has no row here: its lines would go astray.
  if (!db.scalar("SELECT 1 FROM " + deals + " WHERE unit_code = ? AND yq_slno = ? FOR UPDATE",
                 {year.unit, d.serial.trimmed()})
           .isValid())
    throw DbError(QStringLiteral("This Deal is not of the Working Unit.   "));
  db.exec("UPDATE " + deals +
              " SET yq_no = ?, yq_client_name = ?, yq_address = ?, yq_can_by = ?, yq_can_code = ?,"
              " yq_can_name = ?, yq_deal_amt = ?, yq_rate = ?, yq_pdt_code = ?, yq_tot_copies = ?,"
              " yq_incentive = ?, modified_by = ?, modified_date = ?, modified_time = ?, yq_date = ?"
              " WHERE unit_code = ? AND yq_slno = ?",
          {storedText(d.no), d.clientName, d.address, d.canBy, storedText(d.canCode), d.canName,
           d.dealAmt.toVariant(), d.rate.toVariant(), d.productCode, d.totCopies, d.incentive.toVariant(), st.by,
           st.date, st.time, d.date, year.unit, d.serial.trimmed()});
  insertLines(db, year, d.serial.trimmed(), d.lines);
  // Added lines not starting on the first open day wait for the transfer.
  const QDate closed = lastClosed(year);
  const CopiesScope scope = stagingScope(year, session);
  for (const DealLine& l : d.lines) {
    if (l.stored) continue;
    if (closed.isValid() && l.start != closed.addDays(1))
      stageCopyChange(db, scope, copyLineOf(d.serial.trimmed(), l), l.start, 0, l.copies, 0);
    else
      enterLineCopies(db, scope, d.serial.trimmed(), l, closed);
  }
}

QDate dealEditDay(Db&, const WorkingYear& year) {
  const QDate closed = lastClosed(year);
  return closed.isValid() ? closed.addDays(1) : today();
}

namespace {
// lineKeyOf fills these five marks in the same order, so the two must change together. Statements
// that set columns put their new values before the key.
const QString kLineWhere =
    " WHERE unit_code = ? AND etrans_yq_slno = ? AND etrans_agent_code = ? AND etrans_agent_serialno = ?"
    " AND etrans_sub_code = ?";
// The sub code is used as given, without the "DEFAULT" that copyLineOf fills in, so an edit of a
// line without a subscriber must carry "DEFAULT" itself.
QVariantList lineKeyOf(const WorkingYear& year, const DealLineEdit& e) {
  return {year.unit, e.serial.trimmed(), e.agentCode.trimmed(), e.agentSerialNo.trimmed(), e.subCode.trimmed()};
}
}  // namespace

ShownRecord shownDealLine(Db& db, const WorkingYear& year, const DealLineEdit& e) {
  // The snapshot covers just the columns an edit can write; editDealLine checks it again under the
  // row lock to notice a change made meanwhile.
  return ShownRecord::read(db, {{"circ_yqtrans",
                                 {"SELECT etrans_copies, etrans_dist_agent_code, etrans_dist_agent_serialno FROM " +
                                      qualified(year.finDb, "circ_yqtrans") + kLineWhere,
                                  lineKeyOf(year, e)}}});
}

// Locks the line, compares it with what the user saw, writes the distributing agent, then the
// copies and their amendment. A refusal undoes the steps before it, the distributing agent
// included.
bool editDealLine(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear, const DealLineEdit& e,
                  ShownRecord& shown, bool* changedElsewhere) {
  if (changedElsewhere) *changedElsewhere = false;
  if (!yearOpenForChanges(defaultYear)) return false;
  if (e.copies < 0) {
    info(kNegativeCopies);
    return false;
  }
  ShownRecord after = shown;
  bool refused = false;
  const bool ok = saved(db, [&] {
    refused = false;
    const QVariantList lineKey = lineKeyOf(year, e);
    const QString where = kLineWhere;
    const QString trans = qualified(year.finDb, "circ_yqtrans");
    // Locks the row before the comparison; otherwise another workstation could change it between
    // the comparison and the update. The value read here is also the base of the difference.
    const QVariant stored = db.scalar("SELECT etrans_copies FROM " + trans + where + " LIMIT 1 FOR UPDATE", lineKey);
    if (!stored.isValid()) throw Refused{kDealLineNotStored};
    // The copies and distributing agent another workstation stored since the line was shown stand.
    if (!shown.stillAsShown(db)) {
      refused = true;
      throw Refused{kChangedElsewhere};
    }
    // Written before the copies are looked at, so a change of the distributing agent alone is
    // stored as well.
    db.exec("UPDATE " + trans + " SET etrans_dist_agent_code = ?, etrans_dist_agent_serialno = ?" + where,
            QVariantList{storedText(e.distAgentCode), storedText(e.distAgentSerialNo)} + lineKey);
    // Stored 10 and entered 7 gives -3, posted as plus 0 and minus 3; entered 12 gives 2, posted
    // as plus 2 and minus 0. Without a difference the work ends early and is still committed.
    const int change = e.copies - stored.toInt();
    if (change == 0) {
      after.retake(db);
      return;
    }
    DealLine l;
    l.agentCode = e.agentCode;
    l.agentSerialNo = e.agentSerialNo;
    l.subCode = e.subCode;
    const CopyLine line = copyLineOf(e.serial.trimmed(), l);
    // Copies still staged for a later start cannot change yet: the transfer would bring the
    // old figure back.
    if (db.scalar("SELECT 1 FROM " + qualified(year.finDb, "temp_amendment") +
                      " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_scheme_code = ?"
                      " AND amendment_agent_code = ? AND amendment_sub_code = ? AND amendment_copy_type = ?"
                      " AND amendment_transfer_flag = 2 LIMIT 1",
                  {year.unit, year.product, line.schemeCode, line.agentCode, line.subCode, line.copyType})
            .isValid())
      throw Refused{kDealLineStaged};
    db.exec("UPDATE " + trans + " SET etrans_copies = ?" + where, QVariantList{e.copies} + lineKey);
    CopyChange ch;
    ch.line = line;
    ch.date = dealEditDay(db, year);
    ch.plus = std::max(change, 0);
    ch.minus = std::max(-change, 0);
    ch.sameDay = SameDayRule::NewRow;
    postCopyChangeIn(db, ch, CopiesScope::of(year, session));
    // Retaken after the last write, so that the next edit does not mistake this save for another
    // workstation's change. It goes into a copy, which replaces `shown` only when the save
    // succeeds.
    after.retake(db);
  });
  if (ok) shown = after;
  if (changedElsewhere) *changedElsewhere = refused;
  return ok;
}

SqlPart dealImage(const WorkingYear& year, const QString& serial, const QString& unit) {
  return {"SELECT yq_no, yq_client_name, yq_address, yq_can_by, yq_can_code, yq_can_name, yq_deal_amt, yq_pdt_code,"
          " yq_rate, yq_incentive, yq_tot_copies, yq_date FROM " +
              qualified(year.finDb, "circ_yq") + " WHERE unit_code = ? AND yq_slno = ?",
          {unit.isEmpty() ? year.unit : unit, serial.trimmed()}};
}

QStringList dealLinesImage(Db& db, const WorkingYear& year, const QString& serial, bool locked) {
  QStringList out;
  // CONCAT_WS leaves out nulls, so a "~" holds the place of a null column. Without it, a
  // distributing agent code 7 with no serial and a serial 7 with no code would both read "7"; with
  // it they read "7|~" and "~|7". Sorting by the text itself gives two readings of the same lines
  // the same order.
  QSqlQuery q = db.query(
      "SELECT CONCAT_WS('|', etrans_agent_code, etrans_agent_serialno, IFNULL(etrans_sub_code, '~'),"
      " IFNULL(etrans_start_date, '~'), IFNULL(etrans_dist_agent_code, '~'), IFNULL(etrans_dist_agent_serialno, '~'),"
      " IFNULL(etrans_comm, '~'), IFNULL(etrans_status, '~'), IFNULL(etrans_status_date, '~'),"
      " IFNULL(etrans_copies, '~')) AS line FROM " +
          qualified(year.finDb, "circ_yqtrans") + " WHERE etrans_yq_slno = ? ORDER BY line" +
          (locked ? " FOR UPDATE" : ""),
      {serial.trimmed()});
  while (q.next()) out << q.value(0).toString();
  return out;
}

// The serial alone finds the header; the unit only selects the agent and subscriber names joined
// to the lines. Without such a deal the result is empty and `found` stays false.
LoadedDeal loadDeal(Db& db, const WorkingYear& year, const QString& serial, const QString& unit) {
  const QString u = unit.isEmpty() ? year.unit : unit;
  LoadedDeal out;
  QSqlQuery h = db.query("SELECT yq_slno, yq_no, yq_client_name, yq_address, yq_can_by, yq_can_code, yq_can_name,"
                         " yq_deal_amt, yq_pdt_code, yq_rate, yq_incentive, yq_tot_copies, yq_date FROM " +
                             qualified(year.finDb, "circ_yq") + " WHERE yq_slno = ? LIMIT 1",
                         {serial.trimmed()});
  if (!h.next()) return out;
  out.found = true;
  Deal& d = out.deal;
  d.serial = h.value(0).toString();
  d.no = h.value(1).toString();
  d.clientName = h.value(2).toString();
  d.address = h.value(3).toString();
  d.canBy = h.value(4).isNull() ? -1 : h.value(4).toInt();
  d.canCode = h.value(5).toString();
  d.canName = h.value(6).toString();
  d.dealAmt = Money::fromVariant(h.value(7));
  d.productCode = h.value(8).toString();
  d.rate = Money::fromVariant(h.value(9));
  d.incentive = Money::fromVariant(h.value(10));
  d.totCopies = h.value(11).toInt();
  d.date = h.value(12).toDate();
  // The inner join loads only groups that have a row in circ_yqgroup. Codes and names are appended
  // together, so groups and groupNames share an index.
  QSqlQuery g =
      db.query("SELECT g.egtrans_yq_group, m.group_name, g.egtrans_amount FROM " +
                   qualified(year.finDb, "circ_yqgroups") + " g JOIN " + qualified(year.finDb, "circ_yqgroup") +
                   " m ON m.group_code = g.egtrans_yq_group WHERE g.egtrans_yq_slno = ?",
               {d.serial.trimmed()});
  while (g.next()) {
    d.groups << DealGroup{g.value(0).toString(), Money::fromVariant(g.value(2))};
    out.groupNames << g.value(1).toString();
  }
  const QString agents = qualified(year.finDb, "circ_agmaster");
  // The agent join is inner, so a line needs its agent in the unit, while a missing subscriber
  // leaves the line in place with "DEFAULT" as its name. The distributing agent's name comes from
  // a subquery limited to one row, so it cannot multiply lines.
  QSqlQuery l = db.query(
      "SELECT t.etrans_agent_code, a.agent_name, t.etrans_sub_code, s.sub_name, t.etrans_start_date,"
      " t.etrans_dist_agent_code, (SELECT x.agent_name FROM " + agents +
          " x WHERE x.agent_slno = t.etrans_dist_agent_serialno LIMIT 1), t.etrans_comm, t.etrans_status,"
          " t.etrans_status_date, t.etrans_agent_serialno, t.etrans_dist_agent_serialno, t.etrans_copies FROM " +
          qualified(year.finDb, "circ_yqtrans") + " t JOIN " + agents +
          " a ON a.agent_slno = t.etrans_agent_serialno AND a.unit_code = ? LEFT JOIN " +
          qualified(year.finDb, "circ_subscribermaster") +
          " s ON s.sub_code = t.etrans_sub_code AND s.unit_code = ? WHERE t.etrans_yq_slno = ?",
      {u, u, d.serial.trimmed()});
  while (l.next()) {
    LoadedDealLine x;
    x.line.agentCode = l.value(0).toString();
    x.agentName = l.value(1).toString();
    x.line.subCode = l.value(2).toString().isEmpty() ? kDealDefaultSub : l.value(2).toString();
    x.subName = l.value(3).isNull() ? kDealDefaultSub : l.value(3).toString();
    x.line.start = l.value(4).toDate();
    x.line.distAgentCode = l.value(5).toString();
    x.distAgentName = l.value(6).toString();
    x.line.comm = Money::fromVariant(l.value(7));
    // A null status reads as 1, disabled, and not as the 0 a new line starts with.
    x.line.status = l.value(8).isNull() ? 1 : l.value(8).toInt();
    x.line.statusDate = l.value(9).toDate();
    x.line.agentSerialNo = l.value(10).toString();
    x.line.distAgentSerialNo = l.value(11).toString();
    x.line.copies = l.value(12).toInt();
    // Keeps updateDealIn from inserting the line and entering its copies a second time.
    x.line.stored = true;
    d.lines << x.line;
    out.lines << x;
  }
  return out;
}

}  // namespace circ

namespace circ {

// `schema` names the tables, while unit and product come from `year`. The query of the counted
// lines is used twice: once to add up the copies of each deal, and once to pick the line numbered
// 1, whose agents the row shows.
QList<QVariantList> dealListRowsIn(Db& db, const QString& schema, const QString& search, bool olderYear,
                                   const WorkingYear& year) {
  const auto t = [&](const char* table) { return qualified(schema, table); };
  QString counted =
      "SELECT y.yq_slno, t.etrans_agent_code, t.etrans_copies, t.etrans_dist_agent_code, t.etrans_dist_agent_serialno,"
      " a.agent_name, a.agent_location, ROW_NUMBER() OVER (PARTITION BY y.yq_slno ORDER BY t.etrans_agent_code,"
      " t.etrans_agent_serialno) AS n FROM " + t("circ_yq") + " y JOIN " + t("circ_yqtrans") +
      " t ON t.etrans_yq_slno = y.yq_slno JOIN " + t("circ_agmaster") +
      " a ON a.agent_slno = t.etrans_agent_serialno AND a.unit_code = ? JOIN " + t("circ_agdetails") +
      " g ON g.agent_serialno = a.agent_slno AND g.agent_product_code = ? AND g.unit_code = a.unit_code"
      " WHERE y.unit_code = ?";
  // The older year's list counts only lines with copies; this year's drops deals without any.
  if (olderYear) counted += " AND t.etrans_copies > 0";
  QVariantList p{year.unit, year.product, year.unit};
  // The search picks lines before they are numbered and added up, so it changes the totals too.
  // With A1 at 5 copies and B2 at 3, a text found only in B2's name lists the deal with B2 and 3
  // copies; one found in the client's name counts both lines and gives 8.
  if (!search.isEmpty()) {
    const QString like = "%" + likeLiteral(search) + "%";
    counted += " AND (a.agent_name LIKE ? OR y.yq_client_name LIKE ? OR t.etrans_agent_code LIKE ?";
    p << like << like << search.trimmed();
    if (!olderYear) {
      counted += " OR y.yq_slno LIKE ?";
      p << "%" + likeLiteral(search.trimmed()) + "%";
    }
    counted += ")";
  }
  // For a deal with A1 at 0 copies and B2 at 4, this year's list shows agent A1 and the older
  // year's shows B2, both with a total of 4.
  const QString sql =
      "SELECT y.yq_slno, y.yq_client_name, y.yq_address, y.yq_deal_amt, l.etrans_agent_code,"
      " CONCAT(IFNULL(l.agent_name, ''), ', ', IFNULL(l.agent_location, '')), s.tot_copies, l.etrans_dist_agent_code,"
      " d.agent_name, y.yq_no, y.yq_can_name FROM (SELECT yq_slno, SUM(etrans_copies) AS tot_copies FROM (" + counted +
      ") c GROUP BY yq_slno" + (olderYear ? "" : " HAVING SUM(etrans_copies) > 0") + ") s JOIN " + t("circ_yq") +
      " y ON y.yq_slno = s.yq_slno AND y.unit_code = ? JOIN (" + counted + ") l ON l.yq_slno = s.yq_slno AND l.n = 1"
      " LEFT JOIN " + t("circ_agmaster") +
      " d ON d.agent_slno = l.etrans_dist_agent_serialno AND d.unit_code = ? ORDER BY y.yq_slno";
  // The values follow the marks through the text: the counted lines, the deal's unit, the counted
  // lines again, the distributing agent's unit.
  QSqlQuery q = db.query(sql, p + QVariantList{year.unit} + p + QVariantList{year.unit});
  // Must name the selected fields in their order, since the values are fetched by position.
  enum Field { Serial, Client, Address, Amount, AgentCode, AgentNameAddress, Copies, DistAgent, DistAgentName, RegNo, Canvasser };
  namespace C = DealListCol;
  QList<QVariantList> out;
  while (q.next()) {
    // CanvassedBy is the last column, number 14, and so gives the row's length; a column added
    // after it has to take its place here.
    QVariantList r(C::CanvassedBy);  // the receipts and the balance stay empty
    // Columns count from 1 and the list from 0: Serial, column 2, is r[1].
    const auto at = [&r](int column) -> QVariant& { return r[column - 1]; };
    at(C::SlNo) = QString::number(out.size() + 1);
    at(C::Serial) = q.value(Serial);
    at(C::Client) = q.value(Client);
    at(C::Address) = q.value(Address);
    at(C::Amount) = Money::fromVariant(q.value(Amount)).toDouble();
    at(C::AgentCode) = q.value(AgentCode);
    at(C::AgentNameAddress) = q.value(AgentNameAddress);
    at(C::Copies) = q.value(Copies).toString();
    at(C::Receipts) = QString();
    at(C::Balance) = QString();
    at(C::DistAgent) = q.value(DistAgent);
    at(C::DistAgentName) = q.value(DistAgentName);
    at(C::RegNo) = q.value(RegNo);
    at(C::CanvassedBy) = q.value(Canvasser);
    out << r;
  }
  return out;
}

QList<QVariantList> dealListRows(Db& db, const QString& search, const WorkingYear& year) {
  return dealListRowsIn(db, year.finDb, search, false, year);
}

}  // namespace circ
