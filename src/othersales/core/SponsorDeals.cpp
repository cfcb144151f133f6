#include "othersales/core/SponsorDeals.h"

#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/CategoryLookups.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"
#include "copies/core/StagedAmendments.h"

namespace circ::othersales {

std::optional<SponsorDeal> loadDeal(Db& db, const WorkingYear& w, const QString& code) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  QSqlQuery q = db.query(
      "SELECT p.spons_code, p.spons_sub_code, s.sub_name, p.spons_client_name, p.spons_client_address,"
      " p.spons_can_code, p.spons_can_name, p.spons_agent_code, a.agent_slno, a.agent_name, a.agent_location,"
      " p.spons_pdt_code, p.spons_can_by, p.spons_inc_amount, p.spons_inc_paid, p.spons_deal_amt, p.spons_rate,"
      " p.spons_copies FROM " +
          year("circ_sponsor") + " p JOIN " + year("circ_agmaster") +
          " a ON a.agent_slno = p.spons_agent_serialno AND a.unit_code = ? JOIN " + year("circ_subscribermaster") +
          " s ON s.sub_code = p.spons_sub_code AND s.unit_code = ? WHERE p.spons_code = ?",
      {w.unit, w.unit, code});
  if (!q.next()) return std::nullopt;
  SponsorDeal d;
  int i = 0;
  for (QString* t : {&d.code, &d.subCode, &d.subName, &d.clientName, &d.clientAddress, &d.canvasCode, &d.canvasName,
                     &d.agentCode, &d.agentSerial, &d.agentName, &d.agentLocation, &d.productCode})
    *t = q.value(i++).toString();
  d.canvassedBy = q.value(i++).toInt();
  for (Money* m : {&d.incentive, &d.incentivePaid, &d.dealAmount, &d.rate}) *m = Money::fromVariant(q.value(i++));
  d.copies = q.value(i++).toInt();
  QSqlQuery days = db.query("SELECT sdet_spons_date, sdet_spons_copies FROM " + year("circ_sponsdet") +
                                " WHERE unit_code = ? AND sdet_spons_code = ? ORDER BY sdet_id",
                            {w.unit, d.code});
  while (days.next()) d.days << SponsorDay{days.value(0).toDate(), days.value(1).toInt()};
  return d;
}

FieldCheck checkSponsorDeal(const SponsorDeal& d, bool agentKnown) {
  // A text of blanks counts as filled.
  if (d.clientName.isEmpty()) return {"Please Enter the Name of the Client.   ", "TxClientName"};
  if (d.clientAddress.isEmpty()) return {"Please Enter the Address of the client.   ", "TXClientAdress"};
  if (d.subCode.isEmpty()) return {"Please Enter the Subscriber.   ", "TxSubscriberCode"};
  if (d.subName.isEmpty()) return {"Please Enter the Subscriber Code.   ", "TxSubscriberCode"};
  if (d.canvasName.isEmpty())
    return {"Please Enter the Name of the person who canvassed the scheme.   ", "CbCancassedBy"};
  if (d.agentCode.isEmpty()) return {"Please Select the Agent.   ", "TxAgentCode"};
  if (!agentKnown) return {kInvalidDealAgent, "TxAgentCode"};
  if (d.copies == 0)
    return {"Total Copies Cannot be Zero.   Please Check The Deal Amount And Rate Per Copy", "TxDealAmt"};
  if (d.days.isEmpty()) return {"Please Fill the Details Properly.  ", kDealDaysField};
  int sum = 0;
  for (const SponsorDay& day : d.days) sum += day.copies;
  if (d.copies < sum) return {"Please Check the Number of copies.   ", {}};
  return {};
}

DealSave saveNewDeal(Db& db, const WorkingYear& w, const WorkSession& session, SponsorDeal& d) {
  // The window's rules first, on the deal as handed in: its subscriber's name is its code.
  SponsorDeal named = d;
  named.subName = d.subCode;
  refuseUnless(checkSponsorDeal(named, dealAgentByCode(db, w, d.agentCode).has_value()));
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  // With nothing closed the first open day is tomorrow.
  const QDate closed = ClosedDates(FinalizeType::Amend, w.unit, w.product, w.finDb).last();
  const QDate open = (closed.isValid() ? closed : today()).addDays(1);
  for (const SponsorDay& day : d.days) {
    if (day.copies < 0) return DealSave::NegativeCopies;
    if (day.date < open) return DealSave::ClosedDay;
  }
  const CopiesScope scope = CopiesScope::of(w, session);
  Transaction::run(db, [&](Transaction& t) {
    const QString deals = year("circ_sponsor");
    d.code = takeNextCode(db, session.seriesSchema, sponsorSeriesKey(w.unit), [&](const QString& code) {
      return db.scalar("SELECT 1 FROM " + deals + " WHERE spons_code = ?", {code}).isValid();
    });
    const Stamp st = stamp(session);
    db.exec("INSERT INTO " + deals +
                " (unit_code, spons_code, spons_sub_code, spons_client_name, spons_client_address, spons_can_by,"
                " spons_can_code, spons_can_name, spons_agent_code, spons_agent_serialno, spons_inc_amount,"
                " spons_inc_paid, spons_deal_amt, spons_rate, spons_pdt_code, spons_copies, created_by, created_date,"
                " created_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {w.unit, d.code, storedText(d.subCode), storedText(d.clientName), storedText(d.clientAddress),
             d.canvassedBy, storedText(d.canvasCode), storedText(d.canvasName), storedText(d.agentCode),
             storedText(d.agentSerial), d.incentive.toVariant(), d.incentivePaid.toVariant(),
             d.dealAmount.toVariant(), d.rate.toVariant(), storedText(d.productCode), d.copies, st.by, st.date,
             st.time});
    for (const SponsorDay& day : d.days)
      db.exec("INSERT INTO " + year("circ_sponsdet") +
                  " (unit_code, sdet_spons_code, sdet_spons_date, sdet_spons_copies) VALUES (?, ?, ?, ?)",
              {w.unit, d.code, sqlDate(day.date), day.copies});
    const CopyLine line{d.agentCode, d.agentSerial, kSponsoredCopyType, d.subCode, d.code};
    for (const SponsorDay& day : d.days) {
      if (day.date == open) {
        CopyChange ch;
        ch.line = line;
        ch.date = day.date;
        ch.plus = day.copies;
        postCopyChangeIn(db, ch, scope);
      } else {
        stageCopyChange(db, scope, line, day.date, 0, day.copies, 0);
      }
      stageCopyChange(db, scope, line, day.date.addDays(1), day.copies, 0, day.copies);
    }
    t.commit();
  });
  return DealSave::Saved;
}

