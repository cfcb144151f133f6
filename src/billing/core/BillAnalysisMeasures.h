#pragma once
// The figures of the bill analyses of a billed period: copy-days by copy type, returns, bill
// amounts, adjustments, collection, outstanding, agent counts and amendment sums. Each measure is
// one grouped query joined in SQL to the agents measured (an AgentSelection): ungrouped it gives
// one figure under the empty key; with MeasureGroup::Promoter or Area it gives every promoter or
// area group at once, keyed by its code. Nothing is written.
//
//   BillAnalysisMeasures m(db, schema, unit, product, from, to);
//   MeasureArgs a; a.from = from; a.to = to; a.unit = unit; a.product = product;
//   a.copyTypes = {"CP00000001"}; a.group = MeasureGroup::Area;
//   const Figures byArea = m.GetCurrentSaleCopies(a);   // area group -> copy-days
//
// An older year's figures: the same measures over Config::olderYearSchema().
#include <functional>
#include <vector>

#include "billing/core/ProformaMeasures.h"
#include "common/core/AgentSelection.h"

namespace circ {

class BillAnalysisMeasures {
 public:
  // `schema`: the circulation year read; the working unit and product (holidays, area links,
  // the agent rows some measures match); the window's billed period, which the adjustment,
  // receipt and outstanding measures read; `agents`: only these agents (empty: every agent);
  // `readings`: copy-days read by an earlier step of the same run (none: read afresh).
  BillAnalysisMeasures(Db& db, QString schema, QString workingUnit, QString workingProduct, QDate windowFrom,
                       QDate windowTo, AgentSelection agents = {}, std::shared_ptr<MeasureReadings> readings = {});

  // Days of the period less the unit's print holiday rows of the product; the evening paper one
  // day less again.
  int GetTotalWorkingDays(const QString& product, const QDate& from, const QDate& to, const QString& unit) const;
  // Copy-days of the copy types over the period's print days, as the bill run counts copies
  // (an amendment dated on a holiday counts from the next day); frozen agents left out.
  Figures GetCurrentSaleCopies(const MeasureArgs& a) const;
  // Sums of the outstanding rows whose period lies within from..to.
  Figures GetReturnCopies(const MeasureArgs& a) const;
  Figures GetReturnAmount(const MeasureArgs& a) const;
  Figures GetBillAmount(const MeasureArgs& a) const;
  // Bill lines dated in both the window's period and from..to.
  Figures GetDebitAdj(const MeasureArgs& a) const;
  Figures GetCreditAdj(const MeasureArgs& a) const;
  Figures GetReceipt(const MeasureArgs& a) const;
  // The window's period, the working unit, agents whose disabled flag is `agentType`.
  Figures GetOutstanding(const MeasureArgs& a) const;
  // Agents of the product as they stand now (`agentType`; `salaried` only salaried ones).
  Figures GetActiveAgents(const MeasureArgs& a) const;
  // Active agents who joined in from..to.
  Figures GetNewAgents(const MeasureArgs& a) const;
  // Current copies of the product of the agents of `agentType` who joined in from..to.
  Figures GetNewCopies(const MeasureArgs& a) const;
  // Additions and cuts of the product's amendments dated from..to, every copy type.
  Figures GetPlusCopies(const MeasureArgs& a) const;
  Figures GetMinusCopies(const MeasureArgs& a) const;
  // The stretches of days in which readAtOnce may read the additions and cuts of from..to, each
  // one range of the amendments' date index (a month is the longest reading of the analyses);
  // once all are read, the period's figures are their sums.
  static std::vector<MeasureArgs> amendmentStretches(const MeasureArgs& a);

  // The measures `asks` put run at once, each on a connection of its own; what the measures that
  // keep their readings read is kept for the ones asked after.
  using Ask = std::function<void(const BillAnalysisMeasures&)>;
  void readAtOnce(const std::vector<Ask>& asks) const;

 private:
  enum class OsSum { ReturnCopies, ReturnAmount, Bill, Outstanding };
  Figures outstandingSum(const MeasureArgs& a, OsSum what) const;
  enum class LineSum { Debit, Credit, Receipt };
  Figures billLineSum(const MeasureArgs& a, LineSum what) const;
  Figures amendmentSum(const MeasureArgs& a, bool plus) const;

  Db& db_;
  QString schema_, unit_, product_;
  QDate windowFrom_, windowTo_;
  AgentSelection agents_;
  std::shared_ptr<MeasureReadings> readings_;
};

}  // namespace circ
