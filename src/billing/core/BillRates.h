#pragma once
// The rates a bill run needs before it starts: each ticked product's own rate and, for the
// daily product's Sundays, the setting "SUNDAYDAILY". A rate that is not set (no setting, an
// empty or unreadable one, or not above nothing) would bill its copies at nothing; the run is
// refused when it meets one for copies it must bill, naming the product and the first such day.
// So are the return amounts a period's returns are credited at.
#include <QDate>
#include <QString>
#include <optional>

namespace circ {

class Db;
struct BillRequest;
struct BillRules;

struct MissingRate {
  QString product, productName;
  QDate day;
  bool sundayRate = false;  // the setting, not the product's own rate
};

// The first day of the period whose copies would be billed at a rate that is not set; none
// when every rate the run needs is set. Reads the copies only when a rate is missing.
std::optional<MissingRate> missingBillRate(Db& db, const BillRequest& req, const BillRules& rules);
QString missingRateText(const MissingRate& m);

// The names of the ticked products (in the request's order) whose returns of the period, by the
// agents the run bills, would be credited at a return amount that is not set; none when every
// returned copy has its amount.
QStringList productsOfUnvaluedReturns(Db& db, const BillRequest& req, const BillRules& rules);
QString unvaluedReturnsText(const QStringList& productNames);

}  // namespace circ
