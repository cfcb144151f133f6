#pragma once
// The day-by-column charts of other sales and of dropped copies: which rows a chart lists and
// the one GROUP BY query per chart that gives its figures, keyed by group code and day.
//
// Every figure and every drill-down reads the working product and the working year's schema,
// so a drill-down always lists what its figure counted.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "othersales/core/DayFigures.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

enum class ChartGrouping { Unit = 0, Region = 1, Promoter = 2, SaleType = 3 };
enum class OrderDate { Canvassed, Created };

struct ChartSelection {
  QDate from, to;
  OrderDate dateKind = OrderDate::Canvassed;
  ChartGrouping grouping = ChartGrouping::Unit;
  QList<ChartRowHead> units;      // ticked, in grid order
  QList<ChartRowHead> saleTypes;  // ticked, in grid order
  bool avoidAuto = false;         // dropped copies: leave out automatic amendments
  // The year read (the window hands in its working year).
  WorkingYear year;

  QStringList unitCodes() const;
  QStringList saleTypeCodes() const;
  // The one unit of a region or promoter chart (the first ticked one).
  QString unit() const { return units.isEmpty() ? QString() : units.first().code; }
};

// The rows a chart lists: the ticked units or sale types in grid order, or the sub-editions
// (by code) or promoters (by code) of the one unit for the working product.
QList<ChartRowHead> chartRows(Db& db, const ChartSelection& s);
QList<ChartRowHead> editionsOfUnit(Db& db, const QString& unit, const WorkingYear& year);
QList<ChartRowHead> promotersOfUnit(Db& db, const QString& unit, const WorkingYear& year);

// The copy types of the year's schema a chart offers, by priority: the other-sales types in use,
// and with `amendmentTypes` those offered in amendments as well.
QList<ChartRowHead> chartSaleTypes(Db& db, const QString& yearSchema, bool amendmentTypes);

// Copies that minus amendments of the ticked copy types took away, per row and day.
DayFigures pureSaleDrops(Db& db, const ChartSelection& s);
// Other-sales orders (not cancelled, not withdrawn) per row and day of the chosen date.
DayFigures orderDayCounts(Db& db, const ChartSelection& s);
// Orders approved, started and now without copies, per row and day.
DayFigures droppedOrderCounts(Db& db, const ChartSelection& s);

// The status classes of an order. The first six exclude one another; fresh and retained split
// the started orders that have copies.
enum class OrderStatus { NotContacted, Pending, Approved, Rejected, Paused, Billed, Fresh, Retained, Dropped };
// The column header that names the status ("Not Contacted" ...).
QString statusName(OrderStatus s);
// The SQL condition of the class over circ_jx under alias `j`.
QString statusCondition(OrderStatus s, const QString& j = QStringLiteral("j"));

struct StatusCounts {
  qint64 notContacted = 0, pending = 0, approved = 0, rejected = 0, paused = 0, billed = 0, fresh = 0, retained = 0;
  qint64 of(OrderStatus s) const;
  // The six exclusive classes together.
  qint64 total() const { return notContacted + pending + approved + rejected + paused + billed; }
  bool any() const { return total() + fresh + retained > 0; }
};
// Status counts of the orders of the range, per row code (codes of listed rows only).
QHash<QString, StatusCounts> orderStatusCounts(Db& db, const ChartSelection& s);

// Copies of the working unit's orders per delivering agent and day on which they start (or were
// entered): one row per agent and day, by agent code then day, with the day figures keyed by
// agent for the day totals.
struct AgentDayCopies {
  QString agentCode, agentName, agentLocation;
  QDate day;
  qint64 copies = 0;
};
struct AgentCopiesList {
  QList<AgentDayCopies> rows;
  DayFigures figures;
};
AgentCopiesList agentDayCopies(Db& db, const QDate& from, const QDate& to, bool byStart, const QString& saleType,
                               const WorkingYear& year);

}  // namespace circ
