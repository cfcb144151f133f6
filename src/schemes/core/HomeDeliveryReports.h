#pragma once
// The home-delivery reports of a period: per deal of one unit (detail) and per unit (summary),
// from the period's lines, the deals and each agent's receipts read at once. Receipts count when
// they fall within the period, are of the working product and are not cancelled; an agent's
// receipts are split over the deals of its lines in the period by their copies (equally when
// they hold none), so no receipt counts twice. The sheets share the report layout; cb.prn prints
// each page's own cash and cheque totals at its foot.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "common/core/Money.h"
#include "common/core/PrnReport.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

struct DeliveryFigures {
  int count = 0;  // schools (lines) starting in the period
  int copies = 0;
  Money dealAmount;
  std::optional<Money> cash, cheque;  // none: no receipt of that kind
  Money balance() const;
};

struct DeliveryDealRow {
  QString serial, client, address, canvasser;
  DeliveryFigures f;
};
struct DeliveryUnitRow {
  QString unit, unitName;
  DeliveryFigures f;
};

// The deals of `unit` with lines starting from `from` to `to`, by serial.
QList<DeliveryDealRow> deliveryDealRows(Db& db, const QString& unit, const QDate& from, const QDate& to,
                                        const WorkingYear& year);
// The units with lines starting in the period, by unit priority; the deal amount is that of the
// unit's deals dated in the period.
QList<DeliveryUnitRow> deliveryUnitRows(Db& db, const QDate& from, const QDate& to, const WorkingYear& year);

// "Solvanti Summary on <date>" or "Solvanti Summary from <from> to <to>".
QString deliveryTitle(const QDate& from, const QDate& to);
inline const QString kDeliveryDatesMessage = QStringLiteral("To date must be greater than From Date.   ");

// The columns of both sheets in sheet order, each named where it is written or read back; the
// cb.prn printout reads the first nine as they stand. The deal sheet keeps its canvasser and the
// deal's serial (hidden) in the last two; the unit sheet keeps the unit code (hidden) in place of
// the canvasser.
namespace DeliveryCol {
enum : int {
  Serial = 1, Name,
  Schools,  // the lines starting in the period ("Schools", "Count")
  Copies, DealAmount, Cash, Cheque, Balance,
  Canvasser,
  DealSerial,
  Marker,  // the rows' markers, neither shown nor exported
  UnitCode = Canvasser,
  Count = Marker
};
}  // namespace DeliveryCol

// Lays the sheet out and writes the rows: data rows from row 5 marked "det", a blank "det" row
// and the "Grand Total" row marked "gtot". Each row's key is the deal serial (DealSerial) or the
// unit code (UnitCode). Returns the grand-total row. The title names the product `productCode`.
int writeDeliveryDeals(ReportSheet& sheet, const QString& productCode, const QString& unitName, const QDate& from,
                       const QDate& to, const QList<DeliveryDealRow>& rows);
int writeDeliveryUnits(ReportSheet& sheet, const QString& productCode, const QString& unitName, const QDate& from,
                       const QDate& to, const QList<DeliveryUnitRow>& rows);
// Only the layout (before the first Show, or after a refused period).
void layOutDeliveryDeals(ReportSheet& sheet, const QString& productCode, const QString& unitName);
void layOutDeliveryUnits(ReportSheet& sheet, const QString& productCode, const QString& unitName);

// cb.prn of either sheet (`detail`: the headings of the deal report).
// The last row a Show wrote on either sheet: its grand total, else the header row.
int deliveryLastRow(const ReportSheet& sheet);
PrnFrame deliveryPrintout(const ReportSheet& sheet);

}  // namespace circ
