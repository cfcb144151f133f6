#pragma once
// The unit-, promoter- and area-wise proforma analyses of a period, which the proforma analysis
// reports read. Each product's figures are asked once (per promoter or area group in one query
// each); every row is written with its delete in one transaction.
#include "billing/core/BillPostings.h"
#include "billing/core/ProformaMeasures.h"

namespace circ {

class ProformaAnalyses {
 public:
  // `req`: period, period text, working unit and product, the year's schema; `readings`: what an
  // earlier analysis step of the same run has read, to be read no more (none: read afresh).
  ProformaAnalyses(Db& db, BillRequest req, std::shared_ptr<MeasureReadings> readings = {});

  // The copy types of the scheme column: all but own sale, home delivery, billable free, free
  // and sponsored copies (the sponsored have their own column).
  QStringList schemeCopyTypes() const;
  // The promoters of the product's outstanding rows of the period, known as field promoters.
  QStringList promotersOf(const QString& product) const;
  // The area groups (code, name), by code.
  QList<std::pair<QString, QString>> areaGroups() const;

  // The number of steps the progress of one analysis row takes.
  static constexpr int kRowSteps = 27;

  // Each writes the analysis rows of the working unit; a unit the master's unit list does not hold
  // has its old rows deleted and none written. `progress` takes a row's steps, 0 to kRowSteps, as
  // its figures are read.
  // One row of the product for the working unit.
  void GenerateUnitProformaAnalysis(const QString& product, const BillProgress& progress = {});
  // One row per promoter of `promotersOf` the product.
  void GeneratePromoterProformaAnalysis(const QString& product, const BillProgress& progress = {});
  // One row per area group and product, area by area.
  void GenerateAreaProformaAnalysis(const QStringList& products, const BillProgress& progress = {});

  // The ticked products' analyses of each ticked kind, with progress (the window's steps).
  PostingOutcome unitSteps(const BillProgress& progress);
  PostingOutcome promoterSteps(const BillProgress& progress);
  PostingOutcome areaSteps(const BillProgress& progress);

 private:
  // The figures of a promoter or area row, for every group at once.
  struct GroupRow {
    Money previousSale, sale, scheme, sponsor, free, unsold, unsoldAmount, current, previous, debit, credit,
        collection, activeOs, inactiveOs, stalls;
  };
  QHash<QString, GroupRow> groupRows(const QString& product, MeasureGroup group, const BillProgress& progress) const;
  // Replaces the rows of `keys`; without `rows` (the unit not listed) only deletes them.
  void writeGroupRows(const QString& table, const QString& keyColumn, const QString& product,
                      const QStringList& keys, const QHash<QString, GroupRow>* rows);
  // The working unit stands in the master's unit list.
  bool unitListed() const;

  Db& db_;
  BillRequest req_;
  ProformaMeasures measures_;
  QDate prevStart_, prevEnd_;
};

}  // namespace circ
