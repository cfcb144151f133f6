#pragma once
// The outstanding summed unit by unit over every unit the user may see: one grouped query with
// the unit names joined in, in unit priority order. The consolidated outstanding takes the
// periods lying wholly inside the range over every product; the unit-wise credit/debit summary
// takes the periods starting inside the range over the ticked products.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/core/Money.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

struct UnitSummaryRequest {
  QString schema, masterSchema, userId;
  QDate from, to;
  // Empty: every product, periods lying wholly inside the range. Otherwise these products,
  // periods whose first day lies inside the range.
  QStringList products;
};

// The consolidated report fills the figures its sheet and "Total O/S" read, the credit/debit
// summary those of its own sheet; the rest stay zero.
struct UnitSums {
  QString code, name;
  qint64 lastDayCopies = 0, returnCopies = 0, saleCopies = 0;
  Money opening, previousBill, receipt, returnAmount, saleAmount, security, credit, debit, unbilledDebit,
      unbilledCredit, securityContribution;
  // The consolidated report's "Total O/S": the balance before this period's bill.
  Money consolidatedOs() const { return opening - receipt - returnAmount + debit - credit; }
  // The credit/debit summary's O/S: the bill and the security contribution included.
  Money summaryOs() const {
    return opening + saleAmount - receipt - returnAmount + unbilledDebit - unbilledCredit + securityContribution;
  }
};

std::vector<UnitSums> readUnitSums(Db& db, const UnitSummaryRequest& r);

constexpr int kUnitFirstRow = 6;

// The consolidated sheet's columns in sheet order (the unit's name stands under "Code"), each
// named where it is written, styled, printed or read back.
namespace ConsolidatedCol {
enum : int {
  Name = 1, Gap, Copies, Opening, PreviousBill, Receipt, ReturnCopies, ReturnAmount, SaleCopies, Sale, TotalOs,
  Security,
  Marker,  // the rows' markers, neither shown nor exported
  Count = Marker
};
}  // namespace ConsolidatedCol
// The unit-wise credit/debit summary's.
namespace UnitSummaryCol {
enum : int {
  Unit = 1, Opening, Bill, Receipt, Return, DebitJournals, CreditJournals, SecurityContribution, TotalOs,
  UnitCode,  // hidden: the unit's code, for the drill-down
  Count = UnitCode
};
}  // namespace UnitSummaryCol
// Both sheets mark their rows here; the summary's marker stands beyond its columns.
constexpr int kUnitMarkerColumn = ConsolidatedCol::Marker;
constexpr int kUnitCodeColumn = UnitSummaryCol::UnitCode;

enum class UnitReport { Consolidated, CreditDebit };

// Titles and the two header rows; `to` is the date under "Copy" of the consolidated sheet.
void setUnitSheet(ReportSheet& sheet, UnitReport kind, const QString& productName, const QDate& to);
// The unit rows, the marker row and the Total row from row 6; returns the Total's row.
int writeUnitRows(ReportSheet& sheet, UnitReport kind, const std::vector<UnitSums>& units);

// The consolidated report's printout: 72-line pages, its own name, handed to the spooler.
QStringList consolidatedPrintLines(const ReportSheet& sheet);
bool printConsolidated(const ReportSheet& sheet, QString* path = nullptr);

}  // namespace circ
