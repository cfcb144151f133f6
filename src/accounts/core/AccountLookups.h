#pragma once
// Lookups shared by the accounts windows.
//
// The agent lookup: agents of the year's unit with lines of its product, the typed text found
// anywhere in code, name or place; columns code, name, hidden serial, place. Each window adds the
// conditions its agents must meet.
#include <QDate>
#include <QStringList>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// `conditions` joins the WHERE clause ("m." the agent master, "d." the product line).
LookupRequest agentLookupRequest(const WorkingYear& year, const QString& typed, const QString& conditions);
// The agents a receipt is for: those not disabled for payments; for the evening paper the ones
// neither disabled nor frozen, for the other products the stalls.
LookupRequest receiptAgentLookupRequest(const WorkingYear& year, const QString& typed);
// The agents a post-dated cheque is for: those not disabled for payments; an empty box lists only
// the stalls.
LookupRequest chequeAgentLookupRequest(const WorkingYear& year, const QString& typed);
// The agents a journal is for: never a frozen one; stalls only, except for the evening paper.
LookupRequest journalAgentLookupRequest(const WorkingYear& year, const QString& typed);

// The bank lookup: code, name, place of the master banks by name and place; with a typed
// text, the banks whose name or place holds it.
LookupRequest bankLookupRequest(const WorkingYear& year, const QString& typed);
// The same banks as the cheque windows word them, as their agent lookup: caption "Agents", the
// code column "Agent Code".
LookupRequest chequeBankLookupRequest(const WorkingYear& year, const QString& typed);

// The subscribers of the scheme `schemeCode` in the year's unit (scheme subscription code,
// name, three address lines, subscription serial); with a typed text, those whose name holds it,
// with `anyColumn` also those whose code or serial does. Its own caption is "Scheme".
LookupRequest schemeSubscriberLookupRequest(const WorkingYear& year, const QString& schemeCode, const QString& typed,
                                            bool anyColumn);

// The promoter lookup of the year's unit (the daily's promoters for the other products), the
// typed text found in the name.
LookupRequest promoterLookupRequest(const WorkingYear& year, const QString& typed);
// Every promoter of the year's unit by name, as the general receipt lists them.
LookupRequest unitPromoterLookupRequest(const WorkingYear& year);
// The promoter's free receipt leaves of this and last year's accounts schemas.
QStringList freeLeaves(Db& db, const WorkingYear& year, const QString& promoterCode);
// The promoter's free receipt leaves of this year's accounts schema, by number.
QStringList freeLeavesOfYear(Db& db, const WorkingYear& year, const QString& promoterCode);
// The date of the agent's latest dishonoured cheque of the last 210 days; invalid for none.
QDate lastDishonour(Db& db, const WorkingYear& year, const QString& agentCode, const QString& agentSerial);

// The products by code (every product), as the general receipt picks them.
LookupRequest productLookupRequest(const WorkingYear& year);
// The product's name; empty for none.
QString productName(Db& db, const WorkingYear& year, const QString& productCode);
// The year's product's bill cycle; 0 for none.
int workingBillCycle(Db& db, const WorkingYear& year);
// The schemes by name (code, name, the scheme's subscription code).
LookupRequest schemeLookupRequest(const WorkingYear& year);
// The general receipt's account heads (code, name, scheme code) of the year's accounts schema,
// the typed text found in the name or starting the code; the group heads never.
LookupRequest receiptHeadLookupRequest(const WorkingYear& year, const QString& typed);
// The journal heads whose code starts with the typed text: the dishonour head alone when
// `dishonour`, every other head otherwise.
LookupRequest journalHeadLookupRequest(const QString& typed, bool dishonour);
// The year's product's receipts of the agent paid by the cheque (receipt, date, cheque, bank
// code, bank), as the journal picks the dishonoured one.
LookupRequest journalChequeLookupRequest(const WorkingYear& year, const QString& chequeNo, const QString& agentCode);
// The receipts of the agent paid by the cheque over every product (receipt, date, cheque, bank
// code, bank, amount), as the dishonoured cheque picks one.
LookupRequest dishonourChequeLookupRequest(const WorkingYear& year, const QString& chequeNo, const QString& agentCode);

// The installation's pay types by name, in the order of their codes (cash first).
QStringList payTypeNames(Db& db, const WorkingYear& year);
QStringList payTypeNames(Db& db, const QString& masterDb);

}  // namespace circ
