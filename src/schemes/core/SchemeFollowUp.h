#pragma once
// What the enrolment window opens for one enrolment: its payments (cash, cheque, the remark
// that names the general receipt, and that receipt linked to the subscriber) and its standing
// in the copies model (amendments, staged rows, running copies).
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/Money.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct SchemePayment {
  bool found = false;
  Money cash, cheque;
  QString remarks;
  // As read: the enrolment's payment columns, then the subscriber of the receipt the remark
  // names in each receipt table there is.
  ShownRecord shown;
};
// The enrolment of the year's unit, in its schema.
SchemePayment readSchemePayment(Db& db, const WorkingYear& year, const QString& serial);

// The three payment columns of the enrolment and the subscriber of the receipt the remark
// names (its unit is characters 2 to 4 of the number) in the year's, the configured older
// year's and the master schema's receipt tables, where they exist: one transaction, over the
// payments as `shown` (its record compared with the stored one under the locks, the receipt's
// link too while the remark still names the receipt shown; a receipt named anew was shown by
// no window). NotStored when the unit has no enrolment of that serial, ChangedElsewhere when the
// payments or the shown receipt's link are no longer as shown: nothing written either way.
enum class PaymentApplied { Applied, NotStored, ChangedElsewhere };
PaymentApplied applySchemePayment(Db& db, const WorkingYear& year, const QString& serial, const QString& subCode,
                                  const SchemePayment& p, const SchemePayment& shown);

// The enrolment's rows under one agent, dated in order: amendments and staged rows of the
// working product (date, copy type, sub code, scheme code, prev, plus, minus, total, status),
// and its running copy lines of every product (product, copies).
struct SchemeStanding {
  QList<QStringList> amendments;
  QList<QStringList> staged;
  QList<QStringList> lines;
};
SchemeStanding readSchemeStanding(Db& db, const WorkingYear& year, const QString& serial, const QString& agentCode);

// The amendment test: the working product's enrolments of a unit (active: status other than 1;
// else paused or stopped ones; one serial when given), each with its subscriber's current
// agent, the agent of the subscriber's latest amendment under that agent (working unit), the
// copies of its own copy line at that agent and the agent's serial number. `copies` is empty
// when the line is missing; a row is right only when its line holds exactly one copy.
struct SchemeCopyTestRow {
  QString serial, subCode, subAgent, amendAgent;
  QDate from, to;
  QString copies, agentSerial;
  bool right() const { return copies == QLatin1String("1"); }
};
QList<SchemeCopyTestRow> schemeCopyTest(Db& db, const QString& unit, bool active, const QString& serial,
                                        const WorkingYear& year);

}  // namespace circ
