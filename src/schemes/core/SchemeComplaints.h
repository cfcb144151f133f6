#pragma once
// Complaints of scheme subscribers: the subscriber's agent shown with the entry, and the list
// of the unit's complaints with their subscriber and agent.
#include <QList>
#include <QString>
#include <QVariantList>
#include "common/core/FieldCheck.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

inline const QString kComplaintSeriesPrefix = QStringLiteral("SCT_");

// The complaint window's rules of a save: the subscriber named (its name found by the lookup),
// then a complaint other than blanks (critical). The window's message, icon and box.
FieldCheck checkSchemeComplaint(const QString& subName, const QString& complaint);

struct ComplaintAgent {
  bool found = false;
  QString code, name, location;
};
// The agent of a subscriber of the year's unit (its code, name and location).
ComplaintAgent complaintSubscriberAgent(Db& db, const WorkingYear& year, const QString& subCode);

struct ComplaintListFilter {
  QString code;      // contained in the complaint's serial or the subscriber code
  QString name;      // contained in the subscriber's name
  QString location;  // contained in the agent's location
};
// The complaint list's columns, in the order of a complaintListRows row (the value of column c
// is row[c - 1]); the "Agent Code" column holds the agent's serial number, the key the agent
// master loads.
namespace ComplaintListCol {
enum : int { Serial = 1, Date, SubCode, SubName, SubAddress1, SubAddress2, SubAddress3, Complaint, Phone, AgentSerial, AgentName, Promoter };
}  // namespace ComplaintListCol
// The unit's complaints of the year handed in by serial, one row of the list's columns each.
QList<QVariantList> complaintListRows(Db& db, const ComplaintListFilter& f, const WorkingYear& year);

}  // namespace circ
