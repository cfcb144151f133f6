#pragma once
// The promoter-wise MIS of a closed billing period: for every field promoter of a unit and
// product, the billing days, copy-days by copy type, the period's outstanding sums, agent counts
// and copy movements, read for all promoters at once by grouped queries, then stored as one row
// per promoter of circ_promoter_bill_analysis, the period's earlier rows replaced in one
// transaction.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "common/core/Lookup.h"
#include "common/core/Money.h"

namespace circ {

class Db;

// The work sheet's rows, 1 to 26: the heading and the column of circ_promoter_bill_analysis.
struct PromoterMisRow {
  const char* heading;
  const char* column;
};
const std::array<PromoterMisRow, 26>& promoterMisRows();

struct PromoterMisRequest {
  QString schema;  // the year's circulation schema
  QString unit, product;
  QString periodText;  // "dd-MMM-yyyy To dd-MMM-yyyy"
  QDate from, to;
  bool defaultYear = true;
};

// One promoter's figures: rows 3 to 26 of its sheet column (index 0 is row 3).
struct PromoterFigures {
  QString promoter;
  std::array<Money, 24> rows{};
};

class PromoterMis {
 public:
  PromoterMis(Db& db, PromoterMisRequest req);

  // The dates of a period text "dd-MMM-yyyy To dd-MMM-yyyy" (its first and last 11 characters);
  // false when either is not such a date.
  static bool periodDates(const QString& text, QDate& from, QDate& to);

  // The products offered: the active products of the working product's bill cycle, by code.
  // Columns: code (hidden), name.
  static LookupRequest productLookup(const QString& schema, const QString& workingProduct);

  // Billing days: the period's days less the print holiday rows of the unit and product, the
  // evening paper one day less again.
  int GetPromoterWorkingDays() const;
  // The field promoters of the unit and product, by code.
  QStringList promoters() const;
  // Whether the period already has rows for the unit and product.
  bool alreadyGenerated() const;
  // Every promoter's figures, in the order of `promoters`.
  QList<PromoterFigures> GeneratePromoterAnalysis(const QStringList& promoters) const;
  // The period's rows of the unit and product replaced by one row per promoter, in one
  // transaction: a failure leaves the earlier rows.
  void upload(int days, const QList<PromoterFigures>& figures) const;
  // The whole run with progress (value, maximum); the number of promoters written.
  int run(const std::function<void(int, int)>& progress = {}) const;

 private:
  Db& db_;
  PromoterMisRequest req_;
};

}  // namespace circ
