#pragma once
// The copies of one scheme enrolment: one copy line per product of its scheme, keyed by the
// subscriber's agent, the scheme's copy type, the subscriber code and the enrolment's serial as
// scheme code. Every change of them (enrolment, pause, restart, change of scheme, repost) goes
// through here: amendments through the copy posting, which reads the previous copies from the
// running line under its lock, and staged starts and stops in `temp_amendment` for days the
// transfer of staged rows turns into amendments. All functions run inside the caller's open
// transaction, so the enrolment rows and their copies are saved together or not at all.
#include <QDate>
#include <QString>
#include <QStringList>

#include "copies/core/StagedAmendments.h"

namespace circ {

class Db;

struct SchemeLines {
  QString schema;  // the year's circulation schema the rows go to
  QString unit;
  QString serial;  // sch_slno: the scheme code of every copy row
  QString agentCode;
  QString agentSerialNo;
  QString copyType;  // the scheme's own copy type
  QString subCode;
  QStringList products;  // the scheme's products
  QDate from;            // first day of the copies
  QDate to;              // the day the copies stop (the scheduled stop)
  int copies = 1;        // copies of each product the enrolment gives the line
  WorkSession session;   // who posts the copies
};


// The first open day after `lastClosed`; `today` when nothing is closed.
QDate firstOpenDay(const QDate& lastClosed, const QDate& today);

// How a start splits: one on the first open day after `lastClosed` posts at once, any other is
// staged for its own day (the transfer of staged rows turns it into an amendment then).
bool startPostsAtOnce(const QDate& from, const QDate& lastClosed);

// Starts the copies: an enrolment starting on the first open day after a closed date posts its
// start at once, any other a staged start on its first day; every one stages its stop.
// The caller has refused a start on a closed day.
void enrolSchemeCopies(Db& db, const SchemeLines& s, const QDate& lastClosed);

// Stops the copies from the day after the first open day: a started line gets its minus change
// (when it holds copies), the line row goes, and the pending staged rows go; rows the transfer
// already turned into amendments stay as they are.
void pauseSchemeCopies(Db& db, const SchemeLines& s, const QDate& lastClosed, const QDate& today);

// Restarts paused copies: a started enrolment gets its plus change from the day after the first
// open day, one not yet started its staged start; both stage their stop again.
void restartSchemeCopies(Db& db, const SchemeLines& s, const QDate& lastClosed, const QDate& today);

// Repairs the copies of an enrolment against the last closed date: a start already closed gets
// its start change when it has none (the line then holds 1) and its staged starts are marked
// transferred; a missing staged stop is staged again; an end already closed posts the stop
// (the line goes to 0 through an amendment, so the history agrees with the running copies) and
// marks the pending stop transferred. Returns whether the end is closed.
bool repostSchemeCopies(Db& db, const SchemeLines& s, const QDate& lastClosed);

// Moves the enrolment's copies to another scheme: its amendment rows, its copy line and its
// staged rows take the new copy type (the line moves whole, so no copies stay behind on the old
// type), and its pending stop moves from the old end date to `newTo`.
void changeSchemeCopies(Db& db, const SchemeLines& old, const QString& newCopyType, const QDate& newTo);

}  // namespace circ
