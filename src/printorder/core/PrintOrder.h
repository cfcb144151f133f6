#pragma once
// The print order and despatch list of one day: every agent of the working unit and product
// with copies on the day, its copies split into sale, scheme and free (free with the bonus
// copies that large sellers earn), grouped by edition, route, area group or field promoter,
// with the sums of each group and of the whole report. Computed in one query over the copies
// of the day; the sheets, the printouts and the export only lay this result out.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "common/core/Lookup.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
struct CopiesScope;

enum class PrintOrderGrouping { Edition, Vehicle, AreaGroup, Promoter };

struct PrintOrderOptions {
  QDate day;
  PrintOrderGrouping grouping = PrintOrderGrouping::Edition;
  bool stallsOnly = false;  // stall agencies that are not frozen
  // Set while the route box holds a name: only the group of this code (trimmed) is listed.
  std::optional<QString> groupCode;
  // The year, unit and product read: always filled (the window hands in the working year).
  WorkingYear year;
  WorkSession session;  // who reads: a user who holds the flag counts the flagged rows too
};

struct CopySums {
  int sale = 0;
  int scheme = 0;        // for the evening paper also its sponsored copies
  int free = 0;          // without the bonus copies
  int billableFree = 0;  // copies of the billable free type, counted in their class's column too
  int bonus = 0;

  int freeWithBonus() const { return free + bonus; }
  int total() const { return sale + scheme + free + bonus; }
  CopySums& operator+=(const CopySums& o);
};

struct PrintOrderAgent {
  QString code;
  QString name;
  QString location;
  CopySums copies;
  // Copy lines that reached each column: a column that no line reached stays blank in the
  // agent's despatch row (a column whose lines cancel out shows 0).
  int saleLines = 0, schemeLines = 0, freeLines = 0, billableFreeLines = 0;

  QString nameAndLocation() const { return name + QStringLiteral(", ") + location; }
};

inline const QString kNoRouteGroup = QStringLiteral("No Route");

struct PrintOrderGroup {
  QString name;  // kNoRouteGroup for agents without a group
  std::vector<PrintOrderAgent> agents;
  CopySums sums;
};

struct PrintOrder {
  QDate day;
  bool holiday = false;  // nothing is printed that day: no group, no totals
  bool eveningPaper = false;
  int bonusThreshold = 0;  // sale copies from which one bonus copy is added; 0 or less: none
  std::vector<PrintOrderGroup> groups;
  CopySums totals;

  bool empty() const { return groups.empty(); }
};
// product_bonus_copy of the year's product; 0 when it is empty or the product has no row.
int productBonusThreshold(Db& db, const WorkingYear& year);
// The bonus copy that sale copies earn: one once they reach the threshold (equal counts), none
// while the threshold is 0 or less.
inline int bonusCopy(int saleCopies, int threshold) { return threshold > 0 && saleCopies >= threshold ? 1 : 0; }

// The print order of the options' unit and product. A holiday of the unit and
// product gives an empty result with `holiday` set.
PrintOrder computePrintOrder(Db& db, const PrintOrderOptions& options);
// The same with the copies read from the amendment history instead of the copy spans: what
// the report must always agree with (checks and benchmarks compare the two).
PrintOrder computePrintOrderFromHistory(Db& db, const PrintOrderOptions& options);

// The two large readings of computePrintOrder: the copies of the day and the listed agents with
// their groups (benchmarks set the program beside the server's own reading of them).
std::vector<SqlPart> printOrderReadings(const PrintOrderOptions& options);

// The lookup of the route box for a grouping, in the year's unit and product.
LookupRequest printOrderGroupLookup(const WorkingYear& year, PrintOrderGrouping grouping);

// Captions and titles.
QString routeBoxLabel(PrintOrderGrouping grouping);  // "Edition", "Vehicle", "Area", "Promoter"
QString despatchTitle(const QDate& day, const QString& groupName);
QString printOrderTitle(const QDate& day, const QString& groupName);
// The names proposed by the exports.
QString despatchExportName(const QString& unitCode, const QDate& day);
QString printOrderExportName(const QString& unitCode, const QDate& day, const QString& groupName);
// The file of the print order printout: the two-digit day of the month.
QString printOrderPrnName(const QDate& day);

}  // namespace circ
