#pragma once
// The dishonoured general-receipt cheques of a unit over a range of entry dates (the previous and
// the current accounts years), each with what was received again against it by cash, cheque and
// DD from every accounts source, its balance, and the scheme entry it paid for.
#include <QDate>
#include <QString>

#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

struct DishonouredParams {
  QString unit;
  QDate from, to;
  // The year's schemas read (the window fills them; a build on a worker hands them in).
  WorkingYear year;
};

struct DishonouredOutcome {
  int lastRow = 4;
  QString refusal;  // a configured schema the server lacks: nothing built
};

// The sheet's columns in sheet order, each named where it is written, totalled or read back: a
// column put in between renumbers those after it. The sheet keeps no row markers.
namespace DishonouredCol {
enum : int {
  Serial = 1, EntryDate, AccountHead, ChequeNo, Party,
  Amount, BankCharge, Total, Cash, Cheque, DD, Collected, Balance,  // the figures, totalled
  Remarks, SchemeNo, Status, CanvassedBy,
  Count = CanvassedBy
};
}  // namespace DishonouredCol

void setDishonouredSheet(ReportSheet& s, const QString& unitName);
// One row per cheque from row 5, an empty row and the Total row.
DishonouredOutcome buildDishonouredCheques(Db& db, ReportSheet& s, const DishonouredParams& p);

}  // namespace circ