ShownRecord shownDeal(Db& db, const WorkingYear& w, const QString& code) {
  return ShownRecord::read(
      db, {ShownRecord::partOf(
              {"SELECT spons_sub_code, spons_client_name, spons_client_address, spons_can_by, spons_can_code,"
               " spons_can_name, spons_agent_code, spons_agent_serialno, spons_pdt_code, spons_inc_amount,"
               " spons_inc_paid, spons_deal_amt, spons_rate, spons_copies FROM " +
                   qualified(w.finDb, "circ_sponsor") + " WHERE spons_code = ? AND unit_code = ?",
               {code.trimmed(), w.unit}})});
}

IncentiveSave updateIncentive(Db& db, const WorkingYear& w, ShownRecord& shown, const QString& code,
                              const Money& amount, const Money& paid) {
  IncentiveSave outcome = IncentiveSave::Saved;
  ShownRecord after = shown;
  Transaction::run(db, [&](Transaction& t) {
    outcome = IncentiveSave::ChangedElsewhere;
    after = shown;
    if (!shown.stillAsShown(db)) return;
    db.exec("UPDATE " + qualified(w.finDb, "circ_sponsor") +
                " SET spons_inc_amount = ?, spons_inc_paid = ? WHERE spons_code = ? AND unit_code = ?",
            {amount.toVariant(), paid.toVariant(), code.trimmed(), w.unit});
    after.retake(db);
    t.commit();
    outcome = IncentiveSave::Saved;
  });
  if (outcome == IncentiveSave::Saved) shown = after;
  return outcome;
}

std::optional<DealAgent> dealAgentByCode(Db& db, const WorkingYear& w, const QString& code) {
  QSqlQuery q = db.query("SELECT g.agent_serialno, a.agent_name, a.agent_location FROM " +
                             qualified(w.finDb, "circ_agdetails") + " g JOIN " + qualified(w.finDb, "circ_agmaster") +
                             " a ON a.unit_code = g.unit_code AND a.agent_slno = g.agent_serialno"
                             " WHERE g.unit_code = ? AND g.agent_product_code = ? AND g.agent_code = ?"
                             " AND g.agent_disabled = 0",
                         {w.unit, w.product, code.trimmed()});
  if (!q.next()) return std::nullopt;
  return DealAgent{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

QList<QStringList> sponsorListRows(Db& db, const WorkingYear& year) {
  QSqlQuery q = db.query("SELECT spons_code, CONCAT(spons_client_name, ', ', spons_client_address), spons_deal_amt,"
                         " spons_copies, spons_can_name, spons_agent_code FROM " +
                             qualified(year.finDb, "circ_sponsor") +
                             " WHERE unit_code = ? AND spons_pdt_code = ? ORDER BY spons_code",
                         {year.unit, year.product});
  enum Field { Code, Client, DealAmount, Copies, Canvasser, AgentCode };
  namespace C = SponsorListCol;
  QList<QStringList> out;
  while (q.next()) {
    QStringList r(C::AgentCode);
    const auto at = [&r](int column) -> QString& { return r[column - 1]; };
    at(C::SlNo) = QString::number(out.size() + 1);
    at(C::Code) = q.value(Code).toString();
    at(C::Client) = q.value(Client).toString();
    at(C::DealAmount) = Money::fromVariant(q.value(DealAmount)).toString(2);
    at(C::Copies) = q.value(Copies).toString();
    at(C::CanvassedBy) = q.value(Canvasser).toString();
    at(C::AgentCode) = q.value(AgentCode).toString();
    out << r;
  }
  return out;
}

LookupRequest sponsorProductLookup(const QString& yearSchema) {
  return productHelpLookup(qualified(yearSchema, "productmaster"), QStringLiteral("product_app_circ = 1"));
}

}  // namespace circ::othersales
