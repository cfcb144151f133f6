#pragma once
// What the scheme enrolments of a report have collected: Cash, Cheque and post-dated cheques
// (PDC) per row key of the report (an enrolment, a scheme, a unit, a department, a canvasser),
// from the amounts paid on the enrolments and the general receipts made out against them: the
// report's enrolment set (SchemeEnrolments, one query) and the receipts of every source (a query
// each, their few summed columns), summed and joined here by row key, kind ("R" a receipt, "P" a
// pending post-dated cheque) and pay type, the codes told apart as the server's columns do.
//
// The rule, per row key:
//   Cash   = paid in cash on the enrolments (once) + receipts of pay type 0 or 2 (cash, DD) of either kind
//   Cheque = paid by cheque on the enrolments (once) + receipts "R" of any other pay type
//   PDC    = receipts "P" of any other pay type; none when there is no such cheque
//   Balance = Amount - Cash - Cheque - PDC (the Amount is the report's)
// A receipt standing identically (in all its columns, under their collation) in two sources, or
// twice in one, counts once: the rows of one kind, unit and number are read whole and compared. A
// cancelled receipt, a transferred post-dated cheque and a null amount count nowhere.
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "common/core/Money.h"
#include "common/core/ParallelReads.h"
#include "common/core/SqlPart.h"

namespace circ {

class Db;
class SchemeEnrolments;

// The receipt sources besides the year's circ_genreceipt: the accounts schemas (AccountsSource
// bits of AccountsSchemas.h) whose acc_genreceipt and whose pending acc_pd_genreceipt count. A
// schema listed twice counts once; one the server lacks is passed over.
struct ReceiptSources {
  unsigned receipts = 0;
  unsigned postDated = 0;
  bool undishonouredOnly = false;  // acc_genreceipt rows whose cheque was dishonoured count nowhere

  // The detailed scheme reports: the closed years, the previous and the current accounts year;
  // the current year's pending cheques.
  static ReceiptSources detailedReport();
  // The scheme-wise and MIS reports: the master schema, the previous and the current year, not
  // dishonoured; the pending cheques of the master schema and the current year.
  static ReceiptSources schemeReports();
};

// How a receipt finds its enrolment besides its enrolment number and subscriber.
struct CollectionJoin {
  bool sameScheme = true;  // the receipt's scheme is the enrolment's
  bool sameUnit = true;    // the receipt's unit is the enrolment's
  // Only receipts of this unit count (every source is read for it alone).
  std::optional<QString> unit;
  // Per enrolment, the unit whose receipts count: an SQL expression over the enrolment set's
  // tables (d, e, ...) with its values; a NULL takes any unit. Empty: not asked.
  SqlPart receiptUnitOf;
  // Per enrolment, whether any receipt counts for it: a condition over the set's tables with its
  // values. Empty: every enrolment's receipts count.
  SqlPart collects;
  // Only receipts of these schemes count; nullopt: any scheme.
  std::optional<QStringList> schemes;

  // The receipts of canvassers' enrolments under the head office's pairing: for a canvasser of
  // a paired unit (setting SchemeHeadOfficeCanvasserUnits), those of the head office (setting
  // SchemeHeadOfficeUnit) whatever the enrolment's unit; for any other canvasser, those of his
  // own unit against enrolments of his unit. The receipt's scheme is the enrolment's.
  static CollectionJoin canvasserReceipts();
};

// The canvassers' units a canvasser-wise report of `unit` lists: a paired unit's together with
// the head office's; any other unit alone.
QStringList canvasserReportUnits(const QString& unit);

struct SchemeCollection {
  Money cashPaid, chequePaid;          // on the enrolments
  Money cashReceipts, chequeReceipts;  // receipts in cash or DD; other receipts
  std::optional<Money> pdc;            // pending post-dated cheques; none: there is none
  bool cashReceived = false, chequeReceived = false;  // a receipt of each kind was found

  Money cash() const { return cashPaid + cashReceipts; }
  Money cheque() const { return chequePaid + chequeReceipts; }
  Money balance(const Money& amount) const { return amount - cash() - cheque() - pdc.value_or(Money()); }
};

using SchemeCollectionMap = QHash<QString, SchemeCollection>;

// An enrolment's codes as read (none: null), for the receipts to find it by.
struct EnrolmentCodes {
  std::optional<QByteArrayView> unit, serial, scheme, subscriber;
  // The unit whose receipts count for it (CollectionJoin::receiptUnitOf); none: any unit.
  std::optional<QByteArrayView> receiptUnit;
};

// The receipts of every source of a report summed as its collections need them. Its readings
// (one per source) run at once with the report's others, each keying and ordering its source's
// rows on its own thread; `finish` then counts a receipt standing twice once (reading those few
// rows whole again on `db`) and merges the sources into the sums; `collect` adds what the
// receipts found for one enrolment to its collection (from several threads at once if need be).
class ReceiptSums {
 public:
  ReceiptSums(Db& db, const SchemeEnrolments& enrolments, const ReceiptSources& sources, const CollectionJoin& join);
  ~ReceiptSums();
  ReceiptSums(const ReceiptSums&) = delete;
  ReceiptSums& operator=(const ReceiptSums&) = delete;
  std::vector<DbRead> reads();
  void finish(Db& db);
  void collect(SchemeCollection& c, const EnrolmentCodes& enrolment) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The collections of every row key of the set; `key` is SQL over the set's tables (with its values).
// A key whose enrolments have no receipt still comes with its enrolment payments.
SchemeCollectionMap readSchemeCollections(Db& db, const SchemeEnrolments& enrolments, const SqlPart& key,
                                          const ReceiptSources& sources, const CollectionJoin& join);

}  // namespace circ
