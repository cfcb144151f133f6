#pragma once
// Changes of copies staged for a later day (temp_amendment) that still wait for their transfer.
#include <QDate>

namespace circ {

class Db;
struct CopiesScope;

// True when pending staged rows (transfer flag 2) of the scope's unit and product are dated on
// or before `day`, counting only the rows the transfer lists: those whose sub code has a
// subscriber of the unit and whose copy type exists.
bool amendmentsWaitingForTransfer(Db& db, const CopiesScope& scope, const QDate& day);

}  // namespace circ
