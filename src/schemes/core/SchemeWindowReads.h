#pragma once
// What the scheme entry windows read to show a scheme, a subscriber or a stored enrolment: the
// rows with their fields in the order given (an empty record where none is found), in the
// schema, unit and product of the year handed in.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <optional>

#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// The year's unit's subscriber's agent (agent code, serial, name, place), one row per product
// line of the agent; `qpn`: the subscriber of the year's product only.
QList<QSqlRecord> subscriberAgentRows(Db& db, const WorkingYear& year, const QString& subCode, bool qpn);
// A stored enrolment with its scheme's name and length, its subscriber and agent of the
// year's unit and its copy type, by every column name.
QSqlRecord brivoStoredEntry(Db& db, const WorkingYear& year, const QString& serial);
// A stored enrolment of the year's unit as the scheme details window shows it: serial,
// register no, scheme, copy type, scheme name, subscriber code, phone and name, agent code,
// serial, name and place, event code and name, canvasser flag, code, name and date, from, to,
// incentive and paid, scheme years, months and days, status, renewal, renewed by and on,
// remarks, slip, shakha code and name, shakha.
QSqlRecord storedSchemeEntry(Db& db, const WorkingYear& year, const QString& serial);
// The year's unit's enrolment as an edit compares it: the columns the enrolment windows show
// or their edits write (not the payments dialog's), from one table so that a save can lock it.
SqlPart enrolmentImage(const WorkingYear& year, const QString& serial);
// A scheme with its copy type: code, name, copy type, years, months, days, the Lumivarta flag.
QSqlRecord schemeWithCopyType(Db& db, const WorkingYear& year, const QString& schemeCode);
// The year's unit's subscriber with its agent: code, name, agent code, serial, name and
// place, phone.
QSqlRecord subscriberWithAgent(Db& db, const WorkingYear& year, const QString& subCode);
// The products of a bill cycle by priority (name, code, priority); `visibleOnly`: the ones
// shown to users.
QList<QSqlRecord> billCycleProductRows(Db& db, const WorkingYear& year, int cycle, bool visibleOnly);

struct SchemeLength {
  int years = 0, months = 0, days = 0;
};
std::optional<SchemeLength> schemeLength(Db& db, const WorkingYear& year, const QString& schemeCode);
// The event's name; empty for none.
QString eventName(Db& db, const WorkingYear& year, const QString& eventCode);
// The last day the year's unit's and product's amendments were closed in the default year.
QDate lastAmendmentClosing(Db& db, const WorkingYear& year);

}  // namespace circ
