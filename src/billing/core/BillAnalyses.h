#pragma once
// The unit-wise and area-wise bill analyses of a billed period, written after the bill run from
// its bill lines and outstanding rows through BillAnalysisMeasures: one row of the working unit
// and product, and one row per area group. Every figure is read before anything changes; each
// row is replaced (delete and insert) in one transaction, so a failure leaves the earlier row.
#include "billing/core/BillAnalysisMeasures.h"
#include "billing/core/BillPostings.h"

namespace circ {

inline const QString kCityAreaGroup = QStringLiteral("AR000001");
inline const QString kRuralAreaGroup = QStringLiteral("AR000002");
inline const QString kNoWorkingDaysMessage =
    QStringLiteral("The billing period has no working days: the bill analysis is not generated.   ");
inline const QString kUnitNotFoundMessage =
    QStringLiteral("The unit is not in the unit master: the bill analysis is not generated.   ");

// A previous billing period; `from` and `to` as the outstanding rows give them.
struct BillPeriod {
  QDate from, to;
  bool operator==(const BillPeriod&) const = default;
};

class BillAnalyses {
 public:
  // `req`: the period, its text, the working unit and product, the year's and master schemas.
  BillAnalyses(Db& db, BillRequest req, std::shared_ptr<MeasureReadings> readings = {});

  // Why no analysis may be written: a year that is not the default, a period without working
  // days, a unit missing from the unit master. Empty when it may go.
  BillRefusal check() const;
  // The period before `start`: the largest start and end of the unit's outstanding rows that
  // begin before it; none: the billed period itself (for the evening paper, from the previous
  // trial-balance period's start to the day before the billed period, when there is one).
  BillPeriod previousPeriod(const QDate& start, bool eveningRule) const;
  // The scheme copy types: all but own sale, home delivery, billable free and free copies.
  QStringList schemeCopyTypes() const;

  // The row of the working unit and product.
  void GenerateUnitBillAnalysis(const BillProgress& progress = {});
  // One row per area group given, every group's figures read at once; `unitFollows`: the unit
  // row is generated next with the same readings, so its long readings go with these.
  void GenerateAreaBillAnalysis(const QStringList& areaGroups, const BillProgress& progress = {},
                                bool unitFollows = false);

  // The window's steps: the checks, then the two area groups, or the unit row.
  PostingOutcome areaSteps(const BillProgress& progress, bool unitFollows = false);
  PostingOutcome unitSteps(const BillProgress& progress);

 private:
  // The readings each step sums from, to be read at once (the longest first); `billedPeriodRead`:
  // the area step's readings go beside them, which hold the billed period's copy-days and the
  // outstanding rows and agents the unit row sums.
  std::vector<BillAnalysisMeasures::Ask> unitReadings(bool billedPeriodRead = false) const;
  std::vector<BillAnalysisMeasures::Ask> areaReadings() const;

  qint64 copyDays(const BillPeriod& p, const QStringList& types, MeasureGroup group, const QString& key = {}) const;
  MeasureArgs argsOf(const BillPeriod& p, MeasureGroup group = MeasureGroup::None) const;

  Db& db_;
  BillRequest req_;
  BillAnalysisMeasures measures_;
};

// num / den as exact decimal text to eight places (halves away from zero); "0" when den is 0.
QString quotientText(qint64 num, qint64 den);

}  // namespace circ
