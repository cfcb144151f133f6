#pragma once
// The proforma outstanding that the proforma run leaves in circ_proforma_outstanding, summed in
// one reading for the proforma outstanding reports: per agent over the periods that lie
// inside a range, per agent and period start over the bill dates of a month, or per period and
// field promoter (the periodicals). The agents are those of the unit, narrowed by a category
// (promoter or area group, optionally one code), the Active / Inactive choice and the second
// view's use flag; every value is bound.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/core/Money.h"
#include "ledgers/core/AgentOutstanding.h"

namespace circ {

class Db;

enum class ProformaCategory { None, Promoter, Area };

enum class ProformaRows {
  // One row per agent over the periods wholly inside From..To; each outstanding row meets the
  // agent's details row of its own product. Ordered by agent (none), by promoter priority,
  // promoter and agent (promoter), by area, promoter and agent (area).
  PerAgent,
  // One row per agent and period start (products summed) for the periods starting within
  // From..To; the agent's details row of the working product gives promoter, area and flags, and
  // the promoter must be one of the unit's. Ordered by promoter (by area group first for the
  // area category), agent and period start.
  PerAgentAndPeriod,
  // One row per period and promoter for the periods wholly inside From..To (the periodicals);
  // ordered by period start and promoter.
  PerPeriodAndPromoter,
};

// The summed figures, one bit each, so that a reading reads only those its report shows: the
// server's turning each decimal of a year's rows into text is most of a large unit's reading.
enum ProformaFigure : unsigned {
  kOpeningFigure = 1u << 0, kPrevSaleCopiesFigure = 1u << 1, kPrevBillFigure = 1u << 2, kPrevShortFigure = 1u << 3,
  kSaleCopiesFigure = 1u << 4, kSaleAmountFigure = 1u << 5, kReturnCopiesFigure = 1u << 6,
  kReturnAmountFigure = 1u << 7, kReceiptFigure = 1u << 8, kShortFigure = 1u << 9, kCollectableFigure = 1u << 10,
  kClosingFigure = 1u << 11,
};
inline constexpr unsigned kAllProformaFigures = (1u << 12) - 1;

struct ProformaOutstandingRequest : OutstandingScope {
  ProformaRows rows = ProformaRows::PerAgent;
  ProformaCategory category = ProformaCategory::None;
  // One promoter (promoter and periodicals) or area group (area) only.
  std::optional<QString> code;
  bool active = false, inactive = false;  // both or neither: every agent
  bool userTypeFlag = false;              // sees agents whose use flag is set
  unsigned figures = kAllProformaFigures;  // the figures read; the others stay zero
};

struct ProformaOutstandingRow {
  QString agent, name, location;
  QDate from, to;  // the period (PerAgentAndPeriod, PerPeriodAndPromoter)
  QString promoterCode, promoterName;
  QString areaCode, areaName;            // the agent's area (area category)
  QString areaGroupCode, areaGroupName;  // its area group (area category)
  Money opening, prevBill, prevShort, saleAmount, returnAmount, receipt, shortAmount, collectable, closing;
  qint64 prevSaleCopies = 0, saleCopies = 0, returnCopies = 0;
};

std::vector<ProformaOutstandingRow> readProformaOutstanding(Db& db, const ProformaOutstandingRequest& r);

// The receipts of the scope's unit and ticked products per agent code dated `from` to `to`, both
// included: every line not cancelled, whatever its use flag or security mark.
QHash<QString, Money> proformaReceipts(Db& db, const OutstandingScope& scope, const QDate& from, const QDate& to);
// The proforma outstanding's collection: those receipts of the agents that have an outstanding
// row of the working product (`scope.product`) in a period inside the scope's From..To, and a
// details row of it; any other agent has none.
QHash<QString, Money> proformaCollections(Db& db, const OutstandingScope& scope, const QDate& from, const QDate& to);

}  // namespace circ
